#pragma once
// The colour chart of the colour tools and the reading of its shown pixels. No widgets:
// the chart is a plain image and every rule here is tested on images.
#include <QImage>
#include <cstdint>

namespace panels {

inline constexpr int kChartSize = 180;      // the chart is 180 x 180 pixels
inline constexpr int kChartHueRows = 164;   // rows 0..163 the hues, 164..179 the grey ramp

// The chart: across rows 0..163 the hues run from red at the left edge through yellow,
// green, cyan, blue and magenta back to red at the right edge; down them each hue goes
// from near white at the top through its full colour at mid-height to near black at row
// 163. Rows 164..179 are a grey ramp from black at the left to white at the right.
QImage ColourChartImage();

// The OLE colour of the shown pixel at (x, y), rounded to whole pixels (halves to even),
// or -1 when the point lies outside the image.
int64_t ReadShownPixel(const QImage& image, double x, double y);

}  // namespace panels
