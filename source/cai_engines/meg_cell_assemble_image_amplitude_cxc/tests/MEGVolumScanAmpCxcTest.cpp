#include "source/cai_engines/meg_cell_assemble_image_amplitude_cxc/MEGVolumScanAmpCxc.h"
#include "source/cai_engines/meg_cell_assemble_image_amplitude_cxc/tests/GivenLeadFieldsEngine.h"

#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dsp/math/basic/RunMeanSdSkwKts.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/cai_engines/source_scan_basic_process/VoxelProduceStore.h"
#include "source/cai_engines/source_scan_basic_process/tests/CurrentFilterFixture.h"
#include "source/cai_engines/source_scan_basic_process/tests/LendableTrials.h"
#include "source/scan_pipelines/meg_basic_process_cxc/tests/InfoDialogStandIn.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/tests/AmpCxcFixture.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using ampcxctest::LeadFields;

namespace {

// The voxel lead fields, on a grid of 8 x 5 x 1 points (40 voxels) 10 mm apart.
void fillForward(CMDataForwardqv& fwd, const LeadFields& L) {
  CGrid3D grid;
  grid.width = 8;
  grid.height = 5;
  grid.depth = 1;
  grid.step = 10.0;
  grid.startX = -40.0;
  grid.endX = 40.0;
  grid.endY = 50.0;
  grid.endZ = 10.0;
  ASSERT_EQ(fwd.initFwdPosGrd(&grid), 1);
  ASSERT_EQ(fwd.initVoxSnsLfx(L.voxels, L.sensors, L.components), 1);
  for (int64_t v = 0; v < L.voxels; ++v)
    for (int64_t j = 0; j < L.sensors; ++j) {
      CFISnsLf& r = fwd.getVoxSnsLfx()[v].snsLf[j];
      r.chnlID = j;
      for (int64_t k = 0; k < L.components; ++k) r.lf[k] = L.at(v, j)[k];
    }
}

// A pipeline and engine on the CTF sphere lead fields with one noise-free source at `source`.
struct Scan {
  LeadFields L = ampcxctest::ctfTangential();
  CMDataForwardqv fwd;
  CMEGAmpCxcSrcPrcsqv pipe;
  GivenLeadFieldsEngine<CMEGVolumScanAmpCxcqv> engine;
  std::unique_ptr<CMDTrialqv> trial;
  std::vector<double> moments;

  Scan(int scan, int cxc, int64_t source, int64_t samples) {
    if (!L.error.empty()) return;
    fillForward(fwd, L);
    moments = ampcxctest::coupledMoments(samples, L.components, 2e-8, static_cast<int>(source));
    trial = ampcxctest::makeTrial(L, {source}, {moments}, samples);
    pipe.autoConfirm = 1;
    pipe.ampMatch.m_bPickSns = 0;  // every picked sensor scored
    pipe.fwdData = &fwd;
    pipe.mdTrial = trial.get();
    pipe.scanMode = scan;
    pipe.cxcMode = cxc;
    pipe.ampTotalSensors = 20;
    pipe.slotTotalSensors[0] = 10;
    pipe.cxcWindow = 4;
    pipe.windows[0].begin = 0;
    pipe.windows[0].end = samples - 1;
    engine.setSettings(&pipe);
  }
  std::vector<CVolumSourcImagqv*> images() const {
    std::vector<CVolumSourcImagqv*> out;
    CFaceVolumSourceImageqv* face = trial->getVolumeSrcFaceqv(false);
    if (face != nullptr)
      for (int i = 0; i < face->getTotalSamFiles(); ++i) out.push_back(face->samFiles[i]);
    return out;
  }
};

std::vector<double> samplesOf(const CVolumSourcImagqv* image) {
  const int64_t n = image->getTimeSliceTotal() * image->getSizeWHD() * image->getDataPts4Voxel();
  return std::vector<double>(image->getTimeVoxelPt(), image->getTimeVoxelPt() + n);
}

// The dataset's first `trials` trials of `T` samples, trial i with one source at voxel 6 + 3i.
void fillTrials(CMEGDataqv& data, const LeadFields& L, int trials, int64_t T) {
  for (int i = 0; i < trials; ++i) {
    auto made = ampcxctest::makeTrial(L, {int64_t{6} + 3 * i}, {ampcxctest::coupledMoments(T, 2, 1e-8, i)}, T);
    for (int64_t j = 0; j < L.sensors; ++j)
      std::copy(made->getChannel(static_cast<int>(j))->getDataWave(),
                made->getChannel(static_cast<int>(j))->getDataWave() + T,
                data.getMDTrial(i)->getChannel(static_cast<int>(j))->getDataWave());
  }
}

// A scan over all trials of `data` with an active window over samples 0 to 9 and a control
// window over 10 to 19.
void allTrialsOverTwoWindows(CMEGAmpCxcSrcPrcsqv& pipe, CMDataForwardqv& fwd, CMEGDataqv& data) {
  pipe.autoConfirm = 1;
  pipe.ampMatch.m_bPickSns = 0;  // every picked sensor scored
  pipe.fwdData = &fwd;
  pipe.megData = &data;
  pipe.trialSelectMode = 1;
  pipe.ampTotalSensors = 20;
  pipe.windows[0].end = 9;
  pipe.windows[1].active = 1;
  pipe.windows[1].begin = 10;
  pipe.windows[1].end = 19;
}

// `sum` is the mean of image `w` of the dataset's first two trials; a perfect fit has an infinite
// t-value, which the mean keeps.
// The third image of a trial: each slice of the active image less the control's mean over its
// slices, value by value, and its note says so.
void expectActiveLessControlMean(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control,
                                 const CVolumSourcImagqv* difference) {
  const std::vector<double> a = samplesOf(active), c = samplesOf(control), d = samplesOf(difference);
  const size_t perSlice = static_cast<size_t>(active->getDataPts4Voxel() * active->getSizeWHD());
  ASSERT_GT(perSlice, 0u);
  ASSERT_EQ(d.size(), a.size());
  const size_t slices = c.size() / perSlice;
  ASSERT_GT(slices, 0u);
  for (size_t i = 0; i < a.size(); i += 7) {
    double mean = 0;
    for (size_t t = 0; t < slices; ++t) mean += c[t * perSlice + i % perSlice];
    mean /= static_cast<double>(slices);
    ASSERT_DOUBLE_EQ(d[i], a[i] - mean) << i;
  }
  EXPECT_NE(difference->notes.Find(CString("Active-Control substract\n")), -1) << difference->notes.toUtf8();
}

void expectMeanOfTrials(const CVolumSourcImagqv* sum, CMEGDataqv& data, int w) {
  lendtest::expectMeanOf(samplesOf(sum),
                         {samplesOf(data.getMDTrial(0)->getVolumeSrcFaceqv(false)->samFiles[w]),
                          samplesOf(data.getMDTrial(1)->getVolumeSrcFaceqv(false)->samFiles[w])},
                         true);
}

}  // namespace

