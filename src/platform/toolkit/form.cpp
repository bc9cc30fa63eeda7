#include "platform/toolkit/form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>

#include "platform/dialogs/script.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/design_font.h"

namespace toolkit {

// A form's controls take its font unless they are given one of their own.
Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) { setFont(DesignFont()); }

bool Form::Load() {
  if (loaded_) return true;
  loaded_ = true;
  inLoad_ = true;
  unloadedInLoad_ = false;
  Form_Load();
  inLoad_ = false;
  return loaded_ && !unloadedInLoad_;
}

void Form::Show() {
  if (Load()) show();
}

void Form::PressButton(int) {}

void Form::ShowModal() {
  if (!Load()) return;
  QPointer<Form> self(this);
  if (dialogs::script::Enabled()) {
    // Answer from the script until the form is unloaded; an empty queue closes it.
    while (self && loaded_) {
      auto answer = dialogs::script::Take({metaObject()->className(), windowTitle(), {}, 0, 0, {}});
      if (!answer || answer->kind == dialogs::ScriptedAnswer::Close) {
        close();
        if (self && loaded_ && !answer) break;  // a form that refuses to close: give up
        continue;
      }
      switch (answer->kind) {
        case dialogs::ScriptedAnswer::Press: PressButton(answer->button); break;
        case dialogs::ScriptedAnswer::Act:
          if (answer->act) answer->act(this);
          break;
        default: close(); break;
      }
    }
    return;
  }
  modal_ = true;
  setWindowModality(Qt::ApplicationModal);
  show();
  QEventLoop loop;
  connect(this, &Form::Unloaded, &loop, &QEventLoop::quit);
  if (loaded_) loop.exec();
  if (self) {
    modal_ = false;
    setWindowModality(Qt::NonModal);
  }
}

bool Form::Unload() {
  if (!loaded_) return true;
  bool cancel = false;
  Form_Unload(cancel);
  if (cancel) return false;
  loaded_ = false;
  if (inLoad_) unloadedInLoad_ = true;
  hide();
  emit Unloaded();
  return true;
}

void Form::closeEvent(QCloseEvent* event) {
  if (Unload()) event->accept();
  else event->ignore();
}

void Form::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Form_Resize();
}

void Form::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return QWidget::keyPressEvent(event);
  // Qt leaves default buttons to QDialog; a form is a plain window, so it presses its
  // default button itself. Not while another command button has the focus: a closing panel
  // leaves the focus on the next button, which may be one that throws work away (the
  // retouch dialog's Reset image); Space still presses a focused button.
  if (auto* focused = qobject_cast<CommandButton*>(focusWidget()); focused && !focused->isDefault())
    return QWidget::keyPressEvent(event);
  for (CommandButton* b : findChildren<CommandButton*>())
    if (b->isDefault() && b->window() == this && b->isVisible() && b->isEnabled()) return b->Press();
  QWidget::keyPressEvent(event);
}

void Form::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) Form_Resize();
}

}  // namespace toolkit
