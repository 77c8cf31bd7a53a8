// The back ends under the sound device layer: where the mixed periods go and where captured
// bytes come from. ALSA in the program; a memory back end paced by the afx clock in tests.
#pragma once

#include "afx/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dsound {

// One device a back end offers: its back-end name (the ALSA PCM name), description and module.
struct DeviceEntry {
  std::string id;
  std::string description;
  std::string module;
};

// The sample stream between the mixer and a back end. Output is always 16-bit signed
// interleaved; capture streams carry the capture buffer's own format (8 or 16 bits).
struct StreamFormat {
  uint32_t rate = 44100;
  uint16_t channels = 2;
  uint16_t bits = 16;
  uint32_t blockAlign() const { return channels * (bits / 8u); }
};

// What the mixer offers an output stream; called on the stream's thread.
class RenderSource {
 public:
  virtual ~RenderSource() = default;
  // Mixes the next `frames` frames into `out` (channels x frames samples).
  virtual void render(int16_t* out, uint32_t frames) = 0;
  // True while a buffer plays; a back end may stop writing while nothing plays.
  virtual bool active() const = 0;
};

// Where a capture stream delivers; called on the stream's thread. Returns false once it wants
// no more data (a capture that does not loop has filled its buffer).
class CaptureSink {
 public:
  virtual ~CaptureSink() = default;
  virtual bool deliver(const BYTE* data, uint32_t bytes) = 0;
};

// A running stream; destroying it stops its thread and joins it.
class OutputStream {
 public:
  virtual ~OutputStream() = default;
  // The source became active (a buffer started playing).
  virtual void wake() = 0;
};
class InputStream {
 public:
  virtual ~InputStream() = default;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // The default device first is not included: the layer adds "Primary Sound Driver" itself.
  virtual std::vector<DeviceEntry> outputDevices() = 0;
  virtual std::vector<DeviceEntry> captureDevices() = 0;
  // The id of the default device ("Primary Sound Driver").
  virtual std::string defaultOutputId() = 0;
  virtual std::string defaultCaptureId() = 0;
  // Open the device and start its thread; null when the device cannot be opened.
  virtual std::unique_ptr<OutputStream> openOutput(const std::string& id, const StreamFormat& format,
                                                   uint32_t periodFrames, RenderSource& source) = 0;
  virtual std::unique_ptr<InputStream> openInput(const std::string& id, const StreamFormat& format,
                                                 uint32_t periodFrames, CaptureSink& sink) = 0;
  // What a capture device reports in DSCCAPS: the WAVE_FORMAT_... bits and its channel count.
  // The mixer converts nothing on capture, so by default every standard format of 1 or 2
  // channels is offered.
  virtual DWORD captureFormats(const std::string& id) {
    (void)id;
    return 0x00000FFFu;
  }
  virtual DWORD captureChannels(const std::string& id) {
    (void)id;
    return 2;
  }
};

// The back end that new devices open on (null: ALSA on its default options). Devices keep the
// back end they were made on.
void setBackend(std::shared_ptr<Backend> backend);
std::shared_ptr<Backend> currentBackend();

// Frames per mixer period on every back end (2.9 ms at 44.1 kHz).
inline constexpr uint32_t kPeriodFrames = 128;

struct AlsaOptions {
  std::string playbackPcm = "default";
  std::string capturePcm = "default";
  uint32_t periodFrames = kPeriodFrames;
  uint32_t periods = 4;
  // List the devices of the ALSA name hints after the default one.
  bool enumerateHints = true;
};
std::shared_ptr<Backend> makeAlsaBackend(const AlsaOptions& options = AlsaOptions());
// Drops ALSA's cached configuration, so that the next open reads the configuration files again
// (tests that write their own ~/.asoundrc). Only while no PCM is open.
void reloadAlsaConfig();

// Renders and captures in periods as the afx clock passes (the virtual clock in tests): output
// period k is mixed when the clock reaches open time + k periods, capture period k is delivered
// when it reaches open time + (k + 1) periods.
class MemoryBackend final : public Backend {
 public:
  struct Options {
    std::vector<DeviceEntry> outputs{{"memory", "Memory sound device", "memory"}};
    std::vector<DeviceEntry> captures{{"memory", "Memory capture device", "memory"}};
    // The capture capabilities the devices report (a device without some formats).
    DWORD captureFormats = 0x00000FFFu;
    DWORD captureChannels = 2;
    // Keep every rendered sample for output().
    bool keepOutput = true;
  };
  MemoryBackend();
  explicit MemoryBackend(Options options);
  ~MemoryBackend() override;
  MemoryBackend(const MemoryBackend&) = delete;
  MemoryBackend& operator=(const MemoryBackend&) = delete;

  std::vector<DeviceEntry> outputDevices() override;
  std::vector<DeviceEntry> captureDevices() override;
  std::string defaultOutputId() override;
  std::string defaultCaptureId() override;
  std::unique_ptr<OutputStream> openOutput(const std::string& id, const StreamFormat& format, uint32_t periodFrames,
                                           RenderSource& source) override;
  std::unique_ptr<InputStream> openInput(const std::string& id, const StreamFormat& format, uint32_t periodFrames,
                                         CaptureSink& sink) override;
  DWORD captureFormats(const std::string& id) override;
  DWORD captureChannels(const std::string& id) override;

  // Fills `bytes` bytes of captured sound in the capture stream's format (capture thread).
  // Without a source the capture is silence.
  void setCaptureSource(std::function<void(BYTE* data, uint32_t bytes)> source);
  // Called on the mixer thread with every period rendered and the clock time of its mixing.
  void setOutputTap(std::function<void(const int16_t* samples, uint32_t frames, uint64_t clockUs)> tap);
  // Make opening fail (a device that is gone).
  void setFailOpen(bool fail);

  // Interleaved samples of every period rendered so far, and their format.
  std::vector<int16_t> output() const;
  void clearOutput();
  StreamFormat outputFormat() const;
  uint64_t renderedPeriods() const;
  uint64_t capturedPeriods() const;
  // Waits (in real time, up to the timeout) until the open streams have handled every period
  // due at the clock's present time. False on timeout.
  bool waitCaughtUp(int realTimeoutMs = 5000) const;
  // Number of streams open now.
  int openStreams() const;

  struct State;

 private:
  std::shared_ptr<State> m_state;
};

}  // namespace dsound
