// The inverse sensor selection: all sensors, the strongest by lead-field strength, by one
// component, and strongest plus per-component sensors without choosing a sensor twice.
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"

#include "platform/testsupport/TestSupport.h"
#include "source/scan_pipelines/meg_basic_process/tests/ScanFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// 2 voxels, 8 sensors, 3 components. Component 0 grows with the sensor, component 1 falls,
// component 2 peaks at sensor 4; voxel 1 is voxel 0 times 2.
double lf(int64_t v, int64_t j, int64_t k) {
  const double values[3] = {1.0 + j, 8.0 - j, j == 4 ? 20.0 : 0.5};
  return values[k] * (v + 1);
}

std::vector<int64_t> channels(const CFISrcSnsLf& r) {
  std::vector<int64_t> out;
  for (int64_t s = 0; s < r.numSns; ++s) out.push_back(r.snsLf[s].chnlID);
  return out;
}

struct Selection : ::testing::Test {
  CMDataForwardqv fwd;
  CMEGVolumLocalqvTimeqv p;
  void SetUp() override {
    scantest::makeForward(fwd, 2, 8, 3, lf);
    p.setFwd(&fwd);
    ASSERT_NE(p.getInvTime(true), nullptr);
  }
};

}  // namespace

TEST_F(Selection, BySingleKeys) {
  struct Case {
    int type;
    int64_t beam, component;
    std::vector<int64_t> chosen;
  } cases[] = {
      {0, 3, 0, {0, 1, 2, 3, 4, 5, 6, 7}},
      {3, 3, 0, {7, 6, 5}},
      {3, 3, 1, {0, 1, 2}},
      {3, 3, 2, {4}},  // then 0.5 values in the quick sort's order
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    p.timInvData->m_nBeamMode = c.type;
    p.timInvData->m_nTotalSns = static_cast<int32_t>(c.beam);
    p.timInvData->m_nActLf = c.component;
    ASSERT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    EXPECT_EQ(p.timInvData->m_nFwdSns, 8);
    for (int64_t v = 0; v < 2; ++v) {
      const std::vector<int64_t> got = channels(*p.timInvData->getVxlSnsLf4VxlID(v));
      ASSERT_GE(got.size(), c.chosen.size());
      EXPECT_EQ(std::vector<int64_t>(got.begin(), got.begin() + static_cast<long>(c.chosen.size())), c.chosen);
    }
    EXPECT_EQ(p.timInvData->getVxlSnsLf4VxlID(1)->snsLf[0].getLf(c.type == 0 ? 0 : c.component),
              lf(1, c.chosen[0], c.type == 0 ? 0 : c.component));
  }
  // The strongest by root mean square: sensor 4 (20), then sensors 7 and 0 (8 and 8).
  p.timInvData->m_nBeamMode = 1;
  p.timInvData->m_nTotalSns = 3;
  ASSERT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  EXPECT_EQ(channels(*p.timInvData->getVxlSnsLf4VxlID(0))[0], 4);
  // A component index of M is refused before the inverse data is touched.
  p.timInvData->m_nBeamMode = 3;
  p.timInvData->m_nActLf = 3;
  EXPECT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 0);
  EXPECT_EQ(p.timInvData->m_nBeamMode, 3);
  p.timInvData->m_nBeamMode = 6;
  EXPECT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 0);
}

TEST_F(Selection, StrongestAndPerComponentSensorsAreEachChosenOnce) {
  for (int type : {2, 5}) {
    SCOPED_TRACE(type);
    p.timInvData->m_nBeamMode = type;
    p.timInvData->m_nNormalSns = 1;
    p.timInvData->m_nVectorSns = 2;
    ASSERT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    EXPECT_EQ(p.timInvData->m_nBeamMode, 2);
    const std::vector<int64_t> got = channels(*p.timInvData->getVxlSnsLf4VxlID(0));
    // Sensor 4 by strength; component 0: 7, 6; component 1: 0, 1; component 2: 4 is taken,
    // so two of the 0.5 values not chosen yet.
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(std::vector<int64_t>(got.begin(), got.begin() + 5), (std::vector<int64_t>{4, 7, 6, 0, 1}));
    EXPECT_EQ(std::set<int64_t>(got.begin(), got.end()).size(), got.size()) << "a sensor chosen twice";
  }
}

