// The BMP codec's platform layer over the GDI and OLE picture layers. Drawing goes into a
// 32 bpp bottom-up DIB section laid over the host's own pixels, so the host needs no device
// context of its own and nothing is copied.

#include "codecs/bmp_parser.h"
#include "codecs/mod_parsers.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/handles.h"
#include "platform/ole/loader.h"

namespace codecs {
namespace {

// A drawing surface over the host's pixels, selected into a memory device context.
class HostSurface {
 public:
  // The positive biHeight makes the section bottom-up like the host's rows, so what is drawn lands
  // in the host's own pixels. The host and its pixels must outlive the surface.
  explicit HostSurface(Host& host, bool opaque = false) {
    gdi::BITMAPINFO info;
    info.bmiHeader.biWidth = host.Width();
    info.bmiHeader.biHeight = host.Height();
    info.bmiHeader.biBitCount = 32;
    screen_ = gdi::GetDC(0);
    dc_ = gdi::CreateCompatibleDC(screen_);
    bitmap_ = gdi::CreateDIBSectionOverBits(&info, host.BitsPointer(), opaque);
    // The object that was selected before is kept, because the destructor has to put it back.
    if (bitmap_ != 0) previous_ = gdi::SelectObject(dc_, bitmap_);
  }
  // The order matters: GDI does not delete a bitmap that is still selected into a device context,
  // so the earlier object goes back first. The pixels belong to the host and stay with it.
  ~HostSurface() {
    if (bitmap_ != 0) {
      gdi::SelectObject(dc_, previous_);
      gdi::DeleteObject(bitmap_);
    }
    if (dc_ != 0) gdi::DeleteDC(dc_);
    gdi::ReleaseDC(0, screen_);
  }
  bool ok() const { return bitmap_ != 0; }
  gdi::HDC dc() const { return dc_; }

 private:
  gdi::HDC screen_ = 0, dc_ = 0;
  gdi::HBITMAP bitmap_ = 0;
  gdi::HGDIOBJ previous_ = 0;
};

// Wraps a picture that must not be null, since the methods use it without a test; both places that
// create one check first.
class OlePicture : public StdPicture {
 public:
  explicit OlePicture(ole::PicturePtr picture) : picture_(std::move(picture)) {}
  int32_t Type() const override { return picture_->Type(); }
  int32_t Width() const override { return picture_->Width(); }
  int32_t Height() const override { return picture_->Height(); }
  uintptr_t Handle() const override { return picture_->Handle(); }
  bool Render(Host& target, int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t xSrc, int32_t ySrc, int32_t cxSrc,
              int32_t cySrc) override {
    // The surface lives for this one call, so its device context and section are released on
    // return, also when drawing fails.
    HostSurface surface(target);
    return surface.ok() && picture_->Render(surface.dc(), x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc);
  }
  // Bitmaps below 32 bits only: their transfer sets every fourth byte itself (a 32-bit one
  // keeps its own). The whole source over the whole host reaches every host pixel.
  bool RenderOpaque(Host& target) override {
    if (Type() != ole::PICTYPE_BITMAP) return false;
    gdi::BITMAP bm;
    // These tests come before the surface is made, so a refused picture leaves the host untouched
    // and the caller can still use Render.
    if (gdi::GetObject(Handle(), &bm) == 0 || bm.bmBitsPixel >= 32) return false;
    HostSurface surface(target, true);
    return surface.ok() &&
           picture_->Render(surface.dc(), 0, 0, target.Width(), target.Height(), 0, Height(), Width(), -Height());
  }

 private:
  ole::PicturePtr picture_;
};

class GdiLayer : public BmpPlatform {
 public:
  bool GetObjectA(uintptr_t bitmap, BitmapRecord& record) const override {
    gdi::BITMAP bm;
    // On failure the record keeps what it held, so callers must go by the result.
    if (gdi::GetObject(bitmap, &bm) == 0) return false;
    record = BitmapRecord{bm.bmType, bm.bmWidth, bm.bmHeight, bm.bmWidthBytes, static_cast<int16_t>(bm.bmPlanes),
                          static_cast<int16_t>(bm.bmBitsPixel), static_cast<const uint8_t*>(bm.bmBits)};
    return true;
  }
  int32_t GetDIBits32(uintptr_t bitmap, int32_t rows, Host& target) const override {
    gdi::BITMAPINFO info;
    // The target's own size and a positive height ask for bottom-up rows that fit the host's
    // memory, so the host must be initialised before this call.
    info.bmiHeader.biWidth = target.Width();
    info.bmiHeader.biHeight = target.Height();
    info.bmiHeader.biBitCount = 32;
    const gdi::HDC screen = gdi::GetDC(0);
    const int32_t copied = gdi::GetDIBits(screen, bitmap, 0, static_cast<uint32_t>(rows), target.BitsPointer(), &info,
                                          gdi::DIB_RGB_COLORS);
    gdi::ReleaseDC(0, screen);
    return copied;
  }
  bool BitBltToHost(uintptr_t bitmap, int32_t width, int32_t height, Host& target) const override {
    HostSurface surface(target);
    if (!surface.ok()) return false;
    // A blit needs a device context on both sides, so the bitmap gets a temporary one. GDI lets a
    // bitmap be selected into one context at a time, so it must not be selected elsewhere during
    // the call.
    const gdi::HDC source = gdi::CreateCompatibleDC(surface.dc());
    const gdi::HGDIOBJ previous = gdi::SelectObject(source, bitmap);
    const bool ok = gdi::BitBlt(surface.dc(), 0, 0, width, height, source, 0, 0, gdi::SRCCOPY);
    // The caller's bitmap is taken out before the context goes, which leaves it free for other
    // use; it is not deleted here.
    gdi::SelectObject(source, previous);
    gdi::DeleteDC(source);
    return ok;
  }
  std::unique_ptr<StdPicture> ArrayToStdPicture(const uint8_t* data, size_t size) const override {
    // The codecs:: prefix picks the free function; without it the name would find this method and
    // call itself.
    ole::PicturePtr picture = codecs::ArrayToStdPicture(data, size);
    if (!picture) return nullptr;
    return std::make_unique<OlePicture>(std::move(picture));
  }
  bool DecodeRunLengthOpaque(const uint8_t* data, size_t size,
                             const std::function<uint8_t*(int32_t, int32_t)>& bitsFor) const override {
    return ole::DecodeRunLengthBmpOpaque(data, size, bitsFor);
  }
};

}  // namespace

const BmpPlatform* GdiBmpPlatform() {
  // Built on the first call and kept until the program ends, so the pointer can be stored by
  // parsers without any ownership.
  static const GdiLayer platform;
  return &platform;
}

std::unique_ptr<StdPicture> WrapStdPicture(ole::PicturePtr picture) {
  // Null is passed on as null, which keeps OlePicture's rule that it holds a picture.
  if (!picture) return nullptr;
  return std::make_unique<OlePicture>(std::move(picture));
}

}  // namespace codecs
