// Announcement files made from templates: read back by the program's own
// reader they hold the texts and flags the templates ask for, and 送り through
// them walks the route's stops exactly; texts the file's commas and quotes
// would break are quoted; what code page 932 cannot hold is refused; a
// damaged templates file falls back to the built-in set and stays as it was.
#include "routetools/AnnouncementMaker.h"

#ifdef ROUTETOOLS_HAVE_ANNOUNCEMENTS
#include "DiagnosticsText.h"
#include "RouteRows.h"
#include "ToolRun.h"
#include "model/AnnouncementFile.h"
#include "model/ReadingsFile.h"
#include "platform/core/Cp932.h"
#include "routetools/Announcements.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace routetools;
using testing_support::namedRoute;
using tools_test::all;
using tools_test::find;
using tools_test::readBytes;
using tools_test::runTool;
using tools_test::writeBytes;

namespace {

// What the console's announcement list holds for the file, and the stops 送り
// shows line by line, with every finding of the route-data check.
struct ReadBack {
    // Copied over even when the parse stops at a bad line, so a case that indexes into it checks
    // the size or failedAt first.
    std::vector<model::AnnouncementRecord> records;
    // Zero means the parser took the whole file; the cases here expect nothing else of a made
    // file.
    int failedAt = 0;
    // One step for each line of the file, holding the stop on display after that line. A line that
    // does not step repeats the stop before it.
    std::vector<AnnouncementStep> walk;
    // Notes and warnings land here as well as errors, so an empty list is a stricter demand than
    // "no errors".
    Diagnostics findings;
};

// Sends the same bytes down two separate paths: the parser the program uses, for texts and flags,
// and the route-data check, for the walk and its findings. 'section' must be the one the file was
// made for, since the walk starts from that stop. The two file names only label findings; nothing
// is opened on disk.
ReadBack readBack(const QByteArray& bytes, const std::vector<model::FareRow>& rows, int section = 1) {
    ReadBack r;
    const model::AnnouncementParse p = model::parseAnnouncements(bytes);
    r.records = p.records;
    r.failedAt = p.failedAt;
    checkAnnouncements(bytes, QStringLiteral("12tp.csv"), rows, QStringLiteral("12.hy3"), section, r.findings,
                       &r.walk);
    return r;
}

// The route most cases share. Its names appear word for word in the expected texts below, so
// changing one here means changing those too. It holds names only, with no ticket numbers or
// fares. It is built before main runs, so before the QApplication exists, which plain strings and
// rows do not mind.
const auto Four = namedRoute({"中央駅前", "市役所前", "本町二丁目", "北部車庫前"});

} // namespace

TEST(AnnouncementMaker, TheBuiltInSetWalksTheRouteAndReadsBackInTheProgram) {
    const MadeAnnouncements made = makeAnnouncements(Four, AnnouncementTemplates::defaults());
    ASSERT_FALSE(made.diags.hasErrors()) << all(made.diags).toStdString();
    // Stricter than the line above: an ordinary route with the built-in set must not draw so much
    // as a note.
    EXPECT_TRUE(made.diags.items().empty()) << all(made.diags).toStdString();
    EXPECT_TRUE(made.bytes.endsWith("\r\n"));
    EXPECT_FALSE(made.bytes.contains("\n\n"));

    const ReadBack back = readBack(made.bytes, Four);
    EXPECT_EQ(back.failedAt, 0);
    EXPECT_TRUE(back.findings.items().empty()) << all(back.findings).toStdString();
    // 'stop' is the display after the line. The departure line has step 0 and stays at stop 1, the
    // three lines with step 1 go 1 to 2, 2 to 3 and 3 to 4, and the arrival line has step 0 and
    // stays at 4.
    const struct {
        const char* text;
        int step, sound, stop;
    } expected[] = {
        {"ご乗車ありがとうございます。このバスは、北部車庫前行きです。", 0, 2, 1},
        {"次は、市役所前です。", 1, 1, 2},
        {"次は、本町二丁目です。", 1, 1, 3},
        {"次は、終点、北部車庫前です。お忘れ物のないようご注意ください。", 1, 1, 4},
        {"終点、北部車庫前です。ご乗車ありがとうございました。", 0, 0, 4},
    };
    // The sizes are asserted before the loop because it uses one index for the records, the walk
    // and the preview lines; a short list must end the case here and not be read past its end.
    ASSERT_EQ(back.records.size(), std::size(expected));
    ASSERT_EQ(back.walk.size(), std::size(expected));
    ASSERT_EQ(made.lines.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& e = expected[i];
        EXPECT_EQ(back.records[i].Text, QString::fromUtf8(e.text)) << i;
        EXPECT_EQ(back.records[i].StepFlag, e.step) << i;
        EXPECT_EQ(back.records[i].SoundFlag, e.sound) << i;
        EXPECT_EQ(back.walk[i].stop, e.stop) << i;
        // The preview shows what the file holds.
        EXPECT_EQ(made.lines[i].text, back.records[i].Text) << i;
        // The flags are compared between preview and file too, so the preview cannot show a step
        // or chime that differs from the one written.
        EXPECT_EQ(made.lines[i].stepFlag, back.records[i].StepFlag) << i;
        EXPECT_EQ(made.lines[i].soundFlag, back.records[i].SoundFlag) << i;
        EXPECT_EQ(made.lines[i].stop, e.stop) << i;
    }
}

