// The Jet writer's files read back through the picture-database layer and through the
// mdbtools command-line programs, byte for byte.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include "databuilder/jet_writer.h"
#include "platform/imagedb/image_database.h"
#include "support/test_env.h"

namespace fs = std::filesystem;

namespace {

// Makes bytes that depend on size and seed alone, so a failure can be repeated. Different seeds
// give rows different contents, which exposes a value stored under the wrong name.
std::vector<uint8_t> Pattern(size_t size, unsigned seed) {
  std::vector<uint8_t> b(size);
  uint32_t x = seed * 2654435761u + 1;
  // The top byte is taken because the low bits of such a generator repeat after a short period.
  for (auto& v : b) x = x * 1664525u + 1013904223u, v = static_cast<uint8_t>(x >> 24);
  return b;
}

// Sizes on both sides of every storage threshold: inline (64), one long-value row (4080),
// chains of 4076-byte pieces, and a value of several pages.
const size_t kSizes[] = {0, 1, 63, 64, 65, 2000, 4079, 4080, 4081, 4076 * 2, 4076 * 2 + 1, 3 * 4076 - 1, 300000, 3 << 20};

std::vector<jet::ImageRow> ThresholdRows() {
  std::vector<jet::ImageRow> rows;
  unsigned seed = 1;
  // The size is part of the row name, so a failure tells which threshold broke. The largest value,
  // 3 << 20, is 3145728 bytes.
  for (size_t s : kSizes) rows.push_back({u"size " + QString::number(s).toStdU16String() + u".jpg", Pattern(s, seed++)});
  // Enough rows to fill several data pages, names in and beyond Latin-1.
  for (int i = 0; i < 300; ++i)
    rows.push_back({(QString("row %1 ").arg(i, 3, 10, QChar('0')) + (i % 3 ? QString::fromUtf8("café") : QString::fromUtf8("€漢"))).toStdU16String(),
                    Pattern(static_cast<size_t>(i * 37 % 900), 1000 + i)});
  rows.push_back({std::u16string(255, u'n'), Pattern(10, 7)});  // the longest name
  return rows;
}

// Upper case, to match the hex text that mdb-export prints.
QString Hex(const std::vector<uint8_t>& b) { return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size())).toHex().toUpper()); }

// The file is written once and the tests compare it with the rows kept in memory, so neither may
// be changed by a test.
class JetWriter : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    path = new fs::path(qmtest::MakeTempDir("jet") / "Rows.mdb");
    rows = new std::vector<jet::ImageRow>(ThresholdRows());
    std::string error;
    ASSERT_TRUE(jet::WriteImageDatabase(*path, *rows, error)) << error;
  }
  static void TearDownTestSuite() {
    delete path;
    delete rows;
  }
  static fs::path* path;
  static std::vector<jet::ImageRow>* rows;
};
fs::path* JetWriter::path = nullptr;
std::vector<jet::ImageRow>* JetWriter::rows = nullptr;

}  // namespace

TEST_F(JetWriter, LayerReadsEveryRowBackInOrder) {
  imagedb::ImageDatabase db;
  std::string error;
  ASSERT_TRUE(db.Open(*path, &error)) << error;
  std::vector<imagedb::ImageDatabase::Row> back;
  ASSERT_TRUE(db.ReadAll(back, &error)) << error;
  // Must be fatal, since the loop indexes the original rows by the position of those read back.
  ASSERT_EQ(back.size(), rows->size());
  for (size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].name, QString::fromStdU16String((*rows)[i].name)) << i;
    // Comparing sizes first gives a short message for a truncated value; the contents are then
    // compared without printing them.
    ASSERT_EQ(back[i].bytes.size(), (*rows)[i].bytes.size()) << i;
    EXPECT_TRUE(back[i].bytes == (*rows)[i].bytes) << i;
  }
}

TEST_F(JetWriter, MdbToolsReadTheFile) {
  const QString tables = QStandardPaths::findExecutable("mdb-tables"), exporter = QStandardPaths::findExecutable("mdb-export");
  if (tables.isEmpty() || exporter.isEmpty()) GTEST_SKIP() << "mdbtools programs are not installed";
  QProcess p;
  p.start(tables, {"-1", QString::fromStdString(path->string())});
  ASSERT_TRUE(p.waitForFinished(20000));
  // Without -S the system tables are left out, so the image table must be the sole name listed.
  EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), "tbl_Images");
  p.start(tables, {"-1", "-S", QString::fromStdString(path->string())});
  ASSERT_TRUE(p.waitForFinished(20000));
  // With -S the catalogue table must be visible to mdbtools too.
  EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).split('\n').contains("MSysObjects"));

  // Hex output and a single quote as the quoting character make a row one predictable line;
  // neither the names nor the hex contain a newline or that quote.
  p.start(exporter, {"-b", "hex", "-q", "'", QString::fromStdString(path->string()), "tbl_Images"});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  // One line more than the rows, for the column header, which is also why row i is read from line
  // i + 1.
  ASSERT_EQ(lines.size(), static_cast<qsizetype>(rows->size()) + 1);
  EXPECT_EQ(lines[0], "ImageName,ImageFile");
  for (size_t i = 0; i < rows->size(); ++i) {
    const QString expected = "'" + QString::fromStdU16String((*rows)[i].name) + "','" + Hex((*rows)[i].bytes) + "'";
    const QString& got = lines[static_cast<qsizetype>(i) + 1];
    // An empty value exports as an empty field, with or without quotes.
    if ((*rows)[i].bytes.empty()) EXPECT_TRUE(got.startsWith("'" + QString::fromStdU16String((*rows)[i].name) + "',")) << i;
    else EXPECT_TRUE(got == expected) << i << ": " << got.left(80).toStdString();
  }
}

TEST(JetWriterOutput, DeterministicAndBounded) {
  const auto rows = ThresholdRows();
  std::vector<uint8_t> a, b;
  std::string error;
  ASSERT_TRUE(jet::BuildImageDatabase(rows, a, error));
  // The same rows built twice in one process must give identical bytes, so nothing like a clock or
  // a random number may enter the file.
  ASSERT_TRUE(jet::BuildImageDatabase(rows, b, error));
  EXPECT_TRUE(a == b);
  // The file consists of whole 4096-byte pages.
  EXPECT_EQ(a.size() % 4096, 0u);
  // An empty table is a valid database.
  const fs::path empty = qmtest::MakeTempDir("jet-empty") / "Empty.mdb";
  ASSERT_TRUE(jet::WriteImageDatabase(empty, {}, error)) << error;
  // Starts with a leftover entry to show that listing an empty table clears the vector and does
  // not merely add nothing.
  std::vector<QString> names{"x"};
  ASSERT_TRUE(imagedb::ListImageNames(empty, names, &error)) << error;
  EXPECT_TRUE(names.empty());
  // What the format cannot hold is refused.
  EXPECT_FALSE(jet::BuildImageDatabase({{std::u16string(256, u'n'), {}}}, a, error));
  EXPECT_NE(error.find("255"), std::string::npos);
}
