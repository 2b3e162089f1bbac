// The settings file through the real windows: what a start without a file
// writes, where every control lands in the file, what a load restores and
// where a refused value stops it, and that a failed save keeps the old file.
#include "FileSizeLimit.h"
#include "NamedControls.h"
#include "ProgramFixture.h"
#include "model/OptionValues.h"
#include "model/SettingsFile.h"
#include "platform/core/Cp932.h"
#include "windows/mdlIniIoEx.h"

#include <QGuiApplication>
#include <QScreen>

using namespace testing_support;

namespace {

// Spaces in the text are skipped by fromHex, so the expected bytes can be grouped by field: "0100
// 41" gives the three bytes 01 00 41.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text));
}

// Lowest byte first, the order the file uses: 495, which is 0x1EF, becomes EF 01 00 00. A negative
// coordinate cast to uint32_t comes out in two's complement.
QByteArray le32(uint32_t v) {
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    return b;
}

} // namespace

// Holds one set of fake services per test and starts any number of programs on it, one after the
// other. The settings file in the services' folder carries state from one start to the next, so a
// test saves, or puts a file of its own, and then calls start() again to see what a load makes of
// it.
class Settings : public ::testing::Test {
  public:
    void SetUp() override { services = std::make_unique<TestServices>(); }
    // The program goes first, because it was started on these services and must not outlive them.
    void TearDown() override {
        program.reset();
        services.reset();
    }
    // A start as the program makes it: the settings file is read at its end.
    void start() {
        // The old program must be gone before the new one is built. The assignment below would
        // otherwise construct the second while the first is still alive, and destroy the first
        // only afterwards.
        program.reset();
        program = std::make_unique<windows::Program>();
        program->onEnd = [this] { ++ended; };
        program->start();
    }
    // What the dialog shows is confirmed (its "OK" writes it back) before the save.
    void save() {
        // Without this a control changed by a test would not reach the options, since SaveSettings
        // writes what the program holds and not what the dialog shows. A dialog that is not loaded
        // has nothing to confirm and is not asked for here.
        if (program->frmOptionLoaded()) program->frmOption()->store();
        program->ini().SaveSettings();
    }
    // Must stay the name the program itself uses in its folder; put() and file() reach the
    // settings through it, and the kept copy of a refused file is this path with ".damaged" after
    // it.
    QString path() const { return services->dir.path() + QStringLiteral("/MFD-3010.in4"); }
    // A missing or unreadable file gives an empty array, the same as an empty file, so a test that
    // depends on the difference has to ask QFile::exists.
    QByteArray file() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces the whole file. The QFile closes at the end of the function, so the bytes are
    // written out before a start() that follows. A failed ASSERT leaves only this function; the
    // calling test goes on.
    void put(const QByteArray& bytes) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // What a first start saves, with the file removed again.
    model::SettingsRecords firstStart() {
        // Gives tests a complete set of valid records. They change a few fields, encode the result
        // and put() it, so that whatever the load then does comes from those fields alone.
        start();
        // The start leaves no file behind when it finds none, so there is nothing to decode until
        // a save.
        save();
        const model::SettingsRecords r = model::decode(file());
        QFile::remove(path());
        // No program is left running when the caller puts its own file; the next start() reads
        // that file afresh.
        program.reset();
        return r;
    }
    // The list of boxes grows over all starts of one test, because start() keeps the services. A
    // test that counts boxes after a later start clears the list first.
    QStringList messages() const {
        QStringList t;
        for (const auto& m : services->messages.shown)
            t << m.text;
        return t;
    }

    // These three references belong to the current program and dangle after the next start(), so
    // fetch them again after each start.
    windows::Form1& panel() { return *program->form1(); }
    windows::frmCtl& ctl() { return *program->frmCtl(); }
    windows::frmOption& opt() { return *program->frmOption(); }

    // Declared before the program on purpose: members are destroyed in reverse order, so the
    // program also goes first if TearDown has not run.
    std::unique_ptr<TestServices> services;
    std::unique_ptr<windows::Program> program;
    int ended = 0;
};

// The wiring of a first start: the file holds the model's first-start options
// (their bytes are the codec's rule, tested in the model), the day of the start
// as the fixed date, and the console's and panel's state as start-up left it.
TEST_F(Settings, AFirstStartQuitWithNothingChangedWritesTheFirstStartOptions) {
    start();
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_TRUE(services->messages.shown.empty());
    // Start-up places the console according to the screen, so its position is taken from the
    // window here and not written as a fixed number below.
    const QPoint console = ctl().pos();
    save();
    const QByteArray f = file();
    // 438 is the sum of the parts checked below: 158 bytes of options, 14 of console state, 8 of
    // console position, 8 of panel position, 68 of colours, 2 of cell count and 180 of cells. An
    // ASSERT, because every slice below relies on these offsets.
    ASSERT_EQ(f.size(), 438);
    model::SettingsRecords first;
    // Only the options are filled in; the other records keep their defaults and need not match the
    // windows. That is why just the first 158 bytes are compared with this encoding.
    model::putOptions(model::firstStartOptions(QDate(2026, 12, 20)), first);
    const QByteArray options = model::encode(first);
    EXPECT_EQ(f.left(158).toHex(' ').toStdString(), options.left(158).toHex(' ').toStdString());
    // A text is a two-byte length followed by its bytes: 0A00 says 10, then come the ten
    // characters of 2026/12/20. Together they fill bytes 146 to 157, the end of the options.
    EXPECT_EQ(f.mid(146, 12), hex("0A00 323032362F31322F3230"));
    // The console: the keypad frame is the one behind, the bars at 1 and 0,
    // no late-night fare, the preview closed, the console where start-up put it.
    EXPECT_EQ(f.mid(158, 14).toHex(' ').toStdString(),
              hex("0100 01000000 00000000 0000 0000").toHex(' ').toStdString());
    // Positions are stored as pixels times 15, in four bytes each, x before y. A console at x =
    // 200 is stored as 3000.
    EXPECT_EQ(f.mid(172, 8),
              le32(static_cast<uint32_t>(console.x() * 15)) + le32(static_cast<uint32_t>(console.y() * 15)));
    // The panel at the top-left corner, no custom colours, 30 cells of format 0.
    EXPECT_EQ(f.mid(180, 8 + 68), QByteArray(76, '\0'));
    EXPECT_EQ(f.mid(256, 2), hex("1E00"));
    // Thirty cells of three two-byte numbers each: 30 * 3 * 2 = 180 bytes, up to the end of the
    // file.
    EXPECT_EQ(f.mid(258), QByteArray(180, '\0'));
}

