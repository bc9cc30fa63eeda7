/*
 * Drives the cGDIPlus bridge between c32bppDIB pictures and GDI+: saving to PNG and JPEG, loading,
 * session handling, encoder lookup and drawing into a device context. Pictures come from Fill or
 * hand-set bytes, pass through the bridge, and are compared as decoded pixels or as the bytes of a
 * target DIB. DIB rows are stored bottom-up while the decoded images run from the top, so Px turns
 * the row number round. A bridge opens its own GDI+ session when it needs one and gets no token,
 * and that session has to end before TearDown counts the open ones.
 */
#include "imaging/c_gdiplus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "imaging/c32bppdib.h"
#include "imaging/handle_check.h"
#include "imaging/outside_decoders.h"
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/image.h"
#include "support/test_env.h"

namespace imaging {
namespace {

class Bridge : public qmtest::HandleCheckedTest {
 protected:
  // Availability is global state that a test may switch off, so it is restored here for the next
  // one. The test's local bridges are already destroyed at this point, so a session still open was
  // leaked.
  void TearDown() override {
    gdiplus::SetAvailable(true);
    EXPECT_EQ(gdiplus::OpenSessions(), 0);
    qmtest::HandleCheckedTest::TearDown();
  }
  // A w x h picture: gradient colours, alpha pattern; pixel (x, y) from the top.
  static void Fill(c32bppDIB& d, int32_t w, int32_t h, bool transparent) {
    ASSERT_TRUE(d.InitializeDIB(w, h));
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        // Row y from the top is stored at h - 1 - y; 32-bit rows have no padding, so w * 4 bytes
        // make a row.
        uint8_t* p = d.BitsPointer() + (static_cast<size_t>(h - 1 - y) * w + x) * 4;
        // With transparent set, the left half gets alpha 0 and, through the multiplication by a,
        // zero colour too. For w = 32, columns 0 to 15 are clear and column 16 has blue 16 * 255 /
        // 32 = 127.
        const uint8_t a = transparent && x < w / 2 ? 0 : 255;
        p[0] = static_cast<uint8_t>(x * 255 / w * a / 255);
        p[1] = static_cast<uint8_t>(y * 255 / h * a / 255);
        p[2] = static_cast<uint8_t>(128 * a / 255);
        p[3] = a;
      }
    d.SetAlpha(transparent ? 1 : 0);
  }
  static const uint8_t* Px(const c32bppDIB& d, int32_t x, int32_t y) {
    return d.BitsPointer() + (static_cast<size_t>(d.Height() - 1 - y) * d.Width() + x) * 4;
  }
};

TEST_F(Bridge, PngSavedByTheLayerDecodesToTheSamePixels) {
  c32bppDIB d;
  Fill(d, 13, 7, false);
  // One partly transparent pixel, premultiplied exactly.
  uint8_t* p = const_cast<uint8_t*>(Px(d, 3, 2));
  // Straight red 255 at alpha 51 premultiplies to 255 * 51 / 255 = 51, so undoing it on save loses
  // nothing.
  p[0] = 0; p[1] = 0; p[2] = 51; p[3] = 51;
  cGDIPlus bridge;
  std::vector<uint8_t> png;
  ASSERT_TRUE(bridge.SaveToPNG("", png, d, 0));
  uint32_t w = 0, h = 0;
  const auto rgba = qmtest::DecodePngRGBA(png, w, h);
  ASSERT_EQ(w, 13u);
  ASSERT_EQ(h, 7u);
  for (int32_t y = 0; y < 7; ++y)
    for (int32_t x = 0; x < 13; ++x) {
      const uint8_t* s = Px(d, x, y);
      const uint8_t* o = &rgba[(static_cast<size_t>(y) * 13 + x) * 4];
      ASSERT_EQ(o[3], s[3]) << x << "," << y;
      // PNG stores straight colour, so the bytes can be compared directly only where alpha is 255.
      // The decoder gives R, G, B, hence the swapped indexes.
      if (s[3] == 255) {
        ASSERT_EQ(o[0], s[2]);
        ASSERT_EQ(o[1], s[1]);
        ASSERT_EQ(o[2], s[0]);
      }
    }
  EXPECT_EQ(rgba[(2 * 13 + 3) * 4], 255) << "straight red of the half-transparent pixel";
  EXPECT_EQ(bridge.rotateFlip(), 6);
}

TEST_F(Bridge, JpegQualityIsLimitedAndTransparencyFlattened) {
  c32bppDIB d;
  Fill(d, 32, 16, true);
  // Flattening onto the background must not write into the caller's picture; this copy proves it.
  std::vector<uint8_t> before(d.BitsPointer(), d.BitsPointer() + d.scanWidth() * d.Height());
  cGDIPlus bridge;
  std::vector<uint8_t> jpg;
  ASSERT_TRUE(bridge.SaveToJPG("", jpg, d, 10, 0xFFFFFF, 0));
  // Quality 10 is raised to the lower limit of 30; below, 150 is cut to 100.
  EXPECT_EQ(gdiplus::LastJpegQuality(), 30);
  EXPECT_EQ(std::memcmp(before.data(), d.BitsPointer(), before.size()), 0) << "the image is unchanged";
  EXPECT_FALSE(bridge.hasCachedBitmap()) << "the flattened copy is gone again";
  uint32_t w = 0, h = 0;
  const auto rgb = qmtest::DecodeJpegRGB(jpg, w, h);
  ASSERT_EQ(w, 32u);
  // Column 2 of 32 lies in the transparent half. JPEG is lossy, so near-white is accepted.
  EXPECT_GT(rgb[(8 * 32 + 2) * 3], 240) << "white where the image was transparent";
  ASSERT_TRUE(bridge.SaveToJPG("", jpg, d, 150, 0, 0));
  EXPECT_EQ(gdiplus::LastJpegQuality(), 100);
}

TEST_F(Bridge, JpegOfAnOpaqueImageStaysCloseToTheSource) {
  c32bppDIB d;
  Fill(d, 64, 48, false);
  cGDIPlus bridge;
  std::vector<uint8_t> jpg;
  ASSERT_TRUE(bridge.SaveToJPG("", jpg, d, 90, 0, 0));
  uint32_t w = 0, h = 0;
  const auto rgb = qmtest::DecodeJpegRGB(jpg, w, h);
  std::vector<uint8_t> expect;
  for (int32_t y = 0; y < 48; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      const uint8_t* s = Px(d, x, y);
      expect.insert(expect.end(), {s[2], s[1], s[0]});
    }
  EXPECT_GT(qmtest::Psnr(rgb, expect), 35.0);
}

TEST_F(Bridge, NoImageNoSession) {
  c32bppDIB d;
  cGDIPlus bridge;
  std::vector<uint8_t> out;
  EXPECT_FALSE(bridge.SaveToPNG("", out, d, 0));
  EXPECT_FALSE(bridge.SaveToJPG("", out, d));
  // An uninitialised picture is turned away before a session is opened, so the bridge holds no
  // token.
  EXPECT_EQ(bridge.ownToken(), 0u);
}

TEST_F(Bridge, LoadsAJpegFileAsType10AndRefusesTga) {
  c32bppDIB src;
  Fill(src, 20, 10, false);
  const std::string path = (qmtest::MakeTempDir("bridge") / "a.jpg").string();
  {
    cGDIPlus saver;
    std::vector<uint8_t> unused;
    ASSERT_TRUE(saver.SaveToJPG(path, unused, src, 95, 0, 0));
  }
  c32bppDIB d;
  cGDIPlus bridge;
  ASSERT_TRUE(bridge.LoadImageToDIB(path, {}, d, 0));
  EXPECT_EQ(d.ImageType(), 10);
  EXPECT_EQ(d.Alpha(), 0);
  EXPECT_EQ(d.Width(), 20);
  // The source has blue 19 * 255 / 20 = 242 here and 0 at the left edge, so a mirrored load would
  // miss the tolerance. The next check does the same for rows: green is 229 at the bottom and 0 at
  // the top.
  EXPECT_NEAR(Px(d, 19, 0)[0], Px(src, 19, 0)[0], 24) << "upright, not flipped";
  EXPECT_NEAR(Px(d, 0, 9)[1], Px(src, 0, 9)[1], 24);
  const std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 1, 2, 3};
  c32bppDIB t;
  EXPECT_FALSE(bridge.LoadImageToDIB("", tga, t, 0));
  // A refused format leaves the picture without a bitmap.
  EXPECT_EQ(t.Handle(), 0u);
}

