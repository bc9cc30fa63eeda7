#pragma once
// The whole loading chain of the image object (PNG, GIF, ICO/CUR, BMP, TGA) with GDI+
// absent; the first byte picks zlib present (odd) or hidden.
#include "imaging/c32bppdib.h"
#include "platform/dynlib/dynlib.h"
#include "platform/gdiplus/startup.h"
#include "reader_harness.h"

namespace qmfuzz {

inline int Load(const uint8_t* data, size_t size) {
  Setup();
  if (size < 1) return 0;
  const bool zlib = data[0] & 1;
  gdiplus::SetAvailable(false);
  dynlib::SetHidden("zlib1.dll", !zlib);
  dynlib::SetHidden("zlib.dll", !zlib);
  const std::vector<uint8_t> bytes(data + 1, data + size);
  {
    Guard g(data, size);
    imaging::c32bppDIB dib;
    dib.SetGDIplusEnabled(false);
    dib.LoadPicture_Stream(bytes);
    CheckHost(dib, false);
  }
  dynlib::SetHidden("zlib1.dll", false);
  dynlib::SetHidden("zlib.dll", false);
  gdiplus::SetAvailable(true);
  return 0;
}

}  // namespace qmfuzz
