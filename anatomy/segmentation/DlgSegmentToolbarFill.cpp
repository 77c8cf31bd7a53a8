// The "Fill..." toolbar: its template, the value rules of its edits, the action buttons and the
// gestures that turn the canvas selection into voxels for the low-voxel fills of the point set.
#include "anatomy/segmentation/DlgSegmentToolbarFill.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/DlgSegmentToolbarShared.h"
#include "anatomy/segmentation/StaticCanvas.h"

#include <algorithm>
#include <iterator>

namespace {

using C = afxui::Control;
using D = CDlgSegmentToolbarFill;

// Carries out the mark-4 work of the dialog on the bound point set, with the edit members as
// parameters. The pick and shape buttons only choose a tool code; voxels change later, when the
// stored gesture closure calls runGesture. Each path that changes voxels keeps the undo copy
// first, then calls the engine, then redraws the canvas. Edits and members are two copies of the
// same values: takeValues copies towards the members, showValues towards the edits. A value the
// engine or a handler has changed must therefore be shown before the next take, or the old text
// replaces it.
constexpr DWORD kEdit = ES_CENTER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Flat icon buttons: each shows its icon in place of its caption.
constexpr DWORD kButton = segtoolbar::kIconButtonStyle | WS_TABSTOP;

// The ids bound to the ten button members, in their declared order.
constexpr int kButtonIds[10] = {2406, 2401, 2404, 2411, 2415, 2413, 2975, 2408, 2410, 2405};

// The group box starts as "Mark Fill" and keeps that title until refreshMarkLabels finds a volume
// and writes "Other" or "Mark 4" over it.
afxui::DialogTemplate toolbarTemplate() {
  return afxui::DialogTemplate{
      .id = D::IDD,
      .caption = "Fill...",
      .cx = 96,
      .cy = 170,
      .fontName = "MS Shell Dlg",
      .fontSize = 8,
      .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
      .controls =
          {
              {D::IDC_GROUP, C::GroupBox, "Mark Fill", 9, 7, 80, 156},
              {D::IDC_RANGE, C::Edit, "", 17, 20, 34, 13, kEdit},
              {IDC_STATIC, C::Text, "Range", 56, 22, 30, 8},
              {D::IDC_MAX, C::Edit, "", 17, 38, 34, 13, kEdit},
              {IDC_STATIC, C::Text, "Max", 56, 40, 30, 8},
              {D::IDC_MIN, C::Edit, "", 17, 54, 34, 13, kEdit},
              {IDC_STATIC, C::Text, "Min", 56, 56, 30, 8},
              {D::IDC_PICK, C::PushButton, "Pick Fill", 15, 72, 19, 15, kButton},
              {D::IDC_FILL, C::PushButton, "Fill", 39, 72, 19, 15, kButton},
              {D::IDC_GROW, C::PushButton, "Fill", 63, 72, 19, 15, kButton},
              {D::IDC_RECT, C::PushButton, "Select Fill", 15, 89, 19, 15, kButton},
              {D::IDC_ELLIPSE, C::PushButton, "Select Fill", 39, 89, 19, 15, kButton},
              {D::IDC_POLYGON, C::PushButton, "Select Fill", 63, 89, 19, 15, kButton},
              {D::IDC_CUT, C::PushButton, "Fill", 15, 106, 19, 15, kButton},
              {D::IDC_CROP, C::PushButton, "Fill", 39, 106, 19, 15, kButton},
              {D::IDC_FILL_VALUE, C::Edit, "", 14, 132, 34, 13, kEdit},
              {IDC_STATIC, C::Text, "Fill Value", 52, 134, 34, 8},
              {D::IDC_SET_VALUE, C::PushButton, "Fill", 58, 148, 19, 15, kButton},
              {D::IDC_AUTOFILL, C::CheckBox, "Autofill", 15, 153, 38, 10, WS_TABSTOP},
          },
  };
}

// Both registrations are objects at namespace scope, so their constructors run during static
// initialisation and no caller has to name the class to have the dialog made.
const afxui::DialogTemplateRegistration registerTemplate(toolbarTemplate());
const SegmentToolbarMaker registerMaker(D::IDD, [] { return static_cast<CDialog*>(new CDlgSegmentToolbarFill); });

// The gestures this toolbar owns and when the main window runs them.
constexpr struct {
  // A pick needs nothing but the press point, so it can run at button down; the three shapes need
  // the finished drag and wait for the release.
  int tool;
  CSegmentToolbarLink::Phase phase;
} kGestures[] = {{90, CSegmentToolbarLink::kDown},
                 {91, CSegmentToolbarLink::kUp},
                 {92, CSegmentToolbarLink::kUp},
                 {93, CSegmentToolbarLink::kUp}};

// The canvas's slice along the axis its plane holds fixed, kept inside that axis.
int clampedSlice(const CAnaDataqv& v, int plane, int slice) {
  // Plane 10 holds Z fixed, 11 holds X, and any other code is taken as Y. With dimZ 120, slice 130
  // becomes 119. The inner max keeps the upper bound at 0 for an empty axis, because std::clamp is
  // undefined when its upper bound is below its lower one.
  const INT64 n = plane == 10 ? v.dimZ : plane == 11 ? v.dimX : v.dimY;
  return static_cast<int>(std::clamp<INT64>(slice, 0, std::max<INT64>(n - 1, 0)));
}

// A grey bound kept inside 1 .. 4094; a value above 4094 becomes 4093, as the toolbar has
// always shown it.
int boundedGrey(int v) { return v < 1 ? 1 : v > 4094 ? 4093 : v; }

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSegmentToolbarFill, CDialog)

