/*
 * Calls functions of a library loaded at run time through typed pointers, and hands out plain C
 * entry points that lead back to a function or a bound method. Named calls go through Resolve,
 * which keeps one library and one function address per object. CallFunc and CallPointer then share
 * CallCommon, which picks the result type while Invoke picks the argument count. The callback
 * slots belong to the whole process, so two objects using the same index share one target.
 */
#include "codecs/cdecl_caller.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/dynlib/dynlib.h"

namespace codecs {

// The header spells this type out without including zlib.h. On a mismatch the destLen pointers
// passed to zlib would point at an object of another type, so the build stops here instead.
static_assert(std::is_same_v<ZlibLength, uLongf>, "ZlibLength must be zlib's uLongf");

namespace {

// The size test must come first, because std::equal reads b over the whole length of a. The lambda
// takes unsigned char because std::tolower is undefined for most negative values, which a plain
// char above 0x7F can be.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

using P = intptr_t;

// R decides where the result is read from: on x86-64 a float or double comes back in a vector
// register, an integer in a general one. Callers must keep the size at 16 or less, since the last
// case reads a[0] to a[15] and would drop the rest.
template <class R>
R Invoke(void* fn, const std::vector<intptr_t>& a) {
  // The argument count picks the exact function type, so nothing extra is passed.
  switch (a.size()) {
    case 0: return reinterpret_cast<R (*)()>(fn)();
    case 1: return reinterpret_cast<R (*)(P)>(fn)(a[0]);
    case 2: return reinterpret_cast<R (*)(P, P)>(fn)(a[0], a[1]);
    case 3: return reinterpret_cast<R (*)(P, P, P)>(fn)(a[0], a[1], a[2]);
    case 4: return reinterpret_cast<R (*)(P, P, P, P)>(fn)(a[0], a[1], a[2], a[3]);
    case 5: return reinterpret_cast<R (*)(P, P, P, P, P)>(fn)(a[0], a[1], a[2], a[3], a[4]);
    case 6: return reinterpret_cast<R (*)(P, P, P, P, P, P)>(fn)(a[0], a[1], a[2], a[3], a[4], a[5]);
    case 7: return reinterpret_cast<R (*)(P, P, P, P, P, P, P)>(fn)(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    case 8: return reinterpret_cast<R (*)(P, P, P, P, P, P, P, P)>(fn)(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    case 9:
      return reinterpret_cast<R (*)(P, P, P, P, P, P, P, P, P)>(fn)(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
    case 10:
      return reinterpret_cast<R (*)(P, P, P, P, P, P, P, P, P, P)>(fn)(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7],
                                                                        a[8], a[9]);
    case 11:
      return reinterpret_cast<R (*)(P, P, P, P, P, P, P, P, P, P, P)>(fn)(a[0], a[1], a[2], a[3], a[4], a[5], a[6],
                                                                           a[7], a[8], a[9], a[10]);
    case 12:
      return reinterpret_cast<R (*)(P, P, P, P, P, P, P, P, P, P, P, P)>(fn)(a[0], a[1], a[2], a[3], a[4], a[5], a[6],
                                                                              a[7], a[8], a[9], a[10], a[11]);
    case 13:
      return reinterpret_cast<R (*)(P, P, P, P, P, P, P, P, P, P, P, P, P)>(fn)(
          a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12]);
    case 14:
      return reinterpret_cast<R (*)(P, P, P, P, P, P, P, P, P, P, P, P, P, P)>(fn)(
          a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13]);
    case 15:
      return reinterpret_cast<R (*)(P, P, P, P, P, P, P, P, P, P, P, P, P, P, P)>(fn)(
          a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13], a[14]);
    default:
      return reinterpret_cast<R (*)(P, P, P, P, P, P, P, P, P, P, P, P, P, P, P, P)>(fn)(
          a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13], a[14], a[15]);
  }
}

// Callback slots, shared by every bridge object: each entry is a distinct function that
// reads its target from its slot.
struct Slot {
  // The builders set at most one of function and method.
  void* function = nullptr;
  std::function<intptr_t(const intptr_t*, int32_t)> method;
  int32_t params = 0;
};
// One element more than kCallbackSlots, so the 1-based indexes need no shift; the builders refuse
// index 0.
std::array<Slot, cCDECL::kCallbackSlots + 1> g_slots;

