// CDadodavozSensor: the sensor statistics record that the acquisition driver libraries export
// (rate, latency, jitter, contact quality, queued, drift and lost samples).
#pragma once

#include <cstdint>

// Contact quality of a sensor; 0 means none reported.
enum EContactQuality : int32_t {
  // Equal to the start value of m_eContactQuality, so a new record answers false to
  // HasContactQuality.
  kContactQualityNone = 0,
};

// A plain record without locking or calculation: the accessors just read or store a field. The
// rates, the id and the sample counts have no setter, so whoever fills the record writes those
// public fields directly.
class CDadodavozSensor {
 public:
  void SetEnabled(bool enabled) { m_bEnabled = enabled; }
  bool IsEnabled() const { return m_bEnabled; }
  uint32_t GetNumQueuedSamples() const { return m_nQueuedSamples; }
  uint32_t GetID() const { return m_nId; }
  void SetDriftCorrectionEnabled(bool enabled) { m_bDriftCorrection = enabled; }
  bool GetDriftCorrectionEnabled() const { return m_bDriftCorrection; }
  // Tests for anything other than 0, so a negative value would also count as a reported quality.
  bool HasContactQuality() const { return m_eContactQuality != kContactQualityNone; }
  void SetContactQuality(EContactQuality quality) { m_eContactQuality = quality; }
  EContactQuality GetContactQuality() const { return m_eContactQuality; }
  double GetSampleRate() const { return m_dSampleRate; }
  double GetRealSampleRate() const { return m_dRealSampleRate; }
  uint32_t GetNumLostSamples() const { return m_nLostSamples; }
  double GetLatency() const { return m_dLatency; }
  void SetLatency(double latency) { m_dLatency = latency; }
  void SetExpectedJitter(double jitter) { m_dExpectedJitter = jitter; }
  uint32_t GetNumDriftSamplesAdded() const { return m_nDriftAdded; }
  uint32_t GetNumDriftSamplesRemoved() const { return m_nDriftRemoved; }

  // Every field starts at zero or false, so a zero rate or latency can simply mean that nothing
  // has been written yet.
  double m_dSampleRate = 0.0;
  uint32_t m_nId = 0;
  double m_dLatency = 0.0;
  double m_dExpectedJitter = 0.0;
  EContactQuality m_eContactQuality = kContactQualityNone;
  bool m_bEnabled = false;
  uint32_t m_nQueuedSamples = 0;
  bool m_bDriftCorrection = false;
  // Stored apart from m_dSampleRate; neither rate is derived from the other here.
  double m_dRealSampleRate = 0.0;
  uint32_t m_nDriftAdded = 0;
  uint32_t m_nDriftRemoved = 0;
  uint32_t m_nLostSamples = 0;
};