TEST(AnnouncementMaker, EveryTripWalksFromItsSectionToTheTerminal) {
    // Short routes, later sections, and templates left out: each walk ends at
    // the terminal with one step per stop after the section, never more.
    AnnouncementTemplates bare = AnnouncementTemplates::defaults();
    // An empty text leaves that announcement out of the file. Only the two kinds that do not step
    // may be emptied; without a Next or Last line the display would fall behind the route.
    bare[AnnouncementKind::Departure].text.clear();
    bare[AnnouncementKind::Arrival].text.clear();
    const struct {
        // For Four at section 2 the lines are departure (still 2), next (3), last (4) and arrival
        // (still 4), hence 2, 3, 4, 4. With two stops there is no Next line at all: the single
        // step is the Last line, giving 1, 2, 2. With 'bare' just the stepping lines remain, so
        // the list starts at the stop after the section.
        std::vector<model::FareRow> rows;
        int section;
        // Null stands for the built-in set, which the loop puts in its place.
        const AnnouncementTemplates* templates;
        std::vector<int> stops; // the stop after each line
    } cases[] = {
        {namedRoute({"A", "B"}), 1, nullptr, {1, 2, 2}},
        {Four, 2, nullptr, {2, 3, 4, 4}},
        {Four, 3, nullptr, {3, 4, 4}},
        {Four, 1, &bare, {2, 3, 4}},
        {namedRoute({"A", "B"}), 1, &bare, {2}},
    };
    const AnnouncementTemplates defaults = AnnouncementTemplates::defaults();
    for (const auto& c : cases) {
        AnnouncementOptions o;
        // The same section goes to the maker here and to readBack below. If they differed, the
        // walk would start at another stop and the check would judge a different trip.
        o.section = c.section;
        const MadeAnnouncements made = makeAnnouncements(c.rows, c.templates ? *c.templates : defaults, o);
        ASSERT_FALSE(made.diags.hasErrors()) << all(made.diags).toStdString();
        const ReadBack back = readBack(made.bytes, c.rows, c.section);
        EXPECT_TRUE(back.findings.items().empty()) << c.section << all(back.findings).toStdString();
        std::vector<int> stops;
        // Comparing the whole list catches a line too many or too few as well as a wrong stop.
        for (const AnnouncementStep& s : back.walk)
            stops.push_back(s.stop);
        EXPECT_EQ(stops, c.stops) << "section " << c.section << ", " << c.rows.size() << " stops";
    }
}

TEST(AnnouncementMaker, RoutesWithNoStopToAnnounceAreRefused) {
    // A lone stop at section 1 also has no stop after it, yet the message expected is the one
    // about the number of stops. For Four the highest section that works is 3: section 4 is the
    // terminal itself, and 0 lies before the first stop.
    const struct {
        std::vector<model::FareRow> rows;
        int section;
        const char* says;
    } cases[] = {
        {{}, 1, "announcements need two at least"},
        {namedRoute({"A"}), 1, "announcements need two at least"},
        {Four, 4, "section 4 has no stop after it"},
        {Four, 0, "section 0 has no stop after it"},
    };
    for (const auto& c : cases) {
        AnnouncementOptions o;
        o.section = c.section;
        const MadeAnnouncements made = makeAnnouncements(c.rows, AnnouncementTemplates::defaults(), o);
        // A refusal shows in two ways, and both are checked: no bytes to write, and an error that
        // says why.
        EXPECT_TRUE(made.bytes.isEmpty());
        EXPECT_NE(find(made.diags, Diagnostic::Error, QString::fromUtf8(c.says)), nullptr)
            << c.says << "\n"
            << all(made.diags).toStdString();
    }
}

TEST(AnnouncementMaker, PlaceholdersTakeTheStopsOfEachLine) {
    // What {name} and {next} mean depends on the kind. On a Next line {name} is the stop being
    // announced, so the first one has stop 2 as {name} and stop 3 as {next}. On the Departure line
    // {name} is the stop the bus stands at, stop 1, and {next} is stop 2. Doubled braces come out
    // as single ones and are not read as a placeholder.
    const struct {
        AnnouncementKind kind;
        const char* tpl;
        const char* line; // the first line of that kind on route Four, section 1, route 12
    } cases[] = {
        {AnnouncementKind::Next, "次は、{name}です。その次は、{next}です。",
         "次は、市役所前です。その次は、本町二丁目です。"},
        {AnnouncementKind::Next, "{route}系統 {first}発 {terminal}行き、次は{name}",
         "12系統 中央駅前発 北部車庫前行き、次は市役所前"},
        {AnnouncementKind::Departure, "{name}発、次は{next}。{{臨時}}", "中央駅前発、次は市役所前。{臨時}"},
        {AnnouncementKind::Last, "まもなく終点{terminal}", "まもなく終点北部車庫前"},
        {AnnouncementKind::Arrival, "{name}に着きました", "北部車庫前に着きました"},
    };
    for (const auto& c : cases) {
        AnnouncementTemplates t = AnnouncementTemplates::defaults();
        // Only the text is replaced; the chime of this kind and the other three templates stay
        // built in, so any finding comes from the template under test.
        t[c.kind].text = QString::fromUtf8(c.tpl);
        // The template is checked on its own first, so that a failure further down points to the
        // filling in and not to a template that was never valid.
        ASSERT_FALSE(templateProblem(c.kind, t[c.kind].text)) << c.tpl;
        AnnouncementOptions o;
        // {route} is filled from this option; the rows carry no route number.
        o.route = QStringLiteral("12");
        const MadeAnnouncements made = makeAnnouncements(Four, t, o);
        ASSERT_FALSE(made.diags.hasErrors()) << all(made.diags).toStdString();
        // Four gives two Next lines, for stops 2 and 3. The search stops at the first, which is
        // why the table expects the text for stop 2.
        const auto it = std::find_if(made.lines.begin(), made.lines.end(),
                                     [&](const AnnouncementLine& l) { return l.kind == c.kind; });
        ASSERT_NE(it, made.lines.end());
        EXPECT_EQ(it->text, QString::fromUtf8(c.line));
        EXPECT_TRUE(readBack(made.bytes, Four).findings.items().empty()) << c.tpl;
    }
}

