// The settings file's bytes: a fixture typed by hand from the layout, every
// kind of value, each field on its own, code page 932 texts, and data cut short
// at every length.
#include "model/OptionValues.h"
#include "model/SettingsFile.h"
#include "platform/core/Cp932.h"
#include "platform/core/RuntimeError.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

using namespace model;

namespace {

// Comparing spaced hex text makes a failed check print the differing bytes in readable form.
std::string hexOf(const QByteArray& bytes) {
    return bytes.toHex(' ').toStdString();
}

// The rows are joined and stripped of spaces before decoding, so their split is purely for reading
// and has no effect on the bytes.
QByteArray hex(std::initializer_list<const char*> rows) {
    QByteArray text;
    for (const char* row : rows)
        text.append(row);
    return QByteArray::fromHex(text.replace(' ', ""));
}

// A record set in which neighbouring fields hold different values, so a field
// written in the wrong place or with the wrong width shows in the bytes.
SettingsRecords everyFieldDistinct() {
    // SoundFile[2] stays empty here because the file has no place for it: a text there would be
    // lost on writing, and the decoded records would no longer equal these.
    SettingsRecords r;
    r.dataFolder.FareDataFolder = QStringLiteral("①㈱～髙");
    r.dataFolder.AnnounceDataFolder = QStringLiteral("/a/ｱ");

    r.panel.AutoTicketNumbers = 1;
    // Colours are stored as four bytes with the lowest first, so 0x112233 appears in the file as
    // 33 22 11 00.
    r.panel.TicketNumberColor = {0x112233, 0x445566, 0x778899};
    r.panel.TicketNumberStyle = 11;
    r.panel.TicketNumberZeroPad = 1;
    r.panel.PanelAssignAutomatic = 0;
    r.panel.PanelAssignIndividual = -1;
    r.panel.PanelPictureSource = {{{0, -1}, {-1, 0}, {0, -1}}};
    // The empty path in the middle leaves a bare zero count between two texts, so a reader that
    // skipped it would misplace everything after.
    r.panel.PanelPicturePath = {QStringLiteral("a.bmp"), QString(), QStringLiteral("ソ表")};

    r.degit.DigitBackColor = 0x010203;
    r.degit.DigitUnlitColor = 0x040506;
    r.degit.DigitLitColor = 0x070809;
    r.degit.InfoStopOrderOn = 1;
    r.degit.InfoStopOrderCell = 29;
    r.degit.InfoCountFromZero = 1;
    r.degit.InfoTicketNumberOn = 0;
    r.degit.InfoTicketNumberCell = 2;
    r.degit.InfoRouteNumberOn = 1;
    r.degit.InfoRouteNumberCell = 3;
    r.degit.InfoDataColumnOn = 2;
    r.degit.InfoDataColumnColumn = 149;
    r.degit.InfoDataColumnCell = 4;

    r.chimei.StopNameBackColor = 0x0A0B0C;
    r.chimei.StopNameForeColor = 0x0D0E0F;
    r.chimei.StopNameFontMode = 4;
    r.chimei.StopNameBold = 1;
    r.chimei.NextPrefixMode = 2;
    r.chimei.NextPrefixColor = 0x102030;
    r.chimei.NextPrefixFontMode = -1;
    r.chimei.NextPrefixBold = 0;

    // The sound files are not stored in index order: the file has 0, then 7, 8 and 10, and only
    // later 3 and 6. The distinct texts reveal a swapped pair.
    auto& s = r.sound;
    s.SoundFile[0] = QStringLiteral("s0");
    s.SoundFile[7] = QStringLiteral("s7");
    s.SoundFile[8] = QStringLiteral("s8");
    s.SoundFile[10] = QStringLiteral("鐘");
    s.SoundFile[3] = QStringLiteral("s3");
    s.SoundFile[6] = QStringLiteral("s6");
    s.StepSoundAlways = 0;
    s.StepSoundByColumn = -1;
    s.StepSoundSync = -1;
    s.StepSoundAsync = 0;
    s.StepSoundColumn = 148;
    s.PreAnnounceSoundAlways = -1;
    s.PreAnnounceSoundByFlag = 0;
    s.PreAnnounceSoundSync = 0;
    s.PreAnnounceSoundAsync = -1;

    r.seiriken.UseTicketPreview = 1;
    r.seiriken.TicketPluginPath = QStringLiteral("p.4SP");
    r.seiriken.TicketDatePerPrint = 0;
    r.seiriken.TicketDateHeld = 0;
    r.seiriken.TicketDateFixed = -1;
    r.seiriken.TicketFixedDate = QStringLiteral("2024/01/31");

    // The fields differ in width: the first, fourth and fifth take two bytes and the others four,
    // 22 in total. 1500 is DC 05 00 00 and -15 is F1 FF FF FF.
    r.ctrlData = {1, 5, 1500, 1, 0, 12345, -15};
    // 70000 is 0x11170 and does not fit in 16 bits, so writing the position in two bytes would
    // show.
    r.form = {150, 70000};
    r.custColors[0] = 0xFF0000;
    r.custColors[1] = 0x00FF00;
    // Index 16 is the last custom colour. Setting both ends of the table exposes a loop that stops
    // one entry early.
    r.custColors[16] = 0x0000FF;
    // Cell c is stored at index c - 1. Cell 5 gets 5, 2 and 0, written as 05 00 02 00 00 00; cell
    // 30 gets -1 as its Shift so that a negative value is covered too.
    for (int c = 1; c <= 30; ++c)
        r.degitFormat[c - 1] = {static_cast<int16_t>(c == 30 ? -1 : c), static_cast<int16_t>(c % 3),
                                static_cast<int16_t>(c % 2 == 0 ? 1 : 0)};
    return r;
}

// The file of everyFieldDistinct(), byte by byte from the layout.
const QByteArray& everyFieldDistinctFile() {
    // Built on the first call and shared by later ones. Tests that alter the bytes must work on a
    // copy, which the const reference enforces.
    static const QByteArray bytes = hex({
        // DataFolderInfo
        "08 00 87 40 87 8A 81 60 FB FC", // #1 ①㈱～髙
        "04 00 2F 61 2F B1",             // #2 /a/ｱ
        // PanelInfo
        "01 00",                               // #3
        "33 22 11 00 66 55 44 00 99 88 77 00", // #4-#6
        "0B 00 01 00",                         // #7, #8
        "00 00 FF FF",                         // #9, #10
        "00 00 FF FF FF FF 00 00 00 00 FF FF", // #11-#16
        "05 00 61 2E 62 6D 70",                // #17 a.bmp
        "00 00",                               // #18
        "04 00 83 5C 95 5C",                   // #19 ソ表 (trail bytes 5C)
        // DegitInfo
        "03 02 01 00 06 05 04 00 09 08 07 00", // #20-#22
        "01 00 1D 00 01 00",                   // #23-#25
        "00 00 02 00 01 00 03 00",             // #26-#29
        "02 00 95 00 04 00",                   // #30-#32
        // ChimeiInfo
        "0C 0B 0A 00 0F 0E 0D 00", // #33, #34
        "04 00 01 00 02 00",       // #35-#37
        "30 20 10 00",             // #38
        "FF FF 00 00",             // #39, #40
        // SoundInfo
        "02 00 73 30 00 00",                   // #41 s0, #42
        "00 00 FF FF FF FF 00 00",             // #43-#46
        "02 00 73 37 94 00",                   // #47 s7, #48
        "02 00 73 38 00 00",                   // #49 s8, #50
        "02 00 8F E0",                         // #51 鐘
        "FF FF 00 00 00 00 FF FF",             // #52-#55
        "02 00 73 33 00 00 00 00 02 00 73 36", // #56 s3, #57, #58, #59 s6
        // SeirikenInfo
        "01 00 05 00 70 2E 34 53 50",          // #60, #61 p.4SP
        "00 00 00 00 FF FF",                   // #62-#64
        "0A 00 32 30 32 34 2F 30 31 2F 33 31", // #65 2024/01/31
        // CtrlDataInfo
        "01 00 05 00 00 00 DC 05 00 00 01 00 00 00 39 30 00 00 F1 FF FF FF",
        // FormInfo
        "96 00 00 00 70 11 01 00",
        // CustColors: 0 and 1 set, 2..15 zero, 16 set
        "00 00 FF 00 00 FF 00 00",
        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", // 2..5
        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", // 6..9
        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", // 10..13
        "00 00 00 00 00 00 00 00",                         // 14, 15
        "FF 00 00 00",
        // the cell count, then Shift, ZeroMode, FillZero of cells 1..30
        "1E 00",
        "01 00 01 00 00 00",
        "02 00 02 00 01 00",
        "03 00 00 00 00 00",
        "04 00 01 00 01 00",
        "05 00 02 00 00 00",
        "06 00 00 00 01 00",
        "07 00 01 00 00 00",
        "08 00 02 00 01 00",
        "09 00 00 00 00 00",
        "0A 00 01 00 01 00",
        "0B 00 02 00 00 00",
        "0C 00 00 00 01 00",
        "0D 00 01 00 00 00",
        "0E 00 02 00 01 00",
        "0F 00 00 00 00 00",
        "10 00 01 00 01 00",
        "11 00 02 00 00 00",
        "12 00 00 00 01 00",
        "13 00 01 00 00 00",
        "14 00 02 00 01 00",
        "15 00 00 00 00 00",
        "16 00 01 00 01 00",
        "17 00 02 00 00 00",
        "18 00 00 00 01 00",
        "19 00 01 00 00 00",
        "1A 00 02 00 01 00",
        "1B 00 00 00 00 00",
        "1C 00 01 00 01 00",
        "1D 00 02 00 00 00",
        "FF FF 00 00 01 00",
    });
    return bytes;
}

// What the options hold on a first start with nothing changed, the ticket date
// being the day of that start: the program's one definition of them.
SettingsRecords firstStart() {
    SettingsRecords r;
    // The date is passed in rather than taken from the clock, so the encoded bytes are the same on
    // whatever day the tests run.
    putOptions(firstStartOptions(QDate(2025, 4, 1)), r);
    return r;
}

// Gives 0 when nothing is thrown, which keeps success apart from an error number. Exceptions of
// other types pass through and fail the test.
int errorNumberOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

// Each direction is checked against the hand-typed bytes, not only against the other. A mistake
// made alike in encode and decode would survive a plain round trip but not this.
TEST(SettingsCodec, WritesTheHandBuiltFileByteForByteAndReadsItBack) {
    const QByteArray encoded = encode(everyFieldDistinct());
    EXPECT_EQ(hexOf(encoded), hexOf(everyFieldDistinctFile()));
    // Starts at a value no successful decode reports, so a count that was never filled in is
    // noticed.
    qsizetype consumed = -1;
    EXPECT_EQ(decode(everyFieldDistinctFile(), &consumed), everyFieldDistinct());
    EXPECT_EQ(consumed, everyFieldDistinctFile().size());
}

TEST(SettingsCodec, FirstStartFileBeginsWithTheKnownFortyFieldsAndIs438Bytes) {
    const QByteArray fields1to40 = hex({
        "00 00 00 00 01 00 FF FF FF 00 C0 FF C0 00 C0 FF C0 00 00 00 00 00 FF FF 00 00 FF FF 00 00 FF FF 00 "
        "00",
        "FF FF 00 00 00 00 00 00 00 00 80 80 80 00 96 96 96 00 F8 D2 72 00",
        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
        "80 80 80 00 FF FF 00 00 FF FF 00 00 FF FF FF FF 00 00 FF FF 00 00",
    });
    // Guards the typed fixture itself: a missing byte would otherwise look like an encoder error
    // in the comparison below.
    ASSERT_EQ(fields1to40.size(), 98);
    const QByteArray file = encode(firstStart());
    // The only text that is not empty is the ticket date, ten characters such as 2025/04/01, so
    // the size is the 428 bytes of an all-empty file plus 10.
    EXPECT_EQ(file.size(), 438);
    EXPECT_EQ(hexOf(file.left(98)), hexOf(fields1to40));
    // The sound flags and the ticket options after them.
    const QByteArray fields41to65 = hex({
        "00 00 00 00 FF FF 00 00 00 00 FF FF 00 00 00 00 00 00 00 00 00 00", // #41-#51
        "FF FF 00 00 FF FF 00 00 00 00 00 00 00 00 00 00",                   // #52-#59
        "00 00 00 00 FF FF 00 00 00 00",                                     // #60-#64
        "0A 00 32 30 32 35 2F 30 34 2F 30 31",                               // #65
    });
    // The 60 bytes run from offset 98 to 158, and the 280 bytes after them are the fixed tail,
    // which makes 438.
    EXPECT_EQ(hexOf(file.mid(98, 60)), hexOf(fields41to65));
}

TEST(SettingsCodec, EveryTextEmptyIs428BytesAndTheLast280NeverMove) {
    SettingsRecords noTexts = everyFieldDistinct();
    // An empty text still takes the two bytes of its count, so clearing them shortens the file
    // without removing a field.
    noTexts.dataFolder = {};
    noTexts.panel.PanelPicturePath = {};
    noTexts.sound.SoundFile = {};
    noTexts.seiriken.TicketPluginPath.clear();
    noTexts.seiriken.TicketFixedDate.clear();
    const QByteArray empty = encode(noTexts);
    EXPECT_EQ(empty.size(), SettingsEmptyTextsBytes);
    EXPECT_EQ(empty.size(), 428);

    const QByteArray full = encode(everyFieldDistinct());
    EXPECT_GT(full.size(), empty.size());
    // Every text lies before the tail, so text lengths shift where the tail starts but not what it
    // contains. Measured from the end, its fields have fixed places.
    EXPECT_EQ(full.right(280), empty.right(280));
    EXPECT_EQ(full.right(SettingsFixedTailBytes), everyFieldDistinctFile().right(280));
    // The cell table sits at the end: its entry for cell c at 2 + 6 (c - 1) of the 182 bytes.
    const QByteArray table = full.right(182);
    EXPECT_EQ(table.left(2), hex({"1E 00"}));
    EXPECT_EQ(table.mid(2 + 6 * 29, 6), hex({"FF FF 00 00 01 00"}));
}

TEST(SettingsCodec, EachKindOfValueHasItsEncoding) {
    // In a file with every text empty each record starts at a fixed offset.
    const qsizetype panel = 4, degit = 44, chimei = 76, ctrl = 148, form = 170, cust = 178, cells = 246;
    struct Case {
        const char* what;
        std::function<void(SettingsRecords&)> set;
        qsizetype offset;
        const char* bytes;
    } cases[] = {
        {"check checked", [](auto& r) { r.panel.AutoTicketNumbers = 1; }, panel, "01 00"},
        {"check grayed", [](auto& r) { r.chimei.StopNameBold = 2; }, chimei + 10, "02 00"},
        {"flag selected", [](auto& r) { r.panel.PanelAssignAutomatic = FlagSelected; }, panel + 18, "FF FF"},
        {"index none", [](auto& r) { r.panel.TicketNumberStyle = -1; }, panel + 14, "FF FF"},
        {"index last column", [](auto& r) { r.degit.InfoDataColumnColumn = 149; }, degit + 28, "95 00"},
        {"colour red low", [](auto& r) { r.panel.TicketNumberColor[0] = 0x0000FF; }, panel + 2,
         "FF 00 00 00"},
        {"colour blue high", [](auto& r) { r.panel.TicketNumberColor[2] = 0xFF0000; }, panel + 10,
         "00 00 FF 00"},
        {"int32 scroll value", [](auto& r) { r.ctrlData.ScrollInterval = 70000; }, ctrl + 6, "70 11 01 00"},
        {"twips negative", [](auto& r) { r.ctrlData.Left = -15; }, ctrl + 14, "F1 FF FF FF"},
        {"twips of the window", [](auto& r) { r.form.Top = 1440; }, form + 4, "A0 05 00 00"},
        {"int16 frame", [](auto& r) { r.ctrlData.EntryFrameBehind = 1; }, ctrl, "01 00"},
        {"custom colour", [](auto& r) { r.custColors[16] = 0x123456; }, cust + 64, "56 34 12 00"},
        {"cell format", [](auto& r) { r.degitFormat[0].FillZero = -2; }, cells + 2 + 4, "FE FF"},
    };
    // Each case starts from default records and sets one field, so the bytes at its offset can be
    // traced to that field alone.
    for (const auto& c : cases) {
        SettingsRecords r;
        c.set(r);
        const QByteArray file = encode(r);
        // The offsets are valid only while all texts are empty. A different size means they no
        // longer apply, so the case stops there.
        ASSERT_EQ(file.size(), 428) << c.what;
        const QByteArray expected = hex({c.bytes});
        EXPECT_EQ(hexOf(file.mid(c.offset, expected.size())), hexOf(expected)) << c.what;
        EXPECT_EQ(decode(file), r) << c.what;
    }
}

TEST(SettingsCodec, EveryFieldReachesTheFileAndComesBackOnItsOwn) {
    using Set = std::function<void(SettingsRecords&)>;
    // Many fields are given the same value, such as 7 or -1, and the comparison at the end relies
    // on it: two fields written to one place produce identical files only if their values match.
    std::vector<std::pair<const char*, Set>> fields = {
        {"#1", [](auto& r) { r.dataFolder.FareDataFolder = "x"; }},
        {"#2", [](auto& r) { r.dataFolder.AnnounceDataFolder = "x"; }},
        {"#3", [](auto& r) { r.panel.AutoTicketNumbers = 1; }},
        {"#7", [](auto& r) { r.panel.TicketNumberStyle = 3; }},
        {"#8", [](auto& r) { r.panel.TicketNumberZeroPad = 1; }},
        {"#9", [](auto& r) { r.panel.PanelAssignAutomatic = -1; }},
        {"#10", [](auto& r) { r.panel.PanelAssignIndividual = -1; }},
        {"#20", [](auto& r) { r.degit.DigitBackColor = 7; }},
        {"#21", [](auto& r) { r.degit.DigitUnlitColor = 7; }},
        {"#22", [](auto& r) { r.degit.DigitLitColor = 7; }},
        {"#23", [](auto& r) { r.degit.InfoStopOrderOn = 1; }},
        {"#24", [](auto& r) { r.degit.InfoStopOrderCell = 7; }},
        {"#25", [](auto& r) { r.degit.InfoCountFromZero = 1; }},
        {"#26", [](auto& r) { r.degit.InfoTicketNumberOn = 1; }},
        {"#27", [](auto& r) { r.degit.InfoTicketNumberCell = 7; }},
        {"#28", [](auto& r) { r.degit.InfoRouteNumberOn = 1; }},
        {"#29", [](auto& r) { r.degit.InfoRouteNumberCell = 7; }},
        {"#30", [](auto& r) { r.degit.InfoDataColumnOn = 1; }},
        {"#31", [](auto& r) { r.degit.InfoDataColumnColumn = 7; }},
        {"#32", [](auto& r) { r.degit.InfoDataColumnCell = 7; }},
        {"#33", [](auto& r) { r.chimei.StopNameBackColor = 7; }},
        {"#34", [](auto& r) { r.chimei.StopNameForeColor = 7; }},
        {"#35", [](auto& r) { r.chimei.StopNameFontMode = 3; }},
        {"#36", [](auto& r) { r.chimei.StopNameBold = 1; }},
        {"#37", [](auto& r) { r.chimei.NextPrefixMode = 2; }},
        {"#38", [](auto& r) { r.chimei.NextPrefixColor = 7; }},
        {"#39", [](auto& r) { r.chimei.NextPrefixFontMode = 3; }},
        {"#40", [](auto& r) { r.chimei.NextPrefixBold = 1; }},
        {"#43", [](auto& r) { r.sound.StepSoundAlways = -1; }},
        {"#44", [](auto& r) { r.sound.StepSoundByColumn = -1; }},
        {"#45", [](auto& r) { r.sound.StepSoundSync = -1; }},
        {"#46", [](auto& r) { r.sound.StepSoundAsync = -1; }},
        {"#48", [](auto& r) { r.sound.StepSoundColumn = 7; }},
        {"#52", [](auto& r) { r.sound.PreAnnounceSoundAlways = -1; }},
        {"#53", [](auto& r) { r.sound.PreAnnounceSoundByFlag = -1; }},
        {"#54", [](auto& r) { r.sound.PreAnnounceSoundSync = -1; }},
        {"#55", [](auto& r) { r.sound.PreAnnounceSoundAsync = -1; }},
        {"#60", [](auto& r) { r.seiriken.UseTicketPreview = 1; }},
        {"#61", [](auto& r) { r.seiriken.TicketPluginPath = "x"; }},
        {"#62", [](auto& r) { r.seiriken.TicketDatePerPrint = -1; }},
        {"#63", [](auto& r) { r.seiriken.TicketDateHeld = -1; }},
        {"#64", [](auto& r) { r.seiriken.TicketDateFixed = -1; }},
        {"#65", [](auto& r) { r.seiriken.TicketFixedDate = "x"; }},
        {"#66", [](auto& r) { r.ctrlData.EntryFrameBehind = 1; }},
        {"#67", [](auto& r) { r.ctrlData.ScrollSpeed = 7; }},
        {"#68", [](auto& r) { r.ctrlData.ScrollInterval = 7; }},
        {"#69", [](auto& r) { r.ctrlData.LateNightFare = 1; }},
        {"#70", [](auto& r) { r.ctrlData.PreviewOpen = 1; }},
        {"#71", [](auto& r) { r.ctrlData.Left = 7; }},
        {"#72", [](auto& r) { r.ctrlData.Top = 7; }},
        {"#73", [](auto& r) { r.form.Left = 7; }},
        {"#74", [](auto& r) { r.form.Top = 7; }},
    };
    // Each lambda captures i by value because it runs after this loop has ended; a reference would
    // dangle.
    for (int i = 0; i < 3; ++i) {
        fields.push_back({"#4-#6", [i](auto& r) { r.panel.TicketNumberColor[i] = 7; }});
        fields.push_back({"#11-#16 built-in", [i](auto& r) { r.panel.PanelPictureSource[i].BuiltIn = -1; }});
        fields.push_back({"#11-#16 user", [i](auto& r) { r.panel.PanelPictureSource[i].User = -1; }});
        fields.push_back({"#17-#19", [i](auto& r) { r.panel.PanelPicturePath[i] = "x"; }});
    }
    // Index 2 is left out because that sound file is not written, and its record would fail the
    // check that every change alters the file.
    for (int i : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10})
        fields.push_back({"sound file", [i](auto& r) { r.sound.SoundFile[i] = "x"; }});
    for (int i = 0; i < CustomColourCount; ++i)
        fields.push_back({"#75", [i](auto& r) { r.custColors[i] = 7; }});
    for (int i = 0; i < FareCellCount; ++i) {
        fields.push_back({"#77 Shift", [i](auto& r) { r.degitFormat[i].Shift = 7; }});
        fields.push_back({"#77 ZeroMode", [i](auto& r) { r.degitFormat[i].ZeroMode = 7; }});
        fields.push_back({"#77 FillZero", [i](auto& r) { r.degitFormat[i].FillZero = 7; }});
    }