// Real time: one image of 2 x 2 + 12 values per voxel and one slice per sample, peaking on the
// source in every slice; the same bits for 1 and 8 threads.
TEST(MEGVolumScanAmpCxc, RealTimeScanPeaksOnTheSourceWithAnyThreadCount) {
  struct Case {
    const char* name;
    int scan, cxc;
  };
  const Case cases[] = {{"amplitude", 0, 0}, {"products", 1, 2}, {"covariances", 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> first;
    for (const int threads : {1, 8}) {
      Scan s(c.scan, c.cxc, 17, 30);
      ASSERT_TRUE(s.L.error.empty()) << s.L.error;
      s.engine.m_nThreads = threads;
      ASSERT_EQ(s.engine.gridSrcScan(), 1) << s.engine.m_strReport;
      const std::vector<CVolumSourcImagqv*> images = s.images();
      ASSERT_EQ(images.size(), 1u);
      const CVolumSourcImagqv* image = images[0];
      const int64_t V = s.L.voxels, P = image->getDataPts4Voxel();
      EXPECT_EQ(P, 2 * 2 + 12);
      EXPECT_EQ(image->dimX, 8) << "laid out on the forward grid";
      EXPECT_EQ(image->dimY, 5);
      EXPECT_EQ(image->getSizeWHD(), V);
      EXPECT_EQ(image->getTimeSliceTotal(), 30);
      const std::vector<double> values = samplesOf(image);
      const int64_t rows = c.cxc == 3 ? 30 - 4 + 1 : 30;
      for (int64_t j = 0; j < 30; ++j) {
        int64_t peak = 0;
        for (int64_t v = 1; v < V; ++v)
          if (values[(j * V + v) * P + 5] > values[(j * V + peak) * P + 5]) peak = v;
        if (j < rows) {
          EXPECT_EQ(peak, 17) << j;
          EXPECT_NEAR(values[(j * V + 17) * P + 5], 100.0, 1e-6) << j;
        } else {
          EXPECT_EQ(values[(j * V + 17) * P + 5], 0.0) << "rows without a full window stay 0";
        }
      }
      if (threads == 1) first = values;
      else EXPECT_EQ(values, first) << "1 and 8 threads give the same bits";
      EXPECT_EQ(s.engine.m_bProcessing.load(), 0);
    }
  }
}

// Accumulation over 100 samples in segments of 40 onto 40 slices: hit counts 3 for slices 0-19
// and 2 for 20-39; the sums are the means of the real-time values folded onto the slices, the best
// values their maxima, and the window is restored afterwards.
TEST(MEGVolumScanAmpCxc, AccumulationFoldsSegmentsOntoTheSlices) {
  Scan rt(0, 0, 9, 100);
  ASSERT_TRUE(rt.L.error.empty()) << rt.L.error;
  rt.engine.m_nThreads = 2;
  ASSERT_EQ(rt.engine.gridSrcScan(), 1) << rt.engine.m_strReport;
  const std::vector<double> real = samplesOf(rt.images()[0]);

  Scan acc(0, 0, 9, 100);
  acc.pipe.storeMode = CMEGAmpCxcSrcPrcs::kAccumulation;
  acc.pipe.accumSegment = 40;
  acc.pipe.windows[0].slices = 40;
  acc.engine.m_nThreads = 3;
  ASSERT_EQ(acc.engine.gridSrcScan(), 1) << acc.engine.m_strReport;
  ASSERT_EQ(acc.images().size(), 1u);
  const CVolumSourcImagqv* image = acc.images()[0];
  ASSERT_EQ(image->getTimeSliceTotal(), 40);
  EXPECT_EQ(image->notes, CString("Best Crl Gof Gov; Acum raw Grl Gof Gov 01 \n")) << "bests and raw means";
  EXPECT_EQ(rt.images()[0]->notes, CString("Crl Gof Gov Qx \n"));
  std::vector<double> hits(40, 2.0);
  std::fill(hits.begin(), hits.begin() + 20, 3.0);
  EXPECT_EQ(acc.engine.m_hits, hits);
  const std::vector<double> values = samplesOf(image);
  const int64_t V = acc.L.voxels, P = 16, n = 7;  // 6 measures and the moment magnitude
  for (int64_t s = 0; s < 40; ++s)
    for (int64_t v = 0; v < V; v += 7)
      for (int64_t k = 0; k < n; ++k) {
        double sum = 0.0, best = 0.0;
        for (int64_t j = s; j < 100; j += 40) {
          sum += real[(j * V + v) * P + k];
          best = std::max(best, real[(j * V + v) * P + k]);
        }
        EXPECT_NEAR(values[(s * V + v) * P + n + k], sum / hits[s], 1e-12 * (1.0 + std::fabs(sum))) << s << " " << k;
        EXPECT_EQ(values[(s * V + v) * P + k], best) << s << " " << k;
      }
  EXPECT_EQ(acc.pipe.windows[0].begin, 0);
  EXPECT_EQ(acc.pipe.windows[0].end, 99);
  EXPECT_EQ(acc.pipe.windows[0].slices, 40);
  {
    // Progress is told after every voxel, under the segment's prefix.
    Scan one(0, 0, 9, 100);
    one.pipe.storeMode = CMEGAmpCxcSrcPrcs::kAccumulation;
    one.pipe.accumSegment = 40;
    one.pipe.windows[0].slices = 40;
    one.engine.m_nThreads = 1;
    pipelinetest::CInfoDialogStandIn dialog(29794);
    ASSERT_TRUE(dialog.make());
    dialog.ShowWindow(SW_SHOW);
    CString info;
    one.pipe.setInfDialog(&dialog);
    one.pipe.infText = &info;
    ASSERT_EQ(one.engine.gridSrcScan(), 1) << one.engine.m_strReport;
    int64_t segmentTexts = 0;
    for (const std::string& t : dialog.texts) segmentTexts += t.find("Segment:") != std::string::npos ? 1 : 0;
    EXPECT_GE(segmentTexts, 3 * one.L.voxels) << "every voxel of every segment";
    one.pipe.setInfDialog(nullptr);
    dialog.DestroyWindow();
  }
  // The progress prefix keeps the text of the last segment.
  const int at = acc.pipe.progressPrefix.Find(CString("Segment:100->80:"));
  EXPECT_GE(at, 0) << acc.pipe.progressPrefix.toUtf8();
  EXPECT_EQ(at + 16, acc.pipe.progressPrefix.GetLength()) << acc.pipe.progressPrefix.toUtf8();
}

// The accumulation goes through the pipeline's voxel store: its absolute type stores the value of
// largest magnitude and sums the magnitudes, and labels the image; with the statistics on the
// record holds the best and sum of 6 values and then their statistics, which run over the
// segments: a slice reached by three rows has the kurtosis of their first value.
TEST(MEGVolumScanAmpCxc, AccumulationUsesThePipelinesVoxelStore) {
  Scan rt(0, 0, 9, 100);
  ASSERT_TRUE(rt.L.error.empty()) << rt.L.error;
  rt.engine.m_nThreads = 2;
  ASSERT_EQ(rt.engine.gridSrcScan(), 1) << rt.engine.m_strReport;
  const std::vector<double> real = samplesOf(rt.images()[0]);
  struct Case {
    const char* name;
    int32_t acumType, statistics;
    int64_t n;
    const char* label;
  } cases[] = {
      {"absolute", 1, 0, 7, "Best Crl Gof Gov; Acum absolute Grl Gof Gov 02 \n"},
      {"raw with statistics", 0, 1, 6, "Best Crl Gof Gov; Acum raw Grl Gof Gov 01 \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scan acc(0, 0, 9, 100);
    acc.pipe.storeMode = CMEGAmpCxcSrcPrcs::kAccumulation;
    acc.pipe.accumSegment = 40;
    acc.pipe.windows[0].slices = 40;
    acc.pipe.voxelStore.m_nAcumType = c.acumType;
    acc.engine.m_nThreads = 3;
    CVoxelProduceStore::m_bCmpSrcSdSkewKurt = c.statistics;
    const int ok = acc.engine.gridSrcScan();
    CVoxelProduceStore::m_bCmpSrcSdSkewKurt = 0;
    ASSERT_EQ(ok, 1) << acc.engine.m_strReport;
    ASSERT_EQ(acc.images().size(), 1u);
    const CVolumSourcImagqv* image = acc.images()[0];
    EXPECT_EQ(image->notes, CString(c.label));
    const std::vector<double> values = samplesOf(image);
    const int64_t V = acc.L.voxels, P = 16, n = c.n;
    for (int64_t s = 0; s < 40; ++s)
      for (int64_t v = 0; v < V; v += 5) {
        const double* record = values.data() + (s * V + v) * P;
        const double hits = s < 20 ? 3.0 : 2.0;
        for (int64_t k = 0; k < n; ++k) {
          double sum = 0.0, best = 0.0;
          for (int64_t j = s; j < 100; j += 40) {
            const double x = real[(j * V + v) * P + k];
            if (c.acumType == 1) {
              sum += std::fabs(x);
              if (std::fabs(x) > std::fabs(best)) best = x;
            } else {
              sum += x;
              best = std::max(best, x);
            }
          }
          EXPECT_EQ(record[k], best) << s << " " << v << " " << k;
          EXPECT_NEAR(record[n + k], sum / hits, 1e-12 * (1.0 + std::fabs(sum))) << s << " " << v << " " << k;
        }
        if (!c.statistics) continue;
        CRunMeanSdSkwKts first;
        for (int64_t j = s; j < 100; j += 40) first.Push(real[(j * V + v) * P]);
        EXPECT_EQ(record[2 * n], s < 20 ? first.Kurtosis() : 0.0) << s << " " << v;
      }
  }
}

TEST(MEGVolumScanAmpCxc, RefusalsAtSetUp) {
  struct Case {
    const char* name;
    int filter, select;
    double memory;
    const char* report;
  };
  const Case cases[] = {
      {"current filter missing", 1, 0, 0.0,
       "Initializing scan error! There is no current filter to filter the trials with; set one up first."},
      {"unknown filter mode", 2, 0, 0.0, "Initializing scan error! Unknown filter mode for the source scan."},
      {"marker trials without a class", 0, 2, 0.0,
       "Initializing scan error! The trials of a marker class need the class and the dataset."},
      {"unknown selection", 0, 3, 0.0, "Initializing scan error! Selected trial-trigger error!"},
      {"memory", 0, 0, 1000.0, "Initializing scan error! Not enough memory for the amplitude CxC source images"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scan s(1, 2, 3, 20);
    ASSERT_TRUE(s.L.error.empty()) << s.L.error;
    s.pipe.filterMode = c.filter;
    s.pipe.trialSelectMode = c.select;
    srcscan::setMemoryLimitForTests(c.memory);
    EXPECT_EQ(s.engine.gridSrcScan(), 0);
    srcscan::setMemoryLimitForTests(0.0);
    EXPECT_EQ(s.engine.m_strReport.Left(CString(c.report).GetLength()), CString(c.report));
    EXPECT_TRUE(s.images().empty());
  }
  CMEGVolumScanAmpCxcqv none;
  EXPECT_EQ(none.gridSrcScan(), 0);
  CString note;
  EXPECT_EQ(none.getSrcCmpNote(note), 0);
  EXPECT_EQ(note, CString("No information is available"));
  // With a pipeline the note is left as it is.
  Scan s(0, 0, 3, 20);
  CString kept("kept");
  EXPECT_EQ(s.engine.getSrcCmpNote(kept), 1);
  EXPECT_EQ(kept, CString("kept"));
  EXPECT_EQ(none.setupCAAI(), 1);
}

// The set-up finds the first trial of the selection mode on the pipeline's dataset: in mode 0 the
// dataset's current trial becomes the one scanned; in mode 1 a dataset whose trials are all
// virtual (recorded trials only) has none, and the set-up fails saying so.
TEST(MEGVolumScanAmpCxc, SetUpFindsTheFirstTrialToScan) {
  const LeadFields L = ampcxctest::ctfTangential();
  ASSERT_TRUE(L.error.empty()) << L.error;
  CMDataForwardqv fwd;
  fillForward(fwd, L);
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(3, static_cast<int>(L.sensors), 20), 1);
  fillTrials(data, L, 3, 20);
  ASSERT_EQ(data.setCurrentTrialIndx(2), 1);
  CMEGAmpCxcSrcPrcsqv pipe;
  pipe.autoConfirm = 1;
  pipe.ampMatch.m_bPickSns = 0;  // every picked sensor scored
  pipe.fwdData = &fwd;
  pipe.megData = &data;
  pipe.mdTrial = data.getMDTrial(0);
  pipe.ampTotalSensors = 20;
  pipe.windows[0].end = 9;
  GivenLeadFieldsEngine<CMEGVolumScanAmpCxcqv> engine;
  engine.setSettings(&pipe);
  ASSERT_EQ(engine.gridSrcScanInit(), 1) << engine.m_strReport;
  EXPECT_EQ(pipe.mdTrial, data.getMDTrial(2));
  EXPECT_EQ(pipe.trialIndex, 2);
  for (int i = 0; i < 3; ++i) {
    CTrialIdentity id = data.getMDTrial(i)->getTrialIdentity();
    id.virtualTrial = 1;
    data.getMDTrial(i)->setTrialIdentity(id);
  }
  pipe.trialSelectMode = 1;
  EXPECT_EQ(engine.gridSrcScanInit(), 0);
  EXPECT_EQ(engine.m_strReport, CString("Initializing scan error! No trial to scan."));
}

// Filter mode 1 scans a copy of the trial filtered with the current filter: the images are those
// of the trial filtered beforehand and scanned with filter mode 0 (real time and accumulation,
// amplitudes and pair covariances), and the trial keeps its samples.
TEST(MEGVolumScanAmpCxc, FilterModeOneScansAFilteredCopyOfTheTrial) {
  struct Case {
    const char* name;
    int scan, cxc, store;
  };
  const Case cases[] = {{"amplitude", 0, 0, 0}, {"covariances", 1, 3, 0}, {"accumulated amplitude", 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto build = [&](Scan& s, CMEGDataProcFaceqv& face) {
      if (c.store == 1) {
        s.pipe.storeMode = CMEGAmpCxcSrcPrcs::kAccumulation;
        s.pipe.accumSegment = 20;
        s.pipe.windows[0].slices = 20;
      }
      s.engine.m_nThreads = 4;
      scanfilter::measureEveryChannel(*s.trial);
      s.pipe.dataProcFace = &face;
      return scanfilter::makeCurrentLowPass(face, 1000, 60, 50);
    };
    Scan run(c.scan, c.cxc, 17, 60), before(c.scan, c.cxc, 17, 60);
    ASSERT_TRUE(run.L.error.empty()) << run.L.error;
    CMEGDataProcFaceqv face, faceBefore;
    ASSERT_NE(build(run, face), nullptr);
    run.pipe.filterMode = 1;
    const std::vector<double> recorded = scanfilter::samplesOf(*run.trial);
    ASSERT_EQ(run.engine.gridSrcScan(), 1) << run.engine.m_strReport;
    CMEGFilterqv* filter = build(before, faceBefore);
    ASSERT_NE(filter, nullptr);
    ASSERT_EQ(filter->filterOffsetMEGTrl(before.trial.get(), -1, nullptr, nullptr, nullptr), 1);
    EXPECT_NE(scanfilter::samplesOf(*before.trial), recorded) << "the filter changes the data";
    ASSERT_EQ(before.engine.gridSrcScan(), 1) << before.engine.m_strReport;
    ASSERT_EQ(run.images().size(), 1u);
    ASSERT_EQ(before.images().size(), 1u);
    EXPECT_EQ(samplesOf(run.images()[0]), samplesOf(before.images()[0]));
    EXPECT_EQ(scanfilter::samplesOf(*run.trial), recorded) << "the trial keeps its samples";
    ASSERT_EQ(run.images()[0]->freqBands.size(), 1u) << "the image holds the band it was filtered to";
    EXPECT_EQ(run.images()[0]->freqBands[0]->high, 50.0);
  }
}

// A stopped run attaches nothing and says "stopped".
TEST(MEGVolumScanAmpCxc, StoppedRunAttachesNothing) {
  Scan s(0, 0, 5, 20);
  ASSERT_TRUE(s.L.error.empty()) << s.L.error;
  s.engine.m_bStop.store(1);
  EXPECT_EQ(s.engine.gridSrcScan(), 0);
  EXPECT_TRUE(s.engine.m_bStopped);
  EXPECT_TRUE(s.images().empty());
  EXPECT_EQ(s.engine.m_strReport, CString("AmpCxc Source Scan stopped after 0 trials."));
}

// All trials (mode 1) or the trials of a marker class's marks (mode 2, marks on trial 2 twice):
// the bad trial is skipped, each scanned trial gets an active and a control image of window 0's
// slices, and the dataset's current trial is not moved.
TEST(MEGVolumScanAmpCxc, AllTrialsGetActiveAndControlImages) {
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    const LeadFields L = ampcxctest::ctfTangential();
    ASSERT_TRUE(L.error.empty()) << L.error;
    CMDataForwardqv fwd;
    fillForward(fwd, L);
    const int64_t T = 60;
    CMEGDataqv data;
    ASSERT_EQ(data.initMEGData(3, static_cast<int>(L.sensors), T), 1);
    for (int i = 0; i < 3; ++i) {
      const std::vector<double> m = ampcxctest::coupledMoments(T, 2, 1e-8, i);
      auto made = ampcxctest::makeTrial(L, {int64_t{4} + 10 * i}, {m}, T);
      CMDTrialqv* t = data.getMDTrial(i);
      CTrialIdentity id = t->getTrialIdentity();
      id.index = i;
      t->setTrialIdentity(id);
      for (int64_t j = 0; j < L.sensors; ++j)
        std::copy(made->getChannel(static_cast<int>(j))->getDataWave(),
                  made->getChannel(static_cast<int>(j))->getDataWave() + T,
                  t->getChannel(static_cast<int>(j))->getDataWave());
    }
    data.getMDTrial(1)->setTrialGood(false);
    const int current = data.getCurrentTrialIndx();
    CMEGAmpCxcSrcPrcsqv pipe;
    pipe.autoConfirm = 1;
    pipe.ampMatch.m_bPickSns = 0;  // every picked sensor scored
    pipe.fwdData = &fwd;
    pipe.megData = &data;
    pipe.trialSelectMode = mode;
    CMarkerData marks;
    marks.addClassifyTrial(2, 0, 5, 5, 1000.0, 0.0);
    marks.addClassifyTrial(2, 0, 5, 5, 1000.0, 0.0);
    pipe.markerData = &marks;
    pipe.ampTotalSensors = 20;
    pipe.windows[0].end = 29;
    pipe.windows[1].active = 1;
    pipe.windows[1].begin = 30;
    pipe.windows[1].end = 59;
    GivenLeadFieldsEngine<CMEGVolumScanAmpCxcqv> engine;
    engine.setSettings(&pipe);
    engine.m_nThreads = 4;
    ASSERT_EQ(engine.gridSrcScan(), 1) << engine.m_strReport;
    EXPECT_EQ(engine.m_nScannedTrials, mode == 1 ? 2 : 1);
    EXPECT_EQ(data.getCurrentTrialIndx(), current);
    for (int i = 0; i < 3; ++i) {
      CFaceVolumSourceImageqv* face = data.getMDTrial(i)->getVolumeSrcFaceqv(false);
      const int n = face == nullptr ? 0 : face->getTotalSamFiles();
      // Active, control, and the active less the control's mean over its slices.
      ASSERT_EQ(n, i == 1 || (mode == 2 && i == 0) ? 0 : 3) << i;
      if (n == 3) ASSERT_NO_FATAL_FAILURE(expectActiveLessControlMean(face->samFiles[0], face->samFiles[1], face->samFiles[2]));
      for (int k = 0; k < std::min(n, 2); ++k) {
        const CVolumSourcImagqv* image = face->samFiles[k];
        ASSERT_EQ(image->getTimeSliceTotal(), 30);
        EXPECT_EQ(image->notes, CString("Crl Gof Gov Qx \n")) << "the real-time store's label";
        // Both windows see the trial's source.
        const int64_t V = L.voxels, P = image->getDataPts4Voxel();
        int64_t peak = 0;
        for (int64_t v = 1; v < V; ++v)
          if (image->getTimeVoxelPt()[v * P + 5] > image->getTimeVoxelPt()[peak * P + 5]) peak = v;
        EXPECT_EQ(peak, 4 + 10 * i) << i << " " << k;
      }
    }
  }
}

// A control window longer than the active one fills only the image's slices; a voxel whose lead
// field is 0 has no operator: it is marked unused, counted, and its records stay 0. The closing
// text names the trial and reaches the shown information window.
TEST(MEGVolumScanAmpCxc, LongControlWindowAndVoxelsWithoutOperator) {
  Scan s(0, 0, 21, 40);
  ASSERT_TRUE(s.L.error.empty()) << s.L.error;
  CTrialIdentity id = s.trial->getTrialIdentity();
  id.name = CString("T7");
  s.trial->setTrialIdentity(id);
  pipelinetest::CInfoDialogStandIn dialog(29793);
  ASSERT_TRUE(dialog.make());
  dialog.ShowWindow(SW_SHOW);
  CString info;
  s.pipe.setInfDialog(&dialog);
  s.pipe.infText = &info;
  for (int64_t j = 0; j < s.L.sensors; ++j)
    for (int64_t k = 0; k < 2; ++k) s.fwd.getVoxSnsLfx()[3].snsLf[j].lf[k] = 0.0;
  s.pipe.windows[0].end = 9;
  s.pipe.windows[1].active = 1;
  s.pipe.windows[1].begin = 10;
  s.pipe.windows[1].end = 39;
  // One thread: the progress the first thread sends would wait for this (the window's) thread.
  s.engine.m_nThreads = 1;
  ASSERT_EQ(s.engine.gridSrcScan(), 1) << s.engine.m_strReport;
  EXPECT_EQ(s.pipe.failedVoxels, 1);
  const CString closing("Source scan for current trial T7 has done! (1 voxels without an operator, 0 voxel data failed)");
  EXPECT_EQ(s.engine.m_strReport, closing);
  EXPECT_EQ(info, closing);
  EXPECT_EQ(dialog.title(), closing);
  dialog.DestroyWindow();
  EXPECT_EQ(s.pipe.shared()->inUse[3], 0);
  std::vector<CVolumSourcImagqv*> images = s.images();
  ASSERT_EQ(images.size(), 3u);
  ASSERT_NO_FATAL_FAILURE(expectActiveLessControlMean(images[0], images[1], images[2]));
  EXPECT_EQ(images[2]->getTimeSliceTotal(), 10);
  images.pop_back();
  const int64_t V = s.L.voxels, P = 16;
  for (const CVolumSourcImagqv* image : images) {
    ASSERT_EQ(image->getTimeSliceTotal(), 10);
    const std::vector<double> x = samplesOf(image);
    for (int64_t j = 0; j < 10; ++j) {
      for (int64_t k = 0; k < P; ++k) EXPECT_EQ(x[(j * V + 3) * P + k], 0.0);
      EXPECT_NEAR(x[(j * V + 21) * P + 5], 100.0, 1e-6);
    }
  }
}

// Multi-trial results: the result trial receives the active and control images averaged over the
// scanned trials, named "All" with the note; a stopped run attaches no sums.
TEST(MEGVolumScanAmpCxc, SummedImagesAreTheMeansOfTheTrialsImages) {
  const LeadFields L = ampcxctest::ctfTangential();
  ASSERT_TRUE(L.error.empty()) << L.error;
  CMDataForwardqv fwd;
  fillForward(fwd, L);
  const int64_t T = 20;
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop);
    CMEGDataqv data;
    ASSERT_EQ(data.initMEGData(2, static_cast<int>(L.sensors), T), 1);
    fillTrials(data, L, 2, T);
    CMDTrialqv result;
    CMEGAmpCxcSrcPrcsqv pipe;
    allTrialsOverTwoWindows(pipe, fwd, data);
    pipe.multiTrialResults = 1;
    pipe.resultTrial = &result;
    GivenLeadFieldsEngine<CMEGVolumScanAmpCxcqv> engine;
    engine.setSettings(&pipe);
    engine.m_nThreads = 2;
    if (stop) {
      engine.m_bStop.store(1);
      EXPECT_EQ(engine.gridSrcScan(), 0);
      EXPECT_EQ(result.getVolumeSrcFaceqv(false) == nullptr ? 0 : result.getVolumeSrcFaceqv(false)->getTotalSamFiles(), 0);
      continue;
    }
    ASSERT_EQ(engine.gridSrcScan(), 1) << engine.m_strReport;
    CFaceVolumSourceImageqv* face = result.getVolumeSrcFaceqv(false);
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(face->getTotalSamFiles(), 3);
    for (int w = 0; w < 3; ++w) {
      const CVolumSourcImagqv* sum = face->samFiles[w];
      EXPECT_EQ(sum->getSamName(), CString("All"));
      EXPECT_NE(sum->notes.Find(CString("All 2 trl summational image")), -1);
      ASSERT_NO_FATAL_FAILURE(expectMeanOfTrials(sum, data, w));
    }
  }
}