TEST(AnnouncementMaker, TemplatesThatCannotWorkAreNamed) {
    // Some of these depend on the kind. {next} is turned down in a Last template because no stop
    // follows the terminal, though a Next template may use it. A Next text without {name} would
    // announce no stop. A text of blanks counts as no text, and a line break would split the
    // announcement over two lines of the file.
    const struct {
        AnnouncementKind kind;
        const char* tpl;
        const char* says;
    } cases[] = {
        {AnnouncementKind::Next, "次は、{nmae}です。", "{nmae} is no placeholder"},
        {AnnouncementKind::Next, "次は、{name です。", "a { without its pair"},
        {AnnouncementKind::Departure, "発車します}", "a } without its pair"},
        {AnnouncementKind::Next, "次に止まります。", "put {name} in it"},
        {AnnouncementKind::Next, "", "needs a text"},
        {AnnouncementKind::Last, "  ", "needs a text"},
        {AnnouncementKind::Last, "次は終点{name}、その先{next}", "{next} is empty here"},
        {AnnouncementKind::Departure, "発車します🚌", "「🚌」 (U+1F68C) cannot be held by code page 932"},
        {AnnouncementKind::Arrival, "終点\nです", "one line"},
    };
    for (const auto& c : cases) {
        // An empty result means the template is usable; otherwise it holds the message to show.
        const std::optional<QString> p = templateProblem(c.kind, QString::fromUtf8(c.tpl));
        ASSERT_TRUE(p) << c.tpl;
        EXPECT_TRUE(p->contains(QString::fromUtf8(c.says))) << c.tpl << ": " << p->toStdString();
        // And a set holding it makes no file.
        AnnouncementTemplates t = AnnouncementTemplates::defaults();
        // One bad template among three good ones is enough to stop the whole file, because a file
        // lacking some of its lines would not walk the route.
        t[c.kind].text = QString::fromUtf8(c.tpl);
        const MadeAnnouncements made = makeAnnouncements(Four, t);
        EXPECT_TRUE(made.bytes.isEmpty()) << c.tpl;
        EXPECT_TRUE(made.diags.hasErrors()) << c.tpl;
    }
    // Leaving out the announcements that do not step is allowed.
    EXPECT_FALSE(templateProblem(AnnouncementKind::Departure, QString()));
    EXPECT_FALSE(templateProblem(AnnouncementKind::Arrival, QString()));
}

TEST(AnnouncementMaker, CommasQuotesAndBlanksAreQuotedAndReadBackAsWritten) {
    // A text is put in quotes when it holds an ASCII comma or quote, or starts or ends with a
    // blank, be it a space, a tab or the full-width space. Quotes inside are doubled: "北" becomes
    // ""北"" within the outer pair. Full-width commas and brackets, and a blank in the middle, need
    // no quotes. An empty text is written as nothing before the first comma.
    const struct {
        const char* text;
        const char* line; // the file's line, in UTF-8 before code page 932
    } cases[] = {
        {"次は、A,B前です", "\"次は、A,B前です\",1,1"},
        {"次は、\"北\"口です", "\"次は、\"\"北\"\"口です\",1,1"},
        {" 先頭に空白", "\" 先頭に空白\",1,1"},
        {"終わりに空白\t", "\"終わりに空白\t\",1,1"},
        {"全角の空白で終わる　", "\"全角の空白で終わる　\",1,1"},
        {"「」、全角，カンマは そのまま", "「」、全角，カンマは そのまま,1,1"},
        {"", ",1,1"},
    };
    for (const auto& c : cases) {
        const std::optional<QByteArray> line = announcementFileLine(QString::fromUtf8(c.text), 1, 1);
        ASSERT_TRUE(line) << c.text;
        // The comparison is on encoded bytes, so it covers the quoting and the code page together.
        EXPECT_EQ(*line, platform::Cp932::encode(QString::fromUtf8(c.line))) << c.text;
        // announcementFileLine gives the line without its ending, so the CR LF is added here
        // before parsing.
        const model::AnnouncementParse p = model::parseAnnouncements(*line + "\r\n");
        ASSERT_EQ(p.failedAt, 0) << c.text;
        ASSERT_EQ(p.records.size(), 1u);
        // The reader must give back the blanks at either end and the single quotes, not the quoted
        // form.
        EXPECT_EQ(p.records[0].Text, QString::fromUtf8(c.text));
        EXPECT_EQ(p.records[0].StepFlag, 1);
    }
    // Stop names with commas and quotes in a whole file still walk the route.
    // A name is put in as it is, braces and all.
    const auto odd = namedRoute({"駅前", "A,B", "\"北\"口", "{next}前", "終点,車庫"});
    const MadeAnnouncements made = makeAnnouncements(odd, AnnouncementTemplates::defaults());
    ASSERT_FALSE(made.diags.hasErrors()) << all(made.diags).toStdString();
    const ReadBack back = readBack(made.bytes, odd);
    EXPECT_TRUE(back.findings.items().empty()) << all(back.findings).toStdString();
    // Five stops make six lines: the departure, Next for stops 2, 3 and 4, Last for stop 5, and
    // the arrival. Records 1 to 3 are therefore the Next lines with the odd names.
    ASSERT_EQ(back.records.size(), 6u);
    EXPECT_EQ(back.records[1].Text, "次は、A,Bです。");
    EXPECT_EQ(back.records[2].Text, "次は、\"北\"口です。");
    // The stop's name looks like a placeholder itself. It must survive, so text that was put in is
    // not searched for placeholders again; otherwise stop 5's name would appear here.
    EXPECT_EQ(back.records[3].Text, "次は、{next}前です。");
    // The first 終点 is the template's own word and the second belongs to the stop's name, whose
    // comma came through the quoting.
    EXPECT_EQ(back.records[5].Text, "終点、終点,車庫です。ご乗車ありがとうございました。");
}

