#include "source/scan_pipelines/meg_basic_process_spectrum/MEGSpctmSrcPrcs.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/DlgSpctmSettings.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmBcmSrcPrcs.h"

#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/tests/HeldTrial.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "platform/testsupport/TestSupport.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/ForwardChnl.h"
#include "source/meg_forward_leadfield/tests/ForwardFixtures.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/solver_core/spectrum/MDataSpctm.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

void makeForward(CMDataForwardqv& fwd, int64_t nVox, int64_t nSns, double (*lf)(int64_t, int64_t, int64_t)) {
  CGrid3D grid;
  grid.width = nVox;
  grid.height = grid.depth = 1;
  grid.step = 10.0;
  grid.endX = grid.step * nVox;
  grid.endY = grid.endZ = grid.step;
  ASSERT_EQ(fwd.initFwdPosGrd(&grid), 1);
  fwd.fwChnl = new CForwardChnlqv;
  fwd.fwChnl->records = new CForwardC0SnsCoilsqv[static_cast<size_t>(nSns)];
  fwd.fwChnl->numChnl = fwd.fwChnl->numMea = nSns;
  fwd.numSns = nSns;
  ASSERT_EQ(fwd.initVoxSnsLfx(nVox, nSns, 3), 1);
  for (int64_t v = 0; v < nVox; ++v)
    for (int64_t j = 0; j < nSns; ++j) {
      CFISnsLf& r = fwd.getVoxSnsLfx()[v].snsLf[j];
      r.chnlID = r.snsID = j;
      for (int64_t k = 0; k < 3; ++k) r.lf[k] = lf(v, j, k);
    }
}

// Channel spectra of kind 0 for every channel but `without`: T x F, the four planes from a
// complex value.
template <class Z>
void fillSpectra(CMDTrialqv& trial, int64_t nSns, int64_t T, int64_t F, Z z, int64_t without = -1) {
  ASSERT_EQ(trial.allocateChannels(static_cast<int>(nSns)), 1);
  for (int64_t j = 0; j < nSns; ++j) {
    if (j == without) continue;
    CSpctmChnlqv* s = trial.getChannel(static_cast<int>(j))->getSpctmChnl(true, 0);
    s->m_timePt = T;
    s->m_freqPt = F;
    for (int plane = 0; plane < 4; ++plane) {
      delete[] s->m_pSpctm[plane];
      s->m_pSpctm[plane] = CSpctmChnl::newPlane(T, F, false);
      for (int64_t t = 0; t < T; ++t)
        for (int64_t f = 0; f < F; ++f) {
          double re = 0, im = 0;
          z(j, t, f, re, im);
          const double v[4] = {re, im, std::hypot(re, im), std::atan2(im, re)};
          s->m_pSpctm[plane][t * F + f] = v[plane];
        }
    }
  }
  CSpctmTrialqv* sp = trial.getSpctmTrial(true, 0);
  sp->m_timePt = T;
  sp->m_freqPt = F;
}

double smoothLf(int64_t v, int64_t j, int64_t k) { return std::sin(1.3 * j * j + 2.1 * v * k + 0.7 * v + k + 0.3 * j * v); }

}  // namespace

// Mode 4 ranks each voxel's sensors by the SVD weight sum_k |s_k lf_k| (s_k the k-th largest
// singular value). The lead-field columns live on disjoint sensors (j mod 3), so the singular
// values are the column norms.
TEST(MEGSpctmSrcPrcsData, SvdWeightPicksRankBySingularValueTimesField) {
  const int64_t nSns = 12, total = 5;
  auto lf = [](int64_t v, int64_t j, int64_t k) -> double {
    if (j % 3 != k) return 0.0;
    return (1.0 + 0.37 * ((j * 5 + v * 7) % 12)) * (j % 2 ? -1.0 : 1.0) * (k == 1 ? 2.5 : 1.0);
  };
  CMDataForwardqv fwd;
  makeForward(fwd, 2, nSns, +lf);
  CMDataTimeInverseqv inv;
  inv.m_nBeamMode = 4;
  inv.m_nTotalSns = total;
  CMEGSpctmSrcPrcsqv p;
  p.fwdData = &fwd;
  p.invData = &inv;
  ASSERT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  EXPECT_EQ(inv.m_nBeamMode, 4);
  for (int64_t v = 0; v < 2; ++v) {
    double norm[3] = {0, 0, 0};
    for (int64_t j = 0; j < nSns; ++j)
      for (int k = 0; k < 3; ++k) norm[k] += lf(v, j, k) * lf(v, j, k);
    // The weight pairs the k-th largest singular value with component k.
    double sv[3] = {std::sqrt(norm[0]), std::sqrt(norm[1]), std::sqrt(norm[2])};
    std::sort(sv, sv + 3, [](double a, double b) { return a > b; });
    std::vector<std::pair<double, int64_t>> keyed;
    for (int64_t j = 0; j < nSns; ++j) {
      double w = 0;
      for (int k = 0; k < 3; ++k) w += sv[k] * std::fabs(lf(v, j, k));
      keyed.push_back({-w, j});
    }
    std::sort(keyed.begin(), keyed.end());
    const CFISrcSnsLf* r = inv.getVxlSnsLf4VxlID(v);
    ASSERT_EQ(r->numSns, total);
    for (int64_t i = 0; i < total; ++i) EXPECT_EQ(r->snsLf[i].chnlID, keyed[i].second) << "voxel " << v << " pick " << i;
  }
}

// The forward and inverse data are the pipeline's: made on request, replaced by the setters,
// and pointed at as the data in use. setParams uses another pipeline's data without owning
// them and copies its settings image.
namespace {
struct BuildingPipeline : CMEGSpctmSrcPrcsqv {
  using CMEGSpctmSrcPrcsqv::_22setInvVxlSnsLf4BeamLf1Fwd;
};
}  // namespace

