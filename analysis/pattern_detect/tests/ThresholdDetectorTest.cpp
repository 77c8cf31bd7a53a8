// The threshold detector against a numpy restatement on a real recording read by MNE, its
// filing rules on small fixtures, and the parameter file.
#include "analysis/pattern_detect/ThresholdDetector.h"

#include "analysis/pattern_detect/tests/PatternFixture.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/pattern_detect/tests/data/ThresholdGoldens.inc"

namespace {

// One golden run: the criterion scanned, the last sample scanned, the mark limit, the expected
// peak and the expected marks. A marks tuple is channel, first sample, last sample, value, in the
// order the detector files them, because the test compares by position.
struct Scan {
  int criterion = 0;
  INT64 end = 0;
  int maximum = 0;
  double peak = 0;
  std::vector<std::tuple<int, INT64, INT64, double>> marks;
};

// The parsed golden text. silent, scale, start and end are common to the runs, while a Scan
// carries its own end and mark limit. The estimate uses start to end given here, and the scan that
// follows stops at the run's own end.
struct Golden {
  std::vector<std::vector<double>> channels;
  double rate = 0;
  INT64 silent = 0, start = 0, end = 0;
  int maximum = 0;
  double scale = 0;
  std::vector<Scan> runs;
};

// Parses the golden text on the first call and hands out the same object afterwards. The text is a
// tag with channel count, sample count and rate, then the samples channel by channel, then a tag
// with the common settings, then the runs. Extraction is purely positional, so the order of the
// reads must match the order in which the data was written.
const Golden& golden() {
  static const Golden g = [] {
    Golden out;
    std::istringstream in(kThresholdGoldens);
    std::string word;
    size_t C = 0, N = 0;
    in >> word >> C >> N >> out.rate;
    for (size_t c = 0; c < C; ++c) {
      std::vector<double> x(N);
      for (double& v : x) in >> v;
      out.channels.push_back(x);
    }
    in >> word >> out.silent >> out.maximum >> out.scale >> out.start >> out.end;
    // The first word other than "criterion", or the end of the text, ends the list of runs. The
    // word test comes after the extraction, so a failed read at the end adds no empty run.
    while (in >> word && word == "criterion") {
      Scan r;
      // The count in the run's header tells how many mark rows follow. Reading too few would leave
      // a number where the loop expects the next "criterion" and end the list early.
      size_t marks = 0;
      in >> r.criterion >> r.end >> r.maximum >> r.peak >> marks;
      for (size_t m = 0; m < marks; ++m) {
        int c = 0;
        INT64 first = 0, last = 0;
        double v = 0;
        in >> c >> first >> last >> v;
        r.marks.emplace_back(c, first, last, v);
      }
      out.runs.push_back(r);
    }
    return out;
  }();
  return g;
}

// Maps a criterion number to its estimating method, so tests can loop over criteria 0 to 4. Any
// other number lands on the window sum estimate. The methods return 1 on success and 0 when no
// channel qualifies, and on success leave the threshold pair in m_records under the same number.
int estimate(CThresholdDetectorqv& d, int k, double& lo, double& hi) {
  switch (k) {
    case 0: return d.getThreshold4DetectAmpAllSns(lo, hi);
    case 1: return d.getThreshold4DetectRmsAllSns(lo, hi);
    case 2: return d.getThreshold4DetectVrnAllSns(lo, hi);
    case 3: return d.getThreshold4DetectDstAllSns(lo, hi);
    default: return d.getThreshold4DetectWndSumAllSns(lo, hi);
  }
}

// The tolerance is relative to the expected value b above 1 and absolute below it: b = 200 allows
// a difference of 2e-10, b = 0.001 allows 1e-12. A pure relative bound would demand exact equality
// at b = 0. The arguments are therefore not interchangeable: the expected value goes second.
void expectClose(double a, double b, const char* what) {
  EXPECT_LE(std::fabs(a - b), 1e-12 * std::max(1.0, std::fabs(b))) << what << ": " << a << " vs " << b;
}

}  // namespace

