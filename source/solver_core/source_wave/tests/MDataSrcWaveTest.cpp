// The source-wave records: the kernel-times-lead-field products as read, the size checks, and
// a store that would have taken gigabytes as whole products taking the values only.
#include "source/solver_core/source_wave/MDataSrcWave.h"

#include "afx/MessageBox.h"
#include "testsupport/Mutate.h"

#include <gtest/gtest.h>

// Checks the source-wave records with small hand-made kernels whose products can be worked out by
// hand. An entry holds its lead-field or field values and pointers to the kernel rows, and its
// getters give value times kernel. The order of use is to size the store, set its kernel, then
// pass the store's own kernel to each entry. The tests also cover refused sizes, kept or rebuilt
// entries, copies that outlive their original and allocations that fail.
TEST(CFISnsLfSrcWave, ProductsOfTheKernelAndTheLeadField) {
  double re[2] = {0.5, 1.0}, im[2] = {0.0, 2.0};
  double* kr[1] = {re};
  double* ki[1] = {im};
  const double lf[3] = {1.0, 0.0, -2.0};
  CFISnsLfSrcWave e;
  ASSERT_EQ(e.cmpLf2SpctmLf(3, lf, 1, 2, kr, ki), 1);
  // Each expected value is lf[c] times the kernel at row 0, column k: component 2, column 1 gives
  // -2 * (1 + 2i) = -2 - 4i. The numbers are exact in binary, so plain equality holds.
  struct {
    int c, k;
    double re, im;
  } cases[] = {{0, 0, 0.5, 0.0}, {0, 1, 1.0, 2.0}, {1, 0, 0.0, 0.0}, {1, 1, 0.0, 0.0}, {2, 0, -1.0, 0.0},
               {2, 1, -2.0, -4.0}};
  for (const auto& c : cases) {
    EXPECT_EQ(e.getLfSpctmRe(c.c, 0, c.k), c.re) << c.c << c.k;
    EXPECT_EQ(e.getLfSpctmIm(c.c, 0, c.k), c.im) << c.c << c.k;
  }
  // Component 3 and row 1 both lie just past the end, and such reads give 0.
  EXPECT_EQ(e.getLfSpctmRe(3, 0, 0), 0.0);
  EXPECT_EQ(e.getLfSpctmRe(0, 1, 0), 0.0);
  ASSERT_EQ(e.resetLfSpctm2V(7.0), 1);
  EXPECT_EQ(e.getLfSpctmIm(2, 0, 1), 7.0);
  EXPECT_EQ(e.cmpLf2SpctmLf(0, lf, 1, 2, kr, ki), 0);

  CFISnsBcmSrcWave b;
  ASSERT_EQ(b.cmpBcm2SpctmBcm(-3.0, 1, 2, kr, ki), 1);
  EXPECT_EQ(b.getBcmSpctmRe(0, 0), -1.5);
  EXPECT_EQ(b.getBcmSpctmIm(0, 1), -6.0);
  CFISnsBcm sensor;
  sensor.snsId = 4;
  ASSERT_EQ(b.setSnsBcmInfo2Spctm(&sensor), 1);
  EXPECT_EQ(b.ids[0], 4);
}