// The single-component builder takes the data it is given (null: the pipeline's own), ranks by
// |lead field| of that component and leaves the pipeline's own data as they were; a component
// outside the lead field builds nothing. The SVD step needs the forward channel set.
TEST(MEGSpctmSrcPrcsData, SingleComponentBuilderTakesTheGivenData) {
  CMDataForwardqv fwd;
  makeForward(fwd, 3, 8, smoothLf);
  CMDataTimeInverseqv own, other;
  own.m_nTotalSns = other.m_nTotalSns = 4;
  BuildingPipeline p;
  p.fwdData = &fwd;
  p.invData = &own;
  ASSERT_EQ(p._22setInvVxlSnsLf4BeamLf1Fwd(nullptr, &other, 2), 1);
  EXPECT_EQ(p.invData, &own);
  EXPECT_EQ(own.getVxlSnsLfPt(), nullptr) << "the pipeline's own inverse data stay unbuilt";
  ASSERT_NE(other.getVxlSnsLfPt(), nullptr);
  EXPECT_EQ(other.m_nBeamMode, 3);
  for (int64_t v = 0; v < 3; ++v) {
    std::vector<std::pair<double, int64_t>> keyed;
    for (int64_t j = 0; j < 8; ++j) keyed.push_back({-std::fabs(smoothLf(v, j, 2)), j});
    std::sort(keyed.begin(), keyed.end());
    const CFISrcSnsLf* rec = other.getVxlSnsLf4VxlID(v);
    for (int64_t i = 0; i < 4; ++i) EXPECT_EQ(rec->snsLf[i].chnlID, keyed[static_cast<size_t>(i)].second) << v << " " << i;
  }
  EXPECT_EQ(p._22setInvVxlSnsLf4BeamLf1Fwd(nullptr, &other, 3), 0);
  // Through the pick mode the lead-field ID chooses the component.
  own.m_nBeamMode = 3;
  own.m_nActLf = 1;
  ASSERT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  ASSERT_NE(own.getVxlSnsLfPt(), nullptr);
  EXPECT_EQ(p._16fwdVoxSnsLfd2Svd(), 1);
  CForwardChnlqv* channels = fwd.fwChnl;
  fwd.fwChnl = nullptr;
  EXPECT_EQ(p._16fwdVoxSnsLfd2Svd(), 0);
  fwd.fwChnl = channels;
}

TEST(MEGSpctmSrcPrcsData, OwnsItsForwardAndInverseData) {
  auto other = std::make_unique<CMEGSpctmSrcPrcsqv>();
  EXPECT_EQ(other->getFwd(false), nullptr);
  CMDataFwdSpctmqv* fwd = other->getFwd(true);
  ASSERT_NE(fwd, nullptr);
  EXPECT_EQ(other->getFwd(true), fwd);
  EXPECT_EQ(other->fwdData, fwd);
  CMDataSpctrmInverseqv* inv = other->getInvSpctm(true);
  ASSERT_NE(inv, nullptr);
  EXPECT_EQ(other->invData, inv);
  auto* replacement = new CMDataSpctrmInverseqv;
  ASSERT_EQ(other->setInvSpctm(replacement), 1);
  EXPECT_EQ(other->getInvSpctm(false), replacement);
  EXPECT_EQ(other->invData, replacement);
  ASSERT_EQ(other->resetSamSettings(), 1);
  other->scanKind = 1;
  other->trialSelectMode = 2;
  other->matrixWork.m_nInvMethod = 2;
  other->svdFace.m_nSvdType = 3;

  CMEGSpctmSrcPrcsqv p;
  EXPECT_EQ(p.setParams(nullptr), 0);
  ASSERT_EQ(p.setParams(other.get()), 1);
  EXPECT_EQ(p.fwdData, fwd);
  EXPECT_EQ(p.invData, replacement);
  EXPECT_EQ(p.getFwd(false), nullptr) << "used, not owned";
  EXPECT_EQ(p.scanKind, 1);
  EXPECT_EQ(p.trialSelectMode, 2);
  EXPECT_EQ(p.matrixWork.m_nInvMethod, 2);
  EXPECT_EQ(p.svdFace.m_nSvdType, 3);
  ASSERT_NE(p.getSamSettings(false), nullptr);
  EXPECT_NE(p.getSamSettings(false), other->getSamSettings(false));
  EXPECT_EQ(p.getSamSettings(false)->dimZ, 34);
  // Own data made later replace the borrowed reference.
  p.fwdData = nullptr;
  EXPECT_NE(p.getFwd(true), nullptr);
  EXPECT_EQ(p.fwdData, p.getFwd(false));
}

// The trial search: mode 0 the current trial, mode 1 the first trial that is neither the sum
// trial nor virtual, mode 2 the first such trial named by a mark; the dataset's current trial
// stays where it was.
TEST(MEGSpctmSrcPrcsData, FirstTrialOfEachSelectionMode) {
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(5, 2, 4), 1);
  ASSERT_EQ(data.setCurrentTrialIndx(4), 1);
  CTrialIdentity id = data.getMDTrial(0)->getTrialIdentity();
  id.virtualTrial = 1;
  data.getMDTrial(0)->setTrialIdentity(id);
  CMDTrialqv sum;
  CMarkerData marks;
  for (int trial : {7, 1, 0, 3, 2}) marks.addClassifyTrial(trial, 0, 0, 1, 1000.0, 0.0);
  struct Case {
    const char* name;
    int mode;
    bool withSum;
    int recordedOnly;
    int expect;
    int trial;  // index of the trial found
  };
  const Case cases[] = {
      {"current trial", 0, true, 1, 1, 4},        {"all, skipping virtual and sum", 1, true, 1, 1, 2},
      {"all, virtual allowed", 1, true, 0, 1, 0}, {"all without a sum trial", 1, false, 1, 1, 1},
      {"marks", 2, true, 1, 1, 3},                {"unknown mode", 3, true, 1, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGSpctmSrcPrcsqv p;
    p.autoConfirm = 1;
    p.trialSelectMode = c.mode;
    p.recordedTrialsOnly = c.recordedOnly;
    p.sumTrialIndex = 1;
    p.sumTrial = c.withSum ? &sum : nullptr;
    p.markerData = &marks;
    EXPECT_EQ(p.findFirstTrl4SrcScan(nullptr, &data, nullptr), c.expect);
    if (c.expect) {
      EXPECT_EQ(p.mdTrial, data.getMDTrial(c.trial));
    }
    if (c.mode == 2) {
      const MarkTrigClass* mark = marks.getMarkPt(static_cast<int>(p.currentMark));
      ASSERT_NE(mark, nullptr);
      EXPECT_EQ(mark->trial, c.trial);
      EXPECT_EQ(p.trgMarkCount, 5);
    }
    if (c.mode == 3) {
      EXPECT_EQ(p.lastMessage, CString("Selected trial-trigger error!"));
    }
    EXPECT_EQ(data.getCurrentTrialIndx(), 4);
  }
  // Without a marker class mode 2 finds nothing; a one-trial dataset scans in mode 0.
  CMEGSpctmSrcPrcsqv p;
  p.trialSelectMode = 2;
  EXPECT_EQ(p.findFirstTrl4SrcScan(nullptr, &data, nullptr), 0);
  CMEGDataqv one;
  ASSERT_EQ(one.initMEGData(1, 2, 4), 1);
  ASSERT_EQ(p.findFirstTrl4SrcScan(nullptr, &one, nullptr), 1);
  EXPECT_EQ(p.trialSelectMode, 0);
  EXPECT_EQ(CMEGSpctmSrcPrcsqv().findFirstTrl4SrcScan(nullptr, nullptr, nullptr), 0);
}

