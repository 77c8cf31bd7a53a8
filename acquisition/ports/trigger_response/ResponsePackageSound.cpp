// The sound monitor of the response package: the capture format, the sample ring and the
// threshold test of the newest samples against a quiet window around the silence level.
#include "ResponsePackage.h"
#include "SoundResponseRule.h"

#include "afx/MultimediaTimer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {

// The capture thread moves the two indices while the stimulus window's thread may run the same
// check; each index is read and written as one whole 32-bit value.
int loadIndex(const int& index) {
  return std::atomic_ref<int>(const_cast<int&>(index)).load(std::memory_order_acquire);
}

void storeIndex(int& index, int value) { std::atomic_ref<int>(index).store(value, std::memory_order_release); }

// An index as a position in a ring of `size` samples: outside 0 ... size - 1 it is 0.
int ringPosition(int index, int size) { return index >= 0 && index < size ? index : 0; }

// Whether at least `hold` ms have passed since `last` on the multimedia clock (which wraps).
bool holdTimePassed(int last, int hold) {
  const DWORD elapsed = timeGetTime() - DWORD(last);
  return elapsed >= DWORD(hold);
}

}  // namespace

short CResponsePackage6Sound::setSndThreshold(short t) {
  if (t < 0) t = 0;
  if (t > kMaxSndThreshold) t = kMaxSndThreshold;
  m_nSndThreshold = t;
  return m_nSndThreshold;
}

CString CResponsePackage6Sound::getSoundResponseValue() const {
  return CString::Formatted("Threshold%d", int(m_nSndThreshold));
}

int CResponsePackage6Sound::initSoundMonitor() {
  m_wfxCapture.wFormatTag = WAVE_FORMAT_PCM;
  m_wfxCapture.nChannels = 1;
  m_wfxCapture.nSamplesPerSec = kSndMonitorRate;
  m_wfxCapture.nAvgBytesPerSec = kSndMonitorRate;
  m_wfxCapture.nBlockAlign = 1;
  m_wfxCapture.wBitsPerSample = 8;
  m_wfxCapture.cbSize = 0;
  m_nSndBufferLength = kSndMonitorRate;
  allocSndBuffer(m_nSndBufferLength);  // absent when the allocation fails
  fitSndIndicesToRing();
  m_nResponseTime = int(timeGetTime());
  m_nResponseDevice = kRespDeviceSound;
  return 1;
}

namespace {

// 127 + (s - 127) x k in float, truncated toward zero and not clamped: the one value the drawing
// and the detection both take.
float scaledAroundSilence(BYTE sample, float sensitivity) {
  return std::trunc(127.0f + (float(sample) - 127.0f) * sensitivity);
}

}  // namespace

BYTE soundScaledSample(BYTE sample, float sensitivity) {
  const float v = scaledAroundSilence(sample, sensitivity);
  if (std::isnan(v)) return kSoundSilenceByte;
  // Compared in float, so that no sensitivity can make the conversion overflow.
  if (v <= 0.0f) return 0;
  if (v >= 255.0f) return 255;
  return BYTE(v);
}

SoundThresholdBand soundThresholdBand(short threshold) {
  SoundThresholdBand b;
  b.lo = std::max(0, 127 - int(threshold));
  b.hi = std::min(255, int(threshold) + 127);
  return b;
}

bool isSoundDetection(BYTE sample, short threshold, float sensitivity) {
  const SoundThresholdBand b = soundThresholdBand(threshold);
  // The scaled value is compared as it is: a value past the byte range is outside a band that
  // reaches 0 or 255.
  const float v = scaledAroundSilence(sample, sensitivity);
  if (std::isnan(v)) return false;
  return v < float(b.lo) || v > float(b.hi);
}

int CResponsePackage6Sound::startSndMonitor() {
  if (m_nSndMonitorStarted) return 0;
  m_nSndMonitorStarted = 1;
  storeIndex(m_nSndWriteIndex, 0);
  storeIndex(m_nSndReadIndex, 0);
  return initSoundMonitor();
}

void CResponsePackage6Sound::discardSndData() {
  storeIndex(m_nSndReadIndex, loadIndex(m_nSndWriteIndex));
  if (m_pSndBuffer) std::memset(m_pSndBuffer.get(), kSndSilence, size_t(m_nSndRingSize));
}

int CResponsePackage6Sound::hasValideNewSndData() {
  if (loadIndex(m_nSndReadIndex) == loadIndex(m_nSndWriteIndex)) return 0;
  if (holdTimePassed(m_nSndLastDetectTime, m_nSndHoldTime)) return 1;
  discardSndData();
  return 0;
}

int CResponsePackage6Sound::findMatchTriggers(CResponsePackage6Sound* expected) {
  if (!expected) return 0;
  const int read = loadIndex(m_nSndReadIndex);
  const int write = loadIndex(m_nSndWriteIndex);
  if (read == write) return 0;
  if (!holdTimePassed(m_nSndLastDetectTime, expected->m_nSndHoldTime)) {
    discardSndData();
    return 0;
  }
  // Without a ring there is nothing to examine.
  const BYTE* ring = m_pSndBuffer.get();
  const int size = m_nSndRingSize;
  if (!ring || size <= 0) return 0;

  const short threshold = expected->m_nSndThreshold;
  const float gain = expected->m_fSndGain;
  auto loud = [&](BYTE sample) { return isSoundDetection(sample, threshold, gain); };
  auto anyLoud = [&](int from, int to) {
    for (int i = from; i < to; ++i)
      if (loud(ring[i])) return true;
    return false;
  };
  const int from = ringPosition(read, size);
  const int to = ringPosition(write, size);
  bool heard = false;
  if (from < to) heard = anyLoud(from, to);
  else if (from > to) heard = anyLoud(from, size) || anyLoud(0, to);
  if (!heard) return 0;

  discardSndData();
  const int now = int(timeGetTime());
  m_nSndLastDetectTime = now;
  m_nResponseTime = now;
  ++expected->m_nSndResponseCount;
  return 1;
}
