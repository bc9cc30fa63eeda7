/*
 * Exercises the state behind the picture adjustment tools and the colour matrices it yields. Step
 * changes a tool's counter and its parameters and returns the effect the caller must carry out, or
 * Nothing once a limit is reached. Matrix then combines the parameters, and ToColorMatrix turns
 * the result into the form that gdiplus::ApplyColorMatrix takes. Step, counter and parameter
 * numbers are separate series: red is stepped by 4 and 5, counted in 3 and scaled by parameter 4.
 */
#include "retouch/adjust_state.h"

#include <gtest/gtest.h>

#include <QImage>

namespace retouch {
namespace {

// Drops the effects returned by Step, so a test that cares about the last press makes that one
// itself.
void Press(AdjustState& s, int index, int times) {
  for (int i = 0; i < times; ++i) s.Step(index);
}

TEST(FormatGeneral, FifteenSignificantDigitsNoTrailingZeros) {
  EXPECT_EQ(FormatGeneral(1 / 1.1), "0.909090909090909");
  // In binary the difference is slightly above 0.6; fifteen digits hide that. Parameters are kept
  // as such text, so the rounding shows in later comparisons.
  EXPECT_EQ(FormatGeneral(0.8 - 0.2), "0.6");
  EXPECT_EQ(FormatGeneral(1.8), "1.8");
  EXPECT_EQ(FormatGeneral(4.0), "4");
  EXPECT_EQ(FormatGeneral(-0.0), "0");
}

TEST(AdjustState, StartsAtRest) {
  AdjustState s;
  EXPECT_EQ(s.Matrix(), IdentityMatrix());
  // Parameters count from 1, hence the unused first entry. 1 to 3 are the offsets, 4 to 6 the
  // colour scales and 7 the sepia gamma.
  const char* params[] = {"", "0", "0", "0", "1", "1", "1", "1.8"};
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(s.Param(i), params[i]);
  EXPECT_EQ(s.ValueLabel(0), "1");
  // The colour buttons 3 to 5 start enabled although no press has been made, while a later return
  // of the red counter to 0 disables button 3. The button state therefore cannot be worked out
  // from the counter alone.
  const bool enabled[] = {true, false, false, true, true, true, false, true};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s.ResetEnabled(i), enabled[i]) << i;
}

TEST(AdjustState, RedLessClampsAtTheTenthPressAndStops) {
  AdjustState s;
  Press(s, 4, 9);
  EXPECT_EQ(s.Counter(3), -9);
  // Nine divisions by 1.1 may leave the last digit slightly off, so a tolerance is used here.
  // After the tenth press the exact limit text is required.
  EXPECT_NEAR(ParseNumber(s.Param(4)), 0.424097618372485, 2e-15);
  // The tenth press still moves the counter but the scale stays at its limit, so from here the two
  // are one step apart.
  s.Step(4);
  EXPECT_EQ(s.Counter(3), -10);
  EXPECT_EQ(s.ValueLabel(3), "-10");
  EXPECT_EQ(s.Param(4), "0.424097618372485");
  EXPECT_EQ(s.Step(4), AdjustEffect::Nothing);
  EXPECT_EQ(s.Counter(3), -10);
  EXPECT_FLOAT_EQ(s.Matrix()[0][0], 0.424097618372485f);
  // Nine multiplications undo the nine divisions: the scale is back at 1 with the counter at -1.
  // One more press brings the counter to 0 and the scale to 1.1.
  Press(s, 5, 9);
  EXPECT_EQ(s.Counter(3), -1);
  EXPECT_EQ(s.Param(4), "1");
  s.Step(5);
  EXPECT_EQ(s.Counter(3), 0);
  EXPECT_EQ(s.Param(4), "1.1");
  EXPECT_FALSE(s.ResetEnabled(3));
}

TEST(AdjustState, ColourMoreClampsAtTheLimit) {
  for (int channel = 0; channel < 3; ++channel) {
    AdjustState s;
    // The "more" steps are 5, 7 and 9 for red, green and blue. Ten presses give 1.1 to the tenth
    // power, 2.5937424601, and the eleventh is refused.
    Press(s, 5 + 2 * channel, 10);
    EXPECT_EQ(s.Counter(3 + channel), 10);
    EXPECT_EQ(s.Param(4 + channel), "2.5937424601");
    EXPECT_EQ(s.Step(5 + 2 * channel), AdjustEffect::Nothing);
    EXPECT_FLOAT_EQ(s.Matrix()[channel][channel], 2.5937424601f);
    for (int other = 0; other < 3; ++other)
      if (other != channel) {
        EXPECT_EQ(s.Matrix()[other][other], 1.0f);
      }
  }
}

TEST(AdjustState, SepiaGammaRunsAndClamps) {
  AdjustState s;
  // Each press adds 0.2 to 1.8, reaching 4 at the eleventh. The twelfth is still counted and
  // reported as Sepia though the gamma no longer changes; the thirteenth does nothing.
  const char* darker[] = {"2", "2.2", "2.4", "2.6", "2.8", "3", "3.2", "3.4", "3.6", "3.8", "4", "4"};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(s.Step(10), AdjustEffect::Sepia);
    EXPECT_EQ(s.Param(7), darker[i]) << i;
    EXPECT_EQ(s.Counter(6), -(i + 1));
  }
  EXPECT_EQ(s.Step(10), AdjustEffect::Nothing);
  EXPECT_EQ(s.Counter(6), -12);

