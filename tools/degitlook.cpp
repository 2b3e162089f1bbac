// Pictures of the digit element for looking at, not for checking. Run
//   build/bin/degitlook [FOLDER]
// (and again with QT_SCALE_FACTOR=2 for the high-density rendering). The
// pictures go to FOLDER, or $DEGIT_LOOK_DIR, or /tmp/degit-look; it needs no
// display (it runs on the offscreen platform unless told otherwise).
#include "elements/M_Degit.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <cstdio>
#include <memory>
#include <vector>

using elements::DegitValue;
using elements::M_Degit;
using elements::RenderingVariant;
using elements::SevenSegmentPainter;

namespace {

QString outputFolder;

QString outDir() {
    QDir().mkpath(outputFolder);
    return outputFolder;
}

// Saves a picture and says where, or why not.
bool save(const QImage& picture, const QString& path) {
    const bool saved = picture.save(path);
    std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

// The element as the screen would show it: its paint at the current density.
QImage screenImage(M_Degit& d) {
    return d.grab().toImage();
}

QString densityTag() {
    const double dpr = QPixmap(1, 1).devicePixelRatio();
    QWidget w;
    return w.devicePixelRatioF() == 1.0 && dpr == 1.0 ? QStringLiteral("1x")
                                                      : QStringLiteral("%1x").arg(w.devicePixelRatioF());
}

// Lays images out in rows on a dark panel, then enlarges by whole pixels.
QImage sheet(const std::vector<std::vector<QImage>>& rows, int gap, int zoom) {
    int w = 0, h = gap;
    for (const auto& row : rows) {
        int rw = gap, rh = 0;
        for (const QImage& img : row) {
            const QSize s = img.deviceIndependentSize().toSize();
            rw += s.width() + gap;
            rh = std::max(rh, s.height());
        }
        w = std::max(w, rw);
        h += rh + gap;
    }
    const double dpr = rows.empty() || rows[0].empty() ? 1.0 : rows[0][0].devicePixelRatio();
    QImage out(QSize(w, h) * dpr, QImage::Format_RGB32);
    out.setDevicePixelRatio(dpr);
    out.fill(QColor(24, 24, 24));
    QPainter p(&out);
    int y = gap;
    for (const auto& row : rows) {
        int x = gap, rh = 0;
        for (const QImage& img : row) {
            p.drawImage(x, y, img);
            const QSize s = img.deviceIndependentSize().toSize();
            x += s.width() + gap;
            rh = std::max(rh, s.height());
        }
        y += rh + gap;
    }
    p.end();
    out.setDevicePixelRatio(1.0);
    return out.scaled(out.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

std::unique_ptr<M_Degit> cell(int keta, int size, int style, const DegitValue& v, int zeroMode = 0) {
    auto d = std::make_unique<M_Degit>();
    d->setKeta(static_cast<int16_t>(keta));
    d->setDegitSize(static_cast<int16_t>(size));
    d->setDegitStyle(static_cast<int16_t>(style));
    d->setZeroMode(static_cast<int16_t>(zeroMode));
    d->setValue(v);
    return d;
}

bool pictures() {
    bool ok = true;
    const QString dir = outDir();
    const QString tag = densityTag();
    const bool dense = tag != QStringLiteral("1x");
    auto pick = [&](M_Degit& d) { return dense ? screenImage(d) : d.surface(); };

    // A fare row in every ZeroMode.
    {
        std::vector<std::vector<QImage>> rows;
        for (int mode = 0; mode < 4; ++mode) {
            std::vector<QImage> row;
            for (const DegitValue& v : {DegitValue(1234), DegitValue(230), DegitValue(0), DegitValue(-1)}) {
                auto d = cell(4, 0, 1, v, mode);
                row.push_back(pick(*d));
            }
            rows.push_back(row);
        }
        auto lamp = cell(4, 0, 1, DegitValue(0));
        lamp->ResetDegit(true);
        rows.push_back({pick(*lamp)});
        ok &=
            save(sheet(rows, 4, dense ? 3 : 6), dir + QStringLiteral("/fare-row-zeromodes-%1.png").arg(tag));
    }
    // The clock at 09:05 and at midnight.
    {
        std::vector<std::vector<QImage>> rows;
        for (auto [h, m] : {std::pair{"_ 9", "_05"}, std::pair{"_ 0", "_00"}, std::pair{"_ 12", "_59"}}) {
            auto hours = cell(2, 1, 1, DegitValue(h));
            auto minutes = cell(2, 1, 1, DegitValue(m));
            rows.push_back({pick(*hours), pick(*minutes)});
        }
        ok &= save(sheet(rows, 4, dense ? 3 : 6), dir + QStringLiteral("/clock-%1.png").arg(tag));
    }
    // The three looks at the four sizes: every character that lights something.
    {
        std::vector<std::vector<QImage>> rows;
        for (int style = 0; style < 3; ++style)
            for (int size = 0; size < 4; ++size) {
                auto d = cell(12, size, style, DegitValue("0123456789-_"));
                auto e = cell(4, size, style, DegitValue(-1));
                e->setShift(1);
                e->setValue(DegitValue(-1));
                rows.push_back({pick(*d), pick(*e)});
            }
        ok &= save(sheet(rows, 4, dense ? 2 : 4), dir + QStringLiteral("/looks-sizes-%1.png").arg(tag));
    }
    return ok;
}

// Both rendering variants straight from the painter (the element itself only
// ever uses the one of the running system).
bool variants() {
    bool ok = true;
    std::vector<std::vector<QImage>> rows;
    for (int style = 0; style < 3; ++style)
        for (int size = 0; size < 4; ++size) {
            std::vector<QImage> row;
            for (RenderingVariant v : {RenderingVariant{0, true}, RenderingVariant{1, false}}) {
                const SevenSegmentPainter& sp =
                    SevenSegmentPainter::shared(size, SevenSegmentPainter::lookForStyle(style), v);
                const QString text = QStringLiteral("80123456789");
                QImage img(sp.textWidth(text), sp.height(), QImage::Format_RGB32);
                img.fill(QColor(0x80, 0x80, 0x80));
                QPainter p(&img);
                p.setRenderHint(QPainter::Antialiasing, true);
                sp.drawRow(p, static_cast<int>(text.size()), QColor(0x96, 0x96, 0x96), text, 0,
                           QColor(0xF8, 0xD2, 0x72));
                p.end();
                row.push_back(img);
            }
            rows.push_back(row);
        }
    ok &= save(sheet(rows, 4, 4), outDir() + QStringLiteral("/variants-1x.png"));
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    outputFolder = args.size() > 1
                       ? args.at(1)
                       : qEnvironmentVariable("DEGIT_LOOK_DIR", QStringLiteral("/tmp/degit-look"));
    const bool ok = pictures() & variants();
    return ok ? 0 : 1;
}
