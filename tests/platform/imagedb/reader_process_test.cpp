// The database reader program as the window's process meets it: started beside the
// executable whatever the program folder is, several at once, and ended or disowned when
// a damaged file crashes or hangs the database library. Its protocol refuses any piece
// whose length runs past the bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "databuilder/jet_writer.h"
#include "platform/dbreader/protocol.h"
#include "platform/files/files.h"
#include "platform/imagedb/image_database.h"
#include "platform/imagedb/reader_process.h"
#include "support/test_env.h"

namespace fs = std::filesystem;
using imagedb::ImageDatabase;
using imagedb::Lookup;

namespace {

fs::path SmallDatabase(const std::string& label) {
  const fs::path path = qmtest::MakeTempDir(label) / "Icons.mdb";
  std::string error;
  EXPECT_TRUE(jet::WriteImageDatabase(path, {{u"a.jpg", {1, 2, 3}}, {u"b.jpg", std::vector<uint8_t>(9000, 7)}}, error))
      << error;
  return path;
}

// A picture whose long value is a chain of one-byte pieces that links back to itself,
// declaring 64 MB: the database library follows the chain piece by piece for minutes.
fs::path EndlessChain() {
  const size_t size = 3 * 4076 - 10;
  const fs::path path = qmtest::MakeTempDir("endless") / "Icons.mdb";
  std::string error;
  EXPECT_TRUE(jet::WriteImageDatabase(path, {{u"big.jpg", std::vector<uint8_t>(size, 7)}, {u"small.jpg", {1}}}, error));
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  // The field's declared length, followed by its first piece (page 5, row 0).
  const size_t field = bytes.find(le32(size) + le32(5 << 8));
  EXPECT_NE(field, std::string::npos);
  bytes.replace(field, 4, le32(64u << 20));
  const size_t page = 5 * 4096;
  bytes[page + 14] = char(4091 & 0xFF), bytes[page + 15] = char(4091 >> 8);  // row 0: a link and one byte
  bytes.replace(page + 4091, 4, le32(5 << 8));                              // that links to itself
  f.seekp(0);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Points QUILLMOOR_HOME elsewhere for one test.
class OtherProgramFolder {
 public:
  explicit OtherProgramFolder(const fs::path& folder) : old_(std::getenv("QUILLMOOR_HOME")) {
    setenv("QUILLMOOR_HOME", folder.c_str(), 1);
  }
  ~OtherProgramFolder() { setenv("QUILLMOOR_HOME", old_.c_str(), 1); }

 private:
  std::string old_;
};

}  // namespace

TEST(DatabaseReader, RunsFromBesideTheExecutableForAProgramFolderAnywhere) {
  // A program folder without any reader, holding a file of the reader's name that would
  // leave a mark if it were ever run: programs are never taken from the data.
  const fs::path home = qmtest::MakeTempDir("elsewhere");
  const fs::path mark = home / "ran";
  {
    std::ofstream fake(home / dbreader::kProgramName);
    fake << "#!/bin/sh\ntouch '" << mark.string() << "'\n";
  }
  fs::permissions(home / dbreader::kProgramName, fs::perms::owner_all);
  OtherProgramFolder folder(home);
  ASSERT_EQ(files::AppPath().toStdString(), home.string());
  EXPECT_EQ(fs::path(imagedb::detail::ReaderProgram()).parent_path(), fs::path(files::ExeFolder().toStdString()));

  std::vector<QString> names;
  std::string error;
  ASSERT_TRUE(imagedb::ListImageNames(SmallDatabase("anywhere"), names, &error)) << error;
  EXPECT_EQ(names, (std::vector<QString>{"a.jpg", "b.jpg"}));
  EXPECT_FALSE(fs::exists(mark));
}

TEST(DatabaseReader, FileThatCrashesTheLibraryIsRefusedAndTheProgramGoesOn) {
  const fs::path good = SmallDatabase("after-crash");
  for (int round = 0; round < 3; ++round) {
    ImageDatabase db;
    std::string error;
    EXPECT_FALSE(db.Open(qmtest::FixtureDir() / "crashes-libmdb.mdb", &error));
    EXPECT_EQ(error, "the database is damaged");
    EXPECT_FALSE(db.IsOpen());
    // The next read, in the same process, is whole.
    std::vector<uint8_t> bytes;
    EXPECT_EQ(imagedb::FetchImage(good, "B.JPG", bytes), Lookup::Found);
    EXPECT_EQ(bytes, std::vector<uint8_t>(9000, 7));
  }
}

TEST(DatabaseReader, FileThatHangsTheLibraryIsEndedAtTheTimeLimit) {
  ImageDatabase::SetTimeLimit(1500);
  const fs::path endless = EndlessChain();
  const std::string late = "the database could not be read in time (it may be damaged)";
  // A small file is read whole at opening: the hang refuses the file.
  std::vector<QString> names;
  std::string error;
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(imagedb::ListImageNames(endless, names, &error));
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(error, late);
  EXPECT_GE(took, std::chrono::milliseconds(1500));
  EXPECT_LT(took, std::chrono::milliseconds(5000));
  // Read row by row, only the picture that hangs is refused; the rest of the file reads.
  ImageDatabase::SetReadWholeLimit(0);
  ImageDatabase db;
  ASSERT_TRUE(db.Open(endless, &error)) << error;
  std::vector<uint8_t> bytes;
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(db.FetchImage("big.jpg", bytes, &error), Lookup::Error);
  took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(error, late);
  EXPECT_LT(took, std::chrono::milliseconds(5000));
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(db.FetchImage("small.jpg", bytes), Lookup::Found);
  ImageDatabase::SetReadWholeLimit(16u << 20);
  ImageDatabase::SetTimeLimit(20000);
  EXPECT_TRUE(imagedb::ListImageNames(SmallDatabase("after-hang"), names, &error)) << error;
}

TEST(DatabaseReader, ReadersStartedFromSeveralThreadsEachFinish) {
  // Each reader gets only its own pipes: one that inherited another's would keep that
  // answer open and leave its reader waiting until the time limit.
  ImageDatabase::SetTimeLimit(5000);
  const fs::path path = SmallDatabase("threads");
  std::vector<int> found(8, 0);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < found.size(); ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) {
        std::vector<uint8_t> bytes;
        found[t] += imagedb::FetchImage(path, "a.jpg", bytes) == Lookup::Found && bytes.size() == 3;
      }
    });
  for (auto& t : threads) t.join();
  ImageDatabase::SetTimeLimit(20000);
  for (int n : found) EXPECT_EQ(n, 5);
}

