// The canvas under the user's hands: real mouse and key events on the display and on the
// selection frame's grab labels of a started main window.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <set>

#include "canvas/doc_builder.h"
#include "canvas/pick_map.h"
#include "canvas/sprite_transform.h"
#include "common/colors.h"
#include "window_fixture.h"
#include "support/mouse_events.h"

namespace {

using canvastest::SpriteBuilder;
using records::DoublePoint;
using records::IntPoint;
using records::IntRect;

class CanvasEditTest : public qmtest::WindowTest {
 protected:
  shell::frmQMRMain* w = nullptr;
  int redraws = 0;

  void SetUp() override {
    WindowTest::SetUp();
    w = &Start();
    w->picDisplay->setGeometry(18, 18, 800, 600);
    w->PicOriginal->SetPicture(canvastest::Plain(800, 600), true);
    auto& hooks = w->Canvas->Session().Hooks();
    auto sized = hooks.PictureSized;
    hooks.PictureSized = [this, sized](int a, int b, const QString& t) {
      ++redraws;
      if (sized) sized(a, b, t);
    };
  }
  int Add(IntRect r, double angle = 0) {
    SpriteBuilder b(*w->Doc, r);
    b.Path(1);
    b.Box(1, records::CurveRectangle, r.Left, r.Top, r.Width, r.Height);
    b.Sprite().KeyColor = w->Doc->NextKeyColor();
    b.Sprite().Angle = angle;
    return b.Slot();
  }
  void Show() {
    w->Canvas->RedrawPicture();
    w->Canvas->FitOrFullView(0);
    redraws = 0;
  }
  canvas::SpriteRecord& Sp(int s) { return w->Doc->Sprites[s]; }

  static void Send(QWidget* target, QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons bs) {
    qmtest::SendMouse(target, type, p, b, bs);
  }
  void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { Send(w->picDisplay, QEvent::MouseButtonPress, p, b, b); }
  void Move(QPoint p, Qt::MouseButtons bs = Qt::NoButton) {
    Send(w->picDisplay, QEvent::MouseMove, p, Qt::NoButton, bs);
  }
  void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    Send(w->picDisplay, QEvent::MouseButtonRelease, p, b, Qt::NoButton);
  }
  // Drags grab label i by an offset in display pixels, in steps.
  void DragHandle(int i, QPoint by, int steps = 4) {
    QWidget* l = w->lblHand[i];
    const QPoint grab(8, 8), start = l->pos() + grab;
    Send(l, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    for (int k = 1; k <= steps; ++k) {
      const QPoint target = start + by * k / steps;
      Send(l, QEvent::MouseMove, target - l->pos(), Qt::NoButton, Qt::LeftButton);
    }
    Send(l, QEvent::MouseButtonRelease, start + by - l->pos(), Qt::LeftButton, Qt::NoButton);
  }
  void Key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w->picDisplay, k, m); }
  QPoint GripCentre(int i) { return w->shpRdHand[i]->geometry().center(); }
};

