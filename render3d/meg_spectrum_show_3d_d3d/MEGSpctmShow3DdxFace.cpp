// The facade of the spectrum 3D views: the shared renderer, the lazily made windows of the three
// time windows and the shared parameter dialog.
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctmShow3DdxFace.h"

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "render3d/meg_spectrum_show_3d_d3d/DlgContourMapSpctm3D.h"
#include "render3d/meg_spectrum_show_3d_d3d/DlgRnd3DSpctmOneChnl.h"
#include "render3d/meg_spectrum_show_3d_d3d/DlgSpctmRnd3DStdSet.h"
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctm3DRnd.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmDlgCombo.h"

#include <new>

namespace {

// Creates the renderer, the windows and the parameter dialog on demand, wires them to each other
// and keeps them for later calls. The show functions reduce to showOneChnl or showContourMap with
// a fixed window index; these fetch or create the window, make sure of the renderer, hand over
// list, callback and pointers, and only then show the window. The pointers are assigned again at
// each opening, because a window may have been created before the renderer or the parameter dialog
// existed. The pointer members of the facade are the shared state, and a failed creation leaves
// its slot null so that a later call can try again.
bool validWindow(int window) { return window >= 0 && window < CMEGSpctmShow3DdxFace::kTimeWindows; }

// Deletes an owned window and clears its pointer.
template <class Window>
void release(Window*& window) {
  delete window;
  window = nullptr;
}

}  // namespace

CMEGSpctmShow3DdxFace::~CMEGSpctmShow3DdxFace() {
  // The dialog and the windows point to the renderer and to each other: they go first.
  release(m_pDlgStdSet);
  release(m_pDlgFurther);
  for (CDlgContourMapSpctm3Dqv*& dlg : m_pDlgContourMap) release(dlg);
  for (CDlgRnd3DSpctmOneChnl*& dlg : m_pDlgOneChnl) release(dlg);
  release(m_pRnd);
}

CDlgContourMapSpctm3Dqv* CMEGSpctmShow3DdxFace::contourMapDialog(int window) const {
  return validWindow(window) ? m_pDlgContourMap[window] : nullptr;
}

CDlgRnd3DSpctmOneChnl* CMEGSpctmShow3DdxFace::oneChannelDialog(int window) const {
  return validWindow(window) ? m_pDlgOneChnl[window] : nullptr;
}

int CMEGSpctmShow3DdxFace::checkInitMEGSpctm3DRnd(CArrayMEDataSetqv* list) {
  if (!m_pRnd) m_pRnd = new (std::nothrow) CMEGSpctm3DRndqv;
  if (!m_pRnd) return 0;
  // A null list keeps the binding the renderer already has.
  if (list) m_pRnd->setDrawMEGData(list);
  return 1;
}

int CMEGSpctmShow3DdxFace::checkInitSpctmStdSetDlg(CWnd* view) {
  if (!m_pDlgStdSet) {
    m_pDlgStdSet = new (std::nothrow) CDlgSpctmRnd3DStdSet;
    if (!m_pDlgStdSet) return 0;
    // A dialog object without a window is of no use here, so it is deleted and the pointer
    // cleared; the next call starts afresh.
    if (!m_pDlgStdSet->Create(CDlgSpctmRnd3DStdSet::IDD, nullptr)) {
      release(m_pDlgStdSet);
      return 0;
    }
  }
  m_pDlgStdSet->m_pFacade = this;
  // The renderer may still be null at this point. The pointer is refreshed on each call, so a
  // dialog made early picks up the renderer later.
  m_pDlgStdSet->m_pRenderer = m_pRnd;
  m_pDlgStdSet->addControlledWindow(view);
  return 1;
}

CDialog* CMEGSpctmShow3DdxFace::showSpctmStdSetDlg(CArrayMEDataSetqv* list, CWnd* view) {
  // The view is passed as null here and registered further down, once list and renderer are in
  // place.
  if (!checkInitSpctmStdSetDlg(nullptr)) return nullptr;
  checkInitMEGSpctm3DRnd(list);
  CDlgSpctmRnd3DStdSet* dlg = m_pDlgStdSet;
  dlg->m_pFacade = this;
  dlg->m_pList = list;
  // This assignment is needed although the call above made the same one: the renderer may have
  // been created in between.
  dlg->m_pRenderer = m_pRnd;
  dlg->addControlledWindow(view);
  dlg->ShowWindow(SW_SHOW);
  // The settings are loaded last, after facade, list, renderer and view have been set for this
  // opening.
  dlg->loadSettings();
  dlg->SetForegroundWindow();
  return dlg;
}

CDlgRnd3DSpctmOneChnl* CMEGSpctmShow3DdxFace::checkInitOneChnl(int window) {
  // A reference to the array slot, so both the new pointer and the clearing by release land in the
  // member itself. The index is not checked here; callers must pass 0, 1 or 2.
  CDlgRnd3DSpctmOneChnl*& dlg = m_pDlgOneChnl[window];
  if (dlg) return dlg;
  dlg = new (std::nothrow) CDlgRnd3DSpctmOneChnl;
  if (dlg && !dlg->Create(CDlgRnd3DSpctmOneChnl::IDD, nullptr)) release(dlg);
  return dlg;
}

