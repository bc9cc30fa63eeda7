#pragma once
// Pixels of a picture box's persistent image to a byte array and back, for the per-pixel
// tools of the retouch dialog and the colour tests of the main window.
#include <cstdint>
#include <vector>

#include "platform/toolkit/controls.h"
#include "retouch/pixel_transfer.h"

namespace retouch {

class FastDrawing {
 public:
  int32_t GetImageWidth(const toolkit::PictureBox& SrcPictureBox) const;
  int32_t GetImageHeight(const toolkit::PictureBox& SrcPictureBox) const;
  // H x S, the bytes of the picture's padded rows.
  int32_t GetImageStreamLength(const toolkit::PictureBox& SrcPictureBox) const;
  void GetImageData2D(const toolkit::PictureBox& SrcPictureBox, PixelArray2D& ImageData,
                      bool CorrectOrientation = false) const;
  // The first OriginalHeight rows of OriginalWidth pixels, stretched over the whole
  // destination image. False, with the box untouched, when the array is too small.
  bool SetImageData2D(toolkit::PictureBox& DstPictureBox, int32_t OriginalWidth, int32_t OriginalHeight,
                      const PixelArray2D& ImageData, bool CorrectOrientation = false) const;
  void GetImageData(const toolkit::PictureBox& SrcPictureBox, PixelArray3D& ImageData) const;
  bool SetImageData(toolkit::PictureBox& DstPictureBox, int32_t OriginalWidth, int32_t OriginalHeight,
                    const PixelArray3D& ImageData) const;
  void GetImageDataStream(const toolkit::PictureBox& SrcPictureBox, std::vector<uint8_t>& ImageData) const;
  bool SetImageDataStream(toolkit::PictureBox& DstPictureBox, int32_t OriginalWidth, int32_t OriginalHeight,
                          const std::vector<uint8_t>& ImageData) const;
};

}  // namespace retouch
