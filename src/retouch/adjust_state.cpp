/*
 * Turns button presses into new parameter text, counters, labels and matrix cells, and returns
 * what the dialog must do next. A step parses the stored text, computes in double, writes the text
 * back and, except for sepia, updates the float matrix from it. The text is therefore the lasting
 * value, and the matrix can be partly rebuilt from it. Saturation differs: its value lives in
 * label 0 and its step replaces the whole matrix, while the other matrix steps write single cells.
 */
#include "retouch/adjust_state.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace retouch {

namespace {
constexpr double kRedLow = 0.424097618372485;
constexpr double kRedHigh = 2.5937424601;
}  // namespace

std::string FormatGeneral(double value) {
  // The longest %.15g result is 22 characters, such as a negative number with a three-digit
  // exponent, so it fits. Rounding to 15 digits also drops binary noise between steps: 0.1 + 0.2
  // is stored as "0.3".
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  std::string s = buffer;
  if (s == "-0") s = "0";
  return s;
}

// Text that does not start with a number gives 0, and anything after the number is ignored.
double ParseNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

AdjustState::AdjustState() {
  resetEnabled_.fill(true);
  resetEnabled_[1] = resetEnabled_[2] = resetEnabled_[6] = false;
  ResetColorMatrix();
}

void AdjustState::ResetColorMatrix() {
  labels_[0] = "1";
  for (int i = 1; i <= 6; ++i) {
    labels_[i] = "0";
    counters_[i] = 0;
  }
  // Offsets of 0 and gains of 1 are what the identity matrix holds, so text and matrix start out
  // in agreement.
  for (int i = 1; i <= 3; ++i) params_[i] = "0";
  for (int i = 4; i <= 6; ++i) params_[i] = "1";
  params_[7] = "1.8";
  matrix_ = IdentityMatrix();
}

void AdjustState::OffsetsToMatrix() {
  for (int c = 0; c < 3; ++c) matrix_[c][4] = static_cast<float>(P(1 + c));
}

void AdjustState::GainsToMatrix() {
  for (int c = 0; c < 3; ++c) matrix_[c][c] = static_cast<float>(P(4 + c));
}

AdjustEffect AdjustState::Step(int index) {
  switch (index) {
    case 0:
    case 1: {
      const bool up = index == 0;
      // The counter has no limit of its own; stop where the 16-bit counter would wrap.
      if (counters_[1] == (up ? std::numeric_limits<int16_t>::max() : std::numeric_limits<int16_t>::min()))
        return AdjustEffect::Nothing;
      counters_[1] = static_cast<int16_t>(counters_[1] + (up ? 1 : -1));
      resetEnabled_[1] = counters_[1] != 0;
      labels_[1] = std::to_string(counters_[1]);
      for (int c = 0; c < 3; ++c) {
        SetP(1 + c, P(1 + c) + (up ? 0.05 : -0.05));
        matrix_[c][4] = static_cast<float>(P(1 + c));
      }
      // A saturation step may have replaced the diagonal, so the gains are written again from
      // their text; the off-diagonal cells stay as they are.
      GainsToMatrix();
      return AdjustEffect::Redraw;
    }
    case 2:
    case 3: {
      const bool less = index == 2;
      if (counters_[2] == (less ? std::numeric_limits<int16_t>::max() : std::numeric_limits<int16_t>::min()))
        return AdjustEffect::Nothing;
      counters_[2] = static_cast<int16_t>(counters_[2] + (less ? 1 : -1));
      resetEnabled_[2] = counters_[2] != 0;
      // The counter rises as the gains fall, so the label shows it negated: two presses of button
      // 2 give counter 2 and label "-2".
      labels_[2] = std::to_string(-static_cast<int32_t>(counters_[2]));
      OffsetsToMatrix();
      for (int c = 0; c < 3; ++c) SetP(4 + c, less ? P(4 + c) / 1.1 : P(4 + c) * 1.1);
      GainsToMatrix();
      return AdjustEffect::Redraw;
    }
    case 4: case 5: case 6: case 7: case 8: case 9:
      // Buttons 4 to 9 are down/up pairs for red, green and blue: button 7 gives channel 1, up.
      return ColourStep((index - 4) / 2, index % 2 == 1);
    case 10: case 11:
      return SepiaStep(index == 11);
    case 12: case 13:
      return SaturationStep(index == 12);
    default:
      return AdjustEffect::Nothing;
  }
}

