/*
 * Builds a route's announcement file from four editable templates, one for each kind of
 * announcement. Templates come from the built-in set or from a UTF-8 key/value file, whose lines
 * pass the same check that runs again before any announcement is made. The maker then walks the
 * stops from the chosen section to the last, fills the placeholders for each and encodes the
 * results as code page 932 CSV lines. Faults found on the way are gathered as diagnostics, while
 * saving and the final write throw DataError. The writer prepares both output files completely
 * before either takes its place, so a failure can still be undone.
 */
#include "AnnouncementMaker.h"

#include "Files.h"
#include "Messages.h"
#include "Text.h"
#include "platform/core/Cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <memory>

namespace routetools {

namespace {

struct KindInfo {
    const char* key;     // in the templates file
    const char* english; // on the command line
};
// Indexed by the numeric value of AnnouncementKind, so the rows must stand in the enum's order. A
// row left out would still compile and leave null pointers in the last entry.
constexpr KindInfo Kinds[AnnouncementKindCount] = {
    {"発車", "departure"},
    {"次", "next"},
    {"次が終点", "last"},
    {"終点", "arrival"},
};

const KindInfo& info(AnnouncementKind k) {
    return Kinds[static_cast<size_t>(k)];
}

// The suffix of a kind's chime key: 「発車のチャイム」.
const QString ChimeSuffix = QStringLiteral("のチャイム");

// The words scanBraces accepts. fillTemplate holds its own list of the same words, so a new
// placeholder must go into both: known only here, it would pass the check and then be spoken with
// its braces.
const QStringList Placeholders = {QStringLiteral("name"), QStringLiteral("next"), QStringLiteral("terminal"),
                                  QStringLiteral("first"), QStringLiteral("route")};

// The placeholders a text uses, or a problem with its braces.
struct BraceScan {
    // The words without their braces, in the order found and with repeats. When a problem is set,
    // only those before the fault are here.
    QStringList used;
    std::optional<QString> problem;
};

// Walks the text once and stops at the first fault. Doubled braces are tested before single ones,
// so "{{name}}" is literal text and does not count as a use of name, while "{name}" does.
// fillTemplate reads braces in the same order; the two must stay in step, or a text that passes
// here would come out differently.
BraceScan scanBraces(const QString& text) {
    BraceScan s;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'{' && i + 1 < text.size() && text[i + 1] == u'{') {
            ++i;
        } else if (c == u'}' && i + 1 < text.size() && text[i + 1] == u'}') {
            ++i;
        } else if (c == u'{') {
            const qsizetype end = text.indexOf(u'}', i + 1);
            if (end < 0) {
                s.problem = msg(QStringLiteral("tpl.loneBrace")).arg(QStringLiteral("{"));
                return s;
            }
            const QString word = text.mid(i + 1, end - i - 1);
            if (!Placeholders.contains(word)) {
                s.problem = msg(QStringLiteral("tpl.unknownPlaceholder"))
                                .arg(QStringLiteral("{%1}").arg(word),
                                     QStringLiteral("{name} {next} {terminal} {first} {route}"));
                return s;
            }
            s.used << word;
            // Jumps to the closing brace, which the loop then steps over; otherwise that brace
            // would be reported as a lone one.
            i = end;
        } else if (c == u'}') {
            s.problem = msg(QStringLiteral("tpl.loneBrace")).arg(QStringLiteral("}"));
            return s;
        }
    }
    return s;
}

// A digit 0..9, full-width ones too (an input method gives those).
std::optional<int> smallNumber(const QString& text) {
    const QString t = text.trimmed();
    // Exactly one character may remain after trimming, so "10", "-1" and an empty value give
    // nullopt. "２" gives 2. The upper limit of 3 is the caller's to check.
    if (t.size() != 1 || !t[0].isDigit()) return std::nullopt;
    return t[0].digitValue();
}

void addTemplateLines(QString& out, const AnnouncementTemplates& t) {
    for (AnnouncementKind k : AllAnnouncementKinds) {
        const QString key = announcementKindKey(k);
        // Both values go into one arg call, which replaces the markers in a single pass. With two
        // chained calls, a template text holding "%1" or "%2" could itself be taken for a marker.
        out += QStringLiteral("%1 = %2\n").arg(key, t[k].text);
        out += QStringLiteral("%1%2 = %3\n").arg(key, ChimeSuffix).arg(t[k].chime);
    }
}

} // namespace

