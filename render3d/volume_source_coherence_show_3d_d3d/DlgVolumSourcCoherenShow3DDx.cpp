// The "3D Neural Network Viewer" window: its template and menu, the panel exchange, the slice
// steps and the animation, the region dialog, the graph-theory reports and the pointer.
#include "render3d/volume_source_coherence_show_3d_d3d/DlgVolumSourcCoherenShow3DDx.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"
#include "afxui/MessageMap.h"
#include "afxui/MouseInput.h"
#include "render3d/meg_sensor_source_3d_d3d/DialogFields.h"
#include "render3d/volume_source_coherence_show_3d_d3d/DlgNetworkAdvancedSettings.h"
#include "render3d/volume_source_coherence_show_3d_d3d/VicsPanel.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/NtwkRegion.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

using afxui::Control;
using D = CDlgVolumSourcCoherenShow3DDx;

// The button switches between these captions as the animation stops and starts. The window
// template contains the first one as plain text, so both places must be changed together.
constexpr const char* kAnimate = "Animate...";
constexpr const char* kStop = "Stop...";

// Exit carries IDOK, so the menu item and the panel button share OnOK. The message map also serves
// the sensor picking and sensor shape commands, which have no item in this menu.
const afxui::MenuTemplateRegistration registerMenu({
    .id = D::kMenu,
    .items = {{0, "File", {{D::ID_UPDATE_DATA, "Update Data", {}}, {D::ID_REFRESH, "Refresh", {}},
                           {D::ID_MANAGER, "Source-Coherence Manager", {}}, {IDOK, "Exit", {}}}},
              {0, "Edit", {{D::ID_CONNECT_SIZE, "Connect Size", {}},
                           {D::ID_SOURCE_SIZE, "Source Size", {}},
                           {D::ID_MATERIAL_BASIC, "Setup Material for Basic Connect...", {}},
                           {D::ID_MATERIAL_POSITIVE, "Setup Material for Positive Connect...", {}},
                           {D::ID_MATERIAL_NEGATIVE, "Setup Material for Negative Connect...", {}},
                           {D::ID_FONT, "Setup Font for Information...", {}},
                           {D::ID_GT_THRESHOLD, "Graph Theory or Small World Threshold", {}},
                           {D::ID_GT_DIRECTION, "Graph Theory or Small World Direction", {}},
                           {D::ID_GT_PRECISE, "Graph Threory or Small World Precise", {}}}},
              {0, "View ", {{D::ID_NORMAL, "Normal", {}}, {D::ID_ROTATE, "Rotate", {}}, {D::ID_ZOOM, "Zoom", {}},
                            {D::ID_MOVE, "Move", {}}, {D::ID_TOGGLE_SOURCES, "Toggle Sources...", {}},
                            {D::ID_TOGGLE_CONNECT, "Toggle Connect...", {}}}}},
});

// The panel on the left, the drawing control on the right.
const afxui::DialogTemplateRegistration registerWindow({
    .id = D::IDD,
    .caption = "3D Neural Network Viewer",
    .cx = 449,
    .cy = 367,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls =
        {
            {D::IDC_SLICE_RANGE, Control::Text, "Total Time Slices", 5, 5, 130, 8},
            {D::IDC_SLICE, Control::Edit, "", 5, 15, 118, 13, ES_AUTOHSCROLL},
            {D::IDC_SPIN_SLICE, Control::Spin, "", 124, 15, 10, 13, UDS_ARROWKEYS},
            {D::IDC_RANGE, Control::Text, "Coherence Range", 5, 32, 130, 8},
            {D::IDC_THRESHOLD, Control::Edit, "", 5, 42, 118, 13, ES_AUTOHSCROLL},
            {D::IDC_SPIN_THRESHOLD, Control::Spin, "", 124, 42, 10, 13, UDS_ARROWKEYS},
            {D::IDC_CONNECT_COUNT, Control::Text, "Connect Max", 5, 59, 130, 8},
            {D::IDC_CONNECT_MAX, Control::Edit, "", 5, 69, 118, 13, ES_AUTOHSCROLL},
            {1101, Control::Text, "Connect Size", 5, 86, 65, 8},
            {D::IDC_CONNECT_SIZE, Control::Edit, "", 72, 84, 62, 13, ES_AUTOHSCROLL},
            {1102, Control::Text, "Source Size", 5, 102, 65, 8},
            {D::IDC_SOURCE_SIZE, Control::Edit, "", 72, 100, 62, 13, ES_AUTOHSCROLL},
            {1103, Control::Text, "Axis Size", 5, 118, 65, 8},
            {D::IDC_AXIS_SIZE, Control::Edit, "", 72, 116, 62, 13, ES_AUTOHSCROLL},
            {D::IDC_AUTOFIT_COLOR, Control::CheckBox, "Autofit Color", 5, 136, 65, 10},
            {D::IDC_AUTOFIT_PLACE, Control::CheckBox, "Autofit  Place", 72, 136, 72, 10},
            {D::IDC_SHOW_SOURCES, Control::CheckBox, "Show Sources", 5, 149, 65, 10},
            {D::IDC_CONNECT_DIRECTION, Control::CheckBox, "Connect Direction", 72, 149, 72, 10},
            {D::IDC_CONNECT_COLOR, Control::CheckBox, "Connect Color", 5, 162, 65, 10},
            {D::IDC_AXES, Control::CheckBox, "Axes...", 72, 162, 72, 10},
            {D::IDC_AXIS_DIRECTION, Control::CheckBox, "Axis Direction", 5, 175, 65, 10},
            {D::IDC_FIDUCIAL, Control::CheckBox, "Fiducial...", 72, 175, 72, 10},
            {D::IDC_INFORMATION, Control::CheckBox, "Information...", 5, 188, 65, 10},
            {D::IDC_ANIMATE, Control::PushButton, "Animate...", 5, 206, 64, 14},
            {D::IDC_UPDATE, Control::PushButton, "Update", 72, 206, 64, 14},
            {D::IDC_ADVANCED, Control::PushButton, "Advanced...", 5, 224, 64, 14},
            {D::IDC_APPLY, Control::DefPushButton, "Apply", 72, 224, 64, 14},
            {D::IDC_GT_STAT, Control::PushButton, "GT SW Stat", 5, 242, 64, 14},
            {D::IDC_GT_ALL, Control::PushButton, "GT SW ALL", 72, 242, 64, 14},
            {IDOK, Control::PushButton, "Exit", 72, 345, 64, 14},
            {D::IDC_VIEW, Control::Text, "", 145, 5, 294, 352, SS_NOTIFY},
        },
    .menu = D::kMenu,
});

}  // namespace

