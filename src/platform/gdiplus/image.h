#pragma once
// Images of the drawing layer: bitmaps over a caller's 32-bit premultiplied bits (no copy;
// QImage's ARGB32_Premultiplied is B, G, R, A in memory), images decoded from files and
// streams (BMP, GIF, JPEG, PNG, TIFF, ICO; never TGA), rotate-flip, and the PNG and JPEG
// encoders found by MIME type.
#include <QImage>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdiplus/startup.h"
#include "platform/ole/stream.h"

namespace gdiplus {

inline constexpr int32_t PixelFormat32bppPARGB = 0xE200B;

enum RotateFlipType : int32_t {
  RotateNoneFlipNone = 0,
  Rotate90FlipNone = 1,
  Rotate180FlipNone = 2,
  Rotate270FlipNone = 3,
  RotateNoneFlipX = 4,
  Rotate90FlipX = 5,
  Rotate180FlipX = 6,  // = flip vertically
  Rotate270FlipX = 7,
};

enum Unit : int32_t { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2 };

struct RectF {
  float X = 0, Y = 0, Width = 0, Height = 0;
};

struct CLSID {
  std::array<uint8_t, 16> bytes{};
  bool operator==(const CLSID&) const = default;
};
// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; false when malformed.
bool CLSIDFromString(const std::string& text, CLSID* out);

struct ImageCodecInfo {
  CLSID Clsid;
  std::u16string MimeType;
  std::u16string FormatDescription;
};
// The installed encoders: "image/png" and "image/jpeg".
Status GdipGetImageEncodersSize(uint32_t* count, uint32_t* size);
Status GdipGetImageEncoders(uint32_t count, uint32_t size, std::vector<ImageCodecInfo>* encoders);

inline constexpr const char* EncoderQualityGuid = "{1D5BE4B5-FA4A-452D-9CDD-5DB35105E7EB}";
inline constexpr int32_t EncoderParameterValueTypeLong = 4;
struct EncoderParameter {
  CLSID Guid;
  uint32_t NumberOfValues = 1;
  int32_t Type = EncoderParameterValueTypeLong;
  const void* Value = nullptr;
};
struct EncoderParameters {
  std::vector<EncoderParameter> Parameter;
};

class GpImage {
 public:
  // A bitmap over memory it does not own, rows of `stride` bytes, first row first.
  GpImage(uint8_t* scan0, int32_t width, int32_t height, int32_t stride);
  explicit GpImage(QImage decoded);

  int32_t Width() const;   // after rotate-flip
  int32_t Height() const;
  // Applies a rotate-flip to the image's orientation (the pixels are not touched).
  void RotateFlip(RotateFlipType type);
  RotateFlipType Orientation() const;
  // The picture as it is drawn and saved: premultiplied ARGB with the orientation applied.
  // A bitmap over bits in its own orientation is returned without copying.
  QImage Upright() const;

 private:
  QImage image_;
  int32_t rotation_ = 0;  // quarter turns clockwise, applied first
  bool flipX_ = false;    // then mirrored left to right
};

Status GdipCreateBitmapFromScan0(int32_t width, int32_t height, int32_t stride, int32_t format, uint8_t* scan0,
                                 GpImage** image);
Status GdipLoadImageFromFile(const std::string& filename, GpImage** image);
Status GdipLoadImageFromStream(const ole::StreamPtr& stream, GpImage** image);
Status GdipDisposeImage(GpImage* image);
// What a picture file's header says, no pixels decoded: the size it claims, and whether its
// decoder can decode at a reduced scale (LoadImageFileAtSize). FileNotFound when it cannot
// be opened, UnknownImageFormat for a format the layer does not decode.
struct ImageFileInfo {
  int32_t width = 0, height = 0;
  bool reducedScale = false;
};
Status GetImageFileInfo(const std::string& filename, ImageFileInfo* info);
// Decodes a picture file straight to width x height, for a caller that would draw it at
// that size: a decoder that can decode at a reduced scale (JPEG) decodes at the smallest
// of its scales that still covers the size, and the result is resampled to it with the
// smooth filter, so the whole picture is never held. NotImplemented for other formats and
// for sizes that are not smaller than the picture. The decode ceiling applies to the size
// the file claims.
Status LoadImageFileAtSize(const std::string& filename, int32_t width, int32_t height, GpImage** image);
Status GdipImageRotateFlip(GpImage* image, RotateFlipType type);
Status GdipGetImageBounds(GpImage* image, RectF* bounds, Unit* unit);
Status GdipSaveImageToFile(GpImage* image, const std::string& filename, const CLSID* encoder,
                           const EncoderParameters* params);
Status GdipSaveImageToStream(GpImage* image, const ole::StreamPtr& stream, const CLSID* encoder,
                             const EncoderParameters* params);

// Test hook: the JPEG quality the encoder used last (-1 before any JPEG save).
int32_t LastJpegQuality();

}  // namespace gdiplus
