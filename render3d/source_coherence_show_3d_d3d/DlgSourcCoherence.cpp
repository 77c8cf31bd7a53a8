// The source coherence viewer window: its template, the panel exchange, the pointer modes, the
// size drags and the repaints after the panel's commands.
#include "render3d/source_coherence_show_3d_d3d/DlgSourcCoherence.h"

#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "afxui/MessageMap.h"
#include "afxui/MouseInput.h"
#include "render3d/meg_sensor_source_3d_d3d/DialogFields.h"
#include "source/source_coherence/SrcCohFace.h"

#include <algorithm>

namespace {

using afxui::Control;
using D = CDlgSourcCoherence;

// The panel on the left, the 3D control on the right.
const afxui::DialogTemplateRegistration registerWindow({
    .id = D::IDD,
    .caption = "Source Coherence 3D Rendering",
    .cx = 449,
    .cy = 285,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls =
        {
            {D::IDC_RANGE, Control::Text, "Source Coherence  Range", 5, 5, 120, 8},
            {1001, Control::Text, "Threshold N", 5, 16, 55, 8},
            {D::IDC_THRESHOLD_N, Control::Edit, "", 5, 25, 46, 13, ES_AUTOHSCROLL},
            {D::IDC_SPIN_THRESHOLD_N, Control::Spin, "", 52, 25, 10, 13, UDS_ARROWKEYS},
            {1002, Control::Text, "Threshold P", 66, 16, 55, 8},
            {D::IDC_THRESHOLD_P, Control::Edit, "", 66, 25, 46, 13, ES_AUTOHSCROLL},
            {D::IDC_SPIN_THRESHOLD_P, Control::Spin, "", 113, 25, 10, 13, UDS_ARROWKEYS},
            {1003, Control::Text, "Ratio N", 5, 42, 55, 8},
            {D::IDC_RATIO_N, Control::Edit, "", 5, 51, 56, 13, ES_AUTOHSCROLL},
            {1004, Control::Text, "Ratio P", 66, 42, 55, 8},
            {D::IDC_RATIO_P, Control::Edit, "", 66, 51, 56, 13, ES_AUTOHSCROLL},
            {1005, Control::Text, "Total Connect", 5, 68, 55, 8},
            {D::IDC_TOTAL_CONNECT, Control::Edit, "", 5, 77, 56, 13, ES_AUTOHSCROLL | ES_READONLY},
            {1006, Control::Text, "Act Connect", 66, 68, 55, 8},
            {D::IDC_ACT_CONNECT, Control::Edit, "", 66, 77, 46, 13, ES_AUTOHSCROLL},
            {D::IDC_SPIN_ACT_CONNECT, Control::Spin, "", 113, 77, 10, 13, UDS_ARROWKEYS},
            {1007, Control::Text, "Total Slices", 5, 94, 55, 8},
            {D::IDC_TOTAL_SLICES, Control::Edit, "", 5, 103, 56, 13, ES_AUTOHSCROLL | ES_READONLY},
            {1008, Control::Text, "Act Slice", 66, 94, 55, 8},
            {D::IDC_ACT_SLICE, Control::Edit, "", 66, 103, 46, 13, ES_AUTOHSCROLL},
            {D::IDC_SPIN_ACT_SLICE, Control::Spin, "", 113, 103, 10, 13, UDS_ARROWKEYS},
            {D::IDC_AUTOFIT_COLOR, Control::CheckBox, "Autofit Color", 5, 122, 60, 10},
            {D::IDC_AUTOFIT_PLACE, Control::CheckBox, "Autofit  Place", 66, 122, 62, 10},
            {D::IDC_SHOW_LINK, Control::CheckBox, "Connect...", 5, 135, 60, 10},
            {D::IDC_COLOR_LINK, Control::CheckBox, "Connect Color", 66, 135, 62, 10},
            {D::IDC_SHOW_HUB, Control::CheckBox, "Show Loci...", 5, 148, 60, 10},
            {D::IDC_MARK_SELECT, Control::CheckBox, "Mark Select...", 66, 148, 62, 10},
            {D::IDC_FIDUCIAL, Control::CheckBox, "Fiducial...", 5, 161, 60, 10},
            {D::IDC_SHOW_ACT_ONLY, Control::CheckBox, "Show Act Only...", 66, 161, 62, 10},
            {D::IDC_ANIMATE, Control::PushButton, "Animate...", 5, 178, 56, 14},
            {D::IDC_MANAGER, Control::PushButton, "Manager", 66, 178, 56, 14},
            {D::IDC_UPDATE, Control::PushButton, "Update", 5, 196, 56, 14},
            {D::IDC_APPLY, Control::DefPushButton, "Apply", 66, 196, 56, 14},
            {D::IDC_VIEW, Control::Text, "", 130, 5, 309, 270, SS_NOTIFY},
        },
    .menu = 9943,
});

}  // namespace

