// Shared fixtures of the volume processor's tests: the reference volumes and a comparison.
#pragma once

#include "anatomy/analysis_data/AnaData9File.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace processtest {

#include "anatomy/analysis_data_process/tests/AnaDatProcessGoldens.inc"

// Installs a copy of the words of a reference volume.
inline void load(CAnaDataqv& v, const WORD* words, const INT64* dims) {
  // `dims` holds the x, y and z sizes in that order, and `words` must hold at least their product,
  // since that many words are copied.
  const INT64 n = dims[0] * dims[1] * dims[2];
  WORD* block = new WORD[static_cast<size_t>(n)];
  std::copy_n(words, n, block);
  v.setVoxels(block, dims[0], dims[1], dims[2]);
}

// Sizes are compared first because the loop below runs over the expected count and would otherwise
// index a smaller volume past its end. The first differing word ends the comparison and is
// reported by its flat index.
inline ::testing::AssertionResult sameVolume(const CAnaDataqv& v, const WORD* words, const INT64* dims) {
  if (v.dimX != dims[0] || v.dimY != dims[1] || v.dimZ != dims[2])
    return ::testing::AssertionFailure() << "sizes " << v.dimX << " x " << v.dimY << " x " << v.dimZ << ", expected "
                                         << dims[0] << " x " << dims[1] << " x " << dims[2];
  const INT64 n = dims[0] * dims[1] * dims[2];
  for (INT64 i = 0; i < n; ++i)
    if (v.voxels[i] != words[i])
      return ::testing::AssertionFailure() << "word " << i << " is " << v.voxels[i] << ", expected " << words[i];
  return ::testing::AssertionSuccess();
}

// z runs fastest and x slowest. In a 4 x 3 x 2 volume, voxel (1, 2, 1) is word (1 * 3 + 2) * 2 + 1
// = 11.
inline WORD wordAt(const CAnaDataqv& v, INT64 x, INT64 y, INT64 z) { return v.voxels[(x * v.dimY + y) * v.dimZ + z]; }

}  // namespace processtest

// The sizes are found by pasting `Dims` onto the name, so each reference array needs a companion
// with that suffix.
#define LOAD_GOLDEN(volume, name) processtest::load(volume, processtest::name, processtest::name##Dims)
#define SAME_AS_GOLDEN(volume, name) processtest::sameVolume(volume, processtest::name, processtest::name##Dims)
