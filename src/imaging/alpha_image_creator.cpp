/*
 * Combines an image and an alpha channel of possibly different sizes into one section, over the
 * width and height both have; an accessor creates its section when first called.
 */
#include "imaging/alpha_image_creator.h"

#include <algorithm>

namespace imaging {

namespace {
std::shared_ptr<cAlphaDibSection>& Lazily(std::shared_ptr<cAlphaDibSection>& section) {
  if (!section) section = std::make_shared<cAlphaDibSection>();
  return section;
}
}  // namespace

std::shared_ptr<cAlphaDibSection> cAlphaImageCreator::AlphaChannel() { return Lazily(alphaChannel_); }
std::shared_ptr<cAlphaDibSection> cAlphaImageCreator::Image() { return Lazily(image_); }
std::shared_ptr<cAlphaDibSection> cAlphaImageCreator::AlphaImage() { return Lazily(alphaImage_); }

void cAlphaImageCreator::CreateAlphaImage() {
  cAlphaDibSection& alpha = *AlphaChannel();
  cAlphaDibSection& image = *Image();
  cAlphaDibSection& result = *AlphaImage();
  const int32_t w = std::min(alpha.Width(), image.Width());
  const int32_t h = std::min(alpha.Height(), image.Height());
  if (w < 1 || h < 1) return;
  // Create comes first because it replaces the context and pixel memory used below. An 80 x 60
  // alpha and a 100 x 50 image give an 80 x 50 result.
  result.Create(w, h);
  image.PaintPicture(result.hDC(), 0, 0, w, h, 0, 0, gdi::SRCCOPY);
  CombineAlphaPixels(result.Pixels(), alpha.Pixels(), w, h);
}

}  // namespace imaging
