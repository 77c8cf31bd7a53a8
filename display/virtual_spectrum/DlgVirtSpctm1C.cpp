// The one-channel virtual spectrum window: template, cursors, lists, mouse modes, zoom, the
// selection steps, the buttons and the links to the settings and the spectrum manager.
#include "display/virtual_spectrum/DlgVirtSpctm1C.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/DataExchange.h"
#include "afxui/MouseInput.h"
#include "core/colour/CursorPictures.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/spectrum/DlgSpctmShowStdSet.h"
#include "display/virtual_spectrum/DlgVirtSpctmShowStdSet.h"
#include "display/virtual_spectrum/VirtSpctmDraw.h"
#include "display/virtual_spectrum/VirtSpctmShow2DFace.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include <algorithm>
#include <cmath>

using D = CDlgVirtSpctm1C;

namespace {

using afxui::Control;

// Runs the window that shows one virtual channel's spectral map, turning its controls and mouse
// input into changes of shared state. The handlers write to drawer, to the spectrum set or to
// fields of spectrumView, then invalidate that view so it paints the result. The dialog and the
// view each hold their own set pointer with their own fetchSpectrumFace, so a handler has to call
// the one whose pointer it goes on to use. Mouse selection, the spin steps, Autofit and Update ask
// dataBusy before they touch the set. Check boxes reach the members through takeControls, and
// fillControls writes the members back.
const afxui::DialogTemplateRegistration registerOneChannel({
    .id = D::IDD,
    .caption = "Single Spectral Map",
    .cx = 560,
    .cy = 320,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    .controls = {
        {D::IDC_SOURCE, Control::DropDownList, "", 7, 5, 70, 60},
        {D::IDC_SPECTRUM, Control::DropDownList, "", 81, 5, 90, 120},
        {D::IDC_SETTING, Control::PushButton, "setting", 175, 4, 14, 14, BS_ICON},
        {D::IDC_NORMAL, Control::PushButton, "Normal", 191, 4, 14, 14, BS_ICON},
        {D::IDC_MOVE, Control::PushButton, "Move", 207, 4, 14, 14, BS_ICON},
        {D::IDC_IN, Control::PushButton, "In", 223, 4, 14, 14, BS_ICON},
        {D::IDC_OUT, Control::PushButton, "out", 239, 4, 14, 14, BS_ICON},
        {D::IDC_AUTOFIT, Control::PushButton, "Autofit", 257, 4, 34, 14},
        {D::IDC_REFRESH, Control::PushButton, "Refresh", 293, 4, 34, 14},
        {D::IDC_RESET, Control::PushButton, "Reset", 329, 4, 34, 14},
        {D::IDC_KIND, Control::DropDownList, "", 367, 5, 60, 60},
        {D::IDC_MANAGER, Control::PushButton, "Manager", 431, 4, 38, 14},
        {D::IDC_UPDATE, Control::PushButton, "Update", 471, 4, 34, 14},
        {D::IDC_SELECT, Control::CheckBox, "Select...", 7, 23, 44, 10},
        {D::IDC_BAND_STEP, Control::Spin, "", 53, 20, 10, 16},
        {D::IDC_TIME_STEP, Control::Spin, "", 65, 23, 20, 10, UDS_HORZ},
        {D::IDC_INFO, Control::CheckBox, "Info...", 91, 23, 36, 10},
        {D::IDC_MEASURE, Control::CheckBox, "Measure...", 129, 23, 48, 10},
        {D::IDC_BAR, Control::CheckBox, "Bar...", 179, 23, 34, 10},
        {D::IDC_MAP, Control::Text, "", 7, 38, 546, 275, SS_SUNKEN},
    }});

// Pictures of the three mode cursors: a cross to select, four arrows to pan, an up and down
// arrow to drag vertically.
const afxui::CursorResourceRegistration registerSelectCursor(
    D::IDC_CURSOR_SELECT,
    cursorpictures::cross());
const afxui::CursorResourceRegistration registerPanCursor(
    D::IDC_CURSOR_PAN,
    cursorpictures::fourArrows());
const afxui::CursorResourceRegistration registerDragCursor(
    D::IDC_CURSOR_DRAG,
    cursorpictures::upDownArrow());

}  // namespace

