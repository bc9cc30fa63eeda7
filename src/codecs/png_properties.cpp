/*
 * Stores, removes and returns the PNG writer's texts, time, background colour and filter setting,
 * and holds the text and date conversions behind them. A property id is a single bit: in
 * PropertyFlags it marks the property as set, and for ids up to 512 its position is also the slot
 * in PropertyTexts. Slot 10 holds the time as text, and slots from 11 on hold custom entries as
 * keyword, zero byte and text. Text enters as UTF-8, is kept as Latin-1 and is returned as UTF-8.
 * SetPngProperty creates the fixed slots, so removing and reading check the flag before they touch
 * one.
 */
#include "codecs/png_properties.h"

#include <cmath>
#include <cstdio>

#include "codecs/png_writer.h"

namespace codecs {
namespace png_text {
namespace {

// The position is the bit number of the property id, 0 for id 1 up to 9 for id 512. Reordering
// would put stored texts under other keywords.
constexpr const char* kKeywords[10] = {"Title",      "Author",  "Description", "Copyright", "Creation Time",
                                       "Software",   "Disclaimer", "Warning",  "Source",    "Comment"};

// Lower case for Latin-1, where capitals lie 32 below their small letters, so 0xC9 becomes 0xE9.
// 0xD7 is the multiplication sign, not a letter.
uint8_t Fold(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<uint8_t>(c + 32);
  return c;
}

// Days from 1899-12-30 to a civil date, and back.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // The year is counted from March, so the leap day falls at its end and shifts no later month.
  y -= m <= 2;
  // The calendar repeats every 400 years, or 146097 days. The adjustment makes the division round
  // down for negative years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Days since 1 March: that day gives 0, and 1 April gives (153 + 2) / 5 = 31.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is this count for 1970-01-01, so taking it off gives days from 1970.
  return era * 146097 + doe - 719468 + 25569;  // 25569: 1899-12-30 to 1970-01-01
}
void CivilFromDays(int64_t z, int32_t& y, int32_t& m, int32_t& d) {
  z = z - 25569 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Leap days are taken out before dividing by 365; otherwise the last days of a long cycle would
  // fall into the next year.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts from March, so 10 and 11 are January and February, which belong to the next calendar
  // year.
  m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int32_t>(yoe + era * 400 + (m <= 2));
}

// Reads year, month and day with two equal separators, then optionally T or a space and a time:
// "2024/3/5T7:08" is 5 March 2024, 07:08:00. Only spaces may follow the time.
std::optional<PngDate> ParseDate(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char sep1 = 0, sep2 = 0;
  int consumed = 0;
  // %n is not counted in the result, so 5 means that all the fields were read; `consumed` is where
  // the date ended.
  if (std::sscanf(text.c_str(), " %d%c%d%c%d%n", &y, &sep1, &mo, &sep2, &d, &consumed) != 5) return std::nullopt;
  if (sep1 != sep2 || (sep1 != '-' && sep1 != '/')) return std::nullopt;
  std::string rest = text.substr(static_cast<size_t>(consumed));
  if (!rest.empty() && (rest[0] == 'T' || rest[0] == ' ')) {
    const std::string time = rest.substr(1);
    int n = 0;
    // The form with seconds is tried first; a time without them then matches the shorter form,
    // with seconds 0.
    if (std::sscanf(time.c_str(), "%d:%d:%d%n", &h, &mi, &s, &n) == 3 ||
        (s = 0, std::sscanf(time.c_str(), "%d:%d%n", &h, &mi, &n) == 2)) {
      rest = time.substr(static_cast<size_t>(n));
    } else {
      return std::nullopt;
    }
  }
  for (const char c : rest)
    if (c != ' ') return std::nullopt;
  if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
    return std::nullopt;
  int32_t cy, cm, cd;
  // The day has no upper check above. Converting there and back shows whether it exists: 31 April
  // returns as 1 May, and 1 differs from 31.
  CivilFromDays(DaysFromCivil(y, mo, d), cy, cm, cd);
  if (cd != d) return std::nullopt;  // 31 April and the like
  return MakeDate({y, mo, d, h, mi, s});
}

}  // namespace

// Makes LF the one line break, so CR LF and a lone CR both become LF. A control character other
// than tab or LF discards the whole text, and the caller gets an empty string. Input beyond 32700
// bytes is cut off first.
std::string CleanText(const std::string& latin1) {
  if (latin1.empty()) return latin1;
  const std::string head = latin1.substr(0, 32700);
  std::string out;
  out.reserve(head.size());
  for (size_t i = 0; i < head.size(); ++i) {
    if (head[i] == '\r') {
      out.push_back('\n');
      if (i + 1 < head.size() && head[i + 1] == '\n') ++i;
    } else {
      out.push_back(head[i]);
    }
  }
  for (const char ch : out) {
    const uint8_t c = static_cast<uint8_t>(ch);
    if (c < 32 && c != 9 && c != 10) return std::string();
  }
  return out;
}

// Tidies the keyword in place and tells the callers what it is: 0 for unusable, a positive id for
// one of the ten standard keywords, -1 for a custom one.
int32_t CleanKeyword(std::string& kw) {
  if (kw.empty()) return 0;
  // PNG allows keywords of at most 79 bytes. The cut comes before the trimming, so leading spaces
  // count towards it.
  kw = kw.substr(0, 79);
  const size_t b = kw.find_first_not_of(' ');
  if (b == std::string::npos) {
    kw.clear();
    return 0;
  }
  kw = kw.substr(b, kw.find_last_not_of(' ') - b + 1);
  // One round roughly halves a run of spaces, so it repeats until none are doubled: 5 become 3,
  // then 2, then 1.
  while (kw.find("  ") != std::string::npos) {
    std::string collapsed;
    for (size_t i = 0; i < kw.size(); ++i) {
      collapsed.push_back(kw[i]);
      if (kw[i] == ' ' && i + 1 < kw.size() && kw[i + 1] == ' ') ++i;
    }
    kw = collapsed;
  }
  for (char& ch : kw) {
    uint8_t c = static_cast<uint8_t>(ch);
    // 160 is Latin-1's no-break space, which PNG does not allow in keywords. Control characters
    // and 127 to 159 make the keyword unusable.
    if (c == 160) ch = ' ', c = ' ';
    if (!((c >= 32 && c <= 126) || c >= 161)) {
      kw.clear();
      return 0;
    }
  }
  return KeywordToID(kw);
}

int32_t KeywordToID(const std::string& kw) {
  for (int32_t n = 0; n < 10; ++n)
    if (EqualNoCase(kw, kKeywords[n])) return 1 << n;
  return -1;
}

// Null for anything but the ten standard ids. WriteTextChunks asks for bits 1 to 512 alone, so it
// always gets a name.
const char* KeywordName(int32_t id) {
  for (int32_t n = 0; n < 10; ++n)
    if (id == (1 << n)) return kKeywords[n];
  return nullptr;
}

// Both strings must be Latin-1: folding works byte by byte and never changes a length, so unequal
// sizes settle it at once.
bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(static_cast<uint8_t>(a[i])) != Fold(static_cast<uint8_t>(b[i]))) return false;
  return true;
}

