#pragma once
// The system's version record and the capability bits the image object derives from it.
// Linux has no such record: the library runs as on the NT family, version 5.1, service
// pack 3. Tests inject other records to reach the other rows of the table.
#include <cstdint>
#include <optional>

namespace imaging {

struct SystemVersion {
  int32_t platformId = 2;  // 1: the 95/98/ME family, 2: the NT family
  int32_t major = 5;
  int32_t minor = 1;
  int32_t servicePackMajor = 3;
};

// DIBCapabilityFlags.
enum DIBCapabilityFlags : uint32_t {
  capAlphaBlend = 1,   // draw with the system's alpha blend
  capGDIplus = 2,      // GDI+ usable
  capNT5 = 8,          // NT family, version 5 or later
  capWin98ME = 0x10,   // Windows 98 or ME
  capNoGDIplus = 0x20, // no GDI+ on this system
  capNT = 0x40,        // NT family: wide-character file functions, halftone stretching
};

SystemVersion GetSystemVersion();
// Test hook: the record returned from now on (nullopt: the default).
void SetSystemVersionForTests(std::optional<SystemVersion> version);

// The capability bits of a record, before the GDI+ probe.
uint32_t CapabilitiesFor(const SystemVersion& version);

}  // namespace imaging