// With the trials in their files the search opens those it looks at, each becoming the trial
// held: when none is eligible the last one looked at is current and held (trial 2 either way).
TEST(MEGSpctmSrcPrcsData, ASearchThatFindsNoTrialHoldsTheLastItLookedAt) {
  testsupport::TempDir folder;
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(3, 2, 4), 1);
  CStringArray paths;
  for (int i = 0; i < 3; ++i) paths.Add(folder.file("trial" + std::to_string(i) + ".trl"));
  ASSERT_EQ(data.setTrialFilePaths(paths), 1);
  for (int i = 0; i < 3; ++i) {
    CMDTrialqv* trial = data.getTrialqv(i);
    ASSERT_NE(trial, nullptr);
    CTrialIdentity id = trial->getTrialIdentity();
    id.index = i;
    id.virtualTrial = 1;
    trial->setTrialIdentity(id);
  }
  CMarkerData marks;
  for (int trial : {0, 2}) marks.addClassifyTrial(trial, 0, 0, 1, 1000.0, 0.0);
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    ASSERT_NE(data.getTrialqv(1), nullptr);
    CMEGSpctmSrcPrcsqv p;
    p.trialSelectMode = mode;
    p.markerData = &marks;
    EXPECT_EQ(p.findFirstTrl4SrcScan(nullptr, &data, nullptr), 0);
    EXPECT_TRUE(heldtrial::isCurrentTrial(data, p.mdTrial, 2));
  }
}

// A trial file that cannot be read is read once: its messages come once per trial looked at.
TEST(MEGSpctmSrcPrcsData, AnUnreadableTrialFileIsReadOnceBySearch) {
  testsupport::TempDir folder;
  CMEGDataqv data;
  data.setTrialSlots(2, true);
  for (int i = 0; i < 2; ++i) {
    const std::string name = "junk" + std::to_string(i) + ".trl";
    testsupport::writeFileBytes(folder.path() + "/" + name, {1, 2, 3});
    datasettest::addTrialPath(data, folder.file(name));
  }
  CMarkerData marks;
  marks.addClassifyTrial(1, 0, 0, 1, 1000.0, 0.0);
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    CMEGSpctmSrcPrcsqv p;
    p.trialSelectMode = mode;
    p.markerData = &marks;
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(p.findFirstTrl4SrcScan(nullptr, &data, nullptr), 0);
    // The messages of one failed read, once for each trial looked at.
    std::vector<CString> expected;
    for (int looked = mode == 1 ? 2 : 1; looked > 0; --looked)
      for (const char* t : {"The opened file is not trial or corrupted!", "Open trail data error!", "Open trial data failed "})
        expected.emplace_back(t);
    EXPECT_EQ(boxes.texts(), expected);
    EXPECT_EQ(p.mdTrial, nullptr);
  }
}

TEST(MEGSpctmSrcPrcsData, ProgressTextsAndTheModellingCallback) {
  CMEGSpctmSrcPrcsqv p;
  p.autoConfirm = 1;
  CString text;
  p.infText = &text;
  EXPECT_EQ(p.updateProgressInf(10, 3), 0);
  EXPECT_EQ(p.setDlgInfo(CString("x")), 0);
  EXPECT_TRUE(text.IsEmpty());
  // A shown information dialog receives the texts; a hidden one drops them.
  ASSERT_EQ(p.showDlgInvs4SnsSpctm(), 1);
  p.setInfDialog(p.getDlgInv());
  p.progressPrefix = CString("Scan: ");
  EXPECT_EQ(p.updateProgressInf(10, 3), 1);
  EXPECT_EQ(text, CString("Scan: 10->3"));
  EXPECT_EQ(p.setDlgInfo(CString("done")), 1);
  EXPECT_EQ(text, CString("done"));
  p.getDlgInv()->ShowWindow(SW_HIDE);
  EXPECT_EQ(p.updateProgressInf(10, 4), 0);
  EXPECT_EQ(text, CString("done"));
  EXPECT_EQ(p.cbfshowDlgSrcModeling(), 0);
  EXPECT_EQ(p.lastMessage, CString("Dialog for source modeling has not been initialized?!"));
  p.srcModeling = [](int code, CMEGSpctmSrcPrcsqv* pipe) { return code == 0 && pipe != nullptr ? 7 : 0; };
  EXPECT_EQ(p.cbfshowDlgSrcModeling(), 7);
}

