// The virtual spectrum display facade: the drawer's range, the two windows made on first use,
// the binding of the one-channel window to a dataset list and the relay of the table kind.
#include "display/virtual_spectrum/VirtSpctmShow2DFace.h"

#include "display/virtual_spectrum/DlgVirtSpctm1C.h"
#include "display/spectrum/DlgSpctmShowStdSet.h"
#include "display/virtual_spectrum/DlgVirtSpctmShowStdSet.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

// The windows hold pointers to `drawer`, a member that is destroyed only after this body, so the
// pointers stay valid during both deletes.
CVirtSpctmShow2DFace::~CVirtSpctmShow2DFace() {
  delete settingsDialog;
  settingsDialog = nullptr;
  delete oneChannelDialog;
  oneChannelDialog = nullptr;
}

int CVirtSpctmShow2DFace::setSpctmCallbackFunction(Callback callback) {
  spectrumCallback = callback;
  return 1;
}

int CVirtSpctmShow2DFace::setSpctmRange(double low, double high) {
  drawer.showMin = low;
  drawer.showMax = high;
  return 1;
}

int CVirtSpctmShow2DFace::initSpctmRange(CArrayMEDataSetqv* list, int kind) {
  // The spectrum set is read only after the drawer has accepted the list. Otherwise showMin and
  // showMax keep their values, and the result of 0 does not tell the two cases apart.
  if (drawer.setDrawMEGData(list)) {
    // A set with no spectrum of the kind answers -1 .. 1, which the drawer then shows.
    double minimum = 0, maximum = 0, mean = 0;
    drawer.spectrumSet->getSpctmRangeAllChann(&minimum, &maximum, &mean, 1, kind);
    drawer.showMin = minimum;
    drawer.showMax = maximum;
  }
  return 0;
}

int CVirtSpctmShow2DFace::sendMessageX(int, int) { return 0; }

namespace {
using spctmsettings::windowOnFirstUse;
}  // namespace

int CVirtSpctmShow2DFace04Setting::checkInitSpctmSetDlg() {
  if (!windowOnFirstUse(settingsDialog)) return 0;
  // Set on every call, not just when the window is made, so the window is tied to this facade
  // before any caller shows it.
  settingsDialog->facade = this;
  return 1;
}

int CVirtSpctmShow2DFace04Setting::checkInitSpctmDlgSingleChnl(int) {
  return windowOnFirstUse(oneChannelDialog) ? 1 : 0;
}

int CVirtSpctmShow2DFace06Dlgs::showSpctmSetDlg(CArrayMEDataSetqv* list, CWnd* window) {
  if (!checkInitSpctmSetDlg()) return 0;
  // The result is not tested: the window opens even when the drawer does not take the list. The
  // list, drawer and registered window are set before resetControls runs.
  drawer.setDrawMEGData(list);
  settingsDialog->dataSetList = list;
  settingsDialog->drawer = &drawer;
  settingsDialog->registerWindow(window);
  settingsDialog->ShowWindow(SW_SHOWNORMAL);
  settingsDialog->resetControls();
  return 1;
}

int CVirtSpctmShow2DFace06Dlgs::showSpctmDlgActOneChnl(CArrayMEDataSetqv* list, CWnd* parent) {
  if (!checkInitSpctmDlgSingleChnl(0)) return 0;
  CDlgVirtSpctm1C* dlg = oneChannelDialog;
  CStaticVirtSpctm1C& map = dlg->spectrumView;
  map.dataSetList = list;
  // spectrumSet is used only once the fetch has succeeded. On failure the map's trial is cleared,
  // so it does not keep one from an earlier list, and the window is still shown.
  if (map.fetchSpectrumFace()) map.spectrumSet->findSpctmChnl4Show(map.dataKind);
  else map.trial = nullptr;
  map.drawer = &drawer;
  map.parent = parent;
  dlg->dataSetList = list;
  dlg->drawer = &drawer;
  dlg->parent = parent;
  // The cast goes down to the most derived class, so it gives null when this object is not a
  // CVirtSpctmShow2DFaceqv.
  dlg->facade = dynamic_cast<CVirtSpctmShow2DFaceqv*>(this);
  dlg->callback = spectrumCallback;
  dlg->ShowWindow(SW_SHOWNORMAL);
  // The check fields take the current state of the drawer and the map first; UpdateData(FALSE)
  // below then carries the dialog's bound members into its controls.
  dlg->selectCheck = drawer.showSelect ? 1 : 0;
  dlg->infoCheck = drawer.showInfo ? 1 : 0;
  dlg->showSource = drawer.showSource;
  dlg->barCheck = map.showBar ? 1 : 0;
  dlg->fillSpectrumList();
  dlg->kindCombo.SetCurSel(dlg->dataKind);
  dlg->sourceCombo.SetCurSel(dlg->showSource);
  dlg->SetWindowText(dlg->title);
  dlg->UpdateData(FALSE);
  // The settings window is optional here: if it cannot be made, the one-channel window stays open
  // without it and the result is still 1.
  if (checkInitSpctmSetDlg()) {
    dlg->settingsDialog = settingsDialog;
    settingsDialog->registerWindow(&map);
  }
  return 1;
}

int CVirtSpctmShow2DFace06Dlgs::sendMessageX(int message, int value) {
  // The kind goes to the dialog, its map and the combo box together so that they agree. Setting
  // the selection from code sends no selection-change notification, so the combo's handler does
  // not run. Before the window exists the value is dropped.
  if (message == 4 && oneChannelDialog) {
    oneChannelDialog->dataKind = value;
    oneChannelDialog->spectrumView.dataKind = value;
    oneChannelDialog->kindCombo.SetCurSel(value);
  }
  return 1;
}

int CVirtSpctmShow2DFace06Dlgs::updateSpectrumShow() { return 0; }