    // The file of untouched records is the baseline. A field that encode forgets would give
    // exactly these bytes.
    const QByteArray blank = encode(SettingsRecords{});
    std::vector<QByteArray> seen;
    for (const auto& [name, set] : fields) {
        SettingsRecords r;
        set(r);
        const QByteArray file = encode(r);
        EXPECT_NE(file, blank) << name << " is not written";
        EXPECT_EQ(decode(file), r) << name << " does not come back";
        // Comparing with every earlier file finds fields that share a place. The round trip above
        // finds a field that is written in one place and read from another.
        for (const QByteArray& other : seen)
            EXPECT_NE(file, other) << name << " shares its place with another field";
        seen.push_back(file);
    }
}

// The text has no effect on the output at all: not even an empty count is stored for it, since the
// two files are identical.
TEST(SettingsCodec, SoundFileTwoHasNoPlaceInTheFile) {
    SettingsRecords r;
    r.sound.SoundFile[2] = QStringLiteral("never");
    EXPECT_EQ(encode(r), encode(SettingsRecords{}));
}

TEST(SettingsCodec, TheCellCountIsIgnoredWhenRead) {
    const QByteArray file = everyFieldDistinctFile();
    // The count opens the 182-byte cell table, so its position is taken from the end and does not
    // depend on the texts before it.
    const qsizetype countAt = file.size() - 182;
    // As low byte first, these are 0, 7, -1, 31 and 32767. Whatever the count says, 30 cells are
    // read, so a damaged one can neither lose cells nor run past the data.
    for (const char* count : {"00 00", "07 00", "FF FF", "1F 00", "FF 7F"}) {
        QByteArray changed = file;
        changed.replace(countAt, 2, hex({count}));
        EXPECT_EQ(decode(changed), everyFieldDistinct()) << count;
    }
}

