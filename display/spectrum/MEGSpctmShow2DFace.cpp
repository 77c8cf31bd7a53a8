// The spectrum display facade: the drawer's range, the windows made on first use and linked,
// and the relay of the windows' messages.
#include "display/spectrum/MEGSpctmShow2DFace.h"

#include "afx/MessageBox.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/spectrum/DlgSpctm1C.h"
#include "display/spectrum/DlgSpctmMap.h"
#include "display/spectrum/DlgSpctmShowStdSet.h"

#include <cmath>

// Opens the spectrum windows on demand, keeps them in member slots and lets them all draw through
// the one m_drawer. The show entries pass a slot and a spectral class to showOneChannel or
// showMap, which fill in data, drawer, parent and callback before showing the window and then
// register its control with the settings windows. Later changes travel through sendMessageX, which
// updates those windows that already exist. The destructor deletes the windows while the drawer
// they point to is still alive, because members are destroyed after its body.
CMEGSpctmShow2DFace::~CMEGSpctmShow2DFace() {
  // Deleting null does nothing, so slots that were never used need no test. The class header only
  // forward-declares the dialogs; the includes above supply the complete types that delete needs.
  auto drop = [](auto*& dialog) {
    delete dialog;
    dialog = nullptr;
  };
  drop(m_dlgMegStdSet);
  drop(m_dlgMegCntMapAct);
  drop(m_dlgMegFieldLineAct);
  drop(m_dlgMegCntMapCtl);
  drop(m_dlgMegFieldLineCtl);
  drop(m_dlgMegCntMapRst);
  drop(m_dlgMegFieldLineRst);
  drop(m_dlgEegStdSet);
  drop(m_dlgEegCntMapAct);
  drop(m_dlgEegFieldLineAct);
  drop(m_dlgEegCntMapCtl);
  drop(m_dlgEegFieldLineCtl);
  drop(m_dlgEegCntMapRst);
  drop(m_dlgEegFieldLineRst);
  drop(m_dlgOneChnlAct);
  drop(m_dlgOneChnlCtl);
  drop(m_dlgOneChnlRst);
}

// The one-channel and map windows get their own copy each time they are opened through this
// facade, so a new callback reaches such a window at its next opening.
int CMEGSpctmShow2DFace::setSpctmCallbackFunction(Callback callback) {
  m_spctmCallback = callback;
  return 1;
}

int CMEGSpctmShow2DFace::setSpctmRange(double low, double high) {
  m_drawer.m_windowMin = low;
  m_drawer.m_windowMax = high;
  return 1;
}

int CMEGSpctmShow2DFace::initSpctmRange(CArrayMEDataSetqv* dataSets, int spectralClass, int component) {
  // setDrawMEGData must succeed before m_crntTrial is used. When it fails, the old range stays,
  // and the result is 0 as it is after success, so callers cannot tell the two apart by it.
  if (!m_drawer.setDrawMEGData(dataSets)) return 0;
  double mn = 0, mx = 0, mean = 0;
  m_drawer.m_crntTrial->getSpctmRangeAllChann(&mn, &mx, &mean, 1, spectralClass, component);
  m_drawer.m_windowMin = mn;
  m_drawer.m_windowMax = mx;
  m_drawer.m_stdMax = mx;
  // The threshold follows a positive minimum and is otherwise zero: a minimum of 2 gives 2, a
  // minimum of -3 gives 0.
  m_drawer.m_stdThreshold = mn > 0 ? std::fabs(mn) : 0;
  return 0;
}

int CMEGSpctmShow2DFace::sendMessageX(int, int, int) { return 0; }

// Returns the address of the member, not the window, so that a window made through it is stored in
// the facade and deleted with it. Callers have to test for null before they look into the slot.
CDlgSpctm1C** CMEGSpctmShow2DFace::oneChannelSlot(int spectralClass) {
  switch (spectralClass) {
    case 0: return &m_dlgOneChnlAct;
    case 1: return &m_dlgOneChnlCtl;
    case 2: return &m_dlgOneChnlRst;
    default: return nullptr;
  }
}

namespace {
using spctmsettings::windowOnFirstUse;
}  // namespace

int CMEGSpctmShow2DFace02Settings::checkInitMegSpctmSetStdDlg() {
  if (!windowOnFirstUse(m_dlgMegStdSet)) return 0;
  // Set on every call, for a new window as well as for one that already existed.
  m_dlgMegStdSet->m_facade = this;
  return 1;
}

int CMEGSpctmShow2DFace02Settings::checkInitEegSpctmSetStdDlg() {
  if (!windowOnFirstUse(m_dlgEegStdSet)) return 0;
  m_dlgEegStdSet->m_facade = this;
  return 1;
}

