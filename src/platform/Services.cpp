/*
 * Holds the one table of replaceable services (clock, message boxes, dialogs, media, desktop,
 * speech) and the default object behind each. Callers reach it through services(), which also
 * fills in the program's location on demand. A ServicesScope swaps entries for as long as it lives
 * and then restores the previous table. MsgBox and MsgBoxWithDetail build a request and send it
 * through that table, so a replaced message service sees those calls too.
 */
#include "platform/Services.h"

#include "platform/QtDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <thread>

namespace platform {

namespace {

class SystemClock : public Clock {
  public:
    SystemClock() { timer_.start(); }
    QDateTime now() override { return QDateTime::currentDateTime(); }
    void sleepMs(int ms) override {
        // Nothing to wait for, but other threads still get a chance to run.
        if (ms <= 0) {
            std::this_thread::yield();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    // Milliseconds since this clock was made, with fractions: 1,500,000 ns gives 1.5. Only
    // differences between two readings are meaningful.
    double monotonicMs() override { return static_cast<double>(timer_.nsecsElapsed()) / 1e6; }

  private:
    QElapsedTimer timer_;
};

} // namespace

void fitMessageWidth(QMessageBox& box) {
    // The box would break a one-line Japanese message anywhere
    // (「扱えませ／ん。」): its text is given the width of its longest line,
    // up to a width that still fits any screen.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    // The label is found by Qt's internal object name; if there is none under that name, the box
    // simply keeps its own layout.
    if (!label) return;
    const QFontMetrics fm(label->font());
    int widest = 0;
    for (const QString& line : label->text().split(QChar('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    // A widest line of 300 pixels asks for 304; one of 700 is held at 560 and may wrap.
    label->setMinimumWidth(std::min(widest + 4, 560));
}

void Desktop::setClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

QString Desktop::clipboardText() {
    return QGuiApplication::clipboard()->text();
}

namespace {

// Turns the flag bits of a request into a Qt box and the clicked button back into an mb result.
// The icon and the button set are separate fields of the flags, each taken out by its mask.
class QtMessageBoxes : public MessageBoxes {
  public:
    int show(QWidget* owner, const MessageRequest& r) override {
        QMessageBox box(owner);
        box.setWindowTitle(r.title);
        box.setText(QString(r.text).replace("\r\n", "\n"));
        if (!r.detail.isEmpty()) box.setInformativeText(r.detail);
        // Must follow setText, because it measures the text already in the label.
        fitMessageWidth(box);
        switch (r.flags & mb::IconMask) {
        case mb::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case mb::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case mb::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case mb::Information:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
        }
        if ((r.flags & mb::ButtonsMask) == mb::YesNoCancel) {
            QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
            QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
            QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
            box.setDefaultButton(yes);
            // Escape and the window's close button then count as a click on cancel.
            box.setEscapeButton(cancel);
            box.exec();
            return box.clickedButton() == yes ? mb::Yes : box.clickedButton() == no ? mb::No : mb::Cancel;
        }
        // No escape button is named here; Qt takes the only button with the No role, so closing
        // the box answers mb::No.
        if ((r.flags & mb::ButtonsMask) == mb::YesNo) {
            QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
            box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
            box.setDefaultButton(yes);
            box.exec();
            return box.clickedButton() == yes ? mb::Yes : mb::No;
        }
        // Any other button set gets a single OK, and the answer is mb::Ok however the box is
        // closed.
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
        return mb::Ok;
    }
};

// Accepts media commands and discards them.
class SilentMedia : public MediaControl {
  public:
    void sendString(const QString&) override {}
};

class QtDesktop : public Desktop {
  public:
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
    void copyImage(const QImage& picture) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setImage(picture);
    }
    void runModal(QDialog& dialog) override { dialog.exec(); }
};

// Stands in where there is no speech: it reports itself unavailable and refuses to speak.
class NoSpeech : public Speech {
  public:
    bool available() override { return false; }
    bool speak(const QString&) override { return false; }
    void stop() override {}
    bool speaking() override { return false; }
    int status() override { return 0; }
    void adjust(QWidget*, const QString&) override {}
};

// Without an application object the path cannot be asked for, so the location stays empty and
// services() tries again on its next call.
AppLocation defaultLocation() {
    AppLocation loc;
    if (QCoreApplication::instance()) {
        QFileInfo exe(QCoreApplication::applicationFilePath());
        loc.directory = exe.absolutePath();
        loc.baseName = executableBaseName(exe.fileName());
    }
    return loc;
}

// The table stores plain pointers to the statics above it. They are constructed before it and
// destroyed after it, so its entries stay valid for its whole life.
Services& current() {
    static SystemClock clock;
    static QtMessageBoxes messages;
    static QtResourceDialogs dialogs;
    static SilentMedia media;
    static QtDesktop desktop;
    static NoSpeech speech;
    static Services s{&clock, &messages, &dialogs, &media, &desktop, {}, &speech};
    return s;
}

} // namespace

// Strips at most one suffix, in any letter case: "Tool.EXE" gives "Tool". A name that is nothing
// but the suffix is kept, so the result is empty only for an empty name.
QString executableBaseName(const QString& fileName) {
    for (const QString& suffix : {QStringLiteral(".exe"), QStringLiteral(".AppImage")}) {
        if (fileName.size() > suffix.size() && fileName.endsWith(suffix, Qt::CaseInsensitive))
            return fileName.left(fileName.size() - suffix.size());
    }
    return fileName;
}

Services& services() {
    Services& s = current();
    // An empty base name marks a location not yet determined.
    if (s.location.baseName.isEmpty()) s.location = defaultLocation();
    return s;
}

// Null pointers and an empty base name in r mean "keep the current one", so a caller sets just
// what it replaces. The table does not own the objects, so they must outlive the scope.
ServicesScope::ServicesScope(const Services& r) : saved_(services()) {
    Services& s = current();
    if (r.clock) s.clock = r.clock;
    if (r.messages) s.messages = r.messages;
    if (r.dialogs) s.dialogs = r.dialogs;
    if (r.media) s.media = r.media;
    if (r.desktop) s.desktop = r.desktop;
    if (r.speech) s.speech = r.speech;
    if (!r.location.baseName.isEmpty()) s.location = r.location;
}

// Puts back the whole table, so nested scopes have to end in the reverse order of their creation.
ServicesScope::~ServicesScope() {
    current() = saved_;
}

const QString& ApplicationTitle() {
    static const QString title = QStringLiteral("ミルタスDad4");
    return title;
}

int MsgBox(const QString& text, int flags, const QString& title, QWidget* owner) {
    return MsgBoxWithDetail(text, QString(), flags, title, owner);
}

int MsgBoxWithDetail(const QString& text, const QString& detail, int flags, const QString& title,
                     QWidget* owner) {
    MessageRequest r{text, flags, title.isEmpty() ? ApplicationTitle() : title, detail};
    // activeWindow() belongs to QApplication, so the cast rules out a program running on a plain
    // QCoreApplication. With no active window the owner stays null.
    if (!owner && qobject_cast<QApplication*>(QCoreApplication::instance()))
        owner = QApplication::activeWindow();
    return services().messages->show(owner, r);
}

// Handlers run inside this call and may change or delete what the caller is working on; recheck
// such state afterwards.
void DoEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace platform
