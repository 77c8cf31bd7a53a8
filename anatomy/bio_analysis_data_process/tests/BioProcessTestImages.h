// Small bio-images for the processor tests.
#pragma once

#include "anatomy/bio_analysis_data/BioAnaDataFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace bioprocesstest {

// An image of the given sizes holding the words (x slowest, z fastest).
inline void fill(CBioAnaDataqv& image, const INT64 d[3], const UINT32* words) {
  ASSERT_EQ(image.checkInitData(d[0], d[1], d[2], 1), 1);
  std::copy_n(words, d[0] * d[1] * d[2], image.words.get());
}

inline std::vector<UINT32> wordsOf(const CBioAnaDataqv& image) {
  const INT64 n = image.dimX * image.dimY * image.dimZ;
  return std::vector<UINT32>(image.words.get(), image.words.get() + n);
}

inline std::vector<UINT32> vec(const UINT32* w, const INT64 d[3]) { return std::vector<UINT32>(w, w + d[0] * d[1] * d[2]); }

inline UINT32& at(CBioAnaDataqv& image, INT64 x, INT64 y, INT64 z) {
  return image.words[static_cast<size_t>((x * image.dimY + y) * image.dimZ + z)];
}

}  // namespace bioprocesstest
