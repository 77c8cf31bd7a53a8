// The "Neuronet Settings" dialog of the embeddable volume source network renderer.
#include "render3d/volume_source_coherence_show_3d_d3d/DlgVicsSettings.h"

#include "afx/MessageBox.h"
#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"
#include "afxui/MessageMap.h"
#include "render3d/meg_sensor_source_3d_d3d/DialogFields.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"
#include "render3d/volume_source_coherence_show_3d_d3d/VICS3Drender.h"
#include "render3d/volume_source_coherence_show_3d_d3d/VicsPanel.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/NtwkRegion.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using afxui::Control;
using D = CDlgVicsSettings;

// OnAnimate and OnTimer swap these two captions on the button. The dialog template spells the
// first one out again, so a change here has to be repeated there or the button's text differs
// before and after the first run.
constexpr const char* kAnimate = "Animate...";
constexpr const char* kStop = "Stop...";

// Menu commands without an action here.
enum : UINT { ID_CONNECT_SIZE = 9951, ID_MANAGER = 9954, ID_SOURCE_SIZE = 32771, ID_FONT = 32772 };
enum : UINT { ID_REFRESH = 32780 };

// The dialog template below names the same menu id, which ties the two together. Entries with id 0
// are popups that only hold children; the ids inside them have to match an ON_COMMAND entry in the
// message map to do anything.
const afxui::MenuTemplateRegistration registerMenu({
    .id = D::kMenu,
    .items = {{0, "Edit", {{D::ID_UPDATE_DATA, "Update Data", {}}, {ID_CONNECT_SIZE, "Connect Size", {}},
                           {ID_SOURCE_SIZE, "Source Size", {}}, {ID_REFRESH, "Refresh", {}},
                           {ID_MANAGER, "Source-Coherence Manager", {}}}},
              {0, "Material", {{D::ID_MATERIAL_BASIC, "Setup Material for Basic Connect...", {}},
                               {D::ID_MATERIAL_POSITIVE, "Setup Material for Positive Connect...", {}},
                               {D::ID_MATERIAL_NEGATIVE, "Setup Material for Negative Connect...", {}},
                               {ID_FONT, "Setup Font for Information...", {}}}},
              {0, "Show", {{D::ID_TOGGLE_SOURCES, "Toggle Sources...", {}},
                           {D::ID_TOGGLE_CONNECT, "Toggle Connect...", {}}}},
              {0, "Graph", {{D::ID_GT_THRESHOLD, "Graph Theory or Small World Threshold", {}},
                            {D::ID_GT_PRECISE, "Graph Theory or Small World Precise", {}}}}},
});

