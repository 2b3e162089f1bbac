/*
 * Feeds a byte buffer to libcsv line by line and turns its field and record callbacks into decoded
 * CsvRecords for the caller. ParseState is the shared state: readCsv moves its line counter on,
 * the callbacks gather raw fields, and submit decodes a finished record and hands it out. An
 * exception raised during a callback is parked there and thrown again by readCsv once libcsv has
 * returned. csvLine goes the other way and builds one line of text from fields.
 */
#include "Csv.h"

#include "Messages.h"
#include <csv.h>
#include <exception>
#include <memory>

namespace routetools {

namespace {

// A field as libcsv delivers it: the quoting is already resolved, but the bytes are still in the
// file's encoding.
struct RawField {
    QByteArray bytes;
    int line;
};

// file and onRecord are references, so a ParseState must not outlive the readCsv call that builds
// it. That call fills the members by position, so their order matters.
struct ParseState {
    const QString& file;
    Encoding encoding;
    const std::function<void(const CsvRecord&)>& onRecord;
    std::vector<RawField> fields;
    int pieceLine = 1;     // the line being fed to the parser
    int nextFieldLine = 1; // where the next field starts
    bool atRecordStart = true;
    // A failure inside a callback waits here until the parser has returned: an
    // exception must not unwind through libcsv's C frames.
    std::exception_ptr failure;

