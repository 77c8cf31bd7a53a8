// CKaiserFilterqv, CKaiserFilterqvx: a linear-phase FIR low, band or high pass designed with the
// Kaiser window (order and beta estimated from attenuation and transition width) and its use
// on every channel of a sound. The output is aligned with the input (the delay of half the
// order is taken out).
#pragma once

#include "stimulus/sound/SoundBank/SoundBank.h"

class CKaiserFilterqv {
 public:
  CKaiserFilterqv() = default;
  CKaiserFilterqv(const CKaiserFilterqv&) = delete;
  CKaiserFilterqv& operator=(const CKaiserFilterqv&) = delete;
  virtual ~CKaiserFilterqv();

  int setRate(float samplesPerSecond) {
    nyquist = samplesPerSecond / 2;
    return 1;
  }
  int setPassLow(float hz) {
    passLow = hz;
    return 1;
  }
  int setPassHigh(float hz) {
    passHigh = hz;
    return 1;
  }
  // Stop-band attenuation in dB, held to 21..120 (below 21 dB the window is rectangular and
  // the order estimate breaks down; above 120 dB float samples cannot show it).
  int setAttenuation(float db);
  int setTransition(float hz) {
    transition = hz;
    return 1;
  }
  int setFilterType(int type) {
    filterType = type;
    return 1;
  }
  // Sets beta from the attenuation and the order (even) from attenuation, transition and
  // nyquist by Kaiser's estimate, raised (up to order 2048) where the design of the current
  // type and band would not reach attenuation - 1 dB in its stop band; gives the order.
  int estimateOrder();
  // The smallest attenuation in dB over the stop band of the current coefficients.
  double stopBandAttenuation() const;
  // Builds the order + 1 coefficients; the pass band has unit gain for every type.
  int design();
  // The modified Bessel function I0, summed in double until the terms no longer count.
  static float besselI0(float x);
  static double besselI0d(double x);
  static float square(float x) { return x * x; }

  int getOrder() const { return order; }
  float getBeta() const { return beta; }
  int getFilterType() const { return filterType; }
  float getNyquist() const { return nyquist; }
  float getPassLow() const { return passLow; }
  float getPassHigh() const { return passHigh; }
  float getAttenuation() const { return attenuation; }
  float getTransition() const { return transition; }
  const float* getCoefficients() const { return coefficients; }

 protected:
  int order = 0;
  int filterType = 1;  // 1 low pass, 2 band pass, 3 high pass
  int responsePoints = 0;
  float beta = 0;
  float passLow = 0;
  float passHigh = 1000;
  float nyquist = 4000;
  float attenuation = 60;
  float transition = 500;
  float* coefficients = nullptr;  // order + 1 entries (C heap)
};

class CKaiserFilterqvx : public CKaiserFilterqv {
 public:
  ~CKaiserFilterqvx() override = default;

  // count outputs, y[n] = sum c[j] x[n + order/2 - j] (zero outside the input); a new C-heap
  // array the caller frees with free(). Null without coefficients or for count < 1.
  float* filterFloat(const float* in, int count) const;
  // Filters every channel of the sound and replaces its samples; 0 with "No data for filtering"
  // when it has none. Formats other than 8 or 16 bits, 1 or 2 channels are left as they are.
  int filterSound(CSoundBankx* sound);
};