// Apply is the default button, so Enter applies the fields, while Exit carries IDOK and ends in
// OnOK, which only hides the window. The captions 1101 to 1103 are fixed text that no code
// touches.
const afxui::DialogTemplateRegistration registerDialog({
    .id = D::IDD,
    .caption = "Neuronet Settings",
    .cx = 170,
    .cy = 246,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls =
        {
            {D::IDC_SLICE_RANGE, Control::Text, "Total Time Slices", 7, 7, 76, 8},
            {D::IDC_SLICE, Control::Edit, "", 7, 17, 62, 14, ES_AUTOHSCROLL},
            {D::IDC_SPIN_SLICE, Control::Spin, "", 70, 17, 11, 14, UDS_ARROWKEYS},
            {D::IDC_RANGE, Control::Text, "Coherence Range", 88, 7, 76, 8},
            {D::IDC_THRESHOLD, Control::Edit, "", 88, 17, 62, 14, ES_AUTOHSCROLL},
            {D::IDC_SPIN_THRESHOLD, Control::Spin, "", 151, 17, 11, 14, UDS_ARROWKEYS},
            {D::IDC_CONNECT_COUNT, Control::Text, "Connect Max", 7, 36, 155, 8},
            {D::IDC_CONNECT_MAX, Control::Edit, "", 7, 46, 62, 14, ES_AUTOHSCROLL},
            {1101, Control::Text, "Connect Size", 7, 64, 60, 8},
            {D::IDC_CONNECT_SIZE, Control::Edit, "", 7, 74, 44, 14, ES_AUTOHSCROLL},
            {1102, Control::Text, "Source Size", 60, 64, 50, 8},
            {D::IDC_SOURCE_SIZE, Control::Edit, "", 60, 74, 44, 14, ES_AUTOHSCROLL},
            {1103, Control::Text, "Axis Size", 113, 64, 50, 8},
            {D::IDC_AXIS_SIZE, Control::Edit, "", 113, 74, 44, 14, ES_AUTOHSCROLL},
            {D::IDC_AUTOFIT_COLOR, Control::CheckBox, "Autofit Color", 7, 96, 76, 10},
            {D::IDC_AUTOFIT_PLACE, Control::CheckBox, "Autofit  Place", 88, 96, 76, 10},
            {D::IDC_CONNECT_DIRECTION, Control::CheckBox, "Connect Direction", 7, 108, 76, 10},
            {D::IDC_CONNECT_COLOR, Control::CheckBox, "Connect Color", 88, 108, 76, 10},
            {D::IDC_AXES, Control::CheckBox, "Axes...", 7, 120, 76, 10},
            {D::IDC_AXIS_DIRECTION, Control::CheckBox, "Axis Direction", 88, 120, 76, 10},
            {D::IDC_FIDUCIALS, Control::CheckBox, "Fiducial...", 7, 132, 76, 10},
            {D::IDC_INFORMATION, Control::CheckBox, "Information...", 88, 132, 76, 10},
            {D::IDC_SHOW_SOURCES, Control::CheckBox, "Show Sources", 7, 144, 76, 10},
            {D::IDC_ANIMATE, Control::PushButton, "Animate...", 7, 162, 48, 14},
            {D::IDC_UPDATE, Control::PushButton, "Update", 61, 162, 48, 14},
            {D::IDC_ADVANCED, Control::PushButton, "Advanced...", 115, 162, 48, 14},
            {D::IDC_GT_STAT, Control::PushButton, "GT SW Stat", 7, 180, 48, 14},
            {D::IDC_GT_ALL, Control::PushButton, "GT SW All", 61, 180, 48, 14},
            {D::IDC_APPLY, Control::DefPushButton, "Apply", 7, 224, 48, 14},
            {IDOK, Control::PushButton, "Exit", 115, 224, 48, 14},
        },
    .menu = D::kMenu,
});

}  // namespace

