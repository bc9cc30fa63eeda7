/*
 * Builds GIFs in memory, loads them with cGIFparser into a MemHost and compares size, alpha kind
 * and single pixels with known values. The input comes from three sources: giflib for well-formed
 * files, a byte template for exact control over blocks and damage, and the project's own writer
 * for a round trip. giflib also decodes the writer's output, so the reader is checked against an
 * independent decoder as well as against the source picture. The checks treat a false result and a
 * true result with a zero handle as different outcomes.
 */
#include "codecs/gif_reader.h"
#include "codecs/gif_writer.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "support/mem_host.h"

namespace {

using Bytes = std::vector<uint8_t>;
using codecs::cGIFparser;
using qmtest::MemHost;

struct Frame {
  int left = 0, top = 0, w = 1, h = 1;
  bool interlace = false;
  std::vector<GifColorType> local;  // empty: the global table
  std::vector<uint8_t> indices;     // w * h, top-down in display order
  int transparent = -1;             // -1: no graphic control extension
};

// A GIF written by giflib.
Bytes GiflibGif(int screenW, int screenH, const std::vector<GifColorType>& global, const std::vector<Frame>& frames) {
  // giflib hands this vector's address back as UserData and the callback appends to it, so it must
  // outlive EGifCloseFile, which still writes the end of the file.
  Bytes out;
  int err = 0;
  GifFileType* gif = EGifOpen(&out, [](GifFileType* g, const GifByteType* b, int n) {
    auto* o = static_cast<Bytes*>(g->UserData);
    o->insert(o->end(), b, b + n);
    return n;
  }, &err);
  // Must come before the screen descriptor, because the version goes out with the file header;
  // graphic control extensions belong to GIF89.
  EGifSetGifVersion(gif, true);
  auto makeMap = [](const std::vector<GifColorType>& colours) -> ColorMapObject* {
    if (colours.empty()) return nullptr;
    // GifMakeMapObject accepts only power-of-two sizes, so the table is padded with black: 3
    // colours become 4, and a single colour becomes 2.
    int size = 2;
    while (size < static_cast<int>(colours.size())) size *= 2;
    std::vector<GifColorType> padded(colours);
    padded.resize(size, GifColorType{0, 0, 0});
    return GifMakeMapObject(size, padded.data());
  };
  ColorMapObject* globalMap = makeMap(global);
  EGifPutScreenDesc(gif, screenW, screenH, 8, 0, globalMap);
  for (const Frame& f : frames) {
    if (f.transparent >= 0) {
      // The encoder sets the transparency flag for an index other than -1, so index 0 can be
      // transparent too. The extension must precede the image descriptor it applies to.
      GraphicsControlBlock gcb{};
      gcb.TransparentColor = f.transparent;
      GifByteType ext[4];
      const size_t len = EGifGCBToExtension(&gcb, ext);
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext);
    }
    ColorMapObject* localMap = makeMap(f.local);
    EGifPutImageDesc(gif, f.left, f.top, f.w, f.h, f.interlace, localMap);
    std::vector<GifPixelType> line(f.w);
    if (f.interlace) {
      // giflib writes lines in the order given and does not interlace them itself. For 11 rows the
      // four passes send 0, 8, then 4, then 2, 6, 10, then 1, 3, 5, 7, 9.
      static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
      for (int p = 0; p < 4; ++p)
        for (int y = start[p]; y < f.h; y += step[p]) {
          // Copied because EGifPutLine takes a writable line and may mask its pixels in place,
          // while the frame is const.
          std::memcpy(line.data(), f.indices.data() + y * f.w, f.w);
          EGifPutLine(gif, line.data(), f.w);
        }
    } else {
      for (int y = 0; y < f.h; ++y) {
        std::memcpy(line.data(), f.indices.data() + y * f.w, f.w);
        EGifPutLine(gif, line.data(), f.w);
      }
    }
    // giflib keeps its own copy of each colour map, so the maps made here are still this
    // function's to free.
    if (localMap) GifFreeMapObject(localMap);
  }
  EGifCloseFile(gif, &err);
  if (globalMap) GifFreeMapObject(globalMap);
  return out;
}

