// The "One Slice" toolbar: its template, the tool buttons, the per-mark grey windows and the
// gestures that turn canvas positions into image pixels for the point set's slice markings.
#include "anatomy/segmentation/DlgSegmentToolbarAreaCluster.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "afxui/MouseInput.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/DlgSegmentToolbarShared.h"
#include "anatomy/segmentation/StaticCanvas.h"

#include <algorithm>
#include <iterator>

namespace {

using C = afxui::Control;
using D = CDlgSegmentToolbarAreaCluster;

constexpr DWORD kEdit = ES_CENTER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Flat icon buttons: each shows its icon in place of its caption.
constexpr DWORD kButton = segtoolbar::kIconButtonStyle | WS_TABSTOP;

// The pointer tools (10 to 15) act on button down, the shape tools on button up.
constexpr int kFirstUpTool = 20;

// The ids bound to the thirty button members, in their declared order.
constexpr int kButtonIds[30] = {2946, 2947, 2948, 2672, 2669, 2667, 2663, 2661, 2660, 2668, 2666, 2665, 2737, 2732, 2917,
                                2847, 2845, 2923, 2739, 2735, 2921, 2671, 2674, 2676, 2678, 2680, 2682, 2684, 2686, 2689};

// Builds the dialog in two parts: the fixed controls from the literal list, then one push button
// for each row of kToolButtons, so a new tool row gets its place without a new entry here. It runs
// while registerTemplate is initialised, before the definition of kToolButtons further down is
// reached. The table therefore has to stay constant-initialised; rows that needed a run-time
// constructor would not be filled yet.
afxui::DialogTemplate toolbarTemplate() {
  afxui::DialogTemplate t{
      .id = D::IDD,
      .caption = "One Slice",
      .cx = 103,
      .cy = 339,
      .fontName = "MS Sans Serif",
      .fontSize = 8,
      .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
      .controls =
          {
              {D::IDC_CONNECT, C::CheckBox, "Connect", 2, 2, 45, 10, WS_TABSTOP},
              {D::IDC_3D, C::CheckBox, "3D", 56, 2, 42, 10, WS_TABSTOP},
              {D::IDC_GROUP1, C::GroupBox, "Mark 1", 2, 15, 96, 96},
              {D::IDC_RANGE1, C::Edit, "", 3, 42, 31, 15, kEdit},
              {IDC_STATIC, C::Text, "Range1", 40, 43, 30, 8},
              {D::IDC_VALUE1, C::Edit, "", 3, 59, 31, 15, kEdit},
              {IDC_STATIC, C::Text, "Value1", 40, 63, 30, 8},
              {D::IDC_STEP1, C::Edit, "", 3, 76, 31, 15, kEdit},
              {IDC_STATIC, C::Text, "Step1", 40, 79, 30, 8},
              {D::IDC_DILATE1, C::PushButton, "Dilate Mk1", 77, 76, 19, 15, kButton},
              {D::IDC_GROUP2, C::GroupBox, "Mark2", 2, 118, 96, 101},
              {D::IDC_RANGE2, C::Edit, "", 3, 149, 31, 15, kEdit},
              {IDC_STATIC, C::Text, "Range2", 40, 152, 30, 8},
              {D::IDC_VALUE2, C::Edit, "", 3, 167, 31, 15, kEdit},
              {IDC_STATIC, C::Text, "Value2", 40, 170, 30, 8},
              {D::IDC_STEP2, C::Edit, "", 3, 185, 31, 15, kEdit},
              {IDC_STATIC, C::Text, "Step2", 40, 188, 30, 8},
              {D::IDC_DILATE2, C::PushButton, "Dilate Mk2", 77, 185, 19, 15, kButton},
              {D::IDC_GROUP3, C::GroupBox, "Mark3", 2, 224, 96, 111},
              {D::IDC_RANGE3, C::Edit, "", 3, 258, 31, 15, kEdit},
              {IDC_STATIC, C::Text, "Range3", 40, 262, 30, 8},
              {D::IDC_VALUE3, C::Edit, "", 3, 279, 31, 15, kEdit},
              {IDC_STATIC, C::Text, "Value3", 40, 282, 30, 8},
              {D::IDC_STEP3, C::Edit, "", 3, 300, 31, 15, kEdit},
              {IDC_STATIC, C::Text, "Step3", 40, 302, 30, 8},
              {D::IDC_DILATE3, C::PushButton, "Dilate Mk3", 77, 298, 19, 15, kButton},
          },
  };
  // The tool buttons: the select row and the use row of each group.
  const int rows[3][2] = {{24, 94}, {127, 203}, {236, 320}};
  for (const D::ToolButton& b : D::kToolButtons) {
    // The units digit of a tool code carries two facts: 0 to 2 select a window for marks 1 to 3,
    // and 3 to 5 use the stored window of marks 1 to 3. Code 24 has the digit 4, so it belongs to
    // mark index 1 and is a use tool.
    const int mark = b.tool % 10 > 2 ? b.tool % 10 - 3 : b.tool % 10;  // 0..2
    const bool use = b.tool % 10 > 2;
    const int shape = b.tool / 10 - 1;  // 0 pointer, 1 rectangle, 2 ellipse, 3 polygon
    // The shape picks the column and the mark with its select or use row picks the height. Code 24
    // gives shape 1, so x = 2 + 25 * 1 = 27 and y = rows[1][1] = 203.
    t.controls.push_back({b.id, C::PushButton, b.caption, 2 + 25 * shape, rows[mark][use ? 1 : 0], 19, 15, kButton});
  }
  return t;
}

// Registration happens during static initialisation, so the template and the maker below are in
// place before any code after start-up asks for the dialog by its IDD.
const afxui::DialogTemplateRegistration registerTemplate(toolbarTemplate());
const SegmentToolbarMaker registerMaker(D::IDD,
                                        [] { return static_cast<CDialog*>(new CDlgSegmentToolbarAreaCluster); });

// The volume's current slice along the axis that the plane holds fixed, inside that axis.
int currentSlice(const CAnaDataqv& v, int plane) {
  // Plane code 10 holds z fixed, 11 holds x, and every other code falls through to y. Callers have
  // to reject unknown planes first, as shapeGesture does, or they would silently get a y slice.
  INT64 s = plane == 10 ? v.planeZ : plane == 11 ? v.planeX : v.planeY;
  const INT64 n = plane == 10 ? v.dimZ : plane == 11 ? v.dimX : v.dimY;
  // The inner max keeps the upper bound at 0 for an empty axis; std::clamp is undefined when its
  // upper bound is below the lower one. With n = 120 a stored slice of 130 becomes 119, and with n
  // = 0 the result is 0.
  return static_cast<int>(std::clamp<INT64>(s, 0, std::max<INT64>(n - 1, 0)));
}

}  // namespace