// The mouse messages are mapped with ON_MESSAGE, so their handlers get the raw parameters, decode
// the point themselves and pass the message on to DefWindowProc.
IMPLEMENT_DYNAMIC(CDlgVirtSpctm1C, CDialogEx)
BEGIN_MESSAGE_MAP(CDlgVirtSpctm1C, CDialogEx)
  ON_WM_SIZE()
  ON_WM_SETCURSOR()
  ON_NOTIFY(UDN_DELTAPOS, CDlgVirtSpctm1C::IDC_TIME_STEP, &CDlgVirtSpctm1C::OnTimeStep)
  ON_NOTIFY(UDN_DELTAPOS, CDlgVirtSpctm1C::IDC_BAND_STEP, &CDlgVirtSpctm1C::OnBandStep)
  ON_MESSAGE(WM_LBUTTONDOWN, &CDlgVirtSpctm1C::OnLButtonDown)
  ON_MESSAGE(WM_MOUSEMOVE, &CDlgVirtSpctm1C::OnMouseMove)
  ON_MESSAGE(WM_LBUTTONUP, &CDlgVirtSpctm1C::OnLButtonUp)
  ON_BN_CLICKED(CDlgVirtSpctm1C::IDC_SELECT, &CDlgVirtSpctm1C::OnSelect)
  ON_BN_CLICKED(CDlgVirtSpctm1C::IDC_SETTING, &CDlgVirtSpctm1C::OnSetting)
  ON_BN_CLICKED(CDlgVirtSpctm1C::IDC_BAR, &CDlgVirtSpctm1C::OnBar)
  ON_BN_CLICKED(CDlgVirtSpctm1C::IDC_IN, &CDlgVirtSpctm1C::OnZoomIn)
  ON_BN_CLICKED(CDlgVirtSpctm1C::IDC_OUT, &CDlgVirtSpctm1C::OnZoomOut)
  ON_BN_CLICKED(CDlgVirtSpctm1C::IDC_NORMAL, &CDlgVirtSpctm1C::OnNormal)
  ON_BN_CLICKED(CDlgVirtSpctm1C::IDC_MOVE, &CDlgVirtSpctm1C::OnMove)
  ON_BN_CLICKED(CDlgVirtSpctm1C::IDC_INFO, &CDlgVirtSpctm1C::OnInfo)
  ON_BN_CLICKED(CDlgVirtSpctm1C::IDC_MEASURE, &CDlgVirtSpctm1C::OnMeasure)
  ON_BN_CLICKED(CDlgVirtSpctm1C::IDC_UPDATE, &CDlgVirtSpctm1C::OnUpdate)
  ON_BN_CLICKED(CDlgVirtSpctm1C::IDC_RESET, &CDlgVirtSpctm1C::OnReset)
  ON_BN_CLICKED(CDlgVirtSpctm1C::IDC_REFRESH, &CDlgVirtSpctm1C::OnRefresh)
  ON_BN_CLICKED(CDlgVirtSpctm1C::IDC_AUTOFIT, &CDlgVirtSpctm1C::OnAutofit)
  ON_BN_CLICKED(CDlgVirtSpctm1C::IDC_MANAGER, &CDlgVirtSpctm1C::OnManager)
  ON_CBN_SELCHANGE(CDlgVirtSpctm1C::IDC_SOURCE, &CDlgVirtSpctm1C::OnSelchangeSource)
  ON_CBN_SELCHANGE(CDlgVirtSpctm1C::IDC_KIND, &CDlgVirtSpctm1C::OnSelchangeKind)
  ON_CBN_SELCHANGE(CDlgVirtSpctm1C::IDC_SPECTRUM, &CDlgVirtSpctm1C::OnSelchangeSpectrum)
