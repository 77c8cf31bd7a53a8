// The one-channel window of cross-channel spectra: its template, the control's memory picture
// and keys, and the dialog's lists, checks, zoom, mouse selection and panning.
#include "display/cc_spectrum/DlgSpctmCCD1C.h"

#include "afxui/DC.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Keyboard.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/cc_spectrum/DlgSpctmCCShowSettings.h"
#include "display/cc_spectrum/MEGSpctmCCDraw.h"
#include "display/cc_spectrum/SpctmCCCursors.h"
#include "display/cc_wave/CxcMapWindow.h"

#include <algorithm>
#include <cmath>
#include <utility>

// The standard cross cursor's name would hide the window's own control of that name.
#undef IDC_CROSS

namespace {

using afxui::Control;

// IDC_CROSS and ID_ROOT_STRIP have the same value. The message map of the dialog binds it only as
// the selection change of the cross list, so a new command entry for it has to keep the two apart.
enum : int {
  IDC_SPCTM = 3335, IDC_SELECT_INFO = 3338, IDC_AXIS_INFO = 3340, IDC_BAR = 3341, IDC_MEASURE = 3342, IDC_WAVE = 3343,
  IDC_SETTING = 3329, IDC_NORMAL = 3320, IDC_MOVE = 3319, IDC_IN = 3330, IDC_OUT = 3332, IDC_DRAWSETTING = 3334,
  IDC_MOVE_WAVE = 3336, IDC_UPDATE_ACT = 3407, IDC_UPDATE_ALL = 3410, IDC_AUTOFIT = 3408, IDC_RESET = 3409,
  IDC_REFRESH = 3425, IDC_LINK = 3396, IDC_CLASS = 3420, IDC_KIND = 3423, IDC_GROUP = 3456, IDC_CHANNEL = 3457,
  IDC_CROSS = 3458, IDC_TIME_SPIN = 3376, IDC_FREQ_SPIN = 3377, IDC_ZOOM_SPIN = 3378, IDM_ONE_MENU = 3454,
  ID_ROOT_STRIP = 3458,
};

// Positions and sizes are in dialog units. The picture area is a plain text control that
// DoDataExchange attaches to spctmCtrl; OnSize later stretches it with the window. The heights of
// the drop-down lists include the opened list.
afxui::DialogTemplate oneChannelTemplate() {
  return {.id = CDlgSpctmCCD1C::IDD,
          .caption = "CC-Spectral Single Block",
          .cx = 420,
          .cy = 300,
          .fontName = "MS Sans Serif",
          .fontSize = 8,
          .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
          .controls = {
              {IDC_CLASS, Control::DropDownList, "", 4, 4, 50, 80},
              {IDC_KIND, Control::DropDownList, "", 58, 4, 50, 80},
              {IDC_GROUP, Control::DropDownList, "", 112, 4, 70, 120},
              {IDC_CHANNEL, Control::DropDownList, "", 186, 4, 50, 160},
              {IDC_CROSS, Control::DropDownList, "", 240, 4, 50, 160},
              {IDC_SELECT_INFO, Control::CheckBox, "Select...", 4, 22, 40, 10},
              {IDC_AXIS_INFO, Control::CheckBox, "Info...", 46, 22, 34, 10},
              {IDC_BAR, Control::CheckBox, "Bar...", 82, 22, 30, 10},
              {IDC_MEASURE, Control::CheckBox, "Measure...", 114, 22, 44, 10},
              {IDC_WAVE, Control::CheckBox, "Wave...", 160, 22, 36, 10},
              {IDC_TIME_SPIN, Control::Spin, "", 200, 20, 16, 12, UDS_HORZ},
              {IDC_FREQ_SPIN, Control::Spin, "", 218, 20, 10, 12},
              {IDC_ZOOM_SPIN, Control::Spin, "", 230, 20, 10, 12},
              {IDC_NORMAL, Control::PushButton, "Normal", 294, 3, 30, 14},
              {IDC_MOVE, Control::PushButton, "Move", 326, 3, 30, 14},
              {IDC_MOVE_WAVE, Control::PushButton, "Move wave", 358, 3, 40, 14},
              {IDC_IN, Control::PushButton, "In", 294, 19, 20, 14},
              {IDC_OUT, Control::PushButton, "out", 316, 19, 20, 14},
              {IDC_SETTING, Control::PushButton, "setting", 338, 19, 30, 14},
              {IDC_DRAWSETTING, Control::PushButton, "Drawsetting", 370, 19, 46, 14},
              {IDC_UPDATE_ACT, Control::PushButton, "Update Act", 4, 36, 44, 14},
              {IDC_UPDATE_ALL, Control::PushButton, "Update All", 50, 36, 44, 14},
              {IDC_AUTOFIT, Control::PushButton, "Autofit", 96, 36, 34, 14},
              {IDC_RESET, Control::PushButton, "Reset", 132, 36, 30, 14},
              {IDC_REFRESH, Control::PushButton, "Refresh", 164, 36, 34, 14},
              {IDC_LINK, Control::PushButton, "Link Contour Map...", 200, 36, 70, 14},
              {IDC_SPCTM, Control::Text, "", 4, 54, 412, 242},
          }};
}

// Registered during static initialisation, so the template is known by its number before any
// window of this class is built at run time.
const afxui::DialogTemplateRegistration registerOneChannel(oneChannelTemplate());

// The window's commands as a menu resource; the window itself shows no menu.
const afxui::MenuTemplateRegistration registerOneChannelMenu({
    .id = IDM_ONE_MENU,
    .items = {
        {0, "Process", {{ID_ROOT_STRIP, "Root Strip", {}}}},
        {0, "View", {{IDC_LINK, "Link Contour Map...", {}}}},
    }});

// Converts to a whole number towards zero, so 3.9 gives 3 and -0.9 gives 0. Casting a NaN or an
// out-of-range double is undefined in C++, so NaN becomes 0 and the rest is held within 4.0e18,
// which also leaves room below the INT64 limit for adding a first cell index.
INT64 truncated(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<INT64>(std::clamp(v, -4.0e18, 4.0e18));
}

}  // namespace