// With multi-trial results on, the engine rents the storing trial (the dataset's last, a
// virtual trial) itself, leaves it out of the scan, attaches the means of the other trials'
// active and control images to it and hands it back; a stopped run, a run without the sums and
// a storing index outside the dataset attach no sums, and the trial is back in its dataset.
TEST(MEGVolumScanAmpCxc, TheEngineRentsTheStoringTrialForTheSums) {
  const std::vector<lendtest::RentCase> cases =
      lendtest::rentCases(2, 3, 3, 2, "Spectral source scan for 2 out of 3 have been done successfully  with AmpCxc Source Scan",
                          "AmpCxc Source Scan stopped after 0 trials.",
                          "Spectral source scan for 3 out of 3 have been done successfully  with AmpCxc Source Scan");
  const LeadFields L = ampcxctest::ctfTangential();
  ASSERT_TRUE(L.error.empty()) << L.error;
  CMDataForwardqv fwd;
  fillForward(fwd, L);
  const int64_t T = 20;
  for (const lendtest::RentCase& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGDataqv data;
    ASSERT_EQ(data.initMEGData(3, static_cast<int>(L.sensors), T), 1);
    fillTrials(data, L, 3, T);
    lendtest::makeLendable(data, 2);
    CMDTrialqv* storing = data.getMDTrial(2);
    CMEGAmpCxcSrcPrcsqv pipe;
    allTrialsOverTwoWindows(pipe, fwd, data);
    pipe.mdTrial = data.getMDTrial(0);
    lendtest::setResultTrialCase(pipe, c);
    GivenLeadFieldsEngine<CMEGVolumScanAmpCxcqv> engine;
    engine.setSettings(&pipe);
    engine.m_nThreads = 2;
    engine.m_bStop.store(c.stop);
    EXPECT_EQ(engine.gridSrcScan(), c.result) << engine.m_strReport.toUtf8();
    EXPECT_EQ(engine.m_strReport.Find(c.report.c_str()), 0) << engine.m_strReport.toUtf8();
    lendtest::expectHandedBack(data, 2, storing, pipe.resultTrial, c.sums);
    if (!c.result) {
      for (int t = 0; t < 3; ++t) EXPECT_EQ(data.getMDTrial(t)->getVolumeSrcFaceqv(false) == nullptr ? 0 : data.getMDTrial(t)->getVolumeSrcFaceqv(false)->getTotalSamFiles(), 0) << t;
      continue;
    }
    CFaceVolumSourceImageqv* face = storing->getVolumeSrcFaceqv(false);
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(face->getTotalSamFiles(), 3) << "the sums alone, or the trial's own images without them";
    if (!c.sum) continue;
    for (int w = 0; w < 3; ++w) {
      const CVolumSourcImagqv* sum = face->samFiles[w];
      EXPECT_NE(sum->notes.Find(CString("All 2 trl summational image")), -1);
      ASSERT_NO_FATAL_FAILURE(expectMeanOfTrials(sum, data, w));
    }
  }
}

