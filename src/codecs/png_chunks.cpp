// Chunk writers of the PNG encoder: length, type, data and CRC, appended to the file's bytes.
#include <cmath>
#include <cstring>

#include "codecs/png_writer.h"

namespace codecs {
namespace {

// Most significant byte first, as PNG stores its integers: 258 (0x00000102) goes out as 0, 0, 1,
// 2.
void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// Starts a chunk buffer with the four type characters and no terminator, so that type and data end
// up in one contiguous range for the CRC. `reserve` counts the data bytes after the type; it
// spares reallocations and is not a limit.
std::vector<uint8_t> TypeAnd(const char type[4], size_t reserve) {
  std::vector<uint8_t> chunk(type, type + 4);
  chunk.reserve(4 + reserve);
  return chunk;
}

void Append(std::vector<uint8_t>& chunk, const std::string& bytes) { chunk.insert(chunk.end(), bytes.begin(), bytes.end()); }

}  // namespace

bool cPNGwriter::WriteChunk(std::vector<uint8_t>& out, std::vector<uint8_t>& typeAndData) {
  return WriteChunk(out, typeAndData.data(), typeAndData.size());
}

// `size` includes the four type bytes and must be at least 4, or the subtraction below wraps. With
// 13 data bytes, size is 17, the length field says 13, and 25 bytes are appended in all.
bool cPNGwriter::WriteChunk(std::vector<uint8_t>& out, const uint8_t* typeAndData, size_t size) {
  const uint32_t length = static_cast<uint32_t>(size - 4);
  PutBE32(out, length);
  out.insert(out.end(), typeAndData, typeAndData + size);
  // CalcCRC gives the CRC byte-swapped: its little-endian bytes are the CRC big-endian.
  const uint32_t crc = static_cast<uint32_t>(zlib_.CalcCRC(typeAndData, length + 4));
  out.push_back(static_cast<uint8_t>(crc));
  out.push_back(static_cast<uint8_t>(crc >> 8));
  out.push_back(static_cast<uint8_t>(crc >> 16));
  out.push_back(static_cast<uint8_t>(crc >> 24));
  return true;
}

// Joins type and data in a copy because the CRC covers both. The palette, transparency and image
// data skip this copy by keeping four spare bytes in front for the type.
bool cPNGwriter::WriteChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  std::vector<uint8_t> chunk = TypeAnd(type, data.size());
  chunk.insert(chunk.end(), data.begin(), data.end());
  return WriteChunk(out, chunk);
}

