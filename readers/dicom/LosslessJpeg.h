// Pieces the lossless and baseline JPEG decoders share: a canonical Huffman table with a short
// lookup, and the marker segment reading.
#pragma once

#include <cstdint>
#include <string>

namespace jpegdetail {

inline int bigEndian16(const unsigned char* p) { return (int(p[0]) << 8) | p[1]; }

// One Huffman table of T.81: codes assigned canonically from the 16 counts. Codes of up to
// kLookupBits bits resolve with one lookup, longer ones against the largest code of each length.
struct HuffmanTable {
  static constexpr int kLookupBits = 9;
  bool defined = false;
  uint8_t symbols[256] = {};
  // Per lookup index: code length (0: longer than kLookupBits or no code) and symbol.
  uint8_t lookupLength[1 << kLookupBits] = {};
  uint8_t lookupSymbol[1 << kLookupBits] = {};
  int32_t maxCode[18] = {};   // largest code of each length, -1 when none
  int32_t valueOffset[18] = {};  // symbol index of a length's first code minus that code

  // From the 16 counts and their symbols; false (and `reason`) when the counts overflow the code
  // space or exceed `maxSymbols`.
  bool build(const unsigned char* counts, const unsigned char* values, int maxSymbols, std::string& reason);
};

}  // namespace jpegdetail
