/*
 * Reads a ticket plugin text file into a TicketPlugin, or gives back an error with a line number.
 * load fetches the bytes and hands them to parse, which runs a fresh Reader: the bytes are
 * decoded, cut into numbered lines, checked for the signature line and sorted into sections, and
 * only then are the values read. Problems found on the way are thrown as a Refusal, which parse
 * turns into the result's error. The plugin section is read before the items whatever its place in
 * the file, because their boxes are checked against its width and height.
 */
#include "model/TicketPlugin.h"

#include "platform/core/Files.h"

#include "model/TicketPluginFill.h"
#include "platform/core/Cp932.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <map>
#include <set>

namespace model {

QString TicketPluginError::text() const {
    return line > 0 ? QStringLiteral("%1行目: %2").arg(line).arg(message) : message;
}

namespace {

// Thrown inside the reader only; the reader turns it into a refusal.
struct Refusal {
    int line;
    QString message;
};

// Since this never returns, callers may use a checked pointer or value straight after the call,
// and a function such as yesNo can end with it instead of a return.
[[noreturn]] void refuse(int line, const QString& message) {
    throw Refusal{line, message};
}

QString q(const QString& s) {
    return QStringLiteral("「%1」").arg(s);
}

struct Line {
    int number;
    QString text;
};

// Bytes to text. UTF-8 is tried first: Japanese text in code page 932 is
// practically never valid UTF-8, while plain ASCII is both.
QString decodeText(QByteArray bytes) {
    // The mark is cut off so that it does not end up in front of the signature. A file that
    // carries it has declared itself UTF-8, so a decoding error then refuses the file instead of
    // trying code page 932.
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    if (bom) bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    if (bom) refuse(0, QStringLiteral("UTF-8 の印で始まっていますが、UTF-8 として読めない部分があります"));
    text = platform::Cp932::decode(bytes);
    if (text.contains(QChar(0xFFFD)))
        refuse(0, QStringLiteral(
                      "文字として読めない部分があります（UTF-8 でもコードページ 932 でもありません）"));
    return text;
}

// Cuts the text at CR, LF or CR LF, each counted as one line end, and numbers the lines from 1.
// Blank lines are kept, because later messages quote these numbers and the remarks need their
// empty lines.
std::vector<Line> splitLines(const QString& text) {
    std::vector<Line> lines;
    QString current;
    int number = 1;
    auto finish = [&] {
        if (current.size() > limits::LineChars)
            refuse(number, QStringLiteral("行が長すぎます（%1 文字まで）").arg(limits::LineChars));
        lines.push_back({number, current});
        current.clear();
        ++number;
        if (number > limits::Lines)
            refuse(0, QStringLiteral("行が多すぎます（%1 行まで）").arg(limits::Lines));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // The LF of a pair is skipped here; otherwise each CR LF would give an extra empty
            // line and every later number would be too high.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            finish();
            continue;
        }
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7F)
            refuse(number, QStringLiteral("制御文字（U+%1）が含まれています")
                               .arg(c.unicode(), 4, 16, QLatin1Char('0'))
                               .toUpper());
        current.append(c);
        // A line that never ends is refused before it grows further.
        if (current.size() > limits::LineChars)
            refuse(number, QStringLiteral("行が長すぎます（%1 文字まで）").arg(limits::LineChars));
    }
    // The last line may lack a line end. A text that ends with one adds no empty line after it.
    if (!current.isEmpty()) finish();
    return lines;
}

bool isBlankOrComment(const QString& line) {
    const QString t = line.trimmed();
    return t.isEmpty() || t.startsWith(QLatin1Char('#')) || t.startsWith(QLatin1Char(';'));
}