TEST(ThresholdDetector, EstimatesAndMarksAgreeWithARestatementOnARealRecording) {
  const Golden& g = golden();
  for (const Scan& run : g.runs) {
    SCOPED_TRACE("criterion " + std::to_string(run.criterion) + " end " + std::to_string(run.end));
    Recording rec({g.channels}, 0, g.rate, 302);
    // The selection is set as well as m_start and m_end because the amplitude estimate works over
    // the recording's selection. Both get the same bounds so that the criteria see the same
    // samples.
    rec.data()->setSelect(g.start, g.end);
    CThresholdDetectorqv d;
    d.m_list = rec.list();
    d.m_channelKind = 1;
    d.m_silent = g.silent;
    d.m_scale = g.scale;
    d.m_start = g.start;
    d.m_end = g.end;
    double lo = 0, hi = 0;
    ASSERT_EQ(estimate(d, run.criterion, lo, hi), 1);
    EXPECT_EQ(d.m_criterion, run.criterion);
    // A reference to the live record, not a copy: the checks of the estimate have to stand before
    // thresholdMin is overwritten below.
    const ThresholdCriterion& r = d.m_records[run.criterion];
    EXPECT_EQ(r.estimated, 1);
    expectClose(r.thresholdMax, run.peak, "peak");
    expectClose(r.thresholdMin, run.peak * g.scale, "minimum");
    // The golden marks were filed against the threshold formed in double from numpy's peak.
    d.m_records[run.criterion].thresholdMin = run.peak * g.scale;
    // The end moves only after the estimate, since the golden peak belongs to the common range and
    // the marks to the run's own.
    d.m_end = run.end;
    d.m_maxMarks = run.maximum;
    ASSERT_EQ(d.thresholdDetect(), 1);
    ASSERT_EQ(rec.thresholds()->getTotalMarkqv(), 1);
    CMarkerDataqv* m = rec.thresholds()->getMarker(0, false);
    EXPECT_EQ(m->getName(), CString("Threshold Marks"));
    EXPECT_EQ(m->m_dSampleRate, g.rate);
    ASSERT_EQ(m->getTotalTrgMrkPts(), static_cast<INT64>(run.marks.size()));
    for (size_t i = 0; i < run.marks.size(); ++i) {
      const auto& [c, first, last, v] = run.marks[i];
      const MarkTrigClass* p = m->getMarkPt(static_cast<int>(i));
      EXPECT_EQ(p->channel, c) << i;
      EXPECT_EQ(p->ptBegin, first) << i;
      EXPECT_EQ(p->ptEnd, last) << i;
      expectClose(p->matchValue[0], v, "value");
      // Exact equality holds because the second match value is the square of the first, formed by
      // the same double multiplication.
      EXPECT_EQ(p->matchValue[1], p->matchValue[0] * p->matchValue[0]);
      EXPECT_EQ(p->label, CString("M") + CString(std::to_string(c).c_str()));
      // Mark times are in milliseconds from sample 0: sample 300 at 600 samples per second gives
      // 500.
      EXPECT_DOUBLE_EQ(p->timeBegin, static_cast<double>(first) * 1000.0 / g.rate);
    }
  }
}

TEST(ThresholdDetector, FilingRulesOnSmallTrials) {
  // One MEG channel; events at the listed samples, 0 elsewhere.
  struct Case {
    const char* what;
    std::vector<std::pair<int, double>> events;
    int maximum;
    std::vector<std::pair<INT64, double>> marks;
  } cases[] = {
      {"equal events within the silent time: the later moves the mark", {{10, 4}, {12, 4}}, 100, {{12, 4}}},
      {"a weaker event within the silent time is dropped", {{10, 4}, {12, 3}}, 100, {{10, 4}}},
      {"events W apart start a new mark", {{10, 4}, {15, 3}}, 100, {{10, 4}, {15, 3}}},
      {"the negative peak wins by magnitude and keeps its sign", {{10, 4}, {11, -5}}, 100, {{11, -5}}},
      {"at the maximum a stronger event replaces the weakest", {{10, 4}, {20, 2}, {30, 3}}, 2, {{10, 4}, {30, 3}}},
      {"at the maximum an event weaker than all is dropped", {{10, 4}, {20, 3}, {30, 2}}, 2, {{10, 4}, {20, 3}}},
  };
  // With W = 5 and a minimum of 1, the zeros never qualify. Samples 10 and 12 are 2 apart, so they
  // compete for one mark and an equal value wins for the later one. Samples 10 and 15 are exactly
  // 5 apart, which is no longer within the silent time. With a limit of 2, the 3 at sample 30
  // takes the place of the 2 at sample 20, and the marks stay in sample order.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> x(60, 0.0);
    for (auto [at, v] : c.events) x[at] = v;
    Recording rec({{x}});
    CThresholdDetectorqv d;
    d.m_list = rec.list();
    d.m_silent = 5;
    d.m_start = 0;
    d.m_end = 59;
    d.m_maxMarks = c.maximum;
    // No criterion is set, so the detector's default of 0, amplitude, applies and record 0 is the
    // one that must hold the minimum.
    d.m_records[0].thresholdMin = 1.0;
    ASSERT_EQ(d.thresholdDetect(), 1);
    CMarkerDataqv* m = rec.thresholds()->getMarker(0, false);
    ASSERT_EQ(m->getTotalTrgMrkPts(), static_cast<INT64>(c.marks.size()));
    for (size_t i = 0; i < c.marks.size(); ++i) {
      EXPECT_EQ(m->getMarkPt(static_cast<int>(i))->ptBegin, c.marks[i].first);
      EXPECT_EQ(m->getMarkPt(static_cast<int>(i))->matchValue[0], c.marks[i].second);
    }
  }
}