// A C function pointer carries no context, so the slot number is a template argument and each N
// has its own address. The slot is read at call time: an entry handed out earlier follows whatever
// its slot holds now.
template <int N>
intptr_t Entry(P a0, P a1, P a2, P a3, P a4, P a5, P a6, P a7, P a8, P a9, P a10, P a11, P a12, P a13, P a14, P a15) {
  const Slot& s = g_slots[N];
  const P all[16] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15};
  // The builders check only the upper limit, so a negative count can arrive here and becomes 0.
  const int32_t n = std::clamp(s.params, 0, 16);
  if (s.method) return s.method(all, n);
  if (!s.function) return 0;
  return Invoke<intptr_t>(s.function, std::vector<intptr_t>(all, all + n));
}

// Expands the index pack to &Entry<0>, &Entry<1> and so on, so that g_entries[i] is the function
// that reads g_slots[i].
template <size_t... I>
constexpr std::array<CdeclEntry, sizeof...(I)> MakeEntries(std::index_sequence<I...>) {
  return {&Entry<static_cast<int>(I)>...};
}
const auto g_entries = MakeEntries(std::make_index_sequence<cCDECL::kCallbackSlots + 1>{});

}  // namespace

cCDECL::cCDECL() = default;

cCDECL::~cCDECL() {
  if (module_) dynlib::FreeLibrary(module_);
}

// The new library is loaded before the old one is freed, so a failed load leaves the current
// library, function and address usable. A failed function lookup keeps the library but clears the
// cached function.
void* cCDECL::Resolve(const std::string& dll, const std::string& function) {
  bool changed = false;
  if (!module_ || !SameName(dll, moduleName_)) {
    const dynlib::Module loaded = dynlib::LoadLibrary(dll);
    if (!loaded) throw CdeclError(kCdeclDllFailedLoad, "cCallFunc2.CallFunc", "DLL failed load");
    if (module_) dynlib::FreeLibrary(module_);
    module_ = loaded;
    moduleName_ = dll;
    changed = true;
  }
  // A changed library forces a lookup even for the same function name, because the old address
  // came from the library just released.
  if (changed || function != functionName_ || !target_) {
    // Shared objects have no export ordinals: a "#n" name finds nothing.
    void* address = function.empty() || function[0] == '#' ? nullptr : dynlib::GetProcAddress(module_, function);
    if (!address) {
      functionName_.clear();
      target_ = nullptr;
      throw CdeclError(kCdeclFunctionNotFound, "cCallFunc2.CallFunc", "Function not found");
    }
    target_ = address;
    functionName_ = function;
  }
  return target_;
}

CdeclValue cCDECL::CallFunc(const std::string& dll, int32_t returnType, const std::string& function,
                            const std::vector<intptr_t>& args) {
  // Resolving comes before the count check, so a missing library or function is reported ahead of
  // too many arguments, and the cache changes even when the call is then refused.
  Resolve(dll, function);
  if (args.size() > kMaxParams) throw CdeclError(kCdeclTooManyParamsFunc, "cCallFunc2.CallFunc", "Too many parameters");
  return CallCommon(returnType, args);
}

CdeclValue cCDECL::CallPointer(int32_t returnType, void* fnAddress, const std::vector<intptr_t>& args) {
  target_ = fnAddress;
  // Without this, a later CallFunc naming the previously cached function would take this address
  // for it.
  functionName_.clear();
  if (args.size() > kMaxParams)
    throw CdeclError(kCdeclTooManyParamsPointer, "cCallFunc2.CallPointer", "Too many parameters");
  return CallCommon(returnType, args);
}

