// The export road end to end: a hand-over bitmap through RunSaveConverter into files that
// outside decoders (Qt's readers) read back.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <filesystem>
#include <unistd.h>

#include "common/program_state.h"
#include "output/output_services.h"
#include "platform/dialogs/script.h"
#include "platform/files/files.h"
#include "support/test_env.h"

namespace fs = std::filesystem;
using common::Program;

namespace {
// Runs RunSaveConverter on a small bitmap and checks the written file, the Program fields and the
// dialogs recorded by the script. A test writes the hand-over bitmap, sets the Program fields and
// queues the dialog answer, all before the run. The run deletes the hand-over, so each further
// save in a test needs a new one. Program and the dialog record are reset only in SetUp and
// therefore carry over between the saves of one test.
class ExportWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    common::ResetProgram();
    dialogs::script::Enable(true);
    dialogs::script::Reset();
    dir = qmtest::MakeTempDir("export");
    fs::create_directories(qmtest::ProgramFolder() / "TempFiles");
  }
  void TearDown() override { dialogs::script::Enable(false); }

  // A 40 x 30 picture: white left half, blue right half with one green pixel.
  static QImage Picture() {
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(qRgb(255, 255, 255));
    for (int y = 0; y < 30; ++y)
      for (int x = 20; x < 40; ++x) img.setPixel(x, y, qRgb(0, 0, 200));
    // A single odd pixel inside the blue half shows whether a lossless type keeps exact positions.
    img.setPixel(30, 10, qRgb(0, 180, 0));
    return img;
  }
  static fs::path HandOver() { return qmtest::ProgramFolder() / "TempFiles" / "picsavezero.BMP"; }
  // ASSERT needs a void function and leaves only this helper when it fails; the caller carries on.
  void WriteHandOver() { ASSERT_TRUE(Picture().save(QString::fromStdString(HandOver().string()), "BMP")); }

  // Main Save: the dialog answers `name` inside the test's folder.
  QString SaveAs(const QString& name) {
    // The path returned is the one answered in the dialog. The file written can differ: "card"
    // ends up as "card.jpg", and SavePath then holds the real name.
    WriteHandOver();
    auto& P = Program();
    P.AskSaveName = true;
    P.SavePath.clear();
    const QString path = QString::fromStdString((dir / name.toStdString()).string());
    dialogs::script::PushFile(path);
    output::RunSaveConverter();
    return path;
  }
  // Counts since SetUp, so the figure covers all saves of a test so far.
  int Failures() {
    int n = 0;
    for (const auto& s : dialogs::script::Shown()) n += s.kind == "message" && s.title == "Failure";
    return n;
  }
  // Gives fewer bytes if the file is shorter, and none if it cannot be opened, so a check on the
  // first bytes fails for a missing file.
  static QByteArray Head(const QString& path, int n) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
  }
  fs::path dir;
};
}  // namespace

TEST_F(ExportWorkerTest, EachTypeIsWrittenAndReadsBackAsThePicture) {
  const struct {
    const char* name;
    const char* magic;
    int tolerance;  // JPEG is lossy
  } cases[] = {
      {"card.JPG", "\xFF\xD8", 40},      {"Poster.PNG", "\x89PNG", 0}, {"x.gif", "GIF89a", 0},
      {"x.bmp", "BM", 0},                {"card.jpeg", "\xFF\xD8", 40}, {"card.tga", nullptr, 0},
  };
  for (const auto& c : cases) {
    // Cleared before each save, so a true afterwards comes from this save and not the one before.
    Program().NothingToSave = false;
    const QString path = SaveAs(c.name);
    ASSERT_TRUE(QFile::exists(path)) << c.name;
    EXPECT_TRUE(Program().NothingToSave) << c.name;
    EXPECT_EQ(Program().SavedFilePath, path);
    EXPECT_EQ(Program().SavePath, path);
    EXPECT_FALSE(fs::exists(HandOver()));
    if (!c.magic) continue;  // TGA: no outside reader here
    EXPECT_TRUE(Head(path, 6).startsWith(c.magic)) << c.name;
    QImageReader reader(path);
    // One common pixel format lets palette, opaque and alpha types be compared alike.
    const QImage back = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), QSize(40, 30)) << c.name;
    const QImage want = Picture();
    // The third point is the lone green pixel for lossless types. JPEG smears a single pixel into
    // its neighbours, so there the point moves to x = 3 in the plain white half.
    for (auto [x, y] : {std::pair{3, 3}, {35, 25}, {c.tolerance ? 3 : 30, 10}}) {
      const QRgb a = back.pixel(x, y), b = want.pixel(x, y);
      // The three channel differences are summed: a tolerance of 40 allows 120 in total, and 0
      // demands an exact match.
      EXPECT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)),
                c.tolerance * 3)
          << c.name << " at " << x << "," << y;
      EXPECT_EQ(qAlpha(a), 255);
    }
  }
  EXPECT_EQ(Failures(), 0);
}

