// The movie's sound: a coded test movie with a sine track played onto the headless presenter on
// the virtual vertical blank while the sound device mixes on the memory back end, both on one
// virtual clock. The mixer's output holds the sine at its level from the first flip to the
// movie's end; a stop ends it; movies without sound (or without a device) play as before.
#include "stimulus/items/stimulus_video/MovieSound.h"

#include "../../stimulus_general/tests/ItemTestSupport.h"
#include "afx/Clock.h"
#include "afx/MultimediaTimer.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "dsound/DSound.h"
#include "dsound/DSoundBackend.h"
#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/d3d/StimOutput.h"
#include "stimulus/items/stimulus_video/StimFaceVideo.h"
#include "stimulus/items/stimulus_video/StimParaVideo.h"
#include "stimulus/items/stimulus_video/VideoPipeline.h"
#include "stimulus/sound/SoundDeck/DirectSndDevice.h"
#include "testsupport/TestSupport.h"
#include "TestMovie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using itemtest::RunStateGuard;
using videotest::frameOfColour;

namespace {

constexpr int kFrames = 60;
constexpr double kSineHz = 440.0;
constexpr double kSineLevel = 0.5;  // of full scale
constexpr uint32_t kRate = 44100;   // the memory device's rate
constexpr double kPeriodUs = dsound::kPeriodFrames * 1e6 / kRate;

// True once `done` holds, looked at for up to 5 s of real time.
bool eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 5000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// A 2 s, 30 fps, 320 x 240 coded movie, with a 2 s mono sine track at 48 kHz (so that it is
// resampled for the device) when `withSound`; empty with the reason when GStreamer cannot make it.
std::string makeMovie(const std::filesystem::path& folder, bool withSound, std::string* reason) {
  videotest::MovieSpec spec;
  spec.name = withSound ? "sound.avi" : "silent.avi";
  spec.quality = 90;
  spec.withSound = withSound;
  return videotest::makeMovie(folder, spec, reason);
}

// Records each flip's time and the frame number its centre pixel codes; asks the run to stop at
// flip `stopAfter` (0: never).
class Flips final : public CStimFlipClock {
 public:
  explicit Flips(CStimHeadlessOutput* out) : m_out(out) {}
  uint64_t waitFlip(unsigned interval) override {
    const uint64_t t = grid.waitFlip(interval);
    if (stopAfter > 0 && int(times.size()) + 1 == stopAfter) CStimPara8Stim::setRTStop(true);
    const std::vector<uint8_t> s = m_out->screenPixels();
    const size_t c = (size_t(m_out->height() / 2) * size_t(m_out->width()) + size_t(m_out->width() / 2)) * 4;
    frames.push_back(frameOfColour(s[c + 2], s[c + 1]));
    times.push_back(t);
    return t;
  }
  CVirtualVBlank grid{60};
  std::vector<int> frames;
  std::vector<uint64_t> times;
  int stopAfter = 0;

 private:
  CStimHeadlessOutput* m_out;
};

// Virtual time for threads that run together: every wait registers its deadline, and the test
// moves the time to the earliest deadline once the expected number of threads wait on one still
// ahead (a thread whose deadline has passed but that has not run yet is not waiting). So every
// thread has done what was due before time moves on, whatever the machine's speed.
class SteppedClock final : public afx::Clock {
 public:
  explicit SteppedClock(uint64_t startUs) : m_now(startUs) {}
  uint64_t nowUs() const override { return m_now.load(); }
  void sleepUntilUs(uint64_t deadlineUs) override {
    std::unique_lock lock(m_sleepMutex);
    waitUntil(lock, m_sleepCv, deadlineUs, [] { return false; });
  }
  void preciseSleepUntilUs(uint64_t deadlineUs) override { sleepUntilUs(deadlineUs); }
  bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadlineUs,
                 const std::function<bool()>& ready) override {
    if (ready()) return true;
    if (nowUs() >= deadlineUs) return false;
    int id;
    {
      std::lock_guard g(m_registry);
      id = m_nextId++;
      m_waiters[id] = {deadlineUs, &cv};
    }
    m_changed.notify_all();
    bool result = false;
    for (;;) {
      if (ready()) {
        result = true;
        break;
      }
      if (nowUs() >= deadlineUs) break;
      cv.wait_for(lock, std::chrono::milliseconds(1));
    }
    {
      std::lock_guard g(m_registry);
      m_waiters.erase(id);
    }
    m_changed.notify_all();
    return result;
  }
  int64_t pollBudgetUs(uint64_t) const override { return 1000; }

