/*
 * Keeps two number boxes and two scroll bars in step while a picture size is chosen, and hands the
 * result over through the shared program state. A change on either side runs its own handler,
 * which tests the area against MaxPixels and then updates its partner and the area labels; equal
 * values end the exchange. OK reads the boxes rather than the bars. Leaving by any route goes
 * through Form_Unload, where answered_ decides whether the size written by OK stands or the cancel
 * values replace it.
 */
#include "shell/frm_size.h"

#include <QIntValidator>
#include <QSignalBlocker>
#include <memory>

#include "common/program_state.h"
#include "platform/toolkit/design_font.h"
#include "platform/toolkit/screen.h"
#include "shell/caption_pictures.h"

namespace shell {
namespace {
using common::Program;

// The constructor repeats these two numbers as the boxes' starting texts, so both places must
// change together.
constexpr int kDesignWidth = 1920, kDesignHeight = 1200;
constexpr int kSmallestSide = 200;

// The dialog's caption rule: the phrase trimmed and in lower case, its first character
// in upper case, at most 50 characters.
QString SizeCaption(int phrase) {
  // The cut counts the capital: one character plus up to 49 more makes 50.
  const QString s = common::Phrase(phrase).trimmed().toLower();
  if (s.isEmpty()) return {};
  return s.left(1).toUpper() + s.mid(1, 49);
}
}  // namespace

std::optional<int32_t> SideValue(const QString& text) {
  const QString s = text.trimmed();
  // Five digits at most keeps toInt far from overflow; 99999 still converts and is then refused by
  // the range test. "00200" gives 200, but "000200" counts as empty.
  if (s.isEmpty() || s.size() > 5) return std::nullopt;
  for (const QChar c : s)
    if (c < '0' || c > '9') return std::nullopt;
  const int32_t v = s.toInt();
  if (v > 32767) return std::nullopt;
  return v;
}

// The picture table is kept as a pointer, not copied, so it must outlive the dialog. The controls
// are children of the form, which deletes them.
frmSize::frmSize(const toolkit::ControlArray<toolkit::ImageBox>* langPics, QWidget* parent)
    : toolkit::Form(parent), langPics_(langPics) {
  setWindowTitle("Quillmoor");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // At least 1, because both values are divisors below.
  const int tx = std::max(1, toolkit::TwipsPerPixelX()), ty = std::max(1, toolkit::TwipsPerPixelY());
  auto R = [&](int l, int t, int w, int h) { return QRect(l / tx, t / ty, w / tx, h / ty); };
  // 4560 x 4425 twips outside; the inner area is that less the border and the title bar,
  // but never so low that it cuts the OK and Cancel buttons (their foot is at 4095 twips).
  setFixedSize(4560 / tx - 6, std::max(4425 / ty - 29, 4095 / ty + 6));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
  pal.setColor(QPalette::WindowText, Qt::white);
  setPalette(pal);

  auto label = [&](QRect r, const QString& caption, Qt::Alignment align, bool bold = false) {
    auto* l = new toolkit::Label(this, caption);
    l->setGeometry(r);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setFont(toolkit::DesignFont(8.25, bold));
    l->SetForeColor(0xFFFFFF);
    return l;
  };
  lbl.Load(0, label(R(195, 360, 4245, 315), "Resize", Qt::AlignHCenter, true));
  lbl.Load(1, label(R(210, 1050, 1470, 315), "Horizontal", Qt::AlignRight));
  lbl.Load(2, label(R(120, 1815, 1590, 315), "Vertical", Qt::AlignRight));
  lbl.Load(3, label(R(330, 3030, 2100, 225), "Maximum", Qt::AlignRight));
  // Tags hold phrase numbers as text; ApplyLanguage turns them back into numbers to find each
  // caption.
  toolkit::SetTag(lbl[0], "66");
  toolkit::SetTag(lbl[1], "35");
  toolkit::SetTag(lbl[2], "84");
  toolkit::SetTag(lbl[3], "41");

  struct Side { QRect box, bar; const char* text; int value; };
  const Side sides[2] = {{R(2115, 1035, 750, 285), R(2955, 1035, 555, 285), "1920", kDesignWidth},
                         {R(2130, 1800, 720, 285), R(2940, 1800, 555, 285), "1200", kDesignHeight}};
  for (int i = 0; i < 2; ++i) {
    auto* box = txt.Load(i, new QLineEdit(this));
    box->setGeometry(sides[i].box);
    box->setFont(toolkit::DesignFont());
    // The validator still lets unfinished input through, such as an empty box, so the handlers
    // check the text again with SideValue.
    box->setValidator(new QIntValidator(0, 32767, box));
    box->setText(sides[i].text);
    auto* bar = fsb.Load(i, new toolkit::ScrollBar(Qt::Horizontal, this));
    bar->setGeometry(sides[i].bar);
    bar->SetMin(0);
    bar->SetMax(32767);
    bar->SetSmallChange(10);
    bar->SetLargeChange(10);
    bar->SetValue(sides[i].value);
    // Set by hand, as the bars' handlers are not connected yet.
    accepted_[i] = sides[i].value;
  }

  Label1 = label(R(1095, 2520, 480, 255), "", Qt::AlignHCenter);
  Label2 = label(R(1590, 2520, 405, 255), "X", Qt::AlignHCenter, true);
  Label3 = label(R(2010, 2520, 570, 255), "", Qt::AlignHCenter);
  Label4 = label(R(2595, 2520, 630, 255), "=", Qt::AlignHCenter, true);
  Label5 = label(R(3240, 2520, 1200, 255), "", Qt::AlignLeft);
  Label7 = label(R(2610, 3030, 600, 225), "=", Qt::AlignHCenter);
  Label8 = label(R(3255, 3015, 1200, 255), "", Qt::AlignLeft);

  cmdOK = new toolkit::CommandButton(this, "OK");
  cmdOK->setGeometry(R(690, 3795, 915, 300));
  cmdOK->setDefault(true);
  toolkit::SetTag(cmdOK, "52");
  cmdCancel = new toolkit::CommandButton(this, "Cancel");
  cmdCancel->setGeometry(R(2700, 3795, 1440, 300));
  toolkit::SetTag(cmdCancel, "9");
  for (auto* b : {cmdOK, cmdCancel}) {
    b->setFont(toolkit::DesignFont());
    b->SetBackColor(0xFFFFFF);
  }
  for (int i = 0; i < 4; ++i) {
    auto* pic = imgLangx.Load(i, new toolkit::ImageBox(this));
    pic->setGeometry(R(0, 0, 525, 270));
    pic->hide();
  }

  // Connected last: the handlers use both boxes, both bars and the labels, which must all exist by
  // then.
  for (int i = 0; i < 2; ++i) {
    connect(fsb[i], &toolkit::ScrollBar::Change, this, [this, i] { fsb_Change(i); });
    connect(txt[i], &QLineEdit::textChanged, this, [this, i] { txt_Change(i); });
  }
  connect(cmdOK, &toolkit::CommandButton::Click, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &toolkit::CommandButton::Click, this, [this] { cmdCancel_Click(); });
}

void frmSize::Form_Load() {
  answered_ = false;
  toolkit::CenterForm(*this);
  Label1->SetCaption(txt[0]->text());
  Label3->SetCaption(txt[1]->text());
  ShowArea(int64_t{SideValue(txt[0]->text()).value_or(0)} * SideValue(txt[1]->text()).value_or(0));
  Label8->SetCaption(QString::number(Program().MaxPixels));
  ApplyLanguage();
}

void frmSize::ShowArea(int64_t area) {
  Label1->SetCaption(txt[0]->text());
  Label3->SetCaption(txt[1]->text());
  Label5->SetCaption(QString::number(area));
}

void frmSize::fsb_Change(int i) {
  const int64_t area = int64_t{fsb[0]->Value()} * fsb[1]->Value();
  if (area > Program().MaxPixels) {
    // Back to the last accepted side: the box's number, or the bar's own when the box is
    // empty (the bar then still holds the side accepted last).
    const auto typed = SideValue(txt[i]->text());
    // The box still shows the old side, since a bar's step reaches it only after acceptance. With
    // height 1200 and a MaxPixels of 2304000, a step from 1920 to 1930 gives 2316000 and returns
    // to 1920.
    fsb[i]->SetValue(typed ? *typed : accepted_[i]);
    toolkit::Beep();
    return;
  }
  accepted_[i] = fsb[i]->Value();
  const QString text = QString::number(fsb[i]->Value());
  if (txt[i]->text() != text) txt[i]->setText(text);  // runs the box's Change
  ShowArea(area);
}

void frmSize::txt_Change(int i) {
  const auto w = SideValue(txt[0]->text()), h = SideValue(txt[1]->text());
  // An empty or unreadable box is left alone, so a number can be cleared and retyped; bars and
  // labels keep their last values meanwhile.
  if (!w || !h) return;
  const int64_t area = int64_t{*h} * *w;
  if (area > Program().MaxPixels) {
    txt[i]->setText(QString::number(fsb[i]->Value()));  // undoes the typing (and runs this again)
    toolkit::Beep();
    return;
  }
  fsb[i]->SetValue(i == 0 ? *w : *h);  // its Change finds the same value and text
  ShowArea(area);
}

void frmSize::cmdOK_Click() {
  const auto w = SideValue(txt[0]->text()), h = SideValue(txt[1]->text());
  if (!w || !h) {
    toolkit::Beep();
    return;
  }
  auto& P = Program();
  if (*w >= kSmallestSide && *h >= kSmallestSide && int64_t{*w} * *h >= P.MinPixels) {
    P.CanvasWidth = *w;
    P.CanvasHeight = *h;
    P.DialogAnswer = 1;
    // Must precede Unload, or Form_Unload would overwrite the size and answer just stored.
    answered_ = true;
    Unload();
    return;
  }
  const QString side = QString::number(kSmallestSide);
  txt[0]->setText(side);
  txt[1]->setText(side);
  // The bars settle what the boxes may have refused. From 100 x 20000 with a MaxPixels of 3000000,
  // width 200 would give 4000000, so that box returns to 100; once the height is 200, this bar's
  // 200 is accepted and written to the box.
  fsb[0]->SetValue(kSmallestSide);
  fsb[1]->SetValue(kSmallestSide);
  ShowArea(int64_t{kSmallestSide} * kSmallestSide);
  toolkit::Beep();
}

void frmSize::cmdCancel_Click() {
  answered_ = false;
  Unload();
}

void frmSize::Form_Unload(bool&) {
  // Stays true after OK, so a repeated unload leaves the chosen size in place.
  if (answered_) return;
  // Cancel, or the close box.
  auto& P = Program();
  P.CanvasWidth = kDesignWidth;
  P.CanvasHeight = kDesignHeight;
  P.DialogAnswer = 0;
}

void frmSize::PressButton(int index) {
  if (index == 0) cmdOK->Press();
  else if (index == 1) cmdCancel->Press();
}

void frmSize::ApplyLanguage() {
  const auto& P = Program();
  toolkit::CommandButton* buttons[] = {cmdCancel, cmdOK};
  if (P.PictureLanguage == "none") {
    for (int i = 0; i < 4; ++i) {
      lbl[i]->SetCaption(SizeCaption(toolkit::Tag(lbl[i]).toInt()));
      lbl[i]->show();
    }
    for (auto* b : buttons) b->SetCaption(SizeCaption(toolkit::Tag(b).toInt()));
    return;
  }
  const auto picture = [&](int phrase) { return CaptionPicture(langPics_, phrase, true); };
  for (int i = 0; i < 4; ++i) {
    // Hidden labels still supply the position, width and tag for their pictures.
    lbl[i]->hide();
    imgLangx[i]->move(lbl[i]->pos());
  }
  for (auto* b : buttons) {
    // Without a picture the button keeps the caption it has.
    if (const auto* src = picture(toolkit::Tag(b).toInt())) {
      b->SetCaption("");
      b->SetPicture(src->Picture());
    }
  }
  for (int k = 0; k < 4; ++k) {
    const auto* src = LabelPicture(langPics_, lbl[k], toolkit::Tag(lbl[k]).toInt(), true);
    if (!src) continue;
    imgLangx[k]->SetPicture(src->Picture());
    // Centres the picture on its label: a label at 13, 283 wide, puts a picture 35 wide at 13 +
    // 124 = 137.
    imgLangx[k]->move(lbl[k]->x() + (lbl[k]->width() - imgLangx[k]->width()) / 2, imgLangx[k]->y());
    imgLangx[k]->show();
  }
}

int16_t ShowSizeDialog(const toolkit::ControlArray<toolkit::ImageBox>* langPics) {
  auto dialog = std::make_unique<frmSize>(langPics);
  dialog->ShowModal();
  dialog->Unload();
  return Program().DialogAnswer;
}

}  // namespace shell
