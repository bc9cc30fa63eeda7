// Records into the document: a composition's objects and their tables, a library shape's
// placement, renumbering and what a replaced object keeps.
#include <gtest/gtest.h>

#include "templates/picture_source.h"
#include "templates/template_apply.h"

using namespace records;
using namespace templates;

namespace {
// Stored numbers start high, paths 7 and 8 over curves 11 to 13, so a test can tell renumbered
// tables from ones copied as they are. The two points are opposite corners of the bounds: 50 + 200
// = 250 and 40 + 100 = 140.
StoredObject LibraryShape(int16_t kind = 3) {
  StoredObject o;
  o.sprite.Name = u"Star";
  o.sprite.Kind = kind;
  o.sprite.Bounds = {50, 40, 200, 100};
  o.sprite.PathCount = 2;
  o.sprite.FirstPath = 7;
  o.sprite.LastPath = 8;
  o.sprite.CurveCount = 3;
  o.sprite.PointCount = 2;
  o.sprite.TextColorPath = 2;
  o.sprite.Region1Path = 1;
  o.sprite.Region2Path = 2;
  o.sprite.Region2PicPath = 2;
  o.sprite.Pic2Orientation = 5;
  o.points.Pt[1] = {50, 40};
  o.points.Pt[2] = {250, 140};
  for (int p = 0; p < 2; ++p) {
    StoredPath path;
    path.number = static_cast<int16_t>(7 + p);
    path.record.FirstCurve = static_cast<int16_t>(p == 0 ? 11 : 13);
    path.record.LastCurve = static_cast<int16_t>(p == 0 ? 12 : 13);
    path.record.FillType = FillColor;
    path.record.FillColor = 0x123456;
    for (int c = path.record.FirstCurve; c <= path.record.LastCurve; ++c) {
      StoredCurve cv;
      cv.number = static_cast<int16_t>(c);
      // The point count repeats the curve's stored number as a marker, which shows later which
      // curve a table entry came from.
      cv.record.PtCount = static_cast<int16_t>(c);
      path.curves.push_back(cv);
    }
    o.paths.push_back(path);
  }
  return o;
}
}  // namespace

TEST(TemplateApply, InsertBoundsFollowTheLibraryProportions) {
  const IntRect lib{0, 0, 200, 100};
  // Both results keep the 2:1 proportions and the centre (960, 600) of the area: 800 + 320 / 2 =
  // 960 and 520 + 160 / 2 = 600. With 120 the width grows to 400 and the left edge moves out to
  // 760.
  EXPECT_EQ(InsertBounds(lib, {1920, 1200}, 0), (IntRect{800, 520, 320, 160}));
  EXPECT_EQ(InsertBounds(lib, {1920, 1200}, 120), (IntRect{760, 500, 400, 200}));
}

TEST(TemplateApply, InsertedShapeIsRenumberedPlacedAndKeyed) {
  auto doc = canvas::Document::Create();
  const int32_t key = doc->KeyColorCounter;
  PlaceLibraryShape(*doc, 1, LibraryShape(), false, {1920, 1200}, 0, "Sans");
  const auto& s = doc->Sprites[1];
  EXPECT_EQ(s.FirstPath, 1);
  EXPECT_EQ(s.LastPath, 2);
  EXPECT_EQ(s.LastCurve, 3);
  EXPECT_EQ(doc->PathTable[1][1].FirstCurve, 1);
  EXPECT_EQ(doc->PathTable[1][2].FirstCurve, 3);
  // Stored curves 11, 12 and 13 become 1, 2 and 3, so entry 3 must carry the marker 13.
  EXPECT_EQ(doc->CurveTable[1][3].PtCount, 13);
  EXPECT_EQ(s.Bounds, (IntRect{800, 520, 320, 160}));
  EXPECT_EQ(doc->SpritePts[1].Pt[1], (IntPoint{800, 520}));
  // The bounds go from 200 x 100 to 320 x 160, a factor of 1.6, so the far corner lands at 800 +
  // 320 = 1120 and 520 + 160 = 680.
  EXPECT_EQ(doc->SpritePts[1].Pt[2], (IntPoint{1120, 680}));
  EXPECT_EQ(s.Center, (IntPoint{960, 600}));
  EXPECT_EQ(s.KeyColor, key + 1);
  EXPECT_EQ(s.Text.FontName.Trimmed(), "Sans");
  EXPECT_EQ(s.Pic1File.Trimmed(), "none");
}

