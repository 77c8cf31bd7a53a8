// The "All Slices" toolbar: its template, the corrections of its grey windows, and the gestures
// that turn the canvas selection into voxels for the core and shell markings of the point set.
#include "anatomy/segmentation/DlgSegmentToolbarCoreAround.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/StaticCanvas.h"

#include <algorithm>
#include <iterator>

namespace {

using C = afxui::Control;
using D = CDlgSegmentToolbarCoreAround;

constexpr DWORD kEdit = ES_CENTER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Flat icon buttons: each shows its icon in place of its caption.
constexpr DWORD kButton = segtoolbar::kIconButtonStyle | WS_TABSTOP;

// The codes start at 4096, just above 4094, the top of the grey windows, so a mark never equals a
// window bound. Mark 3 has the bits of marks 1 and 2 together (0x1000 | 0x2000), so testing a
// single bit can't tell it from them.
constexpr unsigned short kMark1 = 0x1000, kMark2 = 0x2000, kMark3 = 0x3000;

// The ids bound to the twenty-three button members, in their declared order.
constexpr int kButtonIds[23] = {2451, 2883, 2749, 2746, 2752, 2740, 2856, 2743, 2795, 2792, 2794, 2796,
                                2798, 2797, 2733, 2843, 2730, 2742, 2745, 2858, 2748, 2751, 2754};

// Where each tool button sits (dialog units).
struct Place {
  // Positions are kept apart from the tool table and joined to it by id, so the two lists may
  // stand in different orders.
  int id, x, y, cx;
};
// A tool needs a row here and one in kToolButtons; with either missing, toolbarTemplate makes no
// button for it and gives no message.
constexpr Place kPlaces[] = {
    {2730, 9, 15, 19},   {2733, 29, 15, 19},  {2843, 50, 15, 19},  {2796, 9, 82, 19},   {2797, 29, 82, 19},
    {2798, 50, 82, 19},  {2740, 9, 151, 19},  {2743, 29, 151, 19}, {2856, 51, 151, 19}, {2746, 9, 199, 19},
    {2749, 29, 199, 19}, {2752, 51, 199, 19}, {2742, 9, 252, 19},  {2745, 32, 252, 19}, {2858, 54, 252, 19},
    {2748, 9, 300, 19},  {2751, 32, 300, 19}, {2754, 54, 300, 19},
};

// The group boxes, edits and immediate buttons are written out here, while the eighteen tool
// buttons are appended from the two tables so that their captions have one source.
afxui::DialogTemplate toolbarTemplate() {
  afxui::DialogTemplate t{
      .id = D::IDD,
      .caption = "All Slices",
      .cx = 84,
      .cy = 358,
      .fontName = "MS Sans Serif",
      .fontSize = 8,
      .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER,
      .controls =
          {
              {D::IDC_GROUP1, C::GroupBox, "Mark1", 2, 0, 78, 120},
              {D::IDC_MIN1, C::Edit, "", 9, 36, 34, 13, kEdit},
              {IDC_STATIC, C::Text, "Min1", 50, 36, 28, 8},
              {D::IDC_MAX1, C::Edit, "", 9, 51, 34, 13, kEdit},
              {IDC_STATIC, C::Text, "Max1", 50, 53, 28, 8},
              {D::IDC_STEP, C::Edit, "", 9, 65, 34, 13, kEdit},
              {IDC_STATIC, C::Text, "Step", 50, 69, 28, 8},
              {D::IDC_EXTEND, C::PushButton, "Voxel extend", 9, 99, 19, 15, kButton},
              {D::IDC_SHRINK, C::PushButton, "Voxel Shrink", 29, 99, 19, 15, kButton},
              {D::IDC_DILATE, C::PushButton, "Dilate area", 50, 99, 18, 15, kButton},
              {D::IDC_GROUP2, C::GroupBox, "Mark2", 2, 122, 78, 98},
              {D::IDC_WIDE2, C::Edit, "", 9, 134, 34, 13, kEdit},
              {IDC_STATIC, C::Text, "Wide 2", 48, 135, 30, 8},
              {D::IDC_MIN2, C::Edit, "", 9, 169, 34, 13, kEdit},
              {IDC_STATIC, C::Text, "Min2", 50, 170, 28, 8},
              {D::IDC_MAX2, C::Edit, "", 9, 182, 34, 13, kEdit},
              {IDC_STATIC, C::Text, "Max2", 50, 185, 28, 8},
              {D::IDC_GROUP3, C::GroupBox, "Mark3", 2, 224, 78, 98},
              {D::IDC_WIDE3, C::Edit, "", 9, 235, 34, 13, kEdit},
              {IDC_STATIC, C::Text, "Wide3", 51, 236, 28, 8},
              {D::IDC_MIN3, C::Edit, "", 9, 270, 34, 13, kEdit},
              {IDC_STATIC, C::Text, "Min3", 53, 271, 26, 8},
              {D::IDC_MAX3, C::Edit, "", 9, 283, 34, 13, kEdit},
              {IDC_STATIC, C::Text, "Max3", 53, 286, 26, 8},
              {D::IDC_VISIBLE, C::CheckBox, "Visible Pixel", 9, 324, 53, 10, WS_TABSTOP},
              {D::IDC_TIPS, C::CheckBox, "Show Tips", 9, 338, 49, 10, WS_TABSTOP},
          },
  };
  // For each place the loop looks up the tool with the same id and takes its caption. This runs
  // during static initialisation and kToolButtons is defined further down, so that table must stay
  // constant-initialised; entries built at run time would still be empty here.
  for (const Place& p : kPlaces)
    for (const D::ToolButton& b : D::kToolButtons)
      if (b.id == p.id) t.controls.push_back({b.id, C::PushButton, b.caption, p.x, p.y, p.cx, 15, kButton});
  return t;
}

// The template is registered before main starts, under the same id the constructor passes to
// CDialog.
const afxui::DialogTemplateRegistration registerTemplate(toolbarTemplate());
// The cast makes the lambda return CDialog* instead of the derived pointer; the class has a second
// base, so the conversion is left to the compiler and not to the receiver.
const SegmentToolbarMaker registerMaker(D::IDD,
                                        [] { return static_cast<CDialog*>(new CDlgSegmentToolbarCoreAround); });

// A measured window kept inside 0 .. 4094 with its low end below its high end.
void normalise(int& low, int& high) {
  // Crossed ends are pulled together from the high side: 900..700 becomes 699..700. Equal ends
  // pass unchanged, so a measurement of 0..0 stays 0..0.
  if (high < low) low = high - 1;
  low = std::max(low, 0);
  high = std::min(high, 4094);
}

// A pair of window edits corrected after one of them changed.
void correctMax(int& low, int& high) {
  // The maximum was just edited, so it wins and the minimum gives way: Max 1500 against Min 2000
  // gives 1499..1500. The lower limit of 1 leaves room for a minimum of 0.
  high = std::clamp(high, 1, 4094);
  if (low >= high) low = high - 1;
}
void correctMin(int& low, int& high) {
  // Here the minimum wins and the maximum gives way: Min 2600 against Max 2500 gives 2600..2601.
  // The limit of 4092 keeps the pushed maximum at 4093 or less, so it needs no second clamp.
  low = std::clamp(low, 0, 4092);
  if (low >= high) high = low + 1;
}

}  // namespace

