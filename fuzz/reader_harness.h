#pragma once
// One function per reader that feeds it arbitrary bytes and checks what every reader
// promises: no crash, a host that is empty or holds a picture within the decode ceiling
// in valid premultiplied pixels, and the caller's bytes unchanged. The libFuzzer targets
// and the replay test of the ordinary test run share these.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "codecs/bmp_parser.h"
#include "codecs/decode_limits.h"
#include "codecs/deflate_decoder.h"
#include "codecs/gif_reader.h"
#include "codecs/ico_reader.h"
#include "codecs/png_reader.h"
#include "codecs/tga_reader.h"
#include "platform/ole/loader.h"
#include "support/mem_host.h"

namespace qmfuzz {

// A broken promise: a stop the fuzzer reports, or whatever the replay test's hook does
// (it throws, so the test names the input).
inline void (*brokenHook)(const char* what) = nullptr;
[[noreturn]] inline void Broken(const char* what) {
  if (brokenHook) brokenHook(what);
  __builtin_trap();
}

inline void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  codecs::SetDecodeCeilingPixels(4 * 1024 * 1024);
}

// premultiplied: every colour byte at most its alpha.
inline void CheckHost(const codecs::Host& h, bool premultiplied = true) {
  if (h.Handle() == 0) return;
  if (h.Width() < 1 || h.Height() < 1) Broken("empty size with an image");
  if (!codecs::WithinDecodeCeiling(h.Width(), h.Height())) Broken("picture beyond the ceiling");
  if (!premultiplied) return;
  const uint8_t* p = h.BitsPointer();
  const size_t n = static_cast<size_t>(h.Width()) * h.Height() * 4;
  for (size_t i = 0; i < n; i += 4)
    if (p[i] > p[i + 3] || p[i + 1] > p[i + 3] || p[i + 2] > p[i + 3]) Broken("colour above alpha");
}

struct Guard {
  const uint8_t* data;
  size_t size;
  uLong sum;
  Guard(const uint8_t* d, size_t n) : data(d), size(n), sum(adler32(1, d, static_cast<uInt>(n))) {}
  ~Guard() {
    if (adler32(1, data, static_cast<uInt>(size)) != sum) Broken("input changed");
  }
};

// The first byte picks zlib present (odd) or absent; the rest is the file.
inline int Png(const uint8_t* data, size_t size) {
  Setup();
  if (size < 1) return 0;
  const bool zlib = data[0] & 1;
  Guard g(data, size);
  qmtest::MemHost host;
  codecs::cPNGparser p;
  if (!zlib) p.zlib = codecs::PngZlibFuncs{};
  p.LoadStream(data + 1, static_cast<int64_t>(size - 1), host);
  CheckHost(host);
  return 0;
}

// Two bytes of output size, then a zlib stream: the own decoder against zlib's.
inline int Inflate(const uint8_t* data, size_t size) {
  Setup();
  if (size < 2) return 0;
  const size_t outSize = (static_cast<size_t>(data[0]) << 8 | data[1]) * 4;
  const uint8_t* in = data + 2;
  const size_t inSize = size - 2;
  std::vector<uint8_t> ours(outSize, 0), theirs(outSize + 1, 0);
  codecs::DeflateDecoder d;
  const bool ok = d.Inflate(ours.data(), static_cast<int64_t>(outSize), in, static_cast<int64_t>(inSize),
                            static_cast<int64_t>(outSize));
  uLongf len = static_cast<uLongf>(outSize);
  const int z = uncompress(theirs.data(), &len, in, static_cast<uLong>(inSize));
  if (ok && z == Z_OK) {
    if (d.produced() != static_cast<int64_t>(len)) Broken("inflated length differs from zlib");
    if (std::memcmp(ours.data(), theirs.data(), len) != 0) Broken("inflated bytes differ from zlib");
  }
  // The bytes themselves, deflated by zlib, come back whole.
  uLongf zlen = compressBound(static_cast<uLong>(size));
  std::vector<uint8_t> packed(zlen);
  compress2(packed.data(), &zlen, data, static_cast<uLong>(size), data[0] % 10);
  std::vector<uint8_t> back(size, 0);
  codecs::DeflateDecoder r;
  if (!r.Inflate(back.data(), static_cast<int64_t>(size), packed.data(), static_cast<int64_t>(zlen),
                 static_cast<int64_t>(size)) ||
      std::memcmp(back.data(), data, size) != 0)
    Broken("zlib's stream not inflated back");
  return 0;
}

inline int Gif(const uint8_t* data, size_t size) {
  Setup();
  Guard g(data, size);
  qmtest::MemHost host;
  codecs::cGIFparser().LoadStream(data, static_cast<int64_t>(size), host);
  CheckHost(host);
  return 0;
}

// Two bytes pick the wanted size and depth.
inline int Ico(const uint8_t* data, size_t size) {
  Setup();
  if (size < 2) return 0;
  Guard g(data, size);
  qmtest::MemHost host;
  codecs::cICOparser p;
  p.zlib = codecs::PngZlibFuncs{};
  int64_t length = 0;
  p.LoadStream(data + 2, static_cast<int64_t>(size - 2), data[0] % 80, data[0] / 80 * 16, &host, 0, length,
               data[1] % 40);
  CheckHost(host);
  return 0;
}

inline int Bmp(const uint8_t* data, size_t size) {
  Setup();
  Guard g(data, size);
  qmtest::MemHost host;
  std::vector<uint8_t> copy(data, data + size);
  codecs::cBMPparser().LoadStream(copy, host);
  CheckHost(host, false);
  // BMP data only ever decode as BMP, and no form of it describes more pixels a byte than
  // run-length data may claim: a larger picture was allocated from the header alone.
  if (host.Handle() != 0 && size >= 2 && data[0] == 'B' && data[1] == 'M' &&
      int64_t{host.Width()} * host.Height() > ole::kRlePixelsPerDataByte * static_cast<int64_t>(size))
    Broken("picture out of proportion to its data");
  return 0;
}

inline int Tga(const uint8_t* data, size_t size) {
  Setup();
  Guard g(data, size);
  qmtest::MemHost host;
  codecs::cTGAparser().LoadStream(data, static_cast<int64_t>(size), host);
  CheckHost(host);
  return 0;
}

}  // namespace qmfuzz
