// The built-in panel face as shipped inside the program: drawn by
// DrawPanelFace when the program was built (RenderPanelFace.cpp) and kept as
// its raw pixels, so showing it costs no drawing at start-up.
#include "windows/PanelPicture.h"

#include <QResource>

namespace windows {

namespace {
constexpr int kWidth = 621;
constexpr int kHeight = 319;

QImage shippedFace() {
    const QResource face(QStringLiteral(":/windows/panel-face.rgb"));
    const qsizetype bytes = qsizetype(kWidth) * kHeight * 4;
    if (!face.isValid() || face.compressionAlgorithm() != QResource::NoCompression || face.size() != bytes)
        return DrawPanelFace();
    // The pixels stay where the program keeps them; a change makes a copy.
    return QImage(face.data(), kWidth, kHeight, kWidth * 4, QImage::Format_RGB32);
}
} // namespace

QImage BuiltInPanelPicture() {
    static const QImage picture = shippedFace();
    return picture;
}

QImage BuiltInPanelPicture(qreal devicePixelRatio) {
    if (devicePixelRatio <= 1.0) return BuiltInPanelPicture();
    static QImage sharp;
    if (sharp.isNull() || sharp.devicePixelRatio() != devicePixelRatio)
        sharp = DrawPanelFace(devicePixelRatio);
    return sharp;
}

} // namespace windows
