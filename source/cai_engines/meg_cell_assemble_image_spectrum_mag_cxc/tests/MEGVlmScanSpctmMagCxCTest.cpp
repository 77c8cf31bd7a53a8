#include "source/cai_engines/meg_cell_assemble_image_spectrum_mag_cxc/MEGVlmScanSpctmMagCxC.h"

#include "afxui/Dialog.h"
#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/cai_engines/source_scan_basic_process/VoxelProduceStore.h"
#include "source/cai_engines/source_scan_basic_process/tests/CurrentFilterFixture.h"
#include "source/cai_engines/source_scan_basic_process/tests/LendableTrials.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/tests/ForwardFixtures.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/tests/SmagCxcRig.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using smagcxc::Rig;
using testsupport::json::Value;

namespace {

// The NumPy reference of scripts/make_spectrum_mag_cxc_mixed_goldens.py.
const Value& numpyGoldens() {
  static Value doc;
  static bool read = false;
  if (!read) {
    read = true;
    const std::string path = std::string(SORAVEX_INVERSE_FIXTURE_DIR) +
                             "/../../../scan_pipelines/meg_basic_process_spectrum_mag_cxc/tests/data/mixed_slot_goldens.json";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(testsupport::json::parse(text.str(), doc)) << path;
  }
  return doc;
}

std::vector<CVolumSourcImagqv*> imagesOf(CMDTrialqv& trial) {
  std::vector<CVolumSourcImagqv*> out;
  CFaceVolumSourceImageqv* face = trial.getVolumeSrcFaceqv(false);
  if (face == nullptr) return out;
  for (int i = 0; i < face->getTotalSamFiles(); ++i) out.push_back(face->samFiles[i]);
  return out;
}

std::vector<double> samplesOf(const CVolumSourcImagqv* image) {
  const int64_t n = image->getTimeSliceTotal() * image->getSizeWHD() * image->getDataPts4Voxel();
  return std::vector<double>(image->getTimeVoxelPt(), image->getTimeVoxelPt() + n);
}

// The engine on the rig's lead fields: its set-up takes those the rig has put into the forward
// data as they are, in place of computing them from the forward model.
struct Engine : CMEGVlmScanSpctmMagCxCqv {
  Engine() {
    m_leadFields = [](CMEGSpctmMagCxCSrcPrcsqv& p) { return p.fwdData != nullptr && p.fwdData->getVoxSnsLfx() != nullptr ? 1 : 0; };
  }
};

// The process-wide statistics switch of the voxel stores set for a scope and given back its
// value when the scope ends, also when an assertion leaves it early.
class StatisticsSwitch {
 public:
  explicit StatisticsSwitch(int32_t on) : m_before(CVoxelProduceStore::m_bCmpSrcSdSkewKurt.load()) {
    CVoxelProduceStore::m_bCmpSrcSdSkewKurt = on;
  }
  ~StatisticsSwitch() { CVoxelProduceStore::m_bCmpSrcSdSkewKurt = m_before; }
  StatisticsSwitch(const StatisticsSwitch&) = delete;
  StatisticsSwitch& operator=(const StatisticsSwitch&) = delete;

 private:
  int32_t m_before;
};

// Wavelets short enough for windows of half the fixture's window: 40 to 44 Hz, 3 cycles, a border
// of 37 samples.
const tfsetup::Morlet kShortWavelets{40.0, 44.0, 3, 3.0, true};

// Windows 0 and 1 over the halves of the fixture's window, the wavelets set up for them.
void halfWindows(CMEGSpctmMagCxCSrcPrcsqv& p) {
  p.windows[0].begin = 10;
  p.windows[0].end = 99;
  p.windows[1].active = 1;
  p.windows[1].begin = 100;
  p.windows[1].end = 189;
  EXPECT_EQ(tfsetup::setupMorlet(p, smagcxc::kRate, kShortWavelets), 1);
}

// A product scan of magnitudes on the coupled-source recording.
void configure(CMEGSpctmMagCxCSrcPrcsqv& p, const Rig& rig) {
  rig.setup(p);
  p.setMDTrialqv(const_cast<CMDTrialqv*>(&rig.trial));  // the trial a scan without a dataset starts from
  p.scanMode = 1;
  p.cxcSubMode = 2;
  p.dataType = CMEGSpctmMagCxCSrcPrcsqv::kMagnitude;
  p.slotSensors[0] = 8;
}

}  // namespace

// The images do not depend on the thread count, and each voxel's slices are the pipeline's rows.
TEST(SpctmMagCxCEngine, RealTimeImagesAreTheVoxelRowsOnAnyThreadCount) {
  Rig rig;
  std::vector<std::vector<double>> runs;
  for (const int threads : {1, 8}) {
    CMEGSpctmMagCxCSrcPrcsqv p;
    configure(p, rig);
    Engine engine;
    engine.setSettings(&p);
    engine.threads = threads;
    ASSERT_EQ(engine.gridSrcScanInit(), 1) << p.lastMessage.toUtf8();
    std::unique_ptr<CVolumSourcImagqv> image(engine._voxelProduceStoreSelect(p.windows[0].timeCount));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getDataPts4Voxel(), 2 * 3 + 12);
    ASSERT_EQ(engine.grdScanWav01TrlSrc_RealTime(&rig.trial, 0, image.get()), 1);
    EXPECT_EQ(engine.failedVoxels, 0);
    runs.push_back(samplesOf(image.get()));
    if (threads == 1) {
      const int64_t V = rig.V, P = 18, T = p.windows[0].timeCount, v = 7;
      std::vector<double> rows(static_cast<size_t>(T * P));
      std::vector<char> valid;
      ASSERT_EQ(p.scanVoxelRows(v, T, P, rows.data(), valid), 1);
      for (int64_t j = 0; j < T; j += 17)
        for (int64_t k = 0; k < P; ++k) ASSERT_EQ(runs[0][j * V * P + v * P + k], rows[j * P + k]);
    }
  }
  ASSERT_EQ(runs[0].size(), runs[1].size());
  EXPECT_TRUE(runs[0] == runs[1]);
}