TEST_F(Bridge, PngRoundTripThroughLoadKeepsAlpha) {
  c32bppDIB src;
  Fill(src, 9, 5, true);
  cGDIPlus bridge;
  std::vector<uint8_t> png;
  ASSERT_TRUE(bridge.SaveToPNG("", png, src, 0));
  c32bppDIB d;
  ASSERT_TRUE(bridge.LoadImageToDIB("", png, d, 0));
  EXPECT_EQ(d.Alpha(), 1);
  // Alpha is only 0 or 255 in this picture, so converting to straight colour and back is lossless
  // and the bytes can match exactly.
  EXPECT_EQ(std::memcmp(d.BitsPointer(), src.BitsPointer(), src.scanWidth() * 5), 0);
}

TEST_F(Bridge, SwitchOffMakesTheProbeFail) {
  gdiplus::SetAvailable(false);
  cGDIPlus bridge;
  gdiplus::Token t = 0;
  EXPECT_FALSE(bridge.isGDIplusOk(t));
  c32bppDIB d;
  EXPECT_FALSE(d.isGDIplusEnabled());
  Fill(d, 2, 2, false);
  std::vector<uint8_t> out;
  EXPECT_FALSE(bridge.SaveToPNG("", out, d, 0));
}

TEST_F(Bridge, OwnSessionAnswersTheProbeAndEndsWithTheBridge) {
  c32bppDIB d;
  Fill(d, 2, 2, false);
  {
    cGDIPlus bridge;
    std::vector<uint8_t> out;
    ASSERT_TRUE(bridge.SaveToPNG("", out, d, 0));
    EXPECT_NE(bridge.ownToken(), 0u);
    // 7 is a marker: the open session answers the probe, and the caller's variable must not be
    // overwritten.
    gdiplus::Token t = 7;
    EXPECT_TRUE(bridge.isGDIplusOk(t, false));
    EXPECT_EQ(t, 7u) << "untouched";
    EXPECT_EQ(gdiplus::OpenSessions(), 1);
  }
  // A caller's token is used instead of an own session.
  c32bppDIB owner;
  const gdiplus::Token token = owner.CreateGDIplusToken();
  cGDIPlus bridge;
  std::vector<uint8_t> out;
  EXPECT_TRUE(bridge.SaveToPNG("", out, d, token));
  EXPECT_EQ(bridge.ownToken(), 0u);
  // The bridge does not own a token passed in, so its creator has to end that session, or TearDown
  // would count it.
  owner.DestroyGDIplusToken(token);
}