END_MESSAGE_MAP()

void CDlgVirtSpctm1C::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MAP, spectrumView);
  DDX_Control(pDX, IDC_SOURCE, sourceCombo);
  DDX_Control(pDX, IDC_SPECTRUM, spectrumCombo);
  DDX_Control(pDX, IDC_KIND, kindCombo);
  DDX_Check(pDX, IDC_SELECT, selectCheck);
  DDX_Check(pDX, IDC_INFO, infoCheck);
  DDX_Check(pDX, IDC_BAR, barCheck);
  // The Measure box is bound straight to the view's own field, which is why OnMeasure has nothing
  // to copy after the transfer.
  DDX_Check(pDX, IDC_MEASURE, spectrumView.showMeasures);
}

BOOL CDlgVirtSpctm1C::OnInitDialog() {
  // The base call runs the first data exchange, which attaches the map and the combo boxes to
  // their members. The lists below can be filled only after it.
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(2003), TRUE);
  // The position of an entry is the value kept in showSource, so the order of these strings
  // decides which data each choice selects.
  for (const char* s : {"Virtual Sensor", "Group Mean", "Group Min", "Group Max"}) sourceCombo.AddString(CString(s));
  sourceCombo.SetCurSel(showSource);
  // Here too the position is the value: dataKind runs from 0 to 2, the same three kinds that
  // OnUpdate sums.
  for (const char* k : {"Real Data", "Imag Data", "Power/Phase"}) kindCombo.AddString(CString(k));
  kindCombo.SetCurSel(dataKind);
  const struct {
    int id;
    UINT icon;
  } icons[] = {{IDC_SETTING, 2098}, {IDC_NORMAL, 2089}, {IDC_MOVE, 2084}, {IDC_IN, 2126}, {IDC_OUT, 2132}};
  for (const auto& i : icons)
    if (auto* b = static_cast<CButton*>(GetDlgItem(i.id))) b->SetIcon(afxui::loadIcon(i.icon));
  fillControls();
  afxui::routeMouseMessages(this, false);
  return TRUE;
}

// Handlers such as selectTo and OnAutofit use spectrumSet only after a nonzero return.
// stepSelection drops the result and lets hasCurrentSpectrum decide instead.
int CDlgVirtSpctm1C::fetchSpectrumFace() {
  return virtspctm::fetchSpectrumFace(dataSetList, dataSet, trial, spectrumSet);
}

// Without a window there is nothing to read, which counts as success, so values set by code stand.
// With a window, false means that the transfer failed and the members may be only partly updated.
bool CDlgVirtSpctm1C::takeControls() { return !GetSafeHwnd() || UpdateData(TRUE); }

void CDlgVirtSpctm1C::fillControls() {
  if (GetSafeHwnd()) UpdateData(FALSE);
}

// The list is emptied before the lookups, so when either one fails it stays empty and 0 is
// returned, and no names of a former set remain.
int CDlgVirtSpctm1C::fillSpectrumList() {
  spectrumCombo.ResetContent();
  spectrumCombo.SetCurSel(0);
  if (!spectrumView.fetchSpectrumFace() || !fetchSpectrumFace()) return 0;
  const INT64 n = spectrumSet->getTotalVirtChnlSpctm();
  for (INT64 i = 0; i < n; ++i) {
    // The getter clamps, so a slot is read through its own index only.
    const CVirtChnlSpctmqv* s = spectrumSet->getVirtChnlSpctm(i);
    // A missing spectrum still gets an entry, because OnSelchangeSpectrum hands the list position
    // straight to setCurrent. Leaving one out would shift the index of those after it.
    spectrumCombo.AddString(s ? s->displayName : CString("Empty"));
  }
  // With 3 spectra and a current index of 5, the index becomes 0 and the first entry is shown.
  // With an empty set no index passes the test, and the max below keeps one that is still negative
  // away from SetCurSel, where -1 clears the selection.
  if (spectrumSet->getCurrentIndex() < 0 || spectrumSet->getCurrentIndex() >= n) spectrumSet->setCurrent(0);
  spectrumCombo.SetCurSel(static_cast<int>(std::max<INT64>(spectrumSet->getCurrentIndex(), 0)));
  return 1;
}