// One row per tool: button id, tool code, caption and tip. The code is structured, with the tens
// digit for the shape and the units digit for mark and select or use. The template layout, the
// range tests in runGesture and the mark arithmetic in the gestures all depend on that, so codes
// cannot be renumbered freely. The ids follow no order and have to be looked up by search.
const D::ToolButton D::kToolButtons[24] = {
    {2660, 10, "Pick1", "Pointer selects Value1-Rang1, then marks matched pixels"},
    {2661, 11, "Pick2", "Pointer selects Value2-Rang2, then marks matched pixels"},
    {2663, 12, "Pick3", "Pointer selects Value3-Rang4, then marks matched pixels"},
    {2665, 13, "Find1", "Pointer uses Value1-Rang1 to mark matched pixels"},
    {2666, 14, "Find2", "Pointer uses Value2-Rang2 to mark matched pixels"},
    {2668, 15, "Find3", "Pointer uses Value3-Rang3 to mark matched pixels"},
    {2917, 20, "Find area", "Rectangle selects Value1-Rang1, then marks matched pixels"},
    {2732, 21, "Match area", "Rectangle selects Value2-Rang2, then marks matched pixels"},
    {2737, 22, "Match area", "Rectangle selects Value3-Rang3, then marks matched pixels"},
    {2671, 23, "Find1", "Rectangle uses Value1-Rang1 to mark matched pixels"},
    {2678, 24, "Find2", "Rectangle uses Value2-Rang2 to mark matched pixels"},
    {2684, 25, "Find3", "Rectangle uses Value3-Rang3 to mark matched pixels"},
    {2921, 30, "Match area", "Ellipse selects Value1-Rang1, then marks matched pixels"},
    {2735, 31, "Match area", "Ellipse selects Value2-Rang2, then marks matched pixels"},
    {2739, 32, "Match area", "Ellipse selects Value3-Rang3, then marks matched pixels"},
    {2674, 33, "Find1", "Ellipse uses Value1-Rang1 to mark matched pixels"},
    {2680, 34, "Find2", "Ellipse uses Value2-Rang2 to mark matched pixels"},
    {2686, 35, "Find3", "Ellipse uses Value3-Rang3 to mark matched pixels"},
    {2923, 40, "Match area", "Polygon selects Value1-Rang1, then marks matched pixels"},
    {2845, 41, "Match area", "Polygon selects Value2-Rang2, then marks matched pixels"},
    {2847, 42, "Match area", "Polygon selects Value3-Rang3, then marks matched pixels"},
    {2676, 43, "Find1", "Polygon uses Value1-Rang1 to mark matched pixels"},
    {2682, 44, "Find2", "Polygon uses Value2-Rang2 to mark matched pixels"},
    {2689, 45, "Find3", "Polygon uses Value3-Rang3 to mark matched pixels"},
};

