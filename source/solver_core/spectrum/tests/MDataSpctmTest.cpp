// The spectral records: the real and imaginary weights' sizes and re-sizing, deep copies that
// free each array once, the spectral records' decompositions, the fixed-result estimators, and
// deep, independent copies of the spectral forward and inverse data.
#include "source/solver_core/spectrum/MDataSpctm.h"

#include "dsp/algebra/DataSvd.h"
#include "dsp/algebra/LUDecomp.h"
#include "dsp/algebra/SortItm.h"
#include "source/common_forward_leadfield/Grid3D.h"

#include <gtest/gtest.h>

// Checks sizing, stepping, ownership and copying of the spectral records, mostly by planting
// marker values and looking for them again. Records are filled by hand through their public
// members, so counts and arrays must be set together and arrays must come from new[], since the
// records free them with delete[]. For the two stores, one is filled, copied by constructor and by
// assignment, and compared with the copies. The original is then changed and partly freed to show
// that the copies share nothing with it.
TEST(MDataSrcSnsWtsRI, SizesPartsAndStepping) {
  CMDataSrcSnsWtsRIqv w;
  // Refused before anything is allocated, so both parts stay null.
  EXPECT_EQ(w.initSrcChbmLf(10, 2, 3), 0) << "at least three sensors";
  EXPECT_EQ(w.getVxlSnsLfPt(0), nullptr);
  ASSERT_EQ(w.initSrcChbmLf(10, 3, 3), 1);
  CFISrcSnsLf* real = w.getVxlSnsLfPt(0);
  ASSERT_NE(real, nullptr);
  ASSERT_NE(w.getVxlSnsLfPt(1), nullptr);
  // A marker in voxel 4. It survives the next call because initSrcChbmLf builds only the parts
  // that are null.
  real[4].snsLf[2].lf[1] = 7.0;
  ASSERT_EQ(w.initSrcChbmLf(10, 3, 3), 1);
  EXPECT_EQ(w.getVxlSnsLfPt(0), real) << "the same counts keep the records";
  EXPECT_EQ(w.getVxlSnsLf4VxlID(4, 0)->snsLf[2].lf[1], 7.0);
  EXPECT_EQ(w.getVxlSnsLf4VxlID(-1, 1), w.getVxlSnsLfPt(1)) << "voxel 0, imaginary";
  EXPECT_EQ(w.getVxlSnsLf4VxlID(0, 2), nullptr);
  // Voxel 10 is one past the last of 10.
  EXPECT_EQ(w.getVxlSnsLf4VxlID(10, 0), nullptr);
  // Both arrays are freed and built anew here, so the pointer real must not be used from this line
  // on.
  ASSERT_EQ(w.initSrcChbmLf(5, 3, 2), 1);
  EXPECT_EQ(w.getVxlSnsLf4VxlID(0, 0)->numLf, 2) << "other counts rebuild both";
  // Back from voxel 0 wraps to 5 - 1 = 4, and the forward step from 4 reaches 5 and wraps to 0.
  EXPECT_EQ(w.nextVoxID(0), 4);
  EXPECT_EQ(w.nextVoxID(1), 0);

  w.parts.param[0] = 5;
  w.m_nModeParam = 2;
  CMDataSrcSnsWtsRIqv copy;
  // Only the arrays and their counts are assigned; the mode parameter of w stays out of this copy.
  copy.parts = w.parts;
  EXPECT_NE(copy.getVxlSnsLfPt(0), w.getVxlSnsLfPt(0));
  EXPECT_EQ(copy.getNumVxl(), 5);
  CMDataSrcSnsWtsRIqv params;
  // This brings settings and counts but no arrays: three sensors are reported although no voxel is
  // held.
  ASSERT_EQ(params.copySSWTparam(w), 1);
  EXPECT_EQ(params.m_nModeParam, 2);
  EXPECT_EQ(params.parts.param[0], 5);
  EXPECT_EQ(params.getNumSns(), 3);
}

