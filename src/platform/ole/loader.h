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

// Pixels a run-length BMP (RLE4, RLE8) may claim for each byte of its pixel data. A command
// pair draws at most 255 pixels, 127.5 a byte; files that leave blank areas to end-of-line
// and delta skips cover more for their bytes, so 32 times that density is allowed.
inline constexpr int64_t kRlePixelsPerDataByte = 4080;
// Pixels a GIF's LZW code can give at most: the longest string its table holds.
inline constexpr int64_t kGifPixelsPerCode = 4097;

// Decoders behind the loader; each returns a DIB section (0 when the data are not theirs
// or are malformed).
gdi::HBITMAP DecodeBmp(const uint8_t* data, size_t size);
gdi::HBITMAP DecodeGif(const uint8_t* data, size_t size);

}  // namespace ole
