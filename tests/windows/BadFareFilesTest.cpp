// Damaged and hostile fare files, through the real console: the message the
// operator gets for each, and that the panel, the fare table and stepping stay
// with the route shown before.
#include "NamedControls.h"
#include "ProgramFixture.h"
#include "platform/Colors.h"
#include "platform/core/Cp932.h"

#include <QTimer>
#include <functional>
#include <sys/stat.h>

using namespace testing_support;

namespace {

const QString kNoData = QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります...");
const QString kSection =
    QStringLiteral("指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい.");
const QString kAccess = QStringLiteral("パスまたはファイルへのアクセスエラーです。");

QString endsEarly(int count, int complete) {
    return QStringLiteral("運賃データファイルが途中で終わっています（%1件のうち%2件しか読めません）。\r\n  "
                          "解決法：ファイルを作り直して下さい.")
        .arg(count)
        .arg(complete);
}

QByteArray le16(int v) {
    QByteArray b;
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
    return b;
}

// One record with the given name bytes, ticket number r and the usual fares.
QByteArray record(int r, const QByteArray& name) {
    QByteArray b = le16(static_cast<int>(name.size())) + name + le16(r);
    for (int c = 1; c <= 150; ++c)
        b += le16(100 + 10 * (r + c));
    return b;
}

} // namespace

class BadFareFiles : public ProgramTest {
  protected:
    // Route 2 with six stops, shown at stop 4: what every refused file must leave.
    void SetUp() override {
        ProgramTest::SetUp();
        writeRoute("2", makeRoute(6));
        keypadReset("2", "4");
        ASSERT_TRUE(services->messages.shown.empty());
    }
    int fare(int row, int c) { return 100 + 10 * (row + c); }
    bool nameLit() {
        const QImage& area = control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->displayArea();
        const QRgb back = platform::toRgb(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->BackColor());
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                if (area.pixel(x, y) != back) return true;
        return false;
    }
    // Resets to route 30 (whose file is 'bytes') and checks the one message and
    // the count kept; then that the panel still shows stop 4 of route 2 and the
    // next step goes on to its stop 5.
    void expectRefused(const QByteArray& bytes, const QString& message, int rowCount,
                       const std::string& what) {
        SCOPED_TRACE(what);
        writeFile("30.hy3", bytes);
        refusedBy([&] { keypadReset("30", "1"); }, message, rowCount);
    }
    void refusedBy(const std::function<void()>& reset, const QString& message, int rowCount) {
        services->messages.shown.clear();
        reset();
        ASSERT_EQ(messageTexts(), std::vector<QString>{message});
        EXPECT_EQ(services->messages.shown[0].title, QStringLiteral("ミルタスDad4"));
        EXPECT_EQ(services->messages.shown[0].flags, platform::mb::OkOnly);
        EXPECT_EQ(data().RowCount, rowCount);
        EXPECT_EQ(data().loadedRows(), 6);
        EXPECT_EQ(data().CurrentRow, 3);
        EXPECT_EQ(stopName(), QStringLiteral("停留所4"));
        EXPECT_EQ(cell(30), QString::number(fare(4, 30)));
        EXPECT_EQ(data().row(6).Name, QStringLiteral("停留所6"));
        EXPECT_EQ(data().row(7).Name, QString());
        EXPECT_TRUE(control<platform::CommandButton>(ctl(), "Command2_1")->isEnabled());
        // The route on screen goes on; a later step puts the position back.
        ctl().Command2_Click(1);
        EXPECT_EQ(stopName(), QStringLiteral("停留所5"));
        EXPECT_EQ(cell(30), QString::number(fare(5, 30)));
        ctl().Command2_Click(0);
        EXPECT_EQ(stopName(), QStringLiteral("停留所4"));
    }
};

TEST_F(BadFareFiles, CutAtEveryFieldBoundaryAndInsideEveryField) {
    const std::vector<model::FareRow> rows = makeRoute(3);
    const QByteArray whole = model::Hy3Format::write(rows);
    // Every place a field starts, and one byte into it, with the records the
    // cut leaves complete before it.
    std::vector<std::pair<qsizetype, int>> cuts = {{0, 0}, {1, 0}};
    qsizetype at = 2;
    for (int r = 0; r < 3; ++r) {
        const qsizetype nameBytes = platform::Cp932::encode(rows[static_cast<size_t>(r)].Name).size();
        std::vector<qsizetype> fields = {2, nameBytes, 2};
        fields.insert(fields.end(), 150, 2);
        for (qsizetype size : fields) {
            cuts.push_back({at, r});
            if (size > 1) cuts.push_back({at + 1, r});
            at += size;
        }
    }
    ASSERT_EQ(at, whole.size());
    for (const auto& [length, complete] : cuts) {
        const QByteArray cut = whole.left(length);
        if (length < 2)
            expectRefused(cut, kNoData, 0, "cut at " + std::to_string(length));
        else
            expectRefused(cut, endsEarly(3, complete), 3, "cut at " + std::to_string(length));
        if (HasFatalFailure()) return;
    }
    // The whole file is taken.
    writeFile("30.hy3", whole);
    services->messages.shown.clear();
    keypadReset("30", "1");
    EXPECT_TRUE(services->messages.shown.empty());
    EXPECT_EQ(stopName(), QStringLiteral("停留所1"));
}

