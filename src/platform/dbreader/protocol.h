#pragma once
// The conversation between the program and its database reader (quillmoor-dbreader): one
// request on the reader's standard input, then one answer on its standard output. Both
// are built of length-prefixed pieces, and each side checks every length against what is
// left before it takes a byte, so neither trusts the other to stop where it should.
// Plain C++: the reader links no Qt.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace dbreader {

// The reader's file name; it lies beside the executable that starts it.
inline constexpr const char* kProgramName = "quillmoor-dbreader";

enum class Op : uint32_t {
  Names = 1,     // the "ImageName" of every row
  Rows = 2,      // every row: its name, then its picture or why it cannot be read
  Pictures = 3,  // the pictures of the rows asked for (0-based, ascending), in that order
};

struct Request {
  Op op = Op::Names;
  std::string path;            // the database file
  std::vector<uint32_t> rows;  // Op::Pictures only
};

// Answer pieces: a tag byte, a 32-bit little-endian length, the payload.
enum class Tag : uint8_t {
  Name = 'N',      // a row's name, UTF-8
  Picture = 'P',   // a row's picture bytes
  RowError = 'E',  // why a row's picture cannot be read
  Failed = 'F',    // why the whole request failed; the last piece
  Done = 'D',      // the answer is complete; the last piece, empty
};

// Far above any picture the program stores (the engine refuses larger ones) and any name.
inline constexpr uint32_t kMaxPiece = (64u << 20) + 4096;
// A request names one file and at most one row per record number.
inline constexpr size_t kMaxRequest = 4096 + 4 * 65536;

namespace detail {
inline void PutU32(std::string& out, uint32_t v) {
  const char b[4] = {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
  out.append(b, 4);
}
inline bool TakeU32(std::string_view& in, uint32_t& v) {
  if (in.size() < 4) return false;
  const auto* b = reinterpret_cast<const unsigned char*>(in.data());
  v = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
  in.remove_prefix(4);
  return true;
}
inline constexpr char kMagic[4] = {'Q', 'M', 'D', '1'};
}  // namespace detail

inline std::string EncodeRequest(const Request& r) {
  std::string out(detail::kMagic, 4);
  detail::PutU32(out, static_cast<uint32_t>(r.op));
  detail::PutU32(out, static_cast<uint32_t>(r.path.size()));
  out += r.path;
  detail::PutU32(out, static_cast<uint32_t>(r.rows.size()));
  for (uint32_t row : r.rows) detail::PutU32(out, row);
  return out;
}

// False for anything but a whole, well-formed request with ascending rows.
inline bool DecodeRequest(std::string_view in, Request& r) {
  if (in.size() > kMaxRequest || in.substr(0, 4) != std::string_view(detail::kMagic, 4)) return false;
  in.remove_prefix(4);
  uint32_t op = 0, pathSize = 0, count = 0;
  if (!detail::TakeU32(in, op) || op < 1 || op > 3 || !detail::TakeU32(in, pathSize) || pathSize == 0 ||
      pathSize > in.size())
    return false;
  r.op = static_cast<Op>(op);
  r.path.assign(in.data(), pathSize);
  in.remove_prefix(pathSize);
  if (!detail::TakeU32(in, count) || count > in.size() / 4) return false;
  r.rows.clear();
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t row = 0;
    detail::TakeU32(in, row);
    if (!r.rows.empty() && row <= r.rows.back()) return false;
    r.rows.push_back(row);
  }
  return in.empty() && r.path.find('\0') == std::string::npos;
}

inline void PutPiece(std::string& out, Tag tag, std::string_view payload) {
  out.push_back(static_cast<char>(tag));
  detail::PutU32(out, static_cast<uint32_t>(payload.size()));
  out.append(payload.data(), payload.size());
}

// Walks the pieces of an answer. Next() is false at the end of the bytes, and for a piece
// whose length runs past them or past kMaxPiece (then Damaged() is true).
class AnswerPieces {
 public:
  explicit AnswerPieces(std::string_view bytes) : rest_(bytes) {}
  bool Next(Tag& tag, std::string_view& payload) {
    if (rest_.empty() || damaged_) return false;
    std::string_view in = rest_.substr(1);
    uint32_t size = 0;
    if (!detail::TakeU32(in, size) || size > kMaxPiece || size > in.size()) {
      damaged_ = true;
      return false;
    }
    tag = static_cast<Tag>(rest_[0]);
    payload = in.substr(0, size);
    rest_ = in.substr(size);
    return true;
  }
  bool Damaged() const { return damaged_; }
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
  bool damaged_ = false;
};

}  // namespace dbreader
