/*
 * Makes brushes, pens, fonts and palettes as objects in the handle table, and draws with them one
 * pixel at a time. Fills, lines and single pixels all go through Plot, which clips to the surface
 * and adds its plain alpha. FillRect is handed its brush, while LineTo takes the pen selected into
 * the context and starts where the last MoveToEx or LineTo ended.
 */
#include "platform/gdi/draw.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <unordered_map>

#include "platform/gdi/objects.h"

namespace gdi {

HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = std::make_unique<Brush>();
  // Keeps the three colour bytes and drops the top one: 0x02112233 becomes 0x112233.
  b->color = color & 0xFFFFFF;
  return Register(std::move(b));
}

HPEN CreatePen(int32_t style, int32_t width, COLORREF color) {
  auto p = std::make_unique<Pen>();
  p->style = style;
  p->width = width < 1 ? 1 : width;
  p->color = color & 0xFFFFFF;
  return Register(std::move(p));
}

HFONT CreateFontIndirect(const LOGFONTW* font) {
  if (!font) return 0;
  auto f = std::make_unique<Font>();
  f->logfont = *font;
  return Register(std::move(f));
}

bool GetFontInfo(HFONT font, LOGFONTW* out) {
  Font* f = FindAs<Font>(font, OBJ_FONT);
  if (!f || !out) return false;
  *out = f->logfont;
  return true;
}

COLORREF GetBrushColor(HBRUSH brush) {
  Brush* b = FindAs<Brush>(brush, OBJ_BRUSH);
  return b ? b->color : CLR_INVALID;
}

namespace {
void Plot(Surface& s, int32_t x, int32_t y, COLORREF c) {
  if (!s.contains(x, y)) return;
  // Surfaces take blue first, whereas a COLORREF has red in its lowest byte.
  const uint8_t px[4] = {GetBValue(c), GetGValue(c), GetRValue(c), s.plainAlpha};
  s.write(x, y, px);
}
}  // namespace

int32_t FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  Surface* s = SurfaceOfDC(dc);
  Brush* b = FindAs<Brush>(brush, OBJ_BRUSH);
  if (!rect || !b) return 0;
  // A context without a surface counts as drawn; only an unknown context fails.
  if (!s) return DCOf(dc) ? 1 : 0;
  if (b->null) return 1;
  // Clipped before looping; right and bottom are excluded, so left 2 and right 5 fill columns 2 to
  // 4. An empty or inverted rectangle paints nothing and still returns 1.
  for (int32_t y = std::max(0, rect->top); y < std::min(s->height, rect->bottom); ++y)
    for (int32_t x = std::max(0, rect->left); x < std::min(s->width, rect->right); ++x) Plot(*s, x, y, b->color);
  return 1;
}

bool MoveToEx(HDC dc, int32_t x, int32_t y, POINT* previous) {
  DeviceContext* d = DCOf(dc);
  if (!d) return false;
  if (previous) *previous = d->position;
  d->position = {x, y};
  return true;
}

bool LineTo(HDC dc, int32_t x1, int32_t y1) {
  DeviceContext* d = DCOf(dc);
  if (!d) return false;
  Pen* pen = FindAs<Pen>(d->pen, OBJ_PEN);
  Surface* s = SurfaceOf(d->bitmap);
  int32_t x0 = d->position.x, y0 = d->position.y;
  // Moves even when nothing can be drawn, so the next segment starts in the right place.
  d->position = {x1, y1};
  if (!s || !pen || pen->style == PS_NULL) return true;
  // Bresenham, the end point excluded; wider pens stamp a square around each point.
  const int32_t dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int32_t dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int32_t err = dx + dy;
  // Division truncates towards zero, so width 2 spans 0 to 1, width 3 spans -1 to 1 and width 4
  // spans -1 to 2.
  const int32_t lo = -(pen->width - 1) / 2, hi = pen->width / 2;
  while (x0 != x1 || y0 != y1) {
    for (int32_t oy = lo; oy <= hi; ++oy)
      for (int32_t ox = lo; ox <= hi; ++ox) Plot(*s, x0 + ox, y0 + oy, pen->color);
    // Both tests use the error from before either step, which permits a diagonal move. From (0,0)
    // to (4,2) the error starts at 2 and the points are (0,0), (1,1), (2,1) and (3,2).
    const int32_t e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
  return true;
}

COLORREF GetPixel(HDC dc, int32_t x, int32_t y) {
  Surface* s = SurfaceOfDC(dc);
  if (!s || !s->contains(x, y)) return CLR_INVALID;
  uint8_t px[4];
  s->read(x, y, px);
  return RGB(px[2], px[1], px[0]);
}

COLORREF SetPixel(HDC dc, int32_t x, int32_t y, COLORREF color) {
  Surface* s = SurfaceOfDC(dc);
  if (!s || !s->contains(x, y)) return CLR_INVALID;
  Plot(*s, x, y, color);
  // Read back from the surface, so the caller gets the colour as stored.
  return GetPixel(dc, x, y);
}

HPALETTE CreatePalette(const std::vector<PALETTEENTRY>& entries) {
  if (entries.empty()) return 0;
  auto p = std::make_unique<Palette>();
  p->entries = entries;
  return Register(std::move(p));
}

uint32_t GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
  Palette* p = FindAs<Palette>(palette, OBJ_PAL);
  if (!p || p->entries.empty()) return CLR_INVALID;
  uint32_t best = 0;
  int bestDist = INT_MAX;
  for (size_t i = 0; i < p->entries.size(); ++i) {
    const PALETTEENTRY& e = p->entries[i];
    const int dr = e.peRed - GetRValue(color), dg = e.peGreen - GetGValue(color), db = e.peBlue - GetBValue(color);
    // At most 3 * 255 * 255 = 195075, so the first entry beats INT_MAX and `best` is a real index.
    const int dist = dr * dr + dg * dg + db * db;
    if (dist < bestDist) { bestDist = dist; best = static_cast<uint32_t>(i); }
  }
  return best;
}

uint32_t GetPaletteEntries(HPALETTE palette, uint32_t start, uint32_t count, PALETTEENTRY* out) {
  Palette* p = FindAs<Palette>(palette, OBJ_PAL);
  if (!p) return 0;
  // Without a buffer the call is a size query, and `start` and `count` are ignored.
  if (!out) return static_cast<uint32_t>(p->entries.size());
  uint32_t n = 0;
  for (uint32_t i = start; i < start + count && i < p->entries.size(); ++i) out[n++] = p->entries[i];
  return n;
}

}  // namespace gdi
