/*
 * Checks the text format of recorded trips in both directions: tripLine, actionText and
 * formatTripTime write it, parseTrip and parseTripTime read it. parseTrip throws TripRefused with
 * a line and a reason, which the helper refusal turns into a pair that tables of bad files can be
 * compared with. checkTripRoutes is tested last, on an already parsed trip, with a predicate that
 * stands for the lookup of fare data.
 */
#include "model/TripFile.h"

#include <gtest/gtest.h>

using model::Trip;
using model::TripAction;
using model::TripEntry;
using model::TripRefused;
using K = model::TripAction::Kind;

namespace {

// The line number and reason a file is refused with; line -1 when it is not.
std::pair<int, QString> refusal(const QByteArray& text) {
    try {
        // The trip itself is dropped; only the exception matters here.
        model::parseTrip(text);
    } catch (const TripRefused& e) {
        return {e.line(), e.reason()};
    }
    return {-1, QString()};
}

TEST(TripFile, EveryActionWrittenIsReadBackTheSame) {
    // The digit positions count from 0 here and from 1 in the file, so routeDigit(4, 0) is written
    // as place 5. The reset with two empty strings checks that missing numbers, written as "-",
    // come back empty.
    const std::vector<TripAction> actions = {
        TripAction::reset(QStringLiteral("00012"), QStringLiteral("3")),
        TripAction::reset(QString(), QString()),
        TripAction::key(0),
        TripAction::key(9),
        TripAction::key(TripAction::KeyRoute),
        TripAction::key(TripAction::KeySection),
        TripAction::routeDigit(0, 7),
        TripAction::routeDigit(4, 0),
        TripAction::sectionDigit(2, 9),
        TripAction::simple(K::Forward),
        TripAction::simple(K::Back),
        TripAction::simple(K::Clear),
        TripAction::simple(K::Release),
        TripAction::lateNight(true),
        TripAction::lateNight(false),
        TripAction::backlight(0),
        TripAction::backlight(1),
        TripAction::backlight(2),
        TripAction::simple(K::AnnounceNext),
        TripAction::simple(K::AnnounceBack),
        TripAction::simple(K::AnnounceStop),
    };
    QByteArray file = "# a recording\n";
    int64_t at = 0;
    for (const TripAction& a : actions) {
        file += model::tripLine({at, a, 0}).toUtf8() + "\n";
        // The fourth action falls at 3703701 ms, written as 1:01:43.701, so both forms of the time
        // are read back.
        at += 1234567; // crosses the hour on the way
    }
    const Trip trip = model::parseTrip(file);
    // Fatal, because the loop indexes the entries by the number of actions.
    ASSERT_EQ(trip.entries.size(), actions.size());
    for (size_t i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(trip.entries[i].action, actions[i]) << model::actionText(actions[i]).toStdString();
        EXPECT_EQ(trip.entries[i].atMs, static_cast<int64_t>(i) * 1234567);
        EXPECT_EQ(trip.entries[i].line, static_cast<int>(i) + 2);
    }
}

TEST(TripFile, WritesTimesAsMinutesSecondsAndMilliseconds) {
    EXPECT_EQ(model::formatTripTime(0), QStringLiteral("00:00.000"));
    EXPECT_EQ(model::formatTripTime(4250), QStringLiteral("00:04.250"));
    // 3599999 ms is the last time written without hours; from 3600000 on the hour is put in front
    // and the minutes stay at two digits.
    EXPECT_EQ(model::formatTripTime(59 * 60000 + 59999), QStringLiteral("59:59.999"));
    EXPECT_EQ(model::formatTripTime(3600000 + 2 * 60000 + 3500), QStringLiteral("1:02:03.500"));
    EXPECT_EQ(model::tripLine({1800000, TripAction::simple(K::Forward), 0}),
              QStringLiteral("30:00.000  forward"));
    EXPECT_EQ(model::actionText(TripAction::reset(QString(), QStringLiteral("5"))),
              QStringLiteral("reset - 5"));
    // Index 4 is the fifth place, and the file counts places from 1.
    EXPECT_EQ(model::actionText(TripAction::routeDigit(4, 1)), QStringLiteral("digit route 5 1"));
}

// Without hours the minutes may pass 59, so 90:00 is 5400000 ms, but 1:60:00 is refused. Seconds
// need two digits and stay below 60. The fraction has one to three digits and is read as a
// decimal: .25 is 250 ms, not 25. Full-width digits and a decimal comma are refused.
TEST(TripFile, ReadsTheTimesPeopleWrite) {
    struct Case {
        const char* text;
        int64_t ms; // -1: not a time
    } cases[] = {
        {"0:00", 0},
        {"00:04.25", 4250},
        {"3:25.5", 205500},
        {"03:25.500", 205500},
        {"1:02:03.004", 3723004},
        {"90:00", 5400000},
        {"99:59:59.999", 359999999},
        {"0:60", -1},
        {"1:60:00", -1},
        {"100:00:00", -1},
        {"4.5", -1},
        {"0:04.1234", -1},
        {"0:04.", -1},
        {":04", -1},
        {"0:4", -1},
        {"-0:04", -1},
        {"0:04,5", -1},
        {"０:04", -1},
        {"1:2:3:4", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        const std::optional<int64_t> t = model::parseTripTime(QString::fromUtf8(c.text));
        if (c.ms < 0)
            EXPECT_FALSE(t.has_value()) << c.text;
        else
            EXPECT_EQ(t.value_or(-1), c.ms) << c.text;
    }
}

TEST(TripFile, CommentsBlankLinesWindowsLineEndsAndAByteOrderMarkAreFine) {
    const QByteArray file = "\xEF\xBB\xBF# ミルタス 操作記録\r\n"
                            "\r\n"
                            "   \t\r\n"
                            "00:01.000  reset 1 1   # the first stop\r\n"
                            "  00:05.000\tFORWARD\r\n"
                            "00:05.000 key 系統\r\n"
                            "00:06.000 digit 区間 3 4"; // no line break at the end
    const Trip trip = model::parseTrip(file);
    ASSERT_EQ(trip.entries.size(), 4u);
    EXPECT_EQ(trip.entries[0].action, TripAction::reset(QStringLiteral("1"), QStringLiteral("1")));
    EXPECT_EQ(trip.entries[0].line, 4);
    EXPECT_EQ(trip.entries[1].action, TripAction::simple(K::Forward));
    EXPECT_EQ(trip.entries[2].action, TripAction::key(TripAction::KeyRoute));
    EXPECT_EQ(trip.entries[3].action, TripAction::sectionDigit(2, 4));
    EXPECT_EQ(trip.entries[3].line, 7);
    // The length is the time of the last entry.
    EXPECT_EQ(trip.lengthMs(), 6000);
}

TEST(TripFile, AFileThatCannotBePlayedIsRefusedAtItsFirstBadLine) {
    struct Case {
        QByteArray text;
        int line;
        const char* reasonHas;
    } cases[] = {
        {"00:01.000 forward\n00:02.000 jump\n", 2, "「jump」という操作はありません"},
        {"00:01.000 forward\n\n# c\n0:61 back\n", 4, "時刻「0:61」が読めません"},
        {"00:05.000 forward\n00:04.999 back\n", 2, "前の行（1 行目）より前"},
        {"00:01.000\n", 1, "操作がありません"},
        {"forward\n", 1, "時刻「forward」"},
        {"00:01.000 forward now\n", 1, "余分な語「now」"},
        {"00:01.000 reset 12\n", 1, "系統と区間"},
        {"00:01.000 reset 123456 1\n", 1, "系統「123456」は 5 桁まで"},
        {"00:01.000 reset 1 1234\n", 1, "区間「1234」は 3 桁まで"},
        {"00:01.000 reset 1a 1\n", 1, "系統「1a」"},
        {"00:01.000 key 10\n", 1, "「10」というキーはありません"},
        {"00:01.000 digit route 6 1\n", 1, "1〜5"},
        {"00:01.000 digit section 0 1\n", 1, "1〜3"},
        {"00:01.000 digit route 1 10\n", 1, "0〜9"},
        {"00:01.000 digit bus 1 1\n", 1, "route か section"},
        {"00:01.000 latenight maybe\n", 1, "on か off"},
        {"00:01.000 backlight on3\n", 1, "off、on1、on2"},
        {"00:01.000 announce skip\n", 1, "next、back、stop"},
        {"00:01.000 forward\n00:02.000 back\xFF\n", 2, "UTF-8"},
        {"# nothing but comments\n\n", 0, "操作が一行もありません"},
        {"", 0, "操作が一行もありません"},
    };
    for (const Case& c : cases) {
        const auto [line, reason] = refusal(c.text);
        EXPECT_EQ(line, c.line) << c.text.toStdString();
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reasonHas)))
            << c.text.toStdString() << " -> " << reason.toStdString();
    }
}

