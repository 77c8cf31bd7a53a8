// The settings side of the pair pipeline: the forward and inverse settings dialogs and the
// counts they hand to a scan, the question before forward data are replaced, the settings text
// with a marker class, the per-voxel SVD of the grid lead fields and the active-control step.
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"

#include "analysis/channel_coherence/SnsCohFace.h"
#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "source/meg_forward_leadfield/tests/ForwardFixtures.h"
#include "source/solver_core/meg/DlgInverseSettings.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/solver_core/meg/MInverseqv.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(CxcSettingsForward, SettingsDialogsEditWhatTheScanUses) {
  testsupport::MessageBoxRecorder boxes;
  CMEGCxcSrcPrcsqv p;
  ASSERT_EQ(p.showDlgForwardSettings(), 1);
  ASSERT_NE(p.fwdData, nullptr) << "forward data made for the dialog";
  ASSERT_NE(p.forwardModel->settingsDlg, nullptr);
  EXPECT_EQ(p.forwardModel->data, p.fwdData);

  ASSERT_EQ(p.showDlgInverseSettings(), 1);
  CMDataTimeInverseqv* inv = p.getInvData(false);
  ASSERT_NE(inv, nullptr);
  EXPECT_EQ(inv->m_nTotalSns, 30);
  EXPECT_EQ(inv->m_nNormalSns, 30);
  EXPECT_EQ(inv->m_nVectorSns, 0);
  CDialog& d = *p.inverseModel->getDlgInvSettings();
  EXPECT_EQ(testsupport::textOf(d, CDlgInverseSettings::IDC_NORMAL_SNS), CString("30"));
  testsupport::typeInto(d, CDlgInverseSettings::IDC_NORMAL_SNS, CString("14"));
  testsupport::typeInto(d, CDlgInverseSettings::IDC_KEY_SNS, CString("9"));
  testsupport::clickButton(d, CDlgInverseSettings::IDC_APPLY);
  EXPECT_EQ(inv->m_nNormalSns, 14);
  inv->m_nVectorSns = 2;  // the vector count's control is enabled by beam kinds with vectors
  EXPECT_EQ(inv->m_nKeySns, 9);

  // A copy made for a run takes the dialog's counts; so does the pipeline at set-up.
  CMEGCxcSrcPrcsqv run;
  ASSERT_EQ(run.setParams(&p), 1);
  EXPECT_EQ(run.beamNormal, 14);
  EXPECT_EQ(run.beamVector, 2);
  EXPECT_EQ(run.keySensors, 9);
  p.takeInverseSettings();
  EXPECT_EQ(p.beamNormal * 100 + p.beamVector * 10 + p.keySensors, 1400 + 20 + 9);
}

TEST(CxcSettingsForward, ReplacingForwardDataAsksFirst) {
  struct Case {
    int answer;
    int result;
    bool replaced;
  };
  for (const Case c : {Case{IDNO, 0, false}, Case{IDYES, 1, true}}) {
    testsupport::MessageBoxRecorder boxes;
    CMEGCxcSrcPrcsqv p;
    CMDataForwardqv* own = p.getFwd(true);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(p.setFwd(own), 1) << "the data held: nothing to ask";
    EXPECT_EQ(boxes.count(), 0u);
    CMDataForwardqv other;
    boxes.answer(c.answer);
    EXPECT_EQ(p.setFwd(&other), c.result);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Would you like to delete the old forward data?"));
    EXPECT_EQ(p.fwdData, c.replaced ? &other : own);
    // Handed-over data are never deleted by the pipeline: leaving them asks but keeps them alive.
    if (c.replaced) {
      boxes.answer(IDYES);
      EXPECT_EQ(p.setFwd(nullptr), 1);
      EXPECT_EQ(other.getNumSrc(), 0);
    }
  }
  testsupport::MessageBoxRecorder boxes;
  CMEGCxcSrcPrcsqv fresh;
  CMDataForwardqv first;
  EXPECT_EQ(fresh.setFwd(&first), 1);
  EXPECT_EQ(boxes.count(), 0u) << "nothing held: nothing to ask";
}

TEST(CxcSettingsForward, SettingsTextShowsTheTriggerShiftOfTheMarkerClass) {
  testsupport::MessageBoxRecorder boxes;
  CMEGCxcSrcPrcsqv p;
  const CString plain = p.getSettingInfo();
  EXPECT_EQ(plain.Find("triggering shift"), -1);
  CMarkerData marks;
  for (const __int64 begin : {40, 10, 70}) marks.addClassifyTrial(0, 0, begin, begin + 5, 1000.0, 0.0);
  p.markerData = &marks;
  const CString text = p.getSettingInfo();
  EXPECT_EQ(text.Find(plain), 0) << "the other lines first";
  EXPECT_EQ(text.Mid(plain.GetLength()), CString("triggering shift:10 70:40 \n"));
}

namespace {

// Forward data of a 40-gradiometer helmet on a 3 x 3 x 2 grid, computed by the pipeline.
struct Helmet {
  CMEGDataqv data;
  CMDataForwardqv fwd;
  CMEGCxcSrcPrcsqv pipe;

