#include "platform/dialogs/common_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "platform/dialogs/script.h"

namespace dialogs {
namespace {

std::vector<std::pair<QMessageBox::StandardButton, int>> ButtonsOf(MsgBoxButtons set) {
  using B = QMessageBox;
  switch (set) {
    case MsgBoxButtons::OK: return {{B::Ok, vbOK}};
    case MsgBoxButtons::OKCancel: return {{B::Ok, vbOK}, {B::Cancel, vbCancel}};
    case MsgBoxButtons::AbortRetryIgnore: return {{B::Abort, vbAbort}, {B::Retry, vbRetry}, {B::Ignore, vbIgnore}};
    case MsgBoxButtons::YesNoCancel: return {{B::Yes, vbYes}, {B::No, vbNo}, {B::Cancel, vbCancel}};
    case MsgBoxButtons::YesNo: return {{B::Yes, vbYes}, {B::No, vbNo}};
    case MsgBoxButtons::RetryCancel: return {{B::Retry, vbRetry}, {B::Cancel, vbCancel}};
  }
  return {{B::Ok, vbOK}};
}

int CloseAnswer(MsgBoxButtons set) {
  switch (set) {
    case MsgBoxButtons::OK: return vbOK;
    case MsgBoxButtons::YesNo: return vbNo;
    case MsgBoxButtons::AbortRetryIgnore: return vbAbort;
    default: return vbCancel;
  }
}

QMessageBox::Icon QtIcon(MsgBoxIcon icon) {
  switch (icon) {
    case MsgBoxIcon::Critical: return QMessageBox::Critical;
    case MsgBoxIcon::Question: return QMessageBox::Question;
    case MsgBoxIcon::Exclamation: return QMessageBox::Warning;
    case MsgBoxIcon::Information: return QMessageBox::Information;
    case MsgBoxIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

QString WithDefaultExt(const QString& path, const QString& ext) {
  if (path.isEmpty() || ext.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + '.' + ext.toLower();
}

std::optional<QString> RunFileDialog(bool save, const FileDialogRequest& r, QWidget* parent) {
  if (script::Enabled()) {
    auto a = script::Take({save ? "save" : "open", r.title, r.fileName, 0, 0, r.filter});
    if (!a || a->kind != ScriptedAnswer::File) return std::nullopt;
    return save ? WithDefaultExt(a->path, r.defaultExt) : a->path;
  }
  QFileDialog dlg(parent, r.title, r.folder, r.filter);
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!r.defaultExt.isEmpty()) dlg.setDefaultSuffix(r.defaultExt.toLower());
  if (!r.fileName.isEmpty()) dlg.selectFile(r.fileName);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return dlg.selectedFiles().front();
}

}  // namespace

int MsgBox(const QString& text, MsgBoxButtons buttons, MsgBoxIcon icon, const QString& title, QWidget* parent) {
  const auto set = ButtonsOf(buttons);
  if (script::Enabled()) {
    auto a = script::Take({"message", title, text, static_cast<int>(icon), static_cast<int>(buttons), {}});
    if (!a || a->kind != ScriptedAnswer::Press) return CloseAnswer(buttons);
    return a->button;
  }
  QMessageBox box(QtIcon(icon), title, text, QMessageBox::NoButton, parent);
  for (const auto& [b, code] : set) box.addButton(b);
  box.setEscapeButton(set.size() == 1 ? set.front().first : QMessageBox::Cancel);
  const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
  for (const auto& [b, code] : set)
    if (b == pressed) return code;
  return CloseAnswer(buttons);
}

std::optional<QString> GetOpenFileName(const FileDialogRequest& request, QWidget* parent) {
  return RunFileDialog(false, request, parent);
}

std::optional<QString> GetSaveFileName(const FileDialogRequest& request, QWidget* parent) {
  return RunFileDialog(true, request, parent);
}

std::optional<uint32_t> ChooseColor(uint32_t initial, QWidget* parent) {
  if (script::Enabled()) {
    auto a = script::Take({"color", {}, QString::number(initial), 0, 0, {}});
    if (!a || a->kind != ScriptedAnswer::Color) return std::nullopt;
    return a->color & 0xFFFFFF;
  }
  const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
  const QColor c = QColorDialog::getColor(start, parent);
  if (!c.isValid()) return std::nullopt;
  return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

}  // namespace dialogs
