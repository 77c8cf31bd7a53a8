// The facade of the 3D cross-channel spectrum views: the shared renderer, the lazily made windows
// of the three time windows and the shared parameter dialog.
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmShow3DcxcFace.h"

#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgRnd3DSpctmCxCOneChnl.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgRnd3DSpctmCxcTopoLink.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgRnd3DSpctmCxcTopoPatch.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgSpctmCxCRnd3DStdSet.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"

#include <new>

namespace {

// Guards the slot arrays, which all have kTimeWindows entries: 0, 1 and 2 pass, -1 and 3 do not.
bool validWindow(int window) { return window >= 0 && window < CMEGSpctmShow3DcxcFace::kTimeWindows; }

// Takes the pointer by reference so that the slot itself becomes null and the window can be made
// again later. An empty slot is fine, since deleting null does nothing. Window must be a complete
// type here, otherwise its destructor would not run properly; the dialog headers above provide
// that.
template <class Window>
void release(Window*& window) {
  delete window;
  window = nullptr;
}

// The window of a slot, made (modeless, without parent) when missing; null when that fails.
template <class Window>
Window* checkInitWindow(Window*& window, UINT resource) {
  // A window that exists is returned as it is, hidden or not; Create runs once per object.
  if (window) return window;
  window = new (std::nothrow) Window;
  // An object whose Create failed is deleted and its slot cleared, so the next call tries again
  // instead of returning a dialog without a window.
  if (window && !window->Create(resource, nullptr)) release(window);
  return window;
}

// A window brought up: shown, refreshed by `refresh`, put in front.
template <class Window, class Refresh>
void bringUp(Window& window, Refresh refresh) {
  window.ShowWindow(SW_SHOW);
  refresh();
  window.SetForegroundWindow();
}

// A topography control bound for a time window: the shared renderer, the list, the callback and
// its window as owner, the sensors centred.
void bindTopoControl(CStatTopoMapSpctmCxC3Dqv& control, CMEGSpctmCxC3DRndqv* renderer, CArrayMEDataSetqv* list,
                     int (*callback)(int, int), CWnd* owner, int window) {
  // Repeated at each opening, so a kept window takes over the new list and callback. The control
  // only borrows the renderer, which the facade deletes after the windows.
  control.renderer = renderer;
  control.setCbfGetMEGData(list);
  control.m_cbfNotify = callback;
  control.m_pWndOwner = owner;
  control.autofitSensorCenter(nullptr);
  control.timeWindow = window;
}

}  // namespace

CMEGSpctmShow3DcxcFace::~CMEGSpctmShow3DcxcFace() {
  // The dialog and the windows point to the renderer: they go first.
  release(stdSetDlg);
  for (CDlgRnd3DSpctmCxcTopoPatch*& w : topoPatchWnd) release(w);
  for (CDlgRnd3DSpctmCxCOneChnl*& w : oneChnlWnd) release(w);
  for (CDlgRnd3DSpctmCxcTopoLink*& w : topoLinkWnd) release(w);
  release(renderer);
}

// Null means either an index outside 0 to 2 or a window not made yet; these getters do not create
// anything.
CDlgRnd3DSpctmCxcTopoPatch* CMEGSpctmShow3DcxcFace::getTopoPatchWnd(int window) const {
  return validWindow(window) ? topoPatchWnd[window] : nullptr;
}
CDlgRnd3DSpctmCxCOneChnl* CMEGSpctmShow3DcxcFace::getOneChnlWnd(int window) const {
  return validWindow(window) ? oneChnlWnd[window] : nullptr;
}
CDlgRnd3DSpctmCxcTopoLink* CMEGSpctmShow3DcxcFace::getTopoLinkWnd(int window) const {
  return validWindow(window) ? topoLinkWnd[window] : nullptr;
}

int CMEGSpctmShow3DcxcFace::checkInitMEGSpctm3DRnd(CArrayMEDataSetqv* list) {
  if (!renderer) {
    renderer = new (std::nothrow) CMEGSpctmCxC3DRndqv;
    if (!renderer) return 0;
    // Set only at creation, so a scale size chosen later survives further openings.
    renderer->m_nScaleSize = kColourSteps;
  }
  // A null list leaves the renderer's present binding in place, so callers without a list may
  // still ask for the renderer.
  if (list) renderer->setDrawMEGData(list);
  return 1;
}

