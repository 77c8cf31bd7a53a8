// The computed-field records, value statistics, the beamformer work space and the inverse
// data bases.
#include "source/solver_core/basic/SrcSnsBcm.h"

#include "dsp/algebra/DataSvd.h"
#include "dsp/algebra/SortItm.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/solver_core/basic/MDataInvBasic.h"
#include "source/solver_core/basic/MInverse.h"

#include <gtest/gtest.h>

// Each test drives one of the basic solver classes through sizing, reuse, copying and rejection,
// and checks the state left behind as well as the return code. Most values are planted before a
// call so that the result shows whether the call kept, copied or cleared them. Copies are checked
// by changing the source afterwards or by comparing storage pointers. The tests share no objects,
// so they can run in any order, but the steps inside a test build on each other.
TEST(DataParameters, StatisticsOfAValueArray) {
  CDataParameters p;
  const double one[] = {5.0};
  p.count = 9;
  EXPECT_EQ(CMDataInvBasic::computBparam(1, one, &p), 0);
  EXPECT_EQ(p.count, 0);
  const double two[] = {-2.0, 3.0};
  ASSERT_EQ(CMDataInvBasic::computBparam(2, two, &p), 1);
  EXPECT_EQ(p.minimum, -2.0);
  EXPECT_EQ(p.maximum, 3.0);
  EXPECT_EQ(p.absMaximum, 3.0);
  EXPECT_EQ(p.positiveMean, 3.0);
  EXPECT_EQ(p.nonPositiveMean, -2.0);
  EXPECT_EQ(p.mean, 0.5);
  EXPECT_EQ(p.sum, 1.0);
  EXPECT_EQ(p.scale, 170.0);
  EXPECT_EQ(p.count, 2);
  const double positive[] = {4.0, 1.0, 2.0};
  ASSERT_EQ(CMDataInvBasic::computBparam(3, positive, &p), 1);
  EXPECT_EQ(p.minimum, 0.0) << "the search starts at 0";
  EXPECT_EQ(p.nonPositiveMean, 0.0);
  const double zeros[] = {0.0, 0.0, 0.0};
  ASSERT_EQ(CMDataInvBasic::computBparam(3, zeros, &p), 1);
  EXPECT_EQ(p.scale, 1.0) << "no finite colour scale for all zeros";
  EXPECT_EQ(CMDataInvBasic::computBparam(3, nullptr, &p), 0);
}

TEST(FISrcSnsBcm, SizingReuseCopiesAndSourceInfo) {
  CFISrcSnsBcm r;
  EXPECT_EQ(r.isVoxOut(), 0);
  EXPECT_EQ(r.resetAllSnsBcmp2V(1.0), 0);
  ASSERT_EQ(r.checkInitSnsBcm(4), 1);
  EXPECT_EQ(r.snsBcm[3].snsId, -1);
  EXPECT_EQ(r.snsBcm[3].pairSign, -1);
  // The planted 7.0 would be lost if a second call of the same size allocated or initialised the
  // array again.
  r.snsBcm[2].bcmp = 7.0;
  ASSERT_EQ(r.checkInitSnsBcm(4), 1);
  EXPECT_EQ(r.snsBcm[2].bcmp, 7.0) << "the same size keeps the values";
  EXPECT_EQ(r.checkSnsBcm(4), 1);
  EXPECT_EQ(r.checkSnsBcm(5), 0);
  r.source.pos[1] = 2.5;
  r.srcTag2 = 3;
  // Set on the source so that the false expected in the copy shows that assignment leaves this
  // member out.
  r.flag = true;
  r.snsBcm[1].snsIdx2 = 11;
  CFISrcSnsBcm copy;
  copy = r;
  // The change comes after the assignment, so a copy that shared the array would now read -5
  // instead of 11.
  r.snsBcm[1].snsIdx2 = -5;
  EXPECT_EQ(copy.snsBcm[1].snsIdx2, 11) << "deep";
  EXPECT_EQ(copy.source.pos[1], 2.5);
  EXPECT_EQ(copy.srcTag2, 3);
  EXPECT_FALSE(copy.flag);
  ASSERT_EQ(copy.resetAllSnsBcmp2V(-1.0), 1);
  EXPECT_EQ(copy.snsBcm[2].bcmp, -1.0);
  CFISrcSnsBcm info;
  // With inVolume at 0 the voxel counts as outside. copySrcInfo must carry that over without
  // creating a sensor array in the target.
  r.inVolume = 0;
  ASSERT_EQ(info.copySrcInfo(&r), 1);
  EXPECT_EQ(info.isVoxOut(), 1);
  EXPECT_EQ(info.snsBcm, nullptr);
  EXPECT_EQ(info.copySrcInfo(nullptr), 0);
  EXPECT_EQ(r.checkInitSnsBcm(0), 0);
  EXPECT_EQ(r.snsBcm, nullptr);
  EXPECT_EQ(r.numSns, 0);
  CFISrcSnsBcm empty;
  // Assigning an empty record over a filled one must drop the four old entries, not keep them
  // beside a count of 0.
  copy = empty;
  EXPECT_EQ(copy.snsBcm, nullptr);
  EXPECT_EQ(copy.numSns, 0);
}

