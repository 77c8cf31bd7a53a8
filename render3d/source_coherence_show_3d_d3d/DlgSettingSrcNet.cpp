// The settings dialog of the source-network renderer.
#include "render3d/source_coherence_show_3d_d3d/DlgSettingSrcNet.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"
#include "afxui/MessageMap.h"
#include "render3d/meg_sensor_source_3d_d3d/DialogFields.h"
#include "render3d/source_coherence_show_3d_d3d/SrcNet3Drender.h"
#include "source/source_coherence/SrcCohData.h"
#include "source/source_coherence/SrcCohFace.h"

#include <cmath>

namespace {

using afxui::Control;
using D = CDlgSettingSrcNet;

// CDlgSourcCoherence names this menu by its bare number 9943 in its own template, so a change here
// has to be made there too.
constexpr UINT kMenu = 9943;
// The same text as the button's caption in the template below. OnAnimate puts it back when the
// animation ends, while kStop is first set by a timer tick.
constexpr const char* kAnimate = "Animate...";
constexpr const char* kStop = "Stop...";

// Menu commands that do nothing here.
enum : UINT { ID_NORMAL = 9944, ID_ROTATE = 9945, ID_MOVE = 9956, ID_ZOOM = 9946 };
// CDlgSourcCoherence declares the same three values and handles them as pointer modes. Both
// windows share one menu, so the numbers have to agree.
enum : UINT { ID_PICK_CONNECTION = 9952, ID_CONNECTION_SIZE = 9951, ID_SOURCE_SIZE = 32771 };

// The commands reach the handlers by number. Update Data runs the same handler as the Update
// button, and Exit carries IDOK, so it ends in OnOK, which only hides the window.
const afxui::MenuTemplateRegistration registerMenu({
    .id = kMenu,
    .items = {{0, "View ", {{ID_NORMAL, "Normal", {}}, {ID_ROTATE, "Rotate", {}}, {ID_MOVE, "Move", {}},
                             {ID_ZOOM, "Zoom", {}}, {D::ID_REFRESH, "Refresh", {}}}},
              {0, "Edit", {{ID_PICK_CONNECTION, "Pick Connection", {}}, {ID_CONNECTION_SIZE, "Connection Size", {}},
                           {ID_SOURCE_SIZE, "Source Size", {}}, {D::IDC_UPDATE_DATA, "Update Data", {}},
                           {IDOK, "Exit", {}}}},
              {0, "Shape", {{D::ID_SHAPE_CUBE, "Cube", {}}, {D::ID_SHAPE_BALL, "Ball", {}},
                            {D::ID_SHAPE_TORUS, "Torus", {}}}}},
});

// The labels numbered from 1001 are never exchanged. The two totals are read-only because they
// report what the set holds. Apply is the default button, so Enter applies the panel and does not
// close it.
const afxui::DialogTemplateRegistration registerDialog({
    .id = CDlgSettingSrcNet::IDD,
    .caption = "Settings for Source Coherence 3D Rendering",
    .cx = 167,
    .cy = 290,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls =
        {
            {D::IDC_RANGE, Control::Text, "Source Coherence  Range", 7, 7, 153, 8},
            {1001, Control::Text, "Threshold N", 7, 20, 60, 8},
            {D::IDC_THRESHOLD_N, Control::Edit, "", 7, 30, 56, 14, ES_AUTOHSCROLL},
            {D::IDC_SPIN_THRESHOLD_N, Control::Spin, "", 64, 30, 11, 14, UDS_ARROWKEYS},
            {1002, Control::Text, "Threshold P", 86, 20, 60, 8},
            {D::IDC_THRESHOLD_P, Control::Edit, "", 86, 30, 56, 14, ES_AUTOHSCROLL},
            {D::IDC_SPIN_THRESHOLD_P, Control::Spin, "", 143, 30, 11, 14, UDS_ARROWKEYS},
            {1003, Control::Text, "Ratio N", 7, 48, 60, 8},
            {D::IDC_RATIO_N, Control::Edit, "", 7, 58, 56, 14, ES_AUTOHSCROLL},
            {1004, Control::Text, "Ratio P", 86, 48, 60, 8},
            {D::IDC_RATIO_P, Control::Edit, "", 86, 58, 56, 14, ES_AUTOHSCROLL},
            {1005, Control::Text, "Link Size(Min-Max)", 7, 76, 80, 8},
            {D::IDC_LINK_SIZE_MIN, Control::Edit, "", 7, 86, 56, 14, ES_AUTOHSCROLL},
            {D::IDC_LINK_SIZE_MAX, Control::Edit, "", 86, 86, 56, 14, ES_AUTOHSCROLL},
            {1006, Control::Text, "Hub Size(Min-Max)", 7, 104, 80, 8},
            {D::IDC_HUB_SIZE_MIN, Control::Edit, "", 7, 114, 56, 14, ES_AUTOHSCROLL},
            {D::IDC_HUB_SIZE_MAX, Control::Edit, "", 86, 114, 56, 14, ES_AUTOHSCROLL},
            {1007, Control::Text, "Total Connect", 7, 132, 60, 8},
            {D::IDC_TOTAL_CONNECT, Control::Edit, "", 7, 142, 56, 14, ES_AUTOHSCROLL | ES_READONLY},
            {1008, Control::Text, "Act Connect", 86, 132, 60, 8},
            {D::IDC_ACT_CONNECT, Control::Edit, "", 86, 142, 56, 14, ES_AUTOHSCROLL},
            {D::IDC_SPIN_ACT_CONNECT, Control::Spin, "", 143, 142, 11, 14, UDS_ARROWKEYS},
            {1009, Control::Text, "Total Slices", 7, 160, 60, 8},
            {D::IDC_TOTAL_SLICES, Control::Edit, "", 7, 170, 56, 14, ES_AUTOHSCROLL | ES_READONLY},
            {1010, Control::Text, "Act Slice", 86, 160, 60, 8},
            {D::IDC_ACT_SLICE, Control::Edit, "", 86, 170, 56, 14, ES_AUTOHSCROLL},
            {D::IDC_SPIN_ACT_SLICE, Control::Spin, "", 143, 170, 11, 14, UDS_ARROWKEYS},
            {D::IDC_AUTOFIT_COLOR, Control::CheckBox, "Autofit Color", 7, 190, 70, 10},
            {D::IDC_AUTOFIT_PLACE, Control::CheckBox, "Autofit  Place", 86, 190, 70, 10},
            {D::IDC_SHOW_LINK, Control::CheckBox, "Show Link...", 7, 202, 70, 10},
            {D::IDC_COLOR_LINK, Control::CheckBox, "Color Link...", 86, 202, 70, 10},
            {D::IDC_SIZE_LINK, Control::CheckBox, "Size Link...", 7, 214, 70, 10},
            {D::IDC_DIRECT_LINK, Control::CheckBox, "Direct Link...", 86, 214, 70, 10},
            {D::IDC_SHOW_HUB, Control::CheckBox, "Show Hub...", 7, 226, 70, 10},
            {D::IDC_MARK_SELECT, Control::CheckBox, "Mark Select...", 86, 226, 70, 10},
            {D::IDC_FIDUCIAL, Control::CheckBox, "Fiducial...", 7, 238, 70, 10},
            {D::IDC_SHOW_ACT_ONLY, Control::CheckBox, "Show Act Only...", 86, 238, 70, 10},
            {D::IDC_ANIMATE, Control::PushButton, "Animate...", 7, 254, 48, 14},
            {D::IDC_MANAGER, Control::PushButton, "Manager", 59, 254, 48, 14},
            {D::IDC_UPDATE, Control::PushButton, "Update", 111, 254, 48, 14},
            {D::IDC_APPLY, Control::DefPushButton, "Apply", 7, 271, 48, 14},
        },
    .menu = kMenu,
});

}  // namespace

