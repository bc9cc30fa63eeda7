#pragma once
// PNG properties: the identifiers, the row-filter values, the value type that crosses the
// property interface and the text and keyword rules every stored text passes.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace codecs {

enum PngPropertyID : int32_t {
  pngTitle = 1,
  pngAuthor = 2,
  pngDescription = 4,
  pngCopyright = 8,
  pngCreationTime = 16,
  pngSoftware = 32,
  pngDisclaimer = 64,
  pngWarning = 128,
  pngSource = 256,
  pngComment = 512,
  pngCustom = 1024,
  pngTimeStamp = 2048,
  pngBackgroundColor = 4096,
  pngFilter = 8192,
};

enum PngFilterType : int32_t {
  pngFilterDefault = 0,
  pngFilterNone = 1,
  pngFilterSub = 2,
  pngFilterUp = 3,
  pngFilterAverage = 4,
  pngFilterPaeth = 5,
  pngFilterAdaptive = 6,
};

// A date-time as a day count from 30 December 1899, midnight, with the time of day as the
// fraction: 0 is that midnight.
struct PngDate {
  double serial = 0;
  bool operator==(const PngDate&) const = default;
};
struct PngNull {
  bool operator==(const PngNull&) const = default;
};
struct PngObject {
  bool operator==(const PngObject&) const = default;
};

// A value of any type; monostate is "no value at all". Texts are UTF-8.
using PngValue = std::variant<std::monostate, PngNull, PngObject, bool, int32_t, double, std::string, PngDate>;

namespace png_text {

// Text and keyword rules over Latin-1 text (one byte a character).
std::string CleanText(const std::string& latin1);
// Cleans in place; 0 refused, -1 custom, else the predefined PngPropertyID.
int32_t CleanKeyword(std::string& latin1);
int32_t KeywordToID(const std::string& latin1);
const char* KeywordName(int32_t id);  // "Title" .. "Comment"; null for other IDs
bool EqualNoCase(const std::string& a, const std::string& b);

// UTF-8 to Latin-1; characters beyond Latin-1 become '?', and `lossy` tells there was one.
std::string ToLatin1(const std::string& utf8, bool* lossy = nullptr);
std::string FromLatin1(const std::string& latin1);

// The text form of a value (no value for monostate, Null and objects).
std::optional<std::string> TextForm(const PngValue& value);
// The value as a 32-bit integer, rounding halves to even.
std::optional<int32_t> ToInt32(const PngValue& value);
// A date-time value, or a text that reads as one ("yyyy-mm-dd[ hh:mm[:ss]]", with - or /).
std::optional<PngDate> ToDate(const PngValue& value);
std::string DateText(const PngDate& date);  // "yyyy-mm-dd hh:mm:ss"
struct DateParts {
  int32_t year, month, day, hour, minute, second;
};
DateParts SplitDate(const PngDate& date);
PngDate MakeDate(const DateParts& parts);

}  // namespace png_text
}  // namespace codecs
