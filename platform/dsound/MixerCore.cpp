// The mixer: resamples each playing buffer to the output rate, applies volume, pan and the 3D
// model, sums with saturation and fires the notifications that the mix passes.
#include "dsound/MixerCore.h"

#include "dsound/DSound3D.h"

#include "afx/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dsound::detail {

// The block size must match the other fields, for example 2 channels of 16 bits give 4, because
// sampleAt() finds frames and channels from it.
bool isValidPcm(const WAVEFORMATEX& w) {
  if (w.wFormatTag != WAVE_FORMAT_PCM) return false;
  if (w.nChannels < 1 || w.nChannels > 2) return false;
  if (w.wBitsPerSample != 8 && w.wBitsPerSample != 16) return false;
  if (w.nBlockAlign != w.nChannels * w.wBitsPerSample / 8) return false;
  if (w.nSamplesPerSec < DSBFREQUENCY_MIN || w.nSamplesPerSec > DSBFREQUENCY_MAX) return false;
  return true;
}

DSGUID guidForDevice(const std::string& prefix, const std::string& id) {
  // Two FNV-1a hashes of the name: the same device keeps its GUID from run to run.
  auto fnv = [](const std::string& s, uint64_t h) {
    for (unsigned char c : s) {
      h ^= c;
      h *= 0x100000001B3ull;
    }
    return h;
  };
  const std::string key = prefix + ":" + id;
  const uint64_t a = fnv(key, 0xCBF29CE484222325ull);
  const uint64_t b = fnv(key, 0x84222325CBF29CE4ull);
  DSGUID g{};
  g.Data1 = static_cast<uint32_t>(a >> 32);
  g.Data2 = static_cast<uint16_t>(a >> 16);
  // Keeps the low 12 bits and forces the top four to 4: low bits 0xABC give 0x4ABC.
  g.Data3 = static_cast<uint16_t>((a & 0x0FFF) | 0x4000);
  for (int i = 0; i < 8; ++i) g.Data4[i] = static_cast<uint8_t>(b >> (8 * i));
  if (g == GUID_NULL) g.Data1 = 1;
  return g;
}

// The range is half-open in bytes, so mixes that follow on from each other fire an offset on their
// boundary once. With all set, from and to are ignored. Stop notes are left to fireStop().
void fireRange(const std::vector<DSBPOSITIONNOTIFY>& notes, uint64_t from, uint64_t to, bool all) {
  for (const auto& n : notes) {
    if (n.dwOffset == DSBPN_OFFSETSTOP) continue;
    if (all || (n.dwOffset >= from && n.dwOffset < to)) SetEvent(n.hEventNotify);
  }
}

void fireStop(const std::vector<DSBPOSITIONNOTIFY>& notes) {
  for (const auto& n : notes)
    if (n.dwOffset == DSBPN_OFFSETSTOP) SetEvent(n.hEventNotify);
}

DeviceCore::DeviceCore(std::shared_ptr<Backend> backend, std::string deviceId)
    : m_backend(std::move(backend)), m_deviceId(std::move(deviceId)) {
  listener = defaultListener();
  // Starts equal to the live listener, so a commit with nothing deferred changes nothing.
  deferredListener = listener;
}

// The mixer thread must be gone before the members that render() uses are destroyed.
DeviceCore::~DeviceCore() { shutdown(); }

// Does nothing if a stream is open; after a failed open it can be called again.
bool DeviceCore::start() {
  std::lock_guard s(m_streamMutex);
  if (m_stream) return true;
  m_stream = m_backend->openOutput(m_deviceId, m_format, kPeriodFrames, *this);
  return m_stream != nullptr;
}

// The caller must not hold `mutex`: the join waits for a render() that may need it. Moving the
// stream out first keeps m_streamMutex free during the join.
void DeviceCore::shutdown() {
  std::unique_ptr<OutputStream> stream;
  {
    std::lock_guard s(m_streamMutex);
    stream = std::move(m_stream);
  }
  stream.reset();  // joins the mixer thread
}

// Lock order is m_streamMutex, then `mutex`. The format is written with both held, so holding
// either is enough to read it.
bool DeviceCore::setOutputFormat(const StreamFormat& format) {
  std::lock_guard s(m_streamMutex);
  {
    std::lock_guard lock(mutex);
    if (format.rate == m_format.rate && format.channels == m_format.channels) return true;
  }
  // Done without `mutex`, because closing the stream may wait for a render() that is blocked on
  // it.
  m_stream.reset();
  {
    std::lock_guard lock(mutex);
    m_format = format;
  }
  m_stream = m_backend->openOutput(m_deviceId, m_format, kPeriodFrames, *this);
  return m_stream != nullptr;
}

