// The main road on the default data folder: Templates, a category, a template click, the
// save questions, Shapes with a blank picture, a library shape inserted and replaced, and
// Save into each type, read back by outside decoders.
#include <QImage>
#include <QImageReader>
#include <QMouseEvent>
#include <fstream>
#include <span>

#include "canvas/document.h"
#include "common/colors.h"
#include "records/record_codec.h"
#include "gui/default_data.h"
#include "gui/window_fixture.h"

namespace fs = std::filesystem;
using common::Program;
using dialogs::script::PushClose;
using dialogs::script::PushFile;
using dialogs::script::PushPress;

namespace {

int Shown(const QString& kind) {
  int n = 0;
  for (const auto& s : dialogs::script::Shown()) n += s.kind == kind;
  return n;
}

class MainRoadTest : public qmtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    qmtest::CopyDefaultData(home);
    WriteManifest();
    Setting("Options", "LanguageOffset", "0");
    Setting("Options", "PictureLanguage", "none");
  }

  shell::frmQMRMain& StartAndOpenTemplate(int icon = 0) {
    auto& w = Start();
    dialogs::script::Reset();
    w.cmdMain[3]->Press();
    EXPECT_TRUE(w.picFraIconMain[1]->isVisibleTo(&w));
    EXPECT_TRUE(w.imgTemplate[icon]->HasPicture());
    emit w.imgTemplate[icon]->Click();
    return w;
  }

  // Save with the transparency question answered when it comes.
  QString Save(shell::frmQMRMain& w, const QString& name, bool transparent = false) {
    const bool asks = w.Panels->PictureHasBackColor(*w.picActual, static_cast<uint32_t>(w.Doc->TemplateMaster.BackColor)) &&
                      w.Doc->TemplateMaster.BackgroundKind == records::BackgroundColor;
    if (asks) PushPress(transparent ? 0 : 1);
    const QString path = QString::fromStdString((home / "out" / name.toStdString()).string());
    fs::create_directories(home / "out");
    PushFile(path);
    w.cmdMain[0]->Press();
    return path;
  }

  // The state table of the top bar.
  void ExpectState(shell::frmQMRMain& w, int mode, bool saveTemplateEnabled) {
    EXPECT_EQ(w.W.TemplateMode, mode);
    EXPECT_EQ(w.cmdMain[6]->isEnabled(), saveTemplateEnabled);
    EXPECT_EQ(w.cmdUserShape[0]->isEnabled(), saveTemplateEnabled);
    EXPECT_EQ(w.cmdUserShape[1]->isEnabled(), saveTemplateEnabled);
    EXPECT_FALSE(w.imgFlag[0]->isVisibleTo(&w));
  }
};

}  // namespace

TEST_F(MainRoadTest, TemplatesThenATemplateClickComposesTheTemplate) {
  auto& w = StartAndOpenTemplate();
  ASSERT_TRUE(w.Templates->LastRefusal().isEmpty()) << w.Templates->LastRefusal().toStdString();
  ExpectState(w, 1, false);
  const auto& doc = *w.Doc;
  ASSERT_GT(doc.SpriteCount, 0);
  EXPECT_FALSE(Program().NothingToSave);
  EXPECT_TRUE(Program().LastSaveName.isEmpty());
  EXPECT_EQ(doc.CurSprite, -1);
  // The composed picture has the template's size and is not one flat colour.
  const QImage pic = w.picActual->Image();
  ASSERT_FALSE(pic.isNull());
  EXPECT_EQ(pic.width(), Program().CanvasWidth);
  EXPECT_EQ(pic.height(), Program().CanvasHeight);
  int placeholders = 0;
  for (int i = 1; i <= doc.SpriteCount; ++i)
    if (doc.Sprites[i].UserPicSlot == -1) {
      ++placeholders;
      EXPECT_EQ(doc.Sprites[i].Text.Text.Trimmed(), "Click to select");
      EXPECT_EQ(doc.Sprites[i].Text.FontSize, 30);
    }
  EXPECT_GT(placeholders, 0);
  QSet<QRgb> colours;
  for (int y = 0; y < pic.height(); y += 37)
    for (int x = 0; x < pic.width(); x += 41) colours.insert(pic.pixel(x, y));
  EXPECT_GT(colours.size(), 3);
  EXPECT_EQ(dialogs::script::Misses(), 0);
}

