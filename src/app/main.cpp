// Builds the program object and enters the event loop. The executable's base
// name is the model designation; there is no command line.
#include "windows/Program.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The program ends only through the console's confirmed close.
    app.setQuitOnLastWindowClosed(false);
    windows::Program program;
    program.start();
    return app.exec();
}
