#include "codecs/gif_lzw_encoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace codecs {
namespace {

constexpr int32_t kHashSize = 5003;
constexpr int32_t kMaxCodes = 4096;
// The own table: a power of two of slots for at most 3838 strings, so that a probe seldom
// goes on past the first slot; a slot's stamp takes the 12 bits above its key.
constexpr int32_t kOwnSize = 65536;
constexpr uint32_t kStamps = 4096;

// The own table's home slot of a key is its prefix XOR an offset scattered by the index:
// after the load of one pixel's code, the next lookup's slot is a single XOR away. The
// probe steps are odd (a probe would visit every slot) and differ by index, so that keys
// that meet at one slot part at once instead of forming runs.
struct OwnHash {
  uint16_t home[256] = {}, step[256] = {};
};
constexpr OwnHash MakeOwnHash() {
  OwnHash t;
  uint32_t s = 2463534242u;
  for (int32_t c = 0; c < 256; ++c) {
    s ^= s << 13, s ^= s >> 17, s ^= s << 5;
    t.home[c] = static_cast<uint16_t>(s & (kOwnSize - 1));
    t.step[c] = static_cast<uint16_t>(((s >> 13) | 1u) & (kOwnSize - 1));
  }
  return t;
}
constexpr OwnHash kOwnHash = MakeOwnHash();

// Codes go in least significant bit first. Fewer than 8 bits wait between codes, so each
// code stores the next 8 bytes (the buffer has room) and moves on by the whole bytes it
// filled, without a branch.
inline void Pack(uint8_t*& out, uint64_t& acc, int32_t& accBits, int32_t width, uint32_t code) {
  acc |= static_cast<uint64_t>(code) << accBits;
  accBits += width;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &acc, 8);
  } else {
    for (int32_t k = 0; k < 8; ++k) out[k] = static_cast<uint8_t>(acc >> (8 * k));
  }
  const int32_t whole = accBits >> 3;
  out += whole;
  acc >>= 8 * whole;
  accBits &= 7;
}

}  // namespace

GifLzwEncoder::GifLzwEncoder(int32_t bits, bool fast, size_t expected)
    : fast_(fast), bits_(bits), clearCode_(1 << bits), endCode_((1 << bits) + 1), freeCode_((1 << bits) + 2),
      codeWidth_(bits + 1), maxCode_((1 << (bits + 1)) - 1) {
  if (fast_) {
    ownKeys_.assign(kOwnSize, 0);
    ownCodes_.assign(kOwnSize, 0);
    keyOf_.assign(kMaxCodes, 0);
    Reserve(std::max<size_t>(expected, 4096));
    acc_ = static_cast<uint32_t>(clearCode_);
    accBits_ = codeWidth_;
  } else {
    htab_.assign(kHashSize, -1);
    codetab_.assign(kHashSize, 0);
    PutCodePlain(clearCode_);
  }
}

void GifLzwEncoder::AddIndices(const uint8_t* indices, int32_t count) {
  if (count <= 0) return;
  if (fast_) AddFast(indices, count);
  else AddPlain(indices, count);
}

void GifLzwEncoder::AddFast(const uint8_t* indices, int32_t count) {
  // Each pixel writes at most one code and one clear code, 24 bits, and a store reaches
  // 8 bytes on.
  const size_t need = dataSize_ + static_cast<size_t>(count) * 3 + 16;
  if (capacity_ < need) Reserve(std::max(need, capacity_ * 2));
  out_ = data_.get() + dataSize_;
  int32_t i = 0;
  if (ent_ < 0) ent_ = indices[i++];
  while (i < count) i = classic_ ? AddClassicHash(indices, i, count) : AddOwnTable(indices, i, count);
  dataSize_ = static_cast<size_t>(out_ - data_.get());
}

GifLzwEncoder::Walk GifLzwEncoder::LoadWalk() const {
  return {out_, acc_, accBits_, codeWidth_, maxCode_, freeCode_, ent_};
}

void GifLzwEncoder::StoreWalk(const Walk& w) {
  out_ = w.out, acc_ = w.acc, accBits_ = w.accBits, codeWidth_ = w.width, maxCode_ = w.maxCode;
  freeCode_ = w.freeCode, ent_ = w.ent;
}

