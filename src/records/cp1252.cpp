/*
 * Converts between UTF-16 text and Windows-1252 bytes. One table of 32 characters serves both
 * directions: decoding indexes it by byte, encoding searches it for the character, so the two stay
 * inverse. Both functions that take text use the same test of what fits, and so replace the same
 * characters.
 */
#include "records/cp1252.h"

#include <array>

namespace records {
namespace {

// Characters of bytes 0x80..0x9F; the five bytes without one keep their own value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int EncodeUnit(char16_t c) {
  // Outside 0x80..0x9F a byte and its character share one number. Characters U+0080..U+009F go on
  // to the table, which holds only five of them; the others do not fit.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return 0x80 + i;
  return -1;
}

}  // namespace

QString FromCp1252(const char* bytes, size_t length) {
  QString out;
  out.resize(static_cast<qsizetype>(length));
  for (size_t i = 0; i < length; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // Byte 0x80 takes entry 0, U+20AC; byte 0xE9 stays U+00E9.
    out[static_cast<qsizetype>(i)] = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
  }
  return out;
}

std::string ToCp1252(QStringView text, bool* lossless) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  bool all = true;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    int b = EncodeUnit(c);
    if (b < 0) {
      all = false;
      b = '?';
      // A surrogate pair is one character and becomes one '?'.
      if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    }
    out.push_back(static_cast<char>(b));
  }
  if (lossless) *lossless = all;
  return out;
}

QString Cp1252Only(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (EncodeUnit(c) >= 0) {
      out += QChar(c);
      continue;
    }
    out += u'_';
    // Skipping the low half gives a pair one '_'; a lone surrogate gets one too.
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
  }
  return out;
}

}  // namespace records
