/*
 * Tests the PNG reader on files built in memory, comparing its pixels with libpng's decoding or
 * with values worked out by hand. Most tests go through Read, which gives a new parser and host to
 * each load and chooses between zlib and the reader's own inflater. LoadStream returns true once
 * the signature is accepted, even if no picture results, so a refused image shows as a host handle
 * of 0. Files are damaged by building chunks separately or by changing finished bytes.
 */
#include "codecs/png_reader.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>

#include "codecs/decode_limits.h"
#include "codecs/png_zlib_binding.h"
#include "png_maker.h"
#include "support/mem_host.h"
#include "support/test_env.h"

namespace {

using namespace qmtest;
using codecs::cPNGparser;

// Adapts zlib's C functions to the signatures the parser expects.
codecs::PngZlibFuncs RealZlib() {
  codecs::PngZlibFuncs z;
  z.crc32 = [](const uint8_t* d, uint64_t n) { return static_cast<uint32_t>(crc32(0, d, static_cast<uInt>(n))); };
  z.uncompress = [](uint8_t* dest, uint64_t& destLen, const uint8_t* src, uint64_t srcLen) {
    // The length goes in as buffer capacity and comes back as bytes written; a local of zlib's own
    // type carries it both ways.
    uLongf len = destLen;
    const int r = uncompress(dest, &len, src, srcLen);
    destLen = len;
    return r;
  };
  return z;
}

struct Load {
  // Tells whether the data was taken for a PNG, not whether it decoded; the host's handle tells
  // that.
  bool result;
  MemHost host;
};

Load Read(const Bytes& png, bool withZlib = false) {
  Load l{};
  cPNGparser p;
  // Without functions the parser inflates by itself and leaves CRCs untested.
  p.zlib = withZlib ? RealZlib() : codecs::PngZlibFuncs{};
  l.result = p.LoadStream(png, l.host);
  return l;
}

// libpng's decoding of the same file as premultiplied top-down BGRA.
Bytes LibpngBGRA(const Bytes& file, int& w, int& h) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Read position in the file bytes, handed to libpng's callback as its user pointer.
  struct Src {
    const Bytes* b;
    size_t pos;
  } src{&file, 0};
  png_set_read_fn(png, &src, [](png_structp p, png_bytep out, png_size_t n) {
    auto* s = static_cast<Src*>(png_get_io_ptr(p));
    // Copies just the number of bytes libpng asks for, so the input must be a complete file.
    std::memcpy(out, s->b->data() + s->pos, n);
    s->pos += n;
  });
  Bytes out;
  // libpng reports errors by jumping back to this point, where its structures are freed and an
  // empty result is returned.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
  }
  png_read_info(png, info);
  // Turns palettes into RGB, shallow grey into 8 bits and tRNS into an alpha channel.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  // Adds an opaque alpha where the image has none, so each pixel ends up with four bytes.
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  // Has to follow the transform calls: it applies them to the row layout that png_read_image will
  // fill.
  png_read_update_info(png, info);
  w = static_cast<int>(png_get_image_width(png, info));
  h = static_cast<int>(png_get_image_height(png, info));
  out.resize(static_cast<size_t>(w) * h * 4);
  std::vector<png_bytep> rows(h);
  for (int y = 0; y < h; ++y) rows[y] = out.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  for (size_t i = 0; i < out.size(); i += 4) {
    const uint32_t a = out[i + 3];
    // libpng delivers straight alpha, so the colours are multiplied here, rounding down: 200 at
    // alpha 128 gives 100.
    for (int c = 0; c < 3; ++c) out[i + c] = static_cast<uint8_t>(a == 0 ? 0 : out[i + c] * a / 255);
  }
  return out;
}

// Goes through Pixel, so the row order in the host's memory does not affect the comparison.
Bytes HostTopDown(MemHost& host) {
  Bytes out;
  for (int y = 0; y < host.Height(); ++y)
    for (int x = 0; x < host.Width(); ++x) out.insert(out.end(), host.Pixel(x, y), host.Pixel(x, y) + 4);
  return out;
}

