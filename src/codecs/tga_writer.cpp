/*
 * Turns a host's 32-bit pixels into TGA bytes, and into a file when a name is given. SaveAsTGA
 * checks the host and target, then BuildTGA picks one of three pixel sources: 8-bit indices or
 * greys from BuildTGAPalette, 24 or 32-bit pixels from WritePixels32, or the host's own memory.
 * EncodeRLE may then shrink those bytes, and header, colour map, pixels, extension and footer are
 * joined in that order. The header is finished only after the coding step, because its image type
 * depends on whether the coded form was kept.
 */
#include "codecs/tga_writer.h"

#include <cstring>
#include <ctime>

#include "codecs/mod_parsers.h"
#include "codecs/writer_alpha.h"
#include "codecs/writer_file.h"

namespace codecs {
namespace {

// Stores the low 16 bits with the low byte first, as TGA wants, whatever the machine's own order;
// higher bits are dropped. Put32 relies on that drop when it passes the whole value for its lower
// half.
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

}  // namespace

// The target is tested before the picture is built, so a hopeless path costs no coding work. An
// empty Filename means memory only. When the final file write fails the result is false, yet
// outStream already holds the complete picture.
bool cTGAwriter::SaveAsTGA(const std::string& Filename, std::vector<uint8_t>& outStream, const Host* cHost,
                           bool AllowPreMultipliedPixels, bool Compress, bool ReduceBitDepth) {
  if (cHost == nullptr || cHost->Handle() == 0) return false;
  if (!Filename.empty() && !CanCreateFile(Filename)) return false;
  if (!BuildTGA(outStream, *cHost, AllowPreMultipliedPixels, Compress, ReduceBitDepth)) return false;
  if (Filename.empty()) return true;
  return WriteFileReplacing(Filename, outStream);
}

bool cTGAwriter::BuildTGA(std::vector<uint8_t>& outStream, const Host& host, bool AllowPreMultipliedPixels,
                          bool Compress, bool ReduceBitDepth) {
  const int32_t width = host.Width(), height = host.Height();
  if (width > 65535 || height > 65535) return false;
  if (width < 3) Compress = false;

  // Fields not set below stay 0. In byte 17 that leaves the origin bits clear, which TGA reads as
  // bottom row first; the host's rows go out in their stored order.
  uint8_t header[18] = {};
  const int32_t alphaKind = WriterAlphaKind(host);

  std::vector<uint8_t> data, colourMap;
  const uint8_t* pixels = nullptr;  // the image data, in `data` or in place in the host
  size_t pixelBytes = 0;
  int32_t depth = 0;
  bool reduced = false;
  // Only opaque pictures may be reduced, since the 24-bit colour map has no room for alpha. More
  // than 256 colours makes BuildTGAPalette fail, and the true-colour branch below takes over.
  if (ReduceBitDepth && alphaKind == AlphaNone) {
    bool grey = false;
    if (BuildTGAPalette(host, data, colourMap, grey)) {
      reduced = true;
      depth = 8;
      if (grey) {
        header[2] = 3;
      } else {
        header[1] = 1;
        header[2] = 1;
        Put16(header + 5, static_cast<uint32_t>(colourMap.size() / 3));
        header[7] = 24;
      }
    }
  }
  if (!reduced) {
    header[2] = 2;
    // Premultiplied pixels can go out as they lie in the host, without a copy, so the host must
    // stay unchanged until they are appended to `out`. Otherwise WritePixels32 makes a converted
    // copy.
    if (AllowPreMultipliedPixels && alphaKind != AlphaNone) {
      depth = 32;
      pixels = host.BitsPointer();
      pixelBytes = static_cast<size_t>(host.scanWidth()) * height;
    } else {
      depth = alphaKind != AlphaNone ? 32 : 24;
      WritePixels32(data, host, alphaKind);
    }
  }
  if (pixels == nullptr) {
    pixels = data.data();
    pixelBytes = data.size();
  }
  header[16] = static_cast<uint8_t>(depth);
  Put16(header + 12, static_cast<uint32_t>(width));
  Put16(header + 14, static_cast<uint32_t>(height));

  std::vector<uint8_t> coded;
  if (Compress) {
    const size_t codedBytes = EncodeRLE(coded, pixels, depth / 8, width, height);
    // Coding can enlarge a noisy picture, so it is kept only when strictly shorter. Adding 8 turns
    // types 1, 2 and 3 into their run-length forms 9, 10 and 11.
    if (codedBytes < pixelBytes) {
      coded.resize(codedBytes);
      pixels = coded.data();
      pixelBytes = codedBytes;
      header[2] = static_cast<uint8_t>(header[2] + 8);
    }
  }

  std::vector<uint8_t> extension;
  if (alphaKind != AlphaNone) {
    header[17] = 8;
    if (AllowPreMultipliedPixels) BuildExtensionArea(extension);
  }
  std::vector<uint8_t> out;
  out.reserve(18 + colourMap.size() + pixelBytes + extension.size() + 26);
  out.insert(out.end(), header, header + 18);
  // A colour map exists only for opaque pictures and an extension only for those with alpha, so
  // the two never meet. The footer's offset of 18 + pixelBytes depends on this: 10 x 10 raw pixels
  // of 4 bytes put the extension at 418.
  if (extension.empty()) out.insert(out.end(), colourMap.begin(), colourMap.end());
  out.insert(out.end(), pixels, pixels + pixelBytes);
  out.insert(out.end(), extension.begin(), extension.end());
  uint8_t footer[26] = {};
  if (!extension.empty()) Put32(footer, static_cast<uint32_t>(18 + pixelBytes));
  // The signature fills 17 bytes from offset 8; the last footer byte stays 0 and ends the string.
  std::memcpy(footer + 8, "TRUEVISION-XFILE.", 17);
  out.insert(out.end(), footer, footer + 26);
  outStream = std::move(out);
  return true;
}

// Works in two passes: the first collects the distinct colours and gives up at the 257th, the
// second writes one byte per pixel. Colours sit in list[1] to list[used], hence 257 slots for 256
// colours. The host must have at least one pixel, as the first is read at once.
bool cTGAwriter::BuildTGAPalette(const Host& host, std::vector<uint8_t>& data, std::vector<uint8_t>& colourMap,
                                 bool& isGrey) {
  const size_t count = static_cast<size_t>(host.Width()) * host.Height();
  const uint8_t* bits = host.BitsPointer();
  auto valueAt = [bits](size_t i) {
    int32_t v;
    std::memcpy(&v, bits + i * 4, 4);
    return v;
  };
  std::vector<int32_t> list(257, 0);
  int32_t used = 0;
  isGrey = true;
  const uint8_t* first = bits;
  // The start value must differ from the first pixel, or that colour would be skipped as a repeat.
  // Each channel is moved on: 7 gives 8, 254 gives 0, 255 gives 1.
  int32_t last = static_cast<int32_t>(static_cast<uint32_t>((first[0] + 1) % 255) |
                                      (static_cast<uint32_t>((first[1] + 1) % 255) << 8) |
                                      (static_cast<uint32_t>((first[2] + 1) % 255) << 16));
  bool notFound = false;
  for (size_t i = 0; i < count; ++i) {
    const int32_t v = valueAt(i);
    if (v == last) continue;
    last = v;
    const int32_t at = FindColorIndex(list, v, used, notFound);
    if (!notFound) continue;
    if (used == 256) return false;
    // Opens the slot FindColorIndex named by moving the later entries up one. With used = 3 and at
    // = 2, the two entries in slots 2 and 3 move.
    std::memmove(&list[at + 1], &list[at], sizeof(int32_t) * static_cast<size_t>(used - at + 1));
    list[at] = v;
    ++used;
    const uint32_t u = static_cast<uint32_t>(v);
    if (isGrey && !((u & 0xFF) == ((u >> 8) & 0xFF) && (u & 0xFF) == ((u >> 16) & 0xFF))) isGrey = false;
  }
  data.resize(count);
  if (isGrey) {
    // With blue, green and red equal, any one of them is the grey level, so no colour map is
    // needed.
    for (size_t i = 0; i < count; ++i) data[i] = bits[i * 4];
    colourMap.clear();
    return true;
  }
  int32_t prev = 0, index = 0;
  bool havePrev = false;
  for (size_t i = 0; i < count; ++i) {
    const int32_t v = valueAt(i);
    if (!havePrev || v != prev) {
      // The list counts from 1 and the file's colour map from 0. Every colour was entered in the
      // first pass, so the search finds it; repeated neighbours reuse the last index.
      index = FindColorIndex(list, v, used, notFound) - 1;
      prev = v;
      havePrev = true;
    }
    data[i] = static_cast<uint8_t>(index);
  }
  colourMap.resize(static_cast<size_t>(used) * 3);
  for (int32_t k = 0; k < used; ++k) {
    const uint32_t u = static_cast<uint32_t>(list[k + 1]);
    colourMap[k * 3] = static_cast<uint8_t>(u);
    colourMap[k * 3 + 1] = static_cast<uint8_t>(u >> 8);
    colourMap[k * 3 + 2] = static_cast<uint8_t>(u >> 16);
  }
  return true;
}

void cTGAwriter::WritePixels32(std::vector<uint8_t>& data, const Host& host, int32_t alphaKind) {
  const size_t count = static_cast<size_t>(host.Width()) * host.Height();
  const uint8_t* src = host.BitsPointer();
  if (alphaKind == AlphaNone) {
    data.resize(count * 3);
    uint8_t* dst = data.data();
    for (size_t i = 0; i < count; ++i, src += 4, dst += 3) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
    }
    return;
  }
  data.resize(count * 4);
  uint8_t* dst = data.data();
  for (size_t i = 0; i < count; ++i, src += 4, dst += 4) {
    const uint32_t a = src[3];
    if (a == 255) {
      std::memcpy(dst, src, 4);
    } else if (a == 0) {
      // Clear pixels lose their colour bytes too, and the division below never sees an alpha of 0.
      std::memset(dst, 0, 4);
    } else {
      // Premultiplied colour never exceeds its alpha; invalid data is held to a byte.
      for (int c = 0; c < 3; ++c) {
        // Undoes the premultiplication, rounding down: colour 64 at alpha 128 gives 16320 / 128 =
        // 127.
        const uint32_t v = src[c] * 255u / a;
        dst[c] = static_cast<uint8_t>(v > 255 ? 255 : v);
      }
      dst[3] = static_cast<uint8_t>(a);
    }
  }
}