  // Waits (real time, up to the timeout) until `n` threads wait on deadlines still ahead, then
  // moves the time to the earliest of them. When fewer waited, false, and the time moves only
  // with `anyway`.
  bool step(int n, int realTimeoutMs, bool anyway) {
    std::unique_lock g(m_registry);
    const auto waiting = [&] {
      int count = 0;
      for (const auto& [id, w] : m_waiters) count += w.deadlineUs > m_now.load();
      return count;
    };
    const bool all = m_changed.wait_for(g, std::chrono::milliseconds(realTimeoutMs), [&] { return waiting() >= n; });
    if (!all && !anyway) return false;
    uint64_t next = UINT64_MAX;
    for (const auto& [id, w] : m_waiters)
      if (w.deadlineUs > m_now.load()) next = std::min(next, w.deadlineUs);
    if (next == UINT64_MAX) next = m_now.load() + 1000;
    m_now.store(next);
    for (const auto& [id, w] : m_waiters) w.cv->notify_all();
    return all;
  }
  void advanceUs(uint64_t us) {
    std::lock_guard g(m_registry);
    m_now.fetch_add(us);
    for (const auto& [id, w] : m_waiters) w.cv->notify_all();
  }

 private:
  struct Waiter {
    uint64_t deadlineUs;
    std::condition_variable* cv;
  };
  std::atomic<uint64_t> m_now;
  std::mutex m_registry;
  std::condition_variable m_changed;
  std::map<int, Waiter> m_waiters;
  int m_nextId = 1;
  std::mutex m_sleepMutex;
  std::condition_variable m_sleepCv;
};

// Steps the clock on its own thread while a run goes on, `threads` being how many wait on it
// between two steps (the mixer, the sound's feeder, the run thread).
class ClockDriver {
 public:
  ClockDriver(SteppedClock& clock, int threads)
      : m_thread([this, &clock, threads] {
          // Time stands still while a thread works in real time; only a run that no longer
          // waits as expected (10 s) is moved on regardless.
          int misses = 0;
          while (!m_stop.load()) misses = clock.step(threads, 200, misses >= 50) ? 0 : misses + 1;
        }) {}
  ~ClockDriver() {
    m_stop.store(true);
    m_thread.join();
  }

 private:
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// The mixer's output with the clock time of each period, and what it holds.
struct Capture {
  std::mutex lock;
  std::vector<int16_t> samples;  // stereo
  size_t frames() {
    std::lock_guard g(lock);
    return samples.size() / 2;
  }
};

struct SoundSpan {
  bool any = false;
  size_t first = 0, last = 0;  // frames of the first and last sample that is not silence
};

SoundSpan soundSpan(const std::vector<int16_t>& s) {
  SoundSpan span;
  for (size_t i = 0; i + 1 < s.size(); i += 2)
    if (s[i] != 0 || s[i + 1] != 0) {
      if (!span.any) span.first = i / 2;
      span.any = true;
      span.last = i / 2;
    }
  return span;
}

// The frequency of one channel from its rising zero crossings (interpolated) in [from, to).
double frequencyOf(const std::vector<int16_t>& s, size_t channel, size_t from, size_t to) {
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) {
    const double a = s[2 * (i - 1) + channel], b = s[2 * i + channel];
    if (a < 0 && b >= 0) {
      const double at = double(i - 1) + (-a) / (b - a);
      if (first < 0) first = at;
      last = at;
      ++crossings;
    }
  }
  return crossings > 1 ? (crossings - 1) * double(kRate) / (last - first) : 0.0;
}

