// What the cross-channel map windows (wave, contour and link maps) share: their common control
// and menu ids, the current trial, the seed row's channels in the main and cross boxes, the
// choice of row and column, the caption of the map's data class, the first selection, the map
// control's placement and click, and CCxcMapDialogT, the window base that holds the data, the
// map control and the fields all three have. Each window adds its own fields and handlers.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Gdi.h"
#include "afxui/MouseInput.h"
#include "analysis/channel_coherence/SnsCohData.h"

#include <algorithm>
#include <vector>

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMDTrialqv;
class CSnsCohDataqv;
class CMEGShowCCData2DFaceqv;
class CBitmap;
class CDC;

// The control and menu ids of the map windows (the link window's set; the wave and contour
// windows use the same ids for the controls they share with it).
namespace cxclinkdlg {
enum : int {
  IDC_MAIN = 3773, IDC_CROSS_CHANNEL = 3777, IDC_LABEL = 3752, IDC_RADIOLOGY = 3766, IDC_NOSE_UP = 3756, IDC_SENSOR = 3753,
  IDC_SHOW_LINK = 3754, IDC_COLOR_LINK = 3755, IDC_SENSOR_SIZE = 3762, IDC_MAX_LINK = 3759, IDC_THRESHOLD = 3760,
  IDC_SELECT_B = 3758, IDC_SELECT_E = 3757, IDC_TOP = 3761, IDC_RESET = 3764, IDC_GT_SW = 3765, IDC_FORWARD = 3748,
  IDC_BACK = 3749, IDC_FIT_TOP = 3747, IDC_PLAY = 3746, IDC_UPDATE = 3745, IDC_APPLY = 3744, IDC_SETTING = 3750,
  IDC_MAP = 3763,
};
enum : UINT {
  IDM_MAP_MENU = 3772, ID_NORMALIZE = 3812, ID_CHECK_RANGE = 3813, ID_BLACK_PEN = 3814, ID_RED_PEN = 3815,
  ID_BLUE_PEN = 3816, ID_REFRESH = 3817, ID_SHOW_INFO = 3818, ID_GT_THRESHOLD = 3820, ID_GT_PRECISE = 3821,
  ID_GT_ACTIVE_ONLY = 3822,
};
inline constexpr UINT_PTR animationTimer = 100;
}  // namespace cxclinkdlg