// Messages not listed here go on to the base window class. A range entry passes the command id to
// its handler, which a plain ON_COMMAND does not; that is why ID_MOVE and ID_TORUS have ranges of
// one id. ID_ROTATE has to lie between ID_NORMAL and ID_ZOOM, or it would lose its handler.
BEGIN_MESSAGE_MAP(CDlgVolumSourcCoherenShow3DDx, CDlgVolumSourcCoherenShow3DDxBase)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_INITMENUPOPUP()
  ON_BN_CLICKED(IDC_AUTOFIT_COLOR, &CDlgVolumSourcCoherenShow3DDx::OnApply)
  ON_BN_CLICKED(IDC_AUTOFIT_PLACE, &CDlgVolumSourcCoherenShow3DDx::OnApply)
  ON_BN_CLICKED(IDC_AXES, &CDlgVolumSourcCoherenShow3DDx::OnApply)
  ON_BN_CLICKED(IDC_CONNECT_DIRECTION, &CDlgVolumSourcCoherenShow3DDx::OnApply)
  ON_BN_CLICKED(IDC_CONNECT_COLOR, &CDlgVolumSourcCoherenShow3DDx::OnApply)
  ON_BN_CLICKED(IDC_FIDUCIAL, &CDlgVolumSourcCoherenShow3DDx::OnApply)
  ON_BN_CLICKED(IDC_INFORMATION, &CDlgVolumSourcCoherenShow3DDx::OnApply)
  ON_BN_CLICKED(IDC_APPLY, &CDlgVolumSourcCoherenShow3DDx::OnApply)
  ON_EN_CHANGE(IDC_THRESHOLD, &CDlgVolumSourcCoherenShow3DDx::OnChangeThresholdOrSlice)
  ON_EN_CHANGE(IDC_SLICE, &CDlgVolumSourcCoherenShow3DDx::OnChangeThresholdOrSlice)
  ON_EN_CHANGE(IDC_CONNECT_SIZE, &CDlgVolumSourcCoherenShow3DDx::OnChangeConnectSize)
  ON_EN_CHANGE(IDC_CONNECT_MAX, &CDlgVolumSourcCoherenShow3DDx::OnChangeConnectMax)
  ON_EN_CHANGE(IDC_SOURCE_SIZE, &CDlgVolumSourcCoherenShow3DDx::OnChangeSourceSize)
  ON_EN_CHANGE(IDC_AXIS_SIZE, &CDlgVolumSourcCoherenShow3DDx::OnChangeAxisSize)
  ON_BN_CLICKED(IDC_SHOW_SOURCES, &CDlgVolumSourcCoherenShow3DDx::OnShowSources)
  ON_BN_CLICKED(IDC_AXIS_DIRECTION, &CDlgVolumSourcCoherenShow3DDx::OnAxisDirection)
  ON_BN_CLICKED(IDC_UPDATE, &CDlgVolumSourcCoherenShow3DDx::OnUpdate)
  ON_BN_CLICKED(IDC_ANIMATE, &CDlgVolumSourcCoherenShow3DDx::OnAnimate)
  ON_BN_CLICKED(IDC_ADVANCED, &CDlgVolumSourcCoherenShow3DDx::OnAdvanced)
  ON_BN_CLICKED(IDC_GT_STAT, &CDlgVolumSourcCoherenShow3DDx::OnGtStat)
  ON_BN_CLICKED(IDC_GT_ALL, &CDlgVolumSourcCoherenShow3DDx::OnGtAll)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN_SLICE, &CDlgVolumSourcCoherenShow3DDx::OnDeltaposSlice)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN_THRESHOLD, &CDlgVolumSourcCoherenShow3DDx::OnDeltaposThreshold)
  ON_COMMAND(ID_REFRESH, &CDlgVolumSourcCoherenShow3DDx::OnRefresh)
  ON_COMMAND(ID_MANAGER, &CDlgVolumSourcCoherenShow3DDx::OnManager)
  ON_COMMAND(ID_MATERIAL_BASIC, &CDlgVolumSourcCoherenShow3DDx::OnMaterialBasic)
  ON_COMMAND(ID_MATERIAL_POSITIVE, &CDlgVolumSourcCoherenShow3DDx::OnMaterialPositive)
  ON_COMMAND(ID_MATERIAL_NEGATIVE, &CDlgVolumSourcCoherenShow3DDx::OnMaterialNegative)
  ON_COMMAND(ID_TOGGLE_SOURCES, &CDlgVolumSourcCoherenShow3DDx::OnToggleSources)
  ON_COMMAND(ID_TOGGLE_CONNECT, &CDlgVolumSourcCoherenShow3DDx::OnToggleConnect)
  ON_COMMAND_RANGE(ID_NORMAL, ID_ZOOM, &CDlgVolumSourcCoherenShow3DDx::OnPointerMode)
  ON_COMMAND_RANGE(ID_MOVE, ID_MOVE, &CDlgVolumSourcCoherenShow3DDx::OnPointerMode)
  ON_COMMAND(ID_GT_THRESHOLD, &CDlgVolumSourcCoherenShow3DDx::OnGtThreshold)
  ON_COMMAND(ID_GT_DIRECTION, &CDlgVolumSourcCoherenShow3DDx::OnGtDirection)
  ON_COMMAND(ID_GT_PRECISE, &CDlgVolumSourcCoherenShow3DDx::OnGtPrecise)
  ON_COMMAND(ID_PICK_SENSOR, &CDlgVolumSourcCoherenShow3DDx::OnPickSensor)
  ON_COMMAND_RANGE(ID_CUBE, ID_BALL, &CDlgVolumSourcCoherenShow3DDx::OnSensorShape)
  ON_COMMAND_RANGE(ID_TORUS, ID_TORUS, &CDlgVolumSourcCoherenShow3DDx::OnSensorShape)
  ON_COMMAND(ID_UPDATE_DATA, &CDlgVolumSourcCoherenShow3DDx::OnNoAction)
  ON_COMMAND(ID_CONNECT_SIZE, &CDlgVolumSourcCoherenShow3DDx::OnNoAction)
  ON_COMMAND(ID_SOURCE_SIZE, &CDlgVolumSourcCoherenShow3DDx::OnNoAction)
  ON_COMMAND(ID_FONT, &CDlgVolumSourcCoherenShow3DDx::OnNoAction)
