#pragma once
// Fakes for the seams: a clock that records sleeps and moves only when told,
// pre-answered message boxes and dialogs, media control that records the
// command strings, a desktop that records the folders it is asked to open and
// runs modal windows without blocking, and a speech engine that records what it
// was asked to say.
// TestServices installs them all for one test.
#include "platform/Services.h"

#include <QDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace testing_support {

class FakeClock : public platform::Clock {
  public:
    QDateTime current = QDateTime(QDate(2026, 12, 20), QTime(9, 5, 0));
    double mono = 0.0;
    std::vector<int> sleeps;
    // Runs inside every sleep (after the time has moved), so a test can act
    // "during" a blocking pause.
    std::function<void(int)> onSleep;

    QDateTime now() override { return current; }
    void sleepMs(int ms) override {
        sleeps.push_back(ms);
        mono += ms;
        current = current.addMSecs(ms);
        if (onSleep) onSleep(ms);
    }
    double monotonicMs() override { return mono; }
};

class FakeMessageBoxes : public platform::MessageBoxes {
  public:
    std::vector<platform::MessageRequest> shown;
    std::deque<int> answers; // next answers; OK (or Yes for Yes/No) when empty

    int show(QWidget*, const platform::MessageRequest& r) override {
        shown.push_back(r);
        if (!answers.empty()) {
            int a = answers.front();
            answers.pop_front();
            return a;
        }
        return (r.flags & platform::mb::ButtonsMask) == platform::mb::YesNo ? platform::mb::Yes
                                                                            : platform::mb::Ok;
    }
    void setNextAnswer(int a) { answers.push_back(a); }
    QString lastText() const { return shown.empty() ? QString() : shown.back().text; }
};

class FakeDialogs : public platform::ResourceDialogs {
  public:
    struct DigitAnswer {
        int result = 0;
        int16_t zeroMode = 0, shift = 0, fillZero = 0;
    };
    std::deque<DigitAnswer> digitAnswers;
    int digitCalls = 0;
    int16_t lastKeta = 0;
    std::vector<QString> versionTexts;
    std::deque<std::pair<int, platform::DateRecord>> dateAnswers;
    std::deque<std::pair<int, uint32_t>> colourAnswers;
    std::deque<QString> fileAnswers, saveAnswers, folderAnswers;
    QString lastFilter, lastTitle, lastInitial;

    int digitFormat(QWidget*, int16_t keta, int16_t& z, int16_t& s, int16_t& f) override {
        ++digitCalls;
        lastKeta = keta;
        if (digitAnswers.empty()) return 0;
        DigitAnswer a = digitAnswers.front();
        digitAnswers.pop_front();
        z = a.zeroMode;
        s = a.shift;
        f = a.fillZero;
        return a.result;
    }
    void versionText(QWidget*, const QString& text) override { versionTexts.push_back(text); }
    int datePicker(QWidget*, platform::DateRecord& d) override {
        if (dateAnswers.empty()) return 0;
        auto a = dateAnswers.front();
        dateAnswers.pop_front();
        d = a.second;
        return a.first;
    }
    // What the picker was handed, and what it writes into the custom colours
    // (when set) whether it is confirmed or cancelled.
    std::vector<uint32_t> colourInitial;
    std::array<uint32_t, 17> lastCustom{};
    std::optional<std::array<uint32_t, 17>> customAnswer;
    int colourPicker(QWidget*, uint32_t& c, uint32_t* custom) override {
        colourInitial.push_back(c);
        std::copy(custom, custom + 17, lastCustom.begin());
        if (customAnswer) std::copy(customAnswer->begin(), customAnswer->end(), custom);
        if (colourAnswers.empty()) return 0;
        auto a = colourAnswers.front();
        colourAnswers.pop_front();
        c = a.second;
        return a.first;
    }
    QString openFile(QWidget*, const QString& filter, const QString&, const QString& title) override {
        lastFilter = filter;
        lastTitle = title;
        if (fileAnswers.empty()) return {};
        QString a = fileAnswers.front();
        fileAnswers.pop_front();
        return a;
    }
    QString saveFile(QWidget*, const QString& filter, const QString& initial, const QString& title) override {
        lastFilter = filter;
        lastTitle = title;
        lastInitial = initial;
        if (saveAnswers.empty()) return {};
        QString a = saveAnswers.front();
        saveAnswers.pop_front();
        return a;
    }
    QString folder(QWidget*, const QString& title) override {
        lastTitle = title;
        if (folderAnswers.empty()) return {};
        QString a = folderAnswers.front();
        folderAnswers.pop_front();
        return a;
    }
};

// Records the URLs handed to the desktop; a modal window "runs" by calling
// whileModal (where a test plays the user), visible meanwhile, and is hidden
// afterwards if the test left it open.
class RecordingDesktop : public platform::Desktop {
  public:
    std::vector<QUrl> opened;
    int modalRuns = 0;
    bool leftOpen = false;
    std::function<void(QDialog&)> whileModal;
    bool openUrl(const QUrl& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<QImage> copied;
    void copyImage(const QImage& picture) override { copied.push_back(picture); }
    void runModal(QDialog& dialog) override {
        ++modalRuns;
        dialog.show();
        if (whileModal) whileModal(dialog);
        leftOpen = dialog.isVisible();
        dialog.hide();
    }
};

class RecordingMedia : public platform::MediaControl {
  public:
    std::vector<QString> commands;
    // Runs at every command, after it is recorded.
    std::function<void(const QString&)> onCommand;
    void sendString(const QString& c) override {
        commands.push_back(c);
        if (onCommand) onCommand(c);
    }
};

// An engine that is there (unless told otherwise) and records every call.
class RecordingSpeech : public platform::Speech {
  public:
    bool isAvailable = true;
    int statusValue = 0;
    bool speakResult = true;
    std::vector<QString> spoken;
    // Every call in order: "speak:TEXT", "stop", "adjust:TITLE".
    std::vector<QString> calls;
    QWidget* lastOwner = nullptr;
    bool nowSpeaking = false;

    bool available() override { return isAvailable; }
    bool speak(const QString& text) override {
        calls.push_back(QStringLiteral("speak:") + text);
        if (!speakResult) return false;
        spoken.push_back(text);
        nowSpeaking = true;
        return true;
    }
    void stop() override {
        calls.push_back(QStringLiteral("stop"));
        nowSpeaking = false;
    }
    bool speaking() override { return nowSpeaking; }
    int status() override { return statusValue; }
    // The names last handed over (text, kana), in order.
    std::vector<std::pair<QString, QString>> readings;
    void setReadings(const std::vector<std::pair<QString, QString>>& r) override { readings = r; }
    void adjust(QWidget* owner, const QString& title) override {
        calls.push_back(QStringLiteral("adjust:") + title);
        lastOwner = owner;
    }
};

// All fakes, installed for the lifetime of the object; the executable's
// directory is a fresh temporary folder, its base name "MFD-3010".
class TestServices {
  public:
    TestServices();
    ~TestServices();
    FakeClock clock;
    FakeMessageBoxes messages;
    FakeDialogs dialogs;
    RecordingMedia media;
    RecordingDesktop desktop;
    RecordingSpeech speech;
    QTemporaryDir dir;

  private:
    platform::ServicesScope* scope_ = nullptr;
};

} // namespace testing_support
