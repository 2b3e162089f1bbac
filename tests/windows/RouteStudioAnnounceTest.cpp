// 「放送を作る」: the edited templates give the route's lines, 試聴 speaks the
// selected one through the voice, and 書き出す writes the announcement file the
// console then announces and steps by, with the readings file beside the fare file.
#include "windows/RouteStudioAnnounce.h"
#include "ProgramFixture.h"
#include "model/AnnouncementFile.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace testing_support;
namespace studio = windows::studio;

namespace {

// Builds the route the tests share: three stops with tickets 1 to 3 and a triangular fare table.
// The middle stop alone has a reading, so a reading that turns up later can be traced to it.
model::RouteDocument threeStops() {
    model::RouteDocument doc;
    const char* names[] = {"駅前", "市役所", "みなと公園"};
    for (int r = 0; r < 3; ++r) {
        model::RouteStop s;
        s.name = QString::fromUtf8(names[r]);
        s.ticket = static_cast<int16_t>(r + 1);
        // Row r fills r + 1 fares, dearest for the lowest ticket. The third stop (r = 2) gets 150
        // + 50 * 2 = 250, then 200, then 150; the first gets just 150.
        for (int c = 1; c <= r + 1; ++c)
            s.data[static_cast<size_t>(c - 1)] = static_cast<int16_t>(150 + 50 * (r + 1 - c));
        doc.stops.push_back(s);
    }
    // Given in hiragana on purpose: the readings file must hold it as it is, while the speech must
    // receive it in katakana.
    doc.stops[1].reading = QStringLiteral("しやくしょ");
    return doc;
}

// A file that cannot be opened reads as empty, so a missing output makes the checks on its
// contents fail.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class RouteStudioAnnounce : public ProgramTest {
  protected:
    // The base SetUp runs first because the temporary folder, the fare folder and the program used
    // here come from it. The announcement folder is made and set in the options before a test
    // builds its dialog, which depends on that option.
    void SetUp() override {
        ProgramTest::SetUp();
        announceDir = services->dir.path() + QStringLiteral("/announce");
        QDir().mkpath(announceDir);
        program->optionValues().dataFolder.AnnounceDataFolder = announceDir;
        doc = threeStops();
        // The fare file must exist under number 12 before the console can be reset to that route.
        // The same number in hy3 gives the dialog the names 12tp.csv and 12yomi.csv.
        writeRoute("12", doc.fareRows());
        hy3 = fareDir + QStringLiteral("/12.hy3");
    }
    // Joins the preview rows as shown, with their ［送り］ and chime marks, so a test can check the
    // text and the flags of a line together.
    QStringList lines(studio::AnnouncementDialog& d) {
        QStringList out;
        for (int i = 0; i < d.lstLines->count(); ++i)
            out << d.lstLines->item(i)->text();
        return out;
    }
    QString announceDir, hy3;
    model::RouteDocument doc;
};

