// The recorder's acceptance checks in CI: a three-minute recording of 300 channels at 1 kHz on
// virtual time (its real-time run is a benchmark), and recordings killed at random moments and
// inside a paused trial write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/statvfs.h>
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
#include "afx/Clock.h"
#include "afx/File.h"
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

// Waits on the real clock, up to a minute, until done().
template <typename Done>
bool realWait(Done done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

// Runs a prepared feeder on its own thread on virtual time, moved on by stepMs at a time: each
// step waits until the feeder has taken every block due and waits for the next one, and until
// the recorder has done every job posted so far. The recorder is never hurried, so the run's
// checks hold however loaded the machine is; the sample clock, the FIFO model and the switches
// run as in real time.
FeederResult runOnVirtualTime(CMeAcqDataqv& d, CAcqTestFeeder& feeder, const FeederConfig& c, int stepMs) {
  constexpr uint64_t kStartUs = 1'000'000;
  afx::VirtualClock clock{kStartUs};
  afx::ScopedClock scoped{clock};
  const INT64 total = c.totalSamples >= 0 ? c.totalSamples : c.samplesPerTrial * c.trials;
  FeederResult r;
  std::atomic<bool> done{false};
  std::thread run([&] {
    r = feeder.run();
    done.store(true);
  });
  bool stuck = false;
  for (INT64 step = 1; !stuck; ++step) {
    stuck = !realWait([&] { return done.load() || clock.sleepers() >= 1; });
    if (stuck || done.load()) break;
    d.joinRecorder();
    const uint64_t elapsedUs = static_cast<uint64_t>(step) * stepMs * 1000;
    clock.setUs(kStartUs + elapsedUs);
    const INT64 due = std::min(total, static_cast<INT64>(static_cast<double>(elapsedUs) * c.rate / 1e6));
    stuck = !realWait([&] { return done.load() || feeder.written() >= due; });
  }
  if (stuck) {
    ADD_FAILURE() << "the feeder stopped at sample " << feeder.written();
    feeder.requestStop();
    clock.advanceUs(3'600'000'000ull);
  }
  run.join();
  return r;
}

// The free room of the file system holding dir, in MB: a run cut short by a full disk says so.
long long freeMegabytes(const testsupport::TempDir& dir) {
  struct statvfs fs {};
  if (::statvfs(dir.path().c_str(), &fs) != 0) return -1;
  return static_cast<long long>(fs.f_bavail) * static_cast<long long>(fs.f_frsize) >> 20;
}

}  // namespace

// The sample clock and the FIFO model run on virtual time; the real-time run is in
// bench/AcqRecordBench.cpp.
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
    ASSERT_EQ(feeder.prepare(), 1);
    r = runOnVirtualTime(d, feeder, c, 50);
    peak = rss.peak();
  }
  ASSERT_EQ(r.prepared, 1);
  EXPECT_EQ(r.overrunSamples, 0);
  EXPECT_EQ(r.overrunEvents, 0);
  EXPECT_FALSE(r.endedEarly) << "longest save " << d.getLongestSaveMs() << " ms, " << freeMegabytes(dir)
                             << " MB free after the run, recorder said: \"" << boxes.last().toUtf8() << "\"";
  EXPECT_EQ(r.samples, 180000);
  EXPECT_EQ(r.finalStatus, kAcqSaved);
  // AddressSanitizer keeps freed blocks in its quarantine (256 MB), so resident memory says
  // nothing there; the trials in memory are counted in every build.
  if (!kAddressSanitizer) {
    EXPECT_LE(peak - before, 4 * trialBytes + (64 << 20)) << "peak " << peak << " before " << before;
  }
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

// Files in dir whose names hold `part` (the temporary files of saves, the marker of a recording
// in progress).
int filesNaming(const testsupport::TempDir& dir, const char* part) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().find(part) != std::string::npos) ++n;
  return n;
}

constexpr int kKilledChannels = 16;
constexpr INT64 kKilledPerTrial = 100;

// A recording "rec" in dir by a child process, killed `delayMs` after its preparation: with 0
// inside the paused write of trial 3, with -1 before its run starts.
void killRecording(const testsupport::TempDir& dir, int delayMs) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    pauseFd = fds[1];
    if (delayMs == 0) CMeAcqTrial09FileB::renameFunction = &pausingRename;
    FeederConfig c = recordtest::recording(dir, kKilledChannels, 1000, 40, kKilledPerTrial);
    // The child never ends the recording itself: a run cut short by a slow disk (a trial not
    // ready at a switch) also waits for the kill, as a recording does whose driver stopped.
    c.runEndSequence = false;
    CMeAcqDataqv d;
    CAcqTestFeeder feeder(d, c);
    const char p = feeder.prepare() == 1 ? 'p' : 'x';
    (void)!::write(fds[1], &p, 1);
    if (delayMs < 0)
      for (;;) ::pause();
    feeder.run();
    for (;;) ::pause();
  }
  ::close(fds[1]);
  char got = 0;
  ASSERT_EQ(::read(fds[0], &got, 1), 1);
  ASSERT_EQ(got, 'p');
  if (delayMs == 0) {
    ASSERT_EQ(::read(fds[0], &got, 1), 1);
    ASSERT_EQ(got, 'w');
  } else if (delayMs > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(fds[0]);
  ASSERT_TRUE(WIFSIGNALED(status));
}

}  // namespace

