// A moving 3D sound on the memory back end and the real clock: how far apart the motion
// thread writes its positions (goal: at most 5 ms) and what it costs the process (goal: under
// 1 % of a core over the mixer alone), against the same writes done by a loop that polls the
// clock without ever sleeping. Bare timed waits of 2 and 4 ms show the floor that waking alone
// costs on the machine.
//
// The 3D buffer of the stimulus object is wrapped: every SetAllParameters coming from another
// thread than main is time-stamped on the steady clock, and the writing thread's own CPU time
// is read at each write.
#include "stimulus/sound/SoundDeck/DirectSnd3DBuff.h"
#include "stimulus/sound/SoundDeck/DirectSndDevice.h"

#include "dsound/DSound.h"
#include "dsound/DSoundBackend.h"

#include "afx/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

namespace {

uint64_t cpuUs(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return uint64_t(ts.tv_sec) * 1'000'000u + uint64_t(ts.tv_nsec) / 1000u;
}
uint64_t steadyNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * 1'000'000'000u + uint64_t(ts.tv_nsec);
}

// Gaps between writes in 100 ns bins up to 100 ms (longer ones in the last bin, and the
// maximum kept exactly): a busy loop makes millions of writes, too many to keep each one.
class GapHistogram {
 public:
  static constexpr size_t kBins = 1'000'000;
  GapHistogram() : m_bins(kBins, 0) {}
  void add(uint64_t gapNs) {
    ++m_bins[std::min<uint64_t>(gapNs / 100, kBins - 1)];
    ++m_count;
    m_maxNs = std::max(m_maxNs, gapNs);
  }
  uint64_t count() const { return m_count; }
  double maxMs() const { return m_maxNs / 1e6; }
  // The gap below which a share p of the gaps lie, in milliseconds (upper edge of its bin).
  double percentileMs(double p) const {
    if (m_count == 0) return 0;
    const uint64_t want = std::max<uint64_t>(1, uint64_t(p * double(m_count) + 0.5));
    uint64_t seen = 0;
    for (size_t i = 0; i < kBins; ++i) {
      seen += m_bins[i];
      if (seen >= want) return std::min((i + 1) * 100.0, double(m_maxNs)) / 1e6;
    }
    return maxMs();
  }
  uint64_t over(uint64_t limitNs) const {
    uint64_t n = 0;
    for (size_t i = limitNs / 100; i < kBins; ++i) n += m_bins[i];
    return n;
  }

 private:
  std::vector<uint32_t> m_bins;
  uint64_t m_count = 0;
  uint64_t m_maxNs = 0;
};

// Passes every call to the real 3D buffer; notes the time of each position write made off the
// main thread, and the CPU time of the thread that makes them.
class TimedBuffer final : public IDirectSound3DBuffer {
 public:
  explicit TimedBuffer(IDirectSound3DBuffer* inner) : m_inner(inner), m_main(std::this_thread::get_id()) {}

