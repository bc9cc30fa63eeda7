// The interface languages on the whole window, with the default data folder: the
// first-run chooser, the flag panel, the caption pictures, and the help pages.
#include <QTest>

#include "common/lang_pic_names.h"
#include "databuilder/jet_writer.h"
#include "platform/imagedb/image_database.h"
#include "platform/toolkit/ground.h"
#include "gui/default_data.h"
#include "gui/window_fixture.h"
#include "shell/frm_help.h"
#include "shell/frm_language.h"
#include "shell/frm_msgbox.h"
#include "shell/frm_size.h"
#include "shell/translation.h"

using common::Program;

namespace {

class Languages : public qmtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    qmtest::CopyDefaultData(home);
  }
  void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
  // Shapes (OK to the size dialog), then the library's first shape onto the blank canvas.
  static void PlaceFirstShape(shell::frmQMRMain& w) {
    dialogs::script::Reset();
    w.W.AskCanvasSize = true;
    dialogs::script::PushPress(0);  // the size dialog: OK
    w.cmdMain[2]->Press();
    emit w.imgShape[0]->Click();
  }
  // Every "No pic" message the run showed.
  int MissingPictureMessages() const {
    int n = 0;
    for (const auto& shown : dialogs::script::Shown()) n += shown.title == "No pic";
    return n;
  }
  static QString English(int phrase) { return shell::CaptionRule(Program().TextTable[static_cast<size_t>(phrase)]); }
  // Picture-language state of the window: buttons show pictures, labels are hidden
  // under their pictures, the category list gives way to the numbered picture list.
  void ExpectPictureCaptions(shell::frmQMRMain& w) {
    for (auto* b : w.LangButtons) {
      EXPECT_EQ(b->Caption(), "") << toolkit::Tag(b).toStdString();
      EXPECT_FALSE(b->icon().isNull()) << toolkit::Tag(b).toStdString();
    }
    for (size_t j = 0; j < w.LangLabels.size(); ++j) EXPECT_FALSE(w.LangLabels[j]->isVisibleTo(&w)) << j;
    for (size_t j = 1; j < w.LangLabels.size(); ++j) {
      if (j == 42) continue;
      auto* pic = w.imgLangpic[static_cast<int>(j)];
      EXPECT_TRUE(pic->HasPicture()) << j;
      EXPECT_FALSE(pic->isHidden()) << j;
      EXPECT_EQ(pic->parentWidget(), w.LangLabels[j]->parentWidget()) << j;
      EXPECT_EQ(pic->y(), w.LangLabels[j]->y()) << j;
      EXPECT_EQ(pic->x(), w.LangLabels[j]->x() + (w.LangLabels[j]->width() - pic->width()) / 2) << j;
    }
    EXPECT_FALSE(w.imgLangpic[0]->isVisibleTo(&w));
    EXPECT_FALSE(w.cmbCategories[0]->isVisibleTo(&w));
    EXPECT_FALSE(w.cmbCategories[1]->isVisibleTo(&w));
    EXPECT_TRUE(w.imgCat->isVisibleTo(&w));
    EXPECT_TRUE(w.imgCat->HasPicture());
    EXPECT_TRUE(w.lblGroup->isVisibleTo(&w));
    for (int k = 0; k < 9; ++k) EXPECT_FALSE(w.cmdRghtClick[k]->icon().isNull()) << k;
    EXPECT_FALSE(w.pictemplateclick->Image().isNull());
    EXPECT_EQ(MissingPictureMessages(), 0);
  }
  void ExpectTextCaptions(shell::frmQMRMain& w) {
    for (auto* b : w.LangButtons) {
      EXPECT_EQ(b->Caption(), shell::Caption(toolkit::Tag(b).toInt()));
      EXPECT_TRUE(b->icon().isNull());
    }
    EXPECT_FALSE(w.LangLabels[0]->isVisibleTo(w.LangLabels[0]->parentWidget()));
    for (size_t j = 1; j < w.LangLabels.size(); ++j) {
      EXPECT_FALSE(w.LangLabels[j]->isHidden()) << j;
      EXPECT_FALSE(w.imgLangpic[static_cast<int>(j)]->isVisibleTo(&w)) << j;
    }
    for (QWidget* c : std::initializer_list<QWidget*>{w.fraCategory, w.imgCat, w.lblGroup, w.imgCatDrop})
      EXPECT_FALSE(c->isVisibleTo(&w));
  }
};

}  // namespace

