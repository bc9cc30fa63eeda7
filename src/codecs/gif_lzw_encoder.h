#pragma once
// GIF's variable-width LZW coder: palette indices in, length-prefixed sub-blocks out. The
// codes are those of the classic 5003-slot open hash with its secondary probe (a slot
// holding the string of index 0 after code 0 ends a probe early, so that string can be
// coded twice), not those of an ideal dictionary.
//
// That hash finds every string it holds unless the string of index 0 after code 0 sits
// elsewhere than in slot 0: no other probe reaches slot 0 after its first step, so only
// there does the early end never come into play. Slot 0 goes to the first string whose
// prefix is its index times 16. The fast coder keeps its strings in a table of its own,
// larger and with probes that rarely go on, for as long as that holds; from the moment the
// string of index 0 after code 0 would go elsewhere up to the next clear code it rebuilds
// the classic hash from the strings added since the last clear and walks that.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace codecs {

class GifLzwEncoder {
 public:
  // bits: the minimum code size (2..8). Writes the clear code. fast false: the plain
  // coder, one hash slot array and one code array, one byte into the sub-block buffer at a
  // time; kept as the reference of the fast one.
  // expected: the number of coded bytes to make room for at once.
  GifLzwEncoder(int32_t bits, bool fast = true, size_t expected = 0);

  // The next pixels' indices, in picture order (rows from the top, each from the left).
  void AddIndices(const uint8_t* indices, int32_t count);
  // Writes the last prefix, the end code and the rest of the bits, and appends the data
  // as sub-blocks of at most 254 bytes to out. The encoder is spent afterwards.
  void Finish(std::vector<uint8_t>& out);

 private:
  void AddFast(const uint8_t* indices, int32_t count);
  // The fast coder's two walks over indices[i..count): each gives where it stopped, at the
  // end or where the other walk takes over.
  int32_t AddOwnTable(const uint8_t* indices, int32_t i, int32_t count);
  int32_t AddClassicHash(const uint8_t* indices, int32_t i, int32_t count);
  void RebuildClassicHash();
  // The coder's state that a walk keeps in locals.
  struct Walk {
    uint8_t* out;
    uint64_t acc;
    int32_t accBits, width, maxCode, freeCode, ent;
  };
  Walk LoadWalk() const;
  void StoreWalk(const Walk& w);
  void AddPlain(const uint8_t* indices, int32_t count);
  void PutCodePlain(int32_t code);
  void PutBytePlain(uint8_t b);

  bool fast_ = true;
  int32_t bits_;
  int32_t clearCode_, endCode_, freeCode_, codeWidth_, maxCode_;
  int32_t ent_ = -1;  // the current prefix; -1 before the first pixel

  // The fast coder's own table: keys (index << 12 | prefix) with the stamp of the period
  // between clears that stored them above (a slot of another stamp is empty), and their
  // codes in 16 bits in an array of their own. The classic hash, when it is walked: its
  // keys (-1 when empty) and codes.
  std::vector<uint32_t> ownKeys_;
  std::vector<int32_t> keys_;
  std::vector<uint16_t> ownCodes_, codes_;
  uint32_t stamp_ = 1;
  uint32_t NextStamp();
  std::vector<int32_t> keyOf_;  // per code since the last clear, its key: the hash's rebuild
  bool classic_ = false;        // the classic hash is walked until the next clear
  // Who holds slot 0 of the classic hash since the last clear: nobody, the string of index
  // 0 after code 0, or another string.
  enum : uint8_t { kSlotZeroFree, kSlotZeroHoldsZero, kSlotZeroTaken } slotZero_ = kSlotZeroFree;
  uint8_t* out_ = nullptr;      // the fast coder's write position in data_
  void Reserve(size_t bytes);
  std::unique_ptr<uint8_t[]> data_;  // the coded bytes, before they are cut into sub-blocks
  size_t capacity_ = 0, dataSize_ = 0;
  uint64_t acc_ = 0;
  int32_t accBits_ = 0;

  // Plain dictionary and packing state.
  std::vector<int32_t> htab_, codetab_;
  std::vector<uint8_t> blocks_;  // finished sub-blocks
  uint8_t block_[255] = {};
  int32_t blockPos_ = 1;
  uint32_t plainAcc_ = 0;
  int32_t waiting_ = 0;
};

}  // namespace codecs
