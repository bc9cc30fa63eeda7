#pragma once
// Runs a piece of work in a child process and takes back the bytes it produced. A child
// that crashes, runs past the time limit or says too much yields an error, so a damaged
// file can stop the read but not the program.
#include <functional>
#include <string>

namespace imagedb::detail {

// work fills `out` and returns true, or sets `error` and returns false. The child never
// returns to the caller's code: it ends with _exit.
bool RunIsolated(const std::function<bool(std::string& out, std::string& error)>& work, std::string& out,
                 std::string& error, int timeoutMs = 20000);

}  // namespace imagedb::detail