BEGIN_MESSAGE_MAP(CDlgSegmentToolbarFill, CDialog)
  ON_BN_CLICKED(CDlgSegmentToolbarFill::IDC_FILL, &CDlgSegmentToolbarFill::OnFill)
  ON_BN_CLICKED(CDlgSegmentToolbarFill::IDC_GROW, &CDlgSegmentToolbarFill::OnGrow)
  ON_BN_CLICKED(CDlgSegmentToolbarFill::IDC_SET_VALUE, &CDlgSegmentToolbarFill::OnSetValue)
  ON_BN_CLICKED(CDlgSegmentToolbarFill::IDC_PICK, &CDlgSegmentToolbarFill::OnPick)
  ON_BN_CLICKED(CDlgSegmentToolbarFill::IDC_CUT, &CDlgSegmentToolbarFill::OnCut)
  ON_BN_CLICKED(CDlgSegmentToolbarFill::IDC_CROP, &CDlgSegmentToolbarFill::OnCrop)
  ON_BN_CLICKED(CDlgSegmentToolbarFill::IDC_RECT, &CDlgSegmentToolbarFill::OnRect)
  ON_BN_CLICKED(CDlgSegmentToolbarFill::IDC_ELLIPSE, &CDlgSegmentToolbarFill::OnEllipse)
  ON_BN_CLICKED(CDlgSegmentToolbarFill::IDC_POLYGON, &CDlgSegmentToolbarFill::OnPolygon)
  ON_EN_CHANGE(CDlgSegmentToolbarFill::IDC_FILL_VALUE, &CDlgSegmentToolbarFill::OnChangeFillValue)
  ON_EN_CHANGE(CDlgSegmentToolbarFill::IDC_MAX, &CDlgSegmentToolbarFill::OnChangeMax)
  ON_EN_CHANGE(CDlgSegmentToolbarFill::IDC_MIN, &CDlgSegmentToolbarFill::OnChangeMin)
  ON_EN_CHANGE(CDlgSegmentToolbarFill::IDC_RANGE, &CDlgSegmentToolbarFill::OnChangeRange)
END_MESSAGE_MAP()

CDlgSegmentToolbarFill::~CDlgSegmentToolbarFill() {
  // The stored closures hold this object's pointer, so they must be emptied before it goes. A
  // toolbar whose window was never made has registered nothing and must leave the entries of tools
  // 90 to 93 alone.
  if (!m_bRegistered) return;
  for (const auto& g : kGestures) CSegmentToolbarLink::setGesture(g.tool, g.phase, {});
}