TEST_F(Languages, FirstRunTextLanguageIsWrittenAndCaptionsTheWindow) {
  dialogs::script::PushPress(5);  // "Français", offset 101
  auto& w = Start();
  ASSERT_FALSE(dialogs::script::Shown().empty());
  EXPECT_EQ(dialogs::script::Shown()[0].kind, "shell::frmLanguage");
  EXPECT_EQ(GetSetting("Base", "QMR Is Here"), "yes");
  EXPECT_EQ(GetSetting("Options", "Languagex"), "101");
  EXPECT_EQ(GetSetting("Options", "CurpicLanguage"), "none");
  EXPECT_EQ(Program().LanguageOffset, "101");
  EXPECT_EQ(w.cmdMain[0]->Caption(), shell::CaptionRule(Program().TextTable[101 + 71]));
  EXPECT_NE(w.cmdMain[0]->Caption(), English(71));
  EXPECT_EQ(w.imgFlag[0]->Picture().toImage(), w.imgLstFlags[5].Picture.toImage());
  // The next start shows no chooser.
  window.reset();
  dialogs::script::Reset();
  Start();
  EXPECT_TRUE(dialogs::script::Shown().empty());
  EXPECT_EQ(Program().LanguageOffset, "101");
}

TEST_F(Languages, FirstRunPictureLanguageShowsCaptionPictures) {
  dialogs::script::PushPress(103);  // Korean
  auto& w = Start();
  EXPECT_EQ(GetSetting("Base", "QMR Is Here"), "yes");
  EXPECT_EQ(GetSetting("Options", "Languagex"), "0");
  EXPECT_EQ(GetSetting("Options", "CurpicLanguage"), "3");
  EXPECT_EQ(Program().LanguageOffset, "0");
  EXPECT_EQ(Program().PictureLanguage, "3");
  EXPECT_EQ(Program().LangPicNames[0], "pic names");
  ExpectPictureCaptions(w);
  EXPECT_EQ(w.imgFlag[0]->Picture().toImage(), w.imgCharacterFlag[3]->Picture().toImage());
  // The first message box of the run shows pictures of its own language.
  shell::frmMsgbox box(&w.imgLangML);
  Program().MsgId = 0;
  Program().MsgButtons = 0;
  box.Load();
  EXPECT_TRUE(box.ImgLang->HasPicture());
  EXPECT_FALSE(box.cmd[2]->icon().isNull());
  box.Unload();
}