END_MESSAGE_MAP()

CDlgVolumSourcCoherenShow3DDx::CDlgVolumSourcCoherenShow3DDx(CWnd* parent)
    : CDlgVolumSourcCoherenShow3DDxBase(IDD, parent) {}

// The order is timer, region dialog, window. Members are destroyed only after this body, so the
// drawing control and the button are still whole while the window is torn down and its last
// messages arrive.
CDlgVolumSourcCoherenShow3DDx::~CDlgVolumSourcCoherenShow3DDx() {
  if (GetSafeHwnd()) KillTimer(kTimerAnimate);
  // The region dialog reads the control and its region: it goes first.
  m_pDlgAdvanced.reset();
  DestroyWindow();
}

BOOL CDlgVolumSourcCoherenShow3DDx::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(kIcon), TRUE);
  afxui::routeMouseMessages(this, false);
  // The two size commands are greyed because they do nothing here: the message map sends them to
  // OnNoAction, and the panel's edits set the sizes.
  if (CMenu* menu = GetMenu()) {
    // The casts give the braced list a single element type, which the loop needs in order to
    // deduce it.
    for (UINT id : {UINT(ID_CONNECT_SIZE), UINT(ID_SOURCE_SIZE)}) menu->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
  }
  return TRUE;
}

void CDlgVolumSourcCoherenShow3DDx::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // The drawing control is a member and exists before its window does; this exchange attaches it
  // to the view area of the template. Its settings can therefore be read and written earlier,
  // while drawing has to wait.
  DDX_Control(pDX, IDC_VIEW, m_view);
  DDX_Control(pDX, IDC_ANIMATE, m_btnAnimate);
  dlgfields::exchangeInt64(pDX, IDC_SLICE, m_llSlice);
  DDX_Text(pDX, IDC_THRESHOLD, m_dThreshold);
  dlgfields::exchangeInt64(pDX, IDC_CONNECT_MAX, m_llConnectMax);
  DDX_Text(pDX, IDC_CONNECT_SIZE, m_dConnectSize);
  DDX_Text(pDX, IDC_SOURCE_SIZE, m_dSourceSize);
  DDX_Text(pDX, IDC_AXIS_SIZE, m_dAxisSize);
  // Pairs each check box with its member. The table holds addresses inside this object, so it must
  // be built anew on each call and could not be static.
  const struct {
    int id;
    int* value;
  } checks[] = {{IDC_AUTOFIT_COLOR, &m_iAutofitColor},         {IDC_AUTOFIT_PLACE, &m_iAutofitPlace},
                {IDC_SHOW_SOURCES, &m_iShowSources},           {IDC_CONNECT_DIRECTION, &m_iConnectDirection},
                {IDC_CONNECT_COLOR, &m_iConnectColor},         {IDC_AXES, &m_iAxes},
                {IDC_AXIS_DIRECTION, &m_iAxisDirection},       {IDC_FIDUCIAL, &m_iFiducial},
                {IDC_INFORMATION, &m_iInformation}};
  // One loop serves both directions of the exchange. A new check box needs a row in the table, and
  // also a line each in loadSettings and applySettings, or its value never reaches the control.
  for (const auto& c : checks) DDX_Check(pDX, c.id, *c.value);
  // The labels are shown only.
  if (pDX->m_bSaveAndValidate) return;
  DDX_Text(pDX, IDC_SLICE_RANGE, m_strSliceRange);
  DDX_Text(pDX, IDC_RANGE, m_strRange);
  DDX_Text(pDX, IDC_CONNECT_COUNT, m_strConnectCount);
}

