// Region pictures: the orientation rules, the size limits, "Full Image", the colour test,
// and the loader and tool-bar commands on a form with one two-picture object.
#include <QFile>
#include <QImage>
#include <filesystem>

#include "panel_fixture.h"
#include "panels/picture_rules.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using panels::EnlargedSize;
using panels::MirroredOrientation;
using panels::TurnedOrientation;

// The values fall into two groups of four: 0 to 3 unmirrored, 4 to 7 mirrored. A left turn steps
// down inside the group and a right turn steps up, both wrapping, so 0 goes left to 3 and 7 goes
// right to 4. Mirroring crosses to the other group and is its own inverse: 1 becomes 7 and 7
// becomes 1.
TEST(PictureOrientation, TurnAndMirrorFollowTheTable) {
  // before, turn left, turn right, mirror
  const int table[8][4] = {{0, 3, 1, 4}, {1, 0, 2, 7}, {2, 1, 3, 6}, {3, 2, 0, 5},
                           {4, 7, 5, 0}, {5, 4, 6, 3}, {6, 5, 7, 2}, {7, 6, 4, 1}};
  for (const auto& row : table) {
    // The flag has to match the group of the value, or the turn leaves the value as it is; the
    // next test covers the mismatches.
    const int16_t flag = row[0] >= 4 ? 1 : 0;
    EXPECT_EQ(TurnedOrientation(row[0], flag, false), row[1]) << row[0];
    EXPECT_EQ(TurnedOrientation(row[0], flag, true), row[2]) << row[0];
    EXPECT_EQ(MirroredOrientation(row[0]), row[3]) << row[0];
  }
}

// A value from one group with the flag of the other, a flag other than 0 or 1, and a value outside
// 0 to 7 must all come back unchanged, so that odd data is not turned into a different odd value.
TEST(PictureOrientation, TurnsChangeOnlyValuesThatAgreeWithTheMirrorFlag) {
  EXPECT_EQ(TurnedOrientation(5, 0, true), 5);  // inconsistent data from a file
  EXPECT_EQ(TurnedOrientation(2, 1, false), 2);
  EXPECT_EQ(TurnedOrientation(1, 2, true), 1);  // no other flag value turns
  EXPECT_EQ(TurnedOrientation(9, 0, true), 9);
  EXPECT_EQ(MirroredOrientation(-1), -1);
  int16_t o = 0;
  // Four left turns run through 3, 2 and 1 and end at 0 again.
  for (int i = 0; i < 4; ++i) o = TurnedOrientation(o, 0, false);
  EXPECT_EQ(o, 0);
  EXPECT_EQ(TurnedOrientation(TurnedOrientation(6, 1, false), 1, true), 6);
  EXPECT_EQ(MirroredOrientation(MirroredOrientation(3)), 3);
}

