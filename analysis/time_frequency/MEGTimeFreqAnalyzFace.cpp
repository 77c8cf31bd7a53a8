// The time-frequency facade.
#include "analysis/time_frequency/MEGTimeFreqAnalyzFace.h"

#include "afx/MessageBox.h"
#include "ui/SettingsDialogParts.h"
#include "analysis/time_frequency/DlgCWTsettings.h"
#include "analysis/time_frequency/DlgFourierTransform.h"
#include "analysis/time_frequency/DlgGaborSettings.h"
#include "analysis/time_frequency/TimFreqCommon.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <new>

namespace {

// The dialog of slot, made and created without a parent on first use: null silently when the
// object cannot be made, after `failure` when its window cannot be created.
template <class Dialog>
Dialog* dialogOf(Dialog*& slot, const char* failure) {
  return settingsparts::modelessDialog(slot, failure, false);
}

// A running dialog is only brought to the front: its run's settings stay as they are.
bool frontIfRunning(CDlgTimFreqTimeData* d) {
  if (!d->isRunning()) return false;
  if (d->IsIconic()) d->ShowWindow(SW_RESTORE);
  d->SetForegroundWindow();
  return true;
}

// Shows the dialog: the first time initialised from the dataset's selection, later reloaded from
// its analyser.
int show(CDlgTimFreqTimeData* d, int& firstShow) {
  d->ShowWindow(SW_SHOW);
  if (firstShow) {
    d->initFromSelection();
    firstShow = 0;
  } else {
    d->ShowWindow(SW_SHOWNORMAL);
    d->SetForegroundWindow();
    d->loadFromAnalyser();
  }
  return 1;
}

// What a settings command hands on to the analyser and its dialog.
struct Context {
  CMEGDataqv* data;
  CArrayMEDataSetqv* list;
  CTimFreqTrialFilter* filter;
  CWnd* viewer;
};

// A settings command: the dialog of slot (made on first use; 0 when it cannot be), only brought to
// the front while it runs; otherwise the context handed to the analyser (the dialog shows its
// progress) and to the dialog, the dialog's own presets, and the dialog shown.
template <class Dialog, class Analyser, class Presets>
int openSettings(Dialog*& slot, const char* failure, int& firstShow, Analyser& a, const Context& c, Presets presets) {
  Dialog* d = dialogOf(slot, failure);
  if (!d) return 0;
  if (frontIfRunning(d)) return 1;
  a.datasetList = c.list;
  a.dataset = c.data;
  a.filter = c.filter;
  a.viewerWnd = c.viewer;
  a.progressWnd = d;
  d->datasetList = c.list;
  d->dataset = c.data;
  d->analyser = &a;
  presets(d);
  return show(d, firstShow);
}

template <class Dialog>
void selectChannelType(Dialog* d, int type) {
  d->channelType = type;
  if (d->channelTypeCombo.GetSafeHwnd()) d->channelTypeCombo.SetCurSel(type);
}

// A dialog shown on a channel type that takes no channel of the recording (an EEG recording on
// "MEG Sensor") starts on the recording's own: MEG sensors, else EEG sensors, else all.
void fitChannelType(CDlgTimFreqTimeData* d, CMEGDataqv* data) {
  CMDTrialqv* trial = data ? data->getTrialqv(-1) : nullptr;
  if (!trial || d->isRunning()) return;
  for (int i = 0; i < trial->getTotalChannel(); ++i)
    if (tfa::checkTimeFreqChnlType(d->channelType, trial->getChannel(i))) return;
  selectChannelType(d, tfa::defaultChannelType(trial));
}

// The settings dialogs that open on "MEG Sensor", fitted to the recording once shown.
template <class Dialog, class Analyser, class Presets>
int openOnChannelType(Dialog*& slot, const char* failure, int& firstShow, Analyser& a, const Context& c,
                      Presets presets) {
  const int shown = openSettings(slot, failure, firstShow, a, c, presets);
  if (shown && slot) fitChannelType(slot, c.data);
  return shown;
}

// A cross-channel run keeps the work trial: the choice is switched off in the dialog and the analyser.
template <class Dialog, class Analyser>
void keepWorkTrial(Dialog* d, Analyser& a) {
  d->discardWorkTrial = 0;
  a.discardWorkTrial = 0;
  d->discardButton.EnableWindow(FALSE);
}

}  // namespace