// The check boxes bound to OnApply store the whole panel, so a field that does not parse blocks
// them. Show Sources and Axis Direction have handlers of their own that read just their box and
// work whatever the edits hold.
BEGIN_MESSAGE_MAP(CDlgVicsSettings, CDialogEx)
  ON_WM_TIMER()
  ON_WM_INITMENUPOPUP()
  ON_BN_CLICKED(IDC_AUTOFIT_COLOR, &CDlgVicsSettings::OnApply)
  ON_BN_CLICKED(IDC_AUTOFIT_PLACE, &CDlgVicsSettings::OnApply)
  ON_BN_CLICKED(IDC_AXES, &CDlgVicsSettings::OnApply)
  ON_BN_CLICKED(IDC_CONNECT_DIRECTION, &CDlgVicsSettings::OnApply)
  ON_BN_CLICKED(IDC_CONNECT_COLOR, &CDlgVicsSettings::OnApply)
  ON_BN_CLICKED(IDC_FIDUCIALS, &CDlgVicsSettings::OnApply)
  ON_BN_CLICKED(IDC_INFORMATION, &CDlgVicsSettings::OnApply)
  ON_BN_CLICKED(IDC_APPLY, &CDlgVicsSettings::OnApply)
  ON_EN_CHANGE(IDC_THRESHOLD, &CDlgVicsSettings::OnChangeThresholdOrSlice)
  ON_EN_CHANGE(IDC_SLICE, &CDlgVicsSettings::OnChangeThresholdOrSlice)
  ON_EN_CHANGE(IDC_CONNECT_SIZE, &CDlgVicsSettings::OnChangeConnectSize)
  ON_EN_CHANGE(IDC_CONNECT_MAX, &CDlgVicsSettings::OnChangeConnectMax)
  ON_EN_CHANGE(IDC_SOURCE_SIZE, &CDlgVicsSettings::OnChangeSourceSize)
  ON_EN_CHANGE(IDC_AXIS_SIZE, &CDlgVicsSettings::OnChangeAxisSize)
  ON_BN_CLICKED(IDC_SHOW_SOURCES, &CDlgVicsSettings::OnShowSources)
  ON_BN_CLICKED(IDC_AXIS_DIRECTION, &CDlgVicsSettings::OnAxisDirection)
  ON_BN_CLICKED(IDC_UPDATE, &CDlgVicsSettings::OnUpdate)
  ON_BN_CLICKED(IDC_ANIMATE, &CDlgVicsSettings::OnAnimate)
  ON_BN_CLICKED(IDC_ADVANCED, &CDlgVicsSettings::OnAdvanced)
  ON_BN_CLICKED(IDC_GT_STAT, &CDlgVicsSettings::OnGtStat)
  ON_BN_CLICKED(IDC_GT_ALL, &CDlgVicsSettings::OnGtAll)
  ON_COMMAND(ID_UPDATE_DATA, &CDlgVicsSettings::OnUpdateData)
  ON_COMMAND(ID_MATERIAL_BASIC, &CDlgVicsSettings::OnMaterialBasic)
  ON_COMMAND(ID_MATERIAL_POSITIVE, &CDlgVicsSettings::OnMaterialPositive)
  ON_COMMAND(ID_MATERIAL_NEGATIVE, &CDlgVicsSettings::OnMaterialNegative)
  ON_COMMAND(ID_TOGGLE_SOURCES, &CDlgVicsSettings::OnToggleSources)
  ON_COMMAND(ID_TOGGLE_CONNECT, &CDlgVicsSettings::OnToggleConnect)
  ON_COMMAND(ID_GT_THRESHOLD, &CDlgVicsSettings::OnGtThreshold)
  ON_COMMAND(ID_GT_PRECISE, &CDlgVicsSettings::OnGtPrecise)
  ON_COMMAND(ID_CONNECT_SIZE, &CDlgVicsSettings::OnNoAction)
  ON_COMMAND(ID_MANAGER, &CDlgVicsSettings::OnNoAction)
  ON_COMMAND(ID_SOURCE_SIZE, &CDlgVicsSettings::OnNoAction)
  ON_COMMAND(ID_FONT, &CDlgVicsSettings::OnNoAction)
  ON_COMMAND(ID_REFRESH, &CDlgVicsSettings::OnNoAction)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN_SLICE, &CDlgVicsSettings::OnDeltaposSlice)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN_THRESHOLD, &CDlgVicsSettings::OnDeltaposThreshold)
END_MESSAGE_MAP()

CDlgVicsSettings::CDlgVicsSettings(CWnd* parent) : CDialogEx(IDD, parent) {}

// The timer goes while its window still exists. The window is destroyed here rather than left to
// the base class, so messages sent during the teardown still meet a complete object with its
// button and result window.
CDlgVicsSettings::~CDlgVicsSettings() {
  if (GetSafeHwnd()) KillTimer(kTimerAnimate);
  DestroyWindow();
}

// The base call comes first because it sets up the controls. A renderer need not be bound yet:
// updateMenuChecks then leaves the two Show items unmarked, and the next loadSettings corrects
// them.
BOOL CDlgVicsSettings::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(kIcon), TRUE);
  updateMenuChecks();
  return TRUE;
}

