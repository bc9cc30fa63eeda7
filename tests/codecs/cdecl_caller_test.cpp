/*
 * Exercises calls by function address and by library and function name, with arguments passed as
 * pointer-sized integers and the result returned in a variant chosen by a return type code. The
 * local C functions are simple targets with known answers, while zlib serves as the real library.
 * Errors are compared by number, source and text through one helper. The order of calls in the
 * caching tests matters, because each one relies on the library left loaded by the call before.
 */
#include "codecs/cdecl_caller.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/dynlib/dynlib.h"

namespace codecs {
namespace {

// Counts entries into Sum16, so a test can show that a refused call never reached the function.
int g_calls = 0;
extern "C" intptr_t Sum16(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e, intptr_t f, intptr_t g,
                          intptr_t h, intptr_t i, intptr_t j, intptr_t k, intptr_t l, intptr_t m, intptr_t n,
                          intptr_t o, intptr_t p) {
  ++g_calls;
  return a + b + c + d + e + f + g + h + i + j + k + l + m + n + o + p;
}
// Its bytes all differ, so each narrower return type gives a recognisable part of the value.
extern "C" intptr_t Ret12345678() { return 0x12345678; }
// Floating-point results come back in a different register from integers on common platforms, so
// these need calls of their own kind.
extern "C" double RetDouble() { return 2.5; }
extern "C" float RetSingle() { return 1.25f; }
// Subtraction depends on argument order, unlike the sum above.
extern "C" intptr_t Subtract3(intptr_t a, intptr_t b, intptr_t c) { return a - b - c; }

// Passes only if the call throws a CdeclError with all three values equal; an exception of another
// type escapes and fails the test.
void ExpectError(const std::function<void()>& call, uint32_t number, const std::string& source,
                 const std::string& description) {
  try {
    call();
    ADD_FAILURE() << "no error raised";
  } catch (const CdeclError& e) {
    EXPECT_EQ(e.Number(), number);
    EXPECT_EQ(e.Source(), source);
    EXPECT_EQ(e.Description(), description);
  }
}

TEST(Cdecl, SixteenArgumentsPassInOrderSeventeenAreRefused) {
  cCDECL c;
  std::vector<intptr_t> args;
  for (int i = 1; i <= 16; ++i) args.push_back(i);
  // The numbers 1 to 16 add up to 136, so a lost or doubled argument changes the result.
  EXPECT_EQ(std::get<int32_t>(c.CallPointer(CR_LONG, reinterpret_cast<void*>(&Sum16), args)), 136);
  const int calls = g_calls;
  args.push_back(17);
  ExpectError([&] { c.CallPointer(CR_LONG, reinterpret_cast<void*>(&Sum16), args); }, kCdeclTooManyParamsPointer,
              "cCallFunc2.CallPointer", "Too many parameters");
  EXPECT_EQ(g_calls, calls) << "not called";
  // The limit is the same when calling by name, but the error number and source differ.
  ExpectError([&] { c.CallFunc("zlib1.dll", CR_LONG, "crc32", args); }, kCdeclTooManyParamsFunc,
              "cCallFunc2.CallFunc", "Too many parameters");
}

TEST(Cdecl, ReturnTypesTakeTheirPartOfTheResult) {
  cCDECL c;
  void* f = reinterpret_cast<void*>(&Ret12345678);
  EXPECT_EQ(std::get<uint8_t>(c.CallPointer(CR_BYTE, f)), 0x78);
  EXPECT_EQ(std::get<int16_t>(c.CallPointer(CR_INTEGER, f)), 0x5678);
  EXPECT_EQ(std::get<int32_t>(c.CallPointer(CR_LONG, f)), 0x12345678);
  EXPECT_EQ(std::get<int64_t>(c.CallPointer(CR_CURRENCY, f)), 0x12345678);
  // A call without a result gives the variant's empty alternative, even though the function
  // returned a value.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(c.CallPointer(CR_NONE, f)));
  EXPECT_EQ(std::get<double>(c.CallPointer(CR_DOUBLE, reinterpret_cast<void*>(&RetDouble))), 2.5);
  EXPECT_EQ(std::get<float>(c.CallPointer(CR_SINGLE, reinterpret_cast<void*>(&RetSingle))), 1.25f);
  ExpectError([&] { c.CallPointer(7, f); }, kCdeclUnknownReturnType, "cCallFunc2.CallCommon", "Unknown return type");
}

TEST(Cdecl, LibraryAndFunctionAreCached) {
  cCDECL c;
  const uint8_t data[] = "IEND";
  // Loads are compared with this starting count, so loads made by earlier tests don't matter.
  const int64_t loads = dynlib::LoadCount();
  const auto crc = [&](const char* dll) {
    // The checksum has its top bit set and is negative as a signed 32-bit value, hence the cast.
    // The length 4 leaves out the string's terminating zero.
    return static_cast<uint32_t>(std::get<int32_t>(c.CallFuncArgs(dll, CR_LONG, "crc32", 0, data, 4)));
  };
  EXPECT_EQ(crc("zlib1.dll"), 0xAE426082u);
  EXPECT_EQ(crc("ZLIB1.DLL"), 0xAE426082u);
  EXPECT_EQ(dynlib::LoadCount(), loads + 1) << "same name in other case: no reload";
  EXPECT_EQ(c.LastError(), 0);
  // Unknown return type: raised before the call, the DLL and function stay cached.
  ExpectError([&] { c.CallFunc("zlib1.dll", 9, "crc32", {0, 0, 0}); }, kCdeclUnknownReturnType,
              "cCallFunc2.CallCommon", "Unknown return type");
  EXPECT_EQ(crc("zlib1.dll"), 0xAE426082u);
  EXPECT_EQ(dynlib::LoadCount(), loads + 1);
}

TEST(Cdecl, FailedLoadKeepsThePreviousLibrary) {
  cCDECL c;
  const uint8_t data[] = "IEND";
  EXPECT_EQ(c.Crc32("zlib.dll", 0, data, 4), 0xAE426082u);
  ExpectError([&] { c.CallFunc("no-such-library.dll", CR_LONG, "crc32"); }, kCdeclDllFailedLoad, "cCallFunc2.CallFunc",
              "DLL failed load");
  // The failed load must not have dropped the library that was already in use.
  EXPECT_EQ(c.Crc32("zlib.dll", 0, data, 4), 0xAE426082u);
  ExpectError([&] { c.CallFunc("zlib.dll", CR_LONG, "no_such_function"); }, kCdeclFunctionNotFound,
              "cCallFunc2.CallFunc", "Function not found");
  // ELF has no export ordinals.
  ExpectError([&] { c.CallFunc("zlib.dll", CR_LONG, "#5"); }, kCdeclFunctionNotFound, "cCallFunc2.CallFunc",
              "Function not found");
  EXPECT_EQ(c.Crc32("zlib.dll", 0, data, 4), 0xAE426082u);
}

TEST(Cdecl, ZlibRoundTripWithFullWidthLengths) {
  cCDECL c;
  const std::string text(1000, 'q');
  // Leaves room for the worst case: zlib's bound for 1000 bytes is 1013.
  std::vector<uint8_t> packed(1100);
  // The length holds the buffer's capacity going in and the number of bytes written coming out.
  ZlibLength packedLen = packed.size();
  ASSERT_EQ(c.Compress2("zlib1.dll", packed.data(), &packedLen, reinterpret_cast<const uint8_t*>(text.data()),
                        text.size(), 9), 0);
  ASSERT_LT(packedLen, 100u);
  // The length variable sits between guards: zlib writes all of it and nothing around it.
  struct {
    uint64_t before = 0xDEADBEEFDEADBEEF;
    ZlibLength length = 1000;
    uint64_t after = 0xDEADBEEFDEADBEEF;
  } guarded;
  std::vector<uint8_t> out(1000);
  ASSERT_EQ(c.Uncompress("zlib1.dll", out.data(), &guarded.length, packed.data(), packedLen), 0);
  EXPECT_EQ(guarded.length, 1000u);
  EXPECT_EQ(guarded.before, 0xDEADBEEFDEADBEEFu);
  EXPECT_EQ(guarded.after, 0xDEADBEEFDEADBEEFu);
  EXPECT_EQ(std::string(out.begin(), out.end()), text);
  // The capacity is set afresh, since packedLen now holds the much smaller compressed size.
  ZlibLength again = packed.size();
  EXPECT_EQ(c.Compress("zlib1.dll", packed.data(), &again, out.data(), out.size()), 0);
}

TEST(Cdecl, UncompressOfAKnownStream) {
  cCDECL c;
  const uint8_t stream[] = {0x78, 0x9C, 0x4B, 0x4C, 0x4A, 0x06, 0x00, 0x02, 0x4D, 0x01, 0x27};
  uint8_t out[3] = {};
  ZlibLength len = 3;
  EXPECT_EQ(c.Uncompress("zlib.dll", out, &len, stream, sizeof stream), 0);
  EXPECT_EQ(len, 3u);
  // The output has no terminating zero, so it is compared as three raw bytes.
  EXPECT_EQ(std::memcmp(out, "abc", 3), 0);
}

TEST(Cdecl, CallbackEntriesReachTheirTargets) {
  cCDECL c;
  CdeclEntry e = c.CallbackCdecl(reinterpret_cast<void*>(&Subtract3), 3, 2);
  // The entry has sixteen parameters, but only the first three reach the target: 100 - 10 - 1 =
  // 89.
  EXPECT_EQ(e(100, 10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 89);
  CdeclEntry m = c.CallbackObj([](const intptr_t* a, int32_t n) { return a[0] * 10 + n; }, 2, 3);
  // The function object gets the arguments as an array and their count, so the result is 4 * 10 +
  // 2.
  EXPECT_EQ(m(4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 42);
  // Index 0, index 61 and a count of 61 parameters are each refused while the other value is
  // valid. The pairs hold the index first, but the call takes it last.
  for (auto [index, params] : {std::pair{0, 1}, std::pair{61, 1}, std::pair{1, 61}}) {
    ExpectError([&] { c.CallbackCdecl(reinterpret_cast<void*>(&Subtract3), params, index); }, kCdeclInvalidParamCdecl,
                "cCallFunc2.CallbackCdecl", "Invalid parameter");
  }
}

}  // namespace
}  // namespace codecs
