// Builds the repository's default data folder and checks the invariants the program
// relies on, reading everything back through the program's own readers.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QSet>
#include <map>
#include <memory>
#include <set>

#include "databuilder/builder.h"
#include "platform/imagedb/image_database.h"
#include "support/test_env.h"
#include "records/stored_composition.h"

namespace fs = std::filesystem;
using namespace records;

namespace {

// The data is built once for the suite and the tests then only read it. The statics carry the
// outcome from the suite set-up to the tests, so no test may change the folder.
class DataLint : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    program = new fs::path(qmtest::MakeTempDir("lint"));
    // A failed build is stored and not asserted here, so that SetUp can report the builder's
    // message in each test.
    const databuilder::Result r = databuilder::Build({QM_REPO_DATA, *program, false});
    built = r.ok;
    error = new std::string(r.error);
  }
  static void TearDownTestSuite() {
    delete program;
    delete error;
  }
  // A fatal failure in SetUp keeps the test body from running, so the tests may take a finished
  // folder for granted.
  void SetUp() override { ASSERT_TRUE(built) << *error; }

  // Groups n = 1, 2, ... while the marker file exists; no marker beyond them.
  static int CountGroups(const std::function<fs::path(int)>& marker) {
    // With markers 1, 2 and 4 the count is 2. Number 3 is already known to be absent, so the
    // search for strays starts at n + 2 = 4 and reports that group.
    int n = 0;
    while (fs::exists(marker(n + 1))) ++n;
    for (int k = n + 2; k <= 51; ++k) EXPECT_FALSE(fs::exists(marker(k))) << "group " << k << " after a gap";
    return n;
  }

  // Returns the names in the order the database lists them, which the callers match with record
  // numbers. A read error is recorded without stopping the test, so callers assert the count
  // before indexing.
  static std::vector<QString> Names(const fs::path& db) {
    std::vector<QString> names;
    std::string err;
    EXPECT_TRUE(imagedb::ListImageNames(db, names, &err)) << db << ": " << err;
    return names;
  }

  // Whether the database holds a decodable picture of that name; each file is opened once.
  static bool HasPicture(const fs::path& db, const QString& name) {
    // The map lives until the program ends and is shared by the tests, so the many lookups in one
    // database use a single open object.
    static std::map<fs::path, std::unique_ptr<imagedb::ImageDatabase>> open;
    auto& d = open[db];
    if (!d) {
      d = std::make_unique<imagedb::ImageDatabase>();
      if (!d->Open(db)) return false;
    }
    std::vector<uint8_t> bytes;
    if (d->FetchImage(name, bytes) != imagedb::Lookup::Found) return false;
    // Finding the row is not enough: bytes that Qt cannot decode give a null image and count as no
    // picture.
    return !QImage::fromData(bytes.data(), static_cast<int>(bytes.size())).isNull();
  }

  static fs::path* program;
  static std::string* error;
  static bool built;
};
fs::path* DataLint::program = nullptr;
std::string* DataLint::error = nullptr;
bool DataLint::built = false;

// The points of every curve lie within the object's points; boxes take three.
void ExpectCurvesInside(const StoredObject& o, const std::string& where) {
  for (const auto& p : o.paths)
    for (const auto& c : p.curves) {
      // Kinds from CurveRectangle upward are boxes and use three points whatever PtCount says. If
      // a second box starts at point 4, its last point is 4 + 3 - 1 = 6, so the object needs at
      // least 6 points.
      const int used = c.record.Kind >= CurveRectangle ? 3 : c.record.PtCount;
      EXPECT_GE(c.record.FirstPt, 1) << where;
      EXPECT_LE(c.record.FirstPt + used - 1, o.sprite.PointCount) << where << " curve " << c.number;
      if (c.record.Kind >= CurveRectangle) {
        EXPECT_EQ(c.record.PtCount, 3) << where;
      }
    }
}

}  // namespace

