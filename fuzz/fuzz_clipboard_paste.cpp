// Clipboard text pasted into the route editor: whatever the text, the paste
// is refused with a message or gives a route of at most 301 stops that its
// undo gives back exactly; copying what was pasted and pasting that instead
// gives the same route; and the checks run on it.
#include "FuzzCheck.h"
#include "model/RouteChecks.h"
#include "model/RouteDocument.h"

#include <cstddef>
#include <cstdint>

namespace {

model::RouteDocument start() {
    model::RouteDocument doc;
    doc.stops.resize(3);
    for (int r = 0; r < 3; ++r) {
        doc.stops[static_cast<size_t>(r)].name = QStringLiteral("停留所%1").arg(r);
        doc.stops[static_cast<size_t>(r)].ticket = static_cast<int16_t>(r + 1);
        doc.stops[static_cast<size_t>(r)].data[0] = static_cast<int16_t>(150 + 10 * r);
    }
    return doc;
}

void pasteAt(const model::RouteDocument& original, int row, int column, const QString& text) {
    QString why;
    model::RouteEditPtr edit = model::edits::pasteText(original, row, column, text, &why);
    if (!edit) {
        FUZZ_CHECK(!why.isEmpty());
        return;
    }
    model::RouteDocument doc = original;
    edit->apply(doc);
    FUZZ_CHECK(doc.rowCount() <= 301 && doc.rowCount() >= original.rowCount());
    const model::RouteDocument pasted = doc;
    edit->revert(doc);
    FUZZ_CHECK(doc == original);
    edit->apply(doc);
    FUZZ_CHECK(doc == pasted);

    const int width =
        model::positionOfColumn(model::RouteDocument::DataColumns) - model::positionOfColumn(column) + 1;
    const QString copied = model::copyText(pasted, row, pasted.rowCount() - row, column, width);
    model::RouteEditPtr again = model::edits::pasteText(original, row, column, copied, &why);
    FUZZ_CHECK(again != nullptr);
    model::RouteDocument doc2 = original;
    again->apply(doc2);
    FUZZ_CHECK(doc2 == pasted);

    (void)model::checkRouteDocument(pasted, {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const model::RouteDocument original = start();
    pasteAt(original, 0, model::NameColumn, text);
    pasteAt(original, 2, 1, text);
    pasteAt(original, 3, model::TicketColumn, text);
    return 0;
}
