/*
 * Finds the object under a point by colour. DrawPickMap paints the objects into an image, each in
 * its own key colour and in stacking order, and HitTest reads one pixel back and looks for the
 * live object with that key. This works only while keys are unique and pixels hold them unblended,
 * so keys are repaired before drawing and smoothing is off. The map must be drawn again after
 * objects change, or hits refer to the old picture.
 */
#include "canvas/pick_map.h"

#include <QPainter>
#include <set>

#include "canvas/path_geometry.h"
#include "canvas/path_style.h"
#include "canvas/sprite_transform.h"
#include "canvas/text_boxes.h"
#include "common/colors.h"
#include "platform/gdiplus/graphics.h"
#include "platform/gdiplus/path_drawing.h"

namespace canvas {

namespace {

using records::kMaxPaths;

// Least width of a pickable border, so that thin lines can still be hit: a border of 2 is drawn 14
// wide, one of 20 stays 20.
constexpr float kLeastBand = 14.0f;

bool InPaths(int n) { return n >= 0 && n <= kMaxPaths; }

// Full opacity makes the key replace what lies beneath instead of mixing with it.
gdiplus::ARGB KeyArgb(int32_t key) { return static_cast<gdiplus::ARGB>(common::ColorToARGB(static_cast<uint32_t>(key), 255)); }

void DrawPickPath(Document& doc, QPainter& p, int s, int n, DrawingCache* cache) {
  SpriteRecord& sprite = doc.Sprites[s];
  const PathRecord& rec = doc.PathTable[s][n];
  const gdiplus::ARGB key = KeyArgb(sprite.KeyColor);
  if (rec.Closed != -1) {
    gdiplus::Pen pen(key, kLeastBand);
    pen.SetAlignment(gdiplus::PenAlignmentInset);
    StrokeOpenPath(p, pen, doc, s, n);
    return;
  }
  // The stored text only: no placeholder phrase or picture.
  TextLanguage stored;
  const gdiplus::GraphicsPath path = BuildClosedPath(doc, s, n, [&](gdiplus::GraphicsPath& gp, const QRect& box) {
    if (sprite.HasText == 0) {
      // Drawing the map also changes the document here: an object flagged as having no text loses
      // any text left in its record.
      sprite.Text.Text = u"";
      return;
    }
    PlaceholderRequest ignored;
    AddTextBox(gp, sprite, box, stored, ignored, cache);
  });
  const PathRecord& style = doc.PathTable[s][StylePathOf(doc, s, n)];
  // Painted whenever the style has a fill, whatever its opacity.
  if (style.FillType != records::FillNone) gdiplus::FillPath(p, gdiplus::Brush::Solid(key), path);
  // These two paths can be hit through their fill but get no border band.
  if (n == sprite.TextColorPath || n == sprite.Region2PicPath) return;
  float width = 0;
  // Tests the path's own fill, not that of its style path. An unfilled Region1Path gets a band
  // even without a border, so there is something to hit.
  if (n == sprite.Region1Path && rec.FillType == records::FillNone) width = kLeastBand;
  else if (style.BorderType != records::BorderNone) width = std::max<float>(style.BorderWidth, kLeastBand);
  if (width <= 0) return;
  gdiplus::Pen pen(key, width);
  pen.SetAlignment(gdiplus::PenAlignmentInset);
  gdiplus::DrawPath(p, pen, path);
}

}  // namespace

bool RekeyKeyColors(Document& doc) {
  std::set<int32_t> seen;
  bool changed = false;
  const int count = std::clamp<int>(doc.SpriteCount, 0, kSlotCount - 1);
  for (int s = 1; s <= count; ++s) {
    if (!doc.IsLive(s)) continue;
    int32_t& key = doc.Sprites[s].KeyColor;
    // Repeats until the key is neither the background nor taken. With keys 5, 5 and 8 in slots 1
    // to 3, slot 1 keeps its key and slot 2 gets a new one.
    while (static_cast<uint32_t>(key) == kPickBackground || seen.count(key)) {
      key = doc.NextKeyColor();
      changed = true;
    }
    seen.insert(key);
  }
  return changed;
}

void DrawPickMap(Document& doc, QImage& pickMap, QSize size, bool templateMode, DrawingCache* cache) {
  // The map is left as it was, not cleared.
  if (doc.CurSprite == 0) return;
  // Every pixel is painted again: a map shared with the window's box is not copied first.
  if (pickMap.size() != size || pickMap.format() != QImage::Format_RGB32 || !pickMap.isDetached())
    pickMap = QImage(size, QImage::Format_RGB32);
  pickMap.fill(QColor::fromRgb(common::OleToRgb(kPickBackground)));
  if (pickMap.isNull()) return;
  RekeyKeyColors(doc);
  QPainter p(&pickMap);
  // Smoothed edges would mix two keys into a colour that belongs to no object, or to the wrong
  // one.
  gdiplus::SetSmoothingMode(p, gdiplus::SmoothingModeNone);
  const int count = std::clamp<int>(doc.SpriteCount, 0, kSlotCount - 1);
  // Goes from back to front, so where objects overlap the pixel ends up with the key of the
  // topmost.
  for (int pos = 1; pos <= count; ++pos) {
    const int s = doc.ZOrder[pos];
    if (s == ZOrderFree || s < 1 || s >= kBlankSlot) continue;
    SpriteRecord& sprite = doc.Sprites[s];
    if (templateMode && sprite.UserPicSlot == 0) continue;
    // The centre is written back to the record, so the turn below uses the middle of the current
    // bounds.
    sprite.Center = CenterOf(sprite.Bounds);
    const QTransform turn = PathTransform(sprite.Angle, sprite.Center);
    const int paths = std::min<int>(sprite.PathCount, kMaxPaths);
    for (int i = 1; i <= paths; ++i) {
      const int n = sprite.PathList[i];
      if (!InPaths(n)) continue;
      p.setWorldTransform(turn);
      p.setClipping(false);
      DrawPickPath(doc, p, s, n, cache);
    }
  }
}

int64_t PickPixel(const QImage& pickMap, IntPoint p) {
  // Outside the map the answer is -1, which no colour can equal because the result is wider than
  // 32 bits.
  if (p.X < 0 || p.Y < 0 || p.X >= pickMap.width() || p.Y >= pickMap.height()) return -1;
  return common::RgbToOle(pickMap.pixel(p.X, p.Y) & 0xFFFFFF);
}

int HitTest(const Document& doc, const QImage& pickMap, IntPoint p) {
  const int64_t c = PickPixel(pickMap, p);
  if (c < 0 || c == kPickBackground) return -1;
  const int count = std::clamp<int>(doc.SpriteCount, 0, kSlotCount - 1);
  // Slot order does not matter here: after RekeyKeyColors at most one live slot can match.
  for (int s = 1; s <= count; ++s)
    if (doc.IsLive(s) && doc.Sprites[s].KeyColor == c) return s;
  return -1;
}

}  // namespace canvas
