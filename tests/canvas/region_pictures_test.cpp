/*
 * Checks how an object's pictures travel from a stored name or a held image to the composed page.
 * The first tests call the helpers alone: turning an image, resolving and storing names, and
 * placing a crop in coordinates relative to the object's centre. The fixture tests then fill the
 * records of a document, call Compose and sample pixels, so the same rules are seen working
 * together. Their files live in a fresh folder that the scene takes as its program folder, and
 * records and pictures have to be in place before Compose runs. Sample points keep away from the
 * seams between colours, where scaling could blend them.
 */
#include <QDir>
#include <QTransform>
#include <filesystem>
#include <gtest/gtest.h>

#include "canvas/region_pictures.h"
#include "records/cp1252.h"
#include "doc_builder.h"
#include "support/test_env.h"

namespace canvastest {
namespace {

using namespace records;
namespace fs = std::filesystem;

// Red, green, blue and yellow, with the alpha byte set to FF: pixel() on an RGB32 image reports
// full alpha, so the constants can be compared with it directly.
constexpr QRgb A = 0xFFFF0000, B = 0xFF00FF00, C = 0xFF0000FF, D = 0xFFFFFF00;

// Top row A B, bottom row C D, each quadrant `q` pixels.
QImage Quadrants(int q = 1) {
  QImage img(2 * q, 2 * q, QImage::Format_RGB32);
  for (int y = 0; y < 2 * q; ++y)
    for (int x = 0; x < 2 * q; ++x) img.setPixel(x, y, y < q ? (x < q ? A : B) : (x < q ? C : D));
  return img;
}

// Codes 0 to 3 are that many clockwise quarter turns; 4 to 7 mirror left to right first and then
// make code - 4 turns. Code 5, for example: A B / C D mirrors to B A / D C, and one clockwise turn
// gives D B / C A. Turning first and mirroring afterwards would give A C / B D, which is code 7.
TEST(RegionPictures, OrientationsTurnClockwiseAndMirrorFirst) {
  const QImage src = Quadrants();
  struct Case {
    int orientation;
    QRgb tl, tr, bl, br;
  };
  for (const Case& c : {Case{0, A, B, C, D}, Case{1, C, A, D, B}, Case{2, D, C, B, A}, Case{3, B, D, A, C},
                        Case{4, B, A, D, C}, Case{5, D, B, C, A}, Case{6, C, D, A, B}, Case{7, A, C, B, D}}) {
    const QImage o = canvas::ApplyOrientation(src, c.orientation);
    EXPECT_EQ(o.pixel(0, 0), c.tl) << c.orientation;
    EXPECT_EQ(o.pixel(1, 0), c.tr) << c.orientation;
    EXPECT_EQ(o.pixel(0, 1), c.bl) << c.orientation;
    EXPECT_EQ(o.pixel(1, 1), c.br) << c.orientation;
  }
}

TEST(RegionPictures, InverseOrientationsUndoAndTheBackgroundsOrderIsMirrorThenTurns) {
  // A quarter turn makes this 3 x 2 image 2 x 3. QImage equality compares sizes as well as pixels,
  // so an inverse that is off by one quarter turn fails on the shape alone.
  QImage src(3, 2, QImage::Format_RGB32);  // not square, every pixel its own colour
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) src.setPixel(x, y, qRgb(40 * x, 100 * y, 7));
  for (int o = 0; o < 8; ++o)
    EXPECT_EQ(canvas::ApplyOrientation(canvas::ApplyOrientation(src, o), canvas::InverseOrientation(o)), src) << o;
  // A code outside 0 to 7 has the inverse 0, which is no turn at all.
  EXPECT_EQ(canvas::InverseOrientation(9), 0);
  for (int16_t mirror : {int16_t{0}, int16_t{-1}})
    for (int16_t turns = 0; turns < 4; ++turns) {
      // The record starts zeroed, so the two background fields are the only inputs that vary.
      TemplateMasterRecord m{};
      m.BackMirror = mirror;
      m.BackTurns = turns;
      // The expected image is built with Qt alone, mirror first and then turns. With y pointing
      // down, a positive QTransform rotation is clockwise, the same sense as the orientation
      // codes.
      QImage expected = mirror == -1 ? src.mirrored(true, false) : src;
      expected = expected.transformed(QTransform().rotate(90.0 * turns));
      EXPECT_EQ(canvas::ApplyOrientation(src, canvas::BackgroundOrientation(m)), expected) << mirror << " " << turns;
    }
}

TEST(RegionPictures, NamesFromDataStayInsideTheDataAndScratchFolders) {
  // The resolver answers with canonical paths, so the expected ones start from the canonical root
  // too. A temporary folder reached through a symbolic link would otherwise compare unequal.
  const fs::path root = qmtest::MakeTempDir("names");
  const fs::path canon = fs::weakly_canonical(root);
  auto resolve = [&](const char* n) { return canvas::ResolvePictureName(QString::fromUtf8(n), root); };
  // The prefix QMR is dropped and png stays part of the file name, so QMRpngSky.png is looked up
  // as pngSky.png in the picture folder.
  EXPECT_EQ(resolve("QMRpngSky.png"), canon / "PNG files" / "pngSky.png");
  EXPECT_EQ(resolve("  QMRpngSky.png  "), canon / "PNG files" / "pngSky.png");
  // With the QMR prefix just the last component counts. The climbing parts are discarded, which
  // leaves passwd inside the picture folder instead of a path elsewhere.
  EXPECT_EQ(resolve("QMRpng..\\..\\..\\etc\\passwd"), canon / "PNG files" / "passwd");
  EXPECT_EQ(resolve("TempFiles\\pic 3.png"), canon / "TempFiles" / "pic 3.png");
  EXPECT_EQ(resolve("\\TempUserT\\a.jpg"), canon / "TempUserT" / "a.jpg");
  EXPECT_EQ(resolve((root.string() + "/TempFiles/b.png").c_str()), canon / "TempFiles" / "b.png");
  EXPECT_FALSE(resolve("/etc/passwd"));
  // Starting with an accepted folder is not enough: the name is judged after its dots are
  // resolved, and this one ends above the root.
  EXPECT_FALSE(resolve("TempFiles\\..\\..\\outside.png"));
  // A bare name would lie in the root itself, which is neither the picture folder nor a scratch
  // folder, so it is refused.
  EXPECT_FALSE(resolve("elsewhere.png"));
  // Nothing follows the last separator, so no file name is left to look up and the result is
  // empty.
  EXPECT_FALSE(resolve("QMRpngdir\\"));
  EXPECT_FALSE(resolve(""));
}

// A working copy's name as the record keeps it: whole while the code page and the field
// hold it, else named from the program folder, and read back to the same file either way.
TEST(RegionPictures, WorkingCopyNamesTheRecordCannotHoldAreKeptFromTheProgramFolder) {
  // The folder name has characters that code page 1252 lacks, so no full path below this root can
  // be kept in a record. That forces the short form tested below.
  const fs::path root = qmtest::MakeTempDir("stored") / "写真";
  fs::create_directories(root / "TempFiles");
  const fs::path canon = fs::weakly_canonical(root);
  const QString folder = QString::fromStdString(root.string());
  const QString plain = QStringLiteral("/tmp/pictures/café.png");
  // The é exists in code page 1252 and the path is short, so it is stored unchanged although it
  // lies outside the root.
  EXPECT_EQ(canvas::StoredPictureName(plain, root), plain);
  const QString inside = folder + "/TempFiles/3_a.png";
  // The root is cut off and the rest is written with backslashes and a leading one. Resolving that
  // form against the same root has to lead back to the same file, which the next checks confirm.
  EXPECT_EQ(canvas::StoredPictureName(inside, root), "\\TempFiles\\3_a.png");
  EXPECT_EQ(canvas::ResolvePictureName(canvas::StoredPictureName(inside, root), root), canon / "TempFiles" / "3_a.png");
  EXPECT_EQ(canvas::PictureFilePath("\\TempFiles\\3_a.png", root),
            QString::fromStdString((canon / "TempFiles" / "3_a.png").string()));
  EXPECT_EQ(canvas::PictureFilePath(plain, root), plain);
  const QString outside = QStringLiteral("/tmp/写真.png");  // nothing better to keep
  EXPECT_EQ(canvas::StoredPictureName(outside, root), outside);
  // More than 600 characters do not fit the 500 character field. The path is not below the root,
  // so there is no shorter form and it comes back whole.
  const QString deep = QStringLiteral("/tmp/") + QString(600, u'd') + "/x.png";
  EXPECT_EQ(canvas::StoredPictureName(deep, root), deep);
  // One underscore stands for one character, not one UTF-16 unit: the emoji is a surrogate pair,
  // yet the three characters give three underscores.
  EXPECT_EQ(records::Cp1252Only(u"café 写真😀.png"), "café ___.png");
}

TEST(RegionPictures, Region1PlacementScalesTheCropToTheObjectsWidth) {
  // A crop centred in its frame and a third as wide, on an object 300 wide: the whole
  // picture is 900 wide, centred on the centre.
  const auto p = canvas::Region1Placement(300, {0, 0, 300, 150}, {100, 50, 100, 50}, QSize(30, 15));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Destination, QRect(-450, -225, 900, 450));
  EXPECT_EQ(p->Source, QRect(0, 0, 30, 15));
  // The crop width is the divisor of the scale, so a crop without width yields no placement.
  EXPECT_FALSE(canvas::Region1Placement(300, {0, 0, 300, 150}, {0, 0, 0, 50}, QSize(30, 15)));
}