// Accumulation: segments of D = 50 over 180 points (the last of 30 is scanned), each transformed
// with the kernel border around it, so every row is the coefficient of the whole data. Slice k
// holds, through the pipeline's store, the best of the six measures (the count a CxC row gives) of the segments' rows k
// that were scored (covariance windows of 3 leave the last two rows of each segment, so slices 48
// and 49 stay empty) and then their sums divided by the rows scored into it.
TEST(SpctmMagCxCEngine, AccumulationStoresBestAndMeanOfTheSegmentsRows) {
  Rig rig;
  for (const int sub : {2, 7}) {
    SCOPED_TRACE(sub == 2 ? "products" : "covariances");
    CMEGSpctmMagCxCSrcPrcsqv p;
    configure(p, rig);
    p.cxcSubMode = sub;
    p.storeMode = 1;
    p.accumulationPoints = 50;
    Engine engine;
    engine.setSettings(&p);
    engine.threads = 3;
    ASSERT_EQ(engine.gridSrcScanInit(), 1) << p.lastMessage.toUtf8();
    ASSERT_EQ(p.windows[0].timeCount, 50);
    std::unique_ptr<CVolumSourcImagqv> image(engine._voxelProduceStoreSelect(p.windows[0].timeCount));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(engine.grdScanWav01TrlSrc_Accumult(&rig.trial, 0, image.get()), 1);
    EXPECT_EQ(p.windows[0].begin, smagcxc::kBegin);
    EXPECT_EQ(p.windows[0].end, smagcxc::kEnd);
    // Reference: the whole window transformed with the same border, rows folded by hand.
    ASSERT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 0, p.getSpctmKBorder()), 1);
    const int64_t V = rig.V, P = 18, n = 6, T = 180, v = 12;
    std::vector<double> rows(static_cast<size_t>(T * P));
    std::vector<char> valid;
    ASSERT_EQ(p.scanVoxelRows(v, T, P, rows.data(), valid), 1);
    const std::vector<double> out = samplesOf(image.get());
    const int64_t lengths[4] = {50, 50, 50, 30};
    for (const int64_t k : {int64_t{0}, int64_t{27}, int64_t{28}, int64_t{29}, int64_t{30}, int64_t{47}, int64_t{49}}) {
      for (int64_t q = 0; q < n; ++q) {
        double sum = 0, best = 0;  // the record starts at 0
        int count = 0;
        for (int s = 0; s < 4; ++s) {
          if (k >= lengths[s] || (sub == 7 && k + 3 > lengths[s])) continue;
          sum += rows[(s * 50 + k) * P + q];
          best = std::max(best, rows[(s * 50 + k) * P + q]);
          ++count;
        }
        const double mean = count > 0 ? sum / count : 0.0;
        // A segment's stretch is transformed on its own: equal to rounding.
        EXPECT_NEAR(out[k * V * P + v * P + q], best, 1e-12 * std::abs(best)) << "slice " << k << " value " << q;
        EXPECT_NEAR(out[k * V * P + v * P + n + q], mean, 1e-12 * std::abs(mean)) << "slice " << k << " value " << q;
      }
    }
  }
  EXPECT_EQ(CMEGVlmScanSpctmMagCxCqv::getAcumScanSelect(40, 0, 99, 5), 99);
  EXPECT_EQ(CMEGVlmScanSpctmMagCxCqv::getAcumScanSelect(40, 50, 10, 5), 0);
}

// The accumulated image of an amplitude scan of the real spectra: the pipeline's store decides
// the record (raw or absolute best and sum of half the values, less three with the statistics
// on) and gives the image its label; an amplitude row keeps the whole record as its count, so
// the sums stand after that half, divided by the segments that reach the slice.
TEST(SpctmMagCxCEngine, AccumulatedImageThroughThePipelinesStore) {
  Rig rig;
  struct Case {
    const char* name;
    int32_t acumType;
    int32_t statistics;
    const char* label;
    int64_t n;  // values whose best and sum the record holds
  } cases[] = {
      {"raw", 0, 0, "Best Crl Gof Gov; Acum raw Grl Gof Gov 01 \n", 9},
      {"absolute", 1, 0, "Best Crl Gof Gov; Acum absolute Grl Gof Gov 02 \n", 9},
      {"raw with statistics", 0, 1, "Best Crl Gof Gov; Acum raw Grl Gof Gov 01 \n", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGSpctmMagCxCSrcPrcsqv p;
    rig.setup(p);
    p.setMDTrialqv(const_cast<CMDTrialqv*>(&rig.trial));
    p.scanMode = 0;
    p.dataType = CMEGSpctmMagCxCSrcPrcsqv::kReal;
    p.storeMode = 1;
    p.accumulationPoints = 50;
    p.voxelStore.m_nAcumType = c.acumType;
    const StatisticsSwitch statistics(c.statistics);
    Engine engine;
    engine.setSettings(&p);
    engine.threads = 4;
    ASSERT_EQ(engine.gridSrcScanInit(), 1) << p.lastMessage.toUtf8();
    std::unique_ptr<CVolumSourcImagqv> image(engine._voxelProduceStoreSelect(p.windows[0].timeCount));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->notes, CString(c.label));
    EXPECT_EQ(p.voxelStore.m_strAcumInfo, CString(c.label));
    ASSERT_EQ(engine.grdScanWav01TrlSrc_Accumult(&rig.trial, 0, image.get()), 1);
    const std::vector<double> out = samplesOf(image.get());
    const int64_t V = rig.V, P = 18, S = 50, T = 180;
    ASSERT_EQ(image->getTimeSliceTotal(), S);
    // Reference: the whole window transformed with the same border, rows folded by hand.
    ASSERT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 0, p.getSpctmKBorder()), 1);
    const int64_t lengths[4] = {50, 50, 50, 30};
    size_t nonZero = 0;
    for (const int v : {5, 12, 30}) {
      std::vector<double> rows(static_cast<size_t>(T * P));
      std::vector<char> valid;
      ASSERT_EQ(p.scanVoxelRows(v, T, P, rows.data(), valid), 1);
      for (int64_t s = 0; s < S; ++s)
        for (int64_t q = 0; q < c.n; ++q) {
          double best = 0, sum = 0, hits = 0;  // the record starts at 0
          for (int g = 0; g < 4; ++g) {
            if (s >= lengths[g]) continue;
            hits += 1;
            if (!valid[static_cast<size_t>(g * 50 + s)]) continue;
            const double x = rows[static_cast<size_t>((g * 50 + s) * P + q)];
            if (c.acumType == 1 ? std::fabs(x) > std::fabs(best) : x > best) best = x;
            sum += c.acumType == 1 ? std::fabs(x) : x;
          }
          const double mean = hits > 0 ? sum / hits : 0.0;
          const double* record = out.data() + s * V * P + v * P;
          ASSERT_NEAR(record[q], best, 1e-7 * std::abs(best) + 1e-40) << "voxel " << v << " slice " << s << " value " << q;
          ASSERT_NEAR(record[c.n + q], mean, 1e-7 * std::abs(mean) + 1e-40)
              << "voxel " << v << " slice " << s << " value " << q;
          nonZero += best != 0.0;
        }
    }
    EXPECT_GT(nonZero, 0u);
  }
}

