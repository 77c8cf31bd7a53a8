// CHighOrderGradient and CHighOrderGradientqv: the synthetic-gradient correction applied to
// computed (modelled) channel values, one value a channel of the dataset's current trial (the
// fourth of the channel's vector of at least four doubles).
#pragma once

class CMEGDataqv;

class CHighOrderGradient {
 public:
  virtual ~CHighOrderGradient() = default;

  // Computed (modelled, gradient-free) values given the gradient the sensors report: each MEG
  // measurement channel (with goodOnly, good in all trials) loses its record's weighted
  // reference sum. 1, or 0 without a dataset, coefficient records or current trial.
  static int setGradient2Non2ComputedData(CMEGDataqv* data, double** values, bool goodOnly);
  // Computed values given the gradient of order (0 to 3) with the modes, for every channel with
  // a sensor and a record of that order. Every sum is taken from the values as they came in, so
  // that a reference that has a record of its own is read before it is corrected. goodOnly is
  // not used. 1, or 0 for an order outside 0 to 3 and as above.
  static int setHigherOrderGradient2ComputedData(CMEGDataqv* data, double** values, int order, bool real, bool adaptive,
                                                 bool goodOnly);
};

class CHighOrderGradientqv : public CHighOrderGradient {
 public:
  CHighOrderGradientqv() = default;
  ~CHighOrderGradientqv() override = default;
};
