// The checks the settings dialogs make before a run: the window step for the spectrum's mode and
// the frequency range, each with the message the user sees.
#include "analysis/time_frequency/TimFreqCommon.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The texts are compared in full, so their spacing and spelling are part of what is tested.
const char kRealTimeStep[] = "Window Step must be one for real-time spectral computing!";
const char kTooMany[] = "The size of the selected time data  is too big!, you may choose Gabor Accumlated  computing";

}  // namespace

// Accumulated mode accepts steps from 1 to the maximum and moves others to the nearest end, so 9
// with a maximum of 5 becomes 5; its sample count is not limited. Real-time mode accepts only step
// 1. There the sample limit is tested before the step: 765537 samples with step 4 report too many
// samples and leave the step at 4, while 765536 samples still pass. With the limit switched off,
// 900000 samples pass as well.
TEST(TimFreqDialogChecks, WindowStepFitsTheModeOrIsMovedIntoRange) {
  const struct {
    const char* what;
    bool accumulated;
    INT64 step, maxStep, samples;
    bool limitSamples;
    tfa::StepFault fault;
    INT64 stepAfter;
    const char* message;  // null: no message
  } cases[] = {
      {"accumulated within range", true, 3, 5, 1000, true, tfa::StepFault::none, 3, nullptr},
      {"accumulated below 1", true, 0, 5, 1000, true, tfa::StepFault::step, 1,
       "Window Step must be in the range of 1-5 for accumulated spectrum computing!"},
      {"accumulated above the kernel", true, 9, 5, 1000, true, tfa::StepFault::step, 5,
       "Window Step must be in the range of 1-5 for accumulated spectrum computing!"},
      // A kernel that leaves no room still gives a step the next check accepts.
      {"accumulated without room", true, 0, 0, 1000, true, tfa::StepFault::step, 1,
       "Window Step must be in the range of 1-0 for accumulated spectrum computing!"},
      {"accumulated over many samples", true, 2, 5, 900000, true, tfa::StepFault::none, 2, nullptr},
      {"real time with step 1", false, 1, 5, 1000, true, tfa::StepFault::none, 1, nullptr},
      {"real time with a longer step", false, 4, 5, 1000, true, tfa::StepFault::step, 1, kRealTimeStep},
      {"real time over too many samples", false, 4, 5, 765537, true, tfa::StepFault::tooManySamples, 4, kTooMany},
      {"real time at the sample limit", false, 1, 5, 765536, true, tfa::StepFault::none, 1, nullptr},
      {"real time without a sample limit", false, 1, 5, 900000, false, tfa::StepFault::none, 1, nullptr},
  };
  for (const auto& c : cases) {
    // A recorder made inside the loop lets the counts below speak for one row alone.
    testsupport::MessageBoxRecorder boxes;
    INT64 step = c.step;
    EXPECT_EQ(tfa::checkWindowStep(c.accumulated, step, c.maxStep, c.samples, c.limitSamples), c.fault) << c.what;
    EXPECT_EQ(step, c.stepAfter) << c.what;
    if (c.message) {
      // The count is asserted first, so a row that raised no box, or two, stops here before the
      // text is compared.
      ASSERT_EQ(boxes.count(), 1u) << c.what;
      EXPECT_EQ(boxes.last(), CString(c.message)) << c.what;
    } else {
      EXPECT_EQ(boxes.count(), 0u) << c.what;
    }
  }
}

// Both ends must lie above 0 and within the ceiling, and low must be strictly below high, so 40 to
// 40 is refused. For 50 to 60 both ends are too high, yet the message names the low one, which
// shows that low is tested first.
TEST(TimFreqDialogChecks, FrequencyRangeWithinTheCeiling) {
  // The slack ceiling is about 48.000000000048, enough to admit 48.0000000000001, a difference
  // that rounding can produce.
  const double top = 48, slack = top * (1 + 1e-12);
  const struct {
    const char* what;
    double low, high, ceiling;
    bool ok;
    const char* message;
  } cases[] = {
      {"inside", 1, 40, top, true, nullptr},
      {"high at the top", 1, 48, top, true, nullptr},
      {"high a rounding above the top with slack", 1, 48.0000000000001, slack, true, nullptr},
      {"high above the top", 1, 48.5, top, false, "High Frequency must be larger than 0 and maller than (48.000000)"},
      {"low at 0", 0, 40, top, false, "Low Frequency must be larger than 0 and maller than (48.000000)"},
      {"low above the top", 50, 60, top, false, "Low Frequency must be larger than 0 and maller than (48.000000)"},
      {"low not below high", 40, 40, top, false, "High frequency  must be larger than  low frequency "},
  };
  for (const auto& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    // The plain top is what the message prints, with six decimals, while the ceiling is what the
    // values are held against.
    EXPECT_EQ(tfa::checkFrequencyRange(c.low, c.high, top, c.ceiling), c.ok) << c.what;
    if (c.message) {
      ASSERT_EQ(boxes.count(), 1u) << c.what;
      EXPECT_EQ(boxes.last(), CString(c.message)) << c.what;
    } else {
      EXPECT_EQ(boxes.count(), 0u) << c.what;
    }
  }
}
