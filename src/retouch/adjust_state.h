#pragma once
// The parameters, counters, value labels and reset-button states behind the step and
// reset buttons of the retouch dialog, and the colour matrix they compose. Parameters are
// kept as text in the general number format, as the dialog's hidden labels hold them.
#include <array>
#include <cstdint>
#include <string>

#include "retouch/adjust_matrix.h"

namespace retouch {

// What the dialog has to do after a step or a reset.
enum class AdjustEffect { Nothing, Redraw, Sepia, ReselectSepia };

// General number format: at most 15 significant digits, no trailing zeros.
std::string FormatGeneral(double value);
double ParseNumber(const std::string& text);

class AdjustState {
 public:
  AdjustState();

  // All parameters, counters, labels and the matrix back to their start values; the reset
  // buttons keep their state.
  void ResetColorMatrix();
  // One press of step button `index` (0..13).
  AdjustEffect Step(int index);
  // One press of reset button `index` (0..7).
  AdjustEffect Reset(int index);
  void SetGrey() { matrix_ = GreyMatrix(); }

  const AdjustMatrix& Matrix() const { return matrix_; }
  // Parameter labels 1..7: brt1..brt3, cont1..cont3, gamma.
  const std::string& Param(int i) const { return params_[i]; }
  // Value labels 0..6 (0 the saturation value, 1..6 the counters as shown).
  const std::string& ValueLabel(int i) const { return labels_[i]; }
  int16_t Counter(int i) const { return counters_[i]; }
  bool ResetEnabled(int i) const { return resetEnabled_[i]; }
  void EnableReset(int i) { resetEnabled_[i] = true; }
  float Gamma() const { return static_cast<float>(ParseNumber(params_[7])); }

 private:
  double P(int i) const { return ParseNumber(params_[i]); }
  void SetP(int i, double v) { params_[i] = FormatGeneral(v); }
  void OffsetsToMatrix();
  void GainsToMatrix();
  AdjustEffect ColourStep(int channel, bool up);
  AdjustEffect SepiaStep(bool up);
  AdjustEffect SaturationStep(bool up);

  AdjustMatrix matrix_;
  std::array<std::string, 8> params_;
  std::array<std::string, 7> labels_;
  std::array<int16_t, 7> counters_{};
  std::array<bool, 8> resetEnabled_{};
};

}  // namespace retouch