TEST(CMDataInvSrcWave, SizesAreCheckedAndTheProductsAreNotStored) {
  CMDataInvSrcWaveqv inv;
  // Each set has one size too small, in turn components, rows, sensors, voxels and columns.
  struct {
    int64_t v, s, c, r, k;
  } refused[] = {{10, 30, 1, 4, 8}, {10, 30, 3, 1, 8}, {10, 2, 3, 4, 8}, {0, 30, 3, 4, 8}, {10, 30, 3, 4, 1}};
  for (const auto& c : refused) EXPECT_EQ(inv.initSrcChnLfSpctm(c.v, c.s, c.c, c.r, c.k), 0) << c.s << c.c << c.r;
  // 1000 voxels x 343 sensors x 3 components x 32 x 32 as whole products: 8.4 GB twice.
  ASSERT_EQ(inv.initSrcChnLfSpctm(1000, 343, 3, 32, 32), 1);
  EXPECT_EQ(inv.getVxlSnsLfSpctm4VxlID(-1), &inv.voxWave[0]);
  EXPECT_TRUE(inv.getVxlSnsLfSpctm4VxlID(999)->checkSnsLfSpctm(343, 3, 32, 32));
  // The entry keeps 3 values, where whole products would need 3 x 32 x 32 = 3072 for each part.
  EXPECT_EQ(inv.getVxlSnsLfSpctm4VxlID(999)->waves[342].lf.size(), 3u);
  // The current voxel starts at 0, so one step back wraps to the last, 999.
  EXPECT_EQ(inv.nextSpctmVoxID(0), 999);
  std::vector<double> re(32 * 32, 1.0), im(32 * 32, -1.0);
  std::vector<double*> kr, ki;
  for (int i = 0; i < 32; ++i) {
    // Row i starts at element 32 * i of the flat buffer.
    kr.push_back(&re[32 * i]);
    ki.push_back(&im[32 * i]);
  }
  ASSERT_EQ(inv.setSrcSpctmKernel(32, 32, kr.data(), ki.data()), 1);
  // If the store kept the caller's pointers, the product checked below would be 4 * 99 = 396 and
  // not 4.
  re[0] = 99.0;  // the data keep their own copy
  const double lf[3] = {2.0, 3.0, 4.0};
  CFISnsLfSrcWave* e = inv.getVxlSnsLfSpctm4VxlID(5)->getSnsLfSrcWave(10);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->cmpLf2SpctmLf(3, lf, 32, 32, inv.getKernelReal(), inv.getKernelImag()), 1);
  EXPECT_EQ(e->getLfSpctmRe(2, 0, 0), 4.0);
  EXPECT_EQ(e->getLfSpctmIm(1, 31, 31), -3.0);
  CMDataInvSrcWaveqv other;
  inv.lfIndex = 2;
  ASSERT_EQ(other.copyDTIparam(inv), 1);
  EXPECT_EQ(other.numSnsWave, 343);
  EXPECT_EQ(other.lfIndex, 2);
}

TEST(CMDataFwdSrcWave, CountsFromTheForwardDataAndComputedFieldSpectra) {
  CMDataFwdSrcWaveqv fwd;
  ASSERT_EQ(fwd.initVoxSnsLfx(6, 5, 3), 1);
  // The -1 arguments take the voxel and sensor counts, 6 and 5, from the forward data.
  ASSERT_EQ(fwd.checkInitSrcSnsLfxSpctm(-1, -1, 3, 4, 8), 1);
  EXPECT_EQ(fwd.voxWave.size(), 6u);
  EXPECT_EQ(fwd.voxWave[0].numSns, 5);
  // Both counts in one number: 4 * 100 + 8.
  EXPECT_EQ(fwd.rows * 100 + fwd.columns, 408);
  EXPECT_EQ(fwd.checkInitSrcSnsLfxSpctm(-1, -1, 0, 4, 8), 0);

  CFISrcSnsBcmSrcWave bcm;
  ASSERT_EQ(bcm.checkInitSnsBcmSpctm(5, 4, 8), 1);
  CFISnsBcmSrcWave* first = &bcm.waves[0];
  ASSERT_EQ(bcm.checkInitSnsBcmSpctm(5, 4, 8), 1);
  EXPECT_EQ(&bcm.waves[0], first) << "the same sizes keep the entries";
  ASSERT_EQ(bcm.checkInitSnsBcmSpctm(5, 8, 16), 1);
  EXPECT_EQ(bcm.waves[4].rows, 8);
  ASSERT_EQ(bcm.resetAllSnsBcmSpctm2V(2.0), 1);
  // Row 7, column 15 is the last element of the new 8 x 16 size.
  EXPECT_EQ(bcm.waves[4].getBcmSpctmRe(7, 15), 2.0);
}

