/*
 * Decodes pictures from files and streams into premultiplied ARGB images and encodes them as PNG
 * or JPEG. The two general loaders share one decode path, which checks library start-up, the
 * format and any claimed size before reading pixels; the reduced-size loader makes similar checks
 * itself. Rotations and flips change only an orientation kept beside the pixels, which is applied
 * when the upright picture is requested, as saving does.
 */
#include "platform/gdiplus/image.h"

#include "platform/gdi/bitmaps.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTransform>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace gdiplus {
namespace {

// Set just before the JPEG writer runs, so it also reflects a save whose write then fails.
int32_t g_lastJpegQuality = -1;

// Parsed once, on the first call; later calls return the same object.
const CLSID& PngClsid() {
  static CLSID c = [] { CLSID x; CLSIDFromString("{557CF406-1A04-11D3-9A73-0000F81EF32E}", &x); return x; }();
  return c;
}
const CLSID& JpegClsid() {
  static CLSID c = [] { CLSID x; CLSIDFromString("{557CF401-1A04-11D3-9A73-0000F81EF32E}", &x); return x; }();
  return c;
}

// Formats the platform library decodes; Qt's plugins for others (TGA, WebP, ...) are refused.
bool Decodable(const QByteArray& format) {
  // Data that no reader recognises yields an empty format name, which matches nothing here and is
  // refused as well.
  static const char* known[] = {"bmp", "gif", "jpeg", "jpg", "png", "tiff", "tif", "ico"};
  for (const char* k : known)
    if (format == k) return true;
  return false;
}

// The device must already be open for reading and stays the caller's. Once the result is cleared,
// every failure leaves it null.
Status Decode(QIODevice* device, GpImage** image) {
  if (!image) return InvalidParameter;
  *image = nullptr;
  if (!IsAvailable()) return GdiplusNotInitialized;
  // The format comes from the data itself, so a misleading file extension does not matter.
  const QByteArray format = QImageReader::imageFormat(device);
  if (!Decodable(format)) return UnknownImageFormat;
  QImageReader reader(device, format);
  // Any orientation recorded in the file's metadata is not applied: the image keeps the size and
  // layout of the stored pixels.
  reader.setAutoTransform(false);
  // The library-wide decode ceiling stands in for Qt's own allocation limit.
  const QSize claimed = reader.size();
  if (claimed.isValid() && !gdi::WithinDecodeCeiling(claimed.width(), claimed.height())) return OutOfMemory;
  // Zero removes Qt's limit altogether, so the ceiling check has to come first.
  reader.setAllocationLimit(0);
  QImage decoded;
  if (format == "bmp" && claimed.isValid()) {
    // Qt's BMP reader stops at the end of the data and leaves the rows it never reached as
    // they are: handed a cleared picture of its own size and format, it fills that one, so a
    // cut-short file shows its missing rows in colour 0, not in memory left by other work.
    decoded = QImage(claimed, reader.imageFormat());
    if (!decoded.isNull()) decoded.fill(0);
  }
  // A failed read discards whatever was decoded up to that point.
  if (!reader.read(&decoded) || decoded.isNull()) return UnknownImageFormat;
  // Converted in place where the formats allow it: a large picture is not held twice.
  *image = new GpImage(std::move(decoded).convertToFormat(QImage::Format_ARGB32_Premultiplied));
  return Ok;
}

// Formats whose decoder can decode at a reduced scale.
bool DecodesAtReducedScale(const QByteArray& format) { return format == "jpeg" || format == "jpg"; }

// Writes the upright picture, so the saved file has the orientation built in. An encoder other
// than the two known ones gives InvalidParameter.
Status Encode(GpImage* image, QIODevice* device, const CLSID* encoder, const EncoderParameters* params) {
  if (!image || !device || !encoder) return InvalidParameter;
  const QImage upright = image->Upright();
  if (*encoder == PngClsid()) {
    QImageWriter writer(device, "png");
    // PNG stores straight alpha, so the premultiplied colours are converted back first.
    return writer.write(upright.convertToFormat(QImage::Format_ARGB32)) ? Ok : Win32Error;
  }
  if (*encoder == JpegClsid()) {
    int quality = 75;
    CLSID qualityGuid;
    CLSIDFromString(EncoderQualityGuid, &qualityGuid);
    // Entries that do not match are skipped, and the last matching one wins. Without a match the
    // quality stays at 75.
    if (params)
      for (const EncoderParameter& p : params->Parameter)
        if (p.Guid == qualityGuid && p.Type == EncoderParameterValueTypeLong && p.NumberOfValues >= 1 && p.Value) {
          // Only the first value is read. Copying the bytes makes no demand on the alignment of
          // the untyped pointer.
          std::memcpy(&quality, p.Value, 4);
          // Refused before anything is written or recorded: 100 is accepted, 101 is not.
          if (quality < 0 || quality > 100) return InvalidParameter;
        }
    g_lastJpegQuality = quality;
    QImageWriter writer(device, "jpeg");
    writer.setQuality(quality);
    // JPEG has no alpha channel, so the picture is written as opaque RGB.
    return writer.write(upright.convertToFormat(QImage::Format_RGB32)) ? Ok : Win32Error;
  }
  return InvalidParameter;
}

}  // namespace

