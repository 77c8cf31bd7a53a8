// The axis exchanges, mirrors and neighbour means on volumes larger than the cache tiles and
// the running windows they work in, against NumPy/SciPy checksums of the same results
// (scripts/make_ana_dat_process_large_goldens.py).
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

#include "anatomy/analysis_data_process/tests/AnaDatProcessLargeGoldens.inc"

// The script's volume: s = s * 1103515245 + 12345 from s = 1, word = s >> 16, x-major.
void load(CAnaDataqv& v, const INT64* dims, WORD mask, WORD offset) {
  const INT64 n = dims[0] * dims[1] * dims[2];
  WORD* block = new WORD[static_cast<size_t>(n)];
  uint32_t s = 1;
  // The shift binds tighter than the mask, and s keeps its full 32 bits, wrapping modulo 2^32, for
  // the next step. The first s is 1103527590, whose upper half is 16838; mask 0x3F and offset 4000
  // turn that into 4006.
  for (INT64 i = 0; i < n; ++i) block[i] = static_cast<WORD>(((s = s * 1103515245u + 12345u) >> 16 & mask) + offset);
  v.setVoxels(block, dims[0], dims[1], dims[2]);
}

// The weights 1 to 251 make the sum depend on position as well as value: 10, 20 gives 10 + 40 =
// 50, but 20, 10 gives 40. Voxels a multiple of 251 apart share a weight, so exchanging those two
// goes unnoticed.
unsigned long long checksum(const CAnaDataqv& v) {
  // The extents are read from the volume as it is now, because an axis exchange reorders them.
  const INT64 n = v.dimX * v.dimY * v.dimZ;
  unsigned long long sum = 0;
  for (INT64 i = 0; i < n; ++i)
    sum += static_cast<unsigned long long>(v.voxels[i]) * static_cast<unsigned long long>(i % 251 + 1);
  return sum;
}

TEST(AnaDatProcessLargeVolume, TransformsAndMeansMatchTheReference) {
  struct Case {
    const char* name;
    // The lambdas capture nothing, so they convert to plain function pointers and each case can
    // fix its own arguments.
    int (*run)(CAnaDatProcessqv&);
    unsigned long long expected;
  } const cases[] = {
      {"flipX2Y", [](CAnaDatProcessqv& p) { return p.flipX2Y(); }, kLargeFlipX2Y},
      {"flipX2Z", [](CAnaDatProcessqv& p) { return p.flipX2Z(); }, kLargeFlipX2Z},
      {"flipY2Z", [](CAnaDatProcessqv& p) { return p.flipY2Z(); }, kLargeFlipY2Z},
      {"reverseX", [](CAnaDatProcessqv& p) { return p.reverseX(); }, kLargeReverseX},
      {"reverseY", [](CAnaDatProcessqv& p) { return p.reverseY(); }, kLargeReverseY},
      {"reverseZ", [](CAnaDatProcessqv& p) { return p.reverseZ(); }, kLargeReverseZ},
      {"cube 0", [](CAnaDatProcessqv& p) { return p.lowpassNeighborAverageX(0); }, kLargeCube0},
      {"cube 1", [](CAnaDatProcessqv& p) { return p.lowpassNeighborAverageX(1); }, kLargeCube1},
      {"cube 2", [](CAnaDatProcessqv& p) { return p.lowpassNeighborAverageX(2); }, kLargeCube2},
      {"cube 3", [](CAnaDatProcessqv& p) { return p.lowpassNeighborAverageX(3); }, kLargeCube3},
      {"cube 45, wider than every axis", [](CAnaDatProcessqv& p) { return p.lowpassNeighborAverageX(45); },
       kLargeCube45},
      {"below 2048, half width 1", [](CAnaDatProcessqv& p) { return p.lowpassNeighborAverageS(1, 2048); },
       kLargeCubeBelow2048Half1},
      {"below 2048, half width 2", [](CAnaDatProcessqv& p) { return p.lowpassNeighborAverageS(2, 2048); },
       kLargeCubeBelow2048Half2},
      {"cross 1", [](CAnaDatProcessqv& p) { return p.lowpassNeighborAverage(1); }, kLargeCross1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets a fresh volume, since the operations change the voxels in place and would
    // otherwise build on each other.
    CAnaDataqv v;
    CAnaDatProcessqv processor;
    processor.anaData = &v;
    load(v, kLargeDims, 0xFFFF, 0);
    // Checking the input first separates a generator that differs from the script's from a wrong
    // transform. A failed ASSERT also ends the remaining cases.
    ASSERT_EQ(checksum(v), kLargeVolume);
    ASSERT_EQ(c.run(processor), 1);
    // Only the product is compared, as the exchanges may permute the three extents.
    EXPECT_EQ(v.dimX * v.dimY * v.dimZ, kLargeDims[0] * kLargeDims[1] * kLargeDims[2]);
    EXPECT_EQ(checksum(v), c.expected);
  }
}

// Every window holds the whole bright volume, whose grey sum does not fit in 32 bits.
TEST(AnaDatProcessLargeVolume, WholeVolumeWindowSumsBeyond32Bits) {
  CAnaDataqv v;
  CAnaDatProcessqv processor;
  processor.anaData = &v;
  // The mask leaves 0 to 63, so every voxel lies between 4000 and 4063, and about 1.07 million of
  // them are enough to pass 2^32.
  load(v, kBrightDims, 0x3F, 4000);
  ASSERT_EQ(processor.lowpassNeighborAverageX(90), 1);
  EXPECT_EQ(checksum(v), kLargeBrightCube90);
}

}  // namespace