namespace cxcmapwnd {

// The icon resource of the map windows' large icon.
inline constexpr UINT kBigIcon = 3774;

// The template of a map window: a resizable popup in "MS Sans Serif" 8 with the map menu.
afxui::DialogTemplate windowTemplate(UINT id, const char* caption, int cx, int cy,
                                     std::vector<afxui::DialogControl> controls);

// The list's current dataset and its current trial; 1 when there is a trial.
int findCurrentTrial(CArrayMEDataSetqv* list, CMEGDataqv*& data, CMDTrialqv*& trial);
// The channels of the class data's seed row into both boxes (emptied first), the seed row and
// the cross column selected.
void fillChannelBoxes(CSnsCohDataqv* data, CMEGDataqv* megData, CComboBox& mainBox, CComboBox& crossBox);
// The seed row, or the cross column, chosen in a box; false without class data or a choice.
bool chooseRow(CSnsCohDataqv* data, int sel);
bool chooseColumn(CSnsCohDataqv* data, int sel);
// A selection shorter than 10 samples widens to the first 10 when the window shows first.
void widenFirstSelection(CSnsCohDataqv& data, INT64& begin, INT64& end);
// "Active Selection: <map>", "Control Selection: <map>", "Active-Control Result: <map>" for
// the data classes 0, 1 and 2; "Unknown <map>" for any other.
CString classCaption(int dataClass, const char* map);

// The menu's data commands on the class data (with the wait cursor): its RMS normalisation and
// its range check; nothing without class data.
void normalizeData(CSnsCohDataqv* data);
void checkDataRange(CSnsCohDataqv* data);
// The pen dialog for the menu's link pen: black for all links, red for positive, blue for
// negative ones; the map repaints as the pen changes.
void chooseLinkPen(UINT id, CPen& linkPen, CPen& positivePen, CPen& negativePen, CWnd* map);

// The memory picture of a control: made anew for its client area (what was there released);
// false, with none made, for an empty area. Released: both deleted and null.
bool makeMemoryPicture(CDC* dc, const CRect& area, CBitmap*& bitmap, CDC*& memDC);
void releaseMemoryPicture(CBitmap*& bitmap, CDC*& memDC);

// A paint's check of its class data: false, after writing the hint at the top left, when there
// is none or its matrices are not computed.
bool hintMissingData(CDC& dc, const CSnsCohDataqv* data);

// The head outline of a 2D map in a one-pixel pen of colour: the ellipse in left..right by
// top..bottom begun and ended at (left, startY), the nose on (noseX, startY) facing noseAngle
// degrees, and the ears at both ends of the middle row; nose and ears of radius
// max(2, (columns + rows) / 16) for a grid of that size.
void drawHeadOutline(CDC* dc, COLORREF colour, int left, int top, int right, int bottom, int startY, int noseX,
                     float noseAngle, int columns, int rows);

// The map control to the window's bottom right corner (10 pixels in), its memory picture dropped.
template <class Dialog, class Map>
void fitMap(Dialog& dialog, Map& map, int cx, int cy) {
  CRect r;
  map.GetWindowRect(&r);
  dialog.ScreenToClient(&r);
  map.MoveWindow(r.left, r.top, std::max(1, cx - 10 - r.left), std::max(1, cy - 10 - r.top));
  map.releaseMemory();
}

// A click in the window's coordinates selects the sensor under it on the map.
template <class Dialog, class Map>
void selectSensorAt(Dialog& dialog, Map& map, LPARAM point) {
  if (!map.GetSafeHwnd()) return;
  CPoint p = pointFromLParam(point);
  dialog.ClientToScreen(&p);
  map.ScreenToClient(&p);
  map.selectSensorAtPoint(p, map.radiology, map.channelKind);
}

}  // namespace cxcmapwnd

// The base of the wave, contour and link map windows over their dialog class and map control:
// the datasets and map they show, the channel boxes, the play button, the view checks, the
// selected range, and the steps all three take in the same way. Base is CDialog or CDialogEx.
template <class Base, class Map>
class CCxcMapDialogT : public Base {
 public:
  CCxcMapDialogT(UINT templateId, CWnd* parent) : Base(templateId, parent) {}

  // The class data of the map's class, through the map's own look-up (no class made current).
  CSnsCohDataqv* classData() { return map.checkCurrentTrial() ? map.classData() : nullptr; }

  CArrayMEDataSetqv* dataSets = nullptr;
  CMEGDataqv* megData = nullptr;
  CMDTrialqv* trial = nullptr;
  CMEGShowCCData2DFaceqv* drawer = nullptr;
  CMEGShowCCData2DFaceqv* face = nullptr;
  CWnd* parentWnd = nullptr;
  Map map;
  CButton playButton;
  CComboBox mainBox, crossBox;
  UINT_PTR timerId = 0;
  int radiologyCheck = 0, labelCheck = 0, sensorCheck = 0;
  int sensorSize = 6;
  INT64 selectBegin = 0, selectEnd = 2;
  int firstDisplay = 1;
  CString caption;

 protected:
  // The map control, the play button and the two channel boxes bound to their controls.
  void exchangeControls(CDataExchange* pDX) {
    DDX_Control(pDX, cxclinkdlg::IDC_MAP, map);
    DDX_Control(pDX, cxclinkdlg::IDC_PLAY, playButton);
    DDX_Control(pDX, cxclinkdlg::IDC_MAIN, mainBox);
    DDX_Control(pDX, cxclinkdlg::IDC_CROSS_CHANNEL, crossBox);
  }
  // Field exchanges that the window's own change handlers must not take for typing.
  void writeFields() {
    m_exchanging = true;
    this->UpdateData(FALSE);
    m_exchanging = false;
  }
  bool readFields() {
    m_exchanging = true;
    const bool ok = this->UpdateData(TRUE) != FALSE;
    m_exchanging = false;
    return ok;
  }
  // True once the window is up and not inside one of its own exchanges: an edit's change is typing.
  bool typing() const { return m_ready && !m_exchanging; }
  void repaint(bool erase) {
    if (map.GetSafeHwnd()) map.Invalidate(erase ? TRUE : FALSE);
  }

