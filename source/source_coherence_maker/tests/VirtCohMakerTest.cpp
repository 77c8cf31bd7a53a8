// The coherence makers: windowed correlations and covariances against numpy, the items' records,
// the window edge cases, failures that add nothing, the trial choice and the wave helpers.
#include "source/source_coherence_maker/VirtSrcCohMaker.h"

#include "source/source_coherence_maker/tests/CohMakerFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace cohmakertest;
using testsupport::MessageBoxRecorder;

namespace {

// The bound is relative, so an expected 0 must be matched exactly, and a NaN fails because no
// comparison with it holds. ASSERT_EQ leaves only this helper on a size mismatch, which keeps the
// loop inside the shorter vector; the calling test goes on.
void expectClose(const std::vector<double>& got, const std::vector<double>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t k = 0; k < want.size(); ++k)
    EXPECT_LE(std::fabs(got[k] - want[k]), 1e-12 * std::fabs(want[k])) << what << " value " << k;
}

// The wave maker's items for a set made from the courses.
std::vector<std::vector<double>> waveValues(const GoldenCase& c, int type, int& result) {
  // Dataset, maker and set live only inside this call; the values go out as plain vectors.
  Dataset d(1);
  CFaceVirtChnlWaveqv* face = addWaves(d.trial(0), c.courses);
  CVirtWaveSrcCohMakerqv maker;
  maker.setCohType(type);
  CSrcCohFaceqv set;
  // The outcome goes out through the reference even when no item was made, in which case the
  // returned list is empty.
  result = maker.doSrcCohSet(face, &set, c.window, c.step, c.delay);
  std::vector<std::vector<double>> out;
  for (INT64 i = 0; i < set.getCohDataPtsTotal(); ++i) out.push_back(valuesOf(*set.getSrcCohData(i)));
  return out;
}

}  // namespace

// Each golden case runs twice on the same courses, with type 0 for the correlation and type 1 for
// the covariance. One item is expected per pair, in the order in which the golden case lists the
// pairs.
TEST(VirtCohMaker, WaveMeasuresMatchNumpySlidingWindows) {
  const auto cases = readGoldens(SORAVEX_COH_MAKER_GOLDENS);
  ASSERT_FALSE(cases.empty());
  for (const GoldenCase& c : cases) {
    const std::string what = "D=" + std::to_string(c.samples) + " W=" + std::to_string(c.window) +
                             " S=" + std::to_string(c.step) + " c=" + std::to_string(c.delay);
    int result = 0;
    const auto corr = waveValues(c, 0, result);
    EXPECT_EQ(result, 1) << what;
    const auto cov = waveValues(c, 1, result);
    // The counts are asserted first, since both lists are indexed by the golden case's pair
    // numbers below.
    ASSERT_EQ(corr.size(), c.pairs.size()) << what;
    ASSERT_EQ(cov.size(), c.pairs.size()) << what;
    for (size_t p = 0; p < c.pairs.size(); ++p) {
      expectClose(corr[p], c.pairs[p].corr, what + " correlation");
      expectClose(cov[p], c.pairs[p].cov, what + " covariance");
    }
  }
}