TEST(ThresholdDetector, WindowMarksKeepTheirSilentTimeAndShortTrialsAreClamped) {
  // A burst of 1s between samples 20 and 40 of 100; window mean absolute value over W = 6.
  std::vector<double> x(100, 0.0), shortTrial(30, 0.0);
  for (int i = 20; i < 40; ++i) x[i] = 1.0;
  for (int i = 20; i < 30; ++i) shortTrial[i] = 1.0;
  // The second trial repeats the burst but must add no mark: m_trialScope keeps its default here,
  // under which a single trial is scanned.
  Recording rec({{x}, {x}});
  CThresholdDetectorqv d;
  d.m_list = rec.list();
  d.m_criterion = 4;
  d.m_silent = 6;
  d.m_start = 0;
  d.m_end = 99;
  d.m_records[4].thresholdMin = 0.5;
  ASSERT_EQ(d.thresholdDetect(), 1);
  CMarkerDataqv* m = rec.thresholds()->getMarker(0, false);
  // Windows from s = 18 qualify; equal plateau values (6 ones / 7) move the one mark along,
  // weaker ones after it fall in its silent time: one mark at the plateau's last centre 37,
  // spanning W either side, where measuring silence from p - W filed one mark per position.
  ASSERT_EQ(m->getTotalTrgMrkPts(), 1);
  // The last window holding six ones starts at 34 and covers 34 to 39. Its centre is 34 + 3 = 37,
  // so the mark runs from 37 - 6 = 31 to 37 + 6 = 43.
  EXPECT_EQ(m->getMarkPt(0)->ptBegin, 31);
  EXPECT_EQ(m->getMarkPt(0)->ptEnd, 43);
  EXPECT_DOUBLE_EQ(m->getMarkPt(0)->matchValue[0], 6.0 / 7.0);

  // A burst at the trial's start: the mark at centre 3 still covers 2 W + 1 samples, from 3 - W.
  std::vector<double> early(100, 0.0);
  // Four ones at the start give the window at 0 a value of 4/7 = 0.571, above the minimum of 0.5,
  // and the window at 1 only 3/7 = 0.429. Exactly one position qualifies, with centre 0 + 3.
  for (int i = 0; i < 4; ++i) early[i] = 1.0;
  Recording start({{early}});
  CThresholdDetectorqv s;
  s.m_list = start.list();
  s.m_criterion = 4;
  s.m_silent = 6;
  s.m_start = 0;
  s.m_end = 99;
  s.m_records[4].thresholdMin = 0.5;
  ASSERT_EQ(s.thresholdDetect(), 1);
  CMarkerDataqv* first = start.thresholds()->getMarker(0, false);
  ASSERT_EQ(first->getTotalTrgMrkPts(), 1);
  // A mark's first sample may be negative: 3 - 6 = -3 is kept rather than clamped to 0, so code
  // that reads samples through ptBegin must check the range itself.
  EXPECT_EQ(first->getMarkPt(0)->ptBegin, -3);
  EXPECT_EQ(first->getMarkPt(0)->ptEnd, 9);

  // Over all trials, a shorter trial is scanned within its own samples.
  std::vector<double> y(100, 0.0);
  y[50] = 9.0;
  // The ones left in this trial from the burst above lie below the minimum of 5, so the 7 at
  // sample 25 is its only event.
  shortTrial[25] = 7.0;
  Recording two({{y}, {shortTrial}});
  CThresholdDetectorqv e;
  e.m_list = two.list();
  e.m_trialScope = 0;
  e.m_silent = 3;
  e.m_start = 0;
  // The range fits the first trial's 100 samples. The second has 30, so its scan has to end at
  // sample 29.
  e.m_end = 99;
  e.m_records[0].thresholdMin = 5.0;
  ASSERT_EQ(e.thresholdDetect(), 1);
  CMarkerDataqv* marks = two.thresholds()->getMarker(0, false);
  ASSERT_EQ(marks->getTotalTrgMrkPts(), 2);
  EXPECT_EQ(marks->getMarkPt(0)->trial, 0);
  EXPECT_EQ(marks->getMarkPt(0)->ptBegin, 50);
  EXPECT_EQ(marks->getMarkPt(1)->trial, 1);
  EXPECT_EQ(marks->getMarkPt(1)->ptBegin, 25);
}

