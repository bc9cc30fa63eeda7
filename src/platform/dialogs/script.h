#pragma once
// Scripted answers for every modal dialog. While a script is on, no modal dialog blocks:
// each one takes the next queued answer (and records what it showed); with the queue
// empty it answers as if closed and counts the miss, so a test never hangs on a dialog it
// did not expect. Off (the normal run), dialogs wait for the user.
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace dialogs {

struct ScriptedAnswer {
  enum Kind {
    Press,   // press button `button` (own forms: the button's index; system box: the answer code)
    Close,   // close the dialog by its close box / Esc / cancel
    File,    // confirm a file dialog with `path` (save dialogs: of the type named `type`)
    Color,   // confirm the colour dialog with `color` (&H00BBGGRR)
    Act,     // run `act` on the live dialog (type text, send keys, click widgets); a
             // system message box is built for it and answers the button the act presses
  } kind = Close;
  int button = 0;
  QString path;
  uint32_t color = 0;
  std::function<void(QWidget*)> act;
  QString type;  // the type chosen in a save dialog's list ("PNG"); empty keeps the first
};

// One dialog that was shown while a script was on.
struct ShownDialog {
  QString kind;   // "message", "open", "save", "color", or the form's class name
  QString title;
  QString text;   // message text, or the file dialog's proposed name
  int icon = 0;   // message boxes: the icon asked for
  int buttons = 0;
  QString filter;
  int defaultAnswer = 0;  // message boxes: the answer code of the default button (0 the first)
};

namespace script {
void Enable(bool on);
bool Enabled();
void Push(ScriptedAnswer answer);
void PushPress(int button);
void PushClose();
void PushFile(const QString& path, const QString& type = {});
void PushColor(uint32_t color);
void PushAct(std::function<void(QWidget*)> act);
// The next answer, or nullopt when the queue is empty (then the miss is counted).
std::optional<ScriptedAnswer> Take(const ShownDialog& shown);
size_t Pending();
int Misses();
const std::vector<ShownDialog>& Shown();
// Empties the queue, the record and the miss count (the script stays on or off).
void Reset();
}  // namespace script

}  // namespace dialogs
