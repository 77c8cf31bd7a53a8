// Offline filter and DC-offset/linear-trend settings of a dataset, with their archive record.
#pragma once

#include "afx/Archive.h"
#include "afx/Types.h"

// The design of one filter of the settings (low-pass, high-pass, band-pass, notch, power line).
struct FilterDesignParam {
  int order = 12;
  double transitionHz = 10.0;
  double passWeight = 1.0;
  double stopWeight = 1.0;
};

// Which offline filters are on, how they are designed, and how the DC offset and linear trend
// are removed. A plain value: copies are complete and independent.
class CFilterDcLtSettingqv {
 public:
  static constexpr int kBandDesigns = 5;  // low-pass, high-pass, band-pass, notch, power line

  CFilterDcLtSettingqv();
  ~CFilterDcLtSettingqv();
  CFilterDcLtSettingqv(const CFilterDcLtSettingqv&) = default;
  CFilterDcLtSettingqv& operator=(const CFilterDcLtSettingqv& other);

  // Width of the pass band in Hz: the low edge (or the sample rate when only the high-pass
  // is on) minus the high-pass edge. Band-pass, notch and power-line switches do not count.
  double getFilterBandWideHz() const;

  // Reads or writes the "FILTERDCSETQV" record; 1 on success, 0 on a wrong tag or version.
  int serializeqv(CArchive& ar);

  int filterAlgorithm;  // 0 moving average, 1 Butterworth, 3 Remez equiripple FIR
  int lowPassOn;
  int highPassOn;
  int bandPassOn;
  int notchOn;
  int powerNoiseOn;
  double lowPassHz;
  double highPassHz;
  double bandPassLowHz;
  double bandPassHighHz;
  double notchLowHz;
  double notchHighHz;
  double powerLineHz;       // used when powerLineChoice is 2
  double powerLineWidthHz;  // width of each power-line stop band
  int powerLineChoice;      // 0 = 60 Hz, 1 = 50 Hz, 2 = powerLineHz
  int powerHarmonics;
  int filterOrder;
  int spareParam;
  double transitionHz;
  double passWeight;
  double stopWeight;
  int remezDensity;
  double passRippleDb;
  double stopAttenuationDb;
  double passGain;
  double stopGain;
  FilterDesignParam bandDesign[kBandDesigns];
  int movAvgRepeat;
  int dcOffsetBefore;
  int dcOffsetAfter;
  int trendOffBefore;
  int trendOffAfter;
  int offsetBaseRange;  // 0 pre-trigger part, 1 whole trial, 2 rangeStartSample..rangeEndSample
  LONGLONG rangeStartSample;
  LONGLONG rangeEndSample;
  int filterVirtualChannels;
  int offsetVirtualChannels;
  int loadRawData;
  double sampleRateHz;
  LONGLONG totalSamples;
  LONGLONG spareCount;

 private:
  int serializeqv20090728(CArchive& ar);
  int serializeqv20091007(CArchive& ar);
  int serializeqv20110116(CArchive& ar);
  // The two oldest bodies differ only in the width of the sample range.
  void loadOldBody(CArchive& ar, bool wideRange);
};
