/*
 * Checks library loading by Windows names, export lookup, and the hiding of libraries. Hiding
 * outlasts a test, so each one lifts it again.
 */
#include "platform/dynlib/dynlib.h"

#include <gtest/gtest.h>

namespace dynlib {
namespace {

TEST(Dynlib, ZlibNamesMapToTheSystemZlib) {
  for (const char* name : {"zlib1.dll", "ZLIB.DLL"}) {
    const Module m = LoadLibrary(name);
    ASSERT_NE(m, 0u) << name;
    // The handle exceeds 32 bits, so it must never be narrowed to an int.
    EXPECT_GT(m, uintptr_t{0xFFFFFFFF});
    EXPECT_NE(GetProcAddress(m, "crc32"), nullptr);
    EXPECT_EQ(GetProcAddress(m, "nothing_here"), nullptr);
    EXPECT_TRUE(FreeLibrary(m));
  }
  EXPECT_FALSE(FreeLibrary(0));
}

TEST(Dynlib, HiddenLibrariesDoNotLoad) {
  SetHidden("zlib1.dll", true);
  EXPECT_EQ(LoadLibrary("Zlib1.dll"), 0u);
  EXPECT_FALSE(IsFunctionExported("zlib1.dll", "crc32"));
  // Hiding ignores case but covers only the given name: "zlib.dll" still loads while "zlib1.dll"
  // is hidden.
  EXPECT_TRUE(IsFunctionExported("zlib.dll", "crc32"));
  SetHidden("ZLIB1.dll", false);
  EXPECT_TRUE(IsFunctionExported("zlib1.dll", "crc32"));
}

TEST(Dynlib, BuiltinDrawingLayerAnswersItsExports) {
  const int open = OpenModules();
  EXPECT_TRUE(IsFunctionExported(kGdiplusName, "GdiplusStartup"));
  EXPECT_FALSE(IsFunctionExported(kGdiplusName, "NotAnExport"));
  EXPECT_EQ(OpenModules(), open) << "every probe frees its library";
  SetHidden(kGdiplusName, true);
  EXPECT_FALSE(IsFunctionExported(kGdiplusName, "GdiplusStartup"));
  SetHidden(kGdiplusName, false);
}

}  // namespace
}  // namespace dynlib
