/*
 * Converts between BMP data, picture objects or bitmap handles, and the 32-bit pixels of a host.
 * Loading tries the cheapest route first: uncompressed 32-bit rows are copied directly, run-length
 * data are decoded into the host, and the rest becomes a picture object that ConvertstdPicTo32bpp
 * draws. Saving builds the whole file in memory before it writes or hands it over. Host rows run
 * bottom-up, as in a BMP of positive height, which is why rows can often be copied unchanged.
 */
#include "codecs/bmp_parser.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "codecs/mod_parsers.h"
#include "codecs/writer_alpha.h"
#include "codecs/writer_file.h"

namespace codecs {
namespace {

// Null stands for the GDI layer. A parser keeps the layer it was built with, so a later
// SetBmpPlatform does not reach it.
const BmpPlatform* gPlatform = nullptr;

void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
// Low half first, whatever the byte order of the machine: 54 is stored as 54, 0, 0, 0.
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}
// The bytes are widened to unsigned before shifting, so a top byte of 128 or more does not
// overflow a signed int.
int32_t Get32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}
int16_t Get16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

}  // namespace

const BmpPlatform* GetBmpPlatform() { return gPlatform ? gPlatform : GdiBmpPlatform(); }
void SetBmpPlatform(const BmpPlatform* platform) { gPlatform = platform; }

int32_t cBMPparser::HimetricToPixels(int32_t value, bool horizontal) const {
  const double twips = platform_ ? (horizontal ? platform_->TwipsPerPixelX() : platform_->TwipsPerPixelY()) : 15.0;
  // An inch is 2540 HIMETRIC or 1440 twips, so 2540 at 15 twips per pixel gives 96 pixels. The
  // product is 64-bit because value * 1440 can exceed 32 bits.
  const int64_t product = static_cast<int64_t>(value) * 1440;
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(product) / 2540.0 / twips));
}

bool cBMPparser::ConvertstdPicTo32bpp(StdPicture* stdPic, uintptr_t Handle, Host& cHost, int16_t /*bitCount*/) {
  int32_t width = 0, height = 0;
  BitmapRecord bm;
  if (stdPic == nullptr) {
    if (Handle == 0 || platform_ == nullptr || !platform_->GetObjectA(Handle, bm)) return false;
    width = bm.bmWidth;
    // INT32_MIN has no positive counterpart, so it must be refused before std::abs.
    if (bm.bmHeight == INT32_MIN) return false;
    height = std::abs(bm.bmHeight);
  } else {
    if (stdPic->Type() == 0) return false;
    width = HimetricToPixels(stdPic->Width(), true);
    height = HimetricToPixels(stdPic->Height(), false);
  }
  if (!cHost.InitializeDIB(width, height)) return false;

  bool have32 = false, drawnOpaque = false;
  const size_t hostBytes = static_cast<size_t>(cHost.scanWidth()) * cHost.Height();
  if (stdPic == nullptr) {
    if (bm.bmBitsPixel == 32 && bm.bmBits != nullptr) {
      const int64_t srcBytes = static_cast<int64_t>(bm.bmWidthBytes) * std::abs(static_cast<int64_t>(bm.bmHeight));
      // The copy stops at the smaller of the two buffers, so neither is overrun when their row
      // sizes differ.
      const size_t n = srcBytes < 0 ? 0 : std::min(hostBytes, static_cast<size_t>(srcBytes));
      std::memcpy(cHost.BitsPointer(), bm.bmBits, n);
      have32 = true;
    } else if (bm.bmBitsPixel == 32 && platform_->GetDIBits32(Handle, height, cHost) != 0) {
      have32 = true;
    } else {
      platform_->BitBltToHost(Handle, width, height, cHost);
    }
  } else {
    const int32_t type = stdPic->Type();
    // Drawing puts 0 in the fourth byte of the pixels it touches. Filling with 255 first lets the
    // loop below tell the pixels the metafile left alone from the drawn ones.
    if (type == imgWMF || type == imgEMF) std::memset(cHost.BitsPointer(), 0xFF, hostBytes);
    // A bitmap ends opaque below: drawn opaque at once where the picture can, it needs no
    // second pass.
    drawnOpaque = type == imgBitmap && stdPic->RenderOpaque(cHost);
    if (!drawnOpaque)
      stdPic->Render(cHost, 0, 0, width, height, 0, stdPic->Height(), stdPic->Width(), -stdPic->Height());
  }

  const ByteView2D grid = MapDIBToArray(cHost);
  int32_t kind = AlphaNone;
  int32_t type = 0;
  if (stdPic == nullptr) {
    type = have32 ? 0 : -1;
    ValidateAlphaChannel(grid, true, kind, type);
    cHost.SetAlpha(kind);
    cHost.SetImageType(type);
  } else if (stdPic->Type() == imgWMF || stdPic->Type() == imgEMF) {
    bool cleared = false;
    for (int32_t r = 0; r < grid.rows; ++r) {
      uint8_t* p = grid.row(r);
      for (int32_t c = 0; c < grid.columns; c += 4) {
        // An untouched pixel (255, 255, 255, 255) becomes fully transparent zeros, while a drawn
        // one such as (0, 0, 255, 0) becomes opaque (0, 0, 255, 255).
        if (p[c + 3] == 255) {
          std::memset(p + c, 0, 4);
          cleared = true;
        } else {
          p[c + 3] = 255;
        }
      }
    }
    cHost.SetAlpha(cleared ? AlphaSimple : AlphaNone);
    cHost.SetImageType(stdPic->Type());
  } else {
    type = -1;
    ValidateAlphaChannel(grid, !drawnOpaque, kind, type);
    // The kind and type found by the call above are not used: the host is marked as having no
    // alpha and takes the picture's own type.
    cHost.SetAlpha(AlphaNone);
    cHost.SetImageType(stdPic->Type());
  }
  return true;
}

