/*
 * Answers text commands on a local socket by finding widgets by object name and reading, setting
 * or clicking them. startFromEnvironment hangs a Channel on the application; once a connection
 * passes the user check, its lines are taken one at a time and answer dispatches them to list,
 * get, set or a click, with find resolving the name first. It all runs in the application's event
 * loop, with no thread or lock of its own. The click and the idle answer are put off with zero
 * timers, so they hold guarded pointers: the widget or socket may be gone when the timer fires.
 */
#include "testcontrol/TestControl.h"

#include "platform/Controls.h"
#include "windows/DigitList.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace testcontrol {

namespace {

// Whether the peer of the connection runs as this process's user.
bool peerIsOwnUser(const QLocalSocket& socket) {
    // The kernel fills in these credentials, so nothing the peer sends can alter them. A closed
    // socket (descriptor -1) or a failed query counts as another user.
    ucred cred{};
    socklen_t length = sizeof cred;
    const int fd = static_cast<int>(socket.socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0) return false;
    return cred.uid == getuid();
}

QString windowOf(const QWidget* w) {
    return w->window()->objectName();
}

// Either widget is set and error is empty, or widget is null and error says why.
struct Found {
    QWidget* widget = nullptr;
    QString error;
};

// The control named NAME or WINDOW/NAME among the shown windows (a window
// that is not shown has no control a user could reach); with 'hiddenToo', when
// no shown window holds it, among the hidden ones (for reading a state such
// as "the dialog is closed").
Found find(const QString& target, bool hiddenToo) {
    // "frmOption/Check1" splits at the first slash into window frmOption and name Check1. Without
    // a slash the window stays empty, which matches every window.
    QString window;
    QString name = target;
    if (const qsizetype slash = target.indexOf(QLatin1Char('/')); slash >= 0) {
        window = target.left(slash);
        name = target.mid(slash + 1);
    }
    // The first pass takes shown windows, the second hidden ones. A pass with any hit returns from
    // inside the loop, so a hidden control can neither shadow a shown one nor make it ambiguous.
    for (const bool shown : {true, false}) {
        if (!shown && !hiddenToo) break;
        QList<QWidget*> hits;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            // This tests the window, not the control: a hidden control in a shown window is still
            // found, and answer refuses to click or set it.
            if (top->isVisible() != shown) continue;
            if (!window.isEmpty() && top->objectName() != window) continue;
            if (top->objectName() == name) hits.append(top);
            // findChildren also descends into dialogs parented to this window. Those are top-level
            // widgets themselves, so without the window() test their controls would be counted
            // twice and reported as ambiguous.
            for (QWidget* w : top->findChildren<QWidget*>(name))
                if (w->window() == top) hits.append(w);
        }
        if (hits.size() > 1) {
            QStringList where;
            for (QWidget* w : hits)
                where.append(windowOf(w) + QLatin1Char('/') + name);
            return {nullptr, QStringLiteral("%1 is ambiguous: %2").arg(target, where.join(QLatin1Char(' ')))};
        }
        if (hits.size() == 1) return {hits.first(), {}};
    }
    return {nullptr, QStringLiteral("no control %1 in a shown window").arg(target)};
}

QString accessibleText(QWidget* w, QAccessible::Text what) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(what) : QString();
}

// A null string means that the control has no value of its own; get relies on that to fall back to
// the text.
QString valueOf(QWidget* w) {
    if (auto* d = qobject_cast<windows::DigitList*>(w)) return QString::number(d->listIndex());
    if (auto* l = qobject_cast<platform::ListBox*>(w)) return QString::number(l->listIndex());
    if (auto* l = qobject_cast<platform::DropDownList*>(w)) return QString::number(l->listIndex());
    if (auto* c = qobject_cast<platform::CheckBox*>(w)) return QString::number(c->value());
    if (auto* o = qobject_cast<platform::OptionButton*>(w)) return QString::number(o->value() ? 1 : 0);
    if (auto* s = qobject_cast<platform::HScrollBar*>(w)) return QString::number(s->value());
    return QString();
}

QString textOf(QWidget* w) {
    if (auto* t = qobject_cast<platform::TextBox*>(w)) return t->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* b = qobject_cast<platform::ButtonControl*>(w)) return b->button()->text();
    if (auto* d = qobject_cast<windows::DigitList*>(w)) return d->text();
    if (auto* l = qobject_cast<platform::ListBox*>(w)) return l->text();
    if (auto* l = qobject_cast<platform::DropDownList*>(w)) return l->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return w->isWindow() ? w->windowTitle() : QString();
}

