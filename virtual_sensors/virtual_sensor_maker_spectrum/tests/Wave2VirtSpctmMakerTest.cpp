// The wave-to-virtual-spectrum maker on a small fixture of scripts/make_wave2virt_spectrum_goldens.py
// (12 sensors, 2 virtual sensors, lead fields given directly): the stored measures against the
// NumPy restatement on MNE's spectra, the stores, segments, the trial walk, stop and failures.
#include "virtual_sensors/virtual_sensor_maker_spectrum/MEGCellAsmWave2VirtSpctmMaker.h"

#include "analysis/data_process/FilteredTrialCopy.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/ForwardChnl.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/tests/ForwardFixtures.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"
#include "source/solver_core/fixture/InverseFixture.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/DlgWave2VirtSpctm.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/tests/TimeFreqSetup.h"

#include "afxui/Ui.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr double kRate = 600.0;
constexpr int64_t kBegin = 10, kEnd = 109;

const inversefixture::Fixture& fixture() {
  static const inversefixture::Fixture f("../../../../virtual_sensors/virtual_sensor_maker_spectrum/tests/data/w2s");
  return f;
}

// A dataset of `trials` copies of the fixture's recording, its virtual sensor list for spectra,
// forward data with the fixture's lead fields (repeated to `voxels` virtual sensors) and a maker
// whose pipeline works on them: measure set 1 (signed), 8 inverse sensors, a beam of 6.
struct Rig {
  int64_t V = 0, S = 0, N = 0;
  CMEGDataqv data;
  CMDataForwardqv fwd;
  CMEGCellAsmWave2VirtSpctm08Dataset maker;
  CMEGSpctmMagCxCSrcPrcsqv* p = nullptr;
  std::vector<double> freqs;

  explicit Rig(int trials = 1, int64_t voxels = 2) {
    const inversefixture::Fixture& f = fixture();
    EXPECT_TRUE(f.ok()) << f.error();
    if (!f.ok()) return;
    const int64_t FV = f.shape("leadfields")[0];
    S = f.shape("leadfields")[1];
    N = f.shape("data")[1];
    V = voxels;
    const double* lf = f.values("leadfields");
    CGrid3D grid;
    grid.width = V;
    grid.height = grid.depth = 1;
    grid.step = 10.0;
    grid.endX = grid.step * V;
    grid.endY = grid.endZ = grid.step;
    EXPECT_EQ(fwd.initFwdPosGrd(&grid), 1);
    fwd.fwChnl = new CForwardChnlqv;
    fwd.fwChnl->records = new CForwardC0SnsCoilsqv[static_cast<size_t>(S)];
    fwd.fwChnl->numChnl = fwd.fwChnl->numMea = S;
    fwd.numSns = S;
    EXPECT_EQ(fwd.initVoxSnsLfx(V, S, 3), 1);
    for (int64_t v = 0; v < V; ++v)
      for (int64_t j = 0; j < S; ++j) {
        CFISnsLf& r = fwd.getVoxSnsLfx()[v].snsLf[j];
        r.chnlID = j;
        r.snsID = j;
        for (int64_t k = 0; k < 3; ++k) r.lf[k] = lf[((v % FV) * S + j) * 3 + k];
      }
    EXPECT_EQ(data.initMEGData(trials, static_cast<int>(S), N), 1);
    for (int t = 0; t < trials; ++t) setTrialData(t, f.values("data"));
    CVirtSnsPOXlistqv* list = data.getVirtSnsPOXlist4Spctm(1);
    for (int64_t v = 0; v < V; ++v) {
      auto* param = new CVirtSnsParamqv;
      param->name.Format("VS%d", static_cast<int>(v));
      list->Add(param);
    }
    const double* fr = f.values("freqs");
    freqs.assign(fr, fr + f.shape("freqs")[0]);
    p = maker.getMEGSpctmMagCxCSrcPrcsqv(1);
    p->fwdData = &fwd;  // not the pipeline's
    p->megData = &data;
    p->autoConfirm = 1;
    p->useTriggerShift = 0;
    p->ampSensors = 8;
    p->windows[0].active = 1;
    p->windows[0].begin = kBegin;
    p->windows[0].end = kEnd;
    // The fixture's frequencies are 40, 60 and 90 Hz: power steps of 1.5.
    EXPECT_EQ(tfsetup::setupMorlet(*p, kRate, {freqs.front(), freqs.back(), static_cast<int64_t>(freqs.size()), 3.0, true, true}), 1);
    maker.ampMatch.m_nMeasureSet = 1;
    maker.ampMatch.ccgCmpSelect(1);
    maker.ampMatch.m_bRemoveNegative = 0;
    maker.ampMatch.m_nKeySns = 6;
  }
  ~Rig() { maker.getMEGSpctmMagCxCSrcPrcsqv(0)->fwdData = nullptr; }

  void setTrialData(int t, const double* x) {
    CMDTrialqv* trial = data.getMDTrial(t);
    for (int64_t j = 0; j < S; ++j) {
      double* samples = new double[static_cast<size_t>(N)];
      std::memcpy(samples, x + j * N, sizeof(double) * static_cast<size_t>(N));
      trial->getChannel(static_cast<int>(j))->setSizeData(N, samples);
    }
  }
  CFaceVirtChnlSpctmqv* set(int t) { return data.getMDTrial(t)->getFaceVirtChnlSpctmqv(0); }
  int64_t count(int t) {
    CFaceVirtChnlSpctmqv* s = set(t);
    return s == nullptr ? 0 : s->getTotalVirtChnlSpctm();
  }
  CVirtChnlSpctmqv* spectrum(int t, int64_t i) {
    return set(t)->getVirtChnlSpctm(i);
  }
};