// Goes through screen coordinates, as the two windows share no other origin. If the map starts at
// (10, 60) in the dialog, the dialog point (25, 90) becomes (15, 30). A point outside the map is
// converted too and may be negative, so callers ask inMap as well.
CPoint CDlgVirtSpctm1C::toMap(CPoint dialogPoint) const {
  CPoint p = dialogPoint;
  ClientToScreen(&p);
  spectrumView.ScreenToClient(&p);
  return p;
}

// PtInRect leaves out the right and bottom edges: in a map 200 pixels wide, x = 199 is inside and
// x = 200 is not.
bool CDlgVirtSpctm1C::inMap(CPoint p) const {
  if (!spectrumView.GetSafeHwnd()) return false;
  CRect r;
  spectrumView.GetClientRect(&r);
  return r.PtInRect(p) != FALSE;
}

// The view's dataset goes first because that is the one being shown; the dialog's own is the
// fallback. With neither there is nothing to wait for, and the answer is false.
bool CDlgVirtSpctm1C::dataBusy() const {
  const CMEGDataqv* d = spectrumView.dataSet ? spectrumView.dataSet : dataSet;
  return d && d->getProcessing();
}

// Uses drawer without a test, so each caller has to make sure of it first, as the three mouse
// handlers do. After a false return t and b name no cell and must not be used.
bool CDlgVirtSpctm1C::cellAt(CPoint p, INT64& t, INT64& b) {
  if (!drawer->getSpctmOneSelect4MousePt(p, t, b, dataKind)) return false;
  // A point before the map's first cell selects the first one: -1 would keep the stored bound.
  t = std::max<INT64>(t, 0);
  b = std::max<INT64>(b, 0);
  return true;
}

// Follows on from the press: a press at time 5, band 8 stores times 5 to 5 and bands 8 to 8, and a
// drag to time 9, band 3 then gives times 5 to 9 and bands 3 to 8. The view is left untouched when
// the set is missing, the data is busy or no cell lies under the point.
void CDlgVirtSpctm1C::selectTo(CPoint p) {
  INT64 t = 0, b = 0;
  if (!fetchSpectrumFace() || dataBusy() || !cellAt(p, t, b)) return;
  // The press keeps the first time point and the last band.
  spectrumSet->setSelect(-1, t, b, -1);
  spectrumView.Invalidate(FALSE);
  spectrumView.SetFocus();
}

// Takes the mouse capture only when a drag may begin. OnMouseMove and OnLButtonUp read the capture
// as the sign of a running drag, so there is no separate flag to keep in step.
LRESULT CDlgVirtSpctm1C::OnLButtonDown(WPARAM flags, LPARAM lParam) {
  CWaitCursor wait;
  const CPoint p = toMap(pointFromLParam(lParam));
  const bool inside = inMap(p);
  if (mouseMode == 0) {
    if (fetchSpectrumFace() && virtspctm::hasCurrentSpectrum(spectrumSet) && drawer && inside && !dataBusy()) {
      INT64 t = 0, b = 0;
      // A press selects a single cell, with first and last bounds alike; selectTo later moves the
      // last time point and the first band.
      if (cellAt(p, t, b)) spectrumSet->setSelect(t, t, b, b);
      spectrumView.Invalidate(FALSE);
      spectrumView.SetFocus();
      SetCapture();
    }
  } else if (mouseMode == 1 && inside) {
    // Panning is measured from this point. OnMouseMove moves it on after each step, so every step
    // adds only the way since the one before.
    dragAnchor = p;
    SetCapture();
  }
  if (inside) spectrumView.SetFocus();
  return DefWindowProc(WM_LBUTTONDOWN, flags, lParam);
}