TEST_F(BadFareFiles, CountsThatCannotBeARoute) {
    const QByteArray threeRecords = record(1, "A") + record(2, "B") + record(3, "C");
    struct Case {
        const char* what;
        int count;
        QString message;
    } cases[] = {
        {"no stops", 0, kNoData},
        {"minus one", -1, kSection},
        {"the smallest count", -32768, QStringLiteral("オーバーフローしました。")},
        {"the largest count", 32767, QStringLiteral("インデックスが有効範囲にありません。")},
        {"one stop: no stop after the first", 1, kSection},
        {"302: one more than the table holds", 302, QStringLiteral("インデックスが有効範囲にありません。")},
        {"more records claimed than there are", 4, endsEarly(4, 3)},
    };
    for (const Case& c : cases)
        expectRefused(le16(c.count) + threeRecords, c.message, c.count, c.what);
}

TEST_F(BadFareFiles, NameLengthsPointingPastTheEnd) {
    const QByteArray first = record(1, "A");
    struct Case {
        const char* what;
        QByteArray bytes;
        int complete;
    } cases[] = {
        {"the first name 65535 bytes long", le16(2) + le16(0xFFFF) + QByteArray("A"), 0},
        {"the first name one byte past the end", le16(2) + le16(400) + QByteArray(399, 'A'), 0},
        // The second record's length says more than the file has after it.
        {"the second name past the end", le16(2) + first + le16(0x8000) + QByteArray(300, 'B'), 1},
        {"a length with no name after it", le16(2) + first + le16(5), 1},
    };
    for (const Case& c : cases)
        expectRefused(c.bytes, endsEarly(2, c.complete), 2, c.what);
}

TEST_F(BadFareFiles, ThingsThatAreNotFilesAreNotRead) {
    // A pipe would wait for a writer for ever; a device never ends; a folder
    // has no bytes. None of them is opened, and the console says so at once.
    const QString fifo = fareDir + QStringLiteral("/31.hy3");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), fareDir + QStringLiteral("/32.hy3")));
    ASSERT_TRUE(QDir().mkpath(fareDir + QStringLiteral("/33.hy3")));
    // A link that leads nowhere is a missing file.
    ASSERT_TRUE(QFile::link(fareDir + QStringLiteral("/gone.hy3"), fareDir + QStringLiteral("/34.hy3")));
    struct Case {
        const char* route;
        QString message;
    } cases[] = {
        {"31", kAccess},
        {"32", kAccess},
        {"33", kAccess},
        {"34", QStringLiteral("指定した系統のデータがありません...")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        // What was kept of the count before: nothing of these files is read.
        const int rowCount = data().RowCount;
        refusedBy([&] { keypadReset(c.route, "1"); }, c.message, rowCount);
    }
}

TEST_F(BadFareFiles, NameBytesThatAreNotCodePage932AreShownAsTheyDecode) {
    // Such a file is accepted: each stop shows its name as the code page
    // decodes it (a replacement character where a pair is broken), and the
    // route steps as any other.
    struct Case {
        const char* what;
        QByteArray name;
    } cases[] = {
        {"a lead byte without its trail byte", QByteArray("\x82\x20\x82\xA0", 4)},
        {"a lead byte at the very end", QByteArray("\x96\x7B\x92\xAC\x82", 5)},
        {"bytes no code page has", QByteArray("\xFD\xFE\xFF\x80\xA0", 5)},
        {"an unassigned pair", QByteArray("\x85\x40\x85\x41", 4)},
        {"control characters and a NUL", QByteArray("\x01\x1B[2J\x00\x07", 7)},
        {"UTF-8 text", QByteArray("\xE6\x9C\xAC\xE7\x94\xBA\xE4\xB8\x89\xE4\xB8\x81\xE7\x9B\xAE", 15)},
        {"only blanks", QByteArray("      ")},
        {"a long broken name that scrolls", QByteArray(40, '\x82')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("40.hy3", le16(3) + record(1, "A") + record(2, c.name) + record(3, "C"));
        services->messages.shown.clear();
        keypadReset("40", "1");
        EXPECT_TRUE(services->messages.shown.empty());
        EXPECT_EQ(stopName(), QStringLiteral("A"));
        QString shown, fareShown;
        bool lit = false;
        auto look = [&] {
            shown = stopName();
            fareShown = cell(30);
            lit = nameLit();
        };
        // A name too long for the display scrolls until the next name: it is
        // looked at from inside the scroll, and the step to stop 3 ends it.
        const bool scrolls = platform::Cp932::encode(platform::Cp932::decode(c.name)).size() > 16;
        std::function<void()> poll = [&] {
            if (!control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->isScrolling()) {
                QTimer::singleShot(1, &ctl(), poll);
                return;
            }
            look();
            ctl().Command2_Click(1);
        };
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout,
                         [this] { control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->stopScrolling(); });
        if (scrolls) {
            watchdog.start(10000);
            QTimer::singleShot(0, &ctl(), poll);
        }
        ctl().Command2_Click(1);
        if (!scrolls) {
            look();
            ctl().Command2_Click(1);
        }
        EXPECT_TRUE(watchdog.isActive() || !scrolls) << "the scroll never ended";
        const QString decoded = platform::Cp932::decode(c.name);
        EXPECT_EQ(shown, decoded);
        EXPECT_EQ(data().row(2).Name, decoded);
        EXPECT_EQ(fareShown, QString::number(fare(2, 30)));
        // Something is drawn for every name with a visible character.
        EXPECT_EQ(lit, !decoded.trimmed().isEmpty());
        EXPECT_EQ(stopName(), QStringLiteral("C"));
        EXPECT_FALSE(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->isScrolling());
    }
}