// A switch listed with OnApply takes effect at the click. Size Link, Direct Link and Show Act Only
// have no entry: their state reaches the renderer with the next handler that reads the controls.
BEGIN_MESSAGE_MAP(CDlgSettingSrcNet, CDialogEx)
  ON_WM_TIMER()
  ON_BN_CLICKED(IDC_MARK_SELECT, &CDlgSettingSrcNet::OnApply)
  ON_BN_CLICKED(IDC_FIDUCIAL, &CDlgSettingSrcNet::OnApply)
  ON_BN_CLICKED(IDC_SHOW_LINK, &CDlgSettingSrcNet::OnApply)
  ON_BN_CLICKED(IDC_AUTOFIT_PLACE, &CDlgSettingSrcNet::OnApply)
  ON_BN_CLICKED(IDC_COLOR_LINK, &CDlgSettingSrcNet::OnApply)
  ON_BN_CLICKED(IDC_SHOW_HUB, &CDlgSettingSrcNet::OnApply)
  ON_BN_CLICKED(IDC_APPLY, &CDlgSettingSrcNet::OnApply)
  ON_BN_CLICKED(IDC_AUTOFIT_COLOR, &CDlgSettingSrcNet::OnAutofitColor)
  ON_BN_CLICKED(IDC_UPDATE, &CDlgSettingSrcNet::OnUpdate)
  ON_COMMAND(IDC_UPDATE_DATA, &CDlgSettingSrcNet::OnUpdate)
  ON_BN_CLICKED(IDC_ANIMATE, &CDlgSettingSrcNet::OnAnimate)
  ON_BN_CLICKED(IDC_MANAGER, &CDlgSettingSrcNet::OnManager)
  ON_COMMAND(ID_REFRESH, &CDlgSettingSrcNet::OnRefresh)
  ON_COMMAND(ID_SHAPE_CUBE, &CDlgSettingSrcNet::OnShapeCube)
  ON_COMMAND(ID_SHAPE_BALL, &CDlgSettingSrcNet::OnShapeBall)
  ON_COMMAND(ID_SHAPE_TORUS, &CDlgSettingSrcNet::OnShapeTorus)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN_ACT_CONNECT, &CDlgSettingSrcNet::OnDeltaposActConnect)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN_ACT_SLICE, &CDlgSettingSrcNet::OnDeltaposActSlice)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN_THRESHOLD_N, &CDlgSettingSrcNet::OnDeltaposThresholdN)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN_THRESHOLD_P, &CDlgSettingSrcNet::OnDeltaposThresholdP)