TEST(SettingsCodec, FlagsAndChecksKeepTheStoredValue) {
    // Any flag but 0 selects; the stored value is kept so that a control can
    // refuse a check state it does not accept.
    SettingsRecords r;
    // The program itself writes -1 for a selected flag, as toFlag shows below. 1 stands for
    // another non-zero value found in a file, and isSelected has to accept it.
    r.panel.PanelAssignAutomatic = 1;
    r.panel.AutoTicketNumbers = 3;
    r.chimei.StopNameFontMode = 5;
    const SettingsRecords back = decode(encode(r));
    EXPECT_TRUE(isSelected(back.panel.PanelAssignAutomatic));
    EXPECT_FALSE(isSelected(back.panel.PanelAssignIndividual));
    // 3 is returned as stored, not reduced to 0 or 1, so the decision about an unusual state stays
    // with whoever uses the value.
    EXPECT_EQ(back.panel.AutoTicketNumbers, 3);
    EXPECT_EQ(back.chimei.StopNameFontMode, 5);
    EXPECT_EQ(toFlag(true), -1);
    EXPECT_EQ(toFlag(false), 0);
}

TEST(SettingsCodec, JapaneseTextsTakeTwoBytesPerCharacterAndRoundTrip) {
    // The count in front of a text is in bytes, not characters. Five full-width characters give 0A
    // 00, while ｱｲ/表 gives 05 00: one byte for each half-width character and the slash, and two
    // for the last.
    struct Case {
        QString text;
        const char* bytes;
    } cases[] = {
        {QStringLiteral("①㈱～髙"), "08 00 87 40 87 8A 81 60 FB FC"},
        {QStringLiteral("運賃データ"), "0A 00 89 5E 92 C0 83 66 81 5B 83 5E"},
        {QStringLiteral("ｱｲ/表"), "05 00 B1 B2 2F 95 5C"},
        {QString(), "00 00"},
    };
    for (const auto& c : cases) {
        SettingsRecords r;
        r.dataFolder.FareDataFolder = c.text;
        const QByteArray file = encode(r);
        const QByteArray expected = hex({c.bytes});
        // The fare folder is the first field of the file, so its count and text are compared from
        // byte 0.
        EXPECT_EQ(hexOf(file.left(expected.size())), hexOf(expected)) << c.text.toStdString();
        EXPECT_EQ(decode(file).dataFolder.FareDataFolder, c.text) << c.text.toStdString();
    }
}