double tableAt(const CVirtChnlSpctmqv* s, int kind, int64_t t, int64_t f) {
  INT64 rows = 0, cols = 0;
  SpctmTable table = s->getSpctmDataPtr(kind, &rows, &cols);
  return table == nullptr || t < 0 || t >= rows || f < 0 || f >= cols ? NAN : table[t][f];
}

}  // namespace

// The stored measure of every virtual sensor, row and frequency, in both planes, for two
// measure columns, against the NumPy restatement of the beam match on the sensors' spectral
// coefficients at [t][f]; the labels follow the list and the window, the trial's samples stay.
TEST(Wave2VirtSpctmMaker, SpectralMagMatchesTheRestatement) {
  const inversefixture::Fixture& f = fixture();
  ASSERT_TRUE(f.ok()) << f.error();
  // The t-value of column 1 is ill-conditioned where r is near 1 (see the script): relative.
  struct Column {
    int column;
    const char* key;
    double abs, rel;
  };
  for (const Column& c : {Column{0, "mag_col0", 1e-10, 0}, Column{4, "mag_col4", 1e-10, 0},
                          Column{1, "mag_col1", 0, 1e-6}}) {
    const int column = c.column;
    const char* key = c.key;
    SCOPED_TRACE(key);
    Rig rig;
    rig.maker.measureColumn = column;
    const std::vector<double> before(rig.data.getMDTrial(0)->getChannel(3)->getDataWave(),
                                     rig.data.getMDTrial(0)->getChannel(3)->getDataWave() + rig.N);
    ASSERT_EQ(rig.maker.wave2virtSpctmInitPicks(), 1) << rig.maker.lastError;
    ASSERT_EQ(rig.maker.gridSrcScan01AllTrials(), 1) << rig.maker.lastError;
    ASSERT_EQ(rig.count(0), rig.V);
    const std::vector<int64_t> shape = f.shape(key);  // V x T x F x 2
    const double* want = f.values(key);
    const int64_t T = shape[1], F = shape[2];  // T: the window's samples
    for (int64_t v = 0; v < rig.V; ++v) {
      const CVirtChnlSpctmqv* s = rig.spectrum(0, v);
      ASSERT_EQ(s->getNumFreqBands(), F);
      CString name;
      name.Format("VS%d", static_cast<int>(v));
      EXPECT_EQ(s->rawName, name);
      EXPECT_EQ(s->displayName, name);
      EXPECT_EQ(s->firstSample, kBegin);
      EXPECT_EQ(s->lastSample, kEnd);
      // The rows whose whole kernel lies in the window: row t is sample kBegin + kernelBorder + t.
      ASSERT_GT(rig.p->getSpctmKBorder(), 0);
      EXPECT_EQ(s->kernelBorder, rig.p->getSpctmKBorder() - 1);
      ASSERT_EQ(s->lastSample - s->firstSample + 1, T);
      ASSERT_EQ(s->getNumTimePts(), T - 2 * s->kernelBorder);
      EXPECT_EQ(s->firstFrequency, rig.freqs.front());
      EXPECT_EQ(s->lastFrequency, rig.freqs.back());
      double worst = 0, peak = 0;
      for (int64_t t = 0; t < s->getNumTimePts(); ++t)
        for (int64_t b = 0; b < F; ++b)
          for (int part = 0; part < 2; ++part) {
            const double w = want[((v * T + s->kernelBorder + t) * F + b) * 2 + part];
            peak = std::max(peak, std::abs(w));
            worst = std::max(worst, std::abs(tableAt(s, part, t, b) - w) / (c.abs + c.rel * std::abs(w)));
          }
      EXPECT_GT(peak, 0.01);
      EXPECT_LE(worst, 1.0) << "voxel " << v;
    }
    const double* after = rig.data.getMDTrial(0)->getChannel(3)->getDataWave();
    EXPECT_EQ(std::memcmp(before.data(), after, sizeof(double) * before.size()), 0);
    EXPECT_EQ(rig.data.getProcessing(), 0);
  }
}

// Settings the match cannot run with are refused before any trial is touched: a beam larger
// than the sensors or below 1, a measure column outside the six measures.
TEST(Wave2VirtSpctmMaker, InitRefusesSettingsTheMatchCannotUse) {
  struct Case {
    const char* what;
    int64_t beam;
    int column;
    const char* error;
  };
  const Case cases[] = {
      {"beam above sensors", 13, 1, "The beam of 13 sensors exceeds the 12 forward sensors!"},
      {"empty beam", 0, 1, "The beam of 0 sensors exceeds the 12 forward sensors!"},
      {"column 6", 6, 6, "The measure column 6 lies outside the 6 measures of the match!"},
      {"negative column", 6, -1, "The measure column -1 lies outside the 6 measures of the match!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.maker.ampMatch.m_nKeySns = c.beam;
    rig.maker.measureColumn = c.column;
    EXPECT_EQ(rig.maker.wave2virtSpctmInitPicks(), 0);
    EXPECT_EQ(rig.maker.lastError, CString(c.error));
    EXPECT_EQ(rig.count(0), 0);
  }
}

// Ten virtual sensors pass the init, and every trial step then fails without a message: the
// current-trial mode reaches the error text, the all-trials mode says that 0 trials were done
// (and fails). No spectrum is made.
TEST(Wave2VirtSpctmMaker, TenVirtualSensorsFailEveryTrialStep) {
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode == 0 ? "current trial" : "all trials");
    Rig rig(2, 10);
    testsupport::MessageBoxRecorder boxes;
    rig.p->trialSelectMode = mode;
    ASSERT_EQ(rig.maker.wave2virtSpctmInitPicks(), 1) << rig.maker.lastError;
    EXPECT_EQ(rig.maker.gridSrcScan01AllTrials(), 0);
    EXPECT_EQ(rig.maker.lastError, CString("At most 9 virtual sensors are computed in one run!"));
    if (mode == 0) {
      EXPECT_EQ(rig.maker.lastInfo, CString("Spectral source scan error!"));
    } else {
      CString want;
      want.Format("Spectral source scan for 0 out of 2 have been done successfully  with %s", rig.p->scanName);
      EXPECT_EQ(rig.maker.lastInfo, want);
    }
    EXPECT_EQ(rig.maker.trialsDone, 0);
    EXPECT_EQ(rig.count(0), 0);
    EXPECT_EQ(rig.count(1), 0);
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(rig.data.getProcessing(), 0);
  }
}