IMPLEMENT_DYNAMIC(CDlgSegmentToolbarAreaCluster, CDialog)

BEGIN_MESSAGE_MAP(CDlgSegmentToolbarAreaCluster, CDialog)
  // The Dilate buttons lie inside the tool buttons' id ranges; the first entry wins.
  ON_BN_CLICKED(CDlgSegmentToolbarAreaCluster::IDC_DILATE1, &CDlgSegmentToolbarAreaCluster::OnDilate1)
  ON_BN_CLICKED(CDlgSegmentToolbarAreaCluster::IDC_DILATE2, &CDlgSegmentToolbarAreaCluster::OnDilate2)
  ON_BN_CLICKED(CDlgSegmentToolbarAreaCluster::IDC_DILATE3, &CDlgSegmentToolbarAreaCluster::OnDilate3)
  ON_CONTROL_RANGE(BN_CLICKED, 2660, 2689, &CDlgSegmentToolbarAreaCluster::OnToolButton)
  ON_CONTROL_RANGE(BN_CLICKED, 2732, 2739, &CDlgSegmentToolbarAreaCluster::OnToolButton)
  ON_CONTROL_RANGE(BN_CLICKED, 2845, 2847, &CDlgSegmentToolbarAreaCluster::OnToolButton)
  ON_CONTROL_RANGE(BN_CLICKED, 2917, 2923, &CDlgSegmentToolbarAreaCluster::OnToolButton)
  ON_BN_CLICKED(CDlgSegmentToolbarAreaCluster::IDC_CONNECT, &CDlgSegmentToolbarAreaCluster::OnSwitch)
  ON_BN_CLICKED(CDlgSegmentToolbarAreaCluster::IDC_3D, &CDlgSegmentToolbarAreaCluster::OnSwitch)
  ON_EN_CHANGE(CDlgSegmentToolbarAreaCluster::IDC_RANGE1, &CDlgSegmentToolbarAreaCluster::OnChangeRange)
  ON_EN_CHANGE(CDlgSegmentToolbarAreaCluster::IDC_RANGE2, &CDlgSegmentToolbarAreaCluster::OnChangeRange)
  ON_EN_CHANGE(CDlgSegmentToolbarAreaCluster::IDC_RANGE3, &CDlgSegmentToolbarAreaCluster::OnChangeRange)
  ON_EN_CHANGE(CDlgSegmentToolbarAreaCluster::IDC_VALUE1, &CDlgSegmentToolbarAreaCluster::OnChangeValue)
  ON_EN_CHANGE(CDlgSegmentToolbarAreaCluster::IDC_VALUE2, &CDlgSegmentToolbarAreaCluster::OnChangeValue)
  ON_EN_CHANGE(CDlgSegmentToolbarAreaCluster::IDC_VALUE3, &CDlgSegmentToolbarAreaCluster::OnChangeValue)
  ON_EN_CHANGE(CDlgSegmentToolbarAreaCluster::IDC_STEP1, &CDlgSegmentToolbarAreaCluster::OnChangeStep1)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CDlgSegmentToolbarAreaCluster::~CDlgSegmentToolbarAreaCluster() {
  // The registered callback captures this, so an empty one is put in its place before the object
  // goes away. The flag limits that to a toolbar that reached registerGestures; an instance whose
  // dialog was never initialised leaves the registration alone.
  if (m_bRegistered) segtoolbar::setGestures(kToolButtons, std::size(kToolButtons), kFirstUpTool, {});
}