TEST(CFISrcSnsLfSpctm, CopiesOwnTheirEntriesAndDecompositions) {
  CFISrcSnsLfSpctm a;
  EXPECT_EQ(a.setleadfield2SVDu(), 0) << "no entries";
  a.numSns = 4;
  a.numLf = 3;
  a.snsLf = new CFISnsLfSpctm[4];
  ASSERT_EQ(a.setleadfield2SVDu(), 1);
  ASSERT_NE(a.svd, nullptr);
  EXPECT_EQ(a.svd->m_m, 4);
  // The record takes ownership and frees it. The QR part is left null to show that a missing part
  // stays missing in the copy.
  a.lu = new CDataLUqv;
  a.inUse = 0;
  a.info.tag = 9;
  {
    CFISrcSnsLfSpctm b(a);
    EXPECT_NE(b.snsLf, a.snsLf);
    EXPECT_NE(b.svd, a.svd);
    EXPECT_NE(b.lu, nullptr);
    EXPECT_EQ(b.qr, nullptr);
    EXPECT_TRUE(b.isVoxOut());
    EXPECT_EQ(b.info.tag, 9);
    // The last two sizes were never set, so they match as 0.
    EXPECT_TRUE(b.checkSnsLfSpctm(4, 3, 0, 0));
    EXPECT_FALSE(b.checkSnsLfSpctm(4, 2, 0, 0));
  }  // b frees its own copies
  // Still readable after b was destroyed, so b freed an SVD of its own.
  EXPECT_EQ(a.svd->m_n, 3);
  CFISrcSnsLfSpctm empty;
  // Assigning an empty record frees the target's entries and its SVD.
  a = empty;
  EXPECT_EQ(a.snsLf, nullptr);
  EXPECT_EQ(a.svd, nullptr);
  EXPECT_EQ(a.resetAllSnsLf2V(1.0), 0);
}

TEST(CMDataSpctrmInverse, VoxelsSteppingAndFixedEstimators) {
  CMDataSpctrmInverseqv inv;
  EXPECT_EQ(inv.m_nFwdSns, 0);
  // The current voxel starts at -1, so asking for the current one finds nothing.
  EXPECT_EQ(inv.getVxlSnsLfSpctm4VxlID(-1), nullptr);
  EXPECT_EQ(inv.nextSpctmVoxID(1), -1);
  // The array and its count are set together, as the getters check the index against the count
  // alone. The store frees the array.
  inv.voxSpctm = new CFISrcSnsLfSpctm[5];
  inv.numVoxSpctm = 5;
  inv.currentSpctm = 0;
  EXPECT_EQ(inv.nextSpctmVoxID(0), 4);
  EXPECT_EQ(inv.getVxlSnsLfSpctm4VxlID(-1), &inv.voxSpctm[4]);
  inv.numSnsSpctm = 12;
  inv.lfIndex = 2;
  CMDataSpctrmInverseqv other;
  // Carries the counts and the lead-field index across; other still has no voxel records.
  ASSERT_EQ(other.copyDTIparam(inv), 1);
  EXPECT_EQ(other.numSnsSpctm, 12);
  EXPECT_EQ(other.lfIndex, 2);

  CInvDataSpctmTimFrq tf;
  EXPECT_EQ(tf.initData(0, 4), 0);
  ASSERT_EQ(tf.initData(3, 4), 1);
  // The last element of the second matrix, which shows that both were made and filled with zeros.
  EXPECT_EQ(tf.data[1][2][3], 0.0);
  EXPECT_EQ(tf.row, 0);

  CMSpctrmInverseqv op;
  // The method is 0 by default, and only 1 and 2 give 1. The data passed in are not read.
  EXPECT_EQ(op.moment4LeadfieldSpctm_Pkg(&inv), 0);
  op.m_nMomentMethod = 2;
  EXPECT_EQ(op.moment4LeadfieldSpctm_Pkg(&inv), 1);
  EXPECT_EQ(op.moment4LeadfieldSpctm_Pkg_SVD(&inv), 1);
  EXPECT_EQ(op.moment4LeadfieldSpctm_Pkg_RotateMatch(&inv), 0);
}

