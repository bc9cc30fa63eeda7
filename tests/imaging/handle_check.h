#pragma once
// A fixture that fails a test which leaves GDI handles behind.
#include <gtest/gtest.h>

#include "platform/gdi/handles.h"

namespace qmtest {

class HandleCheckedTest : public ::testing::Test {
 protected:
  void SetUp() override { handlesAtStart_ = gdi::LiveHandles(); }
  void TearDown() override { EXPECT_EQ(gdi::LiveHandles(), handlesAtStart_) << "GDI handles leaked"; }

 private:
  int handlesAtStart_ = 0;
};

}  // namespace qmtest
