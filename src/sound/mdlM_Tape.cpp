#include "sound/mdlM_Tape.h"

namespace sound {

void mdlM_Tape::LoadAnnouncementData(const QString& A, const QString& K) {
    lastFolder = A;
    lastRoute = K;
    ++loadCount;
}

void mdlM_Tape::InitSpeech() {
    speechAvailable_ = false;
}

void mdlM_Tape::ReleaseSpeech() {
    speechAvailable_ = false;
}

} // namespace sound
