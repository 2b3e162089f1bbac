/*
 * Decides from environment variables whether windows can be shown and which Qt platform to
 * request. Both decisions read variables through a passed-in function, which wrappers bind to the
 * real environment. The platform must be chosen before the application object is built, because Qt
 * reads QT_QPA_PLATFORM then; nativeWayland and the translator need that object.
 */
#include "platform/Session.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdlib>

namespace platform {

bool graphicalSessionAvailable(const std::function<QByteArray(const char*)>& env) {
    if (!env("DISPLAY").isEmpty() || !env("WAYLAND_DISPLAY").isEmpty()) return true;
    // A platform named outright that draws without a window system of the
    // desktop (offscreen for tests, vnc, linuxfb) is the operator's choice.
    const QByteArray qpa = env("QT_QPA_PLATFORM");
    if (qpa.isEmpty()) return false;
    // Only the first entry counts, without its options: "vnc:size=800x600;xcb" gives "vnc" and
    // passes, "wayland-egl;xcb" fails.
    const QByteArray first = qpa.split(';').first().split(':').first().trimmed();
    return !first.isEmpty() && first != "xcb" && !first.startsWith("wayland");
}

bool graphicalSessionAvailable() {
    // An unset variable makes getenv return null, which becomes an empty QByteArray, the same as
    // one set to nothing.
    return graphicalSessionAvailable([](const char* name) { return QByteArray(std::getenv(name)); });
}

QByteArray preferredQtPlatform(const std::function<QByteArray(const char*)>& env) {
    if (!env("QT_QPA_PLATFORM").isEmpty()) return {};
    if (env("DISPLAY").isEmpty() || env("WAYLAND_DISPLAY").isEmpty()) return {};
    // Wayland stays the fallback should XWayland not answer.
    return QByteArrayLiteral("xcb;wayland");
}

void choosePreferredQtPlatform() {
    const QByteArray chosen =
        preferredQtPlatform([](const char* name) { return QByteArray(std::getenv(name)); });
    if (!chosen.isEmpty()) qputenv("QT_QPA_PLATFORM", chosen);
}

bool nativeWayland() {
    // The prefix also matches variants such as "wayland-egl".
    return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

QString noGraphicalSessionMessage() {
    return QStringLiteral("ミルタスはウィンドウを表示するため、グラフィカルなデスクトップ"
                          "（X11 または Wayland）の中で起動してください。\n"
                          "DISPLAY も WAYLAND_DISPLAY も設定されていません。\n"
                          "This program needs a graphical session (X11 or Wayland): "
                          "neither DISPLAY nor WAYLAND_DISPLAY is set.\n");
}

QTranslator* installQtJapaneseTranslations(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        // Deleting the translator also detaches it from app, so it is not freed twice.
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace platform