  AdjustState t;
  // Downwards the gamma reaches 0.6 after six presses, yet the counter runs on to 12 before a
  // press is refused.
  const char* lighter[] = {"1.6", "1.4", "1.2", "1", "0.8", "0.6", "0.6", "0.6", "0.6", "0.6", "0.6", "0.6"};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(t.Step(11), AdjustEffect::Sepia);
    EXPECT_EQ(t.Param(7), lighter[i]) << i;
  }
  EXPECT_EQ(t.ValueLabel(6), "12");
  EXPECT_EQ(t.Step(11), AdjustEffect::Nothing);
  EXPECT_FLOAT_EQ(t.Gamma(), 0.6f);
}

TEST(AdjustState, SaturationStepsBetweenZeroAndFour) {
  AdjustState s;
  const char* up[] = {"1.2", "1.4", "1.6", "1.8", "2", "2.2", "2.4", "2.6", "2.8", "3", "3.2", "3.4", "3.6", "3.8", "4"};
  for (const char* v : up) {
    EXPECT_EQ(s.Step(12), AdjustEffect::Redraw);
    EXPECT_EQ(s.ValueLabel(0), v);
  }
  // Compared exactly, so fifteen steps of 0.2 must end on 4 itself, with no drift from repeated
  // addition.
  EXPECT_EQ(s.Matrix(), SaturationMatrix(4.0f));
  EXPECT_EQ(s.Step(12), AdjustEffect::Nothing);
  EXPECT_EQ(s.ValueLabel(0), "4");
  EXPECT_EQ(s.Matrix(), SaturationMatrix(4.0f));

  AdjustState t;
  for (const char* v : {"0.8", "0.6", "0.4", "0.2", "0"}) {
    EXPECT_EQ(t.Step(13), AdjustEffect::Redraw);
    EXPECT_EQ(t.ValueLabel(0), v);
  }
  EXPECT_EQ(t.Step(13), AdjustEffect::Nothing);
  EXPECT_EQ(t.ValueLabel(0), "0");
  EXPECT_EQ(t.Matrix(), SaturationMatrix(0.0f));
}

TEST(AdjustState, BrightnessAndContrastCompose) {
  AdjustState s;
  s.Step(0);
  EXPECT_EQ(s.ValueLabel(1), "1");
  EXPECT_TRUE(s.ResetEnabled(1));
  s.Step(0);
  s.Step(3);
  EXPECT_EQ(s.ValueLabel(2), "1");
  // The contrast counter runs opposite to its label: a press for more contrast counts down and
  // shows 1.
  EXPECT_EQ(s.Counter(2), -1);
  for (int c = 0; c < 3; ++c) {
    // Two brightness presses add 0.05 each to the offsets. Contrast multiplies the three scales by
    // 1.1 and leaves the offsets alone.
    EXPECT_EQ(s.Param(1 + c), "0.1");
    EXPECT_EQ(s.Param(4 + c), "1.1");
    EXPECT_FLOAT_EQ(s.Matrix()[c][4], 0.1f);
    EXPECT_FLOAT_EQ(s.Matrix()[c][c], 1.1f);
  }
  AdjustState t;
  t.Step(2);
  EXPECT_EQ(t.ValueLabel(2), "-1");
  EXPECT_EQ(t.Param(4), "0.909090909090909");
  t.Step(1);
  EXPECT_EQ(t.ValueLabel(1), "-1");
  EXPECT_EQ(t.Param(1), "-0.05");
  t.Step(0);
  EXPECT_FALSE(t.ResetEnabled(1));
}