  HRESULT QueryInterface(const DSGUID& iid, void** out) override { return m_inner->QueryInterface(iid, out); }
  ULONG AddRef() override { return m_inner->AddRef(); }
  ULONG Release() override { return m_inner->Release(); }
  HRESULT GetAllParameters(LPDS3DBUFFER p) override { return m_inner->GetAllParameters(p); }
  HRESULT GetConeAngles(LPDWORD a, LPDWORD b) override { return m_inner->GetConeAngles(a, b); }
  HRESULT GetConeOrientation(D3DVECTOR* v) override { return m_inner->GetConeOrientation(v); }
  HRESULT GetConeOutsideVolume(LPLONG v) override { return m_inner->GetConeOutsideVolume(v); }
  HRESULT GetMaxDistance(float* d) override { return m_inner->GetMaxDistance(d); }
  HRESULT GetMinDistance(float* d) override { return m_inner->GetMinDistance(d); }
  HRESULT GetMode(LPDWORD m) override { return m_inner->GetMode(m); }
  HRESULT GetPosition(D3DVECTOR* v) override { return m_inner->GetPosition(v); }
  HRESULT GetVelocity(D3DVECTOR* v) override { return m_inner->GetVelocity(v); }
  HRESULT SetAllParameters(LPCDS3DBUFFER p, DWORD apply) override {
    if (std::this_thread::get_id() != m_main && m_recording.load(std::memory_order_relaxed)) note();
    return m_inner->SetAllParameters(p, apply);
  }
  HRESULT SetConeAngles(DWORD a, DWORD b, DWORD apply) override { return m_inner->SetConeAngles(a, b, apply); }
  HRESULT SetConeOrientation(float x, float y, float z, DWORD apply) override {
    return m_inner->SetConeOrientation(x, y, z, apply);
  }
  HRESULT SetConeOutsideVolume(LONG v, DWORD apply) override { return m_inner->SetConeOutsideVolume(v, apply); }
  HRESULT SetMaxDistance(float d, DWORD apply) override { return m_inner->SetMaxDistance(d, apply); }
  HRESULT SetMinDistance(float d, DWORD apply) override { return m_inner->SetMinDistance(d, apply); }
  HRESULT SetMode(DWORD m, DWORD apply) override { return m_inner->SetMode(m, apply); }
  HRESULT SetPosition(float x, float y, float z, DWORD apply) override {
    return m_inner->SetPosition(x, y, z, apply);
  }
  HRESULT SetVelocity(float x, float y, float z, DWORD apply) override {
    return m_inner->SetVelocity(x, y, z, apply);
  }

  // Starts a new record (the writer thread is not running).
  void start() {
    m_gaps = std::make_unique<GapHistogram>();
    m_writes = 0;
    m_firstNs = m_lastNs = 0;
    m_firstCpuUs = m_lastCpuUs = 0;
    m_recording = true;
  }
  // Ends it (the writer thread has been joined).
  void stop() { m_recording = false; }

  IDirectSound3DBuffer* inner() const { return m_inner; }
  const GapHistogram& gaps() const { return *m_gaps; }
  uint64_t writes() const { return m_writes; }
  double spanS() const { return (m_lastNs - m_firstNs) / 1e9; }
  // The writer thread's CPU time between its first and its last write.
  double writerCpuS() const { return (m_lastCpuUs - m_firstCpuUs) / 1e6; }

 private:
  void note() {
    const uint64_t now = steadyNs();
    if (m_writes > 0) m_gaps->add(now - m_lastNs);
    else m_firstNs = now;
    m_lastNs = now;
    m_lastCpuUs = cpuUs(CLOCK_THREAD_CPUTIME_ID);
    if (m_writes == 0) m_firstCpuUs = m_lastCpuUs;
    ++m_writes;
  }

  IDirectSound3DBuffer* m_inner;
  std::thread::id m_main;
  std::atomic<bool> m_recording{false};
  std::unique_ptr<GapHistogram> m_gaps;
  uint64_t m_writes = 0;
  uint64_t m_firstNs = 0, m_lastNs = 0;
  uint64_t m_firstCpuUs = 0, m_lastCpuUs = 0;
};

// Reaches the 3D buffer pointer to put the timing wrapper in its place.
class Bench3D : public CDirectSnd3DBuffqv {
 public:
  void swap3DBuffer(IDirectSound3DBuffer* b) {
    std::lock_guard lock(m_motionMutex);
    m_pDS3DBuffer = b;
  }
};

struct Run {
  double wallS = 0;
  double processCpuS = 0;
};

// Process CPU time and wall time while `body` runs on this thread.
template <class F>
Run measure(F&& body) {
  const uint64_t cpu0 = cpuUs(CLOCK_PROCESS_CPUTIME_ID);
  const uint64_t wall0 = steadyNs();
  body();
  Run r;
  r.wallS = (steadyNs() - wall0) / 1e9;
  r.processCpuS = (cpuUs(CLOCK_PROCESS_CPUTIME_ID) - cpu0) / 1e6;
  return r;
}