TEST(ThresholdDetector, RmsRunsOverTheChannelsHoldingEachSampleAndDescribesTheScan) {
  // Channel 1 ends at sample 20: past it the mean square is channel 0's alone.
  std::vector<double> a(40, 0.0), b(20, 0.0);
  b[5] = 8.0;
  a[30] = 6.0;
  Recording rec({{a, b}});
  CThresholdDetectorqv d;
  d.m_list = rec.list();
  d.m_criterion = 1;
  d.m_silent = 3;
  d.m_start = 0;
  d.m_end = 39;
  // The minimum separates the two ways of averaging. At sample 5 both channels count: sqrt(64 / 2)
  // = 5.657 passes. At sample 30 channel 0 stands alone: sqrt(36 / 1) = 6 passes, whereas dividing
  // by two channels would give 4.243 and lose the mark.
  d.m_records[1].thresholdMin = 5.0;
  d.m_records[1].thresholdMax = 12.5;
  d.m_records[1].reserved = 0.25;
  ASSERT_EQ(d.thresholdDetect(), 1);
  CMarkerDataqv* m = rec.thresholds()->getMarker(0, false);
  ASSERT_EQ(m->getTotalTrgMrkPts(), 2);
  EXPECT_EQ(m->getMarkPt(0)->ptBegin, 5);
  // An RMS value belongs to the whole group, yet the mark names one channel: here the one holding
  // the nonzero sample, which also gives the label.
  EXPECT_EQ(m->getMarkPt(0)->channel, 1);
  EXPECT_EQ(m->getMarkPt(0)->label, CString("M1"));
  EXPECT_DOUBLE_EQ(m->getMarkPt(0)->matchValue[0], std::sqrt(32.0));
  EXPECT_EQ(m->getMarkPt(1)->ptBegin, 30);
  EXPECT_EQ(m->getMarkPt(1)->channel, 0);
  EXPECT_DOUBLE_EQ(m->getMarkPt(1)->matchValue[0], 6.0);
  EXPECT_DOUBLE_EQ(m->getMarkPt(1)->matchValue[1], 36.0);
  // AmpLimit prints the record's thresholdMax and DrvLimit its reserved field, both to three
  // decimals. The minimum of 5 that decided the marks does not appear. The text is compared whole,
  // so a change of spacing or punctuation breaks the test.
  EXPECT_EQ(m->m_strOthers,
            CString("Threshold for group-MEG sensor RMS peak:AmpLimit12.500 DrvLimit0.250 silent:3,hysteresis:3 visibleC:1"));
  EXPECT_EQ(m->m_strName, CString("Threshold Marks"));
  EXPECT_EQ(m->m_dSampleRate, 1000.0);
}