// ---- panel ---------------------------------------------------------------------------------

int CDlgVolumSourcCoherenShow3DDx::loadSettings() {
  CStatVlmSrcCohShow3DDxqv& c = m_view;
  // Fails before any member is touched, so without data the panel keeps what it showed.
  if (!c.updateMEGData()) return 0;
  m_dThreshold = c.threshold;
  m_llConnectMax = c.connectMax;
  m_dConnectSize = c.connectSize;
  m_dSourceSize = c.sourceSize;
  m_dAxisSize = c.axisSize;
  m_iAutofitColor = c.m_iAutofitColor;
  m_iAutofitPlace = c.m_iAutofitPlace;
  m_iShowSources = c.showSources;
  m_iConnectDirection = c.connectDirection;
  m_iConnectColor = c.connectColor;
  m_iAxes = c.showAxes;
  m_iAxisDirection = c.axisDirection;
  m_iFiducial = c.showFiducials;
  m_iInformation = c.showInformation;
  // Keeps the facade and its image apart: both missing is an ordinary empty viewer, while a facade
  // without a current image makes the result 0 further down.
  CFaceVolumSourceCoherenceImageqv* face = c.currentImageFace();
  CVolumSourcCoherencImagqv* image = face ? face->getSam3Dqv(-1) : nullptr;
  int result = 1;
  if (image) {
    // A negative slice id is shown as 0, so an id of -1 gives "0" in the edit.
    m_llSlice = std::max<int64_t>(image->getTimeSliceID(), 0);
    m_strSliceRange.Format("Slice:0~%lld", static_cast<long long>(image->getTimeSliceTotal()));
    // Fits the range on the first load that has an image; loads without one leave the flag set for
    // later. The threshold is copied a second time because the fit may have changed it, and the
    // range label has to follow the fit to show the new limits.
    if (m_iFirstLoad) {
      c.autoFitColor2Sci();
      m_dThreshold = c.threshold;
      m_iFirstLoad = 0;
    }
    m_strRange.Format("VSC Range:%0.3f~%0.3f", c.rangeMin, c.rangeMax);
    // The square counts each ordered pair, a position with itself included: n = 200 gives "Connect
    // Num:0~40000". The 64-bit type keeps larger grids from overflowing, for n = 100000 the
    // product is 10000000000.
    const long long n = image->getSizeWHD();
    m_strConnectCount.Format("Connect Num:0~%lld", n * n);
  } else {
    m_llSlice = 0;
    m_strSliceRange.Format("No Slice:%lld", 0LL);
    m_strRange.Format("No Range:%0.3f %0.3f", 0.0, 1.0);
    m_strConnectCount.Format("No Connect:0~%lld", 0LL);
    // The placeholders are shown in both cases, but only a facade without a current image counts
    // as a failure.
    if (face) result = 0;
  }
  if (GetSafeHwnd()) UpdateData(FALSE);
  return result;
}

