#include <QGuiApplication>
#include <cstdio>

#include "imgconv/imgconv.h"

namespace {
// Qt's own notices (a missing runtime folder and the like) would break the one-line error
// contract on stderr; only fatal messages pass.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) std::fprintf(stderr, "imgconv: %s\n", qPrintable(message));
}
}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(QuietMessages);
  // Fonts and image plug-ins need an application; no window is shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  const imgconv::Result result = imgconv::Run(args);
  if (result.exitCode != 0) std::fprintf(stderr, "%s\n", result.error.c_str());
  return result.exitCode;
}
