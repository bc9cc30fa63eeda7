#pragma once
// Finding a caption picture of a picture language by its name. LangPicNames(0..110) holds
// the English names of the current language's pictures ("Blank" marks an empty entry, entry
// 0 reads "pic names"); the main window's imgLangML(j) shows the picture of entry j. Names
// are compared without their blanks at both ends: the main window compares them exactly,
// the dialogs compare the entry in lower case with their lower-case key.
#include <QString>
#include <array>

#include "common/program_state.h"

namespace common {

inline constexpr const char* kBlankPicName = "Blank";
inline constexpr const char* kPicNamesHeader = "pic names";

struct LangPicLookup {
  int index = -1;         // the entry that matched, or -1
  bool hitBlank = false;  // the walk stopped at a "Blank" entry before any match
};

enum class LangPicCompare {
  Exact,      // the trimmed entry equals the name, letter case included
  LowerCase,  // the trimmed entry in lower case equals the name
};

// Walks entries `first` .. 110 for `name`. With stopAtBlank the walk ends at the first
// "Blank" entry; otherwise "Blank" entries are passed over.
LangPicLookup FindLangPic(const std::array<QString, kLangPicNames>& names, const QString& name, bool stopAtBlank,
                          LangPicCompare compare, int first = 1);

// The name a control's picture has: the English phrase (language 0 of TextTable) of its
// phrase number, trimmed, in lower case.
QString EnglishPicName(int phrase);

// The picture of a caption label named `name`. A label on a dark ground takes the light
// variant, named with " invert", where the language has one; otherwise, and on a light
// ground, the picture of the name itself (which is drawn light when only dark labels show
// it). The walk is FindLangPic's.
inline constexpr const char* kInvertSuffix = " invert";
LangPicLookup FindLabelPic(const std::array<QString, kLangPicNames>& names, const QString& name, bool darkGround,
                           bool stopAtBlank, LangPicCompare compare, int first = 1);

}  // namespace common