// Editing in a picture language leaves every label under its picture: the region-1 Fill
// caption that a shape placed, a shape picked or a slot undone offers again included.
TEST_F(Languages, EditingInAPictureLanguageKeepsTheLabelsUnderTheirPictures) {
  WriteManifest();
  auto& w = StartIn("0", "1");
  auto labelsStayUnder = [&] {
    for (size_t j = 0; j < w.LangLabels.size(); ++j) EXPECT_FALSE(w.LangLabels[j]->isVisibleTo(&w)) << j;
  };
  PlaceFirstShape(w);
  ASSERT_EQ(w.Doc->CurSprite, 1);
  EXPECT_TRUE(w.OptRegion[2]->isVisibleTo(&w)) << "the shape is offered its fill";
  labelsStayUnder();

  const auto at = w.Edit->Map().PictureToDisplay(w.Doc->Sprites[1].Center);
  Send(w.picDisplay, QEvent::MouseButtonPress, {at.X, at.Y}, Qt::LeftButton, Qt::LeftButton);
  Send(w.picDisplay, QEvent::MouseButtonRelease, {at.X, at.Y}, Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(w.Doc->CurSprite, 1);
  labelsStayUnder();

  w.cmdUserShape[0]->Press();  // a slot: no fill of its own
  EXPECT_FALSE(w.OptRegion[2]->isVisibleTo(&w));
  w.cmdUserShape[1]->Press();  // an ordinary shape again
  EXPECT_TRUE(w.OptRegion[2]->isVisibleTo(&w));
  labelsStayUnder();

  // The border panel offers the width list with its caption "Width" (Label(2)); the caption
  // is its picture here.
  Click(w.OptRegion[3]);
  ASSERT_TRUE(w.FraBorder->isVisibleTo(&w));
  ASSERT_TRUE(w.cmbBorderwidth->isVisibleTo(&w));
  EXPECT_TRUE(w.imgLangpic[9]->isVisibleTo(&w));
  labelsStayUnder();
  Click(w.OptRegion[2]);
  Click(w.OptRegion[3]);  // opened once more, now from the fill panel
  labelsStayUnder();
}

// The canvas's command panel of a picture language, open when the user picks a text
// language, closes: its picture buttons do not stay over the canvas in the new language.
TEST_F(Languages, LeavingAPictureLanguageClosesItsCommandPanel) {
  auto& w = StartIn("0", "1");
  PlaceFirstShape(w);
  ASSERT_EQ(w.Doc->CurSprite, 1);
  const auto at = w.Edit->Map().PictureToDisplay(w.Doc->Sprites[1].Center);
  Send(w.picDisplay, QEvent::MouseButtonPress, {at.X, at.Y}, Qt::RightButton, Qt::RightButton);
  Send(w.picDisplay, QEvent::MouseButtonRelease, {at.X, at.Y}, Qt::RightButton, Qt::NoButton);
  ASSERT_TRUE(w.picPopUp->isVisibleTo(&w));

  Click(w.imgFlag[1]);
  Click(w.imgCharacterFlag[3]);  // Korean: the panel stays, in Korean pictures
  EXPECT_TRUE(w.picPopUp->isVisibleTo(&w));
  Click(w.imgFlag[1]);
  Click(w.imgFlagList[2]);  // German
  EXPECT_FALSE(w.picPopUp->isVisibleTo(&w));
}

// A caption picture lies over its hidden label and answers the click for it: "Click to Edit"
// under the thumbnail unfolds the editor, an option's caption selects the option.
TEST_F(Languages, ClickingACaptionPictureActsAsClickingItsLabel) {
  auto& w = StartIn("0", "1");
  PlaceFirstShape(w);
  ASSERT_EQ(w.Doc->CurSprite, 1);
  QImage photo(300, 200, QImage::Format_RGB32);
  photo.fill(qRgb(200, 30, 30));
  const QString file = QString::fromStdString((home / "photo.png").string());
  ASSERT_TRUE(photo.save(file));
  dialogs::script::PushFile(file);
  w.cmdNewPicture->Press();
  ASSERT_EQ(w.Doc->Sprites[1].Region1HasPic, -1);
  ASSERT_TRUE(w.picLittle->isVisible());
  ASSERT_TRUE(w.fraInsertPic->isHidden());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

  // Where the user clicks: the window's pointer lands on whatever lies on top there.
  auto clickOn = [&](QWidget* target) {
    const QPoint at = target->mapTo(&w, target->rect().center());
    ASSERT_EQ(w.childAt(at), target);
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
  };
  auto pictureOf = [&](QWidget* label) {
    for (size_t j = 0; j < w.LangLabels.size(); ++j)
      if (w.LangLabels[j] == label) return w.imgLangpic[static_cast<int>(j)];
    return static_cast<toolkit::ImageBox*>(nullptr);
  };

  toolkit::ImageBox* caption = pictureOf(w.Label9);
  ASSERT_NE(caption, nullptr);
  ASSERT_TRUE(caption->isVisible());
  clickOn(caption);
  EXPECT_TRUE(w.fraInsertPic->isVisible());
  EXPECT_TRUE(w.picLittle->isHidden());

  // "None" beside the fill types: its picture selects the option as its label would.
  ASSERT_TRUE(w.optFillType[3]->Value());
  toolkit::ImageBox* none = pictureOf(w.Label[7]);
  ASSERT_NE(none, nullptr);
  ASSERT_TRUE(none->isVisible());
  clickOn(none);
  EXPECT_TRUE(w.optFillType[0]->Value());
}

TEST_F(Languages, ClosingTheChooserStartsInEnglishAndWritesNothing) {
  dialogs::script::PushClose();
  auto& w = Start();
  EXPECT_FALSE(w.ClosedDuringLoad());
  EXPECT_EQ(Program().LanguageOffset, "0");
  EXPECT_EQ(Program().PictureLanguage, "none");
  EXPECT_EQ(GetSetting("Base", "QMR Is Here"), "<absent>");
  EXPECT_EQ(GetSetting("Options", "Languagex"), "<absent>");
  EXPECT_EQ(GetSetting("Options", "CurpicLanguage"), "<absent>");
  EXPECT_EQ(w.cmdMain[0]->Caption(), English(71));
}

TEST_F(Languages, FlagPanelSwitchesTextLanguagesAndPictureLanguagesInShapesMode) {
  auto& w = StartIn("0", "none");
  ASSERT_GE(w.cmbCategories[0]->ListCount(), 2);
  w.W.InCodeChange = true;
  w.cmbCategories[0]->SetListIndex(1);
  w.W.InCodeChange = false;
  // imgFlag(1) opens the panel, imgFlag(0) closes it.
  Click(w.imgFlag[1]);
  EXPECT_TRUE(w.fraFlag->isVisible());
  Click(w.imgFlag[0]);
  EXPECT_FALSE(w.fraFlag->isVisible());
  Click(w.imgFlag[0]);
  ASSERT_TRUE(w.fraFlag->isVisible());

  // German by its name: only "Languagex" is written.
  settings::DeleteSetting(shell::kAppName, "Options", "CurpicLanguage");
  Click(w.lblFlag[2]);
  EXPECT_FALSE(w.fraFlag->isVisible());
  EXPECT_EQ(Program().LanguageOffset, "202");
  EXPECT_EQ(GetSetting("Options", "Languagex"), "202");
  EXPECT_EQ(GetSetting("Options", "CurpicLanguage"), "<absent>");
  EXPECT_EQ(GetSetting("Base", "QMR Is Here"), "yes");
  EXPECT_EQ(w.imgFlag[0]->Picture().toImage(), w.imgFlagList[2]->Picture().toImage());
  ExpectTextCaptions(w);
  EXPECT_EQ(w.cmbCategories[0]->List(0), shell::Caption(34) + " 1");

  // Into Japanese by its name picture.
  Click(w.imgFlag[1]);
  Click(w.imgLangCharacter[1]);
  EXPECT_EQ(Program().PictureLanguage, "1");
  EXPECT_EQ(Program().LanguageOffset, "0");
  EXPECT_EQ(GetSetting("Options", "CurpicLanguage"), "1");
  EXPECT_EQ(GetSetting("Options", "Languagex"), "0");
  ExpectPictureCaptions(w);
  EXPECT_EQ(w.lblGroup->Caption(), "2");
  const int groups = w.cmbCategories[0]->ListCount();
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(w.imgCatList[i]->isVisibleTo(w.fraCategory), i < groups) << i;
    if (i < groups) {
      EXPECT_EQ(w.lblnum[i]->x(), w.imgCatList[i]->x() + w.imgCatList[i]->width()) << i;
    }
  }
  const int ty = w.W.TwipsPerPixelY;
  EXPECT_EQ(w.fraCategory->height(), (groups * 300 + w.imgCatList[0]->y() * ty) / ty);

  // A dialog opened now reads the new language: the size dialog's buttons are pictures.
  shell::frmSize size(&w.imgLangML);
  size.Load();
  EXPECT_EQ(size.cmdOK->Caption(), "");
  EXPECT_FALSE(size.cmdOK->icon().isNull());
  EXPECT_FALSE(size.cmdCancel->icon().isNull());
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(size.lbl[i]->isVisibleTo(&size)) << i;
    EXPECT_TRUE(size.imgLangx[i]->HasPicture()) << i;
  }
  size.Unload();

  // Back to English: text again, the group list box as it was.
  Click(w.imgFlag[1]);
  Click(w.imgFlagList[3]);
  EXPECT_EQ(Program().PictureLanguage, "none");
  EXPECT_EQ(GetSetting("Options", "CurpicLanguage"), "none");
  EXPECT_EQ(GetSetting("Options", "Languagex"), "0");
  ExpectTextCaptions(w);
  EXPECT_TRUE(w.cmbCategories[0]->isVisibleTo(&w));
  EXPECT_EQ(w.cmbCategories[0]->ListIndex(), 1);
  EXPECT_EQ(w.cmdMain[0]->Caption(), English(71));
}

