// CStringUtilityqv: conversions between hexadecimal text, bytes and integers.
#pragma once

#include <cstddef>
#include <string>

class CStringUtilityqv {
 public:
  CStringUtilityqv() = default;
  CStringUtilityqv(const CStringUtilityqv&) = default;
  CStringUtilityqv& operator=(const CStringUtilityqv&) = default;
  virtual ~CStringUtilityqv() = default;

  // Upper-case digit pairs ("0A1F") to bytes followed by a zero byte; bytes must hold
  // strlen(hex) / 2 + 1 bytes. Returns 0, or -1 for an odd length (count untouched) or a
  // character that is not 0-9 or A-F (count 0; the bytes of earlier pairs stay).
  int HexStringToBytes(const char* hex, unsigned char* bytes, unsigned int* count);
  // The same with the size of bytes: a text whose bytes and terminating zero would not fit
  // returns -1 without writing anything.
  int HexStringToBytes(const char* hex, unsigned char* bytes, size_t capacity, unsigned int* count);
  // n in upper-case hexadecimal without prefix; 0 gives the empty string, a negative n the
  // digits of its 32-bit two's complement.
  std::string decToHexa(int n);
  // The bytes that the digit pairs of hex stand for; an odd last character is ignored.
  std::string dehexify(const std::string& hex);
  // 0-9, a-f, A-F to 0..15; anything else 0xFFFFFFFF.
  unsigned int hex_digit_value(char c);
  // Sum of the upper-case hexadecimal digits of hex by place value; other characters are
  // skipped. Wraps modulo 2^32 beyond eight digits.
  int hexadecimalToDecimal(std::string hex);
};
