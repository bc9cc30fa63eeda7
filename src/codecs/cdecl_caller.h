#pragma once
// cCDECL: calls functions that a library loaded at run time exports, caching the library and
// the function between calls. C++ calls C directly, so no code is generated: calls go
// through typed function pointers. The generic CallFunc passes up to sixteen pointer-sized
// arguments; zlib's functions have their own members with their real signatures, so a
// length is never narrowed to 32 bits.
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace codecs {

// An error raised by cCDECL: number, source ("cCallFunc2." + member) and description.
class CdeclError : public std::runtime_error {
 public:
  CdeclError(uint32_t number, std::string source, const std::string& description)
      : std::runtime_error(description), number_(number), source_(std::move(source)) {}
  uint32_t Number() const { return number_; }
  const std::string& Source() const { return source_; }
  std::string Description() const { return what(); }

 private:
  uint32_t number_;
  std::string source_;
};

inline constexpr uint32_t kCdeclDllFailedLoad = 0x80040000;
inline constexpr uint32_t kCdeclFunctionNotFound = 0x80040001;
inline constexpr uint32_t kCdeclTooManyParamsFunc = 0x80040002;
inline constexpr uint32_t kCdeclTooManyParamsPointer = 0x80040003;
inline constexpr uint32_t kCdeclUnknownReturnType = 0x80040004;
inline constexpr uint32_t kCdeclInvalidParamCdecl = 0x80040005;
inline constexpr uint32_t kCdeclInvalidParamObj = 0x80040006;

// CdeclReturnType: how the function's result is taken.
enum CdeclReturnType : int32_t {
  CR_BYTE = 0,      // low 8 bits, unsigned
  CR_INTEGER = 1,   // low 16 bits, signed
  CR_LONG = 2,      // low 32 bits, signed
  CR_CURRENCY = 3,  // the 64-bit result as the raw value of a currency (value / 10000)
  CR_SINGLE = 4,
  CR_DOUBLE = 5,
  CR_NONE = 6,
};

// The result: empty (CR_NONE), uint8_t, int16_t, int32_t, int64_t (currency raw), float, double.
using CdeclValue = std::variant<std::monostate, uint8_t, int16_t, int32_t, int64_t, float, double>;

// zlib's uLong / uLongf.
using ZlibLength = unsigned long;

// An entry handed out by the callback builders: called with up to sixteen arguments, of
// which the first nParams reach the target.
using CdeclEntry = intptr_t (*)(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                                intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t);

class cCDECL {
 public:
  static constexpr int kMaxParams = 16;
  static constexpr int kCallbackSlots = 60;

  cCDECL();
  ~cCDECL();
  cCDECL(const cCDECL&) = delete;
  cCDECL& operator=(const cCDECL&) = delete;

  // Kept for the interface; x86-64 has one calling convention, so it changes nothing.
  bool FastCall() const { return fastCall_; }
  void SetFastCall(bool value) { fastCall_ = value; }
  // errno right after the latest call (cleared before it).
  int32_t LastError() const { return lastError_; }

  // Loads `dll` unless it is the one loaded (names compared without letter case), finds
  // `function` unless it is the current one, and calls it.
  CdeclValue CallFunc(const std::string& dll, int32_t returnType, const std::string& function,
                      const std::vector<intptr_t>& args = {});
  template <class... A>
  CdeclValue CallFuncArgs(const std::string& dll, int32_t returnType, const std::string& function, A... args) {
    return CallFunc(dll, returnType, function, std::vector<intptr_t>{ToArg(args)...});
  }
  // Calls an address; the next CallFunc looks its function up again.
  CdeclValue CallPointer(int32_t returnType, void* fnAddress, const std::vector<intptr_t>& args = {});

  // An entry in callback slot nIndex (1..60) that calls `function` with nParams arguments.
  CdeclEntry CallbackCdecl(void* function, int32_t nParams, int32_t nIndex = 1);
  // An entry that calls a bound method with the arguments it receives; the method's
  // result is the entry's result.
  CdeclEntry CallbackObj(std::function<intptr_t(const intptr_t* args, int32_t count)> method, int32_t nParams,
                         int32_t nIndex = 1);

  // zlib, through the same library and function cache.
  int32_t Uncompress(const std::string& dll, uint8_t* dest, ZlibLength* destLen, const uint8_t* source,
                     ZlibLength sourceLen);
  int32_t Compress2(const std::string& dll, uint8_t* dest, ZlibLength* destLen, const uint8_t* source,
                    ZlibLength sourceLen, int32_t level);
  int32_t Compress(const std::string& dll, uint8_t* dest, ZlibLength* destLen, const uint8_t* source,
                   ZlibLength sourceLen);
  uint32_t Crc32(const std::string& dll, uint32_t crc, const uint8_t* data, uint32_t length);

 private:
  template <class T>
  static intptr_t ToArg(T v) {
    if constexpr (std::is_pointer_v<T>) return reinterpret_cast<intptr_t>(v);
    else if constexpr (std::is_floating_point_v<T>) return static_cast<intptr_t>(std::nearbyint(v));
    else return static_cast<intptr_t>(v);
  }
  // Steps shared by every named call: the library, then the function.
  void* Resolve(const std::string& dll, const std::string& function);
  CdeclValue CallCommon(int32_t returnType, const std::vector<intptr_t>& args);

  bool fastCall_ = false;
  int32_t lastError_ = 0;
  uintptr_t module_ = 0;
  std::string moduleName_;
  std::string functionName_;
  void* target_ = nullptr;
};

}  // namespace codecs