int CMEGSpctmShow2DFace02Settings::checkInitSpctmDlgSingleChnl(int spectralClass) {
  CDlgSpctm1C** slot = oneChannelSlot(spectralClass);
  // The slot is tested first, so a class outside 0 to 2 gives 0 without being dereferenced.
  return slot && windowOnFirstUse(*slot) ? 1 : 0;
}

int CMEGSpctmShow2DFace02Settings::sendMessageX(int, int, int) { return 0; }

int CMEGSpctmShow2DFace04AllDlg::showOneChannel(int k, CArrayMEDataSetqv* dataSets, CWnd* parent) {
  // Guarantees a valid slot with a window in it, which the next statement dereferences without a
  // further test.
  if (!checkInitSpctmDlgSingleChnl(k)) return 0;
  CDlgSpctm1C* dlg = *oneChannelSlot(k);
  CStaticSpctm1C& control = dlg->m_control;
  control.m_dataSets = dataSets;
  // The window is reused between openings, so without a current trial the pointer is cleared and
  // no trial of an earlier list stays behind.
  if (control.checkCurrentTrial()) control.m_crntTrial->findSpctmChnl4Show(control.m_spctmClass, control.m_component);
  else control.m_crntTrial = nullptr;
  control.m_drawer = &m_drawer;
  control.m_hostLink = parent;
  control.m_spctmClass = k;
  dlg->m_parentWindow = parent;
  dlg->m_kind = k;
  dlg->m_dataSets = dataSets;
  dlg->m_drawer = &m_drawer;
  dlg->m_facade = this;
  dlg->m_callback = m_spctmCallback;
  // Shown only after data, drawer and class are set, since showing a window can make it paint.
  dlg->ShowWindow(SW_SHOWNORMAL);
  dlg->updateControls();
  // The window belongs to the slot of class k, so its class cannot be changed from inside.
  dlg->m_kindCombo.EnableWindow(FALSE);
  // The EEG settings are tried only once the MEG settings window exists. The one-channel window is
  // already open by then, so the result is 1 whether or not the links were made.
  if (checkInitMegSpctmSetStdDlg()) {
    dlg->m_megSettings = m_dlgMegStdSet;
    m_dlgMegStdSet->addControlledWindow(&control);
    if (checkInitEegSpctmSetStdDlg()) {
      dlg->m_eegSettings = m_dlgEegStdSet;
      m_dlgEegStdSet->addControlledWindow(&control);
    }
  }
  return 1;
}

int CMEGSpctmShow2DFace04AllDlg::showSpctmDlgActOneChnl(CArrayMEDataSetqv* dataSets, CWnd* parent) {
  return showOneChannel(0, dataSets, parent);
}
int CMEGSpctmShow2DFace04AllDlg::showSpctmDlgCtlOneChnl(CArrayMEDataSetqv* dataSets, CWnd* parent) {
  return showOneChannel(1, dataSets, parent);
}
int CMEGSpctmShow2DFace04AllDlg::showSpctmDlgRstOneChnl(CArrayMEDataSetqv* dataSets, CWnd* parent) {
  return showOneChannel(2, dataSets, parent);
}

// The slot is a reference to the facade's member, so a window made here is kept for the next
// opening. As the template's body is in this source file, new map entries that call it belong here
// too.
template <class Dialog>
int CMEGSpctmShow2DFace04AllDlg::showMap(Dialog*& slot, int k, int channelType, int flags, bool megLink, bool eegLink,
                                         CArrayMEDataSetqv* dataSets, CWnd* parent) {
  if (!windowOnFirstUse(slot)) {
    AfxMessageBox("Error creating Dialog!");
    return 0;
  }
  Dialog* dlg = slot;
  CStaticSpctmContourMapqv& map = dlg->m_map;
  // The entries below pass channel type 0 for MEG and 1 for EEG, and flags 1 for the topographic
  // flags maps and 0 for the field line maps.
  map.m_chnlType = channelType;
  map.m_showFlags = flags;
  map.m_dataSets = dataSets;
  // Clears a trial left from an earlier opening when the new list has no current one.
  if (!map.checkCurrentTrial()) map.m_crntTrial = nullptr;
  map.m_drawer = &m_drawer;
  map.m_hostLink = parent;
  map.m_spctmClass = k;
  dlg->m_kind = k;
  dlg->m_dataSets = dataSets;
  dlg->m_drawer = &m_drawer;
  dlg->m_parentWindow = parent;
  dlg->m_facade = this;
  dlg->m_callback = m_spctmCallback;
  dlg->ShowWindow(SW_SHOWNORMAL);
  dlg->updateControls();
  dlg->m_kindCombo.EnableWindow(FALSE);
  // Makes the one-channel window of the same class if needed, but does not show it. It gets only
  // its class here; showOneChannel supplies its data, drawer and callback. This has to come before
  // the linking below, which registers its control as well.
  if (checkInitSpctmDlgSingleChnl(k)) {
    CDlgSpctm1C* one = *oneChannelSlot(k);
    dlg->m_oneChannel = one;
    one->m_kind = k;
    one->m_control.m_spctmClass = k;
  }
  // The map's settings window is the one of its modality; both register the map and the
  // one-channel window when asked for.
  auto link = [&](CDlgSpctmShowStdSet* settings, bool ownModality) {
    if (ownModality) dlg->m_settings = settings;
    settings->addControlledWindow(&map);
    if (dlg->m_oneChannel) settings->addControlledWindow(&dlg->m_oneChannel->m_control);
  };
  // Both links can apply to one map: the active MEG field line map has channel type 0, so it takes
  // the MEG window as m_settings but is registered with the EEG window too.
  if (megLink && checkInitMegSpctmSetStdDlg()) link(m_dlgMegStdSet, channelType == 0);
  if (eegLink && checkInitEegSpctmSetStdDlg()) link(m_dlgEegStdSet, channelType == 1);
  return 1;
}

