// Damaged ticket plugins, through the options dialog and the console: choosing
// one gives the refusal message and keeps the plugin chosen before; one saved
// in the settings loads nothing at the next start, silently; one damaged after
// it was chosen draws no ticket, and the panel steps on.
#include "NamedControls.h"
#include "ProgramFixture.h"
#include "preview/PluginHost.h"
#include "windows/mdlIniIoEx.h"

#include <QPlainTextEdit>
#include <sys/stat.h>

using namespace testing_support;

namespace {

// Gives an empty array when the file can't be opened, and SetUp stops the test on that.
QByteArray sample() {
    QFile f(QStringLiteral(FIXTURES_DIR "/../../samples/plugins/full.4SP"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The sample with one line replaced (the line must be there).
QByteArray damaged(const QByteArray& line, const QByteArray& by) {
    QByteArray b = sample();
    const qsizetype at = b.indexOf(line);
    // An empty result marks a missing line. SetUp accepts empty bytes for the "empty" case alone,
    // so a sample edited out of step with this table fails there instead of being tested as an
    // empty file.
    if (at < 0) return {};
    return b.replace(at, line.size(), by);
}

// The label goes into failure traces, and SetUp also compares its text with "empty", so that one
// can't be reworded alone.
struct Damage {
    const char* what;
    QByteArray bytes;
};

// One damage in each part of the file, and files that are no plugin at all.
std::vector<Damage> damages() {
    const QByteArray s = sample();
    // The long name is 41 characters of three UTF-8 bytes each, 123 bytes. The picture needs its
    // explicit length of 16: it contains NULs, and without the length the array would end after
    // the first 8 bytes. The cut keeps 30 bytes counted from the start of the "[barcode]" header,
    // so it ends after the header.
    return {
        {"the signature of a later version", damaged("TICKET-PLUGIN 1", "TICKET-PLUGIN 2")},
        {"[plugin]: a width past the largest", damaged("width = 220", "width = 2200")},
        {"[plugin]: the barcode promised, none there",
         s.left(s.indexOf("[barcode]")) + "[text]\nx = 0\ny = 0\nwidth = 1\nheight = 1\ncontent = 1\n"},
        {"[remarks]: a control character", damaged("社名は集中操作盤", "社名は\x07集中操作盤")},
        {"[companies]: a name too long", damaged("みどり観光バス", QString(41, QChar(0x793E)).toUtf8())},
        {"[ticket]: a colour written #RRGGBB", damaged("background = 0x00F2FAF0", "background = #F2FAF0")},
        {"[text]: an unknown placeholder", damaged("content = 整理券", "content = {tiket}")},
        {"[text]: off the ticket", damaged("x = 76", "x = 200")},
        {"[box]: a fill in words", damaged("fill = 0x00202020", "fill = black")},
        {"[barcode]: letters in the bars", damaged("content = {code}\n\n[text]", "content = ABC\n\n[text]")},
        {"an unknown section", damaged("[ticket]", "[picture]")},
        {"cut inside a section", s.left(s.indexOf("[barcode]") + 30)},
        {"code page 932 and UTF-8 mixed", damaged("整理券\n", "\x90\xAE\x97\x9D\x8C\x94\n")},
        {"empty", QByteArray()},
        {"a picture", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)},
        {"far too large", s + QByteArray(70000, '#')},
    };
}

} // namespace

// Each test starts with the ticket preview switched on and stored, an undamaged plugin at good,
// and bad as a free path for the damaged ones.
class BadPluginFiles : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        control<platform::CheckBox>(opt(), "chkUseSeiriPrev")->setValue(1);
        opt().store();
        good = services->dir.filePath(QStringLiteral("good.4SP"));
        bad = services->dir.filePath(QStringLiteral("bad.4SP"));
        put(good, sample());
        ASSERT_FALSE(sample().isEmpty());
        for (const Damage& d : damages())
            ASSERT_TRUE(!d.bytes.isEmpty() || QByteArrayView(d.what) == "empty") << d.what;
    }
    // Writes a file as an editor would, a second after the one before: the
    // host's cache must see the change by itself.
    void put(const QString& p, const QByteArray& bytes) {
        // Clears whatever stands at the path: remove takes a file, pipe or link (the link itself,
        // not its target), rmdir an empty folder. The call that doesn't fit simply fails.
        QFile::remove(p);
        QDir().rmdir(p);
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
        ASSERT_TRUE(f.setFileTime(edited.addSecs(++edits), QFileDevice::FileModificationTime));
    }
    // A fixed starting point, not the time of each write: the first put asks for edited + 1 s, the
    // second for edited + 2 s, however quickly they follow each other.
    const QDateTime edited = QDateTime::currentDateTime();
    int edits = 0;
    void choose(const QString& p) {
        // The answer has to be queued before the click, which opens the file dialog and takes it
        // from there.
        services->dialogs.fileAnswers.push_back(p);
        control<platform::CommandButton>(opt(), "Command1")->click();
        opt().store();
    }
    // The rows in list order, so that two states of the list can be compared with one ==.
    QStringList properties() {
        QStringList lines;
        for (int i = 0; i < control<platform::ListBox>(opt(), "List1")->count(); ++i)
            lines << control<platform::ListBox>(opt(), "List1")->itemText(i);
        return lines;
    }
    // The preview holds nothing but its background.
    bool previewBlank() {
        // The corner pixel stands for the background, so any single colour counts as blank, and so
        // does an image without pixels.
        const QImage& img = control<platform::PictureBox>(ctl(), "picSeirikenPrev")->image();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != img.pixel(0, 0)) return false;
        return true;
    }
    QString good, bad;
};