IMPLEMENT_DYNAMIC(CStaticSpctmCCD1C, CStatic)
IMPLEMENT_DYNAMIC(CDlgSpctmCCD1C, CDialog)

CStaticSpctmCCD1C::~CStaticSpctmCCD1C() { releaseMemory(); }

// Drops the picture so that the next drawToMemory makes one for the rectangle of that moment. Call
// it whenever the control's size changes.
void CStaticSpctmCCD1C::releaseMemory() { cxcmapwnd::releaseMemoryPicture(memBitmap, memDC); }

// Session and trial are looked up anew at each call, so that a change of the data set list is
// noticed before the pointers are used. Without a list, the dataset set earlier stays in use. The
// trial is null when there is no dataset.
bool CStaticSpctmCCD1C::checkCurrentTrial() {
  if (dataSets) dataset = dataSets->getSessionData(-1);
  trial = dataset ? dataset->getTrialqv(-1) : nullptr;
  return trial != nullptr;
}

// Null without a drawer, and possibly for a class without data, so the callers test the result
// before using it.
CSpctmTrlCCDataqv* CStaticSpctmCCD1C::classData() {
  return spctmDraw ? spctmDraw->getSpctmTrlCCData(dataClass) : nullptr;
}

// Draws in layers: the spectrum first, then waveforms, measures and the colour bar, each over what
// lies below. Returns 0 without touching the picture when the context, trial, drawer or drawable
// data is lacking, and OnPaint then copies nothing.
int CStaticSpctmCCD1C::drawToMemory(CDC* dc, CRect rect) {
  if (!dc || !checkCurrentTrial() || !spctmDraw || !dataset->hasData2Draw()) return 0;
  spctmDraw->setDrawMEGData(dataSets);
  // The picture is made only when one of its two parts is missing and is not compared with the
  // rectangle, so code that resizes the control has to release it first.
  if ((!memBitmap || !memDC) && !cxcmapwnd::makeMemoryPicture(dc, rect, memBitmap, memDC)) return 0;
  spctmDraw->showSpctmOne(memDC, rect, dataClass, dataKind);
  if (showWave) spctmDraw->drawOneWaveColumn(memDC, rect, dataClass, dataKind);
  if (showMeasures) spctmDraw->drawOneSpctmMeasures(memDC, rect, dataClass, dataKind);
  // The horizontal scale wins over the display style and takes the bottom 20 pixels. Both vertical
  // forms are 30 pixels wide and end 60 pixels before the right edge: in a control 400 wide they
  // span 310 to 340.
  if (showBar) {
    if (spctmDraw->m_colorScaleHorizontal)
      spctmDraw->drawSpctmColorScaleStdHrz(memDC, CRect(rect.left, rect.bottom - 20, rect.right, rect.bottom), dataClass,
                                           dataKind, 20);
    else if (spctmDraw->m_stdDisplay)
      spctmDraw->drawSpctmColorScaleStdVtc(memDC, CRect(rect.right - 90, rect.top, rect.right - 60, rect.bottom),
                                           dataClass, dataKind, 20);
    else
      spctmDraw->drawSpctmColorScalePro(memDC, CRect(rect.right - 90, rect.top, rect.right - 60, rect.bottom),
                                        dataClass, dataKind, 20);
  }
  return 1;
}

// Scrolls by changing the first time or frequency cell the drawer shows; up means higher
// frequencies. Returns 1 when the key was one of the eight handled, even if the view already stood
// at the end of the axis.
int CStaticSpctmCCD1C::moveByKey(UINT key) {
  if (!checkCurrentTrial() || !spctmDraw) return 0;
  CSpctmTrlCCDataqv* data = classData();
  if (!data) return 0;
  const INT64 T = data->getTrialSpctmTimePt(), F = data->getTrialSpctmFreqPt();
  // Empty axes are refused here because the clamps below need T - 1 and F - 1 to be at least 0.
  if (T <= 0 || F <= 0) return 0;
  INT64& t = spctmDraw->firstTime;
  INT64& f = spctmDraw->firstFreq;
  // A negative step counts as 0 and a large one as the axis length, so the sums below stay under
  // twice that length and cannot run away.
  const INT64 st = std::clamp<INT64>(timeStep, 0, T), sf = std::clamp<INT64>(freqStep, 0, F);
  // The stored position may come from longer data, so it is brought into range before the step.
  // With T = 100, t = 95 and a step of 10, moving right ends at 99.
  t = std::clamp<INT64>(t, 0, T - 1);
  f = std::clamp<INT64>(f, 0, F - 1);
  if (key == VK_LEFT || key == VK_NUMPAD4) t = std::max<INT64>(t - st, 0);
  else if (key == VK_RIGHT || key == VK_NUMPAD6) t = std::min<INT64>(t + st, T - 1);
  else if (key == VK_UP || key == VK_NUMPAD8) f = std::min<INT64>(f + sf, F - 1);
  else if (key == VK_DOWN || key == VK_NUMPAD2) f = std::max<INT64>(f - sf, 0);
  else return 0;
  if (GetSafeHwnd()) Invalidate(FALSE);
  return 1;
}

