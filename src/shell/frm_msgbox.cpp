/*
 * Puts a question or notice to the user and returns the place of the button that answered it.
 * ShowMessage leaves the request in the shared program state, where Form_Load reads it, builds the
 * texts, chooses words or caption pictures by the language in force and centres the box. A pressed
 * button ends in cmd_Click, and Form_Unload supplies the answer for a box closed in another way.
 * Request and answer are shared fields, so the next message overwrites both.
 */
#include "shell/frm_msgbox.h"

#include <QKeyEvent>
#include <memory>

#include "common/program_state.h"
#include "form/artwork.h"
#include "platform/toolkit/design_font.h"
#include "platform/toolkit/screen.h"
#include "shell/caption_pictures.h"

namespace shell {
namespace {
using common::Program;

// Some phrases are joined to others below, where blanks at their ends would show as gaps.
QString T(int phrase) { return common::Phrase(phrase).trimmed(); }

// Caption pictures of each message, by the English phrase they show: header, body (-1
// none).
struct MessagePictures { int header, body; };
// A -1 leaves that line out: message 0 has a body and no header.
MessagePictures PicturesOf(int id) {
  switch (id) {
    case 0: return {-1, 73};
    case 1: return {-1, 49};
    // The same two phrases, in the same order, as the joined text of message 3 in MessageText.
    case 3: return {49, 72};
    case 4: return {-1, 72};
    case 5: return {-1, 1};
    // The transparency question shows its own words; the "save first?" picture here would
    // ask a different question than the one the answer is taken for.
    case 11: return {71, 80};
    case 12: return {-1, 95};
    case 13: return {-1, 92};
    default: return {-1, -1};
  }
}
// Phrases of the button pictures.
constexpr int kOK = 52, kCancel = 9, kYes = 86, kNo = 50;
}  // namespace

QString frmMsgbox::MessageText(int id) {
  switch (id) {
    case 0: return T(73);
    case 1: return T(49);
    case 2: return T(66);
    case 3: return T(49) + "....." + T(72) + "?";
    case 4: return T(72);
    case 5: return T(1);
    // Texts 6 to 9 are the button captions Yes, No, Cancel and OK; SetTextButtons takes them from
    // MessageTexts by these numbers.
    case 6: return T(86);
    case 7: return T(50);
    case 8: return T(9);
    case 9: return T(52);
    case 10: return T(41);
    case 11: return T(71) + " " + T(80) + "?";
    case 12: return T(95);
    case 13: return T(92);
    default: return {};
  }
}

frmMsgbox::frmMsgbox(const toolkit::ControlArray<toolkit::ImageBox>* langPics, QWidget* parent)
    : toolkit::Form(parent), langPics_(langPics) {
  setWindowTitle("Quillmoor");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  const int tx = std::max(1, toolkit::TwipsPerPixelX()), ty = std::max(1, toolkit::TwipsPerPixelY());
  // Converts design units to pixels by whole-number division: at 15 twips to the pixel, 105
  // becomes 7 and 960 becomes 64.
  auto R = [&](int l, int t, int w, int h) { return QRect(l / tx, t / ty, w / tx, h / ty); };
  // 7230 x 2055 twips outside; the inner area is that less the border and the title bar.
  setFixedSize(7230 / tx - 6, 2055 / ty - 29);
  setAutoFillBackground(true);

  auto* slot = img.Load(0, new toolkit::ImageBox(this));
  slot->setGeometry(R(105, 75, 960, 960));
  slot->SetStretch(true);
  // Slots 1 to 4 are only a store of icons. Form_Load copies the picture of one into slot 0, the
  // slot that is seen, so icon number 2 comes from img[3].
  for (int i = 1; i <= 4; ++i) {
    auto* icon = img.Load(i, new toolkit::ImageBox(this));
    icon->SetPicture(form::art::MessageIcon(i - 1));
    icon->setGeometry(R(105, 2400, 960, 960));  // below the visible area
    icon->hide();
  }
  Label1 = new toolkit::Label(this);
  Label1->setGeometry(R(1155, 435, 5685, 315));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setFont(toolkit::DesignFont(9.75, true));
  ImgLangHeader = new toolkit::ImageBox(this);
  ImgLangHeader->setGeometry(R(2145, 60, 3225, 285));
  ImgLang = new toolkit::ImageBox(this);
  ImgLang->setGeometry(R(1200, 495, 5550, 225));
  const QRect places[3] = {R(180, 1140, 1275, 375), R(2790, 1140, 1275, 375), R(5040, 1140, 1635, 375)};
  for (int i = 0; i < 3; ++i) {
    auto* b = cmd.Load(i, new toolkit::CommandButton(this));
    b->setGeometry(places[i]);
    b->setFont(toolkit::DesignFont(9.75));
    connect(b, &toolkit::CommandButton::Click, this, [this, i] { cmd_Click(i); });
  }
  cmd[2]->setDefault(true);
}

void frmMsgbox::cmd_Click(int index) {
  // The answer and the flag are set before Unload; without the flag Form_Unload would write 2 over
  // the answer.
  Program().DialogAnswer = static_cast<int16_t>(index);
  ButtonPressed = true;
  Unload();
}

void frmMsgbox::PressButton(int index) {
  // The scripted answer goes through the button itself, and so on to cmd_Click like a real press.
  // A place without a button is ignored.
  if (cmd.Has(index)) cmd[index]->Press();
}

void frmMsgbox::Form_Unload(bool&) {
  // Place 2 is the right button, so closing a box of set 3 counts as Cancel and closing one of set
  // 2 counts as No.
  if (!ButtonPressed) Program().DialogAnswer = 2;
}

void frmMsgbox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      if (cmd[2]->isVisibleTo(this)) cmd[2]->Press();
      // The keys end here even when the right button is hidden, so the base form does not get
      // them.
      return;
    default: toolkit::Form::keyPressEvent(event);
  }
}

