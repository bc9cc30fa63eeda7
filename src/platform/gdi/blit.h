#pragma once
// Pixel transfers between device contexts and from DIB bits: BitBlt, StretchBlt,
// StretchDIBits, SetDIBitsToDevice and AlphaBlend.
//
// Plain transfers into a 32-bit bitmap from another depth leave alpha at the bitmap's
// plain value (0 on the program's own bitmaps); 32 to 32 bits copies all four bytes.
// AlphaBlend is the one transfer that writes real alpha.
#include "platform/gdi/types.h"

namespace gdi {

bool BitBlt(HDC dst, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t srcX, int32_t srcY,
            uint32_t rop);
// Negative sizes mirror. COLORONCOLOR and BLACKONWHITE take the nearest pixel, HALFTONE
// averages the source pixels under each destination pixel.
bool StretchBlt(HDC dst, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t srcX, int32_t srcY,
                int32_t srcWidth, int32_t srcHeight, uint32_t rop);
// For a bottom-up DIB the source origin is its lower-left corner. Returns the scan lines
// drawn, 0 on failure.
int32_t StretchDIBits(HDC dst, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX, int32_t srcY,
                      int32_t srcWidth, int32_t srcHeight, const void* bits, const BITMAPINFO* info, uint32_t usage,
                      uint32_t rop);
// `bits` holds `lines` scan lines starting at scan `startScan` (scan 0 is the bottom row of
// a bottom-up DIB). Returns the scan lines drawn, 0 on failure.
int32_t SetDIBitsToDevice(HDC dst, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX, int32_t srcY,
                          uint32_t startScan, uint32_t lines, const void* bits, const BITMAPINFO* info,
                          uint32_t usage);
// Premultiplied source-over with a constant alpha: s' = s * SCA / 255 (alpha too, or SCA
// itself without AC_SRC_ALPHA), then d = s' + d * (255 - s'a) / 255, each product rounded
// to the nearest. Shrinking under HALFTONE averages the source pixels under each
// destination pixel, otherwise the nearest is taken. Negative sizes and a source rectangle
// outside the source fail.
bool AlphaBlend(HDC dst, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t srcX, int32_t srcY,
                int32_t srcWidth, int32_t srcHeight, BLENDFUNCTION blend);

// Number of AlphaBlend calls that drew (tests read it to see which drawing path ran).
int64_t AlphaBlendCount();

}  // namespace gdi