int CMEGSpctmShow3DdxFace::checkInitSpctmDlgSingleChnl(int window) {
  if (!validWindow(window)) return 0;
  CDlgRnd3DSpctmOneChnl* dlg = checkInitOneChnl(window);
  if (!dlg) return 0;
  // The window index is kept in the dialog and again in its view, and the two must be set
  // together.
  dlg->m_nTimeWindow = window;
  dlg->m_view.m_nTimeWindow = window;
  return 1;
}

int CMEGSpctmShow3DdxFace::sendMessageX(int, int) { return 0; }

int CMEGSpctmShow3DdxFace::openSettingsFor(CStatContourMapSpctm3Dqv* control, int window, int part) {
  // Creates the dialog before its members are written; showSpctmStdSetDlg then finds it present
  // and reuses it.
  if (!checkInitSpctmStdSetDlg(nullptr)) return 0;
  // The dialog measures the window and part of the control it was opened for.
  m_pDlgStdSet->m_nTimeWindow = window;
  m_pDlgStdSet->m_nDataPart = part;
  // A null control is accepted: the dialog then opens with a null list and no new view.
  return showSpctmStdSetDlg(control ? control->m_pArrayMEData : nullptr, control) ? 1 : 0;
}

// --- spectrogram windows ---

int CMEGSpctmShow3DdxFace04DlgOneChnl::showOneChnl(int window, CArrayMEDataSetqv* list, int (*callback)(int, int)) {
  CDlgRnd3DSpctmOneChnl* dlg = checkInitOneChnl(window);
  // Without the renderer the window would have nothing to build or draw with.
  if (!dlg || !checkInitMEGSpctm3DRnd(list)) return 0;
  CStatOneChnlSpctm3Dqv& view = dlg->m_view;
  view.setCbfGetMEGData(list);
  view.m_cbfNotify = callback;
  view.m_pWndOwner = dlg;
  // Centre and colour range are fitted here for windows 1 and 2 only; window 0 keeps the values it
  // has. The list is handed over first, since both calls are given the view's m_pMEGData.
  if (window != 0) {
    view.autofitSensorCenter(view.m_pMEGData);
    view.autofitColor2MeasureData(view.m_pMEGData);
  }
  view.m_pRenderer = m_pRnd;
  dlg->m_pRenderer = m_pRnd;
  dlg->m_nTimeWindow = window;
  view.m_nTimeWindow = window;
  checkInitSpctmStdSetDlg(&view);
  // The result of the creation above is not tested, so this pointer is null when the parameter
  // dialog could not be made; the spectrogram window still opens.
  dlg->m_pDlgSet = m_pDlgStdSet;
  // Every window's "setting" button opens the shared parameter dialog.
  dlg->m_pFacade = this;
  dlg->m_pList = list;
  // Runs after list, renderer and window index are set, so that the refresh works with the values
  // of this opening.
  dlg->refreshData();
  dlg->ShowWindow(SW_SHOW);
  dlg->initTimeWindow();
  dlg->SetForegroundWindow();
  return 1;
}

int CMEGSpctmShow3DdxFace04DlgOneChnl::show3DOneChnlSpctmAct(CArrayMEDataSetqv* list, int (*callback)(int, int),
                                                             CWnd*) {
  return showOneChnl(0, list, callback);
}
int CMEGSpctmShow3DdxFace04DlgOneChnl::show3DOneChnlSpctmCtl(CArrayMEDataSetqv* list, int (*callback)(int, int),
                                                             CWnd*) {
  return showOneChnl(1, list, callback);
}
int CMEGSpctmShow3DdxFace04DlgOneChnl::show3DOneChnlSpctmRst(CArrayMEDataSetqv* list, int (*callback)(int, int),
                                                             CWnd*) {
  return showOneChnl(2, list, callback);
}

// --- contour-map windows ---

