// Time from Play() on a whole-sound buffer to the first non-silent sample handed to the back
// end, on the memory back end paced by the real clock and on ALSA with a file PCM (goal: within
// one 128-frame period, 2.9 ms at 44.1 kHz), and the mixer thread's share of a core while a
// buffer plays.
#include "dsound/DSound.h"
#include "dsound/DSoundBackend.h"

#include "afx/Clock.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

namespace {

// CPU time of all threads of the process together, in microseconds; the two readings in main are
// subtracted, so only their difference matters.
uint64_t processCpuUs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return uint64_t(ts.tv_sec) * 1'000'000u + uint64_t(ts.tv_nsec) / 1000u;
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * (v.size() - 1) + 0.5))];
}

// Passes everything to a back end and notes when the mix first hands it a non-silent sample.
class TapBackend final : public dsound::Backend, public dsound::RenderSource {
 public:
  TapBackend(std::shared_ptr<dsound::Backend> inner, std::atomic<uint64_t>& playAt, std::atomic<uint64_t>& firstAt)
      : m_inner(std::move(inner)), m_playAt(playAt), m_firstAt(firstAt) {}
  std::vector<dsound::DeviceEntry> outputDevices() override { return m_inner->outputDevices(); }
  std::vector<dsound::DeviceEntry> captureDevices() override { return m_inner->captureDevices(); }
  std::string defaultOutputId() override { return m_inner->defaultOutputId(); }
  std::string defaultCaptureId() override { return m_inner->defaultCaptureId(); }
  std::unique_ptr<dsound::OutputStream> openOutput(const std::string& id, const dsound::StreamFormat& f,
                                                   uint32_t period, dsound::RenderSource& source) override {
    // The wrapper hands itself to the inner back end as the source, so it has to know the real one
    // before the stream can ask for its first block.
    m_source = &source;
    return m_inner->openOutput(id, f, period, *this);
  }
  std::unique_ptr<dsound::InputStream> openInput(const std::string& id, const dsound::StreamFormat& f,
                                                 uint32_t period, dsound::CaptureSink& sink) override {
    return m_inner->openInput(id, f, period, sink);
  }
  void render(int16_t* out, uint32_t frames) override {
    m_source->render(out, frames);
    // Zero serves as "unset" in both atomics: no play time means no round is being timed, and a
    // stored first time means this round already has its answer.
    if (m_playAt.load() == 0 || m_firstAt.load() != 0) return;
    for (uint32_t i = 0; i < frames * 2; ++i)
      if (out[i] != 0) {
        // Stamped after the real source has rendered, so the time spent mixing this block counts
        // towards the latency.
        m_firstAt.store(afx::processClock().nowUs());
        return;
      }
  }
  bool active() const override { return m_source->active(); }

 private:
  std::shared_ptr<dsound::Backend> m_inner;
  std::atomic<uint64_t>& m_playAt;
  std::atomic<uint64_t>& m_firstAt;
  // Not owned; null until openOutput, and replaced by each later call of it.
  dsound::RenderSource* m_source = nullptr;
};

