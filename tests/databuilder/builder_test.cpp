// The builder on small source trees made here: what it writes, that it writes the same
// bytes every time, and that each kind of mistake stops it with a message that names
// the place, leaving the earlier data folder as it was.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "databuilder/builder.h"
#include "platform/imagedb/image_database.h"
#include "support/test_env.h"
#include "records/stored_composition.h"

namespace fs = std::filesystem;

namespace {

// Creates missing parent folders and truncates, so a test can either add a new file to the tree or
// overwrite one that MakeSources put there. The ASSERT makes this a void function and returns from
// here alone; the calling test runs on with a recorded failure.
void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  QFile f(QString::fromStdString(path.string()));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.data(), static_cast<qint64>(text.size()));
}

// Changes the first occurrence. If the text is absent, the test fails and the string comes back
// unchanged, so a case whose pattern no longer matches the JSON shows up here and not as a
// puzzling build result.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

std::string English(const std::string& phrase11 = "Click to select") {
  std::string s = "# test phrases\n";
  for (int i = 0; i < 101; ++i) s += std::to_string(i) + "\t" + (i == 11 ? phrase11 : "Phrase " + std::to_string(i)) + "\n";
  return s;
}

void WriteLanguages(const fs::path& src) {
  // Numbers below ten get a leading zero, giving 00-lang.txt to 23-lang.txt. The languages share
  // one text, which is why the first and the last block of the output can be checked for the same
  // phrase 11.
  for (int n = 0; n < 24; ++n)
    Write(src / "translations" / ((n < 10 ? "0" : "") + std::to_string(n) + "-lang.txt"), English());
}

// Cases below edit this text by position and by pattern: the name must stay at offset 10 with
// three letters, and "[10, 10], " must occur in the text box alone. The bordered rectangle and the
// text box together let the shape serve as a placeholder.
const char* kBox = R"({"name": "Box", "paths": [
  {"closed": true, "fill": {"type": "color", "color": "#FF0000"}, "border": {"type": "color", "color": "#000000", "width": 2},
   "curves": [{"kind": "rectangle", "points": [[0, 0], [100, 0], [100, 50]]}]},
  {"closed": true, "fill": {"type": "none"}, "border": {"type": "none"},
   "curves": [{"kind": "textbox", "points": [[10, 10], [90, 10], [90, 40]]}]}]})";

// The second object spells the shape "1/Box" on purpose: the valid tree must build, so library
// shapes are found without regard to case. It also keeps a case-sensitive search for "1/box" on
// the first object. "QMRpngDot.png" is the sample pngDot.png with a QMR prefix.
const char* kTemplate = R"({"name": "Card", "background": {"picture": "Paper.jpg"},
  "objects": [{"shape": "1/box", "bounds": [100, 100, 800, 400], "slot": true},
              {"shape": "1/Box", "bounds": [1000, 100, 200, 100], "pic1": {"name": "QMRpngDot.png", "fromFile": true}}]})";

// "name" is what templates refer to and "picture" is the drawing under pictures/ it is made from,
// so both drawings written by MakeSources are needed here.
const char* kSamples = R"({"samples": [{"name": "Paper.jpg", "picture": "paper.json"}],
  "pictures": [{"name": "pngDot.png", "picture": "dot.json"}]})";