std::vector<GifColorType> Colours(int n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<GifColorType> c(n);
  for (auto& k : c) k = {static_cast<GifByteType>(rng()), static_cast<GifByteType>(rng()), static_cast<GifByteType>(rng())};
  return c;
}

// The host stores B, G, R, A; the bytes are reordered to R, G, B, A and compared as one vector, so
// a failure prints the whole pixel.
void ExpectPixel(MemHost& h, int x, int y, int r, int g, int b, int a) {
  const uint8_t* p = h.Pixel(x, y);
  EXPECT_EQ((std::vector<int>{p[2], p[1], p[0], p[3]}), (std::vector<int>{r, g, b, a})) << x << "," << y;
}

// giflib-made pictures of several sizes, table sizes and interlace: every pixel takes its
// table colour, the transparent index alpha 0.
TEST(GifReader, ReadsGiflibFiles) {
  std::mt19937 rng(5);
  for (int colours : {2, 4, 16, 256}) {
    for (bool interlace : {false, true}) {
      for (int transparent : {-1, 1}) {
        Frame f;
        f.w = 13;
        f.h = 11;
        f.interlace = interlace;
        // Index 1 exists even in the 2-colour table, so the transparent case is valid for each
        // table size.
        f.transparent = transparent;
        f.indices.resize(f.w * f.h);
        for (auto& i : f.indices) i = static_cast<uint8_t>(rng() % colours);
        const auto global = Colours(colours, colours);
        const Bytes gif = GiflibGif(f.w, f.h, global, {f});
        MemHost host;
        ASSERT_TRUE(cGIFparser().LoadStream(gif, host));
        ASSERT_EQ(host.Width(), 13);
        EXPECT_EQ(host.ImageType(), codecs::imgGIF);
        EXPECT_EQ(host.Alpha(), transparent >= 0 ? codecs::AlphaSimple : codecs::AlphaNone);
        for (int y = 0; y < f.h; ++y)
          for (int x = 0; x < f.w; ++x) {
            const int i = f.indices[y * f.w + x];
            if (i == transparent)
              ExpectPixel(host, x, y, 0, 0, 0, 0);
            else
              ExpectPixel(host, x, y, global[i].Red, global[i].Green, global[i].Blue, 255);
          }
      }
    }
  }
}

TEST(GifReader, LocalTableTransparencyAndFirstFrameOnly) {
  const auto global = Colours(4, 1);
  Frame first;
  // The offset and the 20 x 20 screen must not affect the result: the picture is expected to be 3
  // x 2, the size of the first frame alone.
  first.left = 5;
  first.top = 5;
  first.w = 3;
  first.h = 2;
  first.local = {{255, 0, 0}, {0, 255, 0}};
  first.indices = {0, 1, 0, 1, 0, 1};
  first.transparent = 1;
  Frame second;
  second.w = 2;
  second.h = 2;
  // Index 3 lies outside the first frame's 2-entry table and uses the global one, so drawing this
  // frame would show up in the pixels checked below.
  second.indices = {3, 3, 3, 3};
  const Bytes gif = GiflibGif(20, 20, global, {first, second});
  MemHost host;
  ASSERT_TRUE(cGIFparser().LoadStream(gif, host));
  ASSERT_EQ(host.Width(), 3);
  ASSERT_EQ(host.Height(), 2);
  ExpectPixel(host, 0, 0, 255, 0, 0, 255);
  ExpectPixel(host, 1, 0, 0, 0, 0, 0);
  ExpectPixel(host, 1, 1, 255, 0, 0, 255);
  EXPECT_EQ(host.Alpha(), codecs::AlphaSimple);
}