QString announcementKindKey(AnnouncementKind kind) {
    return QString::fromUtf8(info(kind).key);
}

// Compares whole keys, so 次 and 次が終点 cannot be confused although one begins the other. The
// Japanese key must match exactly; the English word matches in either case, as in "Departure". The
// templates file is read through this too, so English keys work there as well.
std::optional<AnnouncementKind> announcementKindFromKey(const QString& key) {
    const QString k = key.trimmed();
    for (AnnouncementKind kind : AllAnnouncementKinds)
        if (k == QString::fromUtf8(info(kind).key) ||
            k.compare(QLatin1String(info(kind).english), Qt::CaseInsensitive) == 0)
            return kind;
    return std::nullopt;
}

// These are the fallback wherever a template cannot be used, so each text must itself pass
// templateProblem for its kind. makeAnnouncements checks them like any others.
AnnouncementTemplates AnnouncementTemplates::defaults() {
    AnnouncementTemplates t;
    // The words and chimes of the sample routes' hand-written files: a longer
    // chime before the departure's greeting, the usual one before each stop,
    // none on arrival (the bus has stopped; the doors are opening).
    t[AnnouncementKind::Departure] = {
        QStringLiteral("ご乗車ありがとうございます。このバスは、{terminal}行きです。"), 2};
    t[AnnouncementKind::Next] = {QStringLiteral("次は、{name}です。"), 1};
    t[AnnouncementKind::Last] = {QStringLiteral("次は、終点、{name}です。お忘れ物のないようご注意ください。"),
                                 1};
    t[AnnouncementKind::Arrival] = {QStringLiteral("終点、{name}です。ご乗車ありがとうございました。"), 0};
    return t;
}

// The order of the tests matters: emptiness is settled first, because an empty text is a valid way
// to drop 発車 or 終点, and the placeholder rules come last, because they rely on a scan that ended
// without a problem. Only the first problem found is returned.
std::optional<QString> templateProblem(AnnouncementKind kind, const QString& text) {
    // The two kinds that move the display. Leaving one out would make the display fall behind the
    // stops, so their text may not be empty.
    const bool steps = kind == AnnouncementKind::Next || kind == AnnouncementKind::Last;
    if (text.trimmed().isEmpty()) {
        if (steps) return msg(QStringLiteral("tpl.needed"));
        return std::nullopt;
    }
    for (QChar c : text)
        if (c == u'\n' || c == u'\r') return msg(QStringLiteral("tpl.lineBreak"));
    if (const auto bad = firstUnencodable(text))
        return msg(QStringLiteral("tpl.unencodable")).arg(describeCharacter(bad->codePoint));
    const BraceScan s = scanBraces(text);
    if (s.problem) return s.problem;
    // Past the last stop there is no stop after it.
    if ((kind == AnnouncementKind::Last || kind == AnnouncementKind::Arrival) &&
        s.used.contains(QStringLiteral("next")))
        return msg(QStringLiteral("tpl.noNext"));
    if (kind == AnnouncementKind::Next && !s.used.contains(QStringLiteral("name")))
        return msg(QStringLiteral("tpl.noName")).arg(QStringLiteral("{name}"));
    // At the last stop {name} and {terminal} have the same value, so either one names it.
    if (kind == AnnouncementKind::Last && !s.used.contains(QStringLiteral("name")) &&
        !s.used.contains(QStringLiteral("terminal")))
        return msg(QStringLiteral("tpl.noName")).arg(QStringLiteral("{name}"));
    return std::nullopt;
}

