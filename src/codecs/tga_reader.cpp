/*
 * Decodes TGA pixels into a host's 32-bit image, whose rows run bottom first. LoadStream points
 * data_ and size_ at the chosen part of the stream for the length of the call, ValidateTGA fills
 * the header, and LoadColorMapped or LoadTrueColor does the rest. Both run their size checks
 * before they create the image and destroy it again if the data breaks off later. Rows mostly pass
 * through a one-row buffer, from which PlaceRow applies the stored direction, and Finish settles
 * the alpha kind at the end.
 */
#include "codecs/tga_reader.h"

#include <cctype>
#include <cstring>

#include "codecs/decode_limits.h"
#include "codecs/mod_parsers.h"
#include "codecs/pixel_view.h"

namespace codecs {

namespace {

// Fills a run-length packet: the first pixel is written, the rest of the run is copied
// from it by doubling, so a 128-pixel run takes seven copies.
void RepeatFirstPixel(uint8_t* first, int32_t count) {
  int32_t filled = 1;
  while (filled < count) {
    // Copies at most what is already filled, so source and target never overlap. A count of 6
    // grows 1, 2, 4 and then takes the last 2; a count of 1 copies nothing.
    const int32_t n = filled * 2 <= count ? filled : count - filled;
    std::memcpy(first + 4 * filled, first, static_cast<size_t>(n) * 4);
    filled += n;
  }
}

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// "TRUEVISION-XFILE." at any position from `first` to `last`, ignoring letter case.
bool FindFooterText(const uint8_t* d, int64_t first, int64_t last, int64_t& at) {
  static const char text[] = "TRUEVISION-XFILE.";
  for (int64_t p = first < 0 ? 0 : first; p <= last; ++p) {
    bool match = true;
    // Reads 17 bytes from p, so the caller must keep `last` at least 17 bytes before the end of
    // the data.
    for (int i = 0; i < 17 && match; ++i) match = std::toupper(d[p + i]) == text[i];
    if (match) {
      at = p;
      return true;
    }
  }
  return false;
}

}  // namespace

bool cTGAparser::LoadStream(const uint8_t* inStream, int64_t streamSize, Host& cHost, int64_t streamOffset,
                            int64_t streamLength) {
  if (inStream == nullptr || streamOffset < 0 || streamOffset >= streamSize) return false;
  // A length of 0 means everything from the offset to the end.
  if (streamLength == 0) streamLength = streamSize - streamOffset;
  // Compared by subtraction, since offset plus length could overflow.
  if (streamLength < 0 || streamLength > streamSize - streamOffset) return false;
  data_ = inStream + streamOffset;
  size_ = streamLength;
  Header h{};
  bool result = false;
  if (ValidateTGA(h)) {
    result = (h.imageType == 1 || h.imageType == 9) ? LoadColorMapped(h, cHost) : LoadTrueColor(h, cHost);
  }
  data_ = nullptr;
  size_ = 0;
  return result && cHost.Handle() != 0;
}

bool cTGAparser::ValidateTGA(Header& h) const {
  const int64_t len = size_;
  int64_t at = 0;
  // The text normally starts 18 bytes before the end, with a closing dot and a null byte; the
  // window allows a few positions around that.
  const bool footer = len >= 24 && FindFooterText(data_, len - 22, len - 17, at);
  if (len <= 18) return false;
  const uint8_t* d = data_;
  h.idLength = d[0];
  h.colorMapType = d[1];
  h.imageType = d[2];
  h.firstEntry = Le16(d + 3);
  h.mapLength = Le16(d + 5);
  h.entrySize = d[7];
  h.width = Le16(d + 12);
  h.height = Le16(d + 14);
  h.depth = d[16];
  h.descriptor = d[17];
  const uint8_t t = h.imageType;
  if (t != 1 && t != 2 && t != 3 && t != 9 && t != 10 && t != 11) return false;
  if (h.width == 0 || h.height == 0) return false;
  const bool mapped = t == 1 || t == 9;
  switch (h.depth) {
    case 8: h.bytesPerPixel = 1; break;
    case 15: case 16: h.bytesPerPixel = 2; break;
    case 24: h.bytesPerPixel = 3; break;
    case 32: h.bytesPerPixel = 4; break;
    default: return false;
  }
  if (mapped && h.depth != 8) return false;
  if (mapped && h.colorMapType != 1) return false;
  h.mapBytes = 0;
  // A true-colour file may carry a colour map too. Its size is needed even then, to find where the
  // pixels start.
  if (h.colorMapType == 1) {
    if (h.mapLength == 0) return false;
    switch (h.entrySize) {
      case 8: h.entryBytes = 1; break;
      case 15: case 16: h.entryBytes = 2; break;
      case 24: h.entryBytes = 3; break;
      case 32: h.entryBytes = 4; break;
      default: return false;
    }
    h.mapBytes = int64_t{h.mapLength} * h.entryBytes;
  }
  int64_t expected = 18 + h.idLength + h.mapBytes;
  // Only uncompressed pixels have a size known in advance. A 2 by 2 image at 24 bits without ID or
  // map needs 18 + 12 = 30 bytes, or 56 with the footer. The loaders read uncompressed true-colour
  // pixels without further bounds checks because of this test.
  if (t == 1 || t == 2 || t == 3) expected += int64_t{h.width} * h.height * h.bytesPerPixel;
  if (footer) expected += 26;
  return len >= expected;
}

bool cTGAparser::HasUsableAlpha() const {
  const int64_t len = size_;
  int64_t at = 0;
  // Alpha counts as usable unless a well-formed extension area says otherwise, so a missing
  // footer, a bad offset or an unexpected size all give true.
  if (len < 44 || !FindFooterText(data_, len - 21, len - 17, at)) return true;
  // The footer begins 8 bytes before its text with the offset of the extension area. The minimum
  // length of 44 keeps this address inside the data.
  const uint8_t* o = data_ + at - 8;
  const int32_t offset = static_cast<int32_t>(o[0] | o[1] << 8 | o[2] << 16 | static_cast<uint32_t>(o[3]) << 24);
  if (offset <= 0 || int64_t{offset} + 495 >= len) return true;
  if (Le16(data_ + offset) != 495) return true;
  // The last byte of the 495-byte extension area is the attributes type; values up to 2 stand for
  // no alpha or undefined alpha data.
  return data_[offset + 494] > 2;
}

void cTGAparser::Init5BitTable() {
  // Entry 31 becomes 31 * 8 + 7 = 255 and is never 0 once the table is built, so it serves as the
  // built flag.
  if (Expand5Bit[31] != 0) return;
  for (int f = 0; f < 32; ++f) Expand5Bit[f] = static_cast<uint8_t>(f * 8 + f % 8);
}

// Writes one pixel as B, G, R, A. The 2-byte case reads Expand5Bit, so Init5BitTable must have run
// before.
void cTGAparser::ConvertPixel(const uint8_t* s, int32_t bytesPerPixel, bool trustAlpha, bool mapEntry,
                              uint8_t* out) const {
  switch (bytesPerPixel) {
    case 1:
      out[0] = out[1] = out[2] = s[0];
      out[3] = 0;
      break;
    case 2: {
      // Drops the top bit, leaving five bits per channel with blue lowest. The bytes 00 7C give
      // 0x7C00: blue and green 0, red 31, expanded to 255.
      const uint32_t v = (s[1] & 127u) << 8 | s[0];
      out[0] = Expand5Bit[v & 31];
      out[1] = Expand5Bit[(v >> 5) & 31];
      out[2] = Expand5Bit[(v >> 10) & 31];
      out[3] = (trustAlpha && !(s[1] & 0x80)) ? 255 : 0;
      break;
    }
    case 3:
      out[0] = s[0];
      out[1] = s[1];
      out[2] = s[2];
      out[3] = 0;
      break;
    default:
      out[0] = s[0];
      out[1] = s[1];
      out[2] = s[2];
      // A 32-bit image pixel keeps its alpha byte whatever trustAlpha says; only a colour map
      // entry depends on it.
      out[3] = (!mapEntry || trustAlpha) ? s[3] : 0;
      break;
  }
}

// A run-length image needs at least one packet header and one value for every 128 pixels
// of every row: a file too short for that cannot hold the picture its header claims.
bool cTGAparser::EnoughRleData(const Header& h, int64_t dataStart) const {
  // Holds because the decoders refuse packets that cross a row end. A width of 300 needs 3 packets
  // a row, so 100 rows at 3 bytes a pixel need at least 300 * 4 = 1200 bytes.
  const int64_t packets = int64_t{h.height} * ((h.width + 127) / 128);
  return size_ - dataStart >= packets * (1 + h.bytesPerPixel);
}

// Decodes one row and leaves pos at the first packet of the next, so rows must be decoded in
// stored order.
bool cTGAparser::DecodeTruePixels(int64_t& pos, uint8_t* row, int32_t bpp, int32_t width, bool trustAlpha) const {
  int32_t done = 0;
  while (done < width) {
    if (pos >= size_) return false;
    const uint8_t h = data_[pos++];
    // The low seven bits hold the count less one and the top bit marks a run: 0x83 repeats one
    // pixel 4 times, 0x03 is followed by 4 separate pixels.
    const int32_t count = (h & 127) + 1;
    // Also keeps the writes inside the row buffer, which holds exactly width pixels.
    if (done + count > width) return false;
    if (h & 0x80) {
      if (pos + bpp > size_) return false;
      uint8_t* first = row + 4 * done;
      ConvertPixel(data_ + pos, bpp, trustAlpha, false, first);
      pos += bpp;
      RepeatFirstPixel(first, count);
    } else {
      if (pos + int64_t{count} * bpp > size_) return false;
      for (int32_t i = 0; i < count; ++i, pos += bpp) ConvertPixel(data_ + pos, bpp, trustAlpha, false, row + 4 * (done + i));
    }
    done += count;
  }
  return true;
}

// Same packet layout as DecodeTruePixels, with one-byte indices as values. The palette must have
// all 256 entries, since an index is not checked.
bool cTGAparser::DecodeRLEIndices(int64_t& pos, uint8_t* row, int32_t width, const uint8_t* palette) const {
  int32_t done = 0;
  while (done < width) {
    if (pos >= size_) return false;
    const uint8_t h = data_[pos++];
    const int32_t count = (h & 127) + 1;
    if (done + count > width) return false;
    if (h & 0x80) {
      if (pos + 1 > size_) return false;
      uint8_t* first = row + 4 * done;
      std::memcpy(first, palette + 4 * data_[pos++], 4);
      RepeatFirstPixel(first, count);
    } else {
      if (pos + count > size_) return false;
      for (int32_t i = 0; i < count; ++i) std::memcpy(row + 4 * (done + i), palette + 4 * data_[pos++], 4);
    }
    done += count;
  }
  return true;
}

namespace {

// Host row of stored row `i`, and whether a stored row runs right to left.
struct Orientation {
  bool topDown, mirrored;
  int32_t height;
  // In a top-down file of height 4, stored row 0 goes to host row 3, the top one.
  int32_t MemoryRow(int32_t i) const { return topDown ? height - 1 - i : i; }
};

void PlaceRow(const uint8_t* row, uint8_t* dst, int32_t width, bool mirrored) {
  if (!mirrored) {
    std::memcpy(dst, row, static_cast<size_t>(width) * 4);
    return;
  }
  for (int32_t x = 0; x < width; ++x) std::memcpy(dst + 4 * (width - 1 - x), row + 4 * x, 4);
}

}  // namespace

bool cTGAparser::LoadTrueColor(const Header& h, Host& host) {
  const int32_t bpp = h.bytesPerPixel;
  bool trust = false;
  if (bpp == 2) {
    Init5BitTable();
    // Bits 0 to 3 of the descriptor count the attribute (alpha) bits; bit 4 is the
    // right-to-left flag.
    if (h.depth == 16 && (h.descriptor & 0x0F) != 0) trust = HasUsableAlpha();
  }
  const int64_t dataStart = 18 + h.idLength + (h.colorMapType == 1 ? h.mapBytes : 0);
  const bool rle = h.imageType == 10 || h.imageType == 11;
  if (rle && !EnoughRleData(h, dataStart)) return false;
  // Both checks come before InitializeDIB, so a header claiming a huge picture is turned down
  // before memory is taken for it.
  if (!WithinDecodeCeiling(h.width, h.height)) return false;
  if (!host.InitializeDIB(h.width, h.height)) return false;
  const int32_t width = h.width, height = h.height;
  const Orientation o{(h.descriptor & 0x20) != 0, (h.descriptor & 0x10) != 0, height};
  uint8_t* bits = host.BitsPointer();
  const size_t scan = static_cast<size_t>(width) * 4;
  int64_t pos = dataStart;
  if (rle) {
    std::vector<uint8_t> row(scan, 0);
    for (int32_t i = 0; i < height; ++i) {
      if (!DecodeTruePixels(pos, row.data(), bpp, width, trust)) {
        host.DestroyDIB();
        return false;
      }
      PlaceRow(row.data(), bits + static_cast<size_t>(o.MemoryRow(i)) * scan, width, o.mirrored);
    }
  } else if (bpp == 4 && !o.mirrored) {
    // Uncompressed 32-bit pixels already have the host's byte order, so whole rows are copied, or
    // the entire image at once when the file is bottom-up too.
    if (!o.topDown) {
      std::memcpy(bits, data_ + pos, scan * height);
    } else {
      for (int32_t i = 0; i < height; ++i)
        std::memcpy(bits + static_cast<size_t>(o.MemoryRow(i)) * scan, data_ + pos + scan * i, scan);
    }
  } else {
    std::vector<uint8_t> row(scan, 0);
    for (int32_t i = 0; i < height; ++i) {
      for (int32_t x = 0; x < width; ++x, pos += bpp) ConvertPixel(data_ + pos, bpp, trust, false, row.data() + 4 * x);
      PlaceRow(row.data(), bits + static_cast<size_t>(o.MemoryRow(i)) * scan, width, o.mirrored);
    }
  }
  Finish(host);
  return true;
}

bool cTGAparser::LoadColorMapped(const Header& h, Host& host) {
  bool trust = false;
  if (h.entryBytes == 2) Init5BitTable();
  if (h.entrySize == 16 || h.entrySize == 32) trust = HasUsableAlpha();
  // Starts out zeroed, so an index the file's map does not cover gives a pixel of four zero bytes.
  uint8_t palette[256 * 4] = {};
  const int64_t mapStart = 18 + h.idLength;
  for (int32_t k = 0; k < h.mapLength; ++k) {
    const int32_t index = h.firstEntry + k;
    // Entries beyond index 255 are skipped, as no 8-bit pixel can reach them: with firstEntry 250
    // and mapLength 10, the last four are dropped. ValidateTGA has made sure that the map's bytes
    // are present.
    if (index < 256) ConvertPixel(data_ + mapStart + int64_t{k} * h.entryBytes, h.entryBytes, trust, true, palette + 4 * index);
  }
  const int64_t dataStart = mapStart + h.mapBytes;
  const bool rle = h.imageType == 9;
  if (rle && !EnoughRleData(h, dataStart)) return false;
  if (!WithinDecodeCeiling(h.width, h.height)) return false;
  if (!host.InitializeDIB(h.width, h.height)) return false;
  const int32_t width = h.width, height = h.height;
  const Orientation o{(h.descriptor & 0x20) != 0, (h.descriptor & 0x10) != 0, height};
  uint8_t* bits = host.BitsPointer();
  const size_t scan = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> row(scan, 0);
  int64_t pos = dataStart;
  for (int32_t i = 0; i < height; ++i) {
    if (rle) {
      if (!DecodeRLEIndices(pos, row.data(), width, palette)) {
        host.DestroyDIB();
        return false;
      }
    } else {
      if (size_ - pos < width) {
        host.DestroyDIB();
        return false;
      }
      for (int32_t x = 0; x < width; ++x) std::memcpy(row.data() + 4 * x, palette + 4 * data_[pos++], 4);
    }
    PlaceRow(row.data(), bits + static_cast<size_t>(o.MemoryRow(i)) * scan, width, o.mirrored);
  }
  Finish(host);
  return true;
}

// Called after the last row, because the alpha kind is judged on the finished pixels.
void cTGAparser::Finish(Host& host) const {
  int32_t kind = 0, type = imgTGA;
  ValidateAlphaChannel(MapDIBToArray(host), true, kind, type);
  host.SetAlpha(kind);
  host.SetImageType(imgTGA);
}

}  // namespace codecs
