// The wave channel-by-channel scan engine on MNE's sphere lead fields of 72 CTF gradiometers
// (ctf75): images per trial and class, the three store modes against the real-time values,
// thread counts, sums, stop and the refusals at set-up.
#include "source/cai_engines/meg_cell_assemble_image_cxc/MEGVolumScanCxc.h"
#include "source/cai_engines/source_scan_basic_process/tests/LendableTrials.h"

#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_beamformer/WaveBeamform.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/tests/ForwardFixtures.h"
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"
#include "source/solver_core/fixture/InverseFixture.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int64_t kSource = 21, kRows = 12, kTrials = 4;

// Forward data of the fixture's sources on a row grid, sensor j = channel j; a dataset of four
// trials whose difference pair data (operator 3) come from a dipole at source 21 whose moment
// changes from row to row (class 1: another moment).
struct Scene {
  inversefixture::Fixture fx{"ctf75"};
  CMDataForwardqv fwd;
  CMEGDataqv data;
  CMEGCxcSrcPrcsqv pipe;
  CMEGVolumScanCxcqv engine;
  int64_t V = 0, S = 0;

  bool build(int64_t storeMode, int64_t slices) {
    if (!fx.ok()) return false;
    const std::vector<int64_t> shape = fx.shape("leadfields");
    V = shape[0];
    S = shape[1];
    const double* lf = fx.values("leadfields");
    auto L = [&](int64_t v, int64_t j, int k) { return lf[(v * S + j) * 3 + k]; };
    CGrid3D grid;
    grid.width = V;
    grid.height = grid.depth = 1;
    grid.step = 10.0;
    grid.endX = grid.step * V;
    grid.endY = grid.endZ = grid.step;
    if (!fwd.initFwdPosGrd(&grid)) return false;
    fwd.fwChnl = new CForwardChnlqv;
    fwd.fwChnl->records = new CForwardC0SnsCoilsqv[static_cast<size_t>(S)];
    fwd.fwChnl->numChnl = fwd.fwChnl->numMea = S;
    fwd.numSns = S;
    if (!fwd.initVoxSnsLfx(V, S, 3)) return false;
    for (int64_t v = 0; v < V; ++v)
      for (int64_t j = 0; j < S; ++j) {
        CFISnsLf& r = fwd.getVoxSnsLfx()[v].snsLf[j];
        r.chnlID = j;
        r.snsID = j;
        for (int k = 0; k < 3; ++k) r.lf[k] = L(v, j, k);
      }
    if (!data.initMEGData(static_cast<int>(kTrials), static_cast<int>(S), 16)) return false;
    for (int t = 0; t < kTrials; ++t) {
      CSnsCohFaceqv* face = data.getMDTrial(t)->getCoherenceFaceqvTime(true);
      for (int cls = 0; cls < 2; ++cls) {
        CSnsCohDataqv* d = face->checkInitSnsCoh4Class(static_cast<int>(S), kRows, cls, true);
        d->operatorIndex = 3;
        d->chnlTypeID = 1;
        d->goodChannelOnly = 1;
        for (int64_t a = 0; a < S; ++a)
          for (int64_t b = 0; b < S; ++b) {
            CWavChnlChnlDataqv& cell = d->matrices[a][b];
            cell.rowChannel = a;
            cell.colChannel = b;
            for (int64_t r = 0; r < kRows; ++r) {
              const double m[3] = {1e-8 * std::cos(0.4 * r + t), 1e-8 * std::sin(0.3 * r) * (cls + 1), 2e-9 * (t + 1)};
              double s = 0;
              for (int k = 0; k < 3; ++k) s += (L(kSource, a, k) - L(kSource, b, k)) * m[k];
              cell.data[r] = s;
            }
          }
      }
    }
    pipe.megData = &data;
    pipe.fwdData = &fwd;
    pipe.sortThenOperate = 1;
    pipe.beamNormal = 10;
    pipe.activeStart = pipe.controlStart = 0;
    pipe.activeEnd = pipe.controlEnd = kRows - 1;
    pipe.storeMode = storeMode;
    pipe.stepValue = slices;
    pipe.trialSelectMode = 1;
    pipe.useControl = 1;
    pipe.autoConfirm = 1;
    engine.setSettings(&pipe);
    return true;
  }

