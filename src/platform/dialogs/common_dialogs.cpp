/*
 * Shows the message, open, save and colour dialogs, or answers them from the script queue without
 * waiting for a user. Each call first asks whether a script is on; if so it records what it would
 * show, takes one queued answer, and treats a missing answer or one of the wrong kind as a
 * cancelled dialog. Otherwise a Qt dialog runs modally and its result is translated to the
 * callers' codes, paths or colour layout. Scripted and real saves pass through the same extension
 * rules, so both yield the same file name.
 */
#include "platform/dialogs/common_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <memory>
#include <vector>

#include "platform/dialogs/script.h"

namespace dialogs {
namespace {

// The order matters: the first pair is the default button when the caller names none from the set.
// Box also uses the pairs to turn the pressed Qt button back into an answer code.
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
  // Reached only by a number cast to the enum that matches none of its values. It keeps the list
  // from being empty, which Box relies on when it takes the front.
  return {{B::Ok, vbOK}};
}

// The answer when no button was pressed. Sets without a Cancel button need one of their own codes:
// vbNo for YesNo, vbAbort for AbortRetryIgnore. The default branch serves the three sets that
// contain Cancel.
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

// The types of a Qt filter text, in order.
QStringList TypesOf(const QString& filter) { return filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts); }

// The type a scripted answer names ("PNG" or the whole "PNG (*.png)"); empty names the
// first. Nothing when the filter has no such type.
std::optional<QString> ScriptedType(const QString& filter, const QString& name) {
  const QStringList types = TypesOf(filter);
  // An empty filter gives an empty type rather than nullopt, so a scripted save without types
  // still goes through, with no type extension.
  if (name.isEmpty()) return types.isEmpty() ? QString() : types.front();
  for (const QString& t : types)
    if (t == name || t.section(QLatin1Char('('), 0, 0).trimmed() == name) return t;
  return std::nullopt;
}

// Returns nullopt for a cancelled dialog, and in a script also for an answer that is not a file.
std::optional<SaveChoice> RunSaveDialog(const FileDialogRequest& r, QWidget* parent) {
  if (script::Enabled()) {
    auto a = script::Take({"save", r.title, r.fileName, 0, 0, r.filter});
    if (!a || a->kind != ScriptedAnswer::File) return std::nullopt;
    const auto type = ScriptedType(r.filter, a->type);
    if (!type) return std::nullopt;  // a type the dialog does not offer cannot be chosen
    const QString ext = TypeExtension(*type);
    // A scripted path "/tmp/a" with the type "PNG (*.png)" comes back as "/tmp/a.png" with the
    // extension "png".
    return SaveChoice{WithTypeExtension(a->path, ext, r.defaultExt), ext};
  }
  QFileDialog dlg(parent, r.title, r.folder, r.filter);
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setFileMode(QFileDialog::AnyFile);
  // The suffix follows the chosen type, so the overwrite question asks about the file that
  // will really be written.
  auto follow = [&dlg, &r](const QString& type) {
    const QString ext = TypeExtension(type);
    dlg.setDefaultSuffix(!ext.isEmpty() ? ext : r.defaultExt.toLower());
  };
  const QStringList types = TypesOf(r.filter);
  if (!types.isEmpty()) dlg.selectNameFilter(types.front());
  // Called once by hand because the connection below reports only later changes of type; without
  // it the first type would have no suffix set.
  follow(dlg.selectedNameFilter());
  QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, follow);
  if (!r.fileName.isEmpty()) dlg.selectFile(r.fileName);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  const QString ext = TypeExtension(dlg.selectedNameFilter());
  // The type is read again after the dialog closes, since the user may have changed it. A path
  // that already got its suffix from the dialog passes through unchanged.
  return SaveChoice{WithTypeExtension(dlg.selectedFiles().front(), ext, r.defaultExt), ext};
}

// Unlike saving, opening never adds an extension: the path comes back as chosen or as scripted.
std::optional<QString> RunOpenDialog(const FileDialogRequest& r, QWidget* parent) {
  if (script::Enabled()) {
    auto a = script::Take({"open", r.title, r.fileName, 0, 0, r.filter});
    if (!a || a->kind != ScriptedAnswer::File) return std::nullopt;
    return a->path;
  }
  QFileDialog dlg(parent, r.title, r.folder, r.filter);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  if (!r.fileName.isEmpty()) dlg.selectFile(r.fileName);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return dlg.selectedFiles().front();
}

// The system message box with its buttons, the default one first in line for Enter.
struct Box {
  std::unique_ptr<QMessageBox> box;
  std::vector<std::pair<QMessageBox::StandardButton, int>> set;
  MsgBoxButtons buttons;