// A left press and release in the middle of the control, as a user's click.
void clickLikeUser(QPointer<QWidget> w) {
    // Buttons go through click(), which emits their signals without needing a position; a
    // ButtonControl passes it to the button it wraps. Other widgets get real mouse events.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->click();
        return;
    }
    if (auto* b = qobject_cast<platform::ButtonControl*>(w)) {
        b->button()->click();
        return;
    }
    // The centre is taken in floating point: a 100 by 20 control gives (50, 10), where an integer
    // rectangle's centre would be (49, 9).
    const QPointF local = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    // The press's handler may have yielded and closed the window.
    if (!w) return;
    // The buttons argument is the state after the event, so it is NoButton here but LeftButton for
    // the press.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

// Empty text gives a bare "ok" without a trailing space; "3" gives "ok 3".
QString ok(const QString& text = {}) {
    return text.isEmpty() ? QStringLiteral("ok") : QStringLiteral("ok ") + text;
}
QString error(const QString& text) {
    return QStringLiteral("error ") + text;
}

QString set(QWidget* w, const QString& value) {
    bool number = false;
    const int n = value.toInt(&number);
    // A refused value (380 and the like) is the answer, not the end of the program.
    try {
        // Text boxes come before the number check so that they accept any text, an empty one
        // included. For the other controls, "abc", nothing at all or a number too large for int is
        // refused below.
        if (auto* t = qobject_cast<platform::TextBox*>(w)) {
            t->setText(value);
            return ok();
        }
        if (!number) return error(QStringLiteral("%1 takes a number").arg(w->objectName()));
        if (auto* d = qobject_cast<windows::DigitList*>(w))
            d->setListIndex(n);
        else if (auto* l = qobject_cast<platform::ListBox*>(w))
            l->setListIndex(n);
        else if (auto* l = qobject_cast<platform::DropDownList*>(w))
            l->setListIndex(n);
        else if (auto* c = qobject_cast<platform::CheckBox*>(w))
            c->setValue(n);
        else if (auto* o = qobject_cast<platform::OptionButton*>(w))
            o->setValue(n != 0);
        else if (auto* s = qobject_cast<platform::HScrollBar*>(w))
            s->setValue(n);
        else
            return error(QStringLiteral("%1 has no value to set").arg(w->objectName()));
    } catch (const std::exception& e) {
        return error(QString::fromUtf8(e.what()));
    }
    // This says that the setter returned without throwing; the value is not read back.
    return ok();
}

QString get(QWidget* w, const QString& what) {
    if (what.isEmpty() || what == QLatin1String("value")) {
        const QString v = valueOf(w);
        // isNull, not isEmpty: a control with a value answers with it, and a label or text box,
        // which has none, answers with its text.
        return ok(v.isNull() ? textOf(w) : v);
    }
    if (what == QLatin1String("text")) return ok(textOf(w));
    if (what == QLatin1String("enabled"))
        return ok(w->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"));
    if (what == QLatin1String("visible"))
        return ok(w->isVisible() ? QStringLiteral("1") : QStringLiteral("0"));
    if (what == QLatin1String("name")) return ok(accessibleText(w, QAccessible::Name));
    if (what == QLatin1String("accessible-value")) return ok(accessibleText(w, QAccessible::Value));
    return error(QStringLiteral("unknown property %1").arg(what));
}

QString list(const QString& window) {
    QStringList names;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->objectName().isEmpty()) continue;
        if (!window.isEmpty() && top->objectName() != window) continue;
        names.append(top->objectName());
        // The window() test keeps a child dialog's controls under their own window's name. Names
        // starting with "qt_" belong to Qt's internal helper widgets.
        for (QWidget* w : top->findChildren<QWidget*>())
            if (w->window() == top && w->isVisible() && !w->objectName().isEmpty() &&
                !w->objectName().startsWith(QLatin1String("qt_")))
                names.append(top->objectName() + QLatin1Char('/') + w->objectName());
    }
    // A window name that matches nothing shown gives a bare "ok", not an error.
    return ok(names.join(QLatin1Char(' ')));
}

