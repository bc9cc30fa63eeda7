// The flags, help pages, icons and pointers the builder draws into Resources/.
#include <gtest/gtest.h>

#include <QImage>
#include <set>

#include "databuilder/flags.h"
#include "databuilder/program_resources.h"
#include "support/test_env.h"

namespace {
namespace fs = std::filesystem;
using namespace databuilder::content;

// Checks the drawing functions one by one and then the folder that BuildProgramResources writes
// with them. Flags are compared through Bytes, which turns an image into a key for a set, and are
// sampled at single pixels for their colours. Help pages go from source text through ReadHelpPages
// to DrawHelpPage, which returns a null image and an error text when it fails. The last tests run
// the whole build in temporary folders, once from the shipped sources and once with a help page
// removed.
QByteArray Bytes(const QImage& image) {
  // One common format makes equal pictures give equal bytes. At four bytes a pixel the rows need
  // no padding, so no stray bytes get into the comparison.
  const QImage i = image.convertToFormat(QImage::Format_ARGB32);
  return QByteArray(reinterpret_cast<const char*>(i.constBits()), static_cast<qsizetype>(i.sizeInBytes()));
}

TEST(Flags, EveryLanguageHasItsOwnFlagOfTheListSize) {
  // Shared by both loops, so the four picture-language flags must differ from the 24 language
  // flags as well as from each other.
  std::set<QByteArray> seen;
  for (int n = 0; n < 24; ++n) {
    const QImage flag = DrawLanguageFlag(n);
    ASSERT_EQ(flag.size(), QSize(52, 34)) << n;
    EXPECT_TRUE(seen.insert(Bytes(flag)).second) << "flag " << n << " repeats another";
  }
  for (int k = 0; k < 4; ++k) {
    ASSERT_EQ(DrawPictureLanguageFlag(k).size(), QSize(52, 34)) << k;
    EXPECT_TRUE(seen.insert(Bytes(DrawPictureLanguageFlag(k))).second) << k;
    EXPECT_GT(DrawPictureLanguageName(k).width(), 20) << k;
  }
  // The first number past each range gives a null image.
  EXPECT_TRUE(DrawLanguageFlag(24).isNull());
  EXPECT_TRUE(DrawPictureLanguageFlag(4).isNull());
}

TEST(Flags, ColoursSitWhereTheFlagHasThem) {
  // France: blue, white, red from the hoist; Poland: white over red; Japan: red disc.
  const QImage fr = DrawLanguageFlag(1);
  // The flag is 52 pixels wide, so each stripe takes about 17, and columns 8, 26 and 44 fall near
  // the stripes' middles, clear of the edges.
  EXPECT_EQ(fr.pixelColor(8, 17), QColor(0, 35, 149));
  EXPECT_EQ(fr.pixelColor(26, 17), QColor(Qt::white));
  EXPECT_EQ(fr.pixelColor(44, 17), QColor(237, 41, 57));
  const QImage pl = DrawLanguageFlag(14);
  EXPECT_EQ(pl.pixelColor(26, 8), QColor(Qt::white));
  EXPECT_EQ(pl.pixelColor(26, 26), QColor(220, 20, 60));
  EXPECT_EQ(DrawPictureLanguageFlag(1).pixelColor(26, 17), QColor(188, 0, 45));
}

TEST(HelpPages, ShippedTextsFitTheirPages) {
  std::vector<std::string> errors;
  const auto pages = ReadHelpPages(fs::path(QM_DATA_SRC) / "help", errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  ASSERT_EQ(pages.size(), 28u);
  // A set drops repeats, so two pages with the same title would leave fewer than 28.
  std::set<QString> titles;
  for (int n = 0; n < kHelpPages; ++n) {
    EXPECT_GE(pages[n].paragraphs.size(), 5u) << n;
    titles.insert(pages[n].title);
    std::string error;
    const QImage page = DrawHelpPage(n, pages[n], error);
    ASSERT_FALSE(page.isNull()) << error;
    EXPECT_EQ(page.size(), QSize(kHelpWidth, kHelpHeight));
  }
  EXPECT_EQ(titles.size(), 28u) << "every language has its own page";
}

TEST(HelpPages, TextThatDoesNotFitIsAnError) {
  // Sixty paragraphs overfill the page, which must be refused and not cut short.
  HelpPage page{"Title", std::vector<QString>(60, QString("A paragraph much too long to fit many times over."))};
  std::string error;
  EXPECT_TRUE(DrawHelpPage(0, page, error).isNull());
  EXPECT_NE(error.find("does not fit"), std::string::npos);
}

TEST(ProgramResources, BuiltIntoTheProgramFolder) {
  const fs::path program = qmtest::MakeTempDir("resources");
  std::string error;
  ASSERT_TRUE(BuildProgramResources(QM_DATA_SRC, program, error)) << error;
  const fs::path r = program / "Resources";
  // A missing or unreadable file loads as a null image of size 0 x 0, so the size check covers
  // existence too.
  for (int n = 0; n < 24; ++n) EXPECT_EQ(QImage(QString::fromStdString((r / "Flags" / ("Flag " + std::to_string(n) + ".png")).string())).size(), QSize(52, 34));
  for (const char* code : {"CS", "JP", "CT", "KO"}) {
    EXPECT_TRUE(fs::exists(r / "Flags" / (std::string("Flag ") + code + ".png")));
    EXPECT_TRUE(fs::exists(r / "Flags" / (std::string("Name ") + code + ".png")));
  }
  for (int n = 0; n < 28; ++n) EXPECT_TRUE(fs::exists(r / "Help" / ("Page " + std::to_string(n) + ".png"))) << n;
  for (const char* icon : {"Warning", "Information", "Error", "Question"})
    EXPECT_EQ(QImage(QString::fromStdString((r / "Icons" / (std::string(icon) + ".png")).string())).size(), QSize(64, 64)) << icon;
  EXPECT_EQ(QImage(QString::fromStdString((r / "Icons" / "Eyedropper.png").string())).size(), QSize(32, 32));
  EXPECT_EQ(QImage(QString::fromStdString((r / "Icons" / "Rotate.png").string())).size(), QSize(32, 32));
}

TEST(ProgramResources, MissingHelpPageStopsTheBuild) {
  const fs::path src = qmtest::MakeTempDir("help-src");
  // Works on a copy, so the shipped sources stay whole when a page is deleted below.
  fs::copy(fs::path(QM_DATA_SRC) / "help", src / "help");
  fs::remove(src / "help" / "27-korean.txt");
  std::string error;
  EXPECT_FALSE(BuildProgramResources(src, qmtest::MakeTempDir("help-out"), error));
  // The copied folder holds nothing but the help pages, so the message is checked to show that the
  // build stopped for the missing page and not for something else.
  EXPECT_NE(error.find("no file for page 27"), std::string::npos) << error;
}

}  // namespace
