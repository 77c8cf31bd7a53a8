// Adaptive power-line comb for acquisition blocks: learns the average waveform of one line
// period phase by phase and subtracts it, less its mean, so that the line and all its
// harmonics go while the signal between them keeps its level. The interpolating variant learns
// the waveform at the exact line phase of every sample, for any sample rate.
#pragma once

#include "dsp/filters/MeFilterAcq.h"

class CMeFilterAcqPowerLine : public CMeFilterAcq {
 public:
  // Largest number of template phases: the length of the history buffers.
  static constexpr INT64 kMaxPeriod = 400;

  CMeFilterAcqPowerLine() = default;
  CMeFilterAcqPowerLine(const CMeFilterAcqPowerLine& other) : CMeFilterAcq(other) {}

  // Line frequency 50 Hz when the record's band centre is below 55 Hz, else 60 Hz; the template
  // has sampleRate / line phases (to the nearest integer), so the notches sit on the line only
  // when the rate is a whole multiple of it (else use the interpolating variant). A rate that
  // gives fewer than 1 or more than 400 phases leaves the filter inactive: blocks pass
  // unchanged. The weight follows the record's band; see lineWeightFor.
  void setFilterParameters(const filter_iirspec& record) override;
  // Each sample moves the template at its phase by the weight towards itself and leaves less
  // the template's deviation from its mean over the period.
  void filter(double* values, INT64 count) override;

  // 50 or 60 from the record's band centre.
  static double lineFrequency(const filter_iirspec& record);
  // Weight of a new period in the template: a hundredth of the band width in Hz (0.06 for a
  // 6 Hz band), within 0.001 ... 0.5. The template then forgets with a time constant of
  // 1 / weight line periods (about 0.3 s at 50 Hz), and each notch is about
  // weight x line / pi Hz wide; a wider notch would take level from the signal between the
  // harmonics (a tenth of the line frequency loses about 1.4 dB at a weight of 0.3).
  static double lineWeightFor(const filter_iirspec& record);

  double lineWeight = 0;
  double lineMean = 0;  // mean of the template over its phases
  INT64 linePeriod = 0;
};

class CMeFilterAcqPowerLine02IntPol : public CMeFilterAcqPowerLine {
 public:
  CMeFilterAcqPowerLine02IntPol() = default;
  // Takes the interpolation state but not the work buffer.
  CMeFilterAcqPowerLine02IntPol(const CMeFilterAcqPowerLine02IntPol& other);
  CMeFilterAcqPowerLine02IntPol& operator=(const CMeFilterAcqPowerLine02IntPol&) = delete;
  ~CMeFilterAcqPowerLine02IntPol() override;

  // Harmonics of the line below half the sample rate (at most 199); the template keeps their
  // cosine parts in outputHistory[1 ...] and their sine parts in inputHistory[1 ...], its mean
  // in lineMean.
  INT64 lineHarmonics() const;

  // ceil(sampleRate / line) grid points per line period (1 ... 400, else inactive). The
  // template is held as its mean and the harmonics of the line below half the sample rate
  // (the band-limited interpolation of the grid), so that it is read and learnt at the exact
  // line phase of each sample: neither the signal nor the template is interpolated linearly,
  // which would take level from the pass band and leave the higher harmonics.
  virtual void setFilterParametersIntPol(const filter_iirspec& record);
  // Each sample moves the template at its phase by the weight towards itself (a least-squares
  // step on the harmonics) and leaves less the template's deviation from its mean. Without
  // memory for the harmonics of one sample the block passes unchanged.
  virtual void filterIntPol(double* values, INT64 count);

  double inPeriod = 0;
  double gridPeriod = 0;
  INT64 workCapacity = 0;
  double* workBuffer = nullptr;  // the harmonics' cosines and sines at one sample's phase
  double gridPhase = 0;          // line phase of the next sample, in grid steps (0 ... linePeriod)
  double lastIn = 0;
  double lastOut = 0;

 protected:
  void copyInterpolationState(const CMeFilterAcqPowerLine02IntPol& other);
};

class CMeFilterAcqPowerLineqv : public CMeFilterAcqPowerLine02IntPol {
 public:
  CMeFilterAcqPowerLineqv() = default;
  CMeFilterAcqPowerLineqv(const CMeFilterAcqPowerLineqv& other) : CMeFilterAcqPowerLine02IntPol(other) {}
  // Copies the interpolation state only; the target keeps its work buffer and the rest.
  CMeFilterAcqPowerLineqv& operator=(const CMeFilterAcqPowerLineqv& other);
};