// Opening a killed recording recovers it: the trials written completely (also one whose write
// was cut before its rename) are listed, the temporary files and the marker are gone, and both
// readers find every listed trial whole.
TEST(AcqRecordChecks, AKilledRecordingIsRecoveredWhenItIsOpened) {
  std::mt19937 random(45);
  std::uniform_int_distribution<int> delay(200, 2500);
  const int cases[] = {delay(random), delay(random), delay(random), 0};
  for (const int delayMs : cases) {
    SCOPED_TRACE(delayMs);
    testsupport::TempDir dir;
    killRecording(dir, delayMs);
    if (HasFatalFailure()) return;
    EXPECT_EQ(filesNaming(dir, ".mega.recording-"), 1);
    if (delayMs == 0) {
      EXPECT_EQ(filesNaming(dir, "rec3.trla.tmp-"), 1);
    }
    testsupport::MessageBoxRecorder boxes;
    const CString mega = dir.file("rec.mega");
    CMeAcqDataqv back;
    ASSERT_EQ(back.openDataSetFile(mega), 1);
    const int listed = back.getTotalTrial();
    if (delayMs == 0) {
      EXPECT_EQ(listed, 4);  // trials 0 to 2, and 3 from its whole temporary file
    }
    RecordProperty("listed" + std::to_string(delayMs), listed);
    EXPECT_EQ(filesNaming(dir, ".tmp-"), 0);
    EXPECT_EQ(filesNaming(dir, ".recording-"), 0);
    EXPECT_EQ(recordtest::dataSetModelTrials(mega), listed);
    recordtest::expectListedTrialsIntact(back, kKilledChannels, kKilledPerTrial, -1);
    EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
  }
}

// A new recording of a killed recording's name finishes the killed one and is refused, so that
// the samples recorded until the kill are not overwritten; another name records. A killed
// preparation that recorded nothing is cleaned up and does not stand in the way.
TEST(AcqRecordChecks, ANewRecordingNeverOverwritesAKilledOne) {
  {
    testsupport::TempDir dir;
    killRecording(dir, 700);
    if (HasFatalFailure()) return;
    testsupport::MessageBoxRecorder boxes;
    CMeAcqDataqv again;
    CAcqTestFeeder sameName(again, recordtest::recording(dir, kKilledChannels, 1000, 5, kKilledPerTrial));
    EXPECT_EQ(sameName.prepare(), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().Find("was interrupted; its "), -1) << boxes.last().toUtf8();
    EXPECT_EQ(filesNaming(dir, ".tmp-"), 0);
    EXPECT_EQ(filesNaming(dir, ".recording-"), 0);
    CMeAcqDataqv back;
    ASSERT_EQ(back.openDataSetFile(dir.file("rec.mega")), 1);
    EXPECT_GT(back.getTotalTrial(), 0);
    recordtest::expectListedTrialsIntact(back, kKilledChannels, kKilledPerTrial, -1);

    FeederConfig other = recordtest::recording(dir, kKilledChannels, 1000, 3, kKilledPerTrial);
    other.name = "rec_after";
    CMeAcqDataqv next;
    CAcqTestFeeder feeder(next, other);
    EXPECT_EQ(feeder.run().finalStatus, kAcqSaved);
    EXPECT_EQ(filesNaming(dir, ".recording-"), 0);
  }
  {
    testsupport::TempDir dir;
    killRecording(dir, -1);
    if (HasFatalFailure()) return;
    testsupport::MessageBoxRecorder boxes;
    CMeAcqDataqv again;
    CAcqTestFeeder feeder(again, recordtest::recording(dir, kKilledChannels, 1000, 3, kKilledPerTrial));
    EXPECT_EQ(feeder.prepare(), 1);
    EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
    EXPECT_EQ(filesNaming(dir, ".recording-"), 1);  // the new recording's own
    EXPECT_EQ(feeder.run().finalStatus, kAcqSaved);
    EXPECT_EQ(filesNaming(dir, ".recording-"), 0);
  }
}

// A killed recording whose data-set file was cut (the disk filled, the file was copied part way)
// cannot be completed: a new recording of its name is refused with a word and the cut file is
// kept, and opening the cut file tells the user why it is not read.
TEST(AcqRecordChecks, ACutDataSetFileOfAKilledRecordingIsReported) {
  testsupport::TempDir dir;
  killRecording(dir, -1);
  if (HasFatalFailure()) return;
  const std::filesystem::path mega(afx::nativePath(dir.file("rec.mega")));
  const auto whole = std::filesystem::file_size(mega);
  ASSERT_GT(whole, 16u);
  std::filesystem::resize_file(mega, whole / 2);
  ASSERT_EQ(filesNaming(dir, ".mega.recording-"), 1);

  testsupport::MessageBoxRecorder boxes;
  CMeAcqDataqv again;
  CAcqTestFeeder sameName(again, recordtest::recording(dir, kKilledChannels, 1000, 3, kKilledPerTrial));
  EXPECT_EQ(sameName.prepare(), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_NE(boxes.last().Find("cannot be completed"), -1) << boxes.last().toUtf8();
  EXPECT_EQ(std::filesystem::file_size(mega), whole / 2);

  boxes.clear();
  CMeAcqDataqv back;
  EXPECT_EQ(back.openDataSetFile(dir.file("rec.mega")), 0);
  EXPECT_EQ(boxes.count(), 1u);
}