// With trial normalisation the scan sees each frequency divided by the RMS of the complex
// spectra over all channels and times, the trial's own spectra stay as they were, a second
// scan gives the same image, and a magnitude scan still finds a noise-free source exactly.
TEST(MEGSpctmSrcPrcsData, TrialSpectraAreScaledOnACopy) {
  const int64_t nVox = 6, nSns = 9, T = 2, F = 3, source = 4;
  const double qr[3] = {1.0, -0.5, 0.3}, qi[3] = {-0.2, 0.8, 0.4};
  const double gain[F] = {1e-12, 5e-11, 3e-13};  // very different levels per frequency
  auto z = [&](int64_t j, int64_t t, int64_t f, double& re, double& im) {
    re = im = 0;
    for (int k = 0; k < 3; ++k) {
      // The orientation turns with the frequency: no two frequencies share a field pattern.
      re += smoothLf(source, j, k) * (qr[k] + 0.3 * f * k);
      im += smoothLf(source, j, k) * (qi[k] - 0.2 * f * (2 - k));
    }
    // Time courses differ per frequency, so no two frequencies tie after the scaling.
    re *= gain[f] * (1.0 + 0.7 * t * (f + 1));
    im *= gain[f] * (1.0 + 0.7 * t * (f + 1));
  };
  // The reference: the same spectra divided beforehand by the complex RMS of each frequency.
  double rms[F];
  for (int64_t f = 0; f < F; ++f) {
    double s = 0;
    for (int64_t j = 0; j < nSns; ++j)
      for (int64_t t = 0; t < T; ++t) {
        double re, im;
        z(j, t, f, re, im);
        s += re * re + im * im;
      }
    rms[f] = std::sqrt(s / (nSns * T));
  }
  CMDTrialqv trial, scaled;
  fillSpectra(trial, nSns, T, F, z);
  fillSpectra(scaled, nSns, T, F, [&](int64_t j, int64_t t, int64_t f, double& re, double& im) {
    z(j, t, f, re, im);
    re /= rms[f];
    im /= rms[f];
  });
  const std::vector<double> before(trial.getChannel(2)->getSpctmChnl(false, 0)->m_pSpctm[0],
                                   trial.getChannel(2)->getSpctmChnl(false, 0)->m_pSpctm[0] + T * F);
  for (const int type : {CMEGSpctmSrcPrcsqv::kRealImag, CMEGSpctmSrcPrcsqv::kMagnitude}) {
    SCOPED_TRACE(testing::Message() << "type " << type);
    std::vector<std::vector<double>> images;
    for (int run = 0; run < 3; ++run) {
      CMDataForwardqv fwd;
      makeForward(fwd, nVox, nSns, smoothLf);
      CMDataTimeInverseqv inv;
      CMEGSpctmSrcPrcsqv p;
      p.autoConfirm = 1;
      p.fwdData = &fwd;
      p.invData = &inv;
      p.inverse.m_nInvType = CMInverse::kSvd;
      p.patternFit.ccgCmpSelect(4);
      p.dataType = type;
      p.normTrlSpctm = run < 2 ? 1 : 0;
      p.activeSelect[1] = T - 1;
      p.activeSelect[4] = F - 1;
      p.srcTimeSlices = T;
      ASSERT_EQ(p.checkMEGDataSpctmSelect4srcScan(), 1);
      ASSERT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
      ASSERT_EQ(p._06aInitSrcSnsLfGrd4MomBcm(), 1);
      CMDTrialqv& scanned = run < 2 ? trial : scaled;
      ASSERT_EQ(p._06bCheckSetTrlSpctmData4MomBcm(&scanned, 0, true), 1);
      std::unique_ptr<CVolumSourcImagqv> image(p._91getSam4Default(-1, -1));
      ASSERT_NE(image, nullptr);
      ASSERT_EQ(p.scanTrialSpectra(&scanned, 0, image.get(), 2), 1);
      const double* v = image->getTimeVoxelPt();
      images.emplace_back(v, v + nVox * 21 * T);
      int64_t peak = 0;
      for (int64_t x = 1; x < nVox; ++x)
        if (v[x * 21 + 2] > v[peak * 21 + 2]) peak = x;
      EXPECT_EQ(peak, source);
      EXPECT_NEAR(v[source * 21 + 2], 100.0, 1e-7);
    }
    EXPECT_TRUE(images[0] == images[1]) << "a second scan is scaled once";
    for (size_t i = 0; i < images[0].size(); ++i) {
      // At the source every frequency fits perfectly: its best-frequency index is a tie.
      const size_t slot = i % 21, voxel = (i / 21) % nVox;
      if (voxel == source && (slot == 7 || slot == 16)) continue;
      ASSERT_NEAR(images[0][i], images[2][i], 1e-9 * (1.0 + std::fabs(images[2][i]))) << i;
    }
  }
  const double* after = trial.getChannel(2)->getSpctmChnl(false, 0)->m_pSpctm[0];
  EXPECT_TRUE(std::equal(before.begin(), before.end(), after)) << "the trial's spectra changed";
  CMEGSpctmSrcPrcsqv p;
  EXPECT_EQ(p.normTrlSpctmData_rootMeanSquare(nullptr, 0), 0);
  EXPECT_EQ(p.normTrlSpctmData_rootMeanSquare(&trial, 1), 0) << "no control spectra";
}

// The spatial-filter image of every scan kind: noise-free, the computed field of the source
// voxel is the measured one (on its sensors, its beam or the beam's pairs), so its mean weighted correlation is 1 and no other voxel reaches it; the nine
// filter values are followed by zeros.
TEST(MEGSpctmSrcPrcsData, SpatialFilterImagePeaksAtTheSource) {
  const int64_t nVox = 6, nSns = 9, T = 2, F = 3, source = 2;
  CMDTrialqv trial;
  fillSpectra(trial, nSns, T, F, [&](int64_t j, int64_t t, int64_t f, double& re, double& im) {
    re = im = 0;
    for (int k = 0; k < 3; ++k) {
      re += smoothLf(source, j, k) * (1.0 + k + 0.5 * f) * (1.0 + t);
      im += smoothLf(source, j, k) * (2.0 - k * f) * (1.0 + 0.5 * t);
    }
  });
  for (const int kind : {0, 1, 2})
  for (const int type : {CMEGSpctmSrcPrcsqv::kRealImag, CMEGSpctmSrcPrcsqv::kReal, CMEGSpctmSrcPrcsqv::kMagnitude}) {
    SCOPED_TRACE(testing::Message() << "scan kind " << kind << " type " << type);
    CMDataForwardqv fwd;
    makeForward(fwd, nVox, nSns, smoothLf);
    CMDataTimeInverseqv inv;
    inv.m_nKeySns = 6;  // the beam of the field-picked kinds
    CMEGSpctmSrcPrcsqv p;
    p.scanKind = kind;
    p.autoConfirm = 1;
    p.fwdData = &fwd;
    p.invData = &inv;
    p.inverse.m_nInvType = CMInverse::kSvd;
    p.dataType = type;
    ASSERT_EQ(p.setSpctmSrcScanImgType(1), 1);
    p.activeSelect[1] = T - 1;
    p.activeSelect[4] = F - 1;
    p.srcTimeSlices = T;
    ASSERT_EQ(p.checkMEGDataSpctmSelect4srcScan(), 1);
    ASSERT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    ASSERT_EQ(p._06aInitSrcSnsLfGrd4MomBcm(), 1);
    ASSERT_EQ(p._06bCheckSetTrlSpctmData4MomBcm(&trial, 0, true), 1);
    std::unique_ptr<CVolumSourcImagqv> image(p._91getSam4Default(-1, -1));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(p.scanTrialSpectra(&trial, 0, image.get(), 2), 1);
    for (int64_t t = 0; t < T; ++t) {
      const double* slice = image->getTimeVoxelPt() + t * nVox * 21;
      EXPECT_NEAR(slice[source * 21], 1.0, 1e-9);
      for (int64_t v = 0; v < nVox; ++v) {
        if (v != source) {
          EXPECT_LT(slice[v * 21], 1.0 - 1e-6) << "voxel " << v;
        }
        for (int k = 9; k < 21; ++k) EXPECT_EQ(slice[v * 21 + k], 0.0);
      }
    }
  }
}

