#include "model/RouteChecks.h"
#include "model/ChimeiLayout.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace model;

namespace {

struct Stop {
    QString name;
    int ticket;
    std::vector<int> fares; // data columns 1..
    QString reading = {};
};

RouteDocument route(const std::vector<Stop>& stops) {
    RouteDocument doc;
    for (const Stop& s : stops) {
        RouteStop stop;
        stop.name = s.name;
        stop.reading = s.reading;
        stop.ticket = static_cast<int16_t>(s.ticket);
        for (size_t c = 0; c < s.fares.size(); ++c)
            stop.data[c] = static_cast<int16_t>(s.fares[c]);
        doc.stops.push_back(stop);
    }
    return doc;
}

// Three stops, tickets 1 and 2 issued, fares that never fall, short full-width names.
std::vector<Stop> cleanStops() {
    return {{QStringLiteral("駅前"), 1, {150}},
            {QStringLiteral("本町"), 2, {170, 150}},
            {QStringLiteral("車庫"), 0, {190, 170}}};
}

struct CheckCase {
    const char* label;
    std::function<void(std::vector<Stop>&)> change; // applied to the clean route
    RouteCheckSettings settings;
    RouteFinding::Severity severity;
    int row, column;
    const char* says; // the message, or the part of it after the stop's label
};

class CheckTable : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTable, OneFindingPointingAtTheCell) {
    const CheckCase& c = GetParam();
    std::vector<Stop> stops = cleanStops();
    c.change(stops);
    const std::vector<RouteFinding> found = checkRouteDocument(route(stops), c.settings);
    ASSERT_EQ(found.size(), 1u) << (found.empty() ? std::string() : found[0].message.toStdString());
    EXPECT_EQ(found[0].severity, c.severity);
    EXPECT_EQ(found[0].row, c.row);
    EXPECT_EQ(found[0].column, c.column);
    EXPECT_TRUE(found[0].message.contains(QString::fromUtf8(c.says))) << found[0].message.toStdString();
}

RouteCheckSettings speed(int s, int waitMs = 0, bool prefix = true) {
    RouteCheckSettings settings;
    settings.scrollSpeed = s;
    settings.scrollStartWaitMs = waitMs;
    settings.prefix = prefix;
    return settings;
}

const CheckCase checkCases[] = {
    {"oneStop",
     [](auto& s) { s.resize(1); },
     {},
     RouteFinding::Error,
     -1,
     -3,
     "停留所は2つ以上必要です（いまは1つです）"},
    {"over301Stops",
     [](auto& s) {
         s.resize(302, Stop{QStringLiteral("停"), 0, {190, 170}});
     },
     {},
     RouteFinding::Error,
     -1,
     -3,
     "停留所は301までです（いまは302あります）"},
    {"ticketOver30",
     [](auto& s) { s[2].ticket = 31; },
     {},
     RouteFinding::Error,
     2,
     0,
     "3行目「車庫」: 整理券番号 31 は 0 から 30 の範囲にありません"},
    {"ticketNegative", [](auto& s) { s[2].ticket = -1; }, {}, RouteFinding::Error, 2, 0, "整理券番号 -1"},
    {"nameCodePage932CannotHold",
     [](auto& s) { s[1].name = QStringLiteral("𠮷野家前"); },
     {},
     RouteFinding::Error,
     1,
     -1,
     "2行目「𠮷野家前」: 「𠮷」 (U+20BB7) は運賃ファイル（コードページ932）に書けない文字です"},
    {"nameTooLongForTheFile",
     [](auto& s) { s[0].name = QStringLiteral("あ").repeated(40000); },
     {},
     RouteFinding::Error,
     0,
     -1,
     "80000バイトあり、運賃ファイルに書ける65535バイトを超えます"},
    {"nameWithALineBreak",
     [](auto& s) { s[0].name = QStringLiteral("駅\n前"); },
     {},
     RouteFinding::Error,
     0,
     -1,
     "改行"},
    {"emptyName",
     [](auto& s) { s[1].name.clear(); },
     {},
     RouteFinding::Warning,
     1,
     -1,
     "2行目: 停留所名が空です"},
    {"mixedWidths",
     [](auto& s) { s[1].name = QStringLiteral("本町2丁目"); },
     {},
     RouteFinding::Warning,
     1,
     -1,
     "半角と全角の文字が混ざっています"},
    // Ticket 0 (no ticket issued) between them is not a decrease; 1 after 2 is.
    {"ticketDecreases",
     [](auto& s) {
         s = {{QStringLiteral("駅前"), 2, {0, 150}},
              {QStringLiteral("本町"), 0, {0, 170}},
              {QStringLiteral("中町"), 1, {150, 190}},
              {QStringLiteral("車庫"), 0, {170, 210}}};
     },
     {},
     RouteFinding::Warning,
     2,
     0,
     "3行目「中町」: 整理券番号 1 が前の1行目「駅前」の 2 より小さくなっています"},
    {"fareFalls",
     [](auto& s) { s[2].fares[0] = 140; },
     {},
     RouteFinding::Warning,
     2,
     1,
     "整理券1の運賃 140 が、手前の停留所の 170 より安くなっています"},
    {"markerForAnIssuedTicket",
     [](auto& s) {
         s[2].fares = {-1, -1};
     },
     {},
     RouteFinding::Warning,
     2,
     1,
     "整理券1〜2の運賃が -1 です"},
    {"nameReadsBackAsAnotherCharacter",
     [](auto& s) { s[1].name = QStringLiteral("本町〜"); },
     {},
     RouteFinding::Note,
     1,
     -1,
     "「〜」 (U+301C) はファイルでは 「～」 (U+FF5E) になります（読み戻すと「本町～」）"},
    {"readingNotKana",
     [](auto& s) { s[1].reading = QStringLiteral("honmachi"); },
     {},
     RouteFinding::Warning,
     1,
     -2,
     "2行目「本町」: よみ「honmachi」はひらがなかカタカナではないので、読みのファイルに入りません"},
    // The same name read two ways: the readings file keeps the first. Hiragana and katakana are the same
    // reading.
    {"sameNameTwoReadings",
     [](auto& s) {
         s[0].reading = QStringLiteral("えきまえ");
         s.push_back({QStringLiteral("駅前"), 0, {190, 170}});
         s.back().reading = QStringLiteral("エキサキ");
         s.push_back({QStringLiteral("駅前"), 0, {190, 170}});
         s.back().reading = QStringLiteral("エキマエ");
     },
     {},
     RouteFinding::Warning,
     3,
     -2,
     "4行目「駅前」: "
     "同じ名前の1行目「駅前」とよみが違います（読みのファイルには1行目の「えきまえ」が入ります）"},
    {"nameScrollsOnTheFirstRow",
     [](auto& s) { s[0].name = QStringLiteral("城北公園・文化センター入口"); },
     {},
     RouteFinding::Note,
     0,
     -1,
     "スクロールします（26バイト、1回に約45.3秒、速さ5）"},
    // 702 px at 2 px a ms: 568 rounds, and the second's pause after the pass.
    {"passAtSpeed200WithItsPause", [](auto& s) { s[0].name = QStringLiteral("城北公園・文化センター入口"); },
     speed(200, 1000), RouteFinding::Note, 0, -1, "1回に約1.6秒、速さ200"},
    {"nameScrollsBehindThePrefix",
     [](auto& s) { s[1].name = QStringLiteral("市立総合病院前"); },
     {},
     RouteFinding::Note,
     1,
     -1,
     "「次は」が付くとスクロールします（14バイト"},
};