TEST(PictureSize, SmallPicturesAreEnlargedToTheMinimumArea) {
  struct Case { int w, h; std::optional<QSize> size; };
  // The width is scaled by the square root of minimum over area and rounded, and the height then
  // fits the area. For 50 x 400 that is 50 * 1.414 = 70.7, so 71, and 40000 / 71 = 563.4, so 563,
  // where plain scaling would give 566. A picture exactly at the minimum, a larger one and one
  // with a zero side give no size.
  const Case cases[] = {{100, 100, QSize(200, 200)}, {150, 100, QSize(245, 163)}, {50, 400, QSize(71, 563)},
                        {200, 200, std::nullopt},    {4000, 3000, std::nullopt},   {0, 10, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(EnlargedSize(c.w, c.h, 40000), c.size) << c.w << " x " << c.h;
}

TEST(FullImage, TheObjectTakesThePicturesAspectWithAboutItsArea) {
  struct Case { records::IntRect bounds; QSize picture; records::IntRect result; records::IntPoint centre; };
  // The new width is the root of the old area times the picture's aspect, and the height follows
  // from the rounded width. First case: 400 * 300 * 300 / 600 = 60000, root 244.9, so 245, and 245
  // * 600 / 300 = 490. Centres that fall on a half go to the even number: 100 + 122.5 gives 222,
  // while 141.5 gives 142.
  const Case cases[] = {{{100, 50, 400, 300}, {300, 600}, {100, 50, 245, 490}, {222, 295}},
                        {{0, 0, 300, 200}, {640, 480}, {0, 0, 283, 212}, {142, 106}}};
  for (const auto& c : cases) {
    auto doc = canvas::Document::Create();
    auto& sp = doc->Sprites[1];
    sp.Bounds = c.bounds;
    sp.PointCount = 2;
    // The path's two points are opposite corners of the bounds. The fit must keep the top-left one
    // in place and move the other, or the outline would no longer match the bounds.
    doc->SpritePts[1].Pt[1] = {c.bounds.Left, c.bounds.Top};
    doc->SpritePts[1].Pt[2] = {c.bounds.Left + c.bounds.Width, c.bounds.Top + c.bounds.Height};
    ASSERT_TRUE(panels::FitObjectToPicture(*doc, 1, c.picture));
    EXPECT_EQ(sp.Bounds, c.result);
    EXPECT_EQ(sp.Center, c.centre);
    EXPECT_EQ(doc->SpritePts[1].Pt[1], (records::IntPoint{c.bounds.Left, c.bounds.Top}));
    EXPECT_EQ(doc->SpritePts[1].Pt[2],
              (records::IntPoint{c.result.Left + c.result.Width, c.result.Top + c.result.Height}));
  }
  auto doc = canvas::Document::Create();
  // An object without width or a picture without size has no aspect to work with, so the fit
  // reports false; in the second case the bounds are also seen to stay as they were.
  doc->Sprites[1].Bounds = {0, 0, 0, 100};
  EXPECT_FALSE(panels::FitObjectToPicture(*doc, 1, {10, 10}));
  doc->Sprites[1].Bounds = {0, 0, 100, 100};
  EXPECT_FALSE(panels::FitObjectToPicture(*doc, 1, {0, 0}));
  EXPECT_EQ(doc->Sprites[1].Bounds.Width, 100);
}

TEST(PictureHasColor, FindsOneExactPixelAndNothingNearIt) {
  QImage img(7, 5, QImage::Format_RGB32);
  img.fill(QColor(10, 20, 30));
  EXPECT_FALSE(panels::PanelServices::PictureHasColor(img, 0xC2C1C0));
  // This is the last pixel of the last row, so a search that stops one column or one row early
  // would miss it.
  img.setPixel(6, 4, qRgb(0xC0, 0xC1, 0xC2));  // &HC2C1C0 is red C0, green C1, blue C2
  EXPECT_TRUE(panels::PanelServices::PictureHasColor(img, 0xC2C1C0));
  // These colours differ from the pixel by one step in red, green and blue in turn, which rules
  // out any tolerance in the comparison.
  for (uint32_t off : {0xC2C1C1u, 0xC2C2C0u, 0xC3C1C0u}) EXPECT_FALSE(panels::PanelServices::PictureHasColor(img, off));
  EXPECT_FALSE(panels::PanelServices::PictureHasColor(QImage(), 0));
}

class RegionPictures : public paneltest::PanelTest {
 protected:
  fs::path folder;
  void SetUp() override {
    PanelTest::SetUp();
    auto& P = common::Program();
    // With this minimum a 150 x 100 picture (15000 pixels) is enlarged on loading, while 300 x 200
    // (60000) keeps its size.
    P.MinPixels = 40000;
    P.MaxPixels = 5000000;
    Select();
    w.W.ActiveRegion = 1;
    folder = qmtest::MakeTempDir("regionpics");
  }
  // The name may contain a folder, which is created first. A format given here wins over the
  // suffix, which is how a file called .tga can be written as BMP.
  QString Write(const std::string& name, const QImage& img, const char* format = nullptr) {
    fs::create_directories((folder / name).parent_path());
    const QString path = QString::fromStdString((folder / name).string());
    EXPECT_TRUE(img.save(path, format));
    return path;
  }
  // 100 x 100, the left half fully transparent, the right half opaque blue.
  static QImage HalfTransparent() {
    QImage img(100, 100, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 0; y < 100; ++y)
      for (int x = 50; x < 100; ++x) img.setPixel(x, y, qRgba(0, 0, 255, 255));
    return img;
  }
  static QImage Opaque(int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(QColor(200, 40, 40));
    return img;
  }
  void Load(const QString& path) {
    // The loader gets a local copy, so the caller's path stays the same whatever happens to the
    // argument.
    QString p = path;
    panels.LoadRegionPicture(p);
  }
  static fs::path Scratch() { return qmtest::ProgramFolder() / "TempFiles"; }
};

TEST_F(RegionPictures, AnOpaquePictureIsSizedAndDrawnFromItsBox) {
  // The folder is emptied first, so that a file found there at the end could only come from this
  // test.
  fs::remove_all(Scratch());
  Load(Write("wide.jpg", Opaque(150, 100), "JPG"));
  EXPECT_EQ(doc->picBoxClip[s].size(), QSize(245, 163));
  EXPECT_EQ(doc->PicFromFile[s].Region1, 0);
  EXPECT_EQ(Sp().Region1HasPic, -1);
  EXPECT_EQ(Sp().Refit1, -1);
  EXPECT_EQ(doc->Pic1Active[s], -1);
  EXPECT_EQ(Path(1).FillType, records::FillPicture);
  EXPECT_TRUE(w.optFillType[3]->Value());
  EXPECT_TRUE(Sp().Pic1File.Trimmed().endsWith("wide.jpg"));
  EXPECT_EQ(w.W.PicturePanelMode, 2);
  EXPECT_TRUE(!fs::exists(Scratch()) || fs::is_empty(Scratch()));  // no working copy
  // A PNG without transparent pixels is handled the same way.
  Load(Write("opaque.png", Opaque(300, 200)));
  EXPECT_EQ(doc->picBoxClip[s].size(), QSize(300, 200));
  EXPECT_EQ(doc->PicFromFile[s].Region1, 0);
}

TEST_F(RegionPictures, ATransparentPngGetsAKeyedWorkingCopyAtItsOwnSize) {
  // Cleared before the load, so that the check further down would notice if writing the working
  // copy marked the document as saved.
  common::Program().NothingToSave = false;
  Load(Write("a/photo.PNG", HalfTransparent()));
  EXPECT_EQ(doc->picBoxClip[s].size(), QSize(100, 100));  // enlarged only for the key test
  // QRgb keeps red in the high byte and the key colour keeps it in the low byte, so &H41403F reads
  // here as 0x3F4041.
  EXPECT_EQ(doc->picBoxClip[s].pixel(10, 10) & 0xFFFFFF, 0x3F4041u);  // held on &H41403F
  EXPECT_EQ(doc->PicFromFile[s].Region1, -1);
  const QString copy = Sp().Pic1File.Trimmed();
  EXPECT_TRUE(copy.startsWith(QString::fromStdString(Scratch().string())));
  EXPECT_TRUE(copy.endsWith("photo.PNG"));
  const QImage written(copy);
  ASSERT_FALSE(written.isNull());
  EXPECT_EQ(qAlpha(written.pixel(10, 50)), 0);
  EXPECT_EQ(qAlpha(written.pixel(90, 50)), 255);
  EXPECT_EQ(written.pixel(90, 50) & 0xFFFFFF, 0x0000FFu);
  EXPECT_FALSE(common::Program().NothingToSave);  // a working copy is no save
  EXPECT_FALSE(fs::exists(Scratch() / "picsavezero.BMP"));

  // The same name from another folder, in region 2: a copy of its own.
  w.W.ActiveRegion = 2;
  // If the copies were named by file name alone, this one would overwrite the copy that region 1
  // still uses.
  Load(Write("b/photo.PNG", HalfTransparent()));
  EXPECT_EQ(doc->PicFromFile[s].Region2, -1);
  EXPECT_NE(Sp().Pic2File.Trimmed(), copy);
  EXPECT_TRUE(QFile::exists(copy));
  EXPECT_TRUE(QFile::exists(Sp().Pic2File.Trimmed()));
  EXPECT_EQ(Path(2).FillType, records::FillPicture);
}

TEST_F(RegionPictures, AFileThatCannotBeReadOrNoPictureRegionChangesNothing) {
  const QString bad = Write("bad.tga", Opaque(10, 10), "BMP");
  // Opening for writing truncates the file, so nothing of the valid picture is left in it.
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture");
  f.close();
  const auto before = Sp();
  Load(bad);
  EXPECT_EQ(Sp(), before);
  EXPECT_TRUE(doc->picBoxClip[s].isNull());
  EXPECT_NE(Path(1).FillType, records::FillPicture);
  // A sound TGA file, which the open dialog lists but the drawing layer does not decode.
  const QString tga = QString::fromStdString((folder / "sound.tga").string());
  {
    // The inner block closes the file, and so flushes it, before the loader opens it.
    QFile t(tga);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    const char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 2, 0, 24, 0};
    t.write(header, sizeof header);
    t.write(QByteArray(4 * 2 * 3, '\x7F'));
    t.write(QByteArray(8, '\0'));
    t.write("TRUEVISION-XFILE.", 18);  // the footer, with its closing zero
  }
  Load(tga);
  EXPECT_EQ(Sp(), before);
  EXPECT_TRUE(doc->picBoxClip[s].isNull());

  // Region 2 of an object whose second region takes no picture.
  Sp().Kind = 0;
  w.W.ActiveRegion = 2;
  Load(Write("ok.jpg", Opaque(300, 300), "JPG"));
  EXPECT_EQ(Sp().Region2HasPic, 0);
  EXPECT_TRUE(doc->picBoxClipBpath[s].isNull());
}

TEST_F(RegionPictures, TurnsAndMirrorChangeTheBoxAndTheOrientation) {
  // The sides differ and one corner is red, so the size shows that a turn took place and the
  // corner shows its direction.
  QImage pic(3, 2, QImage::Format_RGB32);
  pic.fill(Qt::white);
  pic.setPixel(0, 0, qRgb(255, 0, 0));
  doc->picBoxClip[s] = pic;
  emit w.imgRotpicinsert[1]->Click();  // clockwise: the top-left corner goes top-right
  EXPECT_EQ(Sp().Pic1Orientation, 1);
  ASSERT_EQ(doc->picBoxClip[s].size(), QSize(2, 3));
  EXPECT_EQ(doc->picBoxClip[s].pixel(1, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_FALSE(common::Program().NothingToSave);

  // The box now reads 1, which lets the next turn work on the mirrored values: 1 mirrors to 7, and
  // 7 turned right wraps to 4.
  w.cmdMirror[0]->Press();  // ticks the box, whose handler mirrors
  EXPECT_EQ(w.chkMirror[0]->Value(), 1);
  EXPECT_EQ(Sp().Pic1Mirror, 1);
  EXPECT_EQ(Sp().Pic1Orientation, 7);
  EXPECT_EQ(doc->picBoxClip[s].pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
  emit w.imgRotpicinsert[1]->Click();
  EXPECT_EQ(Sp().Pic1Orientation, 4);

  // Left then right is no change.
  const QImage now = doc->picBoxClip[s];
  emit w.imgRotpicinsert[0]->Click();
  emit w.imgRotpicinsert[1]->Click();
  EXPECT_EQ(Sp().Pic1Orientation, 4);
  EXPECT_EQ(doc->picBoxClip[s], now);
}

TEST_F(RegionPictures, FullImageReshapesOnlyForRegionOne) {
  doc->picBoxClip[s] = Opaque(300, 600);
  Sp().Bounds = {50, 50, 100, 100};
  // With region 2 active the button still sets the refit flag but must leave the object's bounds
  // alone.
  w.W.ActiveRegion = 2;
  Sp().Refit1 = 0;
  w.cmdfullshape->Press();
  EXPECT_EQ(Sp().Refit1, -1);
  EXPECT_EQ(Sp().Bounds.Width, 100);
  w.W.ActiveRegion = 1;
  w.cmdfullshape->Press();
  // The area is 100 * 100 and the aspect 300 / 600, so the width is the root of 5000, 70.7,
  // rounded to 71, and the height is twice that.
  EXPECT_EQ(Sp().Bounds.Width, 71);
  EXPECT_EQ(Sp().Bounds.Height, 142);
  EXPECT_EQ(w.W.RedrawReason, 3);
}

}  // namespace