// Every colour type and depth of the standard, both interlace methods, with and without
// transparency, at sizes that leave Adam7 passes empty: equal to libpng, with zlib and
// with the own inflater.
TEST(PngReader, EqualsLibpngOnEveryFormat) {
  // Indexed by colour type. Types 1 and 5 do not exist, and unused places are 0, which the loop
  // skips.
  const int depthsByType[7][6] = {{1, 2, 4, 8, 16}, {}, {8, 16}, {1, 2, 4, 8}, {8, 16}, {}, {8, 16}};
  // 1 x 1 fills a single Adam7 pass; 33 pixels at 1 bit end inside a fifth byte.
  const int sizes[][2] = {{5, 7}, {1, 1}, {1, 8}, {3, 3}, {2, 3}, {33, 17}};
  uint32_t seed = 1;
  int cases = 0;
  for (int type : {0, 2, 3, 4, 6}) {
    for (int depth : depthsByType[type]) {
      if (depth == 0) continue;
      for (int interlace : {0, 1}) {
        for (bool keyed : {false, true}) {
          // Types 4 and 6 carry their own alpha, and the format forbids tRNS with them.
          if (keyed && (type == 4 || type == 6)) continue;
          for (const auto& sz : sizes) {
            PngImage im = RandomImage(sz[0], sz[1], depth, type, interlace, seed++);
            if (keyed) {
              if (type == 3) {
                for (size_t i = 0; i < im.plte.size() / 3; ++i) im.trns.push_back(static_cast<uint8_t>(i * 97 % 256));
                // Forces one fully transparent and one fully opaque entry among the partial ones.
                if (im.trns.size() > 3) im.trns[1] = 0, im.trns[2] = 255;
              } else {
                // Multiplying by 257 repeats the high byte, so 0x1234 becomes 0x1212. Then libpng,
                // which compares all 16 bits, and the reader agree on which pixels match.
                if (depth == 16)  // keys matched on high bytes: keep low bytes equal to them
                  for (auto& s : im.samples) s = (s >> 8) * 257;
                const int ch = Channels(type);
                for (int c = 0; c < ch; ++c) {
                  // The key is the first pixel's own colour, so at least one pixel turns
                  // transparent.
                  const uint32_t v = im.samples[c];
                  im.trns.push_back(static_cast<uint8_t>(v >> 8));
                  im.trns.push_back(static_cast<uint8_t>(v));
                }
              }
            }
            const Bytes file = MakePng(im);
            int w = 0, h = 0;
            const Bytes expected = LibpngBGRA(file, w, h);
            // Also catches a libpng failure, which leaves the width at 0.
            ASSERT_EQ(w, sz[0]);
            for (bool withZlib : {false, true}) {
              Load l = Read(file, withZlib);
              ASSERT_TRUE(l.result);
              ASSERT_NE(l.host.Handle(), 0u) << "type " << type << " depth " << depth << " interlace " << interlace;
              EXPECT_EQ(l.host.ImageType(), codecs::imgPNG);
              ASSERT_EQ(HostTopDown(l.host), expected) << "type " << type << " depth " << depth << " interlace "
                                                       << interlace << " keyed " << keyed << " size " << sz[0] << "x"
                                                       << sz[1] << " zlib " << withZlib;
              // The kind follows from the file's structure, not its pixels: tRNS counts as simple
              // even when palette entries are partly transparent.
              const int kind = (type == 4 || type == 6) ? codecs::AlphaComplex
                               : keyed                  ? codecs::AlphaSimple
                                                        : codecs::AlphaNone;
              EXPECT_EQ(l.host.Alpha(), kind);
            }
            ++cases;
          }
        }
      }
    }
  }
  // The loops give 312 cases; the bound catches a table or skip condition that silently drops
  // many.
  EXPECT_GT(cases, 200);
}

TEST(PngReader, SignatureAndHeaderRefusals) {
  MemHost host;
  // A host that already holds a picture shows whether a refused load changes it.
  host.InitializeDIB(2, 2);
  Bytes notPng = MakePng(RandomImage(2, 2, 8, 2, 0, 3));
  notPng[7] = 0;
  cPNGparser p;
  EXPECT_FALSE(p.LoadStream(notPng, host));
  EXPECT_EQ(host.Width(), 2);  // untouched

  // A width of 0 behind a valid signature: the load returns true but makes no picture.
  Bytes png = Signature();
  PutChunk(png, "IHDR", Ihdr(0, 5, 8, 2));
  PutChunk(png, "IDAT", Zlib(Bytes(16)));
  PutChunk(png, "IEND", {});
  Load l = Read(png);
  EXPECT_TRUE(l.result);
  EXPECT_EQ(l.host.Handle(), 0u);

  EXPECT_FALSE(Read(Bytes{0x89, 0x50, 0x4E}).result);  // shorter than the signature
}

