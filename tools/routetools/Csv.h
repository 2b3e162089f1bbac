#pragma once
// CSV as spreadsheets write it (RFC 4180), read through libcsv: a field in
// double quotes may hold commas, doubled quotes and line breaks; spaces and
// tabs around an unquoted field do not count. Every field knows the line it
// starts on, so a message can point at it.
#include "Diagnostics.h"
#include "Text.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace routetools {

struct CsvField {
    QString text;
    int line = 0; // where the field starts
};

struct CsvRecord {
    std::vector<CsvField> fields;
    int line = 0; // where the record starts
    // The field's text, or the empty text past the end of the record.
    QString at(size_t i) const { return i < fields.size() ? fields[i].text : QString(); }
    int lineOf(size_t i) const { return i < fields.size() ? fields[i].line : line; }
};

struct CsvOptions {
    Encoding encoding = Encoding::Auto;
    // A line that starts with '#' (outside a quoted field) is a comment.
    bool comments = false;
};

// Reads every record of 'bytes' in file order and hands it to onRecord. Empty
// lines and records whose fields are all empty (a spreadsheet's padding rows)
// are skipped. A UTF-8 byte-order mark is dropped. Returns the encoding used.
// Throws DataError (naming 'file', the line and the column) for quoting that
// is not CSV, a quoted field that never ends, or bytes that are not text in the
// encoding; records before it have been handed on.
Encoding readCsv(const QByteArray& bytes, const QString& file, const CsvOptions& options,
                 const std::function<void(const CsvRecord&)>& onRecord);

// One CSV line (without its line end): a field is quoted when it must be (a
// comma, a quote, a line break, a space or tab at either end, or 'quoteHash'
// and a '#' at its start) and its quotes doubled.
QString csvLine(const QStringList& fields, bool quoteLeadingHash = false);

} // namespace routetools
