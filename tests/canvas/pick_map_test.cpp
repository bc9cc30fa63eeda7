// The pick map: each object in its key colour, exact at edges, by the band rules.
#include <gtest/gtest.h>

#include "canvas/pick_map.h"
#include "common/colors.h"
#include "doc_builder.h"

namespace {

using namespace canvastest;
using canvas::HitTest;
using canvas::kPickBackground;

struct PickScene : Scene {
  QImage map;
  // CurSprite must not be 0 here, because DrawPickMap then makes no map, as the last test shows.
  PickScene() : Scene(300, 300) { doc->CurSprite = -1; }
  int Square(IntRect r, int16_t fill = 1, int16_t border = 0, int16_t width = 0) {
    SpriteBuilder b(*doc, r);
    auto& p = b.Path(1);
    p.FillType = fill;
    p.BorderType = border;
    p.BorderWidth = width;
    b.Box(1, records::CurveRectangle, r.Left, r.Top, r.Width, r.Height);
    // The hit test finds an object through this colour, so each square takes a new one.
    b.Sprite().KeyColor = doc->NextKeyColor();
    return b.Slot();
  }
  void Draw(bool templ = false) { canvas::DrawPickMap(*doc, map, QSize(300, 300), templ); }
  int Hit(int x, int y) { return HitTest(*doc, map, {x, y}); }
};

TEST(PickMap, EmptyMapIsBackgroundAndFindsNothing) {
  PickScene s;
  s.Draw();
  EXPECT_EQ(canvas::PickPixel(s.map, {150, 150}), kPickBackground);
  EXPECT_EQ(s.Hit(150, 150), -1);
  // Column 300 is one past the last. Outside the map the answer is -1, which is not the background
  // colour.
  EXPECT_EQ(canvas::PickPixel(s.map, {300, 0}), -1);
}

TEST(PickMap, TopObjectWinsAndEveryPixelIsAnExactKey) {
  PickScene s;
  const int a = s.Square({20, 20, 150, 150});
  const int b = s.Square({100, 100, 150, 150});
  s.doc->Sprites[b].Angle = 30;  // turned edges would blend under smoothing
  s.Draw();
  EXPECT_EQ(s.Hit(50, 50), a);
  EXPECT_EQ(s.Hit(160, 160), b);
  // Every pixel is looked at, since a single blended edge pixel would carry a colour that belongs
  // to no object, or to the wrong one.
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) {
      const int64_t c = canvas::PickPixel(s.map, {x, y});
      ASSERT_TRUE(c == kPickBackground || c == s.doc->Sprites[a].KeyColor || c == s.doc->Sprites[b].KeyColor)
          << x << "," << y;
    }
}

TEST(PickMap, InvisibleFillIsStillPickable) {
  PickScene s;
  const int a = s.Square({50, 50, 100, 100});
  // The pick map ignores opacity: a fill that cannot be seen still takes clicks.
  s.doc->PathTable[a][1].FillAlpha = 0;
  s.Draw();
  EXPECT_EQ(s.Hit(100, 100), a);
}

// Bands inside the outline of an unfilled 200 x 200 square, sampled at a depth.
TEST(PickMap, OutlineBands) {
  // The at fields tell whether a click that many pixels inside the left edge, at mid height, finds
  // the square. A border 2 wide is still caught at 12, so thin borders get a wider band, while a
  // border 20 wide is caught at 17 and no longer at 22.
  struct Case {
    const char* name;
    bool region1;
    int16_t border, width;
    bool at7, at12, at17, at22;
  } cases[] = {
      {"region 1 unfilled", true, 0, 0, true, true, false, false},
      {"other path no border", false, 0, 0, false, false, false, false},
      {"border 2", false, 1, 2, true, true, false, false},
      {"border 20", false, 1, 20, true, true, true, false},
  };
  for (const Case& c : cases) {
    PickScene s;
    const int a = s.Square({50, 50, 200, 200}, 0, c.border, c.width);
    // Pointing region 1 at path 2 makes path 1 an ordinary path, which without fill or border
    // cannot be picked at all.
    s.doc->Sprites[a].Region1Path = c.region1 ? 1 : 2;
    s.Draw();
    EXPECT_EQ(s.Hit(50 + 7, 150) == a, c.at7) << c.name;
    EXPECT_EQ(s.Hit(50 + 12, 150) == a, c.at12) << c.name;
    EXPECT_EQ(s.Hit(50 + 17, 150) == a, c.at17) << c.name;
    EXPECT_EQ(s.Hit(50 + 22, 150) == a, c.at22) << c.name;
    EXPECT_EQ(s.Hit(150, 150), -1) << c.name;
  }
}