TEST_F(DataLint, TranslationTableHoldsEveryPhrase) {
  QFile f(QString::fromStdString((*program / "ShapeData/Language Trans.txt").string()));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  // 24 languages of 101 phrases. Skipping empty parts drops the piece after the last newline,
  // while an empty phrase still counts because its two quotes remain.
  ASSERT_EQ(lines.size(), 2424);
  for (const QString& l : lines) {
    // The closing quote must be the last character, so a carriage return before the newline would
    // fail here too.
    ASSERT_TRUE(l.startsWith('"') && l.endsWith('"') && l.size() >= 2) << l.toStdString();
    // The two quotes do not count towards the limit of 30 characters.
    EXPECT_LE(l.size() - 2, 30) << l.toStdString();
  }
  EXPECT_EQ(lines[11], "\"Click to select\"");
}

TEST_F(DataLint, ShapeGroups) {
  const int groups = CountGroups([](int n) { return *program / ("ShapeData/Sprite Group " + std::to_string(n) + ".qmr"); });
  ASSERT_GE(groups, 1);
  EXPECT_LE(groups, 9);
  for (int g = 1; g <= groups; ++g) {
    const QString group = QString("Group %1").arg(g);
    ShapeGroupFileSet set;
    ASSERT_TRUE(OpenShapeGroupFiles(set, *program, group));
    const std::vector<QString> icons = Names(*program / ("ShapeData/ShapeIcons " + group + ".mdb").toStdString());
    // Fatal on purpose: the loop below reads icons[r - 1] for each shape record.
    ASSERT_EQ(static_cast<int>(icons.size()), set.Sprites.RecordCount) << "one icon row per shape, group " << g;
    EXPECT_EQ(set.Points.RecordCount, set.Sprites.RecordCount);
    QSet<QString> seen;
    // These run on across the shapes of a group. If shape 1 has paths 1 to 2, shape 2 must start
    // at path 3; a gap or an overlap fails at the shape where it begins.
    int nextPath = 1, nextCurve = 1;
    for (int r = 1; r <= set.Sprites.RecordCount; ++r) {
      const std::string where = "group " + std::to_string(g) + " shape " + std::to_string(r);
      StoredObject o;
      const Status s = ReadShape(set, r, o);
      ASSERT_TRUE(s) << where << ": " << s.message();
      const SpriteRecord& sp = o.sprite;
      const QString name = sp.Name.Trimmed();
      // "Deleted" is the name that marks a removed object, so no library shape may carry it.
      EXPECT_FALSE(name.isEmpty() || name == "Deleted") << where;
      EXPECT_FALSE(seen.contains(name.toLower())) << where << " repeats a name";
      seen.insert(name.toLower());
      // Icon rows count from 0 and shape records from 1. The row must bear the shape's name with
      // .jpg added, compared without regard to case or outer spaces.
      EXPECT_EQ(icons[r - 1].trimmed().toLower(), (name + ".jpg").toLower()) << where;
      // Looking the shape up by its icon name must lead to the same record as its position, or
      // picking an icon would yield another shape.
      EXPECT_EQ(FindShapeRecord(set, icons[r - 1]), r) << where;
      EXPECT_TRUE(HasPicture(*program / ("ShapeData/ShapeIcons " + group + ".mdb").toStdString(), icons[r - 1])) << where;
      // Paths and curves follow each other through the files, in path order.
      EXPECT_EQ(sp.FirstPath, nextPath) << where;
      EXPECT_EQ(sp.PathCount, sp.LastPath - sp.FirstPath + 1) << where;
      EXPECT_GE(sp.PathCount, 1) << where;
      nextPath = sp.LastPath + 1;
      int curves = 0;
      for (const auto& p : o.paths) {
        EXPECT_EQ(p.record.FirstCurve, nextCurve) << where;
        nextCurve = p.record.LastCurve + 1;
        curves += static_cast<int>(p.curves.size());
      }
      // The limit applies to the curves of the whole shape, summed over its paths, not to a single
      // path.
      EXPECT_LE(curves, kMaxCurves) << where;
      EXPECT_LE(sp.PointCount, kMaxPoints) << where;
      ExpectCurvesInside(o, where);
      // Shape-relative path numbers, since insertion keeps them while it renumbers.
      for (int k = 1; k <= sp.PathCount; ++k) EXPECT_TRUE(sp.PathList[k] >= 1 && sp.PathList[k] <= sp.PathCount) << where;
      // Zero is accepted for these fields, unlike in PathList above, where the numbers start at 1.
      for (int16_t p : {sp.Region1Path, sp.Region2Path, sp.Region2PicPath, sp.TextColorPath})
        EXPECT_TRUE(p >= 0 && p <= sp.PathCount) << where;
      EXPECT_GT(sp.Bounds.Width, 0) << where;
      EXPECT_GT(sp.Bounds.Height, 0) << where;
      // Library shapes bring no pictures of their own; an unused picture field holds the word
      // "none", not an empty string.
      EXPECT_TRUE(sp.Pic1File.Is(u"none") && sp.Pic2File.Is(u"none")) << where;
    }
    // The counter stands one past the last path used, so one less must equal the file's record
    // count. A higher count means records that no shape reaches.
    EXPECT_EQ(set.Paths.RecordCount, nextPath - 1) << "group " << g << " has paths no shape uses";
    EXPECT_EQ(set.Curves.RecordCount, nextCurve - 1) << "group " << g << " has curves no path uses";
  }
}