StreamFormat DeviceCore::outputFormat() const {
  std::lock_guard lock(const_cast<std::mutex&>(mutex));
  return m_format;
}

// Stores a bare pointer, so the voice must stay alive until remove().
void DeviceCore::add(Voice* v) {
  std::lock_guard lock(mutex);
  m_voices.push_back(v);
}

// render() holds the same mutex for the whole mix, so once this returns the mixer no longer
// touches the voice. A voice still playing is taken off the count here.
void DeviceCore::remove(Voice* v) {
  std::lock_guard lock(mutex);
  m_voices.erase(std::remove(m_voices.begin(), m_voices.end(), v), m_voices.end());
  if (v->playing) {
    v->playing = false;
    m_playing.fetch_sub(1, std::memory_order_acq_rel);
  }
}

void DeviceCore::playingChanged(int delta) {
  // fetch_add returns the old count, so delta is added again to get the new one.
  const int now = m_playing.fetch_add(delta, std::memory_order_acq_rel) + delta;
  if (delta > 0 && now > 0) wake();
}

void DeviceCore::wake() {
  // The stream is only replaced under m_streamMutex, never while a buffer call holds `mutex`
  // and waits for it, so taking it here cannot deadlock with the mixer.
  std::lock_guard s(m_streamMutex);
  if (m_stream) m_stream->wake();
}

// The caller holds `mutex`, so the next mix sees the listener and the 3D voices change together.
void DeviceCore::commitDeferredLocked() {
  listener = deferredListener;
  for (Voice* v : m_voices)
    if (v->flags & DSBCAPS_CTRL3D) v->params3d = v->deferred3d;
}

void DeviceCore::render(int16_t* out, uint32_t frames) {
  std::lock_guard lock(mutex);
  const uint16_t ch = m_format.channels;
  m_acc.assign(size_t(frames) * ch, 0.0f);
  bool firstSamples = false;
  uint64_t nowUs = 0;
  for (Voice* v : m_voices) {
    if (!v->playing) continue;
    // A changed playCount means a new play whose first samples are in this mix. The clock is read
    // once, so voices starting in the same period get the same time.
    if (v->mixedPlayCount != v->playCount) {
      if (!firstSamples) nowUs = afx::clock().nowUs();
      v->mixedPlayCount = v->playCount;
      v->firstSampleUs = nowUs;
      firstSamples = true;
    }
    mixVoice(*v, m_acc.data(), frames, ch, m_format.rate);
  }
  if (firstSamples) firstSampleCv.notify_all();
  // Master volume and pan of the primary buffer; unity leaves the sum as it is.
  float mL = 1.0f, mR = 1.0f;
  if (masterVolume != 0 || masterPan != 0) {
    // Pan only attenuates the opposite side: volume -600 with pan 1000 gives -1600 on the left and
    // -600 on the right.
    mL = gainFromMillibels(masterVolume + (masterPan > 0 ? -masterPan : 0));
    mR = gainFromMillibels(masterVolume + (masterPan < 0 ? masterPan : 0));
  }
  for (uint32_t f = 0; f < frames; ++f) {
    for (uint16_t c = 0; c < ch; ++c) {
      float s = m_acc[size_t(f) * ch + c];
      if (ch == 2) s *= (c == 0 ? mL : mR);
      else if (mL != 1.0f || mR != 1.0f) s *= 0.5f * (mL + mR);
      const long r = std::lrint(s);
      // Clamped only after summing and master gain, so a sum of 40000 at gain 0.5 comes out as
      // 20000, while at unity it becomes 32767.
      out[size_t(f) * ch + c] = static_cast<int16_t>(std::clamp<long>(r, -32768, 32767));
    }
  }
  renderedFrames += frames;
}

namespace {

// The frame must be below v.frames. A mono voice returns its one sample for either channel.
inline float sampleAt(const Voice& v, uint32_t frame, int channel) {
  const BYTE* p = v.data.data() + size_t(frame) * v.wfx.nBlockAlign;
  if (v.wfx.wBitsPerSample == 8) {
    const int c = v.wfx.nChannels == 2 ? channel : 0;
    // Scales unsigned 8-bit to the 16-bit range: 0 gives -32768, 128 gives 0 and 255 gives 32512.
    return float((int(p[c]) - 128) * 256);
  }
  const int c = v.wfx.nChannels == 2 ? channel : 0;
  int16_t s;
  // Copied because the byte data promises no 16-bit alignment.
  std::memcpy(&s, p + 2 * c, 2);
  return float(s);
}

}  // namespace

