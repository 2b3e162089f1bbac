#pragma once
// Everything the program does to the outside world goes through one of these
// seams, so a test can put a fake in its place: message boxes and the resource
// library's dialogs, the clock and sleeps, media-control command strings, the
// desktop (its file manager and modal windows), the speech engine, and the
// executable's directory and base name.
#include "platform/Speech.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QDialog;
class QMessageBox;
class QUrl;
class QWidget;
class QImage;

namespace platform {

// Wall-clock time, blocking sleeps and a monotonic time base.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual QDateTime now() = 0;
    // A plain wait: no event is processed meanwhile.
    virtual void sleepMs(int ms) = 0;
    // Milliseconds since an arbitrary start, with a fraction.
    virtual double monotonicMs() = 0;
};

// Message box flags and answers as the handlers use them.
namespace mb {
constexpr int OkOnly = 0;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
constexpr int ButtonsMask = 0x0F;
constexpr int IconMask = 0x70;
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace mb

struct MessageRequest {
    QString text;
    int flags = mb::OkOnly;
    QString title;
    // Shown under the text when asked for (why a file was refused, with its line).
    QString detail;
};

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    virtual int show(QWidget* owner, const MessageRequest& request) = 0;
};

// The dialogs of the resource library. Values are in/out as the callers pass them.
struct DateRecord {
    int16_t year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
};

class ResourceDialogs {
  public:
    virtual ~ResourceDialogs() = default;
    // Digit format: 1 when confirmed; otherwise the three values stay as they were.
    virtual int digitFormat(QWidget* owner, int16_t keta, int16_t& zeroMode, int16_t& shift,
                            int16_t& fillZero) = 0;
    virtual void versionText(QWidget* owner, const QString& text) = 0;
    virtual int datePicker(QWidget* owner, DateRecord& date) = 0;
    // colour is 0x00BBGGRR; custom holds 17 entries.
    virtual int colourPicker(QWidget* owner, uint32_t& colour, uint32_t custom[17]) = 0;
    // filter: description/pattern items each ended by NUL, the list by one more NUL.
    virtual QString openFile(QWidget* owner, const QString& filter, const QString& initialName,
                             const QString& title) = 0;
    // The name to save under (an existing file is asked about first); filter as for openFile.
    virtual QString saveFile(QWidget* owner, const QString& filter, const QString& initialName,
                             const QString& title) = 0;
    virtual QString folder(QWidget* owner, const QString& title) = 0;
};

// The media control string interface: one text command, no reply read.
class MediaControl {
  public:
    virtual ~MediaControl() = default;
    virtual void sendString(const QString& command) = 0;
    // While set, a play that waits for the end calls tick over and over (every
    // few milliseconds) until the sound is over, so the panel can go on
    // painting. tick must not handle input or events. Media that cannot wait
    // for a sound need not call it.
    virtual void setWaitTick(std::function<void()> tick) { (void)tick; }
};

// The desktop around the program: the handler of URLs (a folder's URL opens
// the file manager) and the nested loop of a modal window.
class Desktop {
  public:
    virtual ~Desktop() = default;
    // False when no handler took the URL.
    virtual bool openUrl(const QUrl& url) = 0;
    // Shows the dialog modally and returns once it is hidden again.
    virtual void runModal(QDialog& dialog) = 0;
    // Empties the clipboard and puts the picture on it as a bitmap.
    virtual void copyImage(const QImage& picture) = 0;
    // The clipboard's text (a spreadsheet's cells come as tab-separated
    // text). The application's own clipboard unless a fake replaces it.
    virtual void setClipboardText(const QString& text);
    virtual QString clipboardText();
};

// Where the executable lives and what it is called (the model designation).
struct AppLocation {
    QString directory;
    QString baseName;
};

// The base name of the executable named fileName: the whole name less a known
// executable suffix (".exe", ".AppImage", in any case), so "MFD-3010.v2" is a
// model of its own and keeps its own settings.
QString executableBaseName(const QString& fileName);

struct Services {
    Clock* clock = nullptr;
    MessageBoxes* messages = nullptr;
    ResourceDialogs* dialogs = nullptr;
    MediaControl* media = nullptr;
    Desktop* desktop = nullptr;
    AppLocation location;
    Speech* speech = nullptr;
};

// The services in force. Until a program or a test installs its own, the real
// ones are used (system clock, Qt message boxes and dialogs, silent media, the
// real desktop, no speech engine); the program installs the real sound and
// speech at start.
Services& services();

// Installs a set of services for the lifetime of the object and restores the
// previous set afterwards. Null members keep the previous service.
class ServicesScope {
  public:
    explicit ServicesScope(const Services& replacement);
    ~ServicesScope();
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;

  private:
    Services saved_;
};

// Shortcuts used throughout the program.
inline Clock& clock() {
    return *services().clock;
}
inline MediaControl& media() {
    return *services().media;
}
inline Desktop& desktop() {
    return *services().desktop;
}
inline Speech& speech() {
    return *services().speech;
}
int MsgBox(const QString& text, int flags = mb::OkOnly, const QString& title = QString(),
           QWidget* owner = nullptr);
// The same with a detail text under the message.
int MsgBoxWithDetail(const QString& text, const QString& detail, int flags, const QString& title,
                     QWidget* owner = nullptr);
// Gives a message box's text the width of its longest line (up to a limit),
// so a one-line message is not broken in the middle of a word.
void fitMessageWidth(QMessageBox& box);
const QString& ApplicationTitle();

// Lets the pending window events run once (the program yields at fixed points).
void DoEvents();

} // namespace platform
