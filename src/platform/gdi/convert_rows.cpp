#include "platform/gdi/convert_rows.h"

#include <bit>
#include <cstring>
#include <utility>

namespace gdi {
namespace {

static_assert(std::endian::native == std::endian::little);

inline void Store(uint8_t* out, uint32_t v) { std::memcpy(out, &v, 4); }

// Eight pixels through the table, their indices the bytes of `w` from the lowest (written
// out, as the compiler leaves a loop of eight rolled).
template <size_t... I>
inline void Lookup8(uint8_t* out, const uint32_t* table, uint64_t w, std::index_sequence<I...>) {
  (Store(out + 4 * I, table[static_cast<uint8_t>(w >> (8 * I))]), ...);
}

// The eight nibbles of four bytes as eight bytes, the high nibble of each byte first.
inline uint64_t Nibbles(uint32_t w) {
  uint64_t spread = 0;
  for (int i = 0; i < 4; ++i) {
    const uint64_t byte = (w >> (8 * i)) & 0xFF;
    spread |= ((byte >> 4) | ((byte & 0x0F) << 8)) << (16 * i);
  }
  return spread;
}

template <int SrcBpp, int DstBpp>
void PlainRow(const uint8_t* in, int32_t first, int32_t n, const uint32_t* table, uint32_t alpha, uint8_t* out) {
  for (int32_t k = 0; k < n; ++k) {
    const int32_t c = first + k;
    uint32_t v;
    if constexpr (SrcBpp == 8) v = table[in[c]];
    else if constexpr (SrcBpp == 4) v = table[(c & 1) ? (in[c / 2] & 0x0F) : (in[c / 2] >> 4)];
    else v = in[3 * c] | (uint32_t{in[3 * c + 1]} << 8) | (uint32_t{in[3 * c + 2]} << 16) | alpha;
    if constexpr (DstBpp == 32) {
      Store(out + 4 * static_cast<size_t>(k), v);
    } else {
      uint8_t* o = out + 3 * static_cast<size_t>(k);
      o[0] = static_cast<uint8_t>(v), o[1] = static_cast<uint8_t>(v >> 8), o[2] = static_cast<uint8_t>(v >> 16);
    }
  }
}

// Eight indices a step, read as one word; eight equal ones are one fill.
void Row8To32(const uint8_t* in, int32_t first, int32_t n, const uint32_t* table, uint32_t, uint8_t* out) {
  const uint8_t* p = in + first;
  int32_t k = 0;
  for (; k + 8 <= n; k += 8, p += 8, out += 32) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    if (w == p[0] * 0x0101010101010101ull) {
      FillEightPixels32(out, table[p[0]]);
      continue;
    }
    Lookup8(out, table, w, std::make_index_sequence<8>());
  }
  for (; k < n; ++k, ++p, out += 4) Store(out, table[*p]);
}

// Eight pixels (four bytes) a step from an even column, the high nibble first; four equal
// bytes of two equal nibbles are one fill.
void Row4To32(const uint8_t* in, int32_t first, int32_t n, const uint32_t* table, uint32_t, uint8_t* out) {
  const auto one = [&](int32_t c) { return table[(c & 1) ? (in[c / 2] & 0x0F) : (in[c / 2] >> 4)]; };
  int32_t c = first;
  const int32_t end = first + n;
  if ((c & 1) && c < end) Store(out, one(c++)), out += 4;
  for (; c + 8 <= end; c += 8, out += 32) {
    uint32_t w;
    std::memcpy(&w, in + c / 2, 4);
    const uint32_t b = w & 0xFF;
    if (w == b * 0x01010101u && (b >> 4) == (b & 0x0F)) {
      FillEightPixels32(out, table[b & 0x0F]);
      continue;
    }
    Lookup8(out, table, Nibbles(w), std::make_index_sequence<8>());
  }
  for (; c < end; ++c, out += 4) Store(out, one(c));
}

}  // namespace

ConvertRowFn PlainRowConverter(uint16_t srcBpp, uint16_t dstBpp) {
  const bool to32 = dstBpp == 32;
  if (srcBpp == 8) return to32 ? PlainRow<8, 32> : PlainRow<8, 24>;
  if (srcBpp == 4) return to32 ? PlainRow<4, 32> : PlainRow<4, 24>;
  return to32 ? PlainRow<24, 32> : PlainRow<24, 24>;
}

ConvertRowFn RowConverter(uint16_t srcBpp, uint16_t dstBpp) {
  if (dstBpp == 32 && srcBpp == 8) return Row8To32;
  if (dstBpp == 32 && srcBpp == 4) return Row4To32;
  return PlainRowConverter(srcBpp, dstBpp);
}

}  // namespace gdi
