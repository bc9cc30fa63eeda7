/*
 * Carries pictures and settings between the main window and the canvas session. An action first
 * pulls the boxes' images, the display size and the language into surfaces_ and session_, then
 * runs the session, then pushes back the images that the action may have changed. The view takes
 * another way: the session reports it through the hooks set in the constructor, and these update
 * the display box, the bars and the frame.
 */
#include "canvas/window_link.h"

#include "common/colors.h"
#include "common/program_state.h"
#include "form/composition_changes.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/files/files.h"

namespace canvas {

namespace {

TextLanguage ProgramLanguage() {
  TextLanguage lang;
  const auto& p = common::Program();
  lang.PictureLanguage = p.PictureLanguage;
  lang.LanguageOffset = p.LanguageOffset;
  // The table is looked up at each call rather than copied here, and a number outside it gives an
  // empty string.
  lang.Phrase = [](int n) {
    const auto& table = common::Program().TextTable;
    return n >= 0 && n < static_cast<int>(table.size()) ? table[static_cast<size_t>(n)] : QString();
  };
  return lang;
}

}  // namespace

// surfaces_ is declared before session_ in the class, so it already exists when the session is
// built with it; keep that order.
CanvasWindowLink::CanvasWindowLink(form::MainForm& form, Document& doc)
    : form_(form), doc_(doc), session_(doc, surfaces_, {}) {
  auto& h = session_.Hooks();
  h.SetBusyPointer = [this](bool busy) {
    if (busy) form_.picDisplay->setCursor(Qt::WaitCursor);
    else form_.picDisplay->unsetCursor();
  };
  // The member is tested when the hook runs, so the window may assign DrawPickMap after
  // construction.
  h.DrawPickMap = [this] {
    if (DrawPickMap) DrawPickMap();
  };
  h.PictureSized = [this](int w, int hgt, const QString& text) {
    common::Program().CanvasWidth = w;
    common::Program().CanvasHeight = hgt;
    form_.lblpicsize->SetCaption(text);
  };
  h.TellUnloadablePictures = [this](const QStringList& names) {
    QStringList lines;
    for (const QString& n : names) lines << QStringLiteral("Error loading picture ") + n;
    dialogs::MsgBox(lines.join(QLatin1Char('\n')), dialogs::MsgBoxButtons::OK, dialogs::MsgBoxIcon::Exclamation,
                    QStringLiteral("GDI+ Module"), &form_);
  };
  h.ViewRefreshed = [this](const ViewState& v) {
    ShowView(v);
    if (ShowSelectionFrame) ShowSelectionFrame();
  };
  // Scrolling needs a new display image but no change to the bars or the picture frame, so
  // ShowView is not used here.
  h.ViewScrolled = [this](const ViewState&) {
    form_.picDisplay->Image() = session_.Display();
    form_.picDisplay->update();
    if (form_.W.DragSprite != -1 && ReplaceSelectionFrameForScroll) ReplaceSelectionFrameForScroll();
  };
}

// Must run before a session call, or the session would work with old images, an old display size
// or an old language.
void CanvasWindowLink::Pull() {
  surfaces_.PicOriginal = form_.PicOriginal->Image();
  surfaces_.pictemplateclick = form_.pictemplateclick->Image();
  surfaces_.picActual = form_.picActual->Image();
  session_.SetDisplaySize(form_.picDisplay->size());
  session_.SetDisplayBackColor(QColor::fromRgb(common::OleToRgb(form_.picDisplay->BackColor())));
  auto& env = session_.Environment();
  env.ProgramFolder = files::AppPath().toStdString();
  env.Language = ProgramLanguage();
  session_.NoViewRefresh = form_.W.NoViewRefresh;
}

void CanvasWindowLink::PushPicture() { form_.picActual->SetPicture(surfaces_.picActual, true); }

void CanvasWindowLink::PushBackground() { form_.PicOriginal->SetPicture(surfaces_.PicOriginal, true); }

// ClampAxis can leave ScrollEventsOn at -1, so it is lowered to 0 before the bars are touched and
// raised again after both are set.
void CanvasWindowLink::ShowView(const ViewState& v) {
  form_.picDisplay->Image() = session_.Display();
  form_.picDisplay->update();
  // The bars' own change events are not the user's while the view sets them.
  session_.View().ScrollEventsOn = 0;
  for (auto [bar, range] : {std::pair{form_.HScroll, v.HScroll}, std::pair{form_.VScroll, v.VScroll}}) {
    if (range.Visible) {
      // The limits go in before the value, so that the value is set against the new range and not
      // the previous one.
      bar->SetMin(range.Min);
      bar->SetMax(range.Max);
      bar->SetSmallChange(range.SmallChange);
      bar->SetLargeChange(range.LargeChange);
      bar->SetValue(range.Value);
      bar->show();
    } else {
      bar->hide();
    }
  }
  session_.View().ScrollEventsOn = -1;
  const IntRect& t = v.TruePicRect;
  form_.shpTruePic->setGeometry(t.Left, t.Top, t.Width, t.Height);
  form_.shpTruePic->show();
}

void CanvasWindowLink::RedrawPicture() {
  Pull();
  session_.RedrawPicture();
  PushPicture();
}

ComposeReport CanvasWindowLink::ComposePicture() {
  Pull();
  ComposeReport r = session_.ComposePicture();
  PushPicture();
  return r;
}

void CanvasWindowLink::ZoomView(int mode, float factor) {
  Pull();
  session_.ZoomView(mode, factor);
  // Of the modes, the mirror alone has its background and composition written back to the boxes;
  // the others give the boxes nothing new.
  if (mode == ZoomMirror) {
    PushBackground();
    PushPicture();
  }
}

void CanvasWindowLink::FitOrFullView(int index) {
  Pull();
  session_.FitOrFullView(index);
}

void CanvasWindowLink::FitOrFullViewForNewPicture() {
  Pull();
  session_.FitOrFullViewForNewPicture();
}

void CanvasWindowLink::TurnBackground(int index) {
  Pull();
  session_.TurnBackground(index);
  PushBackground();
  PushPicture();
  form::MarkCompositionChanged(form_.W);
}

void CanvasWindowLink::ConnectControls() {
  // Call this once: a second call would connect the same signals again and run each step twice per
  // click. The index is captured by value because the loop variable is gone when the click comes.
  for (const auto& [i, label] : form_.lblcmdzoom)
    connect(label, &toolkit::Label::Click, this, [this, i = i] {
      Pull();
      session_.ZoomLabelClick(i);
      form_.picDisplay->setFocus();
    });
  for (const auto& [i, button] : form_.cmdZoom)
    connect(button, &toolkit::CommandButton::Click, this, [this, i = i] {
      Pull();
      session_.ZoomButtonClick(i);
    });
  // Turns go through TurnBackground and not straight to the session, so that both images are
  // pushed and the composition is marked as changed.
  for (const auto& [i, image] : form_.imgRot)
    connect(image, &toolkit::ImageBox::Click, this, [this, i = i] { TurnBackground(i); });
  connect(form_.HScroll, &toolkit::ScrollBar::Change, this, [this] {
    Pull();
    session_.Scroll(true, form_.HScroll->Value());
  });
  connect(form_.VScroll, &toolkit::ScrollBar::Change, this, [this] {
    Pull();
    session_.Scroll(false, form_.VScroll->Value());
  });
}

}  // namespace canvas