// Arrow keys are taken here because a dialog uses them to move between controls and the control
// would otherwise not see them as WM_KEYDOWN. The message goes on to the base class afterwards, so
// its usual handling still takes place.
BOOL CStaticSpctmCCD1C::PreTranslateMessage(MSG* pMsg) {
  if (pMsg && pMsg->message == WM_KEYDOWN) {
    const UINT key = static_cast<UINT>(pMsg->wParam);
    if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) moveByKey(key);
  }
  return CStatic::PreTranslateMessage(pMsg);
}

// Handles only the number pad keys. Arrows were dealt with in PreTranslateMessage, and moving for
// them here too would scroll twice for one press.
LRESULT CStaticSpctmCCD1C::OnKeyDown(WPARAM key, LPARAM flags) {
  const UINT k = static_cast<UINT>(key);
  if (k == VK_NUMPAD4 || k == VK_NUMPAD6 || k == VK_NUMPAD8 || k == VK_NUMPAD2) moveByKey(k);
  return DefWindowProc(WM_KEYDOWN, key, flags);
}

void CStaticSpctmCCD1C::OnPaint() {
  // The paint context is created even if nothing can be drawn, because it validates the window;
  // without it Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  // The finished picture is copied in one step, so the separate layers are not seen being drawn.
  if (drawToMemory(&dc, r) == 1 && memDC) dc.BitBlt(0, 0, r.Width(), r.Height(), memDC, 0, 0, SRCCOPY);
}

BEGIN_MESSAGE_MAP(CStaticSpctmCCD1C, CStatic)
  ON_WM_PAINT()
  ON_MESSAGE(WM_KEYDOWN, &CStaticSpctmCCD1C::OnKeyDown)
END_MESSAGE_MAP()

CDlgSpctmCCD1C::CDlgSpctmCCD1C(CWnd* parent) : CDialog(IDD, parent) {}

CDlgSpctmCCD1C::~CDlgSpctmCCD1C() {
  // The window has to go while the control members still exist. When the base destructor runs,
  // they are already destroyed.
  if (GetSafeHwnd()) DestroyWindow();
}

// The first pass attaches the control objects to their windows; later passes only move the check
// states. Four checks go to fields of the dialog and are carried on by OnChecks and OnWave, while
// the measure check is bound directly to the control's own flag.
void CDlgSpctmCCD1C::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SPCTM, spctmCtrl);
  DDX_Control(pDX, IDC_CLASS, classBox);
  DDX_Control(pDX, IDC_KIND, kindBox);
  DDX_Control(pDX, IDC_GROUP, groupBox);
  DDX_Control(pDX, IDC_CHANNEL, channelBox);
  DDX_Control(pDX, IDC_CROSS, crossBox);
  DDX_Control(pDX, IDC_SETTING, settingButton);
  DDX_Control(pDX, IDC_NORMAL, normalButton);
  DDX_Control(pDX, IDC_MOVE, moveButton);
  DDX_Control(pDX, IDC_IN, inButton);
  DDX_Control(pDX, IDC_OUT, outButton);
  DDX_Control(pDX, IDC_DRAWSETTING, drawSettingButton);
  DDX_Control(pDX, IDC_MOVE_WAVE, moveWaveButton);
  DDX_Check(pDX, IDC_SELECT_INFO, showSelect);
  DDX_Check(pDX, IDC_AXIS_INFO, showInfo);
  DDX_Check(pDX, IDC_BAR, showBar);
  DDX_Check(pDX, IDC_WAVE, showWave);
  DDX_Check(pDX, IDC_MEASURE, spctmCtrl.showMeasures);
}

BOOL CDlgSpctmCCD1C::OnInitDialog() {
  // The base call runs the data exchange that attaches the controls; the icons and list entries
  // below need those windows.
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(2003), TRUE);
  const std::pair<CButton*, UINT> buttonIcons[] = {{&settingButton, 3406}, {&inButton, 3430},
                                                   {&outButton, 3435},     {&moveButton, 3389},
                                                   {&normalButton, 3394},  {&drawSettingButton, 3442},
                                                   {&moveWaveButton, 3446}};
  for (const auto& [button, icon] : buttonIcons) button->SetIcon(afxui::loadIcon(icon));
  // The position in the list is the value used everywhere else: "Group Max" is entry 3 and
  // therefore groupType 3. Inserting or reordering entries changes the meaning of stored numbers;
  // the class and kind lists below work the same way.
  for (const char* s : {"MEG Sensor", "Group Mean", "Group Min", "Group Max", "Average Positive", "Average Negative",
                        "Root-Mean-Square"})
    groupBox.AddString(CString(s));
  groupBox.SetCurSel(groupType);
  for (const char* s : {"Active", "Control", "MixActCtl"}) classBox.AddString(CString(s));
  classBox.SetCurSel(dataClass);
  for (const char* s : {"Real Data", "Imag Data", "Power/Phase"}) kindBox.AddString(CString(s));
  kindBox.SetCurSel(dataKind);
  // Puts the check fields into the boxes once everything else is filled.
  UpdateData(FALSE);
  return TRUE;
}

// Refreshes the dialog's own dataset and trial pointers. The actions below use the control's
// version of this check, which keeps a separate pair.
bool CDlgSpctmCCD1C::checkCurrentTrial() {
  if (dataSets) dataset = dataSets->getSessionData(-1);
  trial = dataset ? dataset->getTrialqv(-1) : nullptr;
  return trial != nullptr;
}

