// CChnlAiParam to CChnlAiParamqv: the mean, centred values and population standard deviation
// of one series, prepared once so that Pearson coefficients against it cost one dot product.
#pragma once

#include "afx/Types.h"

class CChnlAiParam {
 public:
  CChnlAiParam() = default;
  CChnlAiParam(const CChnlAiParam&) = delete;
  CChnlAiParam& operator=(const CChnlAiParam&) = delete;
  ~CChnlAiParam();

  INT64 count = 0;
  double mean = 0.0;
  double* centered = nullptr;  // count entries, owned
  double sd = 0.0;
};

class CChnlAiParam02Prcs : public CChnlAiParam {
 public:
  // Resizes centered to count entries (mean and sd reset on a size change); clear zeroes them.
  int checkInitData(INT64 count, bool clear);
  // Frees centered and resets mean and sd; count stays.
  int cleanData();
  // Fits centered to count (checkInitData), then its mean, centered values and sd; 0 for fewer
  // than two values, a null series or a constant one.
  int set4PearsonCorrelation(const double* values, INT64 count);
};

class CChnlAiParamqv : public CChnlAiParam02Prcs {
 public:
  // sum(a.centered * b.centered) / (count * a.sd * b.sd); 0 when the counts differ, a series is
  // missing or an sd is 0.
  static double pearson(const CChnlAiParamqv& a, const CChnlAiParamqv& b);
};
