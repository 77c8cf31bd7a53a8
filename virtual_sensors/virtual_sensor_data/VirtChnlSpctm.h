// CVirtChnlSpctmqv: one virtual channel's time-frequency spectrum. Only its size, names and
// time axis are held so far: the trial sample of time point t is
// t x timeStep + kernelBorder + firstSample.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

class CVirtChnlSpctm {
 public:
  CVirtChnlSpctm() = default;
  CVirtChnlSpctm(const CVirtChnlSpctm&) = delete;
  CVirtChnlSpctm& operator=(const CVirtChnlSpctm&) = delete;
  ~CVirtChnlSpctm() = default;

  INT64 timePoints = 0;
  INT64 frequencyBands = 0;
  INT64 firstSample = 0;
  INT64 lastSample = 0;
  INT64 kernelBorder = 0;
  INT64 timeStep = 0;
  CString rawName;
  CString displayName;
  int shown = 1;
  int included = 1;
};

class CVirtChnlSpctmqv : public CVirtChnlSpctm {};
