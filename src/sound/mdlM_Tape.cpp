#include "sound/mdlM_Tape.h"

#include <QFileInfo>

namespace sound {

bool FileExists(const QString& path) {
    if (path.isEmpty()) return false;
    QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

void mdlM_Tape::LoadAnnouncementData(const QString& A, const QString& K) {
    lastFolder = A;
    lastRoute = K;
    ++loadCount;
}

void mdlM_Tape::InitSpeech() { speechAvailable_ = false; }

void mdlM_Tape::ReleaseSpeech() { speechAvailable_ = false; }

} // namespace sound
