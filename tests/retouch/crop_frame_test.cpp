/*
 * Checks the geometry of the crop frame, from its opening size to the final rectangle in picture
 * pixels. FitRect places the picture in the view, and the frame lives in those view coordinates
 * while it is resized or moved. CropRectangle scales it back to the picture, and ClampToPicture
 * limits a rectangle to the picture's bounds.
 */
#include "retouch/crop_frame.h"

#include <gtest/gtest.h>

namespace retouch {
namespace {

TEST(CropFrame, OpeningFactorFromTheReceivedPicture) {
  // The factor 2 needs both sides above 400: 401 x 400 still opens at 1.1, as does 400 x 1000.
  const struct { int w, h; float f; } cases[] = {
      {600, 266, 1.1f}, {401, 400, 1.1f}, {401, 401, 2.0f}, {1920, 1200, 2.0f}, {400, 1000, 1.1f}, {300, 300, 1.1f}};
  for (const auto& c : cases) EXPECT_EQ(CropOpeningFactor(c.w, c.h), c.f) << c.w << "x" << c.h;
}

TEST(CropFrame, OpensCentredOnTheShownPicture) {
  const IntRect fit = FitRect(1920, 1200, 800, 500);
  const CropFrame f = OpenCropFrame(fit, CropOpeningFactor(1920, 1200));
  EXPECT_FLOAT_EQ(f.left, 200);
  EXPECT_FLOAT_EQ(f.top, 125);
  EXPECT_FLOAT_EQ(f.width, 400);
  EXPECT_FLOAT_EQ(f.height, 250);
  const IntRect crop = CropRectangle(f, fit, 1920, 1200);
  // The picture is shown at 1 / 2.4 of its size, so each frame value is multiplied by 2.4: 200
  // becomes 480.
  EXPECT_EQ(crop, (IntRect{480, 300, 960, 600}));
}

TEST(CropFrame, HandleZeroStopsAtThePictureCornerAndAtTheMinimum) {
  const IntRect p{100, 0, 600, 500};  // a 1200 x 1000 picture in an 800 x 500 view
  const double m = CropMinimumSide(1200, p);
  EXPECT_DOUBLE_EQ(m, 100.0);
  CropFrame f{200, 100, 300, 300};
  int16_t dx = -500, dy = -500;
  ResizeCropFrame(f, dx, dy, 0, p, m);
  // The offsets are passed by reference and cut to what was possible: the left edge can go from
  // 200 to 100, no further.
  EXPECT_EQ(dx, -100);
  EXPECT_EQ(dy, -100);
  EXPECT_FLOAT_EQ(f.left, 100);
  EXPECT_FLOAT_EQ(f.top, 0);
  EXPECT_FLOAT_EQ(f.width, 400);
  EXPECT_FLOAT_EQ(f.height, 400);
  dx = 1000;
  dy = 1000;
  ResizeCropFrame(f, dx, dy, 0, p, m);
  // The opposite corner stays at (500, 400), so the minimum side of 100 puts the dragged corner at
  // (400, 300).
  EXPECT_FLOAT_EQ(f.width, 100);
  EXPECT_FLOAT_EQ(f.height, 100);
  EXPECT_FLOAT_EQ(f.left, 400);
  EXPECT_FLOAT_EQ(f.top, 300);
}

TEST(CropFrame, EachHandleMovesOnlyItsEdges) {
  const IntRect p{0, 0, 800, 500};
  // Handles run clockwise from the top left corner, with edges between corners; 8 changes nothing.
  const struct { int handle; CropFrame expected; } cases[] = {
      {0, {210, 110, 190, 190}}, {1, {200, 110, 200, 190}}, {2, {200, 110, 210, 190}}, {3, {200, 100, 210, 200}},
      {4, {200, 100, 210, 210}}, {5, {200, 100, 200, 210}}, {6, {210, 100, 190, 210}}, {7, {210, 100, 190, 200}},
      {8, {200, 100, 200, 200}},
  };
  for (const auto& c : cases) {
    CropFrame f{200, 100, 200, 200};
    // Set anew for each case, because the call may shorten them.
    int16_t dx = 10, dy = 10;
    ResizeCropFrame(f, dx, dy, c.handle, p, 50);
    EXPECT_FLOAT_EQ(f.left, c.expected.left) << c.handle;
    EXPECT_FLOAT_EQ(f.top, c.expected.top) << c.handle;
    EXPECT_FLOAT_EQ(f.width, c.expected.width) << c.handle;
    EXPECT_FLOAT_EQ(f.height, c.expected.height) << c.handle;
  }
}

TEST(CropFrame, MovingKeepsTheSizeAndStaysInside) {
  const IntRect p{100, 0, 600, 500};
  // The picture spans 100 to 700 across and 0 to 500 down, so a 200-wide frame can start no
  // further than (500, 300).
  const struct { int16_t dx, dy; float left, top; } cases[] = {
      {50, 20, 350, 120}, {1000, 0, 500, 100}, {-1000, -1000, 100, 0}, {0, 1000, 300, 300}};
  for (const auto& c : cases) {
    CropFrame f{300, 100, 200, 200};
    MoveCropFrame(f, 300, 100, c.dx, c.dy, p);
    EXPECT_FLOAT_EQ(f.left, c.left);
    EXPECT_FLOAT_EQ(f.top, c.top);
    EXPECT_FLOAT_EQ(f.width, 200);
    EXPECT_FLOAT_EQ(f.height, 200);
  }
}

TEST(CropFrame, RectangleIsLimitedToThePicture) {
  // A negative start is moved to 0 without shrinking the width; a size is cut where it would pass
  // the far edge.
  const struct { IntRect in, out; } cases[] = {
      {{10, 10, 91, 50}, {10, 10, 90, 50}},
      {{-1, 0, 50, 101}, {0, 0, 50, 100}},
      {{0, 0, 100, 100}, {0, 0, 100, 100}},
  };
  for (const auto& c : cases) EXPECT_EQ(ClampToPicture(c.in, 100, 100), c.out);
}

}  // namespace
}  // namespace retouch