class MovieSound : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    m_soundMovie = makeMovie(m_dir.path(), true, &reason);
    if (m_soundMovie.empty()) GTEST_SKIP() << reason;
    m_silentMovie = makeMovie(m_dir.path(), false, &reason);
    if (m_silentMovie.empty()) GTEST_SKIP() << reason;
    m_output = CStimHeadlessOutput::create(640, 480, &reason);
    if (!m_output) GTEST_SKIP() << "no OpenGL context: " << reason;
    d3d11gl::setCurrentProvider(m_output.get());
    m_backend = std::make_shared<dsound::MemoryBackend>();
    dsound::setBackend(m_backend);
    m_t0 = m_clock.nowUs();
    ASSERT_EQ(m_device.createDSndObject(nullptr), 1);
    ASSERT_TRUE(m_backend->waitCaughtUp());
    m_backend->setOutputTap([this](const int16_t* s, uint32_t frames, uint64_t) {
      std::lock_guard g(m_capture.lock);
      m_capture.samples.insert(m_capture.samples.end(), s, s + 2 * frames);
    });
    ASSERT_TRUE(m_window.CreateEx(0, AfxRegisterWndClass(0), CString("stimulus").GetString(), WS_POPUP, 0, 0, 640,
                                  480, nullptr, 0));
    m_presenter = std::make_unique<CD3Dstimqv>();
    ASSERT_EQ(m_presenter->initStimStandard(nullptr, &m_window, true), S_OK);
    CStimParaqvV00::s_nShowVideoMode = 1;
    CStimParaqvVideo06Settings::setWndStim(&m_window);
    CStimParaqvVideo06Settings::setD3Dstim(m_presenter.get());
    CStimFaceqvVideo::setDirectSndDevice(&m_device);
  }
  void TearDown() override {
    CStimFaceqvVideo::setDirectSndDevice(nullptr);
    CStimParaqvVideo06Settings::setD3Dstim(nullptr);
    CStimParaqvVideo06Settings::setWndStim(nullptr);
    CStimParaqvV00::s_nShowVideoMode = 2;
    if (m_presenter) m_presenter->cleanStimStandard();
    m_presenter.reset();
    d3d11gl::setCurrentProvider(nullptr);
    if (m_backend) m_backend->setOutputTap(nullptr);
    dsound::setBackend(nullptr);
  }

  // One onset of the face's movie with the clock driven, 100 ms after the present time.
  int run(CStimFaceqvVideoqv& face, Flips& flips) {
    m_presenter->setFlipClock(&flips);
    CStimPara8Stim::setRTStimTimePoint(timeGetTime());
    CStimPara8Stim::setRTNextWaitTime(100);
    DWORD t = 0;
    int result = 0;
    {
      ClockDriver driver(m_clock, 3);
      result = face.sendStim(t);
    }
    CStimPara8Stim::setRTStop(false);
    m_presenter->setFlipClock(nullptr);
    return result;
  }
  // Lets 100 ms more pass and gives everything the mixer put out.
  std::vector<int16_t> outputAfter() {
    m_clock.advanceUs(100'000);
    EXPECT_TRUE(m_backend->waitCaughtUp());
    std::lock_guard g(m_capture.lock);
    return m_capture.samples;
  }
  uint64_t frameUs(size_t frame) const { return m_t0 + uint64_t(double(frame) * 1e6 / kRate); }
  // The clock time the period that holds the frame was mixed at.
  uint64_t periodUsOf(size_t frame) const { return frameUs(frame / dsound::kPeriodFrames * dsound::kPeriodFrames); }

  RunStateGuard m_state;
  testsupport::TempDir m_dir;
  std::string m_soundMovie, m_silentMovie;
  SteppedClock m_clock{10'000'000};
  afx::ScopedClock m_scoped{m_clock};
  std::shared_ptr<dsound::MemoryBackend> m_backend;
  uint64_t m_t0 = 0;
  CDirectSndDeviceqv m_device;
  Capture m_capture;
  std::unique_ptr<CStimHeadlessOutput> m_output;
  CWnd m_window;
  std::unique_ptr<CD3Dstimqv> m_presenter;
};

}  // namespace

