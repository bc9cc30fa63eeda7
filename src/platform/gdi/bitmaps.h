#pragma once
// Bitmaps: DIB sections of 1, 4, 8, 24 and 32 bits a pixel in either row order,
// device-dependent bitmaps, bitmaps over a window image, and the transfers GetDIBits and
// CreateDIBitmap.
#include <QImage>

#include "platform/gdi/types.h"

namespace gdi {

// A DIB section described by the header (height > 0: bottom-up). *bits receives the first
// byte of the pixel memory, which starts zeroed. 0 for unsupported depths, compressions,
// a zero or negative width, a zero height or a size beyond 2 GiB.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, uint32_t usage, void** bits, uintptr_t section = 0,
                         uint32_t offset = 0);
// CreateDIBSection (DIB_RGB_COLORS) for a caller that writes every byte of the pixel memory,
// row padding too, before anything reads it: the bytes start undefined.
HBITMAP CreateDIBSectionToFill(const BITMAPINFO* info, void** bits);
// A DIB section over pixel memory the caller owns, laid out as the header describes; the
// memory must outlive the bitmap, which draws on it in place. 0 as for CreateDIBSection.
// With `opaque`, drawing that sets the fourth byte of a 32-bit pixel itself (everything
// but a 32-bit source kept as it is) writes 255 there instead of 0: for a caller that
// makes the picture opaque afterwards and so needs no second pass over it.
HBITMAP CreateDIBSectionOverBits(const BITMAPINFO* info, void* bits, bool opaque = false);
// A device-dependent bitmap: 32 bits a pixel (or 1 bit when the context holds a
// monochrome bitmap), top-down, its bits not reported by GetObject.
HBITMAP CreateCompatibleBitmap(HDC dc, int32_t width, int32_t height);
// A device-dependent bitmap of the given depth, optionally filled from word-aligned
// top-down rows.
HBITMAP CreateBitmap(int32_t width, int32_t height, uint32_t planes, uint32_t bitCount, const void* bits);
inline constexpr uint32_t CBM_INIT = 4;
// A device-dependent 32-bit bitmap of the header's size, filled from DIB bits when
// CBM_INIT is given.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, uint32_t init, const void* bits,
                       const BITMAPINFO* info, uint32_t usage);
// A bitmap over a window image (32-bit formats and BGR888), top-down, not owning it. The
// image must outlive the bitmap and keep its size.
HBITMAP CreateBitmapOverImage(QImage* image);

// Describes a bitmap; returns the bytes written (sizeof(BITMAP)) or 0.
int32_t GetObject(HBITMAP bitmap, BITMAP* out);

// Reads rows of a bitmap in the format of the header (1, 4, 8, 24 or 32 bits; height > 0
// bottom-up). With bits null only the header is completed (size, depth, image size).
// Returns the number of rows copied (or 1 for the query), 0 on failure.
int32_t GetDIBits(HDC dc, HBITMAP bitmap, uint32_t startScan, uint32_t lines, void* bits, BITMAPINFO* info,
                  uint32_t usage);

// Colour table of a DIB section (1, 4 or 8 bits).
int32_t GetDIBColorTable(HDC dc, uint32_t start, uint32_t count, RGBQUAD* colors);
int32_t SetDIBColorTable(HDC dc, uint32_t start, uint32_t count, const RGBQUAD* colors);

// The memory-order image over a bitmap's bits (null for 4 bits a pixel): row 0 is the
// bottom row of a bottom-up bitmap. Valid while the bitmap exists.
QImage* ImageOf(HBITMAP bitmap);
bool IsBottomUp(HBITMAP bitmap);

// The library-wide decode ceiling: readers refuse pictures of more pixels before they
// allocate anything. Tests and fuzz targets may lower it.
int64_t MaxDecodePixels();
void SetMaxDecodePixels(int64_t pixels);
// True when width x height is positive and within the ceiling (overflow-safe).
bool WithinDecodeCeiling(int64_t width, int64_t height);

}  // namespace gdi