// Gives the lower-case section name, so [Text] and [text] are the same section. The name must
// start with an ASCII letter and fill the line apart from outer spaces: [注意] is not a header and
// can stand in the remarks, while [note] is one.
std::optional<QString> sectionHeader(const QString& line) {
    static const QRegularExpression re(QStringLiteral("^\\[([A-Za-z][A-Za-z0-9-]*)\\]$"));
    const auto m = re.match(line.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).toLower();
}

struct Entry {
    int line;
    QString value;
};

// A section of key = value lines.
class Keys {
  public:
    Keys(QString name, int line) : name_(std::move(name)), line_(line) {}
    int line() const { return line_; }
    const QString& name() const { return name_; }

    // Unknown keys are refused, so a misspelt one is reported instead of quietly giving its
    // default. Keys arrive here in lower case, which makes Width and width duplicates.
    void add(int line, const QString& key, const QString& value, const std::set<QString>& allowed) {
        if (!allowed.count(key))
            refuse(line, QStringLiteral("節「[%1]」に不明なキー%2があります").arg(name_, q(key)));
        if (entries_.count(key)) refuse(line, QStringLiteral("キー%1が二度書かれています").arg(q(key)));
        entries_[key] = Entry{line, value};
    }

    const Entry* find(const QString& key) const {
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    // A missing key has no line of its own, so the message points at the section's header line.
    const Entry& required(const QString& key) const {
        const Entry* e = find(key);
        if (!e) refuse(line_, QStringLiteral("節「[%1]」にキー%2がありません").arg(name_, q(key)));
        return *e;
    }

    // Without a fallback the key must be there. With one, only a missing key gives it, and it is
    // not held against min and max; a key written with an empty value fails the pattern and is
    // refused.
    int integer(const QString& key, int min, int max, std::optional<int> fallback = std::nullopt) const {
        const Entry* found = find(key);
        if (!found && fallback) return *fallback;
        const Entry& e = found ? *found : required(key);
        // Nine digits at most, so the largest value, 999999999, fits an int and toInt cannot
        // overflow.
        static const QRegularExpression re(QStringLiteral("^-?[0-9]{1,9}$"));
        if (!re.match(e.value).hasMatch())
            refuse(e.line, QStringLiteral("%1の値%2は整数ではありません").arg(q(key), q(e.value)));
        const int v = e.value.toInt();
        if (v < min || v > max)
            refuse(e.line, QStringLiteral("%1の値 %2 は %3～%4 の範囲にありません")
                               .arg(q(key))
                               .arg(v)
                               .arg(min)
                               .arg(max));
        return v;
    }

    bool yesNo(const QString& key) const {
        const Entry* e = find(key);
        if (!e) return false;
        const QString v = e->value.toLower();
        if (v == QLatin1String("yes")) return true;
        if (v == QLatin1String("no")) return false;
        refuse(e->line, QStringLiteral("%1の値は yes か no で書きます").arg(q(key)));
    }

    static uint32_t colour(const Entry& e, const QString& key) {
        static const QRegularExpression re(QStringLiteral("^0[xX][0-9A-Fa-f]{1,8}$"));
        bool ok = false;
        // Eight digits fill 32 bits exactly, so the conversion cannot overflow, and the limit
        // below then refuses a non-zero top byte: 0x000000FF is plain red, 0x01000000 is refused.
        const uint32_t v = re.match(e.value).hasMatch() ? e.value.mid(2).toUInt(&ok, 16) : 0;
        if (!ok || v > 0x00FFFFFF)
            refuse(e.line, QStringLiteral("%1の色%2は 0x00BBGGRR の形（青・緑・赤の順、16 進）で書きます")
                               .arg(q(key), q(e.value)));
        return v;
    }
    uint32_t colour(const QString& key, uint32_t fallback) const {
        const Entry* e = find(key);
        return e ? colour(*e, key) : fallback;
    }

    // One of the words, as its position in the list.
    int choice(const QString& key, const QStringList& words, int fallback) const {
        // The result depends on the order of words, and callers turn it straight into an enum
        // value or compare it with 0, so reordering a list changes what a file means.
        const Entry* e = find(key);
        if (!e) return fallback;
        const int i = static_cast<int>(words.indexOf(e->value.toLower()));
        if (i < 0)
            refuse(e->line,
                   QStringLiteral("%1の値は %2 のどれかです").arg(q(key), words.join(QStringLiteral(", "))));
        return i;
    }

    double decimal(const QString& key, double min, double max, double fallback) const {
        const Entry* e = find(key);
        if (!e) return fallback;
        static const QRegularExpression re(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3})?$"));
        // The pattern takes no sign, so -1.0 can stand for unreadable text: it lies below the
        // minimum of 2.0 that the one caller passes and falls into the refusal.
        const double v = re.match(e->value).hasMatch() ? e->value.toDouble() : -1.0;
        if (v < min || v > max)
            refuse(e->line, QStringLiteral("%1の値%2は %3～%4 の数で書きます")
                                .arg(q(key), q(e->value))
                                .arg(min)
                                .arg(max));
        return v;
    }

