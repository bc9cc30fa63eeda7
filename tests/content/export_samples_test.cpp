// The export form's sample resources in the built data folder: each is there under the
// name and kind the form asks for, and is a genuine file of its format, as an outside
// reader sees it.
#include <gtest/gtest.h>

#include <QImageReader>

#include "built_folder.h"
#include "output/sample_resources.h"

namespace {
namespace fs = std::filesystem;

TEST(ExportSampleResources, EverySampleIsBuiltAsAFileOfItsFormat) {
  std::string error;
  const fs::path root = contenttest::BuiltProgramFolder(error) / output::kSampleResourceFolder;
  ASSERT_TRUE(error.empty()) << error;
  const QSize sizes[output::kSampleResources] = {{320, 240}, {200, 200}, {200, 200}, {160, 200}, {32, 32}, {48, 48},
                                                 {256, 256}, {320, 240}, {256, 256}, {},        {32, 32}, {128, 128}};
  const auto formats = QImageReader::supportedImageFormats();
  for (int n = 1; n <= output::kSampleResources; ++n) {
    const auto& sample = output::kSampleList[static_cast<size_t>(n - 1)];
    const fs::path file = root / sample.kind / output::SampleResourceName(n);
    ASSERT_TRUE(fs::is_regular_file(file)) << file;
    if (!output::ExtractedAsPicture(n)) {
      EXPECT_TRUE(fs::is_regular_file(root / "Custom" / output::SampleResourceName(n))) << n;
    }
    const QByteArray ext = QByteArray(sample.file).mid(QByteArray(sample.file).lastIndexOf('.') + 1);
    if (!formats.contains(ext == "jpg" ? "jpeg" : ext)) continue;  // a format Qt has no reader for here
    QImageReader reader(QString::fromStdString(file.string()), ext == "jpg" ? "jpeg" : ext);
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << sample.file << ": " << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), sizes[n - 1]) << sample.file;
  }
  for (const char* tile : {output::kTileSample, output::kOverlayTileSample}) {
    const QImage image(QString::fromStdString((root / "Bitmap" / tile).string()), "BMP");
    EXPECT_FALSE(image.isNull()) << tile;
  }
  EXPECT_EQ(QImage(QString::fromStdString((root / "Bitmap" / output::kOverlayTileSample).string()), "BMP").pixel(0, 0),
            qRgb(255, 0, 255))
      << "the colour the overlapping tiles make transparent";
}

}  // namespace
