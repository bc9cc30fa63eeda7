#pragma once
// Gives every stored field of a record a value of its own, so a round trip that swaps,
// drops or misplaces a field shows.
#include <QString>
#include <type_traits>

#include "records/record_codec.h"

namespace qmtest {

struct DistinctFill {
  int next = 1;
  template <class T> void operator()(T& field) {
    if constexpr (std::is_same_v<T, double>) field = 0.5 + next++;
    else if constexpr (std::is_arithmetic_v<T>) field = static_cast<T>((next++ * 7919) ^ (sizeof(T) == 4 ? 0x5A000000 : 0));
    else if constexpr (records::detail::IsFixedText<T>::value) field.Set(QStringLiteral("t%1é").arg(next++));
    else if constexpr (records::detail::IsArray<T>::value) for (auto& e : field) (*this)(e);
    else records::Fields(field, *this);
  }
};

template <class R> R Distinct(int seed = 1) {
  R r{};
  DistinctFill fill{seed};
  records::Fields(r, fill);
  return r;
}

}  // namespace qmtest
