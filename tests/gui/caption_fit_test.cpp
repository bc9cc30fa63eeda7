// Every caption of every form, in every language, as the user meets it: the text captions
// of the 24 text languages measured in their controls' fonts, and the caption pictures of
// the 4 picture languages measured against their controls and read on their grounds.
#include <QTest>

#include "gui/caption_walk.h"
#include "gui/default_data.h"
#include "gui/window_fixture.h"
#include "output/frm_save.h"
#include "output/print_dialog.h"
#include "retouch/frm_colormatrix1.h"
#include "shell/frm_language.h"
#include "shell/frm_msgbox.h"
#include "shell/frm_size.h"

using common::Program;

namespace {

// The messages the program shows, each with the buttons its callers give it.
struct Message {
  int id, buttons;
};
constexpr Message kMessages[] = {{0, 0}, {3, 3}, {4, 3}, {5, 0}, {10, 0}, {11, 3}, {12, 0}, {13, 0}};

// A control that shows a caption picture: its description, its picture and its room.
struct Shown {
  QString control;
  QPixmap picture;
  QSize room;
  QWidget* ground;  // rendered to find the colour the picture lies on
  QRect at;         // the part of `ground` the picture covers
};

class CaptionFit : public qmtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    qmtest::CopyDefaultData(home);
    w = &StartIn("0", "none");
  }
  void Click(QWidget* c) { QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center()); }
  void PickTextLanguage(int flag) {
    Click(w->imgFlag[1]);
    Click(w->imgFlagList[flag]);
  }
  void PickPictureLanguage(int k) {
    Click(w->imgFlag[1]);
    Click(w->imgCharacterFlag[k]);
  }

  // Runs `look` on each dialog of the program as it opens in the language in force: the
  // size dialog (Shapes, which then makes a small picture, quick to print), the print
  // dialog (Print), the retouch dialog (the background's Retouch in template mode) and
  // every message box the program shows. Nothing asks to save first on the way: the
  // picture is never changed.
  void OpenEachDialog(const std::function<void(QWidget*, const std::string&)>& look) {
    auto expect = [&](const char* form) {
      return [&look, form](QWidget* f) {
        ASSERT_EQ(std::string(f->metaObject()->className()), form);
        look(f, std::string(form).substr(std::string(form).find("::") + 2));
      };
    };
    w->W.AskCanvasSize = true;
    dialogs::script::PushAct(expect("shell::frmSize"));
    dialogs::script::PushAct([](QWidget* f) {
      auto* size = static_cast<shell::frmSize*>(f);
      size->txt[0]->setText("200");
      size->txt[1]->setText("200");
    });
    dialogs::script::PushPress(0);
    w->cmdMain[2]->Press();
    dialogs::script::PushAct(expect("output::frmPrint"));
    dialogs::script::PushClose();
    w->cmdMain[1]->Press();
    w->cmdMain[3]->Press();
    dialogs::script::PushAct(expect("retouch::frmcolormatrix1"));
    dialogs::script::PushClose();
    w->cmdRetouch[0]->Press();
    ASSERT_EQ(dialogs::script::Pending(), 0u);
    ASSERT_EQ(dialogs::script::Misses(), 0);
    for (const Message& m : kMessages) {
      Program().MsgId = static_cast<int16_t>(m.id);
      Program().MsgButtons = static_cast<int16_t>(m.buttons);
      Program().MsgIcon = 1;
      shell::frmMsgbox box(&w->imgLangML);
      box.Load();
      look(&box, "frmMsgbox " + std::to_string(m.id));
      box.Unload();
    }
    w->W.AskCanvasSize = false;
    w->cmdMain[2]->Press();  // back to free composition for the next language
    ASSERT_EQ(dialogs::script::Misses(), 0);
    dialogs::script::Reset();
  }

  // The caption pictures a form shows, each with the room its control gives it.
  static std::vector<Shown> PicturesOf(QWidget* form) {
    std::vector<Shown> shown;
    auto button = [&](toolkit::CommandButton* b) {
      if (b->icon().isNull() || b->isHidden()) return;  // a panel's buttons, shown or not
      shown.push_back({QString::fromStdString(qmtest::Describe(b)), b->icon().pixmap(b->iconSize()),
                       qmtest::ButtonContents(b).size(), b, b->rect()});
    };
    auto over = [&](toolkit::ImageBox* pic, QWidget* label) {
      if (pic->isHidden() || !pic->HasPicture()) return;
      shown.push_back({QString::fromStdString(qmtest::Describe(label)), pic->Picture(), label->size(),
                       pic->parentWidget(), pic->geometry()});
    };
    // A picture control that takes its picture's size: its room is its design size.
    const int tx = toolkit::TwipsPerPixelX(), ty = toolkit::TwipsPerPixelY();
    auto designed = [&](toolkit::ImageBox* pic, const char* name, int twipsWide, int twipsHigh) {
      if (pic->isHidden() || !pic->HasPicture()) return;
      shown.push_back({name, pic->Picture(), QSize(twipsWide / tx, twipsHigh / ty), pic->parentWidget(), pic->geometry()});
    };
    if (auto* m = qobject_cast<shell::frmQMRMain*>(form)) {
      for (auto* b : m->LangButtons) button(b);
      for (size_t j = 1; j < m->LangLabels.size(); ++j)
        if (j != 42) over(m->imgLangpic[static_cast<int>(j)], m->LangLabels[j]);
      for (int k = 0; k < 9; ++k) button(m->cmdRghtClick[k]);
      designed(m->imgCat, "imgCat", 1860, 225);
      for (int i = 0; i < 30; ++i) designed(m->imgCatList[i], "imgCatList", 1425, 285);
    } else if (auto* s = qobject_cast<shell::frmSize*>(form)) {
      button(s->cmdOK);
      button(s->cmdCancel);
      for (int i = 0; i < 4; ++i) over(s->imgLangx[i], s->lbl[i]);
    } else if (auto* p = qobject_cast<output::frmPrint*>(form)) {
      button(p->cmdPrint);
      button(p->cmdCancel);
      for (int i = 0; i < 7; ++i) over(p->imgLangx[i], p->lbl[i]);
    } else if (auto* r = qobject_cast<retouch::frmcolormatrix1*>(form)) {
      for (auto* arr : {&r->cmdMain, &r->cmdMasterControl, &r->cmdOK, &r->cmdCancel})
        for (const auto& [i, b] : *arr) button(b);
      for (int i = 0; i < 8; ++i) over(r->imgLangx[i], r->lbl[i]);
    } else if (auto* b = qobject_cast<shell::frmMsgbox*>(form)) {
      for (int i = 0; i < 3; ++i) button(b->cmd[i]);
      designed(b->ImgLang, "ImgLang", 5550, 225);
      designed(b->ImgLangHeader, "ImgLangHeader", 3225, 285);
    }
    return shown;
  }

  shell::frmQMRMain* w = nullptr;
};

}  // namespace

