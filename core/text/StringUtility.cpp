// Hexadecimal conversions of CStringUtilityqv.
#include "core/text/StringUtility.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {
// Value of an upper-case hexadecimal digit, or -1.
int upperHexValue(char c) {
  // Lower-case letters fall through to -1. HexStringToBytes therefore refuses "0a", and
  // hexadecimalToDecimal skips the 'a'.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

int CStringUtilityqv::HexStringToBytes(const char* hex, unsigned char* bytes, unsigned int* count) {
  // With the largest size_t as capacity the size check cannot refuse the text, so the caller alone
  // answers for the room in bytes.
  return HexStringToBytes(hex, bytes, std::numeric_limits<size_t>::max(), count);
}

int CStringUtilityqv::HexStringToBytes(const char* hex, unsigned char* bytes, size_t capacity, unsigned int* count) {
  const size_t n = std::strlen(hex);
  if (n % 2 != 0) return -1;
  const size_t pairs = n / 2;
  // One byte more than the pairs, for the closing zero: "0A1F" has 2 pairs and needs 3 bytes.
  // Tested before the first write, so count also keeps its old value on this return.
  if (capacity < pairs + 1) return -1;
  *count = static_cast<unsigned int>(pairs);
  for (size_t i = 0; i < pairs; ++i) {
    const int hi = upperHexValue(hex[2 * i]);
    const int lo = upperHexValue(hex[2 * i + 1]);
    // Every character outside 0-9 and A-F is refused, not only those above 'F': a blank or ':'
    // would otherwise become a made-up byte and the text be reported as converted.
    if (hi < 0 || lo < 0) {
      *count = 0;
      return -1;
    }
    bytes[i] = static_cast<unsigned char>(hi * 16 + lo);
  }
  // The zero is not included in count. An empty text gets here with count 0 and writes just this
  // byte.
  bytes[pairs] = 0;
  return 0;
}

std::string CStringUtilityqv::decToHexa(int n) {
  std::string out;
  // Unsigned, so that the remainder and division below work on the bit pattern: -1 becomes
  // 4294967295 and gives "FFFFFFFF".
  uint32_t v = static_cast<uint32_t>(n);
  while (v > 0) {
    const uint32_t r = v % 16;
    out.push_back(static_cast<char>(r < 10 ? '0' + r : 'A' + r - 10));
    v /= 16;
  }
  // Digits come out lowest first: 26 yields 'A', then '1', and is turned round to "1A".
  std::reverse(out.begin(), out.end());
  return out;
}

std::string CStringUtilityqv::dehexify(const std::string& hex) {
  std::string out;
  out.reserve(hex.size() / 2);
  // Written as i + 1 < size because size() - 1 would wrap round for an empty text.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>((16 * hex_digit_value(hex[i]) + hex_digit_value(hex[i + 1])) & 0xFF));
  }
  return out;
}

unsigned int CStringUtilityqv::hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned int>(c - 'A' + 10);
  return 0xFFFFFFFFu;
}

int CStringUtilityqv::hexadecimalToDecimal(std::string hex) {
  uint32_t sum = 0;
  uint32_t place = 1;
  for (auto it = hex.rbegin(); it != hex.rend(); ++it) {
    const int v = upperHexValue(*it);
    // A skipped character does not advance place, so "0x1F" gives 15 + 16 = 31.
    if (v < 0) continue;
    sum += static_cast<uint32_t>(v) * place;
    // After eight digits place has wrapped to 0, so digits further left add nothing.
    place *= 16;
  }
  return static_cast<int>(sum);
}
