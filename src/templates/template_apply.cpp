/*
 * Writes stored records into the document's sprite, point, path and curve tables. A whole
 * composition is copied under its own numbers, while a library shape is first merged with what its
 * slot held, then renumbered and scaled to its new bounds. The merge works on copies, and the
 * slot's sprite record is written last, because the old one supplies the bounds, text and pictures
 * that a replacement keeps.
 */
#include "templates/template_apply.h"

#include <cmath>

#include "common/vb_math.h"

namespace templates {
namespace {
int32_t Nearest(double v) { return static_cast<int32_t>(std::nearbyint(v)); }  // halves to even
}  // namespace

// Only the entries the composition names are written; other paths and curves in the tables keep
// their old contents. The header goes in first, because the ZOrder entries of free objects are
// then changed in the document's copy of it.
void ApplyComposition(canvas::Document& doc, const records::StoredComposition& c) {
  doc.TemplateMaster = c.master;
  doc.SpriteCount = c.master.SpriteCount;
  for (size_t i = 0; i < c.objects.size(); ++i) {
    const int j = static_cast<int>(i) + 1;
    const records::StoredObject& o = c.objects[i];
    doc.Sprites[j] = o.sprite;
    doc.SpritePts[j] = o.points;
    doc.Sprites[j].Name = doc.Sprites[j].Name.Trimmed();
    if (canvas::Document::IsFreeName(doc.Sprites[j]))
      for (int k = 1; k <= doc.SpriteCount; ++k)
        if (doc.TemplateMaster.ZOrder[k] == j) doc.TemplateMaster.ZOrder[k] = records::ZOrderFree;
    for (const records::StoredPath& p : o.paths) {
      doc.PathTable[j][p.number] = p.record;
      for (const records::StoredCurve& cv : p.curves) doc.CurveTable[j][cv.number] = cv.record;
    }
  }
}

canvas::IntRect InsertBounds(const records::IntRect& lib, QSize picture, int iconIndex) {
  // A 1200 x 900 picture and a 400 x 300 shape give w = 200, h = 150, x = 500 and y = 375; icon
  // 120 would get w = 250.
  int32_t w = Nearest(picture.width() / 6.0);
  if (iconIndex == 120) w = Nearest(w * 1.25);
  // A library shape without width gets height 0 instead of a division by zero.
  const int32_t h = lib.Width != 0 ? Nearest(static_cast<double>(lib.Height * w) / lib.Width) : 0;
  const int32_t x = Nearest((picture.width() - w) / 2.0);
  const int32_t y = Nearest((picture.height() - h) / 2.0);
  return {x, y, w, h};
}

void PlaceLibraryShape(canvas::Document& doc, int slot, const records::StoredObject& shape, bool replace, QSize picture,
                       int iconIndex, const QString& fontName) {
  records::SpriteRecord work = shape.sprite;
  const records::SpriteRecord old = doc.Sprites[slot];
  work.UserPicSlot = 0;
  work.Pic1Orientation = 0;
  work.Pic1File = u"none";
  work.Pic2File = u"none";
  work.HasText = 0;
  work.Name = work.Name.Trimmed();
  records::PathRecord keptTextFill{};
  // All of these must hold: a replacement, an old region-2 picture, and a new shape of more than
  // one region that names a Region2PicPath.
  const bool region2Kept = replace && old.Region2HasPic != 0 && work.Kind != records::SpriteOneRegion && work.Region2PicPath != 0;
  if (!replace) {
    work.Text.FontName = fontName;
    work.Text.Text = u"";
    work.Text.Bold = 0;
  } else {
    work.Text = old.Text;
    // Saved now because the path loop below overwrites this slot's table. The index is the old
    // outline's text path; the fill is later put on the new outline's own TextColorPath, which may
    // be another number.
    keptTextFill = doc.PathTable[slot][old.TextColorPath];
    work.Region1HasPic = old.Region1HasPic;
    work.Pic1File = old.Pic1File;
    work.Pic1Orientation = old.Pic1Orientation;
    work.Pic1Mirror = old.Pic1Mirror;
    work.Angle = old.Angle;
    // A region-2 picture goes over only to a shape that has a region for it, with the turn
    // and mirror it is shown in.
    work.Region2HasPic = region2Kept ? old.Region2HasPic : 0;
    work.Pic2File = region2Kept ? old.Pic2File : records::FixedText<500>(u"none");
    if (region2Kept) {
      work.Pic2Orientation = old.Pic2Orientation;
      work.Pic2Mirror = old.Pic2Mirror;
    }
    work.HasText = old.HasText;
    // UserPicSlot was set to 0 above, so a replaced user-picture slot becomes an ordinary object
    // and its text is dropped with it.
    if (old.UserPicSlot != 0) {
      work.HasText = 0;
      work.Text.Text = u"";
    }
  }
  // This also holds for every insert, so a region-2 picture left in the slot by an earlier object
  // goes too.
  if (!region2Kept) {
    doc.picBoxClipBpath[slot] = QImage();
    doc.PicFromFile[slot].Region2 = 0;
  }

  // Paths renumbered from 1, curves from 1 across the shape.
  int newPath = 0, newCurve = 0;
  // The first path's FirstCurve is the offset for the whole shape: paths with curves 37..40 and
  // 41..45 become 1..4 and 5..9. newCurve counts the copied curves in step, which agrees with
  // these ranges only while the library's curves run on from path to path without a gap.
  const int c0 = shape.paths.empty() ? 1 : shape.paths.front().record.FirstCurve;
  for (const records::StoredPath& p : shape.paths) {
    ++newPath;
    records::PathRecord rec = p.record;
    rec.FirstCurve = static_cast<int16_t>(rec.FirstCurve - c0 + 1);
    rec.LastCurve = static_cast<int16_t>(rec.LastCurve - c0 + 1);
    if (replace && newPath == work.TextColorPath) {
      rec.FillType = keptTextFill.FillType;
      rec.FillColor = keptTextFill.FillColor;
      rec.FillGrad1 = keptTextFill.FillGrad1;
      rec.FillGrad2 = keptTextFill.FillGrad2;
      rec.FillAlpha = keptTextFill.FillAlpha;
    }
    // Comes after the text fill, so a path that serves both as text colour and as picture region
    // ends up with FillPicture.
    if (replace && work.Region1HasPic != 0 && newPath == work.Region1Path) rec.FillType = records::FillPicture;
    if (replace && work.Region2HasPic != 0 && newPath == work.Region2Path) rec.FillType = records::FillPicture;
    doc.PathTable[slot][newPath] = rec;
    for (const records::StoredCurve& cv : p.curves) doc.CurveTable[slot][++newCurve] = cv.record;
  }
  work.FirstPath = 1;
  work.LastPath = work.PathCount;
  work.FirstCurve = 1;
  work.LastCurve = work.CurveCount;

  const records::IntRect lib = work.Bounds;
  const records::IntRect to = replace ? old.Bounds : InsertBounds(lib, picture, iconIndex);
  records::PointsRecord pts = shape.points;
  // Points count from 1. Each is scaled from the library bounds to the target: with widths 400 and
  // 200, lib.Left 0 and to.Left 500, X = 100 becomes 50 + 500 = 550. A side of length 0 puts all
  // points on the target's left or top edge.
  for (int k = 1; k <= work.PointCount && k < static_cast<int>(pts.Pt.size()); ++k) {
    auto& pt = pts.Pt[k];
    const double fx = lib.Width != 0 ? static_cast<double>((pt.X - lib.Left) * to.Width) / lib.Width : 0;
    const double fy = lib.Height != 0 ? static_cast<double>((pt.Y - lib.Top) * to.Height) / lib.Height : 0;
    pt.X = Nearest(fx) + to.Left;
    pt.Y = Nearest(fy) + to.Top;
  }
  doc.SpritePts[slot] = pts;
  work.Bounds = to;
  // The offset is added before rounding here: Left 500 and Width 201 give 600.5, which rounds to
  // the even 600.
  work.Center = {Nearest(to.Width / 2.0 + to.Left), Nearest(to.Height / 2.0 + to.Top)};
  work.KeyColor = doc.NextKeyColor();
  if (work.Region2HasPic != 0) work.Refit2 = -1;
  if (work.Region1HasPic != 0) work.Refit1 = -1;
  doc.Sprites[slot] = work;
}

}  // namespace templates