int32_t GifLzwEncoder::AddOwnTable(const uint8_t* indices, int32_t i, int32_t count) {
  auto [out, acc, accBits, width, maxCode, freeCode, ent] = LoadWalk();
  uint32_t* keys = ownKeys_.data();
  uint16_t* codes = ownCodes_.data();
  int32_t* keyOf = keyOf_.data();
  uint32_t stamp = stamp_;
  for (; i < count; ++i) {
    const int32_t c = indices[i];
    const int32_t key = (c << 12) + ent;
    const uint32_t stamped = static_cast<uint32_t>(key) | stamp << 20;
    int32_t h = ent ^ kOwnHash.home[c];
    // On a hit the next prefix is the code as it is loaded: no mask lengthens the chain
    // from one pixel's lookup to the next.
    if (keys[h] == stamped) {
      ent = codes[h];
      continue;
    }
    if (keys[h] >> 20 == stamp) {
      const int32_t step = kOwnHash.step[c];
      bool found = false;
      do {
        h = (h + step) & (kOwnSize - 1);
        if (keys[h] == stamped) {
          found = true;
          break;
        }
      } while (keys[h] >> 20 == stamp);
      if (found) {
        ent = codes[h];
        continue;
      }
    }
    if (ent == c << 4) {  // a string whose classic home is slot 0
      if (slotZero_ == kSlotZeroFree) {
        slotZero_ = key == 0 ? kSlotZeroHoldsZero : kSlotZeroTaken;
      } else if (key == 0 && slotZero_ == kSlotZeroTaken) {
        // The string of index 0 after code 0 would go elsewhere: the classic hash takes
        // over from this pixel on, until the next clear.
        classic_ = true;
        break;
      }
    }
    Pack(out, acc, accBits, width, static_cast<uint32_t>(ent));
    ent = c;
    if (freeCode == kMaxCodes) {
      // The string that would take code 4096 is never stored: the table clears.
      Pack(out, acc, accBits, width, static_cast<uint32_t>(clearCode_));
      stamp = NextStamp();
      slotZero_ = kSlotZeroFree;
      freeCode = clearCode_ + 1;
      width = bits_ + 1;
      maxCode = (1 << width) - 1;
    } else {
      keys[h] = stamped;
      codes[h] = static_cast<uint16_t>(freeCode);
      keyOf[freeCode] = key;
      if (freeCode > maxCode) maxCode = (1 << ++width) - 1;
    }
    ++freeCode;
  }
  StoreWalk({out, acc, accBits, width, maxCode, freeCode, ent});
  if (classic_) RebuildClassicHash();
  return i;
}

// A clear empties the own table by a new stamp; only once all stamps were used does it
// clear the slots.
uint32_t GifLzwEncoder::NextStamp() {
  if (++stamp_ == kStamps) {
    std::fill(ownKeys_.begin(), ownKeys_.end(), 0u);
    stamp_ = 1;
  }
  return stamp_;
}

// The classic hash as the strings since the last clear left it, added in the order of
// their codes. None of them is the string of index 0 after code 0, so each went to the
// first empty slot of its probe.
void GifLzwEncoder::RebuildClassicHash() {
  keys_.assign(kHashSize, -1);
  codes_.resize(kHashSize);
  for (int32_t code = clearCode_ + 2; code < freeCode_; ++code) {
    const int32_t key = keyOf_[code];
    int32_t h = ((key >> 12) << 4) ^ (key & 0xFFF);
    const int32_t disp = h == 0 ? 1 : kHashSize - h;
    while (keys_[h] >= 0) {
      h -= disp;
      if (h < 0) h += kHashSize;
    }
    keys_[h] = key;
    codes_[h] = static_cast<uint16_t>(code);
  }
}

// The plain coder's hash walk, with each code in 16 bits beside its key, up to the next
// clear code.
int32_t GifLzwEncoder::AddClassicHash(const uint8_t* indices, int32_t i, int32_t count) {
  auto [out, acc, accBits, width, maxCode, freeCode, ent] = LoadWalk();
  int32_t* keys = keys_.data();
  uint16_t* codes = codes_.data();
  for (; i < count; ++i) {
    const int32_t c = indices[i];
    const int32_t key = (c << 12) + ent;
    int32_t h = (c << 4) ^ ent;
    if (keys[h] == key) {
      ent = codes[h];
      continue;
    }
    if (keys[h] >= 0) {
      const int32_t disp = h == 0 ? 1 : kHashSize - h;
      bool found = false;
      do {
        h -= disp;
        if (h < 0) h += kHashSize;
        if (keys[h] == key) {
          found = true;
          break;
        }
      } while (keys[h] > 0);
      if (found) {
        ent = codes[h];
        continue;
      }
    }
    Pack(out, acc, accBits, width, static_cast<uint32_t>(ent));
    ent = c;
    if (freeCode == kMaxCodes) {
      // The table clears, and the own table takes over again from the next pixel.
      Pack(out, acc, accBits, width, static_cast<uint32_t>(clearCode_));
      NextStamp();
      slotZero_ = kSlotZeroFree;
      classic_ = false;
      freeCode = clearCode_ + 2;
      width = bits_ + 1;
      maxCode = (1 << width) - 1;
      ++i;
      break;
    }
    keys[h] = key;
    codes[h] = static_cast<uint16_t>(freeCode);
    if (freeCode > maxCode) maxCode = (1 << ++width) - 1;
    ++freeCode;
  }
  StoreWalk({out, acc, accBits, width, maxCode, freeCode, ent});
  return i;
}

