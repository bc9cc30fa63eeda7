// The default data folder as a newcomer meets it: enough shapes, templates and samples,
// each made so the program shows it well. Built once from data/ through the builder and
// read back through the program's own readers.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include "built_folder.h"
#include "platform/imagedb/image_database.h"
#include "support/test_env.h"
#include "records/stored_composition.h"

namespace {
namespace fs = std::filesystem;
using namespace records;

// Shares one built data folder among the tests through two static pointers, the folder's path and
// the build's error text, filled before the first test and freed after the last. SetUp stops a
// test at once if the build left an error, so test bodies can rely on the folder being there. From
// it the tests open shape groups, template categories and image databases: Rows reads a whole
// database, Image decodes one row, and PathNumbered finds the path a shape record points to. The
// tests only read the folder, so their order does not matter.
class Library : public ::testing::Test {
 protected:
  // The error string has to exist first, because the builder writes into it while the path is
  // being made.
  static void SetUpTestSuite() {
    error_ = new std::string;
    program_ = new fs::path(contenttest::BuiltProgramFolder(*error_));
  }
  static void TearDownTestSuite() {
    delete program_;
    delete error_;
  }
  // A fatal failure here keeps the test body from running, so a failed build is reported as its
  // own message and not as a string of missing files.
  void SetUp() override { ASSERT_EQ(*error_, ""); }

  // A function that returns a value cannot use ASSERT, so a failed open or read is recorded as a
  // test failure and the caller goes on with whatever rows were read. ReadAll is not tried when
  // Open fails.
  static std::vector<imagedb::ImageDatabase::Row> Rows(const std::string& db) {
    imagedb::ImageDatabase d;
    std::vector<imagedb::ImageDatabase::Row> rows;
    EXPECT_TRUE(d.Open(*program_ / db) && d.ReadAll(rows)) << db;
    return rows;
  }
  // Bytes that Qt cannot decode give a null image of size 0 x 0, which callers catch through their
  // size or null checks.
  static QImage Image(const imagedb::ImageDatabase::Row& row) {
    return QImage::fromData(row.bytes.data(), static_cast<int>(row.bytes.size()));
  }
  // Compares the number stored with each path, not its position in the list. The result points
  // into the given object, so it is valid only while that object lives unchanged; null means no
  // such path.
  static const StoredPath* PathNumbered(const StoredObject& o, int number) {
    for (const auto& p : o.paths)
      if (p.number == number) return &p;
    return nullptr;
  }