TEST(AnnouncementMaker, NamesCodePage932CannotHoldAreRefusedNamingTheStop) {
    // Stops are counted from 1 in the messages. 𠮷 and 😀 each take two UTF-16 units in a QString,
    // and the message must name the whole character, not half of it. In "Ωmega😀" the blame falls
    // on the last character, since the code page does hold Ω. A line break is refused because it
    // would cut the announcement's line in two.
    const struct {
        std::vector<model::FareRow> rows;
        const char* says;
    } cases[] = {
        {namedRoute({"駅前", "𠮷野町", "終点"}), "the name of stop 2 (𠮷野町) holds 「𠮷」 (U+20BB7)"},
        {namedRoute({"駅前", "本町", "Ωmega😀"}), "the name of stop 3 (Ωmega😀) holds 「😀」 (U+1F600)"},
        {namedRoute({"駅前", "本町\r\n二丁目", "終点"}), "the name of stop 2 holds a line break"},
    };
    for (const auto& c : cases) {
        AnnouncementOptions o;
        // The name given here comes back as the file of the diagnostic, so the message points at
        // the fare file where the stop's name has to be changed.
        o.source = QStringLiteral("12.hy3");
        const MadeAnnouncements made = makeAnnouncements(c.rows, AnnouncementTemplates::defaults(), o);
        EXPECT_TRUE(made.bytes.isEmpty()) << c.says;
        const Diagnostic* d = find(made.diags, Diagnostic::Error, QString::fromUtf8(c.says));
        ASSERT_NE(d, nullptr) << c.says << "\n" << all(made.diags).toStdString();
        EXPECT_EQ(d->file, "12.hy3");
        // The preview still has the lines.
        EXPECT_EQ(made.lines.size(), 4u);
    }
    char32_t bad = 0;
    // On failure there is no line, and the last argument receives the first character that does
    // not fit, as a full code point.
    EXPECT_FALSE(announcementFileLine(QStringLiteral("次は、𠮷野町です"), 1, 1, &bad));
    EXPECT_EQ(bad, U'\U00020BB7');
    // A name with no name is said, and still makes its line.
    const MadeAnnouncements blank =
        makeAnnouncements(namedRoute({"駅前", "", "終点"}), AnnouncementTemplates::defaults());
    EXPECT_FALSE(blank.diags.hasErrors());
    // A nameless stop is a warning and not an error: its line must stay, because it steps the
    // display and leaving it out would put later lines one stop behind.
    EXPECT_NE(find(blank.diags, Diagnostic::Warning, QStringLiteral("stop 2 has no name")), nullptr);
    EXPECT_EQ(blank.lines.size(), 4u);
}