TEST_F(Languages, PictureLanguageInTemplateModeListsTheTemplateGroups) {
  auto& w = StartIn("0", "none");
  const int categories = w.cmbCategories[1]->ListCount();
  ASSERT_GE(categories, 1);
  w.W.TemplateMode = 1;
  w.W.InCodeChange = true;
  w.cmbCategories[1]->SetListIndex(categories - 1);
  w.W.InCodeChange = false;
  Click(w.imgFlag[1]);
  Click(w.imgCharacterFlag[0]);
  EXPECT_EQ(Program().PictureLanguage, "0");
  EXPECT_EQ(w.lblGroup->Caption(), QString::number(categories));
  for (int i = 0; i < 30; ++i) EXPECT_EQ(w.imgCatList[i]->isVisibleTo(w.fraCategory), i < categories) << i;
  EXPECT_EQ(MissingPictureMessages(), 0);
  // Leaving the picture language in template mode shows the template groups' list box.
  Click(w.imgFlag[1]);
  Click(w.imgFlagList[3]);
  EXPECT_TRUE(w.cmbCategories[1]->isVisibleTo(&w));
  EXPECT_FALSE(w.cmbCategories[0]->isVisibleTo(&w));
}

TEST_F(Languages, WithoutThePictureDatabaseOnlyTextLanguagesAreOffered) {
  std::filesystem::remove(home / "ShapeData" / "LangPics.mdb");
  auto& w = StartIn("0", "2");  // a picture language from an earlier run
  EXPECT_EQ(Program().PictureLanguage, "none");
  EXPECT_EQ(Program().LanguageOffset, "0");
  EXPECT_EQ(GetSetting("Options", "CurpicLanguage"), "2");  // the setting is left alone
  for (int k = 0; k < 4; ++k) {
    EXPECT_TRUE(w.imgCharacterFlag[k]->isHidden()) << k;
    EXPECT_TRUE(w.imgLangCharacter[k]->isHidden()) << k;
  }
  ExpectTextCaptions(w);
  // A picture language cannot be picked in code either.
  w.imgCharacterFlag_Click(3);
  EXPECT_EQ(Program().PictureLanguage, "none");
  // The chooser hides them too.
  shell::frmLanguage chooser(false);
  chooser.Load();
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(chooser.imgCharacterFlag[k]->isHidden());
  chooser.PressButton(100);
  EXPECT_FALSE(chooser.Chosen());
  chooser.Unload();
  // An unreadable file is the same as none.
  std::ofstream(home / "ShapeData" / "LangPics.mdb") << "not a database";
  window.reset();
  Start();
  EXPECT_TRUE(window->imgCharacterFlag[0]->isHidden());
}