namespace {

// An inverse store with every owned part present and every parameter off its default.
void fillSpctrmInverse(CMDataSpctrmInverseqv& inv) {
  // The ASSERT macros need a function that returns void, and a failed one leaves only this helper,
  // not the test that called it.
  CGrid3D g;
  g.width = 2, g.height = 1, g.depth = 2, g.step = 5.0, g.startX = -3.0;
  // The total, 2 * 1 * 2 = 4, has to be worked out before the grid is handed over; the copies are
  // checked for it.
  g.getTotalGrid();
  ASSERT_EQ(inv.setGrid3D(&g), 1);
  inv.m_nGridMatches = 1;
  ASSERT_NE(inv.initShareSvd(6, 2, 3), nullptr);
  inv.getShareSvd()->m_U[1][2] = 2.5;
  ASSERT_EQ(inv.checkInitSortData(4), 1);
  inv.getSortDataqv()[3]->m_dValue = 8.0;
  inv.m_nBeamMode = 4, inv.m_nTotalSns = 33, inv.m_nNormalSns = 30, inv.m_nVectorSns = 1, inv.m_nKeySns = 12;
  inv.m_nReservedIdx = 8;
  ASSERT_EQ(inv.initSrcChbmLf(4, 5, 3), 1);
  inv.getVxlSnsLf4VxlID(2)->snsLf[4].lf[1] = -6.0;
  inv.getVxlSnsLf4VxlID(1)->inUse = 0;
  // Moves the current voxel from 0 to 1, so that a copy which loses it can be told apart.
  inv.nextVoxID(1);
  inv.m_nFwdSns = 40;
  inv.m_nActLf = 2;
  ASSERT_EQ(inv.m_srcSnsBcm.checkInitSnsBcm(5), 1);
  inv.m_srcSnsBcm.snsBcm[3].bcmp = 1.5;

  // Three spectral records beside four time-domain voxels: the two arrays have separate lengths.
  // Only record 1 is filled, so the copy also meets empty ones.
  inv.voxSpctm = new CFISrcSnsLfSpctm[3];
  inv.numVoxSpctm = 3;
  CFISrcSnsLfSpctm& r = inv.voxSpctm[1];
  r.numSns = 5, r.numLf = 3, r.size3 = 7, r.size4 = 9;
  r.snsLf = new CFISnsLfSpctm[5];
  // Needs the counts and entries set just above, and sizes the SVD 5 x 3; the marker goes to the
  // last sensor and component.
  ASSERT_EQ(r.setleadfield2SVDu(), 1);
  r.svd->m_U[4][2] = 3.25;
  r.info.tag = 11;
  r.inUse = 0;
  inv.numSnsSpctm = 5, inv.numLfSpctm = 3, inv.rowsSpctm = 7, inv.columnsSpctm = 9;
  inv.currentSpctm = 2, inv.lfIndex = 1;
  // All three sizes must be above 0, or a copy would leave out the entries.
  inv.bcmSpctm.numSns = 5, inv.bcmSpctm.size2 = 7, inv.bcmSpctm.size3 = 9;
  inv.bcmSpctm.snsBcm = new CFISnsBcmSpctm[5];
  inv.bcmSpctm.mode = 4;
  inv.bcmSpctm.info[6] = 13;
}

// Values are compared with the constants planted by fillSpctrmInverse, so the two functions must
// change together. The first argument serves only to show that the pointers differ.
void expectSameSpctrmInverse(const CMDataSpctrmInverseqv& a, const CMDataSpctrmInverseqv& b) {
  ASSERT_NE(b.getGrid3D(), nullptr);
  EXPECT_NE(b.getGrid3D(), a.getGrid3D());
  EXPECT_EQ(b.getGrid3D()->total, 4);
  EXPECT_EQ(b.getGrid3D()->startX, -3.0);
  EXPECT_EQ(b.m_nGridMatches, 1);
  ASSERT_NE(b.getShareSvd(), nullptr);
  EXPECT_NE(b.getShareSvd(), a.getShareSvd());
  EXPECT_EQ(b.getShareSvd()->m_U[1][2], 2.5);
  ASSERT_EQ(b.getSortDataCount(), 4);
  EXPECT_NE(b.getSortDataqv(), a.getSortDataqv());
  // The sort data are reached through an array of pointers, so a new array is not enough: the
  // items behind it must differ too.
  EXPECT_NE(b.getSortDataqv()[3], a.getSortDataqv()[3]);
  EXPECT_EQ(b.getSortDataqv()[3]->m_dValue, 8.0);
  EXPECT_EQ(b.m_nBeamMode, 4);
  EXPECT_EQ(b.m_nTotalSns, 33);
  EXPECT_EQ(b.m_nNormalSns, 30);
  EXPECT_EQ(b.m_nVectorSns, 1);
  EXPECT_EQ(b.m_nKeySns, 12);
  EXPECT_EQ(b.m_nReservedIdx, 8);
  ASSERT_EQ(b.getNumVxl(), 4);
  EXPECT_EQ(b.getNumSns(), 5);
  EXPECT_EQ(b.getNumLfMnt(), 3);
  EXPECT_NE(b.getVxlSnsLfPt(), a.getVxlSnsLfPt());
  EXPECT_EQ(b.getVxlSnsLf4VxlID(-1), b.getVxlSnsLf4VxlID(1)) << "the current voxel travels";
  EXPECT_EQ(b.getVxlSnsLf4VxlID(2)->snsLf[4].lf[1], -6.0);
  EXPECT_EQ(b.getVxlSnsLf4VxlID(1)->inUse, 0);
  EXPECT_EQ(b.getFwdSns(), 40);
  EXPECT_EQ(b.getActiveLf(), 2);
  ASSERT_EQ(b.m_srcSnsBcm.checkSnsBcm(5), 1);
  EXPECT_NE(b.m_srcSnsBcm.snsBcm, a.m_srcSnsBcm.snsBcm);
  EXPECT_EQ(b.m_srcSnsBcm.snsBcm[3].bcmp, 1.5);

  ASSERT_EQ(b.numVoxSpctm, 3);
  ASSERT_NE(b.voxSpctm, nullptr);
  EXPECT_NE(b.voxSpctm, a.voxSpctm);
  const CFISrcSnsLfSpctm& r = b.voxSpctm[1];
  EXPECT_TRUE(r.checkSnsLfSpctm(5, 3, 7, 9));
  EXPECT_NE(r.snsLf, a.voxSpctm[1].snsLf);
  ASSERT_NE(r.svd, nullptr);
  EXPECT_NE(r.svd, a.voxSpctm[1].svd);
  EXPECT_EQ(r.svd->m_U[4][2], 3.25);
  EXPECT_EQ(r.info.tag, 11);
  EXPECT_TRUE(r.isVoxOut());
  // A record that was empty in the source is empty in the copy.
  EXPECT_EQ(b.voxSpctm[0].snsLf, nullptr);
  EXPECT_EQ(b.numSnsSpctm, 5);
  EXPECT_EQ(b.numLfSpctm, 3);
  EXPECT_EQ(b.rowsSpctm, 7);
  EXPECT_EQ(b.columnsSpctm, 9);
  EXPECT_EQ(b.currentSpctm, 2);
  EXPECT_EQ(b.lfIndex, 1);
  EXPECT_TRUE(b.bcmSpctm.checkSnsBcmSpctm(5, 7, 9));
  EXPECT_NE(b.bcmSpctm.snsBcm, a.bcmSpctm.snsBcm);
  EXPECT_EQ(b.bcmSpctm.mode, 4);
  EXPECT_EQ(b.bcmSpctm.info[6], 13);
}

}  // namespace

