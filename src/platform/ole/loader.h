#pragma once
// The picture loader: turns an image file held in a stream into a picture object. It
// decodes BMP of every depth and compression and the first image of a GIF itself (into an
// indexed bottom-up DIB section keeping the palette indices), and JPEG into a 24-bit DIB
// section. Other data (PNG, TGA, metafiles) give no picture.
#include <cstddef>
#include <cstdint>

#include "platform/ole/picture.h"
#include "platform/ole/stream.h"

namespace ole {

// Reads from the stream's position to its end.
PicturePtr OleLoadPicture(const StreamPtr& stream);
PicturePtr LoadPictureFromBytes(const uint8_t* data, size_t size);

// Decoders behind the loader; each returns a DIB section (0 when the data are not theirs
// or are malformed).
gdi::HBITMAP DecodeBmp(const uint8_t* data, size_t size);
gdi::HBITMAP DecodeGif(const uint8_t* data, size_t size);

}  // namespace ole
