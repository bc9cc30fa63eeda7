#pragma once
// Regions: rectangles, rectangle lists (ExtCreateRegion over an RGNDATA block), polygons,
// combination and hit tests.
#include <QRegion>
#include <vector>

#include "platform/gdi/types.h"

namespace gdi {

HRGN CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
// Winding fill of a closed polygon.
HRGN CreatePolygonRgn(const POINT* points, int32_t count);
// `data` is an RGNDATA block: a 32-byte header {dwSize 32, iType 1, nCount, nRgnSize,
// rcBound} and nCount RECTs. `transform` must be null. 0 when the block is malformed or
// holds more rectangles than the limit allows.
HRGN ExtCreateRegion(const void* transform, uint32_t size, const void* data);
int32_t CombineRgn(HRGN dst, HRGN a, HRGN b, int32_t mode);
int32_t OffsetRgn(HRGN region, int32_t dx, int32_t dy);
bool PtInRegion(HRGN region, int32_t x, int32_t y);
int32_t GetRgnBox(HRGN region, RECT* box);
void SetRect(RECT* rect, int32_t left, int32_t top, int32_t right, int32_t bottom);

// The region as a QRegion (empty for an unknown handle), and its rectangles.
QRegion RegionOf(HRGN region);
std::vector<RECT> RegionRects(HRGN region);

// Test hook: ExtCreateRegion refuses blocks of more rectangles than this (0 = no limit).
void SetMaxRegionRects(uint32_t limit);

}  // namespace gdi