// Each row holds button id, tool code, caption and tip. The tens digit of the code names the
// target (6 the core, 7 mark 2, 8 mark 3); the last digit is 0 to 2 for measuring a window and 3
// to 5 for marking with the stored one, in the order rectangle, ellipse, polygon. The codes must
// agree with the switch in runGesture.
const D::ToolButton D::kToolButtons[18] = {
    {2730, 60, "Match area", "Rectangle Select Min1-Max1 range, Mark match pixels in all slices"},
    {2733, 61, "Match area", "Ellipse Select Min1-Max1 range, Mark match pixels in all slices"},
    {2843, 62, "Match area", "Polygon Select Min1-Max1 range, Mark match pixels in all slices"},
    {2796, 63, "Mark area", "Mark pixels in Min1->Max1 range in the rectangle "},
    {2797, 64, "Mark area", "Mark pixels in Min1->Max1 range in the ellipse "},
    {2798, 65, "Mark area", "Find pixels in Min1->Max1 range in the polygon "},
    {2740, 70, "Match border", "Rectangle Select Min2-Max2 range, Mark match pixels in all slices"},
    {2743, 71, "Match border", "Ellipse Select Min2-Max2 range, Mark match pixels in all slices"},
    {2856, 72, "Match border", "Polygon Select Min2-Max2 range, Mark match pixels in all slices"},
    {2746, 73, "Find border", "Mark pixels in Min2->Max2 range in the rectangle"},
    {2749, 74, "Find border", "Mark pixels in Min2->Max2 range in the ellipse"},
    {2752, 75, "Find border", "Mark pixels in Min2->Max2 range in the polygon"},
    {2742, 80, "Match border", "Rectangle Select Min3-Max3 range, Mark match pixels in all slices"},
    {2745, 81, "Match border", "Ellipse Select Min3-Max3 range, Mark match pixels in all slices"},
    {2858, 82, "Match border", "Polygon Select Min3-Max3 range, Mark match pixels in all slices"},
    {2748, 83, "Find border", "Mark pixels in Min3->Max3 range in the rectangle"},
    {2751, 84, "Find border", "Mark pixels in Min3->Max3 range in the ellipse"},
    {2754, 85, "Find border", "Mark pixels in Min3->Max3 range in the polygon"},
};