// Walks each row with s at the first pixel not yet written and the state telling what kind of
// packet is open. The row A A A B C gives 130 A, then 1 B C: at 3 bytes a pixel, 11 bytes instead
// of 15.
size_t cTGAwriter::EncodeRLE(std::vector<uint8_t>& coded, const uint8_t* data, int32_t bpp, int32_t width,
                             int32_t height) {
  coded.clear();
  coded.reserve(static_cast<size_t>(width) * height * bpp);
  const size_t bytesPerPixel = static_cast<size_t>(bpp);
  enum State { None, Raw, Run };
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = data + static_cast<size_t>(y) * width * bytesPerPixel;
    auto px = [&](int32_t i) { return row + static_cast<size_t>(i) * bytesPerPixel; };
    auto same = [&](int32_t a, int32_t b) { return std::memcmp(px(a), px(b), bytesPerPixel) == 0; };
    auto runPacket = [&](int32_t s, int32_t n) {
      // The top bit marks a run and the low seven bits hold the count less one, so 128 pixels is
      // the most a packet can take.
      coded.push_back(static_cast<uint8_t>(n - 1 + 128));
      coded.insert(coded.end(), px(s), px(s) + bytesPerPixel);
    };
    auto rawPacket = [&](int32_t s, int32_t n) {
      coded.push_back(static_cast<uint8_t>(n - 1));
      coded.insert(coded.end(), px(s), px(s) + bytesPerPixel * static_cast<size_t>(n));
    };
    int32_t s = 0;
    State state = None;
    for (int32_t p = 1; p < width; ++p) {
      bool changed = false;
      if (same(p, p - 1)) {
        if (state == Raw) {
          // Pixel p - 1 already belongs to the new run, so the raw packet stops before it. In A B
          // B only A is written raw. Nothing is pending when the raw stretch began at p - 1.
          if (p - 1 > s) rawPacket(s, p - 1 - s);
          s = p - 1;
          state = Run;
          changed = true;
        } else if (state == None) {
          state = Run;
        }
      } else {
        if (state == Run) {
          runPacket(s, p - s);
          s = p;
          state = Raw;
          changed = true;
        } else if (state == None) {
          state = Raw;
        }
      }
      // A full packet is flushed here, leaving pixel p as the start of the next one. This also
      // keeps the remainder after the loop within 128 pixels.
      if (!changed && p - s == 128) {
        if (state == Run) runPacket(s, 128);
        else rawPacket(s, 128);
        s = p;
        state = (p == width - 1) ? Raw : None;
      }
    }
    if (state == Run) runPacket(s, width - s);
    else rawPacket(s, width - s);
  }
  return coded.size();
}

// Fills the fixed 495-byte block, with unused fields left 0. It holds the local time, so saving
// the same picture twice can give different bytes.
void cTGAwriter::BuildExtensionArea(std::vector<uint8_t>& area) {
  area.assign(495, 0);
  Put16(&area[0], 495);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  Put16(&area[367], static_cast<uint32_t>(local.tm_mon + 1));
  Put16(&area[369], static_cast<uint32_t>(local.tm_mday));
  Put16(&area[371], static_cast<uint32_t>(local.tm_year + 1900));
  Put16(&area[373], static_cast<uint32_t>(local.tm_hour));
  Put16(&area[375], static_cast<uint32_t>(local.tm_min));
  Put16(&area[377], static_cast<uint32_t>(local.tm_sec));
  static constexpr char kSoftware[] = "Quillmoor image library";
  static_assert(sizeof(kSoftware) - 1 == 23);
  std::memcpy(&area[426], kSoftware, 23);
  Put16(&area[467], 3);
  area[469] = 1;
  area[470] = area[471] = area[472] = area[473] = 255;
  // Attribute type 4 declares the colours premultiplied, which is why BuildTGA adds this block
  // only when such pixels were allowed.
  area[494] = 4;
}

}  // namespace codecs
