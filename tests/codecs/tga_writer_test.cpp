/*
 * Draws small pictures into in-memory hosts, saves them through cTGAwriter and checks the
 * resulting bytes at fixed header, pixel, extension and footer offsets. Save is the common path
 * for encodes that must succeed; FilesAndFailures calls the writer directly because it needs the
 * return value. Uncompressed results also go through Qt's decoder, while Unpack turns run-length
 * files back into raw ones for comparison. Pixel rows are stored bottom first, so offsets into
 * them count from the last picture row.
 */
#include "codecs/tga_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_env.h"
#include "writer_test_util.h"

using codecs::cTGAwriter;
using qmtest::MemHost;
using wtest::BGRA;

namespace {

// A failed save is recorded, yet the vector is still returned, since a fatal assertion can't be
// used in a function that returns a value. Callers that index the result may then meet an empty or
// partial one.
std::vector<uint8_t> Save(const MemHost& host, bool premultiplied, bool compress, bool reduce) {
  std::vector<uint8_t> out;
  EXPECT_TRUE(cTGAwriter().SaveAsTGA("", out, &host, premultiplied, compress, reduce));
  return out;
}

// Little-endian: bytes 0x2C, 0x01 read as 300. There is no bounds check, so at + 1 must lie inside
// the vector.
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

void ExpectFooter(const std::vector<uint8_t>& file, uint32_t extensionOffset) {
  // 44 is the 18-byte header plus the 26-byte footer; the check also keeps the subtraction below
  // from wrapping. A failure leaves only this helper, not the calling test.
  ASSERT_GE(file.size(), 44u);
  const size_t f = file.size() - 26;
  EXPECT_EQ(U16(file, f) | (U16(file, f + 2) << 16), extensionOffset);
  EXPECT_EQ(std::string(file.begin() + f + 8, file.begin() + f + 25), "TRUEVISION-XFILE.");
  EXPECT_EQ(file.back(), 0);
}

// The uncompressed file of a run-length coded one (Qt's TGA reader takes no packets).
std::vector<uint8_t> Unpack(const std::vector<uint8_t>& file, size_t bpp) {
  // Packets are read from byte 18, so the input must have neither an image ID nor a colour map.
  std::vector<uint8_t> out(file.begin(), file.begin() + 18);
  // Run-length types are the raw types plus 8, so 10 becomes 2.
  out[2] = static_cast<uint8_t>(out[2] - 8);
  const size_t pixels = size_t{U16(file, 12)} * U16(file, 14);
  size_t p = 18, done = 0;
  // Pixels are counted, not bytes, because the footer follows the last packet with no end mark
  // between them.
  while (done < pixels) {
    const uint8_t h = file[p++];
    const size_t n = (h & 127) + 1;
    // The top bit marks a run, and the low seven bits hold the length minus one: 130 repeats one
    // pixel three times, 2 is followed by three literal pixels.
    if (h & 128) {
      for (size_t i = 0; i < n; ++i) out.insert(out.end(), file.begin() + p, file.begin() + p + bpp);
      p += bpp;
    } else {
      out.insert(out.end(), file.begin() + p, file.begin() + p + n * bpp);
      p += n * bpp;
    }
    done += n;
  }
  // The tail is copied unchanged, so an extension offset in the footer would still refer to the
  // packed file; the comparison works for footers whose offset is 0.
  out.insert(out.end(), file.begin() + p, file.end());
  return out;
}

}  // namespace

TEST(TgaWriterTest, OpaquePictureIs24BitAndReadsBackInQt) {
  MemHost host;
  wtest::Fill(host, 5, 3, [](int x, int y) { return BGRA(uint8_t(x * 40), uint8_t(y * 90), 7, 255); });
  // At alpha 255 premultiplied and straight colours are equal, so both settings must give the same
  // 24-bit layout with no extension area.
  for (bool premultiplied : {false, true}) {
    const auto file = Save(host, premultiplied, false, false);
    // A row takes 15 bytes, not a multiple of four, so the total of 89 also proves that rows are
    // unpadded.
    ASSERT_EQ(file.size(), 18u + 5 * 3 * 3 + 26);
    EXPECT_EQ(file[2], 2);
    EXPECT_EQ(file[16], 24);
    EXPECT_EQ(file[17], 0);
    EXPECT_EQ(U16(file, 12), 5);
    EXPECT_EQ(U16(file, 14), 3);
    ExpectFooter(file, 0);
    wtest::Decoded d;
    ASSERT_TRUE(wtest::DecodeQt(file, "TGA", d));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        // Decoded pixels start with red while BGRA starts with blue, hence the constant 7 here and
        // the x ramp at index 2.
        EXPECT_EQ(d.at(x, y)[0], 7);
        EXPECT_EQ(d.at(x, y)[1], y * 90);
        EXPECT_EQ(d.at(x, y)[2], x * 40);
      }
  }
}