TEST(AnnouncementMaker, TheTemplatesFileKeepsWhatIsWrittenInIt) {
    // Starts from an empty set, not the built-in one, and fills in the four kinds. A template lost
    // in writing or reading would come back as the built-in text and fail the comparison.
    AnnouncementTemplates mine;
    mine[AnnouncementKind::Departure] = {QStringLiteral("{first}発、{terminal}行きです。"), 3};
    mine[AnnouncementKind::Next] = {QStringLiteral("次は、{name}。{next}方面へ"), 2};
    // The text holds an equals sign of its own, so only the first one on a line may part the key
    // from the text.
    mine[AnnouncementKind::Last] = {QStringLiteral("次は終点{terminal}、= 100円です"), 0};
    // An announcement left out must be written down as an empty one. If its line were dropped,
    // reading would bring the built-in text back.
    mine[AnnouncementKind::Arrival] = {QString(), 0};
    const TemplatesLoad load = parseTemplates(templatesFileBytes(mine), QStringLiteral("t.txt"));
    EXPECT_EQ(load.templates, mine);
    EXPECT_FALSE(load.usedDefaults);
    EXPECT_TRUE(load.diags.items().empty()) << all(load.diags).toStdString();

    // Hand-written: a byte-order mark, CR LF, full-width ＝ and digits, spaces, comments.
    const TemplatesLoad hand = parseTemplates(
        QByteArray("\xEF\xBB\xBF# mine\r\n\r\n  次 ＝ 次は{name}です \r\n次のチャイム＝２\r\n＃ note\r\n"
                   "発車=\r\n次が終点 = 終点{name}\r\n終点 = 着きました{name}\r\n終点のチャイム=3\r\n"),
        QStringLiteral("t.txt"));
    // Leaving out a chime is no fault and draws no finding; the built-in chime stands in quietly.
    EXPECT_TRUE(hand.diags.items().empty()) << all(hand.diags).toStdString();
    // The blanks around the key and the text are dropped, while the full-width equals sign parts
    // them just as the ASCII one does.
    EXPECT_EQ(hand.templates[AnnouncementKind::Next].text, "次は{name}です");
    EXPECT_EQ(hand.templates[AnnouncementKind::Next].chime, 2);
    // A key with nothing after the sign means "leave this announcement out", which differs from a
    // key that is missing.
    EXPECT_EQ(hand.templates[AnnouncementKind::Departure].text, "");
    EXPECT_EQ(hand.templates[AnnouncementKind::Departure].chime, 2); // not given: the built-in one
    EXPECT_EQ(hand.templates[AnnouncementKind::Arrival].chime, 3);
}

TEST(AnnouncementMaker, ADamagedTemplatesFileFallsBackLineByLine) {
    const AnnouncementTemplates d = AnnouncementTemplates::defaults();
    const struct {
        QByteArray file;
        Diagnostic::Kind kind;
        const char* says;
        int line;
        AnnouncementKind fellBack; // the kind left at its built-in text
    } cases[] = {
        {"次 = 次は{nmae}です\n", Diagnostic::Warning, "{nmae} is no placeholder", 1, AnnouncementKind::Next},
        {"# c\n次 次は{name}です\n", Diagnostic::Warning, "has no \"=\"", 2, AnnouncementKind::Next},
        {"発射 = 出発\n", Diagnostic::Warning, "\"発射\" is no template", 1, AnnouncementKind::Departure},
        {"次が終点 =\n", Diagnostic::Warning, "needs a text", 1, AnnouncementKind::Last},
        {"発車 = ok\n", Diagnostic::Note, "has no template 次", 0, AnnouncementKind::Next},
        {"次 = {name}\n\xff\xfe\n", Diagnostic::Warning, "not UTF-8", 2, AnnouncementKind::Next},
    };
    for (const auto& c : cases) {
        const TemplatesLoad load = parseTemplates(c.file, QStringLiteral("t.txt"));
        // The flag is raised for a missing template as well as for a damaged one.
        EXPECT_TRUE(load.usedDefaults) << c.says;
        const Diagnostic* f = find(load.diags, c.kind, QString::fromUtf8(c.says));
        ASSERT_NE(f, nullptr) << c.says << "\n" << all(load.diags).toStdString();
        EXPECT_EQ(f->line, c.line) << c.says;
        EXPECT_EQ(f->file, "t.txt");
        EXPECT_EQ(load.templates[c.fellBack], d[c.fellBack]) << c.says;
    }
    // A good line beside a bad one is kept; a bad chime keeps the built-in chime.
    const TemplatesLoad mixed =
        parseTemplates("発車 = 出発します\n次 = {oops}\n次のチャイム = 7\n", QStringLiteral("t.txt"));
    EXPECT_EQ(mixed.templates[AnnouncementKind::Departure].text, "出発します");
    // Compares text and chime at once, so it covers both bad lines: {oops} is no placeholder, and
    // 7 is outside the chimes 0 to 3.
    EXPECT_EQ(mixed.templates[AnnouncementKind::Next], d[AnnouncementKind::Next]);
    EXPECT_NE(find(mixed.diags, Diagnostic::Warning, QStringLiteral("chime \"7\" is not 0, 1, 2 or 3")),
              nullptr);
}

