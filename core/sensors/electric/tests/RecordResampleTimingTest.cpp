// The shared re-sampling steps of a record's timing: the recorded timing kept once, the factor
// bound and the timing set from the recorded one.
#include "core/sensors/electric/RecordResampleTiming.h"

#include "core/sensors/electric/MEGRecordInfo.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordResampleTiming, FactorMustStayBelowHalfTheSamples) {
  struct Case { INT64 factor, source; bool fits; };
  const Case cases[] = {{2, 10, true}, {4, 10, true}, {5, 10, false}, {5, 11, false}, {5, 12, true}, {1, 1, false}};
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(c.fits, resampleFactorFits(c.factor, c.source)) << c.factor << " of " << c.source;
    ASSERT_EQ(c.fits ? 0u : 1u, boxes.count());
    if (!c.fits) {
      CString text;
      text.Format("Re-sampling factor (%I64d) cannot be larger than half of the sampling rate (%I64d)", c.factor,
                  c.source / 2);
      EXPECT_EQ(text, boxes.last());
    }
  }
}

TEST(RecordResampleTiming, TimingComesFromTheRecordedTimingKeptOnce) {
  CMEGRecordInfo info;
  info.samplesPerTrial = 1000;
  info.preTrigPts = 201;
  info.sampleRate = 1000.0;
  keepRecordedTiming(info);
  setResampledTiming(info, 250, 4, false);
  EXPECT_EQ(250, info.samplesPerTrial);
  EXPECT_EQ(50, info.preTrigPts);
  EXPECT_DOUBLE_EQ(250.0, info.sampleRate);
  EXPECT_EQ(0, info.resampleByAveraging);
  EXPECT_EQ(4, info.resampleRatio);

  // Kept already: the second call leaves the recorded timing as it was.
  keepRecordedTiming(info);
  EXPECT_EQ(1000, info.orgSamplesPerTrial);
  EXPECT_EQ(201, info.orgPreTrigPts);
  setResampledTiming(info, 500, 2, true);
  EXPECT_EQ(100, info.preTrigPts);
  EXPECT_DOUBLE_EQ(500.0, info.sampleRate);
  EXPECT_EQ(1, info.resampleByAveraging);
}

}  // namespace
