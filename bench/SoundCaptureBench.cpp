// Ten minutes of 44.1 kHz 16-bit stereo captured through a looping capture buffer of the
// memory back end and read back as a recorder does (wait for a quarter-buffer notification,
// read from the own read offset up to the read cursor): every injected sample must come back
// once and in order (count, per-sample check, checksum). On a virtual clock advanced in steps
// it runs in seconds; then 10 s on the real clock with the process's CPU share. The peer is a
// plain memcpy of the same bytes, period by period, into a ring of the same size.
#include "dsound/DSound.h"
#include "dsound/DSoundBackend.h"

#include "afx/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kBlock = 4;                       // 16-bit stereo
constexpr uint32_t kRingBytes = kRate * kBlock;      // one second
constexpr int kNotes = 4;                            // one at the end of each quarter
constexpr uint64_t kTenMinutesFrames = 600ull * kRate;

uint64_t cpuUs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return uint64_t(ts.tv_sec) * 1'000'000u + uint64_t(ts.tv_nsec) / 1000u;
}
double secondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// Sample k of the injected stream (both channels interleaved): differs from its neighbours,
// so a lost, repeated or reordered period shows.
inline uint16_t sampleAt(uint64_t k) {
  const uint64_t x = (k + 1) * 0x9E3779B97F4A7C15ull;
  return uint16_t(x >> 48);
}
inline uint64_t fold(uint64_t sum, uint16_t v) { return (sum ^ v) * 0x100000001B3ull; }

// The capture source of the back end: the sample sequence, counted and summed as it goes out.
struct Injector {
  uint64_t samples = 0;
  uint64_t checksum = 0xCBF29CE484222325ull;
  uint64_t oddBytes = 0;
  std::atomic<uint64_t> bytes{0};
  void fill(BYTE* data, uint32_t n) {
    if (n % 2) ++oddBytes;
    for (uint32_t i = 0; i + 1 < n; i += 2) {
      const uint16_t v = sampleAt(samples++);
      checksum = fold(checksum, v);
      std::memcpy(data + i, &v, 2);
    }
    bytes.fetch_add(n & ~1u, std::memory_order_release);
  }
};

// A recorder's reading loop on the capture buffer.
class Reader {
 public:
  Reader(IDirectSoundCaptureBuffer* b, HANDLE* events, HANDLE quit) : m_b(b), m_quit(quit) {
    for (int i = 0; i < kNotes; ++i) m_events[i] = events[i];
    m_events[kNotes] = quit;
    m_thread = std::thread([this] { run(); });
  }
  // Reads what is left after the capture stopped, and ends.
  void finish() {
    dsound::SetEvent(m_quit);
    m_thread.join();
  }
  uint64_t bytes() const { return m_bytes.load(std::memory_order_acquire); }
  uint64_t samples = 0;
  uint64_t mismatches = 0;  // frames
  uint64_t checksum = 0xCBF29CE484222325ull;
  uint64_t wakes = 0;
  uint64_t errors = 0;

 private:
  void run() {
    for (;;) {
      const DWORD w = dsound::WaitForMultipleObjects(kNotes + 1, m_events, FALSE, dsound::WAIT_INFINITE);
      if (w == dsound::WAIT_FAILED) {
        ++errors;
        return;
      }
      ++wakes;
      drain();
      if (w == dsound::WAIT_OBJECT_0 + kNotes) return;
    }
  }
  void drain() {
    DWORD capture = 0, read = 0;
    if (m_b->GetCurrentPosition(&capture, &read) != DS_OK) {
      ++errors;
      return;
    }
    const DWORD ready = (read + kRingBytes - m_offset) % kRingBytes;
    if (ready == 0) return;
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (m_b->Lock(m_offset, ready, &p1, &n1, &p2, &n2, 0) != DS_OK) {
      ++errors;
      return;
    }
    check(static_cast<const BYTE*>(p1), n1);
    check(static_cast<const BYTE*>(p2), n2);
    m_b->Unlock(p1, n1, p2, n2);
    m_offset = (m_offset + ready) % kRingBytes;
    m_bytes.fetch_add(ready, std::memory_order_release);
  }
  void check(const BYTE* p, DWORD n) {
    if (n % 2) ++errors;
    for (DWORD i = 0; i + 1 < n; i += 2) {
      uint16_t v;
      std::memcpy(&v, p + i, 2);
      if (v != sampleAt(samples) && samples / 2 + 1 != m_lastBadFrame) {
        ++mismatches;
        m_lastBadFrame = samples / 2 + 1;
      }
      ++samples;
      checksum = fold(checksum, v);
    }
  }

  IDirectSoundCaptureBuffer* m_b;
  HANDLE m_quit;
  HANDLE m_events[kNotes + 1]{};
  DWORD m_offset = 0;
  uint64_t m_lastBadFrame = 0;  // one past the index of the last frame found wrong
  std::atomic<uint64_t> m_bytes{0};
  std::thread m_thread;
};