// A copy of the inverse data owns its records, its computed-field spectrum and its kernel, and
// its entries read that kernel: they still hold their values once the original is gone.
TEST(CMDataInvSrcWave, CopiesReadTheirOwnKernel) {
  // Made on the heap so that the original can be destroyed while its copies live on.
  auto* a = new CMDataInvSrcWaveqv;
  ASSERT_EQ(a->initSrcChbmLf(3, 4, 3), 1);
  a->getVxlSnsLf4VxlID(1)->snsLf[2].lf[0] = 5.0;
  ASSERT_EQ(a->initSrcChnLfSpctm(3, 4, 3, 2, 2), 1);
  double re[4] = {1, 2, 3, 4}, im[4] = {-1, -2, -3, -4};
  double* kr[2] = {re, re + 2};
  double* ki[2] = {im, im + 2};
  ASSERT_EQ(a->setSrcSpctmKernel(2, 2, kr, ki), 1);
  const double lf[3] = {2.0, 0.0, -1.0};
  // The entry now points into the kernel owned by a, so a copy has to turn that pointer to its own
  // kernel.
  ASSERT_EQ(a->voxWave[2].waves[3].cmpLf2SpctmLf(3, lf, 2, 2, a->getKernelReal(), a->getKernelImag()), 1);
  ASSERT_EQ(a->bcmWave.checkInitSnsBcmSpctm(4, 2, 2), 1);
  ASSERT_EQ(a->bcmWave.waves[1].cmpBcm2SpctmBcm(3.0, 2, 2, a->getKernelReal(), a->getKernelImag()), 1);
  a->lfIndex = 2;

  CMDataInvSrcWaveqv copy(*a);
  CMDataInvSrcWaveqv assigned;
  assigned = *a;
  delete a;
  for (const CMDataInvSrcWaveqv* b : {&copy, &assigned}) {
    EXPECT_EQ(b->getVxlSnsLf4VxlID(1)->snsLf[2].lf[0], 5.0);
    EXPECT_EQ(b->lfIndex, 2);
    ASSERT_EQ(b->voxWave.size(), 3u);
    const CFISnsLfSrcWave& e = b->voxWave[2].waves[3];
    EXPECT_EQ(e.kernelReal, b->getKernelReal());
    EXPECT_EQ(e.kernelImag, b->getKernelImag());
    // lf[0] * re[1][1] = 2 * 4 = 8, and on the next line lf[2] * im[1][0] = -1 * -3 = 3.
    EXPECT_EQ(e.getLfSpctmRe(0, 1, 1), 8.0);
    EXPECT_EQ(e.getLfSpctmIm(2, 1, 0), 3.0);
    EXPECT_EQ(b->bcmWave.waves[1].kernelReal, b->getKernelReal());
    EXPECT_EQ(b->bcmWave.waves[1].getBcmSpctmRe(0, 1), 6.0);
  }
  EXPECT_NE(copy.getKernelReal(), assigned.getKernelReal());
}

// Memory the allocations cannot have: the memory exception's own text is shown, and the
// records are left empty with their counts at 0.
TEST(CMDataInvSrcWave, OutOfMemoryIsReportedWithItsOwnText) {
  std::vector<CString> shown;
  // The handler refers to the local list, so the previous one must be put back before this test
  // returns. That is done ahead of the last ASSERT, which could leave early.
  const AfxMessageBoxHandler previous = AfxSetMessageBoxHandler([&](const CString& text, UINT) {
    shown.push_back(text);
    return IDOK;
  });
  CMDataInvSrcWaveqv inv;
  EXPECT_EQ(inv.initSrcChnLfSpctm(int64_t(1) << 40, 300, 3, 4, 4), 0);
  EXPECT_TRUE(inv.voxWave.empty());
  // The sensors' records cannot be made (the allocation throws as when memory runs out).
  CFISrcSnsLfdSrcWave voxel;
  {
    // The failure is tied to the byte size of seven entries, the array this call allocates;
    // happened() confirms that it was reached.
    testsupport::ThrowingAllocation fail(7 * sizeof(CFISnsLfSrcWave));
    EXPECT_EQ(voxel.initSnsLfxSpctm(7, 3, 4, 4), 0);
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_TRUE(voxel.waves.empty());
  EXPECT_EQ(voxel.numSns, 0);
  CFISrcSnsBcmSrcWave bcm;
  {
    testsupport::ThrowingAllocation fail(7 * sizeof(CFISnsBcmSrcWave));
    EXPECT_EQ(bcm.checkInitSnsBcmSpctm(7, 4, 4), 0);
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_TRUE(bcm.waves.empty());
  AfxSetMessageBoxHandler(previous);
  // Three failed calls, one message from each.
  ASSERT_EQ(shown.size(), 3u);
  for (const CString& text : shown) EXPECT_EQ(text, CString("Out of memory."));
}