AdjustEffect AdjustState::ColourStep(int channel, bool up) {
  const int counter = 3 + channel;
  const int param = 4 + channel;
  if (counters_[counter] == (up ? 10 : -10)) return AdjustEffect::Nothing;
  if (up) {
    SetP(param, P(param) * 1.1);
    // The tenth press up from 1 gives 1.1 to the power 10, about 2.5937, which passes 2.59 and is
    // pinned to the exact constant.
    if (P(param) > 2.59) SetP(param, kRedHigh);
  } else {
    SetP(param, P(param) / 1.1);
    if (P(param) < 0.4) SetP(param, kRedLow);
  }
  counters_[counter] = static_cast<int16_t>(counters_[counter] + (up ? 1 : -1));
  labels_[counter] = std::to_string(counters_[counter]);
  resetEnabled_[counter] = counters_[counter] != 0;
  matrix_[channel][channel] = static_cast<float>(P(param));
  return AdjustEffect::Redraw;
}

// Changes only the gamma text, the counter and its label; the matrix is untouched, hence the
// separate Sepia effect.
AdjustEffect AdjustState::SepiaStep(bool up) {
  // ">" lightens (gamma down), "<" darkens (gamma up).
  if (up) {
    if (ParseNumber(labels_[6]) == 12) return AdjustEffect::Nothing;
    SetP(7, P(7) - 0.2);
    // Gamma reaches its limit before the counter does: from 1.8 six presses arrive at 0.6, and
    // presses seven to twelve still count but hold it there.
    if (P(7) < 0.6) SetP(7, 0.6);
  } else {
    if (counters_[6] == -12) return AdjustEffect::Nothing;
    SetP(7, P(7) + 0.2);
    if (P(7) > 4) SetP(7, 4);
  }
  counters_[6] = static_cast<int16_t>(counters_[6] + (up ? 1 : -1));
  labels_[6] = std::to_string(counters_[6]);
  return AdjustEffect::Sepia;
}

AdjustEffect AdjustState::SaturationStep(bool up) {
  const double value = ParseNumber(labels_[0]) + (up ? 0.2 : -0.2);
  labels_[0] = FormatGeneral(value);
  // Past either end the label is pinned and the matrix is left alone, because the previous press
  // already built it for that limit: from 3.8 one press gives 4 and redraws, the next computes 4.2
  // and returns Nothing.
  if (value > 4) {
    labels_[0] = "4";
    return AdjustEffect::Nothing;
  }
  if (value < 0) {
    labels_[0] = "0";
    return AdjustEffect::Nothing;
  }
  // This drops offsets and gains from the matrix but not from their text, so the next brightness
  // or contrast step puts them back.
  matrix_ = SaturationMatrix(static_cast<float>(ParseNumber(labels_[0])));
  return AdjustEffect::Redraw;
}

AdjustEffect AdjustState::Reset(int index) {
  if (index < 0 || index > 7) return AdjustEffect::Nothing;
  // Whatever the index, all parameters, counters and labels go back to their start values; the
  // index only decides which button is disabled and which effect is returned.
  ResetColorMatrix();
  switch (index) {
    case 0:
      labels_[0] = "1";
      matrix_ = SaturationMatrix(1.0f);
      return AdjustEffect::Redraw;
    case 1:
      resetEnabled_[1] = false;
      OffsetsToMatrix();
      return AdjustEffect::Redraw;
    case 2:
      resetEnabled_[2] = false;
      GainsToMatrix();
      return AdjustEffect::Redraw;
    case 3: case 4: case 5:
      resetEnabled_[index] = false;
      matrix_[index - 3][index - 3] = static_cast<float>(P(index + 1));
      return AdjustEffect::Redraw;
    case 6:
      return AdjustEffect::Redraw;
    default:
      return AdjustEffect::ReselectSepia;
  }
}

}  // namespace retouch
