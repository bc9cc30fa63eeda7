// Transparency and colour operations of the image object: in place on the premultiplied
// pixels, every result valid premultiplied data (no colour byte above its alpha).
#include <cmath>
#include <cstring>

#include "codecs/mod_parsers.h"
#include "imaging/c32bppdib.h"

namespace imaging {
namespace {

// Swaps red and blue, since the colour has red in its low byte and the pixel word has blue there.
// Pure red 0x0000FF becomes 0xFFFF0000.
inline uint32_t KeyPixel(uint32_t colour) {
  // Bytes B, G, R, 255 in memory: the colour fully opaque.
  return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

}  // namespace

// Forward, pixels equal to the opaque key colour are cleared; partly transparent ones never match,
// as the key has alpha 255. Revert paints the key colour into all fully zero pixels, whether or
// not an earlier call cleared them.
bool c32bppDIB::MakeTransparent(uint32_t TransparentColor, bool Revert) {
  if (Handle() == 0) return false;
  const uint32_t key = KeyPixel(TransparentColor & 0xFFFFFFu);
  const size_t pixels = static_cast<size_t>(Width()) * Height();
  uint8_t* bits = BitsPointer();
  if (!Revert) {
    bool changed = false;
    for (size_t i = 0; i < pixels; ++i) {
      uint32_t v;
      // Copying through memcpy reads the four bytes as one word without alignment or aliasing
      // trouble.
      std::memcpy(&v, bits + i * 4, 4);
      if (v == key) {
        std::memset(bits + i * 4, 0, 4);
        changed = true;
      }
    }
    // The alpha flags change just when a pixel was cleared, yet finding no match still counts as
    // success.
    if (changed) {
      SetAlpha(codecs::AlphaSimple);
      if (ImageType() == codecs::imgBitmap) SetImageType(codecs::imgBmpPARGB);
    }
    return true;
  }
  for (size_t i = 0; i < pixels; ++i) {
    uint32_t v;
    std::memcpy(&v, bits + i * 4, 4);
    if (v == 0) std::memcpy(bits + i * 4, &key, 4);
  }
  int32_t kind = codecs::AlphaNone, type = 0;
  // Filling the holes may have removed the last transparency, so the alpha kind is worked out
  // again from the pixels.
  codecs::ValidateAlphaChannel(codecs::MapDIBToArray(*this), false, kind, type);
  SetAlpha(kind);
  if (kind == codecs::AlphaNone && (ImageType() == codecs::imgBmpPARGB || ImageType() == codecs::imgBmpARGB))
    SetImageType(codecs::imgBitmap);
  return true;
}

bool c32bppDIB::BlendToColor(uint32_t BlendColor, int32_t BlendOpacity) {
  if (Handle() == 0) return false;
  if (BlendOpacity <= 0) return true;
  const int32_t p = BlendOpacity > 100 ? 100 : BlendOpacity;
  // The colour bytes are premultiplied already: the tint is scaled by alpha, the colour is
  // not scaled a second time. For opaque pixels this is ((100 - p) c + p k) / 100.
  uint32_t keep[256];
  // The factor 255 puts this term on the same scale as the tint times alpha, and 25500 is 100 *
  // 255. At 50 percent, colour 100, tint 200 and alpha 255 give (1275000 + 2550000) / 25500 = 150.
  // A colour no larger than its alpha stays so.
  for (uint32_t c = 0; c < 256; ++c) keep[c] = static_cast<uint32_t>(100 - p) * c * 255;
  // Ordered blue, green, red to match the pixel bytes.
  const uint32_t k[3] = {(BlendColor >> 16) & 0xFFu, (BlendColor >> 8) & 0xFFu, BlendColor & 0xFFu};
  const size_t pixels = static_cast<size_t>(Width()) * Height();
  uint8_t* px = BitsPointer();
  for (size_t i = 0; i < pixels; ++i, px += 4) {
    const uint32_t a = px[3];
    if (a == 0) continue;
    for (int c = 0; c < 3; ++c) px[c] = static_cast<uint8_t>((keep[px[c]] + static_cast<uint32_t>(p) * k[c] * a) / 25500);
  }
  return true;
}

bool c32bppDIB::MakeGrayScale(int32_t Formula) {
  if (Handle() == 0 || Formula == -1) return false;
  const codecs::GrayWeights w = codecs::GetGrayScaleWeights(Formula);
  const long double wr = w.red, wg = w.green, wb = w.blue;
  const size_t pixels = static_cast<size_t>(Width()) * Height();
  uint8_t* px = BitsPointer();
  for (size_t i = 0; i < pixels; ++i, px += 4) {
    if (px[3] == 0) continue;
    // The weights can be applied to premultiplied bytes directly: scaling by alpha is linear, so
    // the grey comes out premultiplied too.
    const long double g = px[0] * wb + px[1] * wg + px[2] * wr;
    long double r = std::nearbyint(g);
    if (r > px[3]) r = px[3];  // weights that add up to a hair above 1
    px[0] = px[1] = px[2] = static_cast<uint8_t>(r);
  }
  return true;
}

bool c32bppDIB::MakeImageInverse() {
  if (Handle() == 0) return false;
  const size_t pixels = static_cast<size_t>(Width()) * Height();
  uint8_t* px = BitsPointer();
  for (size_t i = 0; i < pixels; ++i, px += 4) {
    const uint8_t a = px[3];
    if (a == 0) continue;
    // Alpha minus the byte is the premultiplied form of the inverted colour: alpha 128 and colour
    // 32 give 96. A byte above its alpha is left alone, since the difference would be negative and
    // wrap.
    for (int c = 0; c < 3; ++c)
      if (px[c] <= a) px[c] = static_cast<uint8_t>(a - px[c]);
  }
  return true;
}

bool c32bppDIB::MakeLighterDarker(float Percent) {
  // Out-of-range values count as 0, so 150 returns false and changes nothing.
  if (Percent > 100.0f || Percent < -100.0f) Percent = 0.0f;
  if (Percent == 0.0f || Handle() == 0) return false;
  const float light = Percent / 100.0f * 255.0f;
  const size_t bytes = static_cast<size_t>(scanWidth()) * Height();
  // Starts zeroed, so pixels with alpha 0, which the loop skips, come out as four zero bytes.
  std::vector<uint8_t> work(bytes, 0);
  const uint8_t* src = BitsPointer();
  for (size_t i = 0; i < bytes; i += 4) {
    const int32_t a = src[i + 3];
    if (a == 0) continue;
    // The shift is scaled by alpha to suit premultiplied colour: 50 percent gives light 127.5, and
    // alpha 200 gives 25500 / 255 = 100. Colour 150 would then reach 250 and is capped at 200
    // below; darkening stops at 0.
    const int32_t offset = static_cast<int32_t>(std::nearbyint(static_cast<float>(a) * light)) / 255;
    for (int c = 0; c < 3; ++c) {
      const int32_t v = src[i + c] + offset;
      work[i + c] = static_cast<uint8_t>(Percent > 0 ? std::min(v, a) : std::max(v, 0));
    }
    work[i + 3] = static_cast<uint8_t>(a);
  }
  std::memcpy(BitsPointer(), work.data(), bytes);
  return true;
}

}  // namespace imaging
