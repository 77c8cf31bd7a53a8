// The raw voxel file that the volume and the bio-image both write and read: a 4-byte tag, the
// three sizes and the three spacings, then the words, all little-endian. Each grid keeps its own
// tag, file filter, word width and checks; these are the steps they take alike.
#pragma once

#include "afx/File.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace voxelfile {

// The value of sizeof(T) (4 or 8) little-endian bytes at p.
template <class T>
T littleEndian(const BYTE* p) {
  static_assert(sizeof(T) == 4 || sizeof(T) == 8);
  unsigned long long v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<unsigned long long>(p[i]) << (8 * i);
  T out;
  if constexpr (sizeof(T) == 8) {
    std::memcpy(&out, &v, 8);
  } else {
    const UINT32 w = static_cast<UINT32>(v);
    std::memcpy(&out, &w, 4);
  }
  return out;
}

// value written little-endian at p, p moved past it.
template <class T>
void putLittleEndian(BYTE*& p, T value) {
  static_assert(sizeof(T) == 4 || sizeof(T) == 8);
  unsigned long long v = 0;
  if constexpr (sizeof(T) == 8) {
    std::memcpy(&v, &value, 8);
  } else {
    UINT32 w = 0;
    std::memcpy(&w, &value, 4);
    v = w;
  }
  for (size_t i = 0; i < sizeof(T); ++i) *p++ = static_cast<BYTE>(v >> (8 * i));
}

// The header length with 8-byte sizes.
inline constexpr size_t kHeader = 4 + 3 * 8 + 3 * 8;

// The header with 8-byte sizes into head (kHeader bytes).
void putHeader(BYTE* head, const char (&tag)[4], INT64 dimX, INT64 dimY, INT64 dimZ, double spaceX, double spaceY,
               double spaceZ);

// path kept when given, else asked for with the open or save dialog over the filter; false when
// none is chosen.
bool choosePath(CString& path, bool open, const char* filter);

// The file opened to read; false after "Open file error!".
bool openToRead(CFile& file, const CString& path);

// The n words written little-endian in chunks of at most chunkWords words.
template <class Word>
void writeWords(CFile& file, const Word* words, INT64 n, INT64 chunkWords) {
  std::vector<BYTE> chunk;
  for (INT64 done = 0; done < n;) {
    const INT64 part = std::min(n - done, chunkWords);
    chunk.resize(static_cast<size_t>(part) * sizeof(Word));
    for (INT64 i = 0; i < part; ++i) {
      const Word w = words[static_cast<size_t>(done + i)];
      for (size_t b = 0; b < sizeof(Word); ++b)
        chunk[sizeof(Word) * static_cast<size_t>(i) + b] = static_cast<BYTE>(w >> (8 * b));
    }
    file.Write(chunk.data(), chunk.size());
    done += part;
  }
}

}  // namespace voxelfile
