/*
 * Saves small in-memory pictures as PNG and checks both the chunk bytes and the pixels a decoder
 * gets back. A test fills a MemHost from a function of x and y, sets its alpha kind and saves it.
 * Chunks then splits the file, Find picks a chunk by type, and Inflate unpacks IDAT so that filter
 * bytes can be read. The expected palettes, keys and filter bytes follow from the pixel functions,
 * so a change to one changes the numbers asserted after it. The last test replaces the zlib probe
 * that all writers share and has to put it back.
 */
#include "codecs/png_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <map>

#include "support/test_env.h"
#include "writer_test_util.h"

using codecs::cPNGwriter;
using codecs::PngValue;
using qmtest::MemHost;
using wtest::BGRA;

namespace {

struct Chunk {
  std::string type;
  std::vector<uint8_t> data;
};

uint32_t BE32(const uint8_t* p) { return uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// The chunks of a PNG, checking every length and CRC on the way.
std::vector<Chunk> Chunks(const std::vector<uint8_t>& file) {
  std::vector<Chunk> out;
  EXPECT_GE(file.size(), 8u);
  // The first chunk starts after the 8 signature bytes.
  size_t p = 8;
  // 12 bytes is the smallest chunk: length, type and CRC of 4 bytes each around empty data, as in
  // IEND.
  while (p + 12 <= file.size()) {
    const uint32_t len = BE32(&file[p]);
    Chunk c{std::string(file.begin() + p + 4, file.begin() + p + 8),
            std::vector<uint8_t>(file.begin() + p + 8, file.begin() + p + 8 + len)};
    // The CRC covers the type and the data but not the length field, hence len + 4 bytes from p +
    // 4.
    EXPECT_EQ(crc32(0, &file[p + 4], len + 4), BE32(&file[p + 8 + len])) << c.type;
    out.push_back(std::move(c));
    p += 12 + len;
  }
  // Leftover bytes after the last whole chunk, or a cut-off one, show up here.
  EXPECT_EQ(p, file.size());
  return out;
}

std::vector<uint8_t> Save(cPNGwriter& w, const MemHost& host) {
  std::vector<uint8_t> out;
  EXPECT_TRUE(w.SaveAsPNG(host, "", out));
  return out;
}
std::vector<uint8_t> Save(const MemHost& host) {
  cPNGwriter w;
  return Save(w, host);
}

// `size` is an upper bound, not the expected length: the result is cut to what zlib produced, so
// callers can compare or check its size. A stream that needs more room fails the Z_OK check.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& z, size_t size) {
  std::vector<uint8_t> out(size);
  uLongf n = size;
  EXPECT_EQ(uncompress(out.data(), &n, z.data(), z.size()), Z_OK);
  out.resize(n);
  return out;
}

// The first chunk of that type, or null. The pointer goes into `chunks`, so it is valid only while
// that vector lives.
const Chunk* Find(const std::vector<Chunk>& chunks, const std::string& type) {
  for (const Chunk& c : chunks)
    if (c.type == type) return &c;
  return nullptr;
}

}  // namespace

