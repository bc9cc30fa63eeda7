// The background panel: a plain colour, a picture file or a library sample as the
// background, the loader of background pictures and the background mirror.
#include "canvas/document.h"
#include "canvas/edit_link.h"
#include "canvas/load_picture_gdiplus.h"
#include "canvas/region_pictures.h"
#include "canvas/window_link.h"
#include "common/colors.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "panels/panels_services.h"
#include "panels/picture_file_filter.h"
#include "panels/picture_rules.h"
#include "panels/working_copy.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/toolkit/screen.h"
#include "records/cp1252.h"

namespace panels {

std::optional<QString> PanelServices::ChoosePictureFile() {
  w_.W.LastClickSource = 3;
  dialogs::FileDialogRequest request;
  request.filter = PictureOpenFilter();
  return dialogs::GetOpenFileName(request, &w_);
}

bool PanelServices::ClearCanvasByShapes() {
  auto& P = common::Program();
  // Shapes asks message 3 only when something would be lost; an answer left from an
  // earlier dialog must not decide, so "not asked" is told apart from the answers.
  P.MsgId = -1;
  w_.W.AskCanvasSize = false;
  w_.cmdMain[2]->Press();
  w_.W.AskCanvasSize = true;
  if (P.MsgId == -1) return true;
  // After Yes the Save command may ask its own question: only a No to message 3 goes on.
  return P.MsgId == 3 && P.DialogAnswer == 1;
}

void PanelServices::ConnectBackground() {
  for (int i = 1; i <= 3; ++i)
    QObject::connect(w_.optBackground[i], &toolkit::OptionButton::Click, &w_, [this, i] { optBackground_Click(i); });
  QObject::connect(w_.cmdBackpic, &toolkit::CommandButton::Click, &w_, [this] { cmdBackpic_Click(); });
  QObject::connect(w_.cmdBackground, &toolkit::CommandButton::Click, &w_, [this] { cmdBackground_Click(); });
  QObject::connect(w_.cmdMirror[1], &toolkit::CommandButton::Click, &w_, [this] { cmdMirror_Click(1); });
}

void PanelServices::LoadBackgroundPicture(QString& path) { LoadBackground(path); }

bool PanelServices::LoadBackground(const QString& path) {
  auto& doc = *n_.Doc;
  auto& m = doc.TemplateMaster;
  auto& P = common::Program();
  w_.FraColorWheel->hide();
  w_.FraGrad->hide();
  if (n_.Edit) n_.Edit->DeselectSprite();
  if (n_.Canvas) n_.Canvas->Session().View().TruePicRect = {};

  // A file that cannot be decoded keeps the background the user had.
  const QString file = path.trimmed();
  canvas::PictureFile picture(file);
  const uint32_t panel = w_.lblcolor[2]->BackColor();
  canvas::LoadPictureOptions o;
  o.BackColor = static_cast<int32_t>(panel);
  const QImage loaded = LoadChosenPicture(picture, o, P.MinPixels);
  if (picture.Unreadable()) return false;
  m.BackgroundKind = records::BackgroundPicture;
  w_.PicOriginal->SetBackColor(panel);
  w_.PicOriginal->SetPicture(loaded, true);

  if (common::GetFileExtension(file) == "png" && PictureHasColor(*w_.PicOriginal, panel)) {
    // Transparent areas: held over the panel colour, which is also the key of the working
    // copy; the copy is the source whenever the picture is shown over another colour.
    doc.PicFromFile[0].Region1 = -1;
    m.BackColor = static_cast<int32_t>(panel);
    int32_t ownW = -1, ownH = -1;
    o.RetainRatio = true;
    w_.PicOriginal->SetPicture(picture.Load(ownW, ownH, o), true);
    const QString name = records::Cp1252Only(PlainFileName(common::GetFileName(file)));
    const QString copy = ScratchFile(name.isEmpty() ? QStringLiteral("Background.png") : name);
    WriteKeyedCopy(w_.PicOriginal->Image(), copy, panel);
    m.BackgroundFile = StoredCopyName(copy);
    w_.optBackground[2]->hide();
    w_.optBackground[3]->hide();
    w_.W.ColorTarget = 5;
    w_.W.InCodeChange = true;
    w_.optBackground[1]->SetValue(true);
    w_.W.InCodeChange = false;
    w_.FraColorWheel->show();
  } else {
    // Written in the picture object's own format (a bitmap) whatever the name says;
    // readers go by the content.
    const QString copy = ScratchFile(QStringLiteral("Background.jpg"));
    w_.PicOriginal->Image().save(copy, "BMP");
    m.BackgroundFile = StoredCopyName(copy);
    doc.PicFromFile[0].Region1 = 0;
    w_.optBackground[2]->show();
    w_.optBackground[3]->show();
  }
  const QImage& back = w_.PicOriginal->Image();
  w_.picActual->SetPicture(back, true);
  w_.picActualColor->SetSize(back.width(), back.height());
  w_.picActual->update();
  return true;
}

void PanelServices::ResetBackgroundSize() {
  const auto& P = common::Program();
  w_.PicOriginal->SetBackColor(common::kLoaderBackColor);
  for (toolkit::PictureBox* box : {w_.PicOriginal, w_.picActual, w_.picActualColor})
    box->SetSize(P.CanvasWidth, P.CanvasHeight);
}

void PanelServices::ShowNewBackground() {
  auto& P = common::Program();
  P.CanvasHeight = w_.picActual->Image().height();
  P.CanvasWidth = w_.picActual->Image().width();
  w_.cmdRetouch[0]->show();
  if (n_.Canvas) {
    toolkit::SetMousePointer(w_.picDisplay, toolkit::MousePointer::Hourglass);
    n_.Canvas->ComposePicture();
    toolkit::SetMousePointer(w_.picDisplay, toolkit::MousePointer::Default);
    if (n_.Canvas->DrawPickMap) n_.Canvas->DrawPickMap();
    const bool fits = w_.picActual->Image().width() < w_.picDisplay->width() &&
                      w_.picActual->Image().height() < w_.picDisplay->height();
    n_.Canvas->FitOrFullView(fits ? 1 : 0);
  }
  w_.picDisplay->setFocus();
}

void PanelServices::cmdBackpic_Click() {
  auto& doc = *n_.Doc;
  const bool clearing = doc.SpriteCount > 0;
  if (clearing && !ClearCanvasByShapes()) return;
  const std::optional<QString> chosen = ChoosePictureFile();
  if (!chosen || !LoadBackground(*chosen)) {
    // Shapes pressed in code leaves the drawing to its caller: a canvas cleared for a
    // picture that did not come is shown as it now is, not with the objects it lost.
    if (clearing && n_.Canvas) n_.Canvas->RedrawPicture();
    return;
  }
  auto& m = doc.TemplateMaster;
  common::Program().NothingToSave = false;
  m.BackgroundKind = records::BackgroundPicture;
  m.BackTurns = 0;
  m.BackMirror = 0;
  w_.W.InCodeChange = true;
  w_.optBackground[2]->SetValue(true);
  w_.chkMirror[1]->SetValue(0);
  w_.W.InCodeChange = false;
  ShowNewBackground();
}

void PanelServices::cmdBackground_Click() {
  w_.W.LibraryTarget = 0;
  w_.FraBackIcon->raise();
  w_.FraBackIcon->show();
  w_.FraGrad->hide();
  w_.picDisplay->setFocus();
}

void PanelServices::optBackground_Click(int index) {
  if (w_.W.InCodeChange) return;
  auto& doc = *n_.Doc;
  auto& m = doc.TemplateMaster;
  auto& P = common::Program();
  HideTextPanels();
  P.NothingToSave = false;
  switch (index) {
    case 1:
      if ((doc.SpriteCount > 0 && m.BackgroundKind == records::BackgroundPicture) || doc.PicFromFile[0].Region1 == 0) {
        w_.cmdMain[2]->Press();
        w_.W.InCodeChange = true;
        if (P.DialogAnswer == 1) w_.optBackground[1]->SetValue(true);
        else if (P.DialogAnswer == 2 && (m.BackgroundKind == 1 || m.BackgroundKind == 2))
          w_.optBackground[m.BackgroundKind]->SetValue(true);
        w_.W.InCodeChange = false;
      } else {
        // A transparent picture shown over the panel colour, from its working copy.
        const uint32_t panel = w_.lblcolor[2]->BackColor();
        w_.PicOriginal->SetBackColor(panel);
        m.BackColor = static_cast<int32_t>(panel);
        const QImage copy = canvas::LoadWorkingPicture(
            StoredCopyFile(m.BackgroundFile.Trimmed()).toStdString());
        if (!copy.isNull()) {
          canvas::LoadPictureOptions o;
          o.BackColor = static_cast<int32_t>(panel);
          o.RetainRatio = true;
          int32_t width = -1, height = -1;
          const QImage pic = canvas::LoadPictureGDIPlus(copy, width, height, o);
          // The copy is upright: the background keeps its mirror and quarter turns.
          w_.PicOriginal->SetPicture(canvas::ApplyOrientation(pic, canvas::BackgroundOrientation(m)), true);
        }
        if (n_.Canvas) n_.Canvas->RedrawPicture();
        w_.lblColorWheel->SetCaption(w_.Label[32]->Caption());
        w_.lblCurcolor->SetBackColor(panel);
        w_.FraColorWheel->show();
        w_.W.ColorTarget = 5;
      }
      w_.picDisplay->setFocus();
      break;
    case 2:
      w_.cmdBackpic->Press();
      w_.picDisplay->setFocus();
      break;
    case 3:
      w_.cmdBackground->Press();
      w_.picDisplay->setFocus();
      break;
    default: break;
  }
}

}  // namespace panels
