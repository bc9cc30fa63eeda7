// Damaged record files of every kind: thousands of random byte changes and cuts of a
// good category set. Each read either succeeds within the model's limits or is refused;
// it never reads outside a record or crashes (the suite also runs under AddressSanitizer).
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "support/test_env.h"
#include "records/record_fill.h"
#include "records/stored_composition.h"

using namespace records;
namespace fs = std::filesystem;

namespace {

// Builds a consistent object to damage: path p takes curves 2p-1 and 2p, so path 1 owns 1 and 2,
// path 2 owns 3 and 4. The lists are filled from index 1. The seed scales the x coordinates, so
// objects with different seeds differ.
StoredObject SmallObject(int seed) {
  StoredObject o;
  o.sprite.Name = u"obj";
  o.sprite.PointCount = 8;
  o.sprite.PathCount = 2;
  o.sprite.FirstPath = 1;
  o.sprite.LastPath = 2;
  o.sprite.PathList[1] = 1, o.sprite.PathList[2] = 2;
  for (int i = 1; i <= 8; ++i) o.points.Pt[i] = {i * seed, i};
  for (int16_t p = 1; p <= 2; ++p) {
    StoredPath path;
    path.number = p;
    path.record.FirstCurve = static_cast<int16_t>(2 * p - 1);
    path.record.LastCurve = static_cast<int16_t>(2 * p);
    for (int16_t c = path.record.FirstCurve; c <= path.record.LastCurve; ++c)
      path.curves.push_back({c, CurveRecord{.Kind = CurveLines, .FirstPt = 1, .PtCount = 4}});
    o.paths.push_back(path);
  }
  return o;
}

// A fatal assertion here ends this helper call, not the calling test, so the caller still goes on
// to its next template.
void ExpectWithinLimits(const StoredComposition& c) {
  ASSERT_LE(c.objects.size(), static_cast<size_t>(kMaxObjects));
  for (const auto& o : c.objects) {
    ASSERT_LE(o.sprite.PointCount, kMaxPoints);
    for (const auto& p : o.paths) {
      ASSERT_TRUE(p.number >= 1 && p.number <= kMaxPaths);
      for (const auto& cv : p.curves) {
        ASSERT_TRUE(cv.number >= 1 && cv.number <= kMaxCurves);
        // The last point a curve uses is FirstPt + PtCount - 1, so 1 and 4 give 4. A negative
        // count is taken as 0 before the sum.
        ASSERT_LE(cv.record.FirstPt + std::max<int>(cv.record.PtCount, 0) - 1, kMaxPoints);
      }
    }
  }
}

}  // namespace

TEST(HostileSets, RandomDamageIsReadOrRefusedNeverOverrun) {
  const fs::path home = qmtest::MakeTempDir("hostile");
  CategoryWriter writer;
  for (int t = 0; t < 3; ++t) {
    StoredComposition c;
    c.master.SpriteCount = 2;
    c.master.ZOrder[1] = 1, c.master.ZOrder[2] = 2;
    c.objects = {SmallObject(t + 1), SmallObject(t + 5)};
    ASSERT_TRUE(writer.Add(c));
  }
  ASSERT_TRUE(writer.Write(home, "Group 1"));
  // The order must match the rows of the offset table below, because one index selects both.
  const RecordKind kinds[] = {RecordKind::Master, RecordKind::Sprites, RecordKind::Paths, RecordKind::Curves, RecordKind::Points};
  std::vector<std::vector<char>> good;
  for (RecordKind k : kinds) {
    std::ifstream in(CategoryFilePath(home, k, "Group 1"), std::ios::binary);
    good.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Field offsets worth hitting: counts, ranges and indices of each kind.
  const std::vector<std::vector<size_t>> hot = {{102, 104, 106, 622, 624, 8260, 8264}, {52, 54, 56, 2476, 3506, 3508},
                                                {4, 6}, {4, 8}, {0}};
  // The fixed seed lets a failing round be repeated with the same build.
  std::mt19937 rng(20240101);
  int refused = 0, read = 0;
  for (int round = 0; round < 400; ++round) {
    auto files = good;
    const int file = static_cast<int>(rng() % 5);
    std::vector<char>& bytes = files[file];
    const int changes = 1 + static_cast<int>(rng() % 3);
    for (int k = 0; k < changes && !bytes.empty(); ++k) {
      const auto& spots = hot[file];
      // Whole records are counted while the file still has its full length. Cutting it first could
      // leave less than one record and make this a division by zero.
      const size_t record = rng() % (bytes.size() / RecordLengthOf(kinds[file]));
      // About half the changes hit a chosen field of some record, the last term picking the low or
      // high byte of a 16-bit value. The others hit a byte anywhere in the file.
      const size_t at = rng() % 2 ? record * RecordLengthOf(kinds[file]) + spots[rng() % spots.size()] + rng() % 2
                                  : rng() % bytes.size();
      if (at < bytes.size()) bytes[at] = static_cast<char>(rng());
    }
    // The new length may be anything from 0 to the full size, so a cut can fall inside a record.
    if (rng() % 8 == 0) bytes.resize(rng() % (bytes.size() + 1));
    // The temporary stream closes at the end of the statement, which puts the bytes in the file
    // before the set is opened.
    std::ofstream(CategoryFilePath(home, kinds[file], "Group 1"), std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    TemplateFileSet set;
    // Opening has to succeed even with a damaged or empty file; refusal is expected from the
    // reads.
    ASSERT_TRUE(OpenCategoryTemplateFiles(set, home, "Group 1"));
    for (int t = 1; t <= 3; ++t) {
      StoredComposition c;
      if (ReadCategoryTemplate(set, t, c)) {
        ++read;
        ExpectWithinLimits(c);
      } else {
        ++refused;
      }
    }
    set.Close();
    // Restores the one file this round changed, so damage does not build up between rounds.
    std::ofstream(CategoryFilePath(home, kinds[file], "Group 1"), std::ios::binary | std::ios::trunc)
        .write(good[file].data(), static_cast<std::streamsize>(good[file].size()));
  }
  // Of 1200 reads both outcomes must occur often; otherwise a reader that refused or accepted
  // everything would pass.
  EXPECT_GT(refused, 30);
  EXPECT_GT(read, 30);
}