TEST(PickMap, OpenLineIsPickableAlongA14PixelStroke) {
  PickScene s;
  SpriteBuilder b(*s.doc, {50, 100, 200, 1});
  b.Path(1, false).BorderType = 0;
  b.Curve(1, records::CurveLines, {{50, 100}, {250, 100}});
  b.Sprite().KeyColor = s.doc->NextKeyColor();
  s.Draw();
  // The stroke reaches 7 pixels to each side of y 100, so 105 is on it and 110 is not, even though
  // the line has no border.
  EXPECT_EQ(s.Hit(150, 100), b.Slot());
  EXPECT_EQ(s.Hit(150, 105), b.Slot());
  EXPECT_EQ(s.Hit(150, 110), -1);
}

TEST(PickMap, TemplateModeDrawsOnlyUserPictureSlots) {
  PickScene s;
  const int slot = s.Square({20, 20, 200, 200});
  const int decoration = s.Square({50, 50, 50, 50});
  s.doc->Sprites[slot].UserPicSlot = -1;
  s.Draw(true);
  // The decoration lies in front at this point, but template mode leaves it out and the slot
  // behind it is found.
  EXPECT_EQ(s.Hit(70, 70), slot);
  s.Draw(false);
  EXPECT_EQ(s.Hit(70, 70), decoration);
}

TEST(PickMap, TurnedObjectIsPickableWhereDrawn) {
  PickScene s;
  // The centre is 150,150, so after a quarter turn the object covers x 140 to 160 and y 100 to
  // 200. The first point below lies only in the turned shape, the second only in the upright one.
  const int a = s.Square({100, 140, 100, 20});
  s.doc->Sprites[a].Angle = 90;
  s.Draw();
  EXPECT_EQ(s.Hit(150, 110), a);
  EXPECT_EQ(s.Hit(110, 150), -1);
}

TEST(PickMap, DeletedSlotsAndSharedKeysNeverNameTheWrongObject) {
  PickScene s;
  const int a = s.Square({20, 20, 100, 100});
  const int b = s.Square({150, 150, 100, 100});
  s.doc->Sprites[b].KeyColor = s.doc->Sprites[a].KeyColor;  // as a template may store them
  const int c = s.Square({150, 20, 100, 100});
  // A key equal to the background would make the object look like empty canvas; it must be found
  // all the same.
  s.doc->Sprites[c].KeyColor = static_cast<int32_t>(kPickBackground);
  s.Draw();
  EXPECT_EQ(s.Hit(50, 50), a);
  EXPECT_EQ(s.Hit(200, 200), b);
  EXPECT_EQ(s.Hit(200, 50), c);
  s.doc->CurSprite = a;
  // The map is not redrawn after this, so the hit test has to consult the document as well as the
  // pixel.
  s.doc->MarkFree(a);
  EXPECT_EQ(s.Hit(50, 50), -1);  // the map still shows it until the next redraw
}

TEST(PickMap, NothingWhileCurSpriteIsZeroAndTextEmptiedWithoutHasText) {
  PickScene s;
  SpriteBuilder b(*s.doc, {20, 20, 200, 100});
  b.Path(1);
  b.Box(1, records::CurveTextBox, 20, 20, 200, 100);
  b.Sprite().Text.Text = u"Hello";
  b.Sprite().KeyColor = s.doc->NextKeyColor();
  // With 0 the call returns no map and leaves the document untouched. With -1 it draws, and also
  // clears the text of an object whose HasText is not set, so drawing the map can change the
  // document.
  s.doc->CurSprite = 0;
  s.Draw();
  EXPECT_TRUE(s.map.isNull());
  EXPECT_EQ(b.Sprite().Text.Text.Trimmed(), "Hello");
  s.doc->CurSprite = -1;
  s.Draw();
  EXPECT_EQ(b.Sprite().Text.Text.Trimmed(), "");
}

}  // namespace