int CDlgVolumSourcCoherenShow3DDx::applySettings() {
  // A refused field stops here: nothing is stored from values the user did not give.
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  // From here on the values go straight into the control, field by field. The control's bindings
  // are refreshed first, and a failure there leaves its settings as they were.
  CStatVlmSrcCohShow3DDxqv& c = m_view;
  if (!c.updateMEGData()) return 0;
  c.threshold = m_dThreshold;
  c.m_iAutofitColor = m_iAutofitColor;
  c.m_iAutofitPlace = m_iAutofitPlace;
  c.showSources = m_iShowSources;
  c.connectDirection = m_iConnectDirection;
  c.connectColor = m_iConnectColor;
  c.showAxes = m_iAxes;
  c.axisDirection = m_iAxisDirection;
  c.showFiducials = m_iFiducial;
  c.showInformation = m_iInformation;
  // Sizes and the connection limit of 0 or less are ignored.
  if (m_llConnectMax > 0) c.connectMax = m_llConnectMax;
  // A size of 0 or less stays in the panel's edit but not in the control, which goes on with its
  // last positive value until a valid one is applied. The next loadSettings writes that value back
  // into the edit.
  if (m_dConnectSize > 0) c.connectSize = m_dConnectSize;
  if (m_dSourceSize > 0) c.sourceSize = m_dSourceSize;
  if (m_dAxisSize > 0) c.axisSize = m_dAxisSize;
  // The typed slice is not applied: the panel shows the image's.
  if (CVolumSourcCoherencImagqv* image = c.currentImage()) m_llSlice = std::max<int64_t>(image->getTimeSliceID(), 0);
  // A missing image is no failure here, because the settings have been stored all the same.
  // Callers that need an image, such as reportGraphTheory, test for it themselves.
  return 1;
}

// Repaints whatever the result was; after a refused field the view is drawn again with the old
// settings.
void CDlgVolumSourcCoherenShow3DDx::OnApply() {
  applySettings();
  redraw();
}

// Reloads the panel from the drawing control, dropping typed values that were not applied.
void CDlgVolumSourcCoherenShow3DDx::OnUpdate() { loadSettings(); }

bool CDlgVolumSourcCoherenShow3DDx::editNumber(int id, double& value) { return vics::editNumber(*this, id, value); }

void CDlgVolumSourcCoherenShow3DDx::OnChangeThresholdOrSlice() {
  // Read while typing: a field that is not a number yet is left for the next change.
  double v = 0;
  // The control does not see the typed threshold yet; it gets it when applySettings next runs.
  if (editNumber(IDC_THRESHOLD, v)) m_dThreshold = v;
  // Only whole numbers within the range of int64_t are taken: "7" is stored, while "7.5" and
  // "1e19" leave the old value. The bound must be tested before the cast, as a double outside the
  // target range has no defined result.
  if (editNumber(IDC_SLICE, v) && v == std::trunc(v) && std::fabs(v) < 9.0e18) m_llSlice = static_cast<int64_t>(v);
}

// One reading of the edit sets the panel member and the control's setting together, so they cannot
// drift apart while the user types. Text that is no number, zero and negative values change
// neither of them: with 3.0 in force, typing "-" and then "-2" still leaves 3.0.
void CDlgVolumSourcCoherenShow3DDx::takePositive(int id, double& panel, double& setting) {
  double v = 0;
  if (editNumber(id, v) && v > 0) panel = setting = v;
}

// The control's setting changes at once, but no repaint is requested; the new size appears with
// the next one.
void CDlgVolumSourcCoherenShow3DDx::OnChangeConnectSize() {
  takePositive(IDC_CONNECT_SIZE, m_dConnectSize, m_view.connectSize);
}

void CDlgVolumSourcCoherenShow3DDx::OnChangeConnectMax() {
  double v = 0;
  // Lets through whole numbers from 1 to 9.0e18, so the cast stays inside int64_t. A NaN already
  // fails the comparison with its truncated value, and infinity fails the upper bound.
  if (!editNumber(IDC_CONNECT_MAX, v) || v != std::trunc(v) || !(v > 0) || v > 9.0e18) return;
  m_llConnectMax = m_view.connectMax = static_cast<int64_t>(v);
}

void CDlgVolumSourcCoherenShow3DDx::OnChangeSourceSize() {
  takePositive(IDC_SOURCE_SIZE, m_dSourceSize, m_view.sourceSize);
}

void CDlgVolumSourcCoherenShow3DDx::OnChangeAxisSize() { takePositive(IDC_AXIS_SIZE, m_dAxisSize, m_view.axisSize); }

