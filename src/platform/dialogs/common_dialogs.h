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

// Shows the system message box modally and returns the answer code. Closing it gives the
// Cancel answer of its set (vbCancel, or vbOK for a lone OK button).
int MsgBox(const QString& text, MsgBoxButtons buttons, MsgBoxIcon icon, const QString& title,
           QWidget* parent = nullptr);

struct FileDialogRequest {
  QString title;
  QString fileName;    // proposed name (or path)
  QString filter;      // Qt filter text: "PNG (*.png);;JPG (*.jpg)"
  QString defaultExt;  // appended when the chosen name has no extension ("jpg")
  QString folder;      // start folder
};

// The chosen path, or nullopt when the user cancelled.
std::optional<QString> GetOpenFileName(const FileDialogRequest& request, QWidget* parent = nullptr);
std::optional<QString> GetSaveFileName(const FileDialogRequest& request, QWidget* parent = nullptr);
// The chosen colour (&H00BBGGRR), or nullopt when cancelled.
std::optional<uint32_t> ChooseColor(uint32_t initial, QWidget* parent = nullptr);

}  // namespace dialogs