// A character that does not fit becomes a single '?' and sets `lossy`, if given. The bytes C3 A9
// give 0xE9, while the three bytes of the euro sign give one '?'.
std::string ToLatin1(const std::string& utf8, bool* lossy) {
  std::string out;
  out.reserve(utf8.size());
  if (lossy) *lossy = false;
  for (size_t i = 0; i < utf8.size();) {
    const uint8_t c = static_cast<uint8_t>(utf8[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // Starts out of range, so whatever is not decoded below, a cut-off sequence included, ends as
    // '?'.
    uint32_t code = 0x100;
    if (len == 2 && i + 1 < utf8.size()) code = ((c & 0x1Fu) << 6) | (static_cast<uint8_t>(utf8[i + 1]) & 0x3Fu);
    if (code <= 0xFF) {
      out.push_back(static_cast<char>(code));
    } else {
      out.push_back('?');
      if (lossy) *lossy = true;
    }
    // This may step past the end of a cut-off sequence; the loop condition allows for that.
    i += len;
  }
  return out;
}

std::string FromLatin1(const std::string& latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (const char ch : latin1) {
    const uint8_t c = static_cast<uint8_t>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else {
      // Latin-1 codes equal the first 256 Unicode ones, so two bytes are enough: 0xE9 becomes C3
      // A9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// The serial counts days from 1899-12-30 with the time as its fraction: 1.5 is 1899-12-31
// 12:00:00.
DateParts SplitDate(const PngDate& date) {
  // Rounding down keeps the time positive before the epoch: -0.25 is day -1 at 18:00.
  const double day = std::floor(date.serial);
  int64_t seconds = static_cast<int64_t>(std::nearbyint((date.serial - day) * 86400.0));
  int64_t days = static_cast<int64_t>(day);
  // Rounding to whole seconds can reach 24:00:00, which is midnight of the next day.
  if (seconds >= 86400) ++days, seconds -= 86400;
  DateParts p{};
  CivilFromDays(days, p.year, p.month, p.day);
  p.hour = static_cast<int32_t>(seconds / 3600);
  p.minute = static_cast<int32_t>(seconds / 60 % 60);
  p.second = static_cast<int32_t>(seconds % 60);
  return p;
}

// Does not check the ranges; ParseDate does that before calling.
PngDate MakeDate(const DateParts& p) {
  return PngDate{static_cast<double>(DaysFromCivil(p.year, p.month, p.day)) +
                 (p.hour * 3600.0 + p.minute * 60.0 + p.second) / 86400.0};
}

// Writes the form that ParseDate reads, which the stored time stamp relies on when it is converted
// back.
std::string DateText(const PngDate& date) {
  const DateParts p = SplitDate(date);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute, p.second);
  return buf;
}

// Absent, null and object values have no text form, and the setter then fails. An empty string is
// a valid text.
std::optional<std::string> TextForm(const PngValue& value) {
  struct Visitor {
    std::optional<std::string> operator()(std::monostate) const { return std::nullopt; }
    std::optional<std::string> operator()(PngNull) const { return std::nullopt; }
    std::optional<std::string> operator()(PngObject) const { return std::nullopt; }
    std::optional<std::string> operator()(bool b) const { return std::string(b ? "True" : "False"); }
    std::optional<std::string> operator()(int32_t v) const { return std::to_string(v); }
    std::optional<std::string> operator()(double v) const {
      char buf[40];
      // Fifteen digits hide the binary rounding error, so 0.1 prints as 0.1.
      std::snprintf(buf, sizeof buf, "%.15g", v);
      return std::string(buf);
    }
    std::optional<std::string> operator()(const std::string& s) const { return s; }
    std::optional<std::string> operator()(const PngDate& d) const { return DateText(d); }
  };
  return std::visit(Visitor{}, value);
}

std::optional<int32_t> ToInt32(const PngValue& value) {
  auto fromDouble = [](double v) -> std::optional<int32_t> {
    const double r = std::nearbyint(v);
    // Written as a negated range so that NaN fails too. The cast would be undefined for a value
    // outside it.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return std::nullopt;
    return static_cast<int32_t>(r);
  };
  if (const auto* i = std::get_if<int32_t>(&value)) return *i;
  // True counts as -1, all bits set, not as 1.
  if (const auto* b = std::get_if<bool>(&value)) return *b ? -1 : 0;
  if (const auto* d = std::get_if<double>(&value)) return fromDouble(*d);
  if (const auto* t = std::get_if<PngDate>(&value)) return fromDouble(t->serial);
  if (const auto* s = std::get_if<std::string>(&value)) {
    char* end = nullptr;
    const double v = std::strtod(s->c_str(), &end);
    // Nothing numeric was read, as with an empty string. After a number only spaces may follow:
    // "12 " is 12, "12px" is refused.
    if (end == s->c_str()) return std::nullopt;
    while (*end == ' ') ++end;
    if (*end != 0) return std::nullopt;
    return fromDouble(v);
  }
  return std::nullopt;
}

// Numbers are not taken as dates, although a date is stored as one.
std::optional<PngDate> ToDate(const PngValue& value) {
  if (const auto* d = std::get_if<PngDate>(&value)) return *d;
  if (const auto* s = std::get_if<std::string>(&value)) return ParseDate(*s);
  return std::nullopt;
}

}  // namespace png_text

using namespace png_text;

namespace {
bool IsValidPropertyID(int32_t id) {
  if (id <= 0 || id > 8192) return false;
  // A power of two shares no bit with its predecessor: 8 & 7 is 0, but 12 & 11 is 8.
  return (id & (id - 1)) == 0;
}
// `id` must be a power of two that fits, or the loop finds no match; the callers check it with
// IsValidPropertyID.
int32_t Log2(int32_t id) {
  int32_t n = 0;
  while ((1 << n) != id) ++n;
  return n;
}
}  // namespace

bool cPNGwriter::SetPngProperty(int32_t PropertyID, const PngValue& PropertyValue, const std::string& Caption_Misc) {
  try {
    if (std::holds_alternative<PngObject>(PropertyValue) || std::holds_alternative<PngNull>(PropertyValue) ||
        std::holds_alternative<std::monostate>(PropertyValue) || !IsValidPropertyID(PropertyID))
      return false;
    // Ten standard texts and the time. Custom entries are appended after them, which is why their
    // loops start at 11.
    if (PropertyTexts.empty()) PropertyTexts.assign(11, std::string());
    if (PropertyID <= 512) {
      const auto text = TextForm(PropertyValue);
      if (!text) return false;
      // Characters outside Latin-1 become '?' here, whereas a custom keyword containing one is
      // refused.
      PropertyTexts[Log2(PropertyID)] = CleanText(ToLatin1(*text));
      PropertyFlags |= PropertyID;
      return true;
    }
    switch (PropertyID) {
      case pngCustom: {
        bool lossy = false;
        std::string keyword = ToLatin1(Caption_Misc, &lossy);
        if (lossy) return false;  // a keyword must be Latin-1 throughout
        const int32_t id = CleanKeyword(keyword);
        if (id == 0 || keyword.empty()) return false;
        // A standard keyword given as a custom one goes to its own slot, so "author" sets id 2 and
        // no keyword is stored in both places.
        if (id > 0) return SetPngProperty(id, PropertyValue, std::string());
        const auto text = TextForm(PropertyValue);
        if (!text) return false;
        std::string entry = keyword;
        entry.push_back('\0');
        entry += CleanText(ToLatin1(*text));
        bool replaced = false;
        // An entry with the same keyword, whatever its case, is replaced where it stands and takes
        // the new spelling.
        for (size_t i = 11; i < PropertyTexts.size(); ++i) {
          if (EqualNoCase(PropertyTexts[i].substr(0, PropertyTexts[i].find('\0')), keyword)) {
            PropertyTexts[i] = entry;
            replaced = true;
            break;
          }
        }
        if (!replaced) PropertyTexts.push_back(entry);
        PropertyFlags |= pngCustom;
        return true;
      }
      case pngTimeStamp: {
        const auto date = ToDate(PropertyValue);
        if (!date) return false;
        // Stored in one fixed text form whatever came in; WriteTIME and the getter parse it again.
        PropertyTexts[10] = DateText(*date);
        PropertyFlags |= pngTimeStamp;
        return true;
      }
      case pngBackgroundColor: {
        const auto v = ToInt32(PropertyValue);
        if (!v) return false;
        // Only 24 bits are kept, so -1 becomes 0xFFFFFF, white.
        BackgroundColor = *v & 0xFFFFFF;
        PropertyFlags |= pngBackgroundColor;
        return true;
      }
      case pngFilter: {
        const auto v = ToInt32(PropertyValue);
        if (!v) return false;
        // Stored unchecked; BeginRows treats values outside 0 to 6 as 0. It reads the setting
        // before rows are filtered, so a later change does not affect them.
        FilterSetting = *v;
        PropertyFlags |= pngFilter;
        return true;
      }
      default:
        return false;
    }
  } catch (const std::exception&) {
    return false;
  }
}

bool cPNGwriter::RemovePngProperty(int32_t PropertyID, const std::string& Caption_Misc) {
  if (!IsValidPropertyID(PropertyID) || (PropertyFlags & PropertyID) == 0) return false;
  if (PropertyID == pngCustom) {
    bool lossy = false;
    std::string keyword = ToLatin1(Caption_Misc, &lossy);
    if (lossy) return false;
    const int32_t id = CleanKeyword(keyword);
    if (id == 0 || keyword.empty()) return false;
    if (id > 0) return RemovePngProperty(id, std::string());
    for (size_t i = 11; i < PropertyTexts.size(); ++i) {
      if (PropertyTexts[i].substr(0, PropertyTexts[i].find('\0')) != keyword) continue;
      // The last entry fills the gap, so the order of custom entries can change.
      if (i + 1 != PropertyTexts.size()) PropertyTexts[i] = PropertyTexts.back();
      PropertyTexts.pop_back();
      // The flag goes with the last custom entry, when just the eleven fixed slots remain.
      if (PropertyTexts.size() <= 11) PropertyFlags &= ~pngCustom;
      return true;
    }
    return false;
  }
  if (PropertyID == pngBackgroundColor) {
    PropertyFlags &= ~pngBackgroundColor;
    return true;
  }
  if (PropertyID == pngFilter) {
    // The getter returns this value without looking at the flag, so it has to be reset as well.
    FilterSetting = 0;
    PropertyFlags &= ~pngFilter;
    return true;
  }
  // Emptied rather than erased, because erasing would shift the slots behind it.
  PropertyTexts[PropertyID == pngTimeStamp ? 10 : Log2(PropertyID)].clear();
  PropertyFlags &= ~PropertyID;
  return true;
}

// An unset property has a default of its own kind: an empty string, date 0, -1 for the background,
// or the current filter setting. An invalid id gives the absent value.
PngValue cPNGwriter::GetPngProperty(int32_t PropertyID, const std::string& Caption_Misc) const {
  if (!IsValidPropertyID(PropertyID)) return std::monostate{};
  const bool set = (PropertyFlags & PropertyID) != 0;
  if (PropertyID <= 512) return set ? FromLatin1(PropertyTexts[Log2(PropertyID)]) : std::string();
  switch (PropertyID) {
    case pngCustom: {
      if (!set) return std::string();
      bool lossy = false;
      std::string keyword = ToLatin1(Caption_Misc, &lossy);
      if (lossy) return std::string();
      const int32_t id = CleanKeyword(keyword);
      if (id == 0 || keyword.empty()) return std::string();
      if (id > 0) return GetPngProperty(id, std::string());
      for (size_t i = 11; i < PropertyTexts.size(); ++i) {
        const size_t nul = PropertyTexts[i].find('\0');
        if (EqualNoCase(PropertyTexts[i].substr(0, nul), keyword)) return FromLatin1(PropertyTexts[i].substr(nul + 1));
      }
      return std::string();
    }
    case pngTimeStamp: {
      if (!set) return PngDate{0};
      const auto d = ToDate(PropertyTexts[10]);
      return d ? PngValue(*d) : PngValue(PngDate{0});
    }
    case pngBackgroundColor:
      // -1 cannot be a stored colour, since the setter keeps 24 bits.
      return set ? BackgroundColor : -1;
    default:
      return FilterSetting;
  }
}

}  // namespace codecs