  static fs::path* program_;
  static std::string* error_;
};
fs::path* Library::program_ = nullptr;
std::string* Library::error_ = nullptr;

TEST_F(Library, ThreeShapeGroupsOfAtLeastTwelveWellMadeShapes) {
  std::vector<QSet<QString>> names;
  // Groups are counted from 1 up to the first missing file, so a gap in the numbering would hide
  // the groups after it. Group g ends up in names[g - 1].
  for (int g = 1; fs::exists(*program_ / ("ShapeData/Sprite Group " + std::to_string(g) + ".qmr")); ++g) {
    ShapeGroupFileSet set;
    ASSERT_TRUE(OpenShapeGroupFiles(set, *program_, QString("Group %1").arg(g)));
    EXPECT_GE(set.Sprites.RecordCount, 12) << "group " << g;
    names.emplace_back();
    for (int r = 1; r <= set.Sprites.RecordCount; ++r) {
      StoredObject o;
      ASSERT_TRUE(ReadShape(set, r, o));
      const SpriteRecord& s = o.sprite;
      const std::string where = s.Name.Trimmed().toStdString();
      names.back().insert(s.Name.Trimmed());
      // The text goes into a text box of the text-colour path, whose fill is the text colour.
      const StoredPath* text = PathNumbered(o, s.FirstPath + s.TextColorPath - 1);
      ASSERT_NE(text, nullptr) << where;
      bool box = false;
      for (const auto& c : text->curves) box = box || c.record.Kind == CurveTextBox;
      EXPECT_TRUE(box && text->record.Closed) << where << ": the text-colour path holds the text box";
      EXPECT_EQ(text->record.FillType, FillColor) << where;
      // Region 1 shows something by default.
      const StoredPath* region1 = PathNumbered(o, s.FirstPath + s.Region1Path - 1);
      ASSERT_NE(region1, nullptr) << where;
      EXPECT_TRUE(region1->record.FillType != FillNone || region1->record.BorderType != BorderNone) << where;
      // Only the second group holds frames, so only there must a shape name a second region and a
      // path for its picture.
      if (g == 2) {
        EXPECT_EQ(s.Kind, SpriteRegion2Picture) << where << ": frames take a second picture";
        EXPECT_GT(s.Region2Path, 0) << where;
        EXPECT_GT(s.Region2PicPath, 0) << where;
      }
    }
  }
  // Has to be fatal, since names[0] and names[2] are read below.
  ASSERT_GE(names.size(), 3u);
  for (const char* basic : {"Rectangle", "Rounded rectangle", "Ellipse", "Triangle", "Star", "Heart", "Arrow"})
    EXPECT_TRUE(names[0].contains(basic)) << basic;
  for (const char* talk : {"Speech bubble", "Thought bubble", "Ribbon", "Text box"})
    EXPECT_TRUE(names[2].contains(talk)) << talk;
  for (const auto& row : Rows("ShapeData/ShapeIcons Group 1.mdb")) {
    const QImage icon = Image(row);
    // The null check is needed as well as the limits: an undecodable icon has width 0 and would
    // pass both of them.
    EXPECT_TRUE(icon.width() <= 64 && icon.height() <= 64 && !icon.isNull()) << row.name.toStdString();
  }
}

TEST_F(Library, TemplateCategoriesWithPlaceholdersTextAndDecorations) {
  int categories = 0;
  // Gathers the different placeholder counts over all categories, so the four layouts asked for at
  // the end may be spread among them.
  std::set<int> slotCounts;
  bool sampleBackground = false, decoration = false;
  for (int c = 1; fs::exists(*program_ / ("TemplateData/mMaster Group " + std::to_string(c) + ".qmr")); ++c, ++categories) {
    TemplateFileSet set;
    ASSERT_TRUE(OpenCategoryTemplateFiles(set, *program_, QString("Group %1").arg(c)));
    EXPECT_GE(set.Master.RecordCount, 6) << "category " << c;
    bool text = false;
    for (int t = 1; t <= set.Master.RecordCount; ++t) {
      StoredComposition comp;
      ASSERT_TRUE(ReadCategoryTemplate(set, t, comp));
      int placeholders = 0;
      for (int i = 0; i < comp.master.SpriteCount; ++i) {
        const SpriteRecord& s = comp.objects[static_cast<size_t>(i)].sprite;
        // A slot of -1 marks a placeholder waiting for the user's photo. Its prompt is left out of
        // the text check, which looks for text of the template's own.
        if (s.UserPicSlot == -1) {
          ++placeholders;
          EXPECT_EQ(s.Text.Text.Trimmed(), "Click to select");
        } else if (s.HasText && !s.Text.Text.Trimmed().isEmpty()) {
          text = true;
        }
        decoration = decoration || s.Pic1File.Trimmed().startsWith("QMRpng");
      }
      EXPECT_GE(placeholders, 1) << comp.master.Name.Trimmed().toStdString();
      slotCounts.insert(placeholders);
      // A picture background counts only while entry 0 of PicFromFile has Region1 unset.
      sampleBackground = sampleBackground || (comp.master.BackgroundKind == BackgroundPicture && !comp.master.PicFromFile[0].Region1);
    }
    EXPECT_TRUE(text) << "category " << c << " has a template with text";
    const auto icons = Rows(("TemplateData/TemplateIcons Group " + std::to_string(c) + ".mdb"));
    // One icon for each template record, no more and no fewer.
    ASSERT_EQ(static_cast<int>(icons.size()), set.Master.RecordCount);
    for (const auto& row : icons) EXPECT_GE(Image(row).width(), 64) << row.name.toStdString();
  }
  EXPECT_GE(categories, 3);
  for (int n : {1, 2, 3, 4}) EXPECT_TRUE(slotCounts.count(n)) << "a template with " << n << " photos";
  EXPECT_TRUE(sampleBackground);
  EXPECT_TRUE(decoration);
}

TEST_F(Library, BackgroundSamplesFullSizeWithThumbnails) {
  int pictures = 0, transparent = 0;
  for (const auto& row : Rows("ShapeData/SampleIcons.mdb")) {
    EXPECT_EQ(Image(row).size(), QSize(128, 128)) << row.name.toStdString();
    if (row.name.startsWith("png")) {
      // The thumbnail's last three characters are swapped for the real extension: a row named
      // png01.jpg would lead to png01.png.
      const QImage png(QString::fromStdString((*program_ / "PNG files").string()) + "/" + row.name.left(row.name.size() - 3) + "png");
      ASSERT_FALSE(png.isNull()) << row.name.toStdString();
      // An alpha channel alone could still be fully opaque, so the corner pixel must be
      // see-through too.
      EXPECT_TRUE(png.hasAlphaChannel() && qAlpha(png.pixel(0, 0)) == 0) << row.name.toStdString();
      ++transparent;
    } else {
      ++pictures;
    }
  }
  EXPECT_GE(pictures, 20);
  EXPECT_GE(transparent, 5);
  for (const auto& row : Rows("ShapeData/Samples.mdb")) {
    const QImage full = Image(row);
    EXPECT_GE(full.width(), 1280) << row.name.toStdString();
    EXPECT_GE(full.height(), 800) << row.name.toStdString();
  }
}

TEST_F(Library, CaptionPicturesForEveryPictureLanguage) {
  std::map<QString, int> perCode;
  QSet<QString> names;
  for (const auto& row : Rows("ShapeData/LangPics.mdb")) {
    // The first two characters of a row's name are its language code.
    perCode[row.name.left(2)]++;
    names.insert(row.name);
  }
  ASSERT_EQ(perCode.size(), 4u);
  for (const auto& [code, count] : perCode) {
    // Each language is measured against the first one, so a picture added for one language must be
    // added for the other three.
    EXPECT_EQ(count, perCode.begin()->second) << code.toStdString();
    for (const char* name : {"click to select.jpg", "group.jpg", "cancel.jpg", "text color invert.jpg"})
      EXPECT_TRUE(names.contains(code + name)) << (code + name).toStdString();
  }
}

}  // namespace