struct Result {
  bool ok = false;
  uint64_t injectedFrames = 0;
  uint64_t readFrames = 0;
  uint64_t mismatches = 0;
  bool checksumEqual = false;
  uint64_t wakes = 0;
  uint64_t errors = 0;
  double wallS = 0;
  double cpuS = 0;
};

// Opens the capture device on `backend`, captures looping with the reader attached while
// `drive` lets the time pass, then stops and reads the rest.
template <class Drive>
Result capture(const std::shared_ptr<dsound::MemoryBackend>& backend, Drive&& drive) {
  Result r;
  Injector inject;
  backend->setCaptureSource([&](BYTE* data, uint32_t n) { inject.fill(data, n); });
  dsound::setBackend(backend);
  IDirectSoundCapture8* cap = nullptr;
  if (DirectSoundCaptureCreate8(nullptr, &cap, nullptr) != DS_OK) return r;
  WAVEFORMATEX w{WAVE_FORMAT_PCM, 2, kRate, kRate * kBlock, kBlock, 16, 0};
  DSCBUFFERDESC d{};
  d.dwSize = sizeof(d);
  d.dwBufferBytes = kRingBytes;
  d.lpwfxFormat = &w;
  IDirectSoundCaptureBuffer* b = nullptr;
  IDirectSoundNotify* notify = nullptr;
  if (cap->CreateCaptureBuffer(&d, &b, nullptr) != DS_OK ||
      b->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)) != S_OK)
    return r;
  HANDLE events[kNotes];
  DSBPOSITIONNOTIFY notes[kNotes];
  for (int i = 0; i < kNotes; ++i) {
    events[i] = dsound::CreateEvent(FALSE, FALSE);
    notes[i] = {DWORD((i + 1) * (kRingBytes / kNotes) - 1), events[i]};
  }
  HANDLE quit = dsound::CreateEvent(FALSE, FALSE);
  notify->SetNotificationPositions(kNotes, notes);

  const uint64_t cpu0 = cpuUs();
  const auto wall0 = std::chrono::steady_clock::now();
  Reader reader(b, events, quit);
  const uint64_t openUs = afx::clock().nowUs();
  if (b->Start(DSCBSTART_LOOPING) == DS_OK) {
    drive(openUs, inject, reader);
    b->Stop();  // joins the capture thread: nothing more is injected
    r.ok = true;
  }
  reader.finish();
  r.wallS = secondsSince(wall0);
  r.cpuS = (cpuUs() - cpu0) / 1e6;

  r.injectedFrames = inject.samples / 2;
  r.readFrames = reader.samples / 2;
  r.mismatches = reader.mismatches;
  r.checksumEqual = inject.checksum == reader.checksum && inject.samples == reader.samples;
  r.wakes = reader.wakes;
  r.errors = reader.errors + inject.oddBytes;
  backend->setCaptureSource(nullptr);
  notify->Release();
  b->Release();
  cap->Release();
  for (HANDLE e : events) dsound::CloseHandle(e);
  dsound::CloseHandle(quit);
  dsound::setBackend(nullptr);
  return r;
}

// Injected frames that did not come back right: never read, or read with other samples.
uint64_t lostFrames(const Result& r) {
  const uint64_t good = r.readFrames - std::min(r.readFrames, r.mismatches);
  return r.injectedFrames - std::min(r.injectedFrames, good);
}

void print(const char* name, const Result& r, double capturedS) {
  std::printf("%s: %s, %llu frames injected, %llu read back, lost %llu, mismatched frames %llu, checksum %s, "
              "%llu reader wakes, %llu errors\n",
              name, r.ok ? "captured" : "FAILED TO START", static_cast<unsigned long long>(r.injectedFrames),
              static_cast<unsigned long long>(r.readFrames), static_cast<unsigned long long>(lostFrames(r)),
              static_cast<unsigned long long>(r.mismatches), r.checksumEqual ? "equal" : "DIFFERENT",
              static_cast<unsigned long long>(r.wakes), static_cast<unsigned long long>(r.errors));
  std::printf("%*s  %.1f s of sound in %.3f s wall (%.0fx real time, %.1f MB/s), process CPU %.3f s = %.2f %% of a "
              "core\n",
              int(std::strlen(name)), "", capturedS, r.wallS, capturedS / r.wallS,
              r.injectedFrames * kBlock / r.wallS / 1e6, r.cpuS, 100.0 * r.cpuS / r.wallS);
}

}  // namespace

