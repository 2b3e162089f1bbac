#pragma once
// Loading a route for the reset: the fare file's path from the entered route,
// the section from the entered text, and the file read with every check the
// reset makes, each with the message the operator is shown.
#include "model/Hy3Format.h"
#include "platform/core/RuntimeError.h"

#include <QString>
#include <optional>
#include <vector>

namespace model {

// The largest valid fare file: the count and 301 records, each with the
// longest name a 16-bit length can give.
constexpr qint64 MaxFareFileBytes = 2 + 301LL * (Hy3Format::RecordFixedBytes + 65535);

// A folder typed with either separator at its end works the same; an empty
// folder stays empty, so a file is looked up by its bare name.
QString completeFolder(const QString& folder);

// The numeric value of an entered text as a whole number: leading blanks and
// digits count, anything else ends the number; an empty text counts 0.
long long numericValue(const QString& text);

// The section as the reset takes it: nothing or 0 is the first section, and
// the last one that can have a stop after it is 300.
int16_t sectionFromText(const QString& text);

// The route's file name without extension: the entered number in plain
// decimal, so "00012" and "12" read the same file.
QString routeKey(const QString& routeText);

// The fare file of the route in the (completed) fare folder.
QString fareFilePath(const QString& completedFolder, const QString& routeKey);

struct LoadedRoute {
    int16_t count = 0;
    std::vector<FareRow> rows; // count rows, 1..count of the table
};

// A fare file the reset refuses. What the operator is told is message(); the
// count field, when the file got that far, is kept by the reset even so.
class RouteRefused : public platform::RuntimeError {
  public:
    RouteRefused(int number, QString message, std::optional<int16_t> count);
    const QString& message() const { return message_; }
    std::optional<int16_t> count() const { return count_; }

  private:
    QString message_;
    std::optional<int16_t> count_;
};

// The records of a fare file whose count was accepted: fails with 9 when the
// file holds more records than the table and with 62 when it ends before its
// records are complete.
LoadedRoute readRecords(const QByteArray& fileBytes);

// The whole load of the reset: the file at path read whole, its count checked
// against nothing (0), the smallest 16-bit value, and the section (at least
// one stop after it), then its records. Throws RouteRefused for every refusal.
LoadedRoute loadRoute(const QString& path, int16_t section);

} // namespace model
