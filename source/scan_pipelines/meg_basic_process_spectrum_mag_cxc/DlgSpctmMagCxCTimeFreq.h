// The settings window of the spectral-magnitude CxC pipeline's time-frequency transform: for
// the Morlet wavelets ("CWT Settings") the frequencies from low to high by a step and the
// number of cycles, for the Gabor transform ("Gabor Settings") the frequency edges, the number
// of bands and the border (half window, points). The sample rate and the number of data points
// are shown read-only. OK checks the fields and hands them to `apply`; the window stays open
// while either refuses. Cancel hands nothing over.
#pragma once

#include "afxui/Dialog.h"

#include <functional>
#include <vector>

class CDlgSpctmMagCxCTimeFreq : public CDialog {
 public:
  enum Kind { kCwt = 0, kGabor = 1 };
  enum {
    IDC_SAMPLE_RATE = 1001, IDC_DATA_POINTS = 1002, IDC_FREQ_LOW = 1003, IDC_FREQ_HIGH = 1004,
    IDC_FREQ_STEP = 1005, IDC_CYCLES = 1006, IDC_BANDS = 1007, IDC_BORDER = 1008,
  };
  // Kernel values the transform may hold (both parts of every wavelet tap, or Gabor bands x
  // border); beyond it the settings are refused before anything is allocated.
  static constexpr long long kMaxKernelValues = 1LL << 24;

  CDlgSpctmMagCxCTimeFreq(Kind kind, double sampleRate, long long dataPoints, CWnd* parent = nullptr);

  // The frequencies low, low + step, ... up to high (with a rounding allowance of 1e-9 steps).
  static std::vector<double> frequencyList(double low, double high, double step);
  // The half length (taps each side of the centre) of the Morlet wavelet of frequency f.
  static long long morletHalfTaps(double sampleRate, double f, double cycles);

  Kind kind;
  double sampleRate;
  long long dataPoints;
  double freqLow = 0, freqHigh = 0;
  double freqStep = 0, cycles = 0;  // CWT
  INT64 bands = 0, border = 0;      // Gabor
  // Called by OK with the checked fields; 0 keeps the window open (it has told why).
  std::function<int(const CDlgSpctmMagCxCTimeFreq&)> apply;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  // The fields fit the transform; else the message and 0.
  int checkFields();
};
