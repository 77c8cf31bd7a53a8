// Morlet kernels: the wavelet functions of the seven sub-types, the kernel of every frequency,
// and the type and sub-type combo boxes of the settings dialogs.
#pragma once

#include "dsp/transforms/CwtData00KnlCmpIO.h"

class CComboBox;

class CCwtData01CMorlet01Func : public CCwtData00KnlCmpIO {
 public:
  using MorletFn = double (CCwtData01CMorlet01Func::*)(double freq, double tap, double sigma, double sampleRate);

  // Sub-type 3, the standard Morlet, bound.
  CCwtData01CMorlet01Func();

  int m_morletSubType;
  MorletFn m_fnMorletReal;
  MorletFn m_fnMorletImag;

 protected:
  // Each takes the kernel frequency in Hz, the distance from the centre in samples, the width
  // factor sigma and the sampling rate in Hz.
  double _00fMorletReal(double freq, double tap, double sigma, double sampleRate);
  double _00fMorletImag(double freq, double tap, double sigma, double sampleRate);
  double _01fMorletReal(double freq, double tap, double sigma, double sampleRate);
  double _01fMorletImag(double freq, double tap, double sigma, double sampleRate);
  double _02fMorletReal(double freq, double tap, double sigma, double sampleRate);
  double _02fMorletImag(double freq, double tap, double sigma, double sampleRate);
  // The standard Morlet: a Gaussian of sigma / (2 pi freq) seconds times the complex
  // exponential of freq, scaled by 1 / (sqrt(pi) w).
  double _03fMorletReal(double freq, double tap, double sigma, double sampleRate);
  double _03fMorletImag(double freq, double tap, double sigma, double sampleRate);
  double _3P01fMorletReal(double freq, double tap, double sigma, double sampleRate);
  double _3P01MorletImag(double freq, double tap, double sigma, double sampleRate);
  double _3P02MorletReal(double freq, double tap, double sigma, double sampleRate);
  double _3P02MorletImag(double freq, double tap, double sigma, double sampleRate);
  double _3P03MorletReal(double freq, double tap, double sigma, double sampleRate);
  double _3P03MorletImag(double freq, double tap, double sigma, double sampleRate);

  // The Gaussian of the kernel that m_morletSubType computes.
  double kernelEnvelopeSd(double freq, double sigma) const override;
};

class CCwtData01CMorlet02CmpKernel : public CCwtData01CMorlet01Func {
 public:
  // Binds the functions of m_morletSubType and names the kernel after it. Sub-types 0, 1 and 6
  // compute the standard Morlet under their own names: their functions are no even real and odd
  // imaginary pair of one Gaussian width (0 takes sigma in seconds for every frequency, 1 uses
  // its real part for both, 6 has the sine in the real part). 0 for a code outside 0 .. 6.
  int _initKernel();
  // The kernels of every band from m_freqLow up, each its own length (bandTaps); with
  // m_knlShiftDcenter the zero-mean Morlet (its oscillation less exp(-2 (pi f sd)^2), as
  // mne.time_frequency.morlet's zero_mean), then normalised as asked; sets m_spctmFreqPts.
  int _computeKernel();
};

class CCwtData01CMorlet03Set : public CCwtData01CMorlet02CmpKernel {
 public:
  // Each returns 0 (the getters -1) when the box is null.
  int setType(CComboBox* box);
  int setSubType(int, CComboBox* box);
  // The selected index, -1 when nothing is selected.
  int getType(CComboBox* box);
  // The selected index, also stored as m_morletSubType (left alone when nothing is selected).
  int getSubType(CComboBox* box);
};