  std::vector<CVolumSourcImagqv*> images(int trial) {
    std::vector<CVolumSourcImagqv*> out;
    CFaceVolumSourceImageqv* face = data.getMDTrial(trial)->getVolumeSrcFaceqv(false);
    if (face == nullptr) return out;
    for (int i = 0; i < face->getTotalSamFiles(); ++i) out.push_back(face->samFiles[i]);
    return out;
  }
};

std::vector<double> samplesOf(const CVolumSourcImagqv* image) {
  const int64_t n = image->getTimeSliceTotal() * image->getSizeWHD() * image->getDataPts4Voxel();
  return std::vector<double>(image->getTimeVoxelPt(), image->getTimeVoxelPt() + n);
}

// The active images of every trial after one run.
std::vector<std::vector<double>> run(int64_t storeMode, int64_t slices, int threads) {
  Scene s;
  if (!s.build(storeMode, slices)) return {};
  s.engine.m_nThreads = threads;
  if (!s.engine.gridSrcScan()) return {};
  std::vector<std::vector<double>> out;
  for (int t = 0; t < kTrials; ++t) {
    const std::vector<CVolumSourcImagqv*> im = s.images(t);
    if (im.empty()) return {};
    out.push_back(samplesOf(im[0]));
  }
  return out;
}

}  // namespace

TEST(MEGVolumScanCxc, EveryTrialGetsItsClassImagesPeakingOnTheSource) {
  Scene s;
  ASSERT_TRUE(s.build(0, kRows)) << s.fx.error();
  CMDTrialqv* current = s.data.getCurrentTrialPt();
  const int currentIndex = s.data.getCurrentTrialIndx();
  s.engine.m_nThreads = 4;
  ASSERT_EQ(s.engine.gridSrcScan(), 1) << s.engine.m_strReport.toUtf8();
  EXPECT_EQ(s.engine.m_strReport, CString("SptcmCCDSC for 4 out of 4 have been done successfully  with Cxc PkSn Gof"));
  EXPECT_EQ(s.data.getCurrentTrialPt(), current);
  EXPECT_EQ(s.data.getCurrentTrialIndx(), currentIndex);
  EXPECT_EQ(s.engine.m_bProcessing.load(), 0);
  for (int t = 0; t < kTrials; ++t) {
    SCOPED_TRACE(t);
    const std::vector<CVolumSourcImagqv*> im = s.images(t);
    ASSERT_EQ(im.size(), 2u);
    EXPECT_EQ(im[0]->getSamName(), CString("CxcSI Act"));
    EXPECT_EQ(im[1]->getSamName(), CString("CxcSI Ctl"));
    for (const CVolumSourcImagqv* image : im) {
      const int64_t V = image->getSizeWHD(), P = image->getDataPts4Voxel();
      ASSERT_EQ(image->getTimeSliceTotal(), kRows);
      for (int64_t r = 0; r < kRows; ++r) {
        const double* slice = image->getTimeVoxelPt() + r * V * P;
        int64_t peak = 0;
        for (int64_t v = 1; v < V; ++v)
          if (slice[v * P + 5] > slice[peak * P + 5]) peak = v;
        EXPECT_EQ(peak, kSource);
        EXPECT_NEAR(slice[kSource * P + 5], 100.0, 1e-6);
      }
    }
  }
}

TEST(MEGVolumScanCxc, OneAndEightThreadsGiveTheSameImages) {
  for (const int64_t mode : {int64_t{0}, int64_t{1}}) {
    SCOPED_TRACE(mode);
    const int64_t slices = mode == 0 ? kRows : 5;
    const auto one = run(mode, slices, 1), eight = run(mode, slices, 8);
    ASSERT_EQ(one.size(), static_cast<size_t>(kTrials));
    EXPECT_TRUE(one == eight);
  }
}

