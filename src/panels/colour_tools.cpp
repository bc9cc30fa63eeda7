/*
 * Lets the user choose a colour and hands it to whatever ColorTarget names: the background, a
 * border, a fill or text. Moving over the chart puts the colour under the pointer into lblNcolor,
 * and a left click copies it to lblCurcolor and passes it to ApplyPickedColor. The colour dialog
 * ends in the same call. ApplyPickedColor writes to the document or the background pictures, marks
 * the composition as changed and redraws. The eyedropper here is only a flag and a set of
 * pointers, and the tools' hints share Label[40] and imgLangpic 42.
 */
#include "canvas/document.h"
#include "canvas/load_picture_gdiplus.h"
#include "canvas/region_pictures.h"
#include "canvas/window_link.h"
#include "common/program_state.h"
#include "form/artwork.h"
#include "form/new_background.h"
#include "panels/colour_chart.h"
#include "panels/colour_targets.h"
#include "panels/panels_services.h"
#include "panels/text_rules.h"
#include "panels/widget_events.h"
#include "panels/working_copy.h"
#include "platform/dialogs/common_dialogs.h"

namespace panels {
namespace {
// The hint of each tool: phrase of a text language, caption picture of a picture language.
struct Hint {
  int phrase, picture;
};
// Each pair is phrase, then picture: kMoreColoursHint shows phrase 90 when PictureLanguage is
// "none", otherwise picture 46 of imgLangML.
constexpr Hint kCurrentColourHint{88, 23}, kNewColourHint{89, 52}, kEyedropperHint{18, 17}, kMoreColoursHint{90, 46};
}  // namespace

void PanelServices::ConnectColourTools() {
  w_.Piccolpick->SetPicture(ColourChartImage(), true);
  // Without tracking, Qt reports moves only while a button is held, and lblNcolor would not follow
  // the pointer before the click that takes its colour.
  w_.Piccolpick->setMouseTracking(true);
  QObject::connect(w_.Piccolpick, &toolkit::PictureBox::MouseMove, w_.Piccolpick,
                   [this](Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) { Piccolpick_MouseMove(x, y); });
  QObject::connect(w_.Piccolpick, &toolkit::PictureBox::MouseDown, w_.Piccolpick,
                   [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { Piccolpick_MouseDown(b, x, y); });
  QObject::connect(w_.Piceyedrop, &toolkit::PictureBox::Click, w_.Piceyedrop, [this] { Piceyedrop_Click(); });
  QObject::connect(w_.picMore, &toolkit::PictureBox::Click, w_.picMore, [this] { picMore_Click(); });

  // Builds one handler per tool; h is captured by value because the handler runs long after this
  // call has returned.
  auto hint = [this](Hint h) { return [this, h] { ShowColourHint(h.phrase, h.picture); }; };
  OnMouseMove(w_.lblCurcolor, hint(kCurrentColourHint));
  OnMouseMove(w_.lblNcolor, hint(kNewColourHint));
  OnMouseMove(w_.Piceyedrop, hint(kEyedropperHint));
  OnMouseMove(w_.picMore, hint(kMoreColoursHint));
  OnMouseMove(w_.Label[40], [this] { w_.Label[40]->hide(); });
  for (const auto& [i, b] : w_.cmdRghtClick) OnMouseMove(b, [this] { w_.picDisplay->setCursor(Qt::ArrowCursor); });
}

// Also runs on every left click on the chart, where the mode may already be off; repeating it
// changes nothing.
void PanelServices::EndEyedropper() {
  w_.W.EyedropperOn = false;
  // These must be the same five controls that Piceyedrop_Click gives the dropper, or one of them
  // would keep that pointer after the mode ends.
  for (QWidget* c : {static_cast<QWidget*>(w_.FraColorWheel), static_cast<QWidget*>(w_.picDisplay),
                     static_cast<QWidget*>(w_.Piceyedrop), static_cast<QWidget*>(w_.picFrame),
                     static_cast<QWidget*>(w_.Piccolpick)})
    c->setCursor(Qt::ArrowCursor);
}

// Works as a toggle: a second click while EyedropperOn is set ends the mode without picking a
// colour.
void PanelServices::Piceyedrop_Click() {
  if (w_.W.EyedropperOn) {
    EndEyedropper();
    return;
  }
  w_.W.EyedropperOn = true;
  const QCursor dropper = form::art::DropperPointer();
  for (QWidget* c : {static_cast<QWidget*>(w_.Piceyedrop), static_cast<QWidget*>(w_.FraColorWheel),
                     static_cast<QWidget*>(w_.Piccolpick), static_cast<QWidget*>(w_.picFrame),
                     static_cast<QWidget*>(w_.picDisplay)})
    c->setCursor(dropper);
}

void PanelServices::Piccolpick_MouseMove(int x, int y) {
  w_.Label[40]->hide();
  if (auto* pic = w_.imgLangpic.Get(42)) pic->hide();
  const QImage& chart = w_.Piccolpick->Image();
  if (x < 0 || y < 0 || x > chart.width() || y > chart.height()) return;
  // The signed 64-bit result has room for any 32-bit colour as well as a negative value, which
  // means no colour was read and leaves lblNcolor as it was.
  const int64_t c = ReadShownPixel(chart, x, y);
  if (c >= 0) w_.lblNcolor->SetBackColor(static_cast<uint32_t>(c));
}

void PanelServices::Piccolpick_MouseDown(Qt::MouseButton button, int, int) {
  if (button != Qt::LeftButton) return;
  // The click position is ignored: the colour is the one the last move left in lblNcolor. It sits
  // in a local variable because ApplyPickedColor takes a non-const reference.
  uint32_t c = w_.lblNcolor->BackColor();
  w_.lblCurcolor->SetBackColor(c);
  EndEyedropper();
  ApplyPickedColor(c);
}

void PanelServices::picMore_Click() {
  const std::optional<uint32_t> chosen = dialogs::ChooseColor(w_.lblCurcolor->BackColor(), &w_);
  if (!chosen) return;  // Cancel ends the command quietly
  // Keeps the low 24 bits, the three colour bytes: 0x01FF8040 becomes 0xFF8040.
  uint32_t c = *chosen & 0xFFFFFF;
  w_.lblNcolor->SetBackColor(c);
  w_.lblCurcolor->SetBackColor(c);
  ApplyPickedColor(c);
}

void PanelServices::ShowColourHint(int phrase, int picture) {
  auto& P = common::Program();
  toolkit::Label* line = w_.Label[40];
  if (P.PictureLanguage == QLatin1String("none")) {
    line->SetCaption(TrimSpaces(common::Phrase(phrase)));
    line->show();
    return;
  }
  toolkit::ImageBox* pic = w_.imgLangpic.Get(42);
  toolkit::ImageBox* source = w_.imgLangML.Get(picture);
  if (!pic || !source) return;
  // The flag keeps the handler from being registered again each time a hint is shown.
  if (!hintPictureWatched_) {  // the hint picture exists once the language controls are set up
    OnMouseMove(pic, [pic] { pic->hide(); });
    hintPictureWatched_ = true;
  }
  pic->SetPicture(source->Picture());
  // Centres the picture on the hint line: with the line at x 10 and 200 wide, a picture 80 wide
  // lands at 10 + 120 / 2 = 70.
  pic->move(line->x() + (line->width() - pic->width()) / 2, line->y());
  line->hide();
  pic->show();
  pic->raise();
}

// Does nothing without a document or for a ColorTarget not listed below. Swatches are updated
// along with the stored value so the panels stay in step.
void PanelServices::ApplyPickedColor(uint32_t& colour) {
  auto& W = w_.W;
  canvas::Document* doc = n_.Doc;
  if (!doc) return;
  auto redraw = [this] {
    if (n_.Canvas) n_.Canvas->RedrawPicture();
  };
  switch (W.ColorTarget) {
    case kTargetNewBackground: {
      w_.lblcolor[2]->SetBackColor(colour);
      doc->TemplateMaster.BackgroundKind = 1;
      form::NewBackground({w_.PicOriginal, w_.picActual, w_.picActualColor}, w_.lblcolor[2]->BackColor(),
                          doc->TemplateMaster.BackColor);
      MarkCompositionChanged();
      // The flag is up only for this redraw; it must be down again before the view is fitted to
      // the new background.
      W.NoViewRefresh = true;
      redraw();
      W.NoViewRefresh = false;
      if (n_.Canvas)
        n_.Canvas->FitOrFullView(ViewAfterNewBackground(w_.picActual->Image().size(), w_.picDisplay->size()));
      return;
    }
    case kTargetBorder:
    case kTargetFill:
    case kTargetTextColour: {
      // The eyedropper can outlast the selection; a colour without an object goes nowhere.
      const int s = doc->CurSprite;
      const int path = W.ActiveRegion;
      // Slot 0 is refused as well as anything past the tables, so a stale selection or region
      // cannot index outside PathTable.
      if (s < 1 || s >= canvas::kSlotCount || path < 0 || path >= static_cast<int>(doc->PathTable[s].size())) return;
      // PathColourFor turns target and slot into a pointer to the PathRecord member and the index
      // of its swatch. Without a match nothing is stored or marked, but the redraw still runs.
      if (const auto slot = PathColourFor(W.ColorTarget, W.ColorSlot)) {
        doc->PathTable[s][path].*(slot->Field) = static_cast<int32_t>(colour);
        w_.lblcolor[slot->Swatch]->SetBackColor(colour);
        MarkCompositionChanged();
      }
      redraw();
      return;
    }
    case kTargetBehindBackground: {
      auto& m = doc->TemplateMaster;
      w_.PicOriginal->SetBackColor(colour);  // clears the picture, keeps the size
      w_.lblcolor[2]->SetBackColor(colour);
      m.BackColor = static_cast<int32_t>(colour);
      int32_t width = -1, height = -1;
      canvas::LoadPictureOptions options;
      options.BackColor = static_cast<int32_t>(colour);
      options.RetainRatio = true;
      // The picture is loaded afresh from its stored copy so that it is laid over the new back
      // colour. If it cannot be loaded, PicOriginal stays a plain area of that colour.
      QImage pic = canvas::LoadPictureGDIPlus(
          StoredCopyFile(m.BackgroundFile.Trimmed()), width, height, options);
      if (!pic.isNull()) {
        // The working copy holds the picture as loaded: mirror and turns are applied again.
        w_.PicOriginal->SetPicture(canvas::ApplyOrientation(pic, canvas::BackgroundOrientation(m)), true);
      }
      w_.PicOriginal->update();
      MarkCompositionChanged();
      redraw();
      return;
    }
    default: return;
  }
}

}  // namespace panels