TEST(BFDatax, SixMatricesOfTheBeamformerShapes) {
  CBFDatax d;
  ASSERT_EQ(d.initDataSpace(10, 3), 1);
  const int64_t shapes[6][2] = {{3, 10}, {3, 3}, {3, 3}, {3, 3}, {10, 3}, {3, 10}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(d.m[i].m_nRows, shapes[i][0]) << i;
    EXPECT_EQ(d.m[i].m_nCols, shapes[i][1]) << i;
  }
  // A refused size also empties the six matrices, so the earlier 10 by 3 space is gone after the
  // failure.
  EXPECT_EQ(d.initDataSpace(10, 4), 0);
  for (const CMMatrix2Dqv& m : d.m) EXPECT_EQ(m.getDataPP(), nullptr);
  EXPECT_EQ(d.checkData(0, 2), 0);
}

TEST(MDataInvBasic, GridSharedSvdAndSortRecords) {
  CMDataInvBasic data;
  EXPECT_EQ(data.m_nBeamMode, 2);
  EXPECT_EQ(data.m_nTotalSns, 90);
  EXPECT_EQ(data.m_nKeySns, 60);
  EXPECT_EQ(data.setGrid3D(nullptr), 0);
  CGrid3D grid;
  grid.width = 3;
  grid.step = 5.0;
  ASSERT_EQ(data.setGrid3D(&grid), 1);
  grid.width = 9;
  EXPECT_EQ(data.getGrid3D()->width, 3) << "a copy";
  ASSERT_NE(data.initShareSvd(20, 4, 3), nullptr);
  EXPECT_EQ(data.getShareSvd()->m_m, 20);
  EXPECT_EQ(data.getShareSvd()->m_n, 12);
  // 4 times 4 gives 16 columns, which 20 rows could still hold, so this refusal comes from the
  // arguments and not from the row rule tested next.
  EXPECT_EQ(data.initShareSvd(20, 4, 4), nullptr);
  // 4 times 3 gives 12 columns against 10 rows.
  EXPECT_EQ(data.initShareSvd(10, 4, 3), nullptr) << "fewer rows than columns";
  ASSERT_EQ(data.checkInitSortData(5), 1);
  CSortDataqv* first = data.getSortDataqv()[0];
  // An unchanged count must keep the records, so pointers taken from the earlier call stay valid.
  // The test makes no such promise for a new count.
  ASSERT_EQ(data.checkInitSortData(5), 1);
  EXPECT_EQ(data.getSortDataqv()[0], first);
  ASSERT_EQ(data.checkInitSortData(6), 1);
  EXPECT_EQ(data.getSortDataCount(), 6);
  EXPECT_EQ(data.checkInitSortData(0), 0);
  EXPECT_EQ(data.getSortDataqv(), nullptr);
  EXPECT_EQ(data.cleanSrcGrid(), 1);
  EXPECT_EQ(data.getGrid3D(), nullptr);
}

TEST(MDataSrcSnsWts, CopiesParametersAndTheRecordButNotTheSortRecords) {
  CMDataSrcSnsWts a;
  EXPECT_EQ(a.m_nCountParam, 30);
  EXPECT_EQ(a.m_nIndexParam, -1);
  a.m_nSns = 12;
  a.m_nLfMnt = 2;
  a.m_nModeParam = 4;
  ASSERT_EQ(a.m_srcSnsBcm.checkInitSnsBcm(12), 1);
  a.m_srcSnsBcm.snsBcm[5].bcmp = 3.0;
  ASSERT_EQ(a.checkInitSortData(12), 1);
  CMDataSrcSnsWts b(a);
  EXPECT_EQ(b.m_nSns, 12);
  EXPECT_EQ(b.m_nLfMnt, 2);
  EXPECT_EQ(b.m_nModeParam, 4);
  EXPECT_EQ(b.m_srcSnsBcm.snsBcm[5].bcmp, 3.0);
  EXPECT_NE(b.m_srcSnsBcm.snsBcm, a.m_srcSnsBcm.snsBcm);
  EXPECT_EQ(b.getSortDataqv(), nullptr);
}

TEST(MInverse, CopiesKeepSettingsAndNeverShareWorkStorage) {
  CMInverse a;
  EXPECT_EQ(a.m_nInvType, CMInverse::kSvd);
  a.m_nInvType = CMInverse::kQr;
  a.m_faceSvd.m_truncation = 0.01;
  a.m_matrix.m_nInvMethod = CSFFMatrix::kLdlt;
  ASSERT_NE(a.m_mtx[2].checkInit(3, 4, true), nullptr);
  CMInverse b(a);
  EXPECT_EQ(b.m_nInvType, CMInverse::kQr);
  EXPECT_EQ(b.m_faceSvd.m_truncation, 0.01);
  EXPECT_EQ(b.m_matrix.m_nInvMethod, CSFFMatrix::kLdlt);
  // Only separate storage is required here. The check would also pass if the copy held no matrix
  // at all.
  EXPECT_NE(b.m_mtx[2].getDataPP(), a.m_mtx[2].getDataPP());
  EXPECT_EQ(b.cleanSvd(), 1);
  CMCovPos c;
  ASSERT_NE(c.m_mtx[10].checkInit(2, 2, true), nullptr);
  CMCovPos d(c);
  EXPECT_NE(d.m_mtx[10].getDataPP(), c.m_mtx[10].getDataPP());
}