// Copies the text in one pass and never rescans what it inserts, so a stop name that contains
// braces comes out unchanged. With name "A", "{{{name}}}" becomes "{A}": the first pair gives "{",
// the placeholder gives "A", the last pair gives "}".
QString fillTemplate(const QString& text, const TemplateValues& v) {
    QString out;
    out.reserve(text.size() + 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if ((c == u'{' || c == u'}') && i + 1 < text.size() && text[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == u'{') {
            const qsizetype end = text.indexOf(u'}', i + 1);
            if (end > i) {
                const QString word = text.mid(i + 1, end - i - 1);
                const QString* value = word == QLatin1String("name")       ? &v.name
                                       : word == QLatin1String("next")     ? &v.next
                                       : word == QLatin1String("terminal") ? &v.terminal
                                       : word == QLatin1String("first")    ? &v.first
                                       : word == QLatin1String("route")    ? &v.route
                                                                           : nullptr;
                // For an unknown word only the "{" is copied below, and the loop goes on with the
                // characters after it, so "{foo}" comes out whole.
                if (value) {
                    out += *value;
                    i = end;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

// ---------------------------------------------------------------- the templates file

TemplatesLoad parseTemplates(const QByteArray& bytes, const QString& file) {
    TemplatesLoad load;
    load.templates = AnnouncementTemplates::defaults();
    QByteArray body = bytes;
    // The mark would otherwise stick to the first line and hide its "#" or spoil its key. It
    // contains no line feed, so the line number worked out below is unaffected.
    if (hasUtf8Bom(body)) body.remove(0, 3);
    qsizetype badAt = 0;
    if (!isValidUtf8(body.constData(), body.size(), &badAt)) {
        const int line = static_cast<int>(body.left(badAt).count('\n')) + 1;
        load.diags.warning(file, line, 0, msg(QStringLiteral("tpl.notUtf8")));
        load.usedDefaults = true;
        return load;
    }
    // The line on which each text and chime was last set. Lines count from 1, so 0 means not seen.
    std::array<int, AnnouncementKindCount> textLine{}, chimeLine{};
    const QStringList lines = QString::fromUtf8(body).split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const int lineNo = static_cast<int>(n) + 1;
        QString line = lines[n];
        if (line.endsWith(u'\r')) line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#') || trimmed.startsWith(u'＃')) continue;
        // An input method may give the full-width sign.
        qsizetype eq = trimmed.indexOf(u'=');
        const qsizetype wide = trimmed.indexOf(u'＝');
        // The sign that comes first, of either width, splits the line; later ones belong to the
        // value. "発車＝a=b" gives the key 発車 and the value "a=b". If neither is present, eq stays
        // negative.
        if (eq < 0 || (wide >= 0 && wide < eq)) eq = wide;
        if (eq < 0) {
            load.diags.warning(file, lineNo, 0, msg(QStringLiteral("tpl.noEquals")));
            load.usedDefaults = true;
            continue;
        }
        QString key = trimmed.left(eq).trimmed();
        const QString value = trimmed.mid(eq + 1).trimmed();
        bool chime = false;
        // The suffix is taken off before the lookup, so one lookup serves both sorts of line:
        // 発車のチャイム becomes 発車 with chime set. Blanks between the key and the suffix are allowed.
        if (key.endsWith(ChimeSuffix)) {
            chime = true;
            key.chop(ChimeSuffix.size());
            key = key.trimmed();
        }
        const std::optional<AnnouncementKind> kind = announcementKindFromKey(key);
        if (!kind) {
            load.diags.warning(
                file, lineNo, 0,
                msg(QStringLiteral("tpl.unknownKey"))
                    .arg(trimmed.left(eq).trimmed(), QStringLiteral("発車、次、次が終点、終点")));
            load.usedDefaults = true;
            continue;
        }
        const auto k = static_cast<size_t>(*kind);
        std::array<int, AnnouncementKindCount>& seen = chime ? chimeLine : textLine;
        // A repeated key is only warned about, naming the earlier line, and the later line wins.
        if (seen[k] > 0) load.diags.warning(file, lineNo, 0, msg(QStringLiteral("tpl.twice")).arg(seen[k]));
        seen[k] = lineNo;
        if (chime) {
            const std::optional<int> v = smallNumber(value);
            if (!v || *v > 3) {
                load.diags.warning(
                    file, lineNo, 0,
                    msg(QStringLiteral("tpl.badChime"))
                        .arg(value, QString::number(AnnouncementTemplates::defaults().kinds[k].chime)));
                // Set back explicitly, because an earlier line for the same kind may already have
                // changed it. The text below is handled the same way.
                load.templates.kinds[k].chime = AnnouncementTemplates::defaults().kinds[k].chime;
                load.usedDefaults = true;
            } else {
                load.templates.kinds[k].chime = *v;
            }
        } else if (const std::optional<QString> problem = templateProblem(*kind, value)) {
            load.diags.warning(file, lineNo, 0, *problem + msg(QStringLiteral("tpl.defaultUsed")));
            load.templates.kinds[k].text = AnnouncementTemplates::defaults().kinds[k].text;
            load.usedDefaults = true;
        } else {
            // An empty value gets here for 発車 and 終点 and is stored as it is. It turns the
            // announcement off and does not bring back the built-in text.
            load.templates.kinds[k].text = value;
        }
    }
    // Only a missing text is noted. A missing chime line silently keeps the built-in chime.
    for (AnnouncementKind kind : AllAnnouncementKinds)
        if (textLine[static_cast<size_t>(kind)] == 0) {
            load.diags.note(file, 0, 0, msg(QStringLiteral("tpl.missing")).arg(announcementKindKey(kind)));
            load.usedDefaults = true;
        }
    return load;
}

TemplatesLoad loadTemplates(const QString& path) {
    if (path.isEmpty()) {
        TemplatesLoad load;
        load.templates = AnnouncementTemplates::defaults();
        return load;
    }
    // A link whose target is gone counts as not existing. The second test sends it to the reading
    // path instead, so no new file is written over the user's link.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        TemplatesLoad load;
        load.templates = AnnouncementTemplates::defaults();
        try {
            saveTemplates(path, load.templates);
            load.created = true;
            load.diags.note(path, 0, 0, msg(QStringLiteral("tpl.created")));
        } catch (const DataError& e) {
            Diagnostic d = e.diagnostic();
            // Saving failed, but the built-in set is in hand and usable, so the error is lowered
            // to a warning.
            d.kind = Diagnostic::Warning;
            d.message += msg(QStringLiteral("tpl.builtInUsed"));
            load.diags.add(d);
        }
        return load;
    }
    try {
        TemplatesLoad load = parseTemplates(readInput(path, MaxTemplatesFileBytes), path);
        // Kinds that are merely missing set usedDefaults but give only notes, so a short but
        // correct file does not get this remark.
        if (load.usedDefaults &&
            load.diags.count(Diagnostic::Error) + load.diags.count(Diagnostic::Warning) > 0)
            load.diags.note(path, 0, 0, msg(QStringLiteral("tpl.fileKept")));
        return load;
    } catch (const DataError& e) {
        TemplatesLoad load;
        load.templates = AnnouncementTemplates::defaults();
        // Not an error: the announcements are still made, from the built-in set.
        Diagnostic d = e.diagnostic();
        d.kind = Diagnostic::Warning;
        d.message += msg(QStringLiteral("tpl.builtInUsed"));
        load.diags.add(d);
        load.usedDefaults = true;
        return load;
    }
}

// Every line of the heading is blank or starts with "#", so parseTemplates skips all of it,
// including the sample placeholders. A line added here must do the same, or each load would warn
// about it.
QByteArray templatesFileBytes(const AnnouncementTemplates& templates) {
    QString out = QStringLiteral(
        "# 放送のひな形（「放送を作る」と hy3tool announce が使います）\n"
        "# Announcement templates: KEY = TEXT, and KEYのチャイム = 0..3 (docs/announcement-templates.md).\n"
        "#\n"
        "# 発車      始発の停留所で、発車の前に（表示は進みません）\n"
        "# 次        次の停留所ごとに（送りで表示がその停留所に進みます）\n"
        "# 次が終点  次が終点のとき（表示が終点に進みます）\n"
        "# 終点      終点に着いたとき（表示は進みません）\n"
        "# 発車と終点は、= のあとを空にするとその放送を作りません。\n"
        "#\n"
        "# 差し込み: {name} その停留所、{next} その次の停留所、{terminal} 終点、\n"
        "#           {first} 始発の停留所、{route} 系統番号。{{ と }} は { と } です。\n"
        "# チャイム: 0 鳴らさない、1・2・3 はオプションの放送前のサウンド「1」「2」「3」。\n"
        "# # で始まる行と空の行は読みません。\n"
        "\n");
    addTemplateLines(out, templates);
    return out.toUtf8();
}

// Checks all four kinds before writing, so a set that is refused leaves the file on disk as it
// was.
void saveTemplates(const QString& path, const AnnouncementTemplates& templates) {
    // A line break would split a template into lines the file reads otherwise.
    for (AnnouncementKind k : AllAnnouncementKinds) {
        const AnnouncementTemplate& t = templates[k];
        if (t.text.contains(u'\n') || t.text.contains(u'\r'))
            throw DataError(path, 0, 0,
                            msg(QStringLiteral("make.badTemplate"))
                                .arg(announcementKindKey(k), msg(QStringLiteral("tpl.lineBreak"))));
        if (t.chime < 0 || t.chime > 3)
            throw DataError(path, 0, 0,
                            msg(QStringLiteral("make.badChime")).arg(announcementKindKey(k)).arg(t.chime));
    }
    writeOutput(path, templatesFileBytes(templates));
}

namespace {
QString inFolder(const QString& folder, const QString& name) {
    QString f = folder;
    // Stops at one character, so the root "/" survives; it is handled separately below to avoid
    // "//name". "a//" becomes "a" and then "a/name".
    while (f.size() > 1 && (f.endsWith(u'/') || f.endsWith(u'\\')))
        f.chop(1);
    if (f.isEmpty()) return name;
    if (f == QLatin1String("/") || f == QLatin1String("\\")) return QLatin1Char('/') + name;
    return f + QLatin1Char('/') + name;
}
} // namespace

QString templatesPath(const QString& announceFolder) {
    // No folder set: no place of the user's, rather than whatever folder the program runs in.
    if (announceFolder.trimmed().isEmpty()) return {};
    return inFolder(announceFolder, QStringLiteral("announce-templates.txt"));
}

// ---------------------------------------------------------------- the announcement file

std::optional<QByteArray> announcementFileLine(const QString& text, int stepFlag, int soundFlag,
                                               char32_t* bad) {
    if (const auto u = firstUnencodable(text)) {
        if (bad) *bad = u->codePoint;
        return std::nullopt;
    }
    // Encoded only after the check above, so every character has a code and nothing is replaced.
    QByteArray field = platform::Cp932::encode(text);
    // The reader splits at commas, reads "" inside quotes as one quote and
    // trims blanks around an unquoted field.
    const bool quote = text.contains(u',') || text.contains(u'"') ||
                       (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    // Doubling quotes on the encoded bytes is sound because the second byte of a two-byte code
    // page 932 character is never 0x22. The text A,"B" with flags 1 and 2 becomes "A,""B""",1,2.
    if (quote) field = '"' + field.replace('"', "\"\"") + '"';
    return field + ',' + QByteArray::number(stepFlag) + ',' + QByteArray::number(soundFlag);
}

QString announcementFileName(const QString& route) {
    return route + QStringLiteral("tp.csv");
}

QString announcementPath(const QString& announceFolder, const QString& route) {
    return inFolder(announceFolder, announcementFileName(route));
}

// Only the .hy3 ending is removed, in either case: "12.HY3" gives "12", while "12.csv" stays
// whole.
QString routeOfFareFile(const QString& hy3Path) {
    QString base = QFileInfo(hy3Path).fileName();
    if (base.endsWith(QLatin1String(".hy3"), Qt::CaseInsensitive)) base.chop(4);
    return base;
}

// Works in stages: check the section, check templates and stop names, fill the lines, then encode
// them. Faults in templates and names do not stop the work, so one run reports them all and the
// preview still gets its lines. With 5 stops and section 2 the lines are Departure at 2, Next at 3
// and 4, Last at 5 and Arrival at 5.
MadeAnnouncements makeAnnouncements(const std::vector<model::FareRow>& rows, const AnnouncementTemplates& t,
                                    const AnnouncementOptions& o) {
    MadeAnnouncements made;
    Diagnostics& diags = made.diags;
    const int n = static_cast<int>(rows.size());
    const int s = o.section;
    if (n < 2) {
        diags.error(o.source, 0, 0, msg(QStringLiteral("make.fewStops")).arg(n));
        return made;
    }
    // The section must have at least one stop after it, since name(s + 1) is read below. With 5
    // stops, 1 to 4 are allowed.
    if (s < 1 || s >= n) {
        diags.error(o.source, 0, 0, msg(QStringLiteral("make.badSection")).arg(s).arg(n));
        return made;
    }
    for (AnnouncementKind k : AllAnnouncementKinds) {
        if (const std::optional<QString> p = templateProblem(k, t[k].text))
            diags.error(o.templatesFile, 0, 0,
                        msg(QStringLiteral("make.badTemplate")).arg(announcementKindKey(k), *p));
        if (t[k].chime < 0 || t[k].chime > 3)
            diags.error(o.templatesFile, 0, 0,
                        msg(QStringLiteral("make.badChime")).arg(announcementKindKey(k)).arg(t[k].chime));
    }
    // Turns the 1-based stop number into a row index. It does no range check; the tests above keep
    // its callers between 1 and n.
    auto name = [&](int stop) -> const QString& { return rows[static_cast<size_t>(stop - 1)].Name; };
    // Stops before the section are not checked, since no announcement of this trip names them.
    for (int stop = s; stop <= n; ++stop) {
        const QString& nm = name(stop);
        if (nm.contains(u'\n') || nm.contains(u'\r'))
            diags.error(o.source, 0, 0, msg(QStringLiteral("make.lineBreak")).arg(stop));
        else if (const auto bad = firstUnencodable(nm))
            diags.error(
                o.source, 0, 0,
                msg(QStringLiteral("make.unencodable")).arg(stop).arg(nm, describeCharacter(bad->codePoint)));
        else if (nm.trimmed().isEmpty())
            diags.warning(o.source, 0, 0, msg(QStringLiteral("make.noName")).arg(stop));
    }

    TemplateValues v;
    v.terminal = name(n);
    v.first = name(s);
    v.route = o.route;
    // Reads v at the moment of the call, so name and next must be set before each add. An empty
    // template adds no line.
    auto add = [&](AnnouncementKind k, int stop, int step) {
        const AnnouncementTemplate& tpl = t[k];
        if (tpl.text.trimmed().isEmpty()) return;
        made.lines.push_back({k, stop, fillTemplate(tpl.text, v), static_cast<int16_t>(step),
                              static_cast<int16_t>(tpl.chime)});
    };
    v.name = name(s);
    v.next = name(s + 1);
    add(AnnouncementKind::Departure, s, 0);
    // Runs from the stop after the section to the one before the terminal, and not at all when the
    // section is the last but one.
    for (int stop = s + 1; stop < n; ++stop) {
        v.name = name(stop);
        v.next = name(stop + 1);
        add(AnnouncementKind::Next, stop, 1);
    }
    v.name = name(n);
    // Without this the value left by the step before, the terminal's own name, would remain as the
    // stop after the terminal.
    v.next.clear();
    add(AnnouncementKind::Last, n, 1);
    add(AnnouncementKind::Arrival, n, 0);

    // The lines stay for the preview, but bytes stays empty, so a caller cannot write a file with
    // faults in it.
    if (diags.hasErrors()) return made;
    QByteArray bytes;
    for (const AnnouncementLine& l : made.lines) {
        char32_t bad = 0;
        const std::optional<QByteArray> line = announcementFileLine(l.text, l.stepFlag, l.soundFlag, &bad);
        if (!line) {
            // The names and the templates were checked one by one; a pair that
            // only fails together is still said.
            diags.error(o.source, 0, 0,
                        msg(QStringLiteral("make.unencodableLine")).arg(l.text, describeCharacter(bad)));
            return made;
        }
        bytes += *line + "\r\n";
    }
    // Set only once every line has been encoded, so a failure halfway leaves no partial file
    // content.
    made.bytes = bytes;
    return made;
}

// ---------------------------------------------------------------- writing both files

namespace {

// A file written out in full beside its place, not yet in it.
std::unique_ptr<QSaveFile> prepare(const QString& path, const QByteArray& bytes) {
    const QFileInfo fi(path);
    // The replacement is first written beside the target, so the folder must already exist; it is
    // not created here.
    if (!fi.absoluteDir().exists()) throw DataError(path, 0, 0, msg(QStringLiteral("file.noFolderToWrite")));
    if (fi.isDir()) throw DataError(path, 0, 0, msg(QStringLiteral("file.folderInTheWay")));
    auto file = std::make_unique<QSaveFile>(path);
    // Unbuffered, so that a write cut short (a full disk) shows in its count.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw DataError(path, 0, 0, msg(QStringLiteral("file.cannotWrite")).arg(file->errorString()));
    qint64 done = 0;
    // One write may take only part of the data, so the loop continues from the count so far: after
    // 4096 of 10000 bytes, the next write starts at byte 4096. Zero counts as failure too, or the
    // loop could run forever.
    while (done < bytes.size()) {
        const qint64 k = file->write(bytes.constData() + done, bytes.size() - done);
        if (k <= 0) {
            const QString why = file->errorString();
            file->cancelWriting();
            throw DataError(path, 0, 0, msg(QStringLiteral("file.partlyWritten")).arg(why));
        }
        done += k;
    }
    // Handed back uncommitted: the target stays unchanged until the caller commits, and destroying
    // the object without that discards the new data.
    return file;
}

} // namespace

// The order is prepare both, keep the old announcements, commit the announcements, commit the
// readings. Two files cannot be replaced in one step, so everything likely to fail comes before
// the first commit, and the old content is held for the one failure that can come after it.
void writeAnnouncementFiles(const QString& announcementPath, const QByteArray& announcementBytes,
                            const QString& readingsFile, const std::optional<Readings>& readings) {
    // One name for both would leave the readings where the announcements go.
    if (readings &&
        QFileInfo(announcementPath).absoluteFilePath() == QFileInfo(readingsFile).absoluteFilePath())
        throw DataError(readingsFile, 0, 0, msg(QStringLiteral("make.samePath")));
    std::unique_ptr<QSaveFile> ann = prepare(announcementPath, announcementBytes);
    std::unique_ptr<QSaveFile> yomi;
    if (readings) {
        try {
            yomi = prepare(readingsFile, readingsCsv(*readings));
        } catch (const DataError& e) {
            // Drops the prepared announcements, so the message added below, that neither file was
            // written, holds.
            ann->cancelWriting();
            Diagnostic d = e.diagnostic();
            d.message += msg(QStringLiteral("make.neitherWritten")).arg(announcementPath);
            throw DataError(d);
        }
    }
    // What to put back should the readings file fail after the announcements are in place.
    std::optional<QByteArray> before;
    // The old content matters only when a second file follows. With the announcements alone, a
    // failed commit leaves the old file in place.
    if (yomi && QFileInfo(announcementPath).isFile()) {
        QFile old(announcementPath);
        if (!old.open(QIODevice::ReadOnly)) {
            // Without a copy of the old file there would be no way back, so both files are given
            // up while nothing has changed yet.
            ann->cancelWriting();
            yomi->cancelWriting();
            throw DataError(announcementPath, 0, 0,
                            msg(QStringLiteral("make.cannotKeep")).arg(old.errorString()));
        }
        before = old.readAll();
    }
    if (!ann->commit()) {
        if (yomi) yomi->cancelWriting();
        throw DataError(announcementPath, 0, 0,
                        msg(QStringLiteral("file.notReplaced")).arg(ann->errorString()));
    }
    // The normal end, with either no readings to write or both files in place. Everything below
    // deals with announcements that are new while the readings are not.
    if (!yomi || yomi->commit()) return;
    const QString why = yomi->errorString();
    bool restored = false;
    // No value means there was no announcement file before, so undoing the change means removing
    // the new one.
    if (before) {
        try {
            writeOutput(announcementPath, *before);
            // Reached only if writeOutput did not throw. Its own error is swallowed, because the
            // failure to report is the readings file's; the flag only chooses what the message
            // says about the announcements.
            restored = true;
        } catch (const DataError&) {
        }
    } else {
        restored = QFile::remove(announcementPath);
    }
    throw DataError(readingsFile, 0, 0,
                    msg(restored ? QStringLiteral("make.putBack") : QStringLiteral("make.notPutBack"))
                        .arg(why, announcementPath));
}

} // namespace routetools