TEST(SettingsCodec, AnOverlongTextIsCutAfterItsLastWholeCharacter) {
    // The limit is 32767 bytes. 16384 two-byte characters need 32768, and cutting at the limit
    // would split the last one, so 16383 remain in 32766 bytes. With a leading "a" the same 16383
    // fill the limit exactly.
    struct Case {
        QString text;
        QString kept;
    } cases[] = {
        {QString(16384, QChar(u'表')), QString(16383, QChar(u'表'))},
        {QStringLiteral("a") + QString(16384, QChar(u'表')),
         QStringLiteral("a") + QString(16383, QChar(u'表'))},
        {QString(40000, QChar(u'x')), QString(32767, QChar(u'x'))},
    };
    for (const auto& c : cases) {
        SettingsRecords r;
        // This text lies in the middle of the file. If its count did not match the shortened
        // bytes, the fields after it would be misread or the decode would fail.
        r.sound.SoundFile[7] = c.text;
        const SettingsRecords back = decode(encode(r));
        EXPECT_EQ(back.sound.SoundFile[7], c.kept);
        // The limit applies to the encoded form, so the kept text is encoded again before it is
        // measured.
        EXPECT_LE(platform::Cp932::encode(back.sound.SoundFile[7]).size(), SettingsMaxTextBytes);
    }
}

