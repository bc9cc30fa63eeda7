// The background panel: picture files as the background, with the working copy and the
// transparent areas over the panel colour; the Picture command and the colour option.
#include <QFile>
#include <QImage>
#include <filesystem>

#include "panel_fixture.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// Writes small pictures to a temporary folder, loads them as the background and then compares the
// picture surfaces, the template fields and the option buttons. Load calls the panel service
// directly, while the Picture command is pressed with its file dialog answered from a script
// queued beforehand. The pixel limits set in SetUp belong to the shared program state, and the
// picture sizes in the tests are chosen against them. Swatches and BackColor hold red in the low
// byte, image pixels hold blue there, so the same colour appears in two notations.
class Background : public paneltest::PanelTest {
 protected:
  fs::path folder;
  void SetUp() override {
    PanelTest::SetUp();
    auto& P = common::Program();
    P.MinPixels = 40000;
    P.MaxPixels = 5000000;
    folder = qmtest::MakeTempDir("backgrounds");
  }
  // Without a format QImage::save goes by the suffix of the name. A failed save is reported here,
  // but the test goes on with the path.
  QString Write(const std::string& name, const QImage& img, const char* format = nullptr) {
    const QString path = QString::fromStdString((folder / name).string());
    EXPECT_TRUE(img.save(path, format));
    return path;
  }
  static QImage Gradient(int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) img.setPixel(x, y, qRgb(x * 255 / width, 80, y * 255 / height));
    return img;
  }
  // 300 x 200, the top half transparent, the bottom half opaque green.
  static QImage TopTransparent() {
    QImage img(300, 200, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 100; y < 200; ++y)
      for (int x = 0; x < 300; ++x) img.setPixel(x, y, qRgba(0, 160, 0, 255));
    return img;
  }
  void Load(const QString& path) {
    // The service gets a modifiable local copy, so a change it makes to its argument cannot reach
    // the caller's string.
    QString p = path;
    panels.LoadBackgroundPicture(p);
  }
  static fs::path Scratch() { return qmtest::ProgramFolder() / "TempFiles"; }
};

TEST_F(Background, APictureFileBecomesTheBackgroundWithABitmapWorkingCopy) {
  Load(Write("small.jpg", Gradient(100, 100), "JPG"));
  // 100 x 100 is 10000 pixels, below the minimum of 40000, so both sides are doubled: 200 x 200 is
  // exactly 40000.
  EXPECT_EQ(w.PicOriginal->Image().size(), QSize(200, 200));
  EXPECT_EQ(w.picActual->Image().size(), QSize(200, 200));
  EXPECT_EQ(w.picActualColor->Image().size(), QSize(200, 200));
  EXPECT_EQ(doc->TemplateMaster.BackgroundKind, records::BackgroundPicture);
  EXPECT_EQ(doc->PicFromFile[0].Region1, 0);
  const QString copy = doc->TemplateMaster.BackgroundFile.Trimmed();
  EXPECT_EQ(copy, QString::fromStdString((Scratch() / "Background.jpg").string()));
  QFile f(copy);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.read(2), "BM");  // the picture object's own format, whatever the name
  EXPECT_FALSE(w.optBackground[2]->isHidden());
  EXPECT_FALSE(w.optBackground[3]->isHidden());
  EXPECT_EQ(doc->CurSprite, -1);
}