// Looks at this box alone, so an unfinished number elsewhere in the panel does not get in the way.
// The member is updated along with the control to keep the panel in step.
void CDlgVolumSourcCoherenShow3DDx::OnShowSources() {
  m_iShowSources = IsDlgButtonChecked(IDC_SHOW_SOURCES) ? 1 : 0;
  m_view.showSources = m_iShowSources;
  redraw();
}

void CDlgVolumSourcCoherenShow3DDx::OnAxisDirection() {
  m_iAxisDirection = IsDlgButtonChecked(IDC_AXIS_DIRECTION) ? 1 : 0;
  m_view.axisDirection = m_iAxisDirection;
  redraw();
}

// ---- slices and animation ------------------------------------------------------------------

void CDlgVolumSourcCoherenShow3DDx::OnAnimate() {
  // A field that does not parse stops the command; a missing image does not.
  if (GetSafeHwnd() && !UpdateData(TRUE)) return;
  // Its result is not needed: bad fields were refused above, and the timer may start without data,
  // in which case the ticks simply do nothing.
  applySettings();
  // The old timer is removed in either case. A stop then only has to reset the flag and the
  // caption, and a start begins a full new interval.
  KillTimer(kTimerAnimate);
  m_ullTimer = 0;
  if (m_view.animationFlag) {
    m_view.animationFlag = 0;
    if (m_btnAnimate.GetSafeHwnd()) m_btnAnimate.SetWindowText(kAnimate);
    return;
  }
  // The first tick that steps a slice sets the animation flag and the button's "Stop...".
  m_ullTimer = SetTimer(kTimerAnimate, static_cast<UINT>(std::max(m_view.animationInterval, 1)));
}

// Each tick steps the image first, then loads the panel and repaints, so the slice number and the
// picture belong together. A tick without a step leaves the timer alive, and the animation resumes
// as soon as a later tick can step.
void CDlgVolumSourcCoherenShow3DDx::OnTimer(UINT_PTR id) {
  if (id != kTimerAnimate) {
    CDialogEx::OnTimer(id);
    return;
  }
  // The trial may have gone since the animation started: the image is looked up again.
  CVolumSourcCoherencImagqv* image = m_view.currentImage();
  // An image without slices has nothing to animate.
  if (!vics::stepSlice(image, 1, true)) return;
  loadSettings();
  redraw(FALSE);
  // Marks the animation as running after a step has succeeded. OnAnimate reads this flag to decide
  // between stopping and starting.
  m_view.animationFlag = 1;
  if (m_btnAnimate.GetSafeHwnd()) m_btnAnimate.SetWindowText(kStop);
}

void CDlgVolumSourcCoherenShow3DDx::OnDeltaposSlice(NMHDR* header, LRESULT* result) {
  *result = 0;
  const int delta = dlgfields::deltaOf(header);
  // The upper arrow reports -1 and moves forward by one slice, the lower one reports +1 and moves
  // back. Any other delta becomes a step of 0. An unsuccessful step ends the handler before the
  // panel is reloaded.
  if (!vics::stepSlice(m_view.currentImage(), delta == -1 ? 1 : delta == 1 ? -1 : 0, false)) return;
  if (GetSafeHwnd()) UpdateData(TRUE);
  // Fetches the slice from the image again, so the edit shows the position that was reached and
  // not a computed one.
  loadSettings();
  redraw();
}

void CDlgVolumSourcCoherenShow3DDx::OnDeltaposThreshold(NMHDR* header, LRESULT* result) {
  *result = 0;
  CStatVlmSrcCohShow3DDxqv& c = m_view;
  // Written as a negated comparison so that a NaN is turned away too. The test gives a usable step
  // size and also keeps the bounds of the clamp below in order.
  if (!(c.rangeMax > 0)) return;
  // A click is worth one percent of rangeMax. With 0.5 the step is 0.005: 0.200 goes to 0.205, and
  // 0.498 would reach 0.503 but is cut to 0.5. Downwards the threshold ends at 0.
  const double step = c.rangeMax / 100;
  const int delta = dlgfields::deltaOf(header);
  if (delta == -1) c.threshold += step;
  else if (delta == 1) c.threshold -= step;
  c.threshold = std::clamp(c.threshold, 0.0, c.rangeMax);
  if (GetSafeHwnd()) UpdateData(TRUE);
  // The panel takes the new threshold from the control, where it was changed, and writes it into
  // the edit.
  loadSettings();
  redraw();
}

// ---- menu ----------------------------------------------------------------------------------

int CDlgVolumSourcCoherenShow3DDx::refreshScene() {
  CWaitCursor wait;
  // The sensors are rebuilt and the range refitted before the single redraw, so the view never
  // shows one without the other. The fit runs here even when the Autofit Color box is off.
  rebuildSensors();
  m_view.autoFitColor2Sci();
  redraw();
  return 1;
}