TEST(VirtCohMaker, SpectralMeasuresReadTheChosenComponentOfEachBand) {
  const auto cases = readGoldens(SORAVEX_COH_MAKER_GOLDENS);
  ASSERT_FALSE(cases.empty());
  const GoldenCase& c = cases.front();
  // Both components are expected to give the same measures, because the factor of a band, its sign
  // included, is shared by both sensors of a pair and its sign cancels in the product.
  for (int component : {0, 1}) {
    Dataset d(1);
    CFaceVirtChnlSpctmqv* face = addSpectra(d.trial(0), c.courses, 2);
    // Code 9 selects the correlation and code 8 the covariance; the wave maker uses 0 and 1 for
    // the same two measures.
    for (int code : {9, 8}) {
      CVirtSpctmCohMakerqv maker;
      maker.cohType = code;
      maker.dataType = component;
      CSrcCohFaceqv set;
      ASSERT_EQ(maker.doSrcCohSet(face, &set, c.window, c.step, c.delay), 1);
      // Pairs outer, bands inner; band k holds the course times ±(k + 1).
      ASSERT_EQ(set.getCohDataPtsTotal(), static_cast<INT64>(c.pairs.size() * 2));
      for (size_t p = 0; p < c.pairs.size(); ++p)
        for (int k = 0; k < 2; ++k) {
          // Scaling both courses by k + 1 leaves a correlation unchanged and multiplies a
          // covariance by the square: in band 1 each course is doubled, so the covariance is four
          // times the golden one.
          std::vector<double> want = code == 9 ? c.pairs[p].corr : c.pairs[p].cov;
          if (code == 8)
            for (double& v : want) v *= (k + 1) * (k + 1);
          expectClose(valuesOf(*set.getSrcCohData(static_cast<INT64>(p * 2 + k))), want,
                      "component " + std::to_string(component) + " code " + std::to_string(code));
        }
    }
  }
}

TEST(VirtCohMaker, ItemsCarryTheSensorsAndTheirBands) {
  Dataset d(1);
  // Three sensors give the pairs (0, 1), (0, 2) and (1, 2) in that order, and the checks below
  // pick their items by it.
  const Courses courses = {course(40, 1), course(40, 2), course(40, 3)};
  CFaceVirtChnlWaveqv* waves = addWaves(d.trial(0), courses);
  CFaceVirtChnlSpctmqv* spectra = addSpectra(d.trial(0), courses, 2);

  CVirtWaveSrcCohMakerqv wave;
  CSrcCohFaceqv waveSet;
  ASSERT_EQ(wave.doSrcCohSet(waves, &waveSet, 10, 1, 1), 1);
  ASSERT_EQ(waveSet.getCohDataPtsTotal(), 3);
  const CSrcCohDataqv& w = *waveSet.getSrcCohData(2);  // the pair (1, 2)
  // Names count from 1, so item 2 ends in 3.
  EXPECT_EQ(w.name, CString("SrcCoh_virtwave3"));
  EXPECT_EQ(w.windowLength, 10);
  EXPECT_EQ(w.methodCode, 0);
  // A window of 10 fits at 40 - 10 + 1 = 31 places, and a delay of 1 takes one of them away, which
  // leaves 30.
  EXPECT_EQ(w.getSlices(), 31 - 1);
  // Fields ending in 1 describe the first sensor of the pair, here sensor 1, and those ending in 2
  // the second, here sensor 2.
  EXPECT_DOUBLE_EQ(w.position1[2], 3.0);
  EXPECT_DOUBLE_EQ(w.position2[1], 4.0);
  EXPECT_DOUBLE_EQ(w.range1[0], 2.0);
  EXPECT_DOUBLE_EQ(w.range2[1], 42.0);
  EXPECT_DOUBLE_EQ(w.extra1[0], 11.0);
  EXPECT_DOUBLE_EQ(w.extra2[1], 22.0);

  CVirtSpctmCohMakerqv spctm;
  spctm.cohType = 9;
  CSrcCohFaceqv spctmSet;
  // The 31 values expected below fit a window of 10 moved by 1 without delay, so the step of -1
  // also falls back to a usable one.
  ASSERT_EQ(spctm.doSrcCohSet(spectra, &spctmSet, -1, -1, 0), 1);
  // Three pairs times two bands. Item 3 is 1 * 2 + 1: the second pair in its second band.
  ASSERT_EQ(spctmSet.getCohDataPtsTotal(), 6);
  const CSrcCohDataqv& s = *spctmSet.getSrcCohData(3);  // pair (0, 2), band 1
  EXPECT_EQ(s.name, CString("SrcCoh_virtspctm4"));
  EXPECT_EQ(s.windowLength, 10);  // the maker's window for -1
  EXPECT_EQ(s.methodCode, 9);
  EXPECT_EQ(s.getSlices(), 31);
  EXPECT_DOUBLE_EQ(s.position2[0], 2.0);
  // Band 1 of sensor 0: 1 x 2 Hz + 4 Hz, half a band either side; sensor 2 starts at 6 Hz.
  EXPECT_DOUBLE_EQ(s.range1[0], 5.0);
  EXPECT_DOUBLE_EQ(s.range1[1], 7.0);
  // The centre for sensor 2 is 1 x 2 + 6 = 8 Hz, so its band runs from 7 to 9.
  EXPECT_DOUBLE_EQ(s.range2[0], 7.0);
  EXPECT_DOUBLE_EQ(s.range2[1], 9.0);
  EXPECT_DOUBLE_EQ(s.extra1[0], 3.0);
  EXPECT_DOUBLE_EQ(s.extra2[0], 5.0);
  EXPECT_DOUBLE_EQ(s.extra2[1], 7.0);
}