// The store mode chooses the scan and the image's label; another store mode or filter mode gives
// no image, and an image that cannot be made says so.
TEST(MEGVolumScanAmpCxc, StoreModeChoosesTheScanAndTheImage) {
  Scan s(0, 0, 9, 30);
  ASSERT_TRUE(s.L.error.empty()) << s.L.error;
  s.engine.m_nThreads = 2;
  ASSERT_EQ(s.engine.gridSrcScanInit(), 1) << s.engine.m_strReport;
  std::unique_ptr<CVolumSourcImagqv> image(s.engine._filtVoxStorWndSelect());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getDataPts4Voxel(), 2 * 2 + 12);
  EXPECT_EQ(image->getTimeSliceTotal(), 30);
  EXPECT_EQ(image->notes, CString("Crl Gof Gov Qx \n"));
  ASSERT_EQ(s.engine.caiGridScan03SelectMethods(s.trial.get(), 0, image.get()), 1);
  std::unique_ptr<CVolumSourcImagqv> direct(s.engine._voxelProduceStoreSelect(30));
  ASSERT_EQ(s.engine.grdScanWav01TrlSrc_RealTime(s.trial.get(), 0, direct.get()), 1);
  EXPECT_TRUE(samplesOf(image.get()) == samplesOf(direct.get()));
  EXPECT_GT(samplesOf(image.get())[(0 * 40 + 9) * 16 + 5], 99.0);
  s.pipe.storeMode = 2;
  std::unique_ptr<CVolumSourcImagqv> none(s.engine._voxelProduceStoreSelect(30));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->notes, CString("None")) << "no label for another store mode";
  EXPECT_EQ(s.engine.caiGridScan03SelectMethods(s.trial.get(), 0, none.get()), 0);
  s.pipe.storeMode = CMEGAmpCxcSrcPrcs::kAccumulation;
  s.pipe.windows[0].slices = 10;
  std::unique_ptr<CVolumSourcImagqv> accumulated(s.engine._filtVoxStorWndSelect());
  ASSERT_NE(accumulated, nullptr);
  EXPECT_EQ(accumulated->notes, CString("Best Crl Gof Gov; Acum raw Grl Gof Gov 01 \n"));
  EXPECT_EQ(accumulated->getTimeSliceTotal(), 10);
  s.pipe.storeMode = CMEGAmpCxcSrcPrcs::kRealTime;
  s.pipe.filterMode = 2;
  EXPECT_EQ(s.engine._filtVoxStorWndSelect(), nullptr);
  s.pipe.filterMode = 0;
  EXPECT_EQ(s.engine._voxelProduceStoreSelect(0), nullptr);
  EXPECT_EQ(s.pipe.lastMessage, CString("creating SAM storage failed, is there enough memory \n"));
}
