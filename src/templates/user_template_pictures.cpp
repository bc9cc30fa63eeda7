// A user template's records become a picture: the stored per-slot state, the placeholder
// texts, the region pictures and the background from the files unpacked into
// "\TempUserT\", the side panel laid out for a user template, then the view.
#include <QTransform>

#include "canvas/document.h"
#include "canvas/load_picture_gdiplus.h"
#include "canvas/window_link.h"
#include "common/program_state.h"
#include "form/new_background.h"
#include "platform/files/files.h"
#include "records/cp1252.h"
#include "templates/templates_services.h"
#include "templates/user_template_package.h"

namespace templates {

namespace {

QImage LoadFile(const QString& path, int32_t backColor = -1) {
  if (!files::FileExists(path)) return QImage();
  int32_t w = -1, h = -1;
  canvas::LoadPictureOptions o;
  o.BackColor = backColor;
  return canvas::LoadPictureGDIPlus(path, w, h, o);
}

}  // namespace

void TemplateServices::LoadUserTemplatePictures() {
  auto& doc = *n_.Doc;
  auto& m = doc.TemplateMaster;
  auto& W = w_.W;
  auto& P = common::Program();
  const int count = std::clamp<int>(m.SpriteCount, 0, records::kMaxObjects);
  const QString scratch = files::AppPathJoin("\\TempUserT");
  // The picture files are named after the template; a name that could reach outside the
  // scratch folder names no files.
  const QString name = m.Name.Trimmed();
  const bool plainName = IsPlainPackedName(records::ToCp1252(name + "background.png"));
  auto scratchFile = [&](const QString& rest) { return plainName ? files::JoinPath(scratch, name + rest) : QString(); };

  // 1. Stored per-slot state and the placeholder texts.
  RestoreSlotState(count);

  // 2. Fonts, 4. region pictures.
  const QString firstFont = w_.cmbFontType->ListCount() > 0 ? w_.cmbFontType->List(0) : QString();
  const QString lasting = files::AppPathJoin("\\TempFiles");
  for (int i = 1; i <= count; ++i) {
    const int s = doc.ZOrder[i];
    if (s == records::ZOrderFree || s < 1 || s > count) continue;
    records::SpriteRecord& sp = doc.Sprites[s];
    const bool slot = SetTemplateFont(sp, firstFont);
    for (int region : {1, 2}) {
      auto& file = region == 1 ? sp.Pic1File : sp.Pic2File;
      if ((region == 1 && slot) || file.Trimmed() == QLatin1String("none")) continue;
      W.ActiveRegion = W.EditorRegion = region == 1 ? sp.Region1Path : sp.Region2PicPath;
      const bool png = (region == 1 ? doc.PicFromFile[s].Region1 : doc.PicFromFile[s].Region2) != 0;
      const QString rest = "Sprite" + QString::number(s) + " Region " + QString::number(region) + (png ? ".png" : ".jpg");
      const QString unpacked = scratchFile(rest);
      (region == 1 ? doc.picBoxClip[s] : doc.picBoxClipBpath[s]) = LoadFile(unpacked);
      // A region drawn from its working file is drawn from the file its record names, and
      // the scratch folder goes when the open ends: the record names a lasting copy.
      if (png && !unpacked.isEmpty() && files::FileExists(unpacked)) {
        files::CreateFolder(lasting);
        const QString copy = "User " + name + rest;
        if (files::CopyFile(unpacked, files::JoinPath(lasting, copy))) file = "\\TempFiles\\" + copy;
      }
    }
  }

  // 7. Background.
  w_.lblcolor[2]->SetBackColor(static_cast<uint32_t>(m.BackColor));
  w_.cmdfullshape->hide();
  w_.FraBackRotate->setVisible(doc.SpriteCount == 0);
  P.CanvasWidth = m.Width;
  P.CanvasHeight = m.Height;
  w_.cmbCategories[0]->hide();
  w_.cmbCategories[1]->hide();
  w_.imgCat->hide();
  w_.lblGroup->hide();
  w_.imgCatDrop->hide();
  w_.cmdShape[6]->hide();
  w_.cmdShape[5]->show();
  w_.cmdShape[7]->show();
  const form::Surfaces surfaces{w_.PicOriginal, w_.picActual, w_.picActualColor};
  auto loadBackground = [&](const QString& file) {
    const QImage back = LoadFile(file, m.BackColor);
    if (back.isNull()) {
      // A background the package lacks: the colour at the saved size.
      if (P.CanvasWidth <= 0 || P.CanvasHeight <= 0) P.CanvasWidth = 1920, P.CanvasHeight = 1200;
      form::NewBackground(surfaces, static_cast<uint32_t>(m.BackColor), m.BackColor);
      return;
    }
    P.CanvasWidth = back.width();
    P.CanvasHeight = back.height();
    w_.PicOriginal->SetPicture(back, true);
    w_.picActual->SetSize(back.width(), back.height());
    w_.picActualColor->SetSize(back.width(), back.height());
  };
  const bool backFile = !m.BackgroundFile.Trimmed().isEmpty();
  if (m.BackTransparent == -1) {
    w_.lblcolor[2]->SetBackColor(static_cast<uint32_t>(m.BackColor));
    if (doc.PicFromFile[0].Region1 == -1) {
      loadBackground(scratchFile("background.png"));
    } else {
      form::NewBackground(surfaces, static_cast<uint32_t>(m.BackColor), m.BackColor);
    }
    w_.cmdShape[0]->move(w_.cmdShape[0]->x(), w_.cmbCategories[0]->y() + w_.Ty(50));
    w_.cmdShape[0]->show();
    W.InCodeChange = true;
    w_.optBackground[1]->SetValue(true);
    W.InCodeChange = false;
    w_.cmdShape[0]->Press();
    w_.cmbCategories[0]->hide();
    w_.cmbCategories[1]->hide();
    w_.optBackground[2]->hide();
    w_.optBackground[3]->hide();
    w_.cmdBackground->hide();
    w_.cmdBackpic->hide();
    w_.FraColorWheel->show();
    w_.FraBackground->show();
  }
  if (doc.PicFromFile[0].Region1 == 0 && backFile) loadBackground(scratchFile("background.jpg"));
  if (!backFile) form::NewBackground(surfaces, static_cast<uint32_t>(m.BackColor), m.BackColor);
  w_.FraShapes->show();

  // 8. and 9. Mirror and quarter turns, then compose, pick map and view.
  FinishTemplateBackground();
}

}  // namespace templates
