#pragma once
// One open record file: fixed-length records addressed by number from 1, at offset
// (number - 1) x length. Every read is checked against the file's record count and
// must return the whole record; writers refuse record numbers the 16-bit format cannot
// address.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "records/record_codec.h"
#include "records/status.h"

namespace records {

class OpenRecordFile {
 public:
  enum class Mode { Read, Create };  // Create starts an empty file (replacing one)

  OpenRecordFile() = default;
  OpenRecordFile(const OpenRecordFile&) = delete;
  OpenRecordFile& operator=(const OpenRecordFile&) = delete;
  ~OpenRecordFile() { Close(); }

  // The descriptor's fields.
  int16_t FileNum = 0;  // 0 while no file is open
  int16_t RecordLength = 0;
  std::filesystem::path Path;
  int16_t RecordCount = 0;

  Status Open(const std::filesystem::path& path, int16_t recordLength, Mode mode);
  void Close();  // closing a descriptor without a file does nothing
  bool IsOpen() const { return file_ != nullptr; }

  Status ReadBytes(int recordNumber, std::span<uint8_t> out) const;
  Status WriteBytes(int recordNumber, std::span<const uint8_t> bytes);

  template <class R> Status Read(int recordNumber, R& record) const {
    std::vector<uint8_t> bytes(R::kStoredSize);
    if (Status s = CheckLength(R::kStoredSize); !s) return s;
    if (Status s = ReadBytes(recordNumber, bytes); !s) return s;
    Decode(std::span<const uint8_t, R::kStoredSize>(bytes.data(), R::kStoredSize), record);
    return {};
  }
  template <class R> Status Write(int recordNumber, const R& record) {
    if (Status s = CheckLength(R::kStoredSize); !s) return s;
    return WriteBytes(recordNumber, Encode(record));
  }

 private:
  Status CheckLength(size_t recordSize) const;
  std::string Where(int recordNumber) const;
  std::FILE* file_ = nullptr;
};

}  // namespace records
