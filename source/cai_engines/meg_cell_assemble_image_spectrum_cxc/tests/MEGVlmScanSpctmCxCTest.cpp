// The spectral channel-by-channel scan engine on MNE's sphere lead fields of 72 CTF
// gradiometers (ctf75): one image per trial peaking on the source by lead-field and by
// computed-field picks, the fold against the real-time values, thread counts, stop, no summed
// images and the refusals at set-up.
#include "source/cai_engines/meg_cell_assemble_image_spectrum_cxc/MEGVlmScanSpctmCxC.h"

#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/cai_engines/source_scan_basic_process/tests/LendableTrials.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_cxc/MEGSpctmCxCSrcPrcs.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_cxc/tests/SpctmCxcHelmet.h"
#include "source/solver_core/fixture/InverseFixture.h"
#include "source/solver_core/spectrum/MDataSpctm.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <memory>

namespace {

using Image = std::unique_ptr<CVolumSourcImagqv>;

constexpr int64_t kSource = 21, kTrials = 3, kTimes = 12;

// Three trials whose class-0 cross spectra (code 8, their derived values the magnitudes) are
// those of a source at 21 with a complex moment, strongest at frequency point 1 and changing
// over time. With `sums` the pair spectra are those of code 5 (A + B), the trials hold the
// channel spectra of the source too, and the scan takes the real parts by computed-field picks
// of 20 key sensors.
struct Scene {
  inversefixture::Fixture fx{"ctf75"};
  CMDataForwardqv fwd;
  CMEGDataqv data;
  CMEGSpctmCxCSrcPrcsqv pipe;
  CMEGVlmScanSpctmCxCqv engine;
  int64_t V = 0, S = 0;