TEST(AnnouncementMaker, TheUsersTemplatesFileIsMadeOnceAndNeverOverwritten) {
    QTemporaryDir dir;
    const QString path = templatesPath(dir.path() + QStringLiteral("/"));
    EXPECT_EQ(QFileInfo(path).fileName(), "announce-templates.txt");

    const TemplatesLoad first = loadTemplates(path);
    // 'created' and 'usedDefaults' tell different things. A new file holds the built-in set, but
    // nothing had to be replaced, so only the first is set.
    EXPECT_TRUE(first.created);
    EXPECT_FALSE(first.usedDefaults);
    EXPECT_EQ(first.templates, AnnouncementTemplates::defaults());
    EXPECT_EQ(readBytes(path), templatesFileBytes(AnnouncementTemplates::defaults()));

    // The user's edit is read, not replaced.
    QByteArray edited = readBytes(path).replace("次は、{name}です。", "次は {name} に止まります。");
    writeBytes(path, edited);
    const TemplatesLoad second = loadTemplates(path);
    EXPECT_FALSE(second.created);
    EXPECT_EQ(second.templates[AnnouncementKind::Next].text, "次は {name} に止まります。");
    // Loading must not write the file again in its own layout; the user's bytes stay exactly as
    // they were.
    EXPECT_EQ(readBytes(path), edited);

    // A damaged file: the built-in set for the bad line, a message, the file as it was.
    const QByteArray damaged = edited.replace("{name} に止まります", "{なまえ} に止まります") + "\x80\x81";
    writeBytes(path, damaged);
    const TemplatesLoad third = loadTemplates(path);
    EXPECT_TRUE(third.usedDefaults);
    // Damage to the templates gives warnings, so a caller that stops on errors can still make
    // announcements with the built-in set.
    EXPECT_FALSE(third.diags.hasErrors());
    EXPECT_NE(find(third.diags, Diagnostic::Warning, QStringLiteral("not UTF-8")), nullptr);
    // The two stray bytes at the end cost the whole file, the good lines included, so the full
    // built-in set is expected.
    EXPECT_EQ(third.templates, AnnouncementTemplates::defaults());
    EXPECT_NE(find(third.diags, Diagnostic::Note, QStringLiteral("left as it is")), nullptr)
        << all(third.diags).toStdString();
    EXPECT_EQ(readBytes(path), damaged);

    // A set the file cannot hold is not saved over it.
    AnnouncementTemplates broken = AnnouncementTemplates::defaults();
    broken[AnnouncementKind::Next].text = QStringLiteral("次は\n{name}");
    // The templates file keeps one template to a line, so a text with a line break could not be
    // read back.
    EXPECT_THROW(saveTemplates(path, broken), DataError);
    broken = AnnouncementTemplates::defaults();
    // 4 is the first value past the chimes 0 to 3. The set was put back to the built-in one just
    // before, so the chime is its only fault.
    broken[AnnouncementKind::Next].chime = 4;
    EXPECT_THROW(saveTemplates(path, broken), DataError);
    // Both refusals must come before the file is touched, or a failed save would cost the user the
    // old contents.
    EXPECT_EQ(readBytes(path), damaged);

    // A folder where the file should be: the built-in set, a message, nothing written.
    const QString folder = dir.filePath(QStringLiteral("t"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const TemplatesLoad fourth = loadTemplates(folder);
    EXPECT_TRUE(fourth.usedDefaults);
    EXPECT_EQ(fourth.templates, AnnouncementTemplates::defaults());
    EXPECT_FALSE(fourth.diags.items().empty());
    // A folder that is not there: the built-in set, and a warning that it could not be written.
    const TemplatesLoad fifth = loadTemplates(dir.filePath(QStringLiteral("no/such/t.txt")));
    EXPECT_FALSE(fifth.created);
    EXPECT_EQ(fifth.templates, AnnouncementTemplates::defaults());
    // Exactly one warning: the failed write is reported once and does not repeat itself for each
    // template.
    EXPECT_EQ(fifth.diags.count(Diagnostic::Warning), 1);
}

TEST(AnnouncementMaker, TheAnnouncementAndReadingsFilesAreWrittenTogether) {
    QTemporaryDir dir;
    // The route is the fare file's name without folder or ending: x/12.hy3 gives 12, and that
    // gives 12tp.csv.
    const QString tp = dir.filePath(announcementFileName(routeOfFareFile(QStringLiteral("x/12.hy3"))));
    EXPECT_EQ(QFileInfo(tp).fileName(), "12tp.csv");
    // The folder may end in no separator, one, several, or a backslash; each form must lead to the
    // same path with a single slash.
    for (const char* folder : {"/data/ann", "/data/ann/", "/data/ann\\", "/data/ann//"})
        EXPECT_EQ(announcementPath(QString::fromLatin1(folder), QStringLiteral("12")), "/data/ann/12tp.csv")
            << folder;
    // With no folder the result is the bare file name, unlike the templates path below, which
    // stays empty.
    EXPECT_EQ(announcementPath(QString(), QStringLiteral("3")), "3tp.csv");
    EXPECT_EQ(templatesPath(QStringLiteral("/data/ann\\")), "/data/ann/announce-templates.txt");
    // No announcement folder: no file is made in whatever folder the program runs in.
    EXPECT_EQ(templatesPath(QString()), QString());
    const TemplatesLoad none = loadTemplates(QString());
    EXPECT_EQ(none.templates, AnnouncementTemplates::defaults());
    EXPECT_FALSE(none.created);
    const QString yomi = readingsPath(dir.filePath(QStringLiteral("12.hy3")));
    const MadeAnnouncements made = makeAnnouncements(Four, AnnouncementTemplates::defaults());
    // Given in hiragana, but they come back from the file in katakana, as the comparison further
    // down shows.
    const Readings readings = {{QStringLiteral("本町二丁目"), QStringLiteral("ほんまちにちょうめ")},
                               {QStringLiteral("北部車庫前"), QStringLiteral("ほくぶしゃこまえ")}};
    writeAnnouncementFiles(tp, made.bytes, yomi, readings);
    EXPECT_EQ(readBytes(tp), made.bytes);
    const model::ReadingsFile r = model::ReadingsFile::parse(readBytes(yomi));
    EXPECT_TRUE(r.problems().isEmpty());
    ASSERT_EQ(r.entries().size(), 2u);
    EXPECT_EQ(r.entries()[0].text, "本町二丁目");
    EXPECT_EQ(r.entries()[0].reading, "ホンマチニチョウメ");

    // The readings cannot go in place: the announcement file stays as it was, and the message says so.
    const QByteArray before = readBytes(tp);
    const QString blocked = dir.filePath(QStringLiteral("13yomi.csv"));
    // A folder under the readings file's name makes writing it fail even for root, whom file
    // permissions would not stop.
    ASSERT_TRUE(QDir().mkpath(blocked));
    try {
        // These bytes differ from the ones already in the file, so a half-finished write would
        // show in the comparison after the catch.
        writeAnnouncementFiles(tp, "other,0,0\r\n", blocked, readings);
        ADD_FAILURE() << "no failure";
    } catch (const DataError& e) {
        // The diagnostic names the file that could not be written, not the announcement file that
        // was held back because of it.
        EXPECT_EQ(e.diagnostic().file, blocked);
        EXPECT_TRUE(e.diagnostic().message.contains(QStringLiteral("was not written either")))
            << e.diagnostic().text().toStdString();
    }
    EXPECT_EQ(readBytes(tp), before);
    // Nor do new files appear when the announcement folder is not there.
    const QString nowhere = dir.filePath(QStringLiteral("none/12tp.csv"));
    // The reverse of the case above: here the readings could be written and the announcements
    // could not. Together the two show that neither file is put in place without the other.
    EXPECT_THROW(
        writeAnnouncementFiles(nowhere, made.bytes, dir.filePath(QStringLiteral("14yomi.csv")), readings),
        DataError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("14yomi.csv"))));
    // Both paths lead to the same file, written differently. Comparing the strings alone would
    // miss that, and one output would replace the other.
    EXPECT_THROW(writeAnnouncementFiles(tp, "x,0,0\r\n",
                                        QDir(dir.path()).filePath(QStringLiteral("./12tp.csv")), readings),
                 DataError);
    EXPECT_EQ(readBytes(tp), before);
    // Without readings the readings file is left alone.
    const QByteArray yomiBefore = readBytes(yomi);
    // No readings at all is a request to leave that file alone, even though its path is still
    // given.
    writeAnnouncementFiles(tp, made.bytes, yomi, std::nullopt);
    EXPECT_EQ(readBytes(yomi), yomiBefore);
}

