// Values stored big-endian (most significant byte first), as several vendors' recordings hold
// them: read from bytes, or turned around in place.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace afx {

// v with its bytes in the opposite order.
template <class T>
T byteSwapped(T v) {
  static_assert(std::is_trivially_copyable_v<T>, "only plain values have a byte order");
  static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8, "a value of 1, 2, 4 or 8 bytes");
  if constexpr (sizeof(T) == 1) {
    return v;
  } else {
    using U = std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;
    U u;
    std::memcpy(&u, &v, sizeof(T));
    if constexpr (sizeof(T) == 2)
      u = __builtin_bswap16(u);
    else if constexpr (sizeof(T) == 4)
      u = __builtin_bswap32(u);
    else
      u = __builtin_bswap64(u);
    std::memcpy(&v, &u, sizeof(T));
    return v;
  }
}

// A big-endian value in this machine's order.
template <class T>
T bigEndianToHost(T v) {
  if constexpr (std::endian::native == std::endian::big)
    return v;
  else
    return byteSwapped(v);
}

// v in big-endian order, as a file that holds big-endian values stores it.
template <class T>
T hostToBigEndian(T v) {
  return bigEndianToHost(v);  // the same turn both ways
}

// The big-endian value of type T in the sizeof(T) bytes at p (no alignment needed).
template <class T>
T fromBigEndian(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return bigEndianToHost(v);
}

// count big-endian values turned into this machine's order in place.
template <class T>
void bigEndianToHost(T* values, size_t count) {
  for (size_t i = 0; i < count; ++i) values[i] = bigEndianToHost(values[i]);
}

// count big-endian values of width bytes each at p, unaligned, turned into this machine's order
// in place (bytes of any other width are reversed, as a value of that width would be).
inline void bigEndianToHost(void* p, size_t count, size_t width) {
  auto* bytes = static_cast<unsigned char*>(p);
  auto each = [&](auto type) {
    using T = decltype(type);
    for (size_t i = 0; i < count; ++i, bytes += sizeof(T)) {
      const T v = fromBigEndian<T>(bytes);
      std::memcpy(bytes, &v, sizeof(T));
    }
  };
  switch (width) {
    case 2: each(uint16_t()); break;
    case 4: each(uint32_t()); break;
    case 8: each(uint64_t()); break;
    default:
      if constexpr (std::endian::native != std::endian::big) {
        for (size_t i = 0; i < count; ++i, bytes += width) std::reverse(bytes, bytes + width);
      }
      break;
  }
}

}  // namespace afx