// The dialog must not be null; both callers create it first. Its parent is registered as a
// controlled window as well.
int CMEGSpctmShow2DFace04AllDlg::showSettings(CDlgSpctmShowStdSet* dialog, CArrayMEDataSetqv* dataSets, CWnd* parent) {
  m_drawer.setDrawMEGData(dataSets);
  dialog->m_facade = this;
  dialog->m_drawer = &m_drawer;
  dialog->m_dataSets = dataSets;
  dialog->addControlledWindow(parent);
  dialog->ShowWindow(SW_SHOWNORMAL);
  dialog->updateControls();
  return 1;
}

int CMEGSpctmShow2DFace04AllDlg::sendMessageX(int code, int a, int b) {
  // Only b is read for this code. It serves both as component and as combo box index, so the
  // entries of the type combo must be in component order. SetCurSel sends no selection-change
  // notification, so the update does not set off another message.
  if (code == 4) {
    for (CDlgMegSpctmTopographicFlags* d : {m_dlgMegCntMapAct, m_dlgMegCntMapCtl, m_dlgMegCntMapRst}) {
      if (!d) continue;
      d->m_type = b;
      d->m_map.m_component = b;
      d->m_typeCombo.SetCurSel(b);
    }
    for (CDlgMegSpctmContourFieldLine* d : {m_dlgMegFieldLineAct, m_dlgMegFieldLineCtl, m_dlgMegFieldLineRst}) {
      if (!d) continue;
      d->m_type = b;
      d->m_map.m_component = b;
      d->m_typeCombo.SetCurSel(b);
      d->m_map.Invalidate(FALSE);
    }
    for (CDlgSpctm1C* d : {m_dlgOneChnlAct, m_dlgOneChnlCtl, m_dlgOneChnlRst}) {
      if (!d) continue;
      d->m_type = b;
      d->m_control.m_component = b;
      d->m_typeCombo.SetCurSel(b);
    }
    return 1;
  }
  // The range test protects the two arrays, which are indexed by a. A class outside 0 to 2 changes
  // nothing and still gives 1.
  if (code == 5 && a >= 0 && a <= 2) {
    CDlgMegSpctmTopographicFlags* flags[] = {m_dlgMegCntMapAct, m_dlgMegCntMapCtl, m_dlgMegCntMapRst};
    CDlgMegSpctmContourFieldLine* lines[] = {m_dlgMegFieldLineAct, m_dlgMegFieldLineCtl, m_dlgMegFieldLineRst};
    if (CDlgMegSpctmTopographicFlags* d = flags[a]) {
      // UpdateData(TRUE) copies the contents of the controls into the dialog's members, so it has
      // to come before updateControls.
      d->UpdateData(TRUE);
      d->updateControls();
      d->m_map.Invalidate(FALSE);
    }
    if (CDlgMegSpctmContourFieldLine* d = lines[a]) d->takeWindowFromDrawer();
  }
  return 1;
}

int CMEGSpctmShow2DFace06MegDlgs::showMegSpctmSetStdDlg(CArrayMEDataSetqv* dataSets, CWnd* parent) {
  // showSettings uses the window untested, so a failed creation has to end here.
  if (!checkInitMegSpctmSetStdDlg()) return 0;
  return showSettings(m_dlgMegStdSet, dataSets, parent);
}