class Channel : public QObject {
  public:
    // server_ is both a member and a child of this object. Members are destroyed before QObject
    // deletes its children, and the server then leaves the child list, so it is not deleted twice.
    explicit Channel(QObject* parent) : QObject(parent), server_(this) {
        // Must be set before listen, which creates the socket with these access rights.
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        connect(&server_, &QLocalServer::newConnection, this, &Channel::accept);
    }
    bool listen(const QString& path) { return server_.listen(path); }
    QString errorString() const { return server_.errorString(); }

  private:
    void accept() {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            // Connected before the user check so that a refused socket is deleted too. deleteLater
            // is needed because the signal can come from within a call on the socket itself, such
            // as abort below.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!peerIsOwnUser(*socket)) {
                socket->abort();
                continue;
            }
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        }
    }

    void read(QLocalSocket* socket) {
        // An incomplete line stays buffered until its newline arrives, and several lines arriving
        // together are answered in turn. An idle among them is answered after the others, because
        // its reply waits for the timer.
        while (socket->canReadLine()) {
            const QString line = QString::fromUtf8(socket->readLine()).trimmed();
            answer(socket, line);
        }
    }

    static void reply(QLocalSocket* socket, const QString& text) {
        socket->write(text.toUtf8() + '\n');
        socket->flush();
    }

    void answer(QLocalSocket* socket, const QString& line) {
        // "set Text1 a b" gives command "set", name "Text1" and rest "a b": the last section keeps
        // its inner spaces. Two spaces after the command make the name empty.
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        const QString name = line.section(QLatin1Char(' '), 1, 1);
        const QString rest = line.section(QLatin1Char(' '), 2);
        if (command == QLatin1String("list")) return reply(socket, list(name));
        if (command == QLatin1String("idle")) {
            // A zero timer fires once the events already waiting are handled.
            QPointer<QLocalSocket> s(socket);
            QTimer::singleShot(0, this, [s] {
                if (s) reply(s, ok());
            });
            return;
        }
        if (command != QLatin1String("click") && command != QLatin1String("set") &&
            command != QLatin1String("get"))
            return reply(socket, error(QStringLiteral("unknown command %1").arg(command)));
        if (name.isEmpty())
            return reply(socket, error(QStringLiteral("%1 needs a control's name").arg(command)));
        // Only get may look into hidden windows; click and set act on what is shown.
        const Found found = find(name, command == QLatin1String("get"));
        if (!found.widget) return reply(socket, error(found.error));
        QWidget* w = found.widget;
        if (command == QLatin1String("get")) return reply(socket, get(w, rest));
        if (!w->isVisible()) return reply(socket, error(QStringLiteral("%1 is not shown").arg(name)));
        if (!w->isEnabled()) return reply(socket, error(QStringLiteral("%1 is disabled").arg(name)));
        // Unlike a click, the setter runs to its end before the answer goes out, so its error can
        // be reported.
        if (command == QLatin1String("set")) return reply(socket, set(w, rest));
        // The click runs after the answer: a modal dialog it opens runs its
        // own loop, in which this channel goes on answering.
        reply(socket, ok());
        QPointer<QWidget> target(w);
        QTimer::singleShot(0, this, [target] {
            // State is checked again because events handled since the answer may have hidden,
            // disabled or deleted the control; the click is then dropped. The "ok" means accepted,
            // not carried out.
            if (target && target->isVisible() && target->isEnabled()) clickLikeUser(target);
        });
    }

    QLocalServer server_;
};

} // namespace

// Call this after the QApplication exists: the channel becomes its child and needs its event loop.
// An unset variable and an empty one both leave the channel off.
void startFromEnvironment() {
    const QString path = qEnvironmentVariable("MIRUTASU_TEST_CONTROL");
    if (path.isEmpty()) return;
    // Qt would place a relative name in the temporary folder rather than in the working directory.
    if (!QFileInfo(path).isAbsolute()) {
        std::fputs("MIRUTASU_TEST_CONTROL must be an absolute path; the test channel is off\n", stderr);
        return;
    }
    auto* channel = new Channel(qApp);
    if (!channel->listen(path)) {
        std::fprintf(stderr, "the test channel could not listen at %s: %s\n", qPrintable(path),
                     qPrintable(channel->errorString()));
        // The error text is read before this, as it comes from the channel's own server.
        delete channel;
    }
}

} // namespace testcontrol