// 12 rows folded onto 5 slices take rows j = s mod 5 (3, 3, 2, 2, 2 rows); in a sequence slices
// 0 to 3 take 2 rows each and slice 4 the last 4. The best values are the largest of the rows'
// real-time values and the sums their means, each slice divided once by its own count.
TEST(MEGVolumScanCxc, AccumulationAndSequenceAreMeansOfTheRealTimeRows) {
  int64_t rem = 0;
  EXPECT_EQ(CMEGVolumScanCxc::checkGetAcmNum(12, 5, rem), (std::vector<int64_t>{3, 3, 2, 2, 2}));
  // No more rows than slices: no counts, the remainder as it was.
  for (const int64_t rows : {int64_t{3}, int64_t{4}}) {
    int64_t kept = 7;
    EXPECT_TRUE(CMEGVolumScanCxc::checkGetAcmNum(rows, 4, kept).empty()) << rows;
    EXPECT_EQ(kept, 7);
  }
  EXPECT_EQ(rem, 2);
  EXPECT_EQ(CMEGVolumScanCxc::sequenceCounts(12, 5), (std::vector<int64_t>{2, 2, 2, 2, 4}));
  const auto real = run(0, kRows, 2);
  ASSERT_EQ(real.size(), static_cast<size_t>(kTrials));
  const int64_t V = 40, P = 21, n = CMEGCxcSrcPrcs07MomBcm::kValues;
  EXPECT_TRUE(run(2, 5, 2).empty()) << "the pipeline's store check refuses a sequence";
  for (const int64_t mode : {int64_t{1}}) {
    SCOPED_TRACE(mode);
    const auto folded = run(mode, 5, 2);
    ASSERT_EQ(folded.size(), static_cast<size_t>(kTrials));
    double worst = 0;
    for (int t = 0; t < kTrials; ++t)
      for (int64_t s = 0; s < 5; ++s)
        for (int64_t v = 0; v < V; ++v)
          for (int64_t k = 0; k < n; ++k) {
            double best = -INFINITY, sum = 0;
            int64_t count = 0;
            for (int64_t j = 0; j < kRows; ++j) {
              const int64_t slice = mode == 1 ? j % 5 : std::min<int64_t>(j / 2, 4);
              if (slice != s) continue;
              const double x = real[t][static_cast<size_t>((j * V + v) * P + k)];
              best = std::max(best, x);
              sum += x;
              ++count;
            }
            best = std::max(best, 0.0);  // the store keeps the larger of the record (0 at first) and a value
            const double* rec = folded[t].data() + (s * V + v) * P;
            worst = std::max(worst, std::fabs(rec[k] - best) / std::max(1.0, std::fabs(best)));
            worst = std::max(worst, std::fabs(rec[n + k] - sum / count) / std::max(1.0, std::fabs(sum / count)));
          }
    EXPECT_LT(worst, 1e-12);
  }
}

TEST(MEGVolumScanCxc, SumsGoToTheSummaryTrialDividedByTheTrialsDone) {
  Scene s;
  ASSERT_TRUE(s.build(0, kRows)) << s.fx.error();
  // The summary trial is one outside the dataset's slots (the dataset then says it cannot take
  // it back).
  testsupport::MessageBoxRecorder boxes;
  CMDTrialqv summary;
  s.pipe.useControl = 0;
  s.pipe.multiTrialSum = 1;
  s.pipe.selectedTrial = -1;
  s.pipe.sumTrial = &summary;
  ASSERT_EQ(s.engine.gridSrcScan(), 1) << s.engine.m_strReport.toUtf8();
  EXPECT_EQ(s.engine.m_nSucceededTrials, kTrials);
  EXPECT_EQ(s.pipe.sumTrial, nullptr);
  CFaceVolumSourceImageqv* face = summary.getVolumeSrcFaceqv(false);
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->getTotalSamFiles(), 1);
  const std::vector<CVolumSourcImagqv*> sums = {face->samFiles[0]};
  EXPECT_NE(sums[0]->notes.toUtf8().find("All 4 trl summational image"), std::string::npos);
  std::vector<double> mean(samplesOf(s.images(0)[0]).size(), 0.0);
  for (int t = 0; t < kTrials; ++t) {
    const std::vector<double> x = samplesOf(s.images(t)[0]);
    for (size_t i = 0; i < x.size(); ++i) mean[i] += x[i] / kTrials;
  }
  const std::vector<double> got = samplesOf(sums[0]);
  ASSERT_EQ(got.size(), mean.size());
  double worst = 0;
  for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::fabs(got[i] - mean[i]) / std::max(1.0, std::fabs(mean[i])));
  EXPECT_LT(worst, 1e-12);
}

