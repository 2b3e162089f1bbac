// Checking an announcement file against its fare file: lines the program
// cannot read, flags that do nothing, and announcements that step past the end
// of the route or stop short of it.
#include "routetools/Announcements.h"

#ifdef ROUTETOOLS_HAVE_ANNOUNCEMENTS
#include "DiagnosticsText.h"
#include "RouteRows.h"
#include "ToolRun.h"
#include "platform/core/Cp932.h"

#include <gtest/gtest.h>

using namespace routetools;
using testing_support::namedRoute;
using tools_test::all;
using tools_test::find;

namespace {

// The literals in this source are UTF-8, so each file meant to be readable passes through here to
// become CP932. The one case below that skips this helper is the one expecting the complaint about
// UTF-8 text.
QByteArray cp932(const char* text) {
    return platform::Cp932::encode(QString::fromUtf8(text));
}

// Three stops, so a trip from section 1 needs exactly two steps; the counts in the tests below
// rest on this.
const auto Three = namedRoute({"中央駅前", "本町", "北口"});

} // namespace

TEST(Announcements, AFileThatWalksTheRouteHasNoFindings) {
    Diagnostics diags;
    std::vector<AnnouncementStep> walk;
    // Section 1 starts the display at stop 1. The first line has step flag 0 and stays there; the
    // next two have flag 1 and move it to stops 2 and 3, the last one. The third text is quoted
    // because it holds a comma.
    checkAnnouncements(
        cp932("ご乗車ありがとうございます,0,2\r\n次は、本町です,1,1\r\n\"次は、終点, 北口です\",1,1\r\n"),
        QStringLiteral("1tp.csv"), Three, QStringLiteral("1.hy3"), 1, diags, &walk);
    EXPECT_TRUE(diags.items().empty()) << all(diags).toStdString();
    ASSERT_EQ(walk.size(), 3u);
    EXPECT_EQ(walk[0].stop, 1);
    EXPECT_FALSE(walk[0].steps);
    EXPECT_EQ(walk[1].stop, 2);
    EXPECT_EQ(walk[2].stop, 3);
    EXPECT_EQ(walk[2].text, "次は、終点, 北口です");
}

TEST(Announcements, WhatTheProgramWouldDoWrongIsSaid) {
    struct Case {
        QByteArray file;
        int section;
        Diagnostic::Kind kind;
        const char* says;
        int line;
    } cases[] = {
        {QByteArray(), 1, Diagnostic::Error, "the file has no lines", 0},
        {cp932("a,0,0\r\nb,1\r\nc,1,1\r\n"), 1, Diagnostic::Error, "cannot read this line", 2},
        {cp932("a,0,0\r\nb,x,1\r\n"), 1, Diagnostic::Error, "cannot read this line", 2},
        {QByteArray("次は,1,1\r\n"), 1, Diagnostic::Error, "the file is UTF-8 text", 0},
        {cp932("a,2,0\r\nb,1,1\r\nc,1,1\r\n"), 1, Diagnostic::Warning, "step flag 2 does not step", 1},
        {cp932("a,1,4\r\nb,1,1\r\n"), 1, Diagnostic::Warning, "sound flag 4 plays no chime", 1},
        {cp932(",1,1\r\nb,1,1\r\n"), 1, Diagnostic::Warning, "the text is empty", 1},
        {cp932("a,1,1\r\nb,1,1\r\nc,1,1\r\n"), 1, Diagnostic::Warning, "steps past the last stop (3 of 3", 3},
        {cp932("a,1,1\r\n"), 1, Diagnostic::Warning, "step the display to stop 2 (本町) of 3", 0},
        {cp932("a,0,0\r\n次は北口です,1,1\r\n次は本町です,1,1\r\n"), 1, Diagnostic::Warning,
         "speaks of 北口 while the display steps to stop 2 (本町)", 2},
        // A trip from the second stop needs one step fewer.
        {cp932("a,1,1\r\nb,1,1\r\n"), 2, Diagnostic::Warning, "steps past the last stop", 2},
    };
    for (const Case& c : cases) {
        Diagnostics diags;
        checkAnnouncements(c.file, QStringLiteral("1tp.csv"), Three, QStringLiteral("1.hy3"), c.section,
                           diags);
        // Only the named finding is looked for, so a case may raise others without failing.
        const Diagnostic* d = find(diags, c.kind, c.says);
        // The pointer is null when nothing matches. The assertion must come before the line check,
        // and it ends the whole test, so later cases do not run.
        ASSERT_NE(d, nullptr) << c.says << "\n" << all(diags).toStdString();
        EXPECT_EQ(d->line, c.line) << c.says;
    }
}

TEST(Announcements, TheCommandChecksAFilePair) {
    QTemporaryDir dir;
    const QString hy3 = dir.filePath("1.hy3"), tp = dir.filePath("1tp.csv");
    tools_test::writeBytes(hy3, model::Hy3Format::write(Three));
    tools_test::writeBytes(tp, cp932("a,0,0\r\n次は本町,1,1\r\n次は北口,1,1\r\n"));
    tools_test::ToolResult r = tools_test::runTool({"check-announcements", "--show", hy3, tp});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("2\t→\t2 本町\t次は本町")) << r.out.toStdString();
    // Two fields where three are needed, written over the file the first run accepted. A finding
    // gives exit code 1.
    tools_test::writeBytes(tp, cp932("a,0\r\n"));
    r = tools_test::runTool({"check-announcements", hy3, tp});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(tp + ":1: error: the program cannot read this line")) << r.err.toStdString();
    // Sections count from 1. The announcement file is still the broken one here, so code 2 shows
    // that the bad option is told apart from a finding in the file.
    EXPECT_EQ(tools_test::runTool({"check-announcements", "--section", "0", hy3, tp}).exitCode, 2);
}

#endif