TEST_F(ExportWorkerTest, TheKeyColourIsTransparentInPngRedInBmpWhiteInJpeg) {
  auto& P = Program();
  P.SaveTransparent = true;
  // White is the key, so the left half, where (3, 3) lies, becomes transparent and the blue half
  // stays opaque.
  P.SaveKeyColor = 0xFFFFFF;
  // The declarations run from left to right, so the first dialog recorded belongs to the PNG save.
  QImage png(SaveAs("t.png")), bmp(SaveAs("t.bmp")), jpg(SaveAs("t.jpg"));
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(qAlpha(png.pixel(3, 3)), 0);
  EXPECT_EQ(qAlpha(png.pixel(35, 25)), 255);
  EXPECT_EQ(bmp.pixel(3, 3) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(bmp.pixel(35, 25) & 0xFFFFFF, 0x0000C8u);
  EXPECT_GT(qRed(jpg.pixel(3, 3)), 240);
  // Blue is checked as well as red because a red fill, as in the bitmap, would pass the red check
  // alone.
  EXPECT_GT(qBlue(jpg.pixel(3, 3)), 240);
  // The dialog offered PNG first.
  ASSERT_FALSE(dialogs::script::Shown().empty());
  EXPECT_TRUE(dialogs::script::Shown().front().filter.startsWith("PNG"));
}

TEST_F(ExportWorkerTest, ANameWithoutAKnownExtensionBecomesAJpeg) {
  Program().LastSaveName = "card.jpg";
  const QString path = SaveAs("card");
  // Compared without regard to case, so the test does not fix how the added extension is written.
  EXPECT_EQ(Program().SavePath.toLower(), (path + ".jpg").toLower());
  EXPECT_TRUE(Head(Program().SavePath, 2).startsWith("\xFF\xD8"));
  EXPECT_TRUE(Program().NothingToSave);
  ASSERT_FALSE(dialogs::script::Shown().empty());
  EXPECT_EQ(dialogs::script::Shown().front().title, "Save As");
  EXPECT_EQ(dialogs::script::Shown().front().text, "card.jpg");
}

TEST_F(ExportWorkerTest, ACancelledDialogChangesNothing) {
  WriteHandOver();
  auto& P = Program();
  P.AskSaveName = true;
  P.SavePath = "";
  // Filled in beforehand so that an unwanted change by the cancelled run would show.
  P.SavedFilePath = "/earlier.jpg";
  P.NothingToSave = false;
  dialogs::script::PushClose();
  output::RunSaveConverter();
  EXPECT_EQ(P.SavePath, "");
  EXPECT_EQ(P.SavedFilePath, "/earlier.jpg");
  EXPECT_FALSE(P.NothingToSave);
  EXPECT_EQ(Failures(), 0);
  // The hand-over is removed even when nothing is saved.
  EXPECT_FALSE(fs::exists(HandOver()));
}

TEST_F(ExportWorkerTest, AMissingHandOverFailsAndWritesNothing) {
  auto& P = Program();
  P.AskSaveName = false;
  P.SaveTransparent = true;
  P.SaveKeyColor = 0xC2C1C0;
  // Starts as true, so the false expected below proves that a failure clears it.
  P.NothingToSave = true;
  P.SavePath = QString::fromStdString((qmtest::ProgramFolder() / "TempFiles" / "Prnt.png").string());
  output::RunSaveConverter();
  EXPECT_FALSE(QFile::exists(P.SavePath));
  EXPECT_FALSE(P.NothingToSave);
  ASSERT_EQ(Failures(), 1);
  EXPECT_EQ(dialogs::script::Shown().back().text, "PNG failed to be created");
}

TEST_F(ExportWorkerTest, AFailedWriteKeepsTheEarlierFile) {
  // The target's folder is replaced by a file, so nothing can be created there; and an
  // existing target that cannot be replaced keeps its bytes.
  const fs::path blocked = dir / "blocked";
  { QFile f(QString::fromStdString(blocked.string())); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }
  Program().NothingToSave = true;
  SaveAs("blocked/card.png");
  EXPECT_FALSE(Program().NothingToSave);
  EXPECT_EQ(Failures(), 1);

  const QString earlier = SaveAs("keep.bmp");
  const QByteArray before = Head(earlier, 1 << 20);
  // Without write permission on the folder, no entry in it can be created or replaced, although
  // the file itself stays writable.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  Program().NothingToSave = true;
  SaveAs("keep.bmp");
  // Restored before the checks, so a failing one cannot leave the folder locked.
  fs::permissions(dir, fs::perms::owner_all);
  // Root ignores folder permissions, so the second save may succeed there and proves nothing.
  if (::geteuid() != 0) {
    EXPECT_FALSE(Program().NothingToSave);
    EXPECT_EQ(Head(earlier, 1 << 20), before);
  }
}

TEST_F(ExportWorkerTest, AConversionWritesSavePathWithoutADialog) {
  WriteHandOver();
  auto& P = Program();
  P.AskSaveName = false;
  P.SavePath = QString::fromStdString((dir / "conv.png").string());
  output::RunSaveConverter();
  EXPECT_TRUE(QFile::exists(P.SavePath));
  EXPECT_TRUE(dialogs::script::Shown().empty());
  // A conversion with an unknown type writes nothing and says nothing.
  WriteHandOver();
  // The extension only begins like a known one, so it must be matched as a whole. Unlike a name
  // from the dialog, it does not fall back to JPEG.
  P.SavePath = QString::fromStdString((dir / "conv.jpeg2").string());
  output::RunSaveConverter();
  EXPECT_FALSE(QFile::exists(P.SavePath));
  EXPECT_TRUE(dialogs::script::Shown().empty());
}