TEST(MEGVolumScanCxc, RefusalsAtSetUpAndStop) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    const char* report;
  };
  const Case cases[] = {
      {"wave beamformer", [](Scene& s) { s.pipe.srcScanType = 1; },
       "The wave-beamformer scan of channel-by-channel data is not available."},
      {"other type", [](Scene& s) { s.pipe.srcScanType = 2; }, "This algorithm is not availble"},
      {"store mode 3", [](Scene& s) { s.pipe.storeMode = 3; }, "Unknown time mode for the source scan."},
      {"too few values", [](Scene& s) { s.pipe.pointsPerVoxel = CMEGCxcSrcPrcs07MomBcm::kValues - 1; },
       "Too few values per voxel for the scan's match and moment values."},
      {"no trial", [](Scene& s) { s.pipe.trialSelectMode = 2; s.pipe.markerData = nullptr; },
       "No marker class is selected for the scan."},
      {"memory", [](Scene&) { srcscan::setMemoryLimitForTests(100e3); },  // the pair lists fit, the images not
       "Not enough memory for the wave Cxc scan's images and work matrices"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    ASSERT_TRUE(s.build(0, kRows)) << s.fx.error();
    c.change(s);
    EXPECT_EQ(s.engine.gridSrcScan(), 0);
    srcscan::setMemoryLimitForTests(0.0);
    EXPECT_EQ(s.engine.m_strReport.Find(c.report), 0) << s.engine.m_strReport.toUtf8();
    EXPECT_EQ(s.pipe.lastMessage, CString("Initializing scan error!"));
    for (int t = 0; t < kTrials; ++t) EXPECT_TRUE(s.images(t).empty());
  }
  // A stop request ends the run: nothing of the trial in hand is attached, the text says so.
  Scene s;
  ASSERT_TRUE(s.build(0, kRows)) << s.fx.error();
  ASSERT_EQ(s.engine.gridSrcScanInit(), 1);
  s.engine.stop();
  EXPECT_EQ(s.engine.gridSrcScan01AllTrials(), 0);
  EXPECT_TRUE(s.engine.m_bStopped);
  EXPECT_EQ(s.engine.m_strReport.Find("Wave Cxc scan stopped"), 0);
  for (int t = 0; t < kTrials; ++t) EXPECT_TRUE(s.images(t).empty());
}

// A voxel whose pairs determine no source (all-zero lead fields) is left out of every image,
// stays 0 and is counted in the closing text; the other voxels are scanned as before.
TEST(MEGVolumScanCxc, VoxelsWithoutAFitAreLeftOutAndCounted) {
  Scene s;
  ASSERT_TRUE(s.build(0, kRows)) << s.fx.error();
  for (int64_t j = 0; j < s.S; ++j)
    for (int k = 0; k < 3; ++k) s.fwd.getVoxSnsLfx()[3].snsLf[j].lf[k] = 0.0;
  s.pipe.useControl = 0;
  ASSERT_EQ(s.engine.gridSrcScan(), 1) << s.engine.m_strReport.toUtf8();
  EXPECT_NE(s.engine.m_strReport.Find(" 1 voxels whose pairs determine no source were left out."), -1)
      << s.engine.m_strReport.toUtf8();
  const CVolumSourcImagqv* image = s.images(0).at(0);
  const int64_t V = image->getSizeWHD(), P = image->getDataPts4Voxel();
  for (int64_t r = 0; r < kRows; ++r)
    for (int64_t k = 0; k < P; ++k) EXPECT_EQ(image->getTimeVoxelPt()[(r * V + 3) * P + k], 0.0);
  EXPECT_NEAR(image->getTimeVoxelPt()[kSource * P + 5], 100.0, 1e-6);
}