// Channel 1 ends at sample 20 while the current channel 0 runs to 40: every estimate reads each
// channel within its own samples (past its end there is nothing of it to read).
TEST(ThresholdDetector, EstimatesReadEachChannelWithinItsOwnSamples) {
  std::vector<double> a(40, 0.0), b(20, 0.0);
  b[5] = 8.0;
  a[30] = 6.0;
  struct Case {
    int criterion;
    double peak;
  } cases[] = {
      {0, 8.0},            // amplitude over the selection 0 .. 39
      {1, 6.0},            // RMS: sqrt(32) at 5 over both, 6 at 30 over channel 0 alone
      {2, 12.0},           // variance of {0, 8, 0, 0} (W = 3)
      {3, 32.0},           // mean squared step (8² + 8²) / 4
      {4, 2.0},            // mean absolute value 8 / 4
  };
  // The window criteria run with the default silent time of 3 and divide by W + 1 = 4. For the
  // variance the mean of {0, 8, 0, 0} is 2, and (4 + 36 + 4 + 4) / 4 = 12. For the steps, the rise
  // to 8 and the fall back contribute 64 each, and 128 / 4 = 32.
  for (const Case& c : cases) {
    SCOPED_TRACE("criterion " + std::to_string(c.criterion));
    Recording rec({{a, b}});
    rec.data()->setSelect(0, 40);
    testsupport::MessageBoxRecorder boxes;
    CThresholdDetectorqv d;
    d.m_list = rec.list();
    d.m_start = 0;
    d.m_end = 39;
    double lo = 0, hi = 0;
    ASSERT_EQ(estimate(d, c.criterion, lo, hi), 1);
    // A success code alone would not do: running past the end of channel 1 must not raise a
    // message either.
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_DOUBLE_EQ(d.m_records[c.criterion].thresholdMax, c.peak);
  }

  // Channel 0 is no work channel: from sample 20 on no work channel holds a sample, so the
  // RMS and window estimates stop there with the message and leave their records alone.
  for (int criterion : {1, 2, 3, 4}) {
    SCOPED_TRACE("criterion " + std::to_string(criterion));
    Recording rec({{a, b}});
    // Changing the type takes channel 0 out of the default channel kind. Only channel 1 is left,
    // and it ends before m_end = 39.
    rec.data()->getTrialqv(0)->getChannel(0)->setChannelType(302);
    testsupport::MessageBoxRecorder boxes;
    CThresholdDetectorqv d;
    d.m_list = rec.list();
    d.m_start = 0;
    d.m_end = 39;
    double lo = 0, hi = 0;
    EXPECT_EQ(estimate(d, criterion, lo, hi), 0);
    EXPECT_EQ(boxes.last(), CString("No qualified sensor/channel?!"));
    EXPECT_EQ(d.m_records[criterion].estimated, 0);
    // The largest double is what an untouched record holds. Finding it here shows that the peak
    // gathered over samples 0 to 19 was not stored before the estimate failed.
    EXPECT_EQ(d.m_records[criterion].thresholdMax, std::numeric_limits<double>::max());
  }
}

