#pragma once
// A text field of a record: exactly N bytes of Windows-1252, padded on the right with
// spaces. The bytes are kept as stored, so a field read and written again is unchanged.
#include <QString>
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "records/cp1252.h"

namespace records {

template <size_t N>
struct FixedText {
  static constexpr size_t kWidth = N;
  std::array<char, N> bytes;

  constexpr FixedText() { bytes.fill(' '); }
  FixedText(QStringView text) { Set(text); }  // NOLINT: a text converts implicitly

  // Stores text, cut to N characters and padded with spaces. Returns false when a
  // character had no code-page byte (it became '?'); cutting is the format's rule.
  bool Set(QStringView text) {
    bool lossless = true;
    const std::string encoded = ToCp1252(text.left(static_cast<qsizetype>(N)), &lossless);
    bytes.fill(' ');
    std::copy(encoded.begin(), encoded.end(), bytes.begin());
    return lossless;
  }
  FixedText& operator=(QStringView text) {
    Set(text);
    return *this;
  }

  // The whole field, trailing spaces included.
  QString Raw() const { return FromCp1252(bytes.data(), N); }
  // The field without surrounding spaces, as readers compare and show it.
  QString Trimmed() const {
    size_t begin = 0, end = N;
    while (begin < end && bytes[begin] == ' ') ++begin;
    while (end > begin && bytes[end - 1] == ' ') --end;
    return FromCp1252(bytes.data() + begin, end - begin);
  }
  // The stored bytes without trailing spaces.
  std::string_view View() const {
    size_t end = N;
    while (end > 0 && bytes[end - 1] == ' ') --end;
    return std::string_view(bytes.data(), end);
  }
  bool Is(QStringView trimmedText) const { return Trimmed() == trimmedText; }

  friend bool operator==(const FixedText&, const FixedText&) = default;
};

}  // namespace records
