#pragma once
// Pictures held as bytes rather than files (the picture fields of the databases), decoded
// under the same decode ceiling as every file the program opens: the size the picture's
// header claims is checked before any pixel is allocated.
#include <QImage>
#include <cstddef>

namespace gdi {

// The picture, or a null image for bytes that are no picture or claim more pixels than
// the ceiling allows.
QImage DecodePictureBytes(const void* data, size_t size);

}  // namespace gdi
