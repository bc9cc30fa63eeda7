#pragma once
// What the BMP codec needs of the platform's bitmaps and picture objects: describing and
// reading a bitmap handle, drawing one into a host, the OLE picture loader and the screen's
// twips per pixel. The imaging library installs the real layer (SetBmpPlatform); without
// one, only the codec's own 32 bpp paths work.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "codecs/host.h"
#include "platform/ole/picture.h"

namespace codecs {

// The 24-byte bitmap record of GetObjectA; bmBits is non-null only for a DIB section.
struct BitmapRecord {
  int32_t bmType = 0;
  int32_t bmWidth = 0;
  int32_t bmHeight = 0;
  int32_t bmWidthBytes = 0;
  int16_t bmPlanes = 0;
  int16_t bmBitsPixel = 0;
  const uint8_t* bmBits = nullptr;
};

// The OLE picture object (StdPicture): its kind (0 none, 1 bitmap, 2 metafile, 3 icon,
// 4 enhanced metafile), its size in HIMETRIC and its own drawing.
class StdPicture {
 public:
  virtual ~StdPicture() = default;
  virtual int32_t Type() const = 0;
  virtual int32_t Width() const = 0;   // HIMETRIC
  virtual int32_t Height() const = 0;  // HIMETRIC
  virtual uintptr_t Handle() const = 0;
  // Draws the picture into the host's pixels as GDI would: destination rectangle in
  // pixels, source rectangle in HIMETRIC (srcY at the bottom edge, srcHeight negative for
  // an upright picture). Pixels it touches get 0 in their fourth byte.
  virtual bool Render(Host& target, int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t xSrc, int32_t ySrc,
                      int32_t cxSrc, int32_t cySrc) = 0;
  // The whole picture over the whole host with 255 in the fourth byte of every pixel: what
  // Render to the host's rectangle followed by making every pixel opaque leaves, in one
  // pass. False, with nothing drawn, for a picture that cannot be drawn that way.
  virtual bool RenderOpaque(Host& /*target*/) { return false; }
};

// An OLE picture object seen as a StdPicture (null for null).
std::unique_ptr<StdPicture> WrapStdPicture(ole::PicturePtr picture);

class BmpPlatform {
 public:
  virtual ~BmpPlatform() = default;
  // GetObjectA for a bitmap handle; false when the handle describes no bitmap.
  virtual bool GetObjectA(uintptr_t bitmap, BitmapRecord& record) const = 0;
  // GetDIBits into 32 bpp bottom-up rows of the host's size; returns the rows copied.
  virtual int32_t GetDIBits32(uintptr_t bitmap, int32_t rows, Host& target) const = 0;
  // BitBlt (SRCCOPY) of width x height pixels from the bitmap's origin to the host's.
  virtual bool BitBltToHost(uintptr_t bitmap, int32_t width, int32_t height, Host& target) const = 0;
  // The OLE picture loader over a byte range; null when it decodes nothing.
  virtual std::unique_ptr<StdPicture> ArrayToStdPicture(const uint8_t* data, size_t size) const = 0;
  // A run-length BMP decoded straight into the memory `bitsFor(width, height)` gives (the
  // bottom-up rows of a 32-bit picture of the bitmap's size, not zeroed; null refuses):
  // the pixels the loader's bitmap draws when it is drawn opaque over such a picture. False
  // when the data are no such BMP that ArrayToStdPicture decodes, when `bitsFor` refused,
  // or (by default) when the platform has no such path.
  virtual bool DecodeRunLengthOpaque(const uint8_t* /*data*/, size_t /*size*/,
                                     const std::function<uint8_t*(int32_t, int32_t)>& /*bitsFor*/) const {
    return false;
  }
  // Twips per pixel of the screen (15 at 96 dpi).
  virtual double TwipsPerPixelX() const { return 15.0; }
  virtual double TwipsPerPixelY() const { return 15.0; }
};

// The layer over the GDI and OLE picture layers.
const BmpPlatform* GdiBmpPlatform();
// The layer in use: GdiBmpPlatform unless another was set (tests set fakes; null restores).
const BmpPlatform* GetBmpPlatform();
void SetBmpPlatform(const BmpPlatform* platform);

}  // namespace codecs