LRESULT CDlgVirtSpctm1C::OnMouseMove(WPARAM flags, LPARAM lParam) {
  CWaitCursor wait;
  const CPoint p = toMap(pointFromLParam(lParam));
  // Capture also delivers moves from outside the map. These are ignored, so a drag pauses at the
  // edge and goes on when the pointer returns.
  if (GetCapture() == this && inMap(p) && drawer) {
    if (mouseMode == 0) {
      selectTo(p);
    } else {
      // Half the mouse's way, in whole pixels; the anchor stays until a step is made.
      const INT64 dx = (p.x - dragAnchor.x) / 2, dy = (p.y - dragAnchor.y) / 2;
      // Integer division drops the fraction toward zero: a move of 1 pixel either way gives 0, and
      // the anchor stays so that slow movement adds up. At 2 pixels the step is 1, the origin
      // shifts and the anchor moves to the pointer.
      if (mouseMode == 1 && (dx != 0 || dy != 0)) {
        drawer->originX += dx;
        drawer->originY += dy;
        dragAnchor = p;
        spectrumView.Invalidate(FALSE);
      } else if (mouseMode == 2 && dy != 0) {
        // This mode adds up vertical movement only. A purely horizontal move leaves both the total
        // and the anchor alone.
        drawer->verticalDrag += dy;
        dragAnchor = p;
        spectrumView.Invalidate(FALSE);
      }
    }
  }
  return DefWindowProc(WM_MOUSEMOVE, flags, lParam);
}

LRESULT CDlgVirtSpctm1C::OnLButtonUp(WPARAM flags, LPARAM lParam) {
  CWaitCursor wait;
  const CPoint p = toMap(pointFromLParam(lParam));
  const bool inside = inMap(p);
  if (GetCapture() == this && inside && drawer) {
    // The last move message may lie short of the release point, so the selection is brought to the
    // cell where the button came up.
    if (mouseMode == 0) selectTo(p);
    else dragAnchor = p;
  }
  // Done wherever the button is released, outside the map too; otherwise the dialog would keep
  // receiving the mouse and the drag would seem to go on.
  if (GetCapture() == this) ReleaseCapture();
  return DefWindowProc(WM_LBUTTONUP, flags, lParam);
}

BOOL CDlgVirtSpctm1C::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  // Indexed by mouseMode, so the order must stay select, pan, vertical drag, and the range test
  // below must match the length of the array.
  static const UINT cursors[] = {IDC_CURSOR_SELECT, IDC_CURSOR_PAN, IDC_CURSOR_DRAG};
  if (mouseMode < 0 || mouseMode > 2) return CDialogEx::OnSetCursor(window, hitTest, message);
  ::SetCursor(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(cursors[mouseMode])));
  return TRUE;
}

// Both lookups run because the change goes through the dialog's set pointer while the view needs
// its own to draw the result.
void CDlgVirtSpctm1C::stepSelection(int delta, bool time) {
  fetchSpectrumFace();
  if (!spectrumView.fetchSpectrumFace() || !drawer || !virtspctm::hasCurrentSpectrum(spectrumSet) ||
      dataBusy())
    return;
  // Only single steps move the selection; any other spin change just redraws the map.
  if (delta == 1 || delta == -1) {
    // The sign is turned round: a spin change of +1 takes times 4 to 7 to 3 to 6, and -1 takes
    // them to 5 to 8.
    const INT64 step = -delta;
    INT64 t0 = 0, t1 = 0, b0 = 0, b1 = 0;
    spectrumSet->getSelect(t0, t1, b0, b1);
    // The block stops at the first time point and band (-1 would keep the stored bound).
    auto moved = [step](INT64 v) { return std::max<INT64>(v + step, 0); };
    if (time) spectrumSet->setSelect(moved(t0), moved(t1), b0, b1);
    else spectrumSet->setSelect(t0, t1, moved(b0), moved(b1));
  }
  spectrumView.Invalidate(FALSE);
}

