// Render: normalises the request, then draws it by rotation, the system's alpha blend,
// the GDI+ bridge, or the own path (mirror, scale, blend).
#include <cmath>
#include <cstdlib>

#include "imaging/c32bppdib.h"
#include "imaging/c_gdiplus.h"
#include "imaging/system_version.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"

namespace imaging {
namespace {

// Makes the image's bitmap current in its own device context for one call and puts
// everything back on every way out.
class OwnDCSelection {
 public:
  // ownDC is a reference to the image's member, so a context made here is seen by the image's
  // other methods until the destructor takes it back.
  OwnDCSelection(gdi::HDC& ownDC, gdi::HGDIOBJ previousBitmap, gdi::HBITMAP bitmap) : ownDC_(ownDC) {
    // previous_ and created_ keep their defaults, so the destructor leaves the standing selection
    // untouched.
    if (ownDC_ && previousBitmap) return;  // already selected
    if (!ownDC_) {
      const gdi::HDC screen = gdi::GetDC(0);
      ownDC_ = gdi::CreateCompatibleDC(screen);
      gdi::ReleaseDC(0, screen);
      created_ = true;
    }
    previous_ = gdi::SelectObject(ownDC_, bitmap);
  }
  // The bitmap comes out before the context is deleted, so that it is free to be selected
  // elsewhere. Zeroing ownDC_ keeps the image from using a deleted handle.
  ~OwnDCSelection() {
    if (previous_) gdi::SelectObject(ownDC_, previous_);
    if (created_) {
      gdi::DeleteDC(ownDC_);
      ownDC_ = 0;
    }
  }
  gdi::HDC dc() const { return ownDC_; }

 private:
  gdi::HDC& ownDC_;
  gdi::HGDIOBJ previous_ = 0;
  bool created_ = false;
};

// Selects a host's bitmap into its device context for one call.
class HostDC {
 public:
  // With no host both ends do nothing and dc() stays 0, so callers then take destinationDC.
  explicit HostDC(c32bppDIB* host) : host_(host) {
    if (host_) dc_ = host_->LoadDIBinDC(true);
  }
  ~HostDC() {
    if (host_) host_->LoadDIBinDC(false);
  }
  gdi::HDC dc() const { return dc_; }

