// The hidden authoring bar's single-template store: "Save Template" writes the composition
// to "\TemplatesSingle\" with its icon in "\TemplateSingleIcons\", "Load Template" reads
// one back as a template. The window never shows the bar; its controls are wired all the
// same.
#include "canvas/document.h"
#include "canvas/load_picture_gdiplus.h"
#include "canvas/window_link.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "panels/panels_services.h"
#include "panels/picture_handover.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/files/files.h"
#include "platform/files/replacement_group.h"
#include "records/cp1252.h"
#include "records/stored_composition.h"
#include "templates/composition_gather.h"
#include "templates/templates_services.h"
#include "templates/user_template_package.h"

namespace templates {

// The click signal carries no index, so each cmdUserpic lambda keeps its own copy of i. The button
// is also the context object, which ends the connection when the button is destroyed.
void TemplateServices::ConnectAuthoringBar() {
  for (const auto& [i, b] : w_.cmdUserpic)
    QObject::connect(b, &toolkit::CommandButton::Click, b, [this, i = i] { cmdUserpic_Click(i); });
  QObject::connect(w_.Command1, &toolkit::CommandButton::Click, w_.Command1, [this] { Command1_Click(); });
  QObject::connect(w_.cmdloadtemplate, &toolkit::CommandButton::Click, w_.cmdloadtemplate,
                   [this] { cmdloadtemplate_Click(); });
  QObject::connect(w_.cmdSaveTemplate, &toolkit::CommandButton::Click, w_.cmdSaveTemplate,
                   [this] { cmdSaveTemplate_Click(); });
}

// The user picks an icon, and the record file is found from the icon's name. The order matters
// after that: the old template and canvas are cleared first, then the records fill the document,
// and the controls are set from it last.
void TemplateServices::cmdloadtemplate_Click() {
  auto& W = w_.W;
  dialogs::FileDialogRequest request;
  request.title = "Load Template";
  request.folder = files::AppPathJoin("\\TemplateSingleIcons");
  request.fileName = templateDialogName_;
  request.filter = "TemplateIcons (*.jpg)";
  const auto chosen = dialogs::GetOpenFileName(request, &w_);
  if (!chosen) return;
  templateDialogName_ = *chosen;
  const QString title = common::GetFileName(*chosen);
  // Exactly four characters come off the end, a dot and a three-letter extension: "Harbor.jpg"
  // leads to "sMaster Harbor.Dat".
  QString master = files::AppPathJoin("\\TemplatesSingle\\sMaster " + title.left(title.size() - 4) + ".Dat");
  // The canvas is cleared only for a template that is there.
  if (!files::FileExists(master)) return;
  W.TemplateMode = 1;
  ResetTemplate();
  common::Program().NothingToSave = false;
  ClearCanvas();
  LoadTemplateRecords(master, 0);
  // Read from the document, so it has to follow LoadTemplateRecords. It shows the name as it was
  // typed at saving, while the file name came from the trimmed one.
  w_.txtTemplateName->setText(n_.Doc->TemplateMaster.Name.Raw());
  LoadTemplatePictures();
  w_.cmdRetouch[0]->hide();
  w_.picFraIconMain[0]->hide();
  w_.picFraIconMain[1]->hide();
  w_.cmbCategories[0]->setEnabled(false);
  w_.cmbCategories[1]->setEnabled(false);
  w_.FraShapes->resize(w_.FraShapes->width(), 99);
  // The two arrays are paired by position: button 5 goes to 570, button 3 to 885 and button 4 to
  // 1170. Buttons 0 to 2 are hidden below.
  const int tops[] = {570, 885, 1170};
  const int buttons[] = {5, 3, 4};
  for (int k = 0; k < 3; ++k) {
    w_.cmdShape[buttons[k]]->move(w_.cmdShape[buttons[k]]->x(), w_.Ty(tops[k]));
    w_.cmdShape[buttons[k]]->show();
  }
  for (int b : {0, 1, 2}) w_.cmdShape[b]->hide();
}

// Checks the name, draws the icon, brings the master record up to date and writes the icon and
// records under staged names. Nothing takes its final name before Commit, the last step that can
// fail. The document must be present, as n_.Doc is used unchecked.
void TemplateServices::cmdSaveTemplate_Click() {
  auto& doc = *n_.Doc;
  auto& P = common::Program();
  const QString typed = w_.txtTemplateName->text();
  // The trimmed name goes into file names and messages; the typed text is what the master record
  // stores.
  const QString name = typed.trimmed();
  if (name.isEmpty()) {
    dialogs::MsgBox("No Template Name", dialogs::MsgBoxButtons::OK, dialogs::MsgBoxIcon::Exclamation, "Enter a Name", &w_);
    return;
  }
  // The name becomes file names in the store: it must stay a plain name there.
  bool storable = false;
  records::ToCp1252(name, &storable);
  // The test runs on a complete record file name, such as "sMaster Harbor.Dat", and not on the
  // bare name. The name must also convert to Windows-1252 and have at most 100 characters.
  if (!storable || name.size() > 100 || !IsPlainPackedName(records::ToCp1252("sMaster " + name + ".Dat"))) {
    dialogs::MsgBox("The name " + name + " cannot be a file name", dialogs::MsgBoxButtons::OK,
                    dialogs::MsgBoxIcon::Exclamation, "Enter a Name", &w_);
    return;
  }

  // The icon shows the slots without their texts.
  const int count = std::clamp<int>(doc.SpriteCount, 0, records::kMaxObjects);
  for (int i = 1; i <= count; ++i)
    if (doc.Sprites[i].UserPicSlot == -1) doc.Sprites[i].Text.Text = u"";
  // Composed before picActual is read, so that the icon is taken from the picture with the blanked
  // slots.
  if (n_.Canvas) n_.Canvas->ComposePicture();
  int32_t width = 256, height = 256;
  canvas::LoadPictureOptions o;
  o.BackColor = 0x41403F;
  o.RetainRatio = true;
  const QImage icon = canvas::LoadPictureGDIPlus(w_.picActual->Image(), width, height, o);
  w_.pictemplateclick->SetPicture(icon, true);
  // The prompt has to be back before GatherComposition takes the document, or the template would
  // be stored with empty slots. Every slot marked -1 gets this same text, whatever it held before.
  for (int i = 1; i <= count; ++i)
    if (doc.Sprites[i].UserPicSlot == -1) doc.Sprites[i].Text.Text = u"Click to select";
  if (n_.Canvas) n_.Canvas->ComposePicture();
  // The icon and the five record files wait under temporary names beside their targets and
  // replace an older template of the name all together, or not at all.
  files::ReplacementGroup replacement;
  const QString icons = files::AppPathJoin("\\TemplateSingleIcons");
  files::CreateFolder(icons);
  // Stage answers with an empty path when it cannot provide a file. The icon is then not written,
  // and the failure is reported only after the records have been tried.
  const std::filesystem::path stagedIcon =
      replacement.Stage(files::JoinPath(icons, name + ".jpg").toStdString(), ".jpg");
  const bool iconSaved =
      !stagedIcon.empty() && panels::HandOverPicture(icon, QString::fromStdString(stagedIcon.string()), false, 0);

  auto& m = doc.TemplateMaster;
  m.Name = typed;
  m.SpriteCount = static_cast<int16_t>(count);
  m.Width = P.CanvasWidth;
  m.Height = P.CanvasHeight;
  // Starts at 0 because entry 0 belongs to the background, as PickBackgroundSample shows; the
  // sprites follow from 1 to count.
  for (int i = 0; i <= count; ++i) {
    m.ZOrder[i] = doc.ZOrder[i];
    m.PicFromFile[i] = doc.PicFromFile[i];
    m.Pic1Frame[i] = doc.Pic1Frame[i];
    m.Pic2Frame[i] = doc.Pic2Frame[i];
  }
  const QString store = files::AppPathJoin("\\TemplatesSingle");
  files::CreateFolder(store);
  const records::TemplateFilePaths targets = records::SingleTemplateFilePaths(store.toStdString(), name);
  // Staged and target paths share their indexes. The error text below relies on this to turn a
  // temporary name back into the real one.
  records::TemplateFilePaths staged = targets;
  records::Status s;
  // Each path is replaced in place by its staged one. A single empty answer sets the error status,
  // which keeps WriteSingleTemplate from running.
  for (auto& path : staged)
    if (path = replacement.Stage(path, ".Dat"); path.empty())
      s = records::Status::Error("the folder " + store.toStdString() + " takes no new file");
  if (s) s = records::WriteSingleTemplate(staged, GatherComposition(doc));
  // The first failure in the order records, icon, commit is the one reported. Commit is reached
  // only when both the records and the icon were written, so an incomplete set does not replace an
  // older template.
  QString failure;
  if (!s) {
    // The user knows the files by their own names, not by the temporary ones.
    failure = QString::fromStdString(s.message());
    // Paths that were not staged are skipped: replacing an empty string in a QString would insert
    // the new text around every character.
    for (size_t i = 0; i < staged.size(); ++i)
      if (!staged[i].empty())
        failure.replace(QString::fromStdString(staged[i].filename().string()),
                        QString::fromStdString(targets[i].filename().string()));
  }
  else if (!iconSaved)
    failure = "its icon could not be written";
  else if (!replacement.Commit())
    failure = "its files cannot replace those of the older template";
  if (!failure.isEmpty()) {
    dialogs::MsgBox("Template " + name + " was not saved: " + failure, dialogs::MsgBoxButtons::OK,
                    dialogs::MsgBoxIcon::Exclamation, "Failure", &w_);
    return;
  }
  dialogs::MsgBox("Template " + name + " saved.", dialogs::MsgBoxButtons::OK, dialogs::MsgBoxIcon::Exclamation,
                  "Template Saved", &w_);
}

}  // namespace templates