// A copy holds every member: its own marker name and RMS series, the same linked objects.
TEST(ThresholdDetector, CopiesAndAssignmentsHoldEveryMember) {
  std::vector<double> a(40, 0.0), b(40, 0.0);
  a[10] = 6.0;
  b[30] = 8.0;
  Recording rec({{a, b}});
  CThresholdDetectorqv d;
  d.m_list = rec.list();
  // The members set from here on get values that differ from the defaults where a default would
  // hide a member left out of the copy. A member added to the detector needs a line here and one
  // in expectSame.
  d.m_criterion = 1;
  d.m_start = 0;
  d.m_end = 39;
  d.m_silent = 5;
  d.m_trialScope = 0;
  d.m_channelKind = 4;
  d.m_currentOnly = 1;
  d.m_goodOnly = 1;
  d.m_visibleOnly = 0;
  d.m_maxMarks = 7;
  d.m_addMarkCount = 2;
  d.m_addMarkRate = 250.0;
  d.m_addMarkPreTrig = 12.5;
  d.m_scale = 0.5;
  d.m_limitMax = 1;
  d.m_markerName = "Spikes";
  d.m_records[1].thresholdMin = 4.0;
  d.m_records[3].estimated = 1;
  d.m_records[3].thresholdMax = 9.0;
  d.m_stats.count = 4;
  d.m_stats.variance = 2.5;
  // These links hold the addresses of unrelated locals and serve only to be compared. The scan
  // below must not follow them, since the objects behind them are of other types.
  d.m_edit = reinterpret_cast<CMEGDataEditFaceqv*>(&rec);
  d.m_filter = reinterpret_cast<CMEGFilterqv*>(&a);
  d.m_parent = reinterpret_cast<CWnd*>(&b);
  ASSERT_EQ(d.thresholdDetect(), 1);  // fills the RMS series
  // The series has one RMS value per sample of the range 0 to 39, which gives the copies a buffer
  // of their own to hold.
  ASSERT_EQ(d.m_rms.size(), 40u);
  // Set after the scan, because a raised stop flag would end it, and before copying, so that the
  // copies' zero is not just the source's value.
  d.m_stop.store(1);

  // Compares partly with literals and partly with d itself, so it has to be called before d is
  // changed below.
  auto expectSame = [&](const CThresholdDetectorqv& c) {
    EXPECT_EQ(c.m_list, d.m_list);
    EXPECT_EQ(c.m_data, rec.data());
    EXPECT_EQ(c.m_trial, d.m_trial);
    EXPECT_EQ(c.m_start, 0);
    EXPECT_EQ(c.m_end, 39);
    EXPECT_EQ(c.m_criterion, 1);
    for (int k = 0; k < 9; ++k) {
      EXPECT_EQ(c.m_records[k].index, k);
      EXPECT_EQ(c.m_records[k].estimated, d.m_records[k].estimated) << k;
      EXPECT_EQ(c.m_records[k].thresholdMin, d.m_records[k].thresholdMin) << k;
      EXPECT_EQ(c.m_records[k].thresholdMax, d.m_records[k].thresholdMax) << k;
    }
    EXPECT_EQ(c.m_silent, 5);
    EXPECT_EQ(c.m_trialScope, 0);
    EXPECT_EQ(c.m_channelKind, 4);
    EXPECT_EQ(c.m_currentOnly, 1);
    EXPECT_EQ(c.m_goodOnly, 1);
    EXPECT_EQ(c.m_visibleOnly, 0);
    EXPECT_EQ(c.m_maxMarks, 7);
    EXPECT_EQ(c.m_addMarkCount, 2);
    EXPECT_EQ(c.m_addMarkRate, 250.0);
    EXPECT_EQ(c.m_addMarkPreTrig, 12.5);
    EXPECT_EQ(c.m_scale, 0.5);
    EXPECT_EQ(c.m_limitMax, 1);
    EXPECT_EQ(c.m_markerName, CString("Spikes"));
    EXPECT_EQ(c.m_stats.count, 4);
    EXPECT_EQ(c.m_stats.variance, 2.5);
    EXPECT_EQ(c.m_edit, d.m_edit);
    EXPECT_EQ(c.m_filter, d.m_filter);
    EXPECT_EQ(c.m_rms, d.m_rms);
    EXPECT_EQ(c.m_parent, d.m_parent);
    // A copy has no run of its own to stop.
    EXPECT_EQ(c.m_stop.load(), 0);
  };
  // A copy by value, taken because d.m_rms is overwritten before the last comparison.
  const std::vector<double> rms = d.m_rms;
  CThresholdDetectorqv copy(d);
  expectSame(copy);
  CThresholdDetectorqv assigned;
  // The target starts with another name and a series of another length, so the assignment has to
  // replace existing contents and not merely fill empty ones.
  assigned.m_markerName = "Other";
  assigned.m_rms.assign(3, 1.0);
  assigned = d;
  expectSame(assigned);

  // The name and the series are the copies' own.
  d.m_markerName = "Changed";
  d.m_rms.assign(2, 0.0);
  for (const CThresholdDetectorqv* c : {&copy, &assigned}) {
    EXPECT_EQ(c->m_markerName, CString("Spikes"));
    EXPECT_EQ(c->m_rms, rms);
  }
}

TEST(ThresholdDetector, UndefinedCriteriaAndStopFileNothing) {
  std::vector<double> x(50, 0.0);
  x[10] = 3;
  Recording rec({{x}});
  testsupport::MessageBoxRecorder boxes;
  CThresholdDetectorqv d;
  d.m_list = rec.list();
  d.m_end = 49;
  // A number without an algorithm is refused before anything is filed: result 0, a message, and no
  // mark set in the list.
  d.m_criterion = 6;
  EXPECT_EQ(d.thresholdDetect(), 0);
  EXPECT_EQ(boxes.last(), CString("Algorithms not defined!?"));
  EXPECT_EQ(rec.thresholds()->getTotalMarkqv(), 0);
  d.m_criterion = 0;
  d.m_stop.store(1);
  // The computing half hands its outcome back through the two arguments. When stopped it leaves
  // the mark pointer null and puts the reason into the text, and the caller decides what to show
  // or file.
  std::unique_ptr<CMarkerDataqv> marks;
  CString message;
  EXPECT_EQ(d.thresholdDetectCompute(marks, message), 0);
  EXPECT_EQ(marks, nullptr);
  EXPECT_NE(message.Find("stopped"), -1);
  // A trial without the selected kind of channel: the estimate says so.
  d.m_channelKind = 1;
  double lo = 0, hi = 0;
  EXPECT_EQ(d.getThreshold4DetectRmsAllSns(lo, hi), 0);
  EXPECT_EQ(boxes.last(), CString("No qualified sensor/channel?!"));
}

