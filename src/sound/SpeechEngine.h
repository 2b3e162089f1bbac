#pragma once
// Japanese text to speech: the text's reading comes from the MeCab dictionary's
// pronunciation field (次は -> ツギワ), after our own rules for what it gets
// wrong (numbers, counters, bus phrases, 〜行き after a place); espeak-ng's
// Japanese voice turns the reading into sound inside the program, and the
// sound plays on the speech channel, so chimes and speech overlap. Speaking
// returns at once; a new speak or a stop cuts what is being said.
#include "sound/Pcm.h"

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

class SpeechEngine {
  public:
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

    bool speak(const QString& text);
    void stop();
    bool speaking() const;
    // 0 while all is well, -1 when the last speak could not be carried out.
    int status() const { return status_; }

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
    bool load();

    AudioDevice* device_;
    std::unique_ptr<Dictionary> dictionary_;
    bool voice_ = false;
    bool tried_ = false;
    int voiceRate_ = 0;
    SpeechSettings settings_;
    std::vector<std::pair<QString, QString>> ownReadings_;
    std::unique_ptr<Sound> current_;
    int status_ = 0;
};

} // namespace sound