void CDlgSegmentToolbarFill::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The index in m_buttons follows kButtonIds, not the layout on screen: 4 is the polygon button,
  // 5 the ellipse button, and 6 is the group box, bound as a button as well.
  for (int i = 0; i < 10; ++i) DDX_Control(pDX, kButtonIds[i], m_buttons[i]);
  DDX_Check(pDX, IDC_AUTOFILL, m_bAutofill);
  DDX_Text(pDX, IDC_FILL_VALUE, m_fillValue);
  DDX_Text(pDX, IDC_MAX, m_max);
  DDX_Text(pDX, IDC_RANGE, m_range);
  DDX_Text(pDX, IDC_MIN, m_min);
}

BOOL CDlgSegmentToolbarFill::OnInitDialog() {
  // The base call runs the first data exchange, which binds the button members and fills the edits
  // from the defaults, so it comes before anything that works on the controls.
  CDialog::OnInitDialog();
  addToolTips();
  segtoolbar::setButtonIcons(*this, {{2406, 2945}, {2401, 2878}, {2404, 2976}, {2411, 2866}, {2413, 2874}, {2415, 2870},
                                     {2408, 2977}, {2410, 2978}, {2405, 2979}});
  registerGestures();
  return TRUE;
}

void CDlgSegmentToolbarFill::registerGestures() {
  // One closure body serves the four entries, since the tool code passed in selects the work. The
  // phase can be ignored because each tool is registered for a single phase.
  for (const auto& g : kGestures)
    CSegmentToolbarLink::setGesture(g.tool, g.phase, [this](CStaticCanvas& canvas, int t, CSegmentToolbarLink::Phase) {
      return runGesture(t, canvas);
    });
  m_bRegistered = true;
}

BOOL CDlgSegmentToolbarFill::PreTranslateMessage(MSG* pMsg) {
  // Tips appear only while a canvas is bound and the global switch is on. The base class gets the
  // message in either case, so keyboard handling does not depend on the tips.
  if (m_pCanvas != nullptr && g_bShowToolbarTips && m_toolTip.GetSafeHwnd() != nullptr) m_toolTip.RelayEvent(pMsg);
  return CDialog::PreTranslateMessage(pMsg);
}

int CDlgSegmentToolbarFill::addToolTips() {
  if (GetSafeHwnd() == nullptr || !m_toolTip.Create(this)) return 0;
  m_toolTip.AddTool(this, "Toolbar to segment core-tissue and around tisses by markingpixels for all slices");
  const struct {
    int id;
    const char* tip;
  } tips[] = {
      {IDC_PICK, "Markvoxels in the Min-Max range as Mark4"},
      {IDC_FILL, "Markvoxles from very low to Max as Mark4"},
      {IDC_GROW, "Dilate voxels marked as Mark4"},
      {IDC_RECT, "Mark selected rectangle as Mark4"},
      {IDC_ELLIPSE, "Mark selected ellipse as Mark4"},
      {IDC_POLYGON, "Mark selected polygon as Mark4"},
      {IDC_CUT, "Cut voxels marked as Mark4"},
      {IDC_CROP, "Crop voxles marked as Mark4"},
      {IDC_SET_VALUE, "Set Fill-Value to marked voxles"},
  };
  for (const auto& t : tips)
    if (CWnd* control = GetDlgItem(t.id)) m_toolTip.AddTool(control, t.tip);
  m_toolTip.Activate(TRUE);
  return 1;
}

// Without a window this returns false before any exchange and the members stay as they are. The
// callers ignore the result, so the public actions also work on values set directly in the
// members.
bool CDlgSegmentToolbarFill::takeValues() { return GetSafeHwnd() != nullptr && UpdateData(TRUE) != FALSE; }