  bool build() {
    const double centre[3] = {2.0, 45.0, -3.0};
    const int S = 40;
    if (data.initMEGData(1, S, 4) != 1 || data.getCurrentTrialPt() == nullptr) return false;
    CMDTrialqv* trial = data.getCurrentTrialPt();
    fwdtest::build(*trial, fwdtest::helmet(S, centre, 100.0, 50.0));
    CSnsCohDataqv* d = trial->getCoherenceFaceqvTime(true)->checkInitSnsCoh4Class(S, 2, 0, true);
    if (d == nullptr) return false;
    for (int a = 0; a < S; ++a)
      for (int b = 0; b < S; ++b) {
        d->matrices[a][b].rowChannel = a;
        d->matrices[a][b].colChannel = b;
      }
    fwd.userSphere.setSphere(centre[0], centre[1], centre[2], 90.0);
    fwd.sphereModel = 1;
    fwd.constrained = 0;
    fwd.applySnsGain = 0;
    pipe.megData = &data;
    pipe.goodSensorsOnly = 0;
    pipe.setFwd(&fwd);
    pipe.resetSamSettings();
    CVolumSourcImagqv* box = pipe.getSamSettings(false);
    box->rangeX[0] = -18;
    box->rangeY[0] = 27;
    box->rangeZ[0] = -21;
    box->dimX = 3;
    box->dimY = 3;
    box->dimZ = 2;
    box->stepX = box->stepY = box->stepZ = 18.0;
    return pipe.grdSrcDewar2VoxSnsLfx() == 1 && fwd.getNumSrc() == 18;
  }
};

}  // namespace

TEST(CxcSettingsForward, EveryVoxelLeadFieldIsDecomposed) {
  testsupport::MessageBoxRecorder boxes;
  CMEGCxcSrcPrcsqv none;
  EXPECT_EQ(none._16fwdVoxSnsLfd2Svd(), 0) << "no forward data";

  Helmet h;
  ASSERT_TRUE(h.build());
  // A voxel of zeros cannot be decomposed; the voxels after it still are.
  CFISrcSnsLf& dead = h.fwd.getVoxSnsLfx()[4];
  for (int64_t j = 0; j < dead.numSns; ++j)
    for (int64_t k = 0; k < dead.numLf; ++k) dead.snsLf[j].lf[k] = 0.0;
  ASSERT_EQ(h.pipe._16fwdVoxSnsLfd2Svd(), 1);
  EXPECT_EQ(h.pipe.svdFailedVoxels, 1);
  // Each decomposition fits a field made by its own lead field exactly (the spherical model's
  // radial component is silent, so the fitted moment is the minimum-norm one: its field is
  // compared).
  const double moment[3] = {0.4, -1.0, 0.7};
  for (const int64_t v : {0, 5, 17}) {
    const CFISrcSnsLf& lf = h.fwd.getVoxSnsLfx()[v];
    std::vector<double> b(static_cast<size_t>(lf.numSns), 0.0), m(3, 0.0);
    for (int64_t j = 0; j < lf.numSns; ++j)
      for (int64_t k = 0; k < lf.numLf; ++k) b[static_cast<size_t>(j)] += lf.snsLf[j].lf[k] * moment[k];
    ASSERT_EQ(h.pipe.inverseModel->_02svdFI_uwvBmea2Mom(&lf, b.data(), m.data()), 1) << v;
    double err = 0.0, norm = 0.0;
    for (int64_t j = 0; j < lf.numSns; ++j) {
      double fitted = 0.0;
      for (int64_t k = 0; k < lf.numLf; ++k) fitted += lf.snsLf[j].lf[k] * m[static_cast<size_t>(k)];
      err += std::pow(fitted - b[static_cast<size_t>(j)], 2);
      norm += std::pow(b[static_cast<size_t>(j)], 2);
    }
    EXPECT_LT(std::sqrt(err / norm), 1e-9) << v;
  }
}

TEST(CxcSettingsForward, ActiveControlStepChecksItsCounts) {
  CMEGCxcSrcPrcsqv p;
  struct Case {
    size_t held;
    int count;
    int result;
    bool applied;
  };
  // Fewer than 10 held values leave the row as it is and still answer 1.
  for (const Case c : {Case{9, 9, 1, false}, Case{0, 4, 1, false}, Case{10, 10, 1, true}, Case{12, 4, 1, true},
                       Case{10, 11, 0, false}, Case{10, 0, 0, false}}) {
    p.momBcmpRef.assign(c.held, 0.0);
    for (size_t i = 0; i < c.held; ++i) p.momBcmpRef[i] = 0.5 * static_cast<double>(i);
    std::vector<double> values(16, 3.0);
    int count = c.count;
    EXPECT_EQ(p._62GetMomBcmp4LfdTimData(0, 0, count, values.data()), c.result) << c.held << " " << c.count;
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(values[static_cast<size_t>(i)], c.applied && i < c.count ? 3.0 - 0.5 * i : 3.0) << i;
  }
}