CMEGTimeFreqAnalyzFace::CMEGTimeFreqAnalyzFace() = default;

CMEGTimeFreqAnalyzFace::~CMEGTimeFreqAnalyzFace() {
  delete dlgGbt;
  delete dlgCwt;
  delete dlgCwtCCD;
  delete dlgGbtCCD;
  delete dlgFt;
  delete dlgHt;
}

CCwtData01CMorletqv* CMEGTimeFreqAnalyzFace::getCWTKernels(INT64& kernels, INT64& kernelLen, double**& re,
                                                           double**& im, INT64& border) {
  CCwtData01CMorletqv* w = cwtAnalyz.getUsedCwtData();
  if (!w || !w->getKernelData(kernels, kernelLen, re, im)) return nullptr;
  border = w->m_border;
  return w;
}

CGaborTransform* CMEGTimeFreqAnalyzFace::getGBTKernels(INT64& kernels, INT64& kernelLen, double**& re, double**& im,
                                                       INT64& border) {
  CGaborTransformqv* g = gbtAnalyz.gaborT;
  if (!g) return nullptr;
  kernels = g->m_knlBufRows;
  if (kernels < 1) return nullptr;
  kernelLen = g->m_knlBufCols;
  if (kernelLen < 1) return nullptr;
  re = g->m_knlReal;
  if (!re) return nullptr;
  im = g->m_knlImag;
  if (!im) return nullptr;
  border = g->m_border;
  if (border < 1) return nullptr;
  return g;
}

int CMEGTimeFreqAnalyzFace2MEG::cwtSettings(CMEGDataqv* data, CArrayMEDataSetqv* list, CTimFreqTrialFilter* filter,
                                            CTimFreqCrossChnl* ccd, CWnd* viewer) {
  const Context c{data, list, filter, viewer};
  return openOnChannelType(dlgCwt, "Create time-frequency analysis window failed!", firstShowCwt, cwtAnalyz, c,
                      [&](CDlgCWTsettings* d) {
                        cwtAnalyz.ccdPrcs = ccd;
                        d->viewerWnd = viewer;
                        d->filterOn = cwtAnalyz.filterOn;
                        selectChannelType(d, 1);
                      });
}

int CMEGTimeFreqAnalyzFace2MEG::gaborSettings(CMEGDataqv* data, CArrayMEDataSetqv* list, CTimFreqTrialFilter* filter,
                                              CTimFreqCrossChnl* ccd, CWnd* viewer) {
  const Context c{data, list, filter, viewer};
  return openOnChannelType(dlgGbt, "Creating dialog for time-window frequency analysis failed", firstShowGbt, gbtAnalyz, c,
                      [&](CDlgGaborSettings* d) {
                        gbtAnalyz.ccdPrcs = ccd;
                        d->callerWnd = viewer;
                        selectChannelType(d, 1);
                      });
}

int CMEGTimeFreqAnalyzFace2MEG::cwtSettings4CCD(CMEGDataqv* data, CArrayMEDataSetqv* list,
                                                CTimFreqTrialFilter* filter, CTimFreqCrossChnl* ccd, CWnd* viewer) {
  const Context c{data, list, filter, viewer};
  return openSettings(dlgCwtCCD, "Create CWT analysis window for CxC-Data failed!", firstShowCwtCCD, cwtAnalyzCCD, c,
                      [&](CDlgCwtCxcSettings* d) {
                        cwtAnalyzCCD.ccdPrcs = ccd;
                        d->viewerWnd = viewer;
                        d->filterOn = cwtAnalyzCCD.filterOn;
                        keepWorkTrial(d, cwtAnalyzCCD);
                      });
}

