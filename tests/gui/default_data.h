#pragma once
// The default data folder, built once per test run from the repository's data/ sources
// by the data builder, and copied into a test's program folder on demand.
#include <filesystem>

namespace qmtest {

// The built program folder (ShapeData, TemplateData, PNG files, Resources).
const std::filesystem::path& DefaultDataFolder();
// Copies the built data folder (or one entry of it) into `home`.
void CopyDefaultData(const std::filesystem::path& home, const std::filesystem::path& entry = {});

}  // namespace qmtest