TEST(RegionPictures, Region2PlacementTakesThePartOfTheCropUnderThePath) {
  // G is the rectangle the whole crop is spread over, and each path takes the share its bounds
  // cover. The left path covers x 0 to 100 of 200, so it gets pixels 0 to 9 of the 20.
  // Destinations are relative to the centre (100, 50), hence -100 for the left path and 0 for the
  // right.
  const QRect G(0, 0, 200, 100);
  const auto left = canvas::Region2Placement({0, 0, 200, 100}, {0, 0, 200, 100}, QSize(20, 10), G,
                                             QRect(0, 0, 100, 100), {100, 50});
  const auto right = canvas::Region2Placement({0, 0, 200, 100}, {0, 0, 200, 100}, QSize(20, 10), G,
                                              QRect(100, 0, 100, 100), {100, 50});
  ASSERT_TRUE(left && right);
  EXPECT_EQ(left->Source, QRect(0, 0, 10, 10));
  EXPECT_EQ(right->Source, QRect(10, 0, 10, 10));
  EXPECT_EQ(left->Destination, QRect(-100, -50, 100, 100));
  EXPECT_EQ(right->Destination, QRect(0, -50, 100, 100));
  EXPECT_FALSE(canvas::Region2Placement({0, 0, 0, 100}, {}, QSize(20, 10), G, G, {}));
  EXPECT_FALSE(canvas::Region2Placement({0, 0, 200, 100}, {}, QSize(20, 10), QRect(0, 0, 0, 5), G, {}));
}

