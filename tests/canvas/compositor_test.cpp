/*
 * Composes small hand-built documents and samples single pixels of the result to pin down the
 * drawing rules: curve geometry, stacking and path order, fills, borders, regions, and entries
 * outside the tables. A test fills the document through SpriteBuilder, calls Compose, then reads
 * the picture or the report; after a change to the document it must compose again. Sample points
 * are chosen so that a likely wrong rule would give another colour. Document colours keep red in
 * the low byte and image pixels keep it in the high one, so kRedOle is read back as 0xFF0000.
 */
#include <gtest/gtest.h>

#include "canvas/path_geometry.h"
#include "canvas/path_style.h"
#include "canvas/sprite_transform.h"
#include "doc_builder.h"

namespace canvastest {
namespace {

using namespace records;

TEST(Composition, WithoutObjectsThePictureIsTheBackgroundByteForByte) {
  Scene scene(1920, 1200);
  scene.surfaces.PicOriginal.fill(qRgb(255, 255, 174));
  auto report = scene.Compose();
  EXPECT_EQ(scene.Out(), scene.surfaces.PicOriginal);
  EXPECT_EQ(report.CanvasWidth, 1920);
  EXPECT_EQ(report.CanvasHeight, 1200);
  EXPECT_EQ(report.PictureSizeText, "1920 X 1200");

  // Every stacking position free: the same.
  SpriteBuilder a(*scene.doc, {10, 10, 50, 50});
  a.Path(1);
  a.Box(1, CurveRectangle, 10, 10, 50, 50);
  // The object and the count stay as they are; only its stacking position is emptied. That alone
  // must keep it out of the picture.
  scene.doc->ZOrder[1] = ZOrderFree;
  scene.Compose();
  EXPECT_EQ(scene.Out(), scene.surfaces.PicOriginal);
}

TEST(Composition, ClosedLinesMakeATriangle) {
  Scene scene;
  SpriteBuilder b(*scene.doc, {0, 0, 100, 50});
  b.Path(1);
  b.Curve(1, CurveLines, {{0, 0}, {100, 0}, {100, 50}});
  scene.Compose();
  // The path closes itself from (100, 50) back to (0, 0), along y = x / 2. At x = 90 the edge is
  // at 45, so y = 10 is inside; at x = 10 it is at 5, so y = 40 is outside.
  EXPECT_EQ(Rgb(scene.Out(), 90, 10), 0xFF0000u);
  EXPECT_EQ(Rgb(scene.Out(), 10, 40), 0xFFFFFFu);
}

TEST(Composition, TwoLinesCurvesJoinIntoOnePolygon) {
  Scene scene;
  SpriteBuilder b(*scene.doc, {0, 0, 100, 100});
  b.Path(1);
  // Two points enclose no area, so either line filled alone would leave (50, 50) white. Red there
  // needs both curves in one figure, in the order of their points.
  b.Curve(1, CurveLines, {{0, 0}, {100, 0}});
  b.Curve(1, CurveLines, {{100, 100}, {0, 100}});
  scene.Compose();
  EXPECT_EQ(Rgb(scene.Out(), 50, 50), 0xFF0000u);
  EXPECT_EQ(Rgb(scene.Out(), 150, 50), 0xFFFFFFu);
}

TEST(Composition, ARectangleInsideARectangleLeavesAHole) {
  Scene scene;
  SpriteBuilder b(*scene.doc, {10, 10, 80, 80});
  b.Path(1);
  b.Box(1, CurveRectangle, 10, 10, 80, 80);
  // Both boxes belong to one path, and a point inside both is enclosed twice, which leaves it
  // unfilled. As two separate paths the inner box would be painted over the outer one.
  b.Box(1, CurveRectangle, 30, 30, 40, 40);
  scene.Compose();
  EXPECT_EQ(Rgb(scene.Out(), 20, 20), 0xFF0000u);
  EXPECT_EQ(Rgb(scene.Out(), 50, 50), 0xFFFFFFu);
}

TEST(Composition, RectangleTakesItsHeightFromTheSecondAndThirdPoints) {
  Scene scene;
  SpriteBuilder b(*scene.doc, {0, 0, 100, 100});
  b.Path(1);
  // p1 lies 40 below p0: the height is p2 - p1 = 30, the box starts at p0.
  b.Curve(1, CurveRectangle, {{10, 10}, {110, 50}, {110, 80}});
  scene.Compose();
  // The box covers y = 10 to 40. A height taken from p2 - p0 would be 70 and would make the point
  // at y = 45 red as well.
  EXPECT_EQ(Rgb(scene.Out(), 50, 35), 0xFF0000u);
  EXPECT_EQ(Rgb(scene.Out(), 50, 45), 0xFFFFFFu);
}

TEST(Composition, RoundedRectangleCornersAreCut) {
  // The diameter is half the shorter side, with halves rounded to even: 60 gives 30, 5 gives 2.5
  // and so 2, 7 gives 3.5 and so 4.
  EXPECT_EQ(canvas::RoundRectDiameter(100, 60), 30);
  EXPECT_EQ(canvas::RoundRectDiameter(100, 5), 2);
  EXPECT_EQ(canvas::RoundRectDiameter(7, 100), 4);
  Scene scene;
  SpriteBuilder b(*scene.doc, {0, 0, 100, 60});
  b.Path(1);
  b.Curve(1, CurveRoundRect, {{0, 0}, {100, 0}, {100, 60}});
  scene.Compose();
  // With a diameter of 30 the corner arc has its centre at (15, 15) and a radius of 15. Point (1,
  // 1) is about 19.8 away from that centre and is cut off.
  EXPECT_EQ(Rgb(scene.Out(), 1, 1), 0xFFFFFFu);
  EXPECT_EQ(Rgb(scene.Out(), 98, 58), 0xFFFFFFu);
  EXPECT_EQ(Rgb(scene.Out(), 50, 2), 0xFF0000u);
  EXPECT_EQ(Rgb(scene.Out(), 2, 30), 0xFF0000u);
  EXPECT_EQ(Rgb(scene.Out(), 10, 10), 0xFF0000u);  // inside the corner arc
}

TEST(Composition, EllipseFillsItsBox) {
  Scene scene;
  SpriteBuilder b(*scene.doc, {0, 0, 100, 60});
  b.Path(1);
  b.Curve(1, CurveEllipse, {{20, 20}, {120, 20}, {999, 80}});  // width from p1, height from p2 - p1
  scene.Compose();
  EXPECT_EQ(Rgb(scene.Out(), 70, 50), 0xFF0000u);
  // The ellipse's box is (20, 20, 100, 60). This point is inside the box but outside the curve, so
  // a plain rectangle would fail here; the next one is right of the box, which ends at x = 120.
  EXPECT_EQ(Rgb(scene.Out(), 22, 22), 0xFFFFFFu);
  EXPECT_EQ(Rgb(scene.Out(), 125, 50), 0xFFFFFFu);
}

TEST(Composition, TurnsAnObjectAboutItsCentre) {
  // A quarter turn about the origin takes (100, 50) to (-50, 100). Adding (150, -50) brings it
  // back to (100, 50), so the centre stays in place.
  EXPECT_EQ(canvas::TurnTranslation(90, {100, 50}), QPoint(150, -50));
  EXPECT_EQ(canvas::TurnTranslation(0, {100, 50}), QPoint(0, 0));
  Scene scene;
  SpriteBuilder b(*scene.doc, {90, 45, 20, 10});
  b.Sprite().Angle = 90;
  b.Path(1);
  b.Box(1, CurveRectangle, 90, 45, 20, 10);
  scene.Compose();
  EXPECT_EQ(b.Sprite().Center, (IntPoint{100, 50}));
  EXPECT_EQ(Rgb(scene.Out(), 100, 58), 0xFF0000u);  // the 20-long side now runs down
  // Turned, the box covers x = 95 to 105 and y = 40 to 60. Unturned it would reach x = 110 and
  // cover this point.
  EXPECT_EQ(Rgb(scene.Out(), 108, 50), 0xFFFFFFu);
}

TEST(Composition, StoresTheRoundedCentreOfEveryObjectDrawn) {
  Scene scene;
  SpriteBuilder b(*scene.doc, {10, 10, 5, 7});
  b.Path(1);
  // A wrong centre is planted first, so the expected value can only come from the composition
  // writing it.
  b.Sprite().Center = {77, 77};
  scene.Compose();
  EXPECT_EQ(b.Sprite().Center, (IntPoint{12, 14}));  // 12.5 and 13.5 to even
}

TEST(Composition, HigherStackingPositionCoversTheLower) {
  Scene scene;
  SpriteBuilder a(*scene.doc, {0, 0, 100, 100});
  a.Path(1, true, kRedOle);
  a.Box(1, CurveRectangle, 0, 0, 100, 100);
  SpriteBuilder b(*scene.doc, {50, 50, 100, 100});
  b.Path(1, true, kBlueOle);
  b.Box(1, CurveRectangle, 50, 50, 100, 100);
  scene.Compose();
  EXPECT_EQ(Rgb(scene.Out(), 75, 75), 0x0000FFu);
  // The stacking order maps a position to a slot. The swap changes which object is on top without
  // touching either object.
  std::swap(scene.doc->ZOrder[1], scene.doc->ZOrder[2]);
  scene.Compose();
  EXPECT_EQ(Rgb(scene.Out(), 75, 75), 0xFF0000u);
}

TEST(Composition, PathsDrawInPathListOrder) {
  Scene scene;
  SpriteBuilder b(*scene.doc, {0, 0, 100, 100});
  // Path 2 is added first and so heads the path list. Drawing by path number would put the large
  // blue box last and hide the green one.
  b.Path(2, true, kBlueOle);
  b.Box(2, CurveRectangle, 0, 0, 100, 100);
  b.Path(1, true, kGreenOle);
  b.Box(1, CurveRectangle, 20, 20, 20, 20);
  scene.Compose();
  EXPECT_EQ(Rgb(scene.Out(), 30, 30), 0x00FF00u);
  EXPECT_EQ(Rgb(scene.Out(), 60, 60), 0x0000FFu);
}

TEST(Composition, FillOpacityMixesWithTheBackground) {
  for (int alpha : {128, 0}) {
    Scene scene;
    SpriteBuilder b(*scene.doc, {0, 0, 100, 100});
    b.Path(1).FillAlpha = static_cast<int16_t>(alpha);
    b.Box(1, CurveRectangle, 0, 0, 100, 100);
    scene.Compose();
    const QRgb c = scene.Out().pixel(50, 50);
    EXPECT_EQ(qRed(c), 255);
    // Red over white keeps its red part at 255 whatever the opacity. Green and blue fall to 255 -
    // 128 = 127 at alpha 128 and stay at 255 at alpha 0.
    EXPECT_NEAR(qGreen(c), alpha ? 127 : 255, 1);
    EXPECT_NEAR(qBlue(c), alpha ? 127 : 255, 1);
  }
}

TEST(Composition, GradientsRunOverTheGrownBoundsInTheirDirection) {
  struct Case {
    int16_t type;
    QPoint nearStart, nearEnd;
  };
  // Bounds (10, 20, 100, 50) grow to (9, 19, 102, 52): the ramp runs from 19 to 71 down,
  // from 9 to 111 across.
  for (const Case& c : {Case{FillVertical, {60, 20}, {60, 69}}, Case{FillHorizontal, {11, 45}, {108, 45}},
                        Case{FillDiagonal, {11, 21}, {108, 68}}}) {
    Scene scene;
    SpriteBuilder b(*scene.doc, {10, 20, 100, 50});
    PathRecord& p = b.Path(1);
    p.FillType = c.type;
    p.FillGrad1 = kBlackOle;
    p.FillGrad2 = kWhiteOle;
    b.Box(1, CurveRectangle, 10, 20, 100, 50);
    scene.Compose();
    const int a = qRed(scene.Out().pixel(c.nearStart)), z = qRed(scene.Out().pixel(c.nearEnd));
    EXPECT_LT(a, 30) << c.type;
    EXPECT_GT(z, 225) << c.type;
    if (c.type == FillVertical) {
      // Pixel centres count: row 20 is at 20.5, which is 1.5 below the start at 19, and row 69 is
      // 50.5 below it. Over a length of 52 that gives about 7 and 248.
      EXPECT_NEAR(a, 255 * 1.5 / 52, 4);
      EXPECT_NEAR(z, 255 * 50.5 / 52, 4);
      // Constant across the direction of the ramp.
      EXPECT_EQ(scene.Out().pixel(20, 45), scene.Out().pixel(100, 45));
    }
  }
}

TEST(Composition, InsetBorderLiesInsideAndItsPenLimitsMiters) {
  Scene scene;
  SpriteBuilder b(*scene.doc, {50, 50, 100, 100});
  PathRecord& p = b.Path(1, true, kWhiteOle);
  p.BorderType = BorderColor;
  p.BorderColor = kBlueOle;
  p.BorderWidth = 10;
  b.Box(1, CurveRectangle, 50, 50, 100, 100);
  scene.Compose();
  EXPECT_EQ(Rgb(scene.Out(), 54, 100), 0x0000FFu);
  // The 10 wide border covers x = 50 to 60. A pen centred on the edge would cover 45 to 55 and
  // turn this point blue.
  EXPECT_EQ(Rgb(scene.Out(), 48, 100), 0xFFFFFFu);
  EXPECT_EQ(Rgb(scene.Out(), 100, 100), 0xFFFFFFu);

  // The pens are examined directly because a square corner has a miter ratio of about 1.41, below
  // both limits, so the picture could not tell them apart.
  const auto solid = canvas::MakeClosedBorderPen(p, QRect(0, 0, 10, 10));
  ASSERT_TRUE(solid);
  EXPECT_EQ(solid->MiterLimit(), 2.0f);
  EXPECT_EQ(solid->Alignment(), gdiplus::PenAlignmentInset);
  p.BorderType = BorderHorizontal;
  const auto grad = canvas::MakeClosedBorderPen(p, QRect(0, 0, 10, 10));
  ASSERT_TRUE(grad);
  EXPECT_EQ(grad->MiterLimit(), 4.0f);
  EXPECT_FALSE(canvas::MakeClosedBorderPen(p, QRect(5, 5, 0, 0)));  // a gradient without direction
}

TEST(Composition, Region2FlaggedPathsShowTheStyleOfRegion2Path) {
  Scene scene;
  SpriteBuilder b(*scene.doc, {0, 0, 100, 100});
  b.Sprite().Region2Path = 2;
  b.Path(2, true, kGreenOle);
  b.Box(2, CurveRectangle, 0, 0, 10, 10);
  PathRecord& own = b.Path(1, true, kRedOle);
  // The path is red itself but carries the region 2 flag, so it takes its look from path 2, the
  // sprite's Region2Path. Red at the sample point would mean its own style was used.
  own.InRegion2 = -1;
  b.Box(1, CurveRectangle, 50, 50, 40, 40);
  scene.Compose();
  EXPECT_EQ(Rgb(scene.Out(), 70, 70), 0x00FF00u);
}

TEST(Composition, PictureFillWithoutAPictureLeavesTheInsideButDrawsTheBorder) {
  Scene scene;
  SpriteBuilder b(*scene.doc, {50, 50, 100, 100});
  PathRecord& p = b.Path(1);
  p.FillType = FillPicture;
  p.BorderType = BorderColor;
  p.BorderColor = kBlueOle;
  p.BorderWidth = 6;
  b.Box(1, CurveRectangle, 50, 50, 100, 100);
  scene.Compose();
  EXPECT_EQ(Rgb(scene.Out(), 100, 100), 0xFFFFFFu);
  EXPECT_EQ(Rgb(scene.Out(), 52, 100), 0x0000FFu);
}

TEST(Composition, OpenPathsStrokeEachCurveAloneAndSkipBoxes) {
  Scene scene;
  SpriteBuilder b(*scene.doc, {0, 0, 200, 200});
  // The builder gives this path a solid fill too. Being open it must ignore that fill, which the
  // last check at (50, 50) relies on.
  PathRecord& p = b.Path(1, false);
  p.BorderType = BorderColor;
  p.BorderColor = kBlueOle;
  p.BorderWidth = 4;
  b.Curve(1, CurveLines, {{10, 10}, {90, 10}});
  b.Curve(1, CurveLines, {{90, 90}, {10, 90}});
  b.Box(1, CurveRectangle, 120, 120, 50, 50);
  scene.Compose();
  EXPECT_EQ(Rgb(scene.Out(), 50, 10), 0x0000FFu);
  EXPECT_EQ(Rgb(scene.Out(), 50, 90), 0x0000FFu);
  EXPECT_EQ(Rgb(scene.Out(), 90, 50), 0xFFFFFFu);    // no joining segment
  EXPECT_EQ(Rgb(scene.Out(), 145, 120), 0xFFFFFFu);  // the rectangle draws nothing
  EXPECT_EQ(Rgb(scene.Out(), 50, 50), 0xFFFFFFu);    // nothing is filled
}

TEST(Composition, OpenPathGradientSpansTheLastRegionOneOfTheComposition) {
  // A first object records a wide region 1; the second has none of its own before its open
  // path, which spans its gradient over the first object's region 1, (0, 0, 400, 20).
  Scene scene(400, 200);
  // This object is white on white, so it leaves no mark in the picture and affects the result only
  // through the region 1 it records.
  SpriteBuilder a(*scene.doc, {0, 0, 400, 20});
  a.Sprite().Region1Path = 1;
  a.Path(1, true, kWhiteOle);
  a.Box(1, CurveRectangle, 0, 0, 400, 20);
  SpriteBuilder b(*scene.doc, {100, 100, 100, 10});
  PathRecord& p = b.Path(1, false);
  p.BorderType = BorderHorizontal;
  p.BorderGrad1 = kBlackOle;
  p.BorderGrad2 = kWhiteOle;
  p.BorderWidth = 6;
  b.Curve(1, CurveLines, {{100, 100}, {200, 100}});
  scene.Compose();
  // Over the width of 400 these points give about 65 and 125. A gradient over the line's own 100
  // pixels would run from nearly black to nearly white instead.
  EXPECT_NEAR(qRed(scene.Out().pixel(102, 100)), 255 * 102 / 400, 8);
  EXPECT_NEAR(qRed(scene.Out().pixel(197, 100)), 255 * 197 / 400, 8);

  // No region 1 drawn before it in the composition: the bounds are still (0, 0, 0, 0), the
  // gradient has no length and nothing is stroked.
  a.Sprite().Region1Path = 0;
  // Region 1 was recorded by the previous composition. An unstroked line shows that those bounds
  // are not carried over into the next one.
  scene.Compose();
  EXPECT_EQ(Rgb(scene.Out(), 150, 100), 0xFFFFFFu);

  // With its own region 1 drawn first, the span is that region.
  b.Sprite().Region1Path = 2;
  auto& sp = b.Sprite();
  // The open path moves to second place and path 2 goes in front of it, because region 1 has to be
  // recorded before the gradient is built.
  sp.PathList[2] = sp.PathList[1];
  sp.PathList[1] = 2;
  sp.PathCount = 2;
  PathRecord& r1 = scene.doc->PathTable[b.Slot()][2];
  r1.Closed = -1;
  // Without a fill, path 2 draws nothing, yet its outline still counts as region 1.
  r1.FillType = FillNone;
  // Curve 1 and points 1 and 2 belong to the open line, so the box takes curve 2 and points 3 to
  // 5.
  r1.FirstCurve = 2, r1.LastCurve = 2;
  auto& c = scene.doc->CurveTable[b.Slot()][2];
  c.Kind = CurveRectangle;
  c.FirstPt = 3;
  scene.doc->SpritePts[b.Slot()].Pt[3] = {100, 150};
  scene.doc->SpritePts[b.Slot()].Pt[4] = {300, 150};
  scene.doc->SpritePts[b.Slot()].Pt[5] = {300, 190};
  sp.PointCount = 5;
  scene.Compose();
  // Region 1 now spans x = 100 to 300, so x = 150 is 50 / 200 along the ramp, about 63. The first
  // object's span would give about 95, beyond the tolerance.
  EXPECT_NEAR(qRed(scene.Out().pixel(150, 100)), 255 * 50 / 200, 8);
}

TEST(Composition, ARedrawWithoutChangeGivesTheSamePicture) {
  Scene scene(300, 300);
  SpriteBuilder b(*scene.doc, {20, 20, 200, 150});
  b.Sprite().Angle = 33;
  PathRecord& p = b.Path(1);
  p.FillType = FillDiagonal;
  p.FillGrad1 = kRedOle;
  p.FillGrad2 = kBlueOle;
  p.BorderType = BorderVertical;
  p.BorderGrad1 = kGreenOle;
  p.BorderGrad2 = kBlackOle;
  p.BorderWidth = 7;
  b.Curve(1, CurveCardinal, {{20, 20}, {220, 40}, {180, 170}, {30, 120}});
  scene.Compose();
  // Out() refers to the picture that the next Compose writes, so a separate copy is kept. The
  // final comparison with the background rules out two equal but empty results.
  const QImage first = scene.Out().copy();
  scene.Compose();
  EXPECT_EQ(scene.Out(), first);
  EXPECT_NE(scene.Out(), scene.surfaces.PicOriginal);
}

TEST(Composition, StackingEntriesOutsideTheSlotsAreSkipped) {
  Scene scene;
  SpriteBuilder b(*scene.doc, {0, 0, 100, 100});
  b.Path(1);
  b.Box(1, CurveRectangle, 0, 0, 100, 100);
  scene.doc->SpriteCount = 2;
  // The count of 2 makes the composition look at position 2. The report lists the slot number
  // found there, not the position, and the valid object below is still drawn.
  scene.doc->ZOrder[2] = 200;  // the blank default is never an object
  auto report = scene.Compose();
  EXPECT_EQ(report.SkippedSlots, std::vector<int>{200});
  EXPECT_EQ(Rgb(scene.Out(), 50, 50), 0xFF0000u);
}

TEST(Composition, CurvesReachingOutsideThePointTableAddNothing) {
  Scene scene;
  SpriteBuilder b(*scene.doc, {0, 0, 100, 100});
  b.Path(1);
  b.Box(1, CurveRectangle, 0, 0, 100, 100);
  scene.doc->CurveTable[b.Slot()][1].FirstPt = 999;  // needs points 999..1001
  // Two faults are combined: points beyond the end of the table and a curve range far beyond the
  // curve table. The picture must equal the background, and the limit check must report the
  // object.
  scene.doc->PathTable[b.Slot()][1].LastCurve = 30000;
  scene.Compose();
  EXPECT_EQ(scene.Out(), scene.surfaces.PicOriginal);
  EXPECT_TRUE(canvas::CheckSpriteLimits(*scene.doc, b.Slot()).has_value());
}

}  // namespace
}  // namespace canvastest
