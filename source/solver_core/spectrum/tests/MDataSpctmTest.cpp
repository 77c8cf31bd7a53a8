// The spectral records: the real and imaginary weights' sizes and re-sizing, deep copies that
// free each array once, the spectral records' decompositions and the fixed-result estimators.
#include "source/solver_core/spectrum/MDataSpctm.h"

#include "dsp/algebra/DataSvd.h"
#include "dsp/algebra/LUDecomp.h"

#include <gtest/gtest.h>

TEST(MDataSrcSnsWtsRI, SizesPartsAndStepping) {
  CMDataSrcSnsWtsRIqv w;
  EXPECT_EQ(w.initSrcChbmLf(10, 2, 3), 0) << "at least three sensors";
  EXPECT_EQ(w.getVxlSnsLfPt(0), nullptr);
  ASSERT_EQ(w.initSrcChbmLf(10, 3, 3), 1);
  CFISrcSnsLf* real = w.getVxlSnsLfPt(0);
  ASSERT_NE(real, nullptr);
  ASSERT_NE(w.getVxlSnsLfPt(1), nullptr);
  real[4].snsLf[2].lf[1] = 7.0;
  ASSERT_EQ(w.initSrcChbmLf(10, 3, 3), 1);
  EXPECT_EQ(w.getVxlSnsLfPt(0), real) << "the same counts keep the records";
  EXPECT_EQ(w.getVxlSnsLf4VxlID(4, 0)->snsLf[2].lf[1], 7.0);
  EXPECT_EQ(w.getVxlSnsLf4VxlID(-1, 1), w.getVxlSnsLfPt(1)) << "voxel 0, imaginary";
  EXPECT_EQ(w.getVxlSnsLf4VxlID(0, 2), nullptr);
  EXPECT_EQ(w.getVxlSnsLf4VxlID(10, 0), nullptr);
  ASSERT_EQ(w.initSrcChbmLf(5, 3, 2), 1);
  EXPECT_EQ(w.getVxlSnsLf4VxlID(0, 0)->numLf, 2) << "other counts rebuild both";
  EXPECT_EQ(w.nextVoxID(0), 4);
  EXPECT_EQ(w.nextVoxID(1), 0);

  w.parts.param[0] = 5;
  w.m_nModeParam = 2;
  CMDataSrcSnsWtsRIqv copy;
  copy.parts = w.parts;
  EXPECT_NE(copy.getVxlSnsLfPt(0), w.getVxlSnsLfPt(0));
  EXPECT_EQ(copy.getNumVxl(), 5);
  CMDataSrcSnsWtsRIqv params;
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
    EXPECT_TRUE(b.checkSnsLfSpctm(4, 3, 0, 0));
    EXPECT_FALSE(b.checkSnsLfSpctm(4, 2, 0, 0));
  }  // b frees its own copies
  EXPECT_EQ(a.svd->m_n, 3);
  CFISrcSnsLfSpctm empty;
  a = empty;
  EXPECT_EQ(a.snsLf, nullptr);
  EXPECT_EQ(a.svd, nullptr);
  EXPECT_EQ(a.resetAllSnsLf2V(1.0), 0);
}

TEST(CMDataSpctrmInverse, VoxelsSteppingAndFixedEstimators) {
  CMDataSpctrmInverseqv inv;
  EXPECT_EQ(inv.m_nFwdSns, 0);
  EXPECT_EQ(inv.getVxlSnsLfSpctm4VxlID(-1), nullptr);
  EXPECT_EQ(inv.nextSpctmVoxID(1), -1);
  inv.voxSpctm = new CFISrcSnsLfSpctm[5];
  inv.numVoxSpctm = 5;
  inv.currentSpctm = 0;
  EXPECT_EQ(inv.nextSpctmVoxID(0), 4);
  EXPECT_EQ(inv.getVxlSnsLfSpctm4VxlID(-1), &inv.voxSpctm[4]);
  inv.numSnsSpctm = 12;
  inv.lfIndex = 2;
  CMDataSpctrmInverseqv other;
  ASSERT_EQ(other.copyDTIparam(inv), 1);
  EXPECT_EQ(other.numSnsSpctm, 12);
  EXPECT_EQ(other.lfIndex, 2);

  CInvDataSpctmTimFrq tf;
  EXPECT_EQ(tf.initData(0, 4), 0);
  ASSERT_EQ(tf.initData(3, 4), 1);
  EXPECT_EQ(tf.data[1][2][3], 0.0);
  EXPECT_EQ(tf.row, 0);

  CMSpctrmInverseqv op;
  EXPECT_EQ(op.moment4LeadfieldSpctm_Pkg(&inv), 0);
  op.m_nMomentMethod = 2;
  EXPECT_EQ(op.moment4LeadfieldSpctm_Pkg(&inv), 1);
  EXPECT_EQ(op.moment4LeadfieldSpctm_Pkg_SVD(&inv), 1);
  EXPECT_EQ(op.moment4LeadfieldSpctm_Pkg_RotateMatch(&inv), 0);
}