END_MESSAGE_MAP()

CDlgSettingSrcNet::CDlgSettingSrcNet(CWnd* parent) : CDialogEx(IDD, parent) {}

// Destroyed here, while m_btnAnimate, which is bound to a child control, still exists.
CDlgSettingSrcNet::~CDlgSettingSrcNet() { DestroyWindow(); }

BOOL CDlgSettingSrcNet::OnInitDialog() {
  // The base call comes first: it runs the exchange that binds the Animate button and, if a
  // renderer is already set, fills the controls.
  CDialogEx::OnInitDialog();
  // Only the menu item is greyed. OnShapeTorus stays mapped and would still store its kind.
  if (CMenu* menu = GetMenu()) menu->EnableMenuItem(ID_SHAPE_TORUS, MF_BYCOMMAND | MF_GRAYED);
  return TRUE;
}

// Runs in both directions, as pDX says. The controls are exchanged directly with the renderer's
// fields and the dialog keeps no copy, so UpdateData(TRUE) changes what the renderer draws with
// and UpdateData(FALSE) overwrites whatever was typed.
void CDlgSettingSrcNet::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // Bound before the renderer is tested, so the button works as a control even while no renderer
  // is set.
  DDX_Control(pDX, IDC_ANIMATE, m_btnAnimate);
  CSrcNet3Drenderqv* r = m_pRenderer;
  if (!r) return;
  DDX_Text(pDX, IDC_RANGE, r->rangeText);
  DDX_Text(pDX, IDC_THRESHOLD_N, r->thresholdNegative);
  DDX_Text(pDX, IDC_THRESHOLD_P, r->thresholdPositive);
  DDX_Text(pDX, IDC_RATIO_N, r->ratioNegative);
  DDX_Text(pDX, IDC_RATIO_P, r->ratioPositive);
  DDX_Check(pDX, IDC_AUTOFIT_COLOR, r->autofitColor);
  DDX_Check(pDX, IDC_AUTOFIT_PLACE, r->autofitPlace);
  DDX_Check(pDX, IDC_SHOW_LINK, r->showLinks);
  DDX_Check(pDX, IDC_COLOR_LINK, r->colorLinks);
  DDX_Check(pDX, IDC_SIZE_LINK, r->sizeLinks);
  DDX_Check(pDX, IDC_DIRECT_LINK, r->directLinks);
  DDX_Check(pDX, IDC_SHOW_HUB, r->showHubs);
  DDX_Check(pDX, IDC_MARK_SELECT, r->markSelect);
  DDX_Check(pDX, IDC_FIDUCIAL, r->showFiducials);
  DDX_Check(pDX, IDC_SHOW_ACT_ONLY, r->showActiveOnly);
  dlgfields::exchangeInt64(pDX, IDC_TOTAL_CONNECT, r->totalConnections);
  dlgfields::exchangeInt64(pDX, IDC_ACT_CONNECT, r->currentConnection);
  dlgfields::exchangeInt64(pDX, IDC_TOTAL_SLICES, r->totalSlices);
  dlgfields::exchangeInt64(pDX, IDC_ACT_SLICE, r->activeSlice);
  // The four sizes belong to the set, not to the renderer. Without a set their edits are skipped
  // and keep their text.
  if (CSrcCohFaceqv* face = r->srcCohFace) {
    DDX_Text(pDX, IDC_LINK_SIZE_MIN, face->linkSize3D);
    DDX_Text(pDX, IDC_LINK_SIZE_MAX, face->linkSizeMax3D);
    DDX_Text(pDX, IDC_HUB_SIZE_MIN, face->hubSize3D);
    DDX_Text(pDX, IDC_HUB_SIZE_MAX, face->hubSizeMax3D);
  }
}

