/*
 * Holds the text panel's decisions as plain functions without state. ParseNumber reads the typed
 * text, CheckTypedSize judges it against a limit, and WholeSize builds on that verdict to give a
 * whole number or -1.
 */
#include "panels/text_rules.h"

#include <algorithm>
#include <cmath>

#include "common/vb_math.h"

namespace panels {

QString TrimSpaces(const QString& text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && text[begin] == QLatin1Char(' ')) ++begin;
  while (end > begin && text[end - 1] == QLatin1Char(' ')) --end;
  return text.mid(begin, end - begin);
}

namespace {
// A number as the user may type it: surrounding spaces, a sign, digits with one decimal
// point. Anything else is not a size.
bool ParseNumber(const QString& text, double& value) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  bool ok = false;
  value = t.toDouble(&ok);  // C locale: "12.5", "+7", "-3", "1e2"
  return ok && std::isfinite(value);
}
}  // namespace

TypedSize CheckTypedSize(const QString& text, int limit) {
  double v = 0;
  if (!ParseNumber(text, v) || common::VbRound(v) < 1) return {TypedSize::Empty, 0};
  // The limit is compared before rounding: with a limit of 500, "500.4" counts as above it,
  // although it would round to 500.
  if (v > limit) return {TypedSize::Limit, static_cast<double>(limit)};
  return {TypedSize::Accept, v};
}

int WholeSize(const QString& text, int limit) {
  const TypedSize t = CheckTypedSize(text, limit);
  return t.kind == TypedSize::Accept ? common::VbRound(t.value) : -1;
}

int NextFontIndex(int index, int count) {
  if (count <= 0) return -1;
  // With 3 entries, index 1 gives 2, while 2 and -1 both give 0.
  return index < 0 || index + 1 >= count ? 0 : index + 1;
}

int PreviousFontIndex(int index, int count) {
  if (count <= 0) return -1;
  return index <= 0 || index >= count ? count - 1 : index - 1;
}

int AcrossButton(int16_t textAlign) { return textAlign >= 0 && textAlign <= 2 ? textAlign : -1; }
int UpDownButton(int16_t lineAlign) { return lineAlign >= 0 && lineAlign <= 2 ? 3 + lineAlign : -1; }

int TransparencyEntry(int16_t alpha) { return std::clamp(common::VbRound(alpha / 25.5), 0, 10); }

}  // namespace panels