TEST_F(DataLint, TemplateCategories) {
  const int categories = CountGroups([](int n) { return *program / ("TemplateData/mMaster Group " + std::to_string(n) + ".qmr"); });
  ASSERT_GE(categories, 1);
  EXPECT_LE(categories, 9);
  const fs::path samples = *program / "ShapeData/Samples.mdb";
  for (int c = 1; c <= categories; ++c) {
    const QString group = QString("Group %1").arg(c);
    TemplateFileSet set;
    ASSERT_TRUE(OpenCategoryTemplateFiles(set, *program, group));
    const fs::path iconDb = *program / ("TemplateData/TemplateIcons " + group + ".mdb").toStdString();
    const std::vector<QString> icons = Names(iconDb);
    ASSERT_EQ(static_cast<int>(icons.size()), set.Master.RecordCount) << "one icon row per template, category " << c;
    // Running totals over the templates of one category. They give the expected first record of
    // the next template and, at the end, the expected size of the files.
    int sprites = 0, paths = 0, curves = 0;
    for (int t = 1; t <= set.Master.RecordCount; ++t) {
      const std::string where = "category " + std::to_string(c) + " template " + std::to_string(t);
      StoredComposition comp;
      const Status s = ReadCategoryTemplate(set, t, comp);
      ASSERT_TRUE(s) << where << ": " << s.message();
      const TemplateMasterRecord& m = comp.master;
      EXPECT_TRUE(HasPicture(iconDb, icons[t - 1])) << where;
      EXPECT_GE(m.SpriteCount, 1) << where;
      EXPECT_LE(m.SpriteCount, kMaxObjects) << where;
      // These three checks must come before the totals grow. After a first template with 3
      // objects, the second must start at sprite record 4.
      EXPECT_EQ(m.FirstSpriteRecord, sprites + 1) << where;
      EXPECT_EQ(m.FirstPathRecord, paths + 1) << where;
      EXPECT_EQ(m.FirstCurveRecord, curves + 1) << where;
      sprites += m.SpriteCount;
      // The stacking order holds each live object once; free positions only for deleted ones.
      std::multiset<int> order(m.ZOrder.begin() + 1, m.ZOrder.begin() + 1 + m.SpriteCount);
      for (int i = 1; i <= m.SpriteCount; ++i) {
        const bool deleted = comp.objects[i - 1].sprite.Name.Is(u"Deleted");
        // With three objects of which the second is deleted, 1 and 3 must occur once and 2 not at
        // all; what fills the spare position is not checked.
        EXPECT_EQ(order.count(i), deleted ? 0u : 1u) << where << " object " << i;
      }
      if (m.BackgroundKind == BackgroundPicture) {
        const QString name = m.BackgroundFile.Trimmed();
        // Entry 0 is the background's flag. When it is set, the name carries a QMR prefix that the
        // file on disk lacks: "QMRpngDot.png" is looked up as "PNG files/pngDot.png".
        if (m.PicFromFile[0].Region1) EXPECT_TRUE(name.startsWith("QMRpng") && fs::exists(*program / "PNG files" / name.mid(3).toStdString())) << where;
        else EXPECT_TRUE(HasPicture(samples, name)) << where << ": " << name.toStdString();
      } else {
        EXPECT_EQ(m.BackgroundKind, BackgroundColor) << where;
      }
      for (int i = 1; i <= m.SpriteCount; ++i) {
        const StoredObject& o = comp.objects[i - 1];
        const SpriteRecord& sp = o.sprite;
        const std::string ow = where + " object " + std::to_string(i);
        for (const auto& p : o.paths) {
          // Paths and curves are counted from what was read back, so the next template's first
          // record numbers are checked against real contents.
          ++paths;
          curves += static_cast<int>(p.curves.size());
        }
        ExpectCurvesInside(o, ow);
        // A slot is a placeholder for the user's picture: it must show text and have no picture
        // yet.
        if (sp.UserPicSlot) {
          EXPECT_EQ(sp.UserPicSlot, -1) << ow;
          EXPECT_EQ(sp.HasText, -1) << ow;
          EXPECT_TRUE(sp.Pic1File.Is(u"none")) << ow;
          bool textBox = false, border = false;
          for (const auto& p : o.paths) {
            for (const auto& cv : p.curves) textBox = textBox || (p.record.Closed && cv.record.Kind == CurveTextBox);
            // If no path has the number in Region1Path, border stays false and the check below
            // fails as well.
            if (p.number == sp.Region1Path) border = p.record.BorderType != BorderNone && p.record.BorderWidth > 0;
          }
          EXPECT_TRUE(textBox) << ow << ": a placeholder needs a text box in a closed path";
          EXPECT_TRUE(border) << ow << ": a placeholder's region-1 path needs a border";
        }
        const QString pic1 = sp.Pic1File.Trimmed(), pic2 = sp.Pic2File.Trimmed();
        if (pic1 != "none") {
          // Flags are indexed by object number from 1, in step with the loop, since entry 0 is
          // taken by the background.
          if (m.PicFromFile[i].Region1) EXPECT_TRUE(pic1.startsWith("QMRpng") && fs::exists(*program / "PNG files" / pic1.mid(3).toStdString())) << ow;
          else EXPECT_TRUE(HasPicture(samples, pic1)) << ow << ": " << pic1.toStdString();
        }
        if (pic2 != "none") {
          // A second picture has to come from the sample database; the from-file form is accepted
          // for the first picture alone.
          EXPECT_TRUE(!m.PicFromFile[i].Region2 && HasPicture(samples, pic2)) << ow;
        }
      }
    }
    // Equal totals show that the category's files hold no records beyond those its templates own.
    EXPECT_EQ(set.Sprites.RecordCount, sprites) << "category " << c;
    EXPECT_EQ(set.Paths.RecordCount, paths) << "category " << c;
    EXPECT_EQ(set.Curves.RecordCount, curves) << "category " << c;
  }
}

