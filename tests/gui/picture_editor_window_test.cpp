// The insert-picture editor in a started main window: picking an object opens the editor
// on its stored crop, and dragging the frame's grip or the frame itself recomposes the
// picture through the new crop on release, never during the drag.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include "canvas/doc_builder.h"
#include "window_fixture.h"

namespace {

using records::IntRect;

constexpr QRgb kRed = 0xFF0000, kBlue = 0x0000FF;

class PictureEditorWindowTest : public qmtest::WindowTest {
 protected:
  shell::frmQMRMain* w = nullptr;
  int s = 0;

  void SetUp() override {
    WindowTest::SetUp();
    w = &Start();
    w->picDisplay->setGeometry(18, 18, 800, 600);
    w->PicOriginal->SetPicture(canvastest::Plain(800, 600), true);
    canvastest::SpriteBuilder b(*w->Doc, {100, 50, 200, 100});
    b.Path(1).FillType = records::FillPicture;
    b.Box(1, records::CurveRectangle, 100, 50, 200, 100);
    b.Sprite().KeyColor = w->Doc->NextKeyColor();
    s = b.Slot();
    auto& sp = Sp();
    sp.Center = {200, 100};
    sp.Region1Path = 1;
    sp.Region1HasPic = -1;
    sp.Refit1 = -1;
    w->Doc->Pic1Active[s] = -1;
    // The photograph: red on its left half, blue on its right half.
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(0xFF000000 | kRed);
    for (int y = 0; y < 300; ++y)
      for (int x = 200; x < 400; ++x) photo.setPixel(x, y, 0xFF000000 | kBlue);
    w->Doc->picBoxClip[s] = photo;
    // As the picture loaders hand it to the editor.
    w->Doc->CurSprite = static_cast<int16_t>(s);
    w->W.ActiveRegion = w->W.EditorRegion = 1;
    w->W.RedrawReason = 0;
    int16_t sprite = static_cast<int16_t>(s);
    w->Panels->ShowPictureEditor(sprite);
    w->Canvas->RedrawPicture();
    w->Canvas->FitOrFullView(0);
  }
  canvas::SpriteRecord& Sp() { return w->Doc->Sprites[s]; }
  QRgb Picture(int x, int y) { return w->picActual->Image().pixel(x, y) & 0xFFFFFF; }
  QRect Frame() { return w->shpSpriteInsert->geometry(); }
};

// The thumbnail shows the photograph the editor fitted, also when it was drawn while the
// thumbnail was hidden.
TEST_F(PictureEditorWindowTest, TheThumbnailShowsThePhotograph) {
  ASSERT_TRUE(w->picLittle->isHidden());
  w->W.PicturePanelMode = 2;
  w->Panels->ShowPicturePanel(w->W.PicturePanelMode);
  const QImage& thumb = w->picLittle->Image();
  ASSERT_EQ(thumb.size(), w->picLittle->size());
  EXPECT_EQ(thumb.pixel(40, 64) & 0xFFFFFF, kRed);
  EXPECT_EQ(thumb.pixel(90, 64) & 0xFFFFFF, kBlue);
}

TEST_F(PictureEditorWindowTest, CropDragsRecomposeThePictureOnRelease) {
  // The largest crop spans the whole width: the object shows both halves.
  EXPECT_EQ(Picture(110, 100), kRed);
  EXPECT_EQ(Picture(290, 100), kBlue);

  // Picking the object opens the editor through its thumbnail, on the stored crop.
  w->W.PicturePanelMode = 2;
  Click(w->picDisplay, {150, 100});
  ASSERT_EQ(w->Doc->CurSprite, s);
  EXPECT_FALSE(w->picLittle->isHidden());
  Click(w->Label9, {10, 5});
  EXPECT_FALSE(w->fraInsertPic->isHidden());
  EXPECT_TRUE(w->picLittle->isHidden());
  const IntRect crop = Sp().Crop1;
  EXPECT_EQ(Frame(), QRect(crop.Left, crop.Top, crop.Width, crop.Height));

  // The middle-left grip dragged right by half the frame: the right half (blue) remains.
  QWidget* grip = w->lblIns[3];
  Send(grip, QEvent::MouseButtonPress, {8, 8}, Qt::LeftButton, Qt::LeftButton);
  Send(grip, QEvent::MouseMove, {8 + crop.Width / 2, 8}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(Frame().right(), crop.Left + crop.Width - 1);  // the right edge is the anchor
  EXPECT_EQ(Picture(110, 100), kRed);                       // nothing recomposed yet
  Send(grip, QEvent::MouseButtonRelease, {8 + crop.Width / 2, 8}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Sp().Crop1.Width, crop.Width / 2);
  EXPECT_EQ(Sp().Refit1, 0);
  EXPECT_EQ(Picture(110, 100), kBlue);
  EXPECT_EQ(Picture(290, 100), kBlue);

  // The frame dragged far left stops on the photograph's left edge: the red half.
  const QPoint inside = Frame().center();
  Send(w->picInsert, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
  Send(w->picInsert, QEvent::MouseMove, inside - QPoint(2000, 0), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(Picture(290, 100), kBlue);
  Send(w->picInsert, QEvent::MouseButtonRelease, inside - QPoint(2000, 0), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Sp().Crop1.Left, w->Doc->Pic1Frame[s].Left);
  EXPECT_EQ(Sp().Refit1, 0);
  EXPECT_EQ(Picture(110, 100), kRed);
  EXPECT_EQ(Picture(290, 100), kRed);
}

// Through the window as the platform delivers the pointer: the press finds the grip under
// the mark and the frame, and the moves and the release follow the pressed grip.
TEST_F(PictureEditorWindowTest, WindowPointerReachesTheGripUnderItsMark) {
  w->show();
  w->W.PicturePanelMode = 1;
  w->W.RedrawReason = 4;
  int16_t sprite = static_cast<int16_t>(s);
  w->Panels->ShowPictureEditor(sprite);
  w->Panels->ShowPicturePanel(w->W.PicturePanelMode);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  QWindow* win = w->windowHandle();
  ASSERT_NE(win, nullptr);
  const IntRect crop = Sp().Crop1;
  // The middle of mark 6, which lies over grip 6.
  const QPoint mark = w->shpInsHand[6]->mapTo(w, QPoint(4, 4));
  ASSERT_EQ(w->childAt(mark), w->lblIns[6]);
  QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, mark);
  QTest::mouseMove(win, mark - QPoint(0, crop.Height / 2));
  QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, mark - QPoint(0, crop.Height / 2));
  EXPECT_EQ(Sp().Crop1.Height, crop.Height - crop.Height / 2);
  EXPECT_EQ(Sp().Crop1.Top, crop.Top);  // grip 6 keeps the top edge
  EXPECT_EQ(Sp().Refit1, 0);
}

}  // namespace
