#pragma once
// What the route-data tools find in a user's file: errors (the output is not
// written), warnings and notes, each naming the file, the line and the column
// it is about, so a message reads like a compiler's:
//   route.csv:12:3: error: "l70" is not a number ...
#include <QString>
#include <exception>
#include <string>
#include <vector>

namespace routetools {

struct Diagnostic {
    enum Kind { Error, Warning, Note };
    Kind kind = Error;
    QString file;   // empty for a finding about no file in particular
    int line = 0;   // 1-based; 0 when it is about the whole file
    int column = 0; // 1-based CSV column (the spreadsheet's column A is 1); 0 for the whole line
    QString message;

    // "file:line:column: error: message", leaving out what is not known.
    QString text() const;
};

// The findings of one run. Only the first Limit are kept (a broken feed can
// give millions, and memory must not grow with them); the rest are counted.
class Diagnostics {
  public:
    static constexpr size_t Limit = 100;
    void add(Diagnostic d) {
        ++counts_[d.kind];
        if (items_.size() < Limit)
            items_.push_back(std::move(d));
        else
            ++dropped_;
    }
    void error(const QString& file, int line, int column, const QString& message) {
        add({Diagnostic::Error, file, line, column, message});
    }
    void warning(const QString& file, int line, int column, const QString& message) {
        add({Diagnostic::Warning, file, line, column, message});
    }
    void note(const QString& file, int line, int column, const QString& message) {
        add({Diagnostic::Note, file, line, column, message});
    }
    bool hasErrors() const;
    int count(Diagnostic::Kind kind) const;
    const std::vector<Diagnostic>& items() const { return items_; }
    // Findings counted and not kept.
    size_t dropped() const { return dropped_; }

  private:
    std::vector<Diagnostic> items_;
    size_t counts_[3] = {0, 0, 0};
    size_t dropped_ = 0;
};

// A finding that ends the work at once: a file that cannot be read or written,
// CSV quoting that cannot be parsed, bytes that are not text in the encoding.
class DataError : public std::exception {
  public:
    explicit DataError(Diagnostic d) : d_(std::move(d)), what_(d_.text().toStdString()) {}
    DataError(const QString& file, int line, int column, const QString& message)
        : DataError(Diagnostic{Diagnostic::Error, file, line, column, message}) {}
    const Diagnostic& diagnostic() const { return d_; }
    const char* what() const noexcept override { return what_.c_str(); }

  private:
    Diagnostic d_;
    std::string what_;
};

} // namespace routetools