TEST_F(DataLint, PictureDatabases) {
  for (const char* db : {"ShapeData/Samples.mdb", "ShapeData/SampleIcons.mdb", "ShapeData/LangPics.mdb"}) {
    // LangPics.mdb is written only when the sources have a langpics.json, so its absence is no
    // error.
    if (!fs::exists(*program / db)) continue;
    imagedb::ImageDatabase d;
    ASSERT_TRUE(d.Open(*program / db)) << db;
    std::vector<imagedb::ImageDatabase::Row> rows;
    ASSERT_TRUE(d.ReadAll(rows)) << db;
    QSet<QString> names;
    for (const auto& r : rows) {
      // Names that differ only in case count as repeats.
      EXPECT_FALSE(names.contains(r.name.toLower())) << db << " repeats " << r.name.toStdString();
      names.insert(r.name.toLower());
      EXPECT_FALSE(QImage::fromData(r.bytes.data(), static_cast<int>(r.bytes.size())).isNull()) << db << ": " << r.name.toStdString();
    }
  }
  // Every sample is offered with a thumbnail, and its picture is where the library looks.
  for (const QString& name : Names(*program / "ShapeData/SampleIcons.mdb")) {
    // Names starting with png belong to files, not to Samples.mdb. The last three letters are
    // swapped for the file's extension, so "pngDot.jpg" leads to "pngDot.png".
    if (name.startsWith("png")) EXPECT_TRUE(fs::exists(*program / "PNG files" / (name.left(name.size() - 3) + "png").toStdString())) << name.toStdString();
    else EXPECT_TRUE(HasPicture(*program / "ShapeData/Samples.mdb", name.trimmed())) << name.toStdString();
  }
}