TEST_F(CaptionFit, EveryTextCaptionFitsItsControlInEveryTextLanguage) {
  std::vector<qmtest::Misfit> misfits;
  // Forms whose captions are not translated, once.
  {
    shell::frmLanguage chooser(false);
    chooser.Load();
    for (auto& m : qmtest::TextMisfits(&chooser, "frmLanguage")) misfits.push_back(m);
    chooser.Unload();
    output::frmSave exporter;
    for (auto& m : qmtest::TextMisfits(&exporter, "frmSave")) misfits.push_back(m);
  }
  for (int flag = 0; flag < 24; ++flag) {
    PickTextLanguage(flag);
    const std::string language = w->imgLstFlags[static_cast<size_t>(flag)].Key.trimmed().toStdString();
    for (auto& m : qmtest::TextMisfits(w, language + " / frmQMRMain")) misfits.push_back(m);
    OpenEachDialog([&](QWidget* form, const std::string& name) {
      for (auto& m : qmtest::TextMisfits(form, language + " / " + name)) misfits.push_back(m);
    });
  }
  EXPECT_TRUE(misfits.empty()) << misfits.size() << " captions do not fit:\n" << qmtest::Report(misfits);
}

// The colours do not change with the language: one pass over every form.
TEST_F(CaptionFit, EveryTextCaptionReadsOnItsGround) {
  std::vector<qmtest::Misfit> unreadable;
  for (auto& m : qmtest::UnreadableText(w, "frmQMRMain", {})) unreadable.push_back(m);
  OpenEachDialog([&](QWidget* form, const std::string& name) {
    std::vector<const QWidget*> designed;
    if (auto* r = qobject_cast<retouch::frmcolormatrix1*>(form)) designed = {r->lbl[2]};  // "Red", drawn red
    for (auto& m : qmtest::UnreadableText(form, name, designed)) unreadable.push_back(m);
  });
  shell::frmLanguage chooser(false);
  chooser.Load();
  for (auto& m : qmtest::UnreadableText(&chooser, "frmLanguage", {})) unreadable.push_back(m);
  EXPECT_TRUE(unreadable.empty()) << unreadable.size() << " captions do not read:\n" << qmtest::Report(unreadable);
}

