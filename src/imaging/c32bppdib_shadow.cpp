// Drop shadows of the image object: the blurred silhouette of the picture in one colour.
#include <algorithm>

#include "imaging/c32bppdib.h"
#include "imaging/shadow_blur.h"

namespace imaging {

std::unique_ptr<c32bppDIB> c32bppDIB::CreateDropShadow(int32_t blurDepth, int32_t Color) const {
  if (Handle() == 0) return nullptr;
  const int32_t r = std::clamp(blurDepth, 0, 10);
  auto shadow = std::make_unique<c32bppDIB>();
  if (!shadow->InitializeDIB(Width() + 2 * r, Height() + 2 * r)) return nullptr;
  BlurShadowAlpha(codecs::MapDIBToArray(*this), Width(), Height(), r, static_cast<uint32_t>(Color),
                  codecs::MapDIBToArray(*shadow));
  shadow->SetAlpha(codecs::AlphaComplex);
  shadow->SetImageType(codecs::imgBmpPARGB);
  return shadow;
}

}  // namespace imaging
