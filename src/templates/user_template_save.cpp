// Saving the composition as a user template: the transparency question, the Save dialog,
// the record files and pictures written into "\TempUserT\", then the package (container,
// index, icon) beside the chosen name. The three files of the package replace an older
// package of that name all together, and only when every part was written: a failure
// anywhere leaves the older package exactly as it was.
#include <QCoreApplication>

#include "canvas/document.h"
#include "canvas/load_picture_gdiplus.h"
#include "canvas/region_pictures.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "panels/picture_handover.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/files/files.h"
#include "templates/composition_gather.h"
#include "records/cp1252.h"
#include "templates/templates_services.h"
#include "templates/user_template_package.h"

namespace templates {
namespace fs = std::filesystem;

namespace {

const char* const kTemplateSaveFilter = "Template Files (*.qmr *.jpg *.idx);;Graphic Files (*.jpg);;All Files (*)";

void PumpWindowMessages() { QCoreApplication::processEvents(); }

// A region's picture into the scratch folder. A picture drawn from its working file is
// packed as that file, so the orientation and mirror the record keeps still apply to it
// when the template is opened; any other is written from its box.
bool WriteRegionPicture(const QString& target, bool fromFile, const QString& workingName, const QImage& box,
                        uint32_t key) {
  if (fromFile) {
    const auto file = canvas::ResolvePictureName(workingName, files::AppPath().toStdString());
    if (file && files::CopyFile(QString::fromStdString(file->string()), target)) return true;
  }
  return panels::HandOverPicture(box, target, fromFile, key);
}

}  // namespace

void TemplateServices::SaveUserTemplate() {
  if (scratchBusy_) return;
  auto& P = common::Program();
  auto& doc = *n_.Doc;
  auto& m = doc.TemplateMaster;

  // 1. Transparency question.
  P.SaveTransparent = false;
  if (m.BackgroundFile.Trimmed().isEmpty() || doc.PicFromFile[0].Region1) {
    switch (n_.ShowMessage ? n_.ShowMessage(11, 3, 1) : 1) {
      case 0:
        P.SaveTransparent = true;
        m.BackTransparent = -1;
        P.SaveKeyColor = static_cast<uint32_t>(m.BackColor);
        break;
      case 1:
        P.SaveTransparent = false;
        doc.PicFromFile[0].Region1 = 0;
        break;
      default: return;
    }
  }

  // 2. Save dialog.
  dialogs::FileDialogRequest request;
  request.title = "Save Template";
  request.fileName = templateDialogName_;
  request.filter = kTemplateSaveFilter;
  const auto choice = dialogs::GetSaveFileName(request, &w_);
  if (!choice) return;
  const QString& chosen = choice->path;
  templateDialogName_ = chosen;
  const QString title = common::GetFileName(chosen);
  const QString F = chosen.left(chosen.size() - title.size());

  // 3. Base name. The files of the package all take the trimmed name, so any one of the
  // three can be picked to open it again.
  const QString B = UserTemplateBaseName(title);
  const QString T = B.trimmed();
  bool storable = false;
  records::ToCp1252(T, &storable);
  if (T.size() > kMaxUserTemplateNameLength || !storable || !IsPlainPackedName(records::ToCp1252(T))) {
    dialogs::MsgBox("The template name \"" + T + "\" cannot be used: a template name holds at most " +
                        QString::number(kMaxUserTemplateNameLength) + " characters of the Western alphabet.",
                    dialogs::MsgBoxButtons::OK, dialogs::MsgBoxIcon::Exclamation, "Save Template", &w_);
    return;
  }

  // The window stays responsive while the package is written; nothing else may start.
  scratchBusy_ = true;
  w_.FraTopButtons->setEnabled(false);
  QStringList failures;

  // The new icon, container and index wait under temporary names beside their targets.
  files::ReplacementGroup package(PackageReplacementCheck);
  const fs::path iconFile = (F + T + ".jpg").toStdString();

  // 4. Scratch folder; the category set's files are closed first.
  const QString scratch = files::AppPathJoin("\\TempUserT");
  files::DeleteFolder(scratch);
  files::CreateFolder(scratch);
  categorySet_.Close();
  categoryOpen_.clear();

  // 5. Icon.
  {
    int32_t width = 256, height = 256;
    canvas::LoadPictureOptions o;
    o.BackColor = 0x404040;
    o.RetainRatio = true;
    const QImage icon = canvas::LoadPictureGDIPlus(w_.picActual->Image(), width, height, o);
    const fs::path staged = package.Stage(iconFile, ".jpg");
    if (staged.empty() ||
        !panels::HandOverPicture(icon, QString::fromStdString(staged.string()), P.SaveTransparent, P.SaveKeyColor))
      failures << "the icon";
  }

  // 6. Header.
  m.Name = T;
  m.SpriteCount = doc.SpriteCount;
  m.Height = w_.picActual->Image().height();
  m.Width = w_.picActual->Image().width();

  // 7. Background picture. It is packed as shown, already mirrored and turned.
  bool backgroundPacked = false;
  if (m.BackgroundKind == records::BackgroundPicture && !m.BackgroundFile.Trimmed().isEmpty()) {
    const bool png = doc.PicFromFile[0].Region1 != 0;
    const QString target = files::JoinPath(scratch, T + "background" + (png ? ".png" : ".jpg"));
    backgroundPacked = panels::HandOverPicture(w_.PicOriginal->Image(), target, png, static_cast<uint32_t>(m.BackColor));
    if (!backgroundPacked) failures << "the background picture";
  }

  // 8. Stored copies of the per-slot state.
  for (int i = 0; i <= std::clamp<int>(doc.SpriteCount, 0, records::kMaxObjects); ++i) {
    m.ZOrder[i] = doc.ZOrder[i];
    m.PicFromFile[i] = doc.PicFromFile[i];
    m.Pic1Frame[i] = doc.Pic1Frame[i];
    m.Pic2Frame[i] = doc.Pic2Frame[i];
  }

  // 9. Region pictures.
  for (int i = 1; i <= std::clamp<int>(doc.SpriteCount, 0, records::kMaxObjects); ++i) {
    const records::SpriteRecord& sp = doc.Sprites[i];
    if (canvas::Document::IsFreeName(sp)) continue;
    const auto fill = [&](int path) { return path >= 0 && path <= records::kMaxPaths ? doc.PathTable[i][path].FillType : 0; };
    const QString stem = files::JoinPath(scratch, T + "Sprite" + QString::number(i));
    const uint32_t key = static_cast<uint32_t>(m.BackColor);
    if (fill(sp.Region1Path) == records::FillPicture && sp.Pic1File.Trimmed() != QLatin1String("none")) {
      const bool png = doc.PicFromFile[i].Region1 != 0;
      if (!WriteRegionPicture(stem + " Region 1" + (png ? ".png" : ".jpg"), png, sp.Pic1File.Trimmed(),
                              doc.picBoxClip[i], key))
        failures << "the picture of object " + QString::number(i);
    }
    if (fill(sp.Region2Path) == records::FillPicture && sp.Pic2File.Trimmed() != QLatin1String("none")) {
      const bool png = doc.PicFromFile[i].Region2 != 0;
      if (!WriteRegionPicture(stem + " Region 2" + (png ? ".png" : ".jpg"), png, sp.Pic2File.Trimmed(),
                              doc.picBoxClipBpath[i], key))
        failures << "the second picture of object " + QString::number(i);
    }
  }

  // 10. Records. A packed background is stored upright: its turns and mirror are in it.
  records::StoredComposition c = GatherComposition(doc);
  if (backgroundPacked) {
    c.master.BackTurns = 0;
    c.master.BackMirror = 0;
  }
  const records::Status records = records::WriteSingleTemplate(scratch.toStdString(), T, c);
  if (!records) failures << QString::fromStdString(records.message());

  // 11. Packing (a package without its records is not written), then the three files in
  // place of the old ones; 12. clean-up.
  if (records) {
    if (records::Status s = PackUserTemplate(scratch.toStdString(), (F + T + ".qmr").toStdString(),
                                             (F + T + ".idx").toStdString(), package, PumpWindowMessages);
        !s)
      failures << QString::fromStdString(s.message());
  }
  if (failures.isEmpty() && !package.Commit())
    failures << "the files of the template cannot be replaced beside " + QString::fromStdString(iconFile.filename().string());
  files::DeleteFolder(scratch);
  w_.FraTopButtons->setEnabled(true);
  scratchBusy_ = false;

  // The composition counts as saved only when the whole package is on disk.
  P.NothingToSave = failures.isEmpty();
  if (!failures.isEmpty())
    dialogs::MsgBox("The template " + T + " was not saved; an older template of that name is kept as it was:\n" +
                        failures.join("\n"),
                    dialogs::MsgBoxButtons::OK, dialogs::MsgBoxIcon::Exclamation, "Failure", &w_);
}

}  // namespace templates