TEST_F(CanvasEditTest, SelectHoverDragWithClampingAndDeselect) {
  const int a = Add({100, 50, 200, 100});
  const int b = Add({500, 300, 100, 100});
  Show();
  Press({700, 30});  // the start state holds the hover back until a press on the canvas
  Move({550, 350});
  EXPECT_EQ(w->W.HoverSprite, b);
  EXPECT_TRUE(w->shpRdHandHL[0]->isHidden() == false);
  Move({700, 30});
  EXPECT_EQ(w->W.HoverSprite, -1);

  Press({150, 100});
  EXPECT_EQ(w->Doc->CurSprite, a);
  EXPECT_TRUE(w->W.EditActive);
  EXPECT_EQ(w->W.DragSprite, a);
  EXPECT_TRUE(w->shpRdHand[8]->isHidden() == false);
  Move({180, 120}, Qt::LeftButton);
  EXPECT_EQ(Sp(a).Handle[0], (DoublePoint{329, 70}));  // the frame follows, the object waits
  EXPECT_EQ(Sp(a).Bounds.Left, 100);
  Release({180, 120});
  EXPECT_EQ((IntPoint{Sp(a).Bounds.Left, Sp(a).Bounds.Top}), (IntPoint{130, 70}));
  EXPECT_EQ(redraws, 1);

  // Past the left edge while moving down: x stops 2 pixels inside, y goes on, and the
  // object lands where the frame shows it.
  Move({230, 120});
  EXPECT_TRUE(w->W.OverSelectedSprite);
  Press({230, 120});
  Move({100, 145}, Qt::LeftButton);
  Move({-100, 170}, Qt::LeftButton);
  const double frameCentreX = (Sp(a).Handle[0].X + Sp(a).Handle[4].X) / 2;
  Release({-100, 170});
  EXPECT_EQ(Sp(a).Center, (IntPoint{2, 170}));
  EXPECT_NEAR(frameCentreX, 2, 1);

  // A drag that ends where it began changes nothing and draws nothing.
  redraws = 0;
  Move({2, 170});
  Press({2, 170});
  Move({40, 170}, Qt::LeftButton);
  Move({2, 170}, Qt::LeftButton);
  Release({2, 170});
  EXPECT_EQ(redraws, 0);

  Move({700, 30});
  Press({700, 30});
  EXPECT_EQ(w->Doc->CurSprite, -1);
  EXPECT_FALSE(w->W.EditActive);
  EXPECT_FALSE(w->shpRdHand[0]->isHidden() == false);
  EXPECT_FALSE(w->lblHand[0]->isHidden() == false);
}

// Held at the edge, the frame waits there for the pointer: moving back while still past the
// edge leaves it where it is, and from the point where it stopped it follows again.
TEST_F(CanvasEditTest, AFrameHeldAtTheEdgeWaitsForThePointer) {
  const int a = Add({100, 50, 200, 100});  // centre (200, 100)
  Show();
  Press({230, 120});
  ASSERT_EQ(w->Doc->CurSprite, a);
  auto frameCentre = [&] { return (Sp(a).Handle[0].X + Sp(a).Handle[4].X) / 2; };
  Move({-150, 120}, Qt::LeftButton);  // 380 to the left: the centre stops 2 inside
  EXPECT_NEAR(frameCentre(), 2, 1);
  Move({-50, 120}, Qt::LeftButton);  // back, but still left of where the frame stopped
  EXPECT_NEAR(frameCentre(), 2, 1);
  Move({20, 120}, Qt::LeftButton);  // the grab point (30 right of the centre) is at 32
  EXPECT_NEAR(frameCentre(), 2, 1);
  Move({62, 120}, Qt::LeftButton);
  EXPECT_NEAR(frameCentre(), 32, 1);
  Release({62, 120});
  EXPECT_EQ(Sp(a).Center, (IntPoint{32, 100}));
}

