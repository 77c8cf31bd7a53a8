// The recorder's acceptance checks in CI: a three-minute recording of 300 channels at 1 kHz, and
// recordings killed at random moments and inside a paused trial write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

#include "acquisition/acq_test_feeder/AcqTestFeeder.h"
#include "acquisition/me_acquisition_data/tests/RecordFixture.h"
#include "testsupport/TestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

using acqfeed::CAcqTestFeeder;
using acqfeed::FeederConfig;
using acqfeed::FeederResult;

namespace {

// Samples the process's resident memory while it lives; peak() is the largest seen.
class RssSampler {
 public:
  RssSampler() : thread_([this] {
      while (!stop_.load()) {
        const INT64 now = acqfeed::residentBytes();
        INT64 seen = peak_.load();
        while (now > seen && !peak_.compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }) {}
  ~RssSampler() {
    stop_ = true;
    thread_.join();
  }
  INT64 peak() const { return peak_.load(); }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<INT64> peak_{0};
  std::thread thread_;
};

}  // namespace

TEST(AcqRecordChecks, ThreeMinutesOf300ChannelsAt1kHz) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  const FeederConfig c = recordtest::recording(dir, 300, 1000, 180, 1000);  // 1 s trials
  const INT64 trialBytes = static_cast<INT64>(c.channels) * c.samplesPerTrial * 2 * sizeof(double);
  CMeAcqDataqv d;
  const INT64 before = acqfeed::residentBytes();
  FeederResult r;
  INT64 peak = 0;
  {
    RssSampler rss;
    CAcqTestFeeder feeder(d, c);
    r = feeder.run();
    peak = rss.peak();
  }
  ASSERT_EQ(r.prepared, 1);
  EXPECT_EQ(r.overrunSamples, 0);
  EXPECT_EQ(r.overrunEvents, 0);
  EXPECT_FALSE(r.endedEarly) << "longest save " << d.getLongestSaveMs() << " ms";
  EXPECT_EQ(r.samples, 180000);
  EXPECT_EQ(r.finalStatus, kAcqSaved);
  // AddressSanitizer keeps freed blocks in its quarantine (256 MB), so resident memory says
  // nothing there; the trials in memory are counted in every build.
  if (!kAddressSanitizer)
    EXPECT_LE(peak - before, 4 * trialBytes + (64 << 20)) << "peak " << peak << " before " << before;
  EXPECT_LE(d.getTrialsInMemoryHigh(), 4);
  EXPECT_LE(d.getRecorderQueueHigh(), 2);
  RecordProperty("longestSaveMs", static_cast<int>(d.getLongestSaveMs()));
  RecordProperty("rssGrowthMB", static_cast<int>((peak - before) >> 20));
  // Reopened: the trial count and every sample, bit for bit, through both trial readers.
  CMeAcqDataqv back;
  ASSERT_EQ(back.openDataSetFile(d.dataSetFilePath), 1);
  ASSERT_EQ(back.getTotalTrial(), 180);
  recordtest::expectListedTrialsIntact(back, c.channels, c.samplesPerTrial, r.samples);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
}

TEST(AcqRecordChecks, AShorterLastTrialKeepsItsLength) {
  testsupport::TempDir dir;
  FeederConfig c = recordtest::recording(dir, 8, 1000, 10, 100);
  c.totalSamples = 730;  // ceil(730 / 100) = 8 trials, the last with 30 samples
  CMeAcqDataqv d;
  CAcqTestFeeder feeder(d, c);
  const FeederResult r = feeder.run();
  ASSERT_EQ(r.dataSetResult, 1);
  CMeAcqDataqv back;
  ASSERT_EQ(back.openDataSetFile(d.dataSetFilePath), 1);
  ASSERT_EQ(back.getTotalTrial(), 8);
  recordtest::expectListedTrialsIntact(back, c.channels, c.samplesPerTrial, 730);
}

namespace {

int pauseFd = -1;

// Puts the written temporary file of trial 3 in place only after the process is killed: the
// kill falls inside that trial's write.
int pausingRename(const char* from, const char* to) {
  if (std::strstr(to, "/rec3.trla")) {
    const char w = 'w';
    (void)!::write(pauseFd, &w, 1);
    for (;;) ::pause();
  }
  return ::rename(from, to);
}

}  // namespace

TEST(AcqRecordChecks, AKilledRecordingListsOnlyIntactTrials) {
  std::mt19937 random(45);
  std::uniform_int_distribution<int> delay(200, 2500);
  struct Case {
    int delayMs;  // after the preparation; 0: inside the paused write of trial 3
  } cases[] = {{delay(random)}, {delay(random)}, {delay(random)}, {0}};
  constexpr int kChannels = 16;
  constexpr INT64 kPerTrial = 100;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.delayMs);
    testsupport::TempDir dir;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      pauseFd = fds[1];
      if (k.delayMs == 0) CMeAcqTrial09FileB::renameFunction = &pausingRename;
      const FeederConfig c = recordtest::recording(dir, kChannels, 1000, 40, kPerTrial);
      CMeAcqDataqv d;
      CAcqTestFeeder feeder(d, c);
      const char p = feeder.prepare() == 1 ? 'p' : 'x';
      (void)!::write(fds[1], &p, 1);
      feeder.run();
      ::_exit(0);
    }
    ::close(fds[1]);
    char got = 0;
    ASSERT_EQ(::read(fds[0], &got, 1), 1);
    ASSERT_EQ(got, 'p');
    if (k.delayMs == 0) {
      ASSERT_EQ(::read(fds[0], &got, 1), 1);
      ASSERT_EQ(got, 'w');
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(k.delayMs));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Both readers open the data-set file; it lists only trials whose files are whole.
    testsupport::MessageBoxRecorder boxes;
    const CString mega = dir.file("rec.mega");
    CMeAcqDataqv back;
    ASSERT_EQ(back.openDataSetFile(mega), 1);
    const int listed = back.getTotalTrial();
    if (k.delayMs == 0) {
      EXPECT_EQ(listed, 3);
    }
    RecordProperty("listed" + std::to_string(k.delayMs), listed);
    EXPECT_EQ(recordtest::dataSetModelTrials(mega), listed);
    recordtest::expectListedTrialsIntact(back, kChannels, kPerTrial, -1);
  }
}
