// What the EEG pipeline does as the MEG one does: the trial search by marked points, the work
// matrices of the root (the builders' default outputs, the fourth work matrix, the row the
// moments need), the one-component selection into a given store, the settings copy and the
// forward preparation that makes nothing.
#include "source/scan_pipelines/eeg_basic_process/tests/EegScanFixture.h"

#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "platform/testsupport/TestSupport.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(EegTwinOfMeg, TrialSearchByMarkedPointsSkipsTheWorkTrialAndRefusesAnUnknownMode) {
  testsupport::TempDir folder;
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(4, 2, 10), 1);
  CStringArray paths;
  for (int i = 0; i < 4; ++i) paths.Add(folder.file("trial" + std::to_string(i) + ".trl"));
  ASSERT_EQ(data.setTrialFilePaths(paths), 1);
  for (int i = 0; i < 4; ++i) {
    CTrialIdentity id = data.getTrialqv(i)->getTrialIdentity();
    id.index = i;
    id.virtualTrial = i == 0 ? 1 : 0;
    data.getTrialqv(i)->setTrialIdentity(id);
  }
  CEEGVolumLocalqvTimeqv p;
  p.setMEGDataqv(&data);
  CMDTrialqv workStandIn;
  p.workTrial = &workStandIn;
  p.workTrialIndex = 1;
  p.trialSelectMode = 1;
  ASSERT_EQ(p.findFirstTrl4SrcScan(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(p.mdTrial->getTrialIdentity().index, 2) << "trial 0 is virtual, trial 1 the work trial's";

  // Marked points on a trial past the dataset, on the work trial's index, then on trial 3.
  CMarkerDataqv marker;
  marker.addClassifyTrial(9, 0, 5, 5, 1000.0, 0.0);
  marker.addClassifyTrial(1, 0, 5, 5, 1000.0, 0.0);
  marker.addClassifyTrial(3, 0, 5, 5, 1000.0, 0.0);
  p.trialSelectMode = 2;
  EXPECT_EQ(p.findFirstTrl4SrcScan(nullptr, nullptr, nullptr), 0) << "no marker class";
  p.markerData = &marker;
  ASSERT_EQ(p.findFirstTrl4SrcScan(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(p.mdTrial->getTrialIdentity().index, 3);
  EXPECT_EQ(p.selectCount, 3);
  EXPECT_EQ(p.selectIndex, 2);

  testsupport::MessageBoxRecorder boxes;
  p.trialSelectMode = 5;
  EXPECT_EQ(p.findFirstTrl4SrcScan(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("Selected trial-trigger error!"));
}

TEST(EegTwinOfMeg, TheRootsWorkMatricesServeTheBuildersAndTheMoments) {
  eegscan::Eeg58Scan s;
  s.build("fields");
  s.setUp();
  const int64_t rows = s.pipe.windowSize[0];
  EXPECT_EQ(s.pipe.auxMtx[0].m_nRows, rows) << "the fourth work matrix is sized with the others";
  EXPECT_EQ(s.pipe.auxMtx[0].m_nCols, s.nSns);

  // Without an output the builders fill the root's matrices of the window.
  CMMatrix2Dqv given;
  ASSERT_EQ(s.pipe._36getSrcTrlDataSI2MtTimSns(40, s.pipe.mdTrial, 0, &given), 1);
  ASSERT_EQ(s.pipe._36getSrcTrlDataSI2MtTimSns(40, s.pipe.mdTrial, 0, nullptr), 1);
  ASSERT_EQ(s.pipe._36getSrcTrlDataSI2MtSnsTim(40, s.pipe.mdTrial, 0, nullptr), 1);
  ASSERT_EQ(s.pipe.dataMtx[0].m_nRows, rows);
  ASSERT_EQ(s.pipe.snsTimMtx[0].m_nCols, rows);
  for (int64_t t = 0; t < rows; ++t)
    for (int64_t j = 0; j < s.nSns; ++j) {
      ASSERT_EQ(s.pipe.dataMtx[0][t][j], given[t][j]);
      ASSERT_EQ(s.pipe.snsTimMtx[0][j][t], given[t][j]);
    }
  EXPECT_EQ(s.pipe.cleanTimDataB(), 1);
  EXPECT_EQ(s.pipe.snsTimMtx[0].getDataPP(), nullptr);
  EXPECT_EQ(s.pipe.dataMtx[0].getDataPP(), nullptr);

  // The moments of a row need the row of the computed field too.
  ASSERT_EQ(s.pipe._60bInitWavMtx4MomBcmp(), 1);
  ASSERT_EQ(s.pipe._61aGetTimSnsMtx4SrcTrlSlc(40, s.pipe.mdTrial, 0), 1);
  ASSERT_EQ(s.pipe._62GetMom4LfdTimData(40, 0, 1), 1);
  s.pipe.bcmpMtx[0].cleanMatrixData();
  EXPECT_EQ(s.pipe._62GetMom4LfdTimData(40, 0, 1), 0);
}

TEST(EegTwinOfMeg, OneComponentSelectionFillsTheStoreItIsGiven) {
  eegscan::Eeg58Scan s;
  s.build();
  CEDataTimeInverseqv other;
  other.m_nTotalSns = 12;
  const int64_t before = s.pipe.timInvData->getNumVxl();
  ASSERT_EQ(s.pipe._22setInvVxlSnsLf4BeamLf1Fwd(nullptr, &other, 2), 1);
  EXPECT_EQ(s.pipe.timInvData->getNumVxl(), before) << "the pipeline's own store is not touched";
  ASSERT_EQ(other.getNumVxl(), s.nVox);
  EXPECT_EQ(other.m_nBeamMode, 3);
  const CFISrcElectrodeLf* r = other.getVxlSnsLf4VxlID(10);
  ASSERT_EQ(r->numSns, 12);
  // The twelve electrodes of largest |z lead field|, the largest first.
  const CFISrcElectrodeLf* f = s.fwd.getVoxSnsLfx4ID(10);
  int64_t larger = 0;
  for (int64_t j = 0; j < s.nSns; ++j) larger += std::fabs(f->snsLf[j].lf[2]) > std::fabs(r->snsLf[11].lf[2]) ? 1 : 0;
  EXPECT_EQ(larger, 11);
  for (int64_t k = 1; k < 12; ++k) EXPECT_GE(std::fabs(r->snsLf[k - 1].lf[2]), std::fabs(r->snsLf[k].lf[2]));
  EXPECT_EQ(s.pipe._22setInvVxlSnsLf4BeamLf1Fwd(nullptr, &other, 3), 0) << "a component past the lead fields";

  // The virtual-sensor weight hooks take and give nothing.
  CMMatrix2Dqv m;
  ASSERT_NE(m.checkInit(2, 2, true), nullptr);
  m[1][1] = 4.0;
  CFISrcElectrodeLf* record = other.getVxlSnsLf4VxlID(3);
  const double lf = record->snsLf[0].lf[0];
  EXPECT_EQ(s.pipe._27getSnsWtsMtx4VSG(record, &m), 1);
  EXPECT_EQ(s.pipe._27setSnsWtsMtx4VSG(&m, record), 1);
  EXPECT_EQ(m[1][1], 4.0);
  EXPECT_EQ(m.m_nRows, 2);
  EXPECT_EQ(record->snsLf[0].lf[0], lf);
}

TEST(EegTwinOfMeg, TheSettingsCopyTakesItsOwnSettingsImageAndTheTrialSum) {
  CEEGVolumLocalqvTimeqv from;
  ASSERT_EQ(from.resetSamSettings(), 1);
  from.samSettings->dimX = 7;
  from.multiTrialSum = 1;
  from.scanMode = CEEGVolumLocal::kScanAccumulation;
  CEEGVolumLocalqvTimeqv to;
  ASSERT_EQ(to.setSettings(&from), 1);
  ASSERT_NE(to.samSettings, nullptr);
  EXPECT_NE(to.samSettings, from.samSettings) << "a copy of its own";
  EXPECT_EQ(to.samSettings->dimX, 7);
  EXPECT_EQ(to.samSettings->dimY, 16);
  EXPECT_EQ(to.multiTrialSum, 1);
  EXPECT_EQ(to.scanMode, CEEGVolumLocal::kScanAccumulation);
  EXPECT_EQ(to.setSettings(nullptr), 0);
}

TEST(EegTwinOfMeg, ForwardPreparationWithoutForwardDataMakesNothing) {
  testsupport::MessageBoxRecorder boxes;
  CEEGVolumLocalqvTimeqv pipe;
  EXPECT_EQ(pipe.gridDewar2VoxSnsLfx(), 0);
  EXPECT_EQ(pipe.fwdData, nullptr);
  EXPECT_EQ(pipe.samSettings, nullptr);
}