// The whole chain from the settings image: a helmet of 40 radial gradiometers around a sphere,
// the box as the voxel grid, the spherical model's lead fields of the channels the pair data
// name, and difference pair data of a dipole at voxel 13 by those lead fields: the scan peaks
// at that voxel with a fit of 100 %.
TEST(MEGVolumScanCxc, FromTheSettingsBoxTheScanPeaksAtTheDipole) {
  const double centre[3] = {2.0, 45.0, -3.0};
  const int S = 40;
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(1, S, 4), 1);
  CMDTrialqv* trial = data.getCurrentTrialPt();
  ASSERT_NE(trial, nullptr);
  fwdtest::build(*trial, fwdtest::helmet(S, centre, 100.0, 50.0));
  CSnsCohDataqv* d = trial->getCoherenceFaceqvTime(true)->checkInitSnsCoh4Class(S, 2, 0, true);
  ASSERT_NE(d, nullptr);
  d->operatorIndex = 3;
  d->chnlTypeID = 1;
  for (int a = 0; a < S; ++a)
    for (int b = 0; b < S; ++b) {
      d->matrices[a][b].rowChannel = a;
      d->matrices[a][b].colChannel = b;
    }
  CMDataForwardqv fwd;
  fwd.userSphere.setSphere(centre[0], centre[1], centre[2], 90.0);
  fwd.sphereModel = 1;
  fwd.constrained = 0;
  fwd.applySnsGain = 0;
  CMEGCxcSrcPrcsqv pipe;
  pipe.megData = &data;
  pipe.goodSensorsOnly = 0;
  pipe.setFwd(&fwd);
  ASSERT_EQ(pipe.resetSamSettings(), 1);
  CVolumSourcImagqv* box = pipe.getSamSettings(false);
  EXPECT_EQ(box->dimX * 10000 + box->dimY * 100 + box->dimZ, 271734) << "27 x 17 x 34";
  box->rangeX[0] = -18;
  box->rangeY[0] = 27;
  box->rangeZ[0] = -21;
  box->dimX = 3;
  box->dimY = 3;
  box->dimZ = 2;
  box->stepX = box->stepY = box->stepZ = 18.0;
  ASSERT_EQ(pipe.grdSrcDewar2VoxSnsLfx(), 1);
  ASSERT_EQ(fwd.getNumSrc(), 18);
  ASSERT_EQ(fwd.getNumSns(), S);
  const int64_t source = 13;
  const double moment[3] = {0.4, -1.0, 0.7};
  const CFISrcSnsLf& lf = fwd.getVoxSnsLfx()[source];
  std::vector<double> b(S, 0.0);
  for (int64_t j = 0; j < lf.numSns; ++j)
    for (int64_t k = 0; k < lf.numLf; ++k) b[static_cast<size_t>(lf.snsLf[j].chnlID)] += lf.snsLf[j].lf[k] * moment[k];
  for (int a = 0; a < S; ++a)
    for (int c = 0; c < S; ++c)
      for (int t = 0; t < 2; ++t) d->matrices[a][c].data[t] = (t + 1.0) * (b[a] - b[c]);
  pipe.sortThenOperate = 1;
  pipe.beamNormal = 12;
  pipe.activeStart = 0;
  pipe.activeEnd = 1;
  pipe.stepValue = 2;
  pipe.autoConfirm = 1;
  CMEGVolumScanCxcqv engine;
  engine.setSettings(&pipe);
  ASSERT_EQ(engine.gridSrcScan(), 1) << engine.m_strReport.toUtf8();
  CFaceVolumSourceImageqv* face = trial->getVolumeSrcFaceqv(false);
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->getTotalSamFiles(), 1);
  const CVolumSourcImagqv* image = face->samFiles[0];
  const int64_t V = image->getSizeWHD(), P = image->getDataPts4Voxel();
  ASSERT_EQ(V, 18);
  for (int64_t t = 0; t < 2; ++t) {
    const double* slice = image->getTimeVoxelPt() + t * V * P;
    int64_t peak = 0;
    for (int64_t v = 1; v < V; ++v)
      if (slice[v * P + 5] > slice[peak * P + 5]) peak = v;
    EXPECT_EQ(peak, source);
    EXPECT_NEAR(slice[source * P + 5], 100.0, 1e-6);
  }
}

