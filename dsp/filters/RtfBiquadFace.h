// One channel's real-time biquad cascade: owns at most one filter of each of the three
// implementations and forwards every operation to the one of the selected class.
#pragma once

#include "dsp/filters/RtfBiquad.h"

class CRtfBiquadFace {
 public:
  CRtfBiquadFace() = default;
  ~CRtfBiquadFace();
  CRtfBiquadFace(const CRtfBiquadFace&) = delete;
  // Replaces this facade's filters by a copy of the other's filter of its class.
  CRtfBiquadFace& operator=(const CRtfBiquadFace& other);

  int cleanFlt();
  // Class 0, 1 or 2, creating its filter when create is non-zero; 0 for other classes.
  int setBiquadClass(int cls, int create);
  CRtf0Basic* getBiquad(int create);
  int setCheckCoefs(CFilterDcLtSetAcqqv& settings);
  int cleanCoefs();
  int makeAllBiquadCoeffs(int onlyEnabled);
  int reset();
  int ready2filter();
  int filtDataAcq(double* values, INT64 count, INT64 start, INT64 end, int option1, int option2, int channel);
  int getEnableFilters();
  CStringA getFilterInfo(int option);
  int setLastFilterPt(INT64 point, int option);
  INT64 getLastFilterPt();
  int getFilteredChnl();

  int biquadClass = 0;
  CRtf1Biquad* biquad1 = nullptr;
  CRtf2Biquad* biquad2 = nullptr;
  CRtf3Biquad* biquad3 = nullptr;

 private:
  CRtf0Basic* current() const;
};
