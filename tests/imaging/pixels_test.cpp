/*
 * Checks how c32bppDIB pixels are read, written, copied and turned into regions. Pixels are stored
 * as blue, green, red, alpha with the colour premultiplied, while colour values passed as integers
 * carry red in the low byte. The helpers Set and Px address pixels with y counted from the top,
 * but buffers may hold the bottom row first, so many expectations turn on that flip. Ramp pictures
 * carry x in red and y in green, which lets a single byte tell where a pixel came from.
 */
#include <gtest/gtest.h>

#include "imaging/drawing_fixture.h"
#include "platform/gdi/gdi.h"

namespace imaging {
namespace {

using qmtest::Px;
using PixelAccess = qmtest::DrawingTest;

TEST_F(PixelAccess, GetPixelUnpremultipliesUnlessAsked) {
  c32bppDIB d;
  d.InitializeDIB(3, 2);
  qmtest::Set(d, 1, 0, 64, 32, 128, 128);
  int32_t a = 9;
  // Each colour byte is scaled by 255 / 128 and cut down: red 128 gives 255, green 32 gives 63
  // (63.75) and blue 64 gives 127 (127.5).
  EXPECT_EQ(d.GetPixel(1, 0, a), 255 | (63 << 8) | (127 << 16));
  EXPECT_EQ(a, 128);
  EXPECT_EQ(d.GetPixel(1, 0, a, true), 128 | (32 << 8) | (64 << 16));
  // Column 3 is one past the last. The result -1 cannot be a 24-bit colour, and the alpha output
  // is cleared instead of keeping its old value.
  EXPECT_EQ(d.GetPixel(3, 0, a), -1);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(d.GetPixel(-1, 0, a), -1);
}

TEST_F(PixelAccess, SetPixelPremultipliesAndMarksAlpha) {
  c32bppDIB d;
  d.InitializeDIB(2, 2);
  d.SetAlpha(0);
  ASSERT_NE(d.SetPixel(0, 0, 0x0000FF, 255), 0u);
  EXPECT_EQ(d.Alpha(), 0) << "opaque pixels leave Alpha";
  ASSERT_NE(d.SetPixel(1, 1, 0x0000FF, 128), 0u);
  EXPECT_EQ(Px(d, 1, 1)[2], 128);
  EXPECT_EQ(Px(d, 1, 1)[0], 0);
  EXPECT_EQ(d.Alpha(), 2);
  // The red byte 200 exceeds alpha 128, which a premultiplied pixel cannot have. It is scaled, 200
  // * 128 / 255 = 100, and not merely capped at 128.
  d.SetPixel(1, 0, 200, 128, true);
  EXPECT_EQ(Px(d, 1, 0)[2], 100) << "a premultiplied byte above alpha is brought down";
  // Alpha outside 0 to 255 and a position outside the picture are refused with 0.
  EXPECT_EQ(d.SetPixel(0, 0, 0, 256), 0u);
  EXPECT_EQ(d.SetPixel(0, 0, 0, -1), 0u);
  EXPECT_EQ(d.SetPixel(2, 0, 0), 0u);
  // At alpha 0 the colour is lost, since premultiplying turns each colour byte into 0.
  d.SetPixel(0, 0, 0xFFFFFF, 0);
  EXPECT_EQ(Px(d, 0, 0)[2], 0);
}

TEST_F(PixelAccess, GetDIBbitsLayouts) {
  c32bppDIB d;
  qmtest::Ramp(d, 5, 2);
  PixelBuffer b;
  ASSERT_TRUE(d.GetDIBbits(b, true, true, false, true));
  // Five pixels of 3 bytes make 15, rounded up to a multiple of 4.
  EXPECT_EQ(b.rowBytes, 16);
  EXPECT_EQ(b.data[15], 0) << "padding";
  EXPECT_EQ(b.data[3 * 4 + 2], 4) << "bottom row first: pixel 4 of row y = 1";
  ASSERT_TRUE(d.GetDIBbits(b, false, false, false, false, false));
  EXPECT_EQ(b.rowBytes, 15);
  EXPECT_EQ(b.data[0], 0) << "RGB: red of (0, 0) first";
  // Byte 3 begins pixel 1, whose red is 1, so red comes first and no padding or alpha byte lies
  // between.
  EXPECT_EQ(b.data[3], 1);
  c32bppDIB wide;
  qmtest::Ramp(wide, 30, 1);
  ASSERT_TRUE(wide.GetDIBbits(b, true, true, true, true, true, 10));
  EXPECT_EQ(b.rowBytes, 80) << "20 columns";
  EXPECT_EQ(b.data[2], 10);
  // Columns run from 0 to 29, so a start at 30 leaves nothing to copy.
  EXPECT_FALSE(wide.GetDIBbits(b, true, true, true, true, true, 30));
  EXPECT_FALSE(wide.GetDIBbits(b, true, true, true, true, true, -1));
  EXPECT_EQ(b.rowBytes, 80) << "untouched on false";
  c32bppDIB t;
  t.InitializeDIB(1, 1);
  // A straight colour cannot be recovered by dividing by alpha 0, so zeros are expected in place
  // of the stored 9s.
  qmtest::Set(t, 0, 0, 9, 9, 9, 0);
  ASSERT_TRUE(t.GetDIBbits(b, true, true, true, true, true, 0, 0, 0, 0, false));
  EXPECT_EQ(b.data, (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(PixelAccess, WholeImageCopyEqualsPerPixelWay) {
  c32bppDIB d;
  qmtest::Ramp(d, 7, 3);
  PixelBuffer fast, slow;
  ASSERT_TRUE(d.GetDIBbits(fast));
  ASSERT_TRUE(d.GetDIBbits(slow, true, true, true, true, true, 0, 0, 7, 3, true));
  EXPECT_EQ(fast.data, slow.data);
  PixelBuffer part;
  // The rectangle covers rows 0 and 1 of three. Its own bottom row leads the buffer, not that of
  // the picture.
  ASSERT_TRUE(d.GetDIBbits(part, true, true, true, true, true, 0, 0, 7, 2));
  EXPECT_EQ(part.data[1], 1) << "bottom row of the rectangle is y = 1";
}

TEST_F(PixelAccess, SetDIBbits) {
  c32bppDIB d;
  d.InitializeDIB(100, 100);
  PixelBuffer b;
  // Ten rows of ten 4-byte pixels. One byte less, as tried below, is refused.
  b.data.assign(10 * 40, 0);
  for (size_t i = 3; i < b.data.size(); i += 4) b.data[i] = 255;
  b.data[0] = 7;
  EXPECT_TRUE(d.SetDIBbits(b, true, true, true, true, 5, 5, 10, 10));
  EXPECT_EQ(Px(d, 5, 14)[0], 7) << "first buffer row into the rectangle's bottom row";
  b.data.resize(10 * 40 - 1);
  EXPECT_FALSE(d.SetDIBbits(b, true, true, true, true, 5, 5, 10, 10));
  c32bppDIB opaque;
  opaque.InitializeDIB(2, 1);
  PixelBuffer rgb;
  // Two 3-byte pixels take 6 bytes, and the last two pad the row to 8.
  rgb.data = {1, 2, 3, 4, 5, 6, 0, 0};
  ASSERT_TRUE(opaque.SetDIBbits(rgb, true, false, true));
  EXPECT_EQ(opaque.Alpha(), 0);
  EXPECT_EQ(Px(opaque, 1, 0)[3], 255) << "alpha bytes all 0: made opaque";
}

TEST_F(PixelAccess, SetDIBbitsPremultipliesOnlyWhatItWrote) {
  // Pixels 0 and 1 are premultiplied already; straight pixels written into 2 and 3 are
  // premultiplied, the others keep their bytes.
  c32bppDIB d;
  d.InitializeDIB(4, 1);
  qmtest::Set(d, 0, 0, 50, 60, 70, 100);
  qmtest::Set(d, 1, 0, 0, 0, 0, 0);
  d.SetAlpha(2);
  PixelBuffer straight;
  straight.data = {200, 100, 50, 128, 255, 255, 255, 255};
  ASSERT_TRUE(d.SetDIBbits(straight, true, true, true, true, 2, 0, 2, 1));
  // Premultiplying this pixel a second time would turn 50, 60, 70 into 19, 23, 27.
  EXPECT_EQ((std::vector<uint8_t>(Px(d, 0, 0), Px(d, 0, 0) + 4)), (std::vector<uint8_t>{50, 60, 70, 100}));
  EXPECT_EQ((std::vector<uint8_t>(Px(d, 2, 0), Px(d, 2, 0) + 4)),
            (std::vector<uint8_t>{200 * 128 / 255, 100 * 128 / 255, 50 * 128 / 255, 128}));
  EXPECT_EQ(Px(d, 3, 0)[0], 255);
  EXPECT_EQ(d.Alpha(), 2);
}

TEST_F(PixelAccess, AlphaMask) {
  c32bppDIB d;
  d.InitializeDIB(3, 2);
  qmtest::Set(d, 2, 0, 0, 0, 0, 77);
  PixelBuffer m;
  ASSERT_TRUE(d.GetAlphaMask(m));
  EXPECT_EQ(m.rowBytes, 4);
  // A row of 3 mask bytes is padded to 4, so the second buffer row starts at offset 4.
  EXPECT_EQ(m.data[4 + 2], 77) << "bottom-up: the top row is buffer row 1";
  ASSERT_TRUE(d.GetAlphaMask(m, false, false, false));
  EXPECT_EQ(m.rowBytes, 3);
  EXPECT_EQ(m.data[2], 77);
}

TEST_F(PixelAccess, CopyImageToMakesCopiesAndMirrors) {
  c32bppDIB d;
  qmtest::Ramp(d, 6, 2);
  d.SetImageType(10);
  d.SetOriginalFormat({5, 6});
  std::unique_ptr<c32bppDIB> copy;
  // Sizes of 0 keep the size of the source.
  d.CopyImageTo(copy, 0, 0, true);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Width(), 6);
  EXPECT_EQ(copy->ImageType(), 10);
  EXPECT_EQ(std::memcmp(copy->BitsPointer(), d.BitsPointer(), 48), 0);
  std::vector<uint8_t> kept;
  EXPECT_TRUE(copy->GetOrginalFormat(kept));
  for (bool gdiplusOn : {true, false}) {
    d.SetGDIplusEnabled(gdiplusOn);
    std::unique_ptr<c32bppDIB> m;
    // The negative width asks for a mirror image: column 0 shows source column 5, and the rows
    // stay in place.
    d.CopyImageTo(m, -6, 0);
    ASSERT_TRUE(m);
    // The GDI+ way filters; the own way copies exactly.
    const int tolerance = gdiplusOn ? 1 : 0;
    EXPECT_NEAR(Px(*m, 0, 0)[2], 5, tolerance) << "mirrored left to right, GDI+ " << gdiplusOn;
    EXPECT_NEAR(Px(*m, 5, 1)[2], 0, tolerance);
    EXPECT_NEAR(Px(*m, 5, 1)[1], 1, tolerance);
  }
}

TEST_F(PixelAccess, CopyIntoAnExistingTargetReplacesItsPixels) {
  c32bppDIB d, target;
  d.InitializeDIB(2, 2);  // fully transparent
  target.InitializeDIB(4, 4);
  qmtest::FillAll(target, 9, 9, 9, 255);
  d.CopyImageTo(target, 4, 4);
  EXPECT_EQ(Px(target, 0, 0)[3], 0) << "a scaled copy does not blend over the old pixels";
  d.SetGDIplusEnabled(false);
  // The target is made opaque again so that the second copy is tested on its own.
  qmtest::FillAll(target, 9, 9, 9, 255);
  d.CopyImageTo(target, 4, 4);
  EXPECT_EQ(Px(target, 3, 3)[3], 0);
}

TEST_F(PixelAccess, RegionsInAllStyles) {
  c32bppDIB d;
  d.InitializeDIB(12, 3);
  // Column 3 gets alpha 1, the smallest value that still counts as inside.
  for (int x : {2, 3, 4, 7, 8, 9}) qmtest::Set(d, x, 1, 0, 0, 0, x == 3 ? 1 : 255);
  qmtest::Set(d, 11, 2, 0, 0, 0, 255);
  d.SetAlpha(2);
  const gdi::HRGN runs = d.CreateRegion(2);
  // Right and bottom edges are exclusive, so columns 2 to 4 of row 1 become 2, 1, 5, 2.
  const std::vector<gdi::RECT> expect = {{2, 1, 5, 2}, {7, 1, 10, 2}, {11, 2, 12, 3}};
  EXPECT_EQ(gdi::RegionRects(runs), expect) << "partly transparent pixels are inside; a run may end at Width";
  const gdi::HRGN rows = d.CreateRegion(1, 5, 0);
  // Style 1 spans each row from its first to its last visible pixel, gaps included: columns 2 to
  // 9, shifted by 5, give 7 to 15.
  EXPECT_EQ(gdi::RegionRects(rows), (std::vector<gdi::RECT>{{7, 1, 15, 2}, {16, 2, 17, 3}}));
  const gdi::HRGN box = d.CreateRegion(0);
  gdi::RECT b;
  gdi::GetRgnBox(box, &b);
  EXPECT_EQ(b, (gdi::RECT{2, 1, 12, 3}));
  EXPECT_EQ(d.CreateRegion(3), 0u);
  d.SetAlpha(0);
  const gdi::HRGN whole = d.CreateRegion(2);
  gdi::GetRgnBox(whole, &b);
  EXPECT_EQ(b, (gdi::RECT{0, 0, 12, 3})) << "no transparency: the whole rectangle";
  for (gdi::HRGN r : {runs, rows, box, whole}) gdi::DeleteObject(r);
  c32bppDIB clear;
  clear.InitializeDIB(3, 3);
  for (int s : {0, 1, 2}) EXPECT_EQ(clear.CreateRegion(s), 0u);
}

TEST_F(PixelAccess, LargeOutlinesFallBackToBatches) {
  c32bppDIB d;
  d.InitializeDIB(200, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; x += 2) qmtest::Set(d, x, y, 0, 0, 0, 255);  // 4000 runs
  d.SetAlpha(1);
  const gdi::HRGN all = d.CreateRegion(2);
  // The limit lies below the 4000 runs, so one region call cannot take them together. It is set
  // back to 0 before the checks, so a failed assertion does not leave it in force for later tests.
  gdi::SetMaxRegionRects(2001);
  const gdi::HRGN batched = d.CreateRegion(2);
  gdi::SetMaxRegionRects(0);
  ASSERT_NE(batched, 0u);
  // The exclusive-or of two regions is empty exactly when they cover the same pixels.
  EXPECT_TRUE((gdi::RegionOf(batched) ^ gdi::RegionOf(all)).isEmpty()) << "the same pixels";
  // The last filled column is 198, hence a width of 199.
  EXPECT_EQ(gdi::RegionOf(all).boundingRect(), QRect(0, 0, 199, 40));
  gdi::DeleteObject(all);
  gdi::DeleteObject(batched);
}

}  // namespace
}  // namespace imaging