TEST_F(MainRoadTest, TemplatePicturesComeFromTheirSources) {
  auto& w = Start();
  w.cmdMain[3]->Press();
  // Some template of the first category uses a picture; every region named loads one.
  int pictures = 0;
  for (int icon = 0; icon < w.Templates->LstTemplateBox->ListCount() && icon < 12; ++icon) {
    Program().NothingToSave = true;
    ASSERT_TRUE(w.Templates->imgTemplate_Click(icon)) << w.Templates->LastRefusal().toStdString();
    const auto& doc = *w.Doc;
    for (int s = 1; s <= doc.SpriteCount; ++s) {
      const auto& sp = doc.Sprites[s];
      if (sp.UserPicSlot == 0 && sp.Pic1File.Trimmed() != "none") {
        EXPECT_FALSE(doc.picBoxClip[s].isNull()) << sp.Pic1File.Trimmed().toStdString();
        ++pictures;
      }
    }
  }
  EXPECT_GT(pictures, 0);
}

TEST_F(MainRoadTest, SaveQuestionsAreAskedWhenThePartsSay) {
  auto& w = StartAndOpenTemplate();
  ASSERT_FALSE(Program().NothingToSave);
  // Template untouched: another template loads without message 4.
  dialogs::script::Reset();
  emit w.imgTemplate[1]->Click();
  EXPECT_EQ(Shown("shell::frmMsgbox"), 0);
  // Touched: message 4; Cancel keeps the canvas.
  w.W.TemplateUntouched = false;
  const QImage before = w.picActual->Image();
  PushPress(2);
  emit w.imgTemplate[0]->Click();
  EXPECT_EQ(Shown("shell::frmMsgbox"), 1);
  EXPECT_EQ(Program().MsgId, 4);
  EXPECT_EQ(w.picActual->Image(), before);
  // Templates with NothingToSave false: message 3; Cancel leaves the first steps done.
  dialogs::script::Reset();
  PushPress(2);
  w.cmdMain[3]->Press();
  EXPECT_EQ(Program().MsgId, 3);
  EXPECT_EQ(w.picActual->Image(), before);
  ExpectState(w, 1, false);
  // Yes, then a cancelled Save As: the command ends and the picture stays.
  dialogs::script::Reset();
  PushPress(0);
  const bool asks11 =
      w.Panels->PictureHasBackColor(*w.picActual, static_cast<uint32_t>(w.Doc->TemplateMaster.BackColor)) &&
      w.Doc->TemplateMaster.BackgroundKind == records::BackgroundColor;
  if (asks11) PushPress(1);
  PushClose();
  w.cmdMain[2]->Press();
  EXPECT_FALSE(Program().NothingToSave);
  EXPECT_EQ(w.picActual->Image(), before);
  EXPECT_EQ(w.W.TemplateMode, 1);
  EXPECT_GT(w.Doc->SpriteCount, 0);
}

TEST_F(MainRoadTest, EachTypeIsSavedAsTheComposedPicture) {
  auto& w = StartAndOpenTemplate();
  const QImage composed = w.picActual->Image().convertToFormat(QImage::Format_RGB32);
  for (const char* name : {"card.jpg", "card.png", "card.gif", "card.bmp"}) {
    Program().NothingToSave = false;
    const QString path = Save(w, name);
    EXPECT_TRUE(Program().NothingToSave) << name;
    EXPECT_EQ(Program().LastSaveName, name);
    QImage back = QImageReader(path).read().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(back.size(), composed.size()) << name;
    const int tolerance = QString(name).endsWith("jpg") ? 40 : QString(name).endsWith("gif") ? 48 : 0;
    long bad = 0;
    for (int y = 0; y < back.height(); y += 7)
      for (int x = 0; x < back.width(); x += 7) {
        const QRgb a = back.pixel(x, y), b = composed.pixel(x, y);
        if (std::abs(qRed(a) - qRed(b)) > tolerance || std::abs(qGreen(a) - qGreen(b)) > tolerance ||
            std::abs(qBlue(a) - qBlue(b)) > tolerance)
          ++bad;
      }
    EXPECT_LE(bad, (back.width() / 7) * (back.height() / 7) / 100) << name;  // under 1 % (JPEG edges, GIF palette)
  }
  EXPECT_EQ(Shown("message"), 0);
}

