#pragma once
// Builds the default data folder of a program folder from the sources of data/ (their
// formats are described in data/README.md). Everything is built in a staging folder and
// moved into place only when every source was read without error, so a failed run
// leaves the previous data folder as it was.
#include <filesystem>
#include <string>
#include <vector>

namespace databuilder {

struct Options {
  std::filesystem::path source;   // the data/ folder
  std::filesystem::path program;  // the program folder to fill
  bool checkOnly = false;         // read and validate, write nothing
};

struct Result {
  bool ok = false;
  std::string error;               // the first error: file, place and reason
  std::vector<std::string> notes;  // things worth knowing that are not errors
};

// Needs a QGuiApplication (recipes draw text).
Result Build(const Options& options);

}  // namespace databuilder
