#pragma once
// Brushes, pens, fonts, palettes and the plain drawing calls: FillRect, lines, GetPixel and
// SetPixel. Plain drawing into a 32-bit bitmap writes the bitmap's plain alpha (0 on the
// program's own bitmaps).
#include <vector>

#include "platform/gdi/types.h"

namespace gdi {

HBRUSH CreateSolidBrush(COLORREF color);
HPEN CreatePen(int32_t style, int32_t width, COLORREF color);
HFONT CreateFontIndirect(const LOGFONTW* font);
bool GetFontInfo(HFONT font, LOGFONTW* out);
COLORREF GetBrushColor(HBRUSH brush);

int32_t FillRect(HDC dc, const RECT* rect, HBRUSH brush);
bool MoveToEx(HDC dc, int32_t x, int32_t y, POINT* previous);
// A line of the selected pen from the current position up to, not including, (x, y).
bool LineTo(HDC dc, int32_t x, int32_t y);
// The colour of a pixel, CLR_INVALID outside the bitmap.
COLORREF GetPixel(HDC dc, int32_t x, int32_t y);
COLORREF SetPixel(HDC dc, int32_t x, int32_t y, COLORREF color);

HPALETTE CreatePalette(const std::vector<PALETTEENTRY>& entries);
// The entry nearest to the colour (least squared distance, the lowest index on ties);
// CLR_INVALID for an unknown palette.
uint32_t GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
uint32_t GetPaletteEntries(HPALETTE palette, uint32_t start, uint32_t count, PALETTEENTRY* out);

}  // namespace gdi