  bool build(int storeMode, int64_t slices, bool sums = false) {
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
    const double scale[3] = {0.2, 1.0, 0.1};
    for (int tr = 0; tr < kTrials; ++tr) {
      CSpctmTrlCCDataqv* d = data.getMDTrial(tr)->getTrlSpctmCCDataFace(1)->checkInitSpctmCxCData4Class(
          0, S, S, kTimes, 3, true, 1, 1, nullptr, nullptr);
      if (d == nullptr) return false;
      for (int64_t t = 0; t < kTimes; ++t) {
        const std::complex<double> q[3] = {{3e-9 * std::cos(0.5 * t + tr), 1e-9}, {-2e-9, 4e-9 * std::sin(0.3 * t)},
                                           {1e-9, 2e-9}};
        std::vector<std::complex<double>> x(static_cast<size_t>(S));
        for (int64_t a = 0; a < S; ++a)
          for (int k = 0; k < 3; ++k) x[a] += L(kSource, a, k) * q[k];
        for (int64_t a = 0; a < S; ++a)
          for (int64_t b = 0; b < S; ++b) {
            CSpctmChnChnDataqv* r = d->getSnsActCC(a, b);
            r->firstChannel = a;
            r->secondChannel = b;
            const std::complex<double> c = sums ? x[a] + x[b] : x[a] * std::conj(x[b]);
            for (int f = 0; f < 3; ++f) {
              r->spctmR[t][f] = scale[f] * c.real();
              r->spctmI[t][f] = scale[f] * c.imag();
            }
          }
        if (!sums) continue;
        CMDTrialqv* trial = data.getMDTrial(tr);
        if (trial->getTotalChannel() != S) return false;
        for (int64_t c = 0; c < S; ++c) {
          CSpctmChnlqv* sp = trial->getChannel(static_cast<int>(c))->getSpctmChnl(true, 0);
          if (t == 0) {
            sp->m_timePt = kTimes;
            sp->m_freqPt = 3;
            for (int plane = 0; plane < 3; ++plane) {
              delete[] sp->m_pSpctm[plane];
              sp->m_pSpctm[plane] = CSpctmChnl::newPlane(kTimes, 3, true);
            }
          }
          for (int f = 0; f < 3; ++f) {
            const std::complex<double> z = scale[f] * x[c];
            sp->m_pSpctm[0][t * 3 + f] = z.real();
            sp->m_pSpctm[1][t * 3 + f] = z.imag();
            sp->m_pSpctm[2][t * 3 + f] = std::abs(z);
          }
        }
        CSpctmTrialqv* spectrogram = trial->getSpctmTrial(true, 0);
        spectrogram->m_timePt = kTimes;
        spectrogram->m_freqPt = 3;
      }
      for (int64_t a = 0; a < S; ++a)
        for (int64_t b = 0; b < S; ++b) d->getSnsActCC(a, b)->computeMagnitude();
    }
    pipe.megData = &data;
    pipe.fwdData = &fwd;
    pipe.cxcOperator = 8;
    pipe.beamNormal = 40;
    pipe.beamVector = 5;
    pipe.getInvSpctm(true);  // with the counts above
    pipe.valueKind = CMEGSpctmCxCSrcPrcsqv::kDerived;
    pipe.timeSelect[0] = 0;
    pipe.timeSelect[1] = kTimes - 1;
    pipe.freqSelect[0] = 0;
    pipe.freqSelect[1] = 2;
    pipe.storeMode = storeMode;
    pipe.srcTimeSlices = slices;
    pipe.trialSelectMode = 1;
    pipe.multiTrialSum = 0;  // per-trial images only: no trial stores sums
    pipe.patternFit.ccgCmpSelect(4);
    pipe.autoConfirm = 1;
    if (sums) {
      pipe.cxcOperator = 5;
      pipe.valueKind = CMEGSpctmCxCSrcPrcsqv::kReal;
      pipe.srcScanType = 1;
      pipe.getInvSpctm(true)->m_nKeySns = 20;
      pipe.work.beam.patternFit.ccgCmpSelect(4);
    }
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

std::vector<std::vector<double>> run(int storeMode, int64_t slices, int threads, bool sums = false) {
  Scene s;
  if (!s.build(storeMode, slices, sums)) return {};
  s.engine.m_nThreads = threads;
  if (!s.engine.gridSrcScan()) return {};
  std::vector<std::vector<double>> out;
  for (int t = 0; t < kTrials; ++t) {
    const auto im = s.images(t);
    if (im.size() != 1) return {};
    out.push_back(samplesOf(im[0]));
  }
  return out;
}

}  // namespace

TEST(MEGVlmScanSpctmCxC, OneImagePerTrialPeakingOnTheSource) {
  Scene s;
  ASSERT_TRUE(s.build(0, kTimes)) << s.fx.error();
  s.pipe.sumTrial = nullptr;
  const int current = s.data.getCurrentTrialIndx();
  ASSERT_EQ(s.engine.gridSrcScan(), 1) << s.engine.m_strReport.toUtf8();
  EXPECT_EQ(s.engine.m_strReport, CString("SptcmCCDSC for 3 out of 3 have been done successfully  with PkSn:1 Gof:1"));
  EXPECT_EQ(s.data.getCurrentTrialIndx(), current);
  for (int t = 0; t < kTrials; ++t) {
    SCOPED_TRACE(t);
    const auto im = s.images(t);
    ASSERT_EQ(im.size(), 1u);
    EXPECT_EQ(im[0]->getSamName(), CString("SCCDSS"));
    const int64_t V = im[0]->getSizeWHD(), P = im[0]->getDataPts4Voxel();
    for (int64_t j = 0; j < kTimes; ++j) {
      const double* slice = im[0]->getTimeVoxelPt() + j * V * P;
      int64_t peak = 0;
      for (int64_t v = 1; v < V; ++v)
        if (slice[v * P + 2] > slice[peak * P + 2]) peak = v;
      EXPECT_EQ(peak, kSource);
      EXPECT_NEAR(slice[kSource * P + 2], 100.0, 1e-6);
      EXPECT_EQ(slice[kSource * P + 7], 1.0);
    }
  }
}

// Both picks, real time and folded: one and eight threads give the same bits.
TEST(MEGVlmScanSpctmCxC, OneAndEightThreadsGiveTheSameImages) {
  for (const bool sums : {false, true})
    for (const int mode : {0, 1}) {
      SCOPED_TRACE(testing::Message() << (sums ? "computed-field pick" : "lead-field pick") << " mode " << mode);
      const int64_t slices = mode == 0 ? kTimes : 5;
      const auto one = run(mode, slices, 1, sums), eight = run(mode, slices, 8, sums);
      ASSERT_EQ(one.size(), static_cast<size_t>(kTrials));
      EXPECT_TRUE(one == eight);
    }
}

// 12 rows folded onto 5 slices: rows 0, 5, 10 into slice 0, divided by 3, 3, 2, 2, 2, by both
// picks.
TEST(MEGVlmScanSpctmCxC, FoldedSlicesAreMeansOfTheirRows) {
  int64_t rem = 0;
  EXPECT_EQ(CMEGVlmScanSpctmCxC::checkGetAcmNum(12, 5, rem), (std::vector<int64_t>{3, 3, 2, 2, 2}));
  // No more rows than slices: no counts, the remainder as it was.
  for (const int64_t rows : {int64_t{3}, int64_t{4}}) {
    int64_t kept = 7;
    EXPECT_TRUE(CMEGVlmScanSpctmCxC::checkGetAcmNum(rows, 4, kept).empty()) << rows;
    EXPECT_EQ(kept, 7);
  }
  for (const bool sums : {false, true}) {
    SCOPED_TRACE(sums ? "computed-field pick" : "lead-field pick");
    const auto real = run(0, kTimes, 2, sums), folded = run(1, 5, 2, sums);
    ASSERT_EQ(real.size(), static_cast<size_t>(kTrials));
    ASSERT_EQ(folded.size(), static_cast<size_t>(kTrials));
    const int64_t V = 40, P = 21;
    double worst = 0;
    for (int t = 0; t < kTrials; ++t)
      for (int64_t s = 0; s < 5; ++s)
        for (int64_t i = 0; i < V * P; ++i) {
          double sum = 0;
          int64_t n = 0;
          for (int64_t j = s; j < kTimes; j += 5, ++n) sum += real[t][static_cast<size_t>(j * V * P + i)];
          const double want = sum / static_cast<double>(n);
          worst = std::max(worst, std::fabs(folded[t][static_cast<size_t>(s * V * P + i)] - want) / std::max(1.0, std::fabs(want)));
        }
    EXPECT_LT(worst, 1e-12);
  }
}

// The computed-field pick ("BcmPickBeam", source scan type 1): each trial's image holds, per
// voxel and time point, the pipeline's own beam score of that row (its fit checked against
// NumPy in the pipeline's tests), peaking on the source with a fit of 100 %.
TEST(MEGVlmScanSpctmCxC, ComputedFieldPickImagesHoldThePipelinesBeamScores) {
  Scene s;
  ASSERT_TRUE(s.build(0, kTimes, true)) << s.fx.error();
  ASSERT_EQ(s.engine.gridSrcScan(), 1) << s.engine.m_strReport.toUtf8();
  EXPECT_EQ(s.engine.m_strReport, CString("SptcmCCDSC for 3 out of 3 have been done successfully  with PkSn:1 Gof:1"));
  EXPECT_EQ(s.pipe.progressPrefix, CString("Volumetrical BcmSpctm Realtime source-imaging: "));
  CMEGSpctmCxCSrcPrcsqv& p = s.pipe;
  for (int t = 0; t < kTrials; ++t) {
    SCOPED_TRACE(t);
    const auto im = s.images(t);
    ASSERT_EQ(im.size(), 1u);
    EXPECT_EQ(im[0]->getSamName(), CString("SCCDSS"));
    const int64_t V = im[0]->getSizeWHD(), P = im[0]->getDataPts4Voxel();
    CMDTrialqv* trial = s.data.getMDTrial(t);
    ASSERT_EQ(p._07bCheckSetTrlSpctmCCData4MomBcm(trial, 0, true), 1);
    ASSERT_EQ(p._09aCheckInitBcmPickSns(), 1);
    for (int64_t v = 0; v < V; ++v) {
      ASSERT_EQ(p._07cPickSrcSnsTrlSpctmCCData4MomBcm(trial, 0, v), 1) << v;
      for (int64_t j = 0; j < kTimes; j += 4) {
        ASSERT_EQ(p._09bGetMom_AllSnsBcm(trial, 0, v, j), 1);
        int64_t count = P;
        std::vector<double> row(static_cast<size_t>(P));
        ASSERT_EQ(p._09eBcmPickSnsSpctmSI(v, j, count, row.data()), 1);
        const double* stored = im[0]->getTimeVoxelPt() + (j * V + v) * P;
        for (int64_t k = 0; k < count; ++k) ASSERT_EQ(stored[k], row[static_cast<size_t>(k)]) << v << " " << j << " " << k;
      }
    }
    for (int64_t j = 0; j < kTimes; ++j) {
      const double* slice = im[0]->getTimeVoxelPt() + j * V * P;
      int64_t peak = 0;
      for (int64_t v = 1; v < V; ++v)
        if (slice[v * P + 2] > slice[peak * P + 2]) peak = v;
      EXPECT_EQ(peak, kSource) << j;
      EXPECT_NEAR(slice[kSource * P + 2], 100.0, 1e-6) << j;
    }
  }
  // The scan selection takes the computed-field scans by the source scan type.
  Image image(p._91getSam4Default(-1, -1));
  ASSERT_NE(image, nullptr);
  p.storeMode = 1;
  p.srcTimeSlices = 5;
  Image folded(p._91getSam4Default(-1, -1));
  ASSERT_NE(folded, nullptr);
  ASSERT_EQ(s.engine.selectGridScan4TrlSam(s.data.getMDTrial(0), 0, folded.get()), 1);
  EXPECT_EQ(p.progressPrefix, CString("Volumetrical BcmSpctm Acum source-imaging: "));
}

// Image type 1 scans every trial with the spatial filter: each trial's image holds, per voxel and
// slice, the filter's values of that voxel and row (its correlation highest at the source).
TEST(MEGVlmScanSpctmCxC, SpatialFilterImagesHoldTheFiltersValues) {
  Scene s;
  ASSERT_TRUE(s.build(0, kTimes)) << s.fx.error();
  s.pipe.valueKind = CMEGSpctmCxCSrcPrcsqv::kReal;
  s.pipe.imageType = 1;
  ASSERT_EQ(s.engine.gridSrcScan(), 1) << s.engine.m_strReport.toUtf8();
  for (int t = 0; t < kTrials; ++t) {
    const std::vector<CVolumSourcImagqv*> images = s.images(t);
    ASSERT_EQ(images.size(), 1u);
    const CVolumSourcImagqv& image = *images[0];
    const int64_t P = image.getDataPts4Voxel(), V = image.getSizeWHD();
    const double* x = image.getTimeVoxelPt();
    for (int64_t j = 0; j < kTimes; j += 5) {
      int64_t peak = 0;
      for (int64_t v = 1; v < V; ++v)
        if (x[(j * V + v) * P] > x[(j * V + peak) * P]) peak = v;
      EXPECT_EQ(peak, kSource) << "trial " << t << " row " << j;
      EXPECT_NEAR(x[(j * V + kSource) * P], 1.0, 1e-9);
      EXPECT_EQ(x[(j * V + kSource) * P + 9], 0.0) << "9 values";
    }
  }
}

TEST(MEGVlmScanSpctmCxC, RefusalsAtSetUpAndStop) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    const char* report;
  };
  const char* const noBeam = "The computed-field beam of the spectral Cxc scan cannot be prepared";
  const Case cases[] = {
      {"computed-field pick without key sensors",
       [](Scene& s) {
         s.pipe.srcScanType = 1;
         s.pipe.getInvSpctm(true)->m_nKeySns = 0;
       },
       noBeam},
      {"key sensors beyond the forward sensors",
       [](Scene& s) {
         s.pipe.srcScanType = 1;
         s.pipe.getInvSpctm(true)->m_nKeySns = s.S + 1;
       },
       noBeam},
      {"type 2", [](Scene& s) { s.pipe.srcScanType = 2; }, "This algorithm is not availble"},
      {"real and imaginary", [](Scene& s) { s.pipe.valueKind = 4; },
       "Real and imaginary parts together are not available for the spectral Cxc scan."},
      {"image type 2", [](Scene& s) { s.pipe.imageType = 2; }, "Set spectral source image type error!"},
      {"time reversed", [](Scene& s) { s.pipe.timeSelect[1] = -1; }, "The selection of spectral time point is wrong!"},
      {"memory",  // the pair lists (0.44 MB) fit, the image and 8 threads' work (0.85 MB) not
       [](Scene& s) {
         s.engine.m_nThreads = 8;
         srcscan::setMemoryLimitForTests(600e3);
       },
       "Not enough memory for the spectral Cxc scan's image and work matrices"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    ASSERT_TRUE(s.build(0, kTimes)) << s.fx.error();
    c.change(s);
    EXPECT_EQ(s.engine.gridSrcScan(), 0);
    srcscan::setMemoryLimitForTests(0.0);
    EXPECT_EQ(s.engine.m_strReport.Find(c.report), 0) << s.engine.m_strReport.toUtf8();
    for (int t = 0; t < kTrials; ++t) EXPECT_TRUE(s.images(t).empty());
  }
  Scene s;
  ASSERT_TRUE(s.build(0, kTimes)) << s.fx.error();
  ASSERT_EQ(s.engine.gridSrcScanInit(), 1);
  s.engine.stop();
  EXPECT_EQ(s.engine.gridSrcScan01AllTrials(), 0);
  EXPECT_TRUE(s.engine.m_bStopped);
  EXPECT_EQ(s.engine.m_strReport.Find("SptcmCCDSC stopped"), 0);
  for (int t = 0; t < kTrials; ++t) EXPECT_TRUE(s.images(t).empty());
}

// The whole chain from the settings box: the pipeline's own grid lead fields of a 40-sensor
// helmet, noise-free cross spectra (code 8) of a complex dipole at voxel 13 made with those lead
// fields, and the scan: every time row peaks on that voxel with a fit of 100 %.
TEST(MEGVlmScanSpctmCxC, FromTheSettingsBoxTheScanPeaksOnThePlantedSource) {
  const int64_t times = 4, freqs = 2, source = 13;
  spctmcxctest::Helmet h;
  ASSERT_TRUE(h.build(times, freqs));
  h.pipe.autoConfirm = 1;
  ASSERT_EQ(h.pipe.grdSrcDewar2VoxSnsLfx(), 1);
  const CMDataForwardqv& fwd = *h.pipe.fwdData;
  ASSERT_EQ(fwd.getNumSrc(), 18);
  const int64_t S = fwd.getNumSns();
  const CFISrcSnsLf& lf = fwd.getVoxSnsLfx()[source];
  for (int64_t t = 0; t < times; ++t) {
    const std::complex<double> q[3] = {{0.6 * std::cos(0.4 * t), 0.2}, {-0.3, 0.9 * std::sin(0.3 * t + 1)}, {0.5, 0.1}};
    std::vector<std::complex<double>> x(static_cast<size_t>(S));
    for (int64_t j = 0; j < S; ++j)
      for (int k = 0; k < 3; ++k) x[static_cast<size_t>(lf.snsLf[j].chnlID)] += lf.snsLf[j].lf[k] * q[k];
    for (int64_t a = 0; a < S; ++a)
      for (int64_t b = 0; b < S; ++b) {
        CSpctmChnChnDataqv* r = h.cc->getSnsActCC(a, b);
        const std::complex<double> c = x[static_cast<size_t>(a)] * std::conj(x[static_cast<size_t>(b)]);
        for (int64_t f = 0; f < freqs; ++f) {
          r->spctmR[t][f] = (f + 1.0) * c.real();
          r->spctmI[t][f] = (f + 1.0) * c.imag();
        }
      }
  }
  // The derived values the scan compares: the data's magnitudes.
  for (int64_t a = 0; a < S; ++a)
    for (int64_t b = 0; b < S; ++b) ASSERT_EQ(h.cc->getSnsActCC(a, b)->computeMagnitude(), 2);
  h.pipe.cxcOperator = 8;
  h.pipe.beamNormal = 40;
  h.pipe.beamVector = 5;
  h.pipe.getInvSpctm(true);  // with the counts above
  h.pipe.valueKind = CMEGSpctmCxCSrcPrcsqv::kDerived;
  h.pipe.patternFit.ccgCmpSelect(4);
  h.pipe.timeSelect[0] = 0;
  h.pipe.timeSelect[1] = times - 1;
  h.pipe.freqSelect[0] = 0;
  h.pipe.freqSelect[1] = freqs - 1;
  h.pipe.storeMode = 0;
  h.pipe.srcTimeSlices = times;
  CMEGVlmScanSpctmCxCqv engine;
  engine.setSettings(&h.pipe);
  ASSERT_EQ(engine.gridSrcScan(), 1) << engine.m_strReport.toUtf8();
  CFaceVolumSourceImageqv* face = h.data.getCurrentTrialPt()->getVolumeSrcFaceqv(false);
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->getTotalSamFiles(), 1);
  const CVolumSourcImagqv* image = face->samFiles[0];
  const int64_t V = image->getSizeWHD(), P = image->getDataPts4Voxel();
  ASSERT_EQ(V, 18);
  for (int64_t t = 0; t < times; ++t) {
    const double* slice = image->getTimeVoxelPt() + t * V * P;
    int64_t peak = 0;
    for (int64_t v = 1; v < V; ++v)
      if (slice[v * P + 2] > slice[peak * P + 2]) peak = v;
    EXPECT_EQ(peak, source) << t;
    EXPECT_NEAR(slice[source * P + 2], 100.0, 1e-6) << t;
  }
}

