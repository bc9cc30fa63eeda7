/*
 * Carries out the object commands by editing the document's slots, selection and stacking order.
 * CopyObject fills the copy slot from the selection and PasteObject reads that slot, but only
 * while nothing is selected, so the selection must be dropped between the two; DeleteObject drops
 * it as well. A paste leaves its new object selected, ready for MoveInStack.
 */
#include "canvas/object_commands.h"

#include "canvas/region_pictures.h"
#include "common/paths.h"
#include "records/cp1252.h"

namespace canvas {

namespace fs = std::filesystem;

void CopyObject(Document& doc) {
  if (doc.CurSprite == -1) return;
  doc.CopiedSprite = doc.CurSprite;
  doc.CopySprite(kCopySlot, doc.CurSprite);
}

// Only finds a name and creates nothing, so the caller should use it before asking for another.
// With the counter at 7 and "8_a.jpg" present, "a.jpg" gives "9_a.jpg". An error in the check
// reads as "does not exist", which ends the loop.
fs::path WorkingCopyName(Document& doc, const fs::path& folder, const QString& source) {
  // The records keep the name in their code page: letters it lacks are left out.
  const QString name = records::Cp1252Only(common::GetFileName(source));
  std::error_code ec;
  for (;;) {
    doc.TempFileCounter = doc.TempFileCounter == INT32_MAX ? 1 : doc.TempFileCounter + 1;
    const fs::path candidate = folder / (QString::number(doc.TempFileCounter) + u'_' + name).toStdString();
    if (!fs::exists(candidate, ec)) return candidate;
  }
}

namespace {

void CopyWorkingFile(Document& doc, records::FixedText<500>& field, const fs::path& programFolder) {
  const QString name = field.Trimmed();
  const auto from = ResolvePictureName(name, programFolder);
  std::error_code ec;
  // A missing file is not copied: the copy names it as its source does.
  if (!from || !fs::is_regular_file(*from, ec)) return;
  const fs::path folder = programFolder / "TempFiles";
  fs::create_directories(folder, ec);
  const fs::path to = WorkingCopyName(doc, folder, QString::fromStdString(from->filename().string()));
  // The record is renamed only after the copy succeeded. On failure it keeps the source's name, so
  // errors from creating the folder need no check of their own.
  if (fs::copy_file(*from, to, fs::copy_options::overwrite_existing, ec))
    field = StoredPictureName(QString::fromStdString(to.string()), programFolder);
}

}  // namespace

PasteOutcome PasteObject(Document& doc, const DisplayMap& map, QSize picture, const fs::path& programFolder) {
  if (doc.CurSprite != -1) return PasteOutcome::Nothing;
  const auto slot = doc.AcquireSpriteSlot(kPasteLimit);
  if (!slot) return PasteOutcome::NoRoom;
  const int n = *slot;
  doc.CurSprite = static_cast<int16_t>(n);
  doc.CopySprite(n, kCopySlot);
  SpriteRecord& sp = doc.Sprites[n];
  if (doc.PicFromFile[n].Region1 == -1) CopyWorkingFile(doc, sp.Pic1File, programFolder);
  if (doc.PicFromFile[n].Region2 == -1) CopyWorkingFile(doc, sp.Pic2File, programFolder);
  // HitTest tells objects apart by this colour, so the pasted object needs one different from its
  // source's.
  sp.KeyColor = doc.NextKeyColor();

  const IntPoint P = map.DisplayToPicture(doc.PastePoint);
  const double W = sp.Bounds.Width, H = sp.Bounds.Height;
  const double pw = picture.width(), ph = picture.height();
  double cx = P.X, cy = P.Y;
  // Touching an edge counts as inside.
  if (P.X - W / 2 < 0 || P.X + W / 2 > pw || P.Y - H / 2 < 0 || P.Y + H / 2 > ph) cx = pw / 2, cy = ph / 2;
  sp.Center = {RoundEvenInt(cx), RoundEvenInt(cy)};
  const int32_t left = RoundEvenInt(cx - W / 2), top = RoundEvenInt(cy - H / 2);
  // The points move by the same whole-number shift as the box, so the shape keeps its place within
  // it. A 100 x 50 object at (10, 10) pasted at (300, 200) gets the corner (250, 175), and its
  // points move by (240, 165).
  const int32_t dx = left - sp.Bounds.Left, dy = top - sp.Bounds.Top;
  auto& pts = doc.SpritePts[n].Pt;
  const int count = std::clamp<int>(sp.PointCount, 0, records::kMaxPoints);
  for (int k = 1; k <= count; ++k) pts[k].X += dx, pts[k].Y += dy;
  sp.Bounds.Left = left;
  sp.Bounds.Top = top;
  doc.Pic1Active[n] = -1;
  return PasteOutcome::Pasted;
}

void DeleteObject(Document& doc) {
  const int s = doc.CurSprite;
  // Besides the case of no selection, this keeps slot 0, the copy slot, from being freed.
  if (s < 1 || s >= kSlotCount) return;
  doc.Sprites[s].Region2HasPic = 0;
  doc.Sprites[s].Region1HasPic = 0;
  doc.MarkFree(s);
  doc.CurSprite = -1;
}

bool MoveInStack(Document& doc, StackMove move) {
  const int count = std::clamp<int>(doc.SpriteCount, 0, kSlotCount - 1);
  // A position in the order, counted from 1; 0 means not found. DrawPickMap paints from position 1
  // upwards, so the last position is the front.
  int p = 0;
  for (int i = 1; i <= count && !p; ++i)
    if (doc.ZOrder[i] == doc.CurSprite) p = i;
  if (p == 0) return false;
  auto& z = doc.ZOrder;
  const int16_t s = doc.CurSprite;
  switch (move) {
    case StackMove::ToFront:
      if (p == count) return false;
      // Closes the gap before writing the end: in the order 4 7 2 9, bringing 7 to the front gives
      // 4 2 9 7.
      for (int i = p; i < count; ++i) z[i] = z[i + 1];
      z[count] = s;
      return true;
    case StackMove::ToBack:
      if (p == 1) return false;
      for (int i = p; i > 1; --i) z[i] = z[i - 1];
      z[1] = s;
      return true;
    case StackMove::Up:
      if (p == count) return false;
      std::swap(z[p], z[p + 1]);
      return true;
    case StackMove::Back:
      if (p == 1) return false;
      std::swap(z[p - 1], z[p]);
      return true;
  }
  return false;
}

}  // namespace canvas
