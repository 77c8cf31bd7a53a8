// Real-time biquad cascades for acquisition: built from the acquisition filter settings as a
// list of second-order sections and run over each new block of a channel in place, with the
// section states carried from block to block. Three interchangeable implementations:
// CRtf1Biquad (cookbook formulas, direct form I with a three-slot circular history),
// CRtf2Biquad (cookbook with all-pass, peak bandwidth and shelf slope, direct form I) and
// CRtf3Biquad (bilinear transform with K = tan(pi f / fs), transposed direct form II).
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "dsp/filters/DigitFiltCoefMak.h"

#include <cstdint>
#include <functional>

class CFilterDcLtSetAcqqv;

enum RTF_BQ_TYPEX {
  bq_type_lowpass = 0,
  bq_type_highpass = 1,
  bq_type_bandpass = 2,   // class 1: constant skirt (peak gain Q); otherwise 0 dB peak
  bq_type_bandpass0 = 3,  // 0 dB peak
  bq_type_notch = 4,
  bq_type_allpass = 5,
  bq_type_peak = 6,
  bq_type_lowshelf = 7,
  bq_type_highshelf = 8,
};

struct BIQUAD_PARAM1 {
  int enabled;
  int type;
  double sampleRate;
  double frequency;
  double Q;
  double peakGain;
  uint32_t position;
  double a0, a1, a2, b0, b1, b2;
  double x[3];
  double y[3];
};

struct BIQUAD_PARAM2 {
  int enabled;
  int type;
  double gain;
  double frequency;
  double sampleRate;
  double Q;  // bandwidth in octaves for the peak
  double slope;
  double b0, b1, b2, a1, a2;
  double x1, x2, y1, y2;
};

struct BIQUAD_PARAM3 {
  int enabled;
  int type;
  double sampleRate;
  double frequency;  // Hz in cascade sections, a fraction of the rate in an own block
  double Q;
  double peakGain;
  double c0, c1, c2, d1, d2;
  double z1, z2;
};

class CRtf0Basic : public CDigitFiltCoefMak {
 public:
  CRtf0Basic() = default;
  CRtf0Basic(const CRtf0Basic&) = delete;
  CRtf0Basic& operator=(const CRtf0Basic&) = delete;
  virtual ~CRtf0Basic() = default;

  // Q of a band from its edges: sqrt(f1 f2) / (f2 - f1).
  static double freqBand2Q(double f1, double f2);
  // Butterworth order reaching `attenuation` dB at stopEdge with `ripple` dB at passEdge.
  static double fltOrder(double ripple, double attenuation, double passEdge, double stopEdge, double sampleRate);

  virtual int setCheckCoefs(CFilterDcLtSetAcqqv& settings) = 0;
  virtual int cleanCoefs() = 0;
  virtual int makeAllBiquadCoeffs(int onlyEnabled) = 0;
  // Samples start ... end - 1 (kept within 0 ... count) through every enabled section in
  // turn; records end and channel. 0 for a null array.
  virtual int filtDataAcq(double* values, INT64 count, INT64 start, INT64 end, int option1, int option2,
                          int channel) = 0;
  virtual int getEnableFilters() = 0;
  virtual CStringA getFilterInfo(int option) = 0;

  CPtrArray sections;  // owned records of the class's own kind
  int lastSectionIndex = 0;
  INT64 lastFilteredPoint = 0;
  int filteredChannel = -1;

 protected:
  // Builds the cascade: make(type, frequency, q) appends one section and is false when it
  // could not be allocated. Low-pass and high-pass sections take Q = 1/sqrt(2), the maximally
  // flat response (the shared Q of the settings would raise a peak at the cut-off); the others
  // take the settings' Q. The power-line notches sit at the harmonics themselves. The number of sections, 0 on failure.
  int buildCascade(CFilterDcLtSetAcqqv& s, const std::function<bool(int type, double frequency, double q)>& make);
  // Takes the range fields and the bookkeeping of another filter.
  void copyBase(const CRtf0Basic& other, bool withChannel);
};

// What the three cascades do alike over their owned sections of one kind, each kind designed,
// run and copied in its own way: cleanCoefs deletes them (as the destructor does),
// makeAllBiquadCoeffs designs every one (with onlyEnabled the enabled ones) and gives their
// number, filtDataAcq runs the block through the enabled ones, getEnableFilters counts them.
template <class Section>
class CRtfCascade : public CRtf0Basic {
 public:
  ~CRtfCascade() override;

  int cleanCoefs() override;
  int makeAllBiquadCoeffs(int onlyEnabled) override;
  int filtDataAcq(double* values, INT64 count, INT64 start, INT64 end, int option1, int option2,
                  int channel) override;
  int getEnableFilters() override;

 protected:
  CRtfCascade() = default;
  // Drops the own sections and takes copies of the other's (as far as memory allows), with its
  // range fields and bookkeeping.
  void copyCascade(const CRtfCascade& other, bool withChannel);
};

// Built once, in the library, for the three kinds of section.
extern template class CRtfCascade<BIQUAD_PARAM1>;
extern template class CRtfCascade<BIQUAD_PARAM2>;
extern template class CRtfCascade<BIQUAD_PARAM3>;