// The accumulated images of amplitude and CxC scans against NumPy, which computes every segment's
// rows from the raw recording (each segment's kernels inside it) and folds them by the store's rule:
// the best from the record's 0 (raw: the largest; absolute: the signed value of largest magnitude)
// and the sums (of magnitudes when absolute) divided by the segments that scored the slice's row.
// The last, shorter segment reaches 20 of the 25 slices; a covariance row is scored when its window
// of 3 rows lies in its segment. Measure set 1 keeps negative measures, so that a best that starts
// elsewhere than at 0 shows. An amplitude row fills the record (9 values, 7 with the statistics
// on: its six measures and zeros), a CxC row gives 6.
TEST(SpctmMagCxCEngine, AccumulatedImagesMatchNumpy) {
  const Value& g = numpyGoldens()["accumulation"];
  ASSERT_GT(g["cases"].size(), 0u);
  const int64_t points = static_cast<int64_t>(g["points"].number);
  struct Store {
    const char* name;
    int32_t acumType;
    int32_t statistics;
    const char* record;
  } const stores[] = {
      {"raw", 0, 0, "raw"},
      {"absolute", 1, 0, "absolute"},
      {"raw with statistics", 0, 1, "raw"},
  };
  Rig rig;
  // One scan per scan kind, measure set and data type; the goldens' voxels of it are compared.
  std::map<std::tuple<std::string, int, int>, std::vector<const Value*>> scans;
  for (size_t c = 0; c < g["cases"].size(); ++c) {
    const Value& gc = g["cases"][c];
    scans[{gc["scan"].text, static_cast<int>(gc["measure_set"].number), static_cast<int>(gc["type"].number)}]
        .push_back(&gc);
  }
  ASSERT_EQ(scans.size(), 8u);
  for (const Store& store : stores) {
    for (const auto& [key, voxels] : scans) {
      const auto& [scan, measureSet, type] = key;
      SCOPED_TRACE(testing::Message() << store.name << ", " << scan << ", measure set " << measureSet << ", type "
                                      << type);
      const bool amplitude = scan == "amplitude";
      CMEGSpctmMagCxCSrcPrcsqv p;
      rig.setup(p);
      p.setMDTrialqv(const_cast<CMDTrialqv*>(&rig.trial));
      p.windows[0].begin = static_cast<int64_t>(g["begin"].number);
      p.windows[0].end = static_cast<int64_t>(g["end"].number);
      const Value& f = g["freqs"];
      ASSERT_EQ(tfsetup::setupMorlet(p, smagcxc::kRate,
                                     {f[0].number, f[f.size() - 1].number, static_cast<int64_t>(f.size()),
                                      g["cycles"].number, true}),
                1);
      p.dataType = type;
      CSrcSnsAmpMatchqv& match = amplitude ? p.ampMatch : p.cxcMatch;
      int64_t sensors = 0;
      if (amplitude) {
        p.scanMode = 0;
        p.ampSensors = sensors = static_cast<int64_t>(g["amplitude_sensors"].number);
        p.ampMatch.m_bPickSns = 0;
      } else {
        p.scanMode = 1;
        p.cxcSubMode = static_cast<int>(g["sub_modes"][scan].number);
        p.slotSensors[0] = sensors = static_cast<int64_t>(g["slot_sensors"].number);
        p.covWindow = static_cast<int64_t>(g["cov_window"].number);
        p.covStep = 1;
      }
      match.m_nMeasureSet = measureSet;
      match.m_bRemoveNegative = 0;
      p.storeMode = 1;
      p.accumulationPoints = points;
      p.voxelStore.m_nAcumType = store.acumType;
      const StatisticsSwitch statistics(store.statistics);
      // NumPy's rows are those of the whole recording: every segment's kernel border lies in it.
      ASSERT_GT(p.getSpctmKBorder(), 0);
      ASSERT_LE(p.getSpctmKBorder(), p.windows[0].begin);
      ASSERT_LT(p.windows[0].end + p.getSpctmKBorder(), rig.N);
      // The scan of the current trial, as the front-end starts it: on a copy of the pipeline.
      Engine engine;
      engine.setSettings(&p);
      engine.currentTrial = &rig.trial;
      engine.threads = 3;
      const size_t before = imagesOf(rig.trial).size();
      ASSERT_EQ(engine.gridSrcScan(), 1) << p.lastMessage.toUtf8();
      EXPECT_EQ(match.m_nMeasureSet, measureSet);
      const std::vector<CVolumSourcImagqv*> images = imagesOf(rig.trial);
      ASSERT_EQ(images.size(), before + 1);
      const CVolumSourcImagqv* image = images.back();
      ASSERT_EQ(image->getTimeSliceTotal(), points);
      EXPECT_EQ(image->notes.Find(store.acumType == 1 ? CString("Best Crl Gof Gov; Acum absolute Grl Gof Gov 02 \n")
                                                      : CString("Best Crl Gof Gov; Acum raw Grl Gof Gov 01 \n")),
                0)
          << image->notes.toUtf8();
      const std::vector<double> out = samplesOf(image);
      const int64_t V = rig.V, P = image->getDataPts4Voxel();
      ASSERT_EQ(P, 18);
      const int64_t n = amplitude ? (store.statistics ? 7 : 9) : 6;
      // t = r sqrt((m - 2) / (1 - r^2)) of m pair values amplifies the rounding of r by
      // t^2 / (m - 2): near r = 1 its tolerance grows with that.
      const double m2 = static_cast<double>(sensors * sensors - 2);
      auto tolerance = [m2](int64_t q, double w) {
        return 1e-7 * std::fabs(w) + (q == 1 ? 1e-14 * std::pow(std::fabs(w), 3) / m2 : 1e-60);
      };
      for (const Value* gc : voxels) {
        const int64_t v = static_cast<int64_t>((*gc)["voxel"].number);
        const Value& best = (*gc)[store.record]["best"];
        const Value& mean = (*gc)[store.record]["mean"];
        ASSERT_EQ(best.size(), static_cast<size_t>(points));
        for (int64_t s = 0; s < points; ++s) {
          const double* record = out.data() + s * V * P + v * P;
          for (int64_t q = 0; q < 6; ++q) {
            const double b = best[static_cast<size_t>(s)][static_cast<size_t>(q)].number;
            const double m = mean[static_cast<size_t>(s)][static_cast<size_t>(q)].number;
            EXPECT_NEAR(record[q], b, tolerance(q, b)) << "voxel " << v << " slice " << s << " value " << q;
            // The mean's t has the rounding of the largest t it sums, which the best holds.
            EXPECT_NEAR(record[n + q], m, tolerance(q, std::max(std::fabs(m), std::fabs(b))))
                << "voxel " << v << " slice " << s << " value " << q;
          }
          // An amplitude row's values past its six measures are 0: their best and mean stay 0.
          for (int64_t q = 6; q < n; ++q) {
            EXPECT_EQ(record[q], 0.0) << "voxel " << v << " slice " << s << " value " << q;
            EXPECT_EQ(record[n + q], 0.0) << "voxel " << v << " slice " << s << " value " << q;
          }
        }
      }
    }
  }
}