// Adds one voice to acc, under `mutex`. The position is 32.32 fixed point, with the whole frame in
// the high half and the fraction in the low half. At 22050 Hz into 44100 Hz the step is half a
// frame, so every second output sample is interpolated.
void DeviceCore::mixVoice(Voice& v, float* acc, uint32_t frames, uint16_t ch, uint32_t rate) {
  // An empty looping buffer would never leave the wrap loop below, since end would be 0.
  if (v.frames == 0) {
    v.playing = false;
    m_playing.fetch_sub(1, std::memory_order_acq_rel);
    return;
  }
  float gL, gR;
  double freq = v.frequency;
  if (v.flags & DSBCAPS_CTRL3D) {
    // For 3D voices the model sets left and right, so pan is not used, and its ratio shifts the
    // frequency.
    const Gains3D g = compute3DGains(v.params3d, listener, (v.flags & DSBCAPS_MUTE3DATMAXDISTANCE) != 0);
    const float vol = gainFromMillibels(v.volume);
    gL = g.left * vol;
    gR = g.right * vol;
    freq *= g.frequencyRatio;
  } else {
    gL = gainFromMillibels(v.volume + (v.pan > 0 ? -v.pan : 0));
    gR = gainFromMillibels(v.volume + (v.pan < 0 ? v.pan : 0));
  }
  // Applied after the 3D ratio, so the final step also stays in range.
  freq = std::clamp(freq, double(DSBFREQUENCY_MIN), double(DSBFREQUENCY_MAX));
  // Equal rates step by exactly one frame, so nothing is interpolated.
  const uint64_t step = v.frequency == rate && freq == double(rate)
                            ? (uint64_t(1) << 32)
                            : uint64_t(std::llround(freq / double(rate) * 4294967296.0));
  const uint64_t end = uint64_t(v.frames) << 32;
  const uint32_t ba = v.wfx.nBlockAlign;
  const uint64_t startFrame = v.position >> 32;
  uint64_t wraps = 0;
  bool ended = false;
  uint32_t f = 0;
  for (; f < frames; ++f) {
    const uint32_t i = uint32_t(v.position >> 32);
    const uint32_t frac = uint32_t(v.position);
    float l = sampleAt(v, i, 0), r = sampleAt(v, i, 1);
    if (frac != 0) {
      uint32_t j = i + 1;
      // A looping voice blends its last frame into the first to hide the seam; otherwise the last
      // frame is held.
      if (j >= v.frames) j = v.looping ? 0 : i;
      const float t = float(frac) * (1.0f / 4294967296.0f);
      l += (sampleAt(v, j, 0) - l) * t;
      r += (sampleAt(v, j, 1) - r) * t;
    }
    if (ch == 2) {
      acc[2 * f] += l * gL;
      acc[2 * f + 1] += r * gR;
    } else {
      acc[f] += 0.5f * (l * gL + r * gR);
    }
    v.position += step;
    // A loop, because one step can span a very short buffer more than once: with 2 frames and a
    // step of 3, position 1 goes to 4 and wraps twice to 0.
    while (v.position >= end) {
      if (!v.looping) {
        ended = true;
        break;
      }
      v.position -= end;
      ++wraps;
    }
    if (ended) break;
  }
  // The frames the mix has passed in this period, as byte offsets of the buffer.
  if (ended) {
    fireRange(v.notifications, startFrame * ba, uint64_t(v.frames) * ba, wraps > 0);
    // State is reset before the stop events fire. The rest of the period gets nothing from this
    // voice.
    v.position = 0;
    v.playing = false;
    m_playing.fetch_sub(1, std::memory_order_acq_rel);
    fireStop(v.notifications);
    return;
  }
  // Unrolls the wraps: with 1000 frames, a start at 900 and an end at 150 after one wrap, endFrame
  // is 1150 and 250 frames were passed. That fires 900 to 1000, then 0 to 150.
  const uint64_t endFrame = (v.position >> 32) + wraps * v.frames;
  const uint64_t passed = endFrame - startFrame;
  // A full lap or more passes every offset, and each event is set once, however many laps were
  // made.
  if (passed >= v.frames) {
    fireRange(v.notifications, 0, 0, true);
  } else if (endFrame <= v.frames) {
    // Landing exactly on the end stays here; offset 0 then belongs to the next mix, which starts
    // at frame 0.
    fireRange(v.notifications, startFrame * ba, endFrame * ba, false);
  } else {
    fireRange(v.notifications, startFrame * ba, uint64_t(v.frames) * ba, false);
    fireRange(v.notifications, 0, (endFrame - v.frames) * ba, false);
  }
}

}  // namespace dsound::detail
