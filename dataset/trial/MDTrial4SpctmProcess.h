// CMDTrial4SpctmProcess: cuts, normalisations and transforms of a trial's spectra.
#pragma once

#include "dataset/trial/MDTrial4Spctm.h"

// Spectrum processing.
class CMDTrial4SpctmProcess : public CMDTrial4Spctm {
 public:
  CMDTrial4SpctmProcess() = default;
  ~CMDTrial4SpctmProcess() override = default;

  // Cuts: values of every channel spectrum of the kind become `value`; 0 without channels.
  int cutSpctmDataExtrama(double lower, double upper, double value, int kind, int plane);
  int cutSpctmFreqBlock(INT64 freqBegin, INT64 freqEnd, double value, int kind, int plane);
  int cutSpctmTimeBlock(INT64 timeBegin, INT64 timeEnd, double value, int kind, int plane);
  // Bounds of -1 take the trial spectrum's selection; without `all` the current channel only.
  int cutSpctmSelect(INT64 timeBegin, INT64 timeEnd, INT64 freqBegin, INT64 freqEnd,
                     double value, bool all, int kind, int plane);

  // Per frequency, divides by the largest magnitude over all channels and time points (no
  // arguments: every existing kind and every plane).
  int normSpctmGlobEachFreqAllChnAllTim_max(int kind, int plane);
  int normSpctmGlobEachFreqAllChnAllTim_max();
  // Per frequency, in percent of the channels' mean.
  int normSpctmGlobEachFreqAllChnAllTim_mean(double unused, int kind, int plane);
  // Per plane and frequency, divides by the RMS over all channels and time points.
  int normSpctmGlobEachFreqAllChnAllTimSc_rms(int kind);
  int normSpctmGlobEachFreqAllChnAllTim_rms();
  // Maps the all-channel range into -32766 to 32766.
  int normSpctmValue2ShrtAllChnl(bool recompute, int kind, int plane);

  // Multiplies each frequency column by (f / lowest f) (mode 1: its square root), raised to
  // `power` with usePower, else times `power`.
  int normalizeFreq(int mode, double power, bool usePower, int kind, int plane);
  int normalizeFreqAll(int mode, double power, bool usePower);
  int normalizeFreq_reverse(int, int) { return 1; }

  // Each value relative to its frequency's mean over the baseline, times scale; index -1 the
  // current channel.
  int rootStrip(unsigned int first, unsigned int end, double scale, int index, bool all,
                int kind, int plane);
  // All four planes times factor; kind -1 every kind.
  int scaleSpctmAllDataType4Class(int kind, double factor);
  int setAllChnlSpctmNAN2zero(int kind, int plane);
  // Natural logarithm of every value; index -1 the current channel.
  int transformSpctm2log(int index, bool all, int kind, int plane);
  // Changes nothing; 1 when the trial spectrum has a summed spectrum for the plane.
  int setPeakDistTotal(int, int, double, int kind, int plane);

 private:
  // Calls fn(spectrum) for every channel spectrum of the kind.
  template <class Fn>
  void forEachSpectrum(int kind, Fn fn);
  // Per frequency of the trial spectrum, divides every channel spectrum by the divisor that
  // divisorAt(f, divisor) gives (none when it returns false); normalisation state 1.
  template <class Divisor>
  int normalizeEachFreq(int kind, int plane, Divisor divisorAt);
};
