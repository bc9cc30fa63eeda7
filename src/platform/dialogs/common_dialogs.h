#pragma once
// The system's own dialogs: the message box and the open, save and colour dialogs.
// Every one is answered from the script queue while a script is on (see script.h).
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

namespace dialogs {

// Button sets and icons of the system message box, with its answer codes.
enum class MsgBoxButtons { OK = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class MsgBoxIcon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum MsgBoxAnswer { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Shows the system message box modally and returns the answer code. Enter presses the
// button of `defaultAnswer` (an answer code of the set; 0 or one not in the set: the first
// button). Closing it gives the Cancel answer of its set (vbCancel, or vbOK for a lone OK
// button).
int MsgBox(const QString& text, MsgBoxButtons buttons, MsgBoxIcon icon, const QString& title,
           QWidget* parent = nullptr, int defaultAnswer = 0);

struct FileDialogRequest {
  QString title;
  QString fileName;    // proposed name (or path)
  QString filter;      // Qt filter text: "PNG (*.png);;JPG (*.jpg)"; the first type is selected
  QString defaultExt;  // save dialogs: for a name typed without an extension when the chosen type names no single one ("jpg")
  QString folder;      // start folder
};

// What a save dialog returns: the path, where a name typed without an extension has got the
// chosen type's extension (or defaultExt when that type names no single extension), and the
// chosen type's extension itself ("png"; empty for a type of several or of any).
struct SaveChoice {
  QString path;
  QString typeExtension;
};

// The single extension a type of a filter names: "PNG (*.png)" gives "png"; "All (*)" and
// "Templates (*.qmr *.idx)" give none.
QString TypeExtension(const QString& type);
// A name typed without an extension gets `typeExtension`, or `defaultExt` without one; a
// name with an extension stays as typed.
QString WithTypeExtension(const QString& path, const QString& typeExtension, const QString& defaultExt);

// The chosen path, or nullopt when the user cancelled.
std::optional<QString> GetOpenFileName(const FileDialogRequest& request, QWidget* parent = nullptr);
std::optional<SaveChoice> GetSaveFileName(const FileDialogRequest& request, QWidget* parent = nullptr);
// The chosen colour (&H00BBGGRR), or nullopt when cancelled.
std::optional<uint32_t> ChooseColor(uint32_t initial, QWidget* parent = nullptr);

}  // namespace dialogs