TEST_F(CanvasEditTest, RightButtonMenuCopyDeletePaste) {
  const int a = Add({100, 50, 200, 100});
  Add({500, 300, 100, 100});
  Show();
  QAction* seven[] = {w->mnuDeselect, w->mnuDelete, w->mnuCopy, w->mnuMovetoTop,
                      w->mnuSendtoback, w->mnuMoveUp, w->mnuSendBack};
  Press({700, 30}, Qt::RightButton);
  EXPECT_TRUE(w->mnuPopup->isHidden() == false);
  for (QAction* m : seven) EXPECT_FALSE(m->isEnabled()) << m->text().toStdString();
  EXPECT_FALSE(w->mnuPaste->isEnabled());
  EXPECT_TRUE(w->mnucancel->isEnabled());
  w->mnuPopup->hide();

  Press({150, 100});
  Press({150, 100}, Qt::RightButton);
  for (QAction* m : seven) EXPECT_TRUE(m->isEnabled()) << m->text().toStdString();
  EXPECT_FALSE(w->mnuPaste->isEnabled());
  w->mnuCopy->trigger();
  w->mnuPopup->hide();
  EXPECT_EQ(w->Doc->CopiedSprite, a);
  const int32_t oldKey = Sp(a).KeyColor;
  w->mnuDelete->trigger();
  EXPECT_EQ(Sp(a).Name.Trimmed(), "Deleted");
  EXPECT_EQ(w->Doc->CurSprite, -1);
  EXPECT_EQ(canvastest::Rgb(w->picActual->Image(), 150, 100), 0xFFFFFFu);
  Press({150, 100});
  EXPECT_EQ(w->Doc->CurSprite, -1);  // nothing to pick there any more

  Press({400, 400}, Qt::RightButton);
  EXPECT_TRUE(w->mnuPaste->isEnabled());
  EXPECT_EQ(w->Doc->PastePoint, (IntPoint{400, 400}));
  w->mnuPaste->trigger();
  w->mnuPopup->hide();
  EXPECT_EQ(w->Doc->CurSprite, a);  // the freed slot
  EXPECT_NE(Sp(a).KeyColor, oldKey);
  EXPECT_EQ((IntPoint{Sp(a).Bounds.Left, Sp(a).Bounds.Top}), (IntPoint{300, 350}));
  EXPECT_TRUE(w->W.EditActive);
  EXPECT_EQ(w->W.DragSprite, a);
  Move({400, 400});
  EXPECT_TRUE(w->W.OverSelectedSprite);
}

TEST_F(CanvasEditTest, StackingCommandsAndTheirRedraws) {
  for (int i = 0; i < 5; ++i) Add({100 + 20 * i, 100, 100, 100});
  Show();
  auto order = [&] { return std::vector<int>(w->Doc->ZOrder.begin() + 1, w->Doc->ZOrder.begin() + 6); };
  auto run = [&](int sprite, QAction* action) {
    w->Doc->CurSprite = static_cast<int16_t>(sprite);
    w->W.EditActive = true;
    redraws = 0;
    action->trigger();
    return redraws;
  };
  EXPECT_EQ(run(2, w->mnuMovetoTop), 1);
  EXPECT_EQ(order(), (std::vector<int>{1, 3, 4, 5, 2}));
  EXPECT_EQ(run(2, w->mnuMovetoTop), 0);
  EXPECT_EQ(run(4, w->mnuSendtoback), 1);
  EXPECT_EQ(order(), (std::vector<int>{4, 1, 3, 5, 2}));
  EXPECT_EQ(run(4, w->mnuSendBack), 0);
  EXPECT_EQ(run(3, w->mnuMoveUp), 1);
  EXPECT_EQ(order(), (std::vector<int>{4, 1, 5, 3, 2}));
  EXPECT_EQ(run(1, w->mnuSendBack), 1);
  EXPECT_EQ(order(), (std::vector<int>{1, 4, 5, 3, 2}));
  // The pick map follows: the front-most object is found in the overlap.
  Move({230, 150});
  Press({230, 150});
  EXPECT_EQ(w->Doc->CurSprite, 3);
}

