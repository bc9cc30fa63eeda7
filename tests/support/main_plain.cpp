/*
 * Prepares the test environment first, then runs the registered tests.
 */
#include <gtest/gtest.h>

#include "support/test_env.h"

int main(int argc, char** argv) {
  qmtest::PrepareEnvironment();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