int CMEGSpctmShow2DFace06MegDlgs::showMegSpctmDlgActCntMp(CArrayMEDataSetqv* d, CWnd* p) {
  return showMap(m_dlgMegCntMapAct, 0, 0, 1, true, false, d, p);
}
int CMEGSpctmShow2DFace06MegDlgs::showMegSpctmDlgCtlCntMap(CArrayMEDataSetqv* d, CWnd* p) {
  return showMap(m_dlgMegCntMapCtl, 1, 0, 1, true, false, d, p);
}
int CMEGSpctmShow2DFace06MegDlgs::showMegSpctmDlgRstCntMap(CArrayMEDataSetqv* d, CWnd* p) {
  return showMap(m_dlgMegCntMapRst, 2, 0, 1, true, false, d, p);
}
// The only map entry that asks for both settings windows; the other MEG entries link to the MEG
// one alone.
int CMEGSpctmShow2DFace06MegDlgs::showMegSpctmDlgActCntMpFieldLine(CArrayMEDataSetqv* d, CWnd* p) {
  return showMap(m_dlgMegFieldLineAct, 0, 0, 0, true, true, d, p);
}
int CMEGSpctmShow2DFace06MegDlgs::showMegSpctmDlgCtlCntMapFieldLine(CArrayMEDataSetqv* d, CWnd* p) {
  return showMap(m_dlgMegFieldLineCtl, 1, 0, 0, true, false, d, p);
}
int CMEGSpctmShow2DFace06MegDlgs::showMegSpctmDlgRstCntMapFieldLine(CArrayMEDataSetqv* d, CWnd* p) {
  return showMap(m_dlgMegFieldLineRst, 2, 0, 0, true, false, d, p);
}

int CMEGSpctmShow2DFace06MegDlgs::updateMegSpectrumShow() {
  if (!m_dlgMegCntMapAct) return 0;
  // The parent is the one given at the latest opening of this map. The facade does not own it, so
  // it must still exist when this is called. A null or hidden parent is skipped and the result is
  // still 1.
  CWnd* parent = m_dlgMegCntMapAct->m_parentWindow;
  if (parent && parent->IsWindowVisible()) parent->Invalidate(TRUE);
  return 1;
}

int CMEGSpctmShow2DFace07EegDlgs::showEegSpctmSetStdDlg(CArrayMEDataSetqv* dataSets, CWnd* parent) {
  if (!checkInitEegSpctmSetStdDlg()) return 0;
  return showSettings(m_dlgEegStdSet, dataSets, parent);
}

int CMEGSpctmShow2DFace07EegDlgs::showEegSpctmDlgActCntMp(CArrayMEDataSetqv* d, CWnd* p) {
  return showMap(m_dlgEegCntMapAct, 0, 1, 1, false, true, d, p);
}
int CMEGSpctmShow2DFace07EegDlgs::showEegSpctmDlgCtlCntMap(CArrayMEDataSetqv* d, CWnd* p) {
  return showMap(m_dlgEegCntMapCtl, 1, 1, 1, false, true, d, p);
}
int CMEGSpctmShow2DFace07EegDlgs::showEegSpctmDlgRstCntMap(CArrayMEDataSetqv* d, CWnd* p) {
  return showMap(m_dlgEegCntMapRst, 2, 1, 1, false, true, d, p);
}
// Unlike the active MEG field line map, this one is linked to the settings of its own modality
// only.
int CMEGSpctmShow2DFace07EegDlgs::showEegSpctmDlgActCntMpFieldLine(CArrayMEDataSetqv* d, CWnd* p) {
  return showMap(m_dlgEegFieldLineAct, 0, 1, 0, false, true, d, p);
}
int CMEGSpctmShow2DFace07EegDlgs::showEegSpctmDlgCtlCntMapFieldLine(CArrayMEDataSetqv* d, CWnd* p) {
  return showMap(m_dlgEegFieldLineCtl, 1, 1, 0, false, true, d, p);
}
int CMEGSpctmShow2DFace07EegDlgs::showEegSpctmDlgRstCntMapFieldLine(CArrayMEDataSetqv* d, CWnd* p) {
  return showMap(m_dlgEegFieldLineRst, 2, 1, 0, false, true, d, p);
}

// Works from the active EEG flags map alone; opening other EEG maps does not change the result.
int CMEGSpctmShow2DFace07EegDlgs::updateEegSpectrumShow() {
  if (!m_dlgEegCntMapAct) return 0;
  CWnd* parent = m_dlgEegCntMapAct->m_parentWindow;
  if (parent && parent->IsWindowVisible()) parent->Invalidate(TRUE);
  return 1;
}
