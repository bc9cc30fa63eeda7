/*
 * Builds the default data folder into a temporary directory on first use; later callers get the
 * same path and the same result, failure included.
 */
#include "built_folder.h"

#include "databuilder/builder.h"
#include "support/test_env.h"

namespace contenttest {

const std::filesystem::path& BuiltProgramFolder(std::string& error) {
  static const std::filesystem::path program = qmtest::MakeTempDir("built-data");
  static const std::string failure = [] {
    const databuilder::Result r = databuilder::Build({QM_DATA_SRC, program, false});
    return r.ok ? std::string() : r.error;
  }();
  error = failure;
  return program;
}

}  // namespace contenttest
