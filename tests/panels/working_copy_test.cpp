// Keyed working copies written through the export worker: the key made transparent, the
// composition's saved state untouched, and no older picture left under the copy's name
// when the copy cannot be written.
#include <QImage>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "common/program_state.h"
#include "panels/working_copy.h"
#include "platform/dialogs/script.h"
#include "support/file_size_limit.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// `width` x 2 of colours that do not compress, with a run of `key` at the start.
QImage Picture(int width, QRgb key) {
  QImage img(width, 2, QImage::Format_RGB32);
  uint32_t seed = 12345;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      seed = seed * 1103515245u + 12345u;
      img.setPixel(x, y, x < 20 ? key : qRgb((seed >> 8) & 255, (seed >> 16) & 255, (seed >> 24) & 255));
    }
  return img;
}

class WorkingCopy : public ::testing::Test {
 protected:
  fs::path folder = qmtest::MakeTempDir("working-copy");
  void SetUp() override {
    common::ResetProgram();
    dialogs::script::Reset();
    dialogs::script::Enable(true);
  }
};

// The copy: key pixels transparent, the rest as given, and the composition's saved state
// untouched either way.
TEST_F(WorkingCopy, KeyPixelsBecomeTransparentAndTheSavedStateStays) {
  const fs::path target = folder / "copy.tga";
  const QImage picture = Picture(1000, qRgb(0, 255, 0));
  for (const bool saved : {false, true}) {
    common::Program().NothingToSave = saved;
    ASSERT_TRUE(panels::WriteKeyedCopy(picture, QString::fromStdString(target.string()), 0x00FF00));
    EXPECT_EQ(common::Program().NothingToSave, saved);
  }
  const QImage copy(QString::fromStdString(target.string()));
  ASSERT_EQ(copy.size(), QSize(1000, 2));
  EXPECT_EQ(qAlpha(copy.pixel(10, 1)), 0);
  EXPECT_EQ(copy.pixel(500, 1), picture.pixel(500, 1));
  // With an alpha channel the copy is larger than the hand-over bitmap: the next test's
  // limit lets the bitmap through and stops the copy.
  EXPECT_GT(fs::file_size(target), 1000u * 2 * 3 + 54 + 1024);
}

// A copy the disk refuses (no file may grow past a limit the hand-over bitmap keeps
// under): the caller hears of it, and neither the older copy of that name (which the
// composition would show in place of the new picture) nor a temporary file is left.
TEST_F(WorkingCopy, AFailedWriteLeavesNoOlderCopyUnderItsName) {
  const fs::path copy = folder / "copy.tga";
  std::ofstream(copy, std::ios::binary) << "older copy";
  bool written = true;
  {
    qmtest::FileSizeLimit limit(1000 * 2 * 3 + 54 + 512);
    written = panels::WriteKeyedCopy(Picture(1000, qRgb(0, 255, 0)), QString::fromStdString(copy.string()), 0x00FF00);
  }

  EXPECT_FALSE(written);
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 0);
}

}  // namespace
