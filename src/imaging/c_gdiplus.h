#pragma once
// cGDIPlus: the bridge between the image object and the GDI+ drawing layer: probing,
// sessions, saving PNG and JPEG through the layer's encoders, loading what the layer
// decodes, and drawing a host onto a device context.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdiplus/startup.h"

namespace imaging {

class c32bppDIB;

class cGDIPlus {
 public:
  cGDIPlus() = default;
  ~cGDIPlus();
  cGDIPlus(const cGDIPlus&) = delete;
  cGDIPlus& operator=(const cGDIPlus&) = delete;

  // True when the bridge runs a session of its own, else when a session can be started
  // (written to gdiToken); without keepToken the session is ended again at once.
  bool isGDIplusOk(gdiplus::Token& gdiToken, bool keepToken = false);

  // shutdown: releases the cached bitmap and ends the session of token (when not 0),
  // result false. Otherwise starts a session into token; true when one was started.
  bool StartupShutdown(gdiplus::Token& token, bool shutdown);

  gdiplus::Token ownToken() const { return ownToken_; }

 private:
  gdiplus::Token ownToken_ = 0;
  int32_t rotateFlip_ = 0;
};

}  // namespace imaging
