// A program folder that lacks its data: the window still starts as it always did, says
// once what is missing, and its commands go on working with what is there.
#include "canvas/document.h"
#include "gui/default_data.h"
#include "gui/window_fixture.h"

namespace fs = std::filesystem;
using dialogs::script::PushPress;

namespace {

class DataFolderTest : public qmtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    qmtest::CopyDefaultData(home);
    Setting("Base", "QMR Is Here", "yes");
  }
  // The messages that speak of the data folder.
  std::vector<dialogs::ShownDialog> DataMessages() const {
    std::vector<dialogs::ShownDialog> out;
    for (const auto& s : dialogs::script::Shown())
      if (s.kind == "message" && s.text.contains("needs its data")) out.push_back(s);
    return out;
  }
  // Templates, the first icon, then closing without saving: the window works.
  void UseAndClose(shell::frmQMRMain& w) {
    w.cmdMain[3]->Press();
    ASSERT_GT(w.Templates->LstTemplateBox->ListCount(), 0);
    emit w.imgTemplate[0]->Click();
    EXPECT_GT(w.Doc->SpriteCount, 0) << w.Templates->LastRefusal().toStdString();
    EXPECT_FALSE(w.picActual->Image().isNull());
    PushPress(1);  // the exit question: No
    EXPECT_TRUE(w.close());
  }
};

}  // namespace

TEST_F(DataFolderTest, AMissingTranslationTableIsToldOnceAndTheWindowWorks) {
  fs::remove(home / "ShapeData" / "Language Trans.txt");
  PushPress(dialogs::vbOK);  // the user reads the message and presses OK
  auto& w = Start();
  auto told = DataMessages();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].title, "Quillmoor");
  EXPECT_EQ(told[0].icon, static_cast<int>(dialogs::MsgBoxIcon::Exclamation));
  EXPECT_TRUE(told[0].text.startsWith("The translation table \"ShapeData/Language Trans.txt\" is missing from " +
                                      QString::fromStdString(home.string()) + "."))
      << told[0].text.toStdString();
  EXPECT_TRUE(w.cmdMain[3]->Caption().isEmpty());  // the captions are blank, as the message says
  UseAndClose(w);
  EXPECT_EQ(DataMessages().size(), 1u);
  EXPECT_EQ(dialogs::script::Misses(), 0);
}

TEST_F(DataFolderTest, AMissingShapeDataFolderIsToldOnceAndTheWindowWorks) {
  fs::remove_all(home / "ShapeData");
  PushPress(dialogs::vbOK);
  auto& w = Start();
  auto told = DataMessages();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].text.startsWith("The data folder \"ShapeData\" is missing from " +
                                      QString::fromStdString(home.string()) + "."))
      << told[0].text.toStdString();
  EXPECT_EQ(w.ShapeGroupCount(), 0);
  UseAndClose(w);
  EXPECT_EQ(DataMessages().size(), 1u);
  EXPECT_EQ(dialogs::script::Misses(), 0);
}

TEST_F(DataFolderTest, ATableThatHoldsNothingIsToldAsDamaged) {
  std::ofstream(home / "ShapeData" / "Language Trans.txt", std::ios::trunc).close();
  Start();
  auto told = DataMessages();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].text.contains("is damaged")) << told[0].text.toStdString();
}

TEST_F(DataFolderTest, AWholeDataFolderSaysNothing) {
  Start();
  EXPECT_TRUE(DataMessages().empty());
}

TEST_F(DataFolderTest, APictureListThatCrashesTheDatabaseLibraryIsRefusedAndTheWindowGoesOn) {
  const fs::path crashes = fs::path(QM_DATA_SRC) / "../tests/platform/imagedb/data/crashes-libmdb.mdb";
  fs::copy_file(crashes, home / "TemplateData" / "TemplateIcons Group 1.mdb", fs::copy_options::overwrite_existing);
  auto& w = Start();
  dialogs::script::Reset();
  PushPress(dialogs::vbOK);
  w.cmdMain[3]->Press();  // Templates: the first category's picture list is damaged
  ASSERT_EQ(dialogs::script::Shown().size(), 1u);
  EXPECT_EQ(dialogs::script::Shown()[0].text, "The picture list " +
                                                  QString::fromStdString((home / "TemplateData" / "TemplateIcons Group 1.mdb").string()) +
                                                  " cannot be read.");
  EXPECT_EQ(w.Templates->LstTemplateBox->ListCount(), 0);
  EXPECT_FALSE(w.imgTemplate[0]->HasPicture());
  // The next category reads, and its template composes.
  w.cmbCategories[1]->SetListIndex(1);
  ASSERT_GT(w.Templates->LstTemplateBox->ListCount(), 0);
  EXPECT_TRUE(w.imgTemplate[0]->HasPicture());
  emit w.imgTemplate[0]->Click();
  EXPECT_GT(w.Doc->SpriteCount, 0);
  EXPECT_EQ(dialogs::script::Shown().size(), 1u);
}

TEST_F(DataFolderTest, AShapeWhosePointsAreRandomBytesIsRefusedAndNothingIsAdded) {
  const fs::path points = home / "ShapeData" / "Pts Group 1.qmr";
  std::string noise(fs::file_size(points), '\0');
  uint32_t x = 99;
  for (char& b : noise) b = static_cast<char>((x = x * 1664525 + 1013904223) >> 24);
  std::ofstream(points, std::ios::binary | std::ios::trunc).write(noise.data(), static_cast<std::streamsize>(noise.size()));
  auto& w = Start();
  dialogs::script::Reset();
  w.W.AskCanvasSize = true;
  PushPress(0);  // the size dialog: OK
  w.cmdMain[2]->Press();
  ASSERT_GT(w.Templates->LstShapeBox->ListCount(), 0);
  const QImage blank = w.picActual->Image();
  PushPress(dialogs::vbOK);
  emit w.imgShape[0]->Click();
  EXPECT_EQ(w.Doc->SpriteCount, 0);
  EXPECT_EQ(w.picActual->Image(), blank);
  EXPECT_TRUE(common::Program().NothingToSave);
  const auto& shown = dialogs::script::Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].text.startsWith("The library shape cannot be used, its data are damaged.")) << shown[1].text.toStdString();
  EXPECT_TRUE(shown[1].text.contains(": point ")) << shown[1].text.toStdString();
  // The reason stands on a line of its own, as a sentence.
  const QString reason = shown[1].text.section('\n', 1);
  ASSERT_FALSE(reason.isEmpty());
  EXPECT_TRUE(reason[0].isUpper()) << reason.toStdString();
  EXPECT_EQ(dialogs::script::Misses(), 0);
}
