#pragma once
// What the program needs from the desktop session before any window exists:
// a display to show its windows on, and Qt's own texts in Japanese.
#include <QByteArray>
#include <QString>
#include <functional>

class QCoreApplication;
class QTranslator;

namespace platform {

// Whether the environment (read through env, a variable's value or empty)
// names somewhere the windows can be shown: an X11 display (DISPLAY), a
// Wayland compositor (WAYLAND_DISPLAY), or a Qt platform chosen by
// QT_QPA_PLATFORM that needs neither (offscreen, vnc, ...).
bool graphicalSessionAvailable(const std::function<QByteArray(const char*)>& env);
bool graphicalSessionAvailable();

// The Qt platform to ask for before the application object is made, or
// empty to leave Qt's own choice. Where both an X display and a Wayland
// compositor are there, X (through XWayland) comes first: only there can the
// windows be placed where they belong and kept in front. A platform the user
// names in QT_QPA_PLATFORM always wins.
QByteArray preferredQtPlatform(const std::function<QByteArray(const char*)>& env);
// The same for this process's environment, put into QT_QPA_PLATFORM.
void choosePreferredQtPlatform();

// True when the windows are shown by Qt's native Wayland platform: there the
// compositor alone places and stacks them.
bool nativeWayland();

// What the operator is told when there is no graphical session.
QString noGraphicalSessionMessage();

// Loads Qt's Japanese translations (qtbase_ja from Qt's translations folder)
// into the application, so the texts Qt draws itself (dialog buttons, the
// text boxes' menus) are Japanese. The translator belongs to the application;
// null when the translations are not installed.
QTranslator* installQtJapaneseTranslations(QCoreApplication& app);

} // namespace platform
