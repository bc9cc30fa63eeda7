/*
 * Checks the application manifest as raw bytes, line ends included, and then how it reaches the
 * disk. Writing must add to a file that already has content, not replace it.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "shell/manifest.h"
#include "support/test_env.h"

TEST(Manifest, TwentyTwoLinesEachEndedByCrLf) {
  const QByteArray bytes = shell::ManifestBytes();
  const QList<QByteArray> lines = bytes.split('\n');
  // An assert, not an expect, because the indexing below needs all the lines to be there.
  ASSERT_EQ(lines.size(), 23);  // 22 lines and nothing after the last line end
  EXPECT_TRUE(lines.last().isEmpty());
  for (int i = 0; i < 22; ++i) EXPECT_TRUE(lines[i].endsWith('\r')) << i;
  EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r");
  EXPECT_EQ(lines[1], "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\r");
  EXPECT_EQ(lines[5], "name=\"Company Name.Application Name.Application Title\"\r");
  EXPECT_EQ(lines[8], "<description>You Application Name Here</description>\r");
  EXPECT_EQ(lines[13], "name=\"Microsoft.Windows.Common-Controls\"\r");
  EXPECT_EQ(lines[16], "publicKeyToken=\"6595b64144ccf1df\"\r");
  EXPECT_EQ(lines[17], "language=\"*\"\r");
  EXPECT_EQ(lines[21], "</assembly>\r");
  // A zero byte would show that the text was stored as UTF-16.
  for (char c : bytes) EXPECT_GT(static_cast<unsigned char>(c), 0) << "single-byte text only";
}

TEST(Manifest, WrittenByAppending) {
  const auto path = QString::fromStdString((qmtest::MakeTempDir("manifest") / "Quillmoor.exe.Manifest").string());
  {
    // The inner scope closes this file, so "old" is on disk before WriteManifestFile opens the
    // same path.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  ASSERT_TRUE(shell::WriteManifestFile(path));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "old" + shell::ManifestBytes());
  EXPECT_TRUE(shell::ManifestPath().endsWith("/Quillmoor.exe.Manifest"));
}
