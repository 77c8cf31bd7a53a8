// The recorder's long acceptance runs (ctest label `long`; they run when SORAVEX_LONG_TESTS is
// set): 300 channels at 10 kHz for five minutes in 1 s and 10 s trials, and switching in 0.5 s
// trials under full processor and disk load, with a file layer throttled to half the data rate.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "acquisition/acq_test_feeder/AcqTestFeeder.h"
#include "acquisition/me_acquisition_data/tests/RecordFixture.h"
#include "testsupport/TestSupport.h"

using acqfeed::CAcqTestFeeder;
using acqfeed::FeederConfig;
using acqfeed::FeederResult;

namespace {

bool longRunsWanted() { return std::getenv("SORAVEX_LONG_TESTS") != nullptr; }

// Sizes are in samples at 10000 per second, so 120 trials of 5000 make 600000 samples, or 60 s.
FeederConfig fullRate(const testsupport::TempDir& dir, INT64 perTrial, int trials) {
  return recordtest::recording(dir, 300, 10000, trials, perTrial);
}

// Opens the recorded file through a second data set object, so the checks read the file and not
// the recorder's memory. A failed ASSERT leaves this helper only; the calling test goes on.
void expectOnDisk(const CMeAcqDataqv& d, const FeederConfig& c, INT64 total) {
  CMeAcqDataqv back;
  ASSERT_EQ(back.openDataSetFile(d.dataSetFilePath), 1);
  const INT64 n = c.samplesPerTrial;
  // Rounds up so that a partly filled last trial counts: 12001 samples in trials of 5000 give
  // 17000 / 5000 = 3.
  ASSERT_EQ(back.getTotalTrial(), static_cast<int>((total + n - 1) / n));
  recordtest::expectListedTrialsIntact(back, c.channels, n, total);
}

// Keeps every processor busy and writes to the disk at about mbPerSecond with fdatasync.
class Load {
 public:
  Load(int burners, double mbPerSecond, const std::string& folder) {
    for (int i = 0; i < burners; ++i)
      threads_.emplace_back([this] {
        // Without volatile the compiler could drop the arithmetic, since nothing reads its result.
        volatile double x = 1;
        while (!stop_.load(std::memory_order_relaxed)) x = x * 1.0000001 + 1e-9;
      });
    if (mbPerSecond > 0)
      threads_.emplace_back([this, mbPerSecond, folder] {
        const std::string path = folder + "/load.bin";
        // One block is 1 MiB, so written counts in MiB.
        std::vector<char> block(1 << 20, 7);
        const auto start = std::chrono::steady_clock::now();
        double written = 0;
        while (!stop_.load(std::memory_order_relaxed)) {
          // Truncating after at most 64 blocks keeps the load file within 64 MiB however long the
          // run lasts.
          const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
          for (int i = 0; i < 64 && fd >= 0 && !stop_.load(); ++i) {
            (void)!::write(fd, block.data(), block.size());
            written += 1.0;
            ::fdatasync(fd);
            // The deadline is measured from the start and not from the last write: at 300 a
            // second, block 150 is due at 0.5 s. After a slow fdatasync the next sleeps return at
            // once until the average rate is reached again.
            const double due = written / mbPerSecond;
            std::this_thread::sleep_until(start + std::chrono::duration<double>(due));
          }
          if (fd >= 0) ::close(fd);
        }
        ::unlink(path.c_str());
      });
  }
  ~Load() {
    // The flag must be set before the joins, because each thread leaves its loop only when it sees
    // it.
    stop_ = true;
    for (auto& t : threads_) t.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

struct SlowSaves {
  int sleepMs;
  static int hook(int, void* context) {
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<SlowSaves*>(context)->sleepMs));
    return 1;
  }
};

}  // namespace

TEST(AcqRecordLong, FiveMinutesOf300ChannelsAt10kHz) {
  if (!longRunsWanted()) GTEST_SKIP() << "set SORAVEX_LONG_TESTS to run";
  for (INT64 perTrial : {10000, 100000}) {  // 1 s and 10 s trials
    SCOPED_TRACE(perTrial);
    testsupport::TempDir dir;
    testsupport::MessageBoxRecorder boxes;
    // Both trial lengths give 3000000 samples: 300 trials of 10000 or 30 of 100000.
    const FeederConfig c = fullRate(dir, perTrial, static_cast<int>(3000000 / perTrial));
    CMeAcqDataqv d;
    // Taken before the feeder exists, so the later difference includes the feeder and the whole
    // run.
    const INT64 before = acqfeed::residentBytes();
    CAcqTestFeeder feeder(d, c);
    const FeederResult r = feeder.run();
    ASSERT_EQ(r.prepared, 1);
    EXPECT_EQ(r.overrunSamples, 0);
    EXPECT_FALSE(r.endedEarly);
    EXPECT_EQ(r.finalStatus, kAcqSaved);
    const INT64 trialBytes = c.channels * perTrial * 2 * static_cast<INT64>(sizeof(double));
    // For 1 s trials trialBytes is 300 * 10000 * 2 * 8 = 48000000, so the bound is about 259 MB,
    // while all 300 trials together would need 14.4 GB. Trials therefore have to be released
    // during the run.
    EXPECT_LE(acqfeed::peakResidentBytes() - before, 4 * trialBytes + (64 << 20));
    expectOnDisk(d, c, r.samples);
    EXPECT_EQ(boxes.count(), 0u);
  }
}

TEST(AcqRecordLong, SwitchingUnderFullLoad) {
  if (!longRunsWanted()) GTEST_SKIP() << "set SORAVEX_LONG_TESTS to run";
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  const FeederConfig c = fullRate(dir, 5000, 120);  // 60 s in 0.5 s trials
  CMeAcqDataqv d;
  FeederResult r;
  {
    // The inner scope ends the load and joins its threads before the file is read back.
    Load load(16, 300, dir.path());
    CAcqTestFeeder feeder(d, c);
    r = feeder.run();
  }
  ASSERT_EQ(r.prepared, 1);
  EXPECT_EQ(r.overrunSamples, 0);
  EXPECT_FALSE(r.endedEarly);
  EXPECT_LE(d.getRecorderQueueHigh(), 2);
  expectOnDisk(d, c, r.samples);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(AcqRecordLong, AFileLayerAtHalfTheDataRateStopsCleanly) {
  if (!longRunsWanted()) GTEST_SKIP() << "set SORAVEX_LONG_TESTS to run";
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  const FeederConfig c = fullRate(dir, 5000, 120);
  CMeAcqDataqv d;
  SlowSaves slow{1000};  // one 0.5 s trial a second
  d.setTrialSaveHook(&SlowSaves::hook, &slow);
  CAcqTestFeeder feeder(d, c);
  const FeederResult r = feeder.run();
  ASSERT_EQ(r.prepared, 1);
  EXPECT_TRUE(r.endedEarly);
  // Each save takes at least twice as long as a trial takes to fill, so the run is expected to end
  // on this cause and not to let trials pile up.
  EXPECT_EQ(d.getRecordStopCause(), kAcqStopNextNotReady);
  EXPECT_LE(d.getTrialsInMemoryHigh(), 4);
  EXPECT_EQ(r.saveAllResult, 1);
  // Uses the number of samples really fed, since the run stops before its 120 trials are complete.
  expectOnDisk(d, c, r.samples);
}