// Active and control windows give three images on the trial; the third is the active image less
// the control's mean over its slices. A stopped scan attaches nothing and says so.
TEST(SpctmMagCxCEngine, TrialImagesAndStop) {
  Rig rig;
  CTrialIdentity id = rig.trial.getTrialIdentity();
  id.name = CString("T3");
  rig.trial.setTrialIdentity(id);
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stopped" : "whole");
    CMDTrialqv& trial = rig.trial;
    CMEGSpctmMagCxCSrcPrcsqv p;
    configure(p, rig);
    halfWindows(p);
    Engine engine;
    engine.setSettings(&p);
    engine.currentTrial = &trial;
    engine.threads = 2;
    std::atomic<int32_t> flag{stop ? 1 : 0};
    engine.stop = &flag;
    const size_t before = imagesOf(trial).size();
    EXPECT_EQ(engine.gridSrcScan(), stop ? 0 : 1);
    const std::vector<CVolumSourcImagqv*> images = imagesOf(trial);
    if (stop) {
      EXPECT_EQ(images.size(), before);
      EXPECT_EQ(p.lastMessage, CString("Spectral source scan stopped."));
      continue;
    }
    ASSERT_EQ(images.size(), before + 3);
    EXPECT_EQ(p.lastMessage, CString("Source scan for current trial T3 has done!"));
    const std::vector<double> a = samplesOf(images[before]), c = samplesOf(images[before + 1]),
                              m = samplesOf(images[before + 2]);
    ASSERT_EQ(a.size(), m.size());
    // Each value of each slice less the control's mean of that value over its slices.
    const size_t perSlice = static_cast<size_t>(images[before]->getDataPts4Voxel() * images[before]->getSizeWHD());
    const size_t controlSlices = c.size() / perSlice;
    ASSERT_GT(controlSlices, 1u);
    for (size_t i = 0; i < a.size(); i += 97) {
      double mean = 0;
      for (size_t t = 0; t < controlSlices; ++t) mean += c[t * perSlice + i % perSlice];
      mean /= static_cast<double>(controlSlices);
      EXPECT_DOUBLE_EQ(m[i], a[i] - mean) << i;
    }
    // Real-time images carry the store's label; the difference image says what it is; each then
    // names the compensation grade and the channels used.
    const CString channels("Compensation grade:0 \nChannels used:72 \n");
    EXPECT_EQ(images[before]->notes, CString("Crl Gof Gov Qx \n") + channels);
    EXPECT_EQ(images[before + 1]->notes, CString("Crl Gof Gov Qx \n") + channels);
    EXPECT_EQ(images[before + 2]->notes, CString("Crl Gof Gov Qx \nActive-Control substract\n") + channels);
  }
}

