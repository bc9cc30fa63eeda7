// Icon and cursor handles into the image object: colour icons with alpha, colour icons
// with an AND mask, and monochrome icons whose mask holds both halves.
#include <gtest/gtest.h>

#include "imaging/c32bppdib.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/handles.h"
#include "platform/gdi/icon.h"

namespace {

gdi::HBITMAP Colour32(int w, int h, uint8_t alpha) {
  std::vector<uint8_t> bits(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < bits.size(); i += 4) {
    bits[i] = 10;
    bits[i + 1] = 20;
    bits[i + 2] = 200;
    bits[i + 3] = alpha;
  }
  return gdi::CreateBitmap(w, h, 1, 32, bits.data());
}

// A 1-bit mask of w x rows, top-down, with the top-left pixel's bit set.
gdi::HBITMAP Mask(int w, int rows) {
  const int stride = ((w + 15) / 16) * 2;  // device-dependent 1-bit rows are word aligned
  std::vector<uint8_t> bits(static_cast<size_t>(stride) * rows, 0);
  bits[0] = 0x80;
  return gdi::CreateBitmap(w, rows, 1, 1, bits.data());
}

TEST(IconHandles, ColourIconsAndMasks) {
  for (uint8_t alpha : {uint8_t{0}, uint8_t{128}}) {
    gdi::ICONINFO info;
    info.fIcon = true;
    info.hbmColor = Colour32(4, 4, alpha);
    info.hbmMask = Mask(4, 4);
    const gdi::HICON icon = gdi::CreateIconIndirect(&info);
    gdi::DeleteObject(info.hbmColor);
    gdi::DeleteObject(info.hbmMask);
    ASSERT_NE(icon, 0u);
    imaging::c32bppDIB dib;
    ASSERT_TRUE(dib.LoadPicture_ByHandle(icon)) << int(alpha);
    ASSERT_EQ(dib.Width(), 4);
    const uint8_t* topLeft = dib.BitsPointer() + static_cast<size_t>(3) * dib.scanWidth();
    const uint8_t* other = dib.BitsPointer();
    if (alpha == 0) {  // no alpha bytes: the AND mask decides
      EXPECT_EQ(dib.ImageType(), codecs::imgIcon);
      EXPECT_EQ(topLeft[3], 0);
      EXPECT_EQ(other[3], 255);
      EXPECT_EQ(other[2], 200);
    } else {
      EXPECT_EQ(dib.ImageType(), codecs::imgIconARGB);
      EXPECT_EQ(other[3], 128);
      EXPECT_EQ(other[2], 200 * 128 / 255);
    }
    gdi::DestroyIcon(icon);
  }
  imaging::c32bppDIB dib;
  EXPECT_FALSE(dib.LoadPicture_ByHandle(0));
}

}  // namespace
