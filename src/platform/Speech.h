#pragma once
// The speech engine as the announcements use it: speaking goes on while the
// program continues, a later speak or a stop cuts it, and the engine has its
// own adjustment dialog.
#include <QString>
#include <utility>
#include <vector>

class QWidget;

namespace platform {

class Speech {
  public:
    virtual ~Speech() = default;
    // Whether an engine exists at all; when false every other call does nothing.
    virtual bool available() = 0;
    // Starts speaking text and returns at once; false when the text could not be spoken.
    virtual bool speak(const QString& text) = 0;
    virtual void stop() = 0;
    // True while the voice is still sounding.
    virtual bool speaking() = 0;
    // 0 while all is well, -1 when the last speak failed.
    virtual int status() = 0;
    // The engine's adjustment dialog (speed, pitch, volume); returns when it is closed.
    virtual void adjust(QWidget* owner, const QString& title) = 0;
    // Readings of names (text, kana) said before any other rule, longest
    // first; for one text the first given wins. An engine that cannot use
    // them ignores them.
    virtual void setReadings(const std::vector<std::pair<QString, QString>>& readings) { (void)readings; }
};

} // namespace platform