TEST_F(RouteStudioAnnounce, WrittenLinesAreWhatTheConsoleAnnouncesAndStepsBy) {
    studio::AnnouncementDialog d(*program, nullptr, doc, hy3);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("放送を作る"));
    // The built-in set to start with, written for the user to edit.
    EXPECT_TRUE(QFileInfo::exists(announceDir + QStringLiteral("/announce-templates.txt")));
    auto* next = d.findChild<QLineEdit*>(QStringLiteral("txtTemplate1"));
    auto* nextChime = d.findChild<QComboBox*>(QStringLiteral("cboChime1"));
    ASSERT_TRUE(next && nextChime);
    // The preview must follow the edit at once: no button is pressed before the lines are read.
    // {name} stays in the text because a template of this kind without it is refused.
    next->setText(QStringLiteral("次は、{name}でございます。"));
    nextChime->setCurrentIndex(2);
    EXPECT_TRUE(
        lines(d).join('\n').contains(QStringLiteral("次は、市役所でございます。 ［送り］ ［チャイム2］")))
        << lines(d).join('\n').toStdString();

    // No announcement file exists yet, so this click writes without a question to answer.
    d.findChild<QPushButton*>(QStringLiteral("cmdWrite"))->click();
    const model::AnnouncementParse file =
        model::parseAnnouncements(readAll(announceDir + QStringLiteral("/12tp.csv")));
    ASSERT_EQ(file.failedAt, 0);
    // An ASSERT, because the loop below uses the index of a file record to look up the dialog's
    // line.
    ASSERT_EQ(file.records.size(), d.made().lines.size());
    for (size_t i = 0; i < file.records.size(); ++i) {
        EXPECT_EQ(file.records[i].Text, d.made().lines[i].text);
        EXPECT_EQ(file.records[i].StepFlag, d.made().lines[i].stepFlag);
        EXPECT_EQ(file.records[i].SoundFlag, d.made().lines[i].soundFlag);
    }
    // The readings go to the fare folder, not to the announcement folder where 12tp.csv is.
    EXPECT_TRUE(QString::fromUtf8(readAll(fareDir + QStringLiteral("/12yomi.csv")))
                    .contains(QStringLiteral("しやくしょ")));
    // Writing also saves the edited template, replacing the built-in wording that was put there
    // when the dialog opened.
    EXPECT_TRUE(QString::fromUtf8(readAll(announceDir + QStringLiteral("/announce-templates.txt")))
                    .contains(QStringLiteral("でございます")));

    // The console reads them at the next reset: each 次は line steps to its stop.
    keypadReset("12", "1");
    // Whatever the reset itself spoke is dropped, so that spoken[i] belongs to record i of the
    // file.
    services->speech.spoken.clear();
    QStringList shown;
    // One press per record, with the stop name taken after each, since a record without the step
    // flag leaves the display where it was.
    for (size_t i = 0; i < file.records.size(); ++i) {
        ctl().cmdTapeNext_Click();
        shown << stopName();
    }
    ASSERT_EQ(services->speech.spoken.size(), file.records.size());
    EXPECT_EQ(services->speech.spoken[1], QStringLiteral("次は、市役所でございます。"));
    EXPECT_EQ(shown.back(), QStringLiteral("みなと公園"));
    EXPECT_TRUE(shown.contains(QStringLiteral("市役所")));
    // (the speech takes readings in katakana)
    const auto& readings = services->speech.readings;
    EXPECT_NE(std::find(readings.begin(), readings.end(),
                        std::pair<QString, QString>(QStringLiteral("市役所"), QStringLiteral("シヤクショ"))),
              readings.end());
}

TEST_F(RouteStudioAnnounce, ListenSpeaksTheSelectedLineWithTheDocumentsReadings) {
    studio::AnnouncementDialog d(*program, nullptr, doc, hy3);
    ASSERT_GE(d.lstLines->count(), 3);
    // Row 1 is the line that names 市役所, the stop with a reading of its own.
    d.lstLines->setCurrentRow(1);
    services->speech.calls.clear();
    d.findChild<QPushButton*>(QStringLiteral("cmdListen"))->click();
    ASSERT_EQ(services->speech.spoken.size(), 1u);
    EXPECT_EQ(services->speech.spoken[0], d.made().lines[1].text);
    EXPECT_TRUE(services->speech.spoken[0].contains(QStringLiteral("市役所")));
    // Nothing is written by listening.
    EXPECT_FALSE(QFileInfo::exists(announceDir + QStringLiteral("/12tp.csv")));

    // With no voice available the same press must add no speech, so the count stays at 1, and the
    // reason becomes the last message.
    services->speech.isAvailable = false;
    d.findChild<QPushButton*>(QStringLiteral("cmdListen"))->click();
    EXPECT_EQ(services->speech.spoken.size(), 1u);
    EXPECT_TRUE(
        d.lstMessages->item(d.lstMessages->count() - 1)->text().contains(QStringLiteral("試聴できません")));
}