// What would give empty, partial or oversized images is refused before the scan starts.
TEST(SpctmMagCxCEngine, RefusedAtSetUp) {
  Rig rig;
  struct Case {
    const char* name;
    void (*edit)(CMEGSpctmMagCxCSrcPrcsqv&);
    const char* reason;
  };
  const Case cases[] = {
      {"filter mode 1 without a filter", [](CMEGSpctmMagCxCSrcPrcsqv& p) { p.filterMode = 1; },
       "There is no current filter to filter the trials with; set one up first."},
      {"filter mode 2", [](CMEGSpctmMagCxCSrcPrcsqv& p) { p.filterMode = 2; }, "Unknown filter mode"},
      {"marker-class selection without a class", [](CMEGSpctmMagCxCSrcPrcsqv& p) { p.trialSelectMode = 2; },
       "Selected trial-trigger error!"},
      {"control window of another length",
       [](CMEGSpctmMagCxCSrcPrcsqv& p) {
         p.windows[1].active = 1;
         p.windows[1].begin = 0;
         p.windows[1].end = 50;
       },
       "The active and control windows must have the same length."},
      {"memory", [](CMEGSpctmMagCxCSrcPrcsqv&) { srcscan::setMemoryLimitForTests(1e5); }, "Not enough memory for"},
      {"store mode 2", [](CMEGSpctmMagCxCSrcPrcsqv& p) { p.storeMode = 2; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGSpctmMagCxCSrcPrcsqv p;
    configure(p, rig);
    c.edit(p);
    Engine engine;
    engine.setSettings(&p);
    engine.currentTrial = &rig.trial;
    const size_t before = imagesOf(rig.trial).size();
    EXPECT_EQ(engine.gridSrcScan(), 0);
    srcscan::setMemoryLimitForTests(0);
    EXPECT_EQ(p.lastMessage.Find(CString("Initializing scan error!")), 0);
    EXPECT_NE(p.lastMessage.Find(CString(c.reason)), -1) << p.lastMessage.toUtf8();
    EXPECT_EQ(imagesOf(rig.trial).size(), before);
  }
  Engine engine;
  CString note;
  EXPECT_EQ(engine.getSrcCmpNote(note), 0);
  EXPECT_EQ(note, CString("No information is available"));
}

// Filter mode 1 scans a copy of the trial filtered with the current filter: the images (real time
// and accumulated) are those of the trial filtered beforehand and scanned with filter mode 0, and
// the trial keeps its samples.
TEST(SpctmMagCxCEngine, FilterModeOneScansAFilteredCopyOfTheTrial) {
  for (const int64_t store : {0, 1}) {
    SCOPED_TRACE(store);
    auto prepare = [&](Rig& rig, CMEGSpctmMagCxCSrcPrcsqv& p, CMEGDataProcFaceqv& face, CMEGVlmScanSpctmMagCxCqv& e) {
      configure(p, rig);
      p.storeMode = store;
      p.accumulationPoints = 50;
      p.dataProcFace = &face;
      e.setSettings(&p);
      e.currentTrial = &rig.trial;
      e.threads = 3;
      scanfilter::measureEveryChannel(rig.trial);
      return scanfilter::makeCurrentLowPass(face, smagcxc::kRate, rig.N, 15);
    };
    Rig rig, rigBefore;
    CMEGSpctmMagCxCSrcPrcsqv p, q;
    CMEGDataProcFaceqv face, faceBefore;
    Engine engine, before;
    ASSERT_NE(prepare(rig, p, face, engine), nullptr);
    p.filterMode = 1;
    const std::vector<double> recorded = scanfilter::samplesOf(rig.trial);
    ASSERT_EQ(engine.gridSrcScan(), 1) << p.lastMessage.toUtf8();
    CMEGFilterqv* filter = prepare(rigBefore, q, faceBefore, before);
    ASSERT_NE(filter, nullptr);
    ASSERT_EQ(filter->filterOffsetMEGTrl(&rigBefore.trial, -1, nullptr, nullptr, nullptr), 1);
    EXPECT_NE(scanfilter::samplesOf(rigBefore.trial), recorded) << "the filter changes the data";
    ASSERT_EQ(before.gridSrcScan(), 1) << q.lastMessage.toUtf8();
    const std::vector<CVolumSourcImagqv*> got = imagesOf(rig.trial), want = imagesOf(rigBefore.trial);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(want.size(), 1u);
    EXPECT_TRUE(samplesOf(got[0]) == samplesOf(want[0]));
    EXPECT_EQ(scanfilter::samplesOf(rig.trial), recorded) << "the trial keeps its samples";
    ASSERT_EQ(got[0]->freqBands.size(), 1u) << "the image holds the band it was filtered to";
    EXPECT_EQ(got[0]->freqBands[0]->high, 15.0);
    // Unfiltered, the same trial gives another image.
    p.filterMode = 0;
    ASSERT_EQ(engine.gridSrcScan(), 1) << p.lastMessage.toUtf8();
    ASSERT_EQ(imagesOf(rig.trial).size(), 2u);
    EXPECT_FALSE(samplesOf(imagesOf(rig.trial)[1]) == samplesOf(want[0]));
  }
}

// Selection mode 1 scans every recorded trial of the dataset; a computed trial is passed over.
TEST(SpctmMagCxCEngine, AllTrialsSkipsComputedTrials) {
  Rig rig;
  const inversefixture::Fixture& f = smagcxc::fixture();
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(3, static_cast<int>(rig.S), rig.N), 1);
  data.setSessionName(CString("S1"));
  const double* x = f.values("data");
  for (int i = 0; i < 3; ++i) {
    CMDTrialqv* trial = data.getMDTrial(i);
    ASSERT_NE(trial, nullptr);
    CTrialIdentity id = trial->getTrialIdentity();
    id.index = i;
    id.virtualTrial = i == 1 ? 1 : 0;
    trial->setTrialIdentity(id);
    for (int j = 0; j < rig.S; ++j) {
      double* s = trial->getChannel(j)->getDataWave();
      ASSERT_NE(s, nullptr);
      for (int64_t t = 0; t < rig.N; ++t) s[t] = (1.0 + i) * x[j * rig.N + t];
    }
  }
  CMEGSpctmMagCxCSrcPrcsqv p;
  configure(p, rig);
  p.megData = &data;
  p.trialSelectMode = 1;
  Engine engine;
  engine.setSettings(&p);
  engine.threads = 2;
  ASSERT_EQ(engine.gridSrcScan(), 1) << p.lastMessage.toUtf8();
  EXPECT_EQ(p.lastMessage,
            CString("Spectral source scan for 2 out of 3 have been done successfully  with AmpCxc Source Scan"));
  EXPECT_EQ(imagesOf(*data.getMDTrial(0)).size(), 1u);
  EXPECT_EQ(imagesOf(*data.getMDTrial(1)).size(), 0u);
  ASSERT_EQ(imagesOf(*data.getMDTrial(2)).size(), 1u);
  // The fits do not depend on the scale of the data.
  const CVolumSourcImagqv* a = imagesOf(*data.getMDTrial(0))[0];
  const CVolumSourcImagqv* c = imagesOf(*data.getMDTrial(2))[0];
  const int64_t P = a->getDataPts4Voxel(), V = a->getSizeWHD();
  ASSERT_EQ(a->getTimeSliceTotal(), c->getTimeSliceTotal());
  ASSERT_GT(a->getTimeSliceTotal(), 0);
  const int64_t slice = a->getTimeSliceTotal() / 2;
  const int64_t at = slice * V * P + smagcxc::kSources[0] * P + 5;  // the goodness of fit
  EXPECT_NEAR(a->getTimeVoxelPt()[at], c->getTimeVoxelPt()[at], 1e-9);
  EXPECT_EQ(engine.scannedTrials, 2);
}

// A scan runs on a copy of the settings: the owner's pipeline keeps its windows (the
// accumulation moves the window of the copy segment by segment), gets no picks or spectra and
// only the closing text, and the images equal those of the steps run on the pipeline itself.
TEST(SpctmMagCxCEngine, ScanRunsOnASettingsCopy) {
  Rig rig;
  for (const int64_t store : {0, 1}) {
    SCOPED_TRACE(store);
    CMDTrialqv& trial = rig.trial;
    CMEGSpctmMagCxCSrcPrcsqv p;
    configure(p, rig);
    p.storeMode = store;
    p.accumulationPoints = 50;
    Engine engine;
    engine.setSettings(&p);
    engine.currentTrial = &trial;
    engine.threads = 3;
    const size_t before = imagesOf(trial).size();
    ASSERT_EQ(engine.gridSrcScan(), 1) << p.lastMessage.toUtf8();
    EXPECT_EQ(p.lastMessage, CString("Source scan for current trial  has done!")) << "a trial without a name";
    EXPECT_EQ(p.windows[0].begin, smagcxc::kBegin);
    EXPECT_EQ(p.windows[0].end, smagcxc::kEnd);
    EXPECT_EQ(p.windows[0].points, 0) << "the owner's windows are not checked by the run";
    EXPECT_EQ(p.numVoxels, 0);
    EXPECT_TRUE(p.slotPairs[0].empty());
    int64_t T = 0, F = 0;
    EXPECT_EQ(p.getComputedSpctmSize(T, F), 0);
    const std::vector<CVolumSourcImagqv*> images = imagesOf(trial);
    ASSERT_EQ(images.size(), before + 1);

    CMEGSpctmMagCxCSrcPrcsqv q;
    configure(q, rig);
    q.storeMode = store;
    q.accumulationPoints = 50;
    Engine direct;
    direct.setSettings(&q);
    direct.threads = 1;
    ASSERT_EQ(direct.gridSrcScanInit(), 1);
    std::unique_ptr<CVolumSourcImagqv> image(direct._voxelProduceStoreSelect(q.windows[0].timeCount));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(direct.caiGridScan03SelectMethods(&trial, 0, image.get()), 1);
    EXPECT_TRUE(samplesOf(images[before]) == samplesOf(image.get()));
  }
}

// Selection mode 2 scans the trials the marker class names, each window moved by the trial's
// mark minus the class's mean trigger shift: trial 2 holds trial 0's data 8 samples later and
// its mark is 8 samples later, so both images are equal; without the shift they differ. The
// result trial's index (1) is passed over, and the result trial takes the sum divided by the
// trial count.
TEST(SpctmMagCxCEngine, MarkerClassTrialsWithTriggerShiftAndSummedImages) {
  Rig rig;
  const inversefixture::Fixture& f = smagcxc::fixture();
  const int64_t delay = 8;
  for (const int shift : {1, 0}) {
    SCOPED_TRACE(shift);
    CMEGDataqv data;
    ASSERT_EQ(data.initMEGData(3, static_cast<int>(rig.S), rig.N), 1);
    data.setSessionName(CString("S1"));
    const double* x = f.values("data");
    for (int i = 0; i < 3; ++i) {
      CMDTrialqv* trial = data.getMDTrial(i);
      CTrialIdentity id = trial->getTrialIdentity();
      id.index = i;
      trial->setTrialIdentity(id);
      const int64_t d = i == 2 ? delay : 0;
      for (int j = 0; j < rig.S; ++j) {
        double* s = trial->getChannel(j)->getDataWave();
        for (int64_t t = 0; t < rig.N; ++t) s[t] = t >= d ? x[j * rig.N + t - d] : 0.0;
      }
    }
    CMarkerData marks;
    marks.addClassifyTrial(0, 0, 20, 20, smagcxc::kRate, 0.0);
    marks.addClassifyTrial(1, 0, 24, 24, smagcxc::kRate, 0.0);
    marks.addClassifyTrial(2, 0, 28, 28, smagcxc::kRate, 0.0);
    CMDTrialqv result;
    CMEGSpctmMagCxCSrcPrcsqv p;
    configure(p, rig);
    p.windows[0].begin = 30;
    p.windows[0].end = 150;
    ASSERT_EQ(tfsetup::setupMorlet(p, smagcxc::kRate, kShortWavelets), 1);
    p.megData = &data;
    p.trialSelectMode = 2;
    p.markerData = &marks;
    p.useTriggerShift = shift;
    p.multiTrialResults = 1;
    p.resultTrial = &result;
    p.resultTrialIndex = 1;
    Engine engine;
    engine.setSettings(&p);
    engine.threads = 2;
    ASSERT_EQ(engine.gridSrcScan(), 1) << p.lastMessage.toUtf8();
    EXPECT_EQ(p.lastMessage,
              CString("Spectral source scan for Non (2 trials) have been done sucessfully with AmpCxc Source Scan "));
    ASSERT_EQ(imagesOf(*data.getMDTrial(0)).size(), 1u);
    EXPECT_EQ(imagesOf(*data.getMDTrial(1)).size(), 0u);
    ASSERT_EQ(imagesOf(*data.getMDTrial(2)).size(), 1u);
    const std::vector<double> a = samplesOf(imagesOf(*data.getMDTrial(0))[0]);
    const std::vector<double> c = samplesOf(imagesOf(*data.getMDTrial(2))[0]);
    EXPECT_EQ(a == c, shift == 1);
    const std::vector<CVolumSourcImagqv*> sums = imagesOf(result);
    ASSERT_EQ(sums.size(), 1u);
    EXPECT_NE(sums[0]->notes.Find(CString("Non 2 trl summational image")), -1) << sums[0]->notes.toUtf8();
    const std::vector<double> m = samplesOf(sums[0]);
    ASSERT_EQ(m.size(), a.size());
    for (size_t i = 0; i < m.size(); i += 7) ASSERT_DOUBLE_EQ(m[i], (a[i] + c[i]) / 2) << i;
  }
}

namespace {

// An information window that keeps the lines announced to it.
class CInfoWindow : public CDialog {
 public:
  CInfoWindow()
      : CDialog(afxui::DialogTemplate{.id = 64711, .caption = "Info", .cx = 60, .cy = 20, .style = WS_POPUP,
                                      .controls = {}}) {}
  CString text;
  std::vector<CString> lines;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == CMEGSpctmMagCxCSrcPrcsqv::kInfoMessage) {
      lines.push_back(text);
      return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }
};

}  // namespace