// Gives each test an empty 300 x 300 scene and its own program folder. The builder is optional
// because the tests choose the object's bounds themselves; it is declared after the scene, so it
// is destroyed before the document it was built on.
class RegionPictureScene : public ::testing::Test {
 protected:
  RegionPictureScene() : scene(300, 300) {
    root = qmtest::MakeTempDir("region");
    fs::create_directories(root / "TempFiles");
    fs::create_directories(root / "PNG files");
    scene.env.ProgramFolder = root;
  }
  // An object at (50, 50) 100 x 100 whose region 1 shows the whole picture.
  SpriteBuilder& Region1Object(int alpha = 255) {
    // Creates a new object on each call and replaces the builder held before, so a reference
    // returned earlier then refers to the new one.
    b.emplace(*scene.doc, IntRect{50, 50, 100, 100});
    auto& sp = b->Sprite();
    sp.Region1Path = 1;
    sp.Region1HasPic = -1;
    PathRecord& p = b->Path(1);
    p.FillType = FillPicture;
    p.FillAlpha = static_cast<int16_t>(alpha);
    b->Box(1, CurveRectangle, 50, 50, 100, 100);
    // Frame and crop are equal, so nothing is cut away and the picture fills the path from 50 to
    // 150 both ways.
    scene.doc->Pic1Frame[b->Slot()] = {0, 0, 100, 100};
    sp.Crop1 = {0, 0, 100, 100};
    return *b;
  }
  // Returns void because the ASSERT macros need that. A failed save ends this helper but not the
  // test that called it.
  void SaveFile(const char* relative, const QImage& img) {
    ASSERT_TRUE(img.save(QString::fromStdString((root / relative).string()), "PNG"));
  }
  fs::path root;
  Scene scene;
  std::optional<SpriteBuilder> b;
};

