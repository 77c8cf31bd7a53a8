// The time-frequency facade.
#include "analysis/time_frequency/MEGTimeFreqAnalyzFace.h"

#include "afx/MessageBox.h"
#include "analysis/time_frequency/DlgCWTsettings.h"
#include "analysis/time_frequency/DlgFourierTransform.h"
#include "analysis/time_frequency/DlgGaborSettings.h"

#include <new>

namespace {

// The dialog of slot, made and created without a parent on first use: null silently when the
// object cannot be made, after `failure` when its window cannot be created.
template <class Dialog>
Dialog* dialogOf(Dialog*& slot, const char* failure) {
  if (slot) return slot;
  auto* d = new (std::nothrow) Dialog();
  if (!d) return nullptr;
  if (!d->Create(Dialog::IDD, nullptr)) {
    delete d;
    AfxMessageBox(failure);
    return nullptr;
  }
  slot = d;
  return d;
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

template <class Analyser>
void handContext(Analyser& a, CMEGDataqv* data, CArrayMEDataSetqv* list, CTimFreqTrialFilter* filter, CWnd* viewer,
                 CWnd* progress) {
  a.datasetList = list;
  a.dataset = data;
  a.filter = filter;
  a.viewerWnd = viewer;
  a.progressWnd = progress;
}

template <class Dialog>
void selectChannelType(Dialog* d, int type) {
  d->channelType = type;
  if (d->channelTypeCombo.GetSafeHwnd()) d->channelTypeCombo.SetCurSel(type);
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
  CDlgCWTsettings* d = dialogOf(dlgCwt, "Create time-frequency analysis window failed!");
  if (!d) return 0;
  if (frontIfRunning(d)) return 1;
  handContext(cwtAnalyz, data, list, filter, viewer, d);
  cwtAnalyz.ccdPrcs = ccd;
  d->datasetList = list;
  d->dataset = data;
  d->analyser = &cwtAnalyz;
  d->viewerWnd = viewer;
  d->filterOn = cwtAnalyz.filterOn;
  selectChannelType(d, 1);
  return show(d, firstShowCwt);
}

int CMEGTimeFreqAnalyzFace2MEG::gaborSettings(CMEGDataqv* data, CArrayMEDataSetqv* list, CTimFreqTrialFilter* filter,
                                              CTimFreqCrossChnl* ccd, CWnd* viewer) {
  CDlgGaborSettings* d = dialogOf(dlgGbt, "Creating dialog for time-window frequency analysis failed");
  if (!d) return 0;
  if (frontIfRunning(d)) return 1;
  handContext(gbtAnalyz, data, list, filter, viewer, d);
  gbtAnalyz.ccdPrcs = ccd;
  d->analyser = &gbtAnalyz;
  d->datasetList = list;
  d->dataset = data;
  d->callerWnd = viewer;
  selectChannelType(d, 1);
  return show(d, firstShowGbt);
}

int CMEGTimeFreqAnalyzFace2MEG::cwtSettings4CCD(CMEGDataqv* data, CArrayMEDataSetqv* list,
                                                CTimFreqTrialFilter* filter, CTimFreqCrossChnl* ccd, CWnd* viewer) {
  CDlgCwtCxcSettings* d = dialogOf(dlgCwtCCD, "Create CWT analysis window for CxC-Data failed!");
  if (!d) return 0;
  if (frontIfRunning(d)) return 1;
  handContext(cwtAnalyzCCD, data, list, filter, viewer, d);
  cwtAnalyzCCD.ccdPrcs = ccd;
  d->datasetList = list;
  d->dataset = data;
  d->analyser = &cwtAnalyzCCD;
  d->viewerWnd = viewer;
  d->filterOn = cwtAnalyzCCD.filterOn;
  d->discardWorkTrial = 0;
  cwtAnalyzCCD.discardWorkTrial = 0;
  d->discardButton.EnableWindow(FALSE);
  return show(d, firstShowCwtCCD);
}

int CMEGTimeFreqAnalyzFace2MEG::gaborSettings4CCD(CMEGDataqv* data, CArrayMEDataSetqv* list,
                                                  CTimFreqTrialFilter* filter, CTimFreqCrossChnl* ccd, CWnd* viewer) {
  CDlgGaborCxcSettings* d = dialogOf(dlgGbtCCD, "Creating dialog for time-frequency CxC analysis failed");
  if (!d) return 0;
  if (frontIfRunning(d)) return 1;
  handContext(gbtAnalyzCCD, data, list, filter, viewer, d);
  gbtAnalyzCCD.ccdPrcs = ccd;
  d->analyser = &gbtAnalyzCCD;
  d->datasetList = list;
  d->dataset = data;
  d->callerWnd = viewer;
  d->discardWorkTrial = 0;
  gbtAnalyzCCD.discardWorkTrial = 0;
  d->discardButton.EnableWindow(FALSE);
  return show(d, firstShowGbtCCD);
}

int CMEGTimeFreqAnalyzFace2MEG::ftSettings(CMEGDataqv* data, CArrayMEDataSetqv* list, CTimFreqTrialFilter* filter,
                                           CWnd* viewer) {
  CDlgFourierTransform* d = dialogOf(dlgFt, "Creating dialog for fourier transform failed");
  if (!d) return 0;
  if (frontIfRunning(d)) return 1;
  handContext(ftAnalyz, data, list, filter, viewer, d);
  d->datasetList = list;
  d->dataset = data;
  d->analyser = &ftAnalyz;
  d->viewerWnd = viewer;
  selectChannelType(d, 1);
  return show(d, firstShowFt);
}

int CMEGTimeFreqAnalyzFace2MEG::htSettings(CMEGDataqv* data, CArrayMEDataSetqv* list, CTimFreqTrialFilter* filter,
                                           CWnd* viewer) {
  CDlgHilbertTransform* d = dialogOf(dlgHt, "Creating dialog for Hilbert transform failed");
  if (!d) return 0;
  if (frontIfRunning(d)) return 1;
  handContext(htAnalyz, data, list, filter, viewer, d);
  d->datasetList = list;
  d->dataset = data;
  d->analyser = &htAnalyz;
  d->viewerWnd = viewer;
  selectChannelType(d, 1);
  return show(d, firstShowHt);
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
