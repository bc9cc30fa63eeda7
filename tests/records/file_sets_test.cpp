/*
 * Builds compositions and shapes in memory, writes them as sets of fixed-size record files in a
 * temporary folder, and reads them back. A set spreads one composition over master, sprite, point,
 * path and curve files that refer to each other by record numbers counted from 1, so much of the
 * checking is about those numbers. The remaining tests damage a field, a range or a file length
 * and expect a refusal from the validator, the writer, the opening call or the reader. The helpers
 * must produce valid data, since a refusal proves something only if the undamaged set is accepted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "support/test_env.h"
#include "records/record_fill.h"
#include "records/stored_composition.h"

using namespace records;
namespace fs = std::filesystem;

namespace {

// An object with the given curves per path, numbered from 1 within the object.
StoredObject MakeObject(std::initializer_list<int> curvesPerPath, int seed) {
  // The seed fills the record with carried values, so a field lost or swapped on the way through a
  // file shows up in a comparison. The fields set afterwards are those that validation looks at
  // and must hold legal values.
  StoredObject o;
  o.sprite = qmtest::Distinct<SpriteRecord>(seed);
  o.sprite.Name = u"obj";
  o.sprite.PointCount = 10;
  o.sprite.PathCount = static_cast<int16_t>(curvesPerPath.size());
  o.sprite.FirstPath = 1;
  o.sprite.LastPath = static_cast<int16_t>(curvesPerPath.size());
  o.sprite.Region1Path = o.sprite.Region2Path = o.sprite.Region2PicPath = o.sprite.TextColorPath = 1;
  // Entries cycle through 0, 1 and 2. An object with a single path therefore still carries a 2 in
  // entry 2, and that is accepted.
  for (int i = 0; i <= 300; ++i) o.sprite.PathList[i] = static_cast<int16_t>(i % 3);
  o.points = qmtest::Distinct<PointsRecord>(seed);
  // The points in use lie on the picture; the rest keep their distinct carried values.
  for (int i = 1; i <= 10; ++i) o.points.Pt[i] = {seed * 100 + i, -i};
  // Both counters run on through the object and do not restart per path: {4, 2} gives path 1 the
  // curves 1 to 4 and path 2 the curves 5 to 6.
  int16_t path = 0, curve = 0;
  for (int n : curvesPerPath) {
    StoredPath p;
    p.number = ++path;
    p.record = qmtest::Distinct<PathRecord>(seed + path);
    p.record.FirstCurve = static_cast<int16_t>(curve + 1);
    for (int k = 0; k < n; ++k) {
      StoredCurve c;
      c.number = ++curve;
      c.record = qmtest::Distinct<CurveRecord>(seed + curve);
      c.record.Kind = CurveLines;
      // Points 1 to 4 lie among the ten in use, so a curve does not reach the carried values
      // beyond them.
      c.record.FirstPt = 1;
      c.record.PtCount = 4;
      p.curves.push_back(c);
    }
    p.record.LastCurve = curve;
    o.paths.push_back(p);
  }
  return o;
}

// Gives a valid master for the objects: stacking position i holds object i up to the object count
// and 0 beyond it, so with two objects the list starts 0, 1, 2, 0. The count is taken before the
// objects are moved into the result, as the moved-from vector no longer holds them.
StoredComposition MakeComposition(std::vector<StoredObject> objects, const char16_t* name) {
  StoredComposition c;
  c.master = qmtest::Distinct<TemplateMasterRecord>(3);
  c.master.Name = name;
  c.master.Width = 1920;
  c.master.Height = 1200;
  c.master.SpriteCount = static_cast<int16_t>(objects.size());
  for (int i = 0; i <= 200; ++i) c.master.ZOrder[i] = static_cast<int16_t>(i <= c.master.SpriteCount ? i : 0);
  c.objects = std::move(objects);
  return c;
}

// Compares the objects but not the masters, because the category writer fills in the master's
// record ranges. A failed ASSERT leaves this helper and not the calling test.
void ExpectSameBody(const StoredComposition& a, const StoredComposition& b) {
  ASSERT_EQ(a.objects.size(), b.objects.size());
  for (size_t i = 0; i < a.objects.size(); ++i) {
    const auto &x = a.objects[i], &y = b.objects[i];
    EXPECT_TRUE(x.sprite == y.sprite) << i;
    EXPECT_TRUE(x.points == y.points) << i;
    ASSERT_EQ(x.paths.size(), y.paths.size());
    for (size_t p = 0; p < x.paths.size(); ++p) {
      EXPECT_EQ(x.paths[p].number, y.paths[p].number);
      EXPECT_TRUE(x.paths[p].record == y.paths[p].record);
      ASSERT_EQ(x.paths[p].curves.size(), y.paths[p].curves.size());
      for (size_t c = 0; c < x.paths[p].curves.size(); ++c) EXPECT_TRUE(x.paths[p].curves[c].record == y.paths[p].curves[c].record);
    }
  }
}

class FileSets : public ::testing::Test {
 protected:
  void SetUp() override { home = qmtest::MakeTempDir("filesets"); }
  fs::path home;
};

}  // namespace

TEST_F(FileSets, CategoryExampleRecordNumbers) {
  // Template 1 has 3 objects, 2 + 1 + 3 = 6 paths and 6 + 1 + 10 = 17 curves; template 2 has 1
  // object, 2 paths and 2 curves. The files thus hold 4 sprites, 8 paths and 19 curves, and
  // template 2 begins at sprite 4, path 7 and curve 18.
  CategoryWriter writer;
  const auto t1 = MakeComposition({MakeObject({4, 2}, 10), MakeObject({1}, 20), MakeObject({5, 2, 3}, 30)}, u"First");
  const auto t2 = MakeComposition({MakeObject({1, 1}, 40)}, u"Second");
  ASSERT_TRUE(writer.Add(t1));
  ASSERT_TRUE(writer.Add(t2));
  ASSERT_TRUE(writer.Write(home, "Group 1"));

  // The sizes are exact multiples of the record size, so the files have no header.
  EXPECT_EQ(fs::file_size(home / "TemplateData/mMaster Group 1.qmr"), 2u * 8274);
  EXPECT_EQ(fs::file_size(home / "TemplateData/mSprites Group 1.qmr"), 4u * 4108);
  EXPECT_EQ(fs::file_size(home / "TemplateData/mPts Group 1.qmr"), 4u * 8010);
  EXPECT_EQ(fs::file_size(home / "TemplateData/mPaths Group 1.qmr"), 8u * 546);
  EXPECT_EQ(fs::file_size(home / "TemplateData/mCurves Group 1.qmr"), 19u * 34);

  TemplateFileSet set;
  ASSERT_TRUE(OpenCategoryTemplateFiles(set, home, " Group 1 "));  // the name is trimmed
  EXPECT_EQ(set.Master.RecordCount, 2);
  EXPECT_EQ(set.Curves.RecordCount, 19);
  StoredComposition r1, r2;
  ASSERT_TRUE(ReadCategoryTemplate(set, 1, r1));
  ASSERT_TRUE(ReadCategoryTemplate(set, 2, r2));
  EXPECT_EQ(r1.master.FirstSpriteRecord, 1);
  EXPECT_EQ(r1.master.LastSpriteRecord, 3);
  EXPECT_EQ(r1.master.FirstPathRecord, 1);
  EXPECT_EQ(r1.master.FirstCurveRecord, 1);
  EXPECT_EQ(r2.master.FirstSpriteRecord, 4);
  EXPECT_EQ(r2.master.FirstPathRecord, 7);
  EXPECT_EQ(r2.master.FirstCurveRecord, 18);
  EXPECT_TRUE(r2.master.Name.Is(u"Second"));
  // Equality holds only if the objects come back with their own numbering, although template 2
  // starts further into the shared files.
  ExpectSameBody(t1, r1);
  ExpectSameBody(t2, r2);
  // Object 3 of template 1 keeps its own numbers: paths 1..3, curves 1..10.
  EXPECT_EQ(r1.objects[2].paths[2].curves.back().number, 10);

  StoredComposition none;
  EXPECT_FALSE(ReadCategoryTemplate(set, 3, none));  // past the master file
}

TEST_F(FileSets, SingleTemplateRoundTripKeepsEveryField) {
  auto c = MakeComposition({MakeObject({2}, 1), MakeObject({1, 3}, 2)}, u"Trip");
  // An object named "Deleted" with a free stacking position still takes up its records and must
  // survive the round trip.
  c.objects[1].sprite.Name = u"Deleted";
  c.master.ZOrder[2] = ZOrderFree;
  ASSERT_TRUE(WriteSingleTemplate(home, "Trip", c));
  ASSERT_TRUE(fs::exists(home / "sMaster Trip.Dat"));
  ASSERT_TRUE(fs::exists(home / "sPts Trip.Dat"));
  TemplateFileSet set;
  ASSERT_TRUE(OpenSingleTemplateFiles(set, home, "Trip", OpenRecordFile::Mode::Read));
  StoredComposition back;
  ASSERT_TRUE(ReadSingleTemplate(set, back));
  EXPECT_TRUE(back.master == c.master);  // range fields written as held
  ExpectSameBody(c, back);
}

TEST_F(FileSets, ShapeGroupNumbersRecordsAndFindsByIconName) {
  ShapeGroupWriter writer;
  auto a = MakeObject({2, 1}, 5), b = MakeObject({3}, 6);
  a.sprite.Name = u"Heart";
  b.sprite.Name = u"Star";
  ASSERT_TRUE(writer.Add(a));
  ASSERT_TRUE(writer.Add(b));
  ASSERT_TRUE(writer.Write(home, "Group 2"));
  ShapeGroupFileSet set;
  ASSERT_TRUE(OpenShapeGroupFiles(set, home, "Group 2"));
  // The lookup trims the icon name and ignores case but insists on the jpg ending. A result of 0
  // can mean "not found" because records count from 1.
  EXPECT_EQ(FindShapeRecord(set, "  STAR.JPG "), 2);
  EXPECT_EQ(FindShapeRecord(set, "heart.jpg"), 1);
  EXPECT_EQ(FindShapeRecord(set, "heart.png"), 0);
  StoredObject star;
  ASSERT_TRUE(ReadShape(set, 2, star));
  // A shape read from a group keeps file-wide numbers, unlike an object of a category template.
  // The heart uses paths 1 to 2 and curves 1 to 3, so the star gets path 3 and curves 4 to 6.
  EXPECT_EQ(star.sprite.FirstPath, 3);  // after the heart's two paths
  EXPECT_EQ(star.sprite.LastPath, 3);
  ASSERT_EQ(star.paths.size(), 1u);
  EXPECT_EQ(star.paths[0].record.FirstCurve, 4);
  EXPECT_EQ(star.paths[0].record.LastCurve, 6);
  EXPECT_TRUE(star.points == b.points);
}

TEST_F(FileSets, RandomPointDataIsRefused) {
  ShapeGroupWriter writer;
  ASSERT_TRUE(writer.Add(MakeObject({2}, 1)));
  ASSERT_TRUE(writer.Add(MakeObject({1}, 2)));
  ASSERT_TRUE(writer.Write(home, "Group 1"));
  ShapeGroupFileSet set;
  ASSERT_TRUE(OpenShapeGroupFiles(set, home, "Group 1"));
  StoredObject o;
  ASSERT_TRUE(ReadShape(set, 2, o));
  // Closed first, because the points file is replaced on disk below.
  set.Close();
  // The same length of random bytes in place of the points file.
  std::vector<char> noise(2 * PointsRecord::kStoredSize);
  // The fixed start value gives the same noise on every run, so the test can expect the message to
  // name point 1. The equal length keeps the record count right and leaves the content as the sole
  // reason to refuse.
  uint32_t x = 12345;
  for (char& b : noise) b = static_cast<char>((x = x * 1664525 + 1013904223) >> 24);
  std::ofstream(home / "ShapeData/Pts Group 1.qmr", std::ios::binary | std::ios::trunc).write(noise.data(), noise.size());
  ASSERT_TRUE(OpenShapeGroupFiles(set, home, "Group 1"));
  for (int r = 1; r <= 2; ++r) {
    const Status s = ReadShape(set, r, o);
    EXPECT_FALSE(s) << r;
    EXPECT_NE(s.message().find("shape " + std::to_string(r) + ": point 1 ("), std::string::npos) << s.message();
  }
  // Points out of range in a shape handed to the writer are refused there too.
  auto far = MakeObject({1}, 3);
  far.points.Pt[4] = {-5000001, 0};
  EXPECT_FALSE(writer.Add(far));
}

TEST_F(FileSets, MissingPartnerFileIsAnError) {
  ShapeGroupWriter writer;
  ASSERT_TRUE(writer.Add(MakeObject({1}, 1)));
  ASSERT_TRUE(writer.Write(home, "Group 1"));
  fs::remove(home / "ShapeData/Curve Group 1.qmr");
  ShapeGroupFileSet set;
  const Status s = OpenShapeGroupFiles(set, home, "Group 1");
  EXPECT_FALSE(s);
  EXPECT_NE(s.message().find("Curve Group 1.qmr"), std::string::npos);
  // Opening is all or nothing: the sprite file exists, yet it is not left open when a partner is
  // missing.
  EXPECT_FALSE(set.Sprites.IsOpen());
}

// Each case damages one field of a good single-template set; the read must be refused.
TEST_F(FileSets, DamagedSetsAreRefusedWhole) {
  struct Case {
    const char* what;
    std::function<void(StoredComposition&)> damage;
  };
  // The good set has two objects with one path and one curve each. Stacking entry 3 therefore
  // names no object, and a curve from point 999 with its 4 points would reach 1002. The two cases
  // that set INT32_MIN and 5000001 differ in whether the point counts as in use or is merely
  // reached by a curve.
  const std::vector<Case> cases = {
      {"too many objects", [](auto& c) { c.master.SpriteCount = 199; }},
      {"negative count", [](auto& c) { c.master.SpriteCount = -1; }},
      {"stacking names a missing object", [](auto& c) { c.master.ZOrder[1] = 3; }},
      {"stacking position 0", [](auto& c) { c.master.ZOrder[2] = 0; }},
      {"huge picture", [](auto& c) { c.master.Width = 30000, c.master.Height = 30000; }},
      {"path past 300", [](auto& c) { c.objects[0].sprite.LastPath = 301; }},
      {"negative first path", [](auto& c) { c.objects[0].sprite.FirstPath = -5; }},
      {"path count past 300", [](auto& c) { c.objects[0].sprite.PathCount = 301; }},
      {"path list entry", [](auto& c) { c.objects[0].sprite.PathList[1] = 400; }},
      {"region path", [](auto& c) { c.objects[1].sprite.Region2PicPath = -1; }},
      {"point count", [](auto& c) { c.objects[1].sprite.PointCount = 1001; }},
      {"curve past 1500", [](auto& c) { c.objects[0].paths[0].record.LastCurve = 1501; }},
      {"points past 1000", [](auto& c) { c.objects[0].paths[0].curves[0].record.FirstPt = 999; }},
      {"box points past 1000", [](auto& c) {
         // An ellipse takes its box points from FirstPt whatever PtCount says, so a count of 0
         // does not excuse a start at 999.
         auto& r = c.objects[0].paths[0].curves[0].record;
         r.Kind = CurveEllipse, r.FirstPt = 999, r.PtCount = 0;
       }},
      {"negative point count", [](auto& c) { c.objects[0].paths[0].curves[0].record.PtCount = -1; }},
      {"point far off the picture", [](auto& c) { c.objects[1].points.Pt[10].Y = 5000001; }},
      {"point a curve reaches", [](auto& c) {
         // The curve uses points 20 to 22, beyond the object's ten, and so brings them under the
         // range check. INT32_MIN has no positive counterpart in 32 bits, so a check by absolute
         // value would overflow on it.
         auto& r = c.objects[0].paths[0].curves[0].record;
         r.FirstPt = 20, r.PtCount = 3;
         c.objects[0].points.Pt[22] = {INT32_MIN, 0};
       }},
      {"angle not a number", [](auto& c) { c.objects[0].sprite.Angle = std::nan(""); }},
      {"handle at infinity", [](auto& c) { c.objects[1].sprite.Handle[8].X = HUGE_VAL; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Built afresh for each case, as the damage changes it in place. Writing it undamaged first
    // shows that the later refusal comes from the damage alone.
    auto c = MakeComposition({MakeObject({1}, 1), MakeObject({1}, 2)}, u"Bad");
    ASSERT_TRUE(WriteSingleTemplate(home, "Bad", c));
    k.damage(c);
    EXPECT_FALSE(ValidateComposition(c));
    EXPECT_FALSE(WriteSingleTemplate(home, "Worse", c));  // writers refuse it as well
    // Write the damaged records behind the writer's back, then read.
    TemplateFileSet out;
    ASSERT_TRUE(OpenSingleTemplateFiles(out, home, "Bad", OpenRecordFile::Mode::Create));
    ASSERT_TRUE(out.Master.Write(1, c.master));
    // Record numbers run on over the whole set: the second object's path is its own number 1 but
    // goes into record 2. A sprite and its points share one number, so obj advances only after
    // both are written.
    int path = 1, curve = 1, obj = 1;
    for (auto& o : c.objects) {
      ASSERT_TRUE(out.Sprites.Write(obj, o.sprite));
      ASSERT_TRUE(out.Points.Write(obj++, o.points));
      for (auto& p : o.paths) {
        ASSERT_TRUE(out.Paths.Write(path++, p.record));
        for (auto& cv : p.curves) ASSERT_TRUE(out.Curves.Write(curve++, cv.record));
      }
    }
    out.Close();
    TemplateFileSet in;
    ASSERT_TRUE(OpenSingleTemplateFiles(in, home, "Bad", OpenRecordFile::Mode::Read));
    StoredComposition back;
    // A marker that must survive: a refused read leaves the caller's composition as it was.
    back.master.Name = u"untouched";
    const Status s = ReadSingleTemplate(in, back);
    EXPECT_FALSE(s);
    EXPECT_FALSE(s.message().empty());
    EXPECT_TRUE(back.master.Name.Is(u"untouched"));
  }
}

TEST_F(FileSets, TruncatedAndShortFilesAreRefused) {
  auto c = MakeComposition({MakeObject({2}, 1), MakeObject({1}, 2)}, u"Cut");
  ASSERT_TRUE(WriteSingleTemplate(home, "Cut", c));
  // Cut the points file inside its last record: it rounds to 2 records, the read fails.
  fs::resize_file(home / "sPts Cut.Dat", 8010 + 5000);
  TemplateFileSet set;
  ASSERT_TRUE(OpenSingleTemplateFiles(set, home, "Cut", OpenRecordFile::Mode::Read));
  // 13010 bytes / 8010 is about 1.6 records, which counts as 2. Opening therefore succeeds, and
  // the damage shows only when the short second record is read.
  EXPECT_EQ(set.Points.RecordCount, 2);
  StoredComposition back;
  EXPECT_FALSE(ReadSingleTemplate(set, back));
  // A curve file missing its last record.
  ASSERT_TRUE(WriteSingleTemplate(home, "Cut", c));
  // The composition has 2 + 1 = 3 curves, so two records are one too few.
  fs::resize_file(home / "sCurves Cut.Dat", 2 * 34);
  ASSERT_TRUE(OpenSingleTemplateFiles(set, home, "Cut", OpenRecordFile::Mode::Read));
  EXPECT_FALSE(ReadSingleTemplate(set, back));
  // An empty master file.
  fs::resize_file(home / "sMaster Cut.Dat", 0);
  ASSERT_TRUE(OpenSingleTemplateFiles(set, home, "Cut", OpenRecordFile::Mode::Read));
  EXPECT_FALSE(ReadSingleTemplate(set, back));
}

TEST_F(FileSets, CategoryRangesAreCheckedAgainstTheFiles) {
  CategoryWriter writer;
  ASSERT_TRUE(writer.Add(MakeComposition({MakeObject({1}, 1), MakeObject({1}, 2)}, u"T")));
  ASSERT_TRUE(writer.Write(home, "Group 1"));
  struct Case {
    const char* what;
    std::function<void(TemplateMasterRecord&)> damage;
  };
  // The files hold two sprites, two paths and two curves. Starting at path 2 would need a path 3,
  // and the range -1 to 0 has the right length of two, so only its position gives it away.
  const std::vector<Case> cases = {
      {"sprite range past the file", [](auto& m) { m.FirstSpriteRecord = 2, m.LastSpriteRecord = 3; }},
      {"sprite range shorter than the count", [](auto& m) { m.LastSpriteRecord = 1; }},
      {"negative sprite record", [](auto& m) { m.FirstSpriteRecord = -1, m.LastSpriteRecord = 0; }},
      {"paths past the file", [](auto& m) { m.FirstPathRecord = 2; }},
      {"curves before the file", [](auto& m) { m.FirstCurveRecord = 0; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TemplateFileSet set;
    ASSERT_TRUE(OpenCategoryTemplateFiles(set, home, "Group 1"));
    TemplateMasterRecord m;
    ASSERT_TRUE(set.Master.Read(1, m));
    const TemplateMasterRecord good = m;
    k.damage(m);
    set.Close();
    {
      // Opening for both reading and writing keeps the existing content, so the write replaces
      // record 1 at the start of the file. The block closes the stream, and so flushes it, before
      // the set is opened again.
      std::fstream f(home / "TemplateData/mMaster Group 1.qmr", std::ios::in | std::ios::out | std::ios::binary);
      const auto bytes = Encode(m);
      f.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    ASSERT_TRUE(OpenCategoryTemplateFiles(set, home, "Group 1"));
    StoredComposition back;
    EXPECT_FALSE(ReadCategoryTemplate(set, 1, back));
    set.Close();
    // Puts the good master back, so that the next case starts from an undamaged file.
    std::fstream f(home / "TemplateData/mMaster Group 1.qmr", std::ios::in | std::ios::out | std::ios::binary);
    const auto bytes = Encode(good);
    f.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
}

TEST_F(FileSets, WritersRefuseWhatTheFormatCannotNumber) {
  OpenRecordFile f;
  ASSERT_TRUE(f.Open(home / "big.qmr", CurveRecord::kStoredSize, OpenRecordFile::Mode::Create));
  // The highest record number is the largest signed 16-bit value. Writing it first is allowed in
  // an empty file; the numbers on either side of the range, 0 and 32768, are refused.
  EXPECT_TRUE(f.Write(32767, CurveRecord{}));
  EXPECT_FALSE(f.Write(32768, CurveRecord{}));
  EXPECT_FALSE(f.Write(0, CurveRecord{}));
  EXPECT_FALSE(f.Write(1, PathRecord{}));  // not this file's record kind
  f.Close();
  // A file of more than 32767 records cannot be opened as a record file.
  fs::resize_file(home / "big.qmr", 32768u * 34);
  EXPECT_FALSE(f.Open(home / "big.qmr", CurveRecord::kStoredSize, OpenRecordFile::Mode::Read));
}
