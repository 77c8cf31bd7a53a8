// The shared trigger scan steps: the pulse walk, bad segments, reports, the mark-line stores and
// the peak search.
#include "core/markers/TrigScan.h"

#include <cmath>
#include <limits>
#include <vector>

#include "core/markers/MarkerManager.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Runs the shared trigger scan functions on small hand-made inputs and compares the results with
// values that can be worked out by hand. Pulses and bad segments are written into a fresh
// CMarkerManagerqv and read back through markerAt and pointAt. Refusals are checked by return
// value and, for most of them, by the message box text that a recorder captures.
TEST(TrigScan, AdjacentSamplesAboveTheThresholdAreOnePulseWithItsFirstAndLastValue) {
  const std::vector<double> data{0, 5, 7, 0, 0, 3, 0, 9};
  CMarkerManagerqv receiver;
  TrigPulseWalk walk;
  walk.data = data.data();
  walk.length = 7;  // the last sample lies past the walked length
  walk.total = 8;
  walk.threshold = 1.0;
  walk.channel = 4;
  walk.rate = 1000.0;
  walk.scaleFirst = true;
  // Samples 1 to 2 and sample 5 exceed 1.0, which makes two pulses. The 9 at index 7 would make a
  // third if the walk used total instead of length as its end.
  ASSERT_EQ(scanTriggerPulses(receiver, walk), 2);
  const CMarkerDataqv* first = receiver.markerAt(0);
  ASSERT_EQ(first->getTotalTrgMrkPts(), 1);
  const MarkTrigClass* mark = first->pointAt(0);
  EXPECT_EQ(first->m_nAuxIndex, 4);
  EXPECT_EQ(mark->channel, 4);
  EXPECT_EQ(mark->ptBegin, 1);
  EXPECT_EQ(mark->ptEnd, 2);
  // Sample 1 at 1000 samples a second lies at 1 * 1000 / 1000 = 1 ms.
  EXPECT_DOUBLE_EQ(mark->timeBegin, 1.0);
  EXPECT_DOUBLE_EQ(mark->timeEnd, 2.0);
  EXPECT_EQ(mark->preValue, 5);
  EXPECT_EQ(mark->secondValue, 7);
  const MarkTrigClass* second = receiver.markerAt(1)->pointAt(0);
  EXPECT_EQ(second->ptBegin, 5);
  // A pulse of one sample begins and ends on that same sample.
  EXPECT_EQ(second->ptEnd, 5);
  EXPECT_EQ(second->preValue, 3);
}

TEST(TrigScan, AboutTheMeanBothSignsCountAndTheTimeFollowsTheChosenOrder) {
  // 0.3 ms a sample at 10/3 kHz: k * 1000 / rate and k / rate * 1000 round apart for k = 3.
  const std::vector<double> data{10, 10, 10, 4, 10};
  const double rate = 1000.0 / 0.3;
  // If both orders rounded alike, the loop below could not tell them apart.
  ASSERT_NE(3.0 * 1000.0 / rate, 3.0 / rate * 1000.0);
  for (bool scaleFirst : {true, false}) {
    CMarkerManagerqv receiver;
    TrigPulseWalk walk;
    walk.data = data.data();
    walk.length = walk.total = 5;
    walk.mean = 10.0;
    walk.threshold = 2.0;
    walk.aboutMean = true;
    walk.rate = rate;
    walk.scaleFirst = scaleFirst;
    // Only the 4 counts: it lies 6 below the mean of 10, beyond the threshold of 2, while the
    // other samples deviate by 0.
    ASSERT_EQ(scanTriggerPulses(receiver, walk), 1);
    const MarkTrigClass* mark = receiver.markerAt(0)->pointAt(0);
    EXPECT_EQ(mark->ptBegin, 3);
    const double k = 3.0;
    // Exact equality is needed, as EXPECT_DOUBLE_EQ tolerates a few units in the last place and
    // would accept either order.
    EXPECT_EQ(mark->timeBegin, scaleFirst ? k * 1000.0 / rate : k / rate * 1000.0);
  }
}

