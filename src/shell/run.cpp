#include "shell/run.h"

#include <QApplication>

#include "shell/frm_qmr_main.h"
#include "shell/manifest.h"

namespace shell {

int RunQuillmoor(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(kAppName);
  QApplication::setQuitOnLastWindowClosed(true);
  frmQMRMain window;  // Initialize
  if (!window.Load()) return 0;  // a second copy, or no drawing layer: closed at once
  window.showMaximized();
  return app.exec();
}

}  // namespace shell
