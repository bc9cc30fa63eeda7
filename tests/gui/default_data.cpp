/*
 * Builds the default data into one temporary folder on first use, then copies all or part of it
 * over each test's own folder, so tests can alter their copy freely.
 */
#include "gui/default_data.h"

#include <gtest/gtest.h>

#include "databuilder/builder.h"
#include "support/test_env.h"

namespace qmtest {

const std::filesystem::path& DefaultDataFolder() {
  // The initialiser runs once per process, so a failed build is reported only in the first test
  // that asks; later callers get the same path.
  static const std::filesystem::path folder = [] {
    const std::filesystem::path out = MakeTempDir("default-data");
    const auto result = databuilder::Build({QM_DATA_SRC, out, false});
    EXPECT_TRUE(result.ok) << result.error;
    return out;
  }();
  return folder;
}

void CopyDefaultData(const std::filesystem::path& home, const std::filesystem::path& entry) {
  const auto& from = DefaultDataFolder();
  std::error_code ec;
  if (entry.empty()) {
    std::filesystem::copy(from, home, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, ec);
  } else {
    // The copy does not create missing parents: for an entry "ShapeData/LangPics.mdb",
    // home/ShapeData must exist first.
    std::filesystem::create_directories((home / entry).parent_path(), ec);
    std::filesystem::copy(from / entry, home / entry,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, ec);
  }
  EXPECT_FALSE(ec) << ec.message();
}

}  // namespace qmtest