void frmMsgbox::SetTextButtons() {
  const auto set = [&](int i, const QString& caption, bool visible) {
    cmd[i]->SetCaption(caption);
    cmd[i]->setVisible(visible);
  };
  // Buttons fill up from the right, so the same word can give different answers: OK is place 2 in
  // set 0 but place 1 in set 1. Callers have to read the answer together with the set they asked
  // for.
  switch (Program().MsgButtons) {
    case 0: set(0, "", false), set(1, "", false), set(2, MessageTexts[9], true); break;
    case 1: set(0, "", false), set(1, MessageTexts[9], true), set(2, MessageTexts[8], true); break;
    case 2: set(0, "", false), set(1, MessageTexts[6], true), set(2, MessageTexts[7], true); break;
    case 3: set(0, MessageTexts[6], true), set(1, MessageTexts[7], true), set(2, MessageTexts[8], true); break;
    // Sets 4 and 5 use fixed words that do not follow the chosen language.
    case 4: set(0, "Abort", true), set(1, "Retry", true), set(2, "Ignore", true); break;
    case 5: set(0, "", false), set(1, "Retry", true), set(2, "Cancel", true); break;
    default: break;
  }
}

void frmMsgbox::SetPictureButtons() {
  // A picture of -1 means that the button gets none. The caption is cleared so that no words stand
  // beside the picture.
  const auto pic = [&](int i, int picture, bool visible) {
    cmd[i]->SetCaption("");
    const toolkit::ImageBox* src = picture >= 0 ? CaptionPicture(langPics_, picture) : nullptr;
    if (src) cmd[i]->SetPicture(src->Picture());
    cmd[i]->setVisible(visible);
  };
  const auto text = [&](int i, const QString& caption, bool visible) {
    cmd[i]->SetCaption(caption);
    cmd[i]->setVisible(visible);
  };
  switch (Program().MsgButtons) {
    case 0: pic(0, -1, false), pic(1, -1, false), pic(2, kOK, true); break;
    case 1: pic(0, -1, false), pic(1, kOK, true), pic(2, kCancel, true); break;
    case 2: pic(0, -1, false), pic(1, kYes, true), pic(2, kNo, true); break;
    case 3: pic(0, kYes, true), pic(1, kNo, true), pic(2, kCancel, true); break;
    // These sets show words in a picture language too, with the same places as in SetTextButtons.
    case 4: text(0, "Abort", true), text(1, "Retry", true), text(2, "Ignore", true); break;
    case 5: text(0, "", false), text(1, "Retry", true), text(2, "Cancel", true); break;
    default: break;
  }
}

void frmMsgbox::Form_Load() {
  ButtonPressed = false;
  // The texts are built at each load, so they follow the language in force at that moment.
  for (int id = 0; id < 14; ++id) MessageTexts[id] = MessageText(id);
  for (int i = 0; i < 3; ++i) {
    cmd[i]->SetCaption("");
    cmd[i]->setIcon(QIcon());
  }
  // Both picture lines and the label start empty and hidden; the branch below shows just the ones
  // its language needs.
  ImgLangHeader->SetPicture(QPixmap());
  ImgLang->SetPicture(QPixmap());
  ImgLangHeader->hide();
  ImgLang->hide();
  Label1->hide();
  const int icon = Program().MsgIcon;
  // Icon numbers 0 to 3 map to slots 1 to 4; another number leaves the visible slot without a
  // picture.
  if (icon >= 0 && icon <= 3) img[0]->SetPicture(img[icon + 1]->Picture());
  img[0]->setGeometry(img[0]->geometry().x(), img[0]->geometry().y(), 64, 64);
  toolkit::Beep();

  const int id = Program().MsgId;
  if (Program().PictureLanguage == "none") {
    SetTextButtons();
    Label1->SetCaption(id >= 0 && id < 14 ? MessageTexts[id].trimmed() : QString());
    Label1->show();
  } else {
    SetPictureButtons();
    const MessagePictures pics = PicturesOf(id);
    const auto place = [&](toolkit::ImageBox* box, int index) {
      const toolkit::ImageBox* src = index >= 0 ? CaptionPicture(langPics_, index) : nullptr;
      if (!src) return;
      box->SetPicture(src->Picture());
      // The left 80 pixels are kept for the icon and the picture is centred in the rest: in a
      // window 476 wide, a picture 200 wide goes to (476 - 80 - 200) / 2 + 80 = 178.
      box->move((width() - 80 - box->width()) / 2 + 80, box->y());
      box->show();
    };
    place(ImgLang, pics.body);
    place(ImgLangHeader, pics.header);
  }
  const QRect s = toolkit::ScreenRect();
  // The frame and title bar count in the centring, as move places the outer corner of the window.
  const QSize outer = frameGeometry().size();
  move(s.x() + (s.width() - outer.width()) / 2, s.y() + (s.height() - outer.height()) / 2);
}

int16_t ShowMessage(int16_t id, int16_t buttons, int16_t icon, const toolkit::ControlArray<toolkit::ImageBox>* langPics) {
  auto& P = Program();
  P.MsgIcon = icon;
  P.MsgButtons = buttons;
  P.MsgId = id;
  auto box = std::make_unique<frmMsgbox>(langPics);
  box->ShowModal();
  box->Unload();
  // By now cmd_Click or Form_Unload has written the answer.
  return P.DialogAnswer;
}

}  // namespace shell
