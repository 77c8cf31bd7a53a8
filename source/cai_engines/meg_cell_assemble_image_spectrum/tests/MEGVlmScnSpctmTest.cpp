#include "source/cai_engines/meg_cell_assemble_image_spectrum/MEGVlmScnSpctm.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/cai_engines/source_scan_basic_process/tests/LendableTrials.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_cxc/tests/InfoDialogStandIn.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/MEGSpctmSrcPrcs.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int64_t kVox = 5, kSns = 8, kT = 3, kF = 2;

double lead(int64_t v, int64_t j, int64_t k) { return std::sin(1.3 * j * j + 2.1 * v * k + 0.7 * v + k + 0.3 * j * v); }

// Spectrogram kinds 0, 1 and 2 of a trial: a source at `source` whose size grows with `gain`.
void fillTrial(CMDTrialqv& trial, int64_t source, double gain) {
  for (int kind = 0; kind < 3; ++kind) {
    for (int64_t j = 0; j < kSns; ++j) {
      CSpctmChnlqv* s = trial.getChannel(static_cast<int>(j))->getSpctmChnl(true, kind);
      s->m_timePt = kT;
      s->m_freqPt = kF;
      for (int plane = 0; plane < 4; ++plane) {
        delete[] s->m_pSpctm[plane];
        s->m_pSpctm[plane] = CSpctmChnl::newPlane(kT, kF, false);
        for (int64_t t = 0; t < kT; ++t)
          for (int64_t f = 0; f < kF; ++f) {
            double re = 0, im = 0;
            for (int k = 0; k < 3; ++k) {
              re += lead(source, j, k) * (1.0 + k + f + kind) * gain * (1.0 + t);
              im += lead(source, j, k) * (2.0 - k + 0.5 * f) * gain;
            }
            const double v[4] = {re, im, std::hypot(re, im), std::atan2(im, re)};
            s->m_pSpctm[plane][t * kF + f] = v[plane];
          }
      }
    }
    CSpctmTrialqv* sp = trial.getSpctmTrial(true, kind);
    sp->m_timePt = kT;
    sp->m_freqPt = kF;
  }
}

struct Scan {
  Scan() {
    CGrid3D grid;
    grid.width = kVox;
    grid.height = grid.depth = 1;
    grid.step = 10.0;
    grid.endX = grid.step * kVox;
    grid.endY = grid.endZ = grid.step;
    EXPECT_EQ(fwd.initFwdPosGrd(&grid), 1);
    fwd.fwChnl = new CForwardChnlqv;
    fwd.fwChnl->records = new CForwardC0SnsCoilsqv[kSns];
    fwd.fwChnl->numChnl = fwd.fwChnl->numMea = kSns;
    fwd.numSns = kSns;
    EXPECT_EQ(fwd.initVoxSnsLfx(kVox, kSns, 3), 1);
    for (int64_t v = 0; v < kVox; ++v)
      for (int64_t j = 0; j < kSns; ++j) {
        CFISnsLf& r = fwd.getVoxSnsLfx()[v].snsLf[j];
        r.chnlID = r.snsID = j;
        for (int k = 0; k < 3; ++k) r.lf[k] = lead(v, j, k);
      }
    EXPECT_EQ(data.initMEGData(4, kSns, 4), 1);
    data.setSessionName(CString("S"));
    EXPECT_EQ(data.setCurrentTrialIndx(2), 1);
    const int64_t sources[4] = {1, 3, 3, 0};
    for (int i = 0; i < 4; ++i) fillTrial(*data.getMDTrial(i), sources[i], 1.0 + i);
    CTrialIdentity id = data.getMDTrial(3)->getTrialIdentity();
    id.virtualTrial = 1;
    data.getMDTrial(3)->setTrialIdentity(id);
    p.autoConfirm = 1;
    p.megData = &data;
    p.fwdData = &fwd;
    p.invData = &inv;
    p.patternFit.ccgCmpSelect(4);
    p.sensorBeam.patternFit.ccgCmpSelect(4);
    p.activeSelect[1] = p.controlSelect[1] = kT - 1;
    p.activeSelect[4] = p.controlSelect[4] = kF - 1;
    p.srcTimeSlices = kT;
    EXPECT_EQ(p.checkMEGDataSpctmSelect4srcScan(), 1);
    EXPECT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    EXPECT_EQ(p._06aInitSrcSnsLfGrd4MomBcm(), 1);
    engine.setSettings(&p);
    engine.threads = 2;
  }
  int images(int trial) {
    CFaceVolumSourceImageqv* face = data.getMDTrial(trial)->getVolumeSrcFaceqv(false);
    return face != nullptr ? face->getTotalSamFiles() : 0;
  }
  CVolumSourcImagqv* image(CMDTrialqv* trial, int i) { return trial->getVolumeSrcFaceqv(false)->samFiles[i]; }
  CMDataForwardqv fwd;
  CMDataTimeInverseqv inv;
  CMEGDataqv data;
  CMEGSpctmSrcPrcsqv p;
  CMEGVlmScnSpctmqv engine;
};