TEST_F(CanvasEditTest, FrameHandlesRotationAndSideAndCornerDrags) {
  const int a = Add({100, 50, 200, 100});
  Show();
  Press({150, 100});
  const DoublePoint want[9] = {{299, 50}, {300, 100}, {299, 149}, {200, 150}, {100, 149},
                               {100, 100}, {100, 50}, {199, 50}, {350, 100}};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(Sp(a).Handle[i], want[i]) << i;
    EXPECT_NEAR(GripCentre(i).x(), want[i].X, 1) << i;
    EXPECT_NEAR(GripCentre(i).y(), want[i].Y, 1) << i;
  }
  EXPECT_EQ(w->lblHand[1]->cursor().shape(), Qt::SizeHorCursor);
  EXPECT_EQ(w->lblHand[3]->cursor().shape(), Qt::SizeVerCursor);

  // Side drag: 20 pixels out on the right. The grip's label re-centres on the side's
  // midpoint, which may add the pixel the floored frame kept apart.
  DragHandle(1, {20, 7});
  EXPECT_NEAR(Sp(a).Bounds.Width, 220, 1);
  EXPECT_EQ(Sp(a).Bounds.Height, 100);
  EXPECT_NEAR(Sp(a).Bounds.Left, 100, 1);
  // Corner drag: bottom-right 10 out and 10 down; the top-left stays, up to rounding.
  const IntRect before = Sp(a).Bounds;
  DragHandle(2, {10, 10});
  EXPECT_NEAR(Sp(a).Bounds.Width, before.Width + 10, 1);
  EXPECT_NEAR(Sp(a).Bounds.Height, before.Height + 10, 1);
  EXPECT_NEAR(Sp(a).Bounds.Left, before.Left, 2);
  EXPECT_NEAR(Sp(a).Bounds.Top, before.Top, 2);
  // A click on a grip changes nothing, not even by the rounding, but refits the crop of a
  // region picture as every resize release does.
  const IntRect clicked = Sp(a).Bounds;
  Sp(a).Region1HasPic = -1;
  Sp(a).Refit1 = 0;
  DragHandle(3, {0, 0}, 1);
  EXPECT_EQ(Sp(a).Bounds, clicked);
  EXPECT_EQ(Sp(a).Refit1, -1);
  Sp(a).Region1HasPic = 0;
  // A side pulled across its opposite side is refused: the frame never folds.
  DragHandle(1, {-400, 0}, 8);
  EXPECT_GT(Sp(a).Bounds.Width, 0);
  EXPECT_NEAR(Sp(a).Bounds.Left, clicked.Left, 2);

  // Rotation: the grip pulled straight below the centre snaps to a quarter turn.
  const IntPoint c = Sp(a).Center;
  const QPoint grip = GripCentre(8);
  DragHandle(8, QPoint(c.X, c.Y + 120) - grip, 6);
  EXPECT_EQ(Sp(a).Angle, 90);
  EXPECT_EQ(w->Edit->lblDeg->text(), QString::fromUtf8("90°"));
}

TEST_F(CanvasEditTest, GripOfTheExampleAtThirtyDegrees) {
  const int a = Add({100, 50, 200, 100}, 30);
  Show();
  // The pick map shows the turned object about its centre.
  Press({200, 100});
  ASSERT_EQ(w->Doc->CurSprite, a);
  EXPECT_EQ(Sp(a).Handle[8], (DoublePoint{329, 174}));
  EXPECT_EQ(w->Edit->lblDeg->text(), QString::fromUtf8("30°"));
}