// Every trial of the all-trials mode gets its spectra and the current trial stays; a trial
// that cannot be transformed makes the run fail while the others are still computed and counted.
TEST(Wave2VirtSpctmMaker, AllTrialsWalkCountsAndPropagatesFailures) {
  for (const bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "trial 1 too short" : "all good");
    Rig rig(3);
    rig.p->trialSelectMode = 1;
    ASSERT_EQ(rig.data.setCurrentTrialIndx(2), 1);
    if (broken) {
      CMDTrialqv* t1 = rig.data.getMDTrial(1);
      for (int j = 0; j < t1->getTotalChannel(); ++j) t1->getChannel(j)->setSizeData(50, new double[50]());
    }
    ASSERT_EQ(rig.maker.wave2virtSpctmInitPicks(), 1) << rig.maker.lastError;
    EXPECT_EQ(rig.maker.gridSrcScan01AllTrials(), broken ? 0 : 1);
    EXPECT_EQ(rig.maker.trialsTotal, 3);
    EXPECT_EQ(rig.maker.trialsDone, broken ? 2 : 3);
    EXPECT_EQ(rig.count(0), rig.V);
    EXPECT_EQ(rig.count(1), broken ? 0 : rig.V);
    EXPECT_EQ(rig.count(2), rig.V);
    EXPECT_EQ(rig.data.getCurrentTrialIndx(), 2);
    EXPECT_EQ(rig.data.getProcessing(), 0);
    // Trials with the same samples get the same spectra.
    EXPECT_EQ(tableAt(rig.spectrum(0, 1), 0, 14, 1), tableAt(rig.spectrum(2, 1), 0, 14, 1));
  }
}

// The marker mode computes the trials of the marker's points; a point of a trial the dataset
// does not have is skipped and the run succeeds with the text it gives. Mode 0 failing and an unknown mode reach
// the error text; a dataset already being processed is refused and its flag left as it was.
TEST(Wave2VirtSpctmMaker, MarkerModeCurrentModeAndRefusals) {
  {
    Rig rig(3);
    CMarkerData marker;
    ASSERT_GE(marker.addClassifyTrial(2, 0, 20, 30, kRate, 0.0), 0);
    ASSERT_GE(marker.addClassifyTrial(7, 0, 20, 30, kRate, 0.0), 0);  // no trial 7
    rig.p->trialSelectMode = 2;
    rig.p->markerData = &marker;
    ASSERT_EQ(rig.maker.wave2virtSpctmInitPicks(), 1) << rig.maker.lastError;
    EXPECT_EQ(rig.maker.gridSrcScan01AllTrials(), 1);
    EXPECT_EQ(rig.maker.trialsTotal, 2);
    EXPECT_EQ(rig.maker.trialsDone, 1);
    EXPECT_TRUE(rig.maker.lastInfo.Find(CString("(1 trials) have been done sucessfully")) >= 0)
        << rig.maker.lastInfo.toUtf8();
    EXPECT_EQ(rig.count(0), 0);
    EXPECT_EQ(rig.count(2), rig.V);
    rig.p->markerData = nullptr;
  }
  {
    Rig rig(1);
    rig.p->trialSelectMode = 1;  // one trial: computed as the current one
    ASSERT_EQ(rig.maker.wave2virtSpctmInitPicks(), 1);
    EXPECT_EQ(rig.maker.gridSrcScan01AllTrials(), 1);
    EXPECT_EQ(rig.p->trialSelectMode, 0);
    EXPECT_EQ(rig.maker.trialsTotal, 1);
    rig.p->windows[0].active = 0;
    EXPECT_EQ(rig.maker.gridSrcScan01AllTrials(), 0);
    EXPECT_EQ(rig.maker.lastInfo, CString("Spectral source scan error!"));
    EXPECT_EQ(rig.count(0), rig.V);
  }
  {
    Rig rig(2);
    ASSERT_EQ(rig.maker.wave2virtSpctmInitPicks(), 1);
    rig.p->trialSelectMode = 5;
    EXPECT_EQ(rig.maker.gridSrcScan01AllTrials(), 0);
    EXPECT_EQ(rig.maker.lastInfo, CString("Spectral source scan error!"));
    rig.p->trialSelectMode = 0;
    rig.data.setProcessing(1);
    EXPECT_EQ(rig.maker.gridSrcScan01AllTrials(), 0);
    EXPECT_EQ(rig.maker.lastError, CString("Data Processing in progress...?!"));
    EXPECT_EQ(rig.data.getProcessing(), 1);
    EXPECT_EQ(rig.count(0), 0);
  }
}

