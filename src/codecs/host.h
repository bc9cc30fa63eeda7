#pragma once
// The host protocol: every reader fills, and every writer reads, an image object through
// this interface. The image object of the imaging library implements it; the codecs know
// nothing else of it, so they are built and tested on bytes alone.
#include <cstdint>

namespace codecs {

// Kind of the loaded image (ImageType).
enum ImageTypeCode : int32_t {
  imgNone = -1,
  imgBlank = 0,
  imgBitmap = 1,        // standard bitmap or JPEG, no alpha
  imgWMF = 2,
  imgIcon = 3,
  imgEMF = 4,
  imgCursor = 5,
  imgBmpARGB = 6,       // 32 bpp bitmap with straight alpha, as read
  imgBmpPARGB = 7,      // 32 bpp bitmap with premultiplied alpha, as read
  imgIconARGB = 8,
  imgGIF = 9,
  imgPNG = 10,          // and any image loaded through GDI+
  imgPNGicon = 11,
  imgCursorARGB = 12,
  imgCheckerBoard = 64,
  imgTGA = 128,
};

// Kind of transparency in the pixels (Alpha).
enum AlphaKind : int32_t {
  AlphaNone = 0,     // every pixel opaque
  AlphaSimple = 1,   // every pixel fully transparent or fully opaque
  AlphaComplex = 2,  // some pixel partly transparent
};

// Pixels are 32 bits, B, G, R, A in memory, premultiplied, rows bottom-up without padding.
class Host {
 public:
  virtual ~Host() = default;

  // Replaces any image by a blank one (all bytes 0, ImageType 0, Alpha 1); a negative
  // height is made positive. False leaves the host empty.
  virtual bool InitializeDIB(int32_t width, int32_t height) = 0;
  // InitializeDIB for a reader that writes every pixel before anything reads one: the
  // bytes need not start zeroed. By default they do.
  virtual bool InitializeDIBToFill(int32_t width, int32_t height) { return InitializeDIB(width, height); }
  virtual void DestroyDIB() = 0;

  // Non-zero while the host holds an image.
  virtual uintptr_t Handle() const = 0;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  int32_t scanWidth() const { return Width() * 4; }
  virtual uint8_t* BitsPointer() const = 0;

  virtual int32_t Alpha() const = 0;
  virtual void SetAlpha(int32_t kind) = 0;
  virtual int32_t ImageType() const = 0;
  virtual void SetImageType(int32_t type) = 0;
};

}  // namespace codecs