// Runs in both directions: members to controls for UpdateData(FALSE), controls to members for
// UpdateData(TRUE). It touches the dialog's members only; loadSettings and applySettings carry the
// values from and to the renderer.
void CDlgVicsSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // The button member gets its window in this exchange. Until then it has none, which is why
  // OnAnimate and OnTimer test its handle before they set the caption.
  DDX_Control(pDX, IDC_ANIMATE, m_btnAnimate);
  dlgfields::exchangeInt64(pDX, IDC_SLICE, m_llSlice);
  DDX_Text(pDX, IDC_THRESHOLD, m_dThreshold);
  DDX_Check(pDX, IDC_AUTOFIT_COLOR, m_iAutofitColor);
  DDX_Check(pDX, IDC_AUTOFIT_PLACE, m_iAutofitPlace);
  DDX_Check(pDX, IDC_CONNECT_DIRECTION, m_iConnectDirection);
  DDX_Check(pDX, IDC_CONNECT_COLOR, m_iConnectColor);
  DDX_Check(pDX, IDC_AXES, m_iAxes);
  DDX_Check(pDX, IDC_FIDUCIALS, m_iFiducials);
  dlgfields::exchangeInt64(pDX, IDC_CONNECT_MAX, m_llConnectMax);
  DDX_Check(pDX, IDC_INFORMATION, m_iInformation);
  DDX_Text(pDX, IDC_CONNECT_SIZE, m_dConnectSize);
  DDX_Text(pDX, IDC_SOURCE_SIZE, m_dSourceSize);
  DDX_Text(pDX, IDC_AXIS_SIZE, m_dAxisSize);
  DDX_Check(pDX, IDC_SHOW_SOURCES, m_iShowSources);
  DDX_Check(pDX, IDC_AXIS_DIRECTION, m_iAxisDirection);
  // The labels are shown only.
  if (pDX->m_bSaveAndValidate) return;
  DDX_Text(pDX, IDC_SLICE_RANGE, m_strSliceRange);
  DDX_Text(pDX, IDC_RANGE, m_strRange);
  DDX_Text(pDX, IDC_CONNECT_COUNT, m_strConnectCount);
}

CFaceVolumSourceCoherenceImageqv* CDlgVicsSettings::imageFace() {
  return m_pRenderer ? m_pRenderer->getFaceVolumSourceCoherenceImage() : nullptr;
}

// The index -1 asks the facade for its current image. The lookup is repeated on each call and
// nothing is kept, so every use needs its own null test. A non-null result also proves that
// m_pRenderer is set.
CVolumSourcCoherencImagqv* CDlgVicsSettings::currentImage() {
  CFaceVolumSourceCoherenceImageqv* face = imageFace();
  return face ? face->getSam3Dqv(-1) : nullptr;
}

// Repaints through the renderer, and only once the host control has a window. The dialog's own
// controls are not refreshed by this; that is the work of loadSettings.
void CDlgVicsSettings::invalidate() {
  if (m_pRenderer && m_pRenderer->hostControl && m_pRenderer->hostControl->GetSafeHwnd())
    m_pRenderer->updateViewers();
}

