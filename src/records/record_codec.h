/*
 * Turns records into bytes and back by handing a visitor to a record's Fields overload, which
 * calls it with the fields in stored order. Numbers, fixed texts and array elements are handled by
 * the visitor itself; a nested record goes back to Fields, so the recursion ends at scalars and
 * text bytes. Sizer, Writer and Reader branch on the same type tests, so a new sort of field must
 * fit all three. Encode and Decode size their buffers by kStoredSize, which the static_asserts tie
 * to the field lists.
 */
#pragma once
// The one serialiser of every record kind: packed little-endian bytes in the order that
// `Fields` gives, texts as their stored bytes. Encode writes exactly kStoredSize bytes;
// Decode reads them and accepts any byte values (checks belong to the file sets).
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#include "records/records.h"

namespace records {
namespace detail {

template <class T> struct IsFixedText : std::false_type {};
template <size_t N> struct IsFixedText<FixedText<N>> : std::true_type {};
template <class T> struct IsArray : std::false_type {};
template <class T, size_t N> struct IsArray<std::array<T, N>> : std::true_type {};

struct Sizer {
  size_t size = 0;
  template <class T> constexpr void operator()(const T& field) {
    if constexpr (std::is_arithmetic_v<T>) size += sizeof(T);
    else if constexpr (IsFixedText<T>::value) size += T::kWidth;
    else if constexpr (IsArray<T>::value) for (const auto& e : field) (*this)(e);
    else Fields(field, *this);
  }
};

// Unsigned integer as wide as T, so that doubles and negative numbers can be shifted byte by byte.
// A one-byte T would select uint64_t and fail to compile in bit_cast.
template <class T> using StoredInt = std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;

struct Writer {
  uint8_t* out;
  template <class T> void operator()(const T& field) {
    if constexpr (std::is_arithmetic_v<T>) {
      auto u = std::bit_cast<StoredInt<T>>(field);
      // Low byte first whatever the host's byte order: int16_t -2 is 0xFFFE and is written as FE
      // FF.
      for (size_t i = 0; i < sizeof(T); ++i, u >>= 8) *out++ = static_cast<uint8_t>(u & 0xFF);
    } else if constexpr (IsFixedText<T>::value) {
      std::memcpy(out, field.bytes.data(), T::kWidth);
      out += T::kWidth;
    } else if constexpr (IsArray<T>::value) {
      for (const auto& e : field) (*this)(e);
    } else {
      Fields(field, *this);
    }
  }
};

struct Reader {
  const uint8_t* in;
  template <class T> void operator()(T& field) {
    if constexpr (std::is_arithmetic_v<T>) {
      StoredInt<T> u = 0;
      // The cast comes before the shift because a double shifts its last byte by 56 bits, more
      // than an int holds.
      for (size_t i = 0; i < sizeof(T); ++i) u |= static_cast<StoredInt<T>>(in[i]) << (8 * i);
      in += sizeof(T);
      field = std::bit_cast<T>(u);
    } else if constexpr (IsFixedText<T>::value) {
      std::memcpy(field.bytes.data(), in, T::kWidth);
      in += T::kWidth;
    } else if constexpr (IsArray<T>::value) {
      for (auto& e : field) (*this)(e);
    } else {
      Fields(field, *this);
    }
  }
};

}  // namespace detail

// Width of a record on disk, derived from its field list.
template <class R> constexpr size_t StoredSize() {
  detail::Sizer s;
  R sample{};
  s(static_cast<const R&>(sample));
  return s.size;
}
// A field missing from a Fields list changes the sum and stops the build here, but two swapped
// fields keep the sum and pass. PointsRecord, for example, is 2 + 1001 x 8 = 8010.
static_assert(StoredSize<TextFormat>() == TextFormat::kStoredSize);
static_assert(StoredSize<SpriteRecord>() == SpriteRecord::kStoredSize);
static_assert(StoredSize<PointsRecord>() == PointsRecord::kStoredSize);
static_assert(StoredSize<PathRecord>() == PathRecord::kStoredSize);
static_assert(StoredSize<CurveRecord>() == CurveRecord::kStoredSize);
static_assert(StoredSize<TemplateMasterRecord>() == TemplateMasterRecord::kStoredSize);

template <class R> void Encode(const R& record, std::span<uint8_t, R::kStoredSize> out) {
  detail::Writer w{out.data()};
  Fields(record, w);
}
template <class R> std::vector<uint8_t> Encode(const R& record) {
  std::vector<uint8_t> bytes(R::kStoredSize);
  Encode(record, std::span<uint8_t, R::kStoredSize>(bytes.data(), R::kStoredSize));
  return bytes;
}
template <class R> void Decode(std::span<const uint8_t, R::kStoredSize> in, R& record) {
  detail::Reader r{in.data()};
  Fields(record, r);
}
// Decodes the first kStoredSize bytes; false (record untouched) when there are fewer.
template <class R> bool Decode(std::span<const uint8_t> in, R& record) {
  if (in.size() < R::kStoredSize) return false;
  Decode(std::span<const uint8_t, R::kStoredSize>(in.data(), R::kStoredSize), record);
  return true;
}

}  // namespace records