// A result of 0 lets the spin control carry out its own position change; a nonzero one would block
// it. The same holds for OnBandStep.
void CDlgVirtSpctm1C::OnTimeStep(NMHDR* header, LRESULT* result) {
  stepSelection(reinterpret_cast<NMUPDOWN*>(header)->iDelta, true);
  *result = 0;
}

void CDlgVirtSpctm1C::OnBandStep(NMHDR* header, LRESULT* result) {
  stepSelection(reinterpret_cast<NMUPDOWN*>(header)->iDelta, false);
  *result = 0;
}

void CDlgVirtSpctm1C::OnSelect() {
  if (!takeControls()) return;
  if (drawer) drawer->showSelect = selectCheck != 0;
  spectrumView.Invalidate(FALSE);
}

void CDlgVirtSpctm1C::OnInfo() {
  if (!takeControls()) return;
  if (drawer) drawer->showInfo = infoCheck != 0;
  spectrumView.Invalidate(FALSE);
}

// The bar flag belongs to the view, unlike the select and info flags, which sit in drawer.
void CDlgVirtSpctm1C::OnBar() {
  if (!takeControls()) return;
  if (drawer) spectrumView.showBar = barCheck != 0;
  spectrumView.Invalidate(FALSE);
}

void CDlgVirtSpctm1C::OnMeasure() {
  takeControls();
  spectrumView.Invalidate(TRUE);
}

// Only the mode changes here. The cursor follows at the next WM_SETCURSOR, and the next press
// reads the new mode.
void CDlgVirtSpctm1C::OnNormal() { mouseMode = 0; }
void CDlgVirtSpctm1C::OnMove() { mouseMode = 1; }

void CDlgVirtSpctm1C::OnZoomIn() {
  if (!drawer) return;
  // A zoom read from a file that is not a number of at least 1 starts again from 1.
  const double z = std::isfinite(drawer->zoom) && drawer->zoom >= 1 ? drawer->zoom : 1.0;
  // A zoom of 2.5 becomes 3.5; NaN, infinity or 0.4 counts as 1 and becomes 2.
  drawer->zoom = z + 1;
  spectrumView.zoomCopy = drawer->zoom;
  // The memory DC is given up ahead of the repaint here, in OnZoomOut and in OnSize, the handlers
  // that change the map's scale or size.
  spectrumView.releaseMemoryDC();
  spectrumView.Invalidate(TRUE);
}

void CDlgVirtSpctm1C::OnZoomOut() {
  if (!drawer) return;
  const double z = drawer->zoom - 1;
  // Zoom never goes below 1: 3 becomes 2, while 1.5 would become 0.5 and is set to 1. NaN stays
  // NaN after the subtraction and also ends as 1.
  drawer->zoom = std::isfinite(z) && z >= 1 ? z : 1.0;
  spectrumView.zoomCopy = drawer->zoom;
  spectrumView.releaseMemoryDC();
  spectrumView.Invalidate(TRUE);
}

void CDlgVirtSpctm1C::OnReset() {
  if (drawer) {
    drawer->firstBand = 0;
    drawer->firstTimePoint = 0;
  }
  // The repaint goes through the settings dialog, so it reaches the windows registered there.
  if (settingsDialog) settingsDialog->repaintWindows();
}

void CDlgVirtSpctm1C::OnRefresh() { spectrumView.Invalidate(TRUE); }

void CDlgVirtSpctm1C::OnAutofit() {
  if (!takeControls() || !fetchSpectrumFace() || !drawer || dataBusy()) return;
  double minimum = 0, maximum = 0, mean = 0;
  // A set without the shown data leaves the drawer's range as it was.
  if (!spectrumSet->getSpctmRange4OneChnlShow(showSource, -1, &minimum, &maximum, &mean, true, dataKind)) return;
  // The full range is stored as the data range and half of it as the shown range: data from -4 to
  // 10 is shown from -2 to 5.
  drawer->dataMax = maximum;
  drawer->dataMin = minimum;
  drawer->showMax = maximum / 2;
  drawer->showMin = minimum / 2;
  fillControls();
  spectrumView.Invalidate(TRUE);
}