TEST(TrigScan, BadSegmentsGoToOneClassAndUnrepresentableTimesGiveSampleZero) {
  CMarkerManagerqv segments;
  ASSERT_EQ(addBadSegment(segments, 2, 10.0, 20.0, 500.0), 1);
  ASSERT_EQ(segments.getTotalMarkqv(), 1);
  EXPECT_EQ(segments.m_strDescription, CString("Bad_segment"));
  EXPECT_EQ(segments.markerAt(0)->m_nSubType, 302);
  // Neither NaN nor 1e300 ms converts to a sample number. The segment is still added, to the class
  // that the first call made.
  ASSERT_EQ(addBadSegment(segments, 3, std::numeric_limits<double>::quiet_NaN(), 1e300, 500.0), 1);
  ASSERT_EQ(segments.getTotalMarkqv(), 1);
  const CMarkerDataqv* cls = segments.markerAt(0);
  ASSERT_EQ(cls->getTotalTrgMrkPts(), 2);
  EXPECT_EQ(cls->pointAt(0)->trial, 2);
  // Times are in milliseconds: 10 * 500 / 1000 = sample 5, and 20 ms gives sample 10.
  EXPECT_EQ(cls->pointAt(0)->ptBegin, 5);
  EXPECT_EQ(cls->pointAt(0)->ptEnd, 10);
  EXPECT_EQ(cls->pointAt(1)->ptBegin, 0);
  EXPECT_EQ(cls->pointAt(1)->ptEnd, 0);
}

TEST(TrigScan, ReportsStoresAndGroupsRefuseWhatIsNotThere) {
  testsupport::MessageBoxRecorder boxes;
  CMarkerManagerqv triggers;
  EXPECT_FALSE(makeTrigReport(triggers, 0, true).ok);
  EXPECT_EQ(boxes.last(), CString("No Trials"));
  // Trials without triggers are still a valid report, unlike zero trials.
  const TrigReport empty = makeTrigReport(triggers, 2, true);
  EXPECT_TRUE(empty.ok);
  EXPECT_EQ(empty.header, CString("TrlID   TotalTrig \n"));
  EXPECT_TRUE(makeTrigReport(triggers, 2, false).header.IsEmpty());

  CMarkerManagerqv stores[8];
  const std::array<CMarkerManagerqv*, 8> all{&stores[0], &stores[1], &stores[2], &stores[3],
                                             &stores[4], &stores[5], &stores[6], &stores[7]};
  EXPECT_EQ(markLineManager(7, all), &stores[7]);
  boxes.clear();
  EXPECT_EQ(markLineManager(8, all), nullptr);
  EXPECT_EQ(markLineManager(-1, all), nullptr);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last(), CString("Wrong Mark Line type!?"));
  EXPECT_EQ(trigGroupLineType(300), 2);
  EXPECT_EQ(trigGroupLineType(2), -1);
  EXPECT_EQ(boxes.last(), CString("Wrong Trigger Mark Group ID!?"));
}

TEST(TrigScan, PeakSearchTakesTheEarlierChannelOnATieAndReadsShortChannelsOnlyAsFarAsTheyGo) {
  const std::vector<std::vector<double>> channels{{1, -4, 2}, {0, 4}, {0, 0, 0, 9}, {}};
  auto samples = [&](int c, INT64& count) -> const double* {
    if (c == 3) return nullptr;  // passed over
    count = static_cast<INT64>(channels[static_cast<size_t>(c)].size());
    return channels[static_cast<size_t>(c)].data();
  };
  // The end sample is exclusive, so the 9 at index 3 is not seen. Channels 0 and 1 tie at
  // magnitude 4, and a signed comparison would have chosen channel 1.
  EXPECT_EQ(peakChannel(4, 0, 3, samples), 0);
  EXPECT_EQ(peakChannel(4, 0, 4, samples), 2);
  // No channel has a sample at index 5 or later, so there is no peak to name.
  EXPECT_EQ(peakChannel(4, 5, 9, samples), -1);

  INT64 first = -1, last = 99;
  peakSearchRange(first, last, 2, 3, 10);
  // The start is raised from -1 to 2 and the end lowered from 99 to 9, the last of 10 samples.
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 9);
  first = -5;
  last = -1;
  // With no samples at all, both ends become 0 and not -1.
  peakSearchRange(first, last, 0, 4, 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
}

}  // namespace
