/*
 * Hands out its own numbered handles for loaded libraries and resolves export names through them.
 * A load checks the hidden names, picks the built-in layer or dlopen, and enters the result in a
 * table that lookups and frees consult. The table, the hidden set and the counters are shared by
 * the whole process without a lock.
 */
#include "platform/dynlib/dynlib.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace dynlib {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::set<std::string>& Hidden() {
  static std::set<std::string> hidden;
  return hidden;
}

// A null handle here means built-in, not failed: a failed dlopen is never entered in the table.
struct Loaded {
  void* handle = nullptr;  // nullptr for the built-in drawing layer
  std::string name;        // lower-case requested name
};
std::map<Module, Loaded>& Modules() {
  static std::map<Module, Loaded> modules;
  return modules;
}
// Only ever grows, so a freed handle is not given out again. The first load makes it 1 and yields
// 0x100000010.
Module g_next = 0;
int64_t g_loads = 0;

// Exports of the built-in drawing layer that callers probe for.
bool BuiltinExports(const std::string& function) {
  static const std::set<std::string> names = {"GdiplusStartup", "GdiplusShutdown", "GdipCreateBitmapFromScan0",
                                              "GdipLoadImageFromFile", "GdipLoadImageFromStream",
                                              "GdipSaveImageToFile", "GdipSaveImageToStream", "GdipDrawImageRectRectI"};
  return names.count(function) != 0;
}
// Its address serves as a non-null "found" result for built-in exports; it is not a function and
// must not be called.
char g_builtinMarker;

}  // namespace

Module LoadLibrary(const std::string& name) {
  const std::string key = Lower(name);
  // Checked before the built-in name, so hiding works for the drawing layer too.
  if (key.empty() || Hidden().count(key)) return 0;
  void* handle = nullptr;
  if (key == kGdiplusName) {
    handle = nullptr;
  } else {
    // Keeps the caller's spelling, as Linux file names are case-sensitive; the lowered key only
    // serves comparisons.
    std::string path = name;
    if (key == "zlib1.dll" || key == "zlib.dll" || key == "zlib1" || key == "zlib") path = "libz.so.1";
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return 0;
  }
  // Handles live above 4 GiB so that a truncation to 32 bits shows at once.
  const Module module = (Module{1} << 32) + (++g_next) * 16;
  Modules()[module] = Loaded{handle, key};
  ++g_loads;
  return module;
}

void* GetProcAddress(Module module, const std::string& function) {
  auto it = Modules().find(module);
  if (it == Modules().end() || function.empty()) return nullptr;
  if (!it->second.handle) return BuiltinExports(function) ? static_cast<void*>(&g_builtinMarker) : nullptr;
  // Clears any earlier error, so a later dlerror() speaks of this lookup.
  dlerror();
  return dlsym(it->second.handle, function.c_str());
}

// Each load has its own entry and dlopen reference, so freeing one handle leaves another for the
// same library usable. An unknown or already freed handle gives false.
bool FreeLibrary(Module module) {
  auto it = Modules().find(module);
  if (it == Modules().end()) return false;
  if (it->second.handle) dlclose(it->second.handle);
  Modules().erase(it);
  return true;
}

bool IsFunctionExported(const std::string& library, const std::string& function) {
  const Module module = LoadLibrary(library);
  if (!module) return false;
  // Reduced to a bool before the free, since the address may no longer be valid afterwards.
  const bool found = GetProcAddress(module, function) != nullptr;
  FreeLibrary(module);
  return found;
}

// Affects later loads only; modules already in the table keep working.
void SetHidden(const std::string& name, bool hidden) {
  if (hidden) Hidden().insert(Lower(name)); else Hidden().erase(Lower(name));
}

bool IsHidden(const std::string& name) { return Hidden().count(Lower(name)) != 0; }

int64_t LoadCount() { return g_loads; }
int OpenModules() { return static_cast<int>(Modules().size()); }

}  // namespace dynlib