TEST(PngReader, HeaderTable) {
  // 8192 x 8192 at 4 bytes is 2^28 bytes and is refused, while one column fewer passes. With both
  // sides 0x7FFFFFFF the byte count would overflow even a signed 64-bit integer.
  struct Case {
    uint32_t w, h;
    uint8_t depth, type, interlace;
    bool ok;
  } cases[] = {
      {8192, 8192, 8, 6, 0, false}, {8191, 8192, 8, 6, 0, true}, {0x80000000u, 1, 8, 2, 0, false},
      {1, 1, 3, 0, 0, false},       {1, 1, 8, 5, 0, false},      {1, 1, 8, 2, 2, false},      {0x7FFFFFFF, 0x7FFFFFFF, 8, 2, 0, false},
      {1, 1, 4, 2, 0, false},  // colour type 2 below depth 8: no whole bytes per pixel
      {1, 1, 16, 3, 0, false},      {1, 1, 2, 4, 0, false},      {1, 1, 16, 0, 1, true},
  };
  for (const Case& c : cases) {
    Bytes png = Signature();
    PutChunk(png, "IHDR", Ihdr(c.w, c.h, c.depth, c.type, c.interlace));
    // No image data follows, so the header alone decides expectedSize.
    PutChunk(png, "IEND", {});
    MemHost host;
    cPNGparser p;
    EXPECT_TRUE(p.LoadStream(png, host));
    EXPECT_EQ(p.expectedSize() > 0, c.ok) << c.w << "x" << c.h << " depth " << int(c.depth) << " type " << int(c.type);
  }
}

TEST(PngReader, ChunkLoopStops) {
  const Bytes good = MakePng(RandomImage(3, 3, 8, 2, 0, 5));
  // A chunk whose CRC lies past the end of the data.
  Load cut = Read(Bytes(good.begin(), good.end() - 13));
  // The 13 bytes removed are the 12 of IEND and the last byte of the CRC before it.
  EXPECT_TRUE(cut.result);
  EXPECT_EQ(cut.host.Handle(), 0u);
  // A length of FF FF FF F4 stops the loop.
  Bytes huge = good;
  // Signature, then IHDR: 4 length, 4 type, 13 data and 4 CRC bytes.
  const size_t idat = 8 + 25;
  huge[idat] = huge[idat + 1] = huge[idat + 2] = 0xFF;
  huge[idat + 3] = 0xF4;
  Load h = Read(huge);
  EXPECT_TRUE(h.result);
  EXPECT_EQ(h.host.Handle(), 0u);
  // Data ending right after a complete chunk other than IEND: refused, not read past.
  Bytes noEnd(good.begin(), good.end() - 12);
  // Twelve bytes are exactly the IEND chunk: length, type and CRC with no data.
  Load n = Read(noEnd);
  EXPECT_TRUE(n.result);
  EXPECT_EQ(n.host.Handle(), 0u);
}

TEST(PngReader, CrcTestsOnlyWithZlib) {
  PngImage im = RandomImage(4, 4, 8, 6, 0, 9);
  Bytes png = Signature();
  PutChunk(png, "IHDR", Ihdr(4, 4, 8, 6));
  // The compressed data is intact, so the CRC alone can cause a refusal.
  PutChunk(png, "IDAT", Zlib(RawImageData(im)), /*badCrc=*/true);
  PutChunk(png, "IEND", {});
  EXPECT_EQ(Read(png, true).host.Handle(), 0u);
  EXPECT_NE(Read(png, false).host.Handle(), 0u);
  // Through the program's zlib binding, found and hidden.
  {
    MemHost found;
    EXPECT_TRUE(cPNGparser().LoadStream(png, found));
    EXPECT_EQ(found.Handle(), 0u);
    // This probe reports every library function as missing, so the next parser falls back to its
    // own inflater.
    codecs::SetZlibProbe([](const std::string&, const std::string&) { return false; });
    MemHost hidden;
    EXPECT_TRUE(cPNGparser().LoadStream(png, hidden));
    // The probe is shared by parsers created later; left in place it would change the tests that
    // follow.
    codecs::SetZlibProbe({});
    EXPECT_NE(hidden.Handle(), 0u);
  }

  Bytes zero = Signature();
  PutChunk(zero, "IHDR", Ihdr(4, 4, 8, 6));
  PutChunk(zero, "IDAT", Zlib(RawImageData(im)), false, /*zeroCrc=*/true);
  PutChunk(zero, "IEND", {});
  // A stored CRC of 0 is accepted even when CRCs are tested.
  EXPECT_NE(Read(zero, true).host.Handle(), 0u);

  // A tRNS with a wrong CRC on a palette image is ignored.
  PngImage pal = RandomImage(4, 4, 8, 3, 0, 10, 4);
  Bytes p = Signature();
  PutChunk(p, "IHDR", Ihdr(4, 4, 8, 3));
  PutChunk(p, "PLTE", pal.plte);
  // If these four zeros were used, all pixels would be transparent, so an opaque result proves the
  // chunk was dropped.
  PutChunk(p, "tRNS", {0, 0, 0, 0}, true);
  PutChunk(p, "IDAT", Zlib(RawImageData(pal)));
  PutChunk(p, "IEND", {});
  Load l = Read(p, true);
  ASSERT_NE(l.host.Handle(), 0u);
  EXPECT_EQ(l.host.Alpha(), codecs::AlphaNone);
  EXPECT_EQ(l.host.Pixel(0, 0)[3], 255);
}