void report(const char* name, const TimedBuffer& t, const Run& run, double baselineShare) {
  const GapHistogram& g = t.gaps();
  const double share = 100.0 * run.processCpuS / run.wallS;
  std::printf("%-26s %9llu writes in %.2f s  spacing p50 %8.4f ms  p99 %8.4f ms  max %8.3f ms  (> 5 ms: %llu)\n",
              name, static_cast<unsigned long long>(t.writes()), t.spanS(), g.percentileMs(0.5),
              g.percentileMs(0.99), g.maxMs(), static_cast<unsigned long long>(g.over(5'000'000)));
  std::printf("%-26s process CPU %6.2f %% of a core, minus the static baseline %6.2f %%; writer thread %6.2f %%\n",
              "", share, share - baselineShare, 100.0 * t.writerCpuS() / std::max(1e-9, t.spanS()));
}

}  // namespace

int main() {
  const double seconds = 5.0;
  dsound::MemoryBackend::Options options;
  options.keepOutput = false;
  auto backend = std::make_shared<dsound::MemoryBackend>(options);
  dsound::setBackend(backend);

  CDirectSndDeviceqv device;
  if (device.createDSndObject(nullptr) != 1) return 1;
  // A 5.5 s mono tone (8-bit, 11,025 Hz): the motion runs as long as the sound.
  const uint32_t bytes = uint32_t((seconds + 0.5) * 11025);
  char* block = static_cast<char*>(std::malloc(bytes));
  for (uint32_t i = 0; i < bytes; ++i) block[i] = char(128 + ((i / 25) % 2 ? 40 : -40));
  WAVEFORMATEX wfx{WAVE_FORMAT_PCM, 1, 11025, 11025, 1, 8, 0};
  CSoundBankx sound;
  if (sound.setNewSndData(block, bytes, wfx) != 1) return 1;
  Bench3D buf;
  if (buf.setSndData2DS3Dbuff2(&sound, &device) != 1) return 1;
  buf.getSet3DBufferParam().vPosition = {-5, 0, 1};
  buf.getSet3DBufferParam().vVelocity = {2, 0, 0};
  buf.getSetListenerParam().vVelocity = {0, 0, 0.1f};
  IDirectSound3DListener* listener = device.getDirectSnd3DListener(false);
  if (!listener) return 1;

  TimedBuffer timed(buf.get3DBuffer());
  buf.swap3DBuffer(&timed);
  const auto span = std::chrono::microseconds(uint64_t(seconds * 1e6));

  // Baseline: the same sound playing without motion (the mixer thread of the memory back end).
  const Run idle = measure([&] {
    buf.sendAudStim3DSndStatic();
    std::this_thread::sleep_for(span);
  });
  buf.stopAudioStimDS3D();
  const double idleShare = 100.0 * idle.processCpuS / idle.wallS;

  // Ours: the motion thread, one step every 2 ms on condition-variable waits of the clock.
  timed.start();
  const Run ours = measure([&] {
    buf.sendAudioStimDS3D();
    std::this_thread::sleep_for(span);
  });
  buf.stopAudioStimDS3D();  // joins the motion thread
  timed.stop();
  std::printf("moving 3D sound, memory back end, real clock, %.1f s each; mixer alone (static play) %.2f %% of a core\n",
              seconds, idleShare);
  const std::string label =
      "motion thread (" + std::to_string(CDirectSnd3DBuff2Motion::kMotionStepUs / 1000) + " ms waits)";
  report(label.c_str(), timed, ours, idleShare);
  const GapHistogram oursGaps = timed.gaps();
  const uint64_t oursWrites = timed.writes();
  const double oursWriterCpuS = timed.writerCpuS();
  const double oursShare = 100.0 * ours.processCpuS / ours.wallS - idleShare;

  // Peer: the same writes from a loop that polls the clock and never sleeps, as long as the sound.
  buf.sendAudStim3DSndStatic();
  timed.start();
  const Run peer = measure([&] {
    std::thread spinner([&] {
      DS3DBUFFER b = buf.getSet3DBufferParam();
      DS3DLISTENER l = buf.getSetListenerParam();
      const D3DVECTOR b0 = b.vPosition, l0 = l.vPosition;
      afx::Clock& clock = afx::clock();
      const uint64_t start = clock.nowUs();
      for (;;) {
        const uint64_t now = clock.nowUs();
        const float t = float(now - start) / 1000.0f;
        if (t > seconds * 1000.0f) break;
        b.vPosition = {b0.x + t * b.vVelocity.x / 1000.0f, b0.y + t * b.vVelocity.y / 1000.0f,
                       b0.z + t * b.vVelocity.z / 1000.0f};
        l.vPosition = {l0.x + t * l.vVelocity.x / 1000.0f, l0.y + t * l.vVelocity.y / 1000.0f,
                       l0.z + t * l.vVelocity.z / 1000.0f};
        timed.SetAllParameters(&b, DS3D_DEFERRED);
        listener->SetAllParameters(&l, DS3D_DEFERRED);
        listener->CommitDeferredSettings();
      }
    });
    spinner.join();
  });
  timed.stop();
  buf.stopAudioStimDS3D();
  report("peer: busy polling loop", timed, peer, idleShare);
  const double peerShare = 100.0 * peer.processCpuS / peer.wallS - idleShare;

  // The floor under the motion thread: the same condition-variable waits with no write, to
  // tell the cost of waking from the cost of a step (and what a longer step would cost).
  for (const uint64_t stepUs : {CDirectSnd3DBuff2Motion::kMotionStepUs, uint64_t(4000)}) {
    uint64_t floorCpuUs = 0, floorWallNs = 0, floorWakes = 0;
    std::thread waiter([&] {
      std::mutex m;
      std::condition_variable cv;
      afx::Clock& clock = afx::clock();
      const uint64_t cpu0 = cpuUs(CLOCK_THREAD_CPUTIME_ID), wall0 = steadyNs();
      const uint64_t end = clock.nowUs() + uint64_t(seconds * 1e6);
      for (uint64_t step = clock.nowUs(); step < end; step = clock.nowUs()) {
        std::unique_lock lock(m);
        clock.waitUntil(lock, cv, step + stepUs, [] { return false; });
        ++floorWakes;
      }
      floorCpuUs = cpuUs(CLOCK_THREAD_CPUTIME_ID) - cpu0;
      floorWallNs = steadyNs() - wall0;
    });
    waiter.join();
    std::printf("floor: bare %llu ms waits   %9llu wakes in %.2f s, thread CPU %6.2f %% of a core (%.1f us a wake)\n",
                static_cast<unsigned long long>(stepUs / 1000), static_cast<unsigned long long>(floorWakes),
                floorWallNs / 1e9, 100.0 * floorCpuUs * 1e3 / floorWallNs,
                double(floorCpuUs) / std::max<uint64_t>(1, floorWakes));
  }
  std::printf("%-26s %.1f us of thread CPU a step\n", "motion thread",
              oursWriterCpuS * 1e6 / std::max<uint64_t>(1, oursWrites));

  std::printf("ratio ours/peer: CPU over the mixer %.4f (%.2f %% vs %.2f %%), writes %.5f, p99 spacing %.0f x\n",
              oursShare / std::max(1e-9, peerShare), oursShare, peerShare,
              double(oursWrites) / std::max<double>(1, double(timed.writes())),
              oursGaps.percentileMs(0.99) / std::max(1e-9, timed.gaps().percentileMs(0.99)));
  std::printf("goal: spacing <= 5 ms (max %.3f ms: %s), CPU < 1 %% of a core (%.2f %%: %s)\n", oursGaps.maxMs(),
              oursGaps.maxMs() <= 5.0 ? "met" : "MISSED", oursShare, oursShare < 1.0 ? "met" : "MISSED");

  buf.swap3DBuffer(timed.inner());
  buf.release3DBuffers();
  dsound::setBackend(nullptr);
  return 0;
}