bool cBMPparser::SaveAsBMP(const Host& cHost, const std::string& Filename, std::vector<uint8_t>& outStream,
                           bool Keep32bppFormat, uint32_t TransparentFillColor) {
  if (cHost.Handle() == 0) return false;
  // Tested before any encoding, so a file that cannot be created costs no work.
  if (!Filename.empty() && !CanCreateFile(Filename)) return false;
  const int32_t width = cHost.Width(), height = cHost.Height();
  const int32_t kind = WriterAlphaKind(cHost);
  const bool keep32 = kind != AlphaNone && Keep32bppFormat;
  const uint8_t bitCount = keep32 ? 32 : 24;
  // BMP rows are padded to a multiple of four bytes: three pixels at 24 bits are 9 bytes and take
  // 12.
  const auto rowBytes = ByteAlignOnWord(bitCount, width);
  if (!rowBytes) return false;
  const int64_t imageSize = static_cast<int64_t>(*rowBytes) * height;
  // 54 is the 14-byte file header plus the 40-byte info header. The total must fit the signed
  // 32-bit range or nothing is written.
  if (imageSize + 54 > INT32_MAX) return false;

  // Filled with zeros, so the row padding and the header fields not set below, such as the
  // compression, are already right.
  std::vector<uint8_t> out(static_cast<size_t>(imageSize) + 54, 0);
  uint8_t* pixels = out.data() + 54;
  const uint8_t* bits = cHost.BitsPointer();
  if (keep32) {
    // Rows of 32 bits need no padding, so the host's pixels go out as one block.
    std::memcpy(pixels, bits, static_cast<size_t>(imageSize));
  } else if (kind == AlphaNone) {
    // Host rows and file rows have different lengths, so each row starts from its own offset; the
    // fourth byte of a pixel is dropped.
    for (int32_t r = 0; r < height; ++r) {
      const uint8_t* src = bits + static_cast<size_t>(r) * cHost.scanWidth();
      uint8_t* dst = pixels + static_cast<size_t>(r) * *rowBytes;
      for (int32_t x = 0; x < width; ++x, src += 4, dst += 3) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
      }
    }
  } else {
    std::vector<uint8_t> flat;
    if (FlattenTo24bpp(cHost, TransparentFillColor, flat, true) == 0 || flat.size() != static_cast<size_t>(imageSize))
      return false;
    std::memcpy(pixels, flat.data(), flat.size());
  }

  out[0] = 'B';
  out[1] = 'M';
  Put32(&out[2], static_cast<uint32_t>(imageSize + 54));
  Put32(&out[10], 54);
  Put32(&out[14], 40);
  Put32(&out[18], static_cast<uint32_t>(width));
  // A positive height declares bottom-up rows, which is how the pixels above were laid down.
  Put32(&out[22], static_cast<uint32_t>(height));
  Put16(&out[26], 1);
  Put16(&out[28], bitCount);
  Put32(&out[34], static_cast<uint32_t>(imageSize));

  // A file name takes precedence, and outStream is then left as it was.
  if (!Filename.empty()) return WriteFileReplacing(Filename, out);
  outStream = std::move(out);
  return true;
}

