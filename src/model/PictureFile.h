#pragma once
// What a panel picture file holds, told from its bytes: its kind, and whether
// it ends where its own headers say it does. A picture reader fills what is
// missing from a cut-off bitmap or JPEG with grey and calls it loaded; these
// checks let the program refuse such a file instead of showing half a panel.
#include <QByteArrayView>
#include <QSize>

namespace model {

enum class PictureKind { Bitmap, Gif, Jpeg, Other };

PictureKind pictureKind(QByteArrayView bytes);

// False when the data ends before the picture does: a bitmap shorter than its
// pixel rows, a GIF whose blocks run past the end before its trailer, a JPEG
// without its end marker after the image data. Always false for Other.
bool pictureComplete(QByteArrayView bytes);

// The width and height the picture's header gives, before any pixel is read;
// an invalid size when the header does not say (or is cut off).
QSize declaredPictureSize(QByteArrayView bytes);

} // namespace model