// Quirks of the format's reader that its own cases fix.
TEST(PngReader, PinnedTransparencyQuirks) {
  // Palette with tRNS alpha 128: alpha kind 1, pixels premultiplied.
  PngImage pal = RandomImage(2, 1, 8, 3, 0, 11, 1);
  // With a single palette entry both pixels have index 0 and this colour.
  pal.plte = {200, 100, 50};
  pal.trns = {128};
  Load l = Read(MakePng(pal));
  ASSERT_NE(l.host.Handle(), 0u);
  EXPECT_EQ(l.host.Alpha(), codecs::AlphaSimple);
  EXPECT_EQ(l.host.Pixel(0, 0)[0], 50 * 128 / 255);
  EXPECT_EQ(l.host.Pixel(0, 0)[3], 128);

  // Grey depth 4 with a tRNS of 00 1F: the key is 15.
  PngImage g = RandomImage(2, 1, 4, 0, 0, 12);
  // Four bits of the key count, so 0x1F acts as 0x0F: sample 15 turns transparent and 14 stays
  // opaque.
  g.samples = {15, 14};
  g.trns = {0x00, 0x1F};
  Load gl = Read(MakePng(g));
  ASSERT_NE(gl.host.Handle(), 0u);
  EXPECT_EQ(gl.host.Pixel(0, 0)[3], 0);
  EXPECT_EQ(gl.host.Pixel(1, 0)[3], 255);

  // 16-bit grey key 0x1234 matches on the high byte only.
  PngImage g16 = RandomImage(3, 1, 16, 0, 0, 13);
  // The first two share the high byte 0x12 with the key. The third shares the low byte 0x34, which
  // must not count.
  g16.samples = {0x1200, 0x12FF, 0x1334};
  g16.trns = {0x12, 0x34};
  Load k = Read(MakePng(g16));
  ASSERT_NE(k.host.Handle(), 0u);
  EXPECT_EQ(k.host.Pixel(0, 0)[3], 0);
  EXPECT_EQ(k.host.Pixel(1, 0)[3], 0);
  EXPECT_EQ(k.host.Pixel(2, 0)[3], 255);

  // RGB key 00 0A 00 14 00 1E.
  PngImage rgb = RandomImage(2, 1, 8, 2, 0, 14);
  // The second pixel differs from the key in blue alone, so a match needs all three channels.
  rgb.samples = {10, 20, 30, 10, 20, 31};
  rgb.trns = {0, 10, 0, 20, 0, 30};
  Load r = Read(MakePng(rgb));
  ASSERT_NE(r.host.Handle(), 0u);
  EXPECT_EQ(r.host.Pixel(0, 0)[3], 0);
  EXPECT_EQ(r.host.Pixel(1, 0)[3], 255);
  EXPECT_EQ(r.host.Pixel(1, 0)[0], 31);
}

