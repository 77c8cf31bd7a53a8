// Adaptive power-line comb for acquisition blocks: learns the average waveform of one line
// period phase by phase and subtracts it, less its mean; the interpolating variant works on a
// grid with a whole number of points per line period for any sample rate.
#pragma once

#include "dsp/filters/MeFilterAcq.h"

class CMeFilterAcqPowerLine : public CMeFilterAcq {
 public:
  // Largest number of template phases: the length of the history buffers.
  static constexpr INT64 kMaxPeriod = 400;

  CMeFilterAcqPowerLine() = default;
  CMeFilterAcqPowerLine(const CMeFilterAcqPowerLine& other) : CMeFilterAcq(other) {}

  // Line frequency 50 Hz when the record's band centre is below 55 Hz, else 60 Hz; the template
  // has sampleRate / line phases (to the nearest integer). A rate that gives fewer than 1 or
  // more than 400 phases leaves the filter inactive: blocks pass unchanged.
  void setFilterParameters(const filter_iirspec& record) override;
  void filter(double* values, INT64 count) override;

  // 50 or 60 from the record's band centre.
  static double lineFrequency(const filter_iirspec& record);

  double lineWeight = 0;
  double lineMean = 0;
  INT64 linePeriod = 0;
};

class CMeFilterAcqPowerLine02IntPol : public CMeFilterAcqPowerLine {
 public:
  CMeFilterAcqPowerLine02IntPol() = default;
  // Takes the interpolation state but not the work buffer.
  CMeFilterAcqPowerLine02IntPol(const CMeFilterAcqPowerLine02IntPol& other);
  CMeFilterAcqPowerLine02IntPol& operator=(const CMeFilterAcqPowerLine02IntPol&) = delete;
  ~CMeFilterAcqPowerLine02IntPol() override;

  // ceil(sampleRate / line) grid points per line period (1 ... 400, else inactive).
  virtual void setFilterParametersIntPol(const filter_iirspec& record);
  // Up-samples the block linearly onto the grid, runs the comb there and interpolates back.
  // Without memory for the grid the block passes unchanged.
  virtual void filterIntPol(double* values, INT64 count);

  double inPeriod = 0;
  double gridPeriod = 0;
  INT64 workCapacity = 0;
  double* workBuffer = nullptr;
  double gridPhase = 0;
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