TEST(VirtCohMaker, WindowEdgeCases) {
  const Courses two = {course(20, 4), course(20, 5)};
  // With D = 20 samples and W = 5 there are 16 window positions. A delay c leaves (D - W - |c|) /
  // S + 1 values in whole numbers: 14 for c = 2 or -2 with step 1, and (20 - 5 - 1) / 3 + 1 = 5
  // for step 3 with c = 1. A delay of 17 leaves none. The most negative INT64 is a case of its own
  // because its magnitude does not fit an INT64, so it cannot simply be negated.
  struct Case {
    const char* what;
    INT64 window, step, delay;
    int type;
    int result;
    INT64 values;  // per item; -1: no item
  } cases[] = {
      {"window longer than the courses", 30, 1, 0, 0, 0, -1},
      {"delay 0 compares the same windows", 5, 1, 0, 0, 1, 16},
      {"delay 2 with step 1", 5, 1, 2, 0, 1, 14},
      {"negative delay", 5, 1, -2, 0, 1, 14},
      {"step 3", 5, 3, 1, 1, 1, 5},
      {"an unknown code gives zeros", 5, 1, 0, 7, 1, 16},
      {"a step below 1 makes no window", 5, 0, 0, 0, 0, -1},
      {"a window below 1 makes no window", 0, 1, 0, 0, 0, -1},
      {"a delay beyond the window positions", 5, 1, 17, 0, 0, -1},
      {"the most negative delay", 5, 1, std::numeric_limits<INT64>::min(), 0, 0, -1},
  };
  for (const Case& c : cases) {
    Dataset d(1);
    CFaceVirtChnlWaveqv* face = addWaves(d.trial(0), two);
    CVirtWaveSrcCohMakerqv maker;
    // The field is written directly because setCohType does not store an unknown code, and the row
    // with type 7 needs one.
    maker.cohType = c.type;
    CSrcCohFaceqv set;
    EXPECT_EQ(maker.doSrcCohSet(face, &set, c.window, c.step, c.delay), c.result) << c.what;
    // A refused run must leave the set empty, so there is no item to look at afterwards.
    if (c.values < 0) {
      EXPECT_EQ(set.getCohDataPtsTotal(), 0) << c.what;
      continue;
    }
    ASSERT_EQ(set.getCohDataPtsTotal(), 1) << c.what;
    const std::vector<double> v = valuesOf(*set.getSrcCohData(0));
    EXPECT_EQ(static_cast<INT64>(v.size()), c.values) << c.what;
    if (c.type == 7) {
      for (double x : v) EXPECT_EQ(x, 0.0) << c.what;
    }
  }
  // A negative delay leaves the first |c| values at 0; value k compares x[k ..] with y[k - |c| ..].
  Dataset d(1);
  CFaceVirtChnlWaveqv* face = addWaves(d.trial(0), two);
  CVirtWaveSrcCohMakerqv maker;
  CSrcCohFaceqv set;
  ASSERT_EQ(maker.doSrcCohSet(face, &set, 5, 1, -2), 1);
  const std::vector<double> v = valuesOf(*set.getSrcCohData(0));
  EXPECT_EQ(v[0], 0.0);
  EXPECT_EQ(v[1], 0.0);
  Ccorrelation02Pearson r;
  // Value 2 is the first one computed: x[2 .. 6] against y[0 .. 4].
  EXPECT_DOUBLE_EQ(v[2], r.pearsoncorrelation(two[0].data() + 2, two[1].data(), 5));
  // Delay 3, step 1: the last value compares x[D - W - c ..] with y[D - W ..].
  CSrcCohFaceqv delayed;
  ASSERT_EQ(maker.doSrcCohSet(face, &delayed, 5, 1, 3), 1);
  const std::vector<double> last = valuesOf(*delayed.getSrcCohData(0));
  // 20 - 5 - 3 + 1 = 13 values; the last, number 12, pairs x[12 .. 16] with y[15 .. 19], the final
  // samples of y.
  ASSERT_EQ(last.size(), 13u);
  EXPECT_DOUBLE_EQ(last[12], r.pearsoncorrelation(two[0].data() + 12, two[1].data() + 15, 5));
}

