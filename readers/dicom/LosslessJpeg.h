// Pieces the lossless and baseline JPEG decoders share: a canonical Huffman table with a short
// lookup, and the marker segment reading.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jpegdetail {

inline int bigEndian16(const unsigned char* p) { return (int(p[0]) << 8) | p[1]; }

// One Huffman table of T.81: codes assigned canonically from the 16 counts. Codes of up to
// `lookupBits` bits (chosen by the decoder at build, 1 to 16) resolve with one lookup in a table
// of 2^lookupBits entries, longer ones against the largest code of each length.
struct HuffmanTable {
  bool defined = false;
  int lookupBits = 8;
  uint8_t symbols[256] = {};
  // Per lookup index: code length (0: longer than lookupBits or no code) and symbol.
  std::vector<uint8_t> lookupLength, lookupSymbol;
  int32_t maxCode[18] = {};   // largest code of each length, -1 when none
  int32_t valueOffset[18] = {};  // symbol index of a length's first code minus that code

  // From the 16 counts and their symbols; false (and `reason`) when the counts overflow the code
  // space or exceed `maxSymbols`.
  bool build(const unsigned char* counts, const unsigned char* values, int maxSymbols, int bits, std::string& reason);
};

// The bits of entropy-coded data, most significant first, up to 64 buffered. Readers push bytes;
// `realBits` counts those that came from the data (not filled in), `usedBits` those decoded.
struct BitBuffer {
  uint64_t buffer = 0;
  int count = 0;
  uint64_t realBits = 0;
  uint64_t usedBits = 0;
  void push(unsigned byte, bool real) {
    buffer |= uint64_t(byte) << (56 - count);
    count += 8;
    if (real) realBits += 8;
  }
  unsigned peek(int n) const { return unsigned(buffer >> (64 - n)); }
  void skip(int n) {
    buffer <<= n;
    count -= n;
    usedBits += uint64_t(n);
  }
  unsigned take(int n) {
    unsigned v = peek(n);
    skip(n);
    return v;
  }
  bool overrun() const { return usedBits > realBits; }
};

// The next symbol of `table` (at least 16 bits buffered), or -1 for bits that are no code of it.
inline int decodeHuffman(BitBuffer& bits, const HuffmanTable& table) {
  if (table.lookupLength.empty()) return -1;  // a table never built holds no code
  unsigned look = bits.peek(table.lookupBits);
  if (int length = table.lookupLength[look]) {
    bits.skip(length);
    return table.lookupSymbol[look];
  }
  unsigned code16 = bits.peek(16);
  for (int length = table.lookupBits + 1; length <= 16; ++length) {
    int code = int(code16 >> (16 - length));
    if (code <= table.maxCode[length]) {
      bits.skip(length);
      return table.symbols[table.valueOffset[length] + code];
    }
  }
  return -1;
}

}  // namespace jpegdetail