int64_t peak(const CVolumSourcImagqv* image, int64_t slice) {
  const double* s = image->getTimeVoxelPt() + slice * kVox * 21;
  int64_t best = 0;
  for (int64_t v = 1; v < kVox; ++v)
    if (s[v * 21 + 2] > s[best * 21 + 2]) best = v;
  return best;
}

}  // namespace

// All trials: the virtual trial is skipped, each scanned trial gets its active and
// active-control images (no control one without compute control) peaking at its own source,
// the sums are the means of the trials' images, and the dataset's current trial stays.
TEST(MEGVlmScnSpctm, AllTrialsWithSums) {
  Scan s;
  s.p.trialSelectMode = 1;
  s.p.computeActCtl = 1;
  CMDTrialqv sum;
  s.p.sumTrial = &sum;
  s.p.sumTrialIndex = 0;  // trial 0 holds the sums and is not scanned
  ASSERT_EQ(s.engine.gridSrcScan01AllTrials(), 1);
  EXPECT_EQ(s.engine.report, CString("Spectral source scan for 2 out of 4 have been done successfully  with PkSn:1 Gof:1"));
  EXPECT_EQ(s.images(0), 0);
  EXPECT_EQ(s.images(3), 0) << "virtual trial";
  for (int t : {1, 2}) {
    ASSERT_EQ(s.images(t), 2) << "trial " << t;
    CMDTrialqv* trial = s.data.getMDTrial(t);
    EXPECT_EQ(peak(s.image(trial, 0), 0), 3);
    EXPECT_EQ(s.image(trial, 0)->notes.Right(15), CString("ActRtm Lfd-pick"));
    EXPECT_EQ(s.image(trial, 1)->notes.Right(15), CString("MacRtm Lfd-pick"));
  }
  ASSERT_NE(sum.getVolumeSrcFaceqv(false), nullptr);
  ASSERT_EQ(sum.getVolumeSrcFaceqv(false)->getTotalSamFiles(), 2);
  const double* a = s.image(s.data.getMDTrial(1), 0)->getTimeVoxelPt();
  const double* b = s.image(s.data.getMDTrial(2), 0)->getTimeVoxelPt();
  const double* m = s.image(&sum, 0)->getTimeVoxelPt();
  for (int64_t i = 0; i < kVox * 21 * kT; ++i) ASSERT_NEAR(m[i], (a[i] + b[i]) / 2, 1e-12 * (1 + std::fabs(m[i]))) << i;
  EXPECT_EQ(s.p.sumTrial, nullptr);
  EXPECT_EQ(s.data.getCurrentTrialIndx(), 2);
}