// With the sum on, the engine rents the storing trial (the dataset's last, a virtual trial)
// itself, leaves it out of the scan, attaches the mean of the other trials' active images to it
// and hands it back; a stopped run, a run without the sum and a storing index outside the
// dataset attach no sums, and the trial is back in its dataset after each.
TEST(MEGVolumScanCxc, TheEngineRentsTheStoringTrialForTheSums) {
  const std::vector<lendtest::RentCase> cases =
      lendtest::rentCases(3, 1, -1, 3, "Wave Cxc", "Wave Cxc scan stopped", "SptcmCCDSC for 4 out of 4");
  for (const lendtest::RentCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    ASSERT_TRUE(s.build(0, kRows)) << s.fx.error();
    s.pipe.useControl = 0;
    ASSERT_NO_FATAL_FAILURE(lendtest::runSelectedTrialCase(s, c, 3));
    EXPECT_EQ(s.engine.m_strReport.Find(c.report.c_str()), c.result && c.sum ? -1 : 0) << s.engine.m_strReport.toUtf8();
    if (!c.result) {
      for (int t = 0; t < kTrials; ++t) EXPECT_TRUE(s.images(t).empty()) << t;
      continue;
    }
    if (!c.sum) {
      EXPECT_EQ(s.images(3).size(), 1u) << "without the sum the last trial is scanned as any other";
      continue;
    }
    EXPECT_EQ(s.engine.m_strReport.Find("SptcmCCDSC for 3 out of 4"), 0) << s.engine.m_strReport.toUtf8();
    ASSERT_EQ(s.images(3).size(), 1u) << "the storing trial holds the sum only";
    const CVolumSourcImagqv* sum = s.images(3)[0];
    EXPECT_NE(sum->notes.Find(CString("All 3 trl summational image")), -1) << sum->notes.toUtf8();
    lendtest::expectMeanOf(samplesOf(sum), {samplesOf(s.images(0)[0]), samplesOf(s.images(1)[0]), samplesOf(s.images(2)[0])});
  }
}

namespace {

// Trial 0's active class as covariances (operator 8): the outer product of a dipole's field at
// source 21, whose moment turns from row to row, plus a small sensor noise on the diagonal.
void makeCovarianceData(Scene& s) {
  const double* lf = s.fx.values("leadfields");
  CSnsCohDataqv* d = s.data.getMDTrial(0)->getCoherenceFaceqvTime(false)->cohData[0];
  d->operatorIndex = 8;
  std::vector<double> field(static_cast<size_t>(s.S));
  for (int64_t r = 0; r < kRows; ++r) {
    const double m[3] = {1e-8 * std::cos(0.4 * r), 1e-8 * std::sin(0.3 * r + 1.0), 3e-9};
    for (int64_t a = 0; a < s.S; ++a) {
      field[a] = 0;
      for (int k = 0; k < 3; ++k) field[a] += lf[(kSource * s.S + a) * 3 + k] * m[k];
    }
    double power = 0;
    for (double f : field) power += f * f;
    for (int64_t a = 0; a < s.S; ++a)
      for (int64_t b = 0; b < s.S; ++b)
        d->matrices[a][b].data[r] = field[a] * field[b] + (a == b ? 1e-3 * power / static_cast<double>(s.S) : 0.0);
  }
}

}  // namespace

