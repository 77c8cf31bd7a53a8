/*
 * Fills the notch and band-pass lists with five-coefficient filters for one sampling rate, taken
 * from a table compiled in through the .inc file. defineFilter4Eeg looks up bankSampleRate, then
 * writes every item through setItem, so it has to run again after the rate changes. A rate missing
 * from the table still yields complete, labelled lists, but their items pass the signal unchanged.
 */
#include "acquisition/me_acquisition_data_process/FilterBankPredefine.h"

#include <cmath>

namespace {

struct BankEntry {
  double numerator[5];
  double denominator[5];
};

struct BankRate {
  int rate;
  BankEntry notches[2];
  BankEntry bands[4];
};

#include "acquisition/me_acquisition_data_process/FilterBankTable.inc"

// Pass-through as 1, 0, 0, 0, 0: the denominator 1, 1, 1, 0, 1 has poles outside |z| = 1 and diverges when run.
const double kIdentity[5] = {1, 0, 0, 0, 0};

// Copies the five coefficients of each array, so the item does not depend on the table afterwards.
void setItem(FltBankItem& item, const double* numerator, const double* denominator, const char* longName,
             const char* label) {
  item.numerator.assign(numerator, numerator + 5);
  item.denominator.assign(denominator, denominator + 5);
  item.longName = longName;
  item.label = label;
}

}  // namespace

CFilterBankPredefine::CFilterBankPredefine() : bandPassItems(kBandPassItems), notchItems(kNotchItems) {}

int CFilterBankPredefine::defineFilter4Eeg() {
  const BankRate* found = nullptr;
  // NaN or infinity skips the search and leaves found null, which selects pass-through below.
  if (std::isfinite(bankSampleRate)) {
    const double whole = std::trunc(bankSampleRate);
    // The fraction is dropped before the exact comparison: 500.9 is looked up as 500, while 499.9
    // becomes 499.
    for (const BankRate& r : kBankRates)
      if (whole == r.rate) found = &r;
  }
  static const char* const kNotchNames[2][2] = {{"Notch 60Hz", "60Hz"}, {"Notch 50Hz", "50Hz"}};
  static const char* const kBandNames[4][2] = {{"Bandpass 1-50Hz", "1-50 Hz"},
                                               {"Bandpass 7-13Hz", "7-13 Hz"},
                                               {"Bandpass 15-50Hz", "15-50 Hz"},
                                               {"Bandpass 5-50Hz", "5-50 Hz"}};
  // Restores the full sizes before the fixed indexes below are written, even if a caller changed
  // the lists.
  notchItems.resize(kNotchItems);
  bandPassItems.resize(kBandPassItems);
  for (int k = 0; k < 2; ++k) {
    const BankEntry* e = found ? &found->notches[k] : nullptr;
    setItem(notchItems[k], e ? e->numerator : kIdentity, e ? e->denominator : kIdentity, kNotchNames[k][0],
            kNotchNames[k][1]);
  }
  // The last entry of each list is the "none" choice, independent of the rate.
  setItem(notchItems[2], kIdentity, kIdentity, "No Notch", "None");
  for (int k = 0; k < 4; ++k) {
    const BankEntry* e = found ? &found->bands[k] : nullptr;
    setItem(bandPassItems[k], e ? e->numerator : kIdentity, e ? e->denominator : kIdentity, kBandNames[k][0],
            kBandNames[k][1]);
  }
  setItem(bandPassItems[4], kIdentity, kIdentity, "No BP Filter", "No Filter");
  return 1;
}