TEST(AnnouncementMaker, TheCommandWritesAFileThatChecksClean) {
    QTemporaryDir dir;
    const QString hy3 = dir.filePath(QStringLiteral("12.hy3"));
    writeBytes(hy3, model::Hy3Format::write(Four));
    const QString templates = dir.filePath(QStringLiteral("mine.txt"));

    // Into a folder: the route's own name; the templates file made on first use.
    auto r = runTool(
        {"announce", "--templates", templates, "--chime", "next=3", "--chime", "終点=1", hy3, dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString tp = dir.filePath(QStringLiteral("12tp.csv"));
    // Of the five lines, the two Next lines and the Last line step the display, which makes three
    // steps from stop 1 to stop 4.
    EXPECT_TRUE(r.err.contains(
        tp + QStringLiteral(": 5 announcements, 3 of them stepping the display from stop 1 to 4")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("the built-in templates were written"))) << r.err.toStdString();
    // The chimes given on the command line apply to this run only; the new templates file holds
    // the built-in ones.
    EXPECT_EQ(readBytes(templates), templatesFileBytes(AnnouncementTemplates::defaults()));
    const ReadBack back = readBack(readBytes(tp), Four);
    ASSERT_EQ(back.records.size(), 5u);
    // A chime can be named by an English word (next) or by the key the templates file uses (終点).
    // Records 1 and 4 are those two kinds, and record 0, which was not named, keeps its built-in
    // chime 2.
    EXPECT_EQ(back.records[1].SoundFlag, 3);
    EXPECT_EQ(back.records[4].SoundFlag, 1);
    EXPECT_EQ(back.records[0].SoundFlag, 2);
    r = runTool({"check-announcements", hy3, tp});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("warning"))) << r.err.toStdString();

    // An existing file is kept unless --force is given.
    const QByteArray first = readBytes(tp);
    r = runTool({"announce", "--section", "2", hy3, tp});
    // Exit code 1 is a refusal or failure while working, and 2, used further down, is a command
    // line that makes no sense.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("left as it is (--force replaces it)"))) << r.err.toStdString();
    EXPECT_EQ(readBytes(tp), first);
    r = runTool({"announce", "--section", "2", "--force", "--show", hy3, tp});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The columns are parted by tabs: the stop before, an arrow, the stop after with its name, the
    // text, and the step and chime flags.
    EXPECT_TRUE(r.out.contains(QStringLiteral("2\t→\t3 本町二丁目\t次は、本町二丁目です。\t1,1")))
        << r.out.toStdString();
    // From section 2 there are four lines: the departure at stop 2, Next for stop 3, Last for stop
    // 4 and the arrival.
    EXPECT_EQ(readBack(readBytes(tp), Four, 2).records.size(), 4u);

    // A damaged templates file: said, the built-in template used, the file untouched.
    writeBytes(templates, "次 = 次は{nmae}です\n");
    r = runTool({"announce", "--templates", templates, "--force", hy3, tp});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The finding carries the path and the line number in front, so the user can go straight to
    // the bad line.
    EXPECT_TRUE(r.err.contains(templates + QStringLiteral(":1: warning: {nmae} is no placeholder")))
        << r.err.toStdString();
    EXPECT_EQ(readBytes(templates), "次 = 次は{nmae}です\n");
    EXPECT_EQ(readBack(readBytes(tp), Four).records[1].Text, "次は、市役所前です。");

    // Not even --force writes over the fare file.
    const QByteArray fares = readBytes(hy3);
    // --force allows an output file to be replaced, but here the output is the input, and the
    // route's fares would be lost.
    r = runTool({"announce", "--force", hy3, hy3});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("the fare file itself"))) << r.err.toStdString();
    EXPECT_EQ(readBytes(hy3), fares);

    // Usage errors.
    EXPECT_EQ(runTool({"announce", "--chime", "soon=1", hy3, tp}).exitCode, 2);
    EXPECT_EQ(runTool({"announce", "--chime", "next=4", hy3, tp}).exitCode, 2);
    // Section 0 is wrong for any route, so it is a usage error before the fare file matters. A
    // section too high can be judged only against the route's stops.
    EXPECT_EQ(runTool({"announce", "--section", "0", hy3, tp}).exitCode, 2);
    // A route the file cannot hold: nothing written.
    const QString one = dir.filePath(QStringLiteral("1.hy3"));
    writeBytes(one, model::Hy3Format::write(namedRoute({"駅前"})));
    r = runTool({"announce", one, dir.path()});
    EXPECT_EQ(r.exitCode, 1);
    // Looks for the name the command would have chosen in that folder: 1.hy3 gives 1tp.csv.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("1tp.csv"))));
}