TEST_F(Bridge, EncoderLookupIgnoresCase) {
  cGDIPlus bridge;
  gdiplus::CLSID id;
  // The result is the encoder's index, or -1 when the type is not found.
  EXPECT_EQ(bridge.GetEncoderClsid("IMAGE/PNG", id), 0);
  EXPECT_EQ(bridge.GetEncoderClsid("image/jpeg", id), 1);
  EXPECT_EQ(bridge.GetEncoderClsid("image/gif", id), -1);
}

TEST_F(Bridge, RotateFlipSequenceEqualsASingleFlip) {
  c32bppDIB d;
  Fill(d, 2, 2, false);
  cGDIPlus bridge;
  std::vector<uint8_t> out;
  bridge.SaveToPNG("", out, d, 0);  // builds the cached bitmap, orientation 6
  bridge.SetRotateFlip(2);
  bridge.SetRotateFlip(6);
  EXPECT_EQ(bridge.rotateFlip(), 6);
}

// Draws the host into a fresh 32-bit DIB through RenderDIB; returns the target's bytes.
std::vector<uint8_t> RenderInto(c32bppDIB& host, int32_t w, int32_t h, float angle, int32_t opacity, int32_t dx,
                                int32_t dy, int32_t dw, int32_t dh, int32_t gray) {
  // The picture is drawn onto this separate target through its device context, so the host's
  // pixels are only read.
  c32bppDIB target;
  target.InitializeDIB(w, h);
  const gdi::HDC dc = target.LoadDIBinDC(true);
  cGDIPlus bridge;
  EXPECT_TRUE(bridge.RenderDIB(host, dc, angle, opacity, dx, dy, dw, dh, 0, 0, host.Width(), host.Height(), false,
                               gray, 0, 0));
  target.LoadDIBinDC(false);
  // The bytes keep memory order, bottom row first, so callers index by memory row.
  return std::vector<uint8_t>(target.BitsPointer(), target.BitsPointer() + target.scanWidth() * h);
}

