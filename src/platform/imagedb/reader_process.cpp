#include "platform/imagedb/reader_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>

#include "platform/files/files.h"

extern char** environ;

namespace imagedb::detail {
namespace {

struct Fd {
  int fd = -1;
  ~Fd() { Close(); }
  void Close() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

// Writes the request with SIGPIPE held back, so a reader that died before reading it
// cannot end the program; a signal raised meanwhile is taken off again.
bool WriteRequest(int fd, const std::string& bytes) {
  sigset_t pipeSet, old;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  const char* data = bytes.data();
  size_t size = bytes.size();
  bool ok = true;
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    data += n, size -= static_cast<size_t>(n);
  }
  if (!ok) {
    const timespec none{0, 0};
    sigtimedwait(&pipeSet, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return ok;
}

// The child's standard streams: the request pipe, the answer pipe, and this process's
// error stream (where the library's complaints and a sanitizer's report belong). Every
// other descriptor of this process stays behind.
bool Spawn(const std::string& program, int in, int out, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  // The reader starts with default signal handling, whatever this process set.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  const int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0;
}

}  // namespace

std::string ReaderProgram() { return files::ExeFolder().toStdString() + "/" + dbreader::kProgramName; }

bool RunReader(const dbreader::Request& request, std::string& answer, std::string& error, int timeoutMs) {
  answer.clear();
  const std::string program = ReaderProgram();
  if (access(program.c_str(), X_OK) != 0) {
    error = "the database reader " + program + " is missing";
    return false;
  }
  int toReader[2], fromReader[2];
  if (pipe2(toReader, O_CLOEXEC) != 0) {
    error = "cannot start the database reader";
    return false;
  }
  Fd requestIn{toReader[0]}, requestOut{toReader[1]};
  if (pipe2(fromReader, O_CLOEXEC) != 0) {
    error = "cannot start the database reader";
    return false;
  }
  Fd answerIn{fromReader[0]}, answerOut{fromReader[1]};
  pid_t pid = -1;
  if (!Spawn(program, requestIn.fd, answerOut.fd, pid)) {
    error = "cannot start the database reader " + program;
    return false;
  }
  requestIn.Close();
  answerOut.Close();
  // A request is a few hundred bytes: it fits the pipe, so this never waits on the reader.
  const bool asked = WriteRequest(requestOut.fd, dbreader::EncodeRequest(request));
  requestOut.Close();

  bool timedOut = false, tooLong = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  char buffer[65536];
  while (asked) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{answerIn.fd, POLLIN, 0};
    const int r = poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      timedOut = r == 0;
      break;
    }
    const ssize_t n = read(answerIn.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (answer.size() + static_cast<size_t>(n) > kMaxAnswer) {
      tooLong = true;
      break;
    }
    answer.append(buffer, static_cast<size_t>(n));
  }
  answerIn.Close();
  // A reader that is done has closed its output; one that is not is ended here.
  if (timedOut || tooLong || !asked) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (timedOut) error = "the database could not be read in time (it may be damaged)";
  else if (tooLong) error = "the database reader answered more than the program takes";
  else if (!asked || !WIFEXITED(status) || WEXITSTATUS(status) != 0) error = "the database is damaged";
  else return true;
  answer.clear();
  return false;
}

}  // namespace imagedb::detail