// A set stop flag ends the whole walk after the virtual sensor being computed: the later
// sensors and trials are not computed and the run does not report success. A trial that the
// stop cut short (a sensor or a segment left) gets none of its spectra; a trial computed whole
// before the stop keeps them.
TEST(Wave2VirtSpctmMaker, StopFlagEndsTheWalk) {
  struct Case {
    const char* name;
    int64_t voxels;
    bool segments;
    int64_t firstTrialCount;
    const char* info;
  };
  const Case cases[] = {
      {"stopped after the first of two sensors", 2, false, 0, "Spectral source scan stopped after 0 of 3 trials!"},
      {"the only sensor made: trial whole", 1, false, 1, "Spectral source scan stopped after 1 of 3 trials!"},
      {"stopped after the first segment", 1, true, 0, "Spectral source scan stopped after 0 of 3 trials!"},
      {"stopped within the first segment", 2, true, 0, "Spectral source scan stopped after 0 of 3 trials!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(3, c.voxels);
    rig.p->trialSelectMode = 1;
    if (c.segments) {
      rig.p->storeMode = 1;
      rig.p->accumulationPoints = 2 * rig.p->getSpctmKBorder() + 8;
    }
    std::atomic<int> stop{1};
    rig.maker.setStopFlag(&stop);
    ASSERT_EQ(rig.maker.wave2virtSpctmInitPicks(), 1) << rig.maker.lastError;
    EXPECT_EQ(rig.maker.gridSrcScan01AllTrials(), 0);
    EXPECT_EQ(rig.count(0), c.firstTrialCount);
    EXPECT_EQ(rig.count(1), 0);
    EXPECT_EQ(rig.count(2), 0);
    EXPECT_EQ(rig.maker.lastInfo, CString(c.info));
    EXPECT_EQ(rig.data.getProcessing(), 0);
    stop = 0;
    EXPECT_EQ(rig.maker.gridSrcScan01AllTrials(), 1);
    EXPECT_EQ(rig.count(2), rig.count(1));
    EXPECT_EQ(rig.count(0), c.firstTrialCount + rig.count(1));
    EXPECT_GE(rig.count(1), rig.V);
  }
  // The current trial alone, stopped after its first sensor: said as a stop, nothing attached.
  Rig one(1);
  std::atomic<int> stop{1};
  one.maker.setStopFlag(&stop);
  ASSERT_EQ(one.maker.wave2virtSpctmInitPicks(), 1);
  EXPECT_EQ(one.maker.gridSrcScan01AllTrials(), 0);
  EXPECT_EQ(one.count(0), 0);
  EXPECT_EQ(one.maker.lastInfo, CString("Spectral source scan stopped after 0 of 1 trials!"));
}

// A trial whose second virtual sensor fails keeps the spectra it had: the first sensor's new
// spectrum is not attached alone.
TEST(Wave2VirtSpctmMaker, AFailedTrialKeepsItsSpectraAsTheyWere) {
  Rig rig;
  rig.p->scanMode = CMEGCellAsmWave2VirtSpctm::kStoreCxc;
  rig.p->slotNormalSensors[0] = 4;
  rig.p->slotVectorSensors[0] = 0;
  rig.p->slotSensors[0] = rig.p->slotSensors[1] = 4;
  rig.p->slotNormalSensors[1] = 4;
  rig.maker.measureColumn = 0;
  ASSERT_EQ(rig.maker.wave2virtSpctmInitPicks(), 1) << rig.maker.lastError;
  ASSERT_EQ(rig.maker.gridSrcScan01AllTrials(), 1) << rig.maker.lastError;
  ASSERT_EQ(rig.count(0), rig.V);
  const CVirtChnlSpctmqv* first = rig.spectrum(0, 0);
  // Only the first sensor's pairs are left: the second sensor's store fails.
  ASSERT_GT(rig.p->slotP[0], 0);
  rig.p->slotPairs[0].resize(static_cast<size_t>(rig.p->slotP[0]));
  EXPECT_EQ(rig.maker.gridSrcScan01AllTrials(), 0);
  EXPECT_FALSE(rig.maker.lastError.IsEmpty());
  EXPECT_EQ(rig.count(0), rig.V);
  EXPECT_EQ(rig.spectrum(0, 0), first);
  EXPECT_EQ(rig.data.getProcessing(), 0);
}

// From a worker, the walk attaches each trial's spectra through the info dialog: the trials'
// sets change only while the user-interface thread handles its messages, and always by all of
// a trial's spectra at once.
TEST(Wave2VirtSpctmMaker, AWorkerAttachesThroughTheInfoDialog) {
  Rig rig(3);
  rig.p->trialSelectMode = 1;
  ASSERT_EQ(rig.maker.wave2virtSpctmInitPicks(), 1) << rig.maker.lastError;
  CDlgWave2VirtSpctm dlg;
  ASSERT_TRUE(dlg.Create(CDlgWave2VirtSpctm::IDD, nullptr));
  CString workerInfo;
  rig.p->infDialog = &dlg;
  rig.p->infText = &workerInfo;
  auto counts = [&] { return std::vector<int64_t>{rig.count(0), rig.count(1), rig.count(2)}; };
  std::atomic<bool> done{false};
  int result = -1;
  std::thread worker([&] {
    result = rig.maker.gridSrcScan01AllTrials();
    done = true;
  });
  while (!done) {
    const std::vector<int64_t> before = counts();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    EXPECT_EQ(counts(), before) << "a set changed off the user-interface thread";
    for (const int64_t c : before) EXPECT_TRUE(c == 0 || c == rig.V) << c;
    afxui::processEvents();
  }
  worker.join();
  testsupport::pumpUntil([] { return false; }, 20);
  EXPECT_EQ(result, 1) << rig.maker.lastError;
  EXPECT_EQ(counts(), (std::vector<int64_t>{rig.V, rig.V, rig.V}));
  EXPECT_EQ(rig.data.getProcessing(), 0);
  rig.p->infDialog = nullptr;
  rig.p->infText = nullptr;
}

// Segments of L samples overlap by two kernel borders; a segment that would run past the
// window is not computed; each segment's spectra are those of a real-time run over it; the
// window is the whole one again for the next trial.
TEST(Wave2VirtSpctmMaker, AccumulationSegments) {
  Rig probe;
  const int64_t b = probe.p->getSpctmKBorder();
  ASSERT_GT(b, 0);
  const int64_t L = 2 * b + 8;  // the second segment starts 8 samples after the first
  Rig rig;
  rig.p->storeMode = 1;
  rig.p->accumulationPoints = L;
  ASSERT_EQ(rig.maker.wave2virtSpctmInitPicks(), 1) << rig.maker.lastError;
  ASSERT_EQ(rig.maker.gridSrcScan01AllTrials(), 1) << rig.maker.lastError;
  std::vector<int64_t> firsts;
  for (int64_t e = 0; e < kEnd - kBegin + 1; e += L) {
    const int64_t first = std::max(kBegin, kBegin + e - 2 * b);
    if (first + L - 1 > kEnd) break;
    firsts.push_back(first);
  }
  ASSERT_GE(firsts.size(), 2u);
  ASSERT_EQ(rig.count(0), static_cast<int64_t>(firsts.size()) * rig.V);
  EXPECT_EQ(rig.p->windows[0].begin, kBegin);
  EXPECT_EQ(rig.p->windows[0].end, kEnd);
  for (size_t k = 0; k < firsts.size(); ++k) {
    SCOPED_TRACE(k);
    Rig rt;
    rt.p->windows[0].begin = firsts[k];
    rt.p->windows[0].end = firsts[k] + L - 1;
    ASSERT_EQ(rt.maker.wave2virtSpctmInitPicks(), 1);
    ASSERT_EQ(rt.maker.gridSrcScan01AllTrials(), 1);
    for (int64_t v = 0; v < rig.V; ++v) {
      const CVirtChnlSpctmqv* seg = rig.spectrum(0, static_cast<int64_t>(k) * rig.V + v);
      const CVirtChnlSpctmqv* ref = rt.spectrum(0, v);
      EXPECT_EQ(seg->firstSample, firsts[k]);
      EXPECT_EQ(seg->lastSample, firsts[k] + L - 1);
      ASSERT_EQ(seg->getNumTimePts(), L - 2 * (b - 1)) << "the rows whose wavelets lie in the segment";
      EXPECT_EQ(seg->kernelBorder, b - 1);
      for (int64_t t = 0; t < seg->getNumTimePts(); t += 3)
        for (int64_t f = 0; f < seg->getNumFreqBands(); ++f)
          for (int part = 0; part < 2; ++part) EXPECT_EQ(tableAt(seg, part, t, f), tableAt(ref, part, t, f));
    }
  }
  // A segment length below the transform's minimum is refused.
  Rig small;
  small.p->storeMode = 1;
  small.p->accumulationPoints = 6;
  EXPECT_EQ(small.maker.wave2virtSpctmInitPicks(), 0);
  EXPECT_EQ(small.maker.lastError, CString("The accumulation segment must hold at least 7 samples!"));
}

// The cross-channel stores leave the imaginary plane zero; the mixed store is the sum of the
// amplitude planes, the cross-channel store on the same difference pairs and that of its second
// pairs: sums for "AmpSubAdd", products for "AmpSubtim".
TEST(Wave2VirtSpctmMaker, CrossChannelAndMixedStores) {
  auto run = [](int scanMode, int cxcSubMode, std::unique_ptr<Rig>& rig) {
    rig = std::make_unique<Rig>();
    rig->p->scanMode = scanMode;
    rig->p->cxcSubMode = cxcSubMode;
    rig->p->slotNormalSensors[0] = 4;
    rig->p->slotVectorSensors[0] = 0;
    rig->p->slotSensors[0] = rig->p->slotSensors[1] = 4;
    rig->p->slotNormalSensors[1] = 4;
    rig->maker.measureColumn = 0;
    ASSERT_EQ(rig->maker.wave2virtSpctmInitPicks(), 1) << rig->maker.lastError;
    ASSERT_EQ(rig->maker.gridSrcScan01AllTrials(), 1) << rig->maker.lastError;
    ASSERT_EQ(rig->count(0), rig->V);
  };
  std::unique_ptr<Rig> mag, cxc, subAdd, subTim, sum, product;
  run(0, 0, mag);
  run(1, 0, cxc);  // differences of the operate-first pairs, as the mixed store's slot 0
  run(2, 0, subAdd);
  run(2, 1, subTim);
  run(1, 1, sum);      // the pick-first sums, as slot 1 of "AmpSubAdd"
  run(1, 2, product);  // the pick-first products, as slot 1 of "AmpSubtim"
  ASSERT_TRUE(mag && cxc && subAdd && subTim && sum && product);
  for (int64_t v = 0; v < mag->V; ++v) {
    const CVirtChnlSpctmqv* a = mag->spectrum(0, v);
    const CVirtChnlSpctmqv* c = cxc->spectrum(0, v);
    const CVirtChnlSpctmqv* ma = subAdd->spectrum(0, v);
    const CVirtChnlSpctmqv* mt = subTim->spectrum(0, v);
    const CVirtChnlSpctmqv* s = sum->spectrum(0, v);
    const CVirtChnlSpctmqv* x = product->spectrum(0, v);
    double cxcPeak = 0, sumPeak = 0, typePeak = 0;
    for (int64_t t = 0; t < a->getNumTimePts(); ++t)
      for (int64_t f = 0; f < a->getNumFreqBands(); ++f) {
        for (const CVirtChnlSpctmqv* z : {c, ma, mt, s}) EXPECT_EQ(tableAt(z, 1, t, f), 0.0);
        const double base = tableAt(a, 0, t, f) + tableAt(a, 1, t, f) + tableAt(c, 0, t, f);
        const double wantAdd = base + tableAt(s, 0, t, f), wantTim = base + tableAt(x, 0, t, f);
        EXPECT_NEAR(tableAt(ma, 0, t, f), wantAdd, 1e-12 * (1 + std::abs(wantAdd)));
        EXPECT_NEAR(tableAt(mt, 0, t, f), wantTim, 1e-12 * (1 + std::abs(wantTim)));
        cxcPeak = std::max(cxcPeak, std::abs(tableAt(c, 0, t, f)));
        sumPeak = std::max(sumPeak, std::abs(tableAt(s, 0, t, f) - tableAt(c, 0, t, f)));
        typePeak = std::max(typePeak, std::abs(tableAt(ma, 0, t, f) - tableAt(mt, 0, t, f)));
      }
    EXPECT_GT(cxcPeak, 0.1);
    EXPECT_GT(sumPeak, 0.01);  // sums and differences are other pairs
    EXPECT_GT(typePeak, 0.01);  // the two image types of the mixed store differ
  }
  // Products and windowed covariances: the real plane only; rows without a whole window of
  // covWindow rows stay zero.
  for (const int sub : {2, 3}) {
    SCOPED_TRACE(sub);
    std::unique_ptr<Rig> r;
    run(1, sub, r);
    ASSERT_TRUE(r);
    const CVirtChnlSpctmqv* z = r->spectrum(0, 0);
    const int64_t T = z->getNumTimePts(), W = r->p->covWindow;
    double peak = 0;
    for (int64_t t = 0; t < T; ++t)
      for (int64_t f = 0; f < z->getNumFreqBands(); ++f) {
        EXPECT_EQ(tableAt(z, 1, t, f), 0.0);
        EXPECT_TRUE(std::isfinite(tableAt(z, 0, t, f)));
        if (sub == 3 && t + W > T) EXPECT_EQ(tableAt(z, 0, t, f), 0.0) << t;
        peak = std::max(peak, std::abs(tableAt(z, 0, t, f)));
      }
    EXPECT_GT(peak, 0.1);
  }
}

// Component kinds other than real-and-imaginary: 0 to 2 store nothing and succeed, others fail;
// an unknown store kind fails. Voxels without lead fields are left out and the others computed.
TEST(Wave2VirtSpctmMaker, StoreKindsComponentKindsAndVoxelsLeftOut) {
  Rig rig;
  ASSERT_EQ(rig.maker.wave2virtSpctmInitPicks(), 1);
  rig.p->computeAllFwdSnsSpctm(rig.data.getMDTrial(0), 0);
  std::vector<double> re(3, 0.0), im(3, 0.0);
  struct Case {
    int scanMode, dataType;
    int64_t result;
  };
  for (const Case c : {Case{0, 0, 1}, Case{0, 2, 1}, Case{0, 3, 0}, Case{1, 1, CMEGCellAsmWave2VirtSpctm::kMeasureRoom},
                       Case{2, 2, CMEGCellAsmWave2VirtSpctm::kMeasureRoom}, Case{3, 4, 0}}) {
    SCOPED_TRACE(testing::Message() << c.scanMode << " " << c.dataType);
    rig.p->scanMode = c.scanMode;
    rig.p->dataType = c.dataType;
    int64_t count = CMEGCellAsmWave2VirtSpctm::kMeasureRoom;
    EXPECT_EQ(rig.maker._08cBmeaCmp2virtSpctm(0, 0, kBegin, 0, count, re.data(), im.data(), 1), c.result);
    EXPECT_EQ(re, std::vector<double>(3, 0.0));
  }
  rig.p->scanMode = 0;
  rig.p->dataType = 4;
  int64_t count = CMEGCellAsmWave2VirtSpctm::kMeasureRoom;
  EXPECT_EQ(rig.maker._08cBmeaCmp2virtSpctm(0, 0, kBegin, 5, count, re.data(), im.data(), 1), 1);
  EXPECT_NE(re[0], 0.0);

  Rig out;
  out.fwd.getVoxSnsLfx()[0].inUse = 0;
  ASSERT_EQ(out.maker.wave2virtSpctmInitPicks(), 1);
  ASSERT_EQ(out.maker.gridSrcScan01AllTrials(), 1);
  ASSERT_EQ(out.count(0), 1);
  EXPECT_EQ(out.spectrum(0, 0)->rawName, CString("VS1"));
}

// The run works on a copy of the virtual sensor list: renaming or removing sensors while it
// runs does not reach the spectra of that run.
TEST(Wave2VirtSpctmMaker, RunUsesACopiedSensorList) {
  Rig rig;
  ASSERT_EQ(rig.maker.wave2virtSpctmInitPicks(), 1);
  CVirtSnsPOXlistqv* list = rig.data.getVirtSnsPOXlist4Spctm(0);
  list->elementAt(0)->name = CString("Renamed");
  list->cleanAllParam();
  ASSERT_EQ(rig.maker.gridSrcScan01AllTrials(), 1);
  ASSERT_EQ(rig.count(0), rig.V);
  EXPECT_EQ(rig.spectrum(0, 0)->rawName, CString("VS0"));
  EXPECT_EQ(rig.spectrum(0, 1)->rawName, CString("VS1"));
}

// The base layer: a made pipeline is in virtual-sensor mode with both components; copies take
// the measure column but never the pipeline; the note and defaults need a pipeline.
TEST(Wave2VirtSpctmMaker, PipelineOwnershipAndDefaults) {
  CMEGCellAsmWave2VirtSpctm08Dataset a;
  CString note;
  EXPECT_EQ(a.getSrcCmpNote(note), 0);
  EXPECT_EQ(note, CString("No information is available"));
  EXPECT_EQ(a.defaultSettings(), 0);
  EXPECT_EQ(a.measureColumn, 1);
  CMEGSpctmMagCxCSrcPrcsqv* p = a.getMEGSpctmMagCxCSrcPrcsqv(1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->useVirtualSensors, 1);
  EXPECT_EQ(p->dataType, CMEGSpctmMagCxCSrcPrcsqv::kRealImag);
  EXPECT_EQ(a.getMEGSpctmMagCxCSrcPrcsqv(1), p);
  EXPECT_EQ(a.getSrcCmpNote(note), 1);
  p->useVirtualSensors = 0;
  p->dataType = 0;
  EXPECT_EQ(a.defaultSettings(), 1);
  EXPECT_EQ(p->useVirtualSensors, 1);
  EXPECT_EQ(p->dataType, 4);
  a.measureColumn = 3;
  CMEGCellAsmWave2VirtSpctm08Dataset b(a);
  EXPECT_EQ(b.measureColumn, 3);
  EXPECT_EQ(b.getMEGSpctmMagCxCSrcPrcsqv(0), nullptr);
  b.setSettings(new CMEGSpctmMagCxCSrcPrcsqv);
  b = a;
  EXPECT_NE(b.getMEGSpctmMagCxCSrcPrcsqv(0), p);
  EXPECT_EQ(b.normTrlData(nullptr), 0);
}

// "Filter: Current" computes a filtered copy of each trial: the trial keeps its samples, the
// spectra are those of the filtered samples; without a current filter the trial step fails.
TEST(Wave2VirtSpctmMaker, CurrentFilterWorksOnACopy) {
  Rig rig;
  for (int j = 0; j < rig.S; ++j) rig.data.getMDTrial(0)->getChannel(j)->setChannelType(100);  // MEG channels
  CMEGDataProcFaceqv face;
  CMEGFilterqv* filter = face._01checkInitMEGFilter();
  ASSERT_NE(filter, nullptr);
  filter->settings.sampleRateHz = kRate;
  filter->settings.totalSamples = rig.N;
  filter->dataset = &rig.data;
  ASSERT_EQ(filter->setCheckButterworthFilterCoeff(), 1);
  ASSERT_EQ(filter->computeCoefButterworth(), 1);
  rig.p->dataProcFace = &face;
  rig.p->filterMode = 1;
  CMDTrialqv* trial = rig.data.getMDTrial(0);
  const std::vector<double> recorded(trial->getChannel(5)->getDataWave(),
                                     trial->getChannel(5)->getDataWave() + rig.N);
  ASSERT_EQ(rig.maker.wave2virtSpctmInitPicks(), 1);
  ASSERT_EQ(rig.maker.gridSrcScan01AllTrials(), 1) << rig.maker.lastError;
  ASSERT_EQ(rig.count(0), rig.V);
  EXPECT_EQ(std::memcmp(recorded.data(), trial->getChannel(5)->getDataWave(), sizeof(double) * recorded.size()), 0);

  // The same run on the filtered samples, unfiltered by the maker.
  std::unique_ptr<CMDTrialqv> copy = dataprocess::filteredTrialCopy(*filter, *trial);
  ASSERT_NE(copy, nullptr);
  Rig ref, plain;
  std::vector<double> samples(static_cast<size_t>(ref.S * ref.N));
  for (int64_t j = 0; j < ref.S; ++j)
    std::memcpy(samples.data() + j * ref.N, copy->getChannel(static_cast<int>(j))->getDataWave(),
                sizeof(double) * static_cast<size_t>(ref.N));
  ref.setTrialData(0, samples.data());
  for (Rig* r : {&ref, &plain}) {
    ASSERT_EQ(r->maker.wave2virtSpctmInitPicks(), 1);
    ASSERT_EQ(r->maker.gridSrcScan01AllTrials(), 1);
  }
  double differs = 0;
  for (int64_t t = 0; t < rig.spectrum(0, 0)->getNumTimePts(); t += 3)
    for (int64_t f = 0; f < 3; ++f) {
      EXPECT_EQ(tableAt(rig.spectrum(0, 0), 0, t, f), tableAt(ref.spectrum(0, 0), 0, t, f));
      differs = std::max(differs, std::abs(tableAt(rig.spectrum(0, 0), 0, t, f) - tableAt(plain.spectrum(0, 0), 0, t, f)));
    }
  EXPECT_GT(differs, 1e-6) << "the filter changed the samples the maker read";

  face.megFilter = nullptr;
  delete filter;
  rig.p->autoConfirm = 1;
  EXPECT_EQ(rig.maker.gridSrcScan01AllTrials(), 0);
  EXPECT_EQ(rig.maker.lastError, CString("No current filter is set up!"));
  EXPECT_EQ(rig.count(0), rig.V);
  rig.p->dataProcFace = nullptr;
}

namespace {

// One trial of 30 helmet sensors with a sphere model, two virtual sensor positions and a maker
// whose pipeline makes the lead fields from that geometry.
struct GeometryRig {
  static constexpr double centre[3] = {2.0, 45.0, -3.0};
  static constexpr int kSensors = 30;
  static constexpr int64_t kSamples = 130;
  CMEGDataqv data;
  CMDataForwardqv fwd;
  CMEGCellAsmWave2VirtSpctm08Dataset maker;
  CMEGSpctmMagCxCSrcPrcsqv* p = nullptr;

  GeometryRig() {
    EXPECT_EQ(data.initMEGData(1, kSensors, kSamples), 1);
    fwdtest::build(*data.getTrialqv(0), fwdtest::helmet(kSensors, centre, 100.0, 50.0));
    for (int j = 0; j < kSensors; ++j) {
      double* x = new double[kSamples];
      for (int64_t i = 0; i < kSamples; ++i)
        x[i] = std::sin(2 * M_PI * 60.0 * static_cast<double>(i) / kRate + 0.3 * j) * (1.0 + 0.1 * j) +
               0.2 * std::cos(0.37 * static_cast<double>(i * (j + 1)));
      data.getMDTrial(0)->getChannel(j)->setSizeData(kSamples, x);
    }
    CVirtSnsPOXlistqv* list = data.getVirtSnsPOXlist4Spctm(1);
    const double where[2][3] = {{-20, 50, 20}, {25, 40, 10}};
    for (int v = 0; v < 2; ++v) {
      auto* param = new CVirtSnsParamqv;
      param->name.Format("Point%d", v);
      const double dir[3] = {1, 0, 0};
      param->setChannelLOciDir(where[v], dir);
      list->Add(param);
    }
    fwd.userSphere.setSphere(centre[0], centre[1], centre[2], 90.0);
    fwd.sphereModel = 1;
    fwd.constrained = 0;
    fwd.applySnsGain = 0;
    p = maker.getMEGSpctmMagCxCSrcPrcsqv(1);
    p->megData = &data;
    p->goodSensorsOnly = 0;
    p->autoConfirm = 1;
    p->useTriggerShift = 0;
    p->setFwd(&fwd);
    p->ampSensors = 10;
    p->windows[0].active = 1;
    p->windows[0].begin = kBegin;
    p->windows[0].end = kEnd;
    EXPECT_EQ(tfsetup::setupMorlet(*p, kRate, {40.0, 60.0, 2, 3.0, true}), 1);
    maker.ampMatch.m_nKeySns = 8;
  }
  ~GeometryRig() { p->fwdData = nullptr; }
};

}  // namespace

// The whole chain from the dataset's sensor geometry: init makes the lead fields at a copy of
// the positions and the walk gives each virtual sensor its spectrum; the time-frequency test
// transforms the current trial; an init without positions fails with its message.
TEST(Wave2VirtSpctmMaker, InitFromSensorGeometry) {
  GeometryRig rig;
  CMEGDataqv& data = rig.data;
  CMDataForwardqv& fwd = rig.fwd;
  CMEGCellAsmWave2VirtSpctm08Dataset& maker = rig.maker;
  CMEGSpctmMagCxCSrcPrcsqv* p = rig.p;
  CVirtSnsPOXlistqv* list = data.getVirtSnsPOXlist4Spctm(1);
  EXPECT_EQ(maker.timeFreqTest(), 1);
  int64_t T = 0, F = 0;
  EXPECT_EQ(p->getComputedSpctmSize(T, F), 1);
  EXPECT_EQ(T, kEnd - kBegin + 1 - 2 * p->getComputedSpctmOffset()) << "the rows whose wavelets lie in the window";
  EXPECT_EQ(p->getComputedSpctmOffset(), p->getSpctmKBorder() - 1);
  EXPECT_EQ(maker.wave2virtSpctmStart(), 1) << maker.lastError;
  EXPECT_EQ(fwd.getNumSrc(), 2);
  CFaceVirtChnlSpctmqv* set = data.getMDTrial(0)->getFaceVirtChnlSpctmqv(0);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->getTotalVirtChnlSpctm(), 2);
  EXPECT_EQ(set->getVirtChnlSpctm(1)->rawName, CString("Point1"));
  EXPECT_EQ(maker.lastInfo, CString("Source scan for current trial ") + data.getMDTrial(0)->getTrialIdentity().name +
                                CString(" has done!"));
  double peak = 0;
  for (int64_t t = 0; t < T; ++t) peak = std::max(peak, std::abs(tableAt(set->getVirtChnlSpctm(0), 0, t, 1)));
  EXPECT_GT(peak, 0.0);
  EXPECT_TRUE(std::isfinite(peak));

  list->cleanAllParam();
  EXPECT_EQ(maker.wave2virtSpctmStart(), 0);
  EXPECT_EQ(maker.lastError, CString("Virtual sensor position has not been defined!?"));
  EXPECT_EQ(p->lastMessage, CString("Initializing scan error!"));
  EXPECT_EQ(set->getTotalVirtChnlSpctm(), 2);
  EXPECT_EQ(data.getProcessing(), 0) << "a failed init gives the dataset back";
}