TEST_F(RegionPictureScene, FilePicturesAreTurnedByTheirOrientationAndBoxPicturesDrawnAsHeld) {
  // The file is 40 x 40 with quadrants of 20, stretched over 100 x 100. Point (60, 60) then lies
  // in the top left quadrant and (140, 140) in the bottom right one.
  SaveFile("TempFiles/quad.png", Quadrants(20));
  SpriteBuilder& o = Region1Object();
  scene.doc->PicFromFile[o.Slot()].Region1 = -1;
  // The trailing blanks and the backslash belong to the test: the name must still resolve to the
  // file saved above with a forward slash.
  o.Sprite().Pic1File = u"TempFiles\\quad.png   ";
  struct Case {
    int orientation;
    QRgb tl, br;
  };
  for (const Case& c : {Case{0, A, D}, Case{1, C, B}, Case{2, D, A}, Case{3, B, C}, Case{4, B, C}, Case{5, D, A},
                        Case{6, C, B}, Case{7, A, D}}) {
    o.Sprite().Pic1Orientation = static_cast<int16_t>(c.orientation);
    const auto report = scene.Compose();
    EXPECT_TRUE(report.UnloadablePictures.empty());
    EXPECT_EQ(scene.Out().pixel(60, 60), c.tl) << c.orientation;
    EXPECT_EQ(scene.Out().pixel(140, 140), c.br) << c.orientation;
    EXPECT_EQ(Rgb(scene.Out(), 45, 45), 0xFFFFFFu);  // clipped to the path
  }
  // After composing, the field still has its full fixed length of 500; Trimmed() gives the name
  // without the padding.
  EXPECT_EQ(o.Sprite().Pic1File.Raw().size(), 500);
  EXPECT_EQ(o.Sprite().Pic1File.Trimmed(), "TempFiles\\quad.png");

  // From the hidden box: no orientation is applied.
  scene.doc->PicFromFile[o.Slot()].Region1 = 0;
  scene.doc->picBoxClip[o.Slot()] = Quadrants(20);
  // Orientation 1 would bring C to the top left, as in the table above. Finding A there shows that
  // the held picture is drawn as it is.
  o.Sprite().Pic1Orientation = 1;
  scene.Compose();
  EXPECT_EQ(scene.Out().pixel(60, 60), A);
  EXPECT_EQ(scene.Out().pixel(140, 140), D);
}

TEST_F(RegionPictureScene, QmrPngNamesOfBothRegionsComeFromThePictureFolder) {
  QImage red(10, 10, QImage::Format_RGB32);
  red.fill(A);
  SaveFile("PNG files/pngSky.png", red);
  SpriteBuilder& o = Region1Object();
  scene.doc->PicFromFile[o.Slot()].Region1 = -1;
  o.Sprite().Pic1File = u"QMRpngSky.png";
  scene.Compose();
  EXPECT_EQ(scene.Out().pixel(100, 100), A);
}

TEST_F(RegionPictureScene, PictureOpacityLetsTheBackgroundThrough) {
  SpriteBuilder& o = Region1Object(128);
  QImage red(10, 10, QImage::Format_RGB32);
  red.fill(A);
  scene.doc->picBoxClip[o.Slot()] = red;
  scene.Compose();
  const QRgb c = scene.Out().pixel(100, 100);
  // Red at 128 of 255 over white: both have full red, so that channel stays 255, while green is
  // what the white lets through, 255 - 128 = 127.
  EXPECT_EQ(qRed(c), 255);
  EXPECT_NEAR(qGreen(c), 127, 1);
  Region1Object(0);
}

