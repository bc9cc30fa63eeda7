// Caption pictures of the picture languages: the names the program looks up, the
// positions other dialogs take pictures from, and pictures that really show text.
#include <gtest/gtest.h>

#include <QImage>
#include <set>

#include "databuilder/caption_pictures.h"

namespace {
namespace fs = std::filesystem;
using namespace databuilder::content;

// Takes the first translation source as English and reads it once for all tests; with no sources
// the map is empty.
const PhraseMap& English() {
  static const PhraseMap english = [] {
    std::vector<std::string> errors;
    const auto sources = ReadTranslationSources(fs::path(QM_DATA_SRC) / "translations");
    return sources.languages.empty() ? PhraseMap{} : sources.languages.front().phrases;
  }();
  return english;
}

TEST(CaptionOrder, PinnedPositionsHoldTheirPhrase) {
  std::vector<std::string> errors;
  const auto order = CaptionNameOrder(English(), errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  // Guards the indexing below: position 106 is order[105], so a shorter list must stop the test
  // here.
  ASSERT_GE(order.size(), 106u);
  ASSERT_LE(order.size(), 110u);
  // Message box buttons and the colour hints by position (from 1).
  EXPECT_EQ(order[10 - 1].name, "cancel");
  EXPECT_EQ(order[58 - 1].name, "no");
  EXPECT_EQ(order[61 - 1].name, "ok");
  EXPECT_EQ(order[106 - 1].name, "yes");
  EXPECT_EQ(order[86 - 1].name, "save");
  EXPECT_EQ(order[56 - 1].name, "shapes");
  for (const auto& pin : kPinnedCaptions) {
    EXPECT_EQ(order[pin.position - 1].phrase, pin.phrase);
    // Plain and inverted captions can share a phrase, so a matching phrase alone doesn't show that
    // the pinned position holds the plain one.
    EXPECT_FALSE(order[pin.position - 1].invert);
  }
}

TEST(CaptionOrder, EveryNameTheWindowLooksUpIsThereOnce) {
  std::vector<std::string> errors;
  const auto order = CaptionNameOrder(English(), errors);
  std::set<std::string> names;
  for (const auto& c : order) {
    // insert reports false in `second` when the name is already there, which exposes duplicates.
    EXPECT_TRUE(names.insert(c.name).second) << c.name;
    EXPECT_LE(c.name.size(), 30u) << c.name;
  }
  // These names must be present; the order may hold others besides them.
  for (const char* name :
       {"group", "deselect", "delete", "copy", "paste", "move to front", "move to back", "move up",
        "move back", "cancel", "click to select", "background invert", "region 2 invert",
        "region 1 invert", "picture invert", "text color invert", "text invert", "sepia invert",
        "saturation invert", "hue invert", "template picture", "click to edit", "zoom", "close",
        "more colors", "resize", "maximum", "landscape", "brightness and contrast"})
    EXPECT_TRUE(names.count(name)) << name;
}

TEST(CaptionOrder, TooFewPicturesForThePinnedPositionsIsAnError) {
  std::vector<std::string> errors;
  // Two phrases can't reach the pinned positions. The returned order is ignored because only the
  // reported error matters.
  CaptionNameOrder(PhraseMap{{9, "Cancel"}, {1, "No text"}}, errors);
  EXPECT_FALSE(errors.empty());
}

TEST(CaptionPictures, FourLanguagesRenderedInTheCommonOrder) {
  const CaptionPictures pictures = BuildCaptionPictures(QM_DATA_SRC);
  ASSERT_TRUE(pictures.errors.empty()) << pictures.errors.front();
  std::vector<std::string> errors;
  const auto order = CaptionNameOrder(English(), errors);
  // Rows lie in four language blocks, each in the common order: with 106 names, caption 9 of
  // language 1 is row 1 * 106 + 9 = 115.
  ASSERT_EQ(pictures.rows.size(), 4 * order.size());
  for (std::size_t k = 0; k < 4; ++k) {
    for (std::size_t i = 0; i < order.size(); ++i) {
      const CaptionRow& row = pictures.rows[k * order.size() + i];
      ASSERT_EQ(row.name, std::string(kPictureLanguageCodes[k]) + order[i].name + ".jpg");
      QImage image;
      // No format is passed, so Qt detects it from the bytes and the .jpg ending in the name plays
      // no part.
      ASSERT_TRUE(image.loadFromData(row.png)) << row.name;
      // As high as its room and no wider; the placeholder is drawn large.
      const CaptionBox* box = FindCaptionBox(order[i].phrase, order[i].invert);
      // This is the one caption allowed to have no box; any other without one stops the test
      // before `box` is used.
      const bool placeholder = order[i].name == "click to select";
      ASSERT_TRUE(box || placeholder) << row.name;
      if (box) {
        EXPECT_EQ(image.height(), box->height) << row.name;
        EXPECT_LE(image.width(), box->width) << row.name;
      } else {
        EXPECT_EQ(image.height(), 56) << row.name;
      }
      const bool light = box && box->light;
      // Reads as "inverted implies light": an inverted caption needs a light box, while a plain
      // one may have either.
      EXPECT_TRUE(!order[i].invert || light) << row.name;
      // Ink: opaque pixels of the text colour, light for a dark ground, else dark.
      int ink = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QColor c = image.pixelColor(x, y);
          // Fainter pixels at the smoothed edges of letters are left out, so both the count and
          // the colour check rest on nearly solid ones.
          if (c.alpha() > 200) {
            ++ink;
            EXPECT_EQ(c.lightness() > 128, light) << row.name;
          }
        }
      // Catches a picture of the right size in which no text was drawn.
      EXPECT_GT(ink, 10) << row.name;
    }
  }
}

TEST(CaptionPictures, ATextTooWideForItsRoomIsDrawnSmallerThenRefused) {
  std::string error;
  const QString text = QString::fromUtf8("\u30c6\u30f3\u30d7\u30ec\u30fc\u30c8");  // six kana
  // The first rendering, in a 100 by 16 box, gives the natural width from which the tighter box
  // below is derived, so the test doesn't depend on exact font metrics.
  const QImage normal = RenderCaption(text, CaptionBox{0, false, 100, 16, true}, false, error);
  ASSERT_FALSE(normal.isNull()) << error;
  EXPECT_EQ(normal.height(), 16);
  // Six pixels less than the natural width forces a smaller drawing that must still succeed.
  const QImage smaller = RenderCaption(text, CaptionBox{0, false, normal.width() - 6, 16, true}, false, error);
  ASSERT_FALSE(smaller.isNull()) << error;
  EXPECT_LE(smaller.width(), normal.width() - 6);
  // Six kana in 40 pixels leave under 7 pixels each, too little, so the result is a null image and
  // an error naming the room.
  const QImage refused = RenderCaption(text, CaptionBox{0, false, 40, 16, true}, false, error);
  EXPECT_TRUE(refused.isNull());
  EXPECT_NE(error.find("40 px room"), std::string::npos) << error;
}

TEST(CaptionPictures, MissingGlyphIsReported) {
  std::string error;
  // Uses characters that the caption fonts are expected to lack. The box is 200 pixels wide, and
  // the error text is checked so that a refusal for width can't pass as a missing glyph.
  const QImage image = RenderCaption(QString::fromUcs4(U"\U0001D400 \U000E0001"), CaptionBox{0, false, 200, 18, false}, false, error);
  EXPECT_TRUE(image.isNull());
  EXPECT_NE(error.find("no glyph"), std::string::npos);
}

}  // namespace
