// Shared main of the tests that need Qt: a QApplication on the offscreen platform with
// one fixed 1920 x 1080 screen at 96 dpi, so layouts and pixels do not depend on the host.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

#include "support/test_env.h"

int main(int argc, char** argv) {
  qmtest::PrepareEnvironment();
  const auto screenFile = qmtest::MakeTempDir("screen") / "screen.json";
  {
    std::ofstream out(screenFile);
    out << R"({ "screens": [ { "name": "s0", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
           R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })";
  }
  const std::string platform = "offscreen:configfile=" + screenFile.string();
  setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
  setenv("QT_QPA_FONTDIR", "/usr/share/fonts/truetype", 0);
  int status = 0;
  {
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    status = RUN_ALL_TESTS();
  }
  // Qt's worker threads end with the application. The leak checker of the sanitized build
  // runs at exit and crashes when it meets a thread still on its way out (seen on a busy
  // machine), so this thread waits, a few seconds at most, until it is the only one.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  auto threads = [] {
    std::error_code ec;
    size_t n = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
  };
  while (threads() > 1 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return status;
}
