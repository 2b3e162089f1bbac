#pragma once
// The announcement list of the route and the speech object. Until spoken
// announcements arrive, the list stays empty and speech is not available.
#include <QString>

namespace sound {

class mdlM_Tape {
  public:
    // Reloads the announcement list of route K from folder A (completed with a separator).
    void LoadAnnouncementData(const QString& A, const QString& K);
    void InitSpeech();
    void ReleaseSpeech();
    bool SpeechAvailable() const { return speechAvailable_; }

    // The last folder and route handed to LoadAnnouncementData.
    QString lastFolder, lastRoute;
    int loadCount = 0;

  private:
    bool speechAvailable_ = false;
};

} // namespace sound