TEST(TgaWriterTest, TransparencyStraightOrPremultipliedWithExtension) {
  MemHost host;
  wtest::Fill(host, 3, 1, [](int x, int) {
    return x == 0 ? BGRA(64, 10, 0, 128) : x == 1 ? BGRA(0, 0, 0, 0) : BGRA(1, 2, 3, 255);
  });
  const auto straight = Save(host, false, false, false);
  EXPECT_EQ(straight[16], 32);
  EXPECT_EQ(straight[17], 8);
  ASSERT_EQ(straight.size(), 18u + 12 + 26);
  // Straight colours are c * 255 / alpha rounded down: 64 * 255 / 128 = 127.5 gives 127, and 10
  // gives 19. The pixel with alpha 0 stays all zero instead of dividing by it.
  const std::vector<uint8_t> expected = {127, 19, 0, 128, 0, 0, 0, 0, 1, 2, 3, 255};
  EXPECT_EQ(std::vector<uint8_t>(straight.begin() + 18, straight.begin() + 30), expected);
  ExpectFooter(straight, 0);

  const auto pre = Save(host, true, false, false);
  // Premultiplied data with transparency needs the 495-byte extension area between pixels and
  // footer, as the header has no way to say that colours are premultiplied.
  ASSERT_EQ(pre.size(), 18u + 12 + 495 + 26);
  EXPECT_EQ(std::vector<uint8_t>(pre.begin() + 18, pre.begin() + 22), (std::vector<uint8_t>{64, 10, 0, 128}));
  const size_t ext = 18 + 12;
  EXPECT_EQ(U16(pre, ext), 495);
  // The last byte of the area is the attributes type; 4 means premultiplied alpha.
  EXPECT_EQ(pre[ext + 494], 4);
  EXPECT_EQ(U16(pre, ext + 467), 3);
  EXPECT_EQ(pre[ext + 469], 1);
  EXPECT_EQ(pre[ext + 470], 255);
  // The year of the time stamp comes from the clock, so it only gets a lower bound.
  EXPECT_GE(U16(pre, ext + 371), 2024);
  EXPECT_EQ(std::string(pre.begin() + ext + 426, pre.begin() + ext + 449).size(), 23u);
  ExpectFooter(pre, 18 + 12);
}

TEST(TgaWriterTest, RunLengthPackets) {
  std::vector<uint8_t> coded;
  // A, A, B, C, C, C as one-byte pixels.
  const std::vector<uint8_t> row = {1, 1, 2, 3, 3, 3};
  // Two equal pixels become 128 + 1 and the value, the lone 2 a literal packet of one, three equal
  // ones 128 + 2. Later calls reuse `coded` and expect just their own packets, so the encoder must
  // replace the old content.
  cTGAwriter::EncodeRLE(coded, row.data(), 1, 6, 1);
  EXPECT_EQ(coded, (std::vector<uint8_t>{129, 1, 0, 2, 130, 3}));
  const std::vector<uint8_t> same(300, 9);
  cTGAwriter::EncodeRLE(coded, same.data(), 1, 300, 1);
  // A packet holds at most 128 pixels: 300 = 128 + 128 + 44, and the last header is 128 + 43 =
  // 171.
  EXPECT_EQ(coded, (std::vector<uint8_t>{255, 9, 255, 9, 171, 9}));
  // Packets never cross rows.
  const std::vector<uint8_t> two = {5, 5, 5, 5, 5, 5};
  cTGAwriter::EncodeRLE(coded, two.data(), 1, 3, 2);
  EXPECT_EQ(coded, (std::vector<uint8_t>{130, 5, 130, 5}));
}

TEST(TgaWriterTest, CompressionOnlyWhenShorterAndWideEnough) {
  MemHost host;
  wtest::Fill(host, 300, 2, [](int, int) { return BGRA(10, 20, 30, 255); });
  const auto rle = Save(host, false, true, false);
  EXPECT_EQ(rle[2], 10);
  // Each row of 300 equal pixels takes three runs of one header byte and three colour bytes, 12
  // bytes instead of 900.
  EXPECT_EQ(rle.size(), 18u + 2 * (3 * 4) + 26);
  EXPECT_EQ(Unpack(rle, 3), Save(host, false, false, false));

  MemHost noisy;
  // Four different pixels would need 13 bytes as a literal packet against 12 raw, so the file
  // stays type 2.
  wtest::Fill(noisy, 4, 1, [](int x, int) { return BGRA(uint8_t(x), 0, 0, 255); });
  EXPECT_EQ(Save(noisy, false, true, false)[2], 2);
  MemHost narrow;
  // Runs would be shorter here, 4 bytes a row instead of 6, so it is the width alone that keeps
  // the picture raw.
  wtest::Fill(narrow, 2, 4, [](int, int) { return BGRA(1, 1, 1, 255); });
  EXPECT_EQ(Save(narrow, false, true, false)[2], 2);
}