 private:
  c32bppDIB* host_;
  gdi::HDC dc_ = 0;
};

}  // namespace

// The request is first brought to one form, with a positive source size, mirroring as a negative
// destination size and a percent from 1 to 100, because the paths below rely on it.
bool c32bppDIB::Render(gdi::HDC destinationDC, int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight,
                       int32_t SrcX, int32_t SrcY, int32_t srcWidth, int32_t srcHeight, int32_t Opacity, bool,
                       bool SetHalfTone, c32bppDIB* destHostDIB, int32_t grayScale, float LightAdjustment,
                       float Angle, bool CenterOnDestXY) {
  // 1. Early outs.
  if (Opacity < 1) return handle_ != 0;
  if (!handle_) return false;
  if (!destinationDC && !destHostDIB) return false;
  // 2. Normalisation.
  if (destWidth == 0) destWidth = width_;
  if (destHeight == 0) destHeight = height_;
  if (SrcX < 0) SrcX = 0;
  if (SrcY < 0) SrcY = 0;
  // A negative source size mirrors by flipping the destination's sign, so two negatives cancel:
  // -50 onto -80 becomes 50 onto 80. The destination's default must be set earlier, or a zero
  // there would lose the sign.
  if (srcWidth == 0) srcWidth = width_;
  else if (srcWidth < 0) { srcWidth = -srcWidth; destWidth = -destWidth; }
  if (srcHeight == 0) srcHeight = height_;
  else if (srcHeight < 0) { srcHeight = -srcHeight; destHeight = -destHeight; }
  // With width_ 100, SrcX 80 and srcWidth 50, 20 columns remain, and the destination size is not
  // reduced with them. SrcX at or past the edge leaves zero or less, which the next test rejects.
  if (SrcX + int64_t{srcWidth} > width_) srcWidth = width_ - SrcX;
  if (SrcY + int64_t{srcHeight} > height_) srcHeight = height_ - SrcY;
  // A source rectangle outside the picture has nothing to draw.
  if (srcWidth < 1 || srcHeight < 1) return false;
  // 3. Rotation: a fractional angle, or a whole one that is not a multiple of 360.
  const double angle = static_cast<double>(Angle);
  // Infinite and NaN angles count as no rotation. 720 leaves remainder 0 and draws unrotated; 90
  // and 360.5 rotate.
  const bool rotated = std::isfinite(angle) && (angle != std::trunc(angle) || std::fmod(angle, 360.0) != 0);
  // 4. Opacity percent: 150 is 50, 101 is 1, 100 and 200 are 100.
  int32_t p = std::abs(Opacity) % 100;
  if (p == 0) p = 100;
  // 5.
  if (LightAdjustment > 100 || LightAdjustment < -100) LightAdjustment = 0;
  // 6. Centring and rotation.
  if (CenterOnDestXY && rotated) {
    return RenderRotatedOnTarget(destinationDC, Angle, destX - std::abs(destWidth) / 2, destY - std::abs(destHeight) / 2,
                                 destWidth, destHeight, SrcX, SrcY, srcWidth, srcHeight, p, destHostDIB, grayScale,
                                 LightAdjustment);
  }
  if (CenterOnDestXY) {
    // Magnitudes are halved, so a mirrored request centres like a plain one: destX 100 with
    // destWidth -41 gives 80.
    destX -= std::abs(destWidth) / 2;
    destY -= std::abs(destHeight) / 2;
  }
  if (rotated) {
    return RenderRotatedOnTarget(destinationDC, Angle, destX, destY, destWidth, destHeight, SrcX, SrcY, srcWidth,
                                 srcHeight, p, destHostDIB, grayScale, LightAdjustment);
  }
  // 7.
  const bool mirrored = destWidth < 0 || destHeight < 0;
  // Compared by magnitude, so mirroring alone is no stretch, and after clipping, so a shortened
  // source can be one.
  const bool stretched = std::abs(destWidth) != srcWidth || std::abs(destHeight) != srcHeight;
  // 8. Choice of path.
  const bool systemBlend = !keepGDIplusActive_ && !(gdiToken_ != 0 && isGDIplusEnabled()) && isAlphaBlendFriendly() &&
                           !mirrored && grayScale == -1 && LightAdjustment == 0 && (!stretched || !highQuality_);
  // The system blend cannot mirror, turn to grey or change light, so such requests go on to the
  // other paths, as does a stretch when high quality is set.
  if (systemBlend) {
    // 9. The system's alpha blend.
    OwnDCSelection own(ownDC_, previousBitmap_, handle_);
    HostDC host(destHostDIB);
    const gdi::HDC target = destHostDIB ? host.dc() : destinationDC;
    int32_t previousMode = 0;
    // previousMode stays 0 when the mode was not changed, and it is restored below only when it is
    // not 0.
    if (SetHalfTone && (capabilities_ & capNT)) previousMode = gdi::SetStretchBltMode(target, gdi::HALFTONE);
    gdi::BLENDFUNCTION bf;
    bf.BlendOp = gdi::AC_SRC_OVER;
    bf.BlendFlags = 0;
    // Percent to a byte, rounding down: 50 becomes 127 and 100 becomes 255.
    bf.SourceConstantAlpha = static_cast<uint8_t>(p * 255 / 100);
    // Per-pixel alpha expects premultiplied colour, which is how the image stores it.
    bf.AlphaFormat = alpha_ > 0 ? gdi::AC_SRC_ALPHA : 0;
    const bool ok = gdi::AlphaBlend(target, destX, destY, destWidth, destHeight, own.dc(), SrcX, SrcY, srcWidth,
                                    srcHeight, bf);
    if (previousMode) gdi::SetStretchBltMode(target, previousMode);
    return ok;
  }
  if (isGDIplusEnabled()) {
    // 12. The GDI+ bridge.
    std::unique_ptr<cGDIPlus> scratch;
    cGDIPlus* bridge = BridgeForCall(scratch, true);
    HostDC host(destHostDIB);
    const gdi::HDC target = destHostDIB ? host.dc() : destinationDC;
    // The bridge takes p as a percent, unlike BlendToTarget, which gets it scaled to 0 to 255.
    return bridge->RenderDIB(*this, target, 0, p, destX, destY, destWidth, destHeight, SrcX, SrcY, srcWidth, srcHeight,
                             highQuality_, grayScale, gdiToken_, LightAdjustment);
  }
  // 10. The own path.
  OwnDCSelection own(ownDC_, previousBitmap_, handle_);
  const int32_t o = p * 255 / 100;
  WorkArray a;
  // Without mirroring, a stays empty and is still passed on to the next step.
  if (mirrored) MirrorToArray(SrcX, SrcY, srcWidth, srcHeight, destWidth, destHeight, a, nullptr, LightAdjustment);
  if (stretched) {
    // Only what lands on the destination surface is resampled.
    int32_t visibleW = INT32_MAX, visibleH = INT32_MAX;
    // When neither a host nor a surface is found, both limits stay at INT32_MAX and cut nothing.
    if (destHostDIB) {
      visibleW = destHostDIB->Width();
      visibleH = destHostDIB->Height();
    } else if (const gdi::Surface* surface = gdi::SurfaceOfDC(destinationDC)) {
      visibleW = surface->width;
      visibleH = surface->height;
    }
    WorkArray b;
    if (!ScaleToArray(b, a, nullptr, SrcX, SrcY, srcWidth, srcHeight, destX, destY, destWidth, destHeight,
                      LightAdjustment, visibleW, visibleH))
      return false;
    // The scaler was given the signed position to leave out what falls off the surface, so the
    // blend starts at the edge: destX -30 becomes 0, while 12 stays.
    return BlendToTarget(destinationDC, b, SrcX, SrcY, destX > 0 ? destX : 0, destY > 0 ? destY : 0, destWidth,
                         destHeight, o, destHostDIB, grayScale, LightAdjustment);
  }
  return BlendToTarget(destinationDC, a, SrcX, SrcY, destX, destY, destWidth, destHeight, o, destHostDIB, grayScale,
                       LightAdjustment);
}

bool c32bppDIB::RenderRotatedOnTarget(gdi::HDC destinationDC, float Angle, int32_t x, int32_t y, int32_t destWidth,
                                      int32_t destHeight, int32_t SrcX, int32_t SrcY, int32_t srcWidth,
                                      int32_t srcHeight, int32_t percent, c32bppDIB* destHostDIB, int32_t grayScale,
                                      float LightAdjustment) {
  // 11. With a host, its own device context is the destination.
  HostDC host(destHostDIB);
  const gdi::HDC target = destHostDIB ? host.dc() : destinationDC;
  // The host stays selected until the rotation has returned, because its guard is destroyed only
  // after this call.
  return RenderRotated(target, Angle, x, y, destWidth, destHeight, SrcX, SrcY, srcWidth, srcHeight, percent,
                       destHostDIB, grayScale, LightAdjustment);
}

}  // namespace imaging