// There are three outcomes once the renderer has its data. With an image the labels are filled and
// the result is 1; without a facade placeholders are shown, also with 1; a facade without a
// current image gives 0 and leaves the slice and the labels as they were. The other fields are
// refreshed in all three.
int CDlgVicsSettings::loadSettings() {
  CVICS3Drenderqv* r = m_pRenderer;
  // The renderer brings its data bindings up to date before anything is read from it. When that
  // fails no member has been changed, so the dialog goes on showing its previous state.
  if (!r || !r->updateMEGData()) return 0;
  m_dThreshold = r->threshold;
  m_iAutofitColor = r->autofitColor;
  m_iAutofitPlace = r->autofitPlace;
  m_iConnectDirection = r->connectDirection;
  m_iConnectColor = r->connectColor;
  m_iAxes = r->showAxes;
  m_iFiducials = r->showFiducials;
  m_llConnectMax = r->connectMax;
  m_iInformation = r->showInformation;
  m_dConnectSize = r->connectSize;
  m_dSourceSize = r->sourceSize;
  m_dAxisSize = r->axisSize;
  m_iShowSources = r->showSources;
  m_iAxisDirection = r->axisDirection;
  // The facade is fetched separately, not through currentImage, because the branches below must
  // tell a missing facade from a facade that has no current image.
  CFaceVolumSourceCoherenceImageqv* face = imageFace();
  CVolumSourcCoherencImagqv* image = face ? face->getSam3Dqv(-1) : nullptr;
  int result = 1;
  if (image) {
    m_llSlice = image->getTimeSliceID();
    m_strSliceRange.Format("Slice:0~%lld", static_cast<long long>(image->getTimeSliceTotal()));
    // The range is fitted once, on the first load that finds an image; a load without one does not
    // use up the flag. The threshold is read again because the fit may move it, and the range
    // label is formatted afterwards so that it shows the fitted limits. Later loads keep the
    // user's threshold.
    if (m_iFirstLoad) {
      r->autoFitColor2Sci();
      m_dThreshold = r->threshold;
      m_iFirstLoad = 0;
    }
    m_strRange.Format("VSC Range:%0.3f~%0.3f", r->rangeMin, r->rangeMax);
    // The upper limit pairs each of the n positions with each of them, itself included and both
    // directions counted: n = 1000 gives "Connect Num:0~1000000". The product is 64-bit because n
    // = 50000 already gives 2500000000, more than a 32-bit int holds.
    const long long n = image->getSizeWHD();
    m_strConnectCount.Format("Connect Num:0~%lld", n * n);
  } else if (!face) {
    m_llSlice = 0;
    m_strSliceRange.Format("No Slice:%lld", 0LL);
    m_strRange.Format("No Range:%0.3f %0.3f", 0.0, 1.0);
    m_strConnectCount.Format("No Connect:0~%lld", 0LL);
  } else {
    result = 0;
  }
  // Before the window exists only the members are filled; a later exchange then shows them.
  if (GetSafeHwnd()) {
    UpdateData(FALSE);
    updateMenuChecks();
  }
  return result;
}

// Checks the fields, refreshes the renderer's bindings and only then stores. A result of 0 does
// not always mean that nothing was stored: without a current image the settings have already
// reached the renderer, and just the slice is left alone.
int CDlgVicsSettings::applySettings() {
  // A refused field stops here: nothing is stored from values the user did not give.
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  CVICS3Drenderqv* r = m_pRenderer;
  if (!r || !r->updateMEGData()) return 0;
  r->threshold = m_dThreshold;
  r->autofitColor = m_iAutofitColor;
  r->autofitPlace = m_iAutofitPlace;
  r->connectDirection = m_iConnectDirection;
  r->connectColor = m_iConnectColor;
  r->showAxes = m_iAxes;
  r->showFiducials = m_iFiducials;
  r->showInformation = m_iInformation;
  r->showSources = m_iShowSources;
  r->axisDirection = m_iAxisDirection;
  // Sizes and the connection limit of 0 or less are ignored.
  if (m_llConnectMax > 0) r->connectMax = m_llConnectMax;
  // A refused value stays in the dialog's member and edit while the renderer keeps its own. With a
  // renderer size of 1.0, typing 0 and applying leaves 1.0 in force, and the edit shows 1.0 again
  // after the next loadSettings.
  if (m_dConnectSize > 0) r->connectSize = m_dConnectSize;
  if (m_dSourceSize > 0) r->sourceSize = m_dSourceSize;
  if (m_dAxisSize > 0) r->axisSize = m_dAxisSize;
  CVolumSourcCoherencImagqv* image = currentImage();
  if (!image) return 0;
  // The typed slice is not sent to the image. The member goes back to the image's slice, and the
  // edit follows at the next exchange towards the controls.
  m_llSlice = image->getTimeSliceID();
  return 1;
}

// The result is not looked at: after a refused field the repaint simply draws the unchanged
// settings again.
void CDlgVicsSettings::OnApply() {
  applySettings();
  invalidate();
}

// The opposite direction to Apply: the renderer's values overwrite the controls, and edits that
// were typed but not stored are lost.
void CDlgVicsSettings::OnUpdate() { loadSettings(); }

bool CDlgVicsSettings::editNumber(int id, double& value) { return vics::editNumber(*this, id, value); }

