#pragma once
// The table reader on libmdb. libmdb trusts the file it reads and can crash or loop on
// a damaged one, so it runs only inside the reader program, never in the window's process.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dbreader {

class MdbEngine {
 public:
  MdbEngine();
  ~MdbEngine();
  bool Open(const std::filesystem::path& path, std::string& error);
  // Calls visit(name) for each row in table order until it returns false; names are UTF-8.
  void Scan(const std::function<bool(const std::string& name)>& visit);
  // The picture of the row Scan is visiting; false when the stored bytes do not add up
  // to the length the field declares.
  bool ReadPicture(std::vector<uint8_t>& bytes, std::string& error);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace dbreader