int CMEGSpctmShow3DcxcFace::checkInitSpctmStdSetDlg(CWnd* wnd) {
  if (!checkInitWindow(stdSetDlg, CDlgSpctmCxCRnd3DStdSet::IDD)) return 0;
  stdSetDlg->setFacade(this);
  // Passes the renderer as it stands and does not make one. The show methods therefore call
  // checkInitMEGSpctm3DRnd before they come here.
  stdSetDlg->setRenderer(renderer);
  stdSetDlg->addControlledWindow(wnd);
  return 1;
}

CDialog* CMEGSpctmShow3DcxcFace::showSpctmStdSetDlg(CArrayMEDataSetqv* list, CWnd* wnd) {
  if (!checkInitWindow(stdSetDlg, CDlgSpctmCxCRnd3DStdSet::IDD)) return nullptr;
  // The dialog can be opened before any view exists, so the renderer has to be made before it is
  // handed over below.
  checkInitMEGSpctm3DRnd(list);
  stdSetDlg->setFacade(this);
  stdSetDlg->setDataList(list);
  stdSetDlg->setRenderer(renderer);
  stdSetDlg->addControlledWindow(wnd);
  stdSetDlg->ShowWindow(SW_SHOWNORMAL);
  // Loaded after the facade, list and renderer are set, and again at each opening, so a kept
  // dialog is refreshed too.
  stdSetDlg->loadSettings();
  stdSetDlg->SetForegroundWindow();
  return stdSetDlg;
}

// Indexes the slot without a test: the caller must pass 0, 1 or 2. checkInitSpctmDlgSingleChnl
// checks first, and the show methods pass constants.
CDlgRnd3DSpctmCxCOneChnl* CMEGSpctmShow3DcxcFace::checkInitOneChnl(int window) {
  return checkInitWindow(oneChnlWnd[window], CDlgRnd3DSpctmCxCOneChnl::IDD);
}

// Prepares the window without showing it or giving it a renderer or list; showOneChnl does that.
int CMEGSpctmShow3DcxcFace::checkInitSpctmDlgSingleChnl(int window) {
  if (!validWindow(window)) return 0;
  CDlgRnd3DSpctmCxCOneChnl* dlg = checkInitOneChnl(window);
  if (!dlg) return 0;
  dlg->setTimeWindow(window);
  return 1;
}

int CMEGSpctmShow3DcxcFace::sendMessageX(int what, int value) {
  // The answer tells whether the message is known, not whether it changed something: (4, 3)
  // returns 1 with no window touched, (5, 0) returns 0.
  if (what != 4) return 0;
  // Only the three data parts are taken: the windows index the pair data with it.
  if (value < 0 || value > 2) return 1;
  // Slots are null until a window is first opened, so each one is tested. The TopoLink windows are
  // not part of this message.
  for (CDlgRnd3DSpctmCxcTopoPatch* w : topoPatchWnd)
    if (w) w->setDataPart(value);
  for (CDlgRnd3DSpctmCxCOneChnl* w : oneChnlWnd)
    if (w) w->setDataPart(value);
  return 1;
}

// --- TopoPatch and one-channel windows ---

int CMEGSpctmShow3DcxcFace06Dlg::showTopoPatch(int window, CArrayMEDataSetqv* list, int (*callback)(int, int)) {
  // The index is not checked here; the three public methods pass 0, 1 and 2. The window is made
  // before the renderer and stays in its slot if the renderer fails, ready for the next attempt.
  CDlgRnd3DSpctmCxcTopoPatch* dlg = checkInitWindow(topoPatchWnd[window], IDD_DLG_RND3D_SPCTM_CXC_TOPOPATCH);
  // Without the renderer the window would have nothing to build or draw with.
  if (!dlg || !checkInitMEGSpctm3DRnd(list)) return 0;
  CStatTopoMapSpctmCxC3Dqv& control = dlg->m_ctrl3D;
  bindTopoControl(control, renderer, list, callback, dlg, window);
  control.showLinks = 0;  // the window draws patches
  // Binding comes first so that initTimeWindow finds the control with its renderer, list and time
  // window already set.
  bringUp(*dlg, [dlg] { dlg->initTimeWindow(); });
  // The parameter dialog is an extra: if it cannot be made, the view stays open and the method
  // still returns 1.
  if (checkInitSpctmStdSetDlg(&control)) dlg->stdSetDlg = stdSetDlg;
  return 1;
}

