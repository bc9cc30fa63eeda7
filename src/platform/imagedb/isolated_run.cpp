/*
 * Forks a child that runs the work and sends one status byte, then the result or the message,
 * through a pipe. The parent collects until end of file, the deadline or the size cap, then reaps
 * the child and accepts the bytes only if it exited with code 0 and sent at least the status byte.
 */
#include "platform/imagedb/isolated_run.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

namespace imagedb::detail {
namespace {

constexpr size_t kMaxOutput = size_t{1} << 30;

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // A pipe may take only part of the data, so the loop carries on from the first unsent byte.
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n, size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool RunIsolated(const std::function<bool(std::string&, std::string&)>& work, std::string& out, std::string& error,
                 int timeoutMs) {
  out.clear();
  int fds[2];
  if (pipe(fds) != 0) {
    error = "cannot start the database reader";
    return false;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]), close(fds[1]);
    error = "cannot start the database reader";
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    std::string result, message;
    const bool ok = work(result, message);
    const std::string& payload = ok ? result : message;
    const char status = ok ? 0 : 1;
    const bool sent = WriteAll(fds[1], &status, 1) && WriteAll(fds[1], payload.data(), payload.size());
    // Skips the destructors and exit handlers inherited from the parent. Code 3 makes the parent
    // reject an answer that was cut short.
    _exit(sent ? 0 : 3);
  }
  // While the parent held this write end, the read below would never see end of file and even a
  // finished child would run into the timeout.
  close(fds[1]);
  std::string received;
  bool timedOut = false, tooLong = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  char buffer[65536];
  for (;;) {
    // Worked out afresh each round, so a child sending little by little cannot stretch the
    // deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    const int r = poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      timedOut = r == 0;
      break;
    }
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    received.append(buffer, static_cast<size_t>(n));
    if (received.size() > kMaxOutput) {
      tooLong = true;
      break;
    }
  }
  close(fds[0]);
  // Must come before waitpid, which would otherwise wait for as long as a stuck child keeps
  // running.
  if (timedOut || tooLong) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (timedOut || tooLong || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || received.empty()) {
    error = timedOut ? "the database could not be read in time (it may be damaged)" : "the database is damaged";
    return false;
  }
  if (received[0] != 0) {
    error = received.substr(1);
    return false;
  }
  out = received.substr(1);
  return true;
}

}  // namespace imagedb::detail
