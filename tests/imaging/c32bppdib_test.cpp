/*
 * Checks the life cycle of the 32-bit image object: creating, erasing, swapping and destroying its
 * bitmap, and selecting it into its own device context. Further tests pretend to run on older
 * Windows versions or without GDI+ or zlib, and check which features the object then offers. A
 * pretended version or missing GDI+ is set before the object is constructed, and the fixture
 * undoes both afterwards.
 */
#include "imaging/c32bppdib.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "codecs/mod_parsers.h"
#include "imaging/handle_check.h"
#include "imaging/system_version.h"
#include "platform/gdi/gdi.h"
#include "platform/dynlib/dynlib.h"
#include "platform/gdiplus/startup.h"

namespace imaging {
namespace {

class ImageObject : public qmtest::HandleCheckedTest {
 protected:
  // Clears the pretended version and the GDI+ switch before the base class finishes. The hidden
  // DLL names are not covered here, so a test that hides them must show them again itself.
  void TearDown() override {
    SetSystemVersionForTests(std::nullopt);
    gdiplus::SetAvailable(true);
    qmtest::HandleCheckedTest::TearDown();
  }
  static bool AllZero(const c32bppDIB& d) {
    const uint8_t* b = d.BitsPointer();
    // Covers every byte of the bitmap, since scanWidth is the row length in bytes.
    return std::all_of(b, b + d.scanWidth() * d.Height(), [](uint8_t v) { return v == 0; });
  }
};

TEST_F(ImageObject, StartsEmpty) {
  c32bppDIB d;
  EXPECT_EQ(d.Handle(), 0u);
  EXPECT_EQ(d.Width(), 0);
  EXPECT_EQ(d.Height(), 0);
  EXPECT_EQ(d.BitsPointer(), nullptr);
  // -1 stands for no image, while a fresh blank image has type 0.
  EXPECT_EQ(d.ImageType(), -1);
  EXPECT_EQ(d.Alpha(), 0);
  EXPECT_TRUE(d.isGDIplusEnabled());
  EXPECT_TRUE(d.HighQualityInterpolation());
}

// The image for a reader that fills it itself is the same but for its first bytes.
TEST_F(ImageObject, InitializeMakesBottomUpBlankImage) {
  for (bool toFill : {false, true}) {
    c32bppDIB d;
    // A negative height is taken by its size: -5 gives 5 rows, and the bitmap is still bottom-up.
    ASSERT_TRUE(toFill ? d.InitializeDIBToFill(10, -5) : d.InitializeDIB(10, -5));
    EXPECT_NE(d.Handle(), 0u);
    EXPECT_GT(d.Handle(), uintptr_t{0xFFFFFFFF}) << "handles are pointer-sized";
    EXPECT_EQ(d.Width(), 10);
    EXPECT_EQ(d.Height(), 5);
    // 10 pixels of 4 bytes each.
    EXPECT_EQ(d.scanWidth(), 40);
    EXPECT_EQ(d.ImageType(), 0);
    EXPECT_EQ(d.Alpha(), 1);
    // Blank content is required only from InitializeDIB. The fill variant may leave its first
    // bytes unset, as the reader overwrites them.
    EXPECT_TRUE(toFill || AllZero(d));
    EXPECT_TRUE(gdi::IsBottomUp(d.Handle()));
    gdi::BITMAP bm;
    ASSERT_TRUE(gdi::GetObject(d.Handle(), &bm));
    // The GDI bitmap and BitsPointer must share the same memory, so that drawing and direct pixel
    // access see one picture.
    EXPECT_EQ(bm.bmBits, d.BitsPointer());
    EXPECT_EQ(bm.bmBitsPixel, 32);
  }
}

TEST_F(ImageObject, RefusedSizesLeaveTheObjectEmpty) {
  // Unlike the height, a negative width is refused. 40000 by 40000 would need 6.4 billion bytes,
  // more than 32 bits can count, and INT32_MIN has no positive counterpart.
  const std::pair<int32_t, int32_t> sizes[] = {{-1, 5}, {5, 0}, {0, 5}, {40000, 40000}, {5, INT32_MIN}};
  for (bool toFill : {false, true})
    for (auto [w, h] : sizes) {
      c32bppDIB d;
      // The object starts with an image, so the checks show that a refused call also drops the old
      // one.
      ASSERT_TRUE(d.InitializeDIB(3, 3));
      EXPECT_FALSE(toFill ? d.InitializeDIBToFill(w, h) : d.InitializeDIB(w, h)) << w << " x " << h;
      EXPECT_EQ(d.Handle(), 0u);
      EXPECT_EQ(d.Width(), 0);
      EXPECT_EQ(d.ImageType(), -1);
    }
}

TEST_F(ImageObject, EraseClearsPixelsOnlyWhenThereIsAnImage) {
  c32bppDIB d;
  d.EraseDIB();
  EXPECT_EQ(d.ImageType(), -1);
  ASSERT_TRUE(d.InitializeDIB(2, 2));
  // Pixels, type and alpha kind are all changed first. Otherwise the checks after EraseDIB would
  // pass even if it did nothing.
  d.BitsPointer()[5] = 7;
  d.SetImageType(10);
  d.SetAlpha(2);
  d.EraseDIB();
  EXPECT_TRUE(AllZero(d));
  EXPECT_EQ(d.ImageType(), 0);
  EXPECT_EQ(d.Alpha(), 1);
}

TEST_F(ImageObject, LoadDIBinDCSelectsOnceAndFollowsManageOwnDC) {
  c32bppDIB d;
  EXPECT_EQ(d.LoadDIBinDC(true), 0u) << "no image, no DC";
  ASSERT_TRUE(d.InitializeDIB(4, 4));
  // Counted with the bitmap already made, so only the device context can change the number.
  const int before = gdi::LiveHandles();
  const gdi::HDC dc = d.LoadDIBinDC(true);
  ASSERT_NE(dc, 0u);
  // A second request returns the same context and does not create another.
  EXPECT_EQ(d.LoadDIBinDC(true), dc);
  EXPECT_EQ(gdi::GetCurrentObject(dc, gdi::OBJ_BITMAP), d.Handle());
  // Without ManageOwnDC, deselecting also deletes the context, which brings the handle count back.
  EXPECT_EQ(d.LoadDIBinDC(false), 0u);
  EXPECT_EQ(d.ownDC(), 0u);
  EXPECT_EQ(gdi::LiveHandles(), before);

  d.SetManageOwnDC(true);
  const gdi::HDC kept = d.LoadDIBinDC(true);
  d.LoadDIBinDC(false);
  EXPECT_EQ(d.ownDC(), kept) << "a managed DC survives";
  // The context lives on, but the bitmap must have left it.
  EXPECT_NE(gdi::GetCurrentObject(kept, gdi::OBJ_BITMAP), d.Handle());
  d.DestroyDIB();
  EXPECT_EQ(d.ownDC(), 0u) << "DestroyDIB deletes the DC whatever ManageOwnDC says";
  EXPECT_TRUE(d.ManageOwnDC());
}

TEST_F(ImageObject, ManageOwnDCFalseDeletesASelectedDC) {
  c32bppDIB d;
  ASSERT_TRUE(d.InitializeDIB(2, 2));
  d.SetManageOwnDC(true);
  // Switching management on creates the context at once, before anything is selected.
  EXPECT_NE(d.ownDC(), 0u);
  d.LoadDIBinDC(true);
  // The bitmap is still selected here, so switching off has to release it as well as delete the
  // context.
  d.SetManageOwnDC(false);
  EXPECT_EQ(d.ownDC(), 0u);
  EXPECT_FALSE(d.isSelectedInOwnDC());
}

// A swap exchanges the handle itself along with size, type, alpha kind and the kept source bytes.
// No pixels are copied, so the partner shows the same handle value.
TEST_F(ImageObject, SwapWithEmptyPartnerMovesTheImage) {
  c32bppDIB a, b;
  ASSERT_TRUE(a.InitializeDIB(7, 3));
  a.SetImageType(10);
  a.SetAlpha(2);
  a.SetOriginalFormat({1, 2, 3});
  const uintptr_t handle = a.Handle();
  a.SwapDIBs(&b);
  EXPECT_EQ(a.Handle(), 0u);
  EXPECT_EQ(a.Width(), 0);
  EXPECT_EQ(a.ImageType(), -1);
  EXPECT_EQ(b.Handle(), handle);
  EXPECT_EQ(b.Width(), 7);
  EXPECT_EQ(b.Height(), 3);
  EXPECT_EQ(b.ImageType(), 10);
  EXPECT_EQ(b.Alpha(), 2);
  std::vector<uint8_t> kept;
  EXPECT_TRUE(b.GetOrginalFormat(kept));
  EXPECT_EQ(kept, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(a.GetOrginalFormat(kept));
  // A failed request also empties the caller's vector, so old bytes cannot pass for a result.
  EXPECT_TRUE(kept.empty());
  // A null partner is accepted and must not crash.
  a.SwapDIBs(nullptr);
}

TEST_F(ImageObject, SwapReselectsIntoAnExistingOwnDC) {
  c32bppDIB a, b;
  ASSERT_TRUE(a.InitializeDIB(2, 2));
  ASSERT_TRUE(b.InitializeDIB(3, 3));
  // Only a has a context. After the swap that context must hold the bitmap a has just received,
  // not the one it gave away.
  const gdi::HDC dcA = a.LoadDIBinDC(true);
  a.SwapDIBs(&b);
  EXPECT_EQ(a.Width(), 3);
  EXPECT_EQ(gdi::GetCurrentObject(a.ownDC(), gdi::OBJ_BITMAP), a.Handle());
  (void)dcA;
}

TEST_F(ImageObject, DestroyDropsTheKeptSourceBytesButKeepsSettings) {
  c32bppDIB d;
  d.SetManageOwnDC(true);
  d.SetHighQualityInterpolation(false);
  d.SetTag(std::string("mine"));
  ASSERT_TRUE(d.InitializeDIB(1, 1));
  d.SetOriginalFormat({9});
  d.DestroyDIB();
  std::vector<uint8_t> kept;
  EXPECT_FALSE(d.GetOrginalFormat(kept));
  EXPECT_TRUE(d.ManageOwnDC());
  EXPECT_FALSE(d.HighQualityInterpolation());
  EXPECT_EQ(std::any_cast<std::string>(d.Tag()), "mine");
}

// Plays the part of a codec, which knows the image only as a Host and writes through a mapped
// view.
TEST_F(ImageObject, HostProtocolFillsThroughTheView) {
  c32bppDIB d;
  codecs::Host& host = d;
  ASSERT_TRUE(host.InitializeDIB(2, 1));
  codecs::ByteView2D view = codecs::MapDIBToArray(host);
  ASSERT_TRUE(view.attached());
  // The view counts columns in bytes: 2 pixels of 4 bytes.
  EXPECT_EQ(view.columns, 8);
  // Straight white at alpha 128 then an opaque pixel.
  const uint8_t px[8] = {255, 255, 255, 128, 10, 20, 30, 255};
  std::copy(px, px + 8, view.row(0));
  int32_t kind = 0, type = 0;
  codecs::ValidateAlphaChannel(view, true, kind, type);
  // The validation only reports the alpha kind and type, so the caller has to store them in the
  // image.
  host.SetAlpha(kind);
  host.SetImageType(type);
  EXPECT_EQ(d.ImageType(), 6);
  EXPECT_EQ(d.Alpha(), 2);
  // The validation also premultiplies: 255 * 128 / 255 = 128.
  EXPECT_EQ(d.BitsPointer()[0], 128);
}

// Pairs a pretended Windows version with the capability bits it must give.
struct CapabilityRow {
  SystemVersion version;
  uint32_t expected;  // before the GDI+ probe
};

TEST_F(ImageObject, CapabilitiesFollowTheVersionRecord) {
  const CapabilityRow rows[] = {
      {{1, 4, 0, 0}, 0x20},  // Windows 95
      {{1, 4, 10, 0}, 0x10}, // Windows 98
      {{2, 4, 0, 5}, 0x60},  // NT 4 SP5
      {{2, 4, 0, 6}, 0x40},  // NT 4 SP6
      {{2, 5, 0, 0}, 0x49},  // 2000 and later
  };
  for (const auto& row : rows) {
    EXPECT_EQ(CapabilitiesFor(row.version), row.expected);
    SetSystemVersionForTests(row.version);
    c32bppDIB d;
    // Bit 0x20 rules GDI+ out. Without it the probe adds 2: Windows 98 goes from 0x10 to 0x12,
    // while Windows 95 stays at 0x20.
    const uint32_t gdiplusBit = (row.expected & 0x20) ? 0 : 2;
    EXPECT_EQ(d.capabilities(), row.expected | gdiplusBit) << row.version.platformId << "." << row.version.minor;
    EXPECT_EQ(d.HighQualityInterpolation(), gdiplusBit != 0);
  }
}

TEST_F(ImageObject, NoGDIplusSystemRefusesGDIplusAndKeepActive) {
  SetSystemVersionForTests(SystemVersion{1, 4, 0, 0});
  c32bppDIB d;
  // The setter reports nothing. The request is dropped, and only the getter shows it.
  d.SetGDIplusEnabled(true);
  EXPECT_FALSE(d.isGDIplusEnabled());
  d.SetKeepGDIplusActive(true);
  EXPECT_FALSE(d.KeepGDIplusActive());
}

TEST_F(ImageObject, AlphaBlendNeedsNT5OrWindows98) {
  // This version does allow GDI+, so alpha blending is refused on its own grounds.
  SetSystemVersionForTests(SystemVersion{2, 4, 0, 6});
  c32bppDIB nt4;
  nt4.SetAlphaBlendFriendly(true);
  EXPECT_FALSE(nt4.isAlphaBlendFriendly());
  SetSystemVersionForTests(SystemVersion{1, 4, 10, 0});
  c32bppDIB w98;
  w98.SetAlphaBlendFriendly(true);
  EXPECT_TRUE(w98.isAlphaBlendFriendly());
  w98.SetAlphaBlendFriendly(false);
  EXPECT_FALSE(w98.isAlphaBlendFriendly());
}

TEST_F(ImageObject, GDIplusSwitchOffMakesItUnavailable) {
  gdiplus::SetAvailable(false);
  c32bppDIB d;
  EXPECT_FALSE(d.isGDIplusEnabled());
  EXPECT_FALSE(d.HighQualityInterpolation());
  gdiplus::SetAvailable(true);
  // GDI+ coming back does not switch an existing object on by itself; it has to be enabled again.
  d.SetGDIplusEnabled(true);
  EXPECT_TRUE(d.isGDIplusEnabled());
  EXPECT_EQ(gdiplus::OpenSessions(), 0) << "the probe ends its session";
}

TEST_F(ImageObject, CallerOwnedSessionTokens) {
  c32bppDIB d;
  const int open = gdiplus::OpenSessions();
  const gdiplus::Token token = d.CreateGDIplusToken();
  ASSERT_NE(token, 0u);
  EXPECT_EQ(gdiplus::OpenSessions(), open + 1);
  d.SetGdiToken(token);
  EXPECT_EQ(d.gdiToken(), token);
  // The object must let go of the token before its session ends.
  d.SetGdiToken(0);
  // The result is false even though the session does close, so callers cannot read it as a success
  // flag.
  EXPECT_FALSE(d.DestroyGDIplusToken(token));
  EXPECT_EQ(gdiplus::OpenSessions(), open);
  EXPECT_FALSE(d.DestroyGDIplusToken(0));
}

TEST_F(ImageObject, ZlibIsFoundUnlessHidden) {
  c32bppDIB d;
  EXPECT_TRUE(d.isZlibEnabled());
  // The same object is asked after each change, so the lookup must not rely on an earlier answer.
  dynlib::SetHidden("zlib1.dll", true);
  EXPECT_TRUE(d.isZlibEnabled()) << "falls back to zlib.dll";
  dynlib::SetHidden("zlib.dll", true);
  EXPECT_FALSE(d.isZlibEnabled());
  dynlib::SetHidden("zlib1.dll", false);
  dynlib::SetHidden("zlib.dll", false);
}

}  // namespace
}  // namespace imaging
