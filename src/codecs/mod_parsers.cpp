#include "codecs/mod_parsers.h"

namespace codecs {

std::optional<int32_t> ByteAlignOnWord(uint8_t bitCount, int32_t width) {
  const int64_t bits = static_cast<int64_t>(bitCount) * width;
  if (bits + 31 > INT32_MAX || bits < INT32_MIN) return std::nullopt;
  return static_cast<int32_t>(((bits + 31) & ~int64_t{31}) / 8);
}

int32_t SwapLong(int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  return static_cast<int32_t>((v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24));
}

void ValidateAlphaChannel(const ByteView2D& grid, bool preMultiply, int32_t& alphaKind, int32_t& imageType) {
  bool noAlpha = false;
  bool straight = false;
  bool partial = false;
  if (imageType == -1 || !grid.attached()) {
    noAlpha = true;
  } else {
    const int64_t pixels = static_cast<int64_t>(grid.columns / 4) * grid.rows;
    int64_t zeros = 0, opaques = 0;
    bool stopped = false;
    for (int32_t r = 0; r < grid.rows && !stopped; ++r) {
      const uint8_t* p = grid.row(r);
      for (int32_t c = 0; c + 3 < grid.columns; c += 4) {
        const uint8_t a = p[c + 3];
        if (a == 0) {
          if (!straight && (p[c] | p[c + 1] | p[c + 2]) != 0) straight = true;
          ++zeros;
        } else if (a == 255) {
          if (straight) { stopped = true; break; }
          ++opaques;
        } else {
          if (straight) { stopped = true; break; }
          if (p[c] > a || p[c + 1] > a || p[c + 2] > a) { straight = true; stopped = true; break; }
          partial = true;
        }
      }
    }
    noAlpha = !stopped && (zeros == pixels || opaques == pixels);
  }

  if (noAlpha) {
    imageType = imgBitmap;
    alphaKind = AlphaNone;
    if (preMultiply && grid.attached()) {
      for (int32_t r = 0; r < grid.rows; ++r) {
        uint8_t* p = grid.row(r);
        for (int32_t c = 3; c < grid.columns; c += 4) p[c] = 255;
      }
    }
    return;
  }
  if (!straight) {
    imageType = imgBmpPARGB;
    alphaKind = partial ? AlphaComplex : AlphaSimple;
    return;
  }
  imageType = imgBmpARGB;
  if (!preMultiply) {
    alphaKind = partial ? AlphaComplex : AlphaSimple;
    return;
  }
  bool anyPartial = false;
  for (int32_t r = 0; r < grid.rows; ++r) {
    uint8_t* p = grid.row(r);
    for (int32_t c = 0; c + 3 < grid.columns; c += 4) {
      const uint32_t a = p[c + 3];
      if (a == 0) {
        p[c] = p[c + 1] = p[c + 2] = 0;
      } else if (a != 255) {
        anyPartial = true;
        p[c] = static_cast<uint8_t>(p[c] * a / 255);
        p[c + 1] = static_cast<uint8_t>(p[c + 1] * a / 255);
        p[c + 2] = static_cast<uint8_t>(p[c + 2] * a / 255);
      }
    }
  }
  alphaKind = anyPartial ? AlphaComplex : AlphaSimple;
}

GrayWeights GetGrayScaleWeights(int32_t formula) {
  switch (formula) {
    case -1: return {1.0f, 1.0f, 1.0f};
    case 1: return {0.213f, 0.715f, 0.072f};
    case 2: return {0.333f, 0.334f, 0.333f};
    case 3: return {0.8f, 0.1f, 0.1f};
    case 4: return {0.1f, 0.8f, 0.1f};
    case 5: return {0.1f, 0.1f, 0.8f};
    case 6: return {0.45f, 0.45f, 0.1f};
    case 7: return {0.1f, 0.45f, 0.45f};
    default: return {0.299f, 0.587f, 0.114f};
  }
}

int32_t FlattenTo24bpp(const Host& image, uint32_t backColour, std::vector<uint8_t>& output, bool to24bpp) {
  const ByteView2D grid = MapDIBToArray(image);
  if (!grid.attached()) {
    output.clear();
    return 0;
  }
  const uint32_t backR = backColour & 0xFF, backG = (backColour >> 8) & 0xFF, backB = (backColour >> 16) & 0xFF;
  const int32_t width = image.Width();
  const int32_t stride = to24bpp ? *ByteAlignOnWord(24, width) : image.scanWidth();
  const int32_t step = to24bpp ? 3 : 4;
  output.assign(static_cast<size_t>(stride) * grid.rows, 0);
  for (int32_t r = 0; r < grid.rows; ++r) {
    const uint8_t* src = grid.row(r);
    uint8_t* dst = output.data() + static_cast<size_t>(r) * stride;
    for (int32_t x = 0; x < width; ++x, src += 4, dst += step) {
      const uint32_t a = src[3];
      if (a == 255) {
        dst[0] = src[0]; dst[1] = src[1]; dst[2] = src[2];
      } else if (a == 0) {
        dst[0] = static_cast<uint8_t>(backB); dst[1] = static_cast<uint8_t>(backG); dst[2] = static_cast<uint8_t>(backR);
      } else {
        const uint32_t inv = 255 - a;
        dst[0] = static_cast<uint8_t>(src[0] + backB * inv / 255);
        dst[1] = static_cast<uint8_t>(src[1] + backG * inv / 255);
        dst[2] = static_cast<uint8_t>(src[2] + backR * inv / 255);
      }
      if (!to24bpp) dst[3] = 255;
    }
  }
  return stride;
}

int32_t FindColorIndex(const std::vector<int32_t>& list, int32_t value, int32_t count, bool& notFound) {
  if (count <= 0) {
    notFound = true;
    return 1;
  }
  int32_t low = 1, high = count, mid = 1;
  while (low <= high) {
    mid = low + (high - low) / 2;
    if (list[mid] == value) {
      notFound = false;
      return mid;
    }
    if (list[mid] > value) high = mid - 1; else low = mid + 1;
  }
  notFound = true;
  return list[mid] < value ? mid + 1 : mid;
}

}  // namespace codecs
