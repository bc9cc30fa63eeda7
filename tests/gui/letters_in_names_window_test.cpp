// Pictures with transparent parts are drawn from working copies whose names the records
// keep in their single-byte code page. A program folder or a picture named in letters that
// code page lacks (a Japanese user's folder, a photo named in Chinese) must still give a
// picture on the canvas, not an error and an empty region.
#include <QPainter>

#include "default_data.h"
#include "retouch/frm_colormatrix1.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;
using dialogs::script::PushAct;
using dialogs::script::PushFile;
using dialogs::script::PushPress;

class LettersInNamesTest : public qmtest::WindowTest {
 protected:
  void TearDown() override {
    WindowTest::TearDown();
    qputenv("QUILLMOOR_HOME", QByteArray::fromStdString(qmtest::ProgramFolder().string()));
  }
  // The program runs from `folder` (below the test's program folder) with the default data.
  void RunFrom(const std::string& folder) {
    home = qmtest::ProgramFolder() / fs::u8path(folder);
    fs::create_directories(home);
    qputenv("QUILLMOOR_HOME", QByteArray::fromStdString(home.string()));
    qmtest::CopyDefaultData(home);
    WriteManifest();
  }
  // 300 x 200: opaque red on the left third, transparent elsewhere.
  QString TransparentPng(const std::string& name) {
    QImage png(300, 200, QImage::Format_ARGB32);
    png.fill(Qt::transparent);
    QPainter(&png).fillRect(0, 0, 100, 200, QColor(220, 40, 30));
    const QString path = QString::fromStdString((home / fs::u8path(name)).string());
    EXPECT_TRUE(png.save(path, "PNG"));
    return path;
  }
  // The texts of the message boxes shown, one a line.
  static std::string Messages() {
    std::string texts;
    for (const auto& box : dialogs::script::Shown())
      if (box.kind == "message") texts += box.text.toStdString() + "\n";
    return texts;
  }
  static int Reds(const QImage& picture, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        const QRgb p = picture.pixel(x, y);
        n += qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100;
      }
    return n;
  }
};

TEST_F(LettersInNamesTest, ATransparentRegionPictureIsDrawnWhateverTheLettersOfItsNames) {
  const struct {
    const char *folder, *picture;
  } cases[] = {
      {"写真 フォルダ", "cut-out.png"},  // the program folder
      {"plain", "切り抜き.png"},         // the picture's own name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    RunFrom(c.folder);
    auto& w = Start();
    dialogs::script::Reset();
    w.W.AskCanvasSize = true;
    PushPress(0);  // Shapes: the size dialog's OK
    w.cmdMain[2]->Press();
    emit w.imgShape[0]->Click();
    auto& doc = *w.Doc;
    ASSERT_EQ(doc.CurSprite, 1);
    w.cmdShape[2]->click();  // region 1: the fill panel
    PushFile(TransparentPng(c.picture));
    w.cmdNewPicture->Press();
    ASSERT_EQ(doc.PicFromFile[1].Region1, -1) << "drawn from its working copy";
    const auto& b = doc.Sprites[1].Bounds;
    EXPECT_GT(Reds(w.picActual->Image(), QRect(b.Left, b.Top, b.Width, b.Height)), 1000);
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
  EXPECT_GT(Reds(w.PicOriginal->Image(), QRect(0, 0, 100, 200)), 19000);
  EXPECT_EQ(w.PicOriginal->Image().pixel(250, 100) & 0xFFFFFF, picked);
  // Retouched to grey: the dialog writes the working copy again, and it is drawn from.
  PushAct([](QWidget* d) {
    auto* dialog = static_cast<retouch::frmcolormatrix1*>(d);
    dialog->cmdMasterControl[4]->Press();
    dialog->cmdOK[4]->Press();
  });
  PushPress(3);  // Update
  w.cmdRetouch[0]->Press();
  EXPECT_EQ(Reds(w.PicOriginal->Image(), QRect(0, 0, 100, 200)), 0) << "grey now";
  EXPECT_EQ(Messages(), "");
}

}  // namespace