void CDlgVicsSettings::OnChangeThresholdOrSlice() {
  // Read while typing: a field that is not a number yet is left for the next change.
  double v = 0;
  // Only the dialog's member follows the typing. The renderer gets the threshold from
  // applySettings, unlike the sizes and the connection limit, which are passed on at each
  // keystroke.
  if (editNumber(IDC_THRESHOLD, v)) m_dThreshold = v;
  if (editNumber(IDC_SLICE, v) && v == std::trunc(v)) m_llSlice = static_cast<int64_t>(v);
}

// Writes the field only for a number above 0, so an empty edit, "-3" or "0" leaves the last good
// value. A NaN fails the comparison and is left out as well.
void CDlgVicsSettings::takePositive(int id, double& field) {
  double v = 0;
  if (editNumber(id, v) && v > 0) field = v;
}

// The edit is read twice, once for the dialog's member and once for the renderer, so both hold the
// same value and a later applySettings does not undo it. The null test must come first, since the
// second call binds a reference into the renderer. Nothing is repainted here.
void CDlgVicsSettings::OnChangeConnectSize() {
  if (!m_pRenderer) return;
  takePositive(IDC_CONNECT_SIZE, m_dConnectSize);
  takePositive(IDC_CONNECT_SIZE, m_pRenderer->connectSize);
}

void CDlgVicsSettings::OnChangeConnectMax() {
  double v = 0;
  // Takes whole numbers from 1 up to 9.0e18, which is below the int64_t maximum of about 9.22e18,
  // so the cast below is always in range. "300" is stored; "2.5", "0" and "1e19" are ignored and
  // the old limit stays.
  if (!m_pRenderer || !editNumber(IDC_CONNECT_MAX, v) || v != std::trunc(v) || !(v > 0) || v > 9.0e18) return;
  m_llConnectMax = m_pRenderer->connectMax = static_cast<int64_t>(v);
}

void CDlgVicsSettings::OnChangeSourceSize() {
  if (!m_pRenderer) return;
  takePositive(IDC_SOURCE_SIZE, m_dSourceSize);
  takePositive(IDC_SOURCE_SIZE, m_pRenderer->sourceSize);
}

void CDlgVicsSettings::OnChangeAxisSize() {
  if (!m_pRenderer) return;
  takePositive(IDC_AXIS_SIZE, m_dAxisSize);
  takePositive(IDC_AXIS_SIZE, m_pRenderer->axisSize);
}

// Reads the one box directly instead of calling UpdateData, so half-typed text in an edit cannot
// block it. Member and renderer are set together; otherwise the next applySettings would depend on
// a stale member.
void CDlgVicsSettings::OnShowSources() {
  if (!m_pRenderer) return;
  m_iShowSources = IsDlgButtonChecked(IDC_SHOW_SOURCES) ? 1 : 0;
  m_pRenderer->showSources = m_iShowSources;
  invalidate();
}

void CDlgVicsSettings::OnAxisDirection() {
  if (!m_pRenderer) return;
  m_iAxisDirection = IsDlgButtonChecked(IDC_AXIS_DIRECTION) ? 1 : 0;
  m_pRenderer->axisDirection = m_iAxisDirection;
  invalidate();
}

// Starts or stops the animation. The fields are checked here before applySettings repeats the
// check, because its 0 can also mean that no image is there, and that does not stop this command.
void CDlgVicsSettings::OnAnimate() {
  if (!m_pRenderer || (GetSafeHwnd() && !UpdateData(TRUE))) return;
  applySettings();
  KillTimer(kTimerAnimate);
  m_ullTimer = 0;
  // OnTimer sets this flag after a tick that stepped a slice, so it stands for an animation that
  // has really moved, not for a timer that was merely started.
  if (m_pRenderer->animationFlag) {
    m_pRenderer->animationFlag = 0;
    if (m_btnAnimate.GetSafeHwnd()) m_btnAnimate.SetWindowText(kAnimate);
  } else {
    // The lower bound of 1 matters because of the cast: an interval of -1 would turn into
    // 4294967295 as a UINT.
    m_ullTimer = SetTimer(kTimerAnimate, static_cast<UINT>(std::max(m_pRenderer->animationInterval, 1)));
  }
}

