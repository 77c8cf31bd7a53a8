// The entropy transform of the wave analysis: the chosen entropy method and its name. It
// computes nothing; the analysis reads the method and the name.
#pragma once

#include "afx/String.h"

class CEntropTrnsfm {
 public:
  enum Method : int { approximate = 0, sample1 = 1, sample2 = 2 };

  CEntropTrnsfm();
  virtual ~CEntropTrnsfm() = default;

  // "Appr Entropy", "Sample Entropy 1", "Sample Entropy 2"; empty for any other method.
  static CString methodName(int method);
  // Selects method 0 to 2 and names the transform after it; 0 and no change otherwise.
  int setMethod(int method);

  int method = approximate;  // 0 approximate entropy, 1 and 2 the two sample-entropy variants
  CString name;              // the method's name
};

class CEntropTrnsfmqv : public CEntropTrnsfm {};
