#include "panels/colour_chart.h"

#include <QColor>
#include <algorithm>

#include "common/colors.h"
#include "common/vb_math.h"

namespace panels {

QImage ColourChartImage() {
  QImage img(kChartSize, kChartSize, QImage::Format_RGB32);
  const double mid = (kChartHueRows - 1) / 2.0;
  for (int y = 0; y < kChartHueRows; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    // Above mid-height the colour is mixed with white, below it with black; the ends stop
    // short of pure white and black so every row still shows its hue.
    const double t = (y - mid) / mid;  // -1 at the top, 0 mid-height, +1 at row 163
    for (int x = 0; x < kChartSize; ++x) {
      const double hue = static_cast<double>(x) / (kChartSize - 1);  // 0 and 1 are both red
      const QColor pure = QColor::fromHsvF(hue >= 1.0 ? 0.0 : hue, 1.0, 1.0);
      double r = pure.redF(), g = pure.greenF(), b = pure.blueF();
      if (t < 0) {
        const double w = -t * 0.95;
        r += (1 - r) * w, g += (1 - g) * w, b += (1 - b) * w;
      } else {
        const double k = 1 - t * 0.95;
        r *= k, g *= k, b *= k;
      }
      row[x] = qRgb(common::VbRound(r * 255), common::VbRound(g * 255), common::VbRound(b * 255));
    }
  }
  for (int y = kChartHueRows; y < kChartSize; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < kChartSize; ++x) {
      const int v = common::VbRound(255.0 * x / (kChartSize - 1));
      row[x] = qRgb(v, v, v);
    }
  }
  return img;
}

int64_t ReadShownPixel(const QImage& image, double x, double y) {
  const int px = common::VbRound(x), py = common::VbRound(y);
  if (image.isNull() || px < 0 || py < 0 || px >= image.width() || py >= image.height()) return -1;
  return common::RgbToOle(image.pixel(px, py));
}

}  // namespace panels