// A valid source tree; each test changes one file of it.
fs::path MakeSources() {
  // Makes a new tree for each call, so a test may damage its copy without affecting another.
  const fs::path src = qmtest::MakeTempDir("src");
  WriteLanguages(src);
  Write(src / "shapes/1/box.json", kBox);
  Write(src / "templates/1/card.json", kTemplate);
  Write(src / "samples.json", kSamples);
  Write(src / "pictures/paper.json", R"({"size": [400, 250], "background": "#F0E8D0"})");
  // The transparency is what makes this drawing come out as a PNG. The case that replaces it with
  // a plain 5 by 5 picture is refused for a name that starts with png.
  Write(src / "pictures/dot.json", R"({"size": [50, 50], "transparent": true, "items": [{"ellipse": [5, 5, 40, 40], "fill": "#0000FF"}]})");
  // Files under copy/ land at the same relative path in the program folder, here
  // TemplatesSingle/readme.txt.
  Write(src / "copy/TemplatesSingle/readme.txt", "kept as it stands");
  return src;
}

databuilder::Result BuildData(const fs::path& src, const fs::path& program, bool check = false) {
  return databuilder::Build({src, program, check});
}

// A missing file and an empty one both give an empty array, so comparing two results proves
// something only once one of them is known to be non-empty.
QByteArray Read(const fs::path& p) {
  QFile f(QString::fromStdString(p.string()));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(Builder, WritesTheDataFolderTheSameEveryTime) {
  const fs::path src = MakeSources(), program = qmtest::MakeTempDir("program");
  databuilder::Result r = BuildData(src, program);
  ASSERT_TRUE(r.ok) << r.error;
  // The translation table must stay first, because files[0] is used for the line checks below. The
  // later loop pairs this list with the saved contents by index.
  const char* files[] = {"ShapeData/Language Trans.txt", "ShapeData/Sprite Group 1.qmr", "ShapeData/Path Group 1.qmr",
                         "ShapeData/Curve Group 1.qmr", "ShapeData/Pts Group 1.qmr", "ShapeData/ShapeIcons Group 1.mdb",
                         "ShapeData/Samples.mdb", "ShapeData/SampleIcons.mdb", "TemplateData/mMaster Group 1.qmr",
                         "TemplateData/mSprites Group 1.qmr", "TemplateData/TemplateIcons Group 1.mdb",
                         "PNG files/pngDot.png", "TemplatesSingle/readme.txt"};
  std::vector<QByteArray> first;
  for (const char* f : files) {
    first.push_back(Read(program / f));
    // Rules out missing files, which would otherwise compare equal as two empty arrays after the
    // second build.
    EXPECT_FALSE(first.back().isEmpty()) << f;
  }
  EXPECT_FALSE(fs::exists(program / "ShapeData/LangPics.mdb"));  // no langpics.json
  EXPECT_FALSE(fs::exists(program / ".databuilder-staging"));
  // Language Trans.txt: 24 languages of 101 quoted phrases.
  const QList<QByteArray> lines = Read(program / files[0]).split('\n');
  // 24 * 101 = 2424 lines, plus the empty piece that split leaves after the last newline.
  ASSERT_EQ(lines.size(), 2425);
  EXPECT_EQ(lines[11], "\"Click to select\"");
  // Phrase 11 of the last language: the 23 languages before it take 2323 lines, so the index is
  // 2334.
  EXPECT_EQ(lines[101 * 23 + 11], "\"Click to select\"");

  // A stale file of an earlier run goes; everything else comes out byte for byte the same.
  Write(program / "ShapeData/Sprite Group 7.qmr", "stale");
  r = BuildData(src, program);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_FALSE(fs::exists(program / "ShapeData/Sprite Group 7.qmr"));
  // EXPECT_TRUE on the comparison keeps binary contents out of the failure message; the file name
  // is enough.
  for (size_t i = 0; i < std::size(files); ++i) EXPECT_TRUE(Read(program / files[i]) == first[i]) << files[i];

  // The records: the placeholder and the decoration.
  records::TemplateFileSet set;
  ASSERT_TRUE(records::OpenCategoryTemplateFiles(set, program, "Group 1"));
  records::StoredComposition c;
  ASSERT_TRUE(records::ReadCategoryTemplate(set, 1, c));
  EXPECT_TRUE(c.master.Name.Is(u"Card"));
  EXPECT_EQ(c.master.BackgroundKind, records::BackgroundPicture);
  EXPECT_TRUE(c.master.BackgroundFile.Is(u"Paper.jpg"));
  // Index 0 belongs to the background and objects count from 1, so entry 2 is the decoration.
  // Flags in these records hold -1 for true.
  EXPECT_EQ(c.master.PicFromFile[2].Region1, -1);
  ASSERT_EQ(c.objects.size(), 2u);
  EXPECT_EQ(c.objects[0].sprite.UserPicSlot, -1);
  // The text was not given in the template; a slot object receives phrase 11.
  EXPECT_TRUE(c.objects[0].sprite.Text.Text.Is(u"Click to select"));
  EXPECT_EQ(c.objects[0].sprite.Bounds, (records::IntRect{100, 100, 800, 400}));
  // Pt counts from 1, so this is the rectangle's third point, (100, 50) in a shape 50 high. Scaled
  // to a height of 400 from top 100, Y becomes 100 + 400 = 500.
  EXPECT_EQ(c.objects[0].points.Pt[3].Y, 500);  // the box's right-bottom, scaled into the bounds
  EXPECT_TRUE(c.objects[1].sprite.Pic1File.Is(u"QMRpngDot.png"));
  EXPECT_EQ(c.objects[1].paths[0].record.FillType, records::FillPicture);
  std::vector<QString> names;
  ASSERT_TRUE(imagedb::ListImageNames(program / "TemplateData/TemplateIcons Group 1.mdb", names));
  EXPECT_EQ(names, std::vector<QString>{"Card.jpg"});
  ASSERT_TRUE(imagedb::ListImageNames(program / "ShapeData/ShapeIcons Group 1.mdb", names));
  EXPECT_EQ(names, std::vector<QString>{"Box.jpg"});
}

TEST(Builder, MistakesStopItAndKeepTheEarlierFolder) {
  // One mistake: change damages a valid tree given its root, and message need only occur somewhere
  // in the error.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> change;
    const char* message;  // part of the error
  };
  // The limits are missed by one where there is a limit: 31 characters against 30 for a phrase, 21
  // against 20 for a shape name. "BOX" beside "Box" counts as a duplicate because shape names
  // ignore case, and shapes/3 without shapes/2 leaves the gap.
  const std::vector<Case> cases = {
      {"no English", [](auto& s) { fs::remove(s / "translations/00-lang.txt"); }, "language 0"},
      {"placeholder phrase", [](auto& s) { Write(s / "translations/00-lang.txt", English("Click")); }, "phrase 11"},
      {"long phrase", [](auto& s) { Write(s / "translations/05-lang.txt", English(std::string(31, 'x'))); }, "05-lang.txt:13"},
      {"broken JSON", [](auto& s) { Write(s / "shapes/1/box.json", "{\"name\": \"Box\",\n ]"); }, "box.json: line 2"},
      {"unknown key", [](auto& s) { Write(s / "templates/1/card.json", std::string(kTemplate).replace(1, 0, "\"nmae\": 1, ")); },
       "unknown key \"nmae\""},
      {"bad colour", [](auto& s) { Write(s / "shapes/1/box.json", std::string(kBox).replace(std::string(kBox).find("#FF0000"), 7, "red")); },
       "#RRGGBB"},
      {"box with two points", [](auto& s) { Write(s / "shapes/1/box.json", Replace(kBox, "[10, 10], ", "")); }, "three points"},
      {"name too long", [](auto& s) { Write(s / "shapes/1/box.json", std::string(kBox).replace(10, 3, std::string(21, 'x'))); },
       "more than 20"},
      {"name not in the code page", [](auto& s) { Write(s / "shapes/1/box.json", std::string(kBox).replace(10, 3, "漢")); },
       "Windows-1252"},
      {"duplicate shape", [](auto& s) { Write(s / "shapes/1/box2.json", std::string(kBox).replace(10, 3, "BOX")); }, "second shape"},
      {"group gap", [](auto& s) { Write(s / "shapes/3/box.json", kBox); }, "group 2 is missing"},
      {"missing library shape", [](auto& s) {
         std::string t = kTemplate;
         Write(s / "templates/1/card.json", t.replace(t.find("1/box"), 5, "1/Ball")); }, "no library shape"},
      {"missing picture", [](auto& s) {
         std::string t = kTemplate;
         Write(s / "templates/1/card.json", t.replace(t.find("QMRpngDot"), 9, "QMRpngDog")); }, "no such picture"},
      {"placeholder without a border", [](auto& s) {
         // The pattern matches the rectangle's border, the one border the shape has, so the
         // template's slot object is left with none.
         Write(s / "shapes/1/box.json", Replace(kBox, R"("color", "color": "#000000", "width": 2)", R"("none")")); },
       "needs a border"},
      {"png sample that is a JPEG", [](auto& s) { Write(s / "pictures/dot.json", R"({"size": [5, 5]})"); }, "must be a PNG"},
      {"picture outside pictures/", [](auto& s) {
         std::string t = kSamples;
         Write(s / "samples.json", t.replace(t.find("paper.json"), 10, "../x.json")); }, "not a path under pictures/"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const fs::path src = MakeSources(), program = qmtest::MakeTempDir("keep");
    // A good build must come first; without it there would be no earlier folder to preserve.
    ASSERT_TRUE(BuildData(src, program).ok);
    const QByteArray before = Read(program / "TemplateData/mSprites Group 1.qmr");
    k.change(src);
    const databuilder::Result r = BuildData(src, program);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(k.message), std::string::npos) << r.error;
    // One template file stands for the folder: it must hold the same bytes after the failed build.
    EXPECT_TRUE(Read(program / "TemplateData/mSprites Group 1.qmr") == before);
    EXPECT_FALSE(fs::exists(program / ".databuilder-staging"));
    EXPECT_FALSE(BuildData(src, program, true).ok);  // --check finds it too
  }
}

TEST(Builder, CheckOnlyWritesNothing) {
  const fs::path src = MakeSources(), program = qmtest::MakeTempDir("check");
  const databuilder::Result r = BuildData(src, program, true);
  ASSERT_TRUE(r.ok) << r.error;
  // An empty folder also means that no staging folder was left. The folder itself must still
  // exist, since fs::is_empty throws for a missing path.
  EXPECT_TRUE(fs::is_empty(program));
}