namespace {

// Two voxels over five sensors. Voxel 0: sensors 0 to 2 on the axes, sensor 3 between the first
// two, sensor 4 the weakest (so never one of the voxel's four inverse sensors) but the strongest
// field for a moment along (0, 1, 1). Voxel 1 the same, but sensor 4 has no lead field.
double rowLf(int64_t v, int64_t j, int64_t k) {
  static const double lf[5][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {1.5, 1.5, 0}, {0, 1.2, 1.2}};
  return v == 1 && j == 4 ? 0.0 : lf[j][k];
}

}  // namespace

// The field beam of a row is picked from the computed field at every forward sensor, so a row
// whose beam takes a channel without spectra has no values while the voxel's other rows do. The
// source at voxel 0 turns from (1, 1, -1) to (0, 1, 1) to (2, 1, -1): only its middle row's beam
// takes sensor 4. Scanned without sensor 4's spectra, that row alone stays 0, and everything
// else holds the bits of the scan with sensor 4's spectra. Accumulated on 1 or 2 slices, each
// row keeps its slice (t mod S) and a slice's means are over the rows stored in it.
TEST(MEGSpctmSrcPrcsData, ARowWhoseBeamHasNoSpectraIsSkippedAlone) {
  const int64_t nVox = 2, nSns = 5, T = 3, F = 2, P = 21, gone = 4;
  const double q[T][3] = {{1, 1, -1}, {0, 1, 1}, {2, 1, -1}};
  auto z = [&](int64_t j, int64_t t, int64_t f, double& re, double& im) {
    re = 0;
    for (int k = 0; k < 3; ++k) re += rowLf(0, j, k) * q[t][k] * (1.0 + f);
    im = 0.5 * re;
  };
  CMDTrialqv whole, missing;
  fillSpectra(whole, nSns, T, F, z);
  fillSpectra(missing, nSns, T, F, z, gone);
  ASSERT_EQ(missing.getChannel(gone)->getSpctmChnl(false, 0), nullptr);
  for (const int kind : {1, 2})
  for (const int type : {CMEGSpctmSrcPrcsqv::kReal, CMEGSpctmSrcPrcsqv::kRealImag}) {
    SCOPED_TRACE(testing::Message() << "scan kind " << kind << " type " << type);
    // The image of a scan of `trial`, in real time (slices 0) or accumulated on `slices`.
    auto scan = [&](CMDTrialqv& trial, int64_t slices, std::vector<double>& out) {
      CMDataForwardqv fwd;
      makeForward(fwd, nVox, nSns, rowLf);
      CMDataTimeInverseqv inv;
      inv.m_nBeamMode = 1;  // each voxel's four strongest sensors
      inv.m_nTotalSns = 4;
      inv.m_nKeySns = kind == 2 ? 3 : 2;
      CMEGSpctmSrcPrcsqv p;
      p.scanKind = kind;
      p.autoConfirm = 1;
      p.fwdData = &fwd;
      p.invData = &inv;
      p.inverse.m_nInvType = CMInverse::kSvd;
      p.sensorBeam.patternFit.ccgCmpSelect(4);
      p.cxcBeam.patternFit.ccgCmpSelect(4);
      p.dataType = type;
      // Unscaled: sensor 4's spectra would otherwise change the other sensors' scales.
      p.normTrlSpctm = 0;
      p.accumulate = slices > 0 ? 1 : 0;
      p.activeSelect[1] = T - 1;
      p.activeSelect[4] = F - 1;
      p.srcTimeSlices = slices > 0 ? slices : T;
      ASSERT_EQ(p.checkMEGDataSpctmSelect4srcScan(), 1);
      ASSERT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
      for (int64_t v = 0; v < nVox; ++v)
        for (int64_t s = 0; s < inv.getVxlSnsLf4VxlID(v)->numSns; ++s)
          ASSERT_NE(inv.getVxlSnsLf4VxlID(v)->snsLf[s].chnlID, gone) << "voxel " << v;
      ASSERT_EQ(p._06aInitSrcSnsLfGrd4MomBcm(), 1);
      ASSERT_EQ(p._06bCheckSetTrlSpctmData4MomBcm(&trial, 0, true), 1);
      std::unique_ptr<CVolumSourcImagqv> img(p._91getSam4Default(-1, -1));
      ASSERT_NE(img, nullptr);
      ASSERT_EQ(p.scanTrialSpectra(&trial, 0, img.get(), 2), 1);
      out.assign(img->getTimeVoxelPt(), img->getTimeVoxelPt() + p.srcTimeSlices * nVox * P);
    };
    std::vector<double> image[2];
    scan(whole, 0, image[0]);
    scan(missing, 0, image[1]);
    ASSERT_EQ(image[1].size(), static_cast<size_t>(T * nVox * P));
    auto row = [&](const std::vector<double>& img, int64_t t, int64_t v) {
      return std::vector<double>(img.begin() + (t * nVox + v) * P, img.begin() + (t * nVox + v + 1) * P);
    };
    for (int64_t t = 0; t < T; ++t)
      for (int64_t v = 0; v < nVox; ++v) {
        // With sensor 4's spectra every row is a perfect fit.
        EXPECT_NEAR(image[0][(t * nVox + v) * P + 2], 100.0, 1e-7) << "row " << t << " voxel " << v;
        const std::vector<double> want = t == 1 && v == 0 ? std::vector<double>(P, 0.0) : row(image[0], t, v);
        EXPECT_EQ(row(image[1], t, v), want) << "row " << t << " voxel " << v;
      }
    for (const int64_t S : {int64_t{1}, int64_t{2}}) {
      std::vector<double> acum;
      scan(missing, S, acum);
      for (int64_t s = 0; s < S; ++s)
        for (int64_t v = 0; v < nVox; ++v) {
          std::vector<double> want(P, 0.0);
          int64_t rows = 0;
          for (int64_t t = s; t < T; t += S) {
            if (t == 1 && v == 0) continue;
            const std::vector<double> x = row(image[1], t, v);
            for (int64_t k = 0; k < P; ++k) want[k] = k < 9 ? std::max(want[k], x[k]) : want[k] + x[k];
            ++rows;
          }
          for (int64_t k = 9; k < P && rows > 0; ++k) want[k] /= static_cast<double>(rows);
          const std::vector<double> got = row(acum, s, v);
          for (int64_t k = 0; k < P; ++k)
            EXPECT_NEAR(got[k], want[k], 1e-12 * (1 + std::fabs(want[k])))
                << S << " slices, slice " << s << " voxel " << v << " value " << k;
        }
    }
  }
}