// The order matters when reading from the controls. MFC stops an exchange at the first field that
// fails, so a Step2 of 300 leaves Step3, Step1 and the 3D switch at their old values, while the
// ranges, the values and Connect have already been taken. Each range check directly follows the
// transfer of its own field, so that the error refers to the right control.
void CDlgSegmentToolbarAreaCluster::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Ids and members are paired by index alone, so kButtonIds and m_buttons have to change
  // together.
  for (int i = 0; i < 30; ++i) DDX_Control(pDX, kButtonIds[i], m_buttons[i]);
  DDX_Text(pDX, IDC_RANGE3, m_range3);
  DDX_Text(pDX, IDC_RANGE2, m_range2);
  DDX_Text(pDX, IDC_RANGE1, m_range1);
  DDX_Text(pDX, IDC_VALUE1, m_value1);
  DDX_Text(pDX, IDC_VALUE3, m_value3);
  DDX_Text(pDX, IDC_VALUE2, m_value2);
  DDX_Check(pDX, IDC_CONNECT, m_bConnect);
  DDX_Text(pDX, IDC_STEP2, m_step2);
  DDV_MinMaxInt(pDX, m_step2, 1, 256);
  DDX_Text(pDX, IDC_STEP3, m_step3);
  DDV_MinMaxInt(pDX, m_step3, 1, 256);
  DDX_Text(pDX, IDC_STEP1, m_step1);
  DDV_MinMaxInt(pDX, m_step1, 1, 256);
  DDX_Check(pDX, IDC_3D, m_b3D);
}

// The base class call comes first because it runs the data exchange that attaches the button
// members. Gestures are registered last, when the icons, labels and values are already set up.
BOOL CDlgSegmentToolbarAreaCluster::OnInitDialog() {
  CDialog::OnInitDialog();
  addToolTips();
  // This is only the default for a toolbar without a point set; otherwise refreshMarkLabels
  // replaces it with the point set's own switch.
  m_bConnect = 1;
  segtoolbar::setButtonIcons(
      *this, {{2660, 2908}, {2661, 2911}, {2663, 2915}, {2665, 2925}, {2666, 2927}, {2668, 2931}, {2917, 2899},
              {2732, 2902}, {2737, 2905}, {2671, 2954}, {2678, 2956}, {2684, 2959}, {2921, 2881}, {2735, 2884},
              {2739, 2887}, {2674, 2961}, {2680, 2963}, {2686, 2964}, {2923, 2890}, {2845, 2893}, {2847, 2896},
              {2676, 2965}, {2682, 2966}, {2689, 2967}, {2667, 2935}, {2669, 2939}, {2672, 2941}});
  refreshMarkLabels();
  // Needed although refreshMarkLabels also shows the values: without a facade or point set that
  // method returns early and the edits would not receive the members' values.
  showValues();
  registerGestures();
  return TRUE;
}

// Hands all 24 tool codes to one callback that ends in runGesture. The callback holds a plain
// pointer to this toolbar, which is why m_bRegistered is recorded for the destructor.
void CDlgSegmentToolbarAreaCluster::registerGestures() {
  segtoolbar::setGestures(kToolButtons, std::size(kToolButtons), kFirstUpTool,
                          [this](CStaticCanvas& canvas, int tool) { return runGesture(tool, canvas); });
  m_bRegistered = true;
}

BOOL CDlgSegmentToolbarAreaCluster::PreTranslateMessage(MSG* pMsg) {
  // The tip control sees the message before the base class does, because dialog handling may
  // consume it. Tips need both a bound canvas and the global switch.
  if (m_pCanvas != nullptr && g_bShowToolbarTips) m_toolTip.RelayEvent(pMsg);
  return CDialog::PreTranslateMessage(pMsg);
}

void CDlgSegmentToolbarAreaCluster::OnMouseMove(UINT flags, CPoint point) {
  segtoolbar::hideWithoutCanvas(*this, *this);
  CDialog::OnMouseMove(flags, point);
}

int CDlgSegmentToolbarAreaCluster::addToolTips() {
  return segtoolbar::addTips(*this, m_toolTip, "Standard Segmentation Toolbar marks pixels for all slices",
                             kToolButtons, std::size(kToolButtons),
                             {{IDC_DILATE1, "Dilate or expand mark 1"},
                              {IDC_DILATE2, "Dilate or expand mark 2"},
                              {IDC_DILATE3, "Dilate or expand mark 3"}});
}

// False means there is no window or a field did not pass the exchange. The callers here go on
// regardless, with whatever the members hold: new values for fields read before the failure, old
// ones for the rest.
bool CDlgSegmentToolbarAreaCluster::takeValues() { return GetSafeHwnd() != nullptr && UpdateData(TRUE) != FALSE; }

