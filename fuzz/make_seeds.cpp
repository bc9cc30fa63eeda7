// Writes small valid files of every reader's format as the fuzzers' seed corpus.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "codecs/png_maker.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// An existing seed of the same name is replaced. A file that cannot be opened is skipped without a
// message, and the run continues with the next one.
void Write(const fs::path& dir, const std::string& name, const Bytes& b) {
  fs::create_directories(dir);
  FILE* f = std::fopen((dir / name).string().c_str(), "wb");
  if (!f) return;
  std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
}

// Low byte first, and bits above the sixteenth are dropped: 0x1234 becomes 34 12.
void Le16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// A negative int arrives in two's complement, so a height of -2 is written as FE FF FF FF. BmpFile
// relies on this for its top-down picture.
void Le32(Bytes& b, uint32_t v) {
  Le16(b, v & 0xFFFF);
  Le16(b, v >> 16);
}

Bytes Bmp32(int w, int h) {
  Bytes b{'B', 'M'};
  // The pixels start at 54, after the 14-byte file header and the 40-byte info header. Rows of
  // 32-bit pixels need no padding, so a 3x2 picture makes a file of 54 + 24 = 78 bytes.
  Le32(b, 54 + w * h * 4);
  Le32(b, 0);
  Le32(b, 54);
  Le32(b, 40);
  Le32(b, w);
  Le32(b, h);
  Le16(b, 1);
  Le16(b, 32);
  for (int i = 0; i < 6; ++i) Le32(b, 0);
  for (int i = 0; i < w * h; ++i) b.insert(b.end(), {static_cast<uint8_t>(i), 40, 80, static_cast<uint8_t>(i * 30)});
  return b;
}

