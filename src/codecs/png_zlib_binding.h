#pragma once
// The zlib binding of the PNG reader and writer. zlib is looked for at run time under the
// names "zlib1.dll" and "zlib.dll" (both the system zlib here); the library found is kept
// in zlibDll, and zlibCaller, a cdecl caller present only after a successful probe, calls
// its exports through their typed members, so lengths keep zlib's own width. A library
// lacking an export makes the call raise its CdeclError ("Function not found").
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "codecs/cdecl_caller.h"

namespace codecs {

// Whether the library loads and exports the function (IsFunctionExported). Tests replace
// the answer with SetZlibProbe to stand for libraries that lack some exports.
bool IsZlibFunctionExported(const std::string& libraryName, const std::string& function);
using ZlibProbe = std::function<bool(const std::string& libraryName, const std::string& function)>;
void SetZlibProbe(ZlibProbe probe);  // an empty function restores the real probe

// The PNG reader's side.
class PngReaderZlib {
 public:
  // "uncompress" in "zlib1.dll", then "zlib.dll"; creates zlibCaller on success.
  bool IsZlibAvailable();
  // CRC-32 of the chunk's type and data compared with the stored CRC, whose 4 big-endian
  // bytes the reader holds as one little-endian value. A computed 0 is a mismatch.
  bool CheckChunkCRC(const uint8_t* data, uint32_t length, int32_t storedCRC) const;
  // zlib's uncompress; destLength holds the capacity and receives the length produced.
  bool ZlibUncompress(uint8_t* dest, uint32_t& destLength, const uint8_t* source, uint32_t sourceLength) const;

  std::string zlibDll;
  std::unique_ptr<cCDECL> zlibCaller;
};

// The PNG writer's side.
class PngWriterZlib {
 public:
  // "compress2" in "zlib1.dll", then "zlib.dll"; then "compress" in both.
  bool IsZlibAvailable();
  // The CRC-32 byte-swapped, so that storing it little-endian writes it big-endian; 0
  // without zlibCaller.
  int32_t CalcCRC(const uint8_t* data, uint32_t length) const;
  // compress2 at level 9 (or compress); destLength holds the capacity and receives the
  // compressed length.
  bool ZlibCompress(uint8_t* dest, uint32_t& destLength, const uint8_t* source, uint32_t sourceLength) const;
  void Release() { zlibCaller.reset(); }

  std::string zlibDll;
  bool UseCompress2 = false;
  std::unique_ptr<cCDECL> zlibCaller;
};

// zlib as the PNG reader takes it (its crc32 and uncompress hooks), bound through a probed
// reader binding; both hooks empty when no zlib library is found.
struct PngZlibFuncs;
PngZlibFuncs MakePngReaderZlibFuncs();

}  // namespace codecs