void CDlgVolumSourcCoherenShow3DDx::OnRefresh() { refreshScene(); }

void CDlgVolumSourcCoherenShow3DDx::OnManager() {
  // Only the facade is required, not a current image, so the manager can also be opened when no
  // image is selected.
  CFaceVolumSourceCoherenceImageqv* face = m_view.currentImageFace();
  if (!face) {
    AfxMessageBox(CString("No Source-coherence data!"), MB_OK);
    return;
  }
  // The manager may change the images in place.
  m_view.invalidateNetworkCache();
  // The manager belongs to the trial's images and may outlive this window: it gets no parent
  // here that it could keep after the window went.
  face->showSamManagerDlg(nullptr, nullptr, nullptr, nullptr);
}

// The three material commands pass the drawing control itself as the window argument and work on
// the material it holds. No panel member is involved, so there is nothing to apply afterwards.
void CDlgVolumSourcCoherenShow3DDx::OnMaterialBasic() { m_view.connectMaterial.setUpMaterial(&m_view); }

void CDlgVolumSourcCoherenShow3DDx::OnMaterialPositive() { m_view.connectMaterialPositive.setUpMaterial(&m_view); }

void CDlgVolumSourcCoherenShow3DDx::OnMaterialNegative() { m_view.connectMaterialNegative.setUpMaterial(&m_view); }

// The menu command has to change three places: the control's switch, the panel member and the
// check box. If the box were left behind, the next applySettings would read it and put the old
// state back.
void CDlgVolumSourcCoherenShow3DDx::OnToggleSources() {
  m_view.showSources = m_view.showSources ? 0 : 1;
  m_iShowSources = m_view.showSources;
  if (GetSafeHwnd()) CheckDlgButton(IDC_SHOW_SOURCES, m_iShowSources);
  redraw();
}

// The panel has no box for this switch, so the control's value is the only one to change; the menu
// mark follows when the popup is next opened.
void CDlgVolumSourcCoherenShow3DDx::OnToggleConnect() {
  m_view.showConnect = m_view.showConnect ? 0 : 1;
  redraw();
}

void CDlgVolumSourcCoherenShow3DDx::OnPointerMode(UINT id) { takePointerMode(id); }

// Held by the window and not by the drawing control, so loading and applying settings do not
// affect it. The next graph-theory report uses it.
void CDlgVolumSourcCoherenShow3DDx::OnGtThreshold() { m_iGtThreshold = m_iGtThreshold ? 0 : 1; }

// The report's direction is the same setting as the panel's Connect Direction box, so both must
// change together; otherwise the applySettings call at the start of a report would restore the old
// value.
void CDlgVolumSourcCoherenShow3DDx::OnGtDirection() {
  m_view.connectDirection = m_view.connectDirection ? 0 : 1;
  m_iConnectDirection = m_view.connectDirection;
  if (GetSafeHwnd()) CheckDlgButton(IDC_CONNECT_DIRECTION, m_iConnectDirection);
}

void CDlgVolumSourcCoherenShow3DDx::OnGtPrecise() { m_iGtPrecise = m_iGtPrecise ? 0 : 1; }

void CDlgVolumSourcCoherenShow3DDx::OnPickSensor() {
  // OnLButtonDown compares the mode with this value to decide whether a press picks a sensor.
  // While it is set, none of the four pointer items in the View menu is marked, since they stand
  // for 300 to 303.
  m_view.m_iMouseMode = 403;
  m_view.m_iShowMegSelMark = 1;
}

void CDlgVolumSourcCoherenShow3DDx::OnSensorShape(UINT id) {
  // Cube is 0, ball is 1, and whatever else reaches this handler becomes 2, which is how the torus
  // gets its number. A further shape in the message map would need its own case here.
  m_view.m_iCoilShape = id == UINT(ID_CUBE) ? 0 : id == UINT(ID_BALL) ? 1 : 2;
  redraw();
}

// Receives just the popup that is about to open, yet tries all marks on it. CheckMenuItem finds
// items by command id and leaves the menu alone when an id is not in it, so no test for the right
// popup is needed.
void CDlgVolumSourcCoherenShow3DDx::updateMenuChecks(CMenu* menu) {
  if (!menu) return;
  auto mark = [menu](UINT id, bool on) { menu->CheckMenuItem(id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); };
  mark(ID_GT_THRESHOLD, m_iGtThreshold != 0);
  mark(ID_GT_DIRECTION, m_view.connectDirection != 0);
  mark(ID_GT_PRECISE, m_iGtPrecise != 0);
  mark(ID_TOGGLE_CONNECT, m_view.showConnect != 0);
  mark(ID_TOGGLE_SOURCES, m_view.showSources != 0);
  // Ties each View item to its mode number. The numbers differ, so at most one item is marked, and
  // setting the others to unchecked in the same pass clears the previous mode.
  const struct {
    UINT id;
    int mode;
  } modes[] = {{ID_NORMAL, 300}, {ID_ROTATE, 301}, {ID_ZOOM, 302}, {ID_MOVE, 303}};
  for (const auto& m : modes) mark(m.id, m_view.m_iMouseMode == m.mode);
}

