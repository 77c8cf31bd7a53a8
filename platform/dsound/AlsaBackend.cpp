// The ALSA back end: playback and capture PCMs in periods of 128 frames, devices from the ALSA
// name hints. Playback writes only while a buffer plays and drains when the mix falls silent.
#include "dsound/DSoundBackend.h"

#include <alsa/asoundlib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace dsound {
namespace {

// Opens and configures a PCM for interleaved transfers; null on any failure.
snd_pcm_t* openPcm(const std::string& name, snd_pcm_stream_t dir, const StreamFormat& f, uint32_t period,
                   uint32_t periods) {
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, name.c_str(), dir, 0) < 0) return nullptr;
  snd_pcm_hw_params_t* hw = nullptr;
  // The alloca variant puts the parameter block on this function's stack, so no return path has to
  // free it.
  snd_pcm_hw_params_alloca(&hw);
  snd_pcm_uframes_t periodSize = period;
  // The buffer is asked for in frames, not bytes: 128 frames times 4 periods requests 512.
  snd_pcm_uframes_t bufferSize = snd_pcm_uframes_t(period) * periods;
  unsigned rate = f.rate;
  const snd_pcm_format_t format = f.bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
  // The chain stops at the first failure, and its order matters: snd_pcm_hw_params_any fills in
  // all the configurations the device supports, the setters narrow them, and the last call
  // installs the result. The "near" setters write the granted value back into their argument.
  bool ok = snd_pcm_hw_params_any(pcm, hw) >= 0 &&
            snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0 &&
            snd_pcm_hw_params_set_format(pcm, hw, format) >= 0 &&
            snd_pcm_hw_params_set_channels(pcm, hw, f.channels) >= 0 &&
            snd_pcm_hw_params_set_rate_near(pcm, hw, &rate, nullptr) >= 0 &&
            snd_pcm_hw_params_set_period_size_near(pcm, hw, &periodSize, nullptr) >= 0 &&
            snd_pcm_hw_params_set_buffer_size_near(pcm, hw, &bufferSize) >= 0 && snd_pcm_hw_params(pcm, hw) >= 0;
  if (ok && dir == SND_PCM_STREAM_PLAYBACK) {
    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    // Playback starts by itself once one granted period is queued, which is why AlsaOutput has no
    // explicit start; periodSize holds the device's answer by now, not the request.
    ok = snd_pcm_sw_params_current(pcm, sw) >= 0 && snd_pcm_sw_params_set_start_threshold(pcm, sw, periodSize) >= 0 &&
         snd_pcm_sw_params(pcm, sw) >= 0;
  }
  if (ok) ok = snd_pcm_prepare(pcm) >= 0;
  if (!ok) {
    snd_pcm_close(pcm);
    return nullptr;
  }
  return pcm;
}

// Owns the PCM and one thread that pulls periods from the source and pushes them to the device.
// Apart from construction, the PCM is touched by that thread until the destructor has joined it.
class AlsaOutput final : public OutputStream {
 public:
  AlsaOutput(snd_pcm_t* pcm, const StreamFormat& f, uint32_t period, RenderSource& source)
      : m_pcm(pcm), m_format(f), m_period(period), m_source(source) {
    // Started in the body, after every member is initialised, because run() uses the mutex, the
    // condition variable and both flags at once.
    m_thread = std::thread([this] { run(); });
  }
  ~AlsaOutput() override {
    {
      // Setting the flag under the mutex keeps it from slipping in between the waiter's predicate
      // check and its sleep, where the notification would be lost.
      std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_cv.notify_all();
    m_thread.join();
    // Draining must follow the join, so that no write from the render thread can overlap it or the
    // close.
    snd_pcm_drain(m_pcm);
    snd_pcm_close(m_pcm);
  }
  void wake() override {
    {
      std::lock_guard lock(m_mutex);
      // The flag latches the call: a wake that arrives while the thread is rendering is still seen
      // at the next wait.
      m_woken = true;
    }
    m_cv.notify_all();
  }

 private:
  void run() {
    std::vector<int16_t> samples(size_t(m_period) * m_format.channels);
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
      // active() is evaluated with m_mutex held, so a caller of wake() must not hold a lock that
      // active() also takes, or the two threads can deadlock.
      m_cv.wait(lock, [&] { return m_stop || m_woken || m_source.active(); });
      if (m_stop) break;
      m_woken = false;
      // Rendering and device writes can block, so they run unlocked; wake() and the destructor
      // need the mutex meanwhile.
      lock.unlock();
      bool wrote = false;
      while (m_source.active() && !stopping()) {
        m_source.render(samples.data(), m_period);
        writeAll(samples.data());
        wrote = true;
      }
      // The mix fell silent: let the device play out what it holds, then wait for the next start.
      if (wrote) {
        snd_pcm_drain(m_pcm);
        // After a drain the PCM accepts no writes until it is prepared again.
        snd_pcm_prepare(m_pcm);
      }
      lock.lock();
    }
  }
  bool stopping() {
    std::lock_guard lock(m_mutex);
    return m_stop;
  }
  void writeAll(const int16_t* data) {
    snd_pcm_uframes_t left = m_period;
    while (left > 0) {
      // A write may take fewer frames than offered. With 128 stereo frames and 100 accepted, 28
      // remain and data advances by 200 samples.
      const snd_pcm_sframes_t n = snd_pcm_writei(m_pcm, data, left);
      if (n < 0) {
        // Recovers from an underrun or a suspend and then retries the remaining frames; if
        // recovery fails, the rest of this period is dropped.
        if (snd_pcm_recover(m_pcm, int(n), 1) < 0) return;
        continue;
      }
      left -= snd_pcm_uframes_t(n);
      data += size_t(n) * m_format.channels;
    }
  }

