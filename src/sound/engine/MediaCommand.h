#pragma once
// The media-control commands the program sends, read strictly:
//   open "PATH" type waveaudio|sequencer alias NAME [wait]
//   play NAME [from 0] [wait]
//   stop NAME [wait]
//   close NAME [wait]
// Keywords are case-insensitive. The path is the only quoted part and holds
// no double quote, so a path can never add to or change a command. Anything
// else is not a command.
#include <QString>
#include <optional>

namespace sound {

struct MediaCommand {
    enum class Verb { Open, Play, Stop, Close };
    enum class Device { WaveAudio, Sequencer };
    Verb verb = Verb::Close;
    QString alias;
    QString path;                      // open only
    Device device = Device::WaveAudio; // open only
    bool wait = false;
};

std::optional<MediaCommand> parseMediaCommand(const QString& command);

} // namespace sound
