#pragma once
// Writes a Jet 4 database holding one table "tbl_Images" (ImageName Text(255), ImageFile
// long binary) with the given rows in the given order. The file carries the catalog and
// page structures a Jet 4 reader needs and nothing else: no indexes, no properties, no
// free pages. Output depends only on the rows, byte for byte.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace jet {

struct ImageRow {
  std::u16string name;         // at most 255 UTF-16 units
  std::vector<uint8_t> bytes;  // any length up to 256 MB
};

// The whole file; false with a message when a row cannot be stored.
bool BuildImageDatabase(const std::vector<ImageRow>& rows, std::vector<uint8_t>& file, std::string& error);
bool WriteImageDatabase(const std::filesystem::path& path, const std::vector<ImageRow>& rows, std::string& error);

}  // namespace jet
