// The cross-channel spectrum display facade: the windows it makes, shows again and deletes,
// the range and callback settings and the data-kind broadcast.
#include "display/cc_spectrum/MEGSpctmShow2DCCFace.h"

#include "afx/MessageBox.h"
#include "afxui/ModelessDialog.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/cc_spectrum/DlgSpctmCCD1C.h"
#include "display/cc_spectrum/DlgSpctmCCShowSettings.h"
#include "display/cc_spectrum/DlgSpctmCxcMaps.h"

#include <new>

// The windows hold pointers to the member spctmDraw, so they are deleted here in the body, while
// the drawer is still alive. Deleting a slot that was never filled is harmless, since delete
// accepts null.
CMEGSpctmShow2DCCFace::~CMEGSpctmShow2DCCFace() {
  for (CDialog*& w : multiChnlWnds) {
    delete w;
    w = nullptr;
  }
  delete dlgProSettings;
  dlgProSettings = nullptr;
  delete dlgStdSettings;
  dlgStdSettings = nullptr;
  for (ClassWindows& c : classWnds) {
    delete c.dlgLinkMap;
    delete c.dlgTopoPatch;
    delete c.dlgCntFieldLine;
    delete c.dlgOneChnl;
    c = ClassWindows();
  }
}

// The pointer is only stored here. A window receives it when it is shown, so one that is already
// open keeps the old callback until its next showing.
int CMEGSpctmShow2DCCFace::setSpctmCallbackFunction(int (*fn)(int)) {
  spctmCallback = fn;
  return 1;
}

// Sets the range on the one drawer shared by every window. The order of low and high is not
// checked, and no repaint is requested.
int CMEGSpctmShow2DCCFace::setSpctmRange(double low, double high) {
  spctmDraw.m_windowMin = low;
  spctmDraw.m_windowMax = high;
  return 1;
}

// The return value is 0 in every case, so it says nothing about success; the result is the
// drawer's range, which keeps its old limits when there is no trial or no range is found.
int CMEGSpctmShow2DCCFace::initSpctmRange(CArrayMEDataSetqv* sets, int spctmClass, int kind) {
  spctmDraw.m_dataSets = sets;
  if (!spctmDraw.updateMEGData() || !spctmDraw.m_crntTrial) return 0;
  double lo = 0, hi = 0, mean = 0;
  if (spctmDraw.m_crntTrial->getSpctmRangeAllChann(&lo, &hi, &mean, 0, kind, spctmClass)) {
    spctmDraw.m_windowMax = hi;
    spctmDraw.m_windowMin = lo;
  }
  return 0;
}

// Besides the patch maps, the one-channel windows take the new kind too; link and contour maps are
// left alone. Nothing is repainted here.
int CMEGSpctmShow2DCCFace::sendMessageX(int msg, int value) {
  if (msg != 4) return 0;
  for (ClassWindows& c : classWnds) {
    if (!c.dlgTopoPatch) continue;
    // The dialog and the map inside it keep separate copies of the kind, so both have to be set.
    // Selecting an entry in the combo box by code sends no change notification that could do it.
    c.dlgTopoPatch->dataKind = value;
    c.dlgTopoPatch->map.dataKind = value;
    // The combo box is touched only once its window exists. The kind doubles as the index of the
    // entry.
    if (c.dlgTopoPatch->kindBox.GetSafeHwnd()) c.dlgTopoPatch->kindBox.SetCurSel(value);
  }
  for (ClassWindows& c : classWnds) {
    if (!c.dlgOneChnl) continue;
    c.dlgOneChnl->dataKind = value;
    c.dlgOneChnl->spctmCtrl.dataKind = value;
    if (c.dlgOneChnl->kindBox.GetSafeHwnd()) c.dlgOneChnl->kindBox.SetCurSel(value);
  }
  return 1;
}

namespace {
// Fills an empty slot and leaves a filled one as it is, so each window is made at most once. After
// a failure the slot stays null and the next call tries again.
template <class Dlg>
int makeHidden(Dlg*& slot) {
  if (!slot) slot = afxui::makeModeless<Dlg>();
  return slot ? 1 : 0;
}
}  // namespace

int CMEGSpctmShow2DCCFace04Settings::checkInitSpctmProSetDlg() { return makeHidden(dlgProSettings); }
int CMEGSpctmShow2DCCFace04Settings::checkInitSpctmStdSetDlg() { return makeHidden(dlgStdSettings); }
int CMEGSpctmShow2DCCFace04Settings::checkInitSpctmDlgSingleChnl(int spctmClass) {
  // Guards the subscript into classWnds, which has three elements; showOneChannel relies on this
  // check as well.
  if (spctmClass < 0 || spctmClass > 2) return 0;
  return makeHidden(classWnds[spctmClass].dlgOneChnl);
}

