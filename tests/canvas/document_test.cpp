/*
 * Checks how the document hands out, frees, copies and resets its object slots, and what its limit
 * checks accept. An object consists of a slot and an entry in the stacking order that names it,
 * and these tests mostly watch that the two stay in step: appending adds both, MarkFree empties
 * both, and reuse needs both to be free. SpriteCount is the highest slot in use, not the number of
 * live objects, so it does not drop when objects are deleted.
 */
#include <gtest/gtest.h>

#include "doc_builder.h"

namespace canvastest {
namespace {

using namespace records;
using namespace canvas;

// The constructor of SpriteBuilder does all the work: it appends a named object without paths and
// puts it on top. Slots are therefore filled without gaps from 1 to n.
void FillLive(Document& doc, int n) {
  for (int i = 0; i < n; ++i) {
    SpriteBuilder b(doc, {0, 0, 10, 10});
    (void)b;
  }
}

TEST(Document, SlotsAreAppendedUpToTheLimitOfTheCommand) {
  struct Case {
    int live, limit;
    bool added;
  };
  // The pairs sit on both sides of each limit: pasting may still fill slot 99 but not slot 100,
  // inserting may fill slot 198 but not slot 199.
  for (const Case& c : {Case{98, kPasteLimit, true}, Case{99, kPasteLimit, false}, Case{197, kInsertLimit, true},
                        Case{198, kInsertLimit, false}}) {
    auto doc = Document::Create();
    FillLive(*doc, c.live);
    const auto slot = doc->AcquireSpriteSlot(c.limit);
    EXPECT_EQ(slot.has_value(), c.added) << c.live;
    if (c.added) {
      EXPECT_EQ(*slot, c.live + 1);
      EXPECT_EQ(doc->ZOrder[c.live + 1], c.live + 1);
      EXPECT_EQ(doc->CurSprite, c.live + 1);
      EXPECT_EQ(doc->SpriteCount, c.live + 1);
    } else {
      EXPECT_EQ(doc->SpriteCount, c.live);
      // FillLive selects nothing, so -1 shows that a refused request leaves the selection alone,
      // just as it leaves the count.
      EXPECT_EQ(doc->CurSprite, -1);
    }
  }
}

TEST(Document, AFreedSlotIsReusedAtItsOldStackingPosition) {
  auto doc = Document::Create();
  FillLive(*doc, 5);
  doc->MarkFree(3);
  EXPECT_EQ(doc->ZOrder[3], ZOrderFree);
  EXPECT_FALSE(doc->IsLive(3));
  // The gap at slot 3 is used before slot 6 would be appended, so the count stays at 5.
  EXPECT_EQ(doc->AcquireSpriteSlot(kPasteLimit), 3);
  EXPECT_EQ(doc->ZOrder[3], 3);  // behind 4 and 5
  EXPECT_EQ(doc->SpriteCount, 5);
}

TEST(Document, AFreeSlotWithoutAnEmptyPositionIsPassedOver) {
  auto doc = Document::Create();
  FillLive(*doc, 3);
  // Only the name says the slot is free; position 2 still holds slot 2. With no empty position to
  // go with it, the slot is not reused and a new one is appended.
  doc->Sprites[2].Name = u"Deleted";  // not marked in the stacking order
  EXPECT_EQ(doc->AcquireSpriteSlot(kPasteLimit), 4);
  EXPECT_EQ(doc->ZOrder[4], 4);
}

TEST(Document, DeletingEverythingLeavesTheCountAndOnlyFreePositions) {
  Scene scene;
  FillLive(*scene.doc, 4);
  for (int s = 1; s <= 4; ++s) scene.doc->MarkFree(s);
  EXPECT_EQ(scene.doc->SpriteCount, 4);
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(scene.doc->ZOrder[p], ZOrderFree);
  scene.Compose();
  EXPECT_EQ(scene.Out(), scene.surfaces.PicOriginal);
}

TEST(Document, ResetReturnsSlotsToTheBlankDefaultButKeeps199) {
  auto doc = Document::Create();
  FillLive(*doc, 3);
  doc->Sprites[199].Name = u"Kept";
  doc->Sprites[0].Name = u"Copy";
  doc->Pic1Frame[2] = {1, 2, 3, 4};
  doc->PicFromFile[0].Region1 = -1;
  doc->TemplateMaster.ZOrder[1] = 1;
  doc->CopiedSprite = 2;
  doc->CurSprite = 1;
  doc->ResetSpriteSlots(false);
  // The loop includes slot 0, which held a copy, and stops at 198, because slot 199 has to survive
  // the reset.
  for (int s = 0; s <= 198; ++s) ASSERT_EQ(doc->Sprites[s], doc->Sprites[kBlankSlot]) << s;
  EXPECT_TRUE(doc->Sprites[199].Name.Is(u"Kept"));
  EXPECT_EQ(doc->ZOrder[1], 0);
  EXPECT_EQ(doc->Pic1Frame[2], IntRect{});
  EXPECT_EQ(doc->PicFromFile[0].Region1, 0);
  EXPECT_EQ(doc->TemplateMaster.ZOrder[1], 0);
  EXPECT_EQ(doc->CurSprite, -1);
  EXPECT_EQ(doc->SpriteCount, 3);  // template mode: left to the reader
  EXPECT_EQ(doc->CopiedSprite, 2);
  // With true the count and the copied slot are cleared too; the call with false above left them
  // at 3 and 2.
  doc->ResetSpriteSlots(true);
  EXPECT_EQ(doc->SpriteCount, 0);
  EXPECT_EQ(doc->CopiedSprite, 0);
}

TEST(Document, CopyTakesTheWholeSlot) {
  auto doc = Document::Create();
  SpriteBuilder b(*doc, {5, 6, 7, 8});
  b.Path(4);
  b.Box(4, CurveEllipse, 1, 2, 3, 4);
  doc->Pic2Frame[1] = {9, 9, 9, 9};
  doc->picBoxClip[1] = Plain(3, 3);
  // The destination comes first. Slot 0 receives the copy, including the path table, the picture
  // frame and the clip picture, which are kept outside the sprite record.
  doc->CopySprite(kCopySlot, 1);
  EXPECT_EQ(doc->Sprites[0], doc->Sprites[1]);
  EXPECT_EQ(doc->SpritePts[0], doc->SpritePts[1]);
  EXPECT_EQ(doc->PathTable[0][4], doc->PathTable[1][4]);
  EXPECT_EQ(doc->CurveTable[0][1], doc->CurveTable[1][1]);
  EXPECT_EQ(doc->Pic2Frame[0], (IntRect{9, 9, 9, 9}));
  EXPECT_EQ(doc->picBoxClip[0].size(), QSize(3, 3));
}

TEST(Document, CentreRoundsHalvesToEven) {
  EXPECT_EQ(canvas::CenterOf({10, 10, 5, 5}), (IntPoint{12, 12}));
  // 11 + 2.5 = 13.5 goes up to 14 and 0 + 1.5 goes up to 2, while 12.5 above went down to 12.
  // Below zero, -2.5 becomes -2.
  EXPECT_EQ(canvas::CenterOf({11, 0, 5, 3}), (IntPoint{14, 2}));
  EXPECT_EQ(canvas::CenterOf({-3, -3, 0, 1}), (IntPoint{-3, -2}));
}

TEST(Document, LimitsOfTheTablesAreChecked) {
  auto doc = Document::Create();
  SpriteBuilder b(*doc, {0, 0, 10, 10});
  b.Path(1);
  b.Box(1, CurveRectangle, 0, 0, 10, 10);
  EXPECT_FALSE(canvas::CheckSpriteLimits(*doc, 1));
  struct Case {
    const char* what;
    std::function<void(Document&)> spoil;
  };
  // Each case breaks one value just enough. A box needs three points, so one starting at 999 would
  // reach 1001, past the last point 1000; a line of 20 points from 990 would reach 1009. The zero
  // crop and zero frame cases only set a picture flag, as the builder left those rectangles empty.
  const Case cases[] = {
      {"path count", [](Document& d) { d.Sprites[1].PathCount = 301; }},
      {"point count", [](Document& d) { d.Sprites[1].PointCount = 1001; }},
      {"path number", [](Document& d) { d.Sprites[1].PathList[1] = 301; }},
      {"curve range", [](Document& d) { d.PathTable[1][1].LastCurve = 1501; }},
      {"points of a box", [](Document& d) { d.CurveTable[1][1].FirstPt = 999; }},
      {"points of a line", [](Document& d) { d.CurveTable[1][1] = {.Kind = 0, .FirstPt = 990, .PtCount = 20}; }},
      {"negative count", [](Document& d) { d.CurveTable[1][1] = {.Kind = 0, .FirstPt = 1, .PtCount = -2}; }},
      {"text-colour path", [](Document& d) { d.Sprites[1].TextColorPath = -1; }},
      {"region-2 path", [](Document& d) { d.Sprites[1].Region2Path = 400; }},
      {"zero crop", [](Document& d) { d.Sprites[1].Region1HasPic = -1; }},
      {"zero frame", [](Document& d) { d.Sprites[1].Kind = 3, d.Sprites[1].Region2HasPic = -1; }},
  };
  for (const Case& c : cases) {
    const auto sprite = doc->Sprites[1];
    const auto path = doc->PathTable[1][1];
    const auto curve = doc->CurveTable[1][1];
    c.spoil(*doc);
    EXPECT_TRUE(canvas::CheckSpriteLimits(*doc, 1).has_value()) << c.what;
    // All three records are put back after each case. Otherwise a fault left over from an earlier
    // case would make the later ones pass.
    doc->Sprites[1] = sprite, doc->PathTable[1][1] = path, doc->CurveTable[1][1] = curve;
  }
  doc->SpriteCount = 199;
  EXPECT_TRUE(canvas::CheckStackLimits(*doc));
  doc->SpriteCount = 1;
  EXPECT_FALSE(canvas::CheckStackLimits(*doc));
  // With a count of 1, an entry naming slot 2 points beyond the slots in use and is reported,
  // whereas an empty position is accepted.
  doc->ZOrder[1] = 2;
  EXPECT_TRUE(canvas::CheckStackLimits(*doc));
  doc->ZOrder[1] = ZOrderFree;
  EXPECT_FALSE(canvas::CheckStackLimits(*doc));
  EXPECT_FALSE(canvas::CheckCompositionLimits(*doc));
  // The object's stacking position is still empty here, so the check covers objects that would not
  // be drawn. Its message puts the object number in front of the reason.
  doc->Sprites[1].PathList[1] = 999;
  EXPECT_EQ(canvas::CheckCompositionLimits(*doc), "object 1: path number 999 is outside 0..300");
}

}  // namespace
}  // namespace canvastest