TEST_F(BadPluginFiles, ChoosingOneIsRefusedAndThePluginBeforeStays) {
    choose(good);
    ASSERT_EQ(control<platform::TextBox>(opt(), "txtSeiriPlgDir")->text(), good);
    const QStringList before = properties();
    const QString remarks = control<platform::NoteBox>(opt(), "txtPlginComment")->toPlainText();
    // Ten rows prove that the plugin really loaded; otherwise the later comparisons could hold
    // between two empty lists.
    ASSERT_EQ(before.size(), 10);
    auto expectRefusedAndKept = [&](const std::string& what) {
        SCOPED_TRACE(what);
        // Must stay an ASSERT, because the next lines index the first message. It leaves the
        // lambda only, and the loop goes on to the next case.
        ASSERT_EQ(services->messages.shown.size(), 1u);
        EXPECT_EQ(services->messages.shown[0].text,
                  QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"));
        EXPECT_EQ(services->messages.shown[0].title, QStringLiteral("プラグインロードエラー"));
        EXPECT_EQ(services->messages.shown[0].flags, platform::mb::Critical);
        EXPECT_EQ(control<platform::TextBox>(opt(), "txtSeiriPlgDir")->text(), good);
        EXPECT_EQ(properties(), before);
        EXPECT_EQ(control<platform::NoteBox>(opt(), "txtPlginComment")->toPlainText(), remarks);
        // 220 is the width written in the sample, so the preview still has the size of the plugin
        // chosen before.
        EXPECT_EQ(control<platform::PictureBox>(ctl(), "picSeirikenPrev")->size(), QSize(220, 93));
    };
    for (const Damage& d : damages()) {
        put(bad, d.bytes);
        // Cleared for each case, since exactly one message is expected per choice.
        services->messages.shown.clear();
        choose(bad);
        expectRefusedAndKept(d.what);
    }
    // Things that are not files.
    QFile::remove(bad);
    // Each make puts its thing at bad and reports success. Opening a pipe that has no writer
    // blocks and /dev/zero never ends, so a loader that simply opened and read these would hang
    // the test.
    const struct {
        const char* what;
        std::function<bool()> make;
    } things[] = {
        {"a pipe", [&] { return mkfifo(QFile::encodeName(bad).constData(), 0600) == 0; }},
        {"a folder", [&] { return QDir().mkdir(bad); }},
        {"a link to an endless device", [&] { return QFile::link(QStringLiteral("/dev/zero"), bad); }},
        {"a file that is gone", [] { return true; }},
    };
    for (const auto& t : things) {
        // Both removals are needed between cases: the pipe must go before mkdir, the folder before
        // the link, and the link before the case that expects no file.
        QFile::remove(bad);
        QDir().rmdir(bad);
        ASSERT_TRUE(t.make()) << t.what;
        services->messages.shown.clear();
        choose(bad);
        expectRefusedAndKept(t.what);
    }
}

TEST_F(BadPluginFiles, OneSavedInTheSettingsLoadsNothingAtTheNextStart) {
    for (const Damage& d : damages()) {
        SCOPED_TRACE(d.what);
        put(bad, d.bytes);
        control<platform::CheckBox>(opt(), "chkUseSeiriPrev")->setValue(1);
        // Typed straight into the box rather than chosen through the dialog, which would refuse
        // the file and leave the old path to be saved.
        control<platform::TextBox>(opt(), "txtSeiriPlgDir")->setText(bad);
        opt().store();
        program->ini().SaveSettings();
        // The old program is destroyed before the new one is built, and the messages are cleared
        // in between, so those counted below come from the new start alone.
        program.reset();
        services->messages.shown.clear();
        program = std::make_unique<windows::Program>();
        program->start();
        EXPECT_TRUE(services->messages.shown.empty());
        // The path is kept for the user to see and mend; nothing of the file is shown.
        EXPECT_EQ(control<platform::TextBox>(opt(), "txtSeiriPlgDir")->text(), bad);
        EXPECT_EQ(control<platform::ListBox>(opt(), "List1")->count(), 0);
        EXPECT_TRUE(control<platform::NoteBox>(opt(), "txtPlginComment")->toPlainText().isEmpty());
        EXPECT_EQ(control<platform::DropDownList>(ctl(), "Combo1")->count(), 0);
    }
}

TEST_F(BadPluginFiles, OneDamagedAfterItWasChosenDrawsNoTicketAndThePanelStepsOn) {
    writeRoute("3", makeRoute(5));
    choose(good);
    control<platform::CheckBox>(ctl(), "Check4")->setValue(1);
    keypadReset("3", "1");
    // Shows that a ticket was drawn to begin with; without it the blank previews below would prove
    // little.
    ASSERT_FALSE(previewBlank());
    for (const Damage& d : damages()) {
        SCOPED_TRACE(d.what);
        // Overwrites the chosen file in place with no new choice, so the change has to be noticed
        // while stepping.
        put(good, d.bytes);
        services->messages.shown.clear();
        ctl().Command2_Click(1);
        EXPECT_TRUE(previewBlank());
        EXPECT_EQ(stopName(), data().row(data().CurrentRow + 1).Name);
        // Steps back to the first stop, so each damage is met from the same position and over two
        // steps.
        ctl().Command2_Click(0);
        EXPECT_EQ(stopName(), QStringLiteral("停留所1"));
        // Runs queued events first, so that a message shown from one of them is counted too.
        QApplication::processEvents();
        // Said once, with the reason, not at every stop.
        ASSERT_EQ(services->messages.shown.size(), 1u);
        EXPECT_EQ(services->messages.shown[0].title, QStringLiteral("プラグインロードエラー"));
        // Compared with the reason the host gives for the same file, so the test doesn't fix the
        // wording for each damage.
        EXPECT_EQ(services->messages.shown[0].detail, preview::pluginRefusal(good));
    }
    // Mended, it draws again.
    put(good, sample());
    // One step is enough: the restored file is picked up without being chosen again.
    ctl().Command2_Click(1);
    EXPECT_FALSE(previewBlank());
}