// Progress goes to a shown information window as "<prefix><voxels>-><done>", once per voxel of
// each pass (accumulation segments name themselves in the prefix); a hidden window gets nothing.
TEST(SpctmMagCxCEngine, ProgressLinesReachTheShownInformationWindow) {
  Rig rig;
  CInfoWindow window;
  ASSERT_TRUE(window.Create(64711, nullptr));
  for (const int64_t store : {0, 1, -1}) {
    SCOPED_TRACE(store);
    window.lines.clear();
    window.ShowWindow(store < 0 ? SW_HIDE : SW_SHOW);
    CMEGSpctmMagCxCSrcPrcsqv p;
    configure(p, rig);
    p.storeMode = std::max<int64_t>(store, 0);
    p.accumulationPoints = 100;
    p.infDialog = &window;
    p.infText = &window.text;
    Engine engine;
    engine.setSettings(&p);
    engine.currentTrial = &rig.trial;
    engine.threads = 1;
    ASSERT_EQ(engine.gridSrcScan(), 1) << p.lastMessage.toUtf8();
    if (store < 0) {
      EXPECT_TRUE(window.lines.empty());
      continue;
    }
    const int64_t passes = store == 0 ? 1 : 2;  // 180 points in segments of 100
    // The sensor picks report each voxel first, then every scan pass does; the closing text
    // comes last.
    ASSERT_EQ(static_cast<int64_t>(window.lines.size()), (1 + passes) * rig.V + 1);
    EXPECT_EQ(window.lines.back(), CString("Source scan for current trial  has done!"));
    window.lines.pop_back();
    CString first;
    first.Format("Leadfield Cxc pick-operating:%I64d->0", static_cast<long long>(rig.V));
    EXPECT_EQ(window.lines.front(), first) << window.lines.front().toUtf8();
    // The pick set-up names the scan mode, sub-mode and slot code in the prefix.
    CString last;
    last.Format("Computing LfNml pick and operate(1 2 6)%s%I64d->%I64d", store == 1 ? "Segment:180->100:" : "",
                static_cast<long long>(rig.V), static_cast<long long>(rig.V));
    EXPECT_EQ(window.lines.back(), last) << window.lines.back().toUtf8();
  }
}