TEST_F(MainRoadTest, ShapesMakesABlankPictureAndLibraryShapesGoOnIt) {
  auto& w = Start();
  dialogs::script::Reset();
  w.W.AskCanvasSize = true;
  PushPress(0);  // the size dialog: OK at 1920 x 1200
  w.cmdMain[2]->Press();
  ExpectState(w, 0, true);
  EXPECT_TRUE(Program().NothingToSave);
  const QImage blank = w.picActual->Image();
  ASSERT_EQ(blank.size(), QSize(1920, 1200));
  EXPECT_EQ(blank.pixel(5, 5) & 0xFFFFFF, 0xFFFFAEu);  // &HAEFFFF
  ASSERT_GT(w.Templates->LstShapeBox->ListCount(), 1);
  EXPECT_TRUE(w.imgShape[0]->HasPicture());

  // Insert: one sixth of the picture wide, centred, selected; the text panel's edit box
  // takes the font of the font list and the size of its own size box.
  ASSERT_GT(w.cmbFontType->ListCount(), 1);
  w.cmbFontType->SetListIndex(1);
  w.cmbtxtspritesize->setEditText("20");
  emit w.imgShape[0]->Click();
  EXPECT_EQ(w.txtSprite->font().family(), w.cmbFontType->List(1));
  EXPECT_EQ(w.txtSprite->font().pointSize(), 20);
  EXPECT_EQ(w.Doc->Sprites[1].Text.FontName.Trimmed(), w.cmbFontType->List(1));
  auto& doc = *w.Doc;
  ASSERT_EQ(doc.SpriteCount, 1) << w.Templates->LastRefusal().toStdString();
  EXPECT_EQ(doc.CurSprite, 1);
  EXPECT_EQ(doc.Sprites[1].Bounds.Width, 320);
  EXPECT_EQ(doc.Sprites[1].Bounds.Left, 800);
  EXPECT_EQ(doc.Sprites[1].FirstPath, 1);
  EXPECT_FALSE(Program().NothingToSave);
  EXPECT_NE(w.picActual->Image(), blank);
  const int32_t key = doc.Sprites[1].KeyColor;

  // Moved (as a drag leaves it), then replaced: the slot, place and size stay.
  doc.Sprites[1].Bounds.Left += 100;
  for (int k = 1; k <= doc.Sprites[1].PointCount; ++k) doc.SpritePts[1].Pt[k].X += 100;
  const auto bounds = doc.Sprites[1].Bounds;
  emit w.imgShape[1]->Click();
  EXPECT_EQ(doc.SpriteCount, 1);
  EXPECT_EQ(doc.Sprites[1].Bounds, bounds);
  EXPECT_EQ(doc.Sprites[1].KeyColor, key + 1);

  // A second insert with nothing selected is a new object.
  doc.CurSprite = -1;
  emit w.imgShape[2]->Click();
  EXPECT_EQ(doc.SpriteCount, 2);
  EXPECT_EQ(dialogs::script::Misses(), 0);

  // Shapes again on a picture with objects: message 3; No clears it.
  PushPress(1);
  PushPress(0);
  w.cmdMain[2]->Press();
  EXPECT_EQ(Program().MsgId, 3);
  EXPECT_EQ(doc.SpriteCount, 0);
  EXPECT_TRUE(Program().LastSaveName.isEmpty());
}

TEST_F(MainRoadTest, AFailingWriteAndACancelledSaveAsLeaveThePictureUnsaved) {
  auto& w = StartAndOpenTemplate();
  const QImage composed = w.picActual->Image();
  Program().NothingToSave = false;
  // The target's folder is a file: the write fails and says so.
  fs::create_directories(home / "out");
  std::ofstream(home / "out" / "blocked") << "x";
  Save(w, "blocked/card.jpg");
  EXPECT_FALSE(Program().NothingToSave);
  ASSERT_GE(Shown("message"), 1);
  EXPECT_EQ(dialogs::script::Shown().back().title, "Failure");
  // Cancelled Save As.
  dialogs::script::Reset();
  const bool asks =
      w.Panels->PictureHasBackColor(*w.picActual, static_cast<uint32_t>(w.Doc->TemplateMaster.BackColor)) &&
      w.Doc->TemplateMaster.BackgroundKind == records::BackgroundColor;
  if (asks) PushPress(1);
  PushClose();
  w.cmdMain[0]->Press();
  EXPECT_FALSE(Program().NothingToSave);
  EXPECT_EQ(w.picActual->Image(), composed);
  // The exit question therefore comes again.
  PushPress(2);
  EXPECT_FALSE(w.close());
  EXPECT_EQ(Program().MsgId, 4);
}

