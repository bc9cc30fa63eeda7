#pragma once
// The picture loader: turns an image file held in a stream into a picture object. It
// decodes BMP of every depth and compression and the first image of a GIF itself (into an
// indexed bottom-up DIB section keeping the palette indices), and JPEG into a 24-bit DIB
// section. Other data (PNG, TGA, metafiles) give no picture.
#include <cstddef>
#include <cstdint>
#include <functional>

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

// A run-length BMP (RLE8, RLE4) straight into 32-bit pixels: what the bitmap of DecodeBmp
// draws when it is drawn opaque over an image of its own size (each pixel the colour of its
// index, an index beyond the colour table black, unreached pixels index 0, 255 in every
// fourth byte), with no bitmap of indices between. `bitsFor(width, height)` gives the memory
// of the picture's bottom-up rows of 4 * width bytes, which need not be zeroed (every byte
// is written), or null to refuse it. False when the data are no run-length BMP that
// DecodeBmp decodes (then `bitsFor` is not called) or when `bitsFor` refused.
bool DecodeRunLengthBmpOpaque(const uint8_t* data, size_t size,
                              const std::function<uint8_t*(int32_t width, int32_t height)>& bitsFor);

}  // namespace ole