  private:
    QString name_;
    int line_;
    std::map<QString, Entry> entries_;
};

// One name that may stand between braces. numeric allows a digit count after a colon, as in
// {ticket:3}; inBarcode allows the name in a barcode's content.
struct Placeholder {
    const char* name;
    Field field;
    bool numeric;
    bool inBarcode;
};

constexpr Placeholder Placeholders[] = {
    {"ticket", Field::Ticket, true, true},     {"stop", Field::Stop, false, false},
    {"date", Field::Date, false, true},        {"year", Field::Year, true, true},
    {"month", Field::Month, true, true},       {"day", Field::Day, true, true},
    {"time", Field::Time, false, true},        {"hour", Field::Hour, true, true},
    {"minute", Field::Minute, true, true},     {"second", Field::Second, true, true},
    {"route", Field::Route, true, true},       {"row", Field::Row, true, true},
    {"company", Field::Company, false, false}, {"code", Field::Code, false, true},
};

// Splits a content value into literal runs and placeholders, left to right. "No.{ticket:3}" gives
// the literal "No." and then Ticket with pad 3; a pad of 0 means that no digit count was written.
// With barcode set, both the literal characters and the placeholders are held to what a barcode
// can carry.
Content parseContent(const Entry& e, bool barcode) {
    const QString& s = e.value;
    if (s.isEmpty()) refuse(e.line, QStringLiteral("「content」が空です"));
    if (s.size() > limits::ContentChars)
        refuse(e.line, QStringLiteral("「content」が長すぎます（%1 文字まで）").arg(limits::ContentChars));
    Content parts;
    auto literal = [&](QChar c) {
        if (barcode && !isCodabarData(c))
            refuse(e.line,
                   QStringLiteral("バーコードに使えない文字%1があります（使えるのは 0～9 と - $ : / . +）")
                       .arg(q(c)));
        if (parts.empty() || parts.back().field != Field::Literal) parts.push_back({Field::Literal, {}, 0});
        parts.back().literal.append(c);
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // Doubled braces are tested before single ones, so {{ticket}} comes out as the plain text
        // {ticket} and not as a placeholder.
        if (c == QLatin1Char('{') && i + 1 < s.size() && s[i + 1] == QLatin1Char('{')) {
            literal(c);
            ++i;
        } else if (c == QLatin1Char('}') && i + 1 < s.size() && s[i + 1] == QLatin1Char('}')) {
            literal(c);
            ++i;
        } else if (c == QLatin1Char('}')) {
            refuse(e.line,
                   QStringLiteral("「}」に対応する「{」がありません（「}」そのものは「}}」と書きます）"));
        } else if (c == QLatin1Char('{')) {
            // The placeholder runs to the first closing brace. Nothing inside is trimmed, so {
            // ticket } with spaces is an unknown name.
            const qsizetype end = s.indexOf(QLatin1Char('}'), i + 1);
            if (end < 0)
                refuse(e.line, QStringLiteral("「{」が閉じていません（「{」そのものは「{{」と書きます）"));
            const QString inner = s.mid(i + 1, end - i - 1);
            const qsizetype colon = inner.indexOf(QLatin1Char(':'));
            const QString name = (colon < 0 ? inner : inner.left(colon)).toLower();
            const Placeholder* found = nullptr;
            for (const Placeholder& p : Placeholders)
                if (name == QLatin1String(p.name)) found = &p;
            if (!found) refuse(e.line, QStringLiteral("不明な差し込み「{%1}」があります").arg(inner));
            if (barcode && !found->inBarcode)
                refuse(e.line, QStringLiteral("差し込み「{%1}」はバーコードには使えません").arg(name));
            int pad = 0;
            if (colon >= 0) {
                if (!found->numeric)
                    refuse(e.line, QStringLiteral("差し込み「{%1}」には桁数を付けられません").arg(name));
                static const QRegularExpression digits(QStringLiteral("^[0-9]{1,2}$"));
                const QString p = inner.mid(colon + 1);
                // An empty, non-numeric or over-long count becomes 0 and is refused together with
                // a written 0.
                pad = digits.match(p).hasMatch() ? p.toInt() : 0;
                if (pad < 1 || pad > limits::MaxPad)
                    refuse(
                        e.line,
                        QStringLiteral("「{%1}」の桁数は 1～%2 で書きます").arg(inner).arg(limits::MaxPad));
            }
            parts.push_back({found->field, {}, pad});
            i = end;
        } else {
            literal(c);
        }
    }
    return parts;
}

