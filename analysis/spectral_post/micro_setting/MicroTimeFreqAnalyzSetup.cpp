// The settings dialogs of the single-window analysers: made on the first setup, initialised for
// a new window, asked for the run check.
#include "analysis/spectral_post/micro_setting/MicroTimeFreqAnalyz.h"

#include "afx/MessageBox.h"
#include "ui/SettingsDialogParts.h"
#include "analysis/spectral_post/micro_setting/DlgMicroCwtSettings.h"
#include "analysis/spectral_post/micro_setting/DlgMicroGaborSettings.h"

#include <cmath>
#include <new>

namespace {

// The dialog of slot, made and created hidden without a parent on first use; null after `failure`.
template <class Dialog>
Dialog* dialogOf(Dialog*& slot, const char* failure) {
  return settingsparts::modelessDialog(slot, failure, true);
}

// The dialog takes the analyser and the window's rate and size, shown in front; true when the
// rate or the size changed.
template <class Dialog, class Analyser>
bool takeWindow(Dialog* d, Analyser* analyser, double rate, INT64 points) {
  d->analyser = analyser;
  const bool changed = std::abs(rate - d->sampleRate) > 0.0001 || points != d->dataPoints;
  d->sampleRate = rate;
  d->dataPoints = points;
  d->ShowWindow(SW_SHOWNORMAL);
  d->SetForegroundWindow();
  return changed;
}

// The dialog's run check for the analyser; 0 after `missing` without dialog, and with the dialog
// in front after its failed check.
template <class Dialog, class Analyser>
int checkForRun(Dialog* dialog, const Analyser* analyser, const char* missing) {
  if (!dialog) {
    AfxMessageBox(missing);
    return 0;
  }
  if (dialog->analyser != analyser) return 0;
  if (!dialog->checkRunSettings()) {
    AfxMessageBox("Errors in Settings for time-frequency transform!?");
    dialog->ShowWindow(SW_SHOWNORMAL);
    dialog->SetForegroundWindow();
    return 0;
  }
  return 1;
}

}  // namespace

CMicroTimeFreqAnalyzCwtqv::~CMicroTimeFreqAnalyzCwtqv() { delete dialog; }

CMicroTimeFreqAnalyzCwtqv::CMicroTimeFreqAnalyzCwtqv(const CMicroTimeFreqAnalyzCwtqv& other)
    : CMicroTimeFreqAnalyzCwt02Cmp(other), firstSetup(1) {}

CMicroTimeFreqAnalyzCwtqv& CMicroTimeFreqAnalyzCwtqv::operator=(const CMicroTimeFreqAnalyzCwtqv& other) {
  if (this != &other) CMicroTimeFreqAnalyzCwt02Cmp::operator=(other);
  return *this;
}

int CMicroTimeFreqAnalyzCwtqv::setupCWT(double rate, INT64 points) {
  CDlgMicroCwtSettings* d = dialogOf(dialog, "Create time-frequency analysis window failed!");
  if (!d) return 0;
  const bool changed = takeWindow(d, this, rate, points);
  if (firstSetup || changed) d->initForData();
  firstSetup = 0;
  return 1;
}

int CMicroTimeFreqAnalyzCwtqv::check4run(int) {
  return checkForRun(dialog, this, "CWT transformation has not been initialiazed!");
}

CMicroTimeFreqAnalyzGaborqv::~CMicroTimeFreqAnalyzGaborqv() { delete dialog; }

CMicroTimeFreqAnalyzGaborqv::CMicroTimeFreqAnalyzGaborqv(const CMicroTimeFreqAnalyzGaborqv& other)
    : CMicroTimeFreqAnalyzGabor02Cmp(other), firstSetup(0) {}

CMicroTimeFreqAnalyzGaborqv& CMicroTimeFreqAnalyzGaborqv::operator=(const CMicroTimeFreqAnalyzGaborqv& other) {
  if (this != &other) CMicroTimeFreqAnalyzGabor02Cmp::operator=(other);
  return *this;
}

int CMicroTimeFreqAnalyzGaborqv::setupGabor(double rate, INT64 points) {
  CDlgMicroGaborSettings* d = dialogOf(dialog, "Creating dialog for time-window frequency analysis failed");
  if (!d) return 0;
  const bool changed = takeWindow(d, this, rate, points);
  if (firstSetup || changed) d->initForData();
  if (!firstSetup) d->refreshFromAnalyser();
  firstSetup = 0;
  return 1;
}

int CMicroTimeFreqAnalyzGaborqv::check4run(int) {
  return checkForRun(dialog, this, "Gabor transformation has not been initialized!");
}
