#pragma once
// Loading a library at run time and finding an export by name, over dlopen/dlsym.
// Windows library names used by the program map to their Linux counterparts: "zlib1.dll"
// and "zlib.dll" are the system zlib, "gdiplus.dll" is the built-in drawing layer, which
// answers while it is available. Tests can hide a library so that it fails to load.
#include <cstdint>
#include <string>

namespace dynlib {

using Module = uintptr_t;  // 0 = none

// Loads a library by name (case of a mapped Windows name is ignored); 0 when it does not load.
// Every successful call must be matched by FreeLibrary.
Module LoadLibrary(const std::string& name);
// The address of an exported function, nullptr when there is none.
void* GetProcAddress(Module module, const std::string& function);
bool FreeLibrary(Module module);

// True when the library loads and exports the function; loads and frees the library anew.
bool IsFunctionExported(const std::string& library, const std::string& function);

// Test switch: a hidden library fails to load (names compared without letter case).
void SetHidden(const std::string& name, bool hidden);
bool IsHidden(const std::string& name);

// Number of successful loads so far (tests read it to see that a module was cached).
int64_t LoadCount();
// Modules loaded now and not yet freed.
int OpenModules();

// Name under which the built-in drawing layer is loaded.
inline constexpr const char* kGdiplusName = "gdiplus.dll";

}  // namespace dynlib
