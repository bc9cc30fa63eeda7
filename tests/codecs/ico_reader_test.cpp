/*
 * Builds icon and cursor files byte by byte and checks which entry the parser picks, what it
 * reports from the directory and what pixels it puts into the host. BitmapEntry makes one image,
 * IconFile lays a directory in front of several, and Choose loads such a file and returns the
 * entry taken, counted from 1. Damaged files are made by changing bytes of a good one, so those
 * offsets depend on IconFile's layout.
 */
#include "codecs/ico_reader.h"

#include <gtest/gtest.h>

#include "png_maker.h"
#include "support/mem_host.h"

namespace {

using Bytes = std::vector<uint8_t>;
using codecs::cICOparser;
using qmtest::MemHost;

void Le16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Le32(Bytes& b, uint32_t v) {
  Le16(b, v & 0xFFFF);
  Le16(b, v >> 16);
}

// A size of 0 is written to the directory as 0, which stands for 256, and the bitmap made for it
// is 256 wide or high.
struct IconEntry {
  IconEntry(int w_, int h_, int bits_, Bytes data_ = {}, int dirBits_ = -1)
      : w(w_), h(h_), bits(bits_), data(std::move(data_)), dirBits(dirBits_) {}
  int w, h, bits;
  Bytes data;   // the entry's data; empty: a bitmap entry is made
  int dirBits;  // the directory's bit count (-1: as bits)
};

// A bitmap entry: header, palette, XOR pixels from `colour(x, y)` and an AND mask whose
// bit is set where `masked(x, y)`.
template <class Colour, class Masked>
Bytes BitmapEntry(int w, int h, int bits, Colour colour, Masked masked) {
  Bytes d;
  Le32(d, 40);
  Le32(d, w);
  // The header gives the height of the XOR rows and the AND mask together, hence twice the icon's.
  Le32(d, h * 2);
  Le16(d, 1);
  Le16(d, bits);
  for (int i = 0; i < 6; ++i) Le32(d, 0);
  if (bits <= 8)
    for (int i = 0; i < (1 << bits); ++i) d.insert(d.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(2 * i), 7, 0});
  // Rows are padded to four bytes: 9 pixels of 4 bits are 36 bits, so (36 + 31) / 32 * 4 = 8
  // bytes.
  const int row = ((bits * w + 31) / 32) * 4;
  for (int y = 0; y < h; ++y) {  // bottom-up
    Bytes r(row, 0);
    for (int x = 0; x < w; ++x) {
      // File rows run from the bottom, so row 0 asks for picture row h - 1; the mask below does
      // the same.
      const uint32_t c = colour(x, h - 1 - y);  // index, or 0xAARRGGBB
      if (bits == 32) {
        r[4 * x] = c & 0xFF;
        r[4 * x + 1] = (c >> 8) & 0xFF;
        r[4 * x + 2] = (c >> 16) & 0xFF;
        r[4 * x + 3] = c >> 24;
      } else if (bits == 24) {
        r[3 * x] = c & 0xFF;
        r[3 * x + 1] = (c >> 8) & 0xFF;
        r[3 * x + 2] = (c >> 16) & 0xFF;
      } else {
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
        // 0. The index must fit into `bits`, or it spills into its neighbour.
        r[x * bits / 8] |= static_cast<uint8_t>(c << (8 - bits - (x * bits) % 8));
      }
    }
    d.insert(d.end(), r.begin(), r.end());
  }
  const int mrow = ((w + 31) / 32) * 4;
  for (int y = 0; y < h; ++y) {
    Bytes r(mrow, 0);
    for (int x = 0; x < w; ++x)
      if (masked(x, h - 1 - y)) r[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    d.insert(d.end(), r.begin(), r.end());
  }
  return d;
}

Bytes Plain(int w, int h, int bits) {
  return BitmapEntry(w, h, bits, [](int, int) { return 1u; }, [](int, int) { return false; });
}

Bytes IconFile(const std::vector<IconEntry>& entries, int type = 1) {
  Bytes f;
  Le16(f, 0);
  Le16(f, type);
  Le16(f, static_cast<uint32_t>(entries.size()));
  // Data starts behind the 6-byte header and 16 bytes per entry, and follows in directory order.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(entries.size());
  std::vector<Bytes> datas;
  for (const IconEntry& e : entries) {
    const Bytes data = e.data.empty() ? Plain(e.w ? e.w : 256, e.h ? e.h : 256, e.bits) : e.data;
    f.push_back(static_cast<uint8_t>(e.w & 0xFF));
    f.push_back(static_cast<uint8_t>(e.h & 0xFF));
    f.push_back(0);
    f.push_back(0);
    Le16(f, 1);
    Le16(f, e.dirBits >= 0 ? e.dirBits : e.bits);
    Le32(f, static_cast<uint32_t>(data.size()));
    Le32(f, offset);
    offset += static_cast<uint32_t>(data.size());
    datas.push_back(data);
  }
  for (const Bytes& d : datas) f.insert(f.end(), d.begin(), d.end());
  return f;
}

int Choose(const std::vector<IconEntry>& entries, int w = 32, int h = 32, int depth = 32) {
  const Bytes f = IconFile(entries);
  cICOparser p;
  MemHost host;
  int64_t len = 0;
  EXPECT_TRUE(p.LoadStream(f.data(), static_cast<int64_t>(f.size()), w, h, &host, 0, len, depth));
  return p.chosen();
}

TEST(IcoReader, SelectionTable) {
  EXPECT_EQ(Choose({{16, 16, 32}, {48, 48, 32}, {32, 32, 8}}), 3);
  // With nothing as large as the wish, 24 at 8 bits beats 16 at 32 bits: size comes before depth,
  // as in the case above.
  EXPECT_EQ(Choose({{16, 16, 32}, {24, 24, 8}}), 2);
  EXPECT_EQ(Choose({{40, 32, 32}, {32, 40, 32}}), 1);  // equal positive distances: the first
  EXPECT_EQ(Choose({{16, 8, 32}, {8, 16, 32}}), 2);    // equal second-pass distances: the later
  EXPECT_EQ(Choose({{16, 16, 32}, {32, 32, 32}, {48, 48, 32}}), 2);
  EXPECT_EQ(Choose({{64, 64, 4}}, 16, 16, 32), 1);
  EXPECT_EQ(Choose({{16, 16, 32}, {32, 32, 32}}, 0, -5, 32), 2);  // wishes below 1 mean 32
}

TEST(IcoReader, DirectoryProperties) {
  const Bytes f = IconFile({{48, 32, 8}, {0, 0, 4}});
  cICOparser p;
  ASSERT_TRUE(p.LoadStream(f, 32, 32, nullptr));
  EXPECT_EQ(p.IconCount(), 2);
  EXPECT_EQ(p.Width(1), 48);
  EXPECT_EQ(p.Height(1), 32);
  EXPECT_EQ(p.Width(2), 256);
  EXPECT_EQ(p.Height(2), 256);
  EXPECT_EQ(p.bitDepth(2), 4);
  EXPECT_EQ(p.ColorCount(2), 16);
  // 6 + two 16-byte directory entries + 40 of header + 1024 of palette = 1102, where the first
  // entry's pixels start.
  EXPECT_EQ(p.ColorByteOffset(1), 6 + 32 + 40 + 4 * 256);

  // A PNG entry: IHDR width 256, colour type 6, directory bit count 0 -> 32.
  qmtest::PngImage im = qmtest::RandomImage(256, 2, 8, 6, 0, 1);
  const Bytes png = qmtest::MakePng(im);
  const Bytes pf = IconFile({{0, 2, 0, png}});
  cICOparser pp;
  ASSERT_TRUE(pp.LoadStream(pf, 32, 32, nullptr));
  EXPECT_TRUE(pp.IsIconPNG(1));
  EXPECT_EQ(pp.Width(1), 256);
  EXPECT_EQ(pp.bitDepth(1), 32);
  MemHost host;
  ASSERT_TRUE(pp.LoadStream(pf, 32, 32, &host));
  EXPECT_EQ(host.ImageType(), codecs::imgPNGicon);
  EXPECT_EQ(host.Width(), 256);
}

TEST(IcoReader, InvalidDirectories) {
  Bytes good = IconFile({{16, 16, 8}});
  // Takes a copy and a fresh parser for each damaged file; a refusal must also leave the host
  // without a picture.
  auto refused = [](Bytes f) {
    cICOparser p;
    MemHost host;
    return !p.LoadStream(f, 32, 32, &host) && host.Handle() == 0;
  };
  Bytes r = good;
  r[0] = 1;
  EXPECT_TRUE(refused(r));
  Bytes t = good;
  t[2] = 3;
  EXPECT_TRUE(refused(t));
  Bytes c = good;
  c[4] = 0;
  EXPECT_TRUE(refused(c));
  Bytes big = good;
  // Byte 14 is the low byte of the entry's data size. The data ends where the file ends, so one
  // more byte is already too many.
  big[6 + 8] += 1;  // bytes in resource past the stream
  EXPECT_TRUE(refused(big));
  Bytes far = good;
  far[6 + 15] = 0x80;  // image offset with the top bit set
  EXPECT_TRUE(refused(far));
  Bytes header = good;
  // Byte 22 is where the bitmap header begins, right after the one directory entry.
  header[22] = 0xFF;  // header size far beyond the data
  header[23] = 0xFF;
  cICOparser p;
  MemHost host;
  EXPECT_FALSE(p.LoadStream(header, 32, 32, &host));
  EXPECT_TRUE(refused(Bytes(good.begin(), good.begin() + 5)));
}

TEST(IcoReader, AlphaOf32BitEntries) {
  const Bytes data = BitmapEntry(
      2, 1, 32, [](int x, int) { return x == 0 ? 0x80C86432u : 0x00FFFFFFu; }, [](int, int) { return false; });
  for (int type : {1, 2}) {
    const Bytes f = IconFile({{2, 1, 32, data}}, type);
    cICOparser p;
    MemHost host;
    ASSERT_TRUE(p.LoadStream(f, 32, 32, &host));
    const uint8_t* px = host.Pixel(0, 0);
    // Colours are premultiplied with truncation: 200 * 128 / 255 = 100. The white pixel with alpha
    // 0 therefore loses its colour.
    EXPECT_EQ(px[2], 200 * 128 / 255);
    EXPECT_EQ(px[3], 128);
    EXPECT_EQ(host.Pixel(1, 0)[3], 0);
    EXPECT_EQ(host.Pixel(1, 0)[0], 0);
    EXPECT_EQ(host.ImageType(), type == 1 ? codecs::imgIconARGB : codecs::imgCursorARGB);
    EXPECT_EQ(host.Alpha(), codecs::AlphaComplex);
  }
}

TEST(IcoReader, AndMaskOfPalettedEntries) {
  // Width 9 takes the mask into its second byte, and the masked top row is the last one in the
  // file, so bit order and row order are both tested.
  const Bytes data = BitmapEntry(
      9, 3, 4, [](int x, int y) { return static_cast<uint32_t>((x + y) % 16); }, [](int x, int y) { return x == 8 && y == 0; });
  const Bytes f = IconFile({{9, 3, 4, data}});
  const Bytes before = f;
  cICOparser p;
  MemHost host;
  ASSERT_TRUE(p.LoadStream(f, 32, 32, &host));
  EXPECT_EQ(f, before);
  EXPECT_EQ(host.ImageType(), codecs::imgIcon);
  EXPECT_EQ(host.Alpha(), codecs::AlphaSimple);
  const uint8_t* px = host.Pixel(3, 1);  // index 4: palette entry (4, 8, 7) as B, G, R
  EXPECT_EQ((Bytes{px[0], px[1], px[2], px[3]}), (Bytes{4, 8, 7, 255}));
  EXPECT_EQ(host.Pixel(8, 0)[3], 0);
  EXPECT_EQ(host.Pixel(8, 1)[3], 255);

  // A 24-bit cursor with an empty mask has no clear pixel, so its alpha kind is AlphaNone.
  const Bytes opaque = IconFile({{4, 4, 24}}, 2);
  MemHost h2;
  ASSERT_TRUE(cICOparser().LoadStream(opaque, 32, 32, &h2));
  EXPECT_EQ(h2.ImageType(), codecs::imgCursor);
  EXPECT_EQ(h2.Alpha(), codecs::AlphaNone);
}

}  // namespace