// This map is searched before that of the settings dialog, so its entries replace the ones for the
// same commands there. Animate is not listed and still reaches CDlgSettingSrcNet::OnAnimate. A
// range takes every number between its ends, lower one first: cube and ball are 9947 and 9948,
// while torus is 9950 and has an entry of its own so that 9949 is not caught.
BEGIN_MESSAGE_MAP(CDlgSourcCoherence, CDlgSourcCoherenceBase)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_BN_CLICKED(IDC_MARK_SELECT, &CDlgSourcCoherence::OnApplyView)
  ON_BN_CLICKED(IDC_FIDUCIAL, &CDlgSourcCoherence::OnApplyView)
  ON_BN_CLICKED(IDC_SHOW_LINK, &CDlgSourcCoherence::OnApplyView)
  ON_BN_CLICKED(IDC_AUTOFIT_PLACE, &CDlgSourcCoherence::OnApplyView)
  ON_BN_CLICKED(IDC_COLOR_LINK, &CDlgSourcCoherence::OnApplyView)
  ON_BN_CLICKED(IDC_SHOW_HUB, &CDlgSourcCoherence::OnApplyView)
  ON_BN_CLICKED(IDC_APPLY, &CDlgSourcCoherence::OnApplyView)
  ON_BN_CLICKED(IDC_AUTOFIT_COLOR, &CDlgSourcCoherence::OnAutofitColorView)
  ON_BN_CLICKED(IDC_UPDATE, &CDlgSourcCoherence::OnUpdateView)
  ON_COMMAND(IDC_UPDATE_DATA, &CDlgSourcCoherence::OnUpdateView)
  ON_BN_CLICKED(IDC_MANAGER, &CDlgSourcCoherence::OnManagerView)
  ON_COMMAND(ID_REFRESH, &CDlgSourcCoherence::OnRefreshView)
  ON_COMMAND_RANGE(ID_SHAPE_CUBE, ID_SHAPE_BALL, &CDlgSourcCoherence::OnShapeView)
  ON_COMMAND_RANGE(ID_SHAPE_TORUS, ID_SHAPE_TORUS, &CDlgSourcCoherence::OnShapeView)
  ON_COMMAND_RANGE(ID_NORMAL, ID_ZOOM, &CDlgSourcCoherence::OnPointerMode)
  ON_COMMAND_RANGE(ID_CONNECTION_SIZE, ID_PICK_CONNECTION, &CDlgSourcCoherence::OnPointerMode)
  ON_COMMAND_RANGE(ID_MOVE, ID_MOVE, &CDlgSourcCoherence::OnPointerMode)
  ON_COMMAND_RANGE(ID_SOURCE_SIZE, ID_SOURCE_SIZE, &CDlgSourcCoherence::OnPointerMode)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN_ACT_CONNECT, &CDlgSourcCoherence::OnDeltaposActConnectView)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN_ACT_SLICE, &CDlgSourcCoherence::OnDeltaposActSliceView)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN_THRESHOLD_N, &CDlgSourcCoherence::OnDeltaposThresholdNView)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN_THRESHOLD_P, &CDlgSourcCoherence::OnDeltaposThresholdPView)
END_MESSAGE_MAP()

CDlgSourcCoherence::CDlgSourcCoherence(CWnd* parent) : CDlgSourcCoherenceBase(parent) { setRenderer(&m_view.net); }

// The window has to go here, while m_view and this class's handlers still exist. The settings
// dialog's destructor also calls DestroyWindow, but by then the control object is already gone.
CDlgSourcCoherence::~CDlgSourcCoherence() { DestroyWindow(); }