TEST_F(Languages, EachLanguageOpensItsOwnHelpPage) {
  auto& w = StartIn("0", "none");
  struct Case { int flagIndex; int pictureLanguage; int page; const char* name; };
  const Case cases[] = {{16, -1, 5, "Portugese"}, {0, -1, 23, "Czech"}, {3, -1, 0, "English"},
                        {-1, 3, 27, "Korean"}, {-1, 0, 24, "Chinese Simplified"}};
  for (const Case& c : cases) {
    Click(w.imgFlag[1]);
    Click(c.flagIndex >= 0 ? static_cast<QWidget*>(w.imgFlagList[c.flagIndex])
                           : static_cast<QWidget*>(w.imgCharacterFlag[c.pictureLanguage]));
    int page = -1;
    QString name;
    QPoint at;
    bool hasPicture = false;
    dialogs::script::PushAct([&](QWidget* form) {
      auto* help = static_cast<shell::frmHelp*>(form);
      page = help->ShownPage();
      name = help->Label1->Caption();
      at = help->Img[page]->pos();
      hasPicture = help->Img[page]->HasPicture();
      for (int i = 0; i < shell::kHelpPages; ++i)
        if (i != page) {
          EXPECT_GE(help->Img[i]->x(), help->width()) << i;
        }
    });
    dialogs::script::PushClose();
    w.cmdMain[7]->Press();
    EXPECT_EQ(page, c.page) << c.name;
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(at, QPoint(30, 15)) << c.name;
    EXPECT_TRUE(hasPicture) << c.name;
  }
}

