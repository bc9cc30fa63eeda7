#include <QGuiApplication>
#include <cstdio>

#include "imgconv/imgconv.h"

int main(int argc, char** argv) {
  // Fonts and image plug-ins need an application; no window is shown.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  const imgconv::Result result = imgconv::Run(args);
  if (result.exitCode != 0) std::fprintf(stderr, "%s\n", result.error.c_str());
  return result.exitCode;
}
