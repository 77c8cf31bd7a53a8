// The predefined EEG filter bank: stored fourth-order notch and band-pass filters for the common
// EEG sample rates, with a pass-through entry in each group.
#pragma once

#include "afx/String.h"

#include <vector>

// H(z) = (b0 + b1 z^-1 + ... + b4 z^-4) / (a0 + a1 z^-1 + ... + a4 z^-4), a0 = 1. Empty arrays
// until the bank is defined.
struct FltBankItem {
  std::vector<double> denominator;  // a0 ... a4
  std::vector<double> numerator;    // b0 ... b4
  CStringA longName;
  CStringA label;
};

class CFilterBankPredefine {
 public:
  static constexpr int kBandPassItems = 5;
  static constexpr int kNotchItems = 3;

  // The entries with empty texts and no coefficients.
  CFilterBankPredefine();
  // Copies the rate and the entries; each bank keeps its own copy.
  CFilterBankPredefine(const CFilterBankPredefine&) = default;
  CFilterBankPredefine& operator=(const CFilterBankPredefine&) = default;

  // Fills every entry for the sample rate, truncated to whole hertz: notch 0 "Notch 60Hz", 1
  // "Notch 50Hz", 2 "No Notch"; band pass 0 ... 3 "Bandpass 1-50Hz", "7-13Hz", "15-50Hz",
  // "5-50Hz", 4 "No BP Filter". At 125, 200, 250, 500, 1000 and 1600 Hz the notch and band-pass
  // entries hold butter(2) band stops and band passes; at any other rate, and for the two
  // pass-through entries, numerator and denominator are 1, 0, 0, 0, 0 (the identity, which may
  // also be run as a recursion). Returns 1.
  int defineFilter4Eeg();

  double bankSampleRate = 0;
  std::vector<FltBankItem> bandPassItems;
  std::vector<FltBankItem> notchItems;
};

class CFilterBankPredefineqv : public CFilterBankPredefine {};
