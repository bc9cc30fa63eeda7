/*
 * Saves, reads and deletes settings by application, section and key; a read falls back to the
 * caller's default while the key is absent. The second test opens the ini file itself to pin its
 * place and text form.
 */
#include "platform/settings/settings.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/test_env.h"

TEST(Settings, DefaultsWhenAbsentAndValuesOnceSaved) {
  const QString app = "SettingsTestApp";
  EXPECT_EQ(settings::GetSetting(app, "Base", "QMR Is Here", "no"), "no");
  EXPECT_EQ(settings::GetSetting(app, "Options", "Languagex", "0"), "0");
  settings::SaveSetting(app, "Base", "QMR Is Here", "yes");
  settings::SaveSetting(app, "Options", "Languagex", "202");
  EXPECT_EQ(settings::GetSetting(app, "Base", "QMR Is Here", "no"), "yes");
  EXPECT_EQ(settings::GetSetting(app, "Options", "Languagex"), "202");
  // Deleting makes the key absent again, so the next read gives the default "0", not the saved
  // 202.
  settings::DeleteSetting(app, "Options", "Languagex");
  EXPECT_EQ(settings::GetSetting(app, "Options", "Languagex", "0"), "0");
}

TEST(Settings, LiveInAnIniFileUnderTheConfigFolder) {
  const QString app = "Quillmoor";
  settings::SaveSetting(app, "Options", "NumShapeCategories", "3");
  const QString file = settings::SettingsFile(app);
  const QString expected =
      QString::fromStdString((qmtest::ProgramFolder().parent_path() / "config" / "Quillmoor" / "Quillmoor.ini").string());
  EXPECT_EQ(file, expected);
  QFile f(file);
  // The file is read straight after SaveSetting, so a save must reach the disk without a separate
  // flush.
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  EXPECT_TRUE(text.contains("[Options]"));
  EXPECT_TRUE(text.contains("NumShapeCategories=3"));
}