// Only marks the control as needing paint; the drawing happens in its OnPaint. Without a window it
// does nothing, so the actions can also run before the dialog is created.
void CDlgSpctmCCD1C::repaint(bool erase) {
  if (spctmCtrl.GetSafeHwnd()) spctmCtrl.Invalidate(erase ? TRUE : FALSE);
}

// Fills both channel lists from the cells of the active row and selects the entries of the current
// pair. Returns 0 when there is no trial, class data or row; the lists are cleared only after the
// first checks have passed.
int CDlgSpctmCCD1C::fillChannelCombos() {
  if (!spctmCtrl.checkCurrentTrial()) return 0;
  CSpctmTrlCCDataqv* data = spctmCtrl.classData();
  if (!data || !data->spctmCC || data->actSnsCount <= 0) return 0;
  channelBox.ResetContent();
  crossBox.ResetContent();
  // The active channel may lie outside the rows of this class, so the nearest valid row is used.
  const INT64 row = std::clamp<INT64>(data->actSns, 0, data->actSnsCount - 1);
  CSpctmChnChnDataqv* cells = data->spctmCC[row];
  if (!cells) return 0;
  // -1 stays if the active or crossed channel has no listed cell, and SetCurSel(-1) then shows the
  // box without a selection.
  int mainItem = -1, crossItem = -1;
  for (INT64 c = 0; c < data->cxcSnsCount; ++c) {
    // Skipping cells makes list positions and cell indices differ: with cells 0, 2 and 5 selected,
    // cell 5 is entry 2.
    if (!cells[c].selected) continue;
    const INT64 ch = cells[c].secondChannel;
    const CString name = ch >= 0 && ch < spctmCtrl.trial->getTotalChannel()
                             ? spctmCtrl.trial->getChannelName(static_cast<int>(ch))
                             : CString("Wrong Chnl ID");
    // Invalid cells are not listed, so each entry keeps its cell index as item data.
    const int a = channelBox.AddString(name), b = crossBox.AddString(name);
    // OnChannel and OnCross read the cell index back from here.
    channelBox.SetItemData(a, static_cast<DWORD_PTR>(c));
    crossBox.SetItemData(b, static_cast<DWORD_PTR>(c));
    if (c == row) mainItem = a;
    if (c == data->cxcSns) crossItem = b;
  }
  channelBox.SetCurSel(mainItem);
  crossBox.SetCurSel(crossItem);
  return 1;
}

