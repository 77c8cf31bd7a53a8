// The spectral-magnitude CxC pipeline's time-frequency analysers set up in their settings
// windows as a user does it: the analyser set up for the rate and the points of window 0 (which
// shows its "Micro CWT Settings" or "Micro Gabor Settings" window), the kernel typed in, Exit,
// then the analyser's run check.
#pragma once

#include "analysis/spectral_post/micro_setting/DlgMicroCwtSettings.h"
#include "analysis/spectral_post/micro_setting/DlgMicroGaborSettings.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"
#include "testsupport/TestSupport.h"

#include <cstdint>

namespace tfsetup {

// A wavelet kernel: Low, High, Bands (linear steps, or with powerSteps "Step Power" ones) and
// Sigma 1 (the cycles of the wavelets); with lowBorder ("Border for LF LS") the border holds the
// lowest band's whole kernel.
struct Morlet {
  double low = 0, high = 0;
  int64_t bands = 0;
  double sigma = 0;
  bool lowBorder = true;
  bool powerSteps = false;
};

// A Gabor kernel: Low, High, Bands, the window kind (index of the window list), Kernel Central,
// Kernel Normal and Knl/Border (the half window).
struct Gabor {
  double low = 0, high = 0;
  int64_t bands = 0;
  int64_t border = 0;
  int window = 0;
  int central = 0, normal = 1;
};

// Wavelets of a quarter and a third of the rate, 2 cycles, the border holding the lowest band's
// kernel (7 samples): short enough for a window of 20 points, which gives 8 rows.
inline Morlet shortWavelets(double rate) { return {rate / 4, rate / 3, 2, 2.0, true}; }

inline CString number(double v) {
  CString text;
  text.Format("%.15g", v);
  return text;
}

inline int64_t windowPoints(const CMEGSpctmMagCxCSrcPrcsqv& p) {
  return p.windows[0].end - p.windows[0].begin + 1;
}

// Time-frequency mode 0, the wavelet analyser set up for rate and window 0 and its window filled
// in; the run check's answer.
inline int setupMorlet(CMEGSpctmMagCxCSrcPrcsqv& p, double rate, const Morlet& m) {
  p.timeFreqMode = 0;
  if (!p.cwtAnalyser.setupCWT(rate, windowPoints(p)) || p.cwtAnalyser.dialog == nullptr) return 0;
  using D = CDlgMicroCwtSettings;
  D& d = *p.cwtAnalyser.dialog;
  testsupport::setChecked(d, D::IDC_STEP_POWER, m.powerSteps ? 1 : 0);
  testsupport::setChecked(d, D::IDC_BORDER_LF, m.lowBorder ? 1 : 0);
  testsupport::typeInto(d, D::IDC_LOW, number(m.low));
  testsupport::typeInto(d, D::IDC_HIGH, number(m.high));
  testsupport::typeInto(d, D::IDC_BANDS, number(static_cast<double>(m.bands)));
  testsupport::typeInto(d, D::IDC_SIGMA1, number(m.sigma));
  testsupport::clickButton(d, IDOK);
  return p.cwtAnalyser.check4run(1);
}

// Time-frequency mode 1, the Gabor analyser set up for rate and window 0 and its window filled
// in; the run check's answer.
inline int setupGabor(CMEGSpctmMagCxCSrcPrcsqv& p, double rate, const Gabor& g) {
  p.timeFreqMode = 1;
  if (!p.gaborAnalyser.setupGabor(rate, windowPoints(p)) || p.gaborAnalyser.dialog == nullptr) return 0;
  using D = CDlgMicroGaborSettings;
  D& d = *p.gaborAnalyser.dialog;
  testsupport::chooseItem(d, D::IDC_WINDOW, g.window);
  testsupport::setChecked(d, D::IDC_CENTRAL, g.central);
  testsupport::setChecked(d, D::IDC_NORMAL, g.normal);
  testsupport::typeInto(d, D::IDC_LOW, number(g.low));
  testsupport::typeInto(d, D::IDC_HIGH, number(g.high));
  testsupport::typeInto(d, D::IDC_BANDS, number(static_cast<double>(g.bands)));
  testsupport::typeInto(d, D::IDC_BORDER, number(static_cast<double>(g.border)));
  testsupport::clickButton(d, IDOK);
  return p.gaborAnalyser.check4run(1);
}

}  // namespace tfsetup