TEST_F(CanvasEditTest, KeyTable) {
  const int a = Add({100, 50, 200, 100});
  Show();
  Key(Qt::Key_Right);  // nothing selected
  EXPECT_EQ(Sp(a).Bounds.Left, 100);
  Press({150, 100});
  w->picDisplay->setFocus();
  struct Case { Qt::Key key; Qt::KeyboardModifiers mods; IntRect want; int redraws; } cases[] = {
      {Qt::Key_Right, Qt::NoModifier, {105, 50, 200, 100}, 1},
      {Qt::Key_Left, Qt::ShiftModifier, {104, 50, 200, 100}, 1},
      {Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier, {104, 50, 200, 100}, 0},
      {Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier, {104, 50, 200, 100}, 0},
      {Qt::Key_Right, Qt::ControlModifier, {104, 50, 205, 100}, 1},
      {Qt::Key_Up, Qt::ControlModifier, {104, 50, 205, 95}, 1},
      {Qt::Key_Down, Qt::AltModifier, {104, 50, 205, 96}, 1},
  };
  for (const auto& c : cases) {
    redraws = 0;
    Key(c.key, c.mods);
    EXPECT_EQ(Sp(a).Bounds, c.want) << int(c.key) << "/" << int(c.mods);
    EXPECT_EQ(redraws, c.redraws) << int(c.key) << "/" << int(c.mods);
  }
  // Between the angle ranges no handle moves, but the resize still closes: the region
  // pictures are refitted and the picture is drawn again.
  Sp(a).Angle = 44.5;
  Sp(a).Region1HasPic = -1;
  Sp(a).Refit1 = 0;
  const IntRect unturned = Sp(a).Bounds;
  redraws = 0;
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_NEAR(Sp(a).Bounds.Width, unturned.Width, 1);
  EXPECT_NEAR(Sp(a).Bounds.Height, unturned.Height, 1);
  EXPECT_EQ(Sp(a).Refit1, -1);
  EXPECT_EQ(w->W.RedrawReason, 3);
  EXPECT_EQ(redraws, 1);
  Sp(a).Angle = 0;
  Sp(a).Region1HasPic = 0;
  w->Canvas->RedrawPicture();
  // A move that would bring the centre within 2 pixels of the edge is refused.
  for (int i = 0; i < 40; ++i) Key(Qt::Key_Up);
  const int top = Sp(a).Bounds.Top;
  EXPECT_GE(w->Canvas->Session().View().ViewRect.Top + Sp(a).Center.Y, 2);
  redraws = 0;
  Key(Qt::Key_Up);
  EXPECT_EQ(Sp(a).Bounds.Top, top);
  EXPECT_EQ(redraws, 0);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Sp(a).Name.Trimmed(), "Deleted");
  EXPECT_EQ(w->Doc->CurSprite, -1);
}

// A thin object grows along its long side by key and by mouse; only the side being
// shortened has a least length.
TEST_F(CanvasEditTest, AThinObjectIsResizedAlongItsLongSide) {
  const int a = Add({100, 300, 300, 4});
  Show();
  Press({250, 301});
  ASSERT_EQ(Sp(a).Bounds, (IntRect{100, 300, 300, 4}));
  w->picDisplay->setFocus();
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(Sp(a).Bounds.Width, 305);
  EXPECT_EQ(Sp(a).Bounds.Height, 4);
  DragHandle(1, {20, 0});
  EXPECT_NEAR(Sp(a).Bounds.Width, 325, 1);
  DragHandle(2, {10, 0});  // a corner moved along the long side only
  EXPECT_NEAR(Sp(a).Bounds.Width, 335, 1);
  EXPECT_EQ(Sp(a).Bounds.Height, 4);
  const IntRect before = Sp(a).Bounds;
  Key(Qt::Key_Up, Qt::ControlModifier);  // the short side shortened below the least: refused
  EXPECT_EQ(Sp(a).Bounds, before);
}

TEST_F(CanvasEditTest, DeleteTakesTheWholeFrameWithTheObject) {
  const int a = Add({100, 50, 200, 100});
  Show();
  w->show();
  Press({700, 30});
  Move({150, 100});  // the hover frame over the object, then a press that selects it
  Press({150, 100});
  ASSERT_EQ(w->Doc->CurSprite, a);
  w->picDisplay->setFocus();
  Key(Qt::Key_Delete);
  EXPECT_EQ(Sp(a).Name.Trimmed(), "Deleted");
  EXPECT_FALSE(w->Edit->lblDeg->isVisible());
  EXPECT_FALSE(w->Edit->lblDegHL->isVisible());
  for (int i = 0; i <= 8; ++i) {
    EXPECT_FALSE(w->shpRdHand[i]->isVisible()) << i;
    EXPECT_FALSE(w->shpRdHandHL[i]->isVisible()) << i;
  }
  for (int i = 0; i <= 4; ++i) EXPECT_FALSE(w->shpLineHL[i]->isVisible()) << i;
}

