// Shared main of the tests that need Qt: a QApplication on the offscreen platform with
// one fixed 1920 x 1080 screen at 96 dpi, so layouts and pixels do not depend on the host.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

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
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
