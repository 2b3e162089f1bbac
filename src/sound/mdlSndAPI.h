#pragma once
// Sound playback on named channels through media-control command strings. A
// channel is the executable's base name followed by "S1".."S4"; starting a
// sound on a channel first closes what it was playing.
#include <QString>
#include <cstdint>
#include <functional>

namespace sound {

// Plays Path on channel Suffix; Sync nonzero waits for the end, then PauseMs.
// An empty path or a file that does not exist sends nothing; a path with a
// double quote in it only closes the channel.
void PlaySoundFile(const QString& Path, const QString& Suffix, int16_t Sync, int16_t PauseMs);
void CloseAllSounds();
// While set, a synchronous play calls tick every few milliseconds until its
// sound is over (input still waits); an empty function ends that.
void setSyncPlayTick(std::function<void()> tick);
QString SoundAlias(const QString& suffix);

} // namespace sound
