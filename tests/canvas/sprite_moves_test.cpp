// Moving and scaling the selected object, and the display conversions.
#include <gtest/gtest.h>

#include "canvas/handle_drag.h"
#include "canvas/sprite_moves.h"
#include "doc_builder.h"

namespace {

using namespace canvastest;
using canvas::DisplayMap;

TEST(DisplayMapping, ConvertsThroughTheViewRectangle) {
  const DisplayMap m{{100, 0, 960, 480}, {480, 240}};
  // Two picture units per pixel, plus the view's left edge: 100 + 10 * 960 / 480 = 120.
  EXPECT_EQ(m.DisplayToPicture({10, 0}), (IntPoint{120, 0}));
  EXPECT_EQ(m.PictureToDisplay({120, 0}), (IntPoint{10, 0}));
}

// A document with one object whose single path is a box over its bounds. The builder is local to
// the constructor; the slot number is what the tests go on using.
struct MoveScene {
  std::unique_ptr<Document> doc = Document::Create();
  int s;
  MoveScene(IntRect r = {100, 50, 200, 100}) {
    SpriteBuilder b(*doc, r);
    b.Path(1);
    b.Box(1, records::CurveRectangle, r.Left, r.Top, r.Width, r.Height);
    s = b.Slot();
  }
  canvas::SpriteRecord& Sp() { return doc->Sprites[s]; }
};

TEST(MoveSelectedSprite, ConvertsTheOffsetInPlaceWithHalvesToEven) {
  // The factor is view width over 800: 1 * 400 / 800 = 0.5 goes to 0, and 1 * 1200 / 800 = 1.5
  // goes to 2. Rounding halves up would turn the first into 1.
  struct Case { int viewW; int in; int out; } cases[] = {{400, 1, 0}, {1200, 1, 2}, {800, 30, 30}};
  for (const auto& c : cases) {
    MoveScene m;
    int32_t dx = c.in, dy = 0;
    // The offset is passed by reference and comes back in picture units. Bounds, path points and
    // centre must move by that same rounded amount, or they drift apart.
    canvas::MoveSelectedSprite(*m.doc, m.s, dx, dy, {{0, 0, c.viewW, 600}, {800, 600}});
    EXPECT_EQ(dx, c.out);
    EXPECT_EQ(m.Sp().Bounds.Left, 100 + c.out);
    EXPECT_EQ(m.doc->SpritePts[m.s].Pt[1].X, 100 + c.out);
    EXPECT_EQ(m.Sp().Center.X, 200 + c.out);
  }
}

TEST(ResizeSelectedSprite, WiderFrameScalesWidthAndPoints) {
  MoveScene m;
  const DisplayMap map{{0, 0, 800, 600}, {800, 600}};
  canvas::PlaceSelectionFrame(m.Sp(), map);
  // The snapshot has to be taken before the drag, because the resize compares it with the dragged
  // handles to find the new size: 200 + 40 = 240, with the left side held.
  const auto snap = m.Sp().Handle;
  canvas::DragHandle(m.Sp(), 1, 40, 0, map);  // right side 40 px out
  ASSERT_TRUE(canvas::ResizeSelectedSprite(*m.doc, m.s, snap, map));
  EXPECT_EQ(m.Sp().Bounds.Width, 240);
  EXPECT_EQ(m.Sp().Bounds.Height, 100);
  EXPECT_EQ(m.Sp().Bounds.Left, 100);
  EXPECT_EQ(m.doc->SpritePts[m.s].Pt[2].X, 340);
}

TEST(ResizeSelectedSprite, AtNinetyTheUprightSideIsTheWidth) {
  MoveScene m;
  m.Sp().Angle = 90;
  const DisplayMap map{{0, 0, 800, 600}, {800, 600}};
  canvas::PlaceSelectionFrame(m.Sp(), map);
  const auto snap = m.Sp().Handle;
  canvas::DragHandle(m.Sp(), 1, 0, 30, map);  // handle 1 points down at 90
  ASSERT_TRUE(canvas::ResizeSelectedSprite(*m.doc, m.s, snap, map));
  EXPECT_EQ(m.Sp().Bounds.Width, 230);
  EXPECT_EQ(m.Sp().Bounds.Height, 100);
}

TEST(ResizeSelectedSprite, UnchangedOrDegenerateFramesChangeNothing) {
  MoveScene m({99, 50, 101, 100});
  const DisplayMap map{{0, 0, 800, 600}, {800, 600}};
  canvas::PlaceSelectionFrame(m.Sp(), map);
  const auto before = m.Sp().Bounds;
  // The snapshot equals the current handles, so the call reports no change. Measuring the size
  // from floored handles could alter the odd width of 101.
  EXPECT_FALSE(canvas::ResizeSelectedSprite(*m.doc, m.s, m.Sp().Handle, map));  // no one-pixel nudge
  EXPECT_EQ(m.Sp().Bounds, before);
  // A frame with its points on one spot has no length to scale from, so it is refused and the
  // bounds stay.
  canvas::HandlePoints zero{};
  EXPECT_FALSE(canvas::ResizeSelectedSprite(*m.doc, m.s, zero, map));
  EXPECT_EQ(m.Sp().Bounds, before);
}

TEST(ResizeSelectedSprite, LargeObjectsDoNotOverflow) {
  MoveScene m({0, 0, 60000, 100});
  m.doc->SpritePts[m.s].Pt[2].X = 60000;
  // One pixel is 75 units here, so the drag of 399 pixels adds nearly 30000 to the width. Products
  // of such widths, 60000 * 60000 = 3.6 billion, exceed a signed 32-bit integer.
  const DisplayMap map{{0, 0, 60000, 600}, {800, 600}};
  canvas::PlaceSelectionFrame(m.Sp(), map);
  const auto snap = m.Sp().Handle;
  canvas::DragHandle(m.Sp(), 5, -399, 0, map);
  ASSERT_TRUE(canvas::ResizeSelectedSprite(*m.doc, m.s, snap, map));
  EXPECT_GT(m.Sp().Bounds.Width, 60000);
  EXPECT_EQ(m.doc->SpritePts[m.s].Pt[2].X, m.Sp().Bounds.Left + m.Sp().Bounds.Width);
}

}  // namespace
