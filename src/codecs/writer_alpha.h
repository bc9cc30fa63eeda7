#pragma once
// The alpha kind the writers go by, and the GDI+ loader with them.
#include <cstddef>
#include <cstdint>

#include "codecs/host.h"
#include "codecs/mod_parsers.h"

namespace codecs {

// ValidateAlphaChannel's kind, without changing the pixels. A picture whose every alpha is
// 0 classifies as having no alpha; the writers count it as simple transparency, so that it
// is written transparent (or over the fill colour) rather than as black opaque pixels.
inline int32_t WriterAlphaKind(const Host& host) {
  const ByteView2D grid = MapDIBToArray(host);
  if (!grid.attached()) return AlphaNone;
  int32_t kind = AlphaNone, type = 0;
  ValidateAlphaChannel(grid, false, kind, type);
  if (kind == AlphaNone && grid.data[3] == 0) kind = AlphaSimple;
  return kind;
}

// True when some pixel is not fully opaque: exactly when WriterAlphaKind is not AlphaNone
// (ValidateAlphaChannel sees no alpha only when every pixel is opaque or every pixel is
// clear, and WriterAlphaKind counts the clear picture as transparent). One pass over the
// alpha bytes that stops at the first one below 255.
bool HasTransparency(const Host& host);

// True when every one of `pixels` B, G, R, A pixels has alpha 255; ahead, when given, is
// asked for as far as the pixels are read (the bytes read next).
bool AllOpaque(const uint8_t* bgra, size_t pixels, const uint8_t* ahead = nullptr);

// True when the first pixel's alpha is 0 while the classifier saw no alpha: every pixel is
// then fully transparent.
inline bool IsFullyTransparent(const Host& host) {
  const ByteView2D grid = MapDIBToArray(host);
  if (!grid.attached() || grid.data[3] != 0) return false;
  int32_t kind = AlphaNone, type = 0;
  ValidateAlphaChannel(grid, false, kind, type);
  return kind == AlphaNone;
}

}  // namespace codecs