int main() {
  dsound::MemoryBackend::Options o;
  o.keepOutput = false;
  const uint64_t periodsFor10Min = (kTenMinutesFrames + dsound::kPeriodFrames - 1) / dsound::kPeriodFrames;
  // Clock time at which capture period k - 1 (the k-th) is complete after the stream opened.
  auto periodsDoneUs = [](uint64_t openUs, uint64_t k) {
    return openUs + (k * dsound::kPeriodFrames * 1'000'000u + kRate - 1) / kRate;
  };

  // 1. Virtual clock, advanced a quarter second at a time: the reader may fall up to half the
  // ring behind before the next step, as a recorder that is slow to wake would.
  Result virt;
  {
    afx::VirtualClock clock;
    afx::ScopedClock scoped(clock);
    auto backend = std::make_shared<dsound::MemoryBackend>(o);
    const uint64_t stepPeriods = kRate / 4 / dsound::kPeriodFrames;  // 86 periods, 250 ms
    virt = capture(backend, [&](uint64_t openUs, Injector& inject, Reader& reader) {
      for (uint64_t k = 0; k < periodsFor10Min;) {
        k = std::min(periodsFor10Min, k + stepPeriods);
        clock.setUs(periodsDoneUs(openUs, k));
        if (!backend->waitCaughtUp()) {
          std::printf("the capture stream did not catch up with the virtual clock\n");
          return;
        }
        while (inject.bytes.load(std::memory_order_acquire) - reader.bytes() > kRingBytes / 2)
          std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
    });
  }
  print("10 min capture, virtual clock", virt, double(virt.injectedFrames) / kRate);

  // 2. The real clock for 10 s.
  Result real;
  {
    auto backend = std::make_shared<dsound::MemoryBackend>(o);
    real = capture(backend, [&](uint64_t, Injector&, Reader&) { std::this_thread::sleep_for(std::chrono::seconds(10)); });
  }
  print("10 s capture, real clock     ", real, double(real.injectedFrames) / kRate);

  // Peer: the same bytes, made beforehand, copied period by period into a ring of one second
  // (the copy that capture is at least). And, to split the layer's share from the bench's own,
  // the same samples made and checked with no layer between.
  const size_t periodBytes = dsound::kPeriodFrames * kBlock;
  const uint64_t totalBytes = virt.injectedFrames * kBlock;
  std::vector<BYTE> source(totalBytes);
  for (size_t i = 0; i + 1 < source.size(); i += 2) {
    const uint16_t v = sampleAt(i / 2);
    std::memcpy(&source[i], &v, 2);
  }
  std::vector<BYTE> ring(kRingBytes);
  uint64_t ringSum = 0;
  auto wall0 = std::chrono::steady_clock::now();
  size_t pos = 0;
  for (uint64_t from = 0; from < totalBytes; from += periodBytes) {
    size_t n = std::min<uint64_t>(periodBytes, totalBytes - from);
    const BYTE* p = source.data() + from;
    while (n > 0) {
      const size_t m = std::min(n, kRingBytes - pos);
      std::memcpy(ring.data() + pos, p, m);
      pos = (pos + m) % kRingBytes;
      p += m;
      n -= m;
    }
    ringSum += ring[(pos + kRingBytes - 1) % kRingBytes];
  }
  const double memcpyS = secondsSince(wall0);
  std::printf("peer: memcpy of the same %llu bytes, period by period into a 1 s ring: %.4f s (%.0f MB/s) [%llu]\n",
              static_cast<unsigned long long>(totalBytes), memcpyS, totalBytes / memcpyS / 1e6,
              static_cast<unsigned long long>(ringSum % 10));
  wall0 = std::chrono::steady_clock::now();
  Injector maker;
  std::vector<BYTE> period(periodBytes);
  uint64_t checked = 0xCBF29CE484222325ull, wrong = 0, k = 0;
  for (uint64_t from = 0; from < totalBytes; from += periodBytes) {
    maker.fill(period.data(), uint32_t(periodBytes));
    asm volatile("" : : "r"(period.data()) : "memory");  // the check reads what was stored
    for (size_t i = 0; i < periodBytes; i += 2, ++k) {
      uint16_t v;
      std::memcpy(&v, &period[i], 2);
      if (v != sampleAt(k)) ++wrong;
      checked = fold(checked, v);
    }
  }
  const uint64_t made = maker.checksum;
  const double bareS = secondsSince(wall0);
  std::printf("reference: the same samples made and checked without the layer: %.4f s (%s)\n", bareS,
              made == checked && wrong == 0 ? "equal" : "DIFFERENT");
  std::printf("ratio ours/peer (10 min on the virtual clock, wall time): %.1f x memcpy; %.2f x making and checking "
              "alone\n",
              virt.wallS / memcpyS, virt.wallS / std::max(1e-9, bareS));
  const bool lossless = virt.ok && real.ok && lostFrames(virt) == 0 && lostFrames(real) == 0 && virt.checksumEqual &&
                        real.checksumEqual && virt.errors == 0 && real.errors == 0 &&
                        virt.injectedFrames >= kTenMinutesFrames;
  std::printf("goal: 10 min capture lossless: %s\n", lossless ? "met" : "MISSED");
  return lossless ? 0 : 1;
}