TEST_F(Bridge, RenderMirrorsGreysAndSkipsZeroOpacity) {
  c32bppDIB d;
  ASSERT_TRUE(d.InitializeDIB(2, 1));
  const uint8_t px[8] = {50, 100, 200, 255, 0, 0, 0, 255};  // left (R200 G100 B50), right black
  std::memcpy(d.BitsPointer(), px, 8);
  d.SetAlpha(0);
  auto plain = RenderInto(d, 2, 1, 0, 100, 0, 0, 2, 1, -1);
  EXPECT_EQ(plain[2], 200);
  auto mirrored = RenderInto(d, 2, 1, 0, 100, 0, 0, -2, 1, -1);
  // Byte 6 is the red of the second pixel (4 + 2), where the left pixel lands.
  EXPECT_EQ(mirrored[6], 200) << "negative width mirrors left to right";
  auto grey = RenderInto(d, 2, 1, 0, 100, 0, 0, 2, 1, 0);
  // 200 x 0.299 + 100 x 0.587 + 50 x 0.114 = 124.2; a last argument of -1 means no greyscale.
  EXPECT_NEAR(grey[0], 124, 1);
  EXPECT_NEAR(grey[2], 124, 1);
  cGDIPlus bridge;
  // Device context 0 is accepted because the call returns before drawing, which also leaves the
  // bridge without a session.
  EXPECT_TRUE(bridge.RenderDIB(d, 0, 0, 0, 0, 0, 2, 1, 0, 0, 2, 1, false, -1, 0, 0)) << "opacity 0: nothing to do";
  EXPECT_EQ(bridge.ownToken(), 0u);
}

TEST_F(Bridge, HighQualityAtTheSameSizeCopiesExactly) {
  c32bppDIB d;
  Fill(d, 6, 5, false);
  for (int32_t y = 0; y < 5; ++y)  // rows must differ in every channel that a shift could blend
    for (int32_t x = 0; x < 6; ++x) const_cast<uint8_t*>(Px(d, x, y))[2] = static_cast<uint8_t>(10 * x + y + 1);
  const std::vector<uint8_t> source(d.BitsPointer(), d.BitsPointer() + d.scanWidth() * d.Height());
  for (const bool highQuality : {false, true}) {
    c32bppDIB target;
    // The 6 x 5 picture drawn at (1, 2) just fits: it ends at column 7 of 8 and row 7 of 7.
    ASSERT_TRUE(target.InitializeDIB(8, 7));
    const gdi::HDC dc = target.LoadDIBinDC(true);
    cGDIPlus bridge;
    ASSERT_TRUE(bridge.RenderDIB(d, dc, 0, 100, 1, 2, 6, 5, 0, 0, 6, 5, highQuality, -1, 0, 0));
    target.LoadDIBinDC(false);
    for (int32_t y = 0; y < 5; ++y)
      for (int32_t x = 0; x < 6; ++x)
        EXPECT_EQ(std::memcmp(Px(target, x + 1, y + 2), Px(d, x, y), 4), 0)
            << (highQuality ? "high quality " : "nearest ") << x << "," << y;
  }
  EXPECT_EQ(std::vector<uint8_t>(d.BitsPointer(), d.BitsPointer() + d.scanWidth() * d.Height()), source);
}

TEST_F(Bridge, RenderRotatesAboutTheDestinationCentre) {
  c32bppDIB d;
  ASSERT_TRUE(d.InitializeDIB(4, 4));
  // Only pixel (0, 1) from the top is opaque red (memory row 2).
  uint8_t* p = d.BitsPointer() + (2 * 4 + 0) * 4;
  p[2] = 255; p[3] = 255;
  d.SetAlpha(1);
  auto out = RenderInto(d, 4, 4, 90, 100, 0, 0, 4, 4, -1);
  // Turned 90 degrees clockwise about (2, 2): it lands on (2, 0), memory row 3.
  EXPECT_GT(out[(3 * 4 + 2) * 4 + 2], 200);
  EXPECT_EQ(out[(2 * 4 + 0) * 4 + 3], 0);
}

}  // namespace
}  // namespace imaging
