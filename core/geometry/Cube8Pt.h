// An axis-aligned box given by its lower and upper bound on each of three axes.
#pragma once

#include "afx/Types.h"

class CCube8Pt {
 public:
  CCube8Pt() { reset(); }
  CCube8Pt(const CCube8Pt&) = default;
  CCube8Pt& operator=(const CCube8Pt&) = default;
  virtual ~CCube8Pt() = default;

  // All six bounds to 0.
  int reset();

  // Lower and upper of the first axis, then of the second, then of the third.
  INT64 bound[6];
};

class CCube8Ptqv : public CCube8Pt {
 public:
  CCube8Ptqv() = default;
  CCube8Ptqv(const CCube8Ptqv&) = default;
  CCube8Ptqv& operator=(const CCube8Ptqv&) = default;
  ~CCube8Ptqv() override = default;
};