TEST_F(CanvasEditTest, PickingIsExactAtEveryPixel) {
  const int a = Add({100, 50, 200, 100}, 30);
  const int b = Add({180, 80, 150, 150}, 10);
  const int c = Add({100, 50, 100, 50}, 90);  // Center (150, 75)
  Show();
  const QImage& map = w->picActualColor->Image();
  ASSERT_EQ(map.size(), QSize(800, 600));
  std::set<int64_t> keys{canvas::kPickBackground, Sp(a).KeyColor, Sp(b).KeyColor, Sp(c).KeyColor};
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) ASSERT_TRUE(keys.count(canvas::PickPixel(map, {x, y}))) << x << "," << y;
  // The turn's translation of an object at (100, 50) turned a quarter, and the object found
  // where it is drawn, turned about its centre.
  EXPECT_EQ(canvas::TurnTranslation(90, {100, 50}), QPoint(150, -50));
  Press({150, 45});
  EXPECT_EQ(w->Doc->CurSprite, c);
}

TEST_F(CanvasEditTest, PictureLanguagePanelStatesAndPlace) {
  const int a = Add({100, 50, 200, 100});
  Show();
  common::Program().PictureLanguage = QStringLiteral("Symbols");
  const int pw = w->picPopUp->width(), ph = w->picPopUp->height();
  Press({790, 590}, Qt::RightButton);
  ASSERT_FALSE(w->picPopUp->isHidden());
  for (int i = 0; i <= 8; ++i) EXPECT_EQ(w->cmdRghtClick[i]->isEnabled(), i == 8) << i;
  EXPECT_EQ(w->picPopUp->pos(), QPoint(800 - pw, 600 - ph));  // ends at the picture's edges
  // The groups 0, 1 to 3, 4 and 5, 6 and 7, and 8 stand apart; a group's buttons touch.
  for (int i = 0; i < 8; ++i) {
    const int gap = w->cmdRghtClick[i + 1]->geometry().top() - w->cmdRghtClick[i]->geometry().bottom() - 1;
    const bool between = i == 0 || i == 3 || i == 5 || i == 7;
    EXPECT_EQ(gap > 0, between) << i;
  }
  EXPECT_EQ(w->cmdRghtClick[8]->geometry().bottom() + 1, ph);
  w->cmdRghtClick[8]->Press();
  EXPECT_TRUE(w->picPopUp->isHidden());

  Press({150, 100});
  Press({150, 100}, Qt::RightButton);
  for (int i = 0; i <= 8; ++i) EXPECT_EQ(w->cmdRghtClick[i]->isEnabled(), i != 3) << i;
  EXPECT_EQ(w->picPopUp->pos(), QPoint(150, 100));
  w->cmdRghtClick[2]->Press();
  EXPECT_EQ(w->Doc->CopiedSprite, a);
  EXPECT_TRUE(w->picPopUp->isHidden());
  EXPECT_EQ(w->Doc->CurSprite, a);  // Copy keeps the selection
  common::Program().PictureLanguage = QStringLiteral("none");
}

// After a click on the picture-language panel the keys go to the canvas again, as they do
// after the pop-up menu of a text language.
TEST_F(CanvasEditTest, KeysReachTheCanvasAfterAPictureLanguagePanelClick) {
  const int a = Add({100, 50, 200, 100});
  Show();
  w->show();
  common::Program().PictureLanguage = QStringLiteral("Symbols");
  Press({150, 100});
  for (int button : {8, 2, 4}) {  // Cancel, Copy and Move to Front keep the selection
    w->picDisplay->setFocus();
    Press({150, 100}, Qt::RightButton);
    ASSERT_FALSE(w->picPopUp->isHidden()) << button;
    QWidget* b = w->cmdRghtClick[button];
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    ASSERT_TRUE(w->picPopUp->isHidden()) << button;
    EXPECT_EQ(w->focusWidget(), w->picDisplay) << button;
    const int left = Sp(a).Bounds.Left;
    QTest::keyClick(w->focusWidget(), Qt::Key_Right);
    EXPECT_GT(Sp(a).Bounds.Left, left) << button;
  }
  common::Program().PictureLanguage = QStringLiteral("none");
}