// Without a window there is nothing to parse, so the renderer's present values count as read and
// applyCohDataSelection can run before Create.
bool CDlgSettingSrcNet::readControls() { return !GetSafeHwnd() || UpdateData(TRUE); }

int CDlgSettingSrcNet::loadSettings() {
  CSrcNet3Drenderqv* r = m_pRenderer;
  // getSrcCohParam() stands before the autofit test because it has to run on every load, not just
  // with a request. The block uses srcCohFace without a test of its own, so it relies on a nonzero
  // result meaning that a set is bound.
  if (r && r->getSrcCohParam() && r->autofitRequest) {
    double lo = 0, hi = 0;
    r->srcCohFace->getSrcCohRange(lo, hi);
    // A range of -4 to 10 gives the thresholds -2 and 5.
    r->thresholdNegative = lo / 2;
    r->thresholdPositive = hi / 2;
    // The request is good for one load. Left set, it would overwrite the user's thresholds at
    // every later load, including each animation tick.
    r->autofitRequest = 0;
  }
  // Before the window exists only the renderer is brought up to date.
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

int CDlgSettingSrcNet::applyCohDataSelection() {
  // Values that do not parse stop here, so nothing acts on stale ones.
  if (!m_pRenderer || !readControls()) return 0;
  CSrcCohFaceqv* face = m_pRenderer->srcCohFace;
  // Without a set the values are still stored in the renderer, which counts as success.
  if (!face) return 1;
  // The item is made current first, because the -1 below asks for the current one: in the other
  // order the slice would go to the item being left.
  face->setCohDataIDCrnt(static_cast<int>(m_pRenderer->currentConnection));
  if (CSrcCohDataqv* item = face->getSrcCohData(-1)) item->setActSlice(m_pRenderer->activeSlice);
  return 1;
}

void CDlgSettingSrcNet::OnApply() { applyCohDataSelection(); }

void CDlgSettingSrcNet::OnAutofitColor() {
  // Typed values are taken before the fit, since loadSettings rewrites all the controls. The
  // result is not tested: a value that does not parse does not hold up the fit.
  applyCohDataSelection();
  if (!m_pRenderer) return;
  m_pRenderer->autofitRequest = 1;
  loadSettings();
}

// Loads without reading first, so values typed but not applied are replaced by the renderer's.
void CDlgSettingSrcNet::OnUpdate() { loadSettings(); }

void CDlgSettingSrcNet::OnDeltaposActConnect(NMHDR* header, LRESULT* result) {
  *result = 0;
  // The controls are read before the step because loadSettings writes them all back at the end;
  // unread edits would be lost.
  if (!m_pRenderer || !readControls()) return;
  if (CSrcCohFaceqv* face = m_pRenderer->srcCohFace) {
    const int delta = dlgfields::deltaOf(header);
    // The upper arrow reports -1 and moves on by one item, the lower one moves back. Any other
    // delta changes nothing, but the panel is still reloaded.
    if (delta == -1) face->getNextCohAnaData(1);
    else if (delta == 1) face->getNextCohAnaData(-1);
  }
  loadSettings();
}

void CDlgSettingSrcNet::OnDeltaposActSlice(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (!m_pRenderer || !readControls()) return;
  if (CSrcCohFaceqv* face = m_pRenderer->srcCohFace) {
    const int delta = dlgfields::deltaOf(header);
    // From slice 5 the upper arrow asks the set for slice 6 and the lower one for 4. The
    // renderer's own activeSlice is not written here.
    if (delta == -1) face->setCohDataSlice(m_pRenderer->activeSlice + 1);
    else if (delta == 1) face->setCohDataSlice(m_pRenderer->activeSlice - 1);
  }
  loadSettings();
}

namespace {

// The threshold step of the up-down controls: the value range over 510 entries, at least 0.001.
double thresholdStep(CSrcCohFaceqv& face) {
  double lo = 0, hi = 0;
  face.getSrcCohRange(lo, hi);
  // A range of -51 to 204 gives 255 / 510 = 0.5. A range 0.1 wide would give about 0.0002 and is
  // raised to 0.001, so an arrow still has an effect on a narrow or empty range. The absolute
  // value keeps the step positive whichever end is larger.
  return std::max(std::fabs(hi - lo) / 510, 0.001);
}

}  // namespace

void CDlgSettingSrcNet::OnDeltaposThresholdN(NMHDR* header, LRESULT* result) {
  *result = 0;
  // With the sign -1 the upper arrow lowers this threshold: at a step of 0.5, -2 becomes -2.5.
  stepThreshold(&CSrcNet3Drenderqv::thresholdNegative, -1.0, dlgfields::deltaOf(header));
}

void CDlgSettingSrcNet::OnDeltaposThresholdP(NMHDR* header, LRESULT* result) {
  *result = 0;
  stepThreshold(&CSrcNet3Drenderqv::thresholdPositive, 1.0, dlgfields::deltaOf(header));
}

// The member pointer lets both thresholds share this code; only the sign of the upper arrow
// differs.
void CDlgSettingSrcNet::stepThreshold(double CSrcNet3Drenderqv::*threshold, double upward, int delta) {
  // Reading first makes the step start from the number now in the edit, not from the one last
  // applied.
  if (!m_pRenderer || !readControls()) return;
  if (CSrcCohFaceqv* face = m_pRenderer->srcCohFace) {
    // The upper arrow (delta -1) moves the threshold away from 0, the lower one towards it.
    const double step = thresholdStep(*face);
    if (delta == -1) m_pRenderer->*threshold += upward * step;
    else if (delta == 1) m_pRenderer->*threshold -= upward * step;
  }
  loadSettings();
}

void CDlgSettingSrcNet::OnAnimate() {
  if (!m_pRenderer || !readControls()) return;
  // Stopped in both cases: it ends a running animation, and a start begins with no earlier timer
  // left.
  KillTimer(kTimerAnimate);
  if (m_pRenderer->animationFlag) {
    if (m_btnAnimate.GetSafeHwnd()) m_btnAnimate.SetWindowText(kAnimate);
    m_pRenderer->animationFlag = 0;
  } else {
    // At least 1 ms: a negative interval cast to UINT would become a huge delay.
    SetTimer(kTimerAnimate, static_cast<UINT>(std::max(m_pRenderer->animationInterval, 1)));
    m_pRenderer->animationFlag = 1;
  }
}

void CDlgSettingSrcNet::OnTimer(UINT_PTR id) {
  // Timers other than the animation's belong to the base class.
  if (id != kTimerAnimate) {
    CDialogEx::OnTimer(id);
    return;
  }
  // The panel is read at every tick so that edits made during the animation survive the reload
  // below. While a value does not parse, the tick is skipped and the timer goes on.
  if (!m_pRenderer || !readControls()) return;
  if (CSrcCohFaceqv* face = m_pRenderer->srcCohFace) face->getNextSlice();
  loadSettings();
  // Flag and caption are set at every tick, so they agree with the running timer. OnAnimate leaves
  // the caption alone at the start, so it changes with the first tick.
  m_pRenderer->animationFlag = 1;
  if (m_btnAnimate.GetSafeHwnd()) m_btnAnimate.SetWindowText(kStop);
}

void CDlgSettingSrcNet::OnRefresh() {
  if (!m_pRenderer) return;
  CWaitCursor wait;
  m_pRenderer->autoFitColor2WCC();
}

void CDlgSettingSrcNet::OnManager() {
  // The typed values are stored before the manager opens; if one does not parse, it does not open.
  if (!m_pRenderer || !readControls()) return;
  if (CSrcCohFaceqv* face = m_pRenderer->srcCohFace) face->showDlgSrcCoherenceManager(nullptr, nullptr);
}

// The kind is taken when the locus shape is next rebuilt.
void CDlgSettingSrcNet::OnShapeCube() { setShapeKind(0); }
// The kinds 0, 1 and 2 are also produced by CDlgSourcCoherence::OnShapeView, so both places have
// to keep the same numbering.
void CDlgSettingSrcNet::OnShapeBall() { setShapeKind(1); }
void CDlgSettingSrcNet::OnShapeTorus() { setShapeKind(2); }

void CDlgSettingSrcNet::setShapeKind(int kind) {
  if (!m_pRenderer) return;
  m_pRenderer->lociShapeKind = kind;
}

// A modeless dialog is not ended but hidden, so the window and its values are there when it is
// shown again. Its owner destroys it.
void CDlgSettingSrcNet::OnOK() { ShowWindow(SW_HIDE); }

void CDlgSettingSrcNet::OnCancel() { ShowWindow(SW_HIDE); }