// Carries the state of the drawer and the control into the dialog's fields and then into its
// boxes. Each window is tested first, so the caption and fields are also set when the dialog has
// not been created yet.
int CDlgSpctmCCD1C::updateControls() {
  if (CMEGSpctmCCDrawqv* d = spctmCtrl.spctmDraw) {
    showSelect = d->showSelectInfo ? 1 : 0;
    showInfo = d->showAxisLabels ? 1 : 0;
    showWave = spctmCtrl.showWave ? 1 : 0;
    showBar = spctmCtrl.showBar ? 1 : 0;
  }
  static const char* captions[3] = {"CC-Spectrogram: Active  time window", "CC-Spectrogram: Control time window",
                                    "CC-Spectrogram:Mix of Active/Control time windows"};
  // A class outside 0 to 2 must not index the array and gets the text for an unknown class.
  caption = dataClass >= 0 && dataClass <= 2 ? captions[dataClass] : "CC-Spectrogram channel:Unknown spectral class";
  if (GetSafeHwnd()) SetWindowText(caption);
  if (kindBox.GetSafeHwnd()) kindBox.SetCurSel(dataKind);
  if (channelBox.GetSafeHwnd()) fillChannelCombos();
  // Comes last, when the check fields have their new values; it overwrites whatever the boxes
  // showed.
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

// Mouse handlers get points in the dialog's client area, while the drawer's origin is counted from
// the control's corner, so the point goes by way of screen coordinates. controlPoint is written
// even if the answer is false because the point lies outside.
bool CDlgSpctmCCD1C::overControl(CPoint dialogPoint, CPoint& controlPoint) {
  if (!spctmCtrl.GetSafeHwnd()) return false;
  controlPoint = dialogPoint;
  ClientToScreen(&controlPoint);
  spctmCtrl.ScreenToClient(&controlPoint);
  CRect r;
  spctmCtrl.GetClientRect(&r);
  return r.PtInRect(controlPoint) != 0;
}

// Turns a control pixel into cell indices by dividing its distance from the origin by the cell
// size and adding the first shown cell. With originX 50, cell size 4 and firstTime 10, x = 63
// gives 13 / 4 = 3 and so time 13. Frequency is measured upwards, against the screen's y. The
// result is not limited to the axes.
void CDlgSpctmCCD1C::pointToCell(CPoint p, INT64& time, INT64& freq) const {
  const CMEGSpctmCCDrawqv* d = spctmCtrl.spctmDraw;
  if (!d) {
    time = freq = 0;
    return;
  }
  const double z = d->cell();
  time = truncated((p.x - static_cast<double>(d->originX)) / z) + d->firstTime;
  freq = truncated((static_cast<double>(d->originY) - p.y) / z) + d->firstFreq;
}

// Starts a drag in the current mode. In select mode both ends are put on the pressed cell, so a
// click without movement selects a single cell. Mode 2 starts only while waveforms are shown, as
// there is nothing else for it to move.
void CDlgSpctmCCD1C::pressAt(CPoint p) {
  CSpctmTrlCCDataqv* data = spctmCtrl.classData();
  if (!data) return;
  if (mouseMode == 0) {
    INT64 t = 0, f = 0;
    pointToCell(p, t, f);
    data->setTrialSpctmSelectTimeFreqBB(t, f);
    data->setTrialSpctmSelectTimeFreqEE(t, f);
    repaint(false);
  }
  if (mouseMode == 0 || mouseMode == 1 || (mouseMode == 2 && spctmCtrl.showWave)) {
    lastPoint = p;
    dragging = true;
  }
}

void CDlgSpctmCCD1C::dragTo(CPoint p) {
  CSpctmTrlCCDataqv* data = spctmCtrl.classData();
  CMEGSpctmCCDrawqv* d = spctmCtrl.spctmDraw;
  if (!data || !d || !dragging) return;
  if (mouseMode == 0) {
    // The time end and the frequency begin follow the mouse, and -1 leaves the other bound alone.
    // Pressing at time 10, frequency 40 and dragging to 25 and 30 gives times 10 to 25 and
    // frequencies 30 to 40.
    INT64 t = 0, f = 0;
    pointToCell(p, t, f);
    data->setTrialSpctmSelectTime(-1, t);
    data->setTrialSpctmSelectFreq(f, -1);
  } else if (mouseMode == 1) {
    // The picture follows at half the mouse's speed: 7 pixels move it by 3.
    const INT64 dx = truncated((p.x - lastPoint.x) * 0.5), dy = truncated((p.y - lastPoint.y) * 0.5);
    // lastPoint is left alone here so that slow movement adds up: two single-pixel moves count as
    // 2 pixels and shift the origin by 1.
    if (dx == 0 && dy == 0) return;
    // The limit keeps repeated drags from pushing the origin without end.
    d->originX = std::clamp<INT64>(d->originX + dx, -1000000, 1000000);
    d->originY = std::clamp<INT64>(d->originY + dy, -1000000, 1000000);
    lastPoint = p;
  } else if (mouseMode == 2) {
    // Waveforms move only vertically, with the same half speed and the same collecting of small
    // steps.
    const INT64 dy = truncated((p.y - lastPoint.y) * 0.5);
    if (dy == 0) return;
    d->waveBaseY = std::clamp<INT64>(d->waveBaseY + dy, -1000000, 1000000);
    lastPoint = p;
  }
  repaint(false);
}

void CDlgSpctmCCD1C::releaseAt(CPoint p) {
  // The release point still counts for the selection. This has to come before dragging is cleared,
  // because dragTo ignores calls outside a drag.
  if (dragging && mouseMode == 0) dragTo(p);
  if (mouseMode == 1 || mouseMode == 2) lastPoint = p;
  dragging = false;
}

// Makes a cell one pixel larger, up to 1000. The step starts from cell(), the size in use when
// points are turned into cells, and the result is mirrored in the control's zoom. The memory
// picture is dropped so that the next paint builds it again.
int CDlgSpctmCCD1C::zoomIn() {
  CMEGSpctmCCDrawqv* d = spctmCtrl.spctmDraw;
  if (!d) return 0;
  d->cellSize = std::min(d->cell() + 1.0, 1000.0);
  spctmCtrl.zoom = d->cellSize;
  spctmCtrl.releaseMemory();
  repaint(true);
  return 1;
}

int CDlgSpctmCCD1C::zoomOut() {
  CMEGSpctmCCDrawqv* d = spctmCtrl.spctmDraw;
  if (!d) return 0;
  // One pixel per cell is the smallest size, so repeated zooming out stops there and never reaches
  // zero.
  d->cellSize = std::max(d->cell() - 1.0, 1.0);
  spctmCtrl.zoom = d->cellSize;
  spctmCtrl.releaseMemory();
  repaint(true);
  return 1;
}

// Sets the colour range to the value range found in the data for the current class, kind, group
// and channel. The boxes are read only if the window exists, so the method also works without one.
int CDlgSpctmCCD1C::autofit() {
  if (GetSafeHwnd()) UpdateData(TRUE);
  if (!spctmCtrl.checkCurrentTrial()) return 0;
  spctmDraw = spctmCtrl.spctmDraw;
  CSpctmTrlCCDataqv* data = spctmCtrl.classData();
  if (!data || !spctmDraw) return 0;
  double lo = 0, hi = 0;
  // channelIndex is the cell chosen last in either channel list, since OnChannel and OnCross both
  // write it.
  data->getSpctmRange4OneChnlShowAbs(&lo, &hi, 1, dataKind, channelIndex, -1, groupType);
  spctmDraw->m_stdThreshold = lo;
  spctmDraw->m_stdMax = hi;
  repaint(true);
  return 1;
}

// Lets the contour map begin ten cells before the selected time and frequency, but not below 0: a
// selection at time 25 starts the map at 15, one at 4 starts it at 0. Without a settings window
// the indices are still set and only the repaint is left out.
int CDlgSpctmCCD1C::linkContourMap() {
  CMEGSpctmCCDrawqv* d = spctmCtrl.spctmDraw;
  if (!d || !spctmCtrl.checkCurrentTrial()) return 0;
  CSpctmTrlCCDataqv* data = spctmCtrl.classData();
  if (!data) return 0;
  INT64 t = 0, f = 0;
  data->getTrialSpctmSelectTimeFreqBB(t, f);
  d->m_beginTimeIdx = std::max<INT64>(t - 10, 0);
  d->m_beginFreqIdx = std::max<INT64>(f - 10, 0);
  if (stdSettings) stdSettings->repaintControlledWindows();
  return 1;
}

// Hands this window's state to the settings window and brings it to the front. The fields are
// assigned before updateControls so that it shows the current class, kind and channel. Returns 0
// if there is no settings window.
int CDlgSpctmCCD1C::openSettings() {
  if (!stdSettings) return 0;
  stdSettings->addControlledWindow(&spctmCtrl);
  stdSettings->spctmDraw = spctmDraw;
  stdSettings->dataSets = dataSets;
  stdSettings->dataClass = dataClass;
  stdSettings->dataKind = dataKind;
  stdSettings->face = face;
  // The active channel is a 64-bit index and the field an int, so it is limited to the int range
  // before the cast.
  if (CSpctmTrlCCDataqv* data = spctmCtrl.classData())
    stdSettings->selChnl = static_cast<int>(std::clamp<INT64>(data->actSns, 0, 0x7FFFFFFF));
  stdSettings->ShowWindow(SW_SHOWNORMAL);
  stdSettings->updateControls();
  stdSettings->SetForegroundWindow();
  return 1;
}

void CDlgSpctmCCD1C::OnSetting() { openSettings(); }

// Moves the selected window by one cell along the time or the frequency axis. The spin's sign is
// reversed: a delta of -1 turns the range 5 to 9 into 6 to 10. Any delta other than 1 or -1 only
// repaints.
int CDlgSpctmCCD1C::shiftSelection(bool time, int delta) {
  if (!spctmCtrl.checkCurrentTrial()) return 0;
  CSpctmTrlCCDataqv* data = spctmCtrl.classData();
  if (!data) return 0;
  const INT64 shift = delta == 1 ? -1 : delta == -1 ? 1 : 0;
  // The class data clamps the shifted window to its axes (and keeps a bound shifted to -1).
  if (shift != 0) {
    INT64 b = 0, e = 0;
    if (time) {
      // Both bounds are read and moved by the same amount, so the selection keeps its width.
      data->getTrialSpctmSelectTime(b, e);
      data->setTrialSpctmSelectTime(b + shift, e + shift);
    } else {
      data->getTrialSpctmSelectFreq(b, e);
      data->setTrialSpctmSelectFreq(b + shift, e + shift);
    }
  }
  repaint(false);
  return 1;
}

void CDlgSpctmCCD1C::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // WM_SIZE can arrive while the dialog is being created, before the control is attached.
  if (!spctmCtrl.GetSafeHwnd()) return;
  CRect r;
  spctmCtrl.GetWindowRect(&r);
  ScreenToClient(&r);
  // The top left corner stays and the control grows to 10 pixels from the right and bottom edges:
  // with cx = 640 and a left edge at 6 it becomes 624 wide. The lower limit of 1 covers very small
  // and minimised windows.
  spctmCtrl.MoveWindow(r.left, r.top, std::max(1, cx - 10 - r.left), std::max(1, cy - 10 - r.top));
  // The old picture has the old size, and drawToMemory would go on using it.
  spctmCtrl.releaseMemory();
  if (spctmCtrl.spctmDraw) {
    // Both flags are set because the size affects the layout of the spectrum as well as that of
    // the waveforms.
    spctmCtrl.spctmDraw->layoutPending = true;
    spctmCtrl.spctmDraw->waveLayoutPending = 1;
  }
  repaint(false);
}