int CMEGTimeFreqAnalyzFace2MEG::gaborSettings4CCD(CMEGDataqv* data, CArrayMEDataSetqv* list,
                                                  CTimFreqTrialFilter* filter, CTimFreqCrossChnl* ccd, CWnd* viewer) {
  const Context c{data, list, filter, viewer};
  return openSettings(dlgGbtCCD, "Creating dialog for time-frequency CxC analysis failed", firstShowGbtCCD, gbtAnalyzCCD,
                      c, [&](CDlgGaborCxcSettings* d) {
                        gbtAnalyzCCD.ccdPrcs = ccd;
                        d->callerWnd = viewer;
                        keepWorkTrial(d, gbtAnalyzCCD);
                      });
}

int CMEGTimeFreqAnalyzFace2MEG::ftSettings(CMEGDataqv* data, CArrayMEDataSetqv* list, CTimFreqTrialFilter* filter,
                                           CWnd* viewer) {
  const Context c{data, list, filter, viewer};
  return openOnChannelType(dlgFt, "Creating dialog for fourier transform failed", firstShowFt, ftAnalyz, c,
                      [&](CDlgFourierTransform* d) {
                        d->viewerWnd = viewer;
                        selectChannelType(d, 1);
                      });
}

int CMEGTimeFreqAnalyzFace2MEG::htSettings(CMEGDataqv* data, CArrayMEDataSetqv* list, CTimFreqTrialFilter* filter,
                                           CWnd* viewer) {
  const Context c{data, list, filter, viewer};
  return openOnChannelType(dlgHt, "Creating dialog for Hilbert transform failed", firstShowHt, htAnalyz, c,
                      [&](CDlgHilbertTransform* d) {
                        d->viewerWnd = viewer;
                        selectChannelType(d, 1);
                      });
}

int CMEGTimeFreqAnalyzFace2MEG::setParam4SrcScn(int computeCxC, int channelType) {
  int changed = 0;
  auto preset = [&](CDlgTimFreqTimeData* d, int* cxc) {
    if (!d || d->isRunning()) return;
    d->channelType = channelType;
    if (cxc) *cxc = computeCxC;
    // The preset is shown first, so that reading the controls keeps it.
    d->UpdateData(FALSE);
    if (d->channelTypeCombo.GetSafeHwnd()) d->channelTypeCombo.SetCurSel(channelType);
    d->UpdateData(TRUE);
    ++changed;
  };
  preset(dlgGbt, nullptr);
  preset(dlgCwt, nullptr);
  preset(dlgGbtCCD, dlgGbtCCD ? &dlgGbtCCD->computeCxC : nullptr);
  preset(dlgCwtCCD, dlgCwtCCD ? &dlgCwtCCD->computeCxC : nullptr);
  return changed;
}

int CMEGTimeFreqAnalyzFace4EEG::setTimeFreqChnlType(int channelType) {
  if (static_cast<unsigned>(channelType) > 3u) {
    AfxMessageBox("Time-Frequency Channel Type wrong!?");
    return 0;
  }
  int changed = 0;
  for (CDlgTimFreqTimeData* d : {static_cast<CDlgTimFreqTimeData*>(dlgGbt), static_cast<CDlgTimFreqTimeData*>(dlgCwt),
                                 static_cast<CDlgTimFreqTimeData*>(dlgGbtCCD),
                                 static_cast<CDlgTimFreqTimeData*>(dlgCwtCCD)}) {
    if (!d || d->isRunning()) continue;
    d->channelType = channelType;
    d->channelTypeCombo.SetCurSel(channelType);
    d->UpdateData(TRUE);
    ++changed;
  }
  return changed;
}
