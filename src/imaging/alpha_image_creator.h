#pragma once
// The image combiner: a picture with alpha from an image and a separate alpha channel.
#include <memory>

#include "imaging/alpha_dib_section.h"

namespace imaging {

// Builds a picture with alpha from an image and an alpha channel (its blue byte is the
// alpha), colours premultiplied. The three sections are created empty on first use and
// shared with whoever obtained them.
class cAlphaImageCreator {
 public:
  std::shared_ptr<cAlphaDibSection> AlphaChannel();
  std::shared_ptr<cAlphaDibSection> Image();
  std::shared_ptr<cAlphaDibSection> AlphaImage();
  // AlphaImage = the top-left common part of Image, alpha from AlphaChannel paired by
  // memory row (counted from the bottom edge of each section).
  void CreateAlphaImage();

 private:
  std::shared_ptr<cAlphaDibSection> alphaChannel_;
  std::shared_ptr<cAlphaDibSection> image_;
  std::shared_ptr<cAlphaDibSection> alphaImage_;
};

}  // namespace imaging
