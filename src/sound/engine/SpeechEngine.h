#pragma once
// Japanese text to speech: the text's reading comes from the MeCab dictionary's
// pronunciation field (次は -> ツギワ), after our own rules for what it gets
// wrong (numbers, counters, bus phrases, 〜行き after a place); espeak-ng's
// Japanese voice turns the reading into sound inside the program, and the
// sound plays on the speech channel, so chimes and speech overlap. Speaking
// returns at once; a new speak or a stop cuts what is being said.
#include "sound/engine/Pcm.h"

#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace sound {

class AudioDevice;
class Sound;

struct SpeechSettings {
    static constexpr int MinRate = 80, MaxRate = 450, DefaultRate = 175; // words per minute
    static constexpr int MinPitch = 0, MaxPitch = 100, DefaultPitch = 50;
    static constexpr int MinVolume = 0, MaxVolume = 100, DefaultVolume = 100; // percent
    int rate = DefaultRate;
    int pitch = DefaultPitch;
    int volume = DefaultVolume;

    SpeechSettings clamped() const;
    bool operator==(const SpeechSettings&) const = default;
};

// A raised-cosine fade to silence over the last fadeFrames frames.
void fadeOut(int16_t* samples, std::size_t frames, int channels, std::size_t fadeFrames);

class SpeechEngine {
  public:
    // Every utterance ends in a fade to silence this long.
    static constexpr int FadeMs = 20;
    // The longest announcement said; the rest is cut.
    static constexpr int MaxSpeechMs = 10 * 60 * 1000;
    // A settings file is three short lines.
    static constexpr qint64 MaxSettingsBytes = 64 * 1024;

    // device may be null: then readings and synthesis work, nothing is heard.
    explicit SpeechEngine(AudioDevice* device);
    ~SpeechEngine();
    SpeechEngine(const SpeechEngine&) = delete;
    SpeechEngine& operator=(const SpeechEngine&) = delete;

    // The dictionary and the voice are loaded at the first use; false when either is missing.
    bool available();

    // What the voice is given to say: katakana with the text's punctuation.
    QString reading(const QString& text);
    // The reading of text as sound: mono, at the voice's own rate.
    std::optional<Pcm> synthesize(const QString& text);
    // The reading of text as the speech channel plays it: stereo at the mixer's
    // rate, made by the same steps as a speak, on the calling thread.
    std::vector<int16_t> renderForDevice(const QString& text);

    // Returns at once: the voice speaks on a worker and the first part plays
    // as soon as it is made.
    bool speak(const QString& text);
    // How much of the current speech has been made (frames at the mixer's rate).
    std::size_t framesMade() const;
    void stop();
    bool speaking() const;
    // 0 while all is well, -1 when the last speak could not be carried out.
    int status() const;

    // The route's and the user's own readings (text, kana), read before
    // everything else, longest first; for one text the first given wins.
    void setReadings(const std::vector<std::pair<QString, QString>>& readings);

    const SpeechSettings& settings() const { return settings_; }
    void setSettings(const SpeechSettings& s);

    // The settings are kept in a small file of their own (key=value lines).
    bool loadSettings(const QString& file);
    bool saveSettings(const QString& file) const;

  private:
    struct Dictionary;
    class Worker;
    bool load();

    AudioDevice* device_;
    std::unique_ptr<Dictionary> dictionary_;
    bool voice_ = false;
    bool tried_ = false;
    int voiceRate_ = 0;
    SpeechSettings settings_;
    std::vector<std::pair<QString, QString>> ownReadings_;
    std::unique_ptr<Sound> current_;
    std::unique_ptr<Worker> worker_;
    int status_ = 0;
};

} // namespace sound
