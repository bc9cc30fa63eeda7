/*
 * Makes one temporary root folder per process and hands out paths below it. PrepareEnvironment has
 * to run first: ProgramFolder and MakeTempDir join their paths onto the shared g_root it sets, and
 * it registers the exit handler that deletes that root.
 */
#include "support/test_env.h"

#include <atomic>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace qmtest {
namespace {
std::filesystem::path g_root;

void RemoveRoot() {
  std::error_code ec;
  if (!g_root.empty() && !std::getenv("QM_KEEP_TEST_FILES")) std::filesystem::remove_all(g_root, ec);
}
}  // namespace

void PrepareEnvironment() {
  if (!g_root.empty()) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "qmtest-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the string holds the real folder name by the
  // time g_root takes it.
  if (!mkdtemp(pattern.data())) std::abort();
  g_root = pattern;
  std::filesystem::create_directories(g_root / "home");
  std::filesystem::create_directories(g_root / "config");
  setenv("QUILLMOOR_HOME", (g_root / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (g_root / "config").c_str(), 1);
  std::atexit(RemoveRoot);
}

std::filesystem::path ProgramFolder() { return g_root / "home"; }

std::filesystem::path MakeTempDir(const std::string& label) {
  static std::atomic<int> counter{0};
  auto dir = g_root / "t" / (label + "-" + std::to_string(++counter));
  std::filesystem::create_directories(dir);
  return dir;
}

std::filesystem::path FixtureDir() {
  const char* d = std::getenv("QM_TEST_DATA");
  return d ? std::filesystem::path(d) : std::filesystem::path();
}

}  // namespace qmtest