TEST(CMDataSpctrmInverse, CopiesAreDeepEqualAndIndependent) {
  CMDataSpctrmInverseqv a;
  fillSpctrmInverse(a);
  CMDataSpctrmInverseqv copy(a);
  expectSameSpctrmInverse(a, copy);
  CMDataSpctrmInverseqv assigned;
  // The target starts with 9 voxels and 7 spectral records, so the assignment has to replace
  // arrays of other lengths, not just fill empty places.
  ASSERT_EQ(assigned.initSrcChbmLf(9, 3, 2), 1);  // records of another shape to replace
  assigned.voxSpctm = new CFISrcSnsLfSpctm[7];
  assigned.numVoxSpctm = 7;
  assigned = a;
  expectSameSpctrmInverse(a, assigned);

  // The original changes; the copies keep their values.
  a.getVxlSnsLf4VxlID(2)->snsLf[4].lf[1] = 0.0;
  // Each planted value is overwritten with 0 in the original; a part still shared would show that
  // 0 in the copies.
  a.getShareSvd()->m_U[1][2] = 0.0;
  a.getSortDataqv()[3]->m_dValue = 0.0;
  a.getGrid3D()->startX = 0.0;
  a.voxSpctm[1].svd->m_U[4][2] = 0.0;
  a.m_srcSnsBcm.snsBcm[3].bcmp = 0.0;
  // Frees the whole spectral array of the original; the copies must still have theirs.
  a.cleanSrcChnLfSpctm();
  for (const CMDataSpctrmInverseqv* b : {&copy, &assigned}) {
    EXPECT_EQ(b->getVxlSnsLf4VxlID(2)->snsLf[4].lf[1], -6.0);
    EXPECT_EQ(b->getShareSvd()->m_U[1][2], 2.5);
    EXPECT_EQ(b->getSortDataqv()[3]->m_dValue, 8.0);
    EXPECT_EQ(b->getGrid3D()->startX, -3.0);
    ASSERT_NE(b->voxSpctm, nullptr);
    EXPECT_EQ(b->voxSpctm[1].svd->m_U[4][2], 3.25);
    EXPECT_EQ(b->m_srcSnsBcm.snsBcm[3].bcmp, 1.5);
  }

  // Self-assignment keeps everything; an empty store assigned empties the target.
  CMDataSpctrmInverseqv& self = copy;
  // Source and target are one object here, and operator= returns before it touches anything.
  copy = self;
  EXPECT_EQ(copy.voxSpctm[1].svd->m_U[4][2], 3.25);
  EXPECT_EQ(copy.getVxlSnsLf4VxlID(2)->snsLf[4].lf[1], -6.0);
  // The temporary has no arrays, so each array of the target must go, and the 40 forward sensors
  // drop to the constructor's 0.
  copy = CMDataSpctrmInverseqv();
  EXPECT_EQ(copy.voxSpctm, nullptr);
  EXPECT_EQ(copy.numVoxSpctm, 0);
  EXPECT_EQ(copy.getVxlSnsLfPt(), nullptr);
  EXPECT_EQ(copy.getGrid3D(), nullptr);
  EXPECT_EQ(copy.getShareSvd(), nullptr);
  EXPECT_EQ(copy.getSortDataqv(), nullptr);
  EXPECT_EQ(copy.m_nFwdSns, 0);
}