// A BMP file: info header of `headerSize` bytes (12: the OS/2 core header), then the bit
// masks or colour table, then the pixel data.
Bytes BmpFile(uint32_t headerSize, int w, int h, int bpp, int compression, const std::vector<uint32_t>& table,
              const Bytes& pixels) {
  const bool core = headerSize == 12;
  const uint32_t entry = core ? 3 : 4;
  // A 40-byte header with four colours puts the pixels at 14 + 40 + 16 = 70; the core header's
  // three-byte entries put them at 14 + 12 + 12 = 38. The table is counted even when a longer
  // header holds the masks itself, and the gap is filled before the pixels.
  const uint32_t off = 14 + headerSize + entry * static_cast<uint32_t>(table.size());
  Bytes b{'B', 'M'};
  Le32(b, off + static_cast<uint32_t>(pixels.size()));
  Le32(b, 0);
  Le32(b, off);
  Le32(b, headerSize);
  if (core) {
    Le16(b, static_cast<uint16_t>(w));
    Le16(b, static_cast<uint16_t>(h));
    Le16(b, 1);
    Le16(b, static_cast<uint16_t>(bpp));
  } else {
    Le32(b, static_cast<uint32_t>(w));
    Le32(b, static_cast<uint32_t>(h));
    Le16(b, 1);
    Le16(b, static_cast<uint16_t>(bpp));
    Le32(b, static_cast<uint32_t>(compression));
    Le32(b, static_cast<uint32_t>(pixels.size()));
    Le32(b, 2835);
    Le32(b, 2835);
    // Only indexed depths have a colour table. At higher depths `table` holds bit masks, which
    // must not be counted as colours.
    Le32(b, bpp <= 8 ? static_cast<uint32_t>(table.size()) : 0);
    Le32(b, 0);
    // A V4 or V5 header holds the masks itself; the rest of it stays zero.
    if (headerSize > 40) {
      // The masks directly follow the first 40 header bytes, in the order red, green, blue, alpha.
      // A mask not given is written as 0, and so are all four at indexed depths.
      for (size_t i = 0; i < 4; ++i) Le32(b, i < table.size() && bpp > 8 ? table[i] : 0);
      b.resize(14 + headerSize, 0);
    }
  }
  // Masks already stored in a long header are not written a second time. Otherwise each entry goes
  // out low byte first: 0xFF0000 becomes 00 00 FF, the blue, green, red order of a BMP palette,
  // with a zero fourth byte unless the header is the core one.
  for (uint32_t c : headerSize > 40 && bpp > 8 ? std::vector<uint32_t>{} : table) {
    for (uint32_t i = 0; i < entry; ++i) b.push_back(static_cast<uint8_t>(c >> (8 * i)));
  }
  // Brings the file up to the offset announced in its header. For the 124-byte header with four
  // masks this adds 16 zero bytes, from 138 to 154; in the other layouts the size already fits.
  b.resize(off, 0);
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

Bytes Ico(const Bytes& entry, int w, int h, int bits) {
  Bytes f;
  Le16(f, 0);
  Le16(f, 1);
  Le16(f, 1);
  f.insert(f.end(), {static_cast<uint8_t>(w), static_cast<uint8_t>(h), 0, 0});
  Le16(f, 1);
  Le16(f, bits);
  Le32(f, static_cast<uint32_t>(entry.size()));
  // The image data begins after the 6-byte directory header and its single 16-byte entry. `entry`
  // can be a headerless bitmap from IcoBitmap or a whole PNG file.
  Le32(f, 22);
  f.insert(f.end(), entry.begin(), entry.end());
  return f;
}

Bytes IcoBitmap(int w, int h, int bits) {
  Bytes d;
  Le32(d, 40);
  Le32(d, w);
  // An icon's bitmap header counts the rows of the colour picture and of the one-bit mask below
  // it, hence twice the height.
  Le32(d, h * 2);
  Le16(d, 1);
  Le16(d, bits);
  for (int i = 0; i < 6; ++i) Le32(d, 0);
  if (bits <= 8)
    for (int i = 0; i < (1 << bits); ++i) d.insert(d.end(), {static_cast<uint8_t>(i * 7), 9, 200, 0});
  // Rows of both parts are padded to four bytes. At width 4 and 24 bits a colour row takes (96 +
  // 31) / 32 * 4 = 12 bytes, and a mask row takes 4.
  const int row = ((bits * w + 31) / 32) * 4, mrow = ((w + 31) / 32) * 4;
  for (int i = 0; i < row * h; ++i) d.push_back(static_cast<uint8_t>(i * 13));
  for (int i = 0; i < mrow * h; ++i) d.push_back(static_cast<uint8_t>(i & 1 ? 0xF0 : 0));
  return d;
}

Bytes Tga(int type, int w, int h, int depth, int descriptor, const Bytes& map, int entrySize, const Bytes& data) {
  // The header wants the number of map entries, not bytes: 6 bytes of 24-bit entries are 6 / 3 =
  // 2. Entry sizes are rounded up to whole bytes, and size 0 means no map, which also clears the
  // map flag.
  const int mapLen = entrySize ? static_cast<int>(map.size()) / ((entrySize + 7) / 8) : 0;
  // The 18-byte header. Only the low byte of width and height is stored, so both must stay below
  // 256.
  Bytes b{0, static_cast<uint8_t>(mapLen ? 1 : 0), static_cast<uint8_t>(type), 0, 0,
          static_cast<uint8_t>(mapLen), static_cast<uint8_t>(mapLen >> 8), static_cast<uint8_t>(entrySize), 0, 0, 0, 0,
          static_cast<uint8_t>(w), 0, static_cast<uint8_t>(h), 0, static_cast<uint8_t>(depth),
          static_cast<uint8_t>(descriptor)};
  b.insert(b.end(), map.begin(), map.end());
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

Bytes HandGif(bool transparent, bool local) {
  // The screen is 2x1 pixels; 0x80 announces a global map with two colours, the six bytes at the
  // end.
  Bytes g{'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 10, 20, 30, 40, 50, 60};
  // The graphic control block has its transparency flag set and names colour 1 as the transparent
  // one.
  if (transparent) g.insert(g.end(), {0x21, 0xF9, 4, 1, 0, 0, 1, 0});
  g.insert(g.end(), {0x21, 0xFE, 2, 'h', 'i', 0});
  // 0xC0 sets two flags, the local colour map and interlacing, so the `local` seeds exercise both.
  g.insert(g.end(), {0x2C, 0, 0, 0, 0, 2, 0, 1, 0, static_cast<uint8_t>(local ? 0xC0 : 0)});
  if (local) g.insert(g.end(), {1, 2, 3, 4, 5, 6});
  // Three-bit LZW codes, packed from the low bit: 0x44 0x0A reads as 4 (clear), 0, 1, 5 (end), one
  // pixel of each colour. A zero closes the data blocks and 0x3B the file.
  g.insert(g.end(), {2, 2, 0x44, 0x0A, 0, 0x3B});
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path root = argc > 1 ? argv[1] : "fuzz/corpus";
  using namespace qmtest;
  int n = 0;
  // Indexed by PNG colour type, with the bit depths each one permits. Types 1 and 5 do not exist
  // and stay empty; the unused places are zero, which the loop skips.
  const int depthsByType[7][6] = {{1, 2, 4, 8, 16}, {}, {8, 16}, {1, 2, 4, 8}, {8, 16}, {}, {8, 16}};
  std::vector<Bytes> pngs;
  for (int type : {0, 2, 3, 4, 6})
    for (int depth : depthsByType[type]) {
      if (depth == 0) continue;
      PngImage im = RandomImage(3 + n % 3, 2 + n % 4, depth, type, n % 2, static_cast<uint32_t>(n + 1));
      if (type == 3) im.trns = {0, 128, 255};
      // For a grey picture the transparency chunk is one 16-bit level with the high byte first,
      // here level 7. A palette picture has one alpha byte per entry instead.
      if (type == 0 && depth == 8) im.trns = {0, 7};
      pngs.push_back(MakePng(im));
      ++n;
    }
  for (size_t i = 0; i < pngs.size(); ++i) {
    Bytes withFlag{static_cast<uint8_t>(i & 1)};
    withFlag.insert(withFlag.end(), pngs[i].begin(), pngs[i].end());
    Write(root / "png", "seed" + std::to_string(i) + ".bin", withFlag);
    Write(root / "load", "png" + std::to_string(i) + ".png", pngs[i]);
  }
  // Inflate: size prefix, then zlib streams of text, runs and noise at several levels.
  std::string text = "seed seed seed text for the inflater, with runs aaaaaaaaaaaaaaaa and digits 0123456789";
  for (int level : {0, 1, 6, 9}) {
    Bytes raw(text.begin(), text.end());
    for (int i = 0; i < 64; ++i) raw.push_back(static_cast<uint8_t>(i * i));
    Bytes z = Zlib(raw, level);
    // The prefix counts four-byte units, rounded up so that the whole output fits: 10 bytes would
    // give 3. It is stored with the high byte first, unlike the fields Le16 writes.
    const size_t units = (raw.size() + 3) / 4;
    Bytes in{static_cast<uint8_t>(units >> 8), static_cast<uint8_t>(units)};
    in.insert(in.end(), z.begin(), z.end());
    Write(root / "inflate", "level" + std::to_string(level) + ".bin", in);
  }
  for (bool t : {false, true})
    for (bool l : {false, true}) {
      const Bytes g = HandGif(t, l);
      const std::string name = std::string("hand") + (t ? "_trans" : "") + (l ? "_local" : "") + ".gif";
      Write(root / "gif", name, g);
      Write(root / "load", name, g);
    }
  for (int bits : {1, 4, 8, 24, 32}) {
    Bytes ico = Ico(IcoBitmap(4, 3, bits), 4, 3, bits);
    Bytes in{32, 32};
    in.insert(in.end(), ico.begin(), ico.end());
    Write(root / "ico", "bits" + std::to_string(bits) + ".bin", in);
    Write(root / "load", "icon" + std::to_string(bits) + ".ico", ico);
  }
  {
    const Bytes png = MakePng(RandomImage(5, 4, 8, 6, 0, 99));
    // An icon entry may be a complete PNG file instead of a bitmap; colour type 6 at depth 8
    // matches the 32 bits given in the directory.
    Bytes ico = Ico(png, 5, 4, 32);
    Bytes in{32, 32};
    in.insert(in.end(), ico.begin(), ico.end());
    Write(root / "ico", "png.bin", in);
  }
  Write(root / "bmp", "bmp32.bmp", Bmp32(3, 2));
  Write(root / "load", "bmp32.bmp", Bmp32(3, 2));
  {
    // The other depths and compressions, which go through the picture loader.
    const std::vector<uint32_t> pal = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080};
    // Uncompressed rows are padded to four bytes, so three one-bit pixels take four: 0xA0 holds 1,
    // 0, 1. The RLE8 data mixes a run (3, 1), literal pixels (0, 3, ...), a position jump (0, 2,
    // 1, 1), an end of line (0, 0) and the end mark (0, 1). In RLE4 a run alternates two indices:
    // 5, 0x12 gives 1, 2, 1, 2, 1.
    const std::vector<std::pair<const char*, Bytes>> bmps = {
        {"bmp1.bmp", BmpFile(40, 3, 2, 1, 0, {0x000000, 0xFFFFFF}, {0xA0, 0, 0, 0, 0x40, 0, 0, 0})},
        {"bmp4.bmp", BmpFile(40, 3, 2, 4, 0, pal, {0x01, 0x20, 0, 0, 0x32, 0x10, 0, 0})},
        {"bmp8.bmp", BmpFile(40, 3, 2, 8, 0, pal, {0, 1, 2, 0, 3, 2, 1, 0})},
        {"rle8.bmp", BmpFile(40, 5, 3, 8, 1, pal,
                             {3, 1, 0, 3, 2, 3, 0, 0, 0, 2, 1, 1, 0, 0, 0, 4, 0, 1, 2, 3, 0, 1})},
        {"rle4.bmp", BmpFile(40, 5, 3, 4, 2, pal, {5, 0x12, 0, 0, 0, 3, 0x30, 0x20, 0, 0, 4, 0x11, 0, 1})},
        {"bmp16.bmp", BmpFile(40, 3, 2, 16, 0, {}, {0x1F, 0, 0xE0, 0x03, 0, 0x7C, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0})},
        {"bmp565.bmp", BmpFile(40, 2, 2, 16, 3, {0xF800, 0x07E0, 0x001F}, {0x1F, 0, 0xE0, 0x07, 0, 0xF8, 0xFF, 0xFF})},
        {"bmp24_topdown.bmp", BmpFile(40, 2, -2, 24, 0, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0})},
        {"bmp32_fields.bmp", BmpFile(40, 2, 1, 32, 3, {0xFF0000, 0xFF00, 0xFF}, {1, 2, 3, 4, 5, 6, 7, 8})},
        {"core8.bmp", BmpFile(12, 6, 4, 8, 0, pal, Bytes(32, 2))},
        {"v5_32.bmp", BmpFile(124, 2, 1, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {1, 2, 3, 128, 5, 6, 7, 255})},
    };
    for (const auto& [name, file] : bmps) {
      Write(root / "bmp", name, file);
      // The load harness takes the first byte as its zlib switch and passes on the rest. An odd
      // value leaves zlib visible, and the BMP behind it stays whole.
      Bytes withFlag{1};
      withFlag.insert(withFlag.end(), file.begin(), file.end());
      Write(root / "load", name, withFlag);
    }
  }
  // In the run-length seed of type 10, 0x83 repeats one pixel four times, 0x01 brings two literal
  // pixels and 0x81 repeats one twice: eight pixels for 4x2. Descriptor bit 32 means top-down
  // rows, and 16 means right to left.
  const std::vector<Bytes> tgas = {
      Tga(2, 2, 2, 24, 0, {}, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
      Tga(2, 2, 1, 32, 32, {}, 0, {1, 2, 3, 4, 5, 6, 7, 8}),
      Tga(3, 2, 1, 16, 1, {}, 0, {0xFF, 0x7F, 0xFF, 0xFF}),
      Tga(10, 4, 2, 24, 16, {}, 0, {0x83, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9, 0x81, 1, 1, 1}),
      Tga(1, 3, 1, 8, 0, {10, 0, 0, 20, 0, 0}, 24, {0, 1, 1}),
      Tga(9, 4, 1, 8, 0, {10, 0, 0, 20, 0}, 16, {0x00, 1, 0x82, 0}),
  };
  for (size_t i = 0; i < tgas.size(); ++i) {
    Bytes padded = tgas[i];
    // Taking the maximum means that a seed can only grow here: the first one, 18 + 12 = 30 bytes,
    // gains 27 zeros, and one longer than 57 would not be cut.
    padded.resize(std::max<size_t>(padded.size(), 57), 0);  // the file path's minimum
    Write(root / "tga", "seed" + std::to_string(i) + ".tga", tgas[i]);
    Write(root / "load", "tga" + std::to_string(i) + ".tga", padded);
  }
  return 0;
}