TEST(MEGSpctmSrcPrcsData, AccumulationDivisorsDealRowsInTurn) {
  int64_t remainder = -7;
  EXPECT_EQ(CMEGSpctmSrcPrcsqv::acumDivisors(10, 4, remainder), (std::vector<double>{3, 3, 2, 2}));
  EXPECT_EQ(remainder, 2);
  remainder = -7;
  EXPECT_TRUE(CMEGSpctmSrcPrcsqv::acumDivisors(4, 4, remainder).empty());
  EXPECT_EQ(remainder, -7);
  EXPECT_EQ(CMEGSpctmSrcPrcsqv::acumDivisors(8, 4, remainder), (std::vector<double>{2, 2, 2, 2}));
  EXPECT_EQ(remainder, 0);
}

// An accumulated spectrogram of 5 rows on 2 slices: slice s holds, per voxel, the best of the
// rows s, s + 2, ... of the real-time scan in its first 9 values and their mean in the others
// (also when the rows divide evenly or leave one over).
TEST(MEGSpctmSrcPrcsData, AccumulatedImageHoldsBestsAndMeansOfItsRows) {
  const int64_t nVox = 5, nSns = 8, F = 2;
  for (const int64_t T : {int64_t{5}, int64_t{4}}) {
    SCOPED_TRACE(testing::Message() << T << " rows");
    CMDTrialqv trial;
    fillSpectra(trial, nSns, T, F, [&](int64_t j, int64_t t, int64_t f, double& re, double& im) {
      re = smoothLf(1 + t % 3, j, f) * (1.0 + t);
      im = smoothLf(3, j, 2 - f) * (2.0 - 0.3 * t);
    });
    std::vector<double> image[2];
    for (const int acum : {0, 1}) {
      CMDataForwardqv fwd;
      makeForward(fwd, nVox, nSns, smoothLf);
      CMDataTimeInverseqv inv;
      CMEGSpctmSrcPrcsqv p;
      p.autoConfirm = 1;
      p.fwdData = &fwd;
      p.invData = &inv;
      p.patternFit.ccgCmpSelect(4);
      p.keepSourceMoment = 1;
      p.accumulate = acum;
      p.activeSelect[1] = T - 1;
      p.activeSelect[4] = F - 1;
      p.srcTimeSlices = acum ? 2 : T;
      ASSERT_EQ(p.checkMEGDataSpctmSelect4srcScan(), 1);
      ASSERT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
      ASSERT_EQ(p._06aInitSrcSnsLfGrd4MomBcm(), 1);
      std::unique_ptr<CVolumSourcImagqv> img(p._91getSam4Default(-1, -1));
      ASSERT_NE(img, nullptr);
      ASSERT_EQ(p.scanTrialSpectra(&trial, 0, img.get(), 3), 1);
      image[acum].assign(img->getTimeVoxelPt(), img->getTimeVoxelPt() + nVox * 21 * p.srcTimeSlices);
    }
    for (int64_t s = 0; s < 2; ++s)
      for (int64_t v = 0; v < nVox; ++v)
        for (int64_t k = 0; k < 21; ++k) {
          double best = 0, sum = 0;
          int64_t rows = 0;
          for (int64_t t = s; t < T; t += 2, ++rows) {
            const double x = image[0][(t * nVox + v) * 21 + k];
            best = std::max(best, x);
            sum += x;
          }
          const double got = image[1][(s * nVox + v) * 21 + k];
          if (k < 9)
            EXPECT_EQ(got, best) << "slice " << s << " voxel " << v << " value " << k;
          else
            EXPECT_NEAR(got, sum / rows, 1e-12 * (1 + std::fabs(got))) << "slice " << s << " voxel " << v << " value " << k;
        }
  }
}

namespace {

// Moments (1, 0, 0) at time 0 over F frequencies.
CSpctmCube unitMoments(int64_t F) {
  CSpctmCube m;
  m.init(1, F, 3);
  for (int64_t f = 0; f < F; ++f) m.at(0, f, 0) = 1.0;
  return m;
}

std::vector<int64_t> beamRow(const CSpctmBcmSrcPrcs& b, int table, int64_t f) {
  std::vector<int64_t> out;
  for (int64_t k = 0; k < b.N; ++k) out.push_back(b.pickAt(table, f, k));
  return out;
}

}  // namespace