int CMEGSpctmShow3DdxFace06DlgMeg::showContourMap(int window, int kind, CArrayMEDataSetqv* list,
                                                  int (*callback)(int, int)) {
  // MEG and EEG maps of one time window share this slot. Opening the EEG map while the MEG map is
  // shown therefore turns the same window over to kind 1, with the new list and callback.
  CDlgContourMapSpctm3Dqv*& dlg = m_pDlgContourMap[window];
  if (!dlg) {
    dlg = new (std::nothrow) CDlgContourMapSpctm3Dqv;
    if (dlg && !dlg->Create(IDD_DLG_CONTOURMAP_SPCTM3D, nullptr)) release(dlg);
    if (!dlg) return 0;
  }
  if (!checkInitMEGSpctm3DRnd(list)) return 0;
  CStatContourMapSpctm3Dqv& control = dlg->m_ctrl3D;
  dlg->m_iTimeWindow = window;
  control.m_iTimeWindow = window;
  control.m_iSnsType = kind;
  control.m_pRnd = m_pRnd;
  control.setCbfGetMEGData(list);
  control.m_cbfNotify = callback;
  control.m_pWndOwner = dlg;
  control.autofitSensorCenter(control.m_pMEGData);
  control.autofitColor2MeasureData(control.m_pMEGData);
  // The spectrogram window of the same time window exists beside the map, hidden until asked for.
  checkInitSpctmDlgSingleChnl(window);
  // Null when the spectrogram window could not be made; the map opens all the same.
  dlg->m_pDlgOneChnl = m_pDlgOneChnl[window];
  checkInitSpctmStdSetDlg(&control);
  // Every window's "Settings" button opens the shared parameter dialog.
  dlg->m_pFace = this;
  // The lambda holds a plain pointer to the facade. That holds good because the facade owns this
  // dialog and deletes it in its destructor.
  dlg->m_openParameterDialog = [this](CStatContourMapSpctm3Dqv* c, int w, int part) {
    return openSettingsFor(c, w, part);
  };
  dlg->ShowWindow(SW_SHOW);
  dlg->initTimeWindow();
  dlg->SetForegroundWindow();
  return 1;
}

int CMEGSpctmShow3DdxFace06DlgMeg::show3DContMapSpctmMegAct(CArrayMEDataSetqv* list, int (*callback)(int, int),
                                                            CWnd*) {
  return showContourMap(0, 0, list, callback);
}
int CMEGSpctmShow3DdxFace06DlgMeg::show3DContMapSpctmMegCtl(CArrayMEDataSetqv* list, int (*callback)(int, int),
                                                            CWnd*) {
  return showContourMap(1, 0, list, callback);
}
int CMEGSpctmShow3DdxFace06DlgMeg::show3DContMapSpctmMegRst(CArrayMEDataSetqv* list, int (*callback)(int, int),
                                                            CWnd*) {
  return showContourMap(2, 0, list, callback);
}

int CMEGSpctmShow3DdxFace07DlgEeg::show3DContMapSpctmEegAct(CArrayMEDataSetqv* list, int (*callback)(int, int),
                                                            CWnd*) {
  return showContourMap(0, 1, list, callback);
}
int CMEGSpctmShow3DdxFace07DlgEeg::show3DContMapSpctmEegCtl(CArrayMEDataSetqv* list, int (*callback)(int, int),
                                                            CWnd*) {
  return showContourMap(1, 1, list, callback);
}
int CMEGSpctmShow3DdxFace07DlgEeg::show3DContMapSpctmEegRst(CArrayMEDataSetqv* list, int (*callback)(int, int),
                                                            CWnd*) {
  return showContourMap(2, 1, list, callback);
}

// --- the complete facade ---

int CMEGSpctmShow3DdxFaceqv::setCbfGetMEGData(CArrayMEDataSetqv* list) {
  // Only the map of time window 0 is rebound, and it is not created for this.
  if (m_pDlgContourMap[0]) m_pDlgContourMap[0]->m_ctrl3D.setCbfGetMEGData(list);
  return 1;
}

int CMEGSpctmShow3DdxFaceqv::update3DCntmapWave(CMEGDataqv* dataset) {
  CDlgContourMapSpctm3Dqv* dlg = m_pDlgContourMap[0];
  if (!dlg || !dlg->GetSafeHwnd() || !dlg->IsWindowVisible()) return 0;
  CStatContourMapSpctm3Dqv& control = dlg->m_ctrl3D;
  // checkSns3DRnd1 comes last in the chain, so a hidden control never gets the dataset.
  if (!control.GetSafeHwnd() || !control.IsWindowVisible() || !control.checkSns3DRnd1(dataset)) return 0;
  // Invalidate only marks the area; the painting follows with the next paint message.
  control.Invalidate(TRUE);
  return 1;
}

int CMEGSpctmShow3DdxFaceqv::sendMessageX(int message, int value) {
  // Only the three data parts are taken: the windows index their planes with it.
  if (message != 4 || value < 0 || value > 2) return 1;
  for (CDlgContourMapSpctm3Dqv* dlg : m_pDlgContourMap) {
    if (!dlg) continue;
    dlg->m_iDataPart = value;
    dlg->m_ctrl3D.m_iDataPart = value;
    // SetCurSel sends no selection-change notification, so the handler of the box does not run.
    // The members above have to be set directly for that reason.
    if (dlg->GetSafeHwnd()) dlg->m_comboPart.SetCurSel(value);
  }
  for (CDlgRnd3DSpctmOneChnl* dlg : m_pDlgOneChnl) {
    if (!dlg) continue;
    dlg->m_nDataPart = value;
    dlg->m_view.m_nDataPart = value;
    // The box is looked up only when the dialog has a window handle, and a missing box is skipped.
    if (CComboBox* box = dlg->GetSafeHwnd() ? spctmdlg::comboOf(*dlg, CDlgRnd3DSpctmOneChnl::IDC_PART) : nullptr)
      box->SetCurSel(value);
  }
  return 1;
}
