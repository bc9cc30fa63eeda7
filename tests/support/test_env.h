#pragma once
// Test environment shared by every test executable: each run gets its own program
// folder (QUILLMOOR_HOME) and config folder (XDG_CONFIG_HOME), removed at exit.
#include <filesystem>
#include <string>

namespace qmtest {

// Creates fresh temporary folders and points QUILLMOOR_HOME and XDG_CONFIG_HOME at them.
void PrepareEnvironment();

// The program folder of this test run.
std::filesystem::path ProgramFolder();

// A new empty folder below the run's temporary root, for one test.
std::filesystem::path MakeTempDir(const std::string& label);

// Folder of checked-in fixtures of the current test folder (QM_TEST_DATA), may not exist.
std::filesystem::path FixtureDir();

}  // namespace qmtest
