/*
 * Turns the phrase files into caption pictures and stores them in one image database. The English
 * phrases give the names and, through CaptionNameOrder, one order shared by the four languages;
 * the langpics files give the texts; the caption boxes give room and colour. BuildCaptionPictures
 * checks its input completely before it draws, then calls RenderCaption for one name after
 * another. Errors are gathered in a list, so one run tells many of them, and BuildLangPicsDatabase
 * writes nothing unless that list is empty.
 */
#include "databuilder/caption_pictures.h"

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace databuilder::content {
namespace fs = std::filesystem;

// Message box texts, button captions and colour hints are taken by position.
const PinnedCaption kPinnedCaptions[15] = {
    {1, 1},   {10, 9},  {17, 18}, {23, 88}, {46, 90}, {52, 89}, {56, 49}, {57, 95},
    {58, 50}, {60, 92}, {61, 52}, {84, 72}, {86, 71}, {87, 73}, {106, 86},
};

namespace {

constexpr int kMaxPictures = 110;
constexpr int kPlaceholderPhrase = 11;  // drawn large, into the empty template pictures

std::string Lower(std::string s) {
  // tolower is undefined for negative values, so bytes above 127 must pass through unsigned char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// `ok` tells only whether the file could be opened; an empty file gives an empty text and true.
std::string ReadText(const fs::path& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The family is looked up once, on the first call, and kept for the whole run. If none of the
// preferred ones is installed, the first name is used anyway and RenderCaption's glyph check
// reports what the substitute lacks.
QFont CaptionFont(int pixelSize) {
  // The first installed family with Chinese, Japanese and Korean glyphs.
  static const QString family = [] {
    const QStringList preferred = {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Droid Sans Fallback",
                                   "WenQuanYi Zen Hei"};
    const QStringList installed = QFontDatabase::families();
    for (const QString& f : preferred)
      if (installed.contains(f)) return f;
    return QString("WenQuanYi Micro Hei");
  }();
  QFont font(family);
  font.setPixelSize(pixelSize);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

}  // namespace

std::vector<CaptionName> CaptionNameOrder(const PhraseMap& english, std::vector<std::string>& errors) {
  std::vector<CaptionName> names;
  for (const auto& [n, text] : english) names.push_back({Lower(text), n, false});
  for (const CaptionBox& box : CaptionBoxes())
    if (box.invert && english.count(box.phrase))
      names.push_back({Lower(english.at(box.phrase)) + " invert", box.phrase, true});
  // Lower case can make two phrases equal: "Cancel" and "cancel" would both claim the name
  // "cancel".
  std::set<std::string> seen;
  for (const auto& c : names)
    if (!seen.insert(c.name).second) errors.push_back("caption picture name \"" + c.name + "\" is not unique");

  const int count = static_cast<int>(names.size());
  if (count > kMaxPictures) errors.push_back("more than 110 caption pictures per language");
  std::vector<CaptionName> order(static_cast<std::size_t>(count));
  std::vector<bool> taken(static_cast<std::size_t>(count), false);
  std::set<int> pinnedPhrases;
  for (const auto& pin : kPinnedCaptions) {
    // Without this check the pin would index past the end of `order`. The loop goes on, so that
    // further bad pins are told in the same run.
    if (pin.position > count) {
      errors.push_back("caption position " + std::to_string(pin.position) + " lies beyond the " +
                       std::to_string(count) + " pictures");
      continue;
    }
    // A pin means the plain picture; the invert picture of the same phrase is placed by the
    // alphabet.
    const auto it = std::find_if(names.begin(), names.end(),
                                 [&](const CaptionName& c) { return c.phrase == pin.phrase && !c.invert; });
    if (it == names.end()) {
      errors.push_back("phrase " + std::to_string(pin.phrase) + " has no English text for its caption picture");
      continue;
    }
    order[static_cast<std::size_t>(pin.position - 1)] = *it;
    taken[static_cast<std::size_t>(pin.position - 1)] = true;
    pinnedPhrases.insert(pin.phrase);
  }
  // Every placed pin uses up one slot and one name, so the names left here are as many as the free
  // slots and no entry of `order` stays blank.
  std::vector<CaptionName> rest;
  for (const auto& c : names)
    if (c.invert || !pinnedPhrases.count(c.phrase)) rest.push_back(c);
  std::sort(rest.begin(), rest.end(), [](const CaptionName& a, const CaptionName& b) { return a.name < b.name; });
  std::size_t next = 0;
  // Sorted names flow around the pins: with positions 1, 10 and 17 pinned, the first eight names
  // take 2 to 9 and the next six take 11 to 16.
  for (std::size_t i = 0; i < order.size() && next < rest.size(); ++i)
    if (!taken[i]) order[i] = rest[next++];
  return order;
}

QImage RenderCaption(const QString& text, const CaptionBox& box, bool large, std::string& error) {
  QFont font = CaptionFont(large ? 44 : 12);
  // Checked by whole code points, since a character outside the basic plane is two units in a
  // QString.
  for (const uint ch : text.toUcs4())
    if (ch != ' ' && !QFontMetrics(font).inFontUcs4(ch)) {
      error = "the font " + font.family().toStdString() + " has no glyph for U+" +
              QString::number(ch, 16).toUpper().toStdString() + " in \"" + text.toStdString() + "\"";
      return {};
    }
  const int pad = large ? 6 : 1;
  int width = 0, height = 56;
  if (large) {
    width = QFontMetrics(font).horizontalAdvance(text) + 2 * pad;
  } else {
    // The picture is as high as its room, the text centred in it; a text too wide for the
    // room is drawn smaller, down to the smallest size that still reads.
    height = box.height;
    // One pixel less than the room at most: a box 12 high starts at 11 px, one 13 or higher at 12
    // px.
    int size = std::min(kCaptionPixels, height - 1);
    for (;; --size) {
      font.setPixelSize(size);
      width = QFontMetrics(font).horizontalAdvance(text) + 2 * pad;
      // The width is tested before the lower limit, so the smallest size still gets its try.
      // Padding counts: a room of 53 px holds 51 px of text.
      if (width <= box.width) break;
      if (size <= kSmallestCaptionPixels) {
        error = "\"" + text.toStdString() + "\" is " + std::to_string(width - box.width) + " px wider than its " +
                std::to_string(box.width) + " px room even at " + std::to_string(size) + " px";
        return {};
      }
    }
  }
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(font);
  p.setPen(!large && box.light ? QColor(255, 255, 255) : QColor(16, 16, 16));
  p.drawText(QRect(pad, 0, width - 2 * pad, height), Qt::AlignCenter, text);
  p.end();
  return image;
}

CaptionPictures BuildCaptionPictures(const fs::path& dataSrc) {
  CaptionPictures result;
  bool ok = false;
  const std::string englishText = ReadText(dataSrc / "translations" / "00-english.txt", ok);
  if (!ok) {
    result.errors.push_back("translations/00-english.txt cannot be read");
    return result;
  }
  const PhraseMap english = ParsePhraseFile(englishText, "translations/00-english.txt", result.errors);
  const std::vector<CaptionName> order = CaptionNameOrder(english, result.errors);

  std::vector<PhraseMap> languages(4);
  std::vector<bool> found(4, false);
  // The leading digit is the picture language and the index into kPictureLanguageCodes; files with
  // other names are passed over.
  static const std::regex kName(R"(([0-3])-[a-z-]+\.txt)");
  std::error_code ec;
  // With `ec` a missing folder gives an empty loop instead of an exception, and the check after
  // the loop then reports all four languages as absent.
  for (const auto& entry : fs::directory_iterator(dataSrc / "langpics", ec)) {
    std::smatch m;
    const std::string name = entry.path().filename().string();
    if (!std::regex_match(name, m, kName)) continue;
    const int k = std::stoi(m[1].str());
    if (found[k]) {
      result.errors.push_back("langpics/" + name + ": picture language " + m[1].str() + " has two files");
      continue;
    }
    found[k] = true;
    const std::string text = ReadText(entry.path(), ok);
    languages[k] = ParsePhraseFile(text, "langpics/" + name, result.errors);
    for (const auto& [n, t] : english)
      if (!languages[k].count(n))
        result.errors.push_back("langpics/" + name + ": phrase " + std::to_string(n) + " (" + t + ") has no caption");
    for (const auto& [n, t] : languages[k])
      if (!english.count(n))
        result.errors.push_back("langpics/" + name + ": phrase " + std::to_string(n) + " has no English meaning");
  }
  for (int k = 0; k < 4; ++k)
    if (!found[k]) result.errors.push_back("langpics: no file for picture language " + std::to_string(k));
  // Drawing relies on this stop: past it every language has every English phrase, so the at()
  // calls below cannot throw.
  if (!result.errors.empty()) return result;

  for (int k = 0; k < 4; ++k) {
    for (const CaptionName& c : order) {
      std::string error;
      const QString text = QString::fromStdString(languages[k].at(c.phrase));
      const CaptionBox* box = FindCaptionBox(c.phrase, c.invert);
      // The placeholder phrase has no entry in the box table and needs none, because large
      // captions ignore the box.
      if (!box && c.phrase != kPlaceholderPhrase) {
        result.errors.push_back("caption picture \"" + c.name + "\" has no room in the window (caption_boxes.cpp)");
        return result;
      }
      const QImage image = RenderCaption(text, box ? *box : CaptionBox{}, c.phrase == kPlaceholderPhrase, error);
      if (image.isNull()) {  // every caption that does not fit is told, not only the first
        result.errors.push_back("langpics/" + std::to_string(k) + ": phrase " + std::to_string(c.phrase) + ": " + error);
        continue;
      }
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      image.save(&buffer, "PNG");
      // Rows run language by language: with 106 names, position 10 of language 1 is row index 106
      // + 9 = 115.
      result.rows.push_back({std::string(kPictureLanguageCodes[k]) + c.name + ".jpg", png});
    }
  }
  // A caption that was skipped would shift the position of all that follow it, so a partial set is
  // dropped.
  if (!result.errors.empty()) result.rows.clear();
  return result;
}

}  // namespace databuilder::content

#include "databuilder/jet_writer.h"

namespace databuilder::content {

bool BuildLangPicsDatabase(const std::filesystem::path& dataSrc, const std::filesystem::path& programFolder,
                           std::string& error) {
  const CaptionPictures pictures = BuildCaptionPictures(dataSrc);
  if (!pictures.errors.empty()) {
    // All errors go into the one string, a line for each.
    error = "caption pictures:";
    for (const auto& e : pictures.errors) error += "\n  " + e;
    return false;
  }
  std::vector<jet::ImageRow> rows;
  for (const CaptionRow& row : pictures.rows)
    rows.push_back({QString::fromStdString(row.name).toStdU16String(),
                    std::vector<uint8_t>(row.png.begin(), row.png.end())});
  std::filesystem::create_directories(programFolder / "ShapeData");
  return jet::WriteImageDatabase(programFolder / "ShapeData" / "LangPics.mdb", rows, error);
}

}  // namespace databuilder::content
