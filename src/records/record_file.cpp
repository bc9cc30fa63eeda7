/*
 * Opens, reads and writes fixed-length record files through a C stream. Open sets the record
 * length and count that later calls check against, so it has to succeed first. Reads and writes
 * seek to their own record, so they may come in any order, and failures are returned as a Status
 * that names the file.
 */
#include "records/record_file.h"

#include <cmath>

namespace records {
namespace {
int16_t g_nextFileNum = 0;
}

Status OpenRecordFile::Open(const std::filesystem::path& path, int16_t recordLength, Mode mode) {
  // A descriptor can be reused: its former stream is released, and FileNum stays 0 if this open
  // fails.
  Close();
  Path = path;
  RecordLength = recordLength;
  RecordCount = 0;
  if (recordLength <= 0) return Status::Error("invalid record length for " + path.string());
  file_ = std::fopen(path.c_str(), mode == Mode::Read ? "rb" : "w+b");
  if (!file_) return Status::Error("cannot open " + path.string());
  if (std::fseek(file_, 0, SEEK_END) != 0) {
    Close();
    return Status::Error("cannot read " + path.string());
  }
  const long length = std::ftell(file_);
  // Rounded to the nearest whole number as the format counts; a partial last record then
  // fails on its read.
  const double count = std::nearbyint(static_cast<double>(length) / recordLength);
  if (length < 0 || count > kMaxRecords) {
    Close();
    return Status::Error(path.string() + " holds more records than the format can number");
  }
  // A file of 100 bytes with 34-byte records gives 2.94 and counts as 3; 110 bytes give 3.24, also
  // 3.
  RecordCount = static_cast<int16_t>(count);
  // Runs 1..32000 and then starts again at 1, so 0 keeps its meaning of no open file.
  g_nextFileNum = static_cast<int16_t>(g_nextFileNum % 32000 + 1);
  FileNum = g_nextFileNum;
  return {};
}

void OpenRecordFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  FileNum = 0;
}

std::string OpenRecordFile::Where(int recordNumber) const {
  return "record " + std::to_string(recordNumber) + " of " + Path.filename().string();
}

Status OpenRecordFile::CheckLength(size_t recordSize) const {
  if (static_cast<size_t>(RecordLength) != recordSize)
    return Status::Error(Path.filename().string() + " is not opened for this record kind");
  return {};
}

Status OpenRecordFile::ReadBytes(int recordNumber, std::span<uint8_t> out) const {
  if (!file_) return Status::Error("no open file for " + Where(recordNumber));
  if (recordNumber < 1 || recordNumber > RecordCount || out.size() != static_cast<size_t>(RecordLength))
    return Status::Error(Where(recordNumber) + " does not exist (the file holds " + std::to_string(RecordCount) + ")");
  // The largest product, 32766 x 32767, is about 1.07 billion and fits a 32-bit long.
  const long offset = static_cast<long>(recordNumber - 1) * RecordLength;
  if (std::fseek(file_, offset, SEEK_SET) != 0 || std::fread(out.data(), 1, out.size(), file_) != out.size())
    return Status::Error(Where(recordNumber) + " is cut short");
  return {};
}

Status OpenRecordFile::WriteBytes(int recordNumber, std::span<const uint8_t> bytes) {
  if (!file_) return Status::Error("no open file for " + Where(recordNumber));
  if (recordNumber < 1 || recordNumber > kMaxRecords)
    return Status::Error(Where(recordNumber) + ": record numbers run from 1 to 32767");
  if (bytes.size() != static_cast<size_t>(RecordLength)) return Status::Error(Where(recordNumber) + ": wrong record length");
  const long offset = static_cast<long>(recordNumber - 1) * RecordLength;
  // Flushing here reports a failed write to the caller; Close drops the result of fclose.
  if (std::fseek(file_, offset, SEEK_SET) != 0 || std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() ||
      std::fflush(file_) != 0)
    return Status::Error("cannot write " + Where(recordNumber));
  if (recordNumber > RecordCount) RecordCount = static_cast<int16_t>(recordNumber);
  return {};
}

}  // namespace records