void CDlgVicsSettings::OnTimer(UINT_PTR id) {
  if (id != kTimerAnimate) {
    CDialogEx::OnTimer(id);
    return;
  }
  // The timer is left running when the renderer or its data is missing, so the animation carries
  // on by itself once they are back.
  if (!m_pRenderer || !m_pRenderer->updateMEGData()) return;
  // An image without slices has nothing to animate.
  if (!vics::stepSlice(currentImage(), 1, true)) return;
  // Brings the new slice number into the dialog. All fields are rewritten with it, so text typed
  // but not applied is replaced at each step.
  loadSettings();
  invalidate();
  // Set only after a successful step, together with the caption, so that the next click on the
  // button is taken as a stop. Later ticks repeat the same values.
  m_pRenderer->animationFlag = 1;
  if (m_btnAnimate.GetSafeHwnd()) m_btnAnimate.SetWindowText(kStop);
}

void CDlgVicsSettings::OnDeltaposSlice(NMHDR* header, LRESULT* result) {
  *result = 0;
  const int delta = dlgfields::deltaOf(header);
  // The arrow's sign is turned round: a delta of -1 steps one slice forward, +1 one slice back,
  // and any other delta asks for a step of 0. When no step was made, neither the panel nor the
  // view is refreshed.
  if (!vics::stepSlice(currentImage(), delta == -1 ? 1 : delta == 1 ? -1 : 0, false)) return;
  if (GetSafeHwnd()) UpdateData(TRUE);
  // The slice comes back from the image, so the edit shows where the step really ended. Fields not
  // yet applied return to the renderer's values.
  loadSettings();
  invalidate();
}

void CDlgVicsSettings::OnDeltaposThreshold(NMHDR* header, LRESULT* result) {
  *result = 0;
  // This test also covers the renderer: an image can only come from a bound one, so r is used
  // below without a test of its own.
  if (!currentImage()) return;
  CVICS3Drenderqv* r = m_pRenderer;
  if (r->rangeMax > 0) {
    // One click moves the threshold by a hundredth of the range's upper end. With rangeMax 2.0 the
    // step is 0.02, so 1.00 becomes 1.02, and 1.99 would become 2.01 but is held at 2.0.
    const double step = r->rangeMax / 100;
    const int delta = dlgfields::deltaOf(header);
    if (delta == -1) r->threshold += step;
    else if (delta == 1) r->threshold -= step;
    // std::clamp requires the lower bound not to exceed the upper one; the test for rangeMax > 0
    // above guarantees it.
    r->threshold = std::clamp(r->threshold, 0.0, r->rangeMax);
  }
  if (GetSafeHwnd()) UpdateData(TRUE);
  loadSettings();
  invalidate();
}

// Refits the range on request. Yes passes 1 and No passes 0, so both answers run the fit and there
// is no way to cancel it. Without an image no question is asked, and the load still refreshes the
// panel.
void CDlgVicsSettings::OnUpdateData() {
  CVolumSourcCoherencImagqv* image = currentImage();
  if (image) {
    const int answer = AfxMessageBox(CString("Exlude same point connection!?"), MB_YESNO);
    image->autoFitColor2Sci(answer == IDYES ? 1 : 0);
  }
  loadSettings();
}

// The material editors belong to the host control, which they repaint while editing; without
// one they keep the owner they had.
CWnd* CDlgVicsSettings::materialOwner() const {
  return m_pRenderer ? static_cast<CWnd*>(m_pRenderer->hostControl) : nullptr;
}

void CDlgVicsSettings::OnMaterialBasic() {
  if (m_pRenderer) m_pRenderer->connectMaterial.setUpMaterial(materialOwner());
}

void CDlgVicsSettings::OnMaterialPositive() {
  if (m_pRenderer) m_pRenderer->connectMaterialPositive.setUpMaterial(materialOwner());
}

