// Opening a user template: the Open dialog, the partner check, the package unpacked into
// "\TempUserT\", its records read and checked, and only then the canvas replaced. A
// package that turns out damaged or incomplete leaves the composition on the canvas as it
// was.
#include <QCoreApplication>

#include "canvas/document.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/files/files.h"
#include "templates/template_apply.h"
#include "templates/templates_services.h"
#include "templates/user_template_package.h"

namespace templates {
namespace fs = std::filesystem;

namespace {

const char* const kTemplateOpenFilter = "Template(*.jpg;*.qmr;*.idx (*.jpg *.qmr *.idx *.JPG *.QMR *.IDX)";

// The single-template set named by a master file "<folder>/sMaster <name>.Dat", read whole
// and checked.
records::Status ReadMasterFileSet(const QString& masterPath, records::StoredComposition& out) {
  const fs::path path = masterPath.toStdString();
  const QString file = QString::fromStdString(path.filename().string());
  if (!file.startsWith("sMaster ") || !file.endsWith(".Dat")) return records::Status::Error("not a master file: " + path.string());
  const QString name = file.mid(8, file.size() - 12);
  records::TemplateFileSet set;
  if (records::Status s = records::OpenSingleTemplateFiles(set, path.parent_path(), name, records::OpenRecordFile::Mode::Read); !s) return s;
  records::StoredComposition c;
  if (records::Status s = records::ReadSingleTemplate(set, c); !s) return s;
  if (records::Status s = records::ValidateComposition(c); !s) return s;
  out = std::move(c);
  return {};
}

}  // namespace

void TemplateServices::LoadTemplateRecords(QString& path, int16_t) {
  records::StoredComposition c;
  if (records::Status s = ReadMasterFileSet(path, c); !s) {
    Refuse("Template " + common::GetFileName(path), s.message());
    return;
  }
  ApplyComposition(*n_.Doc, c);
}

void TemplateServices::OpenUserTemplate() {
  userTemplateOpened_ = false;
  if (scratchBusy_) return;
  auto showMissing = [&] {
    if (n_.ShowMessage) n_.ShowMessage(13, 0, 2);
  };

  // 1. Open dialog.
  dialogs::FileDialogRequest request;
  request.title = "Open Template";
  request.fileName = templateDialogName_;
  request.filter = kTemplateOpenFilter;
  const auto chosen = dialogs::GetOpenFileName(request, &w_);
  if (!chosen) return;
  templateDialogName_ = *chosen;

  // 2. Partner check.
  const auto stem = PackageStem(*chosen);
  if (!stem) {
    showMissing();
    return;
  }

  // 3. Scratch folder, 5. unpacking (checked whole before a byte is written).
  scratchBusy_ = true;
  w_.FraTopButtons->setEnabled(false);
  const QString scratch = files::AppPathJoin("\\TempUserT");
  files::DeleteFolder(scratch);
  files::CreateFolder(scratch);
  auto finish = [&] {
    files::DeleteFolder(scratch);
    w_.FraTopButtons->setEnabled(true);
    scratchBusy_ = false;
  };
  const records::Status unpacked = UnpackUserTemplate((*stem + "qmr").toStdString(), (*stem + "idx").toStdString(),
                                             scratch.toStdString(), [] { QCoreApplication::processEvents(); });
  // 6. Master file, named after the title the package was picked under.
  const QString master = files::JoinPath(scratch, UserTemplateMasterName(common::GetFileName(*chosen)));
  if (!unpacked || !files::FileExists(master)) {
    finish();
    showMissing();
    return;
  }
  records::StoredComposition c;
  if (records::Status s = ReadMasterFileSet(master, c); !s) {
    finish();
    Refuse("User template " + common::GetFileName(*chosen), s.message());
    return;
  }

  // 4. From here on the previous composition is gone.
  ResetTemplate();
  ClearCanvas();
  ApplyComposition(*n_.Doc, c);
  // 7. Pictures and the view.
  LoadUserTemplatePictures();
  // 8. Icon strips.
  w_.picFraIconMain[0]->hide();
  w_.picFraIconMain[1]->hide();
  // 9.
  finish();
  userTemplateOpened_ = true;
}

}  // namespace templates