// The mode number is tested in pressAt, dragTo and releaseAt and indexes the cursor table in
// OnSetCursor, so a new mode needs a place in all of them.
void CDlgSpctmCCD1C::OnModeNormal() { mouseMode = 0; }
void CDlgSpctmCCD1C::OnModeMove() { mouseMode = 1; }
void CDlgSpctmCCD1C::OnModeMoveWave() { mouseMode = 2; }

// Serves three check boxes by transferring all their states at once. UpdateData also reads the
// wave check into the dialog's field, but only OnWave passes that on to the control.
void CDlgSpctmCCD1C::OnChecks() {
  UpdateData(TRUE);
  if (CMEGSpctmCCDrawqv* d = spctmCtrl.spctmDraw) {
    d->showSelectInfo = showSelect != 0;
    d->showAxisLabels = showInfo != 0;
    spctmCtrl.showBar = showBar != 0;
  }
  repaint(true);
}

void CDlgSpctmCCD1C::OnWave() {
  UpdateData(TRUE);
  if (CMEGSpctmCCDrawqv* d = spctmCtrl.spctmDraw) {
    spctmCtrl.showWave = showWave != 0;
    // Showing or hiding waveforms changes the room for the spectrum, so both layouts are requested
    // again and the view returns to the first cell of each axis.
    d->waveLayoutPending = 1;
    d->layoutPending = true;
    d->firstTime = 0;
    d->firstFreq = 0;
  }
  repaint(false);
}

void CDlgSpctmCCD1C::OnIn() {
  UpdateData(TRUE);
  zoomIn();
}

void CDlgSpctmCCD1C::OnOut() {
  UpdateData(TRUE);
  zoomOut();
}

void CDlgSpctmCCD1C::OnAutofit() { autofit(); }

// Scrolls back to the first cells. The repaint goes to the windows registered with the settings
// window, to which openSettings adds this window's control.
void CDlgSpctmCCD1C::OnReset() {
  if (CMEGSpctmCCDrawqv* d = spctmCtrl.spctmDraw) {
    d->firstFreq = 0;
    d->firstTime = 0;
  }
  if (stdSettings) stdSettings->repaintControlledWindows();
}

void CDlgSpctmCCD1C::OnRefresh() { repaint(true); }

void CDlgSpctmCCD1C::OnMeasure() {
  // This alone updates the control, because the measure check is bound to the control's flag in
  // DoDataExchange.
  UpdateData(TRUE);
  repaint(true);
}
void CDlgSpctmCCD1C::OnLink() { linkContourMap(); }