namespace {
// A settings window shown for the datasets with the face's drawer, the calling window among those
// it repaints, its fields filled; brought to the front when asked.
void showSettings(CDlgSpctmCCShowSettings& dlg, CMEGSpctmCCDrawqv& draw, CArrayMEDataSetqv* sets,
                  CMEGSpctmShow2DCCFaceqv* face, CWnd* wnd, bool toFront) {
  // The bindings come before updateControls, which fills the fields of the window from them.
  draw.setDrawMEGData(sets);
  dlg.dataSets = sets;
  dlg.spctmDraw = &draw;
  dlg.face = face;
  dlg.addControlledWindow(wnd);
  dlg.ShowWindow(SW_SHOWNORMAL);
  dlg.updateControls();
  if (toFront) dlg.SetForegroundWindow();
}
}  // namespace

int CMEGSpctmShow2DCCFace04Settings::showSpctmSetStdDlg(CArrayMEDataSetqv* sets, CWnd* wnd) {
  if (!checkInitSpctmStdSetDlg()) return 0;
  // The downcast is valid only if this object really is a CMEGSpctmShow2DCCFaceqv, so the
  // intermediate classes must not be instantiated on their own. The same holds for the casts in
  // the other show methods.
  showSettings(*dlgStdSettings, spctmDraw, sets, static_cast<CMEGSpctmShow2DCCFaceqv*>(this), wnd, true);
  return 1;
}

int CMEGSpctmShow2DCCFace04Settings::showSpctmSetProDlg(CArrayMEDataSetqv* sets, CWnd* wnd) {
  if (!checkInitSpctmProSetDlg()) return 0;
  // Unlike the standard settings, this window is not brought to the foreground.
  showSettings(*dlgProSettings, spctmDraw, sets, static_cast<CMEGSpctmShow2DCCFaceqv*>(this), wnd, false);
  return 1;
}

// Common path of all link, patch and contour windows. The slot is a reference into classWnds, so a
// newly made window is stored there and the facade deletes it later. Every call binds the list,
// parent and callback again, because an existing window may be shown for other data.
template <class Dlg>
int CMEGSpctmShow2DCCFace06Dlgs::showMap(Dlg*& slot, int cls, CArrayMEDataSetqv* list, CWnd* parent) {
  if (!slot) {
    slot = afxui::makeModeless<Dlg>();
    if (!slot) {
      // Only class 0 reports the failure to the user; for the other classes the caller just gets
      // 0.
      if (cls == 0) AfxMessageBox(CString("Error creating Dialog!"));
      return 0;
    }
  }
  Dlg* dlg = slot;
  spctmDraw.setDrawMEGData(list);
  dlg->map.dataSets = list;
  // The plane is laid out here, outside any paint, so that no paint asks the user anything.
  if (!dlg->map.checkCurrentTrial()) dlg->map.trial = nullptr;
  dlg->map.checkSensorPlane2D(dlg->map.channelType);
  // The map and its dialog each hold their own pointers to the drawer, list and parent, so a new
  // binding has to be made in both places.
  dlg->map.spctmDraw = &spctmDraw;
  dlg->map.viewWnd = parent;
  dlg->map.dataClass = cls;
  dlg->map.releaseMemory();
  dlg->dataClass = cls;
  dlg->dataSets = list;
  dlg->drawer = &spctmDraw;
  dlg->viewWnd = parent;
  dlg->face = static_cast<CMEGSpctmShow2DCCFaceqv*>(this);
  dlg->callback = spctmCallback;
  dlg->ShowWindow(SW_SHOWNORMAL);
  dlg->updateControls();
  dlg->SetForegroundWindow();
  // Patch and contour maps link the one-channel window of their class.
  if (dlg->map.mapKind != 0 && checkInitSpctmDlgSingleChnl(cls)) {
    // The linked window is only prepared here and not shown; showOneChannel gives it its datasets
    // and parent.
    CDlgSpctmCCD1C* one = classWnds[cls].dlgOneChnl;
    one->dataClass = one->spctmCtrl.dataClass = cls;
    // A borrowed pointer: the window stays owned by its slot in classWnds.
    dlg->oneChannel = one;
  }
  // Patch and contour maps register their control and the linked one-channel control with the
  // standard settings, so that its changes repaint them.
  if (dlg->map.mapKind != 0 && checkInitSpctmStdSetDlg()) {
    dlg->stdSettings = dlgStdSettings;
    dlgStdSettings->addControlledWindow(&dlg->map);
    // The link is empty when the one-channel window could not be made; the map is then registered
    // alone.
    if (dlg->oneChannel) {
      dlg->oneChannel->stdSettings = dlgStdSettings;
      dlgStdSettings->addControlledWindow(&dlg->oneChannel->spctmCtrl);
    }
  }
  return 1;
}

