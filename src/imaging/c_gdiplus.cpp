#include "imaging/c_gdiplus.h"

#include "codecs/mod_parsers.h"
#include "platform/dynlib/dynlib.h"

namespace imaging {

cGDIPlus::~cGDIPlus() { StartupShutdown(ownToken_, true); }

bool cGDIPlus::StartupShutdown(gdiplus::Token& token, bool shutdown) {
  if (shutdown) {
    if (token) gdiplus::GdiplusShutdown(token);
    rotateFlip_ = 0;
    return false;
  }
  if (gdiplus::GdiplusStartup(&token, 1) != gdiplus::Ok) {
    token = 0;
    return false;
  }
  return token != 0;
}

bool cGDIPlus::isGDIplusOk(gdiplus::Token& gdiToken, bool keepToken) {
  if (ownToken_) return true;
  if (!codecs::IsFunctionExported(dynlib::kGdiplusName, "GdiplusStartup")) return false;
  const bool result = StartupShutdown(gdiToken, false);
  if (!keepToken) StartupShutdown(gdiToken, true);
  return result;
}

}  // namespace imaging
