// quillmoor-dbreader: reads the program's picture databases on its behalf. It is a
// process of its own because the database library trusts the files it reads; whatever
// a damaged file does to it here, the window's process only sees a refused file.
#include <unistd.h>

#include <csignal>

#include "platform/dbreader/serve.h"

int main() {
  // A program that stops listening ends the reader through the failed write, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  return dbreader::Serve(STDIN_FILENO, STDOUT_FILENO);
}
