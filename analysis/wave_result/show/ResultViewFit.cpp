// The short scale numbers and the layout boxes of the result viewers.
#include "analysis/wave_result/show/ResultViewFit.h"

#include "dataset/megdata/MEGDataqv.h"

#include "afx/MessageBox.h"
#include "afxui/afxui.h"

namespace waveview {

namespace {

// v rounded to three significant digits, to the nearest or downwards.
double threeDigits(double v, bool down) {
  if (!std::isfinite(v) || v == 0.0) return v;
  const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 2);
  // A hair above the quotient, so that a number already of three digits stays as it is.
  const double q = v / unit;
  const double r = down ? std::floor(q * (1.0 + 1e-12)) : std::round(q);
  return r * unit;
}

}  // namespace

double shortValue(double v) { return threeDigits(v, false); }
double shortScale(double v) { return threeDigits(v, true); }

double scaleAcross(INT64 width, INT64 samples) {
  if (width <= 1 || samples <= 0) return 1.0;
  const double scale = static_cast<double>(width - 1) / static_cast<double>(std::max<INT64>(samples - 1, 1));
  return std::clamp(shortScale(scale), 1e-4, 1e3);
}

void fillModeCombo(CComboBox& modes, int mode) {
  modes.ResetContent();
  modes.AddString("Overlay");
  modes.AddString("Column");
  if (mode != 0 && mode != 1) AfxMessageBox("Set wrong display mode!");
  modes.SetCurSel(mode == 0 ? 0 : 1);
}

void fillColumnCombo(CComboBox& box, int mode, int columns) {
  box.ResetContent();
  if (mode == 0) {
    box.AddString("All");
    box.SetCurSel(0);
    return;
  }
  for (int i = 1; i <= 7; ++i) {
    CString item;
    item.Format(i == 1 ? "%d Column" : "%d Columns", i);
    box.AddString(item);
  }
  box.SetCurSel(std::clamp(columns, 1, 7) - 1);
}

void fillTrialCombo(CComboBox& trials, CMEGDataqv* data) {
  trials.ResetContent();
  if (!data) return;
  for (int i = 0; i < data->getTotalTrial(); ++i) trials.AddString(data->getTrialFileName(i));
  trials.SetCurSel(data->getCurrentTrialIndx());
}

}  // namespace waveview
