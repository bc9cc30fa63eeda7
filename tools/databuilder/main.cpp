// qm-databuilder SOURCE PROGRAM [--check]: builds the default data folder of the program
// folder PROGRAM from the sources in SOURCE (see data/README.md).
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "databuilder/builder.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--check") != 0)) {
    std::fprintf(stderr, "usage: qm-databuilder SOURCE-FOLDER PROGRAM-FOLDER [--check]\n");
    return 2;
  }
  // Recipes draw text, which needs a font database; no window is ever shown.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))  // the default Qt would pick, without its warning
    qputenv("XDG_RUNTIME_DIR", QByteArray("/tmp/runtime-") + QByteArray::number(getuid()));
  QGuiApplication app(argc, argv);
  databuilder::Options options;
  options.source = argv[1];
  options.program = argv[2];
  options.checkOnly = argc == 4;
  const databuilder::Result result = databuilder::Build(options);
  for (const std::string& note : result.notes) std::fprintf(stderr, "qm-databuilder: %s\n", note.c_str());
  if (!result.ok) {
    std::fprintf(stderr, "qm-databuilder: error: %s\n", result.error.c_str());
    return 1;
  }
  return 0;
}