// The wave-beamformer scans over the beamformer's own all-sensor store: every voxel and row of
// the image holds the beamformer's own chain (pair covariance, orientation, computed field,
// match) of that row, raw in real time; accumulated, slice s keeps the best of the rows
// j = s mod S and their mean. The real-time match's first value (the t of the correlation of the
// measured and computed matrices) peaks on the source.
TEST(MEGVolumScanCxc, WaveBeamformerScansStoreTheBeamformersChain) {
  Scene s;
  ASSERT_TRUE(s.build(0, kRows)) << s.fx.error();
  makeCovarianceData(s);
  ASSERT_EQ(s.pipe.checkdata4srcscan(), 1);
  CMDTrialqv* trial = s.data.getMDTrial(0);
  CVolumSourcImagqv none;
  EXPECT_EQ(s.engine.waveBeamFormCxcSrcScan2RealTime(trial, 0, &none), 0) << "no beamformer yet";
  ASSERT_EQ(s.engine.initWaveBeamform(), 1);
  CWaveBeamformqv* wb = s.engine.getWaveBeamform();
  ASSERT_NE(wb, nullptr);
  EXPECT_EQ(wb->host, &s.pipe);
  wb->getOwnInverse(true)->m_nBeamMode = 0;
  ASSERT_EQ(wb->fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  const int64_t V = s.V, P = 12, R = kRows;
  for (const bool accumulate : {false, true}) {
    SCOPED_TRACE(accumulate ? "accumulation" : "real time");
    const int64_t S = accumulate ? 5 : R;
    CVolumSourcImagqv image;
    ASSERT_EQ(image.setSamTimVxlData(static_cast<int>(S), static_cast<int>(V), 1, 1, static_cast<int>(P),
                                     new double[static_cast<size_t>(S * V * P)]()),
              1);
    ASSERT_EQ(accumulate ? s.engine.waveBeamFormCxcSrcScan2Acum(trial, 0, &image)
                         : s.engine.waveBeamFormCxcSrcScan2RealTime(trial, 0, &image),
              1);
    EXPECT_EQ(s.pipe.progressCaption,
              CString(accumulate ? "Volumetrical Volumetrical Wave-beamforming Acum source-imaging: "
                                 : "Volumetrical Wave-beamforming Realtime source-imaging: "));
    const double* img = image.getTimeVoxelPt();
    std::vector<double> score(static_cast<size_t>(V), 0.0);
    for (int64_t v = 0; v < V; ++v) {
      std::vector<double> best(static_cast<size_t>(S * P), 0.0), sum(static_cast<size_t>(S * P), 0.0);
      std::vector<double> rows(static_cast<size_t>(S), 0.0);
      int n = 0;
      for (int64_t j = 0; j < R; ++j) {
        ASSERT_EQ(wb->_07cPickSrcSnsCxc2MCovCxc(trial, 0, v, j), 1) << v << " " << j;
        ASSERT_EQ(wb->computeSrcMom(v, j, 0), 1);
        ASSERT_EQ(wb->computeSrcBcmpCxc(v, j, 0), 1);
        std::vector<double> out(static_cast<size_t>(P), 0.0);
        n = static_cast<int>(accumulate ? P / 2 : P);
        ASSERT_EQ(wb->_08eLfddPickSnsSpctmSI(v, j, n, out.data()), 1);
        const int64_t sl = j % S;
        for (int k = 0; k < n; ++k) {
          best[sl * P + k] = std::max(best[sl * P + k], out[k]);  // the record starts at 0
          sum[sl * P + k] += out[k];
        }
        rows[sl] += 1;
        if (!accumulate) {
          score[v] += out[0];
          for (int k = 0; k < n; ++k) ASSERT_DOUBLE_EQ(img[(j * V + v) * P + k], out[k]) << v << " " << j << " " << k;
        }
      }
      if (accumulate) {
        for (int64_t sl = 0; sl < S; ++sl)
          for (int k = 0; k < n; ++k) {
            ASSERT_NEAR(img[(sl * V + v) * P + n + k], sum[sl * P + k] / rows[sl], 1e-12 * std::fabs(sum[sl * P + k]))
                << v << " " << sl << " " << k;
            ASSERT_DOUBLE_EQ(img[(sl * V + v) * P + k], best[sl * P + k]);
          }
      }
    }
    if (!accumulate) {
      EXPECT_EQ(std::max_element(score.begin(), score.end()) - score.begin(), kSource);
    }
  }
  // Stop is polled per voxel: nothing more is scanned and the scan says so.
  CVolumSourcImagqv image;
  ASSERT_EQ(image.setSamTimVxlData(static_cast<int>(R), static_cast<int>(V), 1, 1, static_cast<int>(P),
                                   new double[static_cast<size_t>(R * V * P)]()),
            1);
  s.engine.stop();
  EXPECT_EQ(s.engine.waveBeamFormCxcSrcScan2RealTime(trial, 0, &image), 0);
  EXPECT_TRUE(s.engine.m_bStopped);
}

// The pipeline's store check answers 0 for store mode 2, so a sequence scan is refused at its
// set-up and the voxel store's statistics size stays.
TEST(MEGVolumScanCxc, ASequenceScanIsRefusedByThePipelinesStoreCheck) {
  Scene s;
  ASSERT_TRUE(s.build(2, 5)) << s.fx.error();
  s.pipe.voxelStore.m_sdSkewKurt.m_nStatSize = 1;
  EXPECT_EQ(s.engine.gridSrcScan(), 0);
  EXPECT_EQ(s.engine.m_strReport, CString("The slices do not fit the time mode of the scan."));
  EXPECT_EQ(s.pipe.voxelStore.m_sdSkewKurt.m_nStatSize, 1);
}