// Shows the one-channel window of a class, making it first if needed. Returns 0 for a class
// outside 0 to 2 or when the window cannot be made.
int CMEGSpctmShow2DCCFace06Dlgs::showOneChannel(int cls, CArrayMEDataSetqv* list, CWnd* parent) {
  if (!checkInitSpctmDlgSingleChnl(cls)) return 0;
  CDlgSpctmCCD1C* dlg = classWnds[cls].dlgOneChnl;
  spctmDraw.setDrawMEGData(list);
  dlg->spctmCtrl.dataSets = list;
  // The window's class is set first, so that its first showing looks for spectra of its own class.
  dlg->dataClass = dlg->spctmCtrl.dataClass = cls;
  // The trial's current channel moves to one with spectra to show.
  if (dlg->spctmCtrl.checkCurrentTrial())
    dlg->spctmCtrl.trial->findSpctmChnl4Show(dlg->spctmCtrl.dataClass, dlg->spctmCtrl.dataKind);
  else
    dlg->spctmCtrl.trial = nullptr;
  // As with the maps, the control and its dialog are bound separately, and all of it happens
  // before the window is shown.
  dlg->spctmCtrl.spctmDraw = &spctmDraw;
  dlg->spctmCtrl.viewWnd = parent;
  dlg->spctmCtrl.releaseMemory();
  dlg->viewWnd = parent;
  dlg->dataSets = list;
  dlg->spctmDraw = &spctmDraw;
  dlg->face = static_cast<CMEGSpctmShow2DCCFaceqv*>(this);
  dlg->spctmCallback = spctmCallback;
  dlg->ShowWindow(SW_SHOWNORMAL);
  dlg->updateControls();
  dlg->SetForegroundWindow();
  // The settings are optional: if their window cannot be made, the channel window is already on
  // screen and the result is still 1.
  if (checkInitSpctmStdSetDlg()) {
    dlg->stdSettings = dlgStdSettings;
    dlgStdSettings->addControlledWindow(&dlg->spctmCtrl);
  }
  return 1;
}

// The type of the slot selects the showMap instance. The class number is passed separately and
// must match the index of the slot.
int CMEGSpctmShow2DCCFace06Dlgs::showSpctmDlgActTopoPatch(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap(classWnds[0].dlgTopoPatch, 0, l, p);
}
int CMEGSpctmShow2DCCFace06Dlgs::showSpctmDlgCtlTopoPatch(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap(classWnds[1].dlgTopoPatch, 1, l, p);
}
int CMEGSpctmShow2DCCFace06Dlgs::showSpctmDlgRstTopoPatch(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap(classWnds[2].dlgTopoPatch, 2, l, p);
}
int CMEGSpctmShow2DCCFace06Dlgs::showSpctmDlgActCntFieldLine(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap(classWnds[0].dlgCntFieldLine, 0, l, p);
}
int CMEGSpctmShow2DCCFace06Dlgs::showSpctmDlgCtlCntFieldLine(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap(classWnds[1].dlgCntFieldLine, 1, l, p);
}
int CMEGSpctmShow2DCCFace06Dlgs::showSpctmDlgRstFieldLine(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap(classWnds[2].dlgCntFieldLine, 2, l, p);
}
int CMEGSpctmShow2DCCFace06Dlgs::showSpctmDlgActOneChnl(CArrayMEDataSetqv* l, CWnd* p) { return showOneChannel(0, l, p); }
int CMEGSpctmShow2DCCFace06Dlgs::showSpctmDlgCtlOneChnl(CArrayMEDataSetqv* l, CWnd* p) { return showOneChannel(1, l, p); }
int CMEGSpctmShow2DCCFace06Dlgs::showSpctmDlgRstOneChnl(CArrayMEDataSetqv* l, CWnd* p) { return showOneChannel(2, l, p); }
int CMEGSpctmShow2DCCFace06Dlgs::showSpctmDlgAMltCh(CArrayMEDataSetqv*, CWnd*) { return 1; }
int CMEGSpctmShow2DCCFace06Dlgs::showSpctmDlgCMltCh(CArrayMEDataSetqv*, CWnd*) { return 1; }
int CMEGSpctmShow2DCCFace06Dlgs::showSpctmDlgRMltCh(CArrayMEDataSetqv*, CWnd*) { return 1; }

// showMap is defined only in this source file, so methods that call it belong here too; elsewhere
// the template could not be instantiated.
int CMEGSpctmShow2DCCFaceqv::showSpctmDlgActLinkMap(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap(classWnds[0].dlgLinkMap, 0, l, p);
}
int CMEGSpctmShow2DCCFaceqv::showSpctmDlgCtlLinkMap(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap(classWnds[1].dlgLinkMap, 1, l, p);
}
int CMEGSpctmShow2DCCFaceqv::showSpctmDlgRstLinkMap(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap(classWnds[2].dlgLinkMap, 2, l, p);
}

// Asks for repaints only and draws nothing itself; the painting follows with the next paint
// message. For a patch map it is the parent window that is invalidated, not the map.
int CMEGSpctmShow2DCCFaceqv::updateSpectrumShow() {
  for (ClassWindows& c : classWnds)
    if (c.dlgTopoPatch && c.dlgTopoPatch->viewWnd && c.dlgTopoPatch->viewWnd->IsWindowVisible())
      c.dlgTopoPatch->viewWnd->Invalidate(FALSE);
  // Here the window's own control is repainted, in contrast to the loop above. FALSE skips erasing
  // the background, which avoids flicker.
  for (ClassWindows& c : classWnds)
    if (c.dlgOneChnl && c.dlgOneChnl->spctmCtrl.GetSafeHwnd() && c.dlgOneChnl->spctmCtrl.IsWindowVisible())
      c.dlgOneChnl->spctmCtrl.Invalidate(FALSE);
  return 0;
}