// Plays a 100 ms buffer `rounds` times at random phases; the latencies in milliseconds.
std::vector<double> triggerLatencies(std::atomic<uint64_t>& playAt, std::atomic<uint64_t>& firstAt, int rounds,
                                     IDirectSound8** keep, IDirectSoundBuffer** keepBuffer) {
  std::vector<double> latencyMs;
  IDirectSound8* ds = nullptr;
  // An empty result tells the caller that no device was created; *keep and *keepBuffer are then
  // left untouched.
  if (DirectSoundCreate8(nullptr, &ds, nullptr) != DS_OK) return latencyMs;
  WAVEFORMATEX w{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
  DSBUFFERDESC d{};
  d.dwSize = sizeof(d);
  d.dwFlags = DSBCAPS_CTRLPAN;
  // 4410 frames of 4 bytes, 100 ms at 44.1 kHz.
  d.dwBufferBytes = 4410 * 4;
  d.lpwfxFormat = &w;
  IDirectSoundBuffer* b = nullptr;
  ds->CreateSoundBuffer(&d, &b, nullptr);
  void* p = nullptr;
  DWORD n = 0;
  b->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
  // A constant non-zero level, so the very first frame of the buffer already counts as non-silent.
  std::vector<int16_t> tone(n / 2, 1000);
  std::memcpy(p, tone.data(), n);
  b->Unlock(p, n, nullptr, 0);
  for (int i = 0; i < rounds; ++i) {
    // Waits from 1000 to 3999 us, the same sequence in each run: 1000, 2919, 1838 and so on. The
    // spread exceeds one 2.9 ms period, so starts don't lock to one point of the mixer's cycle.
    std::this_thread::sleep_for(std::chrono::microseconds(1000 + (i * 7919) % 3000));
    // Cleared while playAt is still zero, so the tap can't record anything until the store just
    // before Play arms it.
    firstAt.store(0);
    // The previous round stopped the buffer partway through, so it has to be rewound.
    b->SetCurrentPosition(0);
    playAt.store(afx::processClock().nowUs());
    b->Play(0, 0, 0);
    while (firstAt.load() == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    // Both times come from the same clock and firstAt is taken in the tap, so the 100 us polling
    // above adds nothing to the figure.
    latencyMs.push_back((firstAt.load() - playAt.load()) / 1000.0);
    playAt.store(0);
    b->Stop();
  }
  // With keep set, ownership of both objects passes to the caller, who must release them;
  // keepBuffer must then be valid too.
  if (keep) {
    *keep = ds;
    *keepBuffer = b;
  } else {
    b->Release();
    ds->Release();
  }
  return latencyMs;
}

}  // namespace

int main() {
  dsound::MemoryBackend::Options options;
  options.keepOutput = false;
  auto backend = std::make_shared<dsound::MemoryBackend>(options);
  dsound::setBackend(backend);
  std::atomic<uint64_t> playAt{0}, firstAt{0};
  // Does for the memory back end what TapBackend::render does for ALSA, under the same two
  // conditions.
  backend->setOutputTap([&](const int16_t* s, uint32_t frames, uint64_t) {
    if (playAt.load() == 0 || firstAt.load() != 0) return;
    for (uint32_t i = 0; i < frames * 2; ++i)
      if (s[i] != 0) {
        firstAt.store(afx::processClock().nowUs());
        return;
      }
  });
  IDirectSound8* ds = nullptr;
  IDirectSoundBuffer* b = nullptr;
  const std::vector<double> latencyMs = triggerLatencies(playAt, firstAt, 200, &ds, &b);
  if (latencyMs.empty()) return 1;
  // The mixer alone: a looping buffer for two seconds while this thread sleeps.
  b->Play(0, 0, DSBPLAY_LOOPING);
  // Read after Play, so the cost of starting the buffer stays out of the share.
  const uint64_t cpu1 = processCpuUs();
  const auto wall1 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const double wallUs =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - wall1).count();
  // Microseconds over microseconds: 40 ms of CPU time in the 2 s would give 2 %.
  const double cpuShare = 100.0 * double(processCpuUs() - cpu1) / wallUs;
  b->Stop();
  std::printf("trigger->first sample (memory back end, real clock, 128-frame periods): p50 %.3f ms, p99 %.3f ms, "
              "max %.3f ms (goal <= 2.902 ms)\n",
              percentile(latencyMs, 0.5), percentile(latencyMs, 0.99), percentile(latencyMs, 1.0));
  std::printf("mixer CPU while one buffer plays: %.2f %% of one core (goal < 2 %%)\n", cpuShare);
  b->Release();
  ds->Release();

  // ALSA: a file PCM over the null device, from an asoundrc in a home of our own.
  char home[] = "/tmp/sound_trigger_benchXXXXXX";
  // mkdtemp writes the final name into the array, which is why home is not a pointer to a literal.
  if (mkdtemp(home)) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // configuration is reloaded.
    std::ofstream(std::string(home) + "/.asoundrc")
        << "pcm.bench_out { type file slave { pcm \"null\" } file \"/dev/null\" format \"raw\" }\n";
    setenv("HOME", home, 1);
    dsound::reloadAlsaConfig();
    dsound::AlsaOptions o;
    o.playbackPcm = "bench_out";
    o.enumerateHints = false;
    dsound::setBackend(std::make_shared<TapBackend>(dsound::makeAlsaBackend(o), playAt, firstAt));
    // Null keep pointers: the function releases its own device and buffer.
    const std::vector<double> alsa = triggerLatencies(playAt, firstAt, 200, nullptr, nullptr);
    if (!alsa.empty())
      std::printf("trigger->first sample (ALSA file PCM): p50 %.3f ms, p99 %.3f ms, max %.3f ms\n",
                  percentile(alsa, 0.5), percentile(alsa, 0.99), percentile(alsa, 1.0));
    else
      std::printf("ALSA file PCM could not be opened\n");
    // The file goes first, because rmdir removes only an empty directory.
    unlink((std::string(home) + "/.asoundrc").c_str());
    rmdir(home);
  }
  dsound::setBackend(nullptr);
  return 0;
}