// A 2 x 1 GIF made by hand: header, a 2-entry global table, the given blocks, the image.
Bytes HandGif(const Bytes& beforeImage, const char* sig = "GIF89a") {
  Bytes g(sig, sig + 6);
  // Flag byte 0x80 announces a global table with size bits 0, which means 2 entries. Header,
  // screen descriptor and table take 6 + 7 + 6 = 19 bytes, so with no extra blocks the image
  // separator is at offset 19, which the damage tests rely on.
  g.insert(g.end(), {2, 0, 1, 0, 0x80, 0, 0});
  g.insert(g.end(), {10, 20, 30, 40, 50, 60});
  g.insert(g.end(), beforeImage.begin(), beforeImage.end());
  // Descriptor 2 x 1, LZW min code size 2: clear(4), 0, 1, end(5) in 3-bit codes.
  g.insert(g.end(), {0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x44, 0x0A, 0, 0x3B});
  return g;
}

TEST(GifReader, SignaturesExtensionsAndGraphicControl) {
  // The signature is matched without regard to letter case, but the version digits count.
  for (const char* sig : {"GIF87a", "gif89a", "Gif89A"}) {
    MemHost host;
    EXPECT_TRUE(cGIFparser().LoadStream(HandGif({}, sig), host)) << sig;
    ExpectPixel(host, 1, 0, 40, 50, 60, 255);
  }
  MemHost refused;
  EXPECT_FALSE(cGIFparser().LoadStream(HandGif({}, "GIF90a"), refused));

  // Comment, application extension and stray zero bytes before the image.
  const Bytes ext = {0x21, 0xFE, 3, 'a', 'b', 'c', 0, 0, 0,
                     0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
  MemHost h1;
  ASSERT_TRUE(cGIFparser().LoadStream(HandGif(ext), h1));
  EXPECT_EQ(h1.Alpha(), codecs::AlphaNone);

  // Two graphic control extensions: the second one's index is used.
  const Bytes gces = {0x21, 0xF9, 4, 1, 0, 0, 0, 0, 0x21, 0xF9, 4, 1, 0, 0, 1, 0};
  MemHost h2;
  ASSERT_TRUE(cGIFparser().LoadStream(HandGif(gces), h2));
  ExpectPixel(h2, 0, 0, 10, 20, 30, 255);
  ExpectPixel(h2, 1, 0, 0, 0, 0, 0);
  EXPECT_EQ(h2.Alpha(), codecs::AlphaSimple);
  // The later one without the flag switches transparency off.
  const Bytes off = {0x21, 0xF9, 4, 1, 0, 0, 1, 0, 0x21, 0xF9, 4, 0, 0, 0, 1, 0};
  MemHost h3;
  ASSERT_TRUE(cGIFparser().LoadStream(HandGif(off), h3));
  EXPECT_EQ(h3.Alpha(), codecs::AlphaNone);
}

TEST(GifReader, DamagedData) {
  // 35 bytes long. The cuts keep 31 bytes, ending on the sub-block length with no codes after it;
  // 20, ending on the image separator; and 12, one short of a full screen descriptor.
  const Bytes good = HandGif({});
  // Truncated inside the image data: true with no image; before the image: the same.
  for (size_t cut : {good.size() - 4, size_t{20}, size_t{12}}) {
    MemHost host;
    // Gives the host a picture first, so the zero handle below shows that the load removed it.
    host.InitializeDIB(1, 1);
    EXPECT_TRUE(cGIFparser().LoadStream(Bytes(good.begin(), good.begin() + cut), host)) << cut;
    EXPECT_EQ(host.Handle(), 0u);
  }
  // A frame beyond the decode ceiling: a GIF with no image, not offered to other readers.
  Bytes huge = good;
  // Offsets 5 to 8 of the descriptor are width and height, low byte first, making the frame 65535
  // x 65535.
  huge[19 + 5] = 0xFF;
  huge[19 + 6] = 0xFF;
  huge[19 + 7] = 0xFF;
  huge[19 + 8] = 0xFF;
  MemHost hh;
  EXPECT_TRUE(cGIFparser().LoadStream(huge, hh));
  EXPECT_EQ(hh.Handle(), 0u);
  // No image separator.
  Bytes trailer(good.begin(), good.begin() + 19);
  // The trailer stands where the separator would be. This gives false, while the cut files above
  // give true.
  trailer.push_back(0x3B);
  MemHost t;
  EXPECT_FALSE(cGIFparser().LoadStream(trailer, t));
  // An index beyond the colour table (min code size 8 with a 2-entry table): opaque black.
  Bytes wide = good;
  // Offset 10 from the separator is the minimum code size. With 8, codes start at 9 bits, clear is
  // 256 and end is 257.
  wide[19 + 10] = 8;
  // 9-bit codes: clear 256, 200, end 257.
  const Bytes data = {0x00, 0x91, 0x05, 0x04};
  // Offset 30 is the old sub-block length; everything from there is replaced by one 4-byte block,
  // the terminator and the trailer. The codes carry one index for two pixels, so only pixel 0 is
  // checked.
  wide.erase(wide.begin() + 30, wide.end());
  wide.push_back(4);
  wide.insert(wide.end(), data.begin(), data.end());
  wide.insert(wide.end(), {0, 0x3B});
  MemHost w;
  ASSERT_TRUE(cGIFparser().LoadStream(wide, w));
  ASSERT_NE(w.Handle(), 0u);
  ExpectPixel(w, 0, 0, 0, 0, 0, 255);
}

}  // namespace