// With the sum on, the engine rents the storing trial (the dataset's last, a virtual trial)
// itself, leaves it out of the scan, attaches the mean of the other trials' images to it and
// hands it back; a stopped run, a run without the sum and a storing index outside the dataset
// attach no sums, and the trial is back in its dataset after each.
TEST(SpctmMagCxCEngine, TheEngineRentsTheStoringTrialForTheSums) {
  const std::vector<lendtest::RentCase> cases = lendtest::rentCases(
      2, 1, 5, 2, "Spectral source scan for 2 out of 3 have been done successfully  with AmpCxc Source Scan",
      "Spectral source scan stopped.",
      "Spectral source scan for 3 out of 3 have been done successfully  with AmpCxc Source Scan");
  Rig rig;
  const inversefixture::Fixture& f = smagcxc::fixture();
  for (const lendtest::RentCase& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGDataqv data;
    ASSERT_EQ(data.initMEGData(3, static_cast<int>(rig.S), rig.N), 1);
    data.setSessionName(CString("S1"));
    const double* x = f.values("data");
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < rig.S; ++j) {
        double* s = data.getMDTrial(i)->getChannel(j)->getDataWave();
        ASSERT_NE(s, nullptr);
        for (int64_t t = 0; t < rig.N; ++t) s[t] = (1.0 + i) * x[j * rig.N + t];
      }
    lendtest::makeLendable(data, 2);
    CMDTrialqv* storing = data.getMDTrial(2);
    CMEGSpctmMagCxCSrcPrcsqv p;
    configure(p, rig);
    p.megData = &data;
    lendtest::setResultTrialCase(p, c);
    Engine engine;
    engine.setSettings(&p);
    engine.threads = 2;
    std::atomic<int32_t> flag{c.stop};
    engine.stop = &flag;
    EXPECT_EQ(engine.gridSrcScan(), c.result) << p.lastMessage.toUtf8();
    EXPECT_EQ(p.lastMessage, CString(c.report.c_str()));
    lendtest::expectHandedBack(data, 2, storing, p.resultTrial, c.sums);
    if (!c.result) {
      for (int t = 0; t < 3; ++t) EXPECT_TRUE(imagesOf(*data.getMDTrial(t)).empty()) << t;
      continue;
    }
    ASSERT_EQ(imagesOf(*storing).size(), 1u) << "the sum alone, or the trial's own image without the sum";
    if (!c.sum) continue;
    const CVolumSourcImagqv* sum = imagesOf(*storing)[0];
    EXPECT_NE(sum->notes.Find(CString("All 2 trl summational image")), -1) << sum->notes.toUtf8();
    lendtest::expectMeanOf(samplesOf(sum),
                           {samplesOf(imagesOf(*data.getMDTrial(0))[0]), samplesOf(imagesOf(*data.getMDTrial(1))[0])}, true);
  }
}

// The store mode chooses the scan and the image's label; another store mode or filter mode gives
// no image, and an image that cannot be made says so.
TEST(SpctmMagCxCEngine, StoreModeChoosesTheScanAndTheImage) {
  Rig rig;
  CMEGSpctmMagCxCSrcPrcsqv p;
  configure(p, rig);
  Engine engine;
  engine.setSettings(&p);
  engine.threads = 2;
  ASSERT_EQ(engine.gridSrcScanInit(), 1) << p.lastMessage.toUtf8();
  std::unique_ptr<CVolumSourcImagqv> image(engine._filtVoxStorWndSelect());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getDataPts4Voxel(), engine.imageValues());
  EXPECT_EQ(image->getTimeSliceTotal(), p.windows[0].timeCount);
  EXPECT_EQ(image->notes, CString("Crl Gof Gov Qx \n"));
  ASSERT_EQ(engine.caiGridScan03SelectMethods(&rig.trial, 0, image.get()), 1);
  std::unique_ptr<CVolumSourcImagqv> direct(engine._voxelProduceStoreSelect(p.windows[0].timeCount));
  ASSERT_EQ(engine.grdScanWav01TrlSrc_RealTime(&rig.trial, 0, direct.get()), 1);
  EXPECT_TRUE(samplesOf(image.get()) == samplesOf(direct.get()));
  // Store mode 2 scans nothing: no image of zeros is reported as a result.
  p.storeMode = 2;
  std::unique_ptr<CVolumSourcImagqv> none(engine._voxelProduceStoreSelect(p.windows[0].timeCount));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->notes, CString("None")) << "no label for another store mode";
  EXPECT_EQ(engine.caiGridScan03SelectMethods(&rig.trial, 0, none.get()), 0);
  p.storeMode = 1;
  p.accumulationPoints = 60;
  std::unique_ptr<CVolumSourcImagqv> accumulated(engine._filtVoxStorWndSelect());
  ASSERT_NE(accumulated, nullptr);
  EXPECT_EQ(accumulated->notes, CString("Best Crl Gof Gov; Acum raw Grl Gof Gov 01 \n"));
  EXPECT_EQ(accumulated->getTimeSliceTotal(), 60);
  p.storeMode = 0;
  p.filterMode = 2;
  EXPECT_EQ(engine._filtVoxStorWndSelect(), nullptr);
  p.filterMode = 0;
  EXPECT_EQ(engine._voxelProduceStoreSelect(0), nullptr);
  EXPECT_EQ(p.lastMessage, CString("creating SAM storage failed, is there enough memory \n"));
}

// The set-up takes a voxel whose lead field determines no fit out of use: the scan goes on over
// the others, the voxel's records stay 0 and the closing text counts it. In accumulation the
// control window is not scanned.
TEST(SpctmMagCxCEngine, UnfitVoxelsAreLeftOutAndCounted) {
  Rig rig;
  for (int64_t j = 0; j < rig.S; ++j)
    for (int k = 0; k < 3; ++k) rig.fwd.getVoxSnsLfx()[4].snsLf[j].lf[k] = 0.0;
  for (const int64_t store : {0, 1}) {
    SCOPED_TRACE(store);
    CMDTrialqv& trial = rig.trial;
    const size_t before = imagesOf(trial).size();
    CMEGSpctmMagCxCSrcPrcsqv p;
    configure(p, rig);
    halfWindows(p);
    p.storeMode = store;
    p.accumulationPoints = 30;
    Engine engine;
    engine.setSettings(&p);
    engine.currentTrial = &trial;
    engine.threads = 2;
    ASSERT_EQ(engine.gridSrcScan(), 1) << p.lastMessage.toUtf8();
    EXPECT_EQ(p.lastMessage,
              CString("Source scan for current trial  has done! (1 voxels could not be scanned)"));
    const std::vector<CVolumSourcImagqv*> images = imagesOf(trial);
    ASSERT_EQ(images.size(), before + (store == 0 ? 3 : 1));
    const CVolumSourcImagqv* a = images[before];
    const int64_t V = a->getSizeWHD(), P = a->getDataPts4Voxel();
    const std::vector<double> values = samplesOf(a);
    for (int64_t s = 0; s < a->getTimeSliceTotal(); ++s) {
      for (int64_t k = 0; k < P; ++k) ASSERT_EQ(values[(s * V + 4) * P + k], 0.0) << s;
      double next = 0;
      for (int64_t k = 0; k < P; ++k) next += std::fabs(values[(s * V + 5) * P + k]);
      EXPECT_GT(next, 0.0) << "the next voxel is scanned";
    }
  }
}

