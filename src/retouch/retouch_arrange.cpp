// ArrangeControls and ApplyLanguage of the retouch dialog: its size and place on the
// screen, the layout of its main parts, the hue strip, and the captions as text of the
// current language or as caption pictures.
#include <QPainter>

#include "common/lang_pic_names.h"
#include "common/program_state.h"
#include "platform/toolkit/ground.h"
#include "platform/toolkit/screen.h"
#include "retouch/frm_colormatrix1.h"
#include "retouch/hsl.h"
#include "retouch/retouch_colors.h"
#include "retouch/retouch_layout.h"

namespace retouch {

namespace {

// The phrase number is the control's tag, which BuildControls stores as decimal text. A tag that
// is not a number reads as 0.
int PhraseOf(const QObject* control) { return toolkit::Tag(control).toInt(); }

// Calls name T themselves, because a lambda passed for `f` cannot be deduced as a
// std::function<void(T*)>.
template <typename T>
void ForEach(const toolkit::ControlArray<T>& array, const std::function<void(T*)>& f) {
  for (const auto& [i, c] : array) f(c);
}

}  // namespace

// Brings a phrase into one form whatever its case in the language data: "  RESET image " becomes
// "Reset image". The result keeps the first character and at most 49 more; a phrase of blanks only
// gives an empty caption.
QString RetouchCaption(const QString& phrase) {
  const QString t = phrase.trimmed().toLower();
  if (t.isEmpty()) return t;
  return t.left(1).toUpper() + t.mid(1, 49);
}

// Works on the controls BuildControls has made and needs cmdMain[0] for the common font. It ends
// with the tool panels, handles and crop frame hidden, the state in which no tool is open.
void frmcolormatrix1::ArrangeControls() {
  // Fonts: every button and panel caption takes the first top-bar button's font.
  const QFont base = cmdMain[0]->font();
  // Copies family and size only, so the weight stays: the bold panel captions remain bold.
  auto unify = [&](QWidget* w) {
    QFont f = w->font();
    f.setFamily(base.family());
    f.setPointSizeF(base.pointSizeF());
    w->setFont(f);
  };
  ForEach<toolkit::CommandButton>(cmdMain, unify);
  ForEach<toolkit::CommandButton>(cmdMasterControl, unify);
  ForEach<toolkit::CommandButton>(cmdControl, unify);
  ForEach<toolkit::CommandButton>(cmdOK, unify);
  ForEach<toolkit::CommandButton>(cmdCancel, unify);
  ForEach<toolkit::Label>(lbl, unify);

  // What the border adds around the client area. The layout subtracts it, so that the window
  // including its border takes the planned share of the screen.
  const QSize frame = frameGeometry().size() - geometry().size();
  const RetouchLayout l = ComputeRetouchLayout(toolkit::ScreenRect().size(), frame);
  // A fixed size keeps the user from resizing the window, since the positions set below are not
  // computed again.
  setFixedSize(l.inner);
  // For a window, move() places the corner of the border, which is why the outer rectangle is used
  // here and the inner size above.
  move(l.window.topLeft());

  for (auto* p : {picDisplay, PicTemp, pictransparency, picActual, picFraControls}) p->SetBackColor(kDark);

  FraTop->setGeometry(l.topBar);
  for (int i = 0; i < 5; ++i) cmdMain[i]->setGeometry(l.mainButtons[i]);
  picDisplay->setGeometry(l.view);
  picDisplay->SetSize(l.view.width(), l.view.height());
  shpLine->setGeometry(l.separator);
  picFraControls->setGeometry(l.controls);
  picFraControls->SetSize(l.controls.width(), l.controls.height());

  // The panels share one row: each keeps its own x and takes the y of panel 0. They stay hidden
  // until cmdMasterControl_Click shows one.
  for (int i = 0; i < 8; ++i) {
    Fra[i]->hide();
    Fra[i]->move(Fra[i]->x(), Fra[0]->y());
  }
  for (const auto& [i, h] : lblHand) h->hide();
  shpCrop->hide();
  DrawHueStrip();
}

// Paints one full-colour vertical line for each x. On a strip 360 wide, h is (x - 60) / 60,
// running from -1 at the left over 0 at x = 60 to 5 at the right. picHueDemo_MouseDown uses the
// same formula, so a click picks the hue drawn under it; change both together.
void frmcolormatrix1::DrawHueStrip() {
  QImage strip(picHueDemo->width(), picHueDemo->height(), QImage::Format_RGB32);
  strip.fill(OleColor(kDark));
  QPainter p(&strip);
  const int W = strip.width();
  for (int x = 0; x <= W; ++x) {
    const float h = (static_cast<float>(x) / W * 360.0f - 60.0f) / 60.0f;
    int32_t r, g, b;
    tHSLToRGB(h, 1.0f, 0.5f, r, g, b);
    p.setPen(QColor(r, g, b));
    p.drawLine(x, 0, x, strip.height());
  }
  // The painter has to let go of the image before the image is handed on.
  p.end();
  picHueDemo->SetPicture(strip, false);
}

void frmcolormatrix1::ApplyLanguage() {
  if (common::Program().PictureLanguage == "none") SetCaptionsFromText();
  else SetCaptionsFromPictures();
}

// Undoes the visible part of SetCaptionsFromPictures for the labels: the caption pictures are
// hidden and the labels shown again.
void frmcolormatrix1::SetCaptionsFromText() {
  ForEach<toolkit::ImageBox>(imgLangx, [](toolkit::ImageBox* i) { i->hide(); });
  auto caption = [](auto* c) {
    c->SetCaption(QString());
    c->SetCaption(RetouchCaption(common::Phrase(PhraseOf(c))));
  };
  ForEach<toolkit::CommandButton>(cmdMain, caption);
  ForEach<toolkit::CommandButton>(cmdMasterControl, caption);
  ForEach<toolkit::CommandButton>(cmdOK, caption);
  ForEach<toolkit::CommandButton>(cmdCancel, caption);
  ForEach<toolkit::Label>(lbl, [&](toolkit::Label* l) {
    caption(l);
    l->show();
  });
}

// A button for which no picture is found keeps the caption it has. The labels are hidden in either
// case, and their place is taken by the image boxes of the same index.
void frmcolormatrix1::SetCaptionsFromPictures() {
  const auto& names = common::Program().LangPicNames;
  // The caption picture named `key` (for a label, the light one on a dark ground), or
  // null; the walk ends at the first "Blank".
  auto picture = [&](const QString& key, const QWidget* label = nullptr) -> const toolkit::ImageBox* {
    const auto found = label ? common::FindLabelPic(names, key, toolkit::OnDarkGround(label), true, common::LangPicCompare::LowerCase, 0)
                             : common::FindLangPic(names, key, true, common::LangPicCompare::LowerCase, 0);
    // Index 0 is a valid hit here; only a negative one means that the name was not found.
    if (found.index < 0 || !s_.imgLangML) return nullptr;
    const toolkit::ImageBox* box = s_.imgLangML->Get(found.index);
    return box && box->HasPicture() ? box : nullptr;
  };
  for (const auto& [i, l] : lbl) {
    l->hide();
    // Label and image box have the same parent panel, so the label's position can be used as it
    // is.
    imgLangx[i]->move(l->pos());
  }
  auto button = [&](toolkit::CommandButton* b) {
    if (const auto* pic = picture(common::EnglishPicName(PhraseOf(b)))) {
      b->SetCaption(QString());
      b->SetPicture(pic->Picture());
    }
  };
  ForEach<toolkit::CommandButton>(cmdMain, button);
  ForEach<toolkit::CommandButton>(cmdCancel, button);
  ForEach<toolkit::CommandButton>(cmdOK, button);
  ForEach<toolkit::CommandButton>(cmdMasterControl, button);
  for (const auto& [i, l] : lbl) {
    auto* img = imgLangx[i];
    if (const auto* pic = picture(common::EnglishPicName(PhraseOf(l)), l)) {
      img->SetPicture(pic->Picture());
      // The box takes the picture's own size, so nothing is scaled; the centring of the hue
      // caption below relies on this width.
      img->resize(pic->Picture().size());
      img->show();
    } else {
      img->hide();
    }
  }
  // The hue caption is centred over the strip instead of starting at its label. With the strip at
  // 19 and 360 wide, a picture 100 wide goes to 19 + 130 = 149. This has to follow the loop above,
  // which sets both the width and the y used here.
  auto* hue = imgLangx[7];
  hue->move(picHueDemo->x() + (picHueDemo->width() - hue->width()) / 2, hue->y());
}

}  // namespace retouch
