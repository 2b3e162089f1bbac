// Builds the program object and enters the event loop. The executable's base
// name is the model designation; there is no command line.
#include "sound/RealBackends.h"
#include "windows/Program.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The program ends only through the console's confirmed close.
    app.setQuitOnLastWindowClosed(false);
    // Real sound and speech for the whole run; they outlive the program object.
    const auto backends = sound::installRealBackends();
    windows::Program program;
    program.start();
    return app.exec();
}