IMPLEMENT_DYNAMIC(CDlgSegmentToolbarCoreAround, CDialog)

BEGIN_MESSAGE_MAP(CDlgSegmentToolbarCoreAround, CDialog)
  ON_BN_CLICKED(CDlgSegmentToolbarCoreAround::IDC_DILATE, &CDlgSegmentToolbarCoreAround::OnDilate)
  ON_BN_CLICKED(CDlgSegmentToolbarCoreAround::IDC_EXTEND, &CDlgSegmentToolbarCoreAround::OnExtend)
  ON_BN_CLICKED(CDlgSegmentToolbarCoreAround::IDC_SHRINK, &CDlgSegmentToolbarCoreAround::OnShrink)
  ON_BN_CLICKED(CDlgSegmentToolbarCoreAround::IDC_VISIBLE, &CDlgSegmentToolbarCoreAround::OnSwitch)
  ON_BN_CLICKED(CDlgSegmentToolbarCoreAround::IDC_TIPS, &CDlgSegmentToolbarCoreAround::OnSwitch)
  ON_CONTROL_RANGE(BN_CLICKED, 2730, 2760, &CDlgSegmentToolbarCoreAround::OnToolButton)
  ON_CONTROL_RANGE(BN_CLICKED, 2796, 2798, &CDlgSegmentToolbarCoreAround::OnToolButton)
  ON_CONTROL_RANGE(BN_CLICKED, 2843, 2858, &CDlgSegmentToolbarCoreAround::OnToolButton)
  ON_EN_CHANGE(CDlgSegmentToolbarCoreAround::IDC_MAX1, &CDlgSegmentToolbarCoreAround::OnChangeMax1)
  ON_EN_CHANGE(CDlgSegmentToolbarCoreAround::IDC_MIN1, &CDlgSegmentToolbarCoreAround::OnChangeMin1)
  ON_EN_CHANGE(CDlgSegmentToolbarCoreAround::IDC_MAX2, &CDlgSegmentToolbarCoreAround::OnChangeMax2)
  ON_EN_CHANGE(CDlgSegmentToolbarCoreAround::IDC_MIN2, &CDlgSegmentToolbarCoreAround::OnChangeMin2)
  ON_EN_CHANGE(CDlgSegmentToolbarCoreAround::IDC_MAX3, &CDlgSegmentToolbarCoreAround::OnChangeMax3)
  ON_EN_CHANGE(CDlgSegmentToolbarCoreAround::IDC_MIN3, &CDlgSegmentToolbarCoreAround::OnChangeMin3)
  ON_EN_CHANGE(CDlgSegmentToolbarCoreAround::IDC_WIDE2, &CDlgSegmentToolbarCoreAround::OnChangeWide)
  ON_EN_CHANGE(CDlgSegmentToolbarCoreAround::IDC_WIDE3, &CDlgSegmentToolbarCoreAround::OnChangeWide)
  ON_EN_CHANGE(CDlgSegmentToolbarCoreAround::IDC_STEP, &CDlgSegmentToolbarCoreAround::OnChangeStep)
END_MESSAGE_MAP()

CDlgSegmentToolbarCoreAround::~CDlgSegmentToolbarCoreAround() {
  // The registered handlers hold this object's address, so they are replaced by empty ones before
  // it goes away. An object whose window was never initialised registered nothing and must leave
  // the entries alone, as they may belong to another toolbar.
  if (m_bRegistered) segtoolbar::setGestures(kToolButtons, std::size(kToolButtons), 0, {});
}