Rect parseBox(const Keys& k, const PluginInfo& info) {
    Rect r;
    r.x = k.integer(QStringLiteral("x"), 0, limits::MaxTicketWidth);
    r.y = k.integer(QStringLiteral("y"), 0, limits::MaxTicketHeight);
    r.width = k.integer(QStringLiteral("width"), 1, limits::MaxTicketWidth);
    r.height = k.integer(QStringLiteral("height"), 1, limits::MaxTicketHeight);
    // Position and size may each be within their limits and still leave the ticket together, hence
    // the check on the sums. On a ticket 200 wide, x = 150 with width = 50 just fits and width =
    // 51 is refused. The info must already hold the ticket's size.
    if (r.x + r.width > info.PreviewWidth || r.y + r.height > info.PreviewHeight)
        refuse(k.line(),
               QStringLiteral("節「[%1]」の枠（%2,%3 から %4×%5）が券面（%6×%7）からはみ出しています")
                   .arg(k.name())
                   .arg(r.x)
                   .arg(r.y)
                   .arg(r.width)
                   .arg(r.height)
                   .arg(info.PreviewWidth)
                   .arg(info.PreviewHeight));
    return r;
}

// A key must be listed here before any reader method can see it. The lookup throws
// std::out_of_range for a section not in the map, which parse does not catch, so the names must
// cover everything isKeyed accepts.
const std::set<QString>& allowedKeys(const QString& section) {
    static const std::map<QString, std::set<QString>> keys = {
        {QStringLiteral("plugin"),
         {"width", "height", "date", "time", "route", "stop", "barcode", "barcode-scheme", "route-max",
          "stop-from", "stop-to", "direction"}},
        {QStringLiteral("ticket"), {"background", "border", "border-color"}},
        {QStringLiteral("text"),
         {"x", "y", "width", "height", "content", "face", "size", "weight", "align", "valign", "color",
          "wrap"}},
        {QStringLiteral("box"), {"x", "y", "width", "height", "fill", "line", "line-color"}},
        {QStringLiteral("barcode"),
         {"x", "y", "width", "height", "content", "narrow", "ratio", "start", "stop", "color"}},
    };
    return keys.at(section);
}

