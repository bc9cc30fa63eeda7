// The tools of the retouch dialog through its buttons: the matrix adjustments and their
// commit, the key colour kept through them, sepia, and the hue strip.
#include "retouch_dialog_fixture.h"

namespace retouch::test {
namespace {

QImage Greys() {
  QImage img(200, 100, QImage::Format_RGB32);
  img.fill(qRgb(128, 128, 128));
  for (int y = 0; y < 100; ++y)
    for (int x = 100; x < 200; ++x) img.setPixel(x, y, qRgb(240, 240, 240));
  return img;
}

int Near(QRgb p, int r, int g, int b) {
  return std::max({std::abs(qRed(p) - r), std::abs(qGreen(p) - g), std::abs(qBlue(p) - b)});
}

TEST_F(RetouchDialogTest, BrightnessAndContrastPreviewAndCommit) {
  auto& d = OpenBackground(Greys());
  Tool(0);
  Step(0, 2);  // brightness > twice
  Step(3);     // contrast > once
  EXPECT_EQ(d.lblControlv[1]->Caption(), "2");
  EXPECT_EQ(d.lblControlv[2]->Caption(), "1");
  EXPECT_LE(Near(PreviewPixelOf(50, 50), 166, 166, 166), 1);
  EXPECT_EQ(d.Undo.UndoTop(), 1);  // steps change the preview only
  Ok(0);
  ASSERT_EQ(d.Undo.UndoTop(), 2);
  EXPECT_LE(Near(EntryPixel(50, 50), 166, 166, 166), 1);
  EXPECT_EQ(EntryPixel(150, 50), qRgb(255, 255, 255));
  EXPECT_EQ(d.lblControlv[1]->Caption(), "0");  // the matrix is reset after the commit
}

TEST_F(RetouchDialogTest, GreyCommitGivesEqualChannelsByTheGreyWeights) {
  OpenBackground(Solid(50, 40, qRgb(200, 100, 50)));
  Tool(4);
  Ok(4);
  const QRgb p = EntryPixel(7, 7);
  EXPECT_EQ(qRed(p), qGreen(p));
  EXPECT_EQ(qGreen(p), qBlue(p));
  EXPECT_LE(std::abs(qRed(p) - static_cast<int>(0.222 * 200 + 0.707 * 100 + 0.071 * 50 + 0.5)), 1);
}

TEST_F(RetouchDialogTest, ChoosingAnotherToolDiscardsTheShownChange) {
  auto& d = OpenBackground(Greys());
  Tool(0);
  Step(0, 3);
  ASSERT_NE(PreviewPixelOf(50, 50), qRgb(128, 128, 128));
  Tool(7);  // Saturation: brightness is cancelled, nothing committed
  EXPECT_FALSE(d.Fra[0]->isVisible());
  EXPECT_TRUE(d.Fra[7]->isVisible());
  EXPECT_TRUE(d.cmdMasterControl[0]->isEnabled());
  EXPECT_EQ(PreviewPixelOf(50, 50), qRgb(128, 128, 128));
  EXPECT_EQ(d.lblControlv[1]->Caption(), "0");
  Ok(7);
  EXPECT_EQ(EntryPixel(50, 50), qRgb(128, 128, 128));  // the identity commits the picture as it was
}

TEST_F(RetouchDialogTest, ResetButtonsFollowTheirCounters) {
  auto& d = OpenBackground(Greys());
  Tool(1);
  EXPECT_TRUE(d.cmdReset[3]->isEnabled());  // red, green and blue start enabled
  Step(5);
  Click(d.cmdReset[3]);
  EXPECT_FALSE(d.cmdReset[3]->isEnabled());
  EXPECT_EQ(d.lblControlv[3]->Caption(), "0");
  Tool(0);
  EXPECT_FALSE(d.cmdReset[1]->isEnabled());
  Step(0);
  EXPECT_TRUE(d.cmdReset[1]->isEnabled());
  Step(1);
  EXPECT_FALSE(d.cmdReset[1]->isEnabled());
}

TEST_F(RetouchDialogTest, KeyAreasStayInTheKeyThroughAnAdjustment) {
  QImage picture = Solid(80, 60, qRgb(0x3F, 0x40, 0x41));  // &H41403F around a photo
  for (int y = 20; y < 40; ++y)
    for (int x = 20; x < 60; ++x) picture.setPixel(x, y, qRgb(100, 110, 120));
  auto& d = OpenRegion(picture, true);
  Tool(0);
  Step(0, 3);
  EXPECT_EQ(PreviewPixelOf(2, 2), qRgb(0x3F, 0x40, 0x41));
  EXPECT_NE(PreviewPixelOf(40, 30), qRgb(100, 110, 120));
  Ok(0);
  EXPECT_EQ(EntryPixel(2, 2), qRgb(0x3F, 0x40, 0x41));
  EXPECT_EQ(EntryPixel(79, 59), qRgb(0x3F, 0x40, 0x41));
  EXPECT_LE(Near(EntryPixel(40, 30), 138, 148, 158), 1);
  EXPECT_EQ(d.pictransparency->Image().pixel(10, 10), qRgb(0x3F, 0x40, 0x41));  // the probe is the key again
}

TEST_F(RetouchDialogTest, SepiaOpensAtGamma18AndStepsRecompute) {
  auto& d = OpenBackground(Solid(40, 30, qRgb(128, 128, 128)));
  Tool(3);
  EXPECT_EQ(d.PicTemp->Image().pixel(5, 5), qRgb(161, 110, 51));
  EXPECT_EQ(d.ProgressBar->value(), 40);
  Click(d.cmdControl[10]);  // "<": gamma 2
  EXPECT_EQ(d.lblControlv[6]->Caption(), "-1");
  EXPECT_NE(d.PicTemp->Image().pixel(5, 5), qRgb(161, 110, 51));
  Click(d.cmdReset[7]);  // back to gamma 1.8 by choosing Sepia again
  EXPECT_TRUE(d.Fra[3]->isVisible());
  EXPECT_EQ(d.PicTemp->Image().pixel(5, 5), qRgb(161, 110, 51));
  Ok(3);
  EXPECT_EQ(EntryPixel(0, 0), qRgb(161, 110, 51));
  EXPECT_EQ(d.Undo.Current().size(), QSize(40, 30));
}

TEST_F(RetouchDialogTest, HueStripClickColorizesFromTheCurrentEntry) {
  auto& d = OpenBackground(Solid(40, 30, qRgb(255, 0, 0)));
  Tool(2);
  EXPECT_FALSE(d.cmdReset[6]->isEnabled());
  QTest::mouseClick(d.picHueDemo, Qt::LeftButton, {}, QPoint(30, 7));
  EXPECT_TRUE(d.cmdReset[6]->isEnabled());
  EXPECT_EQ(d.PicTemp->Image().pixel(3, 3), qRgb(255, 0, 128));
  QTest::mouseClick(d.picHueDemo, Qt::LeftButton, {}, QPoint(180, 7));  // clicks do not accumulate
  EXPECT_EQ(d.PicTemp->Image().pixel(3, 3), qRgb(0, 255, 0));
  EXPECT_EQ(PreviewPixelOf(20, 15), qRgb(0, 255, 0));
  Ok(2);
  EXPECT_EQ(d.Undo.UndoTop(), 2);
  EXPECT_EQ(EntryPixel(3, 3), qRgb(0, 255, 0));
}

TEST_F(RetouchDialogTest, HueOkWithoutAPickedHueCommitsNothing) {
  auto& d = OpenBackground(Solid(40, 30, qRgb(255, 0, 0)));
  Tool(2);
  Ok(2);
  EXPECT_EQ(d.Undo.UndoTop(), 1);
  // After the Hue reset the view shows the entry as it is, and OK keeps it so.
  Tool(2);
  QTest::mouseClick(d.picHueDemo, Qt::LeftButton, {}, QPoint(300, 7));
  Click(d.cmdReset[6]);
  EXPECT_EQ(PreviewPixelOf(20, 15), qRgb(255, 0, 0));
  Ok(2);
  EXPECT_EQ(d.Undo.UndoTop(), 1);
  EXPECT_EQ(EntryPixel(3, 3), qRgb(255, 0, 0));
}

}  // namespace
}  // namespace retouch::test
