// The back end in use, and the memory back end: periods rendered and captured as the afx clock
// passes, output kept in memory, capture from an injected source.
#include "dsound/DSoundBackend.h"

#include "afx/Clock.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace dsound {

namespace {
std::mutex g_backendMutex;
std::shared_ptr<Backend> g_backend;
}  // namespace

// Passing null makes the next currentBackend() create the ALSA back end. Holders of the earlier
// pointer keep the one they have.
void setBackend(std::shared_ptr<Backend> backend) {
  std::lock_guard lock(g_backendMutex);
  g_backend = std::move(backend);
}

// Creates the default under the lock, so that concurrent first callers share one back end.
std::shared_ptr<Backend> currentBackend() {
  std::lock_guard lock(g_backendMutex);
  if (!g_backend) g_backend = makeAlsaBackend();
  return g_backend;
}

class MemoryStream;

// Held through shared_ptr by the back end and by each stream, so a stream can outlive the
// MemoryBackend that opened it. The options are filled in at construction and only read
// afterwards, which is why the device queries take no lock.
struct MemoryBackend::State {
  Options options;
  mutable std::mutex mutex;
  mutable std::condition_variable progress;
  std::function<void(BYTE*, uint32_t)> captureSource;
  std::function<void(const int16_t*, uint32_t, uint64_t)> tap;
  bool failOpen = false;
  std::vector<int16_t> output;
  StreamFormat outputFormat;
  uint64_t renderedPeriods = 0;
  uint64_t capturedPeriods = 0;
  // Not owned: a stream adds itself when constructed and removes itself when destroyed, both under
  // mutex.
  std::vector<MemoryStream*> streams;
};

