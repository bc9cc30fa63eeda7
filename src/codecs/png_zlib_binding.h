#pragma once
// The zlib binding of the PNG reader and writer. zlib is looked for at run time under the
// names "zlib1.dll" and "zlib.dll" (both the system zlib here); the library found is kept
// in zlibDll, and zlibCaller, present only after a successful probe, binds its exports
// through typed function pointers, so lengths keep zlib's own width.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace codecs {

// A library that loaded in the probe but lacks an export the call needs ("Function not
// found"); it reaches the PNG class's caller, as an error of the call bridge would.
struct ZlibCallError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// zlib's exports as typed pointers, bound from one loaded library that stays loaded while
// the caller lives.
class ZlibCaller {
 public:
  static std::unique_ptr<ZlibCaller> Load(const std::string& libraryName);
  ~ZlibCaller();
  ZlibCaller(const ZlibCaller&) = delete;
  ZlibCaller& operator=(const ZlibCaller&) = delete;

  // Each returns false when the export is missing (the call's "Function not found").
  bool Crc32(const uint8_t* data, uint32_t length, uint32_t& crc) const;
  bool Uncompress(uint8_t* dest, uint32_t& destLength, const uint8_t* source, uint32_t sourceLength, int& result) const;
  bool Compress2(uint8_t* dest, uint32_t& destLength, const uint8_t* source, uint32_t sourceLength, int level,
                 int& result) const;
  bool Compress(uint8_t* dest, uint32_t& destLength, const uint8_t* source, uint32_t sourceLength, int& result) const;

 private:
  ZlibCaller() = default;
  void* handle_ = nullptr;
  void* crc32_ = nullptr;
  void* uncompress_ = nullptr;
  void* compress2_ = nullptr;
  void* compress_ = nullptr;
};

// Whether the library loads under that name and exports the function (load, look up,
// unload). Tests replace the answer with SetZlibProbe to stand for absent libraries.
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
  // Throws ZlibCallError when the library has no crc32.
  bool CheckChunkCRC(const uint8_t* data, uint32_t length, int32_t storedCRC) const;
  // zlib's uncompress; destLength holds the capacity and receives the length produced.
  bool ZlibUncompress(uint8_t* dest, uint32_t& destLength, const uint8_t* source, uint32_t sourceLength) const;

  std::string zlibDll;
  std::unique_ptr<ZlibCaller> zlibCaller;
};

// The PNG writer's side.
class PngWriterZlib {
 public:
  // "compress2" in "zlib1.dll", then "zlib.dll"; then "compress" in both.
  bool IsZlibAvailable();
  // The CRC-32 byte-swapped, so that storing it little-endian writes it big-endian; 0
  // without zlibCaller. Throws ZlibCallError when the library has no crc32.
  int32_t CalcCRC(const uint8_t* data, uint32_t length) const;
  // compress2 at level 9 (or compress); destLength holds the capacity and receives the
  // compressed length.
  bool ZlibCompress(uint8_t* dest, uint32_t& destLength, const uint8_t* source, uint32_t sourceLength) const;
  void Release() { zlibCaller.reset(); }

  std::string zlibDll;
  bool UseCompress2 = false;
  std::unique_ptr<ZlibCaller> zlibCaller;
};

// zlib as the PNG reader takes it (its crc32 and uncompress hooks), bound through a probed
// reader binding; both hooks empty when no zlib library is found.
struct PngZlibFuncs;
PngZlibFuncs MakePngReaderZlibFuncs();

}  // namespace codecs