TEST_F(Selection, TooManyBeamSensorsAsksOrCorrectsUnderAutoConfirm) {
  p.timInvData->m_nBeamMode = 2;
  p.timInvData->m_nNormalSns = 4;
  p.timInvData->m_nVectorSns = 2;  // 3 x 2 + 4 = 10 > 8
  {
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(IDNO);
    EXPECT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Beam sensors:10 > forward sensors:8 , Correct and continue?!"));
  }
  {
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(IDYES);
    ASSERT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    EXPECT_EQ(p.timInvData->getNumSns(), 8);
    EXPECT_EQ(p.timInvData->m_nNormalSns, 8);
    EXPECT_EQ(p.timInvData->m_nVectorSns, 0);
  }
  p.timInvData->m_nNormalSns = 4;
  p.timInvData->m_nVectorSns = 2;
  p.autoConfirm = 1;
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  EXPECT_EQ(boxes.count(), 0u) << "no question on a worker";
  EXPECT_EQ(p.timInvData->m_nNormalSns, 8);
}

TEST_F(Selection, LeadFieldMatricesAndSubCubes) {
  p.timInvData->m_nBeamMode = 0;
  ASSERT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  const CFISrcSnsLf* r = p.timInvData->getVxlSnsLf4VxlID(1);
  CMMatrix2Dqv cs(3, 8), sc(8, 3), small(2, 8);
  ASSERT_EQ(p._25getMtxVxgnSns(r, &cs), 1);
  ASSERT_EQ(p._26getMtxSnsVxgn(r, &sc), 1);
  EXPECT_EQ(cs[2][4], 40.0);
  EXPECT_EQ(sc[4][2], 40.0);
  EXPECT_EQ(p._25getMtxVxgnSns(r, &small), 0);

  CGrid3D grid;
  grid.width = 2;
  grid.height = grid.depth = 1;
  CMMatrix2Dqv cube(8, 6);
  ASSERT_EQ(p.getCubVxlLfd(&grid, 1, 0, 0, 5, fwd.getVoxSnsLfx(), &cube), 1);  // only voxel 1 lies inside
  EXPECT_EQ(cube[3][0], lf(1, 3, 0));
  EXPECT_EQ(cube[3][3], 0.0);
  EXPECT_EQ(p.getCubVxlLfd(&grid, 4, 0, 0, 2, fwd.getVoxSnsLfx(), &cube), 1);  // outside: nothing
  EXPECT_EQ(p.getCubVxlLfd(&grid, 0, 0, 0, 2, fwd.getVoxSnsLfx(), &cube), 1);
  EXPECT_EQ(cube[5][4], lf(1, 5, 1));
  CMMatrix2Dqv narrow(8, 4);
  EXPECT_EQ(p.getCubVxlLfd(&grid, 0, 0, 0, 2, fwd.getVoxSnsLfx(), &narrow), 0);
}

// More beam sensors than the forward data has: every voxel takes all of them, strongest first,
// and the beam count comes down to the forward sensors, as the EEG selection does; no voxel
// keeps slots that name no sensor.
TEST_F(Selection, BeamCountAboveTheForwardSensorsTakesThemAll) {
  for (const int type : {1, 3, 4}) {
    SCOPED_TRACE(type);
    p.timInvData->m_nBeamMode = type;
    p.timInvData->m_nTotalSns = 12;
    p.timInvData->m_nActLf = 0;
    ASSERT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    EXPECT_EQ(p.timInvData->m_nTotalSns, 8);
    for (int64_t v = 0; v < 2; ++v) {
      const std::vector<int64_t> got = channels(*p.timInvData->getVxlSnsLf4VxlID(v));
      ASSERT_EQ(got.size(), 8u);
      EXPECT_EQ(std::set<int64_t>(got.begin(), got.end()), (std::set<int64_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    }
  }
}