TEST(CMDataFwdSpctm, CopiesAreDeepEqualAndIndependent) {
  CMDataFwdSpctmqv a;
  CGrid3D g;
  g.width = 2, g.height = 2, g.depth = 1, g.step = 4.0;
  // 2 * 2 * 1 = 4 grid points, the same number as the voxels set up below.
  g.getTotalGrid();
  ASSERT_EQ(a.initFwdPosGrd(&g), 1);
  ASSERT_EQ(a.initVoxSnsLfx(4, 6, 3), 1);
  a.getVoxSnsLfx4ID(3)->snsLf[5].lf[0] = 9.5;
  a.tangential = 1;
  // The vector is sized by hand and gets four empty records, of which only number 2 is filled.
  a.voxSpctm.resize(4);
  a.voxSpctm[2].numSns = 6, a.voxSpctm[2].numLf = 3;
  a.voxSpctm[2].snsLf = new CFISnsLfSpctm[6];
  ASSERT_EQ(a.voxSpctm[2].setleadfield2SVDu(), 1);
  a.voxSpctm[2].svd->m_U[5][1] = -2.0;
  a.spctmValue1 = 1, a.spctmValue2 = 2, a.spctmValue3 = 3;
  a.spctmRows = 8, a.spctmColumns = 16, a.spctmIndex = 5;

  // Holds a by reference to compare its pointers, so it has to run while a still has its records.
  auto expectSame = [&](const CMDataFwdSpctmqv& b) {
    EXPECT_EQ(b.getNumSrc(), 4);
    ASSERT_NE(b.getVoxSnsLfx(), nullptr);
    EXPECT_NE(b.getVoxSnsLfx(), a.getVoxSnsLfx());
    EXPECT_EQ(b.getVoxSnsLfx4ID(3)->snsLf[5].lf[0], 9.5);
    EXPECT_EQ(b.isTangentialLfd(), 1);
    ASSERT_NE(b.fwPos, nullptr);
    EXPECT_NE(b.fwPos, a.fwPos);
    EXPECT_EQ(b.fwPos->numSrc, 4);
    ASSERT_EQ(b.voxSpctm.size(), 4u);
    const CFISrcSnsLfSpctm& r = b.voxSpctm[2];
    EXPECT_TRUE(r.checkSnsLfSpctm(6, 3, 0, 0));
    EXPECT_NE(r.snsLf, a.voxSpctm[2].snsLf);
    ASSERT_NE(r.svd, nullptr);
    EXPECT_NE(r.svd, a.voxSpctm[2].svd);
    EXPECT_EQ(r.svd->m_U[5][1], -2.0);
    EXPECT_EQ(b.spctmValue1, 1);
    EXPECT_EQ(b.spctmValue2, 2);
    EXPECT_EQ(b.spctmValue3, 3);
    EXPECT_EQ(b.spctmRows, 8);
    EXPECT_EQ(b.spctmColumns, 16);
    EXPECT_EQ(b.spctmIndex, 5);
  };
  CMDataFwdSpctmqv copy(a);
  expectSame(copy);
  CMDataFwdSpctmqv assigned;
  // Nine empty records, which the assignment must bring down to four.
  assigned.voxSpctm.resize(9);
  assigned = a;
  expectSame(assigned);

  a.getVoxSnsLfx4ID(3)->snsLf[5].lf[0] = 0.0;
  a.voxSpctm[2].svd->m_U[5][1] = 0.0;
  // Empties the vector and sets the six spectral values of the original to 0, while the copies
  // keep 8 rows.
  a.cleanSrcSnsLfSpctm();
  EXPECT_EQ(a.spctmRows, 0);
  for (const CMDataFwdSpctmqv* b : {&copy, &assigned}) {
    EXPECT_EQ(b->getVoxSnsLfx4ID(3)->snsLf[5].lf[0], 9.5);
    ASSERT_EQ(b->voxSpctm.size(), 4u);
    EXPECT_EQ(b->voxSpctm[2].svd->m_U[5][1], -2.0);
    EXPECT_EQ(b->spctmRows, 8);
  }
  CMDataFwdSpctmqv& self = copy;
  // This operator= is the defaulted one, so base and members are each assigned to themselves and
  // must keep their contents.
  copy = self;
  EXPECT_EQ(copy.voxSpctm[2].svd->m_U[5][1], -2.0);
  EXPECT_EQ(copy.getVoxSnsLfx4ID(3)->snsLf[5].lf[0], 9.5);
}