// The set-up finds the first trial of the selection before it scans: without a trial, or with
// every trial of an all-trials scan virtual, it does not start.
TEST(SpctmMagCxCEngine, SetUpNeedsAFirstTrial) {
  Rig rig;
  {
    CMEGSpctmMagCxCSrcPrcsqv p;
    rig.setup(p);
    Engine engine;
    engine.setSettings(&p);
    EXPECT_EQ(engine.getCheck1stTrl4InitFwdInvData(), 0);
    EXPECT_EQ(engine.gridSrcScanInit(), 0);
  }
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(3, 3, 8), 1);
  for (int t = 0; t < 3; ++t) {
    CTrialIdentity id = data.getMDTrial(t)->getTrialIdentity();
    id.virtualTrial = t < 2 ? 1 : 0;
    data.getMDTrial(t)->setTrialIdentity(id);
  }
  CMEGSpctmMagCxCSrcPrcsqv p;
  configure(p, rig);
  p.megData = &data;
  p.trialSelectMode = 1;
  Engine engine;
  engine.setSettings(&p);
  EXPECT_EQ(engine.getCheck1stTrl4InitFwdInvData(), 1);
  EXPECT_EQ(p.trialIndex, 2);
  CTrialIdentity id = data.getMDTrial(2)->getTrialIdentity();
  id.virtualTrial = 1;
  data.getMDTrial(2)->setTrialIdentity(id);
  EXPECT_EQ(engine.getCheck1stTrl4InitFwdInvData(), 0);
}

// The set-up computes the lead fields of the template image's grid at every start: on a helmet
// of 40 gradiometers the box of 3 x 3 x 2 points gives 18 voxels, and the same box with 2 x
// points at the next start 12.
TEST(SpctmMagCxCEngine, TheSetUpComputesTheLeadFieldsOfTheTemplateGrid) {
  const double centre[3] = {2.0, 45.0, -3.0};
  const int64_t N = 300;
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(1, 40, 4), 1);
  CMDTrialqv* trial = data.getTrialqv(0);
  fwdtest::build(*trial, fwdtest::helmet(40, centre, 100.0, 50.0));
  for (int j = 0; j < 40; ++j) {
    double* x = new double[N];
    for (int64_t t = 0; t < N; ++t) x[t] = std::sin(0.3 * t + j) * 1e-12;
    ASSERT_EQ(trial->getChannel(j)->setSizeData(N, x), N);
  }
  CMEGSpctmMagCxCSrcPrcsqv p;
  p.autoConfirm = 1;
  p.megData = &data;
  p.goodSensorsOnly = 0;
  CMDataForwardqv* fwd = p.getFwd(true);
  ASSERT_NE(fwd, nullptr);
  fwd->userSphere.setSphere(centre[0], centre[1], centre[2], 90.0);
  fwd->sphereModel = 1;
  fwd->constrained = 0;
  fwd->applySnsGain = 0;
  ASSERT_EQ(p.resetSamSettings(), 1);
  CVolumSourcImagqv* box = p.getSamSettings(false);
  box->rangeX[0] = -18;
  box->rangeY[0] = 27;
  box->rangeZ[0] = -21;
  box->dimX = 3;
  box->dimY = 3;
  box->dimZ = 2;
  box->stepX = box->stepY = box->stepZ = 18.0;
  p.scanMode = 1;
  p.cxcSubMode = 2;
  p.dataType = CMEGSpctmMagCxCSrcPrcsqv::kMagnitude;
  p.slotSensors[0] = 8;
  p.windows[0].begin = 40;
  p.windows[0].end = 259;
  ASSERT_EQ(tfsetup::setupMorlet(p, 600.0, {50.0, 60.0, 2, 5.0, true}), 1);
  CMEGVlmScanSpctmMagCxCqv engine;
  engine.setSettings(&p);
  for (const int64_t x : {int64_t{3}, int64_t{2}}) {
    SCOPED_TRACE(x);
    box->dimX = x;
    ASSERT_EQ(engine.gridSrcScanInit(), 1) << p.lastMessage.toUtf8();
    EXPECT_EQ(fwd->getNumSrc(), x * 6);
    EXPECT_EQ(fwd->getNumSns(), 40);
    EXPECT_EQ(p.numVoxels, x * 6);
  }
}

// An amplitude scan with the first matcher's key-sensor switch on (its default) and more key
// sensors than picked sensors: the first start refuses and turns the owner's switch off, and
// the next start runs without it.
TEST(SpctmMagCxCEngine, AKeySensorSwitchThatCannotHoldIsOffForTheNextStart) {
  Rig rig;
  CMEGSpctmMagCxCSrcPrcsqv p;
  configure(p, rig);
  p.scanMode = 0;
  p.dataType = CMEGSpctmMagCxCSrcPrcsqv::kReal;
  p.ampSensors = 10;
  p.ampMatch.m_bPickSns = 1;
  Engine engine;
  engine.setSettings(&p);
  engine.currentTrial = &rig.trial;
  engine.threads = 2;
  const size_t before = imagesOf(rig.trial).size();
  EXPECT_EQ(engine.gridSrcScan(), 0);
  EXPECT_EQ(p.lastMessage.Find(CString("Initializing scan error!")), 0) << p.lastMessage.toUtf8();
  EXPECT_EQ(p.ampMatch.m_bPickSns, 0);
  EXPECT_EQ(imagesOf(rig.trial).size(), before);
  ASSERT_EQ(engine.gridSrcScan(), 1) << p.lastMessage.toUtf8();
  EXPECT_EQ(imagesOf(rig.trial).size(), before + 1);
}

// The statistics switch a scope sets is back to its value after the scope, also when the scope
// is left early, as a failed assertion leaves it.
TEST(SpctmMagCxCEngine, TheStatisticsSwitchIsGivenBackWhenItsScopeEnds) {
  ASSERT_EQ(CVoxelProduceStore::m_bCmpSrcSdSkewKurt.load(), 0);
  auto leaveEarly = [] {
    const StatisticsSwitch on(1);
    if (CVoxelProduceStore::m_bCmpSrcSdSkewKurt.load() == 1) return;
    ADD_FAILURE() << "the switch was not set";
  };
  leaveEarly();
  EXPECT_EQ(CVoxelProduceStore::m_bCmpSrcSdSkewKurt.load(), 0);
}
