/*
 * Supplies the version record, injected or default, and derives capability bits from it.
 */
#include "imaging/system_version.h"

namespace imaging {
namespace {
std::optional<SystemVersion> g_override;
}

SystemVersion GetSystemVersion() { return g_override.value_or(SystemVersion{}); }

void SetSystemVersionForTests(std::optional<SystemVersion> version) { g_override = version; }

// The default record (platform 2, version 5.1) gives capAlphaBlend | capNT5 | capNT, that is 1 + 8
// + 64 = 73.
uint32_t CapabilitiesFor(const SystemVersion& v) {
  if (v.platformId == 1) return v.minor == 0 ? capNoGDIplus : capWin98ME;
  uint32_t caps = 0;
  if (v.major > 4) caps = capAlphaBlend | capNT5;
  else if (v.servicePackMajor < 6) caps = capNoGDIplus;
  return caps | capNT;
}

}  // namespace imaging
