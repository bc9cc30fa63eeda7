/*
 * Spreads one rendered tile over a canvas by copying the canvas onto itself. The first row of
 * tiles is completed before anything is copied downwards, because the later steps take whole rows
 * from it. Gap pixels travel with the tiles, so whatever the canvas holds there repeats too.
 */
#include "imaging/tile_fill.h"

#include <algorithm>
#include <cstring>

namespace imaging {

namespace {

struct Picture {
  const codecs::ByteView2D& view;
  int32_t width, height;
  uint32_t* row(int32_t y) const {
    return reinterpret_cast<uint32_t*>(view.row(height - 1 - y));
  }
};

// Copies w x h pixels from (sx, sy) of src to (dx, dy) of dst, clipped to both pictures.
// Source and destination blocks never overlap in the tiling steps.
void CopyBlock(const Picture& src, int32_t sx, int32_t sy, const Picture& dst, int32_t dx, int32_t dy, int32_t w,
               int32_t h) {
  const auto clip = [&](int32_t& s, int32_t& d, int32_t& n, int32_t sLimit, int32_t dLimit) {
    // A negative start on either side moves both starts by the same amount: s = 0, d = -3, n = 10
    // becomes s = 3, d = 0, n = 7.
    const int32_t under = std::max({0, -s, -d});
    s += under;
    d += under;
    n -= under;
    n = std::min({n, sLimit - s, dLimit - d});
  };
  clip(sx, dx, w, src.width, dst.width);
  clip(sy, dy, h, src.height, dst.height);
  if (w <= 0 || h <= 0) return;
  for (int32_t r = 0; r < h; ++r)
    std::memcpy(dst.row(dy + r) + dx, src.row(sy + r) + sx, static_cast<size_t>(w) * 4);
}

}  // namespace

void FillTiles(const codecs::ByteView2D& canvasView, int32_t dw, int32_t dh, const codecs::ByteView2D& alternateView,
               const TileLayout& t) {
  if (!canvasView.attached()) return;
  const Picture canvas{canvasView, dw, dh};
  const int32_t tw = t.tileWidth, th = t.tileHeight;
  const int32_t pw = tw + t.columnGap, ph = th + t.rowGap;
  const bool haveAlternate = alternateView.attached();
  const Picture alternate{alternateView, tw, th};

  int32_t fw = pw;
  if (t.flipAlternate && haveAlternate) {
    const int32_t u = dw > 2 * tw + t.columnGap ? tw : dw - pw;
    if (u > 0) {
      CopyBlock(alternate, 0, 0, canvas, pw, 0, u, std::min(th, dh));
      // The tile and its alternate now form the repeating unit: tw = 10, gap 2 and dw = 40 give 12
      // + 10 + 2 = 24.
      fw = pw + u + t.columnGap;
    }
  }

  if (t.staggerRows) {
    const int32_t half = tw / 2;
    const int32_t hs = dh > 2 * th + t.rowGap ? th : dh - ph;
    if (hs >= 1) {
      const Picture& source = haveAlternate ? alternate : canvas;
      // The second row opens with the right half of a tile, as if that tile began beyond the left
      // edge.
      CopyBlock(source, half, 0, canvas, 0, ph, half, hs);
    }
  }

  while (fw < dw) {
    // The copied width never exceeds the filled one, so the blocks cannot overlap and the period
    // holds: 12 filled of 40 grows to 24, then 40.
    const int32_t v = 2 * fw < dw ? fw : dw - fw;
    if (v < 1) break;
    CopyBlock(canvas, 0, 0, canvas, fw, 0, v, std::min(ph, dh));
    fw += v;
  }

  int32_t fh = ph;
  if (t.staggerRows) {
    const int32_t v = 2 * ph < dh ? ph : dh - ph;
    // Half a tile plus one gap: tw = 10 and gap 2 give 7, just after the half tile in columns 0 to
    // 4 and its gap.
    const int32_t offset = (tw + 2 * t.columnGap) / 2;
    if (v > 0 && offset < dw) {
      CopyBlock(canvas, 0, 0, canvas, offset, ph, dw - offset, v);
      // Both rows now count as filled, so the doubling below repeats them as a pair.
      fh = ph + v;
    }
  }

  while (fh < dh) {
    const int32_t v = 2 * fh < dh ? fh : dh - fh;
    if (v < 1) break;
    CopyBlock(canvas, 0, 0, canvas, 0, fh, dw, v);
    fh += v;
  }
}

}  // namespace imaging