void CDlgSegmentToolbarCoreAround::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Position i ties an id to m_buttons[i], so the id table, the member array and this bound must
  // change together. The first two ids are the Mark1 and Mark2 group boxes; the third group box
  // has its own member.
  for (int i = 0; i < 23; ++i) DDX_Control(pDX, kButtonIds[i], m_buttons[i]);
  DDX_Control(pDX, IDC_GROUP3, m_group3);
  DDX_Text(pDX, IDC_MAX1, m_max1);
  DDX_Text(pDX, IDC_MIN1, m_min1);
  DDX_Text(pDX, IDC_MAX2, m_max2);
  DDX_Text(pDX, IDC_MIN2, m_min2);
  DDX_Text(pDX, IDC_WIDE2, m_wide2);
  DDX_Text(pDX, IDC_WIDE3, m_wide3);
  DDX_Text(pDX, IDC_STEP, m_step);
  DDX_Text(pDX, IDC_MIN3, m_min3);
  DDX_Text(pDX, IDC_MAX3, m_max3);
  DDX_Check(pDX, IDC_VISIBLE, m_bVisiblePixel);
  // The process-wide tips switch is shown and read only while a canvas is bound.
  if (m_pCanvas != nullptr) {
    // The exchange works on an int copy because the switch is a bool. The same three lines serve
    // both directions: when showing, the copy comes back unchanged and the switch keeps its value;
    // when reading, it takes the state of the box.
    int tips = g_bShowToolbarTips ? 1 : 0;
    DDX_Check(pDX, IDC_TIPS, tips);
    g_bShowToolbarTips = tips != 0;
  }
}

// The base call comes first because it runs the exchange that binds the button members. The
// gestures are registered last, when labels and values are in place.
BOOL CDlgSegmentToolbarCoreAround::OnInitDialog() {
  CDialog::OnInitDialog();
  addToolTips();
  segtoolbar::setButtonIcons(
      *this, {{2730, 2839}, {2733, 2836}, {2843, 2838}, {2796, 2825}, {2797, 2828}, {2798, 2831}, {2794, 2846},
              {2792, 2842}, {2795, 2848}, {2740, 2861}, {2743, 2854}, {2856, 2863}, {2746, 2850}, {2749, 2857},
              {2752, 2852}, {2742, 2973}, {2745, 2968}, {2858, 2971}, {2748, 2974}, {2751, 2969}, {2754, 2972}});
  refreshMarkLabels();
  // refreshMarkLabels leaves before it writes the values when there is no facade or point set, so
  // they are shown here in either case.
  showValues();
  registerGestures();
  return TRUE;
}

// One handler serves all eighteen codes and passes the code on to runGesture. It captures this,
// which is why the destructor has to take it out again.
void CDlgSegmentToolbarCoreAround::registerGestures() {
  // Every tool of this toolbar acts on button up.
  segtoolbar::setGestures(kToolButtons, std::size(kToolButtons), 0,
                          [this](CStaticCanvas& canvas, int tool) { return runGesture(tool, canvas); });
  // Tells the destructor that there are entries to clear.
  m_bRegistered = true;
}

BOOL CDlgSegmentToolbarCoreAround::PreTranslateMessage(MSG* pMsg) {
  // The tip control learns of mouse moves over the buttons from messages relayed here, before they
  // are dispatched. The condition matches the one in DoDataExchange: without a canvas the tips
  // switch is not on offer in this dialog.
  if (m_pCanvas != nullptr && g_bShowToolbarTips) m_toolTip.RelayEvent(pMsg);
  return CDialog::PreTranslateMessage(pMsg);
}

int CDlgSegmentToolbarCoreAround::addToolTips() {
  return segtoolbar::addTips(*this, m_toolTip,
                             "Toolbar to segment core-tissue and around tisses by markingpixels for all slices",
                             kToolButtons, std::size(kToolButtons),
                             {{IDC_DILATE, "Dilate Min1-Max1 range and mark"},
                              {IDC_EXTEND, "Expand Min1->Max1 range"},
                              {IDC_SHRINK, "Shrink Min1-Max1 range"}});
}

// False means there is no window or the exchange failed. The callers here go on regardless with
// the fields as they stand, so a gesture can also run on values set directly in the members.
bool CDlgSegmentToolbarCoreAround::takeValues() { return GetSafeHwnd() != nullptr && UpdateData(TRUE) != FALSE; }