// Without lead fields in the forward data the engine has the pipeline compute them on its
// settings box at set-up, instead of refusing the scan.
TEST(MEGVlmScanSpctmCxC, TheEngineComputesMissingLeadFieldsOnTheSettingsBox) {
  spctmcxctest::Helmet h;
  ASSERT_TRUE(h.build(4, 2));
  h.pipe.autoConfirm = 1;
  ASSERT_TRUE(h.pipe.fwdData == nullptr || h.pipe.fwdData->getVoxSnsLfx() == nullptr);
  h.pipe.cxcOperator = 8;
  h.pipe.beamNormal = 40;
  h.pipe.beamVector = 5;
  h.pipe.getInvSpctm(true);  // with the counts above
  h.pipe.valueKind = CMEGSpctmCxCSrcPrcsqv::kDerived;
  h.pipe.timeSelect[0] = 0;
  h.pipe.timeSelect[1] = 3;
  h.pipe.freqSelect[0] = 0;
  h.pipe.freqSelect[1] = 1;
  h.pipe.storeMode = 0;
  h.pipe.srcTimeSlices = 4;
  CMEGVlmScanSpctmCxCqv engine;
  engine.setSettings(&h.pipe);
  engine.gridSrcScan();
  EXPECT_EQ(engine.m_strReport.Find("The forward lead fields of the scan are missing"), -1);
  ASSERT_NE(h.pipe.fwdData, nullptr);
  EXPECT_NE(h.pipe.fwdData->getVoxSnsLfx(), nullptr);
  EXPECT_EQ(h.pipe.fwdData->getNumSrc(), 18);
}