TEST_F(CanvasEditTest, TemplateModePicksPlaceholdersOnly) {
  const int slot = Add({100, 50, 200, 100});
  Sp(slot).UserPicSlot = -1;
  const int decoration = Add({150, 60, 50, 50});
  w->W.TemplateMode = 1;
  Show();
  Press({175, 85}, Qt::RightButton);
  EXPECT_FALSE(w->mnuPopup->isVisible());
  // The press opens the editor on a placeholder's photograph but leaves the regions the
  // panels and the editor name as they were.
  w->Doc->Pic1Active[slot] = -1;
  w->W.ActiveRegion = 5;
  w->W.EditorRegion = 6;
  w->W.RedrawReason = 0;
  Press({175, 85});  // on the decoration, which the pick map leaves out
  EXPECT_EQ(w->Doc->CurSprite, slot);
  EXPECT_NE(w->Doc->CurSprite, decoration);
  EXPECT_EQ(w->W.RedrawReason, 4);
  EXPECT_EQ(w->W.ActiveRegion, 5);
  EXPECT_EQ(w->W.EditorRegion, 6);
  EXPECT_EQ(w->picDisplay->cursor().shape(), Qt::CrossCursor);
  for (int i = 0; i <= 8; ++i) EXPECT_TRUE(w->lblHand[i]->isHidden()) << i;
  EXPECT_FALSE(w->shpRdHand[0]->isHidden());
  EXPECT_TRUE(w->shpRdHand[8]->isHidden());
  EXPECT_TRUE(w->shpLine[4]->isHidden());
  // No drag in template mode.
  Move({200, 100}, Qt::LeftButton);
  Release({200, 100});
  EXPECT_EQ(Sp(slot).Bounds.Left, 100);
  // After a scroll all five lines, nine grips and the angle label show, still without
  // grab labels.
  w->Edit->ReplaceSelectionFrame(slot, QStringLiteral(" scroll "));
  EXPECT_FALSE(w->shpLine[0]->isHidden());
  EXPECT_FALSE(w->shpRdHand[8]->isHidden());
  EXPECT_FALSE(w->shpLine[4]->isHidden());
  EXPECT_FALSE(w->Edit->lblDeg->isHidden());
  for (int i = 0; i <= 8; ++i) EXPECT_TRUE(w->lblHand[i]->isHidden()) << i;
  w->Edit->ReplaceSelectionFrame(slot, QStringLiteral("other"));
  EXPECT_TRUE(w->shpLine[0]->isHidden());
  // The keys act on the selection as in free composition.
  w->picDisplay->setFocus();
  Key(Qt::Key_Right);
  EXPECT_EQ(Sp(slot).Bounds.Left, 105);
}

TEST_F(CanvasEditTest, EyedropperTakesTheColourBelowItsTip) {
  Add({100, 50, 200, 100});
  Show();
  w->W.EyedropperOn = true;
  Press({150, 100});
  EXPECT_EQ(w->Doc->CurSprite, -1);  // presses are ignored
  Release({-50, 100});               // the tip is off the display: the mode stays on
  EXPECT_TRUE(w->W.EyedropperOn);
  const uint32_t want = common::RgbToOle(w->picDisplay->Image().pixel(139, 111) & 0xFFFFFF);
  Release({150, 100});
  EXPECT_FALSE(w->W.EyedropperOn);
  EXPECT_EQ(w->lblNcolor->palette().color(QPalette::Window).rgb() & 0xFFFFFF, common::OleToRgb(want) & 0xFFFFFF);

  // After a picture dialog of the panels, a release before any press is ignored.
  w->W.EyedropperOn = true;
  w->W.LastClickSource = 3;
  Release({150, 100});
  EXPECT_TRUE(w->W.EyedropperOn);
  w->W.EyedropperOn = false;
}

}  // namespace