TEST(TemplateApply, ReplacedObjectKeepsItsPlaceTextAndPictures) {
  auto doc = canvas::Document::Create();
  auto& old = doc->Sprites[1];
  old.Bounds = {10, 20, 400, 400};
  old.Text.Text = u"Hello";
  old.HasText = -1;
  old.Angle = 30;
  // The old text colour belongs to path 1 but the new shape keeps its text colour on path 2, so
  // the green set below has to change paths to survive.
  old.TextColorPath = 1;
  old.Region1HasPic = -1;
  old.Pic1File = u"a.png";
  old.Region2HasPic = -1;
  old.Pic2File = u"b.png";
  old.Pic2Orientation = 2;
  old.Pic2Mirror = -1;
  doc->PathTable[1][1].FillColor = 0x00FF00;
  doc->PathTable[1][1].FillType = FillColor;
  doc->picBoxClipBpath[1] = QImage(4, 4, QImage::Format_RGB32);
  PlaceLibraryShape(*doc, 1, LibraryShape(), true, {1920, 1200}, 0, "Sans");
  const auto& s = doc->Sprites[1];
  EXPECT_EQ(s.Bounds, (IntRect{10, 20, 400, 400}));
  EXPECT_EQ(s.Text.Text.Trimmed(), "Hello");
  EXPECT_EQ(s.Angle, 30);
  EXPECT_EQ(s.Pic1File.Trimmed(), "a.png");
  EXPECT_EQ(doc->PathTable[1][1].FillType, FillPicture);  // region 1 holds its picture
  EXPECT_EQ(doc->PathTable[1][2].FillColor, 0x00FF00);    // the text colour went over
  // The region-2 picture goes over with its turn and mirror.
  EXPECT_EQ(s.Pic2File.Trimmed(), "b.png");
  EXPECT_EQ(s.Pic2Orientation, 2);
  EXPECT_EQ(s.Pic2Mirror, -1);
  EXPECT_FALSE(doc->picBoxClipBpath[1].isNull());
  // The new outline is stretched to the kept bounds: 10 + 400 = 410 and 20 + 400 = 420.
  EXPECT_EQ(doc->SpritePts[1].Pt[2], (IntPoint{410, 420}));

  // A new outline without a second picture region drops the region-2 picture.
  PlaceLibraryShape(*doc, 1, LibraryShape(0), true, {1920, 1200}, 0, "Sans");
  // This shape still names path 2 as its second region and differs from the one before only in its
  // kind, so the kind is what decides the drop.
  EXPECT_EQ(doc->Sprites[1].Pic2File.Trimmed(), "none");
  EXPECT_EQ(doc->Sprites[1].Region2HasPic, 0);
  EXPECT_TRUE(doc->picBoxClipBpath[1].isNull());
}

TEST(TemplateApply, CompositionMarksDeletedObjectsFree) {
  auto doc = canvas::Document::Create();
  StoredComposition c;
  c.master.SpriteCount = 2;
  c.master.ZOrder[1] = 2;
  c.master.ZOrder[2] = 1;
  StoredObject a = LibraryShape(), b = LibraryShape();
  a.sprite.Name = u"  Deleted";
  c.objects = {a, b};
  ApplyComposition(*doc, c);
  EXPECT_EQ(doc->SpriteCount, 2);
  EXPECT_EQ(doc->Sprites[1].Name.Raw().left(8), "Deleted ");
  // Slot 2 of the order names object 1, the deleted one, so that slot becomes free, while slot 1
  // names object 2 and stays.
  EXPECT_EQ(doc->TemplateMaster.ZOrder[2], ZOrderFree);
  EXPECT_EQ(doc->TemplateMaster.ZOrder[1], 2);
  EXPECT_EQ(doc->PathTable[2][8].FirstCurve, 13);  // stored under the object's own numbers
}

TEST(PictureSourceRules, StoredNamesMeanFilesOrSamples) {
  const QString home = "/prog";
  EXPECT_EQ(ResolvePictureSource(" none ", true, false, home).kind, PictureSource::None);
  // The name loses its leading QMR, and the remaining pngRose.png is placed in the folder "PNG
  // files" below home.
  const auto png = ResolvePictureSource("QMRpngRose.png", true, false, home);
  EXPECT_EQ(png.kind, PictureSource::File);
  EXPECT_EQ(png.path, "/prog/PNG files/pngRose.png");
  // Region 2 takes the name as a path, without the rule.
  EXPECT_EQ(ResolvePictureSource("QMRpngRose.png", true, true, home).path, "QMRpngRose.png");
  const auto db = ResolvePictureSource("Beach", false, false, home);
  EXPECT_EQ(db.kind, PictureSource::Database);
  EXPECT_EQ(db.path, "Beach");
  EXPECT_EQ(ResolvePictureSource("qmrpngRose.png", true, false, home).path, "qmrpngRose.png");  // exact case
}