bool cBMPparser::LoadStream(const std::vector<uint8_t>& inStream, Host& cHost, int32_t streamOffset,
                            int32_t streamLength) {
  if (streamOffset < 0 || static_cast<size_t>(streamOffset) > inStream.size()) return false;
  const size_t available = inStream.size() - static_cast<size_t>(streamOffset);
  size_t length = streamLength <= 0 ? available : std::min(available, static_cast<size_t>(streamLength));
  const uint8_t* base = inStream.data() + streamOffset;

  int16_t headerBitCount = 0;
  if (length >= 2 && base[0] == 'B' && base[1] == 'M') {
    // The header fields run to offset 34; shorter data cannot be read directly.
    if (length >= 54) {
      const int32_t biWidth = Get32(base + 18);
      const int32_t biHeight = Get32(base + 22);
      const int16_t biBitCount = Get16(base + 28);
      const int32_t biCompression = Get32(base + 30);
      const int32_t bfOffBits = Get32(base + 10);
      if (biWidth < 1 || biHeight == 0 || biHeight == INT32_MIN) return false;
      headerBitCount = biBitCount;
      const int64_t rows = std::abs(static_cast<int64_t>(biHeight));
      const auto rowBytes = ByteAlignOnWord(static_cast<uint8_t>(biBitCount & 0xFF), biWidth);
      // All rows must lie within the given bytes: 10 x 10 pixels at offset 54 need 454. Data that
      // miss a condition are not refused here but go on to the platform's loader.
      const bool enough = rowBytes && bfOffBits >= 54 && biBitCount == 32 &&
                          static_cast<int64_t>(bfOffBits) + static_cast<int64_t>(*rowBytes) * rows <=
                              static_cast<int64_t>(length);
      if (enough && biCompression == 0 && cHost.InitializeDIB(biWidth, static_cast<int32_t>(rows))) {
        const size_t scan = static_cast<size_t>(cHost.scanWidth());
        const uint8_t* src = base + bfOffBits;
        if (biHeight > 0) {
          std::memcpy(cHost.BitsPointer(), src, scan * static_cast<size_t>(rows));
        } else {
          // A negative height means top-down rows, so they are copied in reverse: of three rows,
          // host row 0 takes source row 2.
          for (int64_t i = 0; i < rows; ++i)
            std::memcpy(cHost.BitsPointer() + static_cast<size_t>(i) * scan,
                        src + static_cast<size_t>(rows - 1 - i) * scan, scan);
        }
        int32_t kind = AlphaNone, type = 0;
        ValidateAlphaChannel(MapDIBToArray(cHost), true, kind, type);
        cHost.SetAlpha(kind);
        cHost.SetImageType(type);
      }
    } else {
      headerBitCount = 0;
    }
  }
  // A handle is the sign that the direct copy succeeded, so the host must come in without an
  // image.
  if (cHost.Handle() != 0) return true;
  if (platform_ == nullptr) return false;
  // A run-length BMP goes straight into the host: the pixels, size, alpha and image type
  // that the loader's bitmap gives through ConvertstdPicTo32bpp below, without the bitmap of
  // indices between. Only where that conversion makes the host the bitmap's own size.
  const auto bitsFor = [&](int32_t w, int32_t h) -> uint8_t* {
    if (HimetricToPixels(ole::PixelsToHimetric(w), true) != w || HimetricToPixels(ole::PixelsToHimetric(h), false) != h)
      return nullptr;
    return cHost.InitializeDIBToFill(w, h) ? cHost.BitsPointer() : nullptr;
  };
  if (platform_->DecodeRunLengthOpaque(base, length, bitsFor)) {
    cHost.SetAlpha(AlphaNone);
    cHost.SetImageType(imgBitmap);
    return true;
  }
  // The last route; without a picture from the loader the load fails.
  std::unique_ptr<StdPicture> picture = platform_->ArrayToStdPicture(base, length);
  if (!picture) return false;
  return ConvertstdPicTo32bpp(picture.get(), 0, cHost, headerBitCount);
}

}  // namespace codecs