TEST_F(RouteStudioAnnounce, NothingIsWrittenWithoutARouteNumberOrWithABadTemplate) {
    // The route number comes from the file name, so both an unsaved document (no path) and a name
    // that is no number must be refused.
    for (const QString& path : {QString(), fareDir + QStringLiteral("/route.hy3")}) {
        studio::AnnouncementDialog d(*program, nullptr, doc, path);
        EXPECT_FALSE(d.cmdWrite->isEnabled());
        // Called directly as well, since a disabled button alone would not prove that writeFiles
        // refuses by itself.
        EXPECT_FALSE(d.writeFiles());
        EXPECT_TRUE(
            d.lstMessages->item(d.lstMessages->count() - 1)->text().contains(QStringLiteral("系統番号.hy3")));
    }
    {
        // The option is cleared before this dialog is built, so its button is already off when
        // first looked at.
        program->optionValues().dataFolder.AnnounceDataFolder.clear();
        studio::AnnouncementDialog d(*program, nullptr, doc, hy3);
        EXPECT_FALSE(d.cmdWrite->isEnabled());
        EXPECT_FALSE(d.writeFiles());
        EXPECT_TRUE(d.lstMessages->item(d.lstMessages->count() - 1)
                        ->text()
                        .contains(QStringLiteral("放送用データフォルダ")));
        // Put back for the dialog below, which must be refused for its template and for nothing
        // else.
        program->optionValues().dataFolder.AnnounceDataFolder = announceDir;
    }
    studio::AnnouncementDialog d(*program, nullptr, doc, hy3);
    d.txtTemplate[1]->setText(QStringLiteral("次に止まります。")); // no {name}
    // The problem label has the same index as the template it speaks about.
    EXPECT_FALSE(d.lblProblem[1]->text().isEmpty());
    EXPECT_FALSE(d.cmdWrite->isEnabled());
    d.findChild<QPushButton*>(QStringLiteral("cmdDefaults"))->click();
    EXPECT_TRUE(d.lblProblem[1]->text().isEmpty());
    EXPECT_TRUE(d.cmdWrite->isEnabled());
    // Looks for the announcement file of whatever number, so it covers every refused attempt
    // above.
    EXPECT_TRUE(QDir(announceDir).entryList({QStringLiteral("*tp.csv")}, QDir::Files).isEmpty());
}

TEST_F(RouteStudioAnnounce, AnAnnouncementFileAlreadyThereIsWrittenOverOnlyWhenThePersonSaysSo) {
    const QString path = announceDir + QStringLiteral("/12tp.csv");
    // Bytes the dialog would not produce, so an unchanged file can be told from a rewritten one.
    const QByteArray own = QByteArrayLiteral("\"hand-written\",0,0\r\n");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(own);
    }
    studio::AnnouncementDialog d(*program, nullptr, doc, hy3);
    // A No must make writeFiles return false and leave the old bytes alone. It must not settle the
    // matter for good: the same dialog asks again on the next attempt.
    services->messages.setNextAnswer(platform::mb::No);
    EXPECT_FALSE(d.writeFiles());
    EXPECT_EQ(readAll(path), own);
    EXPECT_TRUE(services->messages.lastText().contains(QStringLiteral("上書きしますか")));

    services->messages.setNextAnswer(platform::mb::Yes);
    EXPECT_TRUE(d.writeFiles());
    EXPECT_EQ(model::parseAnnouncements(readAll(path)).records.size(), d.made().lines.size());
    // The file is this dialog's now: writing again asks nothing.
    const size_t asked = services->messages.shown.size();
    // No answer is prepared here; the unchanged count of message boxes shows that none was asked
    // for.
    EXPECT_TRUE(d.writeFiles());
    EXPECT_EQ(services->messages.shown.size(), asked);
}
