// The background Picture command in the window: with objects on the canvas it clears them
// first, and what the user then sees is what the picture holds.
#include "default_data.h"
#include "window_fixture.h"

namespace {

using dialogs::script::PushClose;
using dialogs::script::PushPress;

class BackgroundPictureTest : public qmtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    qmtest::CopyDefaultData(home);
    WriteManifest();
  }
};

// The save question answered No clears the canvas; an open dialog then cancelled leaves it
// cleared, and the view shows the blank picture, not the objects that are gone.
TEST_F(BackgroundPictureTest, ACancelledPictureAfterTheClearShowsTheClearedCanvas) {
  auto& w = StartIn("0", "none");
  dialogs::script::Reset();
  w.W.AskCanvasSize = true;
  PushPress(0);  // Shapes: the size dialog's OK
  w.cmdMain[2]->Press();
  emit w.imgShape[0]->Click();
  ASSERT_EQ(w.Doc->SpriteCount, 1);
  const auto& b = w.Doc->Sprites[1].Bounds;
  const QPoint inside(b.Left + b.Width / 2, b.Top + b.Height / 4);
  const QRgb back = w.picActual->Image().pixel(5, 5);
  ASSERT_NE(w.picActual->Image().pixel(inside), back) << "the object shows in the picture";
  const QImage before = w.picDisplay->Image();

  w.cmdShape[0]->Press();  // the background panel
  PushPress(1);            // message 3: No
  PushClose();             // the open dialog: Cancel
  w.cmdBackpic->Press();

  EXPECT_EQ(w.Doc->SpriteCount, 0);
  EXPECT_EQ(dialogs::script::Misses(), 0);
  ASSERT_FALSE(w.picActual->Image().isNull());
  EXPECT_EQ(w.picActual->Image().pixel(inside), back) << "the picture holds the blank background";
  const QImage shown = w.picDisplay->Image();
  ASSERT_EQ(shown.size(), before.size());
  int changed = 0, objectColoured = 0;
  const QRgb object = before.pixel(before.width() / 2, before.height() / 2);
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      changed += shown.pixel(x, y) != before.pixel(x, y);
      objectColoured += shown.pixel(x, y) == object;
    }
  EXPECT_GT(changed, 0) << "the view is drawn again";
  EXPECT_EQ(objectColoured, 0) << "no pixel of the cleared object is left in the view";
}

}  // namespace
