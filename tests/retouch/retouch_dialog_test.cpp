// The retouch dialog as a whole, driven through its real buttons: opening, the Crop
// button's visibility, the undo stack, the top bar, and the hand-back on Update.
#include <QFile>

#include "platform/dialogs/script.h"
#include "platform/files/files.h"
#include "retouch_dialog_fixture.h"

namespace retouch::test {
namespace {

// Each picture different from its neighbours, so entries can be told apart by a pixel.
QImage Gradient(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(40 + x * 150 / w, 60 + y * 150 / h, 120));
  return img;
}

TEST_F(RetouchDialogTest, OpeningShowsTheReceivedPictureAndItsSize) {
  auto& d = OpenBackground(Solid(1920, 1200, qRgb(200, 100, 50)));
  EXPECT_EQ(d.lblpicsize->Caption(), "1920 X 1200");
  EXPECT_EQ(d.Undo.UndoTop(), 1);
  EXPECT_EQ(d.Undo.UndoCurrent(), 1);
  EXPECT_EQ(d.windowTitle(), "Quillmoor");
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(d.Fra[i]->isVisible()) << i;
  EXPECT_FALSE(d.shpCrop->isVisible());
  // The preview is the picture fitted into the view: the whole view width at this aspect.
  EXPECT_EQ(d.PreviewRect, FitRect(1920, 1200, d.picDisplay->width(), d.picDisplay->height()));
  EXPECT_EQ(PreviewPixelOf(960, 600), qRgb(200, 100, 50));
}

struct CropCase {
  int w, h;
  int16_t target, templateMode;
  bool offered;
};

class CropButtonTest : public RetouchDialogTest, public ::testing::WithParamInterface<CropCase> {};

TEST_P(CropButtonTest, CropOnlyForALargeEnoughBackgroundOutsideTemplates) {
  const CropCase c = GetParam();
  if (c.target == 0) {
    OpenBackground(Solid(c.w, c.h, qRgb(9, 9, 9)), c.templateMode);
  } else {
    PicOriginal->SetPicture(Solid(c.w, c.h, qRgb(9, 9, 9)));
    region = Solid(c.w, c.h, qRgb(9, 9, 9));
    common::Program().RetouchTarget = 2;
    common::Program().RetouchSprite = 1;
    Open();
  }
  EXPECT_EQ(dialog->cmdMasterControl[6]->isVisible(), c.offered);
  EXPECT_FALSE(dialog->cmdMasterControl[5]->isVisible());  // "Invert" is never shown
}

INSTANTIATE_TEST_SUITE_P(Table, CropButtonTest,
                         ::testing::Values(CropCase{224, 224, 0, 0, true}, CropCase{223, 2000, 0, 0, false},
                                           CropCase{2000, 223, 0, 0, false}, CropCase{224, 224, 0, 1, false},
                                           CropCase{1920, 1200, 2, 0, false}));

TEST_F(RetouchDialogTest, CommitsStackOnTopAndUndoRedoWalkTheStack) {
  auto& d = OpenBackground(Gradient(300, 200));
  const QRgb original = EntryPixel(10, 10);
  Tool(4);  // A: grey
  Ok(4);
  const QRgb a = EntryPixel(10, 10);
  Tool(0);  // B: brighter
  Step(0, 2);
  Ok(0);
  const QRgb b = EntryPixel(10, 10);
  ASSERT_EQ(d.Undo.UndoTop(), 3);
  Main(1);  // Undo: entry 2 shown
  EXPECT_EQ(d.Undo.UndoCurrent(), 2);
  Tool(0);  // C, computed from entry 2
  Step(1, 2);
  Ok(0);
  EXPECT_EQ(d.Undo.UndoTop(), 4);
  EXPECT_EQ(d.Undo.UndoCurrent(), 4);
  EXPECT_LT(qRed(EntryPixel(10, 10)), qRed(a));  // darker than A, from which it was made
  Main(1);
  EXPECT_EQ(EntryPixel(10, 10), b);  // the entry that was highest before C
  Main(1);
  EXPECT_EQ(EntryPixel(10, 10), a);
  Main(1);
  EXPECT_EQ(EntryPixel(10, 10), original);
  Main(1);  // nothing below entry 1
  EXPECT_EQ(d.Undo.UndoCurrent(), 1);
  for (int i = 0; i < 4; ++i) Main(2);  // the fourth Redo finds nothing above
  EXPECT_EQ(d.Undo.UndoCurrent(), 4);
  EXPECT_EQ(PreviewPixelOf(150, 100), d.Undo.Current().pixel(150, 100));
}

TEST_F(RetouchDialogTest, ResetImageLeavesOnlyTheReceivedPicture) {
  auto& d = OpenBackground(Gradient(300, 200));
  const QRgb original = EntryPixel(5, 5);
  for (int k = 0; k < 2; ++k) {
    Tool(4);
    Ok(4);
  }
  Main(0);
  EXPECT_EQ(d.Undo.UndoTop(), 1);
  EXPECT_EQ(EntryPixel(5, 5), original);
  EXPECT_EQ(d.lblpicsize->Caption(), "300 X 200");
  Main(2);
  EXPECT_EQ(d.Undo.UndoCurrent(), 1);
}

TEST_F(RetouchDialogTest, AnOpenPanelDisablesTheTopBarButCancel) {
  auto& d = OpenBackground(Gradient(300, 200));
  Tool(0);
  EXPECT_TRUE(d.Fra[0]->isVisible());
  for (int i = 0; i <= 3; ++i) EXPECT_FALSE(d.cmdMain[i]->isEnabled()) << i;
  EXPECT_TRUE(d.cmdMain[4]->isEnabled());
  EXPECT_FALSE(d.cmdMasterControl[0]->isEnabled());
  Click(d.cmdCancel[0]);
  EXPECT_FALSE(d.Fra[0]->isVisible());
  for (int i = 0; i <= 4; ++i) EXPECT_TRUE(d.cmdMain[i]->isEnabled()) << i;
  EXPECT_EQ(d.Undo.UndoTop(), 1);
}

TEST_F(RetouchDialogTest, WhileBusyTheTopBarAndTheStepsDoNothing) {
  auto& d = OpenBackground(Gradient(300, 200));
  Tool(4);
  Ok(4);
  d.RetouchBusy = true;
  d.cmdMain_Click(1);
  EXPECT_EQ(d.Undo.UndoCurrent(), 2);
  d.cmdMasterControl_Click(0);
  EXPECT_FALSE(d.Fra[0]->isVisible());
  d.RetouchBusy = false;
  Tool(0);
  d.RetouchBusy = true;
  d.cmdControl_Click(0);
  EXPECT_EQ(d.lblControlv[1]->Caption(), "0");
  d.RetouchBusy = false;
}

TEST_F(RetouchDialogTest, ACloseWhileBusyWaitsForTheComputationToEnd) {
  auto& d = OpenBackground(Gradient(300, 200));
  Tool(0);
  d.RetouchBusy = true;  // as while a step's pixels are written
  d.close();
  EXPECT_TRUE(d.IsLoaded());
  d.cmdOK_Click(0);  // the panel's OK waits as well
  EXPECT_EQ(d.Undo.UndoTop(), 1);
  d.RetouchBusy = false;
  Step(0);  // the next computation ends by closing as asked
  EXPECT_FALSE(d.IsLoaded());
  EXPECT_EQ(common::Program().RetouchResult, 0);
}

TEST_F(RetouchDialogTest, UpdateWritesTheShownEntryBackIntoTheBackground) {
  auto& d = OpenBackground(Gradient(300, 200));
  Tool(4);
  Ok(4);
  const QRgb grey = EntryPixel(20, 30);
  Tool(0);
  Step(0, 3);
  Ok(0);
  Main(1);  // the grey entry is shown
  Main(3);
  auto& P = common::Program();
  EXPECT_EQ(P.RetouchResult, -1);
  EXPECT_FALSE(d.IsLoaded());
  EXPECT_EQ(PicOriginal->Image().pixel(20, 30), grey);
  EXPECT_EQ(P.CanvasWidth, 300);
  EXPECT_EQ(P.CanvasHeight, 200);
}

TEST_F(RetouchDialogTest, UpdateAfterCropGivesTheCanvasTheCroppedSize) {
  auto& d = OpenBackground(Gradient(1920, 1200));
  Tool(6);
  Ok(6);
  const QSize cropped = d.Undo.Current().size();
  ASSERT_NE(cropped, QSize(1920, 1200));
  Main(3);
  EXPECT_EQ(PicOriginal->Image().size(), cropped);
  EXPECT_EQ(picActual->size(), cropped);
  EXPECT_EQ(common::Program().CanvasWidth, cropped.width());
  EXPECT_EQ(common::Program().CanvasHeight, cropped.height());
}

TEST_F(RetouchDialogTest, UpdateOfARegionPictureReplacesTheRegionsBox) {
  OpenRegion(Gradient(120, 80), false);
  Tool(4);
  Ok(4);
  Main(3);
  EXPECT_EQ(region.size(), QSize(120, 80));
  EXPECT_EQ(qRed(region.pixel(3, 3)), qGreen(region.pixel(3, 3)));
  EXPECT_EQ(common::Program().RetouchResult, -1);
}

TEST_F(RetouchDialogTest, CancelAndTheCloseBoxChangeNothing) {
  for (bool closeBox : {false, true}) {
    auto& d = OpenBackground(Gradient(300, 200));
    const QImage before = PicOriginal->Image();
    Tool(4);
    Ok(4);
    if (closeBox) d.close();
    else Main(4);
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_EQ(common::Program().RetouchResult, 0);
    EXPECT_EQ(PicOriginal->Image(), before);
  }
}

TEST_F(RetouchDialogTest, UpdateWithAKeyRewritesTheWorkingFileWithTheKeyTransparent) {
  dialogs::script::Enable(true);
  const QString file = files::AppPathJoin("\\TempFiles\\region.png");
  files::CreateFolder(files::AppPathJoin("\\TempFiles"));
  QImage picture = Solid(64, 48, qRgb(0x3F, 0x40, 0x41));  // the key &H41403F
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 40; ++x) picture.setPixel(x, y, qRgb(200, 120, 40));
  common::Program().RetouchFile = (file + "   ");
  OpenRegion(picture, true);
  Main(3);  // no commit: entry 1 still goes to the file
  dialogs::script::Enable(false);
  ASSERT_TRUE(QFile::exists(file));
  const QImage written(file);
  EXPECT_EQ(qAlpha(written.pixel(0, 0)), 0);
  EXPECT_EQ(written.pixel(20, 20), qRgb(200, 120, 40));
  auto& P = common::Program();
  EXPECT_EQ(P.SaveKeyColor, 0x41403Fu);
  EXPECT_TRUE(P.SaveTransparent);
  EXPECT_EQ(P.RetouchFile, file + "   ");  // the contract's own name is never changed
}

}  // namespace
}  // namespace retouch::test