INSTANTIATE_TEST_SUITE_P(RouteChecks, CheckTable, ::testing::ValuesIn(checkCases),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace

TEST(RouteChecks, ACleanRouteHasNoFindings) {
    EXPECT_TRUE(checkRouteDocument(route(cleanStops()), {}).empty());
    // A 14-byte name fits without the prefix: on the first row, or with the prefix off.
    std::vector<Stop> stops = cleanStops();
    stops[0].name = QStringLiteral("市立総合病院前");
    EXPECT_TRUE(checkRouteDocument(route(stops), {}).empty());
    stops[1].name = QStringLiteral("市立総合病院前");
    EXPECT_TRUE(checkRouteDocument(route(stops), speed(5, 0, false)).empty());
}

TEST(RouteChecks, FindingsComeInRowOrderAndAFallCountsFromTheHighestFareBeforeIt) {
    std::vector<Stop> stops = cleanStops();
    stops[1].fares[0] = -1;                  // a marker is no fare: the next fall compares with 150
    stops[2].fares[0] = 100;                 // below 150
    stops[2].ticket = 1;                     // below 2
    stops[0].name = QStringLiteral("ﾊﾞｽﾃｲ"); // half-width only: no mixing
    const std::vector<RouteFinding> found = checkRouteDocument(route(stops), {});
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].row, 1);
    EXPECT_EQ(found[0].column, 1);
    EXPECT_EQ(found[1].row, 2);
    EXPECT_EQ(found[1].column, 0);
    EXPECT_EQ(found[2].row, 2);
    EXPECT_EQ(found[2].column, 1);
    EXPECT_TRUE(found[2].message.contains(QStringLiteral("100 が、手前の停留所の 150")))
        << found[2].message.toStdString();
}

TEST(RouteChecks, ABoardingOnlyStopsMarkersAreOneFindingPerRow) {
    // Tickets 1..3 out, the markers in columns 1 and 3 only.
    const RouteDocument doc = route({{QStringLiteral("一"), 1, {-1}},
                                     {QStringLiteral("二"), 2, {0, 0}},
                                     {QStringLiteral("三"), 3, {-1, 10, -1}},
                                     {QStringLiteral("四"), 0, {10, 10, 10}}});
    const std::vector<RouteFinding> found = checkRouteDocument(doc, {});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1].row, 2);
    EXPECT_EQ(found[1].column, 1);
    EXPECT_TRUE(found[1].message.contains(QStringLiteral("整理券1〜3のうち2枠の運賃が -1 です")))
        << found[1].message.toStdString();
}

// The pass the display makes: the line enters at the right edge (432) and each
// round moves it Speed div 200 px, checks whether it has left, then moves the
// fraction; the pass ends at the round whose edge is at or past -width.
long long simulatedPass(int width, int speed) {
    double pos = chimei::kFrameWidth;
    for (long long round = 1;; ++round) {
        pos -= speed / 200;
        if (static_cast<int>(std::floor(pos)) <= -width) return round;
        pos -= speed / 200.0;
    }
}

TEST(RouteChecks, APassLastsAsManyRoundsAsTheDisplayTakes) {
    // The display's own test: 486 px at Speed 2000 has left after round 47.
    EXPECT_EQ(chimei::scrollPassMs(486, 2000), 47);
    for (int width : {486, 540, 702, 810, 1404})
        for (int s : {1, 5, 100, 199, 200, 250, 2000, 32767}) {
            SCOPED_TRACE(std::to_string(width) + " px at Speed " + std::to_string(s));
            EXPECT_NEAR(static_cast<double>(chimei::scrollPassMs(width, s)),
                        static_cast<double>(simulatedPass(width, s)), 1.0);
        }
    EXPECT_EQ(chimei::scrollPassMs(486, 0), chimei::scrollPassMs(486, 1)); // 0 moves as 1
}