// A picture database of our own: the default Korean pictures in reverse order, one stored
// with a capital in its name, and the pictures of "zoom" (a label) and "print" (a button)
// left out. Names are compared exactly, so "Save" is no picture of "save".
TEST_F(Languages, MissingPicturesAreToldForLabelsAndEndTheButtonPass) {
  std::vector<imagedb::ImageDatabase::Row> rows;
  {
    imagedb::ImageDatabase db;
    ASSERT_TRUE(db.Open(home / "ShapeData" / "LangPics.mdb"));
    ASSERT_TRUE(db.ReadAll(rows));
  }
  auto write = [&](bool capital) {
    std::vector<jet::ImageRow> mine;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
      if (!it->name.startsWith("KO") || it->name == "KOzoom.jpg" || it->name == "KOprint.jpg") continue;
      const QString name = capital && it->name == "KOsave.jpg" ? QString("KOSave.jpg") : it->name;
      mine.push_back({name.toStdU16String(), it->bytes});
    }
    std::string error;
    ASSERT_TRUE(jet::WriteImageDatabase(home / "ShapeData" / "LangPics.mdb", mine, error)) << error;
  };
  auto noPictureMessages = [] {
    std::vector<QString> noPic;
    for (const auto& shown : dialogs::script::Shown())
      if (shown.title == "No pic") noPic.push_back(shown.text);
    return noPic;
  };

  write(false);
  auto& w = StartIn("0", "3");
  ASSERT_EQ(noPictureMessages(), std::vector<QString>{"Did not find label 111 zoom"});
  EXPECT_TRUE(w.imgLangpic[40]->isHidden());  // the zoom label's picture
  EXPECT_FALSE(w.imgLangpic[41]->isHidden());  // the labels after it still have theirs
  // "Print" is missing, so it and every button after it keep their text.
  EXPECT_EQ(w.cmdMain[0]->Caption(), "");
  EXPECT_FALSE(w.cmdMain[0]->icon().isNull());
  EXPECT_EQ(w.cmdMain[1]->Caption(), English(58));
  EXPECT_TRUE(w.cmdMain[1]->icon().isNull());
  EXPECT_EQ(w.LangButtons.back()->Caption(), English(97));
  // The message box finds its pictures by name, whatever their order in the table.
  const auto found = common::FindLangPic(Program().LangPicNames, common::EnglishPicName(73), false, common::LangPicCompare::Exact);
  ASSERT_GT(found.index, 0);
  Program().MsgId = 0;
  Program().MsgButtons = 0;
  shell::frmMsgbox box(&w.imgLangML);
  box.Load();
  EXPECT_EQ(box.ImgLang->Picture().toImage(), w.imgLangML[found.index]->Picture().toImage());
  box.Unload();

  // "Save" stored with a capital: the very first button finds no picture, and the pass ends.
  window.reset();
  dialogs::script::Reset();
  write(true);
  auto& again = StartIn("0", "3");
  EXPECT_EQ(again.cmdMain[0]->Caption(), English(71));
  EXPECT_TRUE(again.cmdMain[0]->icon().isNull());
}

// A language with only the pictures of the first 30 labels: the label pass ends at the
// first label beyond its count of pictures, so the labels after it give no "No pic"
// message.
TEST_F(Languages, TheLabelPassEndsWithTheLanguagesPictures) {
  std::vector<imagedb::ImageDatabase::Row> rows;
  {
    imagedb::ImageDatabase db;
    ASSERT_TRUE(db.Open(home / "ShapeData" / "LangPics.mdb"));
    ASSERT_TRUE(db.ReadAll(rows));
  }
  auto row = [&](const QString& name) -> const imagedb::ImageDatabase::Row* {
    for (const auto& r : rows)
      if (r.name == "JP" + name + ".jpg") return &r;
    return nullptr;
  };
  // Each label's picture as the window picks it: the light one on a dark ground.
  auto& english = StartIn("0", "none");
  std::vector<jet::ImageRow> mine;
  std::vector<QString> names;
  for (size_t j = 1; j <= 30; ++j) {
    auto* label = english.LangLabels[j];
    QString name = common::EnglishPicName(toolkit::Tag(label).toInt());
    if (toolkit::OnDarkGround(label) && row(name + common::kInvertSuffix)) name += common::kInvertSuffix;
    if (std::find(names.begin(), names.end(), name) != names.end()) continue;
    const auto* r = row(name);
    ASSERT_NE(r, nullptr) << name.toStdString();
    names.push_back(name);
    mine.push_back({r->name.toStdU16String(), r->bytes});
  }
  window.reset();
  std::string error;
  ASSERT_TRUE(jet::WriteImageDatabase(home / "ShapeData" / "LangPics.mdb", mine, error)) << error;
  dialogs::script::Reset();
  auto& w = StartIn("0", "1");
  EXPECT_EQ(Program().LangPicNames[names.size() + 1], common::kBlankPicName);
  EXPECT_EQ(MissingPictureMessages(), 0);
  // Labels sharing a name share a picture, so the language has fewer pictures than 30:
  // the labels up to its count have theirs, the pass ends at the next one.
  for (size_t j = 1; j <= names.size(); ++j) EXPECT_TRUE(w.imgLangpic[static_cast<int>(j)]->HasPicture()) << j;
  EXPECT_FALSE(w.imgLangpic[static_cast<int>(names.size() + 1)]->HasPicture());
}