TEST(ThresholdDetector, AFailedTrialFilesTheMarksOfTheTrialsBefore) {
  // The second trial holds fewer samples than a variance window needs: its scan fails.
  std::vector<double> x(50, 0.0);
  x[10] = 3;
  Recording rec({{x}, {std::vector<double>(2, 0.0)}});
  testsupport::MessageBoxRecorder boxes;
  CThresholdDetectorqv d;
  d.m_list = rec.list();
  d.m_end = 49;
  d.m_trialScope = 0;
  d.m_criterion = 2;
  d.m_records[2].estimated = 1;
  // In the first trial a window holding the single 3 has mean 0.75 and variance 9/4 - 0.5625 =
  // 1.6875, above this minimum, so there are marks to keep. The default W = 3 needs four samples
  // and the second trial has two.
  d.m_records[2].thresholdMin = 1.0;
  // A result of 0 does not mean that nothing was filed: a caller has to look at the mark list as
  // well. The failure itself raises no message box.
  EXPECT_EQ(d.thresholdDetect(), 0);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(rec.thresholds()->getTotalMarkqv(), 1);
  CMarkerDataqv* m = rec.thresholds()->getMarker(0, false);
  ASSERT_GT(m->getTotalTrgMrkPts(), 0);
  for (int i = 0; i < m->getTotalTrgMrkPts(); ++i) EXPECT_EQ(m->getMarkPt(i)->trial, 0) << i;
  // Filed as the set stood: without the run's name.
  EXPECT_EQ(m->m_strName, CMarkerDataqv().m_strName);
}

TEST(ThresholdDetector, ParameterFileRoundTripAndDamagedFilesChangeNothing) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CThresholdDetectorqv d;
  d.m_records[2].estimated = 1;
  d.m_records[2].thresholdMin = 1.5;
  d.m_records[2].thresholdMax = 3.0;
  d.m_records[2].start = 7;
  d.m_records[8].limitMax = 1;
  d.m_silent = 12;
  d.m_trialScope = 0;
  d.m_criterion = 2;
  d.m_channelKind = 3;
  d.m_visibleOnly = 0;
  d.m_markerName = "Spikes A";
  const CString path = dir.file("a.tdp");
  ASSERT_EQ(d.saveParameterFile(path), 1);
  const std::vector<unsigned char> bytes = testsupport::readFileBytes(afx::nativePath(path));
  // The terms add up to 740 bytes. Nine records take 72 bytes each, and the last term is the
  // marker name, eight characters of two bytes, so another name changes the size. A changed layout
  // fails here even if writing and reading still agree with each other.
  EXPECT_EQ(bytes.size(), 4 + 2 * 18 + 4 + 9 * 72 + 8 + 5 * 4 + 4 + 2 * 8);
  CThresholdDetectorqv back;
  // The mark limit is not part of the file. It is given an unusual value first so that the check
  // at the end shows that opening leaves it alone.
  back.m_maxMarks = 9;
  ASSERT_EQ(back.openParameterFile(path), 1);
  EXPECT_EQ(back.m_records[2].thresholdMin, 1.5);
  EXPECT_EQ(back.m_records[2].thresholdMax, 3.0);
  EXPECT_EQ(back.m_records[2].start, 7);
  EXPECT_EQ(back.m_records[8].limitMax, 1);
  EXPECT_EQ(back.m_silent, 12);
  EXPECT_EQ(back.m_trialScope, 0);
  EXPECT_EQ(back.m_criterion, 2);
  EXPECT_EQ(back.m_channelKind, 3);
  EXPECT_EQ(back.m_visibleOnly, 0);
  EXPECT_EQ(back.m_markerName, CString("Spikes A"));
  EXPECT_EQ(back.m_maxMarks, 9);
  CThresholdDetectorqv fresh;
  // The cuts run from an empty file to 735 of the 740 bytes, so none is complete. One detector
  // serves them all: its defaults of 3, "Threshold Marks" and 0.0 differ from the stored 12,
  // "Spikes A" and 1.5, and a value leaking in from any cut would show up.
  for (size_t cut = 0; cut < bytes.size(); cut += 5) {
    testsupport::writeFileBytes(dir.path() + "/cut.tdp", std::vector<unsigned char>(bytes.begin(), bytes.begin() + cut));
    EXPECT_EQ(fresh.openParameterFile(dir.file("cut.tdp")), 0) << cut;
    EXPECT_EQ(fresh.m_silent, 3);
    EXPECT_EQ(fresh.m_markerName, CString("Threshold Marks"));
    EXPECT_EQ(fresh.m_records[2].thresholdMin, 0.0);
  }
}

