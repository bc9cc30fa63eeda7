/*
 * Checks how the PNG writer and reader pick a zlib library and function, and the byte order and
 * buffer rules of the calls they bind. ZlibProbeScope replaces the shared probe to imitate
 * machines with other libraries, so a scope must exist before the object under test looks for
 * zlib. Tests without one use the default lookup.
 */
#include "codecs/png_zlib_binding.h"

#include "codecs/png_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using codecs::PngReaderZlib;
using codecs::PngWriterZlib;

namespace {

// Stands for a machine whose libraries export only the listed functions.
class ZlibProbeScope {
 public:
  explicit ZlibProbeScope(std::set<std::string> exports) {
    // The set is captured by value, so the probe owns its own copy. Keys have the form
    // library:function.
    codecs::SetZlibProbe([exports](const std::string& lib, const std::string& fn) {
      return exports.count(lib + ":" + fn) > 0;
    });
  }
  // This installs the default, not the probe that was there before, so an inner scope does not
  // bring back an outer one.
  ~ZlibProbeScope() { codecs::SetZlibProbe({}); }
};

}  // namespace

TEST(ZlibBindingTest, WriterProbeTriesTheFunctionBeforeTheLibrary) {
  {
    ZlibProbeScope scope({"zlib.dll:compress2"});
    PngWriterZlib w;
    ASSERT_TRUE(w.IsZlibAvailable());
    EXPECT_EQ(w.zlibDll, "zlib.dll");
    EXPECT_TRUE(w.UseCompress2);
  }
  {
    // zlib1.dll has only the plain compress, so the search goes on to zlib.dll for compress2
    // before settling for less.
    ZlibProbeScope scope({"zlib1.dll:compress", "zlib.dll:compress2"});
    PngWriterZlib w;
    ASSERT_TRUE(w.IsZlibAvailable());
    EXPECT_EQ(w.zlibDll, "zlib.dll");
    EXPECT_TRUE(w.UseCompress2);
  }
  {
    ZlibProbeScope scope({"zlib1.dll:compress"});
    PngWriterZlib w;
    ASSERT_TRUE(w.IsZlibAvailable());
    EXPECT_FALSE(w.UseCompress2);
    std::vector<uint8_t> src(1000, 'a'), dst(1100);
    // `n` is the capacity going in and the compressed length coming out.
    uint32_t n = 1100;
    EXPECT_TRUE(w.ZlibCompress(dst.data(), n, src.data(), 1000));
    EXPECT_LT(n, 100u);
  }
  {
    ZlibProbeScope scope({});
    PngWriterZlib w;
    EXPECT_FALSE(w.IsZlibAvailable());
    EXPECT_FALSE(w.zlibCaller);
    // Without a library the CRC is 0 rather than an error.
    EXPECT_EQ(w.CalcCRC(reinterpret_cast<const uint8_t*>("IEND"), 4), 0);
  }
}

TEST(ZlibBindingTest, WriterCrcAndCompression) {
  PngWriterZlib w;
  ASSERT_TRUE(w.IsZlibAvailable());
  EXPECT_EQ(w.zlibDll, "zlib1.dll");
  const uint32_t crc = static_cast<uint32_t>(w.CalcCRC(reinterpret_cast<const uint8_t*>("IEND"), 4));
  // The writer's CRC is byte-swapped: its low byte is the first one in the file, so a
  // little-endian store gives PNG's big-endian order.
  EXPECT_EQ(crc & 0xFF, 0xAEu);
  EXPECT_EQ(crc >> 24, 0x82u);
  std::vector<uint8_t> src(500, 7), dst(4);
  uint32_t n = 4;
  EXPECT_FALSE(w.ZlibCompress(dst.data(), n, src.data(), 500));  // capacity too small
}

TEST(ZlibBindingTest, ReaderSide) {
  PngReaderZlib r;
  EXPECT_FALSE(r.CheckChunkCRC(reinterpret_cast<const uint8_t*>("IEND"), 4, 0));
  ASSERT_TRUE(r.IsZlibAvailable());
  const uint8_t stored[4] = {0xAE, 0x42, 0x60, 0x82};
  int32_t asLittle = 0;
  // The reader takes the CRC as loaded straight from the file, without swapping.
  std::memcpy(&asLittle, stored, 4);
  EXPECT_TRUE(r.CheckChunkCRC(reinterpret_cast<const uint8_t*>("IEND"), 4, asLittle));
  EXPECT_FALSE(r.CheckChunkCRC(reinterpret_cast<const uint8_t*>("IEND"), 4, asLittle + 1));

  const uint8_t z[] = {0x78, 0x9C, 0x4B, 0x4C, 0x4A, 0x06, 0x00, 0x02, 0x4D, 0x01, 0x27};
  uint8_t out[8] = {};
  // A capacity of exactly the 3 output bytes is enough; 2, tried below, fails.
  uint32_t n = 3;
  ASSERT_TRUE(r.ZlibUncompress(out, n, z, sizeof z));
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 3), "abc");
  n = 2;
  EXPECT_FALSE(r.ZlibUncompress(out, n, z, sizeof z));

  ZlibProbeScope scope({"zlib.dll:uncompress"});
  PngReaderZlib second;
  ASSERT_TRUE(second.IsZlibAvailable());
  EXPECT_EQ(second.zlibDll, "zlib.dll");
  // This replaces the probe of `scope`. A library with just compress is of no use to the reader.
  ZlibProbeScope none({"zlib1.dll:compress"});
  PngReaderZlib third;
  EXPECT_FALSE(third.IsZlibAvailable());
  EXPECT_FALSE(third.zlibCaller);
}

TEST(ZlibBindingTest, ReaderHooks) {
  const codecs::PngZlibFuncs funcs = codecs::MakePngReaderZlibFuncs();
  ASSERT_TRUE(funcs.crc32 && funcs.uncompress);
  // Unlike CalcCRC, the hook returns the CRC as a plain number, unswapped.
  EXPECT_EQ(funcs.crc32(reinterpret_cast<const uint8_t*>("IEND"), 4), 0xAE426082u);
  const uint8_t z[] = {0x78, 0x9C, 0x4B, 0x4C, 0x4A, 0x06, 0x00, 0x02, 0x4D, 0x01, 0x27};
  uint8_t out[3];
  uint64_t n = 3;
  EXPECT_EQ(funcs.uncompress(out, n, z, sizeof z), 0);
  EXPECT_EQ(n, 3u);
  // The probe is consulted when the hooks are made, so both come back empty here.
  ZlibProbeScope none({});
  const codecs::PngZlibFuncs absent = codecs::MakePngReaderZlibFuncs();
  EXPECT_FALSE(absent.crc32 || absent.uncompress);
}