TEST(PngWriterTest, SignatureHeaderAndIend) {
  MemHost host;
  // BGRA takes blue first, so this colour is red 30, green 20, blue 10, the order PLTE shows
  // below.
  wtest::Fill(host, 3, 2, [](int, int) { return BGRA(10, 20, 30, 255); });
  host.SetAlpha(0);
  const auto file = Save(host);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 8),
            (std::vector<uint8_t>{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}));
  EXPECT_EQ(std::vector<uint8_t>(file.end() - 12, file.end()),
            (std::vector<uint8_t>{0, 0, 0, 0, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82}));
  const auto chunks = Chunks(file);
  ASSERT_EQ(chunks.size(), 4u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  EXPECT_EQ(chunks[0].data, (std::vector<uint8_t>{0, 0, 0, 3, 0, 0, 0, 2, 8, 3, 0, 0, 0}));
  EXPECT_EQ(chunks[1].type, "PLTE");
  EXPECT_EQ(chunks[1].data, (std::vector<uint8_t>{30, 20, 10}));
  EXPECT_EQ(chunks[2].type, "IDAT");
  // Two rows of one filter byte and three palette indexes make 8 bytes, all 0: filter None and the
  // single entry 0. The limit of 100 is just spare room.
  EXPECT_EQ(Inflate(chunks[2].data, 100), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(PngWriterTest, ColourTypesDecodeToTheSamePixels) {
  struct Case {
    const char* name;
    int32_t alphaKind;
    std::function<uint32_t(int, int)> f;
    uint8_t colourType;
  };
  // The sizes below decide the type: at 31 x 23, "palette" has 31 colours, while "rgb" has 713,
  // too many for 256 entries. Colours are premultiplied, so the alpha cases keep blue, green and
  // red at or below alpha.
  const std::vector<Case> cases = {
      {"grey", 0, [](int x, int y) { const uint8_t g = uint8_t(x * 9 + y); return BGRA(g, g, g, 255); }, 0},
      {"palette", 0, [](int x, int) { return BGRA(uint8_t(x * 8), 0, 200, 255); }, 3},
      {"rgb", 0, [](int x, int y) { return BGRA(uint8_t(x), uint8_t(y), uint8_t(x + y), 255); }, 2},
      {"rgb key", 1, [](int x, int y) { return (x + y) % 5 ? BGRA(uint8_t(x), uint8_t(y), 1, 255) : BGRA(0, 0, 0, 0); }, 2},
      {"rgba", 2, [](int x, int y) { const uint8_t a = uint8_t(x * 8 + 1); return BGRA(uint8_t((x + y * 31) % (a + 1)), uint8_t(y % 2 ? a : 0), 0, a); }, 6},
      {"palette alpha", 2, [](int x, int) { return x % 2 ? BGRA(0, 64, 0, 128) : BGRA(0, 0, 250, 255); }, 3},
  };
  // The default filters, and Up and the adaptive choice, which read the row above.
  for (const Case& c : cases)
    for (int32_t setting : {0, 3, 6}) {
      MemHost host;
      wtest::Fill(host, 31, 23, c.f);
      host.SetAlpha(c.alphaKind);
      cPNGwriter w;
      w.SetPngProperty(codecs::pngFilter, setting, "");
      const auto file = Save(w, host);
      const auto chunks = Chunks(file);
      // Byte 9 of IHDR is the colour type, after 4 bytes of width, 4 of height and the bit depth.
      EXPECT_EQ(chunks[0].data[9], c.colourType) << c.name;
      wtest::Decoded d;
      ASSERT_TRUE(wtest::DecodePng(file, d)) << c.name;
      for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 31; ++x) {
          const uint8_t* p = host.Pixel(x, y);
          const uint8_t* q = d.at(x, y);
          ASSERT_EQ(q[3], p[3]) << c.name << " filter " << setting << " at " << x << "," << y;
          // A transparent pixel may come back in the key's colour, so its colour is not compared;
          // this also avoids dividing by zero.
          if (p[3] == 0) continue;
          // The host holds premultiplied blue, green, red and the decoder returns plain red,
          // green, blue, hence 2 - k and the division. Green 64 at alpha 128 becomes 64 * 255 /
          // 128 = 127, rounded down.
          for (int k = 0; k < 3; ++k)
            ASSERT_EQ(q[k], p[2 - k] * 255 / p[3]) << c.name << " filter " << setting << " at " << x << "," << y;
        }
    }
}

TEST(PngWriterTest, PaletteOrderWithTransparency) {
  MemHost host;
  wtest::Fill(host, 3, 1, [](int x, int) { return x == 0 ? BGRA(255, 0, 0, 255) : x == 1 ? BGRA(0, 0, 255, 255) : BGRA(0, 0, 0, 0); });
  host.SetAlpha(1);
  const auto chunks = Chunks(Save(host));
  EXPECT_EQ(chunks[0].data[9], 3);
  // The transparent colour takes index 0 although it is met last, and blue, met first, ends up at
  // index 2.
  EXPECT_EQ(Find(chunks, "PLTE")->data, (std::vector<uint8_t>{0, 0, 0, 255, 0, 0, 0, 0, 255}));
  // One alpha byte is enough: PNG treats palette entries beyond the end of tRNS as opaque.
  EXPECT_EQ(Find(chunks, "tRNS")->data, (std::vector<uint8_t>{0}));
  // Without the transparent pixel: blue, red, no tRNS.
  MemHost two;
  wtest::Fill(two, 2, 1, [](int x, int) { return x == 0 ? BGRA(255, 0, 0, 255) : BGRA(0, 0, 255, 255); });
  two.SetAlpha(0);
  const auto c2 = Chunks(Save(two));
  EXPECT_EQ(Find(c2, "PLTE")->data, (std::vector<uint8_t>{0, 0, 255, 255, 0, 0}));
  EXPECT_EQ(Find(c2, "tRNS"), nullptr);
}

TEST(PngWriterTest, GreyKeys) {
  // Transparent pixels and black: the key is the lowest free level above 0.
  MemHost host;
  // Levels 0 and 1 are taken by opaque pixels, so the transparent pixel needs level 2. With key 0
  // the black pixel would vanish too.
  wtest::Fill(host, 4, 1, [](int x, int) { return x == 0 ? BGRA(0, 0, 0, 0) : x == 1 ? BGRA(0, 0, 0, 255) : BGRA(1, 1, 1, 255); });
  host.SetAlpha(1);
  auto chunks = Chunks(Save(host));
  EXPECT_EQ(chunks[0].data[9], 0);
  // PNG stores a grey key as a 16-bit big-endian sample even at depth 8, so level 2 is the bytes
  // 0, 2.
  EXPECT_EQ(Find(chunks, "tRNS")->data, (std::vector<uint8_t>{0, 2}));
  // A fully transparent picture: grey, every byte 0, key 0.
  MemHost clear;
  clear.InitializeDIB(3, 3);
  clear.SetAlpha(0);
  chunks = Chunks(Save(clear));
  EXPECT_EQ(chunks[0].data[9], 0);
  EXPECT_EQ(Find(chunks, "tRNS")->data, (std::vector<uint8_t>{0, 0}));
  wtest::Decoded d;
  MemHost copy;
  copy.InitializeDIB(3, 3);
  ASSERT_TRUE(wtest::DecodePng(Save(copy), d));
  EXPECT_EQ(d.at(1, 1)[3], 0);
  // An opaque grey picture of alpha kind 1 still gets an unused key.
  MemHost opaque;
  // The levels in use are 0 and 9, so the lowest free one above 0 is 1.
  wtest::Fill(opaque, 2, 1, [](int x, int) { return BGRA(uint8_t(x * 9), uint8_t(x * 9), uint8_t(x * 9), 255); });
  opaque.SetAlpha(1);
  chunks = Chunks(Save(opaque));
  EXPECT_EQ(Find(chunks, "tRNS")->data, (std::vector<uint8_t>{0, 1}));
}

TEST(PngWriterTest, PartialAlphaOfGreyPicturesIsKept) {
  MemHost host;
  wtest::Fill(host, 2, 1, [](int x, int) { return x ? BGRA(50, 50, 50, 128) : BGRA(200, 200, 200, 255); });
  host.SetAlpha(2);
  const auto file = Save(host);
  wtest::Decoded d;
  ASSERT_TRUE(wtest::DecodePng(file, d));
  EXPECT_EQ(d.at(1, 0)[3], 128);
  // The premultiplied 50 is scaled back up: 50 * 255 / 128 = 99.
  EXPECT_EQ(d.at(1, 0)[0], 50 * 255 / 128);
}

TEST(PngWriterTest, TrueColourKeyAndFallback) {
  // More than 256 colours, alpha only 0 and 255: RGB with a grey key of a free blue value.
  MemHost host;
  // Blue runs through 0 to 199, so 200 is its lowest free value. One free channel is enough, since
  // no opaque pixel can then equal the key (200, 200, 200), even though red uses all 256 values.
  wtest::Fill(host, 300, 2, [](int x, int y) { return y ? BGRA(0, 0, 0, 0) : BGRA(uint8_t(x % 200), uint8_t(x / 2), uint8_t(x), 255); });
  host.SetAlpha(1);
  auto chunks = Chunks(Save(host));
  EXPECT_EQ(chunks[0].data[9], 2);
  EXPECT_EQ(Find(chunks, "tRNS")->data, (std::vector<uint8_t>{0, 200, 0, 200, 0, 200}));
  // Every blue, green and red value in use: RGBA.
  MemHost full;
  // Rows 0 and 1 run each channel through all 256 values, so no channel has a value left for a key
  // and the transparent row needs a real alpha channel.
  wtest::Fill(full, 256, 3, [](int x, int y) { return y == 2 ? BGRA(0, 0, 0, 0) : BGRA(uint8_t(x), uint8_t(255 - x), uint8_t(x + y), 255); });
  full.SetAlpha(1);
  chunks = Chunks(Save(full));
  EXPECT_EQ(chunks[0].data[9], 6);
}

TEST(PngWriterTest, FiltersAndCapacity) {
  MemHost zero;
  zero.InitializeDIB(40, 4);
  wtest::Fill(zero, 40, 4, [](int, int) { return BGRA(0, 0, 0, 255); });
  zero.SetAlpha(0);
  // 41 colours make an RGB picture; fill with a gradient over a zero base.
  MemHost rgb;
  wtest::Fill(rgb, 300, 3, [](int x, int y) { return BGRA(uint8_t(x), uint8_t(x >> 1), uint8_t(y), 255); });
  rgb.SetAlpha(0);
  for (int32_t setting : {0, 1, 2, 3, 4, 5, 6, 7, -1}) {
    cPNGwriter w;
    w.SetPngProperty(codecs::pngFilter, setting, "");
    const auto file = Save(w, rgb);
    const auto chunks = Chunks(file);
    // A row is one filter byte and 300 pixels of 3 bytes, 901 in all; row r therefore has its
    // filter byte at r * 901.
    const auto raw = Inflate(Find(chunks, "IDAT")->data, 3 * 901);
    ASSERT_EQ(raw.size(), 3u * 901);
    // Settings 1 to 5 force a filter on all rows, one above PNG's own number: 1 is None (0) and 5
    // is Paeth (4).
    if (setting >= 1 && setting <= 5) {
      for (int r = 0; r < 3; ++r) EXPECT_EQ(raw[r * 901], setting - 1);
    } else if (setting != 6) {
      // The default 0 and the out-of-range values 7 and -1 all give Paeth on the second row.
      EXPECT_EQ(raw[901], 4);
    } else {
      EXPECT_LE(raw[0], 1);
    }
    wtest::Decoded d;
    ASSERT_TRUE(wtest::DecodePng(file, d)) << setting;
    // At x = 299, y = 2: red is y, green is 299 >> 1 = 149, and blue wraps to 299 - 256 = 43.
    EXPECT_EQ(d.at(299, 2)[0], 2);
    EXPECT_EQ(d.at(299, 2)[1], 149);
    EXPECT_EQ(d.at(299, 2)[2], 43);
  }
  // All-zero bytes under the adaptive setting: Sub on the top row, Paeth below.
  MemHost black;
  // On zero bytes all filters give the same output, so this pins down how the adaptive choice
  // breaks ties. Black needs one byte a pixel, so rows are 301 bytes long.
  wtest::Fill(black, 300, 3, [](int, int) { return BGRA(0, 0, 0, 255); });
  black.SetAlpha(0);
  cPNGwriter w;
  w.SetPngProperty(codecs::pngFilter, 6, "");
  const auto raw = Inflate(Find(Chunks(Save(w, black)), "IDAT")->data, 3 * 301);
  EXPECT_EQ(raw[0], 1);
  EXPECT_EQ(raw[301], 4);
  EXPECT_EQ(raw[602], 4);
  EXPECT_EQ(cPNGwriter::PaethPredictor(10, 20, 15), 15);
  EXPECT_EQ(cPNGwriter::PaethPredictor(10, 20, 10), 20);
}

TEST(PngWriterTest, PropertyChunks) {
  MemHost host;
  wtest::Fill(host, 2, 2, [](int x, int) { return BGRA(uint8_t(x * 100), 0, 0, 255); });
  host.SetAlpha(0);
  cPNGwriter w;
  ASSERT_TRUE(w.SetPngProperty(codecs::pngTitle, std::string("Hello"), ""));
  ASSERT_TRUE(w.SetPngProperty(codecs::pngComment, std::string(), ""));
  // 2000 characters become a compressed zTXt and 1024 stay a plain tEXt, so the switch lies
  // somewhere above 1024.
  ASSERT_TRUE(w.SetPngProperty(codecs::pngCustom, std::string(2000, 'x'), "Long"));
  ASSERT_TRUE(w.SetPngProperty(codecs::pngCustom, std::string(1024, 'y'), "Short"));
  ASSERT_TRUE(w.SetPngProperty(codecs::pngTimeStamp, std::string("2024-02-29 13:14:15"), ""));
  ASSERT_TRUE(w.SetPngProperty(codecs::pngBackgroundColor, 0x123456, ""));
  const auto file = Save(w, host);
  // Saving twice must give the same bytes: properties stay set, and the background entry added to
  // the palette must not pile up.
  EXPECT_EQ(file, Save(w, host));
  const auto chunks = Chunks(file);
  std::vector<std::string> order;
  for (const Chunk& c : chunks) order.push_back(c.type);
  // Title goes ahead of the palette, while the time and the other texts follow the image data.
  // bKGD has to come after PLTE because it refers to an entry there.
  EXPECT_EQ(order, (std::vector<std::string>{"IHDR", "tEXt", "PLTE", "bKGD", "IDAT", "tIME", "tEXt", "zTXt", "tEXt", "IEND"}));
  // The explicit length keeps the zero byte between keyword and text; without it the string would
  // end after "Title".
  EXPECT_EQ(std::string(chunks[1].data.begin(), chunks[1].data.end()), std::string("Title\0Hello", 11));
  EXPECT_EQ(chunks[2].data.size(), 9u);  // the background colour appended
  // The picture's two colours hold indexes 0 and 1, so the appended background is index 2.
  EXPECT_EQ(chunks[3].data, (std::vector<uint8_t>{2}));
  // The year is two bytes, high first: 7 * 256 + 232 = 2024.
  EXPECT_EQ(chunks[5].data, (std::vector<uint8_t>{0x07, 0xE8, 2, 29, 13, 14, 15}));
  EXPECT_EQ(std::string(chunks[6].data.begin(), chunks[6].data.end()), std::string("Comment\0", 8));
  // The first zero ends the keyword and the second is the compression method, deflate.
  EXPECT_EQ(std::string(chunks[7].data.begin(), chunks[7].data.begin() + 6), std::string("Long\0\0", 6));
  EXPECT_EQ(chunks[8].data.size(), 6u + 1024);
  wtest::Decoded d;
  EXPECT_TRUE(wtest::DecodePng(file, d));

  // Grey picture: a two-byte bKGD with the red component.
  MemHost grey;
  wtest::Fill(grey, 2, 1, [](int, int) { return BGRA(7, 7, 7, 255); });
  grey.SetAlpha(0);
  cPNGwriter g;
  // Red is the low byte of the colour value, here 0xAB.
  g.SetPngProperty(codecs::pngBackgroundColor, 0x0000AB, "");
  EXPECT_EQ(Find(Chunks(Save(g, grey)), "bKGD")->data, (std::vector<uint8_t>{0, 0xAB}));
}

TEST(PngWriterTest, FilesAndFailures) {
  const auto dir = qmtest::MakeTempDir("png");
  MemHost host;
  wtest::Fill(host, 5, 5, [](int x, int y) { return BGRA(uint8_t(x * 40), uint8_t(y * 40), 0, 255); });
  host.SetAlpha(0);
  std::vector<uint8_t> untouched = {1, 2, 3};
  cPNGwriter w;
  ASSERT_TRUE(w.SaveAsPNG(host, (dir / "a.png").string(), untouched));
  // With a path given the bytes go to the file, and the caller's vector keeps its contents.
  EXPECT_EQ(untouched, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(wtest::ReadFile(dir / "a.png"), Save(host));
  // This host has no picture, as InitializeDIB was not called, so saving fails.
  MemHost empty;
  EXPECT_FALSE(w.SaveAsPNG(empty, "", untouched));

  // Without zlib the encoder declines and writes nothing.
  codecs::SetZlibProbe([](const std::string&, const std::string&) { return false; });
  std::vector<uint8_t> out = {9};
  // The same writer saved successfully above, so it must not rely on an earlier probe result.
  EXPECT_FALSE(w.SaveAsPNG(host, (dir / "b.png").string(), out));
  EXPECT_FALSE(std::filesystem::exists(dir / "b.png"));
  // An empty function brings back the default lookup; without this, later tests in the process
  // would find no zlib.
  codecs::SetZlibProbe({});
}