CdeclValue cCDECL::CallCommon(int32_t returnType, const std::vector<intptr_t>& args) {
  if (returnType < CR_BYTE || returnType > CR_NONE)
    throw CdeclError(kCdeclUnknownReturnType, "cCallFunc2.CallCommon", "Unknown return type");
  // Only CallPointer can bring a null here; Resolve throws before returning one.
  if (!target_) throw CdeclError(kCdeclFunctionNotFound, "cCallFunc2.CallFunc", "Function not found");
  // C functions commonly leave errno alone on success, so an older error would otherwise pass for
  // this call's.
  errno = 0;
  CdeclValue result;
  switch (returnType) {
    // The integer cases cut one pointer-sized result: 0x1FFFF gives 255 as CR_BYTE, -1 as
    // CR_INTEGER and 131071 as CR_LONG.
    case CR_BYTE: result = static_cast<uint8_t>(Invoke<intptr_t>(target_, args) & 0xFF); break;
    case CR_INTEGER: result = static_cast<int16_t>(Invoke<intptr_t>(target_, args) & 0xFFFF); break;
    case CR_LONG: result = static_cast<int32_t>(static_cast<uint32_t>(Invoke<intptr_t>(target_, args))); break;
    case CR_CURRENCY: result = static_cast<int64_t>(Invoke<intptr_t>(target_, args)); break;
    case CR_SINGLE: result = Invoke<float>(target_, args); break;
    case CR_DOUBLE: result = Invoke<double>(target_, args); break;
    // Only CR_NONE gets here after the range check, and result stays empty.
    default: Invoke<void>(target_, args); break;
  }
  lastError_ = errno;
  return result;
}

CdeclEntry cCDECL::CallbackCdecl(void* function, int32_t nParams, int32_t nIndex) {
  // Both limits apply to nParams, so the smaller one, 16, decides.
  if (nIndex < 1 || nIndex > kCallbackSlots || nParams > kCallbackSlots || nParams > kMaxParams)
    throw CdeclError(kCdeclInvalidParamCdecl, "cCallFunc2.CallbackCdecl", "Invalid parameter");
  // Replacing the whole slot also drops a method bound earlier, which Entry would otherwise prefer
  // to this function.
  g_slots[nIndex] = Slot{function, {}, nParams};
  return g_entries[nIndex];
}

CdeclEntry cCDECL::CallbackObj(std::function<intptr_t(const intptr_t*, int32_t)> method, int32_t nParams,
                               int32_t nIndex) {
  // An empty method is refused here; in a slot it would make the entry quietly return 0.
  if (nIndex < 1 || nIndex > kCallbackSlots || nParams > kCallbackSlots || nParams > kMaxParams || !method)
    throw CdeclError(kCdeclInvalidParamObj, "cCallFunc2.CallbackObj", "Invalid parameter");
  // The slot owns the method and its captures until it is refilled; destroying this object does
  // not empty it.
  g_slots[nIndex] = Slot{nullptr, std::move(method), nParams};
  return g_entries[nIndex];
}

// In zlib, *destLen holds the room in dest on entry and the bytes written on return. The zlib
// status is returned as it is; only Resolve's failures throw.
int32_t cCDECL::Uncompress(const std::string& dll, uint8_t* dest, ZlibLength* destLen, const uint8_t* source,
                           ZlibLength sourceLen) {
  auto fn = reinterpret_cast<int (*)(Bytef*, uLongf*, const Bytef*, uLong)>(Resolve(dll, "uncompress"));
  errno = 0;
  const int r = fn(dest, destLen, source, sourceLen);
  lastError_ = errno;
  return r;
}

int32_t cCDECL::Compress2(const std::string& dll, uint8_t* dest, ZlibLength* destLen, const uint8_t* source,
                          ZlibLength sourceLen, int32_t level) {
  auto fn = reinterpret_cast<int (*)(Bytef*, uLongf*, const Bytef*, uLong, int)>(Resolve(dll, "compress2"));
  errno = 0;
  const int r = fn(dest, destLen, source, sourceLen, level);
  lastError_ = errno;
  return r;
}

int32_t cCDECL::Compress(const std::string& dll, uint8_t* dest, ZlibLength* destLen, const uint8_t* source,
                         ZlibLength sourceLen) {
  auto fn = reinterpret_cast<int (*)(Bytef*, uLongf*, const Bytef*, uLong)>(Resolve(dll, "compress"));
  errno = 0;
  const int r = fn(dest, destLen, source, sourceLen);
  lastError_ = errno;
  return r;
}

// Passing the previous result as crc continues a checksum over several pieces. The value has 32
// significant bits, so narrowing zlib's uLong loses nothing.
uint32_t cCDECL::Crc32(const std::string& dll, uint32_t crc, const uint8_t* data, uint32_t length) {
  auto fn = reinterpret_cast<uLong (*)(uLong, const Bytef*, uInt)>(Resolve(dll, "crc32"));
  errno = 0;
  const uLong r = fn(crc, data, length);
  lastError_ = errno;
  return static_cast<uint32_t>(r);
}

}  // namespace codecs
