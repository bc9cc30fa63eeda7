/*
 * Checks how a folder of template files is packed into a container plus an index, and unpacked
 * again. The container is the files' bytes laid end to end; the index holds one fixed-size record
 * per file with its length, name and 1-based offset. The plain tests pin the naming rules and the
 * record layout, and the PackageTest fixture runs whole packages through real folders, including
 * damaged indexes and names that would leave the target folder. Its Pack helper commits the
 * replacement group, without which a finished package is not put in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "support/test_env.h"
#include "templates/user_template_package.h"

using namespace records;
using namespace templates;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  // Binary mode keeps the bytes exact, and the empty braces below stand for the end-of-stream
  // iterator.
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}
void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
// Bytes that can be recomputed from size and seed: with seed 1 they begin 7, 38, 69. Different
// seeds shift the sequence, so files mixed up with each other show as a mismatch.
std::string Pattern(size_t n, int seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 31 + static_cast<size_t>(seed) * 7) & 0xFF);
  return s;
}
// Builds the expected index bytes with the same encoder the packer's format uses;
// IndexRecord.LayoutIsByteExact checks that encoder against literal bytes.
std::string Record(int32_t length, const std::string& name, int32_t offset) {
  std::array<uint8_t, kIndexRecordSize> b{};
  EXPECT_TRUE(EncodeIndexRecord({length, name, offset}, b));
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// An extension goes first, then the suffix is added unless it is already there in exactly this
// case; the all-lower-case title therefore gets a second one.
TEST(UserTemplateBaseName, FollowsTheTitleRules) {
  const struct {
    const char* title;
    const char* base;
  } cases[] = {
      {"Trip", "Trip QMR Template"},
      {"Trip.qmr", "Trip QMR Template"},
      {"Trip.jpg", "Trip QMR Template"},
      {"Trip QMR Template.qmr", "Trip QMR Template"},
      {"Trip QMR Template.jpg", "Trip QMR Template"},
      {"trip qmr template.qmr", "trip qmr template QMR Template"},
      {"Ab", "Ab QMR Template"},
      {"  Trip", "  Trip QMR Template"},  // blanks stay in B; T is trimmed by the caller
      {"x.jpeg", "x.jpeg QMR Template"},  // only a dot and three characters are dropped
  };
  for (const auto& c : cases) EXPECT_EQ(UserTemplateBaseName(c.title), QString(c.base)) << c.title;
}

TEST(IndexRecord, LayoutIsByteExact) {
  std::array<uint8_t, kIndexRecordSize> b{};
  // A non-zero fill makes any byte the encoder leaves untouched show up in the filler check.
  b.fill(0xEE);
  ASSERT_TRUE(EncodeIndexRecord({0x01020304, "ab", -2}, b));
  // Little-endian length, two-byte name length, the name, then the offset straight after it: here
  // at byte 4 + 2 + 2 = 8, with -2 stored as FE FF FF FF. The filler comes after the offset, not
  // between name and offset.
  const uint8_t head[] = {0x04, 0x03, 0x02, 0x01, 2, 0, 'a', 'b', 0xFE, 0xFF, 0xFF, 0xFF};
  for (size_t i = 0; i < sizeof head; ++i) EXPECT_EQ(b[i], head[i]) << i;
  for (size_t i = sizeof head; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << "filler at " << i;
  IndexRecord back;
  ASSERT_TRUE(DecodeIndexRecord(b, back));
  EXPECT_EQ(back, (IndexRecord{0x01020304, "ab", -2}));
}

// The limit is what remains of a record after its fixed fields: 4 + 2 + 118 + 4 = 128 bytes.
TEST(IndexRecord, NameFitsOnlyUpTo118Bytes) {
  std::array<uint8_t, kIndexRecordSize> b{};
  ASSERT_TRUE(EncodeIndexRecord({5, std::string(118, 'x'), 7}, b));
  IndexRecord back;
  ASSERT_TRUE(DecodeIndexRecord(b, back));
  EXPECT_EQ(back.Offset, 7);  // the last four bytes of the record
  EXPECT_FALSE(EncodeIndexRecord({5, std::string(119, 'x'), 7}, b));
  b[4] = 119;
  b[5] = 0;
  EXPECT_FALSE(DecodeIndexRecord(b, back));
  // Both length bytes at FF read as 65535 unsigned or -1 signed, and either way the record must be
  // refused.
  b[4] = 0xFF;
  b[5] = 0xFF;
  EXPECT_FALSE(DecodeIndexRecord(b, back));
}

TEST(IsPlainPackedName, RefusesEverythingThatLeavesTheFolder) {
  for (const char* bad : {"", ".", "..", "a/b", "..\\x", "c:y", "/etc/passwd", "../up"})
    EXPECT_FALSE(IsPlainPackedName(bad)) << bad;
  // The explicit length keeps the zero byte inside the string; built from the literal alone it
  // would end after "a".
  EXPECT_FALSE(IsPlainPackedName(std::string("a\0b", 3)));
  for (const char* good : {"sMaster Trip.Dat", "..x", "Trip background.png"}) EXPECT_TRUE(IsPlainPackedName(good)) << good;
}

// Gives each test a fresh root with a source and an output folder. Packages go directly into root,
// so listing root also reveals leftover temporary files.
class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = qmtest::MakeTempDir("package");
    src = root / "src";
    out = root / "out";
    fs::create_directories(src);
    fs::create_directories(out);
  }
  fs::path root, src, out;

  // Packs and, when that succeeds, puts the package in place as the save does.
  static records::Status Pack(const fs::path& folder, const fs::path& container, const fs::path& index,
                              const PumpMessages& pump = {}, std::vector<IndexRecord>* records = nullptr) {
    // A failed pack returns before Commit, and the group then goes out of scope with nothing put
    // in place.
    files::ReplacementGroup group;
    if (records::Status s = PackUserTemplate(folder, container, index, group, pump, records); !s) return s;
    if (!group.Commit()) return records::Status::Error("the package was not put in place");
    return {};
  }
  // The names in `folder`, hidden temporary ones included.
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Directory order is unspecified, so the names are sorted by byte value, which puts capitals
    // such as T.idx before out and src.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(PackageTest, PacksInNameOrderIgnoringCaseAndRoundTrips) {
  // Sizes around the block size: empty, a remainder only, one block, a block and a byte.
  const struct {
    const char* name;
    size_t size;
  } files[] = {{"sSprites T.Dat", 1025}, {"b.png", 1024}, {"A.jpg", 0}, {"sMaster T.Dat", 8274}, {"c", 3}};
  int seed = 0;
  for (const auto& f : files) WriteAll(src / f.name, Pattern(f.size, ++seed));
  std::vector<IndexRecord> records;
  ASSERT_TRUE(Pack(src, root / "T.qmr", root / "T.idx", {}, &records));

  const std::vector<std::string> order = {"A.jpg", "b.png", "c", "sMaster T.Dat", "sSprites T.Dat"};
  ASSERT_EQ(records.size(), order.size());
  const std::string container = ReadAll(root / "T.qmr"), index = ReadAll(root / "T.idx");
  ASSERT_EQ(index.size(), order.size() * kIndexRecordSize);
  // Offsets count from 1 and grow by each file's length. The empty A.jpg and b.png therefore both
  // start at 1, c at 1025, sMaster at 1028 and sSprites at 9302; the final position 10327 is one
  // more than the container's size.
  size_t position = 1;
  for (size_t k = 0; k < order.size(); ++k) {
    const std::string bytes = ReadAll(src / order[k]);
    EXPECT_EQ(records[k], (IndexRecord{static_cast<int32_t>(bytes.size()), order[k], static_cast<int32_t>(position)}));
    EXPECT_EQ(index.substr(k * kIndexRecordSize, kIndexRecordSize),
              Record(static_cast<int32_t>(bytes.size()), order[k], static_cast<int32_t>(position)));
    EXPECT_EQ(container.substr(position - 1, bytes.size()), bytes) << order[k];
    position += bytes.size();
  }
  EXPECT_EQ(container.size(), position - 1);
  EXPECT_EQ(Names(root), (std::vector<std::string>{"T.idx", "T.qmr", "out", "src"}));

  std::vector<std::string> written;
  ASSERT_TRUE(UnpackUserTemplate(root / "T.qmr", root / "T.idx", out, {}, &written));
  EXPECT_EQ(written, order);
  for (const auto& name : order) EXPECT_EQ(ReadAll(out / name), ReadAll(src / name)) << name;
}

TEST_F(PackageTest, PumpsBeforeEachFileAndEachWholeBlock) {
  WriteAll(src / "a", Pattern(2048 + 5, 1));
  WriteAll(src / "b", Pattern(10, 2));
  int pumps = 0;
  ASSERT_TRUE(Pack(src, root / "p.qmr", root / "p.idx", [&] { ++pumps; }));
  // One call for each of the two files plus one for each whole block: 2053 bytes hold two blocks
  // of 1024 with 5 left over, and 10 bytes hold none.
  EXPECT_EQ(pumps, 2 + 2);
}

// The older files are far longer than the new ones, so bytes surviving from them would show as a
// tail after the three new bytes or the single record.
TEST_F(PackageTest, SavingOverALargerPackageLeavesNoTrace) {
  WriteAll(root / "T.qmr", Pattern(50000, 9));
  WriteAll(root / "T.idx", Pattern(128 * 40, 9));
  WriteAll(src / "only", "xyz");
  ASSERT_TRUE(Pack(src, root / "T.qmr", root / "T.idx"));
  EXPECT_EQ(ReadAll(root / "T.qmr"), "xyz");
  EXPECT_EQ(ReadAll(root / "T.idx"), Record(3, "only", 1));
}

TEST_F(PackageTest, AFailedPackKeepsTheOlderPackage) {
  WriteAll(root / "T.qmr", "old");
  WriteAll(src / std::string(119, 'n'), "x");  // too long for its record
  EXPECT_FALSE(Pack(src, root / "T.qmr", root / "T.idx"));
  EXPECT_EQ(ReadAll(root / "T.qmr"), "old");
  // The index did not exist before, so a failure must not leave one behind next to the old
  // container.
  EXPECT_FALSE(fs::exists(root / "T.idx"));
  EXPECT_EQ(Names(root), (std::vector<std::string>{"T.qmr", "out", "src"})) << "no temporary file is left";
}

TEST_F(PackageTest, HostileNamesAreSkippedButTheirBytesConsumed) {
  // Names that would leave the folder sit between good files; the good ones stay exact.
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"first", "AAAA"}, {"", "xx"}, {"a/b", "yy"}, {"..\\x", "zz"}, {"c:y", "ww"}, {"..", "vv"},
      {"../escape", "uu"}, {"last", Pattern(1500, 3)}};
  std::string container, index;
  // Offsets continue through the bad entries: six of them with 2 bytes each move "last" to 1 + 4 +
  // 12 = 17. If a skipped entry did not advance the reading position, "last" would start with the
  // wrong bytes.
  int32_t pos = 1;
  for (const auto& [name, bytes] : entries) {
    index += Record(static_cast<int32_t>(bytes.size()), name, pos);
    container += bytes;
    pos += static_cast<int32_t>(bytes.size());
  }
  WriteAll(root / "h.qmr", container);
  WriteAll(root / "h.idx", index);
  fs::create_directories(out / "sub");
  std::vector<std::string> written;
  ASSERT_TRUE(UnpackUserTemplate(root / "h.qmr", root / "h.idx", out / "sub", {}, &written));
  EXPECT_EQ(written, (std::vector<std::string>{"first", "last"}));
  EXPECT_EQ(ReadAll(out / "sub" / "first"), "AAAA");
  EXPECT_EQ(ReadAll(out / "sub" / "last"), entries.back().second);
  size_t count = 0;
  // The walk covers the whole root, so a file that escaped from out/sub into a folder above it, up
  // to root, is counted too.
  for (const auto& e : fs::recursive_directory_iterator(root)) count += e.is_regular_file();
  EXPECT_EQ(count, 4u);  // the two package files and the two unpacked files, nothing else
}

// In two of the cases a good entry comes before the bad one, so an empty output folder shows that
// the index is checked as a whole before the first file is written. 60 + 41 = 101 is one byte past
// the container's 100.
TEST_F(PackageTest, DamagedIndexesWriteNothing) {
  const std::string container = Pattern(100, 4);
  const struct {
    const char* what;
    std::string index;
  } cases[] = {
      {"negative length", Record(10, "a", 1) + Record(-1, "b", 11)},
      {"reaches past the end", Record(60, "a", 1) + Record(41, "b", 61)},
      {"one huge length", Record(INT32_MAX, "a", 1)},
      {"overlong name length", [] {
         std::string r = Record(1, "a", 1);
         // Byte 4 is the low byte of the name length, so the record now claims 200 bytes where at
         // most 118 fit.
         r[4] = static_cast<char>(200);
         return r;
       }()},
  };
  WriteAll(root / "d.qmr", container);
  for (const auto& c : cases) {
    WriteAll(root / "d.idx", c.index);
    EXPECT_FALSE(UnpackUserTemplate(root / "d.qmr", root / "d.idx", out)) << c.what;
    EXPECT_TRUE(fs::is_empty(out)) << c.what;
  }
}

TEST_F(PackageTest, IndexReadsWholeRecordsOnly) {
  WriteAll(root / "e.qmr", "abc");
  WriteAll(root / "e.idx", "");
  // Starting with a stale record shows that reading clears the vector, even when the index is
  // empty and the call succeeds.
  std::vector<IndexRecord> records{{1, "x", 1}};
  ASSERT_TRUE(ReadUserTemplateIndex(root / "e.idx", 3, records));
  EXPECT_TRUE(records.empty());
  WriteAll(root / "e.idx", Record(3, "f", 1) + std::string(127, 'q'));  // a torn tail is ignored
  ASSERT_TRUE(ReadUserTemplateIndex(root / "e.idx", 3, records));
  ASSERT_EQ(records.size(), 1u);
  ASSERT_TRUE(UnpackUserTemplate(root / "e.qmr", root / "e.idx", out));
  EXPECT_EQ(ReadAll(out / "f"), "abc");
  EXPECT_FALSE(ReadUserTemplateIndex(root / "missing.idx", 3, records));
}

TEST_F(PackageTest, OffsetIsNotConsulted) {
  WriteAll(root / "o.qmr", "0123456789");
  // Neither offset fits the ten bytes, yet unpacking works, because the files are cut one after
  // another by length: 4 bytes, then 6.
  WriteAll(root / "o.idx", Record(4, "a", 99) + Record(6, "b", -5));
  ASSERT_TRUE(UnpackUserTemplate(root / "o.qmr", root / "o.idx", out));
  EXPECT_EQ(ReadAll(out / "a"), "0123");
  EXPECT_EQ(ReadAll(out / "b"), "456789");
}

TEST_F(PackageTest, NonAsciiNamesTravelAsCodePageBytes) {
  const std::string name = "Caf\xc3\xa9 sMaster.Dat";  // UTF-8 on disk, one byte 0xE9 in the index
  WriteAll(src / name, "x");
  std::vector<IndexRecord> records;
  ASSERT_TRUE(Pack(src, root / "n.qmr", root / "n.idx", {}, &records));
  ASSERT_EQ(records.size(), 1u);
  // The two UTF-8 bytes C3 A9 become the single byte E9; unpacking has to turn it back, or the
  // file would not be found under its first name.
  EXPECT_EQ(records[0].FileName, "Caf\xe9 sMaster.Dat");
  ASSERT_TRUE(UnpackUserTemplate(root / "n.qmr", root / "n.idx", out));
  EXPECT_EQ(ReadAll(out / name), "x");
}

// A package needs both its qmr and its idx file, while the jpg is optional and never stands in for
// either. The picked extension does not decide the answer: even "bmp" is accepted when the pair
// exists.
TEST_F(PackageTest, PartnersByExtensionInAnyCase) {
  const QString stem = QString::fromStdString((root / "Trip QMR Template.").string());
  auto make = [&](std::initializer_list<const char*> exts) {
    // Files left by the case before would count as partners, so they go first.
    for (const char* e : {"qmr", "idx", "jpg"}) fs::remove(stem.toStdString() + e);
    for (const char* e : exts) WriteAll(stem.toStdString() + e, "x");
  };
  const struct {
    std::initializer_list<const char*> present;
    const char* picked;
    bool ok;
  } cases[] = {
      {{"qmr", "idx", "jpg"}, "jpg", true}, {{"qmr", "idx", "jpg"}, "JPG", true}, {{"qmr", "idx"}, "Qmr", true},
      {{"qmr", "idx"}, "IDX", true},        {{"qmr", "jpg"}, "jpg", false},       {{"idx", "jpg"}, "jpg", false},
      {{"qmr"}, "qmr", false},              {{"idx"}, "idx", false},              {{"qmr", "idx"}, "bmp", true},
      {{"qmr"}, "bmp", false},
  };
  for (const auto& c : cases) {
    make(c.present);
    const auto s = PackageStem(stem + c.picked);
    EXPECT_EQ(s.has_value(), c.ok) << c.picked;
    if (s) {
      // The returned stem keeps its final dot, ready for an extension to be appended.
      EXPECT_EQ(*s, stem);
    }
  }
}

TEST(UserTemplateMasterName, TakesTheTitleLessItsExtension) {
  EXPECT_EQ(UserTemplateMasterName("Trip QMR Template.jpg"), "sMaster Trip QMR Template.Dat");
  // The trimmed title has 21 characters, less 4 gives 17, but those 17 are taken from the
  // untrimmed text, so two blanks go in and "te" is lost at the end.
  EXPECT_EQ(UserTemplateMasterName("  Trip QMR Template.idx"), "sMaster   Trip QMR Templa.Dat");  // n counts trimmed
  // Two characters less four is below zero, which yields an empty title part.
  EXPECT_EQ(UserTemplateMasterName("ab"), "sMaster .Dat");
}

}  // namespace