TEST_F(MainRoadTest, YesToMessage11MakesTheBackgroundTransparentInAPng) {
  auto& w = Start();
  PushPress(0);  // the size dialog
  w.W.AskCanvasSize = true;
  w.cmdMain[2]->Press();
  emit w.imgShape[0]->Click();
  ASSERT_EQ(w.Doc->SpriteCount, 1);
  const auto b = w.Doc->Sprites[1].Bounds;
  dialogs::script::Reset();
  const QString path = Save(w, "clear.png", true);
  EXPECT_EQ(Program().MsgId, 11);
  EXPECT_TRUE(Program().SaveTransparent);
  const QImage back = QImageReader(path).read().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(back.size(), QSize(1920, 1200));
  EXPECT_EQ(qAlpha(back.pixel(5, 5)), 0);
  EXPECT_EQ(qAlpha(back.pixel(b.Left + b.Width / 2, b.Top + b.Height / 2)), 255);
  EXPECT_TRUE(Program().NothingToSave);
}

// The print dialog closed without printing: its hand-over files are gone, and the picture
// is as unsaved as before (only a printed picture counts as saved).
TEST_F(MainRoadTest, AClosedPrintDialogLeavesNoPrintFile) {
  auto& w = StartAndOpenTemplate();
  ASSERT_FALSE(Program().NothingToSave);
  w.cmdMain[1]->Press();
  EXPECT_FALSE(Program().NothingToSave);
  EXPECT_FALSE(fs::exists(home / "TempFiles" / "Prnt.png"));
  EXPECT_FALSE(fs::exists(home / "TempFiles" / "picsavezero.BMP"));
  EXPECT_FALSE(w.imgFlag[0]->isVisibleTo(&w));
  EXPECT_EQ(w.W.TemplateMode, 1);
}

TEST_F(MainRoadTest, ADamagedTemplateIsRefusedAndTheCanvasStays) {
  auto& w = StartAndOpenTemplate();
  const QImage before = w.picActual->Image();
  const int count = w.Doc->SpriteCount;
  // The category's object records are cut short after the set was opened.
  fs::resize_file(home / "TemplateData" / "mSprites Group 1.qmr", 10);
  dialogs::script::Reset();
  EXPECT_FALSE(w.Templates->imgTemplate_Click(2));
  EXPECT_FALSE(w.Templates->LastRefusal().isEmpty());
  EXPECT_EQ(Shown("message"), 1);  // the user is told
  EXPECT_EQ(w.Doc->SpriteCount, count);
  EXPECT_EQ(w.picActual->Image(), before);
}