bool CLSIDFromString(const std::string& text, CLSID* out) {
  // 38 characters are 32 digits, four hyphens and two braces. `out` stays untouched on any
  // failure.
  if (!out || text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
  std::string hex;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    const char c = text[i];
    // The hyphens follow groups of 8, 4, 4 and 4 digits, counted from the brace at index 0.
    if (i == 9 || i == 14 || i == 19 || i == 24) {
      if (c != '-') return false;
      continue;
    }
    // The cast matters: isxdigit is undefined for negative char values.
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    hex.push_back(c);
  }
  uint8_t raw[16];
  // The checks above leave exactly 32 hex digits, so neither substr nor stoi can throw.
  for (int i = 0; i < 16; ++i) raw[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  // The first three groups are little-endian numbers in memory.
  const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  // The text 557CF406-1A04 is thus stored as 06 F4 7C 55 04 1A; from the fourth group on, the
  // bytes keep their written order.
  for (int i = 0; i < 16; ++i) out->bytes[i] = raw[order[i]];
  return true;
}

Status GdipGetImageEncodersSize(uint32_t* count, uint32_t* size) {
  if (!count || !size) return InvalidParameter;
  *count = 2;
  *size = 2 * 76;
  return Ok;
}

Status GdipGetImageEncoders(uint32_t count, uint32_t size, std::vector<ImageCodecInfo>* encoders) {
  // The count must be exactly the one GdipGetImageEncodersSize reports, and the size at least its
  // 152. The size is only checked; the vector's old contents are replaced.
  if (!encoders || count != 2 || size < 2 * 76) return InvalidParameter;
  *encoders = {ImageCodecInfo{PngClsid(), u"image/png", u"PNG"}, ImageCodecInfo{JpegClsid(), u"image/jpeg", u"JPEG"}};
  return Ok;
}

// The memory must outlive this object and any unrotated image from Upright, which shares it.
GpImage::GpImage(uint8_t* scan0, int32_t width, int32_t height, int32_t stride)
    : image_(scan0, width, height, stride, QImage::Format_ARGB32_Premultiplied) {}

GpImage::GpImage(QImage decoded) : image_(std::move(decoded)) {}

// An odd number of quarter turns swaps the sides: a 300 x 200 picture turned once reports 200 x
// 300. A flip changes neither.
int32_t GpImage::Width() const { return rotation_ & 1 ? image_.height() : image_.width(); }
int32_t GpImage::Height() const { return rotation_ & 1 ? image_.width() : image_.height(); }

void GpImage::RotateFlip(RotateFlipType type) {
  // The low two bits count quarter turns and bit 2 is the flip. Applying type 5 to an image that
  // is only flipped gives rotation (0 - 1 + 4) & 3 = 3 and cancels the flip, leaving
  // Rotate270FlipNone.
  const int32_t r = type & 3;
  const bool f = (type & 4) != 0;
  // New orientation = F^f R^r (F^flipX R^rotation); a flip turns a later rotation round.
  if (flipX_) rotation_ = (rotation_ - r + 4) & 3;
  else rotation_ = (rotation_ + r) & 3;
  flipX_ = flipX_ != f;
}

// Uses the same bit layout that RotateFlip reads, so it reports the net result of all calls so
// far.
RotateFlipType GpImage::Orientation() const { return static_cast<RotateFlipType>(rotation_ | (flipX_ ? 4 : 0)); }

QImage GpImage::Upright() const {
  if (rotation_ == 0 && !flipX_) return image_;
  QImage out = image_;
  // The rotation must come before the flip, since RotateFlip combines orientations on that
  // assumption. Swapped, a quarter turn with a flip would come out turned the other way.
  if (rotation_) out = out.transformed(QTransform().rotate(90.0 * rotation_));
  if (flipX_) out = out.mirrored(true, false);
  return out;
}

Status GdipCreateBitmapFromScan0(int32_t width, int32_t height, int32_t stride, int32_t format, uint8_t* scan0,
                                 GpImage** image) {
  if (!image) return InvalidParameter;
  *image = nullptr;
  // Rows must hold at least four bytes per pixel, so a width of 100 needs a stride of 400 or more.
  // Negative strides are refused.
  if (width <= 0 || height <= 0 || !scan0 || format != PixelFormat32bppPARGB || stride < width * 4) return InvalidParameter;
  *image = new GpImage(scan0, width, height, stride);
  return Ok;
}

Status GdipLoadImageFromFile(const std::string& filename, GpImage** image) {
  QFile file(QString::fromStdString(filename));
  // Any failure to open is reported as FileNotFound. Decode is not reached then, so the result is
  // cleared here.
  if (!file.open(QIODevice::ReadOnly)) {
    if (image) *image = nullptr;
    return FileNotFound;
  }
  return Decode(&file, image);
}

Status GdipLoadImageFromStream(const ole::StreamPtr& stream, GpImage** image) {
  if (!stream) return InvalidParameter;
  const auto& block = stream->Block();
  // The buffer views the stream's bytes from its current position without copying, so they must
  // stay in place until Decode returns. The position is not advanced.
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(block->data() + stream->Position()),
                                             static_cast<qsizetype>(block->size() - stream->Position()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  return Decode(&buffer, image);
}

Status GetImageFileInfo(const std::string& filename, ImageFileInfo* info) {
  if (!info) return InvalidParameter;
  if (!IsAvailable()) return GdiplusNotInitialized;
  QFile file(QString::fromStdString(filename));
  if (!file.open(QIODevice::ReadOnly)) return FileNotFound;
  const QByteArray format = QImageReader::imageFormat(&file);
  if (!Decodable(format)) return UnknownImageFormat;
  QImageReader reader(&file, format);
  reader.setAutoTransform(false);
  const QSize size = reader.size();
  // `info` is written only on success, so a header without a usable size leaves it as it was.
  if (!size.isValid() || size.isEmpty()) return UnknownImageFormat;
  *info = ImageFileInfo{size.width(), size.height(),
                        DecodesAtReducedScale(format) && reader.supportsOption(QImageIOHandler::ScaledSize)};
  return Ok;
}

Status LoadImageFileAtSize(const std::string& filename, int32_t width, int32_t height, GpImage** image) {
  if (!image) return InvalidParameter;
  *image = nullptr;
  if (!IsAvailable()) return GdiplusNotInitialized;
  if (width <= 0 || height <= 0) return InvalidParameter;
  QFile file(QString::fromStdString(filename));
  if (!file.open(QIODevice::ReadOnly)) return FileNotFound;
  const QByteArray format = QImageReader::imageFormat(&file);
  if (!Decodable(format)) return UnknownImageFormat;
  // NotImplemented tells the caller to load the whole picture instead, unlike the statuses for an
  // unreadable file.
  if (!DecodesAtReducedScale(format)) return NotImplemented;
  QImageReader reader(&file, format);
  reader.setAutoTransform(false);
  const QSize claimed = reader.size();
  if (!claimed.isValid() || !reader.supportsOption(QImageIOHandler::ScaledSize)) return NotImplemented;
  if (!gdi::WithinDecodeCeiling(claimed.width(), claimed.height())) return OutOfMemory;
  // Both sides must shrink: a 4000 x 3000 picture asked for at 4000 x 1000 is turned down.
  if (width >= claimed.width() || height >= claimed.height()) return NotImplemented;
  reader.setAllocationLimit(0);
  reader.setScaledSize(QSize(width, height));
  QImage decoded = reader.read();
  // A result of another size is treated as a failure, so a caller never receives an image that
  // differs from its request.
  if (decoded.isNull() || decoded.size() != QSize(width, height)) return UnknownImageFormat;
  *image = new GpImage(std::move(decoded).convertToFormat(QImage::Format_ARGB32_Premultiplied));
  return Ok;
}

// Null is accepted. For a bitmap over the caller's memory, that memory is not freed.
Status GdipDisposeImage(GpImage* image) {
  delete image;
  return Ok;
}

Status GdipImageRotateFlip(GpImage* image, RotateFlipType type) {
  // The eight valid types fill exactly the three bits RotateFlip decodes.
  if (!image || type < 0 || type > 7) return InvalidParameter;
  image->RotateFlip(type);
  return Ok;
}

Status GdipGetImageBounds(GpImage* image, RectF* bounds, Unit* unit) {
  if (!image || !bounds || !unit) return InvalidParameter;
  *bounds = RectF{0, 0, static_cast<float>(image->Width()), static_cast<float>(image->Height())};
  *unit = UnitPixel;
  return Ok;
}

Status GdipSaveImageToFile(GpImage* image, const std::string& filename, const CLSID* encoder,
                           const EncoderParameters* params) {
  if (!image || filename.empty()) return InvalidParameter;
  QFile file(QString::fromStdString(filename));
  // An existing file is emptied before encoding starts, so its old contents are gone even if the
  // save fails.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return Win32Error;
  const Status s = Encode(image, &file, encoder, params);
  file.close();
  // The file is closed first, as some platforms do not delete an open one. No partial or empty
  // file remains after a failed encode.
  if (s != Ok) std::remove(filename.c_str());
  return s;
}

Status GdipSaveImageToStream(GpImage* image, const ole::StreamPtr& stream, const CLSID* encoder,
                             const EncoderParameters* params) {
  if (!image || !stream) return InvalidParameter;
  // Encoding goes to memory first, so a failed encode writes nothing to the stream.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const Status s = Encode(image, &buffer, encoder, params);
  if (s == Ok) stream->Write(bytes.constData(), static_cast<size_t>(bytes.size()));
  return s;
}

int32_t LastJpegQuality() { return g_lastJpegQuality; }

}  // namespace gdiplus