void GifLzwEncoder::Finish(std::vector<uint8_t>& out) {
  if (!fast_) {
    PutCodePlain(ent_);
    PutCodePlain(endCode_);
    PutCodePlain(-1);
    out.insert(out.end(), blocks_.begin(), blocks_.end());
    return;
  }
  if (capacity_ < dataSize_ + 16) Reserve(dataSize_ + 16);
  const auto put = [this](int32_t code) {
    acc_ |= static_cast<uint64_t>(code) << accBits_;
    accBits_ += codeWidth_;
  };
  if (ent_ >= 0) put(ent_);
  put(endCode_);
  for (; accBits_ > 0; accBits_ -= 8, acc_ >>= 8) data_[dataSize_++] = static_cast<uint8_t>(acc_);
  out.reserve(out.size() + dataSize_ + dataSize_ / 254 + 8);
  for (size_t at = 0; at < dataSize_; at += 254) {
    const size_t n = std::min<size_t>(254, dataSize_ - at);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), data_.get() + at, data_.get() + at + n);
  }
}

// The coded bytes' buffer is not cleared: every byte is written before it is read.
void GifLzwEncoder::Reserve(size_t bytes) {
  std::unique_ptr<uint8_t[]> bigger(new uint8_t[bytes]);
  if (dataSize_ > 0) std::memcpy(bigger.get(), data_.get(), dataSize_);
  data_ = std::move(bigger);
  capacity_ = bytes;
}

void GifLzwEncoder::AddPlain(const uint8_t* indices, int32_t count) {
  for (int32_t x = 0; x < count; ++x) {
    const int32_t c = indices[x];
    if (ent_ < 0) {
      ent_ = c;
      continue;
    }
    const int32_t fcode = (c << 12) + ent_;
    int32_t h = (c << 4) ^ ent_;
    if (htab_[h] == fcode) {
      ent_ = codetab_[h];
      continue;
    }
    bool found = false;
    if (htab_[h] >= 0) {
      const int32_t disp = h == 0 ? 1 : kHashSize - h;
      do {
        h -= disp;
        if (h < 0) h += kHashSize;
        if (htab_[h] == fcode) {
          ent_ = codetab_[h];
          found = true;
          break;
        }
      } while (htab_[h] > 0);
    }
    if (found) continue;
    PutCodePlain(ent_);
    ent_ = c;
    htab_[h] = fcode;
    codetab_[h] = freeCode_;
    if (freeCode_ > maxCode_) {
      if (freeCode_ == kMaxCodes) {
        PutCodePlain(clearCode_);
        std::fill(htab_.begin(), htab_.end(), -1);
        freeCode_ = clearCode_ + 1;
        codeWidth_ = bits_ + 1;
      } else {
        ++codeWidth_;
      }
      maxCode_ = (1 << codeWidth_) - 1;
    }
    ++freeCode_;
  }
}

void GifLzwEncoder::PutBytePlain(uint8_t b) {
  block_[blockPos_] = b;
  if (blockPos_ == 254) {
    block_[0] = 254;
    blocks_.insert(blocks_.end(), block_, block_ + 255);
    blockPos_ = 1;
  } else {
    ++blockPos_;
  }
}

// A code of 0 or more goes above the waiting bits; -1 flushes them and the open sub-block.
void GifLzwEncoder::PutCodePlain(int32_t code) {
  if (code >= 0) {
    plainAcc_ |= static_cast<uint32_t>(code) << waiting_;
    waiting_ += codeWidth_;
    while (waiting_ >= 8) {
      PutBytePlain(static_cast<uint8_t>(plainAcc_));
      plainAcc_ >>= 8;
      waiting_ -= 8;
    }
    return;
  }
  if (waiting_ > 0) {
    PutBytePlain(static_cast<uint8_t>(plainAcc_));
    plainAcc_ = 0;
    waiting_ = 0;
  }
  if (blockPos_ > 1) {
    block_[0] = static_cast<uint8_t>(blockPos_ - 1);
    blocks_.insert(blocks_.end(), block_, block_ + blockPos_);
    blockPos_ = 1;
  }
}

}  // namespace codecs