TEST_F(MainRoadTest, ATemplateIconIsPreviewedWhileTheMouseRestsOnIt) {
  auto& w = Start();
  w.cmdMain[3]->Press();
  auto* icon = w.imgTemplate[2];
  ASSERT_TRUE(icon->HasPicture());
  QMouseEvent over(QEvent::MouseMove, QPointF(10, 10), icon->mapToGlobal(QPointF(10, 10)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(icon, &over);
  EXPECT_TRUE(w.picBigIcon->isVisibleTo(&w));
  EXPECT_EQ(w.picBigIcon->x(), icon->x());
  EXPECT_EQ(w.picBigIcon->Image().size(), icon->Picture().size());
  QMouseEvent away(QEvent::MouseMove, QPointF(1, 1), w.FraShapes->mapToGlobal(QPointF(1, 1)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w.FraShapes, &away);
  EXPECT_FALSE(w.picBigIcon->isVisibleTo(&w));
}

// The selection frame of a shape goes with the shape: Templates, and the template that
// follows, leave no grip, line or angle label of it over the new picture.
TEST_F(MainRoadTest, ATemplateLoadedOverASelectedShapeLeavesNoFrameOnScreen) {
  auto& w = Start();
  w.show();
  dialogs::script::Reset();
  PushPress(0);  // the size dialog
  w.cmdMain[2]->Press();
  emit w.imgShape[0]->Click();
  ASSERT_EQ(w.Doc->CurSprite, 1);
  auto frameShown = [&] {
    int shown = 0;
    for (int i = 0; i <= 8; ++i)
      shown += w.shpRdHand[i]->isVisible() + w.lblHand[i]->isVisible() + w.shpRdHandHL[i]->isVisible();
    for (int i = 0; i <= 4; ++i) shown += w.shpLine[i]->isVisible() + w.shpLineHL[i]->isVisible();
    return shown + w.Edit->lblDeg->isVisible() + w.Edit->lblDegHL->isVisible();
  };
  ASSERT_GT(frameShown(), 0);
  PushPress(1);  // message 3: no save
  w.cmdMain[3]->Press();
  EXPECT_EQ(frameShown(), 0);
  emit w.imgTemplate[0]->Click();
  EXPECT_EQ(w.Doc->CurSprite, -1);
  EXPECT_EQ(frameShown(), 0);
  EXPECT_EQ(dialogs::script::Misses(), 0);
}

// The "Click to Edit" thumbnail belongs to the selected object: after a photograph in a
// template, a new shape without one shows no thumbnail when its text colour is opened.
TEST_F(MainRoadTest, TheThumbnailFollowsTheSelectedObject) {
  auto& w = StartAndOpenTemplate();
  auto& doc = *w.Doc;
  int slot = 0;
  for (int i = 1; i <= doc.SpriteCount && !slot; ++i)
    if (doc.Sprites[i].UserPicSlot == -1) slot = i;
  ASSERT_GT(slot, 0);
  const auto at = w.Edit->Map().PictureToDisplay(doc.Sprites[slot].Center);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at.X, at.Y), w.picDisplay->mapToGlobal(QPointF(at.X, at.Y)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w.picDisplay, &press);
  ASSERT_EQ(doc.CurSprite, slot);
  QImage photo(300, 200, QImage::Format_RGB32);
  photo.fill(qRgb(200, 30, 30));
  const QString file = QString::fromStdString((home / "photo.png").string());
  ASSERT_TRUE(photo.save(file));
  PushFile(file);
  w.cmdShape[5]->Press();  // " Picture"
  ASSERT_EQ(doc.Sprites[slot].Region1HasPic, -1);
  EXPECT_FALSE(w.picLittle->isHidden());

  PushPress(1);  // message 3: no save
  PushPress(0);  // the size dialog
  w.cmdMain[2]->Press();
  emit w.imgShape[0]->Click();
  ASSERT_EQ(doc.CurSprite, 1);
  EXPECT_EQ(doc.Sprites[1].Region1HasPic, 0);
  w.cmdShape[3]->Press();  // "Text", then "Enter" with a text
  w.txtSprite->setPlainText("Hello");
  w.cmdChangeText->Press();
  w.cmdShape[4]->Press();  // "Text Color"
  EXPECT_TRUE(w.FraTextColors->isVisibleTo(&w));
  EXPECT_TRUE(w.picLittle->isHidden());
  EXPECT_TRUE(w.fraInsertPic->isHidden());
  EXPECT_EQ(dialogs::script::Misses(), 0);
}

// A template whose background kind is 0 gets surfaces of its stored size in the loader's
// back colour; while a template is composed the display shows the hourglass.
TEST_F(MainRoadTest, ABackgroundOfKindZeroIsSizedFromTheTemplate) {
  {
    const fs::path master = home / "TemplateData" / "mMaster Group 1.qmr";
    std::fstream f(master, std::ios::in | std::ios::out | std::ios::binary);
    std::vector<uint8_t> bytes(records::TemplateMasterRecord::kStoredSize);
    f.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    records::TemplateMasterRecord m;
    ASSERT_TRUE(records::Decode(std::span<const uint8_t>(bytes), m));
    m.BackgroundKind = 0;
    m.Width = 900;
    m.Height = 500;
    const auto out = records::Encode(m);
    f.seekp(0);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  }
  auto& w = Start();
  dialogs::script::Reset();
  w.cmdMain[3]->Press();
  std::vector<Qt::CursorShape> whileComposing;
  auto& hooks = w.Canvas->Session().Hooks();
  auto sized = hooks.PictureSized;
  hooks.PictureSized = [&](int a, int b, const QString& t) {
    whileComposing.push_back(w.picDisplay->cursor().shape());
    if (sized) sized(a, b, t);
  };
  ASSERT_TRUE(w.Templates->imgTemplate_Click(0)) << w.Templates->LastRefusal().toStdString();
  EXPECT_EQ(w.PicOriginal->Image().size(), QSize(900, 500));
  EXPECT_EQ(w.picActual->Image().size(), QSize(900, 500));
  EXPECT_EQ(w.picActualColor->Image().size(), QSize(900, 500));
  EXPECT_EQ(w.PicOriginal->Image().pixel(1, 1) & 0xFFFFFF, common::OleToRgb(common::kLoaderBackColor) & 0xFFFFFF);
  ASSERT_FALSE(whileComposing.empty());
  EXPECT_EQ(whileComposing.front(), Qt::WaitCursor);
  EXPECT_NE(w.picDisplay->cursor().shape(), Qt::WaitCursor);
}