// Follows showTopoPatch, but hands the list and the time window to the dialog as well as binding
// the control, because the dialog refreshes its own data too.
int CMEGSpctmShow3DcxcFace06Dlg::showOneChnl(int window, CArrayMEDataSetqv* list, int (*callback)(int, int)) {
  CDlgRnd3DSpctmCxCOneChnl* dlg = checkInitOneChnl(window);
  if (!dlg || !checkInitMEGSpctm3DRnd(list)) return 0;
  CStatOneChnlSpctmCxC3Dqv& control = dlg->control();
  control.setCbfGetMEGData(list);
  control.renderer = renderer;
  control.m_cbfNotify = callback;
  control.m_pWndOwner = dlg;
  dlg->setTimeWindow(window);
  dlg->setFacade(this);
  dlg->setDataList(list);
  // Runs after the time window, facade and list are set and before the window is shown;
  // refreshFromControl follows once it is visible.
  dlg->refreshData();
  bringUp(*dlg, [dlg] { dlg->refreshFromControl(); });
  if (checkInitSpctmStdSetDlg(&control)) dlg->setDlgSet(stdSetDlg);
  return 1;
}

// These entry points differ only in the fixed time window index, which is what keeps the unchecked
// slot access in range.
int CMEGSpctmShow3DcxcFace06Dlg::show3DSpctmCxcTopoPatchAct(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd*) {
  return showTopoPatch(0, list, callback);
}
int CMEGSpctmShow3DcxcFace06Dlg::show3DSpctmCxcTopoPatchCtl(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd*) {
  return showTopoPatch(1, list, callback);
}
int CMEGSpctmShow3DcxcFace06Dlg::show3DSpctmCxcTopoPatchRst(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd*) {
  return showTopoPatch(2, list, callback);
}
int CMEGSpctmShow3DcxcFace06Dlg::show3DOneChnlSpctmAct(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd*) {
  return showOneChnl(0, list, callback);
}
int CMEGSpctmShow3DcxcFace06Dlg::show3DOneChnlSpctmCtl(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd*) {
  return showOneChnl(1, list, callback);
}
int CMEGSpctmShow3DcxcFace06Dlg::show3DOneChnlSpctmRst(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd*) {
  return showOneChnl(2, list, callback);
}

// --- TopoLink windows ---

int CMEGSpctmShow3DcxcFaceqv::showTopoLink(int window, CArrayMEDataSetqv* list, int (*callback)(int, int)) {
  // Same sequence as showTopoPatch, without the last step: the control is not registered with the
  // parameter dialog.
  CDlgRnd3DSpctmCxcTopoLink* dlg = checkInitWindow(topoLinkWnd[window], IDD_DLG_RND3D_SPCTM_CXC_TOPOLINK);
  if (!dlg || !checkInitMEGSpctm3DRnd(list)) return 0;
  bindTopoControl(dlg->m_ctrl3D, renderer, list, callback, dlg, window);
  dlg->m_ctrl3D.m_iShowSurface = 0;  // links only: no sensor surface
  bringUp(*dlg, [dlg] { dlg->initTimeWindow(); });
  return 1;
}

int CMEGSpctmShow3DcxcFaceqv::show3DSpctmCxcTopolinkAct(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd*) {
  return showTopoLink(0, list, callback);
}
int CMEGSpctmShow3DcxcFaceqv::show3DSpctmCxcTopolinkCtl(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd*) {
  return showTopoLink(1, list, callback);
}
int CMEGSpctmShow3DcxcFaceqv::show3DSpctmCxcTopolinkRst(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd*) {
  return showTopoLink(2, list, callback);
}
