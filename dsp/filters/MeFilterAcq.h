// Block filters for acquisition front ends: a copy of one IIR filter record run over blocks of
// samples in place, with the state carried from block to block; one-pole smoothing high-pass
// and low-pass variants; a notch; and the magnitude response of a filter record.
#pragma once

#include "afx/Types.h"
#include "dsp/filters/DigitFiltCoefMak01Butterworth.h"

class CMeFilterAcq {
 public:
  static constexpr int kRing = 20;  // the general filter remembers 20 samples

  CMeFilterAcq();
  explicit CMeFilterAcq(const filter_iirspec& record);
  CMeFilterAcq(double frequency, int count, double* values);
  // Takes the corner frequency and the value table; every other member starts afresh.
  CMeFilterAcq(const CMeFilterAcq& other);
  // Takes every member, with an own copy of the value table.
  CMeFilterAcq& operator=(const CMeFilterAcq& other);
  // Virtual so that a filter can be released through its base.
  virtual ~CMeFilterAcq();

  int operator==(const CMeFilterAcq&) const { return 0; }

  // Copies the record; an enabled record of kind 0 ... 3 is run as order 2. The histories stay.
  virtual void setFilterParameters(const filter_iirspec& record);
  // y[i] = sum_{j<n} b[j] x[i-j] - sum_{1<=j<n} a[j] y[i-j], n the record's coefficient count
  // (at most 20); nothing for a disabled record.
  virtual void filter(double* values, INT64 count);

  // Always 0.
  int PassFilter(double frequency, int flag, int value);

  filter_iirspec spec;
  INT64 ringPosition = 0;
  double inputHistory[400];
  double outputHistory[400];
  int passActive = 0;
  int passArg = 0;
  int passKind = 0;
  double cornerFrequency = 0;
  double notchWidth = 0;
  int tableCount = 0;
  double* table = nullptr;

 protected:
  void clearState();
};

// x - s with s smoothed by s = k x + (1 - k) s, k = 2 pi freqLow / sampleRate of the record.
class CMeFilterAcqHPFilter : public CMeFilterAcq {
 public:
  CMeFilterAcqHPFilter() = default;
  CMeFilterAcqHPFilter(const CMeFilterAcqHPFilter& other) : CMeFilterAcq(other) {}
  CMeFilterAcqHPFilter& operator=(const CMeFilterAcqHPFilter&) = default;
  void setFilterParameters(const filter_iirspec& record) override;
  void filter(double* values, INT64 count) override;
  double getSettlingTime();
};

// s smoothed as above with k = 2 pi freqHigh / sampleRate.
class CMeFilterAcqLPFilter : public CMeFilterAcq {
 public:
  CMeFilterAcqLPFilter() = default;
  CMeFilterAcqLPFilter(const CMeFilterAcqLPFilter& other) : CMeFilterAcq(other) {}
  CMeFilterAcqLPFilter& operator=(const CMeFilterAcqLPFilter&) = default;
  void setFilterParameters(const filter_iirspec& record) override;
  void filter(double* values, INT64 count) override;
  double getSettlingTime();
};

class CMeFilterAcqNotchFilter : public CMeFilterAcq {
 public:
  CMeFilterAcqNotchFilter() = default;
  CMeFilterAcqNotchFilter(const CMeFilterAcqNotchFilter& other) : CMeFilterAcq(other) {}
  CMeFilterAcqNotchFilter& operator=(const CMeFilterAcqNotchFilter&) = default;
  CMeFilterAcqNotchFilter(double frequency, double width);
  double getSettlingTime();
};

class CMFilterFaceqv {
 public:
  // |N / D| of the record at `frequency` Hz; 1 for a record not enabled, +inf where D is 0.
  // The record's first denominator value is set to 0 (D takes 1 in its place).
  static double freqResponse(filter_iirspec* spec, double sampleRate, double frequency);
};