void CDlgSourcCoherence::DoDataExchange(CDataExchange* pDX) {
  // This panel has no size edits and no size or arrow switches: the settings dialog's
  // exchange does not apply.
  CDialogEx::DoDataExchange(pDX);
  // Ties the 3D control object to its place in the template. The renderer is a member of that
  // control, so it needs no null test below, unlike in the settings dialog.
  DDX_Control(pDX, IDC_VIEW, m_view);
  DDX_Control(pDX, IDC_ANIMATE, m_btnAnimate);
  CSrcNet3Drenderqv& r = m_view.net;
  DDX_Text(pDX, IDC_RANGE, r.rangeText);
  DDX_Text(pDX, IDC_THRESHOLD_N, r.thresholdNegative);
  DDX_Text(pDX, IDC_THRESHOLD_P, r.thresholdPositive);
  DDX_Text(pDX, IDC_RATIO_N, r.ratioNegative);
  DDX_Text(pDX, IDC_RATIO_P, r.ratioPositive);
  // Pairs each check box with the renderer field it shows. A new switch needs a row here and a
  // control in the template.
  const struct {
    int id;
    int* value;
  } checks[] = {{IDC_AUTOFIT_COLOR, &r.autofitColor}, {IDC_AUTOFIT_PLACE, &r.autofitPlace},
                {IDC_SHOW_LINK, &r.showLinks},        {IDC_COLOR_LINK, &r.colorLinks},
                {IDC_SHOW_HUB, &r.showHubs},          {IDC_MARK_SELECT, &r.markSelect},
                {IDC_FIDUCIAL, &r.showFiducials},     {IDC_SHOW_ACT_ONLY, &r.showActiveOnly}};
  for (const auto& c : checks) DDX_Check(pDX, c.id, *c.value);
  // The totals are exchanged in both directions too; their edits are read-only, so a read returns
  // the number last shown.
  dlgfields::exchangeInt64(pDX, IDC_TOTAL_CONNECT, r.totalConnections);
  dlgfields::exchangeInt64(pDX, IDC_ACT_CONNECT, r.currentConnection);
  dlgfields::exchangeInt64(pDX, IDC_TOTAL_SLICES, r.totalSlices);
  dlgfields::exchangeInt64(pDX, IDC_ACT_SLICE, r.activeSlice);
}

// Hides the base function and does not override it, as neither is virtual. The base handlers
// therefore call their own loadSettings, which does not look up the set; that is why the handlers
// below call refreshSet themselves.
int CDlgSourcCoherence::loadSettings() {
  m_view.refreshSet();
  return CDlgSettingSrcNet::loadSettings();
}

// ---- panel and menu ----------------------------------------------------------------------

void CDlgSourcCoherence::OnApplyView() {
  // The set is looked up before the panel is applied, so that item and slice go to the current
  // trial's set and not to the one bound before.
  m_view.refreshSet();
  applyCohDataSelection();
  // Repaints whether or not the values parsed.
  redraw();
}

void CDlgSourcCoherence::OnAutofitColorView() {
  m_view.refreshSet();
  // Reads the panel, requests the fit and reloads the controls. The base class draws nothing, so
  // the repaint follows here.
  CDlgSettingSrcNet::OnAutofitColor();
  redraw();
}

void CDlgSourcCoherence::OnUpdateView() { loadSettings(); }

void CDlgSourcCoherence::OnDeltaposActConnectView(NMHDR* header, LRESULT* result) {
  m_view.refreshSet();
  // Also writes *result, which is why this handler does not set it. If a value does not parse, the
  // base returns early and the window is merely repainted.
  CDlgSettingSrcNet::OnDeltaposActConnect(header, result);
  redraw();
}

void CDlgSourcCoherence::OnDeltaposActSliceView(NMHDR* header, LRESULT* result) {
  m_view.refreshSet();
  // The base steps from the slice in the panel and reloads it; the set it steps is the one
  // refreshSet has just bound.
  CDlgSettingSrcNet::OnDeltaposActSlice(header, result);
  redraw();
}

void CDlgSourcCoherence::OnDeltaposThresholdNView(NMHDR* header, LRESULT* result) {
  m_view.refreshSet();
  // The step comes from the value range of the set, so the set has to be current before this call.
  CDlgSettingSrcNet::OnDeltaposThresholdN(header, result);
  redraw();
}

void CDlgSourcCoherence::OnDeltaposThresholdPView(NMHDR* header, LRESULT* result) {
  m_view.refreshSet();
  // As for the negative threshold: set first, then the step, then the drawing.
  CDlgSettingSrcNet::OnDeltaposThresholdP(header, result);
  redraw();
}

void CDlgSourcCoherence::OnTimer(UINT_PTR id) {
  // The trial may have gone since the animation started: the set is looked up again.
  if (id == kTimerAnimate) m_view.refreshSet();
  // Called for every timer, since the base passes on those that are not the animation's. Only an
  // animation tick moves the slice and needs the repaint below.
  CDlgSettingSrcNet::OnTimer(id);
  if (id == kTimerAnimate) redraw();
}