// The one-pass beam: fields 1, -5, 3, 4 with N = 2 give (4, -5), not the two largest in
// sorted order; N = C keeps the forward order; equal magnitudes keep the earlier sensor;
// type 4 ranks by |re| + |im|.
TEST(MEGSpctmSrcPrcsData, BeamPickKeepsTheStrongestInOnePass) {
  struct Case {
    const char* name;
    int type;
    std::vector<double> re, im;
    int64_t n;
    std::vector<int64_t> expect;
  };
  const Case cases[] = {
      {"swap rule", 0, {1, -5, 3, 4}, {}, 2, {3, 1}},
      {"every sensor", 0, {1, -5, 3, 4}, {}, 4, {0, 1, 2, 3}},
      {"equal magnitudes", 1, {}, {2, -3, 3, 1}, 1, {1}},
      {"complex rank", 4, {3, 6, 0.5, 1}, {-4, 0, 0.5, 5}, 2, {0, 1}},
      {"complex rank 2", 4, {3, 6, 0.5, 1}, {-4, 0, 0.5, 7}, 1, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t C = static_cast<int64_t>(c.re.empty() ? c.im.size() : c.re.size());
    CMDataForwardqv fwd;
    ASSERT_EQ(fwd.initVoxSnsLfx(1, C, 3), 1);
    for (int64_t j = 0; j < C; ++j) {
      CFISnsLf& r = fwd.getVoxSnsLfx()[0].snsLf[j];
      r.chnlID = r.snsID = j;
      r.lf[0] = c.re.empty() ? 0 : c.re[j];
      r.lf[1] = c.im.empty() ? 0 : c.im[j];
      r.lf[2] = 0;
    }
    CSpctmCube mr, mi;
    mr.init(1, 1, 3);
    mi.init(1, 1, 3);
    mr.at(0, 0, 0) = 1;  // the real field is component 0, the imaginary one component 1
    mi.at(0, 0, 1) = 1;
    CSpctmBcmSrcPrcsqv b;
    ASSERT_EQ(b.checkInitFrSnBcmBuf(c.type, 1, 1, C, c.n), 1);
    ASSERT_EQ(b.getMom_AllFwdSnsBcm(&fwd.getVoxSnsLfx()[0], 0, &mr, &mi, nullptr), 1);
    ASSERT_EQ(b.findAllSns2BcmPickBeam(0), 1);
    EXPECT_EQ(beamRow(b, c.type == 4 ? 0 : c.type, 0), c.expect);
    if (c.type == 4) {
      EXPECT_EQ(beamRow(b, 1, 0), c.expect);
    }
    // Only the type-4 pick goes through the sort records, a pool of one per forward sensor.
    EXPECT_EQ(b.getSortDataCount(), c.type == 4 ? C : 0);
  }
  // Set-up refusals: a beam wider than the forward sensors, sizes below 1, unknown types;
  // type 3 passes the set-up but computes and picks nothing.
  CSpctmBcmSrcPrcsqv b;
  EXPECT_EQ(b.checkInitFrSnBcmBuf(0, 1, 1, 3, 4), 0);
  EXPECT_EQ(b.checkInitFrSnBcmBuf(0, 0, 1, 3, 2), 0);
  EXPECT_EQ(b.checkInitFrSnBcmBuf(5, 1, 1, 3, 2), 0);
  ASSERT_EQ(b.checkInitFrSnBcmBuf(3, 1, 1, 3, 2), 1);
  CMDataForwardqv fwd;
  ASSERT_EQ(fwd.initVoxSnsLfx(1, 3, 3), 1);
  CSpctmCube m = unitMoments(1);
  EXPECT_EQ(b.getMom_AllFwdSnsBcm(&fwd.getVoxSnsLfx()[0], 0, &m, &m, &m), 0);
  EXPECT_EQ(b.findAllSns2BcmPickBeam(0), 0);
  int64_t count = 21;
  std::vector<double> v(21);
  EXPECT_EQ(b.bcmPickSnsGof(0, count, v.data()), 0);
  EXPECT_EQ(b.bcmPickSnsBsf(0, count, v.data()), 0);
}

// The sort records: a pool of n, rebuilt for another n, refused below 1, emptied by the clean.
TEST(MEGSpctmSrcPrcsData, SortRecordsArePooledPerSize) {
  CSpctmBcmSrcPrcsqv b;
  EXPECT_EQ(b.checkInitSortData(0), 0);
  EXPECT_EQ(b.getSortDataCount(), 0);
  ASSERT_EQ(b.checkInitSortData(5), 1);
  EXPECT_EQ(b.getSortDataCount(), 5);
  ASSERT_EQ(b.checkInitSortData(3), 1);
  EXPECT_EQ(b.getSortDataCount(), 3);
  EXPECT_EQ(b.cleanSortData(), 1);
  EXPECT_EQ(b.getSortDataCount(), 0);
}

// The two helpers clean differently: the sensor helper frees buffers and matrices and keeps
// the published sizes; the CxC helper frees buffers and tables, sets the published sizes to 0
// and keeps its matrices; both make their buffers again at the next set-up.
TEST(MEGSpctmSrcPrcsData, CleaningTheBeamBuffers) {
  CSpctmBcmSrcPrcsqv b;
  ASSERT_EQ(b.checkInitFrSnBcmBuf(0, 2, 1, 4, 2), 1);
  ASSERT_EQ(b.cleanFrSnBcmBuf(), 1);
  EXPECT_EQ(b.N, 2);
  EXPECT_EQ(b.C, 4);
  EXPECT_TRUE(b.work[CSpctmBcmSrcPrcs::kCompRe].empty());
  EXPECT_EQ(b.pickAt(0, 0, 0), -1);

  CSpctmBcmCxCSrcPrcsqv x;
  ASSERT_EQ(x.checkInitFrSnBcmBuf(0, 2, 1, 4, 3), 1);
  x.compPair[0].at(1, 0, 2) = 7.0;
  ASSERT_EQ(x.cleanFrSnBcmBuf(), 1);
  EXPECT_EQ(x.T, 0);
  EXPECT_EQ(x.F, 0);
  EXPECT_EQ(x.C, 0);
  EXPECT_EQ(x.N, 0);
  EXPECT_EQ(x.P, 3);
  EXPECT_EQ(x.work[CSpctmBcmSrcPrcs::kCompRe].S, 3) << "the sensor matrices stay";
  EXPECT_EQ(x.compPair[0].at(1, 0, 2), 7.0) << "the pair matrices stay";
  EXPECT_EQ(x.pickAt(0, 0, 0), -1);
  CMDataForwardqv fwd;
  ASSERT_EQ(fwd.initVoxSnsLfx(1, 4, 3), 1);
  CSpctmCube m = unitMoments(1);
  EXPECT_EQ(x.getMom_AllFwdSnsBcm(&fwd.getVoxSnsLfx()[0], 0, &m, &m, &m), 0) << "no buffers";
  ASSERT_EQ(x.checkInitFrSnBcmBuf(0, 2, 1, 4, 3), 1);
  EXPECT_EQ(x.N, 3);
  EXPECT_EQ(x.getMom_AllFwdSnsBcm(&fwd.getVoxSnsLfx()[0], 0, &m, &m, &m), 1);
  // A set-up of other sizes cleans the CxC way first: refused, it leaves the sizes unpublished
  // and the sensor and pair matrices as they were.
  x.work[CSpctmBcmSrcPrcs::kMeaRe].at(1, 0, 2) = 9.0;
  x.compPair[0].at(1, 0, 2) = 7.0;
  EXPECT_EQ(x.checkInitFrSnBcmBuf(5, 3, 1, 4, 3), 0);
  EXPECT_EQ(x.T, 0);
  EXPECT_EQ(x.N, 0);
  EXPECT_EQ(x.work[CSpctmBcmSrcPrcs::kMeaRe].at(1, 0, 2), 9.0) << "the sensor matrices stay";
  EXPECT_EQ(x.compPair[0].at(1, 0, 2), 7.0) << "the pair matrices stay";
}

// The CxC pairs: (0,1), (0,2), ... in order, value at a minus value at b, and the spreads
// | |a| - |b| | of the measured magnitudes.
TEST(MEGSpctmSrcPrcsData, CxcPairsAreDifferencesInPairOrder) {
  CSpctmBcmCxCSrcPrcsqv b;
  EXPECT_EQ(b.checkInitFrSnBcmBuf(0, 1, 1, 4, 1), 0) << "one sensor makes no pair";
  ASSERT_EQ(b.checkInitFrSnBcmBuf(0, 1, 1, 4, 4), 1);
  EXPECT_EQ(b.P, 6);
  const double mea[4] = {5, 2, -1, 0.5}, comp[4] = {1, 2, 4, 8}, mag[4] = {2, -3, 1, 0};
  for (int k = 0; k < 4; ++k) {
    b.work[CSpctmBcmSrcPrcs::kMeaRe].at(0, 0, k) = mea[k];
    b.work[CSpctmBcmSrcPrcs::kCompRe].at(0, 0, k) = comp[k];
  }
  ASSERT_EQ(b.work[CSpctmBcmSrcPrcs::kMeaMag].init(1, 1, 4), 1);
  for (int k = 0; k < 4; ++k) b.work[CSpctmBcmSrcPrcs::kMeaMag].at(0, 0, k) = mag[k];
  ASSERT_EQ(b.doPickSnsCxcSP(0), 1);
  const int pa[6] = {0, 0, 0, 1, 1, 2}, pb[6] = {1, 2, 3, 2, 3, 3};
  for (int p = 0; p < 6; ++p) {
    EXPECT_EQ(b.meaPair[0].at(0, 0, p), mea[pa[p]] - mea[pb[p]]) << p;
    EXPECT_EQ(b.compPair[0].at(0, 0, p), comp[pa[p]] - comp[pb[p]]) << p;
    EXPECT_EQ(b.spread.at(0, 0, p), std::fabs(std::fabs(mag[pa[p]]) - std::fabs(mag[pb[p]]))) << p;
  }
  EXPECT_EQ(b.spread.at(0, 0, 0), 1.0);
  // The scores: the fit sets count to 18, the spatial filter leaves it.
  int64_t count = 21;
  std::vector<double> v(21);
  ASSERT_EQ(b.bcmPickSnsGof(0, count, v.data()), 1);
  EXPECT_EQ(count, 18);
  count = 21;
  ASSERT_EQ(b.bcmPickSnsBsf(0, count, v.data()), 1);
  EXPECT_EQ(count, 21);
}

// The working selection for a trial: the trial's spectrogram of the kind sets the limits, and
// both beam-pick helpers get the selection too.
TEST(MEGSpctmSrcPrcsData, TheWorkingSelectionOfATrialReachesTheBeamHelpers) {
  CMEGSpctmSrcPrcsqv p;
  p.autoConfirm = 1;
  const int64_t active[6] = {2, 5, 4, 1, 4, 4};
  for (int i = 0; i < 6; ++i) p.activeSelect[i] = active[i];
  CMDTrialqv trial;
  fillSpectra(trial, 3, 10, 20, [](int64_t, int64_t, int64_t, double& re, double& im) { re = 1.0, im = 0.5; });
  EXPECT_EQ(p.getSpctmSelect4Work(&trial, 0), 0) << "no inverse data";
  CMDataSpctrmInverseqv* inv = p.getInvSpctm(true);
  ASSERT_NE(inv, nullptr);
  ASSERT_EQ(inv->initSrcChbmLf(1, 3, 3), 1);
  p.invData = inv;
  EXPECT_EQ(p.getSpctmSelect4Work(nullptr, 0), 0);
  p.computeControl = 1;
  EXPECT_EQ(p.getSpctmSelect4Work(&trial, 1), 0) << "the trial has no control spectrogram";
  EXPECT_EQ(p.lastMessage, CString(""));
  ASSERT_EQ(p.getSpctmSelect4Work(&trial, 0), 1);
  const int64_t expected[4] = {2, 5, 1, 4};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(p.workSelect[k], expected[k]) << k;
    EXPECT_EQ(p.sensorBeam.workSelect[k], expected[k]) << k;
    EXPECT_EQ(p.cxcBeam.workSelect[k], expected[k]) << k;
  }
  p.activeSelect[1] = 10;  // one past the spectrogram's last time point
  EXPECT_EQ(p.getSpctmSelect4Work(&trial, 0), 0);
  EXPECT_EQ(p.lastMessage, CString("The selection of spectral size is wrong!!"));
}