void CDlgSpctmCCD1C::OnClass() {
  const int sel = classBox.GetCurSel();
  if (sel < 0) return;
  // The control draws with its own copy of the class, while the dialog's copy serves the caption
  // and the settings window, so both are set together; OnKind does the same for the kind.
  dataClass = spctmCtrl.dataClass = sel;
  repaint(true);
}

void CDlgSpctmCCD1C::OnKind() {
  const int sel = kindBox.GetCurSel();
  if (sel < 0) return;
  dataKind = spctmCtrl.dataKind = sel;
  repaint(true);
}

void CDlgSpctmCCD1C::OnGroup() {
  const int sel = groupBox.GetCurSel();
  if (sel < 0) return;
  groupType = sel;
  // The drawer needs the group for drawing, and autofit uses the dialog's groupType for the range,
  // so the two have to stay equal.
  if (spctmCtrl.spctmDraw) spctmCtrl.spctmDraw->groupMode = sel;
  repaint(true);
}

void CDlgSpctmCCD1C::OnChannel() {
  const int sel = channelBox.GetCurSel();
  // Class data is fetched only for a real selection, so a box without one ends in the return
  // below.
  CSpctmTrlCCDataqv* data = sel >= 0 ? spctmCtrl.classData() : nullptr;
  if (!data || data->actSnsCount <= 0) return;
  const INT64 cell = static_cast<INT64>(channelBox.GetItemData(sel));
  channelIndex = static_cast<int>(cell);
  // The list was filled from the cells of one row, but actSns selects a row, and the two counts
  // can differ. With 5 rows, choosing cell 7 gives row 4.
  data->actSns = std::clamp<INT64>(cell, 0, data->actSnsCount - 1);
  repaint(true);
}

void CDlgSpctmCCD1C::OnCross() {
  const int sel = crossBox.GetCurSel();
  CSpctmTrlCCDataqv* data = sel >= 0 ? spctmCtrl.classData() : nullptr;
  if (!data || data->cxcSnsCount <= 0) return;
  const INT64 cell = static_cast<INT64>(crossBox.GetItemData(sel));
  channelIndex = static_cast<int>(cell);
  // Here the cell index selects a cell within the row, so the limit is the number of crossed
  // channels.
  data->cxcSns = std::clamp<INT64>(cell, 0, data->cxcSnsCount - 1);
  repaint(true);
}

// Changes the amplitude scale of the dataset's waveforms, not the cell size of the spectrum: a
// negative delta doubles it, a positive one halves it, and 0 is refused.
int CDlgSpctmCCD1C::zoomChannels(int delta) {
  if (!spctmCtrl.checkCurrentTrial() || !spctmCtrl.dataset || delta == 0) return 0;
  double zoom = spctmCtrl.dataset->getShowZoomChnl(-1);
  // A zero, negative or non-finite scale cannot be repaired by doubling or halving, so the step
  // starts from 1 and gives 2 or 0.5.
  if (!std::isfinite(zoom) || zoom <= 0) zoom = 1.0;
  // Doubling and halving stay inside the scales the waveforms accept.
  zoom = std::clamp(delta < 0 ? zoom * 2 : zoom / 2, 1e-6, 1e6);
  spctmCtrl.dataset->setShowZoomChnl(-1, zoom);
  if (spctmCtrl.GetSafeHwnd()) spctmCtrl.Invalidate(FALSE);
  return 1;
}

// Computes the summaries for all channels or only for the active one and then repaints. The wait
// cursor lasts until the method returns, on the early returns too.
int CDlgSpctmCCD1C::updateSummaries(bool all) {
  CWaitCursor wait;
  if (!spctmCtrl.checkCurrentTrial() || !spctmCtrl.spctmDraw) return 0;
  CMEGSpctmCCDataFaceqv* f = spctmCtrl.spctmDraw->getSpctmCCDataFace(false);
  if (!f) return 0;
  if (all) f->cmpSumCCSpctmAllClassType();
  else f->cmpSumCCSpctmAllClassType4ActSns();
  repaint(true);
  return 1;
}

void CDlgSpctmCCD1C::OnZoomSpin(NMHDR* header, LRESULT* result) {
  // A UDN_DELTAPOS notification points to an NMUPDOWN that begins with the NMHDR, which makes the
  // cast valid. The result 0 lets the spin accept the change; another value would block it.
  zoomChannels(reinterpret_cast<NMUPDOWN*>(header)->iDelta);
  *result = 0;
}

void CDlgSpctmCCD1C::OnUpdateAct() { updateSummaries(false); }
void CDlgSpctmCCD1C::OnUpdateAll() { updateSummaries(true); }

void CDlgSpctmCCD1C::OnTimeSpin(NMHDR* header, LRESULT* result) {
  shiftSelection(true, reinterpret_cast<NMUPDOWN*>(header)->iDelta);
  *result = 0;
}

void CDlgSpctmCCD1C::OnFreqSpin(NMHDR* header, LRESULT* result) {
  shiftSelection(false, reinterpret_cast<NMUPDOWN*>(header)->iDelta);
  *result = 0;
}

void CDlgSpctmCCD1C::OnLButtonDown(UINT flags, CPoint point) {
  CWaitCursor wait;
  // Without class data there is nothing to select or move, and the press ends here.
  if (!spctmCtrl.classData()) return;
  CPoint p;
  if (overControl(point, p)) {
    pressAt(p);
    // The capture is taken only if pressAt began a drag; it brings later moves and the release to
    // the dialog even when the mouse leaves the window. The focus then goes to the control so that
    // the keys scroll it.
    if (dragging) SetCapture();
    spctmCtrl.SetFocus();
  }
  CDialog::OnLButtonDown(flags, point);
}

