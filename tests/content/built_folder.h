#pragma once
// The default data folder built once per test run from the repository's data/.
#include <filesystem>
#include <string>

namespace contenttest {

// The program folder holding the built data; empty `error` when the build succeeded.
const std::filesystem::path& BuiltProgramFolder(std::string& error);

}  // namespace contenttest