int CDlgSourcCoherence::refreshScene() {
  CWaitCursor wait;
  // Released first, so that the next drawing cannot reuse the old shape.
  m_view.net.lociShape.releaseAll();
  // Made again at the next drawing: a released shape draws at the engine's standard size, not
  // the set's hub size.
  m_view.net.lociRebuild = 1;
  rebuildSensors();
  // Fits the thresholds and ratios in the renderer. It has to come before the panel is filled and
  // before the repaint, since both show the result. Edits typed but not applied are replaced, as
  // the controls are not read here.
  m_view.autoFitColor2WCC();
  // The fitted values show in the panel at once: else the next Apply reads the old ones back.
  if (GetSafeHwnd()) UpdateData(FALSE);
  redraw();
  return 1;
}

// Takes the place of the settings dialog's OnRefresh, which does the fit alone.
void CDlgSourcCoherence::OnRefreshView() { refreshScene(); }

void CDlgSourcCoherence::OnManagerView() {
  // Typed values are stored before the manager opens. If one does not parse, nothing opens and
  // nothing is repainted.
  if (!readControls()) return;
  // Uses the set that refreshSet returns, so the manager opens on the current trial. The control
  // is handed over here, where the settings dialog passes null.
  if (CSrcCohFaceqv* face = m_view.refreshSet()) face->showDlgSrcCoherenceManager(&m_view, nullptr);
  redraw();
}

void CDlgSourcCoherence::OnShapeView(UINT id) {
  // 9947 gives 0 and 9948 gives 1. Anything else counts as torus, 2, which holds because the
  // message map sends only the three shape commands here.
  const int kind = id == UINT(ID_SHAPE_CUBE) ? 0 : id == UINT(ID_SHAPE_BALL) ? 1 : 2;
  m_view.net.lociShapeKind = kind;  // taken when the locus shape is next rebuilt
  redraw();
}

void CDlgSourcCoherence::OnPointerMode(UINT id) {
  // The modes common to the sensor windows are tried first; only a command not taken there goes on
  // to the switch.
  if (takePointerMode(id)) return;
  switch (id) {
    // The mode numbers are compared again as literals: 617 in OnLButtonDown, 614 and 616 in
    // OnMouseMove. A change has to be made in all these places.
    case ID_PICK_CONNECTION: m_view.m_iMouseMode = 617; break;
    case ID_CONNECTION_SIZE: m_view.m_iMouseMode = 616; break;
    case ID_SOURCE_SIZE: m_view.m_iMouseMode = 614; break;
    default: break;
  }
}

// ---- pointer ------------------------------------------------------------------------------

void CDlgSourcCoherence::OnLButtonDown(UINT flags, CPoint point) {
  CPoint inView;
  if (pressView(point, inView)) {
    // The size drags change the current trial's set.
    m_view.refreshSet();
    // Connections are not picked: the click only repaints.
    if (m_view.m_iMouseMode == 617 && !m_view.net.pick3DSrcConnect(inView)) redraw();
  }
  // The base gets every press with the point as it arrived, whether or not the view used it.
  CDialogEx::OnLButtonDown(flags, point);
}

void CDlgSourcCoherence::OnMouseMove(UINT flags, CPoint point) {
  CPoint inView;
  if (dragView(point, inView)) {
    CWaitCursor wait;
    const int mode = m_view.m_iMouseMode;
    // May be null. The size modes then do nothing: the last branch excludes them, so such a drag
    // does not turn into a sensor view movement.
    CSrcCohFaceqv* face = m_view.net.srcCohFace;
    if ((mode == 614 || mode == 616) && face) {
      // Up grows the size by 1 an event, down shrinks it, never below 1.
      double& size = mode == 614 ? face->hubSize3D : face->linkSize3D;
      // y grows downwards, so a larger y is a downward drag. A size of 1.5 would go to 0.5 and is
      // held at 1. The distance moved does not count, only its direction.
      if (inView.y > m_view.m_ptMouseLast.y) size = std::max(size - 1, 1.0);
      else if (inView.y < m_view.m_ptMouseLast.y) size += 1;
      // The shape is built with the hub size in it, so a new size shows only after a rebuild.
      m_view.net.lociRebuild = 1;
      // The next event is compared with this point. Without the update, the direction would be
      // judged from where the drag began, and turning back would keep changing the size the old
      // way.
      m_view.m_ptMouseLast = inView;
      redraw(FALSE);
    } else if (mode != 614 && mode != 616) {
      // Every other mode is left to the control's own mouse handling.
      m_view.mouseMoveSns(inView);
    }
  }
  // Kept at every move, drag or not, and as the window received it, whereas m_ptMouseLast above is
  // taken from the view's point.
  m_ptMouseRaw = point;
  CDialogEx::OnMouseMove(flags, point);
}