TEST_F(RegionPictureScene, ZeroOpacityDrawsNothing) {
  SpriteBuilder& o = Region1Object(0);
  scene.doc->picBoxClip[o.Slot()] = Quadrants(5);
  scene.Compose();
  // The whole surface is compared, not a sample, so a single changed pixel fails the test.
  EXPECT_EQ(scene.Out(), scene.surfaces.PicOriginal);
}

TEST_F(RegionPictureScene, TheCropFollowsTheObjectsWidthAndTurn) {
  // Three bands red, green, blue; the crop is the middle third: only green shows.
  b.emplace(*scene.doc, IntRect{0, 0, 300, 150});
  auto& sp = b->Sprite();
  sp.Region1Path = 1;
  sp.Region1HasPic = -1;
  b->Path(1).FillType = FillPicture;
  b->Box(1, CurveRectangle, 0, 0, 300, 150);
  scene.doc->Pic1Frame[b->Slot()] = {0, 0, 300, 150};
  // The crop is 100 of the frame's 300 units, so the picture is enlarged three times. Green fills
  // pixels 10 to 19 of 30, which is exactly 100 to 200 in the frame, and covers the object from
  // edge to edge.
  sp.Crop1 = {100, 50, 100, 50};
  QImage bands(30, 15, QImage::Format_RGB32);
  for (int x = 0; x < 30; ++x)
    for (int y = 0; y < 15; ++y) bands.setPixel(x, y, x < 10 ? A : x < 20 ? B : C);
  scene.doc->picBoxClip[b->Slot()] = bands;
  scene.Compose();
  for (int x : {20, 150, 280}) EXPECT_EQ(scene.Out().pixel(x, 75), B) << x;

  // Turned by 90 degrees about the centre (150, 75): the picture turns with the path.
  sp.Angle = 90;
  scene.Compose();
  EXPECT_EQ(scene.Out().pixel(150, 75), B);
  EXPECT_EQ(scene.Out().pixel(150, 200), B);
  EXPECT_EQ(Rgb(scene.Out(), 20, 75), 0xFFFFFFu);
}

TEST_F(RegionPictureScene, Region2PathsShareOnePictureSplitByTheirBounds) {
  b.emplace(*scene.doc, IntRect{0, 0, 200, 100});
  auto& sp = b->Sprite();
  sp.Kind = SpriteRegion2Picture;
  sp.Region2HasPic = -1;
  sp.Region2Path = 2;
  // Three roles are kept apart here: path 2 supplies fill and opacity, path 3 the rectangle the
  // picture is spread over, and paths 4 and 5 the shapes that are filled.
  sp.Region2PicPath = 3;
  PathRecord& p4 = b->Path(4);
  p4.InRegion2 = -1;
  b->Box(4, CurveRectangle, 0, 0, 100, 100);
  PathRecord& p5 = b->Path(5);
  p5.InRegion2 = -1;
  b->Box(5, CurveRectangle, 100, 0, 100, 100);
  // Path 3 only carries the frame G; path 2 the region-2 style.
  scene.doc->PathTable[b->Slot()][3].FirstCurve = 3;
  scene.doc->PathTable[b->Slot()][3].LastCurve = 3;
  b->Curve(3, CurveRectangle, {{0, 0}, {200, 0}, {200, 100}});
  scene.doc->PathTable[b->Slot()][2].FillType = FillPicture;
  scene.doc->PathTable[b->Slot()][2].FillAlpha = 255;
  scene.doc->Pic2Frame[b->Slot()] = {0, 0, 200, 100};
  sp.Crop2 = {0, 0, 200, 100};
  QImage halves(20, 10, QImage::Format_RGB32);
  for (int x = 0; x < 20; ++x)
    for (int y = 0; y < 10; ++y) halves.setPixel(x, y, x < 10 ? A : C);
  scene.doc->picBoxClipBpath[b->Slot()] = halves;
  scene.Compose();
  // Across the 200 wide frame, x 30 falls on picture pixel 3, which is red, and x 170 on pixel 17,
  // which is blue.
  EXPECT_EQ(scene.Out().pixel(30, 50), A);
  EXPECT_EQ(scene.Out().pixel(170, 50), C);
}