// Calls itself through the handlers until the text settles. If 5000 is typed as Max, OnChangeMax
// stores 4093 and comes here; the text changes from "5000" to "4093", so OnChangeMax runs once
// more, leaves 4093 alone, and the next pass finds no difference and ends. A rule that altered its
// own result on each pass would never end this recursion.
void CDlgSegmentToolbarFill::showValues() {
  if (GetSafeHwnd() == nullptr) return;
  // Showing new values changes the edits' text as typing does, and each edit whose text it
  // changes gets its rule (the exchange itself sends the dialog no change notices).
  const int edits[] = {IDC_FILL_VALUE, IDC_MAX, IDC_RANGE, IDC_MIN};
  CString before[std::size(edits)];
  for (size_t i = 0; i < std::size(edits); ++i) GetDlgItemText(edits[i], before[i]);
  UpdateData(FALSE);
  for (size_t i = 0; i < std::size(edits); ++i) {
    CString now;
    GetDlgItemText(edits[i], now);
    if (now == before[i]) continue;
    switch (edits[i]) {
      case IDC_FILL_VALUE: OnChangeFillValue(); break;
      case IDC_MAX: OnChangeMax(); break;
      case IDC_RANGE: OnChangeRange(); break;
      default: OnChangeMin(); break;
    }
  }
}

void CDlgSegmentToolbarFill::correctRange() { m_range = std::clamp(m_range, 2, 2046); }
void CDlgSegmentToolbarFill::correctMax() { m_max = boundedGrey(m_max); }
// Needs a Max that already obeys its own rule. With Max 40, a Min of 50 becomes 39; with Max at
// its lowest, 1, Min becomes 0, so the result is never negative.
void CDlgSegmentToolbarFill::correctMin() {
  m_min = std::max(m_min, 0);
  if (m_min >= m_max) m_min = m_max - 1;
}
void CDlgSegmentToolbarFill::correctFillValue() { m_fillValue = boundedGrey(m_fillValue); }

// The four change handlers share one order: take the text, correct the member, show it. Taking
// first also brings in the other edits and the Autofill tick, which the write in showValues would
// otherwise overwrite with older member values.
void CDlgSegmentToolbarFill::OnChangeRange() {
  takeValues();
  correctRange();
  showValues();
}
void CDlgSegmentToolbarFill::OnChangeMax() {
  takeValues();
  correctMax();
  showValues();
}
void CDlgSegmentToolbarFill::OnChangeMin() {
  takeValues();
  correctMin();
  showValues();
}
void CDlgSegmentToolbarFill::OnChangeFillValue() {
  takeValues();
  correctFillValue();
  showValues();
}

int CDlgSegmentToolbarFill::applyAndFocusCanvas() {
  takeValues();
  segtoolbar::focusCanvas(*this);
  return 1;
}

int CDlgSegmentToolbarFill::refreshCanvas() { return segtoolbar::refresh(*this); }

int CDlgSegmentToolbarFill::refreshMarkLabels() {
  if (m_pFacade == nullptr) return 0;
  // Replaces the bound point set even when the facade has none; the null then makes the actions
  // and gestures return without doing anything.
  m_pPtSet = m_pFacade->get3DPtBqv();
  if (m_pPtSet == nullptr || m_pPtSet->m_pAnaData == nullptr) return 0;
  const UINT32 type = m_pPtSet->m_pAnaData->getTissueType();
  if (GetSafeHwnd() != nullptr) SetDlgItemText(IDC_GROUP, type >= 1 && type <= 9 ? "Other" : "Mark 4");
  showValues();
  return 0;
}

// Marks nothing itself. Autofill has no click handler, so the take here is what carries its
// current tick into the gesture that follows. The code goes to the linked tool variable, or to the
// global one when no link is set.
void CDlgSegmentToolbarFill::chooseTool(int tool) {
  takeValues();
  if (m_pTool != nullptr) *m_pTool = tool;
  else g_nSegmentTool = tool;
  applyAndFocusCanvas();
}

void CDlgSegmentToolbarFill::OnPick() { chooseTool(90); }
void CDlgSegmentToolbarFill::OnRect() { chooseTool(91); }
void CDlgSegmentToolbarFill::OnEllipse() { chooseTool(92); }
void CDlgSegmentToolbarFill::OnPolygon() { chooseTool(93); }

bool CDlgSegmentToolbarFill::keepUndo() {
  CAnaDataqv* v = m_pPtSet != nullptr ? m_pPtSet->m_pAnaData : nullptr;
  // Having nothing to copy counts as success, so the caller still goes on to the engine call.
  if (v == nullptr || !v->hasAnaData()) return true;
  // A copy that cannot be kept has been reported by the volume.
  return v->_11keepUdAnaData() != 0;
}

