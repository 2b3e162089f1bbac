// Builds the program object and enters the event loop. The executable's base
// name is the model designation. The command lines are --render (a recorded
// trip to a video file), handed whole to the renderer beside the program, and
// --edit [ROUTE.hy3], which opens the route editor beside the panel and console.
#include "platform/Session.h"
#include "sound/SoundModule.h"
#include "windows/Program.h"
#include "windows/RouteEditor.h"
#include "windows/VideoExport.h"
#ifdef MIRUTASU_TEST_CONTROL
#include "testcontrol/TestControl.h"
#endif

#include <QApplication>
#include <QStyleFactory>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// Replaces this process with the renderer, the words passed on as they are
// (no shell sees them): the program's own path tells it where the settings are.
int runRenderer(int argc, char** argv) {
    const QByteArray self = windows::programPath();
    const QByteArray renderer = windows::rendererPath(self);
    if (renderer.isEmpty()) {
        std::fputs("--render: the renderer (mirutasu-render) is not installed beside the program\n", stderr);
        return 1;
    }
    std::vector<char*> args;
    args.push_back(const_cast<char*>(renderer.constData()));
    args.push_back(const_cast<char*>("--as"));
    args.push_back(const_cast<char*>(self.constData()));
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    execv(renderer.constData(), args.data());
    std::perror("--render: the renderer could not be started");
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--render") == 0) return runRenderer(argc, argv);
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
#ifdef MIRUTASU_TEST_CONTROL
    // The test executable alone: see testcontrol/TestControl.h.
    testcontrol::startFromEnvironment();
#endif
    program.start();
    windows::openEditorFromArguments(program, QCoreApplication::arguments());
    return app.exec();
}
