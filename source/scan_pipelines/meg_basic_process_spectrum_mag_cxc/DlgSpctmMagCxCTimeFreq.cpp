// The time-frequency settings window of the spectral-magnitude CxC pipeline.
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/DlgSpctmMagCxCTimeFreq.h"

#include "afx/MessageBox.h"
#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"

#include <cmath>

namespace {

using C = CDlgSpctmMagCxCTimeFreq;
using afxui::Control;

afxui::DialogTemplate makeTemplate(C::Kind kind) {
  const bool cwt = kind == C::kCwt;
  afxui::DialogTemplate t;
  t.caption = cwt ? "CWT Settings" : "Gabor Settings";
  t.cx = 186;
  t.cy = 124;
  t.controls = {
      {IDC_STATIC, Control::Text, "Sample Rate (Hz)", 7, 9, 90, 8},
      {C::IDC_SAMPLE_RATE, Control::Edit, "", 100, 7, 78, 14, ES_AUTOHSCROLL | ES_READONLY},
      {IDC_STATIC, Control::Text, "Data Points", 7, 25, 90, 8},
      {C::IDC_DATA_POINTS, Control::Edit, "", 100, 23, 78, 14, ES_AUTOHSCROLL | ES_READONLY},
      {IDC_STATIC, Control::Text, "Low Frequency (Hz)", 7, 43, 90, 8},
      {C::IDC_FREQ_LOW, Control::Edit, "", 100, 41, 78, 14, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "High Frequency (Hz)", 7, 59, 90, 8},
      {C::IDC_FREQ_HIGH, Control::Edit, "", 100, 57, 78, 14, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, cwt ? "Frequency Step (Hz)" : "Frequency Bands", 7, 75, 90, 8},
      {cwt ? C::IDC_FREQ_STEP : C::IDC_BANDS, Control::Edit, "", 100, 73, 78, 14, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, cwt ? "Cycles" : "Border (points)", 7, 91, 90, 8},
      {cwt ? C::IDC_CYCLES : C::IDC_BORDER, Control::Edit, "", 100, 89, 78, 14, ES_AUTOHSCROLL},
      {IDOK, Control::DefPushButton, "OK", 40, 106, 50, 14},
      {IDCANCEL, Control::PushButton, "Cancel", 96, 106, 50, 14},
  };
  return t;
}

void refuse(const char* format, double a = 0, double b = 0) {
  CString text;
  text.Format(format, a, b);
  AfxMessageBox(text, MB_OK);
}

}  // namespace

CDlgSpctmMagCxCTimeFreq::CDlgSpctmMagCxCTimeFreq(Kind k, double rate, long long points, CWnd* parent)
    : CDialog(makeTemplate(k), parent), kind(k), sampleRate(rate), dataPoints(points) {}

std::vector<double> CDlgSpctmMagCxCTimeFreq::frequencyList(double low, double high, double step) {
  std::vector<double> freqs;
  if (!(step > 0) || !(high >= low)) return freqs;
  const double count = std::floor((high - low) / step + 1e-9) + 1;
  if (!(count <= static_cast<double>(kMaxKernelValues))) return freqs;
  for (long long i = 0; i < static_cast<long long>(count); ++i) freqs.push_back(low + static_cast<double>(i) * step);
  return freqs;
}

long long CDlgSpctmMagCxCTimeFreq::morletHalfTaps(double rate, double f, double n) {
  // As the wavelet is built: taps up to five standard deviations of its Gaussian on each side.
  const double taps = std::ceil(5.0 * n / (2.0 * M_PI * f) * rate);
  if (!(taps < static_cast<double>(kMaxKernelValues))) return kMaxKernelValues;
  return taps > 1 ? static_cast<long long>(taps) - 1 : 0;
}

void CDlgSpctmMagCxCTimeFreq::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  if (!pDX->m_bSaveAndValidate) {
    DDX_Text(pDX, IDC_SAMPLE_RATE, sampleRate);
    DDX_Text(pDX, IDC_DATA_POINTS, dataPoints);
  }
  DDX_Text(pDX, IDC_FREQ_LOW, freqLow);
  DDX_Text(pDX, IDC_FREQ_HIGH, freqHigh);
  if (kind == kCwt) {
    DDX_Text(pDX, IDC_FREQ_STEP, freqStep);
    DDX_Text(pDX, IDC_CYCLES, cycles);
  } else {
    DDX_Text(pDX, IDC_BANDS, bands);
    DDX_Text(pDX, IDC_BORDER, border);
  }
}

int CDlgSpctmMagCxCTimeFreq::checkFields() {
  if (!(freqLow > 0) || !(freqHigh >= freqLow) || !(freqHigh < sampleRate / 2)) {
    refuse("The frequencies must be larger than 0 and below half the sample rate (%g Hz), the high one not below the "
           "low one!",
           sampleRate / 2);
    return 0;
  }
  if (kind == kGabor) {
    if (bands < 1 || border < 2) {
      refuse("The number of bands must be at least 1 and the border at least 2 points!");
      return 0;
    }
    if (static_cast<double>(bands) * static_cast<double>(border) > static_cast<double>(kMaxKernelValues)) {
      refuse("The transform's kernels would need too many values (%.0f); use fewer bands or a smaller border!",
             static_cast<double>(bands) * static_cast<double>(border));
      return 0;
    }
    return 1;
  }
  if (freqHigh > freqLow && !(freqStep > 0)) {
    refuse("The frequency step must be larger than 0!");
    return 0;
  }
  if (!(cycles > 0)) {
    refuse("The number of cycles must be larger than 0!");
    return 0;
  }
  // The wavelets' taps are counted before any is made: a low frequency with many cycles at a
  // high sample rate must not allocate without bound.
  const double count = freqHigh > freqLow ? std::floor((freqHigh - freqLow) / freqStep + 1e-9) + 1 : 1;
  double values = 0;
  if (count <= static_cast<double>(kMaxKernelValues)) {
    for (double f : frequencyList(freqLow, freqHigh, freqHigh > freqLow ? freqStep : 1.0)) {
      values += 2.0 * static_cast<double>(2 * morletHalfTaps(sampleRate, f, cycles) + 1);
      if (values > static_cast<double>(kMaxKernelValues)) break;
    }
  } else {
    values = count;
  }
  if (values > static_cast<double>(kMaxKernelValues)) {
    refuse("The wavelets would need too many values (more than %.0f); raise the low frequency or the step, or use "
           "fewer cycles!",
           static_cast<double>(kMaxKernelValues));
    return 0;
  }
  return 1;
}

void CDlgSpctmMagCxCTimeFreq::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (!checkFields()) return;
  if (apply && !apply(*this)) return;
  EndDialog(IDOK);
}
