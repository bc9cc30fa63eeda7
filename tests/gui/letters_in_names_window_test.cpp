// Pictures with transparent parts are drawn from working copies whose names the records
// keep in their single-byte code page. A program folder or a picture named in letters that
// code page lacks (a Japanese user's folder, a photo named in Chinese) must still give a
// picture on the canvas, not an error and an empty region; so must a program folder named
// relative to the current folder.
#include "cut_out_pictures.h"
#include "default_data.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;
using dialogs::script::PushFile;

class LettersInNamesTest : public qmtest::WindowTest {
 protected:
  void TearDown() override {
    WindowTest::TearDown();
    qputenv("QUILLMOOR_HOME", QByteArray::fromStdString(qmtest::ProgramFolder().string()));
    if (!previous_.empty()) fs::current_path(previous_);
  }
  fs::path previous_;
  // The program runs from `folder` (below the test's program folder) with the default data,
  // named to it by its full path or relative to the current folder.
  void RunFrom(const std::string& folder, bool relative = false) {
    home = qmtest::ProgramFolder() / fs::u8path(folder);
    fs::create_directories(home);
    if (relative) {
      previous_ = fs::current_path();
      fs::current_path(qmtest::ProgramFolder());
    }
    qputenv("QUILLMOOR_HOME", QByteArray::fromStdString(relative ? folder : home.string()));
    qmtest::CopyDefaultData(home);
    WriteManifest();
  }
  QString TransparentPng(const std::string& name) { return qmtest::WriteCutOutPng(home / fs::u8path(name)); }
  // The texts of the message boxes shown, one a line.
  static std::string Messages() {
    std::string texts;
    for (const auto& box : dialogs::script::Shown())
      if (box.kind == "message") texts += box.text.toStdString() + "\n";
    return texts;
  }
};

TEST_F(LettersInNamesTest, ATransparentRegionPictureIsDrawnWhateverItsNamesAndTheProgramFolders) {
  const struct {
    const char *folder, *picture;
    bool relative;
  } cases[] = {
      {"写真 フォルダ", "cut-out.png", false},  // the program folder
      {"plain", "切り抜き.png", false},         // the picture's own name
      {"named relatively", "cut-out.png", true},  // QUILLMOOR_HOME relative to the current folder
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    RunFrom(c.folder, c.relative);
    auto& w = Start();
    dialogs::script::Reset();
    qmtest::InsertShapeWithPicture(w, TransparentPng(c.picture));
    auto& doc = *w.Doc;
    ASSERT_EQ(doc.CurSprite, 1);
    ASSERT_EQ(doc.PicFromFile[1].Region1, -1) << "drawn from its working copy";
    const auto& b = doc.Sprites[1].Bounds;
    EXPECT_GT(qmtest::Reds(w.picActual->Image(), QRect(b.Left, b.Top, b.Width, b.Height)), 1000);
    EXPECT_EQ(Messages(), "");
    window.reset();
  }
}

TEST_F(LettersInNamesTest, ATransparentBackgroundTakesANewColourAndARetouchInAFolderOfOtherLetters) {
  RunFrom("写真 フォルダ");
  auto& w = Start();
  dialogs::script::Reset();
  w.lblcolor[2]->SetBackColor(0xFFFFFF);
  PushFile(TransparentPng("back.png"));
  w.cmdBackpic->Press();
  ASSERT_EQ(w.Doc->PicFromFile[0].Region1, -1);
  ASSERT_EQ(w.W.ColorTarget, 5);
  // Another colour behind the picture: the working copy is drawn on it.
  const QImage chart = w.Piccolpick->Image();
  Send(w.Piccolpick, QEvent::MouseMove, {0, 81}, Qt::NoButton, Qt::NoButton);
  Click(w.Piccolpick, {0, 81});
  const QRgb picked = chart.pixel(0, 81) & 0xFFFFFF;
  ASSERT_NE(picked, 0xFFFFFFu);
  EXPECT_EQ(w.PicOriginal->Image().size(), QSize(300, 200));
  EXPECT_GT(qmtest::Reds(w.PicOriginal->Image(), QRect(0, 0, 100, 200)), 19000);
  EXPECT_EQ(w.PicOriginal->Image().pixel(250, 100) & 0xFFFFFF, picked);
  // Retouched to grey: the dialog writes the working copy again, and it is drawn from.
  qmtest::PushRetouchGrey();
  w.cmdRetouch[0]->Press();
  EXPECT_EQ(qmtest::Reds(w.PicOriginal->Image(), QRect(0, 0, 100, 200)), 0) << "grey now";
  EXPECT_EQ(Messages(), "");
}

}  // namespace
