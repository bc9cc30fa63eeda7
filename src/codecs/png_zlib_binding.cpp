#include "codecs/png_zlib_binding.h"

#include <dlfcn.h>
#include <strings.h>

#include <mutex>

#include "codecs/mod_parsers.h"
#include "codecs/png_reader.h"

namespace codecs {
namespace {

using crc32_fn = unsigned long (*)(unsigned long, const unsigned char*, unsigned int);
using uncompress_fn = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long);
using compress2_fn = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long, int);

// The Windows names of zlib stand for the system's zlib.
std::string SystemName(const std::string& libraryName) {
  if (strcasecmp(libraryName.c_str(), "zlib1.dll") == 0 || strcasecmp(libraryName.c_str(), "zlib.dll") == 0)
    return "libz.so.1";
  return libraryName;
}

std::mutex gProbeMutex;
ZlibProbe gProbe;

bool RealProbe(const std::string& libraryName, const std::string& function) {
  void* h = dlopen(SystemName(libraryName).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (h == nullptr) return false;
  const bool found = dlsym(h, function.c_str()) != nullptr;
  dlclose(h);
  return found;
}

}  // namespace

bool IsZlibFunctionExported(const std::string& libraryName, const std::string& function) {
  ZlibProbe probe;
  {
    std::lock_guard<std::mutex> lock(gProbeMutex);
    probe = gProbe;
  }
  return probe ? probe(libraryName, function) : RealProbe(libraryName, function);
}

void SetZlibProbe(ZlibProbe probe) {
  std::lock_guard<std::mutex> lock(gProbeMutex);
  gProbe = std::move(probe);
}

std::unique_ptr<ZlibCaller> ZlibCaller::Load(const std::string& libraryName) {
  void* h = dlopen(SystemName(libraryName).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (h == nullptr) return nullptr;
  std::unique_ptr<ZlibCaller> caller(new ZlibCaller);
  caller->handle_ = h;
  caller->crc32_ = dlsym(h, "crc32");
  caller->uncompress_ = dlsym(h, "uncompress");
  caller->compress2_ = dlsym(h, "compress2");
  caller->compress_ = dlsym(h, "compress");
  return caller;
}

ZlibCaller::~ZlibCaller() {
  if (handle_ != nullptr) dlclose(handle_);
}

bool ZlibCaller::Crc32(const uint8_t* data, uint32_t length, uint32_t& crc) const {
  if (crc32_ == nullptr) return false;
  crc = static_cast<uint32_t>(reinterpret_cast<crc32_fn>(crc32_)(0, data, length));
  return true;
}

bool ZlibCaller::Uncompress(uint8_t* dest, uint32_t& destLength, const uint8_t* source, uint32_t sourceLength,
                            int& result) const {
  if (uncompress_ == nullptr) return false;
  unsigned long produced = destLength;
  result = reinterpret_cast<uncompress_fn>(uncompress_)(dest, &produced, source, sourceLength);
  destLength = static_cast<uint32_t>(produced);
  return true;
}

bool ZlibCaller::Compress2(uint8_t* dest, uint32_t& destLength, const uint8_t* source, uint32_t sourceLength,
                           int level, int& result) const {
  if (compress2_ == nullptr) return false;
  unsigned long produced = destLength;
  result = reinterpret_cast<compress2_fn>(compress2_)(dest, &produced, source, sourceLength, level);
  destLength = static_cast<uint32_t>(produced);
  return true;
}

bool ZlibCaller::Compress(uint8_t* dest, uint32_t& destLength, const uint8_t* source, uint32_t sourceLength,
                          int& result) const {
  if (compress_ == nullptr) return false;
  unsigned long produced = destLength;
  result = reinterpret_cast<uncompress_fn>(compress_)(dest, &produced, source, sourceLength);
  destLength = static_cast<uint32_t>(produced);
  return true;
}

bool PngReaderZlib::IsZlibAvailable() {
  zlibDll = "zlib1.dll";
  if (!IsZlibFunctionExported(zlibDll, "uncompress")) {
    zlibDll = "zlib.dll";
    if (!IsZlibFunctionExported(zlibDll, "uncompress")) return false;
  }
  auto caller = ZlibCaller::Load(zlibDll);
  if (!caller) return false;
  zlibCaller = std::move(caller);
  return true;
}

bool PngReaderZlib::CheckChunkCRC(const uint8_t* data, uint32_t length, int32_t storedCRC) const {
  if (!zlibCaller) return false;
  uint32_t crc = 0;
  if (!zlibCaller->Crc32(data, length, crc)) throw ZlibCallError("Function not found");
  if (crc == 0) return false;
  return SwapLong(static_cast<int32_t>(crc)) == storedCRC;
}

bool PngReaderZlib::ZlibUncompress(uint8_t* dest, uint32_t& destLength, const uint8_t* source,
                                   uint32_t sourceLength) const {
  if (!zlibCaller) return false;
  int result = -1;
  return zlibCaller->Uncompress(dest, destLength, source, sourceLength, result) && result == 0;
}

bool PngWriterZlib::IsZlibAvailable() {
  static const char* const kLibraries[] = {"zlib1.dll", "zlib.dll"};
  for (const char* function : {"compress2", "compress"}) {
    UseCompress2 = std::string(function) == "compress2";
    for (const char* library : kLibraries) {
      if (!IsZlibFunctionExported(library, function)) continue;
      auto caller = ZlibCaller::Load(library);
      if (!caller) return false;
      zlibDll = library;
      zlibCaller = std::move(caller);
      return true;
    }
  }
  UseCompress2 = false;
  return false;
}

int32_t PngWriterZlib::CalcCRC(const uint8_t* data, uint32_t length) const {
  if (!zlibCaller) return 0;
  uint32_t crc = 0;
  if (!zlibCaller->Crc32(data, length, crc)) throw ZlibCallError("Function not found");
  return SwapLong(static_cast<int32_t>(crc));
}

bool PngWriterZlib::ZlibCompress(uint8_t* dest, uint32_t& destLength, const uint8_t* source,
                                 uint32_t sourceLength) const {
  if (!zlibCaller) return false;
  int result = -1;
  const bool called = UseCompress2 ? zlibCaller->Compress2(dest, destLength, source, sourceLength, 9, result)
                                   : zlibCaller->Compress(dest, destLength, source, sourceLength, result);
  return called && result == 0;
}

PngZlibFuncs MakePngReaderZlibFuncs() {
  auto binding = std::make_shared<PngReaderZlib>();
  PngZlibFuncs funcs;
  if (!binding->IsZlibAvailable()) return funcs;
  funcs.crc32 = [binding](const uint8_t* data, uint64_t size) -> uint32_t {
    uint32_t crc = 0;
    if (size > UINT32_MAX || !binding->zlibCaller->Crc32(data, static_cast<uint32_t>(size), crc))
      throw ZlibCallError("Function not found");
    return crc;
  };
  funcs.uncompress = [binding](uint8_t* dest, uint64_t& destLength, const uint8_t* src, uint64_t srcLength) {
    if (destLength > UINT32_MAX || srcLength > UINT32_MAX) return -2;  // Z_STREAM_ERROR
    uint32_t length = static_cast<uint32_t>(destLength);
    int result = -2;
    if (!binding->zlibCaller->Uncompress(dest, length, src, static_cast<uint32_t>(srcLength), result))
      throw ZlibCallError("Function not found");
    destLength = length;
    return result;
  };
  return funcs;
}

}  // namespace codecs
