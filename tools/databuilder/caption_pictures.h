#pragma once
// Caption pictures of the four picture languages (the rows of "LangPics.mdb"), rendered
// from data/langpics: one picture per English phrase, found by the phrase in lower case.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "databuilder/caption_boxes.h"
#include "databuilder/translation_table.h"

namespace databuilder::content {

inline constexpr const char* kPictureLanguageCodes[4] = {"CS", "JP", "CT", "KO"};

// One picture name of the common order: the English phrase `phrase` in lower case,
// followed by " invert" for the light variant shown on dark labels.
struct CaptionName {
  std::string name;
  int phrase = 0;
  bool invert = false;
};

// The common order of the names (entry 0 is position 1). Some parts of the program take a
// caption picture by its position, so the phrases of those positions are pinned; the
// other names follow in alphabetical order. Errors go to `errors`.
std::vector<CaptionName> CaptionNameOrder(const PhraseMap& english, std::vector<std::string>& errors);

// Position (from 1) -> phrase of the pictures that are taken by position.
struct PinnedCaption {
  int position;
  int phrase;
};
extern const PinnedCaption kPinnedCaptions[15];

struct CaptionRow {
  std::string name;  // code + picture name + ".jpg", e.g. "KOcancel.jpg"
  QByteArray png;    // the picture (PNG bytes, transparent background)
};

struct CaptionPictures {
  std::vector<CaptionRow> rows;  // all four languages, each in the common order
  std::vector<std::string> errors;
};

// Reads data/translations/00-english.txt and data/langpics/K-*.txt (K = 0..3) and renders
// every picture. Needs a QGuiApplication and a font with the four scripts.
CaptionPictures BuildCaptionPictures(const std::filesystem::path& dataSrc);

// One caption on a clear background, as high as its box and no wider than it: light text
// when the box is on a dark ground, dark otherwise. The text is drawn at kCaptionPixels,
// smaller when it is too wide, and not below kSmallestCaptionPixels (then an error).
// `large` is for the placeholder of empty template pictures, which is scaled up (the box
// is not used).
inline constexpr int kCaptionPixels = 12, kSmallestCaptionPixels = 11;
QImage RenderCaption(const QString& text, const CaptionBox& box, bool large, std::string& error);

}  // namespace databuilder::content

namespace databuilder::content {
// Renders the caption pictures and writes `programFolder`/ShapeData/LangPics.mdb.
bool BuildLangPicsDatabase(const std::filesystem::path& dataSrc, const std::filesystem::path& programFolder,
                           std::string& error);
}  // namespace databuilder::content
