#pragma once
// The one decode ceiling of the image library. Every reader checks the picture size a file
// claims against it, with overflow-safe arithmetic, before it allocates anything, so a
// tiny file cannot make the library reserve hundreds of megabytes.
#include <cstdint>

namespace codecs {

// Default ceiling: 64 M pixels (256 MB of 32-bit pixels), well above any picture the
// program composes or exports (A4 at 600 dpi is 35 M pixels).
inline constexpr int64_t kDefaultDecodeCeilingPixels = int64_t{64} * 1024 * 1024;

// The ceiling in pixels; fuzzers and tests lower it.
int64_t DecodeCeilingPixels();
void SetDecodeCeilingPixels(int64_t pixels);

// True when width x height is a positive size within the ceiling.
bool WithinDecodeCeiling(int64_t width, int64_t height);

// Bytes of a derived work buffer (rows of filtered data, a palette-index plane, ...) may
// be at most this many times the ceiling's 32-bit pixel bytes.
bool WithinDecodeBytes(int64_t bytes);

}  // namespace codecs