void CDlgVirtSpctm1C::OnUpdate() {
  CWaitCursor wait;
  if (!spectrumView.fetchSpectrumFace()) return;
  // While a worker writes the data, summing them would race with it; the map says it is busy.
  if (dataBusy()) return;
  // All three kinds are summed at once, so a later change of kind needs no new sum. The view's set
  // pointer is used, which is why the view's own lookup is tested above.
  for (int kind = 0; kind < 3; ++kind) spectrumView.spectrumSet->cmpVirtSpctmSum(true, true, kind);
  spectrumView.Invalidate(TRUE);
}

void CDlgVirtSpctm1C::OnManager() {
  if (spectrumView.fetchSpectrumFace()) spectrumView.spectrumSet->showDlgVirtSpctmManager(&spectrumView);
}

void CDlgVirtSpctm1C::OnSetting() {
  if (!settingsDialog) return;
  // The hand-over has to come before resetControls, which reads drawer, dataSetList and dataKind
  // and gives up at once without a drawer.
  settingsDialog->registerWindow(&spectrumView);
  settingsDialog->drawer = drawer;
  settingsDialog->dataSetList = dataSetList;
  settingsDialog->dataKind = dataKind;
  settingsDialog->ShowWindow(SW_SHOW);
  settingsDialog->resetControls();
  settingsDialog->SetForegroundWindow();
}

void CDlgVirtSpctm1C::OnSelchangeSource() {
  if (!spctmsettings::takeChoice(sourceCombo, showSource)) return;
  if (drawer) drawer->showSource = showSource;
  spectrumView.Invalidate(TRUE);
}

void CDlgVirtSpctm1C::OnSelchangeKind() {
  // The kind is kept twice: the dialog's copy serves cellAt and OnAutofit, the view's copy the
  // view. Both are set together, so that a mouse point is looked up in the kind being shown.
  if (spctmsettings::takeChoice(kindCombo, dataKind, spectrumView.dataKind)) spectrumView.Invalidate(TRUE);
}

void CDlgVirtSpctm1C::OnSelchangeSpectrum() {
  const int s = spectrumCombo.GetCurSel();
  // GetCurSel gives -1 when nothing is selected, which is no valid index for the set.
  if (s < 0 || dataBusy()) return;
  if (fetchSpectrumFace()) spectrumSet->setCurrent(s);
  spectrumView.Invalidate(TRUE);
}

void CDlgVirtSpctm1C::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // WM_SIZE can arrive while the dialog is being created, before the map control is attached to
  // its member.
  if (!spectrumView.GetSafeHwnd()) return;
  WINDOWPLACEMENT placement;
  spectrumView.GetWindowPlacement(&placement);
  // Keeps a margin of 10 pixels: a client width of 800 puts the right edge at 790. In a very small
  // window the edge stops at the left one, so the width falls to 0 but never below.
  placement.rcNormalPosition.right = std::max<LONG>(cx - 10, placement.rcNormalPosition.left);
  placement.rcNormalPosition.bottom = std::max<LONG>(cy - 10, placement.rcNormalPosition.top);
  spectrumView.SetWindowPlacement(&placement);
  spectrumView.releaseMemoryDC();
  if (drawer) {
    drawer->refitPending = true;
    drawer->resized = 1;
  }
  spectrumView.Invalidate(FALSE);
}

// The key is copied to the map, not taken away: the base class still handles the same message, and
// its answer is the one returned.
BOOL CDlgVirtSpctm1C::PreTranslateMessage(MSG* pMsg) {
  // A key sent to the window itself runs the map's key handler; keys of the other controls stay
  // theirs (the arrows of the map's pre-dispatch reach it only when it is the key's window).
  if (pMsg && pMsg->message == WM_KEYDOWN && spectrumView.GetSafeHwnd() && pMsg->hwnd == GetSafeHwnd())
    spectrumView.SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
  return CDialogEx::PreTranslateMessage(pMsg);
}
