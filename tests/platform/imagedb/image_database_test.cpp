#include <gtest/gtest.h>

#include <fstream>

#include "databuilder/jet_writer.h"
#include "platform/imagedb/image_database.h"
#include "support/test_env.h"

namespace fs = std::filesystem;
using imagedb::ImageDatabase;
using imagedb::Lookup;

namespace {

std::vector<uint8_t> Pattern(size_t size, unsigned seed) {
  std::vector<uint8_t> b(size);
  for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>((i * 131 + seed * 7 + (i >> 9)) & 0xFF);
  return b;
}

fs::path WriteDb(const std::string& label, const std::vector<jet::ImageRow>& rows) {
  const fs::path path = qmtest::MakeTempDir(label) / "Pictures.mdb";
  std::string error;
  EXPECT_TRUE(jet::WriteImageDatabase(path, rows, error)) << error;
  return path;
}

// Every case runs with small files read whole at opening and with rows read on demand.
class ImageDatabaseModes : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { ImageDatabase::SetReadWholeLimit(GetParam() ? 16u << 20 : 0); }
  void TearDown() override { ImageDatabase::SetReadWholeLimit(16u << 20); }
};
INSTANTIATE_TEST_SUITE_P(ReadWholeOrOnDemand, ImageDatabaseModes, ::testing::Bool());

// Overwrites the link that leads chain piece `piece` (row 0 of page 5 + piece).
void SetChainLink(const fs::path& path, int piece, uint32_t link) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  const long page = (5 + piece) * 4096L;
  f.seekg(page + 14);
  uint8_t offset[2];
  f.read(reinterpret_cast<char*>(offset), 2);
  f.seekp(page + (offset[0] | (offset[1] & 0x1F) << 8));
  const char bytes[4] = {char(link & 0xFF), char(link >> 8 & 0xFF), char(link >> 16 & 0xFF), char(link >> 24)};
  f.write(bytes, 4);
}

}  // namespace

TEST_P(ImageDatabaseModes, ListsNamesInTableOrderAndFindsByName) {
  const fs::path path = WriteDb("names", {{u"Rose.jpg", Pattern(100, 1)},
                                          {u"beach.JPG", Pattern(5000, 2)},
                                          {u"Café €.jpg", Pattern(3, 3)},
                                          {u"rose.jpg", Pattern(7, 4)}});
  std::vector<QString> names;
  std::string error;
  ASSERT_TRUE(imagedb::ListImageNames(path, names, &error)) << error;
  EXPECT_EQ(names, (std::vector<QString>{"Rose.jpg", "beach.JPG", QString::fromUtf8("Café €.jpg"), "rose.jpg"}));

  ImageDatabase db;
  ASSERT_TRUE(db.Open(path, &error)) << error;
  EXPECT_EQ(db.RecordCount(), 4);
  std::vector<uint8_t> bytes;
  // The engine's equality ignores letter case: the first matching row wins.
  EXPECT_EQ(db.FetchImage("ROSE.JPG", bytes), Lookup::Found);
  EXPECT_EQ(bytes, Pattern(100, 1));
  EXPECT_EQ(db.FetchImage("rose.jpg", bytes, nullptr, imagedb::Match::Exact), Lookup::Found);
  EXPECT_EQ(bytes, Pattern(7, 4));
  EXPECT_EQ(db.FetchImage(QString::fromUtf8("café €.jpg"), bytes), Lookup::Found);
  EXPECT_EQ(bytes, Pattern(3, 3));
  EXPECT_EQ(db.FetchImage("Beach.jpg", bytes), Lookup::Found);
  EXPECT_EQ(bytes, Pattern(5000, 2));
  EXPECT_EQ(db.FetchImage("Rose", bytes), Lookup::NotFound);
  EXPECT_TRUE(bytes.empty());
  // Quoting characters in a name are only data.
  EXPECT_EQ(db.FetchImage("x' OR '1'='1", bytes), Lookup::NotFound);
}

TEST(ImageDatabase, MissingOrForeignFilesAreErrors) {
  const fs::path dir = qmtest::MakeTempDir("bad");
  std::vector<QString> names;
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_FALSE(imagedb::ListImageNames(dir / "none.mdb", names, &error));
  EXPECT_NE(error.find("not found"), std::string::npos);
  EXPECT_EQ(imagedb::FetchImage(dir / "none.mdb", "a", bytes), Lookup::Error);
  EXPECT_FALSE(imagedb::ListImageNames(dir, names));  // a folder

  const std::vector<std::pair<std::string, std::vector<uint8_t>>> junk = {
      {"empty.mdb", {}},
      {"text.mdb", std::vector<uint8_t>(10000, 'x')},
      {"zeros.mdb", std::vector<uint8_t>(4096 * 3, 0)},
  };
  for (const auto& [name, content] : junk) {
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(content.data()), content.size());
    EXPECT_FALSE(imagedb::ListImageNames(dir / name, names)) << name;
  }
  ImageDatabase closed;
  EXPECT_FALSE(closed.ListImageNames(names));
  EXPECT_EQ(closed.FetchImage("a", bytes), Lookup::Error);
}

TEST_P(ImageDatabaseModes, BrokenChainIsRefused) {
  // A picture of three chain pieces; cutting the link of the first piece leaves a value
  // that libmdb would return short.
  const size_t size = 3 * 4076 - 10;
  const fs::path path = WriteDb("chain", {{u"big.jpg", Pattern(size, 9)}, {u"small.jpg", Pattern(20, 1)}});
  std::vector<uint8_t> bytes;
  ASSERT_EQ(imagedb::FetchImage(path, "big.jpg", bytes), Lookup::Found);
  ASSERT_EQ(bytes.size(), size);
  // Long values start on page 5; the first piece is row 0 there and begins with its link.
  SetChainLink(path, 0, 0);
  std::string error;
  EXPECT_EQ(imagedb::FetchImage(path, "big.jpg", bytes, &error), Lookup::Error);
  EXPECT_TRUE(bytes.empty());
  EXPECT_NE(error.find("cut short"), std::string::npos);
  EXPECT_EQ(imagedb::FetchImage(path, "small.jpg", bytes), Lookup::Found);  // the rest still reads
  ImageDatabase db;
  ASSERT_TRUE(db.Open(path));
  std::vector<ImageDatabase::Row> rows;
  EXPECT_FALSE(db.ReadAll(rows));
}

TEST_P(ImageDatabaseModes, ChainThatLoopsIsRefused) {
  const fs::path path = WriteDb("loop", {{u"big.jpg", Pattern(3 * 4076, 5)}, {u"small.jpg", Pattern(30, 2)}});
  SetChainLink(path, 1, 5 << 8);  // the second piece leads back to the first
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_EQ(imagedb::FetchImage(path, "big.jpg", bytes, &error), Lookup::Error);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(imagedb::FetchImage(path, "small.jpg", bytes), Lookup::Found);
}

TEST(ImageDatabase, FileThatCrashesTheLibraryIsAnError) {
  // A damaged catalog on which the database library itself dies.
  std::vector<QString> names;
  std::string error;
  EXPECT_FALSE(imagedb::ListImageNames(qmtest::FixtureDir() / "crashes-libmdb.mdb", names, &error));
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}
