// "CWT CxC Settings": the cross-channel twin of the wavelet settings dialog.
#include "analysis/time_frequency/DlgCWTsettings.h"

#include "afx/MessageBox.h"
#include "analysis/time_frequency/MEGTimFreqAnalyzCWT.h"
#include "analysis/time_frequency/TimFreqLinks.h"
#include "dataset/megdata/MEGDataqv.h"

#include <algorithm>

namespace {
using D = CDlgCwtCxcSettings;
// The most accumulated time bins the kernel check accepts (8192 would be refused before the run).
constexpr INT64 kMaxBins = 8191;
}  // namespace

IMPLEMENT_DYNAMIC(CDlgCwtCxcSettings, CDlgCWTsettings)

BEGIN_MESSAGE_MAP(CDlgCwtCxcSettings, CDlgCWTsettings)
  ON_BN_CLICKED(D::IDC_CXC_SETTINGS, &D::OnCxcSettings)
  ON_BN_CLICKED(D::IDC_SEQUENCE, &D::OnReadControlsOnly)
  ON_BN_CLICKED(D::IDC_CHECK, &D::OnCheckCxc)
  ON_EN_CHANGE(D::IDC_ACUM_COUNT, &D::OnReadControlsOnly)
END_MESSAGE_MAP()

CDlgCwtCxcSettings::CDlgCwtCxcSettings() : CDlgCWTsettings(IDD) {}

void CDlgCwtCxcSettings::DoDataExchange(CDataExchange* pDX) {
  CDlgCWTsettings::DoDataExchange(pDX);
  // The check box exists only in template 1129, so it is exchanged here and not in the base class.
  DDX_Check(pDX, IDC_COMPUTE_CXC, computeCxC);
}

// Unlike the base version this one also changes the band unless a check is in progress. At 1000 Hz
// a window of 2000 samples gives 0.5 to 480.769 Hz; an empty window gives 0 as the low end instead
// of a division by zero.
void CDlgCwtCxcSettings::updateStatusText() {
  // After a window change the frequency range follows the window; after a check only the text.
  const double low = activeSize > 0 ? sampleRate / static_cast<double>(activeSize) : 0, high = sampleRate / 2.08;
  if (!statusFromCheck) {
    freqLow = low;
    freqHigh = high;
  }
  statusText.Format("SR:%0.3f FR(%0.3f -> %.3f)", sampleRate, low, high);
}

void CDlgCwtCxcSettings::OnCheckCxc() {
  // The flag covers just this one call, so the check keeps the user's band and later window
  // changes move it again.
  statusFromCheck = true;
  OnCheckClicked();
  statusFromCheck = false;
}

// The flag is ignored, so a new time step updates all three counts here. Outside accumulate mode
// the bins equal the total and the count is 1; a total of 0 gives 1 bin and a count of 0.
void CDlgCwtCxcSettings::onCountsChanged(bool) {
  CCwtData01CMorletqv* w = analyser ? analyser->getUsedCwtData() : nullptr;
  if (!w) return;
  totalBins = w->getSpctmPts4TmdtszKnlszStep(activeSize, border, timeStep);
  if (mode != 1) acumBins = totalBins;
  if (acumBins < 1) acumBins = 1;
  acumCount = totalBins / acumBins;
}

void CDlgCwtCxcSettings::refreshSpectrumCounts() {
  CCwtData01CMorletqv* w = analyser ? analyser->getUsedCwtData() : nullptr;
  if (!w) return;
  controlsToKernel(w);
  totalBins = w->getSpctmPts4TmdtszKnlszStep(activeSize, border, timeStep);
  // The same rule as in onCountsChanged, applied before the kernel checks the bins.
  if (mode != 1) acumBins = totalBins;
  if (acumBins < 1) acumBins = 1;
  acumCount = totalBins / acumBins;
  w->checkDataSzAcmSpctm4Kernel(activeSize, acumBins, mode, false);
  kernelToControls(w);
  write();
}

void CDlgCwtCxcSettings::onCwtAccumulate() {
  if (!checkCurrentTrial()) return;
  // The whole trial is selected without asking, and the bins stay read-only whatever the mode.
  applyModeSizes(false);
  acumBinsEdit.SetReadOnly(TRUE);
  write();
}

int CDlgCwtCxcSettings::loadFromAnalyser() {
  if (!CDlgCWTsettings::loadFromAnalyser()) return 0;
  // The base has already written the dialog with the old check box state, hence the second write.
  computeCxC = analyser->cmpCCData;
  write();
  return 1;
}

int CDlgCwtCxcSettings::initFromSelection() {
  // Saved first because the base call sets the count to 4.
  const int chosenChannels = channelType;
  const INT64 count = acumCount;
  if (!CDlgCWTsettings::initFromSelection()) return 0;
  channelType = chosenChannels;
  // At least two accumulations are kept. A window of 20000 samples with a count of 1 becomes 8192
  // / 2 = 4096 bins.
  acumCount = std::max<INT64>(count, 2);
  INT64 n = std::min<INT64>(activeSize, 8192);
  acumBins = std::min(n / acumCount, kMaxBins);
  write();
  acumBinsEdit.SetReadOnly(!(mode == 1 || mode == 2));
  return 1;
}

// The settings and memory are checked here, before the worker starts: a worker would show the
// boxes off the user-interface thread.
int CDlgCwtCxcSettings::beginRun() {
  if (!analyser) return 0;
  // cmpCCData comes from the check box through applyControls, so clearing the box blocks the run
  // here.
  if (!analyser->ccdPrcs || !analyser->cmpCCData) {
    AfxMessageBox("The settings are not for cross-channel Spectral computing!?");
    return 0;
  }
  if (analyser->checkMemoryCwtCCD() < 3) {
    AfxMessageBox("Not enough memory for cross-channel spectral computing!");
    return 0;
  }
  return analyser->beginRun(true);
}

void CDlgCwtCxcSettings::OnCxcSettings() {
  if (!read()) return;
  if (analyser && analyser->ccdPrcs) analyser->ccdPrcs->showDlgCwtGbtCCDSet(datasetList);
}