// One stream's thread: waits on the clock for each period's time, then mixes or captures it.
class MemoryStream final : public OutputStream, public InputStream {
 public:
  // Exactly one of source and sink is set by the open methods; a non-null source marks an output
  // stream throughout the class.
  MemoryStream(std::shared_ptr<MemoryBackend::State> state, const StreamFormat& format, uint32_t periodFrames,
               RenderSource* source, CaptureSink* sink)
      : m_state(std::move(state)), m_format(format), m_period(periodFrames), m_source(source), m_sink(sink),
        m_clock(afx::clock()), m_t0(m_clock.nowUs()) {
    {
      std::lock_guard lock(m_state->mutex);
      m_state->streams.push_back(this);
    }
    // Started last, because run() uses the members initialised above.
    m_thread = std::thread([this] { run(); });
  }
  // Takes the state's mutex only after the join, since the thread needs it to finish a period in
  // progress. It must not run on the stream's own thread, which cannot join itself.
  ~MemoryStream() override {
    {
      std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_cv.notify_all();
    m_thread.join();
    std::lock_guard lock(m_state->mutex);
    auto& s = m_state->streams;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Lets waitCaughtUp() notice that this stream is gone.
    m_state->progress.notify_all();
  }
  // Nothing to do: periods are driven by the clock alone.
  void wake() override {}

  // Periods due at clock time `now`: output period k is due at t0 + k periods, capture period k
  // at t0 + (k + 1) periods.
  uint64_t dueAt(uint64_t now) const {
    const uint64_t dt = now > m_t0 ? now - m_t0 : 0;
    const uint64_t unit = uint64_t(m_period) * 1'000'000u;
    if (m_source) return ((dt + 1) * m_format.rate + unit - 1) / unit;
    return dt * m_format.rate / unit;
  }
  // Under the state's mutex.
  uint64_t doneLocked() const { return m_done; }
  bool finishedLocked() const { return m_sinkDone; }

 private:
  // Computed from m_t0 each time, so rounding never accumulates. Output rounds down and capture
  // rounds up, so a captured period is never delivered before its full length has passed.
  uint64_t deadline(uint64_t k) const {
    const uint64_t unit = uint64_t(m_period) * 1'000'000u;
    if (m_source) return m_t0 + k * unit / m_format.rate;
    return m_t0 + ((k + 1) * unit + m_format.rate - 1) / m_format.rate;
  }

  void run() {
    std::vector<int16_t> samples(size_t(m_period) * m_format.channels);
    std::vector<BYTE> bytes(size_t(m_period) * m_format.blockAlign());
    std::unique_lock lock(m_mutex);
    uint64_t k = 0;
    while (!m_stop) {
      if (m_sinkDone) {
        // Once the sink wants no more, the thread sleeps until destruction. The stream stays
        // listed, and finishedLocked() keeps waitCaughtUp() from waiting for it.
        m_cv.wait(lock, [&] { return m_stop; });
        break;
      }
      const uint64_t due = deadline(k);
      m_clock.waitUntil(lock, m_cv, due, [&] { return m_stop; });
      if (m_stop) break;
      const uint64_t now = m_clock.nowUs();
      // Keeps a period from running early if the wait returns before its time.
      if (now < due) continue;
      // Released for the callbacks, so the destructor can set m_stop meanwhile and this mutex is
      // never held together with the state's.
      lock.unlock();
      if (m_source) {
        m_source->render(samples.data(), m_period);
        std::lock_guard s(m_state->mutex);
        if (m_state->options.keepOutput) m_state->output.insert(m_state->output.end(), samples.begin(), samples.end());
        // Runs under the state's mutex, so a tap must not call back into back end methods that
        // lock it, such as output().
        if (m_state->tap) m_state->tap(samples.data(), m_period, now);
        ++m_state->renderedPeriods;
        ++m_done;
      } else {
        std::function<void(BYTE*, uint32_t)> source;
        {
          std::lock_guard s(m_state->mutex);
          // Copied so that the source runs without the state's mutex and may use the back end
          // itself.
          source = m_state->captureSource;
        }
        // Unsigned 8-bit samples are centred on 0x80, 16-bit ones on zero. The fill also covers
        // whatever the source leaves unwritten.
        const BYTE silence = m_format.bits == 8 ? 0x80 : 0;
        std::fill(bytes.begin(), bytes.end(), silence);
        if (source) source(bytes.data(), uint32_t(bytes.size()));
        const bool more = m_sink->deliver(bytes.data(), uint32_t(bytes.size()));
        std::lock_guard s(m_state->mutex);
        ++m_state->capturedPeriods;
        ++m_done;
        if (!more) m_sinkDone = true;
      }
      m_state->progress.notify_all();
      // Late periods are not skipped: if the clock jumped, the next deadline has already passed
      // and the loop works through them one by one.
      ++k;
      lock.lock();
    }
  }

  std::shared_ptr<MemoryBackend::State> m_state;
  StreamFormat m_format;
  uint32_t m_period;
  RenderSource* m_source;
  CaptureSink* m_sink;
  afx::Clock& m_clock;
  // Initialised from m_clock, so it must stay declared after it.
  uint64_t m_t0;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_stop = false;
  uint64_t m_done = 0;     // under the state's mutex
  bool m_sinkDone = false;  // under the state's mutex
  std::thread m_thread;
};

MemoryBackend::MemoryBackend() : MemoryBackend(Options()) {}
MemoryBackend::MemoryBackend(Options options) : m_state(std::make_shared<State>()) {
  m_state->options = std::move(options);
}
MemoryBackend::~MemoryBackend() = default;

std::vector<DeviceEntry> MemoryBackend::outputDevices() { return m_state->options.outputs; }
std::vector<DeviceEntry> MemoryBackend::captureDevices() { return m_state->options.captures; }
std::string MemoryBackend::defaultOutputId() {
  return m_state->options.outputs.empty() ? std::string("memory") : m_state->options.outputs.front().id;
}
std::string MemoryBackend::defaultCaptureId() {
  return m_state->options.captures.empty() ? std::string("memory") : m_state->options.captures.front().id;
}

// Ignores the device id. Zero periods or rates are refused because dueAt() and deadline() divide
// by them. The lock must end before the stream is built, as its constructor takes the same mutex.
std::unique_ptr<OutputStream> MemoryBackend::openOutput(const std::string&, const StreamFormat& format,
                                                        uint32_t periodFrames, RenderSource& source) {
  {
    std::lock_guard lock(m_state->mutex);
    if (m_state->failOpen || periodFrames == 0 || format.rate == 0) return nullptr;
    m_state->outputFormat = format;
  }
  return std::make_unique<MemoryStream>(m_state, format, periodFrames, &source, nullptr);
}

std::unique_ptr<InputStream> MemoryBackend::openInput(const std::string&, const StreamFormat& format,
                                                      uint32_t periodFrames, CaptureSink& sink) {
  {
    std::lock_guard lock(m_state->mutex);
    if (m_state->failOpen || periodFrames == 0 || format.rate == 0) return nullptr;
  }
  return std::make_unique<MemoryStream>(m_state, format, periodFrames, nullptr, &sink);
}

DWORD MemoryBackend::captureFormats(const std::string&) { return m_state->options.captureFormats; }
DWORD MemoryBackend::captureChannels(const std::string&) { return m_state->options.captureChannels; }

// A period already in progress may still call the earlier source after this returns.
void MemoryBackend::setCaptureSource(std::function<void(BYTE*, uint32_t)> source) {
  std::lock_guard lock(m_state->mutex);
  m_state->captureSource = std::move(source);
}

// Waits for a tap call in progress, so the earlier tap is no longer running once this returns.
void MemoryBackend::setOutputTap(std::function<void(const int16_t*, uint32_t, uint64_t)> tap) {
  std::lock_guard lock(m_state->mutex);
  m_state->tap = std::move(tap);
}

void MemoryBackend::setFailOpen(bool fail) {
  std::lock_guard lock(m_state->mutex);
  m_state->failOpen = fail;
}

// Returns a copy. With several output streams open, their periods are appended in the order they
// finish.
std::vector<int16_t> MemoryBackend::output() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->output;
}

void MemoryBackend::clearOutput() {
  std::lock_guard lock(m_state->mutex);
  m_state->output.clear();
}

StreamFormat MemoryBackend::outputFormat() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->outputFormat;
}

uint64_t MemoryBackend::renderedPeriods() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->renderedPeriods;
}

uint64_t MemoryBackend::capturedPeriods() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->capturedPeriods;
}

int MemoryBackend::openStreams() const {
  std::lock_guard lock(m_state->mutex);
  return int(m_state->streams.size());
}

// The targets are fixed on entry from the afx clock, while the timeout counts real time. Clock
// movement or streams opened later do not extend the wait. Returns false on timeout.
bool MemoryBackend::waitCaughtUp(int realTimeoutMs) const {
  const uint64_t now = afx::clock().nowUs();
  std::unique_lock lock(m_state->mutex);
  std::vector<std::pair<MemoryStream*, uint64_t>> targets;
  for (MemoryStream* s : m_state->streams) targets.push_back({s, s->dueAt(now)});
  return m_state->progress.wait_for(lock, std::chrono::milliseconds(realTimeoutMs), [&] {
    for (auto& [s, due] : targets) {
      // Membership is checked before s is dereferenced, as the stream may have been destroyed
      // during the wait; one that is gone counts as done.
      if (std::find(m_state->streams.begin(), m_state->streams.end(), s) == m_state->streams.end()) continue;
      if (s->doneLocked() < due && !s->finishedLocked()) return false;
    }
    return true;
  });
}

}  // namespace dsound
