#pragma once
// The language flags, drawn by code: 24 text languages (52 x 34, by language number) and
// the four picture languages, with the pictures of those languages' own names.
#include <QImage>

namespace databuilder::content {

inline constexpr int kFlagWidth = 52;
inline constexpr int kFlagHeight = 34;

// Flag of text language `language` (0 English ... 23 Czech); a null image outside 0..23.
QImage DrawLanguageFlag(int language);
// Flag of picture language k (0 Chinese Simplified, 1 Japanese, 2 Chinese Traditional, 3 Korean).
QImage DrawPictureLanguageFlag(int k);
// The name of picture language k in its own script, light text on a clear background.
QImage DrawPictureLanguageName(int k);

}  // namespace databuilder::content
