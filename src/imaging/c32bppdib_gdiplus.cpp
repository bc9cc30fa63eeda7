// GDI+ session members of the image object: a caller may own one session and hand its
// token to image objects through gdiToken.
#include "imaging/c32bppdib.h"
#include "imaging/c_gdiplus.h"

namespace imaging {

gdiplus::Token c32bppDIB::CreateGDIplusToken() {
  std::unique_ptr<cGDIPlus> scratch;
  cGDIPlus* bridge = keptBridge_ ? keptBridge_.get() : (scratch = std::make_unique<cGDIPlus>()).get();
  gdiplus::Token token = 0;
  // A kept bridge that runs its own session answers true without starting one: 0.
  if (bridge->isGDIplusOk(token, true)) return token;
  return 0;
}

bool c32bppDIB::DestroyGDIplusToken(gdiplus::Token token) {
  if (!token) return false;
  std::unique_ptr<cGDIPlus> scratch;
  cGDIPlus* bridge = keptBridge_ ? keptBridge_.get() : (scratch = std::make_unique<cGDIPlus>()).get();
  bridge->StartupShutdown(token, true);
  return false;
}

}  // namespace imaging