bool isKeyed(const QString& s) {
    return s == QLatin1String("plugin") || s == QLatin1String("ticket") || s == QLatin1String("text") ||
           s == QLatin1String("box") || s == QLatin1String("barcode");
}
bool isList(const QString& s) {
    return s == QLatin1String("remarks") || s == QLatin1String("companies");
}
bool isOnce(const QString& s) {
    return s != QLatin1String("text") && s != QLatin1String("box") && s != QLatin1String("barcode");
}

struct ListSection {
    int line = 0;
    std::vector<Line> lines;
};

// Reads one file and is then used up: the sections, counts and lists only grow, so a second read
// on the same object would mix two files. split must finish before build starts.
class Reader {
  public:
    TicketPlugin read(const QByteArray& bytes) {
        if (bytes.size() > limits::FileBytes) refuse(0, tooBig());
        const std::vector<Line> lines = splitLines(decodeText(bytes));
        size_t i = 0;
        while (i < lines.size() && isBlankOrComment(lines[i].text))
            ++i;
        if (i == lines.size())
            refuse(0, QStringLiteral("空のファイルです（整理券プラグインではありません）"));
        readSignature(lines[i]);
        split(lines, i + 1);
        return build();
    }

    static QString tooBig() {
        return QStringLiteral("ファイルが大きすぎます（%1 バイトまで）").arg(limits::FileBytes);
    }

  private:
    // Wants exactly two words, the signature in its exact letter case and the version. The version
    // is compared as text, so one written with a leading zero does not match. A wrong version gets
    // its own message, since the file is then still recognised as a ticket plugin.
    static void readSignature(const Line& l) {
        const QStringList words = l.text.trimmed().split(QRegularExpression(QStringLiteral("\\s+")));
        if (words.size() != 2 || words[0] != QLatin1String(Signature))
            refuse(l.number,
                   QStringLiteral("整理券プラグインではありません（最初の行が「%1 %2」ではありません）")
                       .arg(QLatin1String(Signature))
                       .arg(FormatVersion));
        if (words[1] != QString::number(FormatVersion))
            refuse(l.number,
                   QStringLiteral("この版（%1）の整理券プラグインには対応していません").arg(words[1]));
    }

    // Sorts the lines into their sections.
    void split(const std::vector<Line>& lines, size_t from) {
        // At most one of keys and list is set, and it receives the lines that follow. Both are
        // null before the first header, where only blank and comment lines pass.
        Keys* keys = nullptr;
        ListSection* list = nullptr;
        std::set<QString> seen;
        for (size_t i = from; i < lines.size(); ++i) {
            const Line& l = lines[i];
            // Headers are looked for first, also inside a list, since that is the only way a list
            // ends before the end of the file.
            if (const auto name = sectionHeader(l.text)) {
                if (!isKeyed(*name) && !isList(*name))
                    refuse(l.number, QStringLiteral("不明な節「[%1]」です").arg(*name));
                if (isOnce(*name) && !seen.insert(*name).second)
                    refuse(l.number, QStringLiteral("節「[%1]」が二つあります").arg(*name));
                keys = nullptr;
                list = nullptr;
                if (isList(*name)) {
                    list = *name == QLatin1String("remarks") ? &remarks_ : &companies_;
                    list->line = l.number;
                } else {
                    countItem(*name, l.number);
                    sections_.emplace_back(*name, l.number);
                    // Taken anew after each emplace_back, which may move the vector's elements and
                    // leave an older pointer dangling.
                    keys = &sections_.back();
                }
                continue;
            }
            if (list) {
                // List lines are stored untouched, before blanks and comments are dropped, because
                // a remark may contain empty lines or start with # or ;.
                list->lines.push_back(l);
                continue;
            }
            if (isBlankOrComment(l.text)) continue;
            if (!keys) refuse(l.number, QStringLiteral("節（[plugin] など）の外に書かれた行です"));
            // Only the first equals sign divides: "content = a=b" gives the value "a=b".
            const qsizetype eq = l.text.indexOf(QLatin1Char('='));
            const QString key = eq < 0 ? QString() : l.text.left(eq).trimmed().toLower();
            if (key.isEmpty()) refuse(l.number, QStringLiteral("「キー = 値」の形ではありません"));
            keys->add(l.number, key, l.text.mid(eq + 1).trimmed(), allowedKeys(keys->name()));
        }
    }

