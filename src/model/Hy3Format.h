#pragma once
// The fare data file (.hy3): little-endian int16 count N, then N stop records of
// an unsigned 16-bit name length L, L bytes of code page 932 name, the int16
// ticket number and 150 int16 data columns. Both the reader and the writer live
// here, so the tests' fixtures and the route-data tool speak the same format.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace model {

struct FareRow {
    QString Name;
    int16_t TicketNumber = 0;
    std::array<int16_t, 150> Data{}; // data columns 1..150 at index 0..149
    // Data column c (1..150); a column outside the table (an options list with
    // nothing selected) reads 0.
    int16_t column(int c) const { return c >= 1 && c <= 150 ? Data[static_cast<size_t>(c - 1)] : 0; }
};

struct Hy3Contents {
    int16_t count = 0;            // N as stored
    std::vector<FareRow> records; // the records read, at most max(N, 0) of them
    bool truncated = false;       // the file ended before N complete records
    int complete = 0;             // records read in full
};

class Hy3Format {
  public:
    static constexpr int RecordFixedBytes = 304;
    // The name's length is stored in 16 bits: a longer name cannot be written.
    static constexpr qsizetype MaxNameBytes = 65535;

    // Reads the count only (the first two bytes); a file shorter than that has count 0.
    static bool readCount(const QByteArray& bytes, int16_t& count);
    // Reads up to 'limit' records after the count. A record cut short by the end
    // of the file keeps what was read of it and zeros (or the empty name) for the
    // rest; records after it are not there at all.
    static Hy3Contents parse(const QByteArray& bytes, int limit);
    // The file image of the rows. A name longer than MaxNameBytes in code page 932
    // (its length would not fit its 16-bit field and the file would read back as
    // other records) and more than 32767 rows (the count is 16 bits) throw
    // platform::RuntimeError 6 naming the stop; nothing is returned then.
    static QByteArray write(const std::vector<FareRow>& rows);
    // Writes rows with an explicit count field, for files that lie about their size.
    static QByteArray write(const std::vector<FareRow>& rows, int16_t count);
};

} // namespace model
