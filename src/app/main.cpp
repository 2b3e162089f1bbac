// Builds the program object and enters the event loop. The executable's base
// name is the model designation; there is no command line.
#include "platform/Session.h"
#include "sound/SoundModule.h"
#include "windows/Program.h"

#include <QApplication>
#include <QStyleFactory>
#include <cstdio>

int main(int argc, char** argv) {
    // Without a display Qt would abort with advice about reinstalling; say
    // what is missing instead, before Qt looks for one.
    if (!platform::graphicalSessionAvailable()) {
        std::fputs(platform::noGraphicalSessionMessage().toLocal8Bit().constData(), stderr);
        return 1;
    }
    platform::choosePreferredQtPlatform();
    QApplication app(argc, argv);
    // Qt's own texts (dialog buttons, text-box menus) in Japanese, like ours.
    platform::installQtJapaneseTranslations(app);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The program ends only through the console's confirmed close.
    app.setQuitOnLastWindowClosed(false);
    // Sound and speech for the whole run, loaded at the first sound; they
    // outlive the program object.
    const auto sound = sound::installSoundModule();
    windows::Program program;
    program.start();
    return app.exec();
}
