/*
 * Searches the caption picture names front to back and returns the first match. FindLabelPic puts
 * a preferred light variant in front of the plain search, both through FindLangPic.
 */
#include "common/lang_pic_names.h"

namespace common {

LangPicLookup FindLangPic(const std::array<QString, kLangPicNames>& names, const QString& name, bool stopAtBlank,
                          LangPicCompare compare, int first) {
  LangPicLookup result;
  const QString wanted = name.trimmed();
  for (int j = std::max(0, first); j < kLangPicNames; ++j) {
    const QString entry = names[static_cast<size_t>(j)].trimmed();
    if (entry == QLatin1String(kBlankPicName)) {
      if (stopAtBlank) {
        result.hitBlank = true;
        return result;
      }
      continue;
    }
    // An empty name matches nothing. LowerCase lowers only the entry, so a name passed with
    // capitals cannot match.
    if (!wanted.isEmpty() && (compare == LangPicCompare::Exact ? entry : entry.toLower()) == wanted) {
      result.index = j;
      return result;
    }
  }
  return result;
}

LangPicLookup FindLabelPic(const std::array<QString, kLangPicNames>& names, const QString& name, bool darkGround,
                           bool stopAtBlank, LangPicCompare compare, int first) {
  if (darkGround) {
    // A miss here, even one that stopped at a blank entry, is dropped, and the plain name is
    // searched from `first` again.
    const LangPicLookup light = FindLangPic(names, name + kInvertSuffix, stopAtBlank, compare, first);
    if (light.index >= 0) return light;
  }
  return FindLangPic(names, name, stopAtBlank, compare, first);
}

QString EnglishPicName(int phrase) {
  if (phrase < 0 || phrase >= kPhrasesPerLanguage) return {};
  return Program().TextTable[static_cast<size_t>(phrase)].trimmed().toLower();
}

}  // namespace common