class CRtf1Biquad : public CRtfCascade<BIQUAD_PARAM1> {
 public:
  CRtf1Biquad();
  CRtf1Biquad& operator=(const CRtf1Biquad& other);

  int setCheckCoefs(CFilterDcLtSetAcqqv& settings) override;
  CStringA getFilterInfo(int option) override;

  // A zeroed, disabled section with these parameters, designed; null when memory is short.
  static BIQUAD_PARAM1* biquad_create(int type, int sampleRate, double frequency, double Q, double peakGain);
  static void biquad_destroy(BIQUAD_PARAM1* b);
  static BIQUAD_PARAM1* biquad_clone(const BIQUAD_PARAM1* b);
  static double biquad_process(BIQUAD_PARAM1* b, double x);
  static void biquad_setFs(BIQUAD_PARAM1* b, double fs);
  static void biquad_setType(BIQUAD_PARAM1* b, int type);
  static void biquad_setFc(BIQUAD_PARAM1* b, double fc);
  static void biquad_setQ(BIQUAD_PARAM1* b, double q);
  static void biquad_setPeakGain(BIQUAD_PARAM1* b, double gain);
  static double biquad_getFs(const BIQUAD_PARAM1* b) { return b->sampleRate; }
  static double biquad_getFc(const BIQUAD_PARAM1* b) { return b->frequency; }
  static double biquad_getQ(const BIQUAD_PARAM1* b) { return b->Q; }
  static double biquad_getPeakGain(const BIQUAD_PARAM1* b) { return b->peakGain; }
  static void biquad_clear(BIQUAD_PARAM1* b);
  static void biquad_calculate(BIQUAD_PARAM1* b);
  static const char* biquad_getFilterName(int type);

  BIQUAD_PARAM1 block;
};

class CRtf2Biquad : public CRtfCascade<BIQUAD_PARAM2> {
 public:
  CRtf2Biquad();
  CRtf2Biquad& operator=(const CRtf2Biquad& other);

  int setCheckCoefs(CFilterDcLtSetAcqqv& settings) override;
  CStringA getFilterInfo(int) override { return CStringA(); }

  // Designs a section and zeroes its history; 0 for a null section or a type outside 0 ... 8.
  static int calcBiquad(BIQUAD_PARAM2* b);
  // Designs the own block; null for a type outside 0 ... 8.
  BIQUAD_PARAM2* calcBiquads(int type, double gain, double frequency, double sampleRate, double Q, double slope);
  static double filterB(double x, BIQUAD_PARAM2* b);

  BIQUAD_PARAM2 block;
};

class CRtf3Biquad : public CRtfCascade<BIQUAD_PARAM3> {
 public:
  CRtf3Biquad();
  CRtf3Biquad(int type, double frequency, double sampleRate, double Q, double peakGain);
  CRtf3Biquad& operator=(const CRtf3Biquad& other);

  int setCheckCoefs(CFilterDcLtSetAcqqv& settings) override;
  CStringA getFilterInfo(int) override { return CStringA(); }

  void setBiquad(int type, double frequency, double sampleRate, double Q, double peakGain);
  void setType(int type);
  void setQ(double Q);
  void setFc(double fraction);
  void setPeakGain(double gain);
  double process(double x);
  static double processx(double x, BIQUAD_PARAM3* b);
  // Designs a cascade section from its type, frequency / sample rate, Q and gain.
  static void makeCoefs(BIQUAD_PARAM3* b);
  // The bilinear design of one section at a fraction of the rate; types 5 and outside
  // 0 ... 8 leave the coefficients as they are.
  static void design(int type, double fraction, double Q, double gain, double& c0, double& c1, double& c2,
                     double& d1, double& d2);

  BIQUAD_PARAM3 block;

 protected:
  void calcBiquad();
};

// One class-2 section with its own state for each of many channels.
class CRtf3BiquadMutiChnl : public CRtf0Basic {
 public:
  CRtf3BiquadMutiChnl() = default;
  CRtf3BiquadMutiChnl(int channels, int type, double frequency, double Q, double peakGain);
  ~CRtf3BiquadMutiChnl() override;

  int setCheckCoefs(CFilterDcLtSetAcqqv&) override { return 0; }
  int cleanCoefs() override { return 1; }
  int makeAllBiquadCoeffs(int) override { return 0; }
  int filtDataAcq(double*, INT64, INT64, INT64, int, int, int) override { return 0; }
  int getEnableFilters() override { return 0; }
  CStringA getFilterInfo(int) override { return CStringA(); }

  // One sample of one channel; 0 for a channel without state.
  double process(double x, int channel);
  void setType(int t);
  void setQ(double q);
  void setFc(double fraction);
  void setPeakGain(double gain);
  void setBiquad(int type, double fraction, double q, double gain);

  int channels = 0;
  int type = 0;
  double c0 = 1.0, c1 = 0, c2 = 0, d1 = 0, d2 = 0;
  double frequency = 0.5;
  double Q = 0.707;
  double peakGain = 0;
  double* z1 = nullptr;
  double* z2 = nullptr;

 private:
  void calcBiquad();
};
