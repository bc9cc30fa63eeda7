/*
 * Keeps the object slots, the stacking order and the selection of one composition in step, and
 * checks them against the sizes of the tables. A deleted object keeps its slot number: MarkFree
 * names the slot "Deleted" and empties its stacking position, and AcquireSpriteSlot hands both out
 * again before it raises SpriteCount. SpriteCount thus counts the slots handed out, deleted ones
 * included, and is also the top stacking position. The checks change nothing and return text for
 * the first fault, so they can run before code that indexes the tables by these numbers.
 */
#include "canvas/document.h"

#include <string>

#include "canvas/vb_math.h"

namespace canvas {

std::unique_ptr<Document> Document::Create() { return std::make_unique<Document>(); }

bool Document::IsLive(int slot) const {
  return slot >= 1 && slot <= SpriteCount && slot < kSlotCount && !IsFreeName(Sprites[slot]);
}

// Reuse comes first and is not bound by limit. With five objects, slot 3 deleted and position 2
// emptied, ZOrder[2] becomes 3, 3 is returned and SpriteCount stays 5. The record still reads
// "Deleted", so IsLive says no until the caller writes a new name.
std::optional<int> Document::AcquireSpriteSlot(int limit) {
  const int n = SpriteCount;
  for (int s = 1; s <= n && s < kSlotCount; ++s) {
    if (!IsFreeName(Sprites[s])) continue;
    for (int p = 0; p <= SpriteCount && p < kSlotCount; ++p) {
      if (ZOrder[p] == ZOrderFree) {
        ZOrder[p] = static_cast<int16_t>(s);
        CurSprite = static_cast<int16_t>(s);
        return s;
      }
    }
  }
  // New slots stop at the smaller of limit and 198, which keeps slots 199 and 200 out of reach.
  if (SpriteCount < limit && SpriteCount < kInsertLimit) {
    ++SpriteCount;
    ZOrder[SpriteCount] = SpriteCount;
    CurSprite = SpriteCount;
    return SpriteCount;
  }
  return std::nullopt;
}

void Document::ResetSpriteSlots(bool freeComposition) {
  // The loop starts at 0, so the copy buffer is blanked too. Points, path and curve cells and the
  // hidden pictures keep their old contents.
  for (int s = 0; s <= kInsertLimit; ++s) Sprites[s] = Sprites[kBlankSlot];
  ZOrder.fill(0);
  PicFromFile.fill({});
  Pic1Active.fill(0);
  Pic2Active.fill(0);
  Pic1Frame.fill({});
  Pic2Frame.fill({});
  TemplateMaster.ZOrder.fill(0);
  TemplateMaster.PicFromFile.fill({});
  TemplateMaster.Pic1Frame.fill({});
  TemplateMaster.Pic2Frame.fill({});
  if (freeComposition) {
    SpriteCount = 0;
    CopiedSprite = 0;
  }
  CurSprite = -1;
}

void Document::CopySprite(int destination, int source) {
  if (destination < 0 || destination >= kSlotCount || source < 0 || source >= kSlotCount) return;
  if (destination == source) return;
  // The record carries its KeyColor along, so the copy answers to the same pick colour until it is
  // given its own. ZOrder and SpriteCount are untouched.
  Sprites[destination] = Sprites[source];
  SpritePts[destination] = SpritePts[source];
  PathTable[destination] = PathTable[source];
  CurveTable[destination] = CurveTable[source];
  PicFromFile[destination] = PicFromFile[source];
  Pic1Active[destination] = Pic1Active[source];
  Pic2Active[destination] = Pic2Active[source];
  Pic1Frame[destination] = Pic1Frame[source];
  Pic2Frame[destination] = Pic2Frame[source];
  picBoxClip[destination] = picBoxClip[source];
  picBoxClipBpath[destination] = picBoxClipBpath[source];
}

void Document::MarkFree(int slot) {
  if (slot < 1 || slot >= kSlotCount) return;
  Sprites[slot].Name = u"Deleted";
  picBoxClip[slot] = QImage();
  picBoxClipBpath[slot] = QImage();
  for (int p = 1; p <= SpriteCount && p < kSlotCount; ++p)
    if (ZOrder[p] == slot) ZOrder[p] = ZOrderFree;
  if (CurSprite == slot) CurSprite = -1;
}

void Document::ClearCanvas() {
  // Old stacking entries above the count stay unread, and the next AcquireSpriteSlot starts again
  // with slot 1.
  SpriteCount = 0;
  CurSprite = -1;
  TemplateMaster.BackgroundFile = u"";
}

IntPoint CenterOf(const IntRect& r) {
  // Dividing by 2.0 keeps the half for the rounding: Left 10 with Width 5 gives 12.5 and so 12,
  // Left 11 gives 13.5 and so 14.
  return {RoundEvenInt(r.Left + r.Width / 2.0), RoundEvenInt(r.Top + r.Height / 2.0)};
}

namespace {

std::string SlotText(int slot) { return "object " + std::to_string(slot); }

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

std::optional<std::string> CheckSpriteLimits(const Document& doc, int slot) {
  using namespace records;
  if (!InRange(slot, 0, kMaxSlot)) return "slot " + std::to_string(slot) + " is outside 0..200";
  const SpriteRecord& s = doc.Sprites[slot];
  const std::string who = SlotText(slot);
  if (!InRange(s.PathCount, 0, kMaxPaths)) return who + ": path count " + std::to_string(s.PathCount) + " exceeds 300";
  if (!InRange(s.PointCount, 0, kMaxPoints)) return who + ": point count " + std::to_string(s.PointCount) + " exceeds 1000";
  const struct {
    const char* name;
    int value;
  } named[] = {{"region-1 path", s.Region1Path}, {"region-2 path", s.Region2Path},
               {"region-2 picture path", s.Region2PicPath}, {"text-colour path", s.TextColorPath}};
  for (const auto& n : named)
    if (!InRange(n.value, 0, kMaxPaths)) return who + ": " + n.name + " " + std::to_string(n.value) + " is outside 0..300";
  for (int i = 1; i <= s.PathCount; ++i) {
    const int p = s.PathList[i];
    if (!InRange(p, 0, kMaxPaths)) return who + ": path number " + std::to_string(p) + " is outside 0..300";
    const PathRecord& path = doc.PathTable[slot][p];
    // A path whose first curve lies above its last has no curves; it is passed over before the
    // range test.
    if (path.FirstCurve > path.LastCurve) continue;
    if (!InRange(path.FirstCurve, 0, kMaxCurves) || !InRange(path.LastCurve, 0, kMaxCurves))
      return who + ": curves " + std::to_string(path.FirstCurve) + ".." + std::to_string(path.LastCurve) +
             " of path " + std::to_string(p) + " are outside 0..1500";
    for (int c = path.FirstCurve; c <= path.LastCurve; ++c) {
      const CurveRecord& curve = doc.CurveTable[slot][c];
      // Kinds from CurveRectangle to CurveTextBox are measured as three points whatever PtCount
      // says: FirstPt 998 ends at 1000 and passes, 999 ends at 1001 and fails. Other kinds go by
      // their count, so 990 with 11 points ends at 1000.
      const int last = curve.Kind >= CurveRectangle && curve.Kind <= CurveTextBox ? curve.FirstPt + 2
                                                                                : curve.FirstPt + curve.PtCount - 1;
      if (curve.FirstPt < 0 || curve.PtCount < 0 || last > kMaxPoints)
        return who + ": curve " + std::to_string(c) + " reads points beyond 1000";
    }
  }
  if (s.Region1HasPic == -1 && s.Crop1.Width == 0)
    return who + ": the region-1 picture has a crop of zero width";
  if (s.Kind == SpriteRegion2Picture && s.Region2HasPic == -1 &&
      (doc.Pic2Frame[slot].Width == 0 || doc.Pic2Frame[slot].Height == 0))
    return who + ": the region-2 picture has a frame of zero size";
  return std::nullopt;
}

std::optional<std::string> CheckStackLimits(const Document& doc) {
  if (!InRange(doc.SpriteCount, 0, kInsertLimit))
    return "object count " + std::to_string(doc.SpriteCount) + " is outside 0..198";
  for (int p = 1; p <= doc.SpriteCount; ++p) {
    const int z = doc.ZOrder[p];
    if (z != ZOrderFree && !InRange(z, 1, doc.SpriteCount))
      return "stacking position " + std::to_string(p) + " names slot " + std::to_string(z);
  }
  return std::nullopt;
}

std::optional<std::string> CheckCompositionLimits(const Document& doc) {
  if (auto fault = CheckStackLimits(doc)) return fault;
  for (int s = 1; s <= doc.SpriteCount; ++s)
    if (auto fault = CheckSpriteLimits(doc, s)) return fault;
  return std::nullopt;
}

}  // namespace canvas