// Each control changed on its own moves exactly its own bytes of the file.
TEST_F(Settings, EveryControlWritesItsOwnPlaceInTheFile) {
    start();
    save();
    const QByteArray base = file();
    // Everything behind the options has a fixed length, 280 bytes, so its start is counted from
    // the end. In this base file that is 438 - 280 = 158. The rows for console, panel and cells
    // use offsets from here.
    const qsizetype tail = base.size() - 280;
    // The rows below start programs of their own; of this one just the saved bytes are needed.
    program.reset();

    using P = windows::Program;
    // One row: the change to make, and the place in the base file where its bytes are swapped.
    // Offsets count in the unchanged file, so a row stays right even when its new value is longer
    // than the old one.
    struct Case {
        const char* what;
        std::function<void(P&)> change;
        // The length that is cut out of the base file, not the length of the new bytes. An empty
        // text takes 2 bytes, 0000, and with "A" in it becomes 0100 41, which is 3 bytes.
        qsizetype at, oldLength;
        const char* bytes;
    };
    auto o = [](P& p) -> windows::frmOption& { return *p.frmOption(); };
    // One ASCII letter is enough: it changes the length field and adds one byte, so a text written
    // to the wrong field shows up at once.
    auto text = [](windows::TextBox* t) { t->setText(QStringLiteral("A")); };
    // Option buttons store one two-byte flag per button, FFFF for the chosen one and 0000 for the
    // rest, so choosing one rewrites its whole group. The colour 0x112233 is stored as 33 22 11
    // 00. Positions are multiplied by 15: console x 33 gives 495, or EF010000. Cells begin at tail
    // + 100 with 6 bytes each, so cell 30 is at 29 * 6 = 174 from there, with shift at +0, zero
    // mode at +2 and fill at +4.
    const Case cases[] = {
        {"Text2(0)", [&](P& p) { text(control<platform::TextBox>(o(p), "Text2_0")); }, 0, 2, "0100 41"},
        {"Text2(1)", [&](P& p) { text(control<platform::TextBox>(o(p), "Text2_1")); }, 2, 2, "0100 41"},
        {"Check1", [&](P& p) { control<platform::CheckBox>(o(p), "Check1")->setValue(0); }, 4, 2, "0000"},
        {"Command5(0)",
         [&](P& p) { control<platform::CommandButton>(o(p), "Command5_0")->setFaceColor(0x112233); }, 6, 4,
         "33221100"},
        {"Command5(1)",
         [&](P& p) { control<platform::CommandButton>(o(p), "Command5_1")->setFaceColor(0x112233); }, 10, 4,
         "33221100"},
        {"Command5(2)",
         [&](P& p) { control<platform::CommandButton>(o(p), "Command5_2")->setFaceColor(0x112233); }, 14, 4,
         "33221100"},
        {"Combo2", [&](P& p) { control<platform::DropDownList>(o(p), "Combo2")->setListIndex(5); }, 18, 2,
         "0500"},
        {"Check2", [&](P& p) { control<platform::CheckBox>(o(p), "Check2")->setValue(1); }, 20, 2, "0100"},
        {"Option3(1)", [&](P& p) { control<platform::OptionButton>(o(p), "Option3_1")->setValue(true); }, 22,
         4, "0000 FFFF"},
        {"Option3(6)", [&](P& p) { control<platform::OptionButton>(o(p), "Option3_6")->setValue(true); }, 26,
         4, "0000 FFFF"},
        {"Option3(2)", [&](P& p) { control<platform::OptionButton>(o(p), "Option3_2")->setValue(true); }, 30,
         4, "0000 FFFF"},
        {"Option3(5)", [&](P& p) { control<platform::OptionButton>(o(p), "Option3_5")->setValue(true); }, 34,
         4, "0000 FFFF"},
        {"txtSelectPanel(0)", [&](P& p) { text(control<platform::TextBox>(o(p), "txtSelectPanel_0")); }, 38,
         2, "0100 41"},
        {"txtSelectPanel(1)", [&](P& p) { text(control<platform::TextBox>(o(p), "txtSelectPanel_1")); }, 40,
         2, "0100 41"},
        {"txtSelectPanel(2)", [&](P& p) { text(control<platform::TextBox>(o(p), "txtSelectPanel_2")); }, 42,
         2, "0100 41"},
        {"Command8(0)",
         [&](P& p) { control<platform::CommandButton>(o(p), "Command8_0")->setFaceColor(0x112233); }, 44, 4,
         "33221100"},
        {"Command8(1)",
         [&](P& p) { control<platform::CommandButton>(o(p), "Command8_1")->setFaceColor(0x112233); }, 48, 4,
         "33221100"},
        {"Command8(2)",
         [&](P& p) { control<platform::CommandButton>(o(p), "Command8_2")->setFaceColor(0x112233); }, 52, 4,
         "33221100"},
        {"Check3(0)", [&](P& p) { control<platform::CheckBox>(o(p), "Check3_0")->setValue(1); }, 56, 2,
         "0100"},
        {"Combo4(0)", [&](P& p) { control<platform::DropDownList>(o(p), "Combo4_0")->setListIndex(3); }, 58,
         2, "0300"},
        {"Check3(4)", [&](P& p) { control<platform::CheckBox>(o(p), "Check3_4")->setValue(1); }, 60, 2,
         "0100"},
        {"Check3(1)", [&](P& p) { control<platform::CheckBox>(o(p), "Check3_1")->setValue(1); }, 62, 2,
         "0100"},
        {"Combo4(1)", [&](P& p) { control<platform::DropDownList>(o(p), "Combo4_1")->setListIndex(3); }, 64,
         2, "0300"},
        {"Check3(2)", [&](P& p) { control<platform::CheckBox>(o(p), "Check3_2")->setValue(1); }, 66, 2,
         "0100"},
        {"Combo4(2)", [&](P& p) { control<platform::DropDownList>(o(p), "Combo4_2")->setListIndex(3); }, 68,
         2, "0300"},
        {"Check3(3)", [&](P& p) { control<platform::CheckBox>(o(p), "Check3_3")->setValue(1); }, 70, 2,
         "0100"},
        {"Combo4(4)", [&](P& p) { control<platform::DropDownList>(o(p), "Combo4_4")->setListIndex(99); }, 72,
         2, "6300"},
        {"Combo4(3)", [&](P& p) { control<platform::DropDownList>(o(p), "Combo4_3")->setListIndex(3); }, 74,
         2, "0300"},
        {"Command9(0)",
         [&](P& p) { control<platform::CommandButton>(o(p), "Command9_0")->setFaceColor(0x112233); }, 76, 4,
         "33221100"},
        {"Command9(1)",
         [&](P& p) { control<platform::CommandButton>(o(p), "Command9_1")->setFaceColor(0x112233); }, 80, 4,
         "33221100"},
        {"Combo3", [&](P& p) { control<platform::DropDownList>(o(p), "Combo3")->setListIndex(2); }, 84, 2,
         "0200"},
        {"Check4", [&](P& p) { control<platform::CheckBox>(o(p), "Check4")->setValue(1); }, 86, 2, "0100"},
        {"Combo6", [&](P& p) { control<platform::DropDownList>(o(p), "Combo6")->setListIndex(1); }, 88, 2,
         "0100"},
        {"Command9(2)",
         [&](P& p) { control<platform::CommandButton>(o(p), "Command9_2")->setFaceColor(0x112233); }, 90, 4,
         "33221100"},
        {"Combo5", [&](P& p) { control<platform::DropDownList>(o(p), "Combo5")->setListIndex(3); }, 94, 2,
         "0300"},
        {"Check5", [&](P& p) { control<platform::CheckBox>(o(p), "Check5")->setValue(1); }, 96, 2, "0100"},
        {"txtSelectSound(0)", [&](P& p) { text(control<platform::TextBox>(o(p), "txtSelectSound_0")); }, 98,
         2, "0100 41"},
        {"txtSelectSound(1)", [&](P& p) { text(control<platform::TextBox>(o(p), "txtSelectSound_1")); }, 100,
         2, "0100 41"},
        {"Option2(1)", [&](P& p) { control<platform::OptionButton>(o(p), "Option2_1")->setValue(true); }, 102,
         4, "0000 FFFF"},
        {"Option6(0)", [&](P& p) { control<platform::OptionButton>(o(p), "Option6_0")->setValue(true); }, 106,
         4, "FFFF 0000"},
        {"txtSelectSound(7)", [&](P& p) { text(control<platform::TextBox>(o(p), "txtSelectSound_7")); }, 110,
         2, "0100 41"},
        {"Combo1", [&](P& p) { control<platform::DropDownList>(o(p), "Combo1")->setListIndex(9); }, 112, 2,
         "0900"},
        {"txtSelectSound(8)", [&](P& p) { text(control<platform::TextBox>(o(p), "txtSelectSound_8")); }, 114,
         2, "0100 41"},
        {"txtSelectSound(9)", [&](P& p) { text(control<platform::TextBox>(o(p), "txtSelectSound_9")); }, 116,
         2, "0100 41"},
        {"txtSelectSound(10)", [&](P& p) { text(control<platform::TextBox>(o(p), "txtSelectSound_10")); },
         118, 2, "0100 41"},
        {"Option2(3)", [&](P& p) { control<platform::OptionButton>(o(p), "Option2_3")->setValue(true); }, 120,
         4, "0000 FFFF"},
        {"Option7(1)", [&](P& p) { control<platform::OptionButton>(o(p), "Option7_1")->setValue(true); }, 124,
         4, "0000 FFFF"},
        {"txtSelectSound(3)", [&](P& p) { text(control<platform::TextBox>(o(p), "txtSelectSound_3")); }, 128,
         2, "0100 41"},
        {"txtSelectSound(4)", [&](P& p) { text(control<platform::TextBox>(o(p), "txtSelectSound_4")); }, 130,
         2, "0100 41"},
        {"txtSelectSound(5)", [&](P& p) { text(control<platform::TextBox>(o(p), "txtSelectSound_5")); }, 132,
         2, "0100 41"},
        {"txtSelectSound(6)", [&](P& p) { text(control<platform::TextBox>(o(p), "txtSelectSound_6")); }, 134,
         2, "0100 41"},
        {"chkUseSeiriPrev", [&](P& p) { control<platform::CheckBox>(o(p), "chkUseSeiriPrev")->setValue(1); },
         136, 2, "0100"},
        {"txtSeiriPlgDir", [&](P& p) { text(control<platform::TextBox>(o(p), "txtSeiriPlgDir")); }, 138, 2,
         "0100 41"},
        {"Option4(1)", [&](P& p) { control<platform::OptionButton>(o(p), "Option4_1")->setValue(true); }, 140,
         6, "0000 FFFF 0000"},
        {"Option4(2)", [&](P& p) { control<platform::OptionButton>(o(p), "Option4_2")->setValue(true); }, 140,
         6, "0000 0000 FFFF"},
        {"Label10", [&](P& p) { control<platform::Label>(o(p), "Label10")->setText("1999/12/31"); }, 146, 12,
         "0A00 313939392F31322F3331"},
        {"keypad to the front", [](P& p) { p.frmCtl()->Frame1_DblClick(0); }, tail, 2, "0000"},
        {"scroll speed", [](P& p) { control<platform::HScrollBar>(*p.frmCtl(), "HScroll1_0")->setValue(40); },
         tail + 2, 4, "28000000"},
        {"scroll interval",
         [](P& p) { control<platform::HScrollBar>(*p.frmCtl(), "HScroll1_1")->setValue(2500); }, tail + 6, 4,
         "C4090000"},
        {"late-night fare", [](P& p) { control<platform::CheckBox>(*p.frmCtl(), "Check2")->setValue(1); },
         tail + 10, 2, "0100"},
        {"preview open", [](P& p) { control<platform::CheckBox>(*p.frmCtl(), "Check4")->setValue(1); },
         tail + 12, 2, "0100"},
        {"console", [](P& p) { p.frmCtl()->move(33, 44); }, tail + 14, 8, "EF010000 94020000"},
        {"panel", [](P& p) { p.form1()->move(7, 9); }, tail + 22, 8, "69000000 87000000"},
        {"custom colour 17", [](P& p) { p.ini().custColors()[16] = 0xABCDEF; }, tail + 30 + 64, 4,
         "EFCDAB00"},
        {"cell 30 shift", [](P& p) { control<elements::M_Degit>(*p.form1(), "Degit_30")->setShift(1); },
         tail + 100 + 174, 2, "0100"},
        {"cell 30 zero mode",
         [](P& p) { control<elements::M_Degit>(*p.form1(), "Degit_30")->setZeroMode(2); }, tail + 100 + 176,
         2, "0200"},
        {"cell 1 fill", [](P& p) { control<elements::M_Degit>(*p.form1(), "Degit_1")->setFillZero(3); },
         tail + 100 + 4, 2, "0300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the start would load the previous row's change, and two changes would be
        // compared with a base that has neither.
        QFile::remove(path());
        start();
        c.change(*program);
        save();
        // The base file with one piece replaced. For "Text2(0)" that is nothing before offset 0,
        // the three new bytes, then the base from offset 2, 439 bytes in all. Comparing the whole
        // file also shows that no other field moved with the control.
        const QByteArray expected = base.left(c.at) + hex(c.bytes) + base.mid(c.at + c.oldLength);
        // Compared as hex text so that a failure prints readable bytes; two files of 438 raw bytes
        // would be hard to tell apart.
        EXPECT_EQ(file().toHex(' ').toStdString(), expected.toHex(' ').toStdString());
    }
}

// Moves the controls away from their first-start values, saves, loads in a new program and saves
// again. The second file must equal the first, so a field that is lost or swapped on the way in
// shows up even where no line below names it.
TEST_F(Settings, SavingAndLoadingGivesBackEveryControlWindowAndCellFormat) {
    start();
    windows::frmOption& o = opt();
    control<platform::TextBox>(o, "Text2_0")->setText(QStringLiteral("/路線/運賃データ①"));
    control<platform::TextBox>(o, "Text2_1")->setText(QStringLiteral("/data/tp"));
    control<platform::CheckBox>(o, "Check1")->setValue(0);
    for (size_t i = 0; i < 3; ++i) {
        // The three colours differ within a group, so buttons restored in the wrong order are
        // noticed. The last button of Command9 gets 3 * 0x030303 = 0x090909, which is checked by
        // hand after the load.
        control<platform::CommandButton>(o, "Command5", i)
            ->setFaceColor(0x010101u * static_cast<uint32_t>(i + 1));
        control<platform::CommandButton>(o, "Command8", i)
            ->setFaceColor(0x020202u * static_cast<uint32_t>(i + 1));
        control<platform::CommandButton>(o, "Command9", i)
            ->setFaceColor(0x030303u * static_cast<uint32_t>(i + 1));
        control<platform::TextBox>(o, "txtSelectPanel", i)->setText(QStringLiteral("/p/%1.bmp").arg(i));
    }
    control<platform::DropDownList>(o, "Combo2")->setListIndex(7);
    control<platform::CheckBox>(o, "Check2")->setValue(1);
    // These three buttons sit in different pairs, although they share a name, so choosing one does
    // not clear the others. Their flags are at bytes 22, 26 and 34 of a first-start file.
    control<platform::OptionButton>(o, "Option3_1")->setValue(true);
    control<platform::OptionButton>(o, "Option3_6")->setValue(true);
    control<platform::OptionButton>(o, "Option3_5")->setValue(true);
    for (size_t i = 0; i < 5; ++i) {
        control<platform::CheckBox>(o, "Check3", i)->setValue(1);
        // A different entry for each list: 4, 9, 14, 19 and 24. The last one is looked up again
        // after the load.
        control<platform::DropDownList>(o, "Combo4", i)->setListIndex(static_cast<int>(4 + 5 * i));
    }
    control<platform::DropDownList>(o, "Combo3")->setListIndex(4);
    control<platform::CheckBox>(o, "Check4")->setValue(1);
    control<platform::DropDownList>(o, "Combo6")->setListIndex(2);
    control<platform::DropDownList>(o, "Combo5")->setListIndex(3);
    control<platform::CheckBox>(o, "Check5")->setValue(1);
    // The indices have a gap: the table of places above has no box 2. A missing box is therefore
    // passed over, where control() would be the wrong call.
    for (size_t i = 0; i < 11; ++i)
        if (auto* box = controlIfAny<platform::TextBox>(o, "txtSelectSound", i))
            box->setText(QStringLiteral("/s/音%1.wav").arg(i));
    control<platform::OptionButton>(o, "Option2_1")->setValue(true);
    control<platform::OptionButton>(o, "Option6_0")->setValue(true);
    control<platform::DropDownList>(o, "Combo1")->setListIndex(77);
    control<platform::OptionButton>(o, "Option2_3")->setValue(true);
    control<platform::OptionButton>(o, "Option7_1")->setValue(true);
    control<platform::CheckBox>(o, "chkUseSeiriPrev")->setValue(1);
    control<platform::TextBox>(o, "txtSeiriPlgDir")->setText(QStringLiteral("/plg/券.4SP"));
    control<platform::OptionButton>(o, "Option4_2")->setValue(true);
    control<platform::Label>(o, "Label10")->setText(QStringLiteral("2001/02/03"));
    control<platform::HScrollBar>(ctl(), "HScroll1_0")->setValue(123);
    control<platform::HScrollBar>(ctl(), "HScroll1_1")->setValue(2345);
    control<platform::CheckBox>(ctl(), "Check2")->setValue(1);
    control<platform::CheckBox>(ctl(), "Check4")->setValue(1);
    // Sends frame 0 behind, so frame 1 is expected in front after the load.
    ctl().Frame1_DblClick(0);
    ctl().move(200, 150);
    panel().move(30, 40);
    program->ini().custColors()[5] = 0x00ABCDEF;
    // Only cell 7 gets a format; its neighbour, cell 8, is checked for 0 after the load, so that a
    // shift by one cell is noticed.
    control<elements::M_Degit>(panel(), "Degit_7")->setShift(1);
    control<elements::M_Degit>(panel(), "Degit_7")->setZeroMode(2);
    control<elements::M_Degit>(panel(), "Degit_7")->setFillZero(3);
    save();
    const QByteArray first = file();

    // From here on the reference o is dead, together with the first program, and the checks fetch
    // the dialog through opt().
    start();
    // A refused value shows a box and stops the load, which would leave later controls at their
    // defaults. An empty list means the load ran to its end.
    EXPECT_TRUE(services->messages.shown.empty()) << messages().join("|").toStdString();
    // A few by hand; the saved file again, byte for byte, covers the rest.
    EXPECT_EQ(control<platform::TextBox>(opt(), "Text2_0")->text(), QStringLiteral("/路線/運賃データ①"));
    EXPECT_EQ(control<platform::DropDownList>(opt(), "Combo4_4")->listIndex(), 24);
    EXPECT_TRUE(control<platform::OptionButton>(opt(), "Option4_2")->value());
    EXPECT_EQ(control<platform::CommandButton>(opt(), "Command9_2")->faceColor(), 0x090909u);
    EXPECT_EQ(control<platform::HScrollBar>(ctl(), "HScroll1_1")->value(), 2345);
    EXPECT_EQ(ctl().frontEntryFrame(), 1);
    EXPECT_EQ(ctl().pos(), QPoint(200, 150));
    EXPECT_EQ(panel().pos(), QPoint(30, 40));
    EXPECT_EQ(control<elements::M_Degit>(panel(), "Degit_7")->FillZero(), 3);
    EXPECT_EQ(control<elements::M_Degit>(panel(), "Degit_8")->FillZero(), 0);
    EXPECT_EQ(program->ini().custColors()[5], 0x00ABCDEFu);
    save();
    EXPECT_EQ(file().toHex(' ').toStdString(), first.toHex(' ').toStdString());
}

TEST_F(Settings, AJapaneseFolderNameTakesTwoBytesACharacterAndComesBack) {
    start();
    // The four characters after the second slash are in CP932, but 髙 and ① are missing from plain
    // Shift_JIS, and ～ is mapped differently there, so a near-miss codec fails on this name.
    const QString folder = QStringLiteral("/運賃/髙島～①");
    control<platform::TextBox>(opt(), "Text2_0")->setText(folder);
    opt().store();
    save();
    const QByteArray f = file();
    // Five kanji and signs would not add up to this alone: two slashes take one byte each and the
    // six other characters two each, 2 + 12 = 14. The length field, 0E00, counts bytes, not
    // characters.
    EXPECT_EQ(f.size(), 438 + 14);
    EXPECT_EQ(f.left(2), hex("0E00"));
    EXPECT_EQ(f.mid(2, 14), platform::Cp932::encode(folder));
    start();
    EXPECT_EQ(control<platform::TextBox>(opt(), "Text2_0")->text(), folder);
    // The closing slash is added when the option is read as a folder. The text box and the file
    // keep the name as it was typed.
    EXPECT_EQ(program->options().fareFolder(), folder + QStringLiteral("/"));
}

TEST_F(Settings, SavingOverALongerFileLeavesNoTrailingBytes) {
    start();
    // Put after the start, so the load does not see these bytes. A save that wrote over them in
    // place without cutting the file would leave 5000 - 438 = 4562 of them at the end.
    put(QByteArray(5000, 'Z'));
    save();
    EXPECT_EQ(file().size(), 438);
    EXPECT_EQ(model::decode(file()).seiriken.TicketFixedDate, QStringLiteral("2026/12/20"));
}

TEST_F(Settings, AFailedSaveKeepsThePreviousFileAndSaysSo) {
    start();
    save();
    const QByteArray before = file();
    control<platform::TextBox>(opt(), "Text2_0")->setText(QString(400, QChar(u'x')));
    // 400 more characters make the file 838 bytes long, far past the limit of 100 set below, so
    // the write breaks off partway.
    opt().store();
    {
        // The limit ends with this block, so it covers the save alone and not the checks that
        // follow.
        FileSizeLimit limit(100);
        save();
    }
    // The old bytes survive because the new settings must not take the file's place until they are
    // complete.
    EXPECT_EQ(file(), before);
    ASSERT_EQ(services->messages.shown.size(), 1u);
    const platform::MessageRequest& m = services->messages.shown[0];
    EXPECT_EQ(m.text,
              QStringLiteral("エラー Code:61\r\n内容:設定ファイルを最後まで書き込めませんでした（ディスクの"
                             "空きが足りない可能性があります）。前回の設定ファイルはそのまま残っています。"));
    EXPECT_EQ(m.flags, platform::mb::OkOnly);
    EXPECT_EQ(m.title, QStringLiteral("ミルタスDad4"));
    EXPECT_EQ(QDir(services->dir.path()).entryList(QDir::Files), QStringList{"MFD-3010.in4"});
}

TEST_F(Settings, WithAFileEveryFareCellHoldsABlankAndItsFormat) {
    model::SettingsRecords r = firstStart();
    // Index 29 is cell 30. The three numbers are shift, zero mode and fill, in that order, and
    // differ so that a swap is noticed.
    r.degitFormat[29] = {1, 2, 3};
    r.degit.DigitLitColor = 0x0000FF;
    put(model::encode(r));
    start();
    for (int c = 1; c <= 30; ++c)
        EXPECT_TRUE(control<elements::M_Degit>(panel(), "Degit", c)->Value() ==
                    elements::DegitValue(QStringLiteral(" ")))
            << c;
    EXPECT_EQ(control<elements::M_Degit>(panel(), "Degit_30")->Shift(), 1);
    EXPECT_EQ(control<elements::M_Degit>(panel(), "Degit_30")->ZeroMode(), 2);
    EXPECT_EQ(control<elements::M_Degit>(panel(), "Degit_30")->FillZero(), 3);
    EXPECT_EQ(control<elements::M_Degit>(panel(), "Degit_1")->Shift(), 0);
    EXPECT_EQ(control<elements::M_Degit>(panel(), "Degit_12")->DegitForeColor(), 0x0000FFu);
    // The one lit colour goes to the clock's digits as well as to the fare cells.
    EXPECT_EQ(control<elements::M_Degit>(panel(), "TimeDegit_1")->DegitForeColor(), 0x0000FFu);
    // Without one the cells keep the 0 start-up wrote.
    QFile::remove(path());
    // This second start finds no file and so skips the load, which is what turns the cells' 0 into
    // a blank.
    start();
    EXPECT_TRUE(control<elements::M_Degit>(panel(), "Degit_5")->Value() == elements::DegitValue(0));
}

TEST_F(Settings, TheCellCountIsNotTrusted) {
    model::SettingsRecords r = firstStart();
    r.degitFormat[29] = {2, 1, 1};
    // The count is the two bytes just before the 180 bytes of cells, so its low byte is 182 from
    // the end. Patching it there leaves all 30 cell records in the file.
    QByteArray bytes = model::encode(r);
    bytes[bytes.size() - 182] = 5; // the count says 5 cells
    put(bytes);
    start();
    // A load that followed the count would stop after cell 5 and leave this shift at 0.
    EXPECT_EQ(control<elements::M_Degit>(panel(), "Degit_30")->Shift(), 2);
    EXPECT_TRUE(services->messages.shown.empty());
}

TEST_F(Settings, AStopNameFontOptionOfFiveStopsTheLoadThere) {
    model::SettingsRecords r = firstStart();
    r.dataFolder.FareDataFolder = QStringLiteral("/fares");
    r.panel.AutoTicketNumbers = 0;
    r.panel.TicketNumberStyle = 3;
    // The pair is turned from automatic to individual, which must show as Option3_1 chosen, since
    // it comes before the value that stops the load.
    r.panel.PanelAssignAutomatic = 0;
    r.panel.PanelAssignIndividual = -1;
    r.degit.DigitBackColor = 0x000040;
    r.degit.InfoStopOrderOn = 1;
    r.degit.InfoDataColumnColumn = 42;
    r.chimei.StopNameBackColor = 0x102030;
    r.chimei.StopNameForeColor = 0x405060;
    r.chimei.StopNameFontMode = 5; // the list has entries 0..4
    r.chimei.StopNameBold = 1;
    r.chimei.NextPrefixMode = 1;
    r.sound.SoundFile[0] = QStringLiteral("/s/set.wav");
    // This and the two positions below are valid values that lie behind the refused one. They
    // differ from what start-up sets, so a load that carried on would be visible in the scroll bar
    // and the windows.
    r.ctrlData.ScrollSpeed = 40;
    r.ctrlData.Left = 15 * 100;
    r.form = {15 * 50, 15 * 60};
    const QByteArray bytes = model::encode(r);
    put(bytes);
    start();

    // Exactly one box: the load ends at the first refused value and does not go on to report
    // others. ASSERT, because the next lines read element 0.
    ASSERT_EQ(services->messages.shown.size(), 1u);
    EXPECT_EQ(services->messages.shown[0].text,
              QStringLiteral("エラー Code:380\r\n内容:プロパティの値が不正です。元のファイルは「MFD-3010.in4."
                             "damaged」として残してあります。"));
    EXPECT_EQ(services->messages.shown[0].flags, platform::mb::OkOnly);
    // Fields 1 to 34 are in the controls.
    EXPECT_EQ(control<platform::TextBox>(opt(), "Text2_0")->text(), QStringLiteral("/fares"));
    EXPECT_EQ(control<platform::CheckBox>(opt(), "Check1")->value(), 0);
    EXPECT_EQ(control<platform::DropDownList>(opt(), "Combo2")->listIndex(), 3);
    EXPECT_TRUE(control<platform::OptionButton>(opt(), "Option3_1")->value());
    EXPECT_EQ(control<platform::CommandButton>(opt(), "Command8_0")->faceColor(), 0x000040u);
    EXPECT_EQ(control<platform::CheckBox>(opt(), "Check3_0")->value(), 1);
    EXPECT_EQ(control<platform::DropDownList>(opt(), "Combo4_4")->listIndex(), 42);
    EXPECT_EQ(control<platform::CommandButton>(opt(), "Command9_0")->faceColor(), 0x102030u);
    EXPECT_EQ(control<platform::CommandButton>(opt(), "Command9_1")->faceColor(), 0x405060u);
    // The rest keep their defaults.
    EXPECT_EQ(control<platform::DropDownList>(opt(), "Combo3")->listIndex(), -1);
    EXPECT_EQ(control<platform::CheckBox>(opt(), "Check4")->value(), 0);
    EXPECT_EQ(control<platform::DropDownList>(opt(), "Combo6")->listIndex(), -1);
    EXPECT_EQ(control<platform::TextBox>(opt(), "txtSelectSound_0")->text(), QString());
    EXPECT_EQ(control<platform::HScrollBar>(ctl(), "HScroll1_0")->value(), 1);
    // The element's own starting speed. Neither the file's 40 nor the bar's 1 has been handed to
    // it.
    EXPECT_EQ(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->Speed(), 5);
    // The windows stay where start-up put them, and the options never reached
    // the panel: the ticket numbers still show.
    EXPECT_EQ(panel().pos(), QPoint(0, 0));
    EXPECT_NE(ctl().x(), 100);
    EXPECT_TRUE(control<platform::Label>(panel(), "lblSeiriNum_1")->isVisible());
    EXPECT_EQ(control<platform::Label>(panel(), "lblSeiriNum_1")->text(), QStringLiteral("１"));
    // What the load pushed straight into the elements before the options stays.
    EXPECT_EQ(control<elements::M_Degit>(panel(), "Degit_3")->BackColor(), 0x000040u);
    EXPECT_EQ(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->BackColor(), 0x102030u);
    EXPECT_EQ(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->TsugiwaMode(), 1);
    // The file is kept as it was, beside the one the quit will write.
    QFile aside(path() + QStringLiteral(".damaged"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), bytes);
    save();
    // The list had no entry chosen, so the save writes -1 over the old 5. The settings behind the
    // stop are lost from this file in the same way, which is why the copy beside it matters.
    EXPECT_EQ(model::decode(file()).chimei.StopNameFontMode, -1);
}

TEST_F(Settings, EveryRefusedValueStopsTheLoadAtItsControl) {
    const model::SettingsRecords base = firstStart();
    // One refused value per row. The last member tells a stop at the right control from one that
    // came too early: the control just before it must already show its marker value.
    struct Case {
        const char* what;
        std::function<void(model::SettingsRecords&)> damage;
        // 380 is for a value the control itself refuses. 40000 gives 6 instead, because it does
        // not fit a signed 16-bit number, whose largest value is 32767, and so fails before the
        // bar can check its range.
        int number;
        // Whether the control set just before the refused one took its value.
        std::function<bool(Settings&)> before;
    };
    const Case cases[] = {
        {"a check state of 3", [](model::SettingsRecords& r) { r.panel.AutoTicketNumbers = 3; }, 380,
         [](Settings& t) { return control<platform::TextBox>(t.opt(), "Text2_1")->text() == "/tp"; }},
        {"a style past the list", [](model::SettingsRecords& r) { r.panel.TicketNumberStyle = 12; }, 380,
         [](Settings& t) {
             return control<platform::CommandButton>(t.opt(), "Command5_2")->faceColor() == 0x000102u;
         }},
        {"a style below -1", [](model::SettingsRecords& r) { r.panel.TicketNumberStyle = -2; }, 380,
         [](Settings& t) {
             return control<platform::CommandButton>(t.opt(), "Command5_2")->faceColor() == 0x000102u;
         }},
        {"a column past 150", [](model::SettingsRecords& r) { r.sound.StepSoundColumn = 150; }, 380,
         [](Settings& t) {
             return control<platform::TextBox>(t.opt(), "txtSelectSound_7")->text() == "/s/7.wav";
         }},
        {"a scroll speed of 0", [](model::SettingsRecords& r) { r.ctrlData.ScrollSpeed = 0; }, 380,
         [](Settings& t) {
             return control<platform::TextBox>(t.opt(), "txtSeiriPlgDir")->text() == "/p.4SP";
         }},
        {"a scroll speed past 16 bits", [](model::SettingsRecords& r) { r.ctrlData.ScrollSpeed = 40000; }, 6,
         [](Settings& t) {
             return control<platform::TextBox>(t.opt(), "txtSeiriPlgDir")->text() == "/p.4SP";
         }},
        {"a scroll interval of -1", [](model::SettingsRecords& r) { r.ctrlData.ScrollInterval = -1; }, 380,
         [](Settings& t) { return control<platform::HScrollBar>(t.ctl(), "HScroll1_0")->value() == 7; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each row, so that the damage of one row does not carry over to the
        // next.
        model::SettingsRecords r = base;
        // The markers that the rows look for. They go in before the damage, because two rows
        // overwrite the scroll speed of 7 set here with a value of their own.
        r.dataFolder.AnnounceDataFolder = QStringLiteral("/tp");
        r.panel.TicketNumberColor[2] = 0x000102;
        r.sound.SoundFile[7] = QStringLiteral("/s/7.wav");
        r.seiriken.TicketPluginPath = QStringLiteral("/p.4SP");
        r.ctrlData.ScrollSpeed = 7;
        r.form = {15 * 9, 15 * 9};
        c.damage(r);
        put(model::encode(r));
        // A copy left by the previous row would satisfy the last check of this one.
        QFile::remove(path() + QStringLiteral(".damaged"));
        // The services live through all rows, so their boxes would add up and the count of one
        // below would fail from the second row on.
        services->messages.shown.clear();
        start();
        ASSERT_EQ(services->messages.shown.size(), 1u);
        // Only the code and the fixed start are compared; the wording behind them depends on the
        // error.
        EXPECT_TRUE(services->messages.shown[0].text.startsWith(
            QStringLiteral("エラー Code:%1\r\n内容:").arg(c.number)))
            << services->messages.shown[0].text.toStdString();
        EXPECT_TRUE(c.before(*this));
        // The file asks for (9, 9). Positions are applied after the controls, so every one of
        // these stops leaves the panel in its corner.
        EXPECT_EQ(panel().pos(), QPoint(0, 0));
        EXPECT_TRUE(QFile::exists(path() + QStringLiteral(".damaged")));
    }
}

TEST_F(Settings, RestoredScrollBarsRaiseAChangeOnlyWhenTheirValueChanges) {
    const model::SettingsRecords base = firstStart();
    struct Case {
        // What the file holds, then what the scrolling element and the two labels must show. The
        // element starts with 5 and 1500 while the bars start with 1 and 0, so its values tell
        // whether a change was raised.
        int32_t speed, interval;
        int16_t elementSpeed;
        int32_t elementWait;
        QString speedLabel, intervalLabel;
    };
    const Case cases[] = {
        // Equal to the bars' own values: the element keeps its speed 5 and wait 1500.
        {1, 0, 5, 1500, "1", "0"},
        {40, 2500, 40, 2500, "40", "2500"},
        // Only the speed changes: its change hands over both bars, the interval's 0 too.
        {40, 0, 40, 0, "40", "0"},
        // Only the interval changes: the speed bar's 1 goes along.
        {1, 2500, 1, 2500, "1", "2500"},
    };
    for (const Case& c : cases) {
        // Puts both inputs into one number for the trace: 40 and 2500 give 402500.
        SCOPED_TRACE(c.speed * 10000 + c.interval);
        model::SettingsRecords r = base;
        r.ctrlData.ScrollSpeed = c.speed;
        r.ctrlData.ScrollInterval = c.interval;
        put(model::encode(r));
        start();
        EXPECT_EQ(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->Speed(), c.elementSpeed);
        EXPECT_EQ(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->ScrollStartWait(), c.elementWait);
        // The labels must match the bars in every row, also in the first, where no change is
        // raised.
        EXPECT_EQ(control<platform::Label>(ctl(), "Label1_0")->text(), c.speedLabel);
        EXPECT_EQ(control<platform::Label>(ctl(), "Label1_1")->text(), c.intervalLabel);
    }
}

TEST_F(Settings, TheEntryFrameInFrontComesBack) {
    // Never switched: the lists stay in front at the next start.
    start();
    // Frame 0 is in front after a first start. The file stores the frame behind, here 1, so the
    // stored number and the one in front are always opposite.
    EXPECT_EQ(ctl().frontEntryFrame(), 0);
    save();
    start();
    EXPECT_EQ(ctl().frontEntryFrame(), 0);
    // Switched to the keypad: the keypad is in front next time, and stays.
    ctl().Frame1_DblClick(0);
    save();
    start();
    EXPECT_EQ(ctl().frontEntryFrame(), 1);
    // The index of the frame behind, which is what the save writes: 0 now that frame 1 is in
    // front.
    EXPECT_EQ(ctl().EntryFrameIndex, 0);
    // A second round without a click. A load that swapped the frames, where it should set them,
    // would come back to the lists here.
    save();
    start();
    EXPECT_EQ(ctl().frontEntryFrame(), 1);
    // And back to the lists.
    ctl().Frame1_DblClick(1);
    save();
    start();
    EXPECT_EQ(ctl().frontEntryFrame(), 0);
}

TEST_F(Settings, ConsoleStateAndWindowPositionsComeBack) {
    model::SettingsRecords r = firstStart();
    r.ctrlData.LateNightFare = 1;
    r.ctrlData.PreviewOpen = 1;
    r.ctrlData.Left = 15 * 300;
    r.ctrlData.Top = 15 * 200 + 8; // rounds to the nearer pixel
    // 1493 / 15 is about 99.5 and becomes 100, while the console's 3008 / 15, about 200.5, becomes
    // 201. Cutting off the fraction would give 99 and 200.
    r.form = {15 * 100 - 7, 15 * 60};
    put(model::encode(r));
    start();
    EXPECT_EQ(control<platform::CheckBox>(ctl(), "Check2")->value(), 1);
    EXPECT_EQ(control<platform::CheckBox>(ctl(), "Check4")->value(), 1);
    EXPECT_EQ(ctl().pos(), QPoint(300, 201));
    EXPECT_EQ(panel().pos(), QPoint(100, 60));
}

TEST_F(Settings, APositionOffEveryScreenKeepsTheWindowWhereStartUpPutIt) {
    model::SettingsRecords r = firstStart();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Taken from the real screen size, so the point is past the right edge whatever screen the
    // tests run on.
    r.form = {15 * (screen.right() + 500), 15 * 10};
    r.ctrlData.Left = -15 * 5000;
    // A top that would fit on the screen. Since the left does not, the whole position is dropped;
    // the check of the bottom edge below would fail if the top were applied on its own.
    r.ctrlData.Top = 15 * 10;
    put(model::encode(r));
    start();
    EXPECT_EQ(panel().pos(), QPoint(0, 0));
    // The outer rectangle with the window frame, because start-up fits the whole window, frame
    // included, into the lower right corner.
    const QRect outer = ctl().frameGeometry();
    EXPECT_EQ(outer.right(), screen.right());
    EXPECT_EQ(outer.bottom(), screen.bottom());
}

TEST_F(Settings, TheFixedDateIsKeptAsItStands) {
    start();
    // Not in the year/month/day form of the first start: the date is carried as plain text and is
    // not parsed or rewritten on the way.
    control<platform::Label>(opt(), "Label10")->setText(QStringLiteral("令和8年"));
    opt().store();
    save();
    // Three days later, so a start that put the current day in place of the stored text would be
    // noticed.
    services->clock.current = services->clock.current.addDays(3);
    start();
    EXPECT_EQ(control<platform::Label>(opt(), "Label10")->text(), QStringLiteral("令和8年"));
}

TEST_F(Settings, OptionPairsStoredWithBothOrNeitherFlag) {
    model::SettingsRecords r = firstStart();
    // The flags are applied one after the other, and choosing a button clears its partner. With
    // both set, Option6_0 is chosen first and then gives way to Option6_1.
    r.sound.StepSoundSync = -1;
    r.sound.StepSoundAsync = -1; // both: the later one in the order wins
    r.sound.PreAnnounceSoundSync = 0;
    r.sound.PreAnnounceSoundAsync = 0; // neither: no selection
    r.seiriken.TicketDatePerPrint = 5; // any value but 0 selects
    put(model::encode(r));
    start();
    EXPECT_FALSE(control<platform::OptionButton>(opt(), "Option6_0")->value());
    EXPECT_TRUE(control<platform::OptionButton>(opt(), "Option6_1")->value());
    EXPECT_FALSE(control<platform::OptionButton>(opt(), "Option7_0")->value());
    EXPECT_FALSE(control<platform::OptionButton>(opt(), "Option7_1")->value());
    EXPECT_TRUE(control<platform::OptionButton>(opt(), "Option4_0")->value());
    save();
    // The save writes the button's state, not the number that was loaded, so the 5 becomes the
    // usual -1.
    EXPECT_EQ(model::decode(file()).seiriken.TicketDatePerPrint, -1);
}
