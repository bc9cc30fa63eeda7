// The BMP-path inputs fuzzing found, loaded through the whole chain at the program's own
// decode ceiling (the fuzz targets run under a lower one, which hid how much a tiny header
// could claim): the program's own readers refuse each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codecs/decode_limits.h"
#include "imaging/c32bppdib.h"
#include "platform/ole/loader.h"

namespace {

struct Kept {
  const char* path;  // under the fuzz corpus
  size_t harnessBytes;  // leading bytes that are the whole-chain target's parameters
  const char* what;
};
const Kept kKept[] = {
    {"bmp/crash-58569d2d181af510add362b255b2a6924138a659", 0, "RLE8, 119 bytes claiming 8 M pixels"},
    {"bmp/crash-db70115e1f0f0df7c5e255490e4ed151b5697d2c", 0, "RLE8, 115 bytes claiming 32 M pixels"},
    {"bmp/oom-535715fc2f8f8f6598b30118c017a842ba578acc", 0, "32 bpp, 78 bytes claiming 167 M pixels"},
    {"load/oom-a7571d306736efab0e59f5f0fddf02080b162d50", 1, "32 bpp, 92 bytes claiming 167 M pixels"},
    {"load/timeout-d0aef56b3c26d03b55b200ecaf7a73a3c27afc00", 1, "GIF, 64 bytes claiming a 47 M-pixel frame"},
    {"load/timeout-9dd5690b366745261cf253a2965e02d6a14db088", 1,
     "GIF, 337 bytes: a 20050 x 83 frame that its codes cannot fill, drawn pixel by pixel"},
};

TEST(BmpPathFixtures, RefusedAtTheProgramsCeiling) {
  const int64_t previous = codecs::DecodeCeilingPixels();
  codecs::SetDecodeCeilingPixels(codecs::kDefaultDecodeCeilingPixels);
  for (const Kept& k : kKept) {
    std::ifstream in(std::filesystem::path(QM_FUZZ_CORPUS) / k.path, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(file.size(), k.harnessBytes) << k.path;
    const std::vector<uint8_t> bytes(file.begin() + static_cast<std::ptrdiff_t>(k.harnessBytes), file.end());
    imaging::c32bppDIB dib;
    dib.SetGDIplusEnabled(false);
    EXPECT_FALSE(dib.LoadPicture_Stream(bytes)) << k.what;
    EXPECT_EQ(dib.Handle(), 0u) << k.what;
    // GDI+ may still make something of the data (the GIF's 2 x 1 screen), never the claim.
    dib.SetGDIplusEnabled(true);
    if (dib.LoadPicture_Stream(bytes)) {
      EXPECT_LE(int64_t{dib.Width()} * dib.Height(), ole::kRlePixelsPerDataByte * static_cast<int64_t>(bytes.size()))
          << k.what << ", GDI+ on";
    }
  }
  codecs::SetDecodeCeilingPixels(previous);
}

}  // namespace