TEST(DatabaseReader, BatchOfAStripMatchesOneByOneInBothModes) {
  const fs::path path = SmallDatabase("batch");
  for (uintmax_t whole : {uintmax_t{16} << 20, uintmax_t{0}}) {
    ImageDatabase::SetReadWholeLimit(whole);
    ImageDatabase db;
    ASSERT_TRUE(db.Open(path));
    const auto got = db.FetchImages({"b.jpg", "none.jpg", "A.JPG", "b.jpg"});
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].lookup, Lookup::Found);
    EXPECT_EQ(got[0].bytes, std::vector<uint8_t>(9000, 7));
    EXPECT_EQ(got[1].lookup, Lookup::NotFound);
    EXPECT_EQ(got[2].bytes, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(got[3].bytes, got[0].bytes);
    EXPECT_TRUE(db.FetchImages({}).empty());
  }
  ImageDatabase::SetReadWholeLimit(16u << 20);
}

TEST(ReaderProtocol, RequestsRoundTripAndDamagedOnesAreRefused) {
  const dbreader::Request asked{dbreader::Op::Pictures, "/data/Icons.mdb", {0, 4, 9}};
  const std::string bytes = dbreader::EncodeRequest(asked);
  dbreader::Request back;
  ASSERT_TRUE(dbreader::DecodeRequest(bytes, back));
  EXPECT_EQ(back.op, asked.op);
  EXPECT_EQ(back.path, asked.path);
  EXPECT_EQ(back.rows, asked.rows);
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string unordered = dbreader::EncodeRequest({dbreader::Op::Pictures, "/x", {3, 3}});
  std::string nul = dbreader::EncodeRequest({dbreader::Op::Names, std::string("/x\0y", 4), {}});
  std::string badOp = bytes;
  badOp[4] = 9;
  std::string longPath = bytes;
  longPath[8] = '\x7f';
  const Case cases[] = {{"empty", ""},
                        {"cut", bytes.substr(0, bytes.size() - 1)},
                        {"trailing", bytes + "x"},
                        {"magic", "QMD2" + bytes.substr(4)},
                        {"unknown op", badOp},
                        {"path past the end", longPath},
                        {"rows not ascending", unordered},
                        {"NUL in the path", nul}};
  for (const Case& c : cases) EXPECT_FALSE(dbreader::DecodeRequest(c.bytes, back)) << c.what;
}

TEST(ReaderProtocol, AnswerPiecesStopAtALengthPastTheEnd) {
  std::string answer;
  dbreader::PutPiece(answer, dbreader::Tag::Name, "a.jpg");
  dbreader::PutPiece(answer, dbreader::Tag::Picture, std::string(300, 'x'));
  dbreader::PutPiece(answer, dbreader::Tag::Done, {});
  dbreader::AnswerPieces whole(answer);
  dbreader::Tag tag;
  std::string_view payload;
  std::vector<size_t> sizes;
  while (whole.Next(tag, payload)) sizes.push_back(payload.size());
  EXPECT_EQ(sizes, (std::vector<size_t>{5, 300, 0}));
  EXPECT_FALSE(whole.Damaged());

  for (size_t cut = 1; cut < answer.size(); ++cut) {
    dbreader::AnswerPieces pieces(std::string_view(answer).substr(0, cut));
    size_t n = 0;
    while (pieces.Next(tag, payload)) ++n;
    EXPECT_LT(n, 3u) << cut;
    // Whatever was cut short is damaged, unless the cut fell between two pieces.
    EXPECT_EQ(pieces.Damaged(), cut != 10 && cut != 315) << cut;
  }
  std::string huge(1, 'P');
  huge += std::string("\xff\xff\xff\x7f", 4);
  dbreader::AnswerPieces overlong(huge);
  EXPECT_FALSE(overlong.Next(tag, payload));
  EXPECT_TRUE(overlong.Damaged());
}