TEST(PngReader, PixelValues) {
  PngImage rgba = RandomImage(1, 1, 8, 6, 0, 15);
  rgba.samples = {200, 100, 50, 128};
  Load l = Read(MakePng(rgba));
  ASSERT_NE(l.host.Handle(), 0u);
  const uint8_t* px = l.host.Pixel(0, 0);
  // Order B, G, R, A with colours scaled by 128 / 255 and rounded down: 50 to 25, 100 to 50 and
  // 200 to 100.
  EXPECT_EQ((Bytes{px[0], px[1], px[2], px[3]}), (Bytes{25, 50, 100, 128}));

  PngImage g2 = RandomImage(2, 1, 2, 0, 0, 16);
  // Two-bit grey is spread over the byte range in steps of 255 / 3 = 85.
  g2.samples = {3, 1};
  Load g = Read(MakePng(g2));
  EXPECT_EQ(g.host.Pixel(0, 0)[0], 255);
  EXPECT_EQ(g.host.Pixel(1, 0)[0], 85);

  // A 1-bit palette image 9 pixels wide: the ninth pixel from the second byte's high bit.
  PngImage p1 = RandomImage(9, 1, 1, 3, 0, 17, 2);
  p1.plte = {0, 0, 0, 255, 255, 255};
  p1.samples = {0, 0, 0, 0, 0, 0, 0, 0, 1};
  Load pl = Read(MakePng(p1));
  EXPECT_EQ(pl.host.Pixel(7, 0)[0], 0);
  EXPECT_EQ(pl.host.Pixel(8, 0)[0], 255);

  // A palette image without PLTE at depth 1: index 0 black, index 1 white, opaque.
  PngImage np = p1;
  // MakePng leaves out PLTE when the palette is empty.
  np.plte.clear();
  Load n = Read(MakePng(np));
  ASSERT_NE(n.host.Handle(), 0u);
  EXPECT_EQ(n.host.Pixel(0, 0)[0], 0);
  EXPECT_EQ(n.host.Pixel(8, 0)[0], 255);
  EXPECT_EQ(n.host.Pixel(0, 0)[3], 255);
}

TEST(PngReader, FilterByteAboveFour) {
  PngImage im = RandomImage(3, 2, 8, 2, 0, 18);
  // Rows are stored unfiltered, so the number 5 put in next is the only unusual thing in the data.
  im.filter = 0;
  Bytes raw = RawImageData(im);
  raw[0] = 5;
  Bytes png = Signature();
  PutChunk(png, "IHDR", Ihdr(3, 2, 8, 2));
  PutChunk(png, "IDAT", Zlib(raw));
  PutChunk(png, "IEND", {});
  Load l = Read(png);
  ASSERT_NE(l.host.Handle(), 0u);
  // Without interlace the unknown filter acts as none: red, the host's third byte, equals the
  // first sample.
  EXPECT_EQ(l.host.Pixel(0, 0)[2], im.samples[0]);

  // Interlaced data with the same filter byte gives no picture.
  im.interlace = 1;
  Bytes rawI = RawImageData(im);
  rawI[0] = 5;
  Bytes pngI = Signature();
  PutChunk(pngI, "IHDR", Ihdr(3, 2, 8, 2, 1));
  PutChunk(pngI, "IDAT", Zlib(rawI));
  PutChunk(pngI, "IEND", {});
  Load li = Read(pngI);
  EXPECT_TRUE(li.result);
  EXPECT_EQ(li.host.Handle(), 0u);
}

TEST(PngReader, PaletteIndexBeyondPlteFails) {
  PngImage im = RandomImage(2, 2, 8, 3, 0, 19, 2);
  // The two-colour palette has indices 0 and 1; one pixel out of range is enough to refuse the
  // image.
  im.samples[3] = 2;
  Load l = Read(MakePng(im));
  EXPECT_TRUE(l.result);
  EXPECT_EQ(l.host.Handle(), 0u);
}

TEST(PngReader, SplitAndInterleavedImageData) {
  PngImage im = RandomImage(6, 5, 8, 6, 0, 20);
  const Bytes z = Zlib(RawImageData(im));
  Bytes png = Signature();
  PutChunk(png, "IHDR", Ihdr(6, 5, 8, 6));
  // The IDAT parts form one zlib stream and must be joined before inflating, across the text chunk
  // and the empty IDAT between them.
  PutChunk(png, "IDAT", Bytes(z.begin(), z.begin() + 10));
  PutChunk(png, "tEXt", Bytes{'a', 0, 'b'});
  PutChunk(png, "IDAT", {});
  PutChunk(png, "IDAT", Bytes(z.begin() + 10, z.end()));
  PutChunk(png, "IEND", {});
  Load split = Read(png, true);
  Load whole = Read(MakePng(im), true);
  ASSERT_NE(split.host.Handle(), 0u);
  EXPECT_EQ(HostTopDown(split.host), HostTopDown(whole.host));
}

