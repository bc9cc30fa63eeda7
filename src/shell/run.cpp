#include "shell/run.h"

#include <QApplication>

#include "platform/files/files.h"
#include "shell/frm_qmr_main.h"
#include "shell/instance_lock.h"
#include "shell/manifest.h"

namespace shell {

int RunQuillmoor(int argc, char** argv) {
  // One copy per program folder, from the process's first instruction: a second copy ends
  // here, before the manifest step and before anything could show or touch a file, even
  // while the first copy is still held by its first-start message.
  const InstanceLock lock(files::AppPath());
  if (!lock.Acquired()) return 0;
  QApplication app(argc, argv);
  QApplication::setApplicationName(kAppName);
  QApplication::setQuitOnLastWindowClosed(true);
  frmQMRMain window;  // Initialize
  if (!window.Load()) return 0;  // no drawing layer: closed at once
  window.showMaximized();
  return app.exec();
}

}  // namespace shell
