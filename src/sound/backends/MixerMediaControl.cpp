#include "sound/backends/MixerMediaControl.h"

#include "sound/engine/MediaCommand.h"

namespace sound {

MixerMediaControl::MixerMediaControl(AudioDevice& device) : device_(device) {}

MixerMediaControl::~MixerMediaControl() {
    for (auto it = open_.cbegin(); it != open_.cend(); ++it)
        device_.halt(device_.channelFor(it.key()));
    open_.clear();
}

bool MixerMediaControl::isOpen(const QString& alias) const {
    return open_.contains(alias.toCaseFolded());
}

const Sound* MixerMediaControl::sound(const QString& alias) const {
    auto it = open_.constFind(alias.toCaseFolded());
    return it == open_.constEnd() ? nullptr : it.value().get();
}

void MixerMediaControl::sendString(const QString& command) {
    const std::optional<MediaCommand> c = parseMediaCommand(command);
    if (!c) return;
    const QString key = c->alias.toCaseFolded();
    const int channel = device_.channelFor(key);
    switch (c->verb) {
    case MediaCommand::Verb::Open: {
        // An alias already in use stays as it is; the program closes before it opens.
        if (open_.contains(key)) return;
        std::unique_ptr<Sound> s = c->device == MediaCommand::Device::WaveAudio ? device_.loadWave(c->path)
                                                                                : device_.loadMidi(c->path);
        if (s) open_.insert(key, std::shared_ptr<Sound>(std::move(s)));
        return;
    }
    case MediaCommand::Verb::Play: {
        auto it = open_.constFind(key);
        if (it == open_.constEnd()) return;
        if (c->wait) {
            // The wait lets other handlers run: one may close or reopen this
            // alias. The sound stays alive for the play, and the wait ends as
            // soon as the alias no longer holds it.
            const std::shared_ptr<Sound> playing = it.value();
            device_.playToEnd(channel, *playing, tick_, [this, key, playing] {
                auto now = open_.constFind(key);
                return now != open_.constEnd() && now.value() == playing;
            });
        } else
            device_.play(channel, *it.value());
        return;
    }
    case MediaCommand::Verb::Stop:
        if (open_.contains(key)) device_.halt(channel);
        return;
    case MediaCommand::Verb::Close:
        if (open_.contains(key)) {
            device_.halt(channel);
            open_.remove(key);
        }
        return;
    }
}

} // namespace sound