TEST_F(MovieSound, TheSineStartsWithTheFirstFlipAtItsLevelAndEndsWithTheMovie) {
  CStimFaceqvVideoqv face;
  ASSERT_EQ(face.openVideoFile(CString(m_soundMovie.c_str())), 1);
  ASSERT_EQ(face.stimPreparation(-1), 1);
  Flips flips(m_output.get());
  EXPECT_EQ(run(face, flips), 1);
  const uint64_t returnedUs = m_clock.nowUs();
  const std::vector<int16_t> out = outputAfter();

  // Every frame of the movie, in order, on every second vertical blank.
  ASSERT_EQ(flips.frames.size(), size_t(kFrames));
  for (int k = 0; k < kFrames; ++k) EXPECT_EQ(flips.frames[k], k) << k;

  const SoundSpan span = soundSpan(out);
  ASSERT_TRUE(span.any);
  // The sound's first period is mixed within one period of the first flip.
  const double startUs = double(periodUsOf(span.first));
  EXPECT_NEAR(startUs, double(flips.times.front()), kPeriodUs);
  // 2 s of it, both channels alike, then silence: the buffer stopped with the movie.
  const size_t length = span.last + 1 - span.first;
  EXPECT_NEAR(double(length), 2.0 * kRate, 2.0 * dsound::kPeriodFrames);
  EXPECT_LE(frameUs(span.last), returnedUs);
  EXPECT_LT(returnedUs, frameUs(span.last) + 20'000);
  EXPECT_GT(out.size() / 2, span.last + kRate / 20);  // and the device went on in silence

  // The sine at its frequency and level, with no gap (each 10 ms of the middle at full swing).
  const size_t from = span.first + kRate / 10, to = span.last - kRate / 10;
  for (size_t ch = 0; ch < 2; ++ch) EXPECT_NEAR(frequencyOf(out, ch, from, to), kSineHz, 1.0) << ch;
  const double full = kSineLevel * 32767.0;
  for (size_t w = from; w + kRate / 100 <= to; w += kRate / 100) {
    int peak = 0;
    for (size_t i = w; i < w + kRate / 100; ++i) {
      peak = std::max(peak, std::abs(int(out[2 * i])));
      ASSERT_EQ(out[2 * i], out[2 * i + 1]) << i;
    }
    ASSERT_NEAR(peak, full, full * 0.03) << "window at frame " << w;
  }
}

// A stop in the middle ends frames and sound together; the next onset plays from the start.
TEST_F(MovieSound, AStopEndsTheSoundAndTheNextOnsetStartsItAgain) {
  CStimFaceqvVideoqv face;
  ASSERT_EQ(face.openVideoFile(CString(m_soundMovie.c_str())), 1);
  ASSERT_EQ(face.stimPreparation(-1), 1);
  Flips stopped(m_output.get());
  stopped.stopAfter = 30;
  EXPECT_EQ(run(face, stopped), 1);
  ASSERT_EQ(stopped.frames.size(), 30u);
  std::vector<int16_t> out = outputAfter();
  SoundSpan span = soundSpan(out);
  ASSERT_TRUE(span.any);
  EXPECT_NEAR(double(periodUsOf(span.first)), double(stopped.times.front()), kPeriodUs);
  // Cut at the stop (the flip of frame 29), within a period.
  EXPECT_NEAR(double(frameUs(span.last)), double(stopped.times.back()), 2 * kPeriodUs);
  const size_t firstRunEnd = out.size() / 2;

  Flips again(m_output.get());
  again.stopAfter = 5;
  EXPECT_EQ(run(face, again), 1);
  EXPECT_EQ(again.frames, (std::vector<int>{0, 1, 2, 3, 4}));
  out = outputAfter();
  const std::vector<int16_t> second(out.begin() + 2 * firstRunEnd, out.end());
  span = soundSpan(second);
  ASSERT_TRUE(span.any);
  EXPECT_NEAR(double(periodUsOf(firstRunEnd + span.first)), double(again.times.front()), kPeriodUs);
  // The sine from its start again: its first samples rise from zero.
  EXPECT_GT(second[2 * (span.first + 2)], 0);
}

// The designer's trial playback plays the sound too, from the first frame to the movie's end.
TEST_F(MovieSound, PlayInTheDesignerPlaysTheSoundToTheEnd) {
  CStimParaqvVideoqv p;
  p.m_strNote = CString(m_soundMovie.c_str());
  ASSERT_EQ(p.initDirectShow(), 1);
  ASSERT_EQ(p.renderFile(), 1);
  ASSERT_EQ(p.setVideo2DesignWnd(&m_window), 1);
  const uint64_t startUs = m_clock.nowUs();
  int result = -1;
  {
    ClockDriver driver(m_clock, 3);
    result = p.playCtrl(&m_window);
  }
  EXPECT_EQ(result, 0);
  const uint64_t returnedUs = m_clock.nowUs();
  const std::vector<int16_t> out = outputAfter();
  const SoundSpan span = soundSpan(out);
  ASSERT_TRUE(span.any);
  EXPECT_NEAR(double(periodUsOf(span.first)), double(startUs), kPeriodUs);
  EXPECT_NEAR(double(span.last + 1 - span.first), 2.0 * kRate, 2.0 * dsound::kPeriodFrames);
  EXPECT_LT(returnedUs, frameUs(span.last) + 20'000);
  EXPECT_NEAR(frequencyOf(out, 0, span.first + kRate / 10, span.last - kRate / 10), kSineHz, 1.0);
  EXPECT_EQ(p.stimClean(), 1);
}

// A movie without sound on a device, and a movie with sound but no device: frames as before,
// and the device stays silent.
TEST_F(MovieSound, WithoutSoundOrDeviceTheMoviePlaysAsBefore) {
  const struct {
    const char* name;
    bool soundMovie;
    bool device;
  } cases[] = {{"movie without sound", false, true}, {"no sound device", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CStimFaceqvVideo::setDirectSndDevice(c.device ? &m_device : nullptr);
    CStimFaceqvVideoqv face;
    ASSERT_EQ(face.openVideoFile(CString((c.soundMovie ? m_soundMovie : m_silentMovie).c_str())), 1);
    ASSERT_EQ(face.stimPreparation(-1), 1);
    Flips flips(m_output.get());
    m_presenter->setFlipClock(&flips);
    CStimPara8Stim::setRTStimTimePoint(timeGetTime());
    CStimPara8Stim::setRTNextWaitTime(100);
    DWORD t = 0;
    {
      // Only the mixer and the run thread wait on the clock.
      ClockDriver driver(m_clock, 2);
      EXPECT_EQ(face.sendStim(t), 1);
    }
    m_presenter->setFlipClock(nullptr);
    ASSERT_EQ(flips.frames.size(), size_t(kFrames));
    const uint64_t first = flips.grid.nextTickAfter(flips.times.front() - 1);
    for (int k = 0; k < kFrames; ++k) {
      EXPECT_EQ(flips.frames[k], k) << k;
      EXPECT_EQ(flips.times[k], flips.grid.tickUs(first + 2 * k)) << k;
    }
    EXPECT_FALSE(soundSpan(outputAfter()).any);
  }
}

// Damaged movies with a sound device: a file that is no movie is refused, and a movie cut short
// plays what it holds and ends, its sound stopped.
TEST_F(MovieSound, DamagedMoviesAreRefusedOrPlayWhatTheyHold) {
  const std::string junk = (std::filesystem::path(m_dir.path()) / "junk.avi").string();
  const std::string cut = (std::filesystem::path(m_dir.path()) / "cut.avi").string();
  {
    FILE* f = std::fopen(junk.c_str(), "wb");
    std::fputs("RIFF\x10\x00\x00\x00" "AVI junk that is not a movie", f);
    std::fclose(f);
    std::filesystem::copy_file(m_soundMovie, cut);
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) * 3 / 5);
  }
  CStimFaceqvVideoqv face;
  EXPECT_EQ(face.openVideoFile(CString(junk.c_str())), 0);
  ASSERT_EQ(face.openVideoFile(CString(cut.c_str())), 1);
  ASSERT_EQ(face.stimPreparation(-1), 1);
  Flips flips(m_output.get());
  run(face, flips);
  EXPECT_GT(flips.frames.size(), 10u);
  EXPECT_LT(flips.frames.size(), size_t(kFrames));
  const std::vector<int16_t> out = outputAfter();
  const SoundSpan span = soundSpan(out);
  ASSERT_TRUE(span.any);
  EXPECT_LT(span.last + 1 - span.first, size_t(2 * kRate));
  EXPECT_LT(span.last + kRate / 20, out.size() / 2);  // silent after it
}

TEST(MovieSoundDevice, TheFormIsTheDeviceOutputAndNothingWithoutADevice) {
  afx::VirtualClock clock(1'000'000);
  afx::ScopedClock scoped(clock);
  auto backend = std::make_shared<dsound::MemoryBackend>();
  dsound::setBackend(backend);
  {
    CDirectSndDeviceqv device;
    ASSERT_EQ(device.createDSndObject(nullptr), 1);
    CMovieAudioFormat form;
    ASSERT_TRUE(CMovieSound::deviceFormat(device.getDirectSnd(), &form));
    EXPECT_EQ(form.rate, 44100u);
    EXPECT_EQ(form.channels, 2);
    EXPECT_FALSE(CMovieSound::deviceFormat(nullptr, &form));
    // Without a pipeline the feeder has nothing to give: the sound is over at once, and a
    // stop joins it.
    CMovieSound sound;
    ASSERT_TRUE(sound.start(device.getDirectSnd(), nullptr, form));
    EXPECT_FALSE(sound.start(device.getDirectSnd(), nullptr, form));
    ASSERT_NE(sound.buffer(), nullptr);
    EXPECT_FALSE(sound.finished());  // not played yet
    EXPECT_TRUE(sound.waitFilled(5000));
    EXPECT_TRUE(sound.play());
    EXPECT_TRUE(eventually([&] {
      clock.advanceMs(1);
      return sound.finished();
    }));
    EXPECT_EQ(sound.writtenBytes(), 0u);
    sound.stop();
    sound.stop();
    EXPECT_EQ(sound.buffer(), nullptr);
  }
  dsound::setBackend(nullptr);
}