TEST_F(CaptionFit, EveryCaptionPictureFitsItsControlAndReadsOnItsGround) {
  constexpr const char* kNames[4] = {"Chinese Simplified", "Japanese", "Chinese Traditional", "Korean"};
  std::vector<qmtest::Misfit> misfits, unreadable;
  int pictures = 0;
  auto check = [&](QWidget* form, const std::string& where) {
    for (const Shown& s : PicturesOf(form)) {
      ++pictures;
      qmtest::CheckPictureFits(misfits, where, s.control, s.picture, s.room);
      const double ink = qmtest::InkLuminance(s.picture);
      const double ground = qmtest::GroundLuminance(s.ground->grab(s.at).toImage());
      if (ink < 0 || std::abs(ink - ground) < 0.4)
        unreadable.push_back({where + " / " + s.control.toStdString(),
                              "ink " + std::to_string(ink) + " on ground " + std::to_string(ground)});
    }
  };
  for (int k = 0; k < 4; ++k) {
    PickPictureLanguage(k);
    check(w, std::string(kNames[k]) + " / frmQMRMain");
    // The colour tools' hints, shown over the wheel's hint line while the mouse rests on
    // each tool.
    for (QWidget* tool : std::initializer_list<QWidget*>{w->lblCurcolor, w->lblNcolor, w->Piceyedrop, w->picMore}) {
      QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), tool->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
      QCoreApplication::sendEvent(tool, &move);
      toolkit::ImageBox* hint = w->imgLangpic[42];
      ASSERT_TRUE(hint->HasPicture() && !hint->isHidden());
      ++pictures;
      qmtest::CheckPictureFits(misfits, kNames[k], "the colour tools' hint", hint->Picture(), w->Label[40]->size());
      const double ink = qmtest::InkLuminance(hint->Picture());
      const double ground = qmtest::GroundLuminance(w->FraColorWheel->grab(hint->geometry()).toImage());
      if (ink < 0 || std::abs(ink - ground) < 0.4)
        unreadable.push_back({std::string(kNames[k]) + " / the colour tools' hint", "ink " + std::to_string(ink)});
    }
    OpenEachDialog([&](QWidget* form, const std::string& name) { check(form, std::string(kNames[k]) + " / " + name); });
  }
  EXPECT_GT(pictures, 4 * 60);
  EXPECT_TRUE(misfits.empty()) << misfits.size() << " caption pictures do not fit:\n" << qmtest::Report(misfits);
  EXPECT_TRUE(unreadable.empty()) << unreadable.size() << " caption pictures do not read:\n" << qmtest::Report(unreadable);
}
