// Writes the seed corpus of the two store fuzzers with the program's own writers: a
// category set and a shape group in the record-set target's input form (five record
// counts, then the files' bytes), and small picture databases from the Jet writer.
//   fuzz_make_store_seeds fuzz/corpus
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "databuilder/jet_writer.h"
#include "records/stored_composition.h"

namespace fs = std::filesystem;
using namespace records;

namespace {

const RecordKind kKinds[] = {RecordKind::Master, RecordKind::Sprites, RecordKind::Paths, RecordKind::Curves, RecordKind::Points};

std::vector<char> Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The record-set target's input: per kind a count byte (records, fewer than 8), then the
// files one after another. A missing file counts no record.
bool WriteRecordSeed(const fs::path& out, const std::vector<fs::path>& files) {
  std::vector<char> counts, body;
  for (size_t i = 0; i < 5; ++i) {
    const std::vector<char> bytes = files[i].empty() ? std::vector<char>() : Slurp(files[i]);
    const size_t records = bytes.size() / RecordLengthOf(kKinds[i]);
    if (records > 7) return false;
    counts.push_back(static_cast<char>(records));
    body.insert(body.end(), bytes.begin(), bytes.end());
  }
  fs::create_directories(out.parent_path());
  std::ofstream f(out, std::ios::binary | std::ios::trunc);
  f.write(counts.data(), 5).write(body.data(), static_cast<std::streamsize>(body.size()));
  return static_cast<bool>(f);
}

// An object of `paths` paths (two curves on the first, one on the others), its outline
// points on the picture. The seeds stay within the fuzz input's seven records a file.
StoredObject Object(const char16_t* name, int paths, int seed) {
  StoredObject o;
  o.sprite.Name = name;
  o.sprite.Kind = static_cast<int16_t>(seed % 2 ? 0 : 3);
  o.sprite.Bounds = {10 * seed, 20, 200, 150};
  o.sprite.Center = {10 * seed + 100, 95};
  o.sprite.PointCount = 12;
  o.sprite.PathCount = static_cast<int16_t>(paths);
  o.sprite.FirstPath = 1;
  o.sprite.LastPath = static_cast<int16_t>(paths);
  o.sprite.Region1Path = 1;
  o.sprite.Region2Path = static_cast<int16_t>(paths);
  o.sprite.Pic1File = u"none";
  o.sprite.Pic2File = u"QMRpngRose.png";
  o.sprite.Text.Text = u"Click to select";
  o.sprite.Text.FontName = u"DejaVu Sans";
  o.sprite.Text.FontSize = 30;
  for (int i = 1; i <= paths; ++i) o.sprite.PathList[i] = static_cast<int16_t>(i);
  for (int i = 1; i <= 12; ++i) o.points.Pt[i] = {10 * seed + 17 * i, 20 + 11 * i};
  int16_t curve = 0;
  for (int16_t p = 1; p <= paths; ++p) {
    StoredPath path;
    path.number = p;
    path.record.Closed = -1;
    path.record.FillType = static_cast<int16_t>(1 + p % 4);
    path.record.BorderType = 1;
    path.record.BorderWidth = 4;
    path.record.FillColor = 0x3366CC;
    path.record.FillAlpha = path.record.BorderAlpha = 255;
    path.record.FirstCurve = static_cast<int16_t>(curve + 1);
    path.curves.push_back({++curve, CurveRecord{.Kind = CurveLines, .FirstPt = 1, .PtCount = 4}});
    if (p == 1) path.curves.push_back({++curve, CurveRecord{.Kind = CurveEllipse, .FirstPt = 5, .PtCount = 3}});
    path.record.LastCurve = curve;
    o.paths.push_back(path);
  }
  return o;
}

std::vector<uint8_t> Pattern(size_t size, int seed) {
  std::vector<uint8_t> b(size);
  for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(i * 31 + seed);
  return b;
}

// Counts and tells a refusal of the writers.
int Failed(const Status& s) {
  if (!s) std::fprintf(stderr, "%s\n", s.message().c_str());
  return s ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path root = argc > 1 ? argv[1] : "fuzz/corpus";
  const fs::path work = fs::temp_directory_path() / "qm-store-seeds";
  fs::remove_all(work);
  int failures = 0;

  // A category of two templates (the second reads from later records of the same files).
  CategoryWriter category;
  for (int t = 0; t < 2; ++t) {
    StoredComposition c;
    c.master.Name = t == 0 ? u"Frames" : u"Hearts";
    c.master.BackgroundKind = BackgroundColor;
    c.master.BackgroundFile = u"none";
    c.master.Width = 640, c.master.Height = 480;
    c.master.BackColor = 0xAEFFFF;
    if (t == 0) c.objects = {Object(u"Frame", 2, 1), Object(u"Heart", 1, 3)};
    else c.objects = {Object(u"Heart", 1, 4)};
    c.master.SpriteCount = static_cast<int16_t>(c.objects.size());
    c.master.ZOrder[1] = 1, c.master.ZOrder[2] = t == 0 ? ZOrderFree : 0;
    failures += Failed(category.Add(c));
  }
  failures += Failed(category.Write(work, "Group 1"));
  std::vector<fs::path> files;
  for (RecordKind k : kKinds) files.push_back(CategoryFilePath(work, k, "Group 1"));
  failures += !WriteRecordSeed(root / "record_sets" / "category.bin", files);

  // A shape group of three shapes; its master count is 0.
  ShapeGroupWriter shapes;
  failures += Failed(shapes.Add(Object(u"Star", 1, 1)));
  failures += Failed(shapes.Add(Object(u"Ring", 2, 2)));
  failures += Failed(shapes.Add(Object(u"Deleted", 1, 3)));
  failures += Failed(shapes.Write(work, "Group 1"));
  files = {fs::path()};
  for (size_t i = 1; i < 5; ++i) files.push_back(ShapeGroupFilePath(work, kKinds[i], "Group 1"));
  failures += !WriteRecordSeed(root / "record_sets" / "shapes.bin", files);

  // Picture databases: one small row; rows whose pictures fill one, two and three
  // long-value pieces; a row without a picture and a name outside ASCII.
  const std::vector<std::vector<jet::ImageRow>> databases = {
      {{u"a.jpg", Pattern(40, 1)}},
      {{u"Rose.jpg", Pattern(300, 2)}, {u"beach.JPG", Pattern(4000, 3)}, {u"sky.png", Pattern(9000, 4)}},
      {{u"empty.jpg", {}}, {u"Café €.jpg", Pattern(5, 5)}, {u"rose.jpg", Pattern(70, 6)}},
  };
  fs::create_directories(root / "imagedb");
  for (size_t i = 0; i < databases.size(); ++i) {
    std::string error;
    if (!jet::WriteImageDatabase(root / "imagedb" / ("seed" + std::to_string(i) + ".mdb"), databases[i], error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      ++failures;
    }
  }
  fs::remove_all(work);
  return failures == 0 ? 0 : 1;
}
