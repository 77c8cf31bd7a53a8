/*
 * Pins the numeric and index helpers that time-frequency runs rely on, mostly through tables of
 * inputs and expected outputs. The selection helpers take their windows by reference, so each row
 * checks the returned value, the rewritten bounds and the message box text together. Windows are
 * inclusive at both ends, which is why 10 to 19 counts as ten samples. The last test drives the
 * index walk with one and with four threads.
 */
#include "analysis/time_frequency/TimFreqCommon.h"

#include "analysis/time_frequency/tests/TfaFixture.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <vector>

TEST(TimFreqCommon, SimpleFloatRoundsTowardsZeroForDisplay) {
  const struct {
    double x, shown;
  } cases[] = {{1234.56, 1234},   {12.99, 12},        {5.678, 5.6},      {0.789, 0.78},   {0.0345, 0.034},
               {0.00567, 0.0056}, {0.000789, 0.00078}, {0.00005, 0.00001}, {-3, 0.00001},
               // Far above what a 32-bit integer holds.
               {5.5e9, 5.5e9},    {3e12 + 0.75, 3e12}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(tfa::simpleFloat(c.x), c.shown) << c.x;
}

TEST(TimFreqCommon, WindowsAreClampedIntoTheTrial) {
  testsupport::MessageBoxRecorder boxes;
  tfatest::TfaDataset d({.trials = 1, .channels = 1, .samples = 100});
  CTimFreqRunLog log;
  const struct {
    INT64 begin, end;
    bool whole;
    INT64 length, begin2, end2;
    const char* message;
  } cases[] = {
      {10, 19, false, 10, 10, 19, nullptr},
      {-5, 200, false, 100, 0, 99, nullptr},
      {150, 160, false, 1, 99, 99, nullptr},  // a begin past the last sample becomes the last one
      {60, 40, false, 0, 40, 40, "Select Data error: end point is smaller than begin point!"},
      {60, 40, true, 100, 0, 99, nullptr},
  };
  for (const auto& c : cases) {
    INT64 b = c.begin, e = c.end;
    // Clearing for each row keeps a message raised by an earlier row from being taken for this
    // one.
    boxes.clear();
    EXPECT_EQ(tfa::checkSelection(d.trial(0), b, e, c.whole, log), c.length) << c.begin << " " << c.end;
    EXPECT_EQ(b, c.begin2);
    EXPECT_EQ(e, c.end2);
    EXPECT_EQ(boxes.last(), CString(c.message ? c.message : ""));
  }
  // The window itself is in order here; it is the trial without samples that makes the length 0.
  INT64 b = 0, e = 5;
  CMDTrialqv empty;
  EXPECT_EQ(tfa::checkSelection(&empty, b, e, false, log), 0);
  EXPECT_EQ(boxes.last(), CString("Too few time data to calculate spectral data!"));
}

// A window shorter than the buffer is padded with zeros, and the offset taken off it is the
// window's own mean, so that its samples sum to zero.
TEST(TimFreqCommon, PaddingRemovesTheWindowsOwnMean) {
  // The window 1 to 4 covers 1, 2, 3, 4 with mean 2.5. The nines on either side would move that
  // mean if they were counted.
  const double src[] = {9, 1, 2, 3, 4, 9};
  double dst[8];
  ASSERT_EQ(tfa::padData4wavelet(1, 4, src, dst, 8, true), 1);
  const double want[] = {-1.5, -0.5, 0.5, 1.5, 0, 0, 0, 0};
  for (int j = 0; j < 8; ++j) EXPECT_DOUBLE_EQ(dst[j], want[j]) << j;
  ASSERT_EQ(tfa::padData4wavelet(1, 4, src, dst, 3, false), 1);  // the buffer ends first
  EXPECT_EQ(dst[2], 3);
  // A missing source is reported as 0.
  EXPECT_EQ(tfa::padData4wavelet(1, 4, nullptr, dst, 3, false), 0);
}

// The shorter window grows to the longer one's length: 20 to 26 holds 7 samples and needs 11, so
// it becomes 19, 27, 18, 28 in turn. Once one end reaches the trial's edge, only the other moves.
// A target longer than the trial fails with the window already widened to 0 to 99, while a
// reversed window is refused with all bounds untouched.
TEST(TimFreqCommon, TheShorterWindowIsWidenedInsideTheTrial) {
  testsupport::MessageBoxRecorder boxes;
  tfatest::TfaDataset d({.trials = 1, .channels = 1, .samples = 100});
  CTimFreqRunLog log;
  const struct {
    INT64 as, ae, cs, ce;
    int result;
    INT64 as2, ae2, cs2, ce2;
    const char* message;
  } cases[] = {
      // A control window at the start of the data grows only at its end.
      {50, 60, 0, 4, 1, 50, 60, 0, 10, nullptr},
      // Begin first, then end, one sample at a time.
      {50, 60, 20, 26, 1, 50, 60, 18, 28, nullptr},
      {10, 13, 40, 60, 1, 1, 21, 40, 60, nullptr},
      {0, 0, 5, 5, 1, 0, 0, 5, 5, nullptr},
      {0, 120, 10, 12, 0, 0, 120, 0, 99, "Can't match the active and control selections!"},
      {5, 3, 8, 8, 0, 5, 3, 8, 8, "The selected data range is wrong!"},
  };
  for (const auto& c : cases) {
    INT64 as = c.as, ae = c.ae, cs = c.cs, ce = c.ce;
    boxes.clear();
    EXPECT_EQ(tfa::matchAtiveControl(d.trial(0), as, ae, cs, ce, log), c.result) << c.as << " " << c.cs;
    EXPECT_EQ(as, c.as2);
    EXPECT_EQ(ae, c.ae2);
    EXPECT_EQ(cs, c.cs2);
    EXPECT_EQ(ce, c.ce2);
    EXPECT_EQ(boxes.last(), CString(c.message ? c.message : ""));
  }
}

// The result tells whether the shifted position lay inside the trial; the output is usable either
// way. 50 - 80 is -30 and becomes 0, and 50 + 60 is 110 and becomes 99.
TEST(TimFreqCommon, TriggerShiftClampsIntoTheTrial) {
  INT64 out = 0;
  EXPECT_EQ(tfa::getTrigShift(50, 20, 100, out), 1);
  EXPECT_EQ(out, 70);
  EXPECT_EQ(tfa::getTrigShift(50, -80, 100, out), 0);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(tfa::getTrigShift(50, 60, 100, out), 0);
  EXPECT_EQ(out, 99);
}

TEST(TimFreqCommon, AnIndexWalkHandsOutEveryIndexOnceAndStopsAfterTheIndexInHand) {
  for (int threads : {1, 4}) {
    std::mutex lock;
    std::multiset<int> seen;
    EXPECT_TRUE(tfa::forEachIndex(50, threads, nullptr, [&](int slot, int i) {
      EXPECT_LT(slot, threads);
      // With four threads the callback can run concurrently, and the multiset does not lock
      // itself.
      std::lock_guard<std::mutex> hold(lock);
      seen.insert(i);
      return true;
    }));
    EXPECT_EQ(seen.size(), 50u);
    // Fifty calls with fifty distinct values rule out an index handed out twice.
    EXPECT_EQ(std::set<int>(seen.begin(), seen.end()).size(), 50u);
  }
  // The third call raises the count to 3, so the stop condition holds before a fourth index is
  // taken. Stopping this way still returns true; only a callback that returns false, as at index 7
  // below, makes the walk return false.
  std::atomic<int> done{0};
  EXPECT_TRUE(tfa::forEachIndex(50, 1, [&] { return done.load() >= 3; }, [&](int, int) { return ++done, true; }));
  EXPECT_EQ(done.load(), 3);
  EXPECT_FALSE(tfa::forEachIndex(50, 1, nullptr, [&](int, int i) { return i < 7; }));
}
