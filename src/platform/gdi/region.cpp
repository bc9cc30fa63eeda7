/*
 * Implements regions as QRegion values held in the handle table. The create functions register a
 * new object that the caller must delete, while combining and moving change an existing one in
 * place. Edges are exclusive on the right and bottom, but QRect::right() and bottom() are
 * inclusive, so conversions go through width and height. Results that describe a region's shape
 * come from one helper.
 */
#include "platform/gdi/region.h"

#include <QPolygon>
#include <cstring>

#include "platform/gdi/objects.h"

namespace gdi {
namespace {
uint32_t g_maxRects = 0;

HRGN Make(const QRegion& r) {
  auto o = std::make_unique<Region>();
  o->region = r;
  return Register(std::move(o));
}

// Classifies by the rectangles QRegion stores, so an L shape, which needs two, is COMPLEXREGION.
int32_t Complexity(const QRegion& r) {
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
}  // namespace

HRGN CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Corners may come in any order: (10, 10, 0, 0) becomes 0, 0, 10, 10. Equal edges still yield a
  // valid handle, to an empty region.
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  return Make(QRegion(left, top, right - left, bottom - top));
}

HRGN CreatePolygonRgn(const POINT* points, int32_t count) {
  if (!points || count < 2) return 0;
  QPolygon poly;
  for (int32_t i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
  return Make(QRegion(poly, Qt::WindingFill));
}

HRGN ExtCreateRegion(const void* transform, uint32_t size, const void* data) {
  // The size test comes first because the header copy needs 16 bytes and size - 32 below must not
  // wrap around.
  if (transform || !data || size < 32) return 0;
  uint32_t header[4];
  std::memcpy(header, data, 16);
  const uint32_t count = header[2];
  // Dividing the space left avoids the overflow that count * 16 could have: a 64-byte block has
  // room for 2 rectangles.
  if (header[0] != 32 || header[1] != 1 || count > (size - 32) / 16) return 0;
  if (g_maxRects && count > g_maxRects) return 0;
  QRegion r;
  const auto* bytes = static_cast<const uint8_t*>(data) + 32;
  // Rows of one pixel height merge best when added as a list at once.
  QList<QRect> rects;
  rects.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    RECT rc;
    // Copied out because the caller's block need not be aligned for RECT.
    std::memcpy(&rc, bytes + 16 * i, 16);
    if (rc.right > rc.left && rc.bottom > rc.top) rects.push_back(QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top));
  }
  // Rectangles already in bands (rows top to bottom, each row left to right without
  // overlap, as the region builder produces them) are taken as they are; others by union.
  bool banded = true;
  // Comparing neighbours is enough: rectangles of a row share one bottom, so a row starting below
  // the last rectangle lies below the whole previous row. An empty list passes and gives an empty
  // region.
  for (qsizetype i = 1; i < rects.size() && banded; ++i) {
    const QRect& p = rects[i - 1];
    const QRect& q = rects[i];
    if (q.top() == p.top()) banded = q.bottom() == p.bottom() && q.left() > p.right();
    else banded = q.top() > p.bottom();
  }
  if (banded) r.setRects(rects.constData(), static_cast<int>(rects.size()));
  else for (const QRect& q : rects) r += q;
  return Make(r);
}

int32_t CombineRgn(HRGN dst, HRGN a, HRGN b, int32_t mode) {
  Region* d = FindAs<Region>(dst, OBJ_REGION);
  Region* ra = FindAs<Region>(a, OBJ_REGION);
  Region* rb = FindAs<Region>(b, OBJ_REGION);
  // The destination must already exist, and b is ignored for RGN_COPY. The result is computed
  // before it is assigned, so dst may be the same handle as a or b. An unknown mode leaves dst
  // unchanged.
  if (!d || !ra || (mode != RGN_COPY && !rb)) return RGN_ERROR;
  switch (mode) {
    case RGN_AND: d->region = ra->region & rb->region; break;
    case RGN_OR: d->region = ra->region | rb->region; break;
    case RGN_XOR: d->region = ra->region ^ rb->region; break;
    case RGN_DIFF: d->region = ra->region - rb->region; break;
    case RGN_COPY: d->region = ra->region; break;
    default: return RGN_ERROR;
  }
  return Complexity(d->region);
}

int32_t OffsetRgn(HRGN region, int32_t dx, int32_t dy) {
  Region* r = FindAs<Region>(region, OBJ_REGION);
  if (!r) return RGN_ERROR;
  r->region.translate(dx, dy);
  return Complexity(r->region);
}

bool PtInRegion(HRGN region, int32_t x, int32_t y) {
  Region* r = FindAs<Region>(region, OBJ_REGION);
  return r && r->region.contains(QPoint(x, y));
}

int32_t GetRgnBox(HRGN region, RECT* box) {
  Region* r = FindAs<Region>(region, OBJ_REGION);
  if (!r || !box) return RGN_ERROR;
  // An empty region gives an all-zero box and NULLREGION, which differs from the RGN_ERROR of a
  // bad handle.
  const QRect b = r->region.boundingRect();
  *box = r->region.isEmpty() ? RECT{} : RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
  return Complexity(r->region);
}

void SetRect(RECT* rect, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (rect) *rect = RECT{left, top, right, bottom};
}

QRegion RegionOf(HRGN region) {
  Region* r = FindAs<Region>(region, OBJ_REGION);
  return r ? r->region : QRegion();
}

std::vector<RECT> RegionRects(HRGN region) {
  std::vector<RECT> out;
  // The temporary QRegion lives until the loop ends, so its rectangles can be walked directly.
  for (const QRect& q : RegionOf(region)) out.push_back(RECT{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()});
  return out;
}

void SetMaxRegionRects(uint32_t limit) { g_maxRects = limit; }

}  // namespace gdi