    void countItem(const QString& name, int line) {
        const int max = name == QLatin1String("text")      ? limits::TextItems
                        : name == QLatin1String("box")     ? limits::BoxItems
                        : name == QLatin1String("barcode") ? limits::BarcodeItems
                                                           : 1;
        if (++counts_[name] > max)
            refuse(line, QStringLiteral("節「[%1]」が多すぎます（%2 個まで）").arg(name).arg(max));
    }

    TicketPlugin build() {
        TicketPlugin p;
        const Keys* plugin = nullptr;
        for (const Keys& k : sections_)
            if (k.name() == QLatin1String("plugin")) plugin = &k;
        if (!plugin) refuse(0, QStringLiteral("節「[plugin]」がありません"));
        readInfo(*plugin, p);
        p.remarks = readRemarks();
        p.companies = readCompanies();
        p.info.CompanyCount = static_cast<int32_t>(p.companies.size());

        int barcodes = 0;
        for (const Keys& k : sections_) {
            if (k.name() == QLatin1String("ticket")) {
                // These fallbacks serve a [ticket] section that lacks a key; with no such section
                // the layout keeps its initial values.
                p.layout.background = k.colour(QStringLiteral("background"), 0x00FFFFFF);
                p.layout.borderWidth = k.integer(QStringLiteral("border"), 0, limits::MaxLineWidth, 0);
                p.layout.borderColor = k.colour(QStringLiteral("border-color"), 0);
            } else if (k.name() == QLatin1String("text")) {
                p.layout.items.emplace_back(readText(k, p.info));
            } else if (k.name() == QLatin1String("box")) {
                p.layout.items.emplace_back(readBoxItem(k, p.info));
            } else if (k.name() == QLatin1String("barcode")) {
                p.layout.items.emplace_back(readBarcode(k, p.info));
                ++barcodes;
            }
        }
        // PrintsBarcode is 1 only if the key was written as yes, so required finds it and supplies
        // its line for the message.
        if (p.info.PrintsBarcode == 1 && barcodes == 0)
            refuse(plugin->required(QStringLiteral("barcode")).line,
                   QStringLiteral("「barcode = yes」ですが節「[barcode]」がありません"));
        // With barcode = no, barcode sections are still checked and kept as items, but the count
        // says 0.
        p.info.BarcodeCount = p.info.PrintsBarcode == 1 ? barcodes : 0;
        return p;
    }