// The forward sensors are chosen as the active spectrogram's channels were: its good-sensors-only
// and reference-sensors values become the pipeline's and the forward channel set's, whatever
// the pipeline held before. The trial has 12 gradiometers and 2 reference magnetometers.
TEST(MEGSpctmSrcPrcsData, ForwardSensorsAreChosenAsTheActiveSpectrogramsChannels) {
  const struct Case {
    int goodOnly, reference;  // the spectrogram's values
    int64_t references;       // reference records of the forward set
  } cases[] = {{1, 0, 0}, {0, 0, 0}, {0, 1, 2}, {1, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "good only " << c.goodOnly << ", reference " << c.reference);
    const double centre[3] = {0.0, 0.0, 40.0};
    CMEGDataqv data;
    ASSERT_EQ(data.initMEGData(1, 14, 4), 1);
    CMDTrialqv* trial = data.getTrialqv(0);
    fwdtest::build(*trial, fwdtest::helmet(12, centre, 100.0, 50.0, 2));
    for (int j = 0; j < 14; ++j) trial->getChannel(j)->getSpctmChnl(true, 0);
    CSpctmTrialqv* active = trial->getSpctmTrial(true, 0);
    active->m_analysisFlag[0] = c.goodOnly;
    active->m_analysisFlag[1] = c.reference;
    CMEGSpctmSrcPrcsqv p;
    p.setMEGDataqv(&data);
    p.goodSensorsOnly = 1 - c.goodOnly;
    p.referenceSensors = 1 - c.reference;
    ASSERT_NE(p.getFwd(true), nullptr);
    ASSERT_EQ(p._12setSnsPos(), 1);
    EXPECT_EQ(p.goodSensorsOnly, c.goodOnly);
    EXPECT_EQ(p.referenceSensors, c.reference);
    const CForwardChnlqv* channels = p.getFwd(false)->fwChnl;
    ASSERT_NE(channels, nullptr);
    EXPECT_EQ(channels->goodOnly, c.goodOnly);
    EXPECT_EQ(channels->numMea, 12);
    EXPECT_EQ(channels->numRef, c.references);
  }
}

// The selection check takes the dataset and trial current at the time of the check.
TEST(MEGSpctmSrcPrcsData, SelectionCheckRefreshesDatasetAndTrial) {
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(3, 2, 4), 1);
  ASSERT_EQ(data.setCurrentTrialIndx(2), 1);
  CMEGSpctmSrcPrcsqv p;
  p.autoConfirm = 1;
  p.megData = &data;
  p.mdTrial = data.getMDTrial(0);
  EXPECT_EQ(p.checkMEGDataSpctmSelect4srcScan(), 1);
  EXPECT_EQ(p.mdTrial, data.getMDTrial(2));
  // A wrong selection still refreshes first.
  ASSERT_EQ(data.setCurrentTrialIndx(1), 1);
  p.activeSelect[0] = 3;
  p.activeSelect[1] = 2;
  EXPECT_EQ(p.checkMEGDataSpctmSelect4srcScan(), 0);
  EXPECT_EQ(p.mdTrial, data.getMDTrial(1));
  EXPECT_EQ(p.lastMessage, CString("The selection of spectral time point is wrong!"));
}
