/*
 * Reads a trip, a text of timed operations with one on each line, into entries and writes entries
 * back as lines. parseTrip cuts the bytes into lines, has parseTripTime read the first word and
 * parseAction the rest, and throws TripRefused with a line number at the first thing it cannot
 * accept. tripLine goes the other way through formatTripTime and actionText, so a change to the
 * wording of one side has to be made on the other as well. checkTripRoutes is a separate pass for
 * the caller to run on a parsed trip, as parseTrip knows nothing of fare data.
 */
#include "model/TripFile.h"

#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <array>

namespace model {

TripAction TripAction::simple(Kind kind) {
    TripAction a;
    a.kind = kind;
    return a;
}

// The texts are stored unchecked; when they come from a file, parseAction has already limited
// their length and characters. An empty text stands for a blank entry.
TripAction TripAction::reset(const QString& route, const QString& section) {
    TripAction a = simple(Kind::Reset);
    a.route = route;
    a.section = section;
    return a;
}

// 0 to 9 are the digit keys; KeyRoute and KeySection are the two other values that parseAction
// passes.
TripAction TripAction::key(int index) {
    TripAction a = simple(Kind::Key);
    a.index = index;
    return a;
}

namespace {
// The position counts from 0 here but from 1 in the file: "digit route 5 1" is stored as index 4
// and value 1.
TripAction digitAction(TripAction::Kind kind, int position, int digit) {
    TripAction a = TripAction::simple(kind);
    a.index = position;
    a.value = digit;
    return a;
}
} // namespace

TripAction TripAction::routeDigit(int position, int digit) {
    return digitAction(Kind::RouteDigit, position, digit);
}

TripAction TripAction::sectionDigit(int position, int digit) {
    return digitAction(Kind::SectionDigit, position, digit);
}

TripAction TripAction::lateNight(bool on) {
    TripAction a = simple(Kind::LateNight);
    a.value = on ? 1 : 0;
    return a;
}

TripAction TripAction::backlight(int state) {
    TripAction a = simple(Kind::Backlight);
    a.value = state;
    return a;
}

// The base class is initialised first and copies the text, so moving reason into reason_
// afterwards is harmless. Swapping those roles would leave what() built from a moved-from string.
TripRefused::TripRefused(int line, QString reason)
    : std::runtime_error(reason.toStdString()), line_(line), reason_(std::move(reason)) {}

namespace {

// The position in this array is the backlight state stored in TripAction: 0 off, 1 on1, 2 on2.
// parseAction and actionText both index it, so reordering it changes the meaning of the stored
// values.
const std::array<const char*, 3> kBacklightWords{"off", "on1", "on2"};

// An empty text is written as "-", so every line keeps its word count.
QString entryText(const QString& s) {
    return s.isEmpty() ? QStringLiteral("-") : s;
}

// An empty text passes, so callers for whom that matters test for it themselves. Full-width digits
// fail.
bool allAsciiDigits(QStringView s) {
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// A whole number of ASCII digits within [0, limit); -1 otherwise.
int64_t boundedNumber(QStringView s, int64_t limit) {
    // Twelve digits stay far below the int64_t maximum, so the conversion cannot overflow. Leading
    // zeros are allowed within that length: 007 reads as 7.
    if (s.isEmpty() || s.size() > 12 || !allAsciiDigits(s)) return -1;
    const int64_t v = s.toLongLong();
    return v < limit ? v : -1;
}

// Runs of white space count as one break, so no word is ever empty. isSpace also covers the
// full-width space, which is easily typed in a Japanese text.
QStringList words(const QString& line) {
    QStringList out;
    QString current;
    for (QChar c : line) {
        if (c.isSpace()) {
            if (!current.isEmpty()) out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty()) out << current;
    return out;
}

QString quoted(const QString& s) {
    return QStringLiteral("「") + s + QStringLiteral("」");
}

// Needs at least two words, the time and the verb, which parseTrip makes sure of before calling.
// Keywords are compared in lower case, but messages about a wrong word mostly quote it as it was
// typed.
TripAction parseAction(const QStringList& w, int line) {
    const QString verb = w.at(1).toLower();
    const QStringList args = w.mid(2);
    // Has to run before any args.at(), as it is what guarantees that the index exists. Too few
    // words give the usage text; too many name the first surplus word.
    auto expectArgs = [&](qsizetype n, const QString& usage) {
        if (args.size() < n) throw TripRefused(line, usage);
        if (args.size() > n)
            throw TripRefused(
                line, QStringLiteral("%1の後に余分な語%2があります").arg(quoted(verb), quoted(args.at(n))));
    };
    using K = TripAction::Kind;
    if (verb == QLatin1String("reset")) {
        expectArgs(2, QStringLiteral("reset には系統と区間を書きます（例：reset 12 3、空欄は -）"));
        // Turns "-" back into the empty text, the reverse of entryText. The digits stay text, so
        // leading zeros survive: 012 and 12 are different entries.
        auto entry = [&](const QString& s, int digits, const QString& what) {
            if (s == QLatin1String("-")) return QString();
            if (s.size() > digits || !allAsciiDigits(s))
                throw TripRefused(
                    line, QStringLiteral("%1%2は %3 桁までの数字です").arg(what, quoted(s)).arg(digits));
            return s;
        };
        return TripAction::reset(entry(args.at(0), TripAction::RouteDigits, QStringLiteral("系統")),
                                 entry(args.at(1), TripAction::SectionDigits, QStringLiteral("区間")));
    }
    if (verb == QLatin1String("key")) {
        expectArgs(1, QStringLiteral("key にはテンキーのキーを書きます（0〜9、route、section）"));
        const QString k = args.at(0).toLower();
        if (k.size() == 1 && allAsciiDigits(k)) return TripAction::key(k.at(0).unicode() - u'0');
        if (k == QLatin1String("route") || k == QStringLiteral("系統"))
            return TripAction::key(TripAction::KeyRoute);
        if (k == QLatin1String("section") || k == QStringLiteral("区間"))
            return TripAction::key(TripAction::KeySection);
        throw TripRefused(line, QStringLiteral("テンキーに%1というキーはありません").arg(quoted(args.at(0))));
    }
    if (verb == QLatin1String("digit")) {
        expectArgs(3, QStringLiteral(
                          "digit には route か section、桁の位置、数字を書きます（例：digit route 5 1）"));
        const QString which = args.at(0).toLower();
        const bool route = which == QLatin1String("route") || which == QStringLiteral("系統");
        const bool section = which == QLatin1String("section") || which == QStringLiteral("区間");
        if (!route && !section)
            throw TripRefused(
                line,
                QStringLiteral("digit の後は route か section です（%1ではなく）").arg(quoted(args.at(0))));
        const int positions = route ? TripAction::RouteDigits : TripAction::SectionDigits;
        // The limit is exclusive, hence the + 1 to admit the last position. Position 0 and
        // unreadable text, which comes back as -1, both fall into the check below.
        const int64_t pos = boundedNumber(args.at(1), positions + 1);
        if (pos < 1)
            throw TripRefused(
                line, QStringLiteral("桁の位置%1は 1〜%2 です").arg(quoted(args.at(1))).arg(positions));
        const int64_t digit = boundedNumber(args.at(2), 10);
        if (digit < 0) throw TripRefused(line, QStringLiteral("数字%1は 0〜9 です").arg(quoted(args.at(2))));
        return route ? TripAction::routeDigit(static_cast<int>(pos - 1), static_cast<int>(digit))
                     : TripAction::sectionDigit(static_cast<int>(pos - 1), static_cast<int>(digit));
    }
    struct Plain {
        const char* word;
        K kind;
    };
    for (const Plain& p : {Plain{"forward", K::Forward}, Plain{"back", K::Back}, Plain{"clear", K::Clear},
                           Plain{"release", K::Release}}) {
        if (verb == QLatin1String(p.word)) {
            // No usage text is needed, since there cannot be fewer than zero arguments; only
            // surplus words are refused.
            expectArgs(0, QString());
            return TripAction::simple(p.kind);
        }
    }
    if (verb == QLatin1String("latenight")) {
        expectArgs(1, QStringLiteral("latenight の後は on か off です"));
        const QString v = args.at(0).toLower();
        if (v == QLatin1String("on")) return TripAction::lateNight(true);
        if (v == QLatin1String("off")) return TripAction::lateNight(false);
        throw TripRefused(
            line, QStringLiteral("latenight の後は on か off です（%1ではなく）").arg(quoted(args.at(0))));
    }
    if (verb == QLatin1String("backlight")) {
        expectArgs(1, QStringLiteral("backlight の後は off、on1、on2 のどれかです"));
        const QString v = args.at(0).toLower();
        // The index of the matching word is itself the state that gets stored.
        for (int i = 0; i < 3; ++i)
            if (v == QLatin1String(kBacklightWords[static_cast<size_t>(i)])) return TripAction::backlight(i);
        throw TripRefused(line, QStringLiteral("backlight の後は off、on1、on2 のどれかです（%1ではなく）")
                                    .arg(quoted(args.at(0))));
    }
    if (verb == QLatin1String("announce")) {
        expectArgs(1, QStringLiteral("announce の後は next、back、stop のどれかです"));
        const QString v = args.at(0).toLower();
        if (v == QLatin1String("next")) return TripAction::simple(K::AnnounceNext);
        if (v == QLatin1String("back")) return TripAction::simple(K::AnnounceBack);
        if (v == QLatin1String("stop")) return TripAction::simple(K::AnnounceStop);
        throw TripRefused(line, QStringLiteral("announce の後は next、back、stop のどれかです（%1ではなく）")
                                    .arg(quoted(args.at(0))));
    }
    throw TripRefused(line, QStringLiteral("%1という操作はありません").arg(quoted(w.at(1))));
}

} // namespace

// Hours appear only when there are some: 205500 gives 03:25.500 and 3725042 gives 1:02:05.042.
// Negative times are written as zero. Milliseconds always take three digits, so the text reads
// back to the same value.
QString formatTripTime(int64_t ms) {
    if (ms < 0) ms = 0;
    const int64_t h = ms / 3600000, m = (ms / 60000) % 60, s = (ms / 1000) % 60, f = ms % 1000;
    const QString tail = QStringLiteral("%1.%2").arg(s, 2, 10, QChar('0')).arg(f, 3, 10, QChar('0'));
    if (h == 0) return QStringLiteral("%1:").arg(m, 2, 10, QChar('0')) + tail;
    return QStringLiteral("%1:%2:").arg(h).arg(m, 2, 10, QChar('0')) + tail;
}

// Traced for 03:25.5: the whole part gives 3 * 60 + 25 = 205 seconds, or 205000 ms, and the
// fraction adds 500, making 205500. Signs, empty units and a dot with nothing after it all give
// nothing.
std::optional<int64_t> parseTripTime(QStringView text) {
    QStringView whole = text, fraction;
    if (const qsizetype dot = text.indexOf(QLatin1Char('.')); dot >= 0) {
        whole = text.left(dot);
        fraction = text.mid(dot + 1);
        if (fraction.isEmpty() || fraction.size() > 3 || !allAsciiDigits(fraction)) return std::nullopt;
    }
    const QList<QStringView> parts = whole.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    // The first unit may be as large as the range allows; those after it stay
    // below 60, so a time has one way of being written.
    int64_t total = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool first = i == 0;
        // Later units need exactly two digits, so 3:05 is read and 3:5 is not.
        if (!first && parts[i].size() != 2) return std::nullopt;
        // The first unit goes up to 99 when it is hours and up to 5999 when it is minutes. So
        // 90:00 is accepted as ninety minutes, and formatTripTime writes it as 1:30:00.000.
        const int64_t v = boundedNumber(parts[i], first ? (parts.size() == 3 ? 100 : 6000) : 60);
        if (v < 0) return std::nullopt;
        total = total * 60 + v;
    }
    int64_t ms = total * 1000;
    if (!fraction.isEmpty()) {
        int64_t f = fraction.toLongLong();
        // Scales the fraction by its number of digits: 5 means 500 ms, but 05 means 50 ms.
        for (qsizetype k = fraction.size(); k < 3; ++k)
            f *= 10;
        ms += f;
    }
    if (ms > MaxTripTimeMs) return std::nullopt;
    return ms;
}

// Produces the words parseAction reads, with digit positions moved back to counting from 1.
QString actionText(const TripAction& a) {
    using K = TripAction::Kind;
    switch (a.kind) {
    case K::Reset:
        return QStringLiteral("reset %1 %2").arg(entryText(a.route), entryText(a.section));
    case K::Key:
        // The two named keys must be picked out before the general case, which would write their
        // index as a plain number.
        if (a.index == TripAction::KeyRoute) return QStringLiteral("key route");
        if (a.index == TripAction::KeySection) return QStringLiteral("key section");
        return QStringLiteral("key %1").arg(a.index);
    case K::RouteDigit:
        return QStringLiteral("digit route %1 %2").arg(a.index + 1).arg(a.value);
    case K::SectionDigit:
        return QStringLiteral("digit section %1 %2").arg(a.index + 1).arg(a.value);
    case K::Forward:
        return QStringLiteral("forward");
    case K::Back:
        return QStringLiteral("back");
    case K::Clear:
        return QStringLiteral("clear");
    case K::Release:
        return QStringLiteral("release");
    case K::LateNight:
        return a.value ? QStringLiteral("latenight on") : QStringLiteral("latenight off");
    case K::Backlight:
        // The clamp keeps the array index in bounds for a state set by other means than the
        // parser: 5 is written as on2 and -1 as off.
        return QStringLiteral("backlight ") +
               QLatin1String(kBacklightWords[static_cast<size_t>(std::clamp(a.value, 0, 2))]);
    case K::AnnounceNext:
        return QStringLiteral("announce next");
    case K::AnnounceBack:
        return QStringLiteral("announce back");
    case K::AnnounceStop:
        return QStringLiteral("announce stop");
    }
    return QString();
}

// The two spaces are only for the eye, since words() accepts any run. The entry's line number is
// not written.
QString tripLine(const TripEntry& e) {
    return formatTripTime(e.atMs) + QStringLiteral("  ") + actionText(e.action);
}

// Gives the whole trip or throws; a partly read trip is never returned. The entries come back in
// file order with times that never decrease, and there is at least one.
Trip parseTrip(const QByteArray& bytes) {
    if (bytes.size() > MaxTripFileBytes)
        throw TripRefused(
            0, QStringLiteral("ファイルが大きすぎます（%1 MB まで）").arg(MaxTripFileBytes / (1024 * 1024)));
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF")) rest = rest.sliced(3);
    Trip trip;
    int line = 0, previousLine = 0;
    // An empty file still enters once, finds no newline, breaks out, and is refused after the loop
    // for having no entries. A file that ends in a newline stops here without an extra line being
    // counted.
    while (!rest.isEmpty() || line == 0) {
        ++line;
        const qsizetype nl = rest.indexOf('\n');
        QByteArrayView raw = nl < 0 ? rest : rest.first(nl);
        rest = nl < 0 ? QByteArrayView() : rest.sliced(nl + 1);
        if (raw.endsWith('\r')) raw.chop(1);
        // A fresh stateless decoder for each line ties a broken character to its own line number.
        // Decoding comes before the comment is cut off, so bad bytes inside a comment refuse the
        // file too.
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decode(raw);
        if (decode.hasError())
            throw TripRefused(line, QStringLiteral("UTF-8 の文字として読めないところがあります"));
        // A # starts a comment wherever it stands, even in the middle of a word; there is no way
        // to escape it.
        if (const qsizetype hash = text.indexOf(QLatin1Char('#')); hash >= 0) text.truncate(hash);
        const QStringList w = words(text);
        // Blank and comment lines make no entry but have already been counted, so the line numbers
        // in messages match what an editor shows.
        if (w.isEmpty()) {
            if (nl < 0) break;
            continue;
        }
        const std::optional<int64_t> at = parseTripTime(w.at(0));
        if (!at)
            throw TripRefused(line, QStringLiteral("時刻%1が読めません（分:秒.ミリ秒 の形、例：03:25.500）")
                                        .arg(quoted(w.at(0))));
        if (w.size() < 2) throw TripRefused(line, QStringLiteral("時刻の後に操作がありません"));
        // Equal times are allowed, and such entries keep their file order. The message names the
        // line of the last entry, which may lie several blank or comment lines above.
        if (!trip.entries.empty() && *at < trip.entries.back().atMs)
            throw TripRefused(line, QStringLiteral("時刻が前の行（%1 行目）より前です").arg(previousLine));
        TripEntry entry;
        entry.atMs = *at;
        // May throw, which abandons the trip before this entry is added.
        entry.action = parseAction(w, line);
        entry.line = line;
        trip.entries.push_back(std::move(entry));
        previousLine = line;
        if (nl < 0) break;
    }
    if (trip.entries.empty()) throw TripRefused(0, QStringLiteral("操作が一行もありません"));
    return trip;
}

// Only reset entries are checked; a route built up with key or digit operations is not. A blank
// route is passed to routeExists as an empty string and shown as "-" if refused. The first unknown
// route throws, so later ones go unreported.
void checkTripRoutes(const Trip& trip, const std::function<bool(const QString& route)>& routeExists) {
    for (const TripEntry& e : trip.entries) {
        if (e.action.kind != TripAction::Kind::Reset) continue;
        if (!routeExists(e.action.route))
            throw TripRefused(
                e.line, QStringLiteral("系統%1の運賃データがありません")
                            .arg(quoted(e.action.route.isEmpty() ? QStringLiteral("-") : e.action.route)));
    }
}

} // namespace model
