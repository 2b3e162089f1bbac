// The option value: a load takes the records' options field by field as the
// dialog's controls would, refusing what they refuse.
#include "model/OptionValues.h"
#include "platform/core/RuntimeError.h"

#include <gtest/gtest.h>

using namespace model;

namespace {
const QDate day(2026, 4, 1);
} // namespace

// Each case starts from records that are valid throughout and spoils one field, so the error can
// only come from that field.
TEST(OptionValues, ALoadStopsAtTheFirstRefusedValueWithWhatCameBeforeTaken) {
    struct Case {
        const char* what;
        void (*spoil)(SettingsRecords&);
        // This is the section just before the spoiled one, as the spoiled section is never
        // reported as done.
        OptionSection lastWhole; // the last section taken whole
    };
    // The sections are taken in the order data folder, panel, degit, chimei, sound, seiriken. The
    // two column cases store 150 for column 151, the record's value being one less than the column
    // number.
    const Case cases[] = {
        {"check state 3", [](SettingsRecords& r) { r.panel.TicketNumberZeroPad = 3; },
         OptionSection::DataFolder},
        {"style past the list", [](SettingsRecords& r) { r.panel.TicketNumberStyle = 12; },
         OptionSection::DataFolder},
        {"cell -2", [](SettingsRecords& r) { r.degit.InfoDataColumnCell = -2; }, OptionSection::Panel},
        {"column 151", [](SettingsRecords& r) { r.degit.InfoDataColumnColumn = 150; }, OptionSection::Panel},
        {"prefix mode 3", [](SettingsRecords& r) { r.chimei.NextPrefixMode = 3; }, OptionSection::Degit},
        {"step column 151", [](SettingsRecords& r) { r.sound.StepSoundColumn = 150; }, OptionSection::Chimei},
        {"preview -1", [](SettingsRecords& r) { r.seiriken.UseTicketPreview = -1; }, OptionSection::Sound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsRecords r;
        putOptions(firstStartOptions(day), r);
        // These three values differ from the first start, so finding them in v shows that the load
        // got that far. They are set before the spoiling, which must come last.
        r.dataFolder.FareDataFolder = QStringLiteral("/fares");
        r.panel.AutoTicketNumbers = 2;
        r.sound.SoundFile[0] = QStringLiteral("route.wav");
        c.spoil(r);
        OptionValues v = firstStartOptions(day);
        std::vector<OptionSection> done;
        try {
            // The callback hears of a section once all its fields are in v. The list therefore
            // ends with the last whole section when the load throws.
            takeOptions(r, v, [&done](OptionSection s) { done.push_back(s); });
            ADD_FAILURE() << "not refused";
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.number(), 380);
        }
        // back() on an empty list is undefined, so the test has to stop here if no section was
        // reported.
        ASSERT_FALSE(done.empty());
        EXPECT_EQ(done.back(), c.lastWhole);
        EXPECT_EQ(v.dataFolder.FareDataFolder, QStringLiteral("/fares"));
        // A field before the refused one in its own section is taken too.
        EXPECT_EQ(v.panel.AutoTicketNumbers, 2);
        // Nothing after the refusal is.
        EXPECT_EQ(v.seiriken.UseTicketPreview, 0);
        // The comparison relies on OptionSection being declared in load order. When Chimei is the
        // last whole section, the sound section was already begun and its file names may have been
        // taken, so nothing is claimed about them.
        if (c.lastWhole < OptionSection::Chimei) { // refused before the sounds
            EXPECT_TRUE(v.sound.SoundFile[0].isEmpty());
        }
    }
}

TEST(OptionValues, OptionPairsAreTakenAsTheirButtonsShowThem) {
    struct Case {
        Flag automatic, individual;
        Flag wantAutomatic, wantIndividual;
    };
    // Any value but 0 selects; the second selected of a pair wins; 0 and 0 select neither.
    const Case cases[] = {{-1, 0, -1, 0},  {0, -1, 0, -1}, {1, 0, -1, 0},
                          {-1, -1, 0, -1}, {0, 0, 0, 0},   {7, 2, 0, -1}};
    // Flags are stored as -1 for on and 0 for off, whatever the record held: 1 and 0 become -1 and
    // 0, while 7 and 2 become 0 and -1 because the second button wins.
    for (const Case& c : cases) {
        SettingsRecords r;
        putOptions(firstStartOptions(day), r);
        r.panel.PanelAssignAutomatic = c.automatic;
        r.panel.PanelAssignIndividual = c.individual;
        // The three date choices follow the same rule as a pair: of the two selected here the
        // later one, held, stays on and per print goes off.
        r.seiriken.TicketDatePerPrint = -1;
        r.seiriken.TicketDateHeld = -1;
        r.seiriken.TicketDateFixed = 0;
        OptionValues v = firstStartOptions(day);
        takeOptions(r, v);
        EXPECT_EQ(v.panel.PanelAssignAutomatic, c.wantAutomatic) << c.automatic << "," << c.individual;
        EXPECT_EQ(v.panel.PanelAssignIndividual, c.wantIndividual) << c.automatic << "," << c.individual;
        EXPECT_EQ(v.seiriken.TicketDatePerPrint, 0);
        EXPECT_EQ(v.seiriken.TicketDateHeld, -1);
    }
}

TEST(OptionValues, AFirstStartAndARoundTripThroughTheRecordsAgree) {
    const OptionValues first = firstStartOptions(day);
    EXPECT_EQ(first.seiriken.TicketFixedDate, QStringLiteral("2026/04/01"));
    SettingsRecords r;
    putOptions(first, r);
    // Starts from a plain value and not from firstStartOptions, so a field that the records fail
    // to carry shows up as a difference wherever its first-start value is not the plain one.
    OptionValues back;
    takeOptions(r, back);
    EXPECT_EQ(back, first);
    EXPECT_EQ(optionsOf(r), first);
}
