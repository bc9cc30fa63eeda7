// The drawing layer needs an open session, as the program opens one at start-up.
#include <gtest/gtest.h>

#include "platform/gdiplus/startup.h"

namespace {

class DrawingSession : public ::testing::Environment {
 public:
  void SetUp() override { gdiplus::GdiplusStartup(&token_); }
  void TearDown() override { gdiplus::GdiplusShutdown(token_); }

 private:
  gdiplus::Token token_ = 0;
};

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new DrawingSession);

}  // namespace