TEST_F(RegionPictureScene, Region2FilePicturesAreTurnedAndCroppedOverTheFrame) {
  SaveFile("TempFiles/quad2.png", Quadrants(20));
  b.emplace(*scene.doc, IntRect{0, 0, 200, 200});
  auto& sp = b->Sprite();
  sp.Kind = SpriteRegion2Picture;
  sp.Region2HasPic = -1;
  sp.Region2Path = 2;
  sp.Region2PicPath = 2;
  PathRecord& p2 = b->Path(2);
  p2.FillType = FillPicture;
  p2.InRegion2 = -1;
  b->Box(2, CurveRectangle, 0, 0, 200, 200);
  scene.doc->PicFromFile[b->Slot()].Region2 = -1;
  sp.Pic2File = u"TempFiles/quad2.png";
  // The frame is 100 wide while the path is 200. Only the crop's proportion of the frame matters,
  // so a crop equal to the frame still shows the whole picture.
  scene.doc->Pic2Frame[b->Slot()] = {0, 0, 100, 100};
  struct Case {
    int orientation;
    QRgb tl, br;
  };
  // The whole picture over the frame.
  sp.Crop2 = {0, 0, 100, 100};
  for (const Case& c : {Case{0, A, D}, Case{1, C, B}, Case{2, D, A}, Case{3, B, C}, Case{4, B, C}, Case{5, D, A},
                        Case{6, C, B}, Case{7, A, D}}) {
    sp.Pic2Orientation = static_cast<int16_t>(c.orientation);
    scene.Compose();
    EXPECT_EQ(scene.Out().pixel(20, 20), c.tl) << c.orientation;
    EXPECT_EQ(scene.Out().pixel(180, 180), c.br) << c.orientation;
  }
  // The crop of the bottom-right quarter stretched over the frame.
  sp.Pic2Orientation = 0;
  // Half of the frame from (50, 50) is pixels 20 to 39 of the 40 both ways, the D quadrant alone,
  // so opposite corners show the same colour.
  sp.Crop2 = {50, 50, 50, 50};
  scene.Compose();
  EXPECT_EQ(scene.Out().pixel(20, 20), D);
  EXPECT_EQ(scene.Out().pixel(180, 180), D);
}

TEST_F(RegionPictureScene, AnUnloadablePictureIsSkippedAndTheCompositionFinishes) {
  SpriteBuilder& o = Region1Object();
  scene.doc->PicFromFile[o.Slot()].Region1 = -1;
  o.Sprite().Pic1File = u"TempFiles\\missing.png";
  o.Path(2, true, kBlueOle);
  o.Box(2, CurveRectangle, 200, 200, 50, 50);
  SpriteBuilder later(*scene.doc, {0, 250, 50, 50});
  later.Path(1, true, kGreenOle);
  later.Box(1, CurveRectangle, 0, 250, 50, 50);
  // Not even a path outside the folders is opened.
  SpriteBuilder outside(*scene.doc, {0, 0, 10, 10});
  outside.Sprite().Region1Path = 1;
  outside.Sprite().Region1HasPic = -1;
  outside.Path(1).FillType = FillPicture;
  outside.Box(1, CurveRectangle, 0, 0, 10, 10);
  scene.doc->PicFromFile[outside.Slot()].Region1 = -1;
  outside.Sprite().Pic1File = u"/etc/hostname";
  scene.doc->Pic1Frame[outside.Slot()] = {0, 0, 10, 10};
  outside.Sprite().Crop1 = {0, 0, 10, 10};

  const auto report = scene.Compose();
  // The report gives the names as the records hold them, backslash included, and in the order the
  // objects were added.
  EXPECT_EQ(report.UnloadablePictures, (std::vector<QString>{"TempFiles\\missing.png", "/etc/hostname"}));
  EXPECT_EQ(Rgb(scene.Out(), 100, 100), 0xFFFFFFu);  // nothing inside the region
  EXPECT_EQ(Rgb(scene.Out(), 225, 225), 0x0000FFu);  // the object's later path
  EXPECT_EQ(Rgb(scene.Out(), 25, 275), 0x00FF00u);   // the later object
}

}  // namespace
}  // namespace canvastest
