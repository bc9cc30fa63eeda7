#pragma once
// Pixel routines shared by the image object, the GDI+ bridge and every codec: row sizes,
// byte order, the classification of an alpha channel, grey weights, flattening onto a
// solid colour and the sorted colour search of the palette builders.
#include <cstdint>
#include <optional>
#include <vector>

#include "codecs/host.h"
#include "codecs/pixel_view.h"

namespace codecs {

// Bytes of one row of `width` pixels at `bitCount` bits, padded to 4 bytes; nullopt when
// the product overflows 32 bits.
std::optional<int32_t> ByteAlignOnWord(uint8_t bitCount, int32_t width);

// Reverses the byte order of a 32-bit value.
int32_t SwapLong(int32_t value);

// Classifies the alpha channel of a pixel grid and, with preMultiply, premultiplies straight
// colour or makes an opaque image's alpha 255. imageType enters as the caller's type (-1 for
// a source known to be opaque) and leaves as 1, 6 or 7; alphaKind receives the AlphaKind.
void ValidateAlphaChannel(const ByteView2D& grid, bool preMultiply, int32_t& alphaKind, int32_t& imageType);

// Weights of a GrayScaleFormula (-1 none, 0..7; every other value is 0).
struct GrayWeights {
  float red, green, blue;
};
GrayWeights GetGrayScaleWeights(int32_t formula);

// Composites the image over backColour (&H00BBGGRR) into new bottom-up rows: 3 bytes a
// pixel padded to 4 bytes a row when to24bpp, else 4 bytes a pixel with alpha 255.
// Returns the row stride in bytes (0 when the host holds no image).
int32_t FlattenTo24bpp(const Host& image, uint32_t backColour, std::vector<uint8_t>& output, bool to24bpp = false);

// Binary search in an ascending list indexed from 1 (list[0] unused): the index of value,
// or the position at which it is to be inserted. notFound is true when it is absent.
int32_t FindColorIndex(const std::vector<int32_t>& list, int32_t value, int32_t count, bool& notFound);

}  // namespace codecs