void CDlgSegmentToolbarCoreAround::showValues() {
  if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

// Besides the titles this renews m_pPtSet, which begin and keepUndo rely on; until it has found a
// point set, the gestures return 0. If the facade has no point set, the old pointer is replaced by
// null, so a stale one is not used.
int CDlgSegmentToolbarCoreAround::refreshMarkLabels() {
  if (m_pFacade == nullptr) return 0;
  m_pPtSet = m_pFacade->get3DPtBqv();
  if (m_pPtSet == nullptr) return 0;
  const CAnaDataqv* v = m_pPtSet->m_pAnaData;
  const UINT32 type = v != nullptr ? v->getTissueType() : 0;
  static const char* const kCore[] = {"Mark 1(Center)", "Skin",  "Bone",  "Vessel", "Muscle",
                                      "White Matter",   "Tumor", "Heart", "Lung",   "Liver"};
  // Entry 0 is the neutral title, so types outside 1 to 9, and a point set without volume, fall
  // back to it. Type 2 gives Bone, Around1, Around2; type 5 gives White Matter, Gray Matter,
  // Around; type 12 gives the three neutral titles.
  const bool known = type >= 1 && type <= 9;
  const char* first = kCore[known ? type : 0];
  const char* second = !known ? "Mark 2(Around1)" : type == 5 ? "Gray Matter" : "Around1";
  const char* third = !known ? "Mark 3(Around2)" : type == 5 ? "Around" : "Around2";
  if (GetSafeHwnd() != nullptr) {
    SetDlgItemText(IDC_GROUP1, first);
    SetDlgItemText(IDC_GROUP2, second);
    SetDlgItemText(IDC_GROUP3, third);
  }
  // Writes the fields over the control texts. Callers that changed a field therefore need no
  // showValues of their own after a result of 1.
  showValues();
  return 1;
}

// The typed values are taken before the focus moves, so whatever the user does next on the canvas
// works with them.
int CDlgSegmentToolbarCoreAround::applyAndFocusCanvas() {
  takeValues();
  segtoolbar::focusCanvas(*this);
  return 1;
}

int CDlgSegmentToolbarCoreAround::refreshCanvas() { return segtoolbar::refresh(*this); }

// A click marks nothing yet. It stores the tool code, and the gesture itself runs through the
// registered handler once a shape has been drawn on the canvas.
void CDlgSegmentToolbarCoreAround::OnToolButton(UINT id) {
  const ToolButton* found = segtoolbar::buttonOf(kToolButtons, std::size(kToolButtons), static_cast<int>(id));
  // The id ranges in the message map are wider than the table: 2735, for instance, lies in
  // 2730..2760 but is no tool. Such an id leaves the current tool as it is.
  if (found == nullptr) return;
  takeValues();
  // A toolbar linked to a tool variable sets that one; otherwise the process-wide tool is set.
  if (m_pTool != nullptr) *m_pTool = found->tool;
  else g_nSegmentTool = found->tool;
  if (found->tool == 72) refreshMarkLabels();
  else applyAndFocusCanvas();
}

// Both check boxes end here. Reading the dialog is enough, since the exchange also carries the
// tips box into the process-wide switch.
void CDlgSegmentToolbarCoreAround::OnSwitch() { takeValues(); }
void CDlgSegmentToolbarCoreAround::OnDilate() { dilateArea(); }
void CDlgSegmentToolbarCoreAround::OnExtend() { extendWindow(); }
void CDlgSegmentToolbarCoreAround::OnShrink() { shrinkWindow(); }

void CDlgSegmentToolbarCoreAround::extendWindow() {
  takeValues();
  // The two ends are limited separately, so a window near a limit grows on one side only: with
  // step 10, 2000..2500 becomes 1990..2510, and 5..2500 becomes 0..2510.
  m_max1 = std::min(m_max1 + m_step, 4094);
  m_min1 = std::max(m_min1 - m_step, 0);
  // A result of 1 means the new values are already in the edits; otherwise they have to be written
  // here.
  if (refreshMarkLabels() == 0) showValues();
}

void CDlgSegmentToolbarCoreAround::shrinkWindow() {
  takeValues();
  m_max1 = std::max(m_max1 - m_step, 1);
  m_min1 = std::min(m_min1 + m_step, 4094);
  // A window narrower than two steps would cross over. With step 10, 1000..1015 first becomes
  // 1010..1005 and then 1004..1005. As the maximum is at least 1, the minimum set here can't fall
  // below 0.
  if (m_max1 <= m_min1) m_min1 = m_max1 - 1;
  if (refreshMarkLabels() == 0) showValues();
}

// The six window handlers share one pattern: read the dialog, correct the pair in favour of the
// end that was edited, and write both ends back so that the edits show what the gestures will use.
void CDlgSegmentToolbarCoreAround::OnChangeMax1() {
  takeValues();
  correctMax(m_min1, m_max1);
  showValues();
  applyAndFocusCanvas();
}
void CDlgSegmentToolbarCoreAround::OnChangeMin1() {
  takeValues();
  correctMin(m_min1, m_max1);
  showValues();
}
void CDlgSegmentToolbarCoreAround::OnChangeMax2() {
  takeValues();
  correctMax(m_min2, m_max2);
  showValues();
}
void CDlgSegmentToolbarCoreAround::OnChangeMin2() {
  takeValues();
  correctMin(m_min2, m_max2);
  showValues();
}
void CDlgSegmentToolbarCoreAround::OnChangeMax3() {
  takeValues();
  correctMax(m_min3, m_max3);
  showValues();
}
void CDlgSegmentToolbarCoreAround::OnChangeMin3() {
  takeValues();
  correctMin(m_min3, m_max3);
  showValues();
}
// One handler serves both widths and checks both, whichever was edited: a width of 0 or less goes
// back to 1 and is shown again.
void CDlgSegmentToolbarCoreAround::OnChangeWide() {
  takeValues();
  m_wide2 = std::max(m_wide2, 1);
  m_wide3 = std::max(m_wide3, 1);
  showValues();
}
void CDlgSegmentToolbarCoreAround::OnChangeStep() {
  takeValues();
}

// Called before the voxels are touched. When it returns false the gesture stops, so no marking
// happens that has no undo copy behind it.
bool CDlgSegmentToolbarCoreAround::keepUndo() {
  CAnaDataqv* v = m_pPtSet != nullptr ? m_pPtSet->m_pAnaData : nullptr;
  // A copy that cannot be kept has been reported by the volume.
  return v != nullptr && v->_11keepUdAnaData() != 0;
}

bool CDlgSegmentToolbarCoreAround::windowInverted() {
  // Equal ends are accepted; only a maximum below the minimum is reported and stops the gesture.
  if (m_max1 >= m_min1) return false;
  AfxMessageBox("White valume: minimum and maximum error?");
  return true;
}

// The labels come first because that call also writes a freshly measured window into the edits;
// then the canvas is redrawn with the new marks.
int CDlgSegmentToolbarCoreAround::finish() {
  refreshMarkLabels();
  refreshCanvas();
  return 1;
}

// The canvas is stored even when a later check fails. The point set is not fetched here: it is the
// one refreshMarkLabels took last.
bool CDlgSegmentToolbarCoreAround::begin(CStaticCanvas* canvas, Form form, Shape& s, bool preparePolygon) {
  if (canvas != nullptr) m_pCanvas = canvas;
  if (m_pPtSet == nullptr || m_pPtSet->m_pAnaData == nullptr || !m_pPtSet->m_pAnaData->hasAnaData()) return false;
  // Work that needs no drawn shape stops here, so it runs without a canvas or a selection and
  // leaves s at its defaults.
  if (form == Form::None) return true;
  s.canvas = dynamic_cast<CStaticCanvas*>(m_pCanvas);
  if (s.canvas == nullptr || !segtoolbar::knownPlane(s.canvas->m_plane)) return false;
  const CAnaDataqv& v = *m_pPtSet->m_pAnaData;
  s.plane = s.canvas->m_plane;
  const INT64 n = s.plane == 10 ? v.dimZ : s.plane == 11 ? v.dimX : v.dimY;
  // A slice beyond the end is moved to the last one: with n = 120, slice 130 becomes 119. The
  // inner max matters when n is 0, because std::clamp is undefined when its upper bound lies below
  // its lower one.
  s.slice = static_cast<int>(std::clamp<INT64>(s.canvas->m_slice, 0, std::max<INT64>(n - 1, 0)));
  // The polygon calls take just slice and plane, so for this form the corners and the box in s
  // stay zero and must not be used.
  if (form == Form::Polygon) return !preparePolygon || s.canvas->prepareSelectPolygon() != 0;
  if (s.canvas->getSelectCorners(s.left, s.lower, s.right, s.upper) == 0) return false;
  // The rectangle calls use the box and the ellipse calls the corners, but both must be available
  // for either form.
  return s.canvas->getSelectBox(s.x0, s.x1, s.y0, s.y1, s.z0, s.z1) != 0;
}

// Measures the core window inside the shape and stores it in Min1 and Max1, where markArea and
// dilateArea pick it up.
int CDlgSegmentToolbarCoreAround::matchArea(CStaticCanvas* canvas, Form form) {
  CWaitCursor wait;
  Shape s;
  // The selection is checked before the undo copy is kept, so a gesture without a usable shape
  // does not replace the last copy.
  if (!begin(canvas, form, s) || !keepUndo()) return 0;
  int low = 0, high = 0;
  if (form == Form::Rect) {
    m_pPtSet->findMksCube(s.x0, s.x1, s.y0, s.y1, s.z0, s.z1, low, high, kMark1, false);
  } else if (form == Form::Ellipse) {
    m_pPtSet->findMksElps3D(s.left, s.lower, s.right, s.upper, low, high, -1, s.plane, kMark1, false);
  } else {
    // The polygon call starts from the full window 0..4094, the other two from 0..0.
    high = 4094;
    m_pPtSet->findMksPlgn3D(low, high, s.slice, s.plane, kMark1, false);
  }
  normalise(low, high);
  // The Mark 2 window is overwritten as well: a core of 1800..2300 sets Min2 to 1784 and Max2 to
  // 1800, whatever was typed there.
  m_max1 = high, m_min1 = low;
  // Mark 2's window starts just below the core's.
  m_max2 = low, m_min2 = low - 16;
  return finish();
}

// Marks with the stored window instead of measuring one. The checks run from cheap to costly:
// selection, typed window, polygon conversion, undo copy.
int CDlgSegmentToolbarCoreAround::markArea(CStaticCanvas* canvas, Form form) {
  CWaitCursor wait;
  Shape s;
  // The polygon is left unconverted for now, so that a reversed window is reported before that
  // work is done.
  if (!begin(canvas, form, s, false)) return 0;
  applyAndFocusCanvas();
  if (windowInverted()) return 0;
  if (form == Form::Polygon && s.canvas->prepareSelectPolygon() == 0) return 0;
  if (!keepUndo()) return 0;
  // Working copies: whatever the marking calls do with them, the window in the edits stays as the
  // user set it.
  int low = m_min1, high = m_max1;
  if (form == Form::Rect) m_pPtSet->setCube2WM1seed(s.x0, s.x1, s.y0, s.y1, s.z0, s.z1, low, high);
  else if (form == Form::Ellipse) m_pPtSet->ellipse2DMk1(s.left, s.lower, s.right, s.upper, low, high, s.slice, s.plane);
  else m_pPtSet->polygonMk1(low, high, s.slice, s.plane);
  return finish();
}

// Measures the window of shell k near the next inner mark and stores it. For k = 2 that is mark 2
// around mark 1 with Wide 2, Min2 and Max2; for k = 3 it is mark 3 around mark 2 with the third
// set.
int CDlgSegmentToolbarCoreAround::matchBorder(CStaticCanvas* canvas, Form form, int k) {
  CWaitCursor wait;
  Shape s;
  if (!begin(canvas, form, s) || !keepUndo()) return 0;
  // References, so that the measured window can be written back to the chosen pair after the
  // calls.
  int& lowField = k == 2 ? m_min2 : m_min3;
  int& highField = k == 2 ? m_max2 : m_max3;
  const int wide = k == 2 ? m_wide2 : m_wide3;
  const unsigned short inner = k == 2 ? kMark1 : kMark2, outer = k == 2 ? kMark2 : kMark3;
  int low = lowField, high = highField;
  if (form == Form::Rect) {
    m_pPtSet->markMksA_NeighborB(s.x0, s.x1, s.y0, s.y1, s.z0, s.z1, wide, low, high, inner, outer, false);
  } else if (form == Form::Ellipse) {
    // The same call serves findBorder; the flag before the slice is true here, where a window is
    // measured, and false there, where the stored one is applied.
    m_pPtSet->marKElpsMkA_BorderB(s.left, s.lower, s.right, s.upper, wide, low, high, true, s.slice, s.plane, inner,
                                  outer);
  } else {
    // The polygon form measures from 0..0, while the rectangle and ellipse forms start from the
    // stored window.
    low = high = 0;
    m_pPtSet->markPlgnMkA_BorderB(low, high, wide, true, s.slice, s.plane, inner, outer);
  }
  normalise(low, high);
  highField = high, lowField = low;
  return finish();
}

int CDlgSegmentToolbarCoreAround::findBorder(CStaticCanvas* canvas, Form form, int k) {
  CWaitCursor wait;
  Shape s;
  // The rectangle form marks the whole shell: the drawn rectangle is not needed.
  if (!begin(canvas, form == Form::Rect ? Form::None : form, s)) return 0;
  if (!keepUndo()) return 0;
  applyAndFocusCanvas();
  int& lowField = k == 2 ? m_min2 : m_min3;
  int& highField = k == 2 ? m_max2 : m_max3;
  // The width is a copy, so it must be read after applyAndFocusCanvas has taken the typed values;
  // read earlier, it could be out of date.
  const int wide = k == 2 ? m_wide2 : m_wide3;
  const unsigned short inner = k == 2 ? kMark1 : kMark2, outer = k == 2 ? kMark2 : kMark3;
  if (form == Form::Rect) {
    m_pPtSet->matchMkA_BorderMkB(wide, lowField, highField, inner, outer);
  } else if (form == Form::Ellipse) {
    // The ellipse form works on copies and stores them normalised, so the pair shown afterwards is
    // in order: if the call leaves 1500..1000 as it is, 999..1000 is stored.
    int low = lowField, high = highField;
    m_pPtSet->marKElpsMkA_BorderB(s.left, s.lower, s.right, s.upper, wide, low, high, false, s.slice, s.plane, inner,
                                  outer);
    normalise(low, high);
    highField = high, lowField = low;
  } else {
    m_pPtSet->markPlgnMkA_BorderB(lowField, highField, wide, false, s.slice, s.plane, inner, outer);
  }
  return finish();
}

// Grows mark 1 with the window Min1..Max1 and needs no drawn shape. The null canvas keeps the one
// already bound, and the typed window is taken before the volume is changed.
int CDlgSegmentToolbarCoreAround::dilateArea() {
  CWaitCursor wait;
  applyAndFocusCanvas();
  Shape s;
  if (!begin(nullptr, Form::None, s) || !keepUndo()) return 0;
  m_pPtSet->marksMatchNeighbors3D(m_min1, m_max1, kMark1);
  refreshCanvas();
  refreshMarkLabels();
  return 1;
}

// Turns a tool code into shape and target. Code 74, for example, leads to findBorderEllipse2 and
// so to findBorder with the ellipse and k = 2: mark 2 around mark 1 inside the drawn ellipse.
int CDlgSegmentToolbarCoreAround::runGesture(int tool, CStaticCanvas& canvas) {
  switch (tool) {
    case 60: return matchAreaRect(&canvas);
    case 61: return matchAreaEllipse(&canvas);
    case 62: return matchAreaPolygon(&canvas);
    case 63: return markAreaRect(&canvas);
    case 64: return markAreaEllipse(&canvas);
    case 65: return markAreaPolygon(&canvas);
    case 70: return matchBorderRect2(&canvas);
    case 71: return matchBorderEllipse2(&canvas);
    case 72: return matchBorderPolygon2(&canvas);
    case 73: return findBorderRect2(&canvas);
    case 74: return findBorderEllipse2(&canvas);
    case 75: return findBorderPolygon2(&canvas);
    case 80: return matchBorderRect3(&canvas);
    case 81: return matchBorderEllipse3(&canvas);
    case 82: return matchBorderPolygon3(&canvas);
    case 83: return findBorderRect3(&canvas);
    case 84: return findBorderEllipse3(&canvas);
    case 85: return findBorderPolygon3(&canvas);
    default: return 0;
  }
}

// These entry points just fix the shape and, for the shells, the number k; the work is done in
// matchArea, markArea, matchBorder and findBorder.
int D::matchAreaRect(CStaticCanvas* c) { return matchArea(c, Form::Rect); }
int D::matchAreaEllipse(CStaticCanvas* c) { return matchArea(c, Form::Ellipse); }
int D::matchAreaPolygon(CStaticCanvas* c) { return matchArea(c, Form::Polygon); }
int D::markAreaRect(CStaticCanvas* c) { return markArea(c, Form::Rect); }
int D::markAreaEllipse(CStaticCanvas* c) { return markArea(c, Form::Ellipse); }
int D::markAreaPolygon(CStaticCanvas* c) { return markArea(c, Form::Polygon); }
int D::matchBorderRect2(CStaticCanvas* c) { return matchBorder(c, Form::Rect, 2); }
int D::matchBorderEllipse2(CStaticCanvas* c) { return matchBorder(c, Form::Ellipse, 2); }
int D::matchBorderPolygon2(CStaticCanvas* c) { return matchBorder(c, Form::Polygon, 2); }
int D::findBorderRect2(CStaticCanvas* c) { return findBorder(c, Form::Rect, 2); }
int D::findBorderEllipse2(CStaticCanvas* c) { return findBorder(c, Form::Ellipse, 2); }
int D::findBorderPolygon2(CStaticCanvas* c) { return findBorder(c, Form::Polygon, 2); }
int D::matchBorderRect3(CStaticCanvas* c) { return matchBorder(c, Form::Rect, 3); }
int D::matchBorderEllipse3(CStaticCanvas* c) { return matchBorder(c, Form::Ellipse, 3); }
int D::matchBorderPolygon3(CStaticCanvas* c) { return matchBorder(c, Form::Polygon, 3); }
int D::findBorderRect3(CStaticCanvas* c) { return findBorder(c, Form::Rect, 3); }
int D::findBorderEllipse3(CStaticCanvas* c) { return findBorder(c, Form::Ellipse, 3); }
int D::findBorderPolygon3(CStaticCanvas* c) { return findBorder(c, Form::Polygon, 3); }
