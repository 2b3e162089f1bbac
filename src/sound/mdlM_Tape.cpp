/*
 * Steps through a route's list of announcements, playing a chime and speaking the text of the
 * record it lands on. Loading fills list_ and sets index_, the 1-based position that AnnounceNext
 * and AnnounceBack move before they play anything. Speech goes through the shared
 * platform::speech() and stays silent until InitSpeech has found it available; chimes do not
 * depend on that.
 */
#include "sound/mdlM_Tape.h"

#include "model/ReadingsFile.h"
#include "platform/ResLib.h"
#include "platform/Services.h"
#include "platform/Speech.h"
#include "platform/core/Files.h"
#include "platform/core/RuntimeError.h"
#include "sound/mdlSndAPI.h"

namespace sound {

namespace {

// The pre-announcement sound of a record's sound flag; empty for any other flag.
QString chimeOfFlag(const AnnouncementChimes& chimes, int16_t flag) {
    // Flags 1 to 3 pick byFlag[0] to byFlag[2]. The 0 that GetAnnounceSoundFlag gives for a
    // missing record means no chime.
    return flag >= 1 && flag <= 3 ? chimes.byFlag[flag - 1] : QString();
}

} // namespace

bool mdlM_Tape::featureOff() const {
    return platform::GetOsInfo() == QLatin1String("Windows Vista");
}

void mdlM_Tape::InitSpeech() {
    speechAvailable_ = !featureOff() && platform::speech().available();
}

void mdlM_Tape::ReleaseSpeech() {
    if (speechAvailable_) platform::speech().stop();
    speechAvailable_ = false;
}

// A file that can't be read or yields no records leaves the old list and position in place.
// Unchanged is returned before the file is touched.
mdlM_Tape::Load mdlM_Tape::LoadAnnouncementData(const QString& Folder, const QString& Route) {
    if (featureOff()) return Load::Unchanged;
    const QString path = Folder + Route + QStringLiteral("tp.csv");
    QByteArray bytes;
    try {
        bytes = platform::readRegularFile(path, model::MaxAnnouncementFileBytes);
    } catch (const platform::RuntimeError&) {
        return Load::Failed;
    }
    model::AnnouncementParse parsed = model::parseAnnouncements(bytes);
    if (parsed.records.empty()) return Load::Failed;
    list_ = std::move(parsed.records);
    // A partly read file still replaces the list, with the position at the failure, although the
    // result is Failed.
    if (parsed.failedAt > 0) {
        index_ = parsed.failedAt;
        return Load::Failed;
    }
    // Position 0 is before the first record, so the first AnnounceNext speaks record 1.
    index_ = 0;
    return Load::Loaded;
}

QStringList mdlM_Tape::LoadReadings(const QString& FareFolder, const QString& AnnounceFolder,
                                    const QString& Route) {
    std::vector<std::pair<QString, QString>> readings;
    QStringList problems;
    // The route's file goes first, because the earlier entry wins when both give the same text.
    for (const QString& path :
         {model::ReadingsFile::routeFile(FareFolder, Route), model::ReadingsFile::userFile(AnnounceFolder)}) {
        const model::ReadingsFile f = model::ReadingsFile::load(path);
        for (const model::ReadingEntry& e : f.entries())
            readings.emplace_back(e.text, e.reading);
        for (const QString& p : f.problems())
            problems << path + QStringLiteral(": ") + p;
    }
    platform::speech().setReadings(readings);
    return problems;
}

const model::AnnouncementRecord* mdlM_Tape::record(int Index) const {
    if (Index < 1 || Index > GetAnnounceCount()) return nullptr;
    return &list_[static_cast<size_t>(Index - 1)];
}

int16_t mdlM_Tape::GetAnnounceStepFlag(int Index) const {
    const model::AnnouncementRecord* r = record(Index);
    return r ? r->StepFlag : 0;
}

int16_t mdlM_Tape::GetAnnounceSoundFlag(int Index) const {
    const model::AnnouncementRecord* r = record(Index);
    return r ? r->SoundFlag : 0;
}

void mdlM_Tape::AnnounceNext(const AnnouncementChimes& chimes) {
    ++index_;
    // At the end nothing is played again: with 5 records, a step from 5 gives 6, is set back to 5
    // and returns.
    if (index_ > GetAnnounceCount()) {
        index_ = GetAnnounceCount();
        return;
    }
    const QString chime =
        chimes.alwaysMode ? chimes.always : chimeOfFlag(chimes, GetAnnounceSoundFlag(index_));
    if (!chime.isEmpty()) PlaySoundFile(chime, QStringLiteral("S3"), chimes.sync ? -1 : 0, 0);
    SpeakAnnouncement(index_);
}

void mdlM_Tape::AnnounceBack(const AnnouncementChimes& chimes) {
    --index_;
    if (index_ < 1) {
        index_ = 1;
        return;
    }
    // Stepping back chooses by the record's flag alone.
    const QString chime = chimeOfFlag(chimes, GetAnnounceSoundFlag(index_));
    if (!chime.isEmpty()) PlaySoundFile(chime, QStringLiteral("S2"), chimes.sync ? -1 : 0, 0);
    SpeakAnnouncement(index_);
}

void mdlM_Tape::SpeakAnnouncement(int Index) {
    const model::AnnouncementRecord* r = record(Index);
    if (!speechAvailable_ || !r) return;
    platform::Speech& s = platform::speech();
    s.stop();
    s.speak(r->Text);
    // A failed speak is only cleared away; the caller is not told and the position stays moved.
    if (s.status() == -1) s.stop();
}

void mdlM_Tape::StopSpeech() {
    if (speechAvailable_) platform::speech().stop();
}

void mdlM_Tape::ShowSpeechSettings(QWidget* owner) {
    if (speechAvailable_) platform::speech().adjust(owner, QStringLiteral("音声の調節"));
}

} // namespace sound