TEST_F(Background, ATransparentPngIsHeldOverThePanelColourWhichBecomesItsKey) {
  w.lblcolor[2]->SetBackColor(0xFFFFFF);
  common::Program().NothingToSave = false;
  Load(Write("clouds.png", TopTransparent()));
  EXPECT_EQ(doc->TemplateMaster.BackColor, 0xFFFFFF);
  EXPECT_EQ(doc->PicFromFile[0].Region1, -1);
  EXPECT_EQ(w.PicOriginal->Image().size(), QSize(300, 200));
  // Row 5 lies in the transparent half, so the white of the swatch shows through. The mask drops
  // the alpha byte.
  EXPECT_EQ(w.PicOriginal->Image().pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
  const QString copy = doc->TemplateMaster.BackgroundFile.Trimmed();
  EXPECT_EQ(copy, QString::fromStdString((Scratch() / "clouds.png").string()));
  const QImage written(copy);
  ASSERT_EQ(written.size(), QSize(300, 200));
  // The working copy keeps its alpha although the shown picture is already flattened; the colour
  // behind it can therefore be changed later without loading the user's file again.
  EXPECT_EQ(qAlpha(written.pixel(10, 50)), 0);
  EXPECT_EQ(written.pixel(10, 150), qRgba(0, 160, 0, 255));
  EXPECT_FALSE(common::Program().NothingToSave);
  EXPECT_EQ(w.W.ColorTarget, 5);
  EXPECT_TRUE(w.optBackground[1]->Value());
  EXPECT_TRUE(w.optBackground[2]->isHidden());
  EXPECT_TRUE(w.optBackground[3]->isHidden());
  EXPECT_FALSE(w.FraColorWheel->isHidden());

  // The colour option shows it again over the colour now in the swatch.
  doc->SpriteCount = 0;
  w.lblcolor[2]->SetBackColor(0x0000FF);
  emit w.optBackground[1]->Click();
  EXPECT_EQ(doc->TemplateMaster.BackColor, 0x0000FF);
  // 0x0000FF in the swatch is red, which an image pixel gives as 0xFF0000. Row 150 is opaque and
  // keeps its green.
  EXPECT_EQ(w.PicOriginal->Image().pixel(10, 50) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(w.PicOriginal->Image().pixel(10, 150) & 0xFFFFFF, 0x00A000u);
  EXPECT_EQ(w.W.ColorTarget, 5);
}

TEST_F(Background, AFileThatCannotBeReadKeepsTheBackground) {
  const QImage before = w.PicOriginal->Image();
  const int16_t kind = doc->TemplateMaster.BackgroundKind;
  const QString bad = QString::fromStdString((folder / "broken.png").string());
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\x89PNG broken");
  // Closing writes the buffered bytes out, so the loader finds them on disk.
  f.close();
  Load(bad);
  EXPECT_EQ(w.PicOriginal->Image(), before);
  EXPECT_EQ(doc->TemplateMaster.BackgroundKind, kind);
  EXPECT_TRUE(doc->TemplateMaster.BackgroundFile.Trimmed().isEmpty());
}

TEST_F(Background, ThePictureCommandLoadsTheChosenFileAndResetsTurnsAndMirror) {
  doc->SpriteCount = 0;
  doc->TemplateMaster.BackTurns = 2;
  doc->TemplateMaster.BackMirror = -1;
  // Dialog answers are queued before the press, because the dialog is opened and answered while
  // the press is being handled.
  dialogs::script::PushClose();  // cancelled: nothing changes
  w.cmdBackpic->Press();
  EXPECT_EQ(doc->TemplateMaster.BackTurns, 2);
  EXPECT_TRUE(common::Program().NothingToSave);

  dialogs::script::PushFile(Write("wide.bmp", Gradient(400, 250), "BMP"));
  w.cmdBackpic->Press();
  EXPECT_EQ(w.W.LastClickSource, 3);
  // 400 x 250 is 100000 pixels, inside the limits, so the canvas takes the picture's own size.
  EXPECT_EQ(common::Program().CanvasWidth, 400);
  EXPECT_EQ(common::Program().CanvasHeight, 250);
  EXPECT_EQ(doc->TemplateMaster.BackTurns, 0);
  EXPECT_EQ(doc->TemplateMaster.BackMirror, 0);
  EXPECT_TRUE(w.optBackground[2]->Value());
  EXPECT_EQ(w.chkMirror[1]->Value(), 0);
  EXPECT_FALSE(w.cmdRetouch[0]->isHidden());
  EXPECT_FALSE(common::Program().NothingToSave);
  // At column 399 the gradient's red is 399 * 255 / 400 = 254; had the old mirror setting
  // survived, red 0 from column 0 would be here. BMP is lossless, so the pixels can be compared
  // exactly.
  EXPECT_EQ(w.picActual->Image().pixel(399, 0) & 0xFFFFFF, Gradient(400, 250).pixel(399, 0) & 0xFFFFFF);
}

TEST_F(Background, ResetBackgroundSizeSizesTheSurfacesToTheCanvas) {
  common::Program().CanvasWidth = 640;
  common::Program().CanvasHeight = 480;
  panels.ResetBackgroundSize();
  EXPECT_EQ(w.PicOriginal->BackColor(), 0xC2C1C0u);
  for (auto* box : {w.PicOriginal, w.picActual, w.picActualColor}) EXPECT_EQ(box->Image().size(), QSize(640, 480));
}

}  // namespace
