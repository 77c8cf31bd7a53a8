// Settings of the real-time acquisition filters with their filter bank records and archive record.
#pragma once

#include "afx/Archive.h"
#include "afx/Collections.h"
#include "afx/Types.h"

// One filter bank record. It owns its two coefficient arrays (either may be absent); copies
// are deep.
struct FilterSpec {
  FilterSpec() = default;
  FilterSpec(const FilterSpec& other);
  FilterSpec& operator=(const FilterSpec& other);
  ~FilterSpec();

  // Frees both arrays and sets coefCount to 0.
  void freeCoefs();
  // Replaces both arrays by fresh ones of count doubles set to zero; returns 0 for a
  // negative count or when memory runs out (the record is then left without arrays).
  int allocCoefs(int count);

  int specKind = 0;
  int specIndexA = -1;
  int specIndexB = -1;
  double specValue1 = 0.0;
  double specValue2 = 0.0;
  double specValue3 = 0.0;
  double specValue4 = 0.0;
  int specParam = 0;
  int coefCount = 0;          // number of coefficients in each array that is present
  double* coefA = nullptr;    // owned, coefCount doubles, or none
  double* coefB = nullptr;    // owned, coefCount doubles, or none
};

// The real-time filter settings of an acquisition. Owns the FilterSpec records of fltBanks.
class CFilterDcLtSetAcqqv {
 public:
  static constexpr int kNotchBands = 6;

  CFilterDcLtSetAcqqv();
  ~CFilterDcLtSetAcqqv();
  CFilterDcLtSetAcqqv(const CFilterDcLtSetAcqqv&) = delete;
  // Copies every member but fltBanks: the target keeps its own bank records.
  CFilterDcLtSetAcqqv& operator=(const CFilterDcLtSetAcqqv& other);

  // The standard and the basic preset; neither touches fltBanks. Both return 1.
  int initFilterStd();
  int initFilterBsc();
  // Frees every bank record and empties the list; returns the number of entries it had.
  int cleanFilterSpec();
  int getTotalFltBanks() const;
  // Filter stages the switches ask for: low-pass, high-pass, each notch band, and one per
  // power-line harmonic.
  int getDesinFlt() const;
  double getFilterBandWideHz() const;

  // Reads or writes the "FILTERDCSETACQQV" record; 1 on success, 0 on failure.
  int serializeqv(CArchive& ar);

  int filterAlgorithm;  // 0 moving average, 1 Butterworth, 2 biquad
  int filterOrder;
  int spareParam;
  int highPassOn;
  double highPassHz;
  int lowPassOn;
  double lowPassHz;
  int notchOn[kNotchBands];
  double notchLowHz[kNotchBands];
  double notchHighHz[kNotchBands];
  int powerNoiseOn;
  double powerLineHz;       // used when powerLineChoice is 2
  double powerLineWidthHz;  // width of each power-line stop band
  int powerLineChoice;      // 0 = 60 Hz, 1 = 50 Hz, 2 = powerLineHz
  int powerHarmonics;
  // Not archived: the extra band-pass filters and the biquad sections.
  int bandPassFaOn;
  double bandPassFaLowHz;
  double bandPassFaHighHz;
  int bandPassBOn;
  double bandPassBLowHz;
  double bandPassBHighHz;
  int peakOn;
  int allPassOn;
  double peakAllPassHz;
  int lowShelfOn;
  double lowShelfHz;
  int highShelfOn;
  double highShelfHz;
  double biquadQ;
  double biquadGain;
  double biquadSlope;
  LONGLONG hpMovAvgSize;
  LONGLONG lpMovAvgSize;
  CPtrArray fltBanks;  // of owned FilterSpec*; an entry may be empty (null)
  int dcOffsetOn;
  int trendOffOn;
  int dcOffsetMode;
  LONGLONG rangeStartSample;
  LONGLONG rangeEndSample;
  double sampleRateHz;
  LONGLONG acquiredSamples;
  int spareFlag;
  LONGLONG spareCount;

 private:
  int serializeqv20200409(CArchive& ar);
  int serializeqv20220601(CArchive& ar);
  // The body of either version; only the newer one holds the moving-average window sizes.
  int loadBody(CArchive& ar, bool withMovAvg);
  // Reads the bank entries into fltBanks; 0 when a count does not fit in the file.
  int loadBanks(CArchive& ar);
};