TEST(AdjustState, BrightnessMoreBrightensMidGreyThroughTheDrawingLayer) {
  AdjustState s;
  s.Step(0);
  s.Step(0);
  s.Step(3);
  QImage img(2, 1, QImage::Format_ARGB32_Premultiplied);
  img.setPixel(0, 0, qRgb(128, 128, 128));
  img.setPixel(1, 0, qRgb(240, 240, 240));
  const QImage out = gdiplus::ApplyColorMatrix(img, ToColorMatrix(s.Matrix()));
  // 128 * 1.1 + 0.1 * 255 = 166.3. The brighter pixel would reach 289.5 and is held at 255.
  EXPECT_NEAR(qRed(out.pixel(0, 0)), 166, 1);
  EXPECT_NEAR(qBlue(out.pixel(0, 0)), 166, 1);
  EXPECT_EQ(qGreen(out.pixel(1, 0)), 255);
}

TEST(AdjustState, EveryResetResetsEveryTool) {
  AdjustState s;
  Press(s, 5, 2);  // red
  Press(s, 7, 1);  // green
  Press(s, 0, 1);  // brightness
  // Resetting one tool clears the parameters of the others too, but changes just its own button,
  // so buttons 1 and 4 stay enabled with nothing left to reset.
  EXPECT_EQ(s.Reset(3), AdjustEffect::Redraw);
  EXPECT_EQ(s.Matrix(), IdentityMatrix());
  EXPECT_EQ(s.Param(5), "1");
  EXPECT_EQ(s.Param(1), "0");
  EXPECT_FALSE(s.ResetEnabled(3));
  EXPECT_TRUE(s.ResetEnabled(4));  // the other colours keep their button state
  EXPECT_TRUE(s.ResetEnabled(1));
  for (int i = 0; i < 7; ++i) EXPECT_EQ(s.Reset(i), AdjustEffect::Redraw);
  EXPECT_EQ(s.Reset(7), AdjustEffect::ReselectSepia);
  EXPECT_EQ(s.Reset(8), AdjustEffect::Nothing);
}

TEST(AdjustState, BrightnessStopsAtTheCounterRange) {
  AdjustState s;
  // 32767 is the largest 16-bit signed value; the next press must be refused rather than wrap to a
  // negative count.
  Press(s, 0, 32767);
  EXPECT_EQ(s.Counter(1), 32767);
  EXPECT_EQ(s.Step(0), AdjustEffect::Nothing);
  EXPECT_EQ(s.Counter(1), 32767);
}

TEST(AdjustMatrix, GreyAndSaturation) {
  const auto g = GreyMatrix();
  for (int o = 0; o < 3; ++o) {
    // Rows are outputs and columns inputs, so three equal rows give three equal channels. The
    // weights add up to 1, which keeps white white.
    EXPECT_FLOAT_EQ(g[o][0], 0.222f);
    EXPECT_FLOAT_EQ(g[o][1], 0.707f);
    EXPECT_FLOAT_EQ(g[o][2], 0.071f);
    EXPECT_EQ(g[o][3], 0.0f);
    EXPECT_EQ(g[o][4], 0.0f);
  }
  EXPECT_EQ(g[3][3], 1.0f);
  EXPECT_EQ(g[4][4], 1.0f);
  EXPECT_EQ(SaturationMatrix(1.0f), IdentityMatrix());
  const auto z = SaturationMatrix(0.0f);
  for (int o = 0; o < 3; ++o) {
    EXPECT_FLOAT_EQ(z[o][0], 0.3086f);
    EXPECT_FLOAT_EQ(z[o][1], 0.6094f);
    EXPECT_FLOAT_EQ(z[o][2], 0.082f);
  }
}

TEST(AdjustMatrix, GoesToTheDrawingLayerTransposed) {
  AdjustMatrix a = IdentityMatrix();
  a[0][4] = 0.25f;  // red offset
  a[2][1] = 0.5f;   // blue from green
  const auto c = ToColorMatrix(a);
  EXPECT_EQ(c.m[4][0], 0.25f);
  EXPECT_EQ(c.m[1][2], 0.5f);
  QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
  img.setPixel(0, 0, qRgb(0, 100, 0));
  const QRgb p = gdiplus::ApplyColorMatrix(img, c).pixel(0, 0);
  // The offset is a share of full scale: 0.25 * 255 = 63.75 for red. Blue takes half of green, 50.
  // Without the transposition these terms would land in the wrong channels.
  EXPECT_NEAR(qRed(p), 64, 1);
  EXPECT_NEAR(qBlue(p), 50, 1);
}

TEST(AdjustMatrix, GreyCommitEqualisesChannels) {
  QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
  img.setPixel(0, 0, qRgb(200, 100, 50));
  const QRgb p = gdiplus::ApplyColorMatrix(img, ToColorMatrix(GreyMatrix())).pixel(0, 0);
  EXPECT_EQ(qRed(p), qGreen(p));
  EXPECT_EQ(qGreen(p), qBlue(p));
  EXPECT_NEAR(qRed(p), 0.222 * 200 + 0.707 * 100 + 0.071 * 50, 1);
}

}  // namespace
}  // namespace retouch
