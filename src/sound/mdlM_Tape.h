#pragma once
// The announcement list of the route and the speech engine: stepping through
// the announcements with a chime before each, spoken through the speech seam.
// The console shows what this module decides (the group's caption and which
// of its buttons work).
#include "model/AnnouncementFile.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QWidget;

namespace sound {

// The pre-announcement sounds and how they play, read from the options at the
// moment of the step.
struct AnnouncementChimes {
    QString always;          // sound 3, for 送り when alwaysMode is set
    QString byFlag[3];       // sounds 4..6 for sound flags 1..3
    bool alwaysMode = false; // 常に右記のサウンドを鳴らす
    bool sync = false;       // the chime ends before the speech starts
};

class mdlM_Tape {
  public:
    // Decides once, at the console's load, whether speech is there.
    void InitSpeech();
    void ReleaseSpeech();
    bool SpeechAvailable() const { return speechAvailable_; }

    enum class Load {
        Unchanged, // nothing was even tried (the one system name that turns the feature off)
        Loaded,    // a new list, before its first announcement
        Failed,    // the file could not be read whole; the group is to be disabled
    };
    // Reloads the announcement list of route Route from folder Folder (already
    // completed with a separator). A file that cannot be read or holds no line
    // keeps the previous list; a bad record keeps the new list up to it, with
    // the index at that record.
    Load LoadAnnouncementData(const QString& Folder, const QString& Route);

    // Hands the speech the names of route Route: its readings file beside the
    // fare file (FareFolder) before the user's in AnnounceFolder. Missing
    // files are no readings; the problems found are returned for a terminal line.
    QStringList LoadReadings(const QString& FareFolder, const QString& AnnounceFolder, const QString& Route);

    void AnnounceNext(const AnnouncementChimes& chimes);
    void AnnounceBack(const AnnouncementChimes& chimes);
    void SpeakAnnouncement(int Index);
    void StopSpeech();
    void ShowSpeechSettings(QWidget* owner);

    int GetAnnounceCount() const { return static_cast<int>(list_.size()); }
    int GetAnnounceIndex() const { return index_; }
    int16_t GetAnnounceStepFlag(int Index) const;
    int16_t GetAnnounceSoundFlag(int Index) const;

  private:
    const model::AnnouncementRecord* record(int Index) const;
    bool featureOff() const;
    std::vector<model::AnnouncementRecord> list_;
    int index_ = 0;
    bool speechAvailable_ = false;
};

} // namespace sound