void CDlgSegmentToolbarFill::OnFill() {
  if (m_pPtSet == nullptr || !keepUndo()) return;
  takeValues();
  const int n = m_pPtSet->markFillLowVox(m_min, m_max, kMark, static_cast<unsigned short>(m_fillValue),
                                         m_bAutofill != 0);
  // When the fill returns 0, Max rises by one, so repeated presses creep up towards the darkest
  // voxels: 40 becomes 41, and the climb stops at 4093. The change comes after takeValues and is
  // shown by refreshMarkLabels, so the next press starts from it.
  if (n == 0) m_max = std::min(m_max + 1, 4093);
  refreshMarkLabels();
  refreshCanvas();
}

void CDlgSegmentToolbarFill::OnGrow() {
  CWaitCursor wait;
  if (m_pPtSet == nullptr || !keepUndo()) return;
  takeValues();
  // A growth that returns 0 widens the window by a whole Range, so the next press reaches brighter
  // voxels: Max 40 with Range 10 becomes 50, and 4090 becomes 4100, which correctMax turns into
  // 4093.
  if (m_pPtSet->markMarkedQaulifyNeighbor3D(kMark, m_min, m_max) == 0) {
    m_max += m_range;
    correctMax();
  }
  showValues();
  refreshCanvas();
}

// Returns the engine's result, and 0 also when there is no point set or the undo copy fails. Only
// a 0 from the engine itself brings up the message asking for an area.
int CDlgSegmentToolbarFill::cutOrCrop(bool cut) {
  CWaitCursor wait;
  if (m_pPtSet == nullptr || !keepUndo()) return 0;
  takeValues();
  const int n = m_pPtSet->deleteMksPts3D(cut, kMark);
  if (n == 0) AfxMessageBox("No cutting, Please define the area first!");
  showValues();
  refreshCanvas();
  return n;
}

void CDlgSegmentToolbarFill::OnCut() { cutOrCrop(true); }
void CDlgSegmentToolbarFill::OnCrop() { cutOrCrop(false); }

void CDlgSegmentToolbarFill::OnSetValue() {
  CWaitCursor wait;
  if (m_pPtSet == nullptr || !keepUndo()) return;
  takeValues();
  // The member is public and may have been set without its edit, so the rule is applied again
  // before the cast: the value then fits an unsigned short, and the edit shows the grey that is
  // written.
  correctFillValue();
  showValues();
  m_pPtSet->setMksVoxelValue3D(kMark, static_cast<unsigned short>(m_fillValue));
  refreshCanvas();
}

// A null argument keeps the canvas bound earlier. The cast gives null when nothing is bound or the
// control is not a CStaticCanvas, so callers have to test the result.
CStaticCanvas* CDlgSegmentToolbarFill::bindCanvas(CStaticCanvas* canvas) {
  if (canvas != nullptr) m_pCanvas = canvas;
  return dynamic_cast<CStaticCanvas*>(m_pCanvas);
}

int CDlgSegmentToolbarFill::runGesture(int tool, CStaticCanvas& canvas) {
  switch (tool) {
    case 90: return pickFill(&canvas);
    case 91: return fillRect(&canvas);
    case 92: return fillEllipse(&canvas);
    case 93: return fillPolygon(&canvas);
    default: return 0;
  }
}

// Without voxel data the engine operations report it themselves ("Clean empty cube", "Clean
// empty polygon"): they are called with the canvas's own slice and no converted points.
bool CDlgSegmentToolbarFill::holdsVoxels() const {
  // A true result also proves that the point set and its volume are not null; the gestures rely on
  // this when they dereference the volume for clampedSlice.
  const CAnaDataqv* v = m_pPtSet != nullptr ? m_pPtSet->m_pAnaData : nullptr;
  return v != nullptr && v->get3DPtData() != nullptr;
}