// Mode 0 scans the current trial alone; a virtual current trial is scanned too. A trial that
// is not good is refused with good trials only.
TEST(MEGVlmScnSpctm, CurrentTrialAndRefusedTrials) {
  Scan s;
  s.p.mdTrial = s.data.getMDTrial(3);
  s.p.trialSelectMode = 0;
  s.p.computeControl = 1;
  s.data.setCurrentTrialIndx(3);
  ASSERT_EQ(s.engine.gridSrcScan01AllTrials(), 1);
  EXPECT_EQ(s.images(3), 2);
  EXPECT_EQ(s.engine.report.Left(28), CString("Sptcm-source scan for trial "));
  s.data.getMDTrial(1)->setTrialGood(false);
  EXPECT_EQ(s.engine.checkTrlSpctmSelectScan(s.data.getMDTrial(1), nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(s.images(1), 0);
  // A later kind that cannot be scanned fails the trial; the active image made before it stays.
  CMDTrialqv* trial = s.data.getMDTrial(2);
  s.p.computeControl = 0;
  s.p.computeActCtl = 1;
  for (int64_t j = 0; j < kSns; ++j) trial->getChannel(static_cast<int>(j))->getSpctmChnl(false, 2)->m_timePt = 0;
  EXPECT_EQ(s.engine.checkTrlSpctmSelectScan(trial, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(s.images(2), 1);
  EXPECT_EQ(s.image(trial, 0)->getSamName(), CString("S_trail_3Spectral source scan Act"));
}

// A stopped run attaches nothing, drops the sums and says so; an unknown scan kind is refused.
TEST(MEGVlmScnSpctm, StoppedRunsAndUnknownKinds) {
  Scan s;
  s.p.trialSelectMode = 1;
  CMDTrialqv sum;
  s.p.sumTrial = &sum;
  s.engine.stop = 1;
  EXPECT_EQ(s.engine.gridSrcScan01AllTrials(), 0);
  EXPECT_EQ(s.engine.report.Left(31), CString("Spectral source scan stopped af"));
  for (int t = 0; t < 4; ++t) EXPECT_EQ(s.images(t), 0);
  EXPECT_EQ(sum.getVolumeSrcFaceqv(false) == nullptr ? 0 : sum.getVolumeSrcFaceqv(false)->getTotalSamFiles(), 0);
  s.engine.stop = 0;
  s.p.scanKind = 3;
  std::unique_ptr<CVolumSourcImagqv> image(s.p._91getSam4Default(-1, -1));
  EXPECT_EQ(s.engine.selectGridScan4TrlSam(s.data.getMDTrial(1), 0, image.get()), 0);
  EXPECT_EQ(s.p.lastMessage, CString("This algorithm is not availble"));
  s.p.lastMessage = CString();
  EXPECT_EQ(s.engine.gridSrcScan(), 0);
  EXPECT_EQ(s.p.lastMessage, CString("Initializing scan error!"));
  CMEGVlmScnSpctmqv none;
  CString note("x");
  EXPECT_EQ(none.getSrcCmpNote(note), 0);
  EXPECT_EQ(note, CString("No information is available"));
}

// Every voxel scanned reports its progress under the scan's prefix, one report per voxel.
TEST(MEGVlmScnSpctm, EachVoxelReportsProgress) {
  Scan s;
  s.engine.threads = 1;
  pipelinetest::CInfoDialogStandIn dialog(29791);
  ASSERT_TRUE(dialog.make());
  static_assert(pipelinetest::CInfoDialogStandIn::kInfoMessage == CMEGSpctmSrcPrcsqv::kInfoMessage);
  CString text;
  s.p.infText = &text;
  s.p.setInfDialog(&dialog);
  dialog.ShowWindow(SW_SHOW);
  CMDTrialqv* trial = s.data.getMDTrial(1);
  std::unique_ptr<CVolumSourcImagqv> image(s.p._91getSam4Default(-1, -1));
  ASSERT_EQ(s.p._06bCheckSetTrlSpctmData4MomBcm(trial, 0, true), 1);
  ASSERT_EQ(s.engine.lfdSnsSpctmSrcScan2RealTime(trial, 0, image.get()), 1);
  std::vector<std::string> want;
  for (int64_t v = 1; v <= kVox; ++v)
    want.push_back("Volumetrical LfSpctm Realtime source-imaging: " + std::to_string(kVox) + "->" + std::to_string(v));
  EXPECT_EQ(dialog.texts, want);
}

// Accumulation: 3 rows on 2 slices through the field-beam kind, labelled as accumulated.
TEST(MEGVlmScnSpctm, AccumulatedFieldBeamScan) {
  Scan s;
  s.p.scanKind = 1;
  s.inv.m_nKeySns = 5;
  s.p.accumulate = 1;
  s.p.srcTimeSlices = 2;
  s.data.setCurrentTrialIndx(1);
  ASSERT_EQ(s.engine.gridSrcScan01AllTrials(), 1);
  ASSERT_EQ(s.images(1), 1);
  CVolumSourcImagqv* image = s.image(s.data.getMDTrial(1), 0);
  EXPECT_EQ(image->getTimeSliceTotal(), 2);
  EXPECT_EQ(image->notes.Right(15), CString("ActAcm Bcm-pick"));
  EXPECT_EQ(peak(image, 0), 3);
  EXPECT_NEAR(image->getTimeVoxelPt()[3 * 21 + 2], 100.0, 1e-7);
  // A beam wider than the forward sensors is refused with its reason.
  s.inv.m_nKeySns = kSns + 1;
  s.data.setCurrentTrialIndx(2);
  EXPECT_EQ(s.engine.gridSrcScan01AllTrials(), 0);
  EXPECT_EQ(s.p.lastMessage, CString("The key sensors for match (9) do not fit the 8 forward sensors."));
  EXPECT_EQ(s.images(2), 0);
  int64_t r = -1;
  const double* d = s.engine.checkGetAcmNum(10, 4, r, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(r, 2);
  EXPECT_EQ(std::vector<double>(d, d + 4), (std::vector<double>{3, 3, 2, 2}));
  r = -1;
  EXPECT_EQ(s.engine.checkGetAcmNum(4, 4, r, 0), nullptr);
  EXPECT_EQ(r, -1);
}

// With the sum on, the engine itself rents the storing trial (a virtual trial of the dataset),
// leaves it out of the scan, attaches the means of the scanned trials' images to it and hands
// it back; a stopped run, a run without the sum and a storing index outside the dataset attach
// no sums, and the trial is back in its dataset after each.
TEST(MEGVlmScnSpctm, TheEngineRentsTheStoringTrialForTheSums) {
  std::vector<lendtest::RentCase> cases = lendtest::rentCases(3, 2, 7, 3, "", "", "");
  const lendtest::RentCase notVirtual = {"storing trial not virtual", 1, 0, 1, 0, 0,
                                         "The storing trial 1 is not a virtual trial and cannot take the summed images!"};
  cases.push_back(notVirtual);
  for (const lendtest::RentCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scan s;
    lendtest::makeLendable(s.data, 3);
    CMDTrialqv* storing = s.data.getMDTrial(3);
    s.p.trialSelectMode = 1;
    s.p.computeActCtl = 1;
    s.p.recordedTrialsOnly = 0;  // the virtual storing trial would be scanned if it were not left out
    s.p.multiTrialSum = c.sum;
    s.p.sumTrialIndex = c.storing;
    s.engine.stop = c.stop;
    EXPECT_EQ(s.engine.gridSrcScan01AllTrials(), c.result) << s.engine.report;
    lendtest::expectHandedBack(s.data, 3, storing, s.p.sumTrial, c.sums);
    if (!c.report.empty()) {
      EXPECT_EQ(s.p.lastMessage, CString(c.report.c_str()));
    }
    if (c.storing != 3 || c.stop) {
      for (int t = 0; t < 4; ++t) EXPECT_EQ(lendtest::summedImages(s.data.getMDTrial(t)), 0) << t;
      continue;
    }
    if (!c.sum) {
      EXPECT_EQ(s.images(3), 2) << "without the sum the virtual trial is scanned as any other";
      continue;
    }
    ASSERT_EQ(s.images(3), 2) << "the storing trial holds the sums only";
    EXPECT_EQ(s.engine.report,
              CString("Spectral source scan for 3 out of 4 have been done successfully  with PkSn:1 Gof:1"));
    for (int kind = 0; kind < 2; ++kind) {
      const CVolumSourcImagqv* sum = s.image(storing, kind);
      EXPECT_NE(sum->notes.Find(CString("All 3 trl summational image")), -1);
      EXPECT_NE(sum->notes.Find(CString(kind == 0 ? "Sum Act" : "Sum Act-Ctl")), -1) << sum->notes.toUtf8();
      const double* m = sum->getTimeVoxelPt();
      for (int64_t i = 0; i < kVox * 21 * kT; ++i) {
        double want = 0;
        for (int t = 0; t < 3; ++t) want += s.image(s.data.getMDTrial(t), kind)->getTimeVoxelPt()[i] / 3;
        ASSERT_NEAR(m[i], want, 1e-12 * (1 + std::fabs(want))) << kind << " " << i;
      }
    }
  }
}

// The computation note lists the forward, inverse, scan, matrix and fit settings in order, each
// line with the pipeline's own values, and ends with the matcher's two texts.
TEST(MEGVlmScnSpctm, ComputationNoteLinesInOrder) {
  Scan s;
  s.p.matrixWork.m_nInvMethod = 3;
  s.p.svdFace.m_nSvdType = 2;
  s.p.patternFit.m_nPairType = 5;
  s.p.patternFit.m_bRemoveMean = 0;
  s.p.patternFit.m_bRemoveNegative = 1;
  s.p.spectralClass = 2;
  s.p.dataType = 1;
  // The beam width and the inverse data's kind differ, so the sensor line shows which it prints.
  s.p.invData->m_nKeySns = 5;
  s.p.invData->m_nBeamMode = 2;
  CString note;
  ASSERT_EQ(s.engine.getSrcCmpNote(note), 1);
  CString sensors;
  sensors.Format("Sns Fwd:8 Inv:%I64d Beam:5\n", s.p.invData->getNumSns());
  EXPECT_GE(note.Find(sensors), 0) << note.toUtf8();
  const char* const lines[] = {"Fwd ref:", "Fwd mu4pi:", "Fwd coil point:", "Fwd sensor type:", "Inv mode:",
                               "Inv data type:", "Sns Fwd:8 Inv:", "Sort Nml:", "Normal SrcSnsLfd for Inv:1 \n",
                               "Source scan:0 0 \n", "Multi Trail 0 results:1 sum:1\n",
                               "Spectral Class 2 Spectral data type:1 \n", "Mtx Inv type(MM:3 MN:3\n", "SVD type:2\n",
                               "CxC type:5 PM Zoom:0 GrdMinus:0 \n", "Source analysis: phase:0",
                               "Source analysis DC4Cov:0 remove mean:0 remove negative:1 \n",
                               "Source analysis: pick Keysensor:"};
  int at = 0;
  for (const char* line : lines) {
    const int found = note.Find(line, at);
    ASSERT_GE(found, at) << line;
    at = found + 1;
  }
  // The matcher's texts close the note, each on a line of its own.
  auto match = s.p.patternFit;
  const CString tail = CString(" ") + match.getInfo4SrcSnsAmpMatch() + CString(" \n ") + match.getInfo4CrlCovGof() +
                       CString(" \n");
  EXPECT_EQ(note.Right(tail.GetLength()), tail);
  // Without a marker class there is no trigger-shift line.
  EXPECT_EQ(note.Find("triggering shift:"), -1);
}