void CDlgSpctmCCD1C::OnMouseMove(UINT flags, CPoint point) {
  CWaitCursor wait;
  CSpctmTrlCCDataqv* data = spctmCtrl.classData();
  if (!data) return;
  CPoint p;
  // Only a drag started by this dialog holds the capture, so ordinary movement over the window
  // changes nothing.
  if (GetCapture() == this) {
    if (overControl(point, p)) {
      dragTo(p);
      if (mouseMode == 0) spctmCtrl.SetFocus();
    } else if (mouseMode == 0) {
      // Outside the control there is no cell under the mouse, so select mode passes -1 for both
      // ends. The drag itself goes on and follows the mouse again once it returns.
      data->setTrialSpctmSelectTimeFreqEE(-1, -1);
    }
  }
  CDialog::OnMouseMove(flags, point);
}

void CDlgSpctmCCD1C::OnLButtonUp(UINT flags, CPoint point) {
  CWaitCursor wait;
  CSpctmTrlCCDataqv* data = spctmCtrl.classData();
  if (!data) {
    // A capture kept past the release would take every later mouse message of the program.
    if (GetCapture() == this) ReleaseCapture();
    dragging = false;
    return;
  }
  CPoint p;
  if (overControl(point, p)) {
    // Remembered beforehand because releaseAt clears dragging.
    const bool selecting = dragging && mouseMode == 0;
    releaseAt(p);
    if (selecting) spctmCtrl.SetFocus();
  } else {
    if (dragging && mouseMode == 0 && GetCapture() == this) data->setTrialSpctmSelectTimeFreqEE(-1, -1);
    dragging = false;
  }
  // Reached from inside and outside the control alike, so a finished drag does not keep the
  // capture.
  if (GetCapture() == this) ReleaseCapture();
  CDialog::OnLButtonUp(flags, point);
}

BOOL CDlgSpctmCCD1C::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  static const UINT cursors[] = {spctmcxccursor::kPick, spctmcxccursor::kMove, spctmcxccursor::kMoveWave};
  // The table below has one cursor for each of the modes 0 to 2; any other mode gets the default
  // handling.
  if (mouseMode < 0 || mouseMode > 2) return CDialog::OnSetCursor(window, hitTest, message);
  spctmcxccursor::show(cursors[mouseMode]);
  // TRUE ends the handling of the message, so Windows does not put its own cursor back over the
  // one just shown.
  return TRUE;
}

BEGIN_MESSAGE_MAP(CDlgSpctmCCD1C, CDialog)
  ON_WM_SIZE()
  ON_WM_SETCURSOR()
  ON_BN_CLICKED(IDC_SETTING, &CDlgSpctmCCD1C::OnSetting)
  ON_BN_CLICKED(IDC_NORMAL, &CDlgSpctmCCD1C::OnModeNormal)
  ON_BN_CLICKED(IDC_MOVE, &CDlgSpctmCCD1C::OnModeMove)
  ON_BN_CLICKED(IDC_MOVE_WAVE, &CDlgSpctmCCD1C::OnModeMoveWave)
  ON_BN_CLICKED(IDC_SELECT_INFO, &CDlgSpctmCCD1C::OnChecks)
  ON_BN_CLICKED(IDC_AXIS_INFO, &CDlgSpctmCCD1C::OnChecks)
  ON_BN_CLICKED(IDC_BAR, &CDlgSpctmCCD1C::OnChecks)
  ON_BN_CLICKED(IDC_MEASURE, &CDlgSpctmCCD1C::OnMeasure)
  ON_BN_CLICKED(IDC_WAVE, &CDlgSpctmCCD1C::OnWave)
  ON_BN_CLICKED(IDC_IN, &CDlgSpctmCCD1C::OnIn)
  ON_BN_CLICKED(IDC_OUT, &CDlgSpctmCCD1C::OnOut)
  ON_BN_CLICKED(IDC_AUTOFIT, &CDlgSpctmCCD1C::OnAutofit)
  ON_BN_CLICKED(IDC_RESET, &CDlgSpctmCCD1C::OnReset)
  ON_BN_CLICKED(IDC_REFRESH, &CDlgSpctmCCD1C::OnRefresh)
  ON_BN_CLICKED(IDC_LINK, &CDlgSpctmCCD1C::OnLink)
  ON_CBN_SELCHANGE(IDC_CLASS, &CDlgSpctmCCD1C::OnClass)
  ON_CBN_SELCHANGE(IDC_KIND, &CDlgSpctmCCD1C::OnKind)
  ON_CBN_SELCHANGE(IDC_GROUP, &CDlgSpctmCCD1C::OnGroup)
  ON_CBN_SELCHANGE(IDC_CHANNEL, &CDlgSpctmCCD1C::OnChannel)
  ON_CBN_SELCHANGE(IDC_CROSS, &CDlgSpctmCCD1C::OnCross)
  ON_NOTIFY(UDN_DELTAPOS, IDC_TIME_SPIN, &CDlgSpctmCCD1C::OnTimeSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_FREQ_SPIN, &CDlgSpctmCCD1C::OnFreqSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_ZOOM_SPIN, &CDlgSpctmCCD1C::OnZoomSpin)
  ON_BN_CLICKED(IDC_UPDATE_ACT, &CDlgSpctmCCD1C::OnUpdateAct)
  ON_BN_CLICKED(IDC_UPDATE_ALL, &CDlgSpctmCCD1C::OnUpdateAll)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()
