#pragma once
// Device contexts: the screen's, memory contexts with a selected bitmap, brush, pen, font
// and palette, and contexts over a window image.
#include <QImage>

#include "platform/gdi/types.h"

namespace gdi {

// GetDC(0): a context of the screen (32 bits a pixel, 96 dpi); give it back with ReleaseDC.
HDC GetDC(uintptr_t window);
int32_t ReleaseDC(uintptr_t window, HDC dc);
// A memory context holding a 1 x 1 monochrome bitmap until another is selected.
HDC CreateCompatibleDC(HDC dc);
bool DeleteDC(HDC dc);
// A context drawing into a window image (see CreateBitmapOverImage); DeleteDC frees it.
HDC CreateDCOverImage(QImage* image);

// Selects a bitmap, brush, pen, font or palette; returns the object it replaced, 0 on
// failure (a bitmap already selected into another context, or into a non-memory context).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, ObjectType type);

int32_t SetStretchBltMode(HDC dc, int32_t mode);  // previous mode, 0 on failure
int32_t GetStretchBltMode(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int32_t SetBkMode(HDC dc, int32_t mode);
uint32_t SetTextAlign(HDC dc, uint32_t align);
int32_t GetDeviceCaps(HDC dc, int32_t index);

}  // namespace gdi