void CDlgVolumSourcCoherenShow3DDx::OnInitMenuPopup(CMenu* popup, UINT, BOOL) { updateMenuChecks(popup); }

// ---- region dialog and graph theory --------------------------------------------------------

int CDlgVolumSourcCoherenShow3DDx::showAdvanced() {
  // The dialog is made on first use and kept for later calls. It is stored only after its window
  // was created, so a failed attempt frees it, returns 0 and can be repeated.
  if (!m_pDlgAdvanced) {
    auto made = std::unique_ptr<CDlgNetworkAdvancedSettings>(new (std::nothrow) CDlgNetworkAdvancedSettings);
    if (!made || !made->Create(CDlgNetworkAdvancedSettings::IDD, nullptr)) return 0;
    m_pDlgAdvanced = std::move(made);
  }
  CDlgNetworkAdvancedSettings& dlg = *m_pDlgAdvanced;
  // The bindings are renewed on every call, not just at creation, because the control's dataset
  // list may have been exchanged in the meantime.
  dlg.m_pArrayMEData = m_view.m_pArrayMEData;
  dlg.m_pViewer = &m_view;
  // The region is created on demand and stored in the control, then lent to the dialog, so both
  // work on the same object. The dialog must never delete it.
  if (!m_view.region) m_view.region = new CNtwkRegionqv;
  dlg.m_pRegion = m_view.region;
  // Comes after the bindings it works from and before loadSettings, which needs the refreshed
  // image facade for the grid and index texts.
  dlg.updateMEGData();
  dlg.ShowWindow(SW_SHOW);
  dlg.loadSettings();
  return 1;
}

void CDlgVolumSourcCoherenShow3DDx::OnAdvanced() { showAdvanced(); }

int CDlgVolumSourcCoherenShow3DDx::reportGraphTheory(bool allSeeds) {
  // Stops on a field that does not parse or on missing data. Success does not promise an image,
  // hence the separate test below.
  if (!applySettings()) return 0;
  CVolumSourcCoherencImagqv* image = m_view.currentImage();
  if (!image) return 0;
  CStatVlmSrcCohShow3DDxqv& c = m_view;
  // The threshold reaches the report through the image, so it must be set before the call. "GT SW
  // Stat" works with its magnitude and "GT SW ALL" with the signed value: -0.3 becomes 0.3 for the
  // former and stays -0.3 for the latter.
  image->netThreshold[0] = allSeeds ? c.threshold : std::fabs(c.threshold);
  const CString text =
      vics::graphTheoryReport(*image, allSeeds, c.region, m_iGtThreshold, c.connectDirection, m_iGtPrecise);
  return m_resultWindow.showRichInfo02(text, image->getSamName());
}

void CDlgVolumSourcCoherenShow3DDx::OnGtStat() { reportGraphTheory(false); }

void CDlgVolumSourcCoherenShow3DDx::OnGtAll() { reportGraphTheory(true); }

// ---- closing -------------------------------------------------------------------------------

void CDlgVolumSourcCoherenShow3DDx::OnOK() { ShowWindow(SW_HIDE); }

// Closing by Esc or the caption hides the window just as Exit does. The window, its settings and a
// running animation timer all stay in place for the next time it is shown.
void CDlgVolumSourcCoherenShow3DDx::OnCancel() { ShowWindow(SW_HIDE); }

// ---- pointer -------------------------------------------------------------------------------

void CDlgVolumSourcCoherenShow3DDx::OnLButtonDown(UINT flags, CPoint point) {
  CPoint inView;
  // pressView is evaluated first, so it handles every press whatever the mode is, and it has
  // filled inView by the time the pick uses it. With the operands swapped, presses in the other
  // modes would never reach it.
  if (pressView(point, inView) && m_view.m_iMouseMode == 403) {
    m_view.pick3DSnsr02(inView);
    redraw();
  }
  CDialogEx::OnLButtonDown(flags, point);
}

void CDlgVolumSourcCoherenShow3DDx::OnMouseMove(UINT flags, CPoint point) {
  CPoint inView;
  // Only a drag accepted by dragView moves the scene, using the point it delivers; other mouse
  // moves fall through to the lines below.
  if (dragView(point, inView)) {
    CWaitCursor wait;
    m_view.mouseMoveSns(inView);
  }
  // Stored on every move, dragging or not, in the window's own coordinates. It is written after
  // the drag handling, so the latest point is not yet in the member while dragView runs.
  m_ptMouseRaw = point;
  CDialogEx::OnMouseMove(flags, point);
}
