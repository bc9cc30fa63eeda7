#pragma once
// CRC-16/XMODEM and CRC-32 (ISO 3309, as zlib and PNG use it) over byte arrays, texts and
// files, in one call or piece by piece. One algorithm is selected at a time; each keeps
// its own register.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace codecs {

class clsCRC {
 public:
  clsCRC();

  // Results are the 32-bit Value; CRC-32 values above 0x7FFFFFFF come out negative.
  int32_t AddBytes(const std::vector<uint8_t>& ByteArray);
  int32_t AddBytes(const uint8_t* data, size_t size);
  // One byte per character: Latin-1 code points as they stand, others as '?'. The text is
  // UTF-8.
  int32_t AddString(const std::string& Text);
  int32_t CalculateBytes(const std::vector<uint8_t>& ByteArray);
  int32_t CalculateString(const std::string& Text);
  // No value for an empty file (registers untouched); a file that cannot be read throws
  // std::system_error, as the file error passes to the caller.
  std::optional<int32_t> CalculateFile(const std::string& Filename);

  // 0 selects CRC-16, any other value CRC-32; clears both registers.
  void SetAlgorithm(int32_t New_Value);
  // 0 for CRC-16, -1 for CRC-32.
  int32_t Algorithm() const { return crc32Selected_ ? -1 : 0; }

  int32_t Value() const;
  // Stores the number in the selected register as it stands (no complement).
  void SetValue(int32_t New_Value);
  void Clear();

 private:
  void Prepare16();
  void Prepare32();

  bool crc32Selected_ = true;
  uint32_t crc16_ = 0;
  uint32_t crc32_ = 0xFFFFFFFFu;
  std::array<uint32_t, 256> table16_{};
  std::array<uint32_t, 256> table32_{};
  bool prepared16_ = false;
  bool prepared32_ = false;
};

}  // namespace codecs
