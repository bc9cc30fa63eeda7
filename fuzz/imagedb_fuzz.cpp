// The picture-database layer on hostile files.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/imagedb/image_database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("qm-fuzz-imagedb-" + std::to_string(getpid()) + ".mdb");
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  imagedb::ImageDatabase db;
  if (!db.Open(file)) return 0;
  std::vector<QString> names;
  db.ListImageNames(names);
  std::vector<uint8_t> bytes;
  if (!names.empty()) db.FetchImage(names.front(), bytes);
  std::vector<imagedb::ImageDatabase::Row> rows;
  db.ReadAll(rows);
  return 0;
}