// One image per trial and no summed images: with the multi-trial sum on every trial of the
// selection gets its own image and no trial a sum. A result trial the pipeline holds is left out
// of the scan and handed back to its dataset, without images, once more than one trial
// succeeded.
TEST(MEGVlmScanSpctmCxC, NoSummedImagesAndAHeldResultTrialGoesBack) {
  {
    Scene s;
    ASSERT_TRUE(s.build(0, kTimes)) << s.fx.error();
    s.pipe.multiTrialSum = 1;
    s.pipe.selectedTrial = 2;
    ASSERT_EQ(s.engine.gridSrcScan(), 1) << s.engine.m_strReport.toUtf8();
    EXPECT_EQ(s.engine.m_strReport, CString("SptcmCCDSC for 3 out of 3 have been done successfully  with PkSn:1 Gof:1"));
    for (int t = 0; t < kTrials; ++t) {
      ASSERT_EQ(s.images(t).size(), 1u) << t;
      EXPECT_EQ(lendtest::summedImages(s.data.getMDTrial(t)), 0) << t;
    }
  }
  Scene s;
  ASSERT_TRUE(s.build(0, kTimes)) << s.fx.error();
  ASSERT_NO_FATAL_FAILURE(lendtest::makeLendable(s.data, 2));
  s.pipe.recordedTrialsOnly = 0;
  s.pipe.multiTrialSum = 1;
  s.pipe.selectedTrial = 2;
  CMDTrialqv* held = s.data.wkVtTrialRent(2, true);
  ASSERT_NE(held, nullptr);
  s.pipe.sumTrial = held;
  ASSERT_EQ(s.engine.gridSrcScan(), 1) << s.engine.m_strReport.toUtf8();
  EXPECT_EQ(s.engine.m_strReport, CString("SptcmCCDSC for 2 out of 3 have been done successfully  with PkSn:1 Gof:1"));
  lendtest::expectHandedBack(s.data, 2, held, s.pipe.sumTrial, 0);
  EXPECT_TRUE(lendtest::imagesOf(held).empty());
  for (int t = 0; t < 2; ++t) EXPECT_EQ(s.images(t).size(), 1u) << t;
}