TEST(SettingsCodec, DataCutShortAtAnyLengthIsRefusedWithoutReadingPastIt) {
    const QByteArray file = everyFieldDistinctFile();
    // Starts with no data at all and stops one byte before the full file, so cuts inside counts,
    // texts and numbers are all covered.
    for (qsizetype n = 0; n < file.size(); ++n) {
        // A buffer of exactly n bytes on the heap, so a read past it is caught by
        // the address sanitizer build.
        std::vector<char> prefix(file.constData(), file.constData() + n);
        const int number = errorNumberOf([&] { decode(QByteArrayView(prefix.data(), n)); });
        EXPECT_EQ(number, platform::err::InputPastEnd) << "cut at " << n;
    }
    // The complete data in the same kind of buffer must still decode, which shows that the
    // refusals above came from the missing bytes and not from how they were passed.
    std::vector<char> whole(file.constData(), file.constData() + file.size());
    EXPECT_EQ(decode(QByteArrayView(whole.data(), qsizetype(whole.size()))), everyFieldDistinct());
}

TEST(SettingsCodec, ATextCountPointingPastTheEndIsRefused) {
    // B5 01 is 437 while 436 bytes follow, the smallest possible overrun. In the text file the
    // first two characters are read as a count: "[s" is 0x735B, or 29531, far more than the file
    // holds.
    struct Case {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"first text", hex({"FF FF"}) + QByteArray(436, '\0')},
        {"count one past the end", hex({"B5 01"}) + QByteArray(436, '\0')},
        {"a file of FF", QByteArray(438, '\xFF')},
        {"a text file", QByteArray("[settings]\nfolder=C:\\data\n").repeated(20)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorNumberOf([&] { decode(c.file); }), platform::err::InputPastEnd) << c.what;
    // A count that exactly reaches the end still needs the rest of the layout.
    EXPECT_EQ(errorNumberOf([] { decode(hex({"02 00 41 42"})); }), platform::err::InputPastEnd);
}

// Trailing bytes are not an error. The caller learns from consumed where the layout ended and can
// decide what to do with the rest.
TEST(SettingsCodec, BytesAfterTheLayoutAreLeftAlone) {
    const QByteArray file = everyFieldDistinctFile() + QByteArray("extra");
    qsizetype consumed = 0;
    EXPECT_EQ(decode(file, &consumed), everyFieldDistinct());
    // The five bytes of "extra" are not counted.
    EXPECT_EQ(consumed, file.size() - 5);
}