// Mends: image data that ends early is refused, and a tiny file cannot make the reader
// allocate a huge picture.
TEST(PngReader, TruncatedImageDataIsRefused) {
  PngImage im = RandomImage(16, 16, 8, 2, 0, 21);
  Bytes raw = RawImageData(im);
  // One row is a filter byte plus 16 * 3 colour bytes, 49 in all.
  raw.resize(raw.size() - 49);  // the last row missing, but a complete zlib stream
  for (bool withZlib : {false, true}) {
    Bytes png = Signature();
    PutChunk(png, "IHDR", Ihdr(16, 16, 8, 2));
    PutChunk(png, "IDAT", Zlib(raw));
    PutChunk(png, "IEND", {});
    Load l = Read(png, withZlib);
    EXPECT_TRUE(l.result);
    EXPECT_EQ(l.host.Handle(), 0u) << withZlib;
  }
}

TEST(PngReader, SmallFileClaimingAHugePictureAllocatesNothing) {
  Bytes png = Signature();
  // Claims 8000 * 8000 * 8 = 512 million bytes of samples, while the data inflates to just 100.
  PutChunk(png, "IHDR", Ihdr(8000, 8000, 16, 6));
  PutChunk(png, "IDAT", Zlib(Bytes(100, 0)));
  PutChunk(png, "IEND", {});
  Load l = Read(png);
  EXPECT_TRUE(l.result);
  EXPECT_EQ(l.host.Handle(), 0u);
  // The ceiling is shared by later loads, so it is saved here and put back at the end.
  const int64_t old = codecs::DecodeCeilingPixels();
  codecs::SetDecodeCeilingPixels(1000);
  // 40 * 40 = 1600 pixels exceed the ceiling of 1000, although the file is otherwise valid.
  Load c = Read(MakePng(RandomImage(40, 40, 8, 2, 0, 22)));
  EXPECT_EQ(c.host.Handle(), 0u);
  codecs::SetDecodeCeilingPixels(old);
}

TEST(PngReader, GdiplusFirst) {
  Bytes png = Signature();
  PutChunk(png, "IHDR", Ihdr(0, 0, 8, 2));  // no chunk is read after GDI+ loads it
  PutChunk(png, "IEND", {});
  MemHost host;
  cPNGparser p;
  // Stands in for GDI+: it fills the host itself, and returning true ends the load. The name is
  // empty because the data comes from memory.
  p.gdiplusLoad = [](const std::string& name, const uint8_t*, int64_t size, codecs::Host& h, uintptr_t) {
    EXPECT_TRUE(name.empty());
    EXPECT_GT(size, 8);
    h.InitializeDIB(7, 3);
    h.SetImageType(codecs::imgPNG);
    return true;
  };
  EXPECT_TRUE(p.LoadStream(png, host));
  // The width is taken from the host the loader filled, not from the header's 0.
  EXPECT_EQ(p.imgWidth, 7);
  EXPECT_EQ(host.Height(), 3);
}

TEST(PngReader, LoadFileMatchesLoadStream) {
  const std::string dir = MakeTempDir("png").string();
  const Bytes file = MakePng(RandomImage(9, 4, 8, 4, 1, 23));
  const std::string path = dir + "/a.png";
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(file.data(), 1, file.size(), f);
  // Closing flushes the bytes to disk before the file is opened again for reading.
  std::fclose(f);
  FILE* r = std::fopen(path.c_str(), "rb");
  MemHost host;
  cPNGparser p;
  EXPECT_TRUE(p.LoadFile(fileno(r), path, host));
  std::fclose(r);
  ASSERT_NE(host.Handle(), 0u);
  Load direct = Read(file);
  EXPECT_EQ(HostTopDown(host), HostTopDown(direct.host));

  const std::string small = dir + "/small.png";
  f = std::fopen(small.c_str(), "wb");
  // 40 bytes hold the signature, IHDR and 7 bytes more. LoadFile answers false here, whereas
  // LoadStream returns true for the cut data in ChunkLoopStops.
  std::fwrite(file.data(), 1, 40, f);
  std::fclose(f);
  r = std::fopen(small.c_str(), "rb");
  MemHost h2;
  cPNGparser p2;
  EXPECT_FALSE(p2.LoadFile(fileno(r), small, h2));
  std::fclose(r);
}

}  // namespace
