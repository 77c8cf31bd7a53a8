// Time from Play() on a whole-sound buffer to the first non-silent sample handed to the back
// end, on the memory back end paced by the real clock (goal: within one 128-frame period,
// 2.9 ms at 44.1 kHz), and the mixer thread's share of a core while a buffer plays.
#include "dsound/DSound.h"
#include "dsound/DSoundBackend.h"

#include "afx/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

namespace {

uint64_t threadCpuUs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return uint64_t(ts.tv_sec) * 1'000'000u + uint64_t(ts.tv_nsec) / 1000u;
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * (v.size() - 1) + 0.5))];
}

}  // namespace

int main() {
  auto backend = std::make_shared<dsound::MemoryBackend>(dsound::MemoryBackend::Options{
      {{"memory", "Memory sound device", "memory"}}, {{"memory", "Memory capture device", "memory"}}, false});
  dsound::setBackend(backend);
  std::atomic<uint64_t> playAt{0}, firstAt{0};
  backend->setOutputTap([&](const int16_t* s, uint32_t frames, uint64_t) {
    if (playAt.load() == 0 || firstAt.load() != 0) return;
    for (uint32_t i = 0; i < frames * 2; ++i)
      if (s[i] != 0) {
        firstAt.store(afx::processClock().nowUs());
        return;
      }
  });
  IDirectSound8* ds = nullptr;
  if (DirectSoundCreate8(nullptr, &ds, nullptr) != DS_OK) return 1;
  WAVEFORMATEX w{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
  DSBUFFERDESC d{};
  d.dwSize = sizeof(d);
  d.dwFlags = DSBCAPS_CTRLPAN;
  d.dwBufferBytes = 4410 * 4;  // 100 ms
  d.lpwfxFormat = &w;
  IDirectSoundBuffer* b = nullptr;
  ds->CreateSoundBuffer(&d, &b, nullptr);
  void* p = nullptr;
  DWORD n = 0;
  b->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
  std::vector<int16_t> tone(n / 2, 1000);
  std::memcpy(p, tone.data(), n);
  b->Unlock(p, n, nullptr, 0);

  std::vector<double> latencyMs;
  const uint64_t cpu0 = threadCpuUs();
  const auto wall0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 200; ++i) {
    // A random phase against the mixer's periods.
    std::this_thread::sleep_for(std::chrono::microseconds(1000 + (i * 7919) % 3000));
    firstAt.store(0);
    b->SetCurrentPosition(0);
    playAt.store(afx::processClock().nowUs());
    b->Play(0, 0, 0);
    while (firstAt.load() == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    latencyMs.push_back((firstAt.load() - playAt.load()) / 1000.0);
    playAt.store(0);
    b->Stop();
  }
  (void)cpu0;
  (void)wall0;
  // The mixer alone: a looping buffer for two seconds while this thread sleeps.
  b->Play(0, 0, DSBPLAY_LOOPING);
  const uint64_t cpu1 = threadCpuUs();
  const auto wall1 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const double wallUs =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - wall1).count();
  const double cpuShare = 100.0 * double(threadCpuUs() - cpu1) / wallUs;
  b->Stop();
  std::printf("trigger->first sample (memory back end, real clock, 128-frame periods): p50 %.3f ms, p99 %.3f ms, "
              "max %.3f ms (goal <= 2.902 ms)\n",
              percentile(latencyMs, 0.5), percentile(latencyMs, 0.99), percentile(latencyMs, 1.0));
  std::printf("mixer CPU while one buffer plays: %.2f %% of one core (goal < 2 %%)\n", cpuShare);
  b->Release();
  ds->Release();
  dsound::setBackend(nullptr);
  return 0;
}