TEST(AnnouncementMaker, TheCommandSpeaksJapaneseUnderAJapaneseLocale) {
    QTemporaryDir dir;
    const QString hy3 = dir.filePath(QStringLiteral("7.hy3"));
    writeBytes(hy3, model::Hy3Format::write(Four));
    const auto r = runTool({"announce", hy3, dir.path()}, QString(), QStringLiteral("ja_JP.UTF-8"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The same counts as in the English message of the case before: five announcements, three of
    // them stepping, from stop 1 to stop 4.
    EXPECT_TRUE(r.err.contains(QStringLiteral("放送 5 件、うち 3 件で表示を停留所 1 から 4 まで送ります")))
        << r.err.toStdString();
}

TEST(AnnouncementMaker, EverySampleRouteGetsAFileThatChecksClean) {
    // Real routes: long names that scroll, 30 stops, a late start at 区間 4,
    // boarding-only stops. check-announcements warns of any walk that stops
    // short of the terminal or steps past it.
    QTemporaryDir dir;
    const struct {
        const char* route;
        const char* section;
    } cases[] = {{"1", "1"}, {"2", "1"}, {"12", "1"}, {"12", "4"}, {"91", "1"}};
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.route);
        const QString hy3 = dir.filePath(name + QStringLiteral(".hy3"));
        // Route 12 comes up twice, for sections 1 and 4; the second time its fare file is already
        // there and is used again.
        if (!QFileInfo::exists(hy3)) {
            const QString csv = QStringLiteral(SAMPLES_DIR "/routes/") + name + QStringLiteral(".csv");
            ASSERT_EQ(runTool({"csv2hy3", csv, hy3}).exitCode, 0);
        }
        // --force is needed for route 12's second turn, whose 12tp.csv still lies there from
        // section 1.
        auto r = runTool({"announce", "--force", "--section", c.section, hy3, dir.path()});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The check is told the same section the file was made for; from another one the walk
        // would not end at the terminal.
        r = runTool(
            {"check-announcements", "--section", c.section, hy3, dir.filePath(announcementFileName(name))});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("warning"))) << c.route << "\n" << r.err.toStdString();
    }
}

TEST(AnnouncementMaker, TheVoiceReadsTheMadeLinesWithTheRoutesReadings) {
    QTemporaryDir dir;
    const QString hy3 = dir.filePath(QStringLiteral("12.hy3"));
    writeBytes(hy3, model::Hy3Format::write(Four));
    const QString yomi = dir.filePath(QStringLiteral("12yomi.csv"));
    // Only one stop has a reading here. The voice must use it for that stop and work out the other
    // names by itself.
    writeBytes(yomi, QStringLiteral("本町二丁目,ほんちょうにちょうめ\n").toUtf8());
    const auto r = runTool({"announce", "--readings", yomi, hy3, dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Drops the empty piece after the last line feed, so the count is that of the announcements.
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1], QStringLiteral("2\t次は、市役所前です。\tツギワ、シヤクショマエデス。"));
    // The reading from the file, turned into katakana, stands in the middle of the sentence, while
    // the words of the template around it are read as usual, with the particle は as ワ.
    EXPECT_EQ(lines[2], QStringLiteral("3\t次は、本町二丁目です。\tツギワ、ホンチョウニチョウメデス。"));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("コノバスワ、ホクブシャコマエユキデス。")))
        << lines[0].toStdString();
}

#endif