// The note holds the forward model's lines with the model's own values, then the forward data's
// unit and coordinate modes; without a pipeline only the refusal text.
TEST(MEGVlmScanSpctmCxC, ComputationNoteHoldsTheForwardModelLines) {
  Scene s;
  ASSERT_TRUE(s.build(0, kTimes)) << s.fx.error();
  s.pipe.forwardModel->sensorModel = 2;
  s.pipe.forwardModel->integrationOrder = 4;
  CString note;
  ASSERT_EQ(s.engine.getSrcCmpNote(note), 1);
  CString expected;
  expected.Format("Fwd ref:%d \nFwd mu4pi:%.18f \nFwd coil point:4 \nFwd sensor type:2 \n",
                  s.pipe.forwardModel->useReferenceSensors, s.pipe.forwardModel->mu4PiRatio);
  EXPECT_EQ(note.Left(expected.GetLength()), expected);
  EXPECT_GE(note.Find("Fwd Data unit mode:"), expected.GetLength());
  EXPECT_GT(note.Find("Fwd Data coord mode:"), note.Find("Fwd Data unit mode:"));
  EXPECT_EQ(note.Right(12), CString("Inv mode:1 \n")) << "the pair fits' SVD inverse, last";
  CMEGVlmScanSpctmCxCqv none;
  CString text("x");
  EXPECT_EQ(none.getSrcCmpNote(text), 0);
  EXPECT_EQ(text, CString("No information is available"));
}