// In a picture language the word "group" and its number stand in for the category list:
// a click on the picture, the arrow or the number opens the numbered list, a row picks
// its category, and the list follows the mode (three shape groups, two template
// categories here).
TEST_F(Languages, PictureLanguageCategoryListOpensAndPicksInBothModes) {
  for (const char* kind : {"mMaster", "mSprites", "mPaths", "mCurves", "mPts"})
    std::filesystem::remove(home / "TemplateData" / (std::string(kind) + " Group 3.qmr"));
  std::filesystem::remove(home / "TemplateData" / "TemplateIcons Group 3.mdb");
  auto& w = StartIn("0", "1");
  ASSERT_EQ(w.cmbCategories[0]->ListCount(), 3);
  ASSERT_EQ(w.cmbCategories[1]->ListCount(), 2);
  auto rows = [&] {
    int n = 0;
    for (int i = 0; i < 30; ++i) n += w.imgCatList[i]->isVisibleTo(w.fraCategory) && w.lblnum[i]->isVisibleTo(w.fraCategory);
    return n;
  };
  auto icons = [&] {
    QStringList names;
    for (int i = 0; i < w.Templates->LstShapeBox->ListCount(); ++i) names << w.Templates->LstShapeBox->List(i);
    return names;
  };
  EXPECT_FALSE(w.fraCategory->isVisible());
  EXPECT_EQ(rows(), 3);
  // The arrow shows, in front of the number that reaches under it.
  EXPECT_TRUE(w.imgCatDrop->HasPicture());
  EXPECT_EQ(w.FraShapes->childAt(w.imgCatDrop->geometry().center()), w.imgCatDrop);

  for (QWidget* opener : std::initializer_list<QWidget*>{w.imgCat, w.imgCatDrop, w.lblGroup}) {
    Click(opener);
    EXPECT_TRUE(w.fraCategory->isVisible());
    EXPECT_EQ(w.FraShapes->frameShape(), QFrame::NoFrame);
    Click(opener);
    EXPECT_FALSE(w.fraCategory->isVisible());
  }
  Click(w.imgCat);
  Click(w.imgCatList[0]);  // the picture of the first row
  EXPECT_FALSE(w.fraCategory->isVisible());
  EXPECT_EQ(w.FraShapes->frameShape(), QFrame::Box);
  EXPECT_EQ(w.cmbCategories[0]->ListIndex(), 0);
  const QStringList group1 = icons();
  EXPECT_FALSE(group1.isEmpty());
  Click(w.imgCatDrop);
  Click(w.lblnum[1]);  // the number of the second row
  EXPECT_EQ(w.cmbCategories[0]->ListIndex(), 1);
  EXPECT_EQ(w.lblGroup->Caption(), "2");
  EXPECT_FALSE(icons().isEmpty());
  EXPECT_NE(icons(), group1);

  // Templates: the list is built again for the template categories.
  w.cmdMain[3]->Press();
  EXPECT_EQ(rows(), 2);
  EXPECT_EQ(w.lblGroup->Caption(), "1");
  const int ty = w.W.TwipsPerPixelY;
  EXPECT_EQ(w.fraCategory->height(), (2 * 300 + w.imgCatList[0]->y() * ty) / ty);
  Click(w.lblGroup);
  Click(w.lblnum[1]);
  EXPECT_EQ(w.cmbCategories[1]->ListIndex(), 1);
  EXPECT_EQ(w.lblGroup->Caption(), "2");
  EXPECT_TRUE(w.imgTemplate[0]->HasPicture());

  // Shapes again: three rows, the shape groups.
  dialogs::script::PushPress(0);  // the size dialog
  w.cmdMain[2]->Press();
  EXPECT_EQ(rows(), 3);
  EXPECT_EQ(w.lblGroup->Caption(), "1");
  EXPECT_EQ(MissingPictureMessages(), 0);
}