namespace {

// Writes the settings to memory, which lets a test compare two detectors by one byte comparison.
// It covers just what serialize stores: a difference in the mark limit, for instance, goes unseen.
std::vector<BYTE> parameterBytes(CThresholdDetectorqv& d) {
  return testsupport::storeWith([&](CArchive& ar) { return d.serialize(ar); });
}

}  // namespace

// A saved .tdp file cut at every byte, with every boundary count and inverted word and seeded
// damage: opened whole (and then written and read back the same) or refused with a message and
// the settings as they were.
TEST(ThresholdDetector, EveryDamagedCopyOfASavedFileIsOpenedWholeOrRefused) {
  testsupport::TempDir dir;
  CThresholdDetectorqv saved;
  saved.m_records[1].estimated = 1;
  saved.m_records[1].thresholdMax = 2.5;
  saved.m_silent = 40;
  saved.m_markerName = "Saved";
  ASSERT_EQ(saved.saveParameterFile(dir.file("good.tdp")), 1);
  const std::vector<unsigned char> good = testsupport::readFileBytes(dir.path() + "/good.tdp");
  // The held settings differ from those in the file, so that a refused file which had already
  // changed something is told apart from one that changed nothing.
  CThresholdDetectorqv held;
  held.m_markerName = "Held";
  held.m_records[4].start = 9;
  const std::vector<BYTE> heldBytes = parameterBytes(held);
  const std::string path = dir.path() + "/m.tdp";
  // Bounds the largest single allocation while opening: for a file of 740 bytes, 11840 + 1048576 =
  // 1060416. A damaged count must therefore not be turned into a buffer before it is checked
  // against the data present.
  const size_t allowed = 16 * good.size() + (1 << 20);
  auto check = [&](const testsupport::Mutant& m) {
    SCOPED_TRACE(m.what);
    testsupport::writeMutantFile(path, m.bytes);
    testsupport::MessageBoxRecorder boxes;
    int result = 0;
    {
      // The inner block ends the measurement right after the open, so the serializing and
      // comparing below do not count towards the limit.
      testsupport::LargestAllocation largest;
      result = held.openParameterFile(CString(path.c_str()));
      EXPECT_LE(largest.bytes(), allowed);
    }
    if (result != 1) {
      EXPECT_EQ(result, 0);
      EXPECT_GE(boxes.count(), 1u) << "refused without a message";
      EXPECT_EQ(parameterBytes(held), heldBytes);
      return;
    }
    // Damage may produce different but valid settings, so they are not compared with the saved
    // ones. The requirement is that writing, reading and writing again gives the same bytes.
    const std::vector<BYTE> again = parameterBytes(held);
    CThresholdDetectorqv back;
    ASSERT_EQ(testsupport::loadWith(again, [&](CArchive& ar) { return back.serialize(ar); }), 1);
    EXPECT_EQ(parameterBytes(back), again);
    // Puts the held settings back after an accepted file, because the next mutant is checked
    // against heldBytes again. An ASSERT leaves only this lambda, so the loops below go on to the
    // remaining mutants.
    ASSERT_EQ(testsupport::loadWith(heldBytes, [&](CArchive& ar) { return held.serialize(ar); }), 1);
  };
  const testsupport::SystematicMutants systematic(good);
  for (size_t i = 0; i < systematic.size(); ++i) check(systematic[i]);
  for (const testsupport::Mutant& m : testsupport::makeMutants(good, 300, 502, good.size())) check(m);
}
