#include "shell/run.h"

#include <QApplication>
#include <QMainWindow>

namespace shell {

int RunQuillmoor(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quillmoor");
  QMainWindow window;
  window.setWindowTitle("Quillmoor");
  window.showMaximized();
  return app.exec();
}

}  // namespace shell