TEST(VirtCohMaker, OneSensorMakesNoItemAndSucceeds) {
  Dataset d(1);
  CFaceVirtChnlWaveqv* waves = addWaves(d.trial(0), {course(20, 1)});
  CFaceVirtChnlSpctmqv* spectra = addSpectra(d.trial(0), {course(20, 1)}, 3);
  // Both makers write into one set, so the closing count covers both. Having no pair is a success,
  // unlike unreadable data, for which the result is 0.
  CSrcCohFaceqv set;
  CVirtWaveSrcCohMakerqv wave;
  CVirtSpctmCohMakerqv spctm;
  EXPECT_EQ(wave.doSrcCohSet(waves, &set, 5, 1, 0), 1);
  EXPECT_EQ(spctm.doSrcCohSet(spectra, &set, 5, 1, 0), 1);
  EXPECT_EQ(set.getCohDataPtsTotal(), 0);
}

// A pair whose data cannot be read ends the trial with nothing added, not with the items of the
// pairs before it.
TEST(VirtCohMaker, ATrialThatFailsAddsNothing) {
  struct Case {
    const char* what;
    // The damage is appended behind three good waves, so good pairs can come before the bad slot;
    // a maker that added items as it went would leave some behind.
    std::function<void(CFaceVirtChnlWaveqv&)> damage;
  } cases[] = {
      {"an empty slot", [](CFaceVirtChnlWaveqv& f) { f.Add(nullptr); }},
      {"a wave without samples", [](CFaceVirtChnlWaveqv& f) { f.Add(new CVirtChnlWaveqv); }},
  };
  for (const Case& c : cases) {
    Dataset d(1);
    CFaceVirtChnlWaveqv* face = addWaves(d.trial(0), {course(30, 1), course(30, 2), course(30, 3)});
    c.damage(*face);
    CVirtWaveSrcCohMakerqv maker;
    // cmpSrcCoh4Trial takes no window arguments and works with the maker's own fields.
    maker.cohWnd = 5;
    maker.cohDelay = 0;
    EXPECT_EQ(maker.cmpSrcCoh4Trial(&d.trial(0)), 0) << c.what;
    CSrcCohFaceqv* set = d.trial(0).getFaceSrcCoh(0);
    // Two outcomes are accepted: the trial got no set, or it has one without items.
    EXPECT_TRUE(!set || set->getCohDataPtsTotal() == 0) << c.what;
  }
  // Spectra: a band that a spectrum of the pair lacks is not read.
  Dataset d(1);
  CFaceVirtChnlSpctmqv* spectra = addSpectra(d.trial(0), {course(30, 1), course(30, 2)}, 2);
  CVirtSpctmCohMakerqv maker;
  maker.dataType = 2;  // no derived table was made
  CSrcCohFaceqv set;
  EXPECT_EQ(maker.doSrcCohSet(spectra, &set, 5, 1, 0), 0);
  EXPECT_EQ(set.getCohDataPtsTotal(), 0);
}

