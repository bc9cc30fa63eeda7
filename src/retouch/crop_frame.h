#pragma once
// The crop frame of the retouch dialog in view pixels: its opening, resizing by the eight
// handles, moving, and the crop rectangle in picture pixels it stands for.
#include <cstdint>

#include "retouch/fit_rect.h"

namespace retouch {

struct CropFrame {
  float left = 0, top = 0, width = 0, height = 0;
};

// 2 for a received picture of at least 160,000 pixels with both sides above 400, else 1.1.
float CropOpeningFactor(int32_t receivedWidth, int32_t receivedHeight);
// The first frame: the fit rectangle divided by the factor, centred on it.
CropFrame OpenCropFrame(const IntRect& fit, float factor);
// View pixels that show 200 picture pixels.
double CropMinimumSide(int32_t pictureWidth, const IntRect& preview);
// Crop rectangle in picture pixels of a pw x ph picture shown at `fit`.
IntRect CropRectangle(const CropFrame& frame, const IntRect& fit, int32_t pw, int32_t ph);
// The same, limited to the picture so that no pixel beyond it is read.
IntRect ClampToPicture(IntRect rect, int32_t pw, int32_t ph);
// Moves the edges handle `handle` (0..7, clockwise from the top-left corner) owns, within
// the preview and no smaller than `minSide`; dx and dy are changed to the moves made.
void ResizeCropFrame(CropFrame& frame, int16_t& dx, int16_t& dy, int handle, const IntRect& preview, double minSide);
// The frame at the drag start moved by dx, dy, kept inside the preview.
void MoveCropFrame(CropFrame& frame, int32_t startLeft, int32_t startTop, int16_t dx, int16_t dy,
                   const IntRect& preview);

}  // namespace retouch