void CDlgSegmentToolbarAreaCluster::showValues() {
  if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

// Pulls state from the point set into the dialog, the opposite direction to applyAndFocusCanvas.
// The point set is fetched again from the facade on each call, so m_pPtSet follows a change there
// and becomes null when the facade has none. In that case 0 is returned and labels and switches
// stay as they were.
int CDlgSegmentToolbarAreaCluster::refreshMarkLabels() {
  if (m_pFacade == nullptr) return 0;
  m_pPtSet = m_pFacade->get3DPtBqv();
  if (m_pPtSet == nullptr) return 0;
  m_bConnect = m_pPtSet->m_bClusterConnect != 0 ? 1 : 0;
  const CAnaDataqv* v = m_pPtSet->m_pAnaData;
  const UINT32 type = v != nullptr ? v->getTissueType() : 0;
  struct Titles {
    const char *first, *second, *third;
  };
  // Indexed by tissue type, with row 0 as the general titles. A new type needs a row at its own
  // index and a higher bound in the test below the table.
  static const Titles kByType[] = {
      {"Mark 1(Organ)", "Mark 2(Tissue1)", "Mark 3(Tissue2)"}, {"Skin", "Tissue1", "Tissue2"},
      {"Bone", "Tissue1", "Tissue2"},   {"Vessel", "Tissue1", "Tissue2"},    {"Muscle", "Tissue1", "Tissue2"},
      {"White Matter", "Gray Matter", "Tissue"}, {"Tumor", "Tissue1", "Tissue2"}, {"Heart", "Tissue1", "Tissue2"},
      {"Lung", "Tissue1", "Tissue2"},   {"Liver", "Tissue1", "Tissue2"},
  };
  // Type 5 takes the White Matter row; type 0, which also stands for a missing volume, and types
  // above 9 fall back to row 0 instead of reading past the table.
  const Titles& t = kByType[type >= 1 && type <= 9 ? type : 0];
  const char *first = t.first, *second = t.second, *third = t.third;
  // The method may run before the dialog window exists; the members are refreshed then too, and
  // only the captions are skipped.
  if (GetSafeHwnd() != nullptr) {
    SetDlgItemText(IDC_GROUP1, first);
    SetDlgItemText(IDC_GROUP2, second);
    SetDlgItemText(IDC_GROUP3, third);
  }
  showValues();
  return 1;
}

// Pushes the dialog's state outwards. Only the Connect switch is stored in the point set; ranges
// and values stay in this toolbar and are passed along with each gesture. The result is 1 even
// without a point set.
int CDlgSegmentToolbarAreaCluster::applyAndFocusCanvas() {
  takeValues();
  if (m_pPtSet != nullptr) m_pPtSet->m_bClusterConnect = m_bConnect != 0 ? 1 : 0;
  segtoolbar::focusCanvas(*this);
  return 1;
}

int CDlgSegmentToolbarAreaCluster::refreshCanvas() { return segtoolbar::refresh(*this); }

void CDlgSegmentToolbarAreaCluster::OnToolButton(UINT id) {
  const ToolButton* found = segtoolbar::buttonOf(kToolButtons, std::size(kToolButtons), static_cast<int>(id));
  // The message map catches whole id ranges, so ids that are not in the table can arrive here and
  // must not change the tool code.
  if (found == nullptr) return;  // a Dilate button inside a range, handled below
  // Selecting a tool marks nothing by itself. The gesture methods read this code again when the
  // mouse acts on the canvas, and derive both the mark and the select or use mode from it.
  segtoolbar::toolCode(*this) = found->tool;
  // The mark-1 pointer buttons redraw the canvas; every other button hands over the values.
  if (found->tool == 10 || found->tool == 13) refreshCanvas();
  else applyAndFocusCanvas();
}

void CDlgSegmentToolbarAreaCluster::OnSwitch() { applyAndFocusCanvas(); }

void CDlgSegmentToolbarAreaCluster::OnChangeRange() {
  takeValues();
  // One handler serves all three range edits, so it clamps all three instead of finding out which
  // one changed. A typed 5000 becomes 2047 and is written back to its edit before the values are
  // applied.
  for (int k = 1; k <= 3; ++k) range(k) = std::clamp(range(k), 0, 2047);
  showValues();
  applyAndFocusCanvas();
}

void CDlgSegmentToolbarAreaCluster::OnChangeValue() {
  takeValues();
  // The ceiling of 4094 is the same as that of the full window the select gestures start from.
  for (int k = 1; k <= 3; ++k) value(k) = std::clamp(value(k), 0, 4094);
  showValues();
  applyAndFocusCanvas();
}

void CDlgSegmentToolbarAreaCluster::OnChangeStep1() {
  takeValues();
  // A typed 0 is stored in the member before the 1 to 256 check rejects it, so the lower bound is
  // restored here. A step of at least 1 also matters to dilateMark, which could not widen the
  // range with 0. The upper bound is left to the check in DoDataExchange.
  m_step1 = std::max(m_step1, 1);
  showValues();
  applyAndFocusCanvas();
}

void CDlgSegmentToolbarAreaCluster::OnDilate1() { dilateMark(1); }
void CDlgSegmentToolbarAreaCluster::OnDilate2() { dilateMark(2); }
void CDlgSegmentToolbarAreaCluster::OnDilate3() { dilateMark(3); }

// The window is the value plus and minus half the range, with fractions cut towards zero: value
// 1000 and range 201 give 899 to 1100. Nothing is clamped, so value 50 with range 200 gives a low
// end of -50.
void CDlgSegmentToolbarAreaCluster::windowOf(int k, int& low, int& high) const {
  const int v = k == 1 ? m_value1 : k == 2 ? m_value2 : m_value3;
  const int r = k == 1 ? m_range1 : k == 2 ? m_range2 : m_range3;
  low = static_cast<int>(v - r * 0.5);
  high = static_cast<int>(v + r * 0.5);
}

void CDlgSegmentToolbarAreaCluster::bindCanvas(CStaticCanvas* canvas) {
  // A null canvas keeps the previous binding, so a gesture called without one works on the canvas
  // bound last.
  if (canvas != nullptr) m_pCanvas = canvas;
}

// Routes a tool code to its gesture, and returns 0 for codes outside this toolbar's set. The
// chosen method checks the toolbar's current tool code once more, so the argument has to agree
// with it. Pointer gestures get the canvas's end point; shape and polygon gestures fetch their
// outline from the canvas themselves.
int CDlgSegmentToolbarAreaCluster::runGesture(int tool, CStaticCanvas& canvas) {
  if (tool >= 10 && tool <= 12) return pickPointRange(canvas.m_ptEnd, &canvas);
  if (tool >= 13 && tool <= 15) return markPointRange(canvas.m_ptEnd, &canvas);
  if ((tool >= 20 && tool <= 22) || (tool >= 30 && tool <= 32)) return pickShapeRange(&canvas);
  if ((tool >= 23 && tool <= 25) || (tool >= 33 && tool <= 35)) return markShapeRange(&canvas);
  if (tool >= 40 && tool <= 42) return pickPolygonRange(&canvas);
  if (tool >= 43 && tool <= 45) return markPolygonRange(&canvas);
  return 0;
}

// Shared entry of the gestures. The undo copy is the last condition, so it is requested only when
// volume and canvas both exist, and a failure there stops the gesture before any pixel is marked.
bool CDlgSegmentToolbarAreaCluster::beginGesture(CStaticCanvas*& canvas, CAnaDataqv*& volume) {
  canvas = segtoolbar::canvasOf(*this);
  volume = segtoolbar::volumeOf(*this);
  return volume != nullptr && canvas != nullptr && segtoolbar::keepUndo(volume);
}

// Inverse of windowOf, used after a select gesture has measured its window. 900 to 1100 is stored
// as value 1000 and range 200, which windowOf turns back into 900 to 1100. An odd width is
// rounded: 900 to 1101 becomes 1000 and 201, which reads back as 899 to 1100.
void CDlgSegmentToolbarAreaCluster::storeWindow(int k, int low, int high) {
  value(k) = static_cast<int>((low + high) * 0.5);
  range(k) = high - low;
  showValues();
}

int CDlgSegmentToolbarAreaCluster::pickPointRange(CPoint point, CStaticCanvas* canvas) {
  return pointGesture(true, point, canvas);
}
int CDlgSegmentToolbarAreaCluster::markPointRange(CPoint point, CStaticCanvas* canvas) {
  return pointGesture(false, point, canvas);
}

// Marks from one clicked pixel. Selecting takes the centre from the image, using has it in the
// value edit; the range is an input in both cases. Nothing is marked when the tool code is not one
// of this gesture's, the plane is unknown or the point does not map to a plane pixel.
int CDlgSegmentToolbarAreaCluster::pointGesture(bool pick, CPoint point, CStaticCanvas* canvas) {
  CWaitCursor wait;
  bindCanvas(canvas);
  // The mark comes from the tool code, which must be one of this gesture's.
  const int first = pick ? 10 : 13;
  if (segtoolbar::toolCode(*this) < first || segtoolbar::toolCode(*this) > first + 2) return 0;
  CStaticCanvas* c = nullptr;
  CAnaDataqv* volume = nullptr;
  if (!beginGesture(c, volume)) return 0;
  if (!pick) takeValues();
  const int plane = c->m_plane, slice = c->m_slice;
  int column = 0, row = 0;
  if (!segtoolbar::knownPlane(plane) || !c->canvasPt2PlanePt(point, column, row)) return 0;
  const int tool = segtoolbar::toolCode(*this);
  // Both offsets lead to marks 1 to 3: select code 11 gives 11 - 9 = 2 and use code 14 gives 14 -
  // 12 = 2.
  const int k = std::clamp(pick ? tool - 9 : tool - 12, 1, 3);
  // Mark 2 becomes 0x2000; the number sits above the low twelve bits, which stay zero.
  const auto mark = static_cast<unsigned short>(0x1000 * k);
  if (m_bConnect != 0) {
    // When selecting, -1 stands in for the centre. It lies outside the 0 to 4094 allowed for
    // values, so it cannot be mistaken for one, and the centre that comes back is stored as the
    // mark's new value.
    const int centre = m_pPtSet->markConnectPt2DMkMk(mark, plane, slice, column, row, pick ? -1 : value(k), range(k));
    if (pick) value(k) = centre;
  } else {
    m_pPtSet->markSamePixel2DMkMk(mark, plane, slice, column, row, range(k));
  }
  if (pick) showValues();
  refreshCanvas();
  return 1;
}

int CDlgSegmentToolbarAreaCluster::pickShapeRange(CStaticCanvas* canvas) {
  // The binding has to come first, because shapeGesture takes no canvas and obtains it through
  // beginGesture.
  bindCanvas(canvas);
  return shapeGesture(true);
}
int CDlgSegmentToolbarAreaCluster::markShapeRange(CStaticCanvas* canvas) {
  bindCanvas(canvas);
  return shapeGesture(false);
}

// Common path of rectangle and ellipse. Selecting accepts codes 20 to 22 and 30 to 32, using
// accepts 23 to 25 and 33 to 35; the offset of 3 in first separates them.
int CDlgSegmentToolbarAreaCluster::shapeGesture(bool pick) {
  CWaitCursor wait;
  const int code = segtoolbar::toolCode(*this), first = pick ? 0 : 3;
  if (!((code >= 20 + first && code <= 22 + first) || (code >= 30 + first && code <= 32 + first))) return 0;
  CStaticCanvas* c = nullptr;
  CAnaDataqv* volume = nullptr;
  if (!beginGesture(c, volume)) return 0;
  const int plane = c->m_plane;
  if (!segtoolbar::knownPlane(plane)) {
    AfxMessageBox("Wrong plane!");
    return 0;
  }
  // Taken from the volume and clamped to its extent, unlike the pointer and polygon gestures,
  // which use the canvas's slice number.
  const int slice = currentSlice(*volume, plane);
  int left = 0, lower = 0, right = 0, upper = 0;
  if (!c->getSelectCorners(left, lower, right, upper)) return 0;
  const int tool = segtoolbar::toolCode(*this);
  // The test at the top leaves only codes in the twenties and thirties, so one comparison
  // separates the shapes.
  const bool ellipse = tool >= 30;
  // Select code 31 gives 1 - 0 + 1 = 2 and use code 34 gives 4 - 3 + 1 = 2.
  const int k = std::clamp(tool % 10 - (pick ? 0 : 3) + 1, 1, 3);
  const auto mark = static_cast<unsigned short>(0x1000 * k);
  // A select gesture starts with the full window, and the point set's call returns the measured
  // one in the same two variables. A use gesture replaces them with the edits' window first.
  int low = 0, high = 4094;
  if (!pick) {
    takeValues();
    windowOf(k, low, high);
  }
  // The use gestures mark with the window given; the select gestures measure it.
  const bool useGiven = !pick;
  if (!ellipse) {
    if (m_b3D != 0) {
      // Turns plane corners into a box one slice thick along the fixed axis. The defaults fit
      // plane 10. On plane 11 at slice 40, columns 10 to 20 and rows 5 to 8 become x 40 to 40, y 5
      // to 8 and z 10 to 20. The commas below keep all assignments under their if; semicolons
      // would run the later ones for every plane.
      int x0 = left, x1 = right, y0 = lower, y1 = upper, z0 = slice, z1 = slice;
      if (plane == 11) x0 = x1 = slice, z0 = left, z1 = right;
      if (plane == 12) y0 = y1 = slice, z0 = lower, z1 = upper;
      m_pPtSet->findMksCube(x0, x1, y0, y1, z0, z1, low, high, mark, useGiven);
    } else {
      // The corners are inclusive and this operation takes exclusive ends: passed as they
      // stand, a click would be refused (and its select store the whole 0..4094 window) and
      // every drag would lose its last column and row.
      int u0 = left, v0 = lower, u1 = right + 1, v1 = upper + 1;
      m_pPtSet->rect2DMkMkConnect(u0, v0, u1, v1, mark, low, high, slice, plane, useGiven);
    }
  } else if (m_b3D != 0) {
    // Both ellipse calls take the corners as the canvas gave them; the added 1 belongs to the flat
    // rectangle call alone.
    m_pPtSet->findMksElps3D(left, lower, right, upper, low, high, slice, plane, mark, useGiven);
  } else {
    m_pPtSet->ellipse2DMkMkConnect(left, lower, right, upper, mark, low, high, slice, plane, useGiven);
  }
  // Only a select gesture may write the window back. After a use gesture this would overwrite the
  // user's numbers with rounded ones.
  if (pick) storeWindow(k, low, high);
  refreshCanvas();
  return 1;
}

int CDlgSegmentToolbarAreaCluster::pickPolygonRange(CStaticCanvas* canvas) {
  bindCanvas(canvas);
  return polygonGesture(true);
}
int CDlgSegmentToolbarAreaCluster::markPolygonRange(CStaticCanvas* canvas) {
  bindCanvas(canvas);
  return polygonGesture(false);
}

// Works like shapeGesture with a freely drawn outline. The marking calls receive no points as
// arguments, so prepareSelectPolygon has to succeed before either of them runs.
int CDlgSegmentToolbarAreaCluster::polygonGesture(bool pick) {
  CWaitCursor wait;
  const int code = segtoolbar::toolCode(*this), first = pick ? 40 : 43;
  if (code < first || code > first + 2) return 0;
  CStaticCanvas* c = nullptr;
  CAnaDataqv* volume = nullptr;
  if (!beginGesture(c, volume)) return 0;
  // The drawn polygon turned into plane columns and rows by the canvas's rule (its exact zoom).
  if (!c->prepareSelectPolygon()) return 0;
  const int plane = c->m_plane, slice = c->m_slice;
  const int tool = segtoolbar::toolCode(*this);
  // Select code 41 gives 41 - 39 = 2 and use code 44 gives 44 - 42 = 2.
  const int k = std::clamp(tool - (pick ? 39 : 42), 1, 3);
  const auto mark = static_cast<unsigned int>(0x1000 * k);
  int low = 0, high = 4094;
  if (!pick) {
    takeValues();
    windowOf(k, low, high);
  }
  // The last argument tells the point set to use the given window; it is false when the window is
  // to be measured.
  if (m_b3D != 0) m_pPtSet->findMksPlgn3D(low, high, slice, plane, mark, !pick);
  else m_pPtSet->polygonMkMkConnect(static_cast<unsigned short>(mark), low, high, slice, plane, !pick);
  if (pick) storeWindow(k, low, high);
  refreshCanvas();
  return 1;
}

// Grows an existing mark, independent of the current tool code. The edits are applied first so
// that the call works with the numbers on screen, and the undo copy is requested before the mark
// changes.
int CDlgSegmentToolbarAreaCluster::dilateMark(int k) {
  CWaitCursor wait;
  if (m_pPtSet == nullptr) return 0;
  applyAndFocusCanvas();
  CAnaDataqv* volume = segtoolbar::volumeOf(*this);
  if (volume == nullptr || !segtoolbar::keepUndo(volume)) return 0;
  CStaticCanvas* c = segtoolbar::canvasOf(*this);
  // Without a canvas the plane is passed as -1, so a missing canvas does not stop the operation.
  const int plane = c != nullptr ? c->m_plane : -1;
  const auto mark = static_cast<unsigned short>(0x1000 * k);
  // The window reaches a full range to each side, twice as wide as the one from windowOf: value
  // 1000 and range 100 give 900 to 1100 here, but 950 to 1050 there.
  const int n = m_pPtSet->dilateMkMk2D_tmpMk4(mark, value(k) - range(k), value(k) + range(k), plane, -1, 1, false);
  // A result below 1 widens the range for the next click: with range 100 and step 10 the next
  // window around 1000 is 890 to 1110. The new range reaches its edit through refreshMarkLabels,
  // which ends in showValues.
  if (n < 1) range(k) += step(k);
  refreshMarkLabels();
  refreshCanvas();
  return 1;
}
