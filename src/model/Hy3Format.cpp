/*
 * Converts between fare rows and their file form: a 16-bit count, then for each row a name length,
 * the code page 932 name, the ticket number and 150 values. Parsing walks the bytes through one
 * Reader, whose position only moves forward, and stops at the first record that comes up short.
 * Writing puts out the same fields in the same order.
 */
#include "model/Hy3Format.h"

#include "platform/core/Cp932.h"
#include "platform/core/RuntimeError.h"

namespace model {

namespace {

class Reader {
  public:
    explicit Reader(const QByteArray& b) : b_(b) {}
    bool atEnd() const { return pos_ >= b_.size(); }
    bool u16(uint16_t& v) {
        // A lone last byte is used up too, so atEnd() turns true and later reads fail; v stays
        // unchanged.
        if (pos_ + 2 > b_.size()) {
            pos_ = b_.size();
            return false;
        }
        // Low byte first: 2C 01 gives 300. Without the casts to uint8_t, a byte above 7F could be
        // sign-extended and spoil the high half.
        v = static_cast<uint16_t>(static_cast<uint8_t>(b_[pos_]) | (static_cast<uint8_t>(b_[pos_ + 1]) << 8));
        pos_ += 2;
        return true;
    }
    bool i16(int16_t& v) {
        uint16_t u = 0;
        if (!u16(u)) return false;
        v = static_cast<int16_t>(u);
        return true;
    }
    // Takes up to n bytes; false when fewer were there.
    bool bytes(qsizetype n, QByteArray& out) {
        qsizetype take = std::min(n, b_.size() - pos_);
        out = b_.mid(pos_, take);
        pos_ += take;
        return take == n;
    }

  private:
    const QByteArray& b_;
    qsizetype pos_ = 0;
};

void putU16(QByteArray& out, uint16_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

} // namespace

bool Hy3Format::readCount(const QByteArray& bytes, int16_t& count) {
    Reader r(bytes);
    count = 0;
    return r.i16(count);
}

Hy3Contents Hy3Format::parse(const QByteArray& bytes, int limit) {
    Hy3Contents c;
    Reader r(bytes);
    if (!r.i16(c.count)) {
        c.truncated = true;
        return c;
    }
    // A negative count yields no records and is not reported as truncated. Records beyond the
    // limit stay unread, though c.count keeps the file's figure.
    int n = std::min<int>(c.count, limit);
    if (n > 0) c.records.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (r.atEnd()) {
            c.truncated = true;
            break;
        }
        FareRow row;
        uint16_t len = 0;
        QByteArray name;
        // The first failed read skips the remaining ones, so later fields keep their defaults.
        bool complete = r.u16(len) && r.bytes(len, name);
        row.Name = platform::Cp932::decode(name);
        complete = complete && r.i16(row.TicketNumber);
        for (int k = 0; complete && k < 150; ++k)
            complete = r.i16(row.Data[k]);
        // A cut-off record is kept as well: if the file ends inside the second of three, records
        // holds two, complete is 1 and truncated is set.
        c.records.push_back(std::move(row));
        if (!complete) {
            c.truncated = true;
            break;
        }
        ++c.complete;
    }
    return c;
}

QByteArray Hy3Format::write(const std::vector<FareRow>& rows) {
    if (rows.size() > 32767)
        throw platform::RuntimeError(
            platform::err::Overflow,
            QStringLiteral("停留所が多すぎます（%1 件。運賃データファイルに書けるのは 32767 件までです）。")
                .arg(rows.size()));
    return write(rows, static_cast<int16_t>(rows.size()));
}

// The count goes out as given and is not compared with the number of rows.
QByteArray Hy3Format::write(const std::vector<FareRow>& rows, int16_t count) {
    QByteArray out;
    putU16(out, static_cast<uint16_t>(count));
    int stop = 0;
    for (const FareRow& row : rows) {
        ++stop;
        QByteArray name = platform::Cp932::encode(row.Name);
        // The limit applies to encoded bytes, not characters: three double-byte characters count
        // as 6.
        if (name.size() > MaxNameBytes)
            throw platform::RuntimeError(
                platform::err::Overflow,
                QStringLiteral(
                    "%1 番目の停留所の名前が長すぎます（%2 バイト。書けるのは %3 バイトまでです）。")
                    .arg(stop)
                    .arg(name.size())
                    .arg(MaxNameBytes));
        putU16(out, static_cast<uint16_t>(name.size()));
        out.append(name);
        putU16(out, static_cast<uint16_t>(row.TicketNumber));
        for (int16_t v : row.Data)
            putU16(out, static_cast<uint16_t>(v));
    }
    return out;
}

} // namespace model
