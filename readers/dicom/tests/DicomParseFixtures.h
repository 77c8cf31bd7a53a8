// Small DICOM and CSA byte streams made in memory for the parser's tests: explicit
// little-endian elements, a file with preamble and meta group, and "SV10" blocks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace parse_fixture {

using Bytes = std::vector<unsigned char>;

inline void put16(Bytes& b, uint16_t v, bool little = true) {
  if (little) {
    b.push_back(v & 0xFF), b.push_back(v >> 8);
  } else {
    b.push_back(v >> 8), b.push_back(v & 0xFF);
  }
}
inline void put32(Bytes& b, uint32_t v, bool little = true) {
  for (int k = 0; k < 4; ++k) b.push_back(little ? (v >> (8 * k)) & 0xFF : (v >> (8 * (3 - k))) & 0xFF);
}
inline Bytes text(const std::string& s) {
  Bytes b(s.begin(), s.end());
  if (b.size() % 2) b.push_back(' ');
  return b;
}
inline bool longVr(const char* vr) {
  for (const char* v : {"OB", "OD", "OF", "OL", "OV", "OW", "SQ", "SV", "UC", "UN", "UR", "UT", "UV"})
    if (std::strncmp(v, vr, 2) == 0) return true;
  return false;
}
// One explicit-VR element; `length` overrides the value's size (0xFFFFFFFF undefined).
inline Bytes element(uint16_t group, uint16_t elem, const char* vr, const Bytes& value, int64_t length = -1,
                     bool little = true) {
  Bytes b;
  put16(b, group, little), put16(b, elem, little);
  b.push_back(vr[0]), b.push_back(vr[1]);
  const uint32_t n = length >= 0 ? static_cast<uint32_t>(length) : static_cast<uint32_t>(value.size());
  if (longVr(vr)) {
    put16(b, 0), put32(b, n, little);
  } else {
    put16(b, static_cast<uint16_t>(n), little);
  }
  b.insert(b.end(), value.begin(), value.end());
  return b;
}
inline Bytes us(uint16_t v) {
  Bytes b;
  put16(b, v);
  return b;
}
// An item of undefined length holding `content`, closed by an item delimiter.
inline Bytes item(const Bytes& content) {
  Bytes b;
  put16(b, 0xFFFE), put16(b, 0xE000), put32(b, 0xFFFFFFFF);
  b.insert(b.end(), content.begin(), content.end());
  put16(b, 0xFFFE), put16(b, 0xE00D), put32(b, 0);
  return b;
}
// A sequence of undefined length holding the items, closed by a sequence delimiter.
inline Bytes sequence(uint16_t group, uint16_t elem, const std::vector<Bytes>& items) {
  Bytes content;
  for (const Bytes& i : items) content.insert(content.end(), i.begin(), i.end());
  Bytes b = element(group, elem, "SQ", content, 0xFFFFFFFF);
  put16(b, 0xFFFE), put16(b, 0xE0DD), put32(b, 0);
  return b;
}
inline Bytes join(const std::vector<Bytes>& parts) {
  Bytes b;
  for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}
// Preamble, "DICM", the meta group with the transfer syntax (its value as given) and the data set.
inline Bytes file(const Bytes& syntaxValue, const Bytes& dataSet) {
  Bytes b(128, 0);
  for (char c : std::string("DICM")) b.push_back(c);
  const Bytes meta = join({element(0x0002, 0x0001, "OB", Bytes{0, 1}), element(0x0002, 0x0010, "UI", syntaxValue)});
  Bytes length;
  put32(length, static_cast<uint32_t>(meta.size()));
  const Bytes group = join({element(0x0002, 0x0000, "UL", length), meta});
  b.insert(b.end(), group.begin(), group.end());
  b.insert(b.end(), dataSet.begin(), dataSet.end());
  return b;
}
inline Bytes uid(const std::string& s) {
  Bytes b(s.begin(), s.end());
  if (b.size() % 2) b.push_back(0);
  return b;
}
inline Bytes explicitLittle(const Bytes& dataSet) { return file(uid("1.2.840.10008.1.2.1"), dataSet); }

// The elements of a plain 4 × 4 16-bit image, without its pixel data.
inline Bytes imageElements(uint16_t rows = 4, uint16_t columns = 4) {
  return join({element(0x0028, 0x0002, "US", us(1)), element(0x0028, 0x0010, "US", us(rows)),
               element(0x0028, 0x0011, "US", us(columns)), element(0x0028, 0x0100, "US", us(16)),
               element(0x0028, 0x0101, "US", us(12))});
}
inline Bytes pixels(size_t bytes) { return element(0x7FE0, 0x0010, "OW", Bytes(bytes, 0x11)); }

// One CSA tag with its items (each item's text; "" an item without data).
inline Bytes csaTag(const std::string& name, const std::vector<std::string>& items) {
  Bytes b(64, 0);
  std::memcpy(b.data(), name.data(), std::min<size_t>(name.size(), 63));
  put32(b, static_cast<uint32_t>(items.size()));  // value multiplicity
  for (char c : std::string("FD\0\0", 4)) b.push_back(c);
  put32(b, 0), put32(b, static_cast<uint32_t>(items.size())), put32(b, 77);
  for (const std::string& s : items) {
    const uint32_t n = s.empty() ? 0 : static_cast<uint32_t>(s.size() + 1);
    put32(b, n), put32(b, n), put32(b, 77), put32(b, n);
    for (char c : s) b.push_back(c);
    if (n) b.push_back(0);
    while (b.size() % 4) b.push_back(0);
  }
  return b;
}
inline Bytes csaBlock(const std::vector<Bytes>& tags) {
  Bytes b;
  for (char c : std::string("SV10\4\3\2\1", 8)) b.push_back(c);
  put32(b, static_cast<uint32_t>(tags.size())), put32(b, 77);
  for (const Bytes& t : tags) b.insert(b.end(), t.begin(), t.end());
  return b;
}

}  // namespace parse_fixture