    static void readInfo(const Keys& k, TicketPlugin& p) {
        PluginInfo& i = p.info;
        i.FormatVersion = FormatVersion;
        i.PreviewWidth = k.integer(QStringLiteral("width"), limits::MinTicketSide, limits::MaxTicketWidth);
        i.PreviewHeight = k.integer(QStringLiteral("height"), limits::MinTicketSide, limits::MaxTicketHeight);
        i.PrintsDate = k.yesNo(QStringLiteral("date"));
        i.PrintsTime = k.yesNo(QStringLiteral("time"));
        i.PrintsRoute = k.yesNo(QStringLiteral("route"));
        i.PrintsStopName = k.yesNo(QStringLiteral("stop"));
        i.PrintsBarcode = k.yesNo(QStringLiteral("barcode"));
        i.BarcodeScheme = k.choice(QStringLiteral("barcode-scheme"),
                                   {QStringLiteral("serial"), QStringLiteral("route")}, 0) == 0
                              ? SerialScheme
                              : RouteScheme;
        i.RouteMax = k.integer(QStringLiteral("route-max"), 1, limits::MaxRouteMax, 999);
        i.StopFrom = k.integer(QStringLiteral("stop-from"), 0, limits::MaxStop, 1);
        i.StopTo = k.integer(QStringLiteral("stop-to"), 0, limits::MaxStop, 99);
        // The fallbacks take part too: stop-to = 0 alone is refused, because stop-from is then 1.
        // The message points at stop-to if it was written; if not, StopTo is 99, and only a
        // written stop-from can exceed that, so required finds it.
        if (i.StopFrom > i.StopTo)
            refuse(k.find(QStringLiteral("stop-to")) ? k.find(QStringLiteral("stop-to"))->line
                                                     : k.required(QStringLiteral("stop-from")).line,
                   QStringLiteral("「stop-from」(%1) が「stop-to」(%2) より大きくなっています")
                       .arg(i.StopFrom)
                       .arg(i.StopTo));
        p.direction = k.integer(QStringLiteral("direction"), 0, 1, 0);
    }

