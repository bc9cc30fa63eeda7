// The Crop tool of the retouch dialog with the mouse: the first frame, the handles, moving
// the frame, and the cut into a new entry.
#include "retouch/crop_frame.h"
#include "retouch_dialog_fixture.h"

namespace retouch::test {
namespace {

QImage Pattern(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256 + y / 256) * 40));
  return img;
}

class CropDialogTest : public RetouchDialogTest {
 protected:
  // Drags handle `i` by (dx, dy) view pixels in small moves, as a hand would.
  void DragHandle(int i, int dx, int dy) {
    CropHandle* h = dialog->lblHand[i];
    Mouse(h, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    const int steps = 10;
    for (int k = 1; k <= steps; ++k) {
      // The handle follows the pointer: each move is measured from where it now lies.
      Mouse(h, QEvent::MouseMove, QPoint(5 + dx / steps, 5 + dy / steps), Qt::NoButton, Qt::LeftButton);
    }
    Mouse(h, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
  }
  void DragFrame(QPoint from, QPoint to) {
    QWidget* v = dialog->picDisplay;
    Mouse(v, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(v, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Mouse(v, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }
  IntRect Fit() const {
    const QImage& e = dialog->Undo.Current();
    return FitRect(e.width(), e.height(), dialog->picDisplay->width(), dialog->picDisplay->height());
  }
};

TEST_F(CropDialogTest, OpensCentredOnHalfThePictureWithItsSizeShown) {
  auto& d = OpenBackground(Pattern(1920, 1200));
  Tool(6);
  const IntRect fit = Fit();
  EXPECT_FLOAT_EQ(d.Crop.width, fit.width / 2.0f);
  EXPECT_FLOAT_EQ(d.Crop.height, fit.height / 2.0f);
  EXPECT_FLOAT_EQ(d.Crop.left, fit.left + fit.width / 4.0f);
  EXPECT_FLOAT_EQ(d.Crop.top, fit.top + fit.height / 4.0f);
  EXPECT_EQ(d.lblpicsize->Caption(), "960 X 600");
  EXPECT_TRUE(d.shpCrop->isVisible());
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(d.lblHand[i]->isVisible()) << i;
  // Outside the frame the picture is dimmed over the dark back colour; inside it is whole.
  const QRgb outside = d.picDisplay->Image().pixel(fit.left + 2, fit.top + 2);
  EXPECT_LT(qRed(outside) + qGreen(outside) + qBlue(outside), 3 * 0x40 + 10);
  EXPECT_EQ(d.lblHand[0]->pos(), QPoint(qRound(d.Crop.left) - 5, qRound(d.Crop.top) - 5));
}

TEST_F(CropDialogTest, HandleZeroStopsAtThePictureCornerAndAtTheMinimumSide) {
  auto& d = OpenBackground(Pattern(1920, 1200));
  Tool(6);
  const IntRect fit = Fit();
  DragHandle(0, -2000, -2000);
  // The frame opened on a fraction of a pixel; each move is whole pixels.
  EXPECT_NEAR(d.Crop.left, fit.left, 0.5);
  EXPECT_NEAR(d.Crop.top, fit.top, 0.5);
  DragHandle(0, 3000, 3000);
  const double m = CropMinimumSide(1920, d.PreviewRect);
  EXPECT_NEAR(d.Crop.width, m, 1.0);
  EXPECT_NEAR(d.Crop.height, m, 1.0);
  Ok(6);
  EXPECT_NEAR(d.Undo.Current().width(), 200, 2);
}

TEST_F(CropDialogTest, MovingTheFrameKeepsItsSizeAndStopsAtTheEdge) {
  auto& d = OpenBackground(Pattern(1920, 1200));
  Tool(6);
  const CropFrame before = d.Crop;
  const QPoint inside(qRound(before.left + 20), qRound(before.top + 20));
  DragFrame(inside, inside + QPoint(5000, 0));
  const IntRect p = d.PreviewRect;
  EXPECT_FLOAT_EQ(d.Crop.width, before.width);
  EXPECT_NEAR(d.Crop.left + d.Crop.width, p.left + p.width, 1.0);
  EXPECT_NEAR(d.Crop.top, before.top, 0.5);  // the drag starts from the frame's whole-pixel place
  // A press outside the frame starts no drag.
  const CropFrame moved = d.Crop;
  DragFrame(QPoint(p.left + 2, p.top + 2), QPoint(p.left + 100, p.top + 100));
  EXPECT_FLOAT_EQ(d.Crop.left, moved.left);
  EXPECT_FLOAT_EQ(d.Crop.top, moved.top);
  // Against the edge, position and size rounded apart may reach one pixel beyond the
  // picture; the cut keeps to the picture's own pixels.
  const IntRect c = CropRectangle(d.Crop, Fit(), 1920, 1200);
  Ok(6);
  EXPECT_EQ(d.Undo.Current().width(), std::min(c.width, 1920 - c.left));
  EXPECT_EQ(d.Undo.Current().height(), std::min(c.height, 1200 - c.top));
}

TEST_F(CropDialogTest, OkCutsTheFrameOutPixelForPixel) {
  const QImage source = Pattern(1920, 1200);
  auto& d = OpenBackground(source);
  Tool(6);
  const IntRect c = CropRectangle(d.Crop, Fit(), 1920, 1200);
  Ok(6);
  ASSERT_EQ(d.Undo.UndoTop(), 2);
  EXPECT_EQ(d.Undo.Current(), source.copy(c.left, c.top, c.width, c.height));
  EXPECT_EQ(d.lblpicsize->Caption(), QString("%1 X %2").arg(c.width).arg(c.height));
  EXPECT_FALSE(d.shpCrop->isVisible());
}

TEST_F(CropDialogTest, CancelRestoresTheSizeOfTheEntryShown) {
  auto& d = OpenBackground(Pattern(1920, 1200));
  Tool(6);
  ASSERT_EQ(d.lblpicsize->Caption(), "960 X 600");
  Click(d.cmdCancel[6]);
  EXPECT_EQ(d.lblpicsize->Caption(), "1920 X 1200");
  EXPECT_FALSE(d.lblHand[0]->isVisible());
  EXPECT_EQ(d.Undo.UndoTop(), 1);
}

TEST_F(CropDialogTest, ASecondCropNeverOpensBelowTheMinimum) {
  auto& d = OpenBackground(Pattern(1920, 1200));
  Tool(6);
  DragHandle(4, -3000, -3000);  // as small as the frame gets: about 200 picture pixels
  Ok(6);
  const QSize first = d.Undo.Current().size();
  Tool(6);
  const IntRect fit = Fit();
  // The received picture's factor would halve the frame; it opens at the minimum instead.
  EXPECT_GE(d.Crop.width + 0.5, CropMinimumSide(first.width(), fit));
  EXPECT_GE(d.Crop.left, fit.left - 0.5);
  EXPECT_LE(d.Crop.left + d.Crop.width, fit.left + fit.width + 0.5);
  Ok(6);
  EXPECT_GE(d.Undo.Current().width(), 199);
  EXPECT_LE(d.Undo.Current().width(), first.width());
}

}  // namespace
}  // namespace retouch::test
