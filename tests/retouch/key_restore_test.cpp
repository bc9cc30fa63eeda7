// The key-colour restore: the probe goes through the same adjustment as the picture, and
// whatever the key became is turned back into the key in both.
#include <gtest/gtest.h>

#include "common/colors.h"
#include "retouch/adjust_state.h"
#include "retouch/pixel_tones.h"
#include "retouch/pixel_transfer.h"

namespace retouch {
namespace {

TEST(KeyRestore, KeyAreasKeepTheKeyThroughBrightness) {
  const uint32_t key = 0x41403F;
  AdjustState s;
  for (int i = 0; i < 3; ++i) s.Step(0);
  const auto matrix = ToColorMatrix(s.Matrix());

  QImage probe(20, 20, QImage::Format_ARGB32_Premultiplied);
  probe.fill(common::OleToRgb(key));
  QImage picture(3, 1, QImage::Format_ARGB32_Premultiplied);
  picture.setPixel(0, 0, common::OleToRgb(key));
  picture.setPixel(1, 0, qRgb(10, 200, 30));

  probe = gdiplus::ApplyColorMatrix(probe, matrix);
  const uint32_t adjustedKey = common::RgbToOle(probe.pixel(10, 10));
  ASSERT_NE(adjustedKey, key);
  QImage adjusted = gdiplus::ApplyColorMatrix(picture, matrix);
  adjusted.setPixel(2, 0, common::OleToRgb(adjustedKey));  // a non-key pixel that lands on the adjusted key

  auto data = ReadPixels2D(adjusted);
  ReplaceColor(data, adjustedKey, key);
  const QImage result = PicturePixels2D(data, 3, 1);
  EXPECT_EQ(common::RgbToOle(result.pixel(0, 0)), key);
  EXPECT_NE(common::RgbToOle(result.pixel(1, 0)), key);
  EXPECT_EQ(common::RgbToOle(result.pixel(2, 0)), key);

  auto probeData = ReadPixels2D(probe);
  ReplaceColor(probeData, adjustedKey, key);
  EXPECT_EQ(common::RgbToOle(PicturePixels2D(probeData, 20, 20).pixel(10, 10)), key);
}

}  // namespace
}  // namespace retouch