TEST(TripFile, AFileLargerThanAnyTripIsRefusedUnread) {
    // One byte over the limit. The content would pass as a comment, so the reason shows that the
    // size was what refused it.
    QByteArray big(model::MaxTripFileBytes + 1, '#');
    const auto [line, reason] = refusal(big);
    EXPECT_EQ(line, 0);
    EXPECT_TRUE(reason.contains(QStringLiteral("大きすぎます")));
}

TEST(TripFile, ARouteWithoutFareDataRefusesTheTripAtItsReset) {
    const Trip trip =
        model::parseTrip("00:00.000 reset 1 1\n00:05.000 forward\n# later\n01:00.000 reset 00007 1\n");
    std::vector<QString> asked;
    // Records what it is asked, so that the test can also check that forward causes no question.
    auto onlyRouteOne = [&](const QString& route) {
        asked.push_back(route);
        return route == QLatin1String("1");
    };
    try {
        model::checkTripRoutes(trip, onlyRouteOne);
        // Reached only when nothing was thrown.
        FAIL() << "route 7 has no fare data";
    } catch (const TripRefused& e) {
        EXPECT_EQ(e.line(), 4);
        EXPECT_TRUE(e.reason().contains(QStringLiteral("系統「00007」の運賃データがありません")));
    }
    // The routes are asked as entered; the predicate decides what file they read.
    EXPECT_EQ(asked, (std::vector<QString>{QStringLiteral("1"), QStringLiteral("00007")}));
    EXPECT_NO_THROW(model::checkTripRoutes(trip, [](const QString&) { return true; }));
}

} // namespace
