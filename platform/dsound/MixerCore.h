// Inside the sound device layer: the state of an output device that its buffers share, and the
// mixer that turns the playing buffers into periods for the back end.
#pragma once

#include "dsound/DSound.h"
#include "dsound/DSoundBackend.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace dsound::detail {

bool isValidPcm(const WAVEFORMATEX& wfx);
DSGUID guidForDevice(const std::string& prefix, const std::string& id);
// The back-end id of a device GUID of the enumeration (null: the default); false when unknown.
bool resolveDevice(Backend& backend, LPCGUID guid, bool capture, std::string& id);

// One secondary buffer as the mixer sees it. Guarded by the device's mutex, except `data`,
// whose bytes the application writes between Lock and Unlock as DirectSound allows.
struct Voice {
  WAVEFORMATEX wfx{};
  DWORD flags = 0;
  std::vector<BYTE> data;
  uint32_t frames = 0;
  uint64_t position = 0;  // frames in 32.32 fixed point
  bool playing = false;
  bool looping = false;
  LONG volume = 0;
  LONG pan = 0;
  DWORD frequency = 0;
  DS3DBUFFER params3d{};
  DS3DBUFFER deferred3d{};
  std::vector<DSBPOSITIONNOTIFY> notifications;
  // Play calls so far, the count of the latest one the mixer has mixed, and the clock time of
  // the period that mixed it first.
  uint64_t playCount = 0;
  uint64_t mixedPlayCount = 0;
  uint64_t firstSampleUs = 0;
};

class DeviceCore final : public RenderSource {
 public:
  DeviceCore(std::shared_ptr<Backend> backend, std::string deviceId);
  ~DeviceCore() override;
  DeviceCore(const DeviceCore&) = delete;
  DeviceCore& operator=(const DeviceCore&) = delete;

  // Opens the back end's stream at the mixer format; false when the device cannot be opened.
  bool start();
  // Stops the stream and joins its thread.
  void shutdown();
  // A new output format (the primary buffer's): the stream restarts with it.
  bool setOutputFormat(const StreamFormat& format);
  StreamFormat outputFormat() const;
  const StreamFormat& formatLocked() const { return m_format; }

  void add(Voice* v);
  void remove(Voice* v);
  // A buffer started playing, or the primary buffer was started or stopped.
  void playingChanged(int delta);
  void wake();

  void render(int16_t* out, uint32_t frames) override;
  bool active() const override { return m_playing.load(std::memory_order_acquire) > 0; }

  // The listener and the master volume and pan of the primary buffer, under `mutex`.
  std::mutex mutex;
  DS3DLISTENER listener{};
  DS3DLISTENER deferredListener{};
  LONG masterVolume = 0;
  LONG masterPan = 0;
  uint64_t renderedFrames = 0;
  // Notified (under `mutex`) after each period that mixed a buffer's first frames of a play.
  std::condition_variable firstSampleCv;
  // The cooperative level and the primary format, shared by the device and its primary
  // buffers (which may outlive the device object).
  DWORD level = 0;
  WAVEFORMATEX primaryFormat{};

  // Applies the deferred 3D settings of the listener and every buffer (under `mutex`).
  void commitDeferredLocked();

 private:
  void mixVoice(Voice& v, float* acc, uint32_t frames, uint16_t channels, uint32_t rate);

  std::shared_ptr<Backend> m_backend;
  std::string m_deviceId;
  std::mutex m_streamMutex;  // start, shutdown, format changes
  std::unique_ptr<OutputStream> m_stream;
  StreamFormat m_format;
  std::vector<Voice*> m_voices;
  std::vector<float> m_acc;
  std::atomic<int> m_playing{0};
};

// Sets the events of the notifications at byte offsets in [from, to) of a buffer, or all of
// them when the whole buffer passed (`all`).
void fireRange(const std::vector<DSBPOSITIONNOTIFY>& notes, uint64_t from, uint64_t to, bool all);
void fireStop(const std::vector<DSBPOSITIONNOTIFY>& notes);

}  // namespace dsound::detail