  Box(const QString& text, MsgBoxButtons b, MsgBoxIcon icon, const QString& title, QWidget* parent, int defaultAnswer)
      : box(std::make_unique<QMessageBox>(QtIcon(icon), title, text, QMessageBox::NoButton, parent)),
        set(ButtonsOf(b)),
        buttons(b) {
    for (const auto& [button, code] : set) box->addButton(button);
    // A set of one has no Cancel button, so its own button is named for Esc.
    box->setEscapeButton(set.size() == 1 ? set.front().first : QMessageBox::Cancel);
    // The first button stands unless a code matches. For YesNo, a default of 7 selects No, while 0
    // or 2 matches nothing and leaves Yes.
    QMessageBox::StandardButton initial = set.front().first;
    for (const auto& [button, code] : set)
      if (code == defaultAnswer) initial = button;
    box->setDefaultButton(initial);
  }
  // The answer of the button that was pressed, or the Cancel answer when none was.
  int Answer() const {
    // With no button clicked this is NoButton, which matches no pair, so the loop falls through to
    // the close answer.
    const auto pressed = box->standardButton(box->clickedButton());
    for (const auto& [button, code] : set)
      if (button == pressed) return code;
    return CloseAnswer(buttons);
  }
};

}  // namespace

// Gives an extension only when the type has exactly one pattern of the form "*.ext"; otherwise the
// result is empty and the caller's default extension applies.
QString TypeExtension(const QString& type) {
  // The last parentheses are taken, so a label may have its own: "Photo (RGB) (*.jpg)" still gives
  // "jpg".
  const qsizetype open = type.lastIndexOf(QLatin1Char('(')), close = type.lastIndexOf(QLatin1Char(')'));
  if (open < 0 || close < open) return QString();
  const QStringList patterns = type.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (patterns.size() != 1 || !patterns.front().startsWith(QLatin1String("*."))) return QString();
  const QString ext = patterns.front().mid(2);
  // A wildcard or a second dot means there is no single plain extension: "*.*" and "*.tar.gz" both
  // give none.
  for (const QChar c : ext)
    if (c == u'*' || c == u'?' || c == u'.' || c == u'[') return QString();
  return ext;
}

// With "png" as the type extension, "a" becomes "a.png" and "a.bmp" stays. With no type extension
// and the default "JPG", "a" becomes "a.jpg", as only the default is lowered. An empty path stays
// empty.
QString WithTypeExtension(const QString& path, const QString& typeExtension, const QString& defaultExt) {
  if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  const QString ext = !typeExtension.isEmpty() ? typeExtension : defaultExt.toLower();
  return ext.isEmpty() ? path : path + u'.' + ext;
}

// Has three routes: a scripted act on a live box, a scripted code returned directly, or the modal
// box. The first and last share Box, so they read the pressed button in the same way.
int MsgBox(const QString& text, MsgBoxButtons buttons, MsgBoxIcon icon, const QString& title, QWidget* parent,
           int defaultAnswer) {
  if (script::Enabled()) {
    auto a = script::Take(
        {"message", title, text, static_cast<int>(icon), static_cast<int>(buttons), {}, defaultAnswer});
    if (a && a->kind == ScriptedAnswer::Act) {
      // The real box, shown without a modal loop, for the act to press its keys on.
      Box b(text, buttons, icon, title, parent, defaultAnswer);
      b.box->show();
      // An empty function would throw when called, so it is skipped and the box then gives its
      // close answer.
      if (a->act) a->act(b.box.get());
      return b.Answer();
    }
    if (!a || a->kind != ScriptedAnswer::Press) return CloseAnswer(buttons);
    // The scripted code is returned as queued, without a check that the set has such a button.
    return a->button;
  }
  Box b(text, buttons, icon, title, parent, defaultAnswer);
  b.box->exec();
  return b.Answer();
}

std::optional<QString> GetOpenFileName(const FileDialogRequest& request, QWidget* parent) {
  return RunOpenDialog(request, parent);
}

std::optional<SaveChoice> GetSaveFileName(const FileDialogRequest& request, QWidget* parent) {
  return RunSaveDialog(request, parent);
}

std::optional<uint32_t> ChooseColor(uint32_t initial, QWidget* parent) {
  if (script::Enabled()) {
    // The starting colour is recorded as decimal text in the field that holds the message or file
    // name for other dialogs.
    auto a = script::Take({"color", {}, QString::number(initial), 0, 0, {}});
    if (!a || a->kind != ScriptedAnswer::Color) return std::nullopt;
    // Drops the top byte, so a scripted colour has the same 24-bit range as a picked one.
    return a->color & 0xFFFFFF;
  }
  // Red sits in the lowest byte: 0x00FF8000 is blue 255, green 128, red 0. The return below packs
  // the channels in the same order.
  const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
  const QColor c = QColorDialog::getColor(start, parent);
  // Qt reports a cancelled colour dialog as an invalid colour.
  if (!c.isValid()) return std::nullopt;
  return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

}  // namespace dialogs