// Start claims the dataset before it makes the lead fields: a dataset another operation holds
// is refused with nothing computed, its flag left set; the lead fields are made under the
// run's own claim, which the end of the run gives back.
TEST(Wave2VirtSpctmMaker, StartClaimsTheDatasetBeforeTheLeadFields) {
  GeometryRig rig;
  rig.data.setProcessing(1);
  EXPECT_EQ(rig.maker.wave2virtSpctmStart(), 0);
  EXPECT_EQ(rig.maker.lastError, CString("Data Processing in progress...?!"));
  EXPECT_EQ(rig.p->lastMessage, CString("Data Processing in progress...?!"));
  EXPECT_EQ(rig.fwd.getNumSrc(), 0) << "no lead fields were made for a busy dataset";
  EXPECT_EQ(rig.data.getMDTrial(0)->getFaceVirtChnlSpctmqv(0), nullptr);
  EXPECT_EQ(rig.data.getProcessing(), 1) << "the other operation keeps its claim";

  rig.data.setProcessing(0);
  rig.p->lastMessage.Empty();
  EXPECT_EQ(rig.maker.wave2virtSpctmStart(), 1) << rig.maker.lastError;
  EXPECT_EQ(rig.fwd.getNumSrc(), 2);
  ASSERT_NE(rig.data.getMDTrial(0)->getFaceVirtChnlSpctmqv(0), nullptr);
  EXPECT_EQ(rig.data.getMDTrial(0)->getFaceVirtChnlSpctmqv(0)->getTotalVirtChnlSpctm(), 2);
  EXPECT_EQ(rig.data.getVirtSnsPOXlist4Spctm(0)->GetSize(), 2);
  EXPECT_EQ(rig.data.getProcessing(), 0);
}

// Each time-frequency test makes the lead fields at the positions the list holds then: a
// position added after an earlier test or run is modelled, none is reused.
TEST(Wave2VirtSpctmMaker, TimeFreqTestMakesTheLeadFieldsAtTheCurrentPositions) {
  GeometryRig rig;
  ASSERT_EQ(rig.maker.timeFreqTest(), 1);
  EXPECT_EQ(rig.fwd.getNumSrc(), 2);
  auto* param = new CVirtSnsParamqv;
  param->name = "Point2";
  const double where[3] = {0, 60, 30}, dir[3] = {0, 1, 0};
  param->setChannelLOciDir(where, dir);
  rig.data.getVirtSnsPOXlist4Spctm(1)->Add(param);
  ASSERT_EQ(rig.maker.timeFreqTest(), 1);
  EXPECT_EQ(rig.fwd.getNumSrc(), 3);
}