  // The view checks and sensor size from the map, and back (the size held inside 0 .. 1000).
  void readView() {
    radiologyCheck = map.radiology;
    labelCheck = map.showLabels;
    sensorCheck = map.showSensors;
    sensorSize = map.sensorSize;
  }
  void applyView() {
    map.radiology = radiologyCheck;
    map.showLabels = labelCheck;
    map.showSensors = sensorCheck;
    map.sensorSize = std::clamp(sensorSize, 0, 1000);
  }
  // The channel boxes from the class data, and its selected range into the fields: -1 when the
  // map has no current trial, 0 when it has one without class data (the fields written), else 1.
  int takeClassData(CSnsCohDataqv* data) {
    cxcmapwnd::fillChannelBoxes(data, megData, mainBox, crossBox);
    if (!map.checkCurrentTrial()) return -1;
    if (!data) {
      writeFields();
      return 0;
    }
    selectBegin = data->selectStart;
    selectEnd = data->selectEnd;
    return 1;
  }
  // The typed range into the class data: 1 when it went in or there is no trial, 0 without data.
  int applySelection() {
    if (!map.checkCurrentTrial()) return 1;
    CSnsCohDataqv* data = map.classData();
    if (!data) return 0;
    data->setSelect(selectBegin, selectEnd);
    return 1;
  }
  // The caption of the map's data class on the window, the fields written; 1.
  int showCaption(const char* mapName) {
    caption = cxcmapwnd::classCaption(map.dataClass, mapName);
    this->SetWindowText(caption);
    writeFields();
    return 1;
  }
  // The seed row or the cross column chosen in its box; false without class data or a choice.
  bool pickRow() {
    const int sel = mainBox.GetCurSel();
    return cxcmapwnd::chooseRow(sel >= 0 ? classData() : nullptr, sel);
  }
  bool pickColumn() {
    const int sel = crossBox.GetCurSel();
    return cxcmapwnd::chooseColumn(sel >= 0 ? classData() : nullptr, sel);
  }

  // Play stops a running animation (its button back to idleText) or starts one at the map's period.
  void toggleAnimation(const char* idleText) {
    if (map.animating) {
      if (timerId) this->KillTimer(cxclinkdlg::animationTimer);
      timerId = 0;
      map.animating = 0;
      playButton.SetWindowText(CString(idleText));
      return;
    }
    if (timerId) this->KillTimer(cxclinkdlg::animationTimer);
    timerId = this->SetTimer(cxclinkdlg::animationTimer, static_cast<UINT>(std::max(1, map.animationPeriod)));
    map.animating = 1;
  }
  // True for the animation's tick; any other timer goes on to the dialog class.
  bool animationTick(UINT_PTR id) {
    if (id == cxclinkdlg::animationTimer) return true;
    Base::OnTimer(id);
    return false;
  }
  void showAnimating() {
    map.animating = 1;
    playButton.SetWindowText(CString("Stop..."));
  }
  // The window resized: the map fitted to it and repainted.
  void fitToWindow(UINT type, int cx, int cy, bool erase) {
    Base::OnSize(type, cx, cy);
    if (!map.GetSafeHwnd()) return;
    cxcmapwnd::fitMap(*this, map, cx, cy);
    repaint(erase);
  }
  LRESULT clickAt(WPARAM flags, LPARAM point) {
    cxcmapwnd::selectSensorAt(*this, map, point);
    return this->DefWindowProc(WM_LBUTTONDOWN, flags, point);
  }

  // The menu's data and pen commands and the information switch of the wave and link windows.
  afx_msg void OnNormalize() { cxcmapwnd::normalizeData(classData()); }
  afx_msg void OnCheckRange() { cxcmapwnd::checkDataRange(classData()); }
  afx_msg void OnPen(UINT id) {
    cxcmapwnd::chooseLinkPen(id, map.linkPen, map.positiveLinkPen, map.negativeLinkPen, &map);
  }
  afx_msg void OnShowInfo() {
    this->UpdateData(TRUE);
    map.showInfo = !map.showInfo;
    repaint(true);
  }

  bool m_ready = false;
  bool m_exchanging = false;
};