bool cPNGwriter::WriteHeader(std::vector<uint8_t>& out, const Host& host, int16_t interlace) {
  static constexpr uint8_t kSignature[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  // Replaces whatever `out` held, so the header has to be written before any other chunk.
  out.assign(kSignature, kSignature + 8);
  std::vector<uint8_t> data;
  PutBE32(data, static_cast<uint32_t>(host.Width()));
  PutBE32(data, static_cast<uint32_t>(host.Height()));
  // Eight bits per sample whatever the colour type; the two zeros further down are the compression
  // and filter methods, for which PNG defines no other value.
  data.push_back(8);
  data.push_back(static_cast<uint8_t>(ColorType));
  data.push_back(0);
  data.push_back(0);
  // The sign is dropped: -1 and 1 both store 1.
  data.push_back(static_cast<uint8_t>(interlace < 0 ? -interlace : interlace));
  return WriteChunk(out, "IHDR", data);
}

bool cPNGwriter::WriteTextChunks(std::vector<uint8_t>& out, bool BeforeImage) {
  bool ok = true;
  // Ids are single bits, so shifting walks through them: 1 and 2 (Title and Author) go before the
  // image, 4 to 512 after it. The bit position is the slot of the text, so id 8 reads
  // PropertyTexts[3].
  for (int32_t id = BeforeImage ? 1 : 4; id <= (BeforeImage ? 2 : 512); id <<= 1) {
    if ((PropertyFlags & id) == 0) continue;
    int32_t n = 0;
    while ((1 << n) != id) ++n;
    const std::string& text = PropertyTexts[static_cast<size_t>(n)];
    std::vector<uint8_t> chunk = TypeAnd("tEXt", text.size() + 20);
    Append(chunk, png_text::KeywordName(id));
    // The zero ends the keyword. The text gets none, as its end follows from the chunk length.
    chunk.push_back(0);
    Append(chunk, text);
    // A failure is remembered, but the remaining texts are still written.
    if (!WriteChunk(out, chunk)) ok = false;
  }
  return ok;
}

// PaletteData holds four spare bytes and then RGB triples. For palette images this must run before
// WriteBKGD, which writes the backgroundIndex_ found here. SkipBackground is set to true when the
// colour gets no index and is otherwise left as the caller initialised it.
bool cPNGwriter::WritePLTE(std::vector<uint8_t>& out, bool& SkipBackground) {
  if (ColorType != 3) return true;
  if (PropertyFlags & pngBackgroundColor) {
    // Red is the lowest byte: 0x0000FF is pure red.
    const uint8_t r = static_cast<uint8_t>(BackgroundColor), g = static_cast<uint8_t>(BackgroundColor >> 8),
                  b = static_cast<uint8_t>(BackgroundColor >> 16);
    // The spare bytes are not entries: 52 bytes give (52 - 4) / 3 = 16.
    const int32_t entries = static_cast<int32_t>((PaletteData.size() - 4) / 3);
    int32_t found = -1;
    for (int32_t e = 0; e < entries && found < 0; ++e) {
      const uint8_t* p = PaletteData.data() + 4 + 3 * e;
      if (p[0] == r && p[1] == g && p[2] == b) found = e;
    }
    // A missing background colour is added at the end, so the indices already in the pixels keep
    // their meaning. At 256 entries no one-byte index is left.
    if (found < 0 && entries < 256) {
      PaletteData.push_back(r);
      PaletteData.push_back(g);
      PaletteData.push_back(b);
      found = entries;
    }
    if (found < 0) SkipBackground = true;
    else backgroundIndex_ = found;
  }
  std::memcpy(PaletteData.data(), "PLTE", 4);
  const bool ok = WriteChunk(out, PaletteData);
  // The palette is used up here and has to be filled again before another call.
  PaletteData.clear();
  return ok;
}

bool cPNGwriter::WriteBKGD(std::vector<uint8_t>& out) {
  if ((PropertyFlags & pngBackgroundColor) == 0) return true;
  const uint8_t r = static_cast<uint8_t>(BackgroundColor), g = static_cast<uint8_t>(BackgroundColor >> 8),
                b = static_cast<uint8_t>(BackgroundColor >> 16);
  // A palette image stores one index byte, the others 16-bit samples whose high byte is 0 at this
  // depth. Grey images take the red byte as their level.
  std::vector<uint8_t> data;
  if (ColorType == 3) data = {static_cast<uint8_t>(backgroundIndex_)};
  else if (ColorType == 0 || ColorType == 4) data = {0, r};
  else data = {0, r, 0, g, 0, b};
  return WriteChunk(out, "bKGD", data);
}

bool cPNGwriter::WriteTRNS(std::vector<uint8_t>& out) {
  // -1 means no transparent colour; types 4 and 6 already carry alpha in their pixels.
  if (TransKey == -1 || ColorType == 4 || ColorType == 6) return true;
  bool ok = true;
  if (ColorType == 0) {
    ok = WriteChunk(out, "tRNS", {0, static_cast<uint8_t>(TransKey)});
  } else if (ColorType == 2) {
    ok = WriteChunk(out, "tRNS",
                    {0, static_cast<uint8_t>(TransKey), 0, static_cast<uint8_t>(TransKey >> 8), 0,
                     static_cast<uint8_t>(TransKey >> 16)});
  } else if (!TransData.empty()) {
    // For a palette image TransKey merely has to differ from -1; the alpha values come from
    // TransData, whose first four bytes are room for the type.
    std::memcpy(TransData.data(), "tRNS", 4);
    ok = WriteChunk(out, TransData);
  }
  TransData.clear();
  return ok;
}

// `data` starts with four bytes of room for the type. The buffer is sized for the worst case, so
// compressedLength, not its size, decides how much is written.
bool cPNGwriter::WriteIDAT(std::vector<uint8_t>& out, UnfilledBytes& data, uint32_t compressedLength) {
  std::memcpy(data.data(), "IDAT", 4);
  return WriteChunk(out, data.data(), static_cast<size_t>(compressedLength) + 4);
}

bool cPNGwriter::WriteTIME(std::vector<uint8_t>& out) {
  if ((PropertyFlags & pngTimeStamp) == 0) return true;
  // The time is kept as text and parsed again here; text that does not parse fails the chunk.
  const auto date = png_text::ToDate(PropertyTexts[10]);
  if (!date) return false;
  const png_text::DateParts p = png_text::SplitDate(*date);
  return WriteChunk(out, "tIME",
                    {static_cast<uint8_t>(p.year >> 8), static_cast<uint8_t>(p.year), static_cast<uint8_t>(p.month),
                     static_cast<uint8_t>(p.day), static_cast<uint8_t>(p.hour), static_cast<uint8_t>(p.minute),
                     static_cast<uint8_t>(p.second)});
}

bool cPNGwriter::WriteCustomText(std::vector<uint8_t>& out) {
  if ((PropertyFlags & pngCustom) == 0) return true;
  bool ok = true;
  // Custom entries start at slot 11, after ten standard texts and the time; an entry is keyword,
  // zero byte, text.
  for (size_t i = 11; i < PropertyTexts.size(); ++i) {
    const std::string& entry = PropertyTexts[i];
    const size_t nul = entry.find('\0');
    const std::string keyword = entry.substr(0, nul);
    // Without a zero byte the whole entry is the keyword and the text is empty.
    const std::string text = nul == std::string::npos ? std::string() : entry.substr(nul + 1);
    if (text.size() > 1024) {
      // Room for data that grows under compression: 2000 bytes get 2020 + 12 = 2032. After the
      // call `length` is used as the compressed size.
      uint32_t length = static_cast<uint32_t>(std::nearbyint(static_cast<double>(text.size()) * 1.01 + 12.0));
      std::vector<uint8_t> packed(length);
      if (zlib_.ZlibCompress(packed.data(), length, reinterpret_cast<const uint8_t*>(text.data()),
                             static_cast<uint32_t>(text.size()))) {
        std::vector<uint8_t> chunk = TypeAnd("zTXt", keyword.size() + 2 + length);
        Append(chunk, keyword);
        chunk.push_back(0);
        // The first zero ends the keyword; this one is the compression method, deflate.
        chunk.push_back(0);
        chunk.insert(chunk.end(), packed.begin(), packed.begin() + length);
        if (!WriteChunk(out, chunk)) ok = false;
        // If compression fails, this is not reached and the text goes out uncompressed below.
        continue;
      }
    }
    std::vector<uint8_t> chunk = TypeAnd("tEXt", entry.size());
    Append(chunk, keyword);
    chunk.push_back(0);
    Append(chunk, text);
    if (!WriteChunk(out, chunk)) ok = false;
  }
  return ok;
}

bool cPNGwriter::WriteIEND(std::vector<uint8_t>& out) { return WriteChunk(out, "IEND", {}); }

}  // namespace codecs
