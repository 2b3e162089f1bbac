// Build step: draws the built-in panel face and writes its raw pixels
// (621 x 319, 32-bit 0xffRRGGBB words in memory order) to the file named by
// argv[1], for the program to ship inside itself.
#include "windows/PanelPicture.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_panel_face OUTPUT\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QImage face = windows::DrawPanelFace().convertToFormat(QImage::Format_RGB32);
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(reinterpret_cast<const char*>(face.constBits()),
                                                     face.sizeInBytes()) != face.sizeInBytes()) {
        std::fprintf(stderr, "render_panel_face: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