TEST(VirtCohMaker, TrialChoices) {
  MessageBoxRecorder boxes;
  const Courses courses = {course(30, 1), course(30, 2), course(30, 3)};
  struct Case {
    const char* what;
    int choice;
    // Each entry is the trial of one mark, so a trial may appear twice; 7 lies outside the three
    // trials and gets no items.
    std::vector<int> marks;  // marker class of choice 2
    int skipRepeat;
    // Three sensors make three items per computed run. With repeats skipped, trial 0 is computed
    // once for its two marks and gets 3; with repeats computed it runs twice and gets 6.
    std::vector<INT64> itemsPerTrial;
    const char* caption;
  } cases[] = {
      {"current trial", 0, {}, 1, {3, 0, 0}, "T0 has been analyzed with Wave Cross-channel Coherence  successfully!"},
      {"all trials", 1, {}, 1, {3, 3, 3}, "Total:3 successfully computed:3 with Wave Cross-channel Coherence"},
      {"marker class, repeats skipped", 2, {0, 0, 2, 7}, 1, {3, 0, 3},
       "Spike trigger:4 :computed:2 with Wave Cross-channel Coherence "},
      {"marker class, repeats computed", 2, {0, 0, 2}, 0, {6, 0, 3},
       "Spike trigger:3 :computed:3 with Wave Cross-channel Coherence "},
  };
  for (const Case& c : cases) {
    Dataset d(3);
    for (int t = 0; t < 3; ++t) addWaves(d.trial(t), courses);
    CVirtWaveSrcCohMakerqv maker;
    maker.megDataSets = &d.list;
    maker.cohWnd = 5;
    maker.trialChoice = c.choice;
    maker.skipRepeatTrial = c.skipRepeat;
    if (c.choice == 2) maker.markerClass = addMarkerClass(*d.data, "Spike", c.marks);
    EXPECT_EQ(maker.cmpSrcCoh4Dataset(), 1) << c.what;
    for (int t = 0; t < 3; ++t) {
      CSrcCohFaceqv* set = d.trial(t).getFaceSrcCoh(0);
      EXPECT_EQ(set ? set->getCohDataPtsTotal() : 0, c.itemsPerTrial[static_cast<size_t>(t)]) << c.what << " trial " << t;
    }
    // A run over several trials must leave the dataset on the trial it started from and give the
    // processing mark back.
    EXPECT_EQ(d.data->getCurrentTrialIndx(), 0) << c.what;
    EXPECT_EQ(d.data->getProcessing(), 0) << c.what;
  }
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

TEST(VirtCohMaker, TrialChoiceFailures) {
  MessageBoxRecorder boxes;
  Dataset d(2);
  addWaves(d.trial(0), {course(30, 1), course(30, 2)});
  CVirtWaveSrcCohMakerqv maker;
  maker.megDataSets = &d.list;
  maker.cohWnd = 5;
  maker.trialChoice = 5;
  EXPECT_EQ(maker.cmpSrcCoh4Dataset(), 0);
  EXPECT_EQ(boxes.last(), CString("Selected trial-trigger error!"));
  maker.trialChoice = 2;  // without a marker class
  EXPECT_EQ(maker.cmpSrcCoh4Dataset(), 0);
  // A dataset another operation processes is left alone.
  maker.trialChoice = 0;
  ASSERT_TRUE(d.data->claimProcessing());
  EXPECT_EQ(maker.cmpSrcCoh4Dataset(), 0);
  EXPECT_EQ(boxes.last(), CString("The data are being processed: wait until that has finished."));
  // The test took the mark itself, so it has to give it back; otherwise the next run would be
  // refused for the mark and prove nothing about the stop.
  d.data->setProcessing(0);
  // A stop asked for before the first pair: nothing joins any set.
  maker.requestStop();
  EXPECT_EQ(maker.cmpSrcCoh4Dataset(), 0);
  // A null set shows that the stopped run did not even create an empty one for the trial.
  EXPECT_EQ(d.trial(0).getFaceSrcCoh(0), nullptr);
  EXPECT_EQ(d.data->getProcessing(), 0);
  // Without a list there is nothing to refresh.
  CVirtWaveSrcCohMakerqv lone;
  EXPECT_EQ(lone.cmpSrcCoh4Dataset(), 0);
}

TEST(VirtCohMaker, ADatasetOfOneTrialComputesTheCurrentTrial) {
  Dataset d(1);
  addWaves(d.trial(0), {course(30, 1), course(30, 2)});
  CVirtSpctmCohMakerqv spctm;
  addSpectra(d.trial(0), {course(30, 1), course(30, 2)}, 1);
  spctm.megDataSets = &d.list;
  // Choice 1, all trials, turns into 0, the current trial, when the dataset has just one.
  spctm.trialChoice = 1;
  spctm.cohType = 9;
  EXPECT_EQ(spctm.cmpSrcCoh4Dataset(), 1);
  EXPECT_EQ(spctm.trialChoice, 0);
  EXPECT_EQ(spctm.totalTrl, 1);
  EXPECT_EQ(d.trial(0).getFaceSrcCoh(0)->getCohDataPtsTotal(), 1);
}

TEST(VirtCohMaker, ThePackageIndexIsClampedIntoTheTrialsPackages) {
  Dataset d(1);
  // Package 0 has two sensors and package 1 has three, so the sensor and item counts tell which
  // package was used.
  addWaves(d.trial(0), {course(30, 1), course(30, 2)}, 0);
  addWaves(d.trial(0), {course(30, 1), course(30, 2), course(30, 3)}, 1);
  CVirtWaveSrcCohMakerqv maker;
  maker.megDataSets = &d.list;
  // 5 is clamped down to 1, the last package, and the later -4 up to 0, whose two sensors make one
  // pair. The clamped number is written back into vsPkgID.
  maker.vsPkgID = 5;
  ASSERT_EQ(maker.updateMEGData(), 1);
  EXPECT_EQ(maker.vsPkgID, 1);
  EXPECT_EQ(maker.virtFace->getTotalSns(), 3);
  maker.vsPkgID = -4;
  maker.cohWnd = 5;
  EXPECT_EQ(maker.cmpSrcCoh4Trial(&d.trial(0)), 1);
  EXPECT_EQ(maker.vsPkgID, 0);
  EXPECT_EQ(d.trial(0).getFaceSrcCoh(0)->getCohDataPtsTotal(), 1);
  // A trial without packages has nothing to compute.
  Dataset empty(1);
  maker.megDataSets = &empty.list;
  EXPECT_EQ(maker.updateMEGData(), 0);
  EXPECT_EQ(maker.cmpSrcCoh4Trial(&empty.trial(0)), 0);
}

TEST(VirtCohMaker, WaveHelpers) {
  MessageBoxRecorder boxes;
  CVirtWaveSrcCohMakerqv maker;
  // The rows run on one maker, so their order counts: 2 comes right after the accepted 1, and the
  // stored 0 shows that a refused code resets the type instead of keeping the last one.
  const struct {
    int type, result, stored;
  } types[] = {{0, 1, 0}, {1, 1, 1}, {2, 0, 0}, {-1, 0, 0}};
  for (const auto& t : types) {
    EXPECT_EQ(maker.setCohType(t.type), t.result) << t.type;
    EXPECT_EQ(maker.cohType, t.stored) << t.type;
  }

  Dataset d(1);
  const std::vector<double> a = course(10, 1);
  CFaceVirtChnlWaveqv* face = addWaves(d.trial(0), {a, course(6, 2)});
  face->Add(new CVirtChnlWaveqv);  // no data
  const CVirtChnlWaveqv* first = face->getVirtChnlWaveqv(0);
  double out[10] = {};
  // Both ends are included: 2 to 4 writes a[2], a[3] and a[4] to out[0 .. 2].
  EXPECT_EQ(maker.getSnsTimeData(first, 2, 4, out), 1);
  EXPECT_EQ(out[0], a[2]);
  EXPECT_EQ(out[2], a[4]);
  EXPECT_EQ(maker.getSnsTimeData(first, 8, 10, out), 0);  // beyond the wave
  EXPECT_EQ(maker.getSnsTimeData(first, -1, 3, out), 0);
  EXPECT_EQ(maker.getSnsTimeData(first, 1, 2, nullptr), 0);

  // Each wave is clamped into its own samples; the one without data has no array.
  auto copies = maker.copySelectData(4, 8, &d.trial(0));
  // The range 4 to 8 asks for five values. The second wave has 6 samples, so only its samples 4
  // and 5 are copied, to places 0 and 1, and the rest stays 0.
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(copies[0][0], a[4]);
  EXPECT_EQ(copies[0][4], a[8]);
  EXPECT_EQ(copies[1][0], face->getVirtChnlWaveqv(1)->getDataWave()[4]);
  EXPECT_EQ(copies[1][1], face->getVirtChnlWaveqv(1)->getDataWave()[5]);
  EXPECT_EQ(copies[1][4], 0.0);
  EXPECT_EQ(copies[2], nullptr);
  EXPECT_TRUE(maker.copySelectData(5, 4, &d.trial(0)).empty());
  // A package number that does not exist gives an empty result here and is not clamped as in
  // updateMEGData. It goes back to 0 for the calls below.
  maker.vsPkgID = 3;
  EXPECT_TRUE(maker.copySelectData(0, 4, &d.trial(0)).empty());
  maker.vsPkgID = 0;

  maker.megDataSets = &d.list;
  EXPECT_EQ(maker.getWorkChnl(&d.trial(0)), 0);  // the wave without samples
  EXPECT_EQ(boxes.last(), CString("There is error in channel number or sample!?"));
  // RemoveAt only takes the slot out, so the pointer is fetched first and the wave is deleted by
  // hand.
  CVirtChnlWaveqv* empty = face->channelAt(2);
  face->RemoveAt(2);
  delete empty;
  EXPECT_EQ(maker.getWorkChnl(&d.trial(0)), 2);
  EXPECT_EQ(maker.updateProgress(1, 2, 3, 4), 0);  // no window to show it
}

TEST(VirtCohMaker, CopiesKeepEverySetting) {
  CVirtWaveSrcCohMaker04Dataset maker;
  maker.cohWnd = 33;
  maker.cohDelay = -2;
  maker.vsPkgID = 4;
  maker.methodName = "M";
  maker.idle.store(0);
  // A stop asked for before the copy is made travels with it.
  maker.requestStop();
  CVirtWaveSrcCohMaker04Dataset copy(maker);
  EXPECT_EQ(copy.cohWnd, 33);
  EXPECT_EQ(copy.cohDelay, -2);
  EXPECT_EQ(copy.vsPkgID, 4);
  EXPECT_EQ(copy.methodName, CString("M"));
  EXPECT_EQ(copy.idle.load(), 0);
  EXPECT_TRUE(copy.stopped());
  // The copy has a stop flag of its own: clearing it must leave the original's set.
  copy.stopRequest.store(0);
  EXPECT_TRUE(maker.stopped());
}

// Items the memory cannot hold are refused before any is made.
TEST(VirtCohMaker, ItemsBeyondTheMemoryAreRefused) {
  MessageBoxRecorder boxes;
  EXPECT_TRUE(virtCohItemsFit(10, 10));
  // A negative count passes without a message.
  EXPECT_TRUE(virtCohItemsFit(10, -3));
  EXPECT_EQ(boxes.count(), 0u);
  // 2^40 times 2^20 is 2^60 values; at eight bytes each that would be 2^63 bytes, one more than an
  // INT64 can hold, so the size itself can overflow.
  EXPECT_FALSE(virtCohItemsFit(INT64(1) << 40, INT64(1) << 20));
  EXPECT_EQ(boxes.last(), CString("Is memory enough?!"));
}
