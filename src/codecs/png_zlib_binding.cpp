/*
 * Finds a zlib library at run time and calls its exports for the PNG reader and writer. Each
 * IsZlibAvailable asks IsZlibFunctionExported, which a test probe can answer, then records the
 * library name and creates the caller. The checksum and compression methods use those two, so a
 * successful probe has to come first; without a caller they report failure or 0.
 */
#include "codecs/png_zlib_binding.h"

#include <mutex>

#include "codecs/mod_parsers.h"
#include "codecs/png_reader.h"

namespace codecs {
namespace {

std::mutex gProbeMutex;
ZlibProbe gProbe;

}  // namespace

bool IsZlibFunctionExported(const std::string& libraryName, const std::string& function) {
  ZlibProbe probe;
  {
    std::lock_guard<std::mutex> lock(gProbeMutex);
    // The probe is copied under the lock and called outside it, so a probe that itself calls
    // SetZlibProbe does not deadlock.
    probe = gProbe;
  }
  return probe ? probe(libraryName, function) : IsFunctionExported(libraryName, function);
}

void SetZlibProbe(ZlibProbe probe) {
  std::lock_guard<std::mutex> lock(gProbeMutex);
  gProbe = std::move(probe);
}

bool PngReaderZlib::IsZlibAvailable() {
  zlibDll = "zlib1.dll";
  if (!IsZlibFunctionExported(zlibDll, "uncompress")) {
    zlibDll = "zlib.dll";
    if (!IsZlibFunctionExported(zlibDll, "uncompress")) return false;
  }
  zlibCaller = std::make_unique<cCDECL>();
  return true;
}

bool PngReaderZlib::CheckChunkCRC(const uint8_t* data, uint32_t length, int32_t storedCRC) const {
  if (!zlibCaller) return false;
  const uint32_t crc = zlibCaller->Crc32(zlibDll, 0, data, length);
  if (crc == 0) return false;
  // A computed 0x12345678 is stored as the bytes 12 34 56 78, which read little-endian as
  // 0x78563412; swapping makes the two comparable.
  return SwapLong(static_cast<int32_t>(crc)) == storedCRC;
}

bool PngReaderZlib::ZlibUncompress(uint8_t* dest, uint32_t& destLength, const uint8_t* source,
                                   uint32_t sourceLength) const {
  if (!zlibCaller) return false;
  // zlib writes the length back in its own width, so it gets a local of that type rather than the
  // address of the 32-bit destLength.
  ZlibLength produced = destLength;
  const int32_t result = zlibCaller->Uncompress(zlibDll, dest, &produced, source, sourceLength);
  destLength = static_cast<uint32_t>(produced);
  return result == 0;
}

bool PngWriterZlib::IsZlibAvailable() {
  static const char* const kLibraries[] = {"zlib1.dll", "zlib.dll"};
  // The function is the outer loop, so compress2 in the second library is preferred to compress in
  // the first.
  for (const char* function : {"compress2", "compress"}) {
    UseCompress2 = std::string(function) == "compress2";
    for (const char* library : kLibraries) {
      if (!IsZlibFunctionExported(library, function)) continue;
      zlibDll = library;
      zlibCaller = std::make_unique<cCDECL>();
      return true;
    }
  }
  UseCompress2 = false;
  return false;
}

int32_t PngWriterZlib::CalcCRC(const uint8_t* data, uint32_t length) const {
  if (!zlibCaller) return 0;
  return SwapLong(static_cast<int32_t>(zlibCaller->Crc32(zlibDll, 0, data, length)));
}

bool PngWriterZlib::ZlibCompress(uint8_t* dest, uint32_t& destLength, const uint8_t* source,
                                 uint32_t sourceLength) const {
  if (!zlibCaller) return false;
  ZlibLength produced = destLength;
  const int32_t result = UseCompress2 ? zlibCaller->Compress2(zlibDll, dest, &produced, source, sourceLength, 9)
                                      : zlibCaller->Compress(zlibDll, dest, &produced, source, sourceLength);
  destLength = static_cast<uint32_t>(produced);
  return result == 0;
}

PngZlibFuncs MakePngReaderZlibFuncs() {
  // Shared because both hooks need the same binding, which lives as long as either of them, and
  // because std::function demands copyable captures while the binding holds a unique_ptr.
  auto binding = std::make_shared<PngReaderZlib>();
  PngZlibFuncs funcs;
  if (!binding->IsZlibAvailable()) return funcs;
  funcs.crc32 = [binding](const uint8_t* data, uint64_t size) -> uint32_t {
    // The cast below would otherwise checksum only a part: 0x100000005 bytes would count as 5.
    if (size > UINT32_MAX) return 0;
    return binding->zlibCaller->Crc32(binding->zlibDll, 0, data, static_cast<uint32_t>(size));
  };
  funcs.uncompress = [binding](uint8_t* dest, uint64_t& destLength, const uint8_t* src, uint64_t srcLength) {
    ZlibLength produced = static_cast<ZlibLength>(destLength);
    const int32_t result = binding->zlibCaller->Uncompress(binding->zlibDll, dest, &produced, src, srcLength);
    destLength = produced;
    return static_cast<int>(result);
  };
  return funcs;
}

}  // namespace codecs
