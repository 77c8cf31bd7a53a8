// The frequency-band selector.
#include "analysis/pattern_detect/MultiFreqBand.h"

namespace {

// A row of the band table. The text is both what the combo box shows and the key that turns a
// selection back into a row, so each row needs its own text. A bound of -1.0 marks an open side.
struct Band {
  const char* text;
  double low, high;
};

// Row order matters beyond display: setFrqBand4Filter names bands by row number, so moving a row
// means changing its numbers too.
constexpr Band kBands[13] = {
    {"Infra-Slow(0-0.05 Hz", -1.0, 0.05}, {"Slow(0.05-1.0 Hz", 0.05, 1.0},   {"Delta(1-4 Hz", 1, 4},
    {"Theta(4-8 Hz", 4, 8},               {"Alpha(8-12 Hz", 8, 12},          {"Beta(12-30 Hz", 12, 30},
    {"Low-Gamma(30-70 Hz", 30, 70},       {"High-Gamma(70-150 Hz", 70, 150}, {"Spike(14-72 Hz", 14, 72},
    {"HFO(80-600 Hz", 80, 600},           {"Ripple(80-250 Hz", 80, 250},     {"Fast Ripple(250-600 Hz", 250, 600},
    {"VHFO(>600 Hz", 600, -1.0},
};

// Finds the row by its text and passes a negative search result on, as when the box has not been
// filled.
int select(CComboBox& box, int band) {
  const int at = box.FindStringExact(-1, CString(kBands[band].text));
  if (at < 0) return at;
  return box.SetCurSel(at);
}

}  // namespace

int CMultiFreqBandqv::setMultiFreqCmb(CComboBox& box) {
  box.ResetContent();
  for (const Band& b : kBands) box.AddString(CString(b.text));
  return 1;
}

int CMultiFreqBandqv::getCmbFrq(CComboBox& box, double& lowHz, double& highHz) {
  const int sel = box.GetCurSel();
  if (sel < 0) return -1;
  CString text;
  box.GetLBText(sel, text);
  // The text is compared, not the list position, so the result is a table row even if the box
  // orders its entries differently.
  for (int i = 0; i < 13; ++i)
    if (text == CString(kBands[i].text)) {
      lowHz = kBands[i].low;
      highHz = kBands[i].high;
      return i;
    }
  return -1;
}

int CMultiFreqBandqv::setFrqBand4Filter(CComboBox& box, int firstSwitch, int secondSwitch, double lowHz,
                                        double highHz) {
  if (secondSwitch && lowHz < 0.05) return select(box, 0);
  if (!firstSwitch) return 1;
  if (highHz > 600) return select(box, 12);
  if (highHz <= lowHz) return 1;
  // The midpoint decides: 1-70 Hz gives 35.5, Low-Gamma. Shared edges lie in neither neighbour, so
  // 30 falls through to Spike, 250 to HFO, and 12 changes nothing.
  const double c = (lowHz + highHz) * 0.5;
  // Open intervals, tested in this order (Spike up to 70 here, not 72).
  struct Range {
    int band;
    double low, high;
  };
  constexpr Range kOrder[] = {{1, 0.05, 1}, {2, 1, 4},     {3, 4, 8},     {4, 8, 12},
                              {5, 12, 30},  {6, 30, 70},   {7, 70, 150},  {8, 14, 70},
                              {10, 80, 250}, {11, 250, 600}, {9, 80, 600}};
  for (const Range& r : kOrder)
    if (c > r.low && c < r.high) return select(box, r.band);
  return 1;
}
