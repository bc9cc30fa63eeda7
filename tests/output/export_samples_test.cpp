// The export form's examples on the program's own sample resources: every "From Resource"
// sample loads as the format it stands for, the tiling examples draw their tiles, and
// ExtractSampleImages writes the sample files a folder lacks.
#include <gtest/gtest.h>

#include <QFile>
#include <fstream>
#include <filesystem>

#include "common/program_state.h"
#include "databuilder/export_samples.h"
#include "imaging/c32bppdib.h"
#include "output/frm_save.h"
#include "output/sample_extract.h"
#include "output/sample_resources.h"
#include "platform/dialogs/script.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using output::frmSave;

// Drives a live export form, and ExtractSampleImages directly, against sample resources built into
// the program folder for each test. SetUp builds those resources before loading the form; if the
// build fails, the test body is skipped and form stays null. Program state, the dialog script and
// the Resources folder are shared by the whole process, so SetUp resets the first two, and
// TearDown drops the form before deleting the folder and switching the script off.
class ExportSamplesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    common::ResetProgram();
    dialogs::script::Enable(true);
    dialogs::script::Reset();
    std::string error;
    ASSERT_TRUE(databuilder::content::BuildExportSamples(qmtest::ProgramFolder(), error)) << error;
    form = std::make_unique<frmSave>();
    form->Load();
  }
  void TearDown() override {
    form.reset();
    fs::remove_all(qmtest::ProgramFolder() / "Resources");
    dialogs::script::Enable(false);
  }
  std::unique_ptr<frmSave> form;
};

TEST_F(ExportSamplesTest, EverySampleFromTheResourcesShowsItsFormat) {
  form->optSource[1]->SetValue(true);
  // The index is the position in the type list, so the order here must follow that list.
  const char* labels[output::kSampleResources] = {
      "Format: Standard Bitmap or JPG {320 x 240}", "Format: 32bpp Bitmap with ARGB {200 x 200}",
      "Format: 32bpp Bitmap with pARGB {200 x 200}", "Format: Transparent GIF {160 x 200}",
      "Format: Standard Icon {32 x 32}",             "Format: Alpha Icon {48 x 48}",
      "Format: PNG in Vista Icon {256 x 256}",       "Format: Standard Bitmap or JPG {320 x 240}",
      "Format: PNG {256 x 256}",                     "Image was not loaded",  // a metafile: not read here
      "Format: Standard Cursor {32 x 32}",           "Format: Transparent TGA {128 x 128}"};
  for (int position = 0; position < output::kSampleResources; ++position) {
    // Choosing an entry loads it at once, which is why the caption can be read on the next line.
    form->cboType->SetListIndex(position);
    EXPECT_EQ(form->lblType->Caption().toStdString(), labels[position]) << position;
  }
  // The metafile sample is a placeable metafile all the same.
  QFile lion(QString::fromStdString((qmtest::ProgramFolder() / "Resources/Samples/Custom/110SAMPLE").string()));
  ASSERT_TRUE(lion.open(QIODevice::ReadOnly));
  EXPECT_EQ(lion.read(4), QByteArray("\xD7\xCD\xC6\x9A", 4));
}

TEST_F(ExportSamplesTest, TilingExamplesDrawTheirTiles) {
  dialogs::script::PushPress(0);  // the notice before the first tiling
  // One queued answer serves all three clicks, because the notice comes up only once.
  for (int i = 0; i < 3; ++i) {
    form->mnuTiles_Click(i);
    const QImage shown = form->PicOriginal->Image();
    // The tile's background colour repeats across the drawing area.
    int tileColour = 0;
    // Every seventh pixel is enough to find a repeated colour. The mask drops the alpha byte, and
    // at least 11 hits are needed.
    for (int y = 0; y < shown.height(); y += 7)
      for (int x = 0; x < shown.width(); x += 7) tileColour += (shown.pixel(x, y) & 0xFFFFFF) == 0xF0E4C8u;
    EXPECT_GT(tileColour, 10) << i;
    // Only the third example is searched for stars, in a 120 x 120 window around the centre. The
    // tile background (240, 228, 200) passes the red and green limits for yellow but fails the
    // blue one, since 200 is not below 120.
    if (i == 2) {
      const QPoint c(shown.width() / 2, shown.height() / 2);
      int yellow = 0, magenta = 0;
      for (int y = c.y() - 60; y < c.y() + 60; ++y)
        for (int x = c.x() - 60; x < c.x() + 60; ++x) {
          const QRgb p = shown.pixel(x, y) & 0xFFFFFF;
          yellow += qRed(p) > 200 && qGreen(p) > 150 && qBlue(p) < 120;
          magenta += p == 0xFF00FFu;
        }
      EXPECT_GT(yellow, 50) << "the overlapping stars";
      EXPECT_EQ(magenta, 0) << "their background colour is transparent";
    }
  }
}

TEST_F(ExportSamplesTest, ExtractSampleImagesWritesWhatTheFolderLacks) {
  const fs::path folder = qmtest::MakeTempDir("samples");
  // The temporary stream closes at the end of this statement, so the four bytes are on disk before
  // the extraction looks at the folder.
  std::ofstream(folder / "Risk.jpg") << "mine";
  const QString root = output::SampleResourceRoot();
  // The result is an error text, empty on success.
  EXPECT_EQ(output::ExtractSampleImages(QString::fromStdString(folder.string()), root), QString());
  for (const auto& sample : output::kSampleList) EXPECT_TRUE(fs::exists(folder / sample.file)) << sample.file;
  EXPECT_EQ(fs::file_size(folder / "Risk.jpg"), 4u) << "a file already there is kept";
  QFile forest(QString::fromStdString((folder / "Forest.bmp").string()));
  ASSERT_TRUE(forest.open(QIODevice::ReadOnly));
  EXPECT_EQ(forest.read(2), "BM");
  // From the files, the samples load as from the resources.
  imaging::c32bppDIB hand;
  ASSERT_TRUE(hand.LoadPicture_File((folder / "Hand.cur").string(), 32, 32));
  EXPECT_EQ(hand.ImageType(), codecs::imgCursor);

  const fs::path empty = qmtest::MakeTempDir("samples_missing");
  // With the resources gone and a folder without samples, the extraction has to report the first
  // one it cannot find. The second removal in TearDown then finds nothing, which is no error.
  fs::remove_all(qmtest::ProgramFolder() / "Resources");
  EXPECT_EQ(output::ExtractSampleImages(QString::fromStdString(empty.string()), root),
            "The sample resource Bitmap/101SAMPLE is missing");
}

}  // namespace
