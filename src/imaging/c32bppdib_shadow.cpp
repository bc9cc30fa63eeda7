// Drop shadows of the image object: the blurred silhouette of the picture in one colour.
#include <algorithm>

#include "imaging/c32bppdib.h"
#include "imaging/shadow_blur.h"

namespace imaging {

// Builds a new image that the caller owns and leaves this one unchanged; null means no picture or
// no memory for the shadow.
std::unique_ptr<c32bppDIB> c32bppDIB::CreateDropShadow(int32_t blurDepth, int32_t Color) const {
  if (Handle() == 0) return nullptr;
  const int32_t r = std::clamp(blurDepth, 0, 10);
  auto shadow = std::make_unique<c32bppDIB>();
  // The blur spreads r pixels past each edge, so both sides grow by 2r: 100 x 50 with depth 5
  // becomes 110 x 60. Depths above 10 count as 10.
  if (!shadow->InitializeDIB(Width() + 2 * r, Height() + 2 * r)) return nullptr;
  BlurShadowAlpha(codecs::MapDIBToArray(*this), Width(), Height(), r, static_cast<uint32_t>(Color),
                  codecs::MapDIBToArray(*shadow));
  shadow->SetAlpha(codecs::AlphaComplex);
  shadow->SetImageType(codecs::imgBmpPARGB);
  return shadow;
}

// The shadow is computed anew on each call and freed on return; a caller drawing it repeatedly can
// keep the result of CreateDropShadow instead.
bool c32bppDIB::RenderDropShadow_JIT(gdi::HDC hDC, int32_t X, int32_t Y, int32_t blurDepth, int32_t Color,
                                     int32_t Opacity, float LightAdjustment, c32bppDIB* destHostDIB) {
  const std::unique_ptr<c32bppDIB> shadow = CreateDropShadow(blurDepth, Color);
  if (!shadow) return false;
  return shadow->Render(hDC, X, Y, 0, 0, 0, 0, 0, 0, Opacity, true, true, destHostDIB, -1, LightAdjustment, 0.0f,
                        false);
}

}  // namespace imaging
