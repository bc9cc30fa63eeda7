#pragma once
// A form: a top-level window with the life cycle the program's windows rely on.
//  - Initialize: the constructor of the derived class (the form object is created).
//  - Load: runs once before the form is first shown or shown modally (Load()).
//  - Resize: every change of size or window state.
//  - Unload(cancel): closing by code or by the close box; setting cancel keeps it open.
// ShowModal() returns once the form is unloaded. While the dialog script is on, a modal
// form takes its answers from the script instead of waiting (see dialogs/script.h).
#include <QWidget>

namespace toolkit {

class Form : public QWidget {
  Q_OBJECT
 public:
  explicit Form(QWidget* parent = nullptr);

  // Runs Form_Load once; false when the form unloaded itself during Load.
  bool Load();
  bool IsLoaded() const { return loaded_; }
  // Load, then show modelessly.
  void Show();
  // Load, then show modally; returns after the form is unloaded.
  void ShowModal();
  // Asks Form_Unload; unless cancelled hides the form and marks it unloaded. True when
  // the form is unloaded afterwards.
  bool Unload();

  // Presses the form's button `index` as a scripted answer would. Forms whose buttons
  // answer a modal question override it; the default does nothing.
  virtual void PressButton(int index);

 signals:
  void Unloaded();

 protected:
  virtual void Form_Load() {}
  virtual void Form_Resize() {}
  virtual void Form_Unload(bool& cancel) { (void)cancel; }

  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Enter presses the form's default button, unless another command button has the focus.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool loaded_ = false;
  bool inLoad_ = false;
  bool unloadedInLoad_ = false;
  bool modal_ = false;
};

}  // namespace toolkit