void CDlgVicsSettings::OnMaterialNegative() {
  if (m_pRenderer) m_pRenderer->connectMaterialNegative.setUpMaterial(materialOwner());
}

void CDlgVicsSettings::OnToggleSources() {
  if (!m_pRenderer) return;
  m_pRenderer->showSources = m_pRenderer->showSources ? 0 : 1;
  updateMenuChecks();
  invalidate();
}

// This switch has no check box and no member in the dialog: the renderer holds it, and the menu's
// check mark is its only display here.
void CDlgVicsSettings::OnToggleConnect() {
  if (!m_pRenderer) return;
  m_pRenderer->showConnect = m_pRenderer->showConnect ? 0 : 1;
  updateMenuChecks();
  invalidate();
}

void CDlgVicsSettings::OnAdvanced() {
  if (m_pRenderer) m_pRenderer->showDlgVlmSrcCohShowAdvancedSet(nullptr, nullptr);
}

int CDlgVicsSettings::reportGraphTheory(bool allSeeds) {
  if (!m_pRenderer || (GetSafeHwnd() && !UpdateData(TRUE))) return 0;
  // The return value is ignored because a bad field was caught above and a missing image is tested
  // next.
  applySettings();
  CVolumSourcCoherencImagqv* image = currentImage();
  if (!image) return 0;
  CVICS3Drenderqv* r = m_pRenderer;
  // The report gets the image but no threshold argument, so the threshold has to be placed in the
  // image before the call. It stays there after the report.
  image->netThreshold[0] = r->threshold;
  const CString text =
      vics::graphTheoryReport(*image, allSeeds, r->region, m_iGtThreshold, r->connectDirection, m_iGtPrecise);
  // The report ends with the result window's own return value; the image's name goes along with
  // the text.
  return m_resultWindow.showRichInfo02(text, image->getSamName());
}

void CDlgVicsSettings::OnGtStat() { reportGraphTheory(false); }

void CDlgVicsSettings::OnGtAll() { reportGraphTheory(true); }

// This switch and the precise one live in the dialog alone, so loadSettings and applySettings
// leave them untouched. A change counts from the next report; one already shown is not recomputed.
void CDlgVicsSettings::OnGtThreshold() {
  m_iGtThreshold = m_iGtThreshold ? 0 : 1;
  updateMenuChecks();
}

void CDlgVicsSettings::OnGtPrecise() {
  m_iGtPrecise = m_iGtPrecise ? 0 : 1;
  updateMenuChecks();
}

// Derives the marks from the current state each time instead of flipping them, so it can be called
// at any moment and any number of times. Without a window or a menu it does nothing.
void CDlgVicsSettings::updateMenuChecks() {
  CMenu* menu = GetSafeHwnd() ? GetMenu() : nullptr;
  if (!menu) return;
  auto mark = [menu](UINT id, bool on) { menu->CheckMenuItem(id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); };
  mark(ID_GT_THRESHOLD, m_iGtThreshold != 0);
  mark(ID_GT_PRECISE, m_iGtPrecise != 0);
  mark(ID_TOGGLE_CONNECT, m_pRenderer && m_pRenderer->showConnect);
  mark(ID_TOGGLE_SOURCES, m_pRenderer && m_pRenderer->showSources);
}

// Catches changes that did not refresh the menu themselves, such as a click on the Show Sources
// box, just before the marks become visible.
void CDlgVicsSettings::OnInitMenuPopup(CMenu*, UINT, BOOL) { updateMenuChecks(); }

void CDlgVicsSettings::OnNoAction() {}

// Exit neither applies the fields nor destroys the window, so the dialog can be shown again with
// its state. A running animation goes on while hidden, because the timer is not stopped here.
void CDlgVicsSettings::OnOK() { ShowWindow(SW_HIDE); }

// Esc and the caption's close box arrive here. The base handler is not called, since it would end
// the dialog instead of hiding it.
void CDlgVicsSettings::OnCancel() { ShowWindow(SW_HIDE); }