int CDlgSegmentToolbarFill::pickFill(CStaticCanvas* canvas) {
  CWaitCursor wait;
  CStaticCanvas* c = bindCanvas(canvas);
  if (m_pPtSet == nullptr || !keepUndo()) return 0;
  CAnaDataqv* v = m_pPtSet->m_pAnaData;
  int column = 0, row = 0;
  // With voxels present, a press point that does not convert to a plane point marks nothing, yet
  // the canvas is still redrawn and the result is 1.
  if (c != nullptr && segtoolbar::knownPlane(c->m_plane) &&
      (!holdsVoxels() || c->canvasPt2PlanePt(c->m_ptStart, column, row))) {
    const int plane = c->m_plane, slice = holdsVoxels() ? clampedSlice(*v, plane, c->m_slice) : c->m_slice;
    int x = column, y = row, z = slice;
    // Column and row run along different volume axes in each plane. In plane 11, slice 50 with
    // column 12 and row 30 is voxel (50, 30, 12); in plane 12 the same numbers give (12, 50, 30).
    // Plane 10 keeps the starting order (12, 30, 50).
    if (plane == 11) x = slice, y = row, z = column;
    if (plane == 12) x = column, y = slice, z = row;
    // The pick leaves the toolbar's Max and Fill Value as they are.
    int upper = m_max, fill = m_fillValue;
    m_pPtSet->markFillPickLinkLowVox(x, y, z, upper, kMark, m_range, fill, m_bAutofill != 0);
  }
  refreshCanvas();
  return 1;
}

int CDlgSegmentToolbarFill::fillRect(CStaticCanvas* canvas) {
  CWaitCursor wait;
  CStaticCanvas* c = bindCanvas(canvas);
  if (m_pPtSet == nullptr || !keepUndo()) return 0;
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
  if (c != nullptr && segtoolbar::knownPlane(c->m_plane) &&
      (!holdsVoxels() || c->getSelectBox(x0, x1, y0, y1, z0, z1) != 0)) {
    // The fill may change m_max, so showValues has to follow before anything takes the edits
    // again. It also runs the Max rule on the new value: a returned 4095 ends up as 4093.
    m_pPtSet->markFillLinkLowVoxelRect(x0, x1, y0, y1, z0, z1, m_max, kMark, false, m_fillValue, m_bAutofill != 0);
    showValues();
  }
  refreshCanvas();
  return 1;
}

int CDlgSegmentToolbarFill::fillEllipse(CStaticCanvas* canvas) {
  CWaitCursor wait;
  CStaticCanvas* c = bindCanvas(canvas);
  if (m_pPtSet == nullptr || !keepUndo()) return 0;
  int u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  CAnaDataqv* v = m_pPtSet->m_pAnaData;
  if (c != nullptr && segtoolbar::knownPlane(c->m_plane) &&
      (!holdsVoxels() || c->getSelectCorners(u0, v0, u1, v1) != 0)) {
    // The corners are coordinates within the plane, unlike the box of fillRect, so the slice and
    // the plane code go along to place the ellipse in the volume.
    const int slice = holdsVoxels() ? clampedSlice(*v, c->m_plane, c->m_slice) : c->m_slice;
    m_pPtSet->markFillLinkLowVoxElps(u0, v0, u1, v1, m_max, kMark, slice, c->m_plane, m_fillValue, m_bAutofill != 0);
  }
  refreshMarkLabels();
  refreshCanvas();
  return 1;
}

int CDlgSegmentToolbarFill::fillPolygon(CStaticCanvas* canvas) {
  CWaitCursor wait;
  CStaticCanvas* c = bindCanvas(canvas);
  if (m_pPtSet == nullptr || !keepUndo()) return 0;
  // Takes the edits before the fill. After it, the take would put the old Max text back over the
  // value the fill has stored in m_max.
  applyAndFocusCanvas();
  CAnaDataqv* v = m_pPtSet->m_pAnaData;
  // The fill call below is given no outline, so the canvas has to prepare the polygon first; if it
  // can't, no voxel is marked.
  if (c == nullptr || c->prepareSelectPolygon() == 0) return 0;
  const int slice = holdsVoxels() ? clampedSlice(*v, c->m_plane, c->m_slice) : c->m_slice;
  m_pPtSet->markFillLinkLowVoxPlgn(m_max, kMark, slice, c->m_plane, m_fillValue, m_bAutofill != 0);
  refreshMarkLabels();
  refreshCanvas();
  return 1;
}