namespace {

// The GIF writer's output: exact palettes give back every pixel, transparent ones alpha 0;
// giflib reads the same indices.
TEST(GifReader, ReadsTheGifWritersOutput) {
  for (bool transparent : {false, true}) {
    MemHost source;
    source.InitializeDIB(17, 9);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 17; ++x) {
        uint8_t* p = source.Pixel(x, y);
        if (transparent && (x + y) % 4 == 0) continue;  // 0, 0, 0, 0
        // Blue differs in each column and green in each row, so the 17 x 9 picture has at most 153
        // opaque colours. They fit a 256-entry palette with room for a transparent entry, which is
        // why exact equality can be demanded.
        p[0] = static_cast<uint8_t>(x * 15);
        p[1] = static_cast<uint8_t>(y * 28);
        p[2] = static_cast<uint8_t>((x * y) % 7 * 30);
        p[3] = 255;
      }
    source.SetAlpha(transparent ? codecs::AlphaSimple : codecs::AlphaNone);
    Bytes gif;
    bool adaptive = true;
    ASSERT_TRUE(codecs::cGIFwriter().SaveAsGIF(source, std::string(), gif, adaptive, 128));
    MemHost back;
    ASSERT_TRUE(cGIFparser().LoadStream(gif, back));
    ASSERT_EQ(back.Width(), 17);
    EXPECT_EQ(back.Alpha(), transparent ? codecs::AlphaSimple : codecs::AlphaNone);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 17; ++x)
        ASSERT_EQ(0, std::memcmp(back.Pixel(x, y), source.Pixel(x, y), 4)) << x << "," << y;

    int err = 0;
    struct Src {
      const Bytes* b;
      size_t pos;
    } src{&gif, 0};
    GifFileType* g = DGifOpen(&src, [](GifFileType* f, GifByteType* out, int n) {
      auto* s = static_cast<Src*>(f->UserData);
      // Clamped to the bytes left, so at the end of the data giflib gets a short count or 0
      // instead of a read past the vector.
      const int k = static_cast<int>(std::min<size_t>(n, s->b->size() - s->pos));
      std::memcpy(out, s->b->data() + s->pos, k);
      s->pos += k;
      return k;
    }, &err);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(DGifSlurp(g), GIF_OK);
    const SavedImage& frame = g->SavedImages[0];
    const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : g->SColorMap;
    GraphicsControlBlock gcb{};
    // Without a graphic control extension this stays -1, which no raster index equals, so each
    // pixel is then compared by colour.
    gcb.TransparentColor = -1;
    DGifSavedExtensionToGCB(g, 0, &gcb);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 17; ++x) {
        const int i = frame.RasterBits[y * 17 + x];
        const uint8_t* p = back.Pixel(x, y);
        if (i == gcb.TransparentColor) {
          EXPECT_EQ(p[3], 0);
        } else {
          EXPECT_EQ(p[2], map->Colors[i].Red);
          EXPECT_EQ(p[0], map->Colors[i].Blue);
        }
      }
    DGifCloseFile(g, &err);
  }
}

}  // namespace