    // Lines lose their trailing spaces first, so a line of nothing but spaces counts as empty when
    // the empty lines at both ends are removed. Indentation and empty lines in the middle stay.
    QString readRemarks() const {
        QStringList lines;
        for (const Line& l : remarks_.lines) {
            QString t = l.text;
            while (!t.isEmpty() && t.back().isSpace())
                t.chop(1);
            lines.append(t);
        }
        while (!lines.isEmpty() && lines.front().isEmpty())
            lines.removeFirst();
        while (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        QString text = lines.join(QLatin1Char('\n'));
        if (text.size() > limits::RemarksChars)
            refuse(remarks_.line,
                   QStringLiteral("特記事項が長すぎます（%1 文字まで）").arg(limits::RemarksChars));
        return text;
    }

    // Blank and comment lines do not count towards the limit; a name given twice is kept twice.
    QStringList readCompanies() const {
        QStringList names;
        for (const Line& l : companies_.lines) {
            if (isBlankOrComment(l.text)) continue;
            const QString name = l.text.trimmed();
            if (name.size() > limits::CompanyChars)
                refuse(l.number, QStringLiteral("社名が長すぎます（%1 文字まで）").arg(limits::CompanyChars));
            names.append(name);
            if (names.size() > limits::Companies)
                refuse(l.number, QStringLiteral("社名が多すぎます（%1 社まで）").arg(limits::Companies));
        }
        return names;
    }

    static TicketText readText(const Keys& k, const PluginInfo& info) {
        TicketText t;
        t.line = k.line();
        t.box = parseBox(k, info);
        t.content = parseContent(k.required(QStringLiteral("content")), false);
        if (const Entry* e = k.find(QStringLiteral("face"))) {
            if (e->value.isEmpty() || e->value.size() > limits::FaceChars)
                refuse(e->line, QStringLiteral("書体名は 1～%1 文字で書きます").arg(limits::FaceChars));
            t.face = e->value;
        } else {
            t.face = QStringLiteral("ＭＳ ゴシック");
        }
        t.size = k.integer(QStringLiteral("size"), limits::MinTextSize, limits::MaxTextSize, 12);
        t.weight = readWeight(k);
        t.align = static_cast<HAlign>(
            k.choice(QStringLiteral("align"),
                     {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")}, 0));
        t.valign = static_cast<VAlign>(
            k.choice(QStringLiteral("valign"),
                     {QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("bottom")}, 1));
        t.color = k.colour(QStringLiteral("color"), 0);
        t.wrap = k.yesNo(QStringLiteral("wrap"));
        return t;
    }

    static int readWeight(const Keys& k) {
        const Entry* e = k.find(QStringLiteral("weight"));
        if (!e) return 400;
        const QString v = e->value.toLower();
        if (v == QLatin1String("normal")) return 400;
        if (v == QLatin1String("bold")) return 700;
        static const QRegularExpression re(QStringLiteral("^[0-9]{3}$"));
        // Only three digits are read: 1000 fails the pattern and becomes 0, 050 gives 50, and both
        // fall below 100 and are refused.
        const int n = re.match(v).hasMatch() ? v.toInt() : 0;
        if (n < 100 || n > 900)
            refuse(e->line, QStringLiteral("「weight」の値は normal、bold または 100～900 の数で書きます"));
        return n;
    }

    static TicketBox readBoxItem(const Keys& k, const PluginInfo& info) {
        TicketBox b;
        b.line = k.line();
        b.box = parseBox(k, info);
        // The word none has to be caught here, since Keys::colour would refuse it as not
        // hexadecimal. A missing key and none both leave b.fill as it was.
        if (const Entry* e = k.find(QStringLiteral("fill")); e && e->value.toLower() != QLatin1String("none"))
            b.fill = Keys::colour(*e, QStringLiteral("fill"));
        b.lineWidth = k.integer(QStringLiteral("line"), 0, limits::MaxLineWidth, 1);
        b.lineColor = k.colour(QStringLiteral("line-color"), 0);
        return b;
    }

    // A missing key gives A, and a small letter is accepted and returned as a capital. The length
    // is tested first, so an empty value is never indexed.
    static QChar startStop(const Keys& k, const QString& key) {
        const Entry* e = k.find(key);
        if (!e) return QLatin1Char('A');
        if (e->value.size() != 1 || !isCodabarStartStop(e->value[0].toUpper()))
            refuse(e->line, QStringLiteral("%1の値は A、B、C、D のどれかです").arg(q(key)));
        return e->value[0].toUpper();
    }

    static TicketBarcode readBarcode(const Keys& k, const PluginInfo& info) {
        TicketBarcode b;
        b.line = k.line();
        b.box = parseBox(k, info);
        b.content = parseContent(k.required(QStringLiteral("content")), true);
        b.narrow = k.integer(QStringLiteral("narrow"), 1, limits::MaxNarrow, 1);
        b.ratio = k.decimal(QStringLiteral("ratio"), 2.0, 3.0, 2.5);
        b.start = startStop(k, QStringLiteral("start"));
        b.stop = startStop(k, QStringLiteral("stop"));
        b.color = k.colour(QStringLiteral("color"), 0);
        return b;
    }

    std::vector<Keys> sections_;
    std::map<QString, int> counts_;
    ListSection remarks_, companies_;
};

} // namespace

TicketPluginResult TicketPlugin::parse(const QByteArray& bytes) {
    TicketPluginResult r;
    try {
        // The plugin is assigned only after read has returned, so a refusal leaves no half-read
        // one in the result.
        r.plugin = Reader().read(bytes);
    } catch (const Refusal& e) {
        r.error = {e.line, e.message};
    }
    return r;
}

TicketPluginResult TicketPlugin::load(const QString& path) {
    auto refused = [](const QString& message) {
        TicketPluginResult r;
        r.error = {0, message};
        return r;
    };
    if (path.isEmpty()) return refused(QStringLiteral("ファイルが指定されていません"));
    // A device or a pipe could be read forever: neither is opened to wait on.
    const platform::OutsideFile file = platform::readOutsideFile(path, limits::FileBytes);
    switch (file.refusal) {
    case platform::ReadRefusal::None:
        return parse(file.bytes);
    case platform::ReadRefusal::Missing:
    case platform::ReadRefusal::NoFolder:
        return refused(QStringLiteral("ファイルが見つかりません"));
    case platform::ReadRefusal::NotAFile:
        return refused(QStringLiteral("普通のファイルではありません"));
    case platform::ReadRefusal::TooLarge:
        return refused(Reader::tooBig());
    default:
        return refused(QStringLiteral("ファイルを読めません"));
    }
}

} // namespace model
