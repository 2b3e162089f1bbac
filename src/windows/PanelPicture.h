#pragma once
#include <QImage>

namespace windows {

// The unit's printed front face, drawn in code: the picture the panel window shows
// behind its elements when no panel picture file is chosen. 621 × 319 pixels,
// QImage::Format_RGB32; the stop-name window, the clock boxes and the 3 × 10 fare
// grid sit exactly where the panel window places its elements. Drawn once when
// the program is built and shipped inside it, so a start does not spend its
// time drawing the face's texts.
QImage BuiltInPanelPicture();
// The same face drawn for a high-density screen: ratio × the size, with that
// device pixel ratio set, so it paints sharp in the same logical 621 × 319.
QImage BuiltInPanelPicture(qreal devicePixelRatio);
// Draws the face (ratio × 621 × 319 pixels); needs a QGuiApplication for its
// typefaces. The build draws the shipped picture with it.
QImage DrawPanelFace(qreal devicePixelRatio = 1.0);

} // namespace windows
