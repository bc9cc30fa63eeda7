/*
 * Computes one of two table-driven CRCs over bytes, text or a file. SetAlgorithm selects the
 * register and builds its table on first use. The Add methods advance the selected register and
 * return Value, while the Calculate methods clear it first.
 */
#include "codecs/crc.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace codecs {

// The selection flag starts out as CRC-32 but its table is still zero, so AddBytes depends on this
// call.
clsCRC::clsCRC() { SetAlgorithm(1); }

void clsCRC::Prepare16() {
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t v = i << 8;
    // High bit first: for i = 1, seven shifts turn 0x100 into 0x8000, and the eighth gives
    // 0x11021, masked to 0x1021.
    for (int k = 0; k < 8; ++k) v = (v & 0x8000u) ? ((v << 1) ^ 0x1021u) : (v << 1);
    table16_[i] = v & 0xFFFFu;
  }
  prepared16_ = true;
}

void clsCRC::Prepare32() {
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t v = i;
    // Low bit first: for i = 128, seven shifts leave 1, and the eighth gives 0xEDB88320.
    for (int k = 0; k < 8; ++k) v = (v & 1u) ? ((v >> 1) ^ 0xEDB88320u) : (v >> 1);
    table32_[i] = v;
  }
  prepared32_ = true;
}

void clsCRC::SetAlgorithm(int32_t New_Value) {
  crc32Selected_ = New_Value != 0;
  if (crc32Selected_ && !prepared32_) Prepare32();
  if (!crc32Selected_ && !prepared16_) Prepare16();
  Clear();
}

void clsCRC::Clear() {
  crc16_ = 0;
  crc32_ = 0xFFFFFFFFu;
}

int32_t clsCRC::Value() const {
  return crc32Selected_ ? static_cast<int32_t>(~crc32_) : static_cast<int32_t>(crc16_ & 0xFFFFu);
}

void clsCRC::SetValue(int32_t New_Value) {
  // Value complements this register, so storing 0 reads back as -1.
  if (crc32Selected_) crc32_ = static_cast<uint32_t>(New_Value);
  else crc16_ = static_cast<uint32_t>(New_Value);
}

int32_t clsCRC::AddBytes(const uint8_t* data, size_t size) {
  if (crc32Selected_) {
    uint32_t r = crc32_;
    for (size_t i = 0; i < size; ++i) r = (r >> 8) ^ table32_[(r ^ data[i]) & 0xFFu];
    crc32_ = r;
  } else {
    uint32_t r = crc16_ & 0xFFFFu;
    for (size_t i = 0; i < size; ++i) r = (table16_[((r >> 8) ^ data[i]) & 0xFFu] ^ (r << 8)) & 0xFFFFu;
    crc16_ = r;
  }
  return Value();
}

int32_t clsCRC::AddBytes(const std::vector<uint8_t>& ByteArray) { return AddBytes(ByteArray.data(), ByteArray.size()); }

int32_t clsCRC::AddString(const std::string& Text) {
  std::vector<uint8_t> bytes;
  bytes.reserve(Text.size());
  for (size_t i = 0; i < Text.size();) {
    const uint8_t c = static_cast<uint8_t>(Text[i]);
    uint32_t code = c;
    size_t len = 1;
    if (c >= 0xC0 && c < 0xE0 && i + 1 < Text.size()) {
      // Example: C3 A9 gives (3 << 6) | 0x29 = 0xE9. A lead byte that ends the text is kept as it
      // stands.
      code = ((c & 0x1Fu) << 6) | (static_cast<uint8_t>(Text[i + 1]) & 0x3Fu);
      len = 2;
    } else if (c >= 0xE0 && c < 0xF0) {
      // The exact code point is not needed: 0x100 is simply above Latin-1 and becomes '?'.
      code = 0x100, len = 3;
    } else if (c >= 0xF0) {
      code = 0x100, len = 4;
    }
    bytes.push_back(code <= 0xFF ? static_cast<uint8_t>(code) : static_cast<uint8_t>('?'));
    i += len;
  }
  return AddBytes(bytes);
}

int32_t clsCRC::CalculateBytes(const std::vector<uint8_t>& ByteArray) {
  Clear();
  return AddBytes(ByteArray);
}

int32_t clsCRC::CalculateString(const std::string& Text) {
  Clear();
  return AddString(Text);
}

std::optional<int32_t> clsCRC::CalculateFile(const std::string& Filename) {
  std::ifstream in(Filename, std::ios::binary);
  // Error code 0 would mean success, so ENOENT is used when errno is 0.
  if (!in) throw std::system_error(errno ? errno : ENOENT, std::generic_category(), Filename);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::system_error(EIO, std::generic_category(), Filename);
  if (bytes.empty()) return std::nullopt;
  return CalculateBytes(bytes);
}

}  // namespace codecs