    void field(const char* s, size_t len) {
        if (failure) return;
        fields.push_back({QByteArray(s, static_cast<qsizetype>(len)), nextFieldLine});
        // The field ended at a delimiter on the line being fed; the next one starts there.
        nextFieldLine = pieceLine;
    }
    void recordEnd() {
        nextFieldLine = pieceLine + 1;
        atRecordStart = true;
        if (failure) return;
        try {
            submit();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    void submit() {
        bool allEmpty = true;
        for (const RawField& f : fields)
            allEmpty = allEmpty && f.bytes.trimmed().isEmpty();
        // A row of bare commas ends here, and so does an empty field list, which keeps the front()
        // below valid. The fields must be cleared on this path too, or they would lead the next
        // record.
        if (allEmpty) {
            fields.clear();
            return;
        }
        CsvRecord record;
        record.line = fields.front().line;
        record.fields.reserve(fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            // decodeText leaves the position of the offending byte in bad, and the message shows
            // that byte as two hex digits. The column counts from 1, so the third field is
            // reported as 3. recordEnd catches the throw.
            qsizetype bad = 0;
            std::optional<QString> text = decodeText(fields[i].bytes, encoding, &bad);
            if (!text) {
                const auto byte = static_cast<unsigned char>(fields[i].bytes[bad]);
                throw DataError(file, fields[i].line, static_cast<int>(i) + 1,
                                msg(QStringLiteral("csv.badByte"))
                                    .arg(byte, 2, 16, QLatin1Char('0'))
                                    .arg(encodingName(encoding))
                                    .arg(encoding == Encoding::Utf8 ? msg(QStringLiteral("csv.tryCp932"))
                                                                    : msg(QStringLiteral("csv.tryUtf8"))));
            }
            record.fields.push_back({*text, fields[i].line});
        }
        fields.clear();
        onRecord(record);
    }
};

// The text at s sits in a buffer that libcsv reuses, so field() takes a copy. data is the
// ParseState that readCsv passes along with the callbacks.
void onField(void* s, size_t len, void* data) {
    static_cast<ParseState*>(data)->field(static_cast<const char*>(s), len);
}
void onRecordEnd(int, void* data) {
    static_cast<ParseState*>(data)->recordEnd();
}

// csv_free releases the parser's inner buffer but not the struct, which came from new, so both
// steps are needed.
struct ParserDeleter {
    void operator()(csv_parser* p) const {
        csv_free(p);
        delete p;
    }
};

// Where the piece of text that ends the current line ends: after "\n", or after a
// "\r" that no "\n" follows (a file with old line ends), or at the end.
qsizetype lineEnd(const QByteArray& bytes, qsizetype from) {
    // The "\r" of a "\r\n" pair is passed over so that the pair stays in one piece. From 0,
    // "a\r\nb" gives 3 and "a\rb" gives 2.
    for (qsizetype i = from; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') return i + 1;
        if (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) return i + 1;
    }
    return bytes.size();
}

} // namespace

Encoding readCsv(const QByteArray& bytes, const QString& file, const CsvOptions& options,
                 const std::function<void(const CsvRecord&)>& onRecord) {
    Encoding encoding = options.encoding == Encoding::Auto ? detectEncoding(bytes) : options.encoding;
    qsizetype start = 0;
    // The mark declares UTF-8, so code page 932 contradicts it and is refused. Its three bytes are
    // stepped over, or they would become part of the first field.
    if (hasUtf8Bom(bytes)) {
        if (encoding == Encoding::Cp932) throw DataError(file, 1, 1, msg(QStringLiteral("csv.bomWithCp932")));
        start = 3;
    }

    std::unique_ptr<csv_parser, ParserDeleter> parser(new csv_parser);
    // CSV_STRICT makes misplaced quotes an error, and CSV_STRICT_FINI makes csv_fini fail inside
    // an open quoted field. Without them libcsv accepts both quietly.
    if (csv_init(parser.get(), CSV_STRICT | CSV_STRICT_FINI) != 0)
        throw DataError(file, 0, 0, msg(QStringLiteral("csv.outOfMemory")));
    ParseState st{file, encoding, onRecord, {}, 1, 1, true, nullptr};

    // The parser is fed one line at a time, so every field knows its line.
    while (start < bytes.size()) {
        const qsizetype end = lineEnd(bytes, start);
        const char* piece = bytes.constData() + start;
        const size_t len = static_cast<size_t>(end - start);
        // The test for a record start leaves a '#' that opens a line inside a quoted field as
        // data. The skipped line still counts in pieceLine, or later messages would name lines too
        // low.
        if (options.comments && st.atRecordStart && piece[0] == '#') {
            start = end;
            ++st.pieceLine;
            st.nextFieldLine = st.pieceLine;
            continue;
        }
        if (st.atRecordStart && !QByteArray(piece, static_cast<qsizetype>(len)).trimmed().isEmpty()) {
            // A record starts on this line (empty lines before it started none).
            st.nextFieldLine = st.pieceLine;
            st.atRecordStart = false;
        }
        // A result below len means that libcsv stopped at that byte. A parked failure is thrown
        // first, ahead of any quoting error in the same piece.
        const size_t done = csv_parse(parser.get(), piece, len, onField, onRecordEnd, &st);
        if (st.failure) std::rethrow_exception(st.failure);
        if (done != len) {
            if (csv_error(parser.get()) == CSV_ENOMEM || csv_error(parser.get()) == CSV_ETOOBIG)
                throw DataError(file, st.pieceLine, 0, msg(QStringLiteral("csv.fieldTooLarge")));
            // The gathered fields are the finished ones, so with two of them the failing field is
            // column 3. The byte at done picks the message.
            const int column = static_cast<int>(st.fields.size()) + 1;
            const QString what = piece[done] == '"' ? msg(QStringLiteral("csv.strayQuote"))
                                                    : msg(QStringLiteral("csv.textAfterQuote"));
            throw DataError(file, st.pieceLine, column, what);
        }
        start = end;
        ++st.pieceLine;
    }
    --st.pieceLine; // the last field, if any, ends on the last line
    // A last line without a line end is still pending in libcsv, and csv_fini delivers it through
    // the same callbacks. That is why failure is looked at once more afterwards.
    if (csv_fini(parser.get(), onField, onRecordEnd, &st) != 0)
        throw DataError(file, st.nextFieldLine, static_cast<int>(st.fields.size()) + 1,
                        msg(QStringLiteral("csv.unclosedQuote")));
    if (st.failure) std::rethrow_exception(st.failure);
    return encoding;
}

QString csvLine(const QStringList& fields, bool quoteLeadingHash) {
    QString out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) out += QLatin1Char(',');
        const QString& f = fields[i];
        bool quote = f.contains(QLatin1Char(',')) || f.contains(QLatin1Char('"')) ||
                     f.contains(QLatin1Char('\n')) || f.contains(QLatin1Char('\r'));
        if (!f.isEmpty()) {
            const QChar first = f.front(), last = f.back();
            quote = quote || first == QLatin1Char(' ') || first == QLatin1Char('\t') ||
                    last == QLatin1Char(' ') || last == QLatin1Char('\t') ||
                    (quoteLeadingHash && i == 0 && first == QLatin1Char('#'));
        }
        if (quote) {
            // A field a"b comes out as "a""b" with its outer quotes.
            QString q = f;
            q.replace(QLatin1Char('"'), QLatin1String("\"\""));
            out += QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            out += f;
        }
    }
    return out;
}

} // namespace routetools