  snd_pcm_t* m_pcm;
  StreamFormat m_format;
  uint32_t m_period;
  RenderSource& m_source;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_stop = false;
  bool m_woken = false;
  std::thread m_thread;
};

class AlsaInput final : public InputStream {
 public:
  AlsaInput(snd_pcm_t* pcm, const StreamFormat& f, uint32_t period, CaptureSink& sink)
      : m_pcm(pcm), m_format(f), m_period(period), m_sink(sink) {
    m_thread = std::thread([this] { run(); });
  }
  ~AlsaInput() override {
    // An atomic flag is enough here because the thread polls it between waits of at most 20 ms, so
    // there is nothing to notify.
    m_stop.store(true, std::memory_order_release);
    m_thread.join();
    snd_pcm_drop(m_pcm);
    snd_pcm_close(m_pcm);
  }

 private:
  void run() {
    std::vector<BYTE> bytes(size_t(m_period) * m_format.blockAlign());
    // Capture is started explicitly, since openPcm sets a start threshold for playback alone.
    snd_pcm_start(m_pcm);
    while (!m_stop.load(std::memory_order_acquire)) {
      // Wait at most a few periods for data, so that a stop is seen promptly on a device
      // that delivers nothing.
      const int ready = snd_pcm_wait(m_pcm, 20);
      if (ready == 0) continue;
      if (ready < 0) {
        if (snd_pcm_recover(m_pcm, ready, 1) < 0) break;
        continue;
      }
      const snd_pcm_sframes_t n = snd_pcm_readi(m_pcm, bytes.data(), m_period);
      if (n == -EAGAIN) continue;
      if (n < 0) {
        if (snd_pcm_recover(m_pcm, int(n), 1) < 0) break;
        continue;
      }
      // ALSA counts frames and the sink counts bytes: 128 frames with a 4-byte block deliver 512.
      // A false answer from the sink ends the thread, but the PCM stays open until this object is
      // destroyed.
      if (n > 0 && !m_sink.deliver(bytes.data(), uint32_t(n) * m_format.blockAlign())) break;
    }
  }

  snd_pcm_t* m_pcm;
  StreamFormat m_format;
  uint32_t m_period;
  CaptureSink& m_sink;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

class AlsaBackend final : public Backend {
 public:
  explicit AlsaBackend(AlsaOptions options) : m_options(std::move(options)) {}

  std::vector<DeviceEntry> outputDevices() override { return hints("Output"); }
  std::vector<DeviceEntry> captureDevices() override { return hints("Input"); }
  std::string defaultOutputId() override { return m_options.playbackPcm; }
  std::string defaultCaptureId() override { return m_options.capturePcm; }

  std::unique_ptr<OutputStream> openOutput(const std::string& id, const StreamFormat& format, uint32_t period,
                                           RenderSource& source) override {
    StreamFormat f = format;
    // Output is forced to 16 bits because AlsaOutput renders into int16_t samples; openInput keeps
    // the caller's format, as its bytes pass through unconverted.
    f.bits = 16;
    snd_pcm_t* pcm = openPcm(id, SND_PCM_STREAM_PLAYBACK, f, period ? period : m_options.periodFrames,
                             m_options.periods);
    if (!pcm) return nullptr;
    return std::make_unique<AlsaOutput>(pcm, f, period, source);
  }
  std::unique_ptr<InputStream> openInput(const std::string& id, const StreamFormat& format, uint32_t period,
                                         CaptureSink& sink) override {
    snd_pcm_t* pcm = openPcm(id, SND_PCM_STREAM_CAPTURE, format, period ? period : m_options.periodFrames,
                             m_options.periods);
    if (!pcm) return nullptr;
    return std::make_unique<AlsaInput>(pcm, format, period, sink);
  }

 private:
  // The PCMs of the name hints for one direction (IOID absent means both).
  std::vector<DeviceEntry> hints(const char* direction) {
    std::vector<DeviceEntry> out;
    if (!m_options.enumerateHints) return out;
    void** list = nullptr;
    if (snd_device_name_hint(-1, "pcm", &list) < 0 || !list) return out;
    // The hint list ends with a null entry.
    for (void** h = list; *h; ++h) {
      char* name = snd_device_name_get_hint(*h, "NAME");
      char* desc = snd_device_name_get_hint(*h, "DESC");
      char* ioid = snd_device_name_get_hint(*h, "IOID");
      if (name && (!ioid || std::string(ioid) == direction)) {
        std::string d = desc ? desc : name;
        // ALSA descriptions may span several lines; joining them gives a one-line name.
        for (char& c : d)
          if (c == '\n') c = ' ';
        out.push_back({name, d, name});
      }
      // The hint strings are allocated for the caller, and any of them may be null, which free
      // accepts.
      free(name);
      free(desc);
      free(ioid);
    }
    snd_device_name_free_hint(list);
    return out;
  }

  AlsaOptions m_options;
};

}  // namespace

std::shared_ptr<Backend> makeAlsaBackend(const AlsaOptions& options) { return std::make_shared<AlsaBackend>(options); }

// Drops ALSA's cached global configuration, so that a later open reads the configuration files
// again.
void reloadAlsaConfig() { snd_config_update_free_global(); }

}  // namespace dsound