TEST(TgaWriterTest, DepthReduction) {
  MemHost grey;
  // Every pixel has equal channels, which selects 8-bit grey without a colour map, even though
  // reduction to a map would also fit.
  wtest::Fill(grey, 4, 2, [](int x, int y) { const uint8_t g = uint8_t(x * 60 + y); return BGRA(g, g, g, 255); });
  const auto g = Save(grey, false, false, true);
  EXPECT_EQ(g[1], 0);
  EXPECT_EQ(g[2], 3);
  EXPECT_EQ(U16(g, 5), 0);
  EXPECT_EQ(g[16], 8);
  ASSERT_EQ(g.size(), 18u + 8 + 26);
  EXPECT_EQ(g[18], 1);  // bottom row first: (0, 1)

  MemHost colours;
  // Exactly 256 different colours, the most that a one-byte index can address; the map takes 256 *
  // 3 = 768 bytes.
  wtest::Fill(colours, 16, 16, [](int x, int y) { return BGRA(uint8_t(x), uint8_t(y), 200, 255); });
  const auto mapped = Save(colours, false, false, true);
  EXPECT_EQ(mapped[1], 1);
  EXPECT_EQ(mapped[2], 1);
  EXPECT_EQ(U16(mapped, 5), 256);
  EXPECT_EQ(mapped[7], 24);
  // Pixel (3, 5) from the top through its colour map entry.
  const uint8_t index = mapped[18 + 768 + (15 - 5) * 16 + 3];
  // The order of map entries is left open: the test follows the stored index to its entry. Picture
  // row 5 is stored row 15 - 5 = 10.
  EXPECT_EQ(mapped[18 + index * 3], 3);
  EXPECT_EQ(mapped[18 + index * 3 + 1], 5);
  EXPECT_EQ(mapped[18 + index * 3 + 2], 200);

  MemHost many;
  // Pixel 256 carries its ninth bit in green, making 257 different colours, one too many for a
  // map.
  wtest::Fill(many, 257, 1, [](int x, int) { return BGRA(uint8_t(x), uint8_t(x >> 8), 0, 255); });
  const auto full = Save(many, false, false, true);
  EXPECT_EQ(full[2], 2);
  EXPECT_EQ(full[16], 24);

  MemHost keyed;
  // Two colours would fit a map, but the transparent pixel needs alpha, so 32 bits win over the
  // requested reduction.
  wtest::Fill(keyed, 3, 1, [](int x, int) { return x ? BGRA(5, 5, 5, 255) : BGRA(0, 0, 0, 0); });
  const auto t = Save(keyed, false, false, true);
  EXPECT_EQ(t[2], 2);
  EXPECT_EQ(t[16], 32);
}

TEST(TgaWriterTest, FullyTransparentPictureKeepsItsAlpha) {
  MemHost host;
  host.InitializeDIB(4, 4);
  const auto file = Save(host, false, false, false);
  // Alpha that is 0 everywhere still counts as transparency; dropping to 24 bits would turn the
  // picture into opaque black.
  EXPECT_EQ(file[16], 32);
  EXPECT_EQ(file[17], 8);
  wtest::Decoded d;
  ASSERT_TRUE(wtest::DecodeQt(file, "TGA", d));
  EXPECT_EQ(d.at(2, 2)[3], 0);
}

TEST(TgaWriterTest, FilesAndFailures) {
  const auto dir = qmtest::MakeTempDir("tga");
  MemHost host;
  wtest::Fill(host, 3, 3, [](int, int) { return BGRA(1, 2, 3, 255); });
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(cTGAwriter().SaveAsTGA((dir / "a.tga").string(), bytes, &host, false, false, false));
  // One call fills both the vector and the file, and the two must be identical.
  EXPECT_EQ(wtest::ReadFile(dir / "a.tga"), bytes);
  MemHost empty;
  EXPECT_FALSE(cTGAwriter().SaveAsTGA("", bytes, &empty, false, false, false));
  EXPECT_FALSE(cTGAwriter().SaveAsTGA("", bytes, nullptr, false, false, false));
  EXPECT_FALSE(cTGAwriter().SaveAsTGA((dir / "missing" / "a.tga").string(), bytes, &host, false, false, false));
  MemHost wide;
  // The header stores the width in 16 bits, where 65536 would wrap to 0, so the writer has to
  // refuse it.
  wide.InitializeDIB(65536, 1);
  EXPECT_FALSE(cTGAwriter().SaveAsTGA("", bytes, &wide, false, false, false));
}
