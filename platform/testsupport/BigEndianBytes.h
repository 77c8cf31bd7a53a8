// Big-endian byte fixtures for the tests of the readers of vendor files that hold big-endian
// values: built value by value in the file's layout, and read back at an offset.
#pragma once

#include "afx/ByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

// Big-endian values appended in the order called.
class BigEndianBytes {
 public:
  std::vector<unsigned char> b;

  BigEndianBytes& u8(unsigned v) {
    b.push_back(static_cast<unsigned char>(v));
    return *this;
  }
  BigEndianBytes& u16(unsigned v) { return put(static_cast<uint16_t>(v)); }
  BigEndianBytes& i16(int v) { return put(static_cast<int16_t>(v)); }
  BigEndianBytes& u32(uint32_t v) { return put(v); }
  // The low 32 bits, so that a value above INT32_MAX gives its unsigned pattern.
  BigEndianBytes& i32(int64_t v) { return put(static_cast<int32_t>(v)); }
  BigEndianBytes& i64(int64_t v) { return put(v); }
  BigEndianBytes& f32(float v) { return put(v); }
  BigEndianBytes& f64(double v) { return put(v); }
  // A fixed-length text field, zero-padded (or cut).
  BigEndianBytes& text(const std::string& s, size_t length) {
    for (size_t i = 0; i < length; ++i) u8(i < s.size() ? static_cast<unsigned char>(s[i]) : 0);
    return *this;
  }
  BigEndianBytes& zeros(size_t n) {
    b.insert(b.end(), n, 0);
    return *this;
  }
  // Zeros up to the next multiple of 8 bytes.
  BigEndianBytes& pad8() { return zeros((8 - b.size() % 8) % 8); }
  BigEndianBytes& append(const std::vector<unsigned char>& more) {
    b.insert(b.end(), more.begin(), more.end());
    return *this;
  }
  size_t size() const { return b.size(); }

 private:
  template <class T>
  BigEndianBytes& put(T v) {
    const T stored = afx::hostToBigEndian(v);
    const auto* p = reinterpret_cast<const unsigned char*>(&stored);
    b.insert(b.end(), p, p + sizeof(T));
    return *this;
  }
};

// The big-endian value of type T at offset `at` of bytes; std::out_of_range when it does not
// lie wholly inside them.
template <class T>
T bigEndianAt(const std::vector<unsigned char>& bytes, size_t at) {
  if (at > bytes.size() || sizeof(T) > bytes.size() - at) throw std::out_of_range("big-endian value past the end");
  return afx::fromBigEndian<T>(bytes.data() + at);
}

}  // namespace testsupport
