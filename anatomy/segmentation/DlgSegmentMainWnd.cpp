// The segmentation main window.
#include "anatomy/segmentation/DlgSegmentMainWnd.h"

#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"
#include "anatomy/segmentation/3DSurfaceMakerToolbars.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"

#include <algorithm>
#include <array>

namespace {

using afxui::Control;

// Undo, clean marks, the point and view tools and exit use one id for button and menu item alike,
// so one command entry serves both. That works for buttons because a click arrives with
// notification code 0, the same code as a menu command.
enum : int {
  IDC_CANVAS = 2470,
  IDC_SLICE_SCROLL = 2220,
  IDC_LOW_LABEL = 2218,
  IDC_HIGH_LABEL = 2219,
  IDC_VOLUME = 2003,
  IDC_REFRESH = 2190,
  ID_UNDO = 2801,
  ID_CLEAN_MARKS = 2723,
  ID_TOOL_POINT = 2929,
  ID_TOOL_VIEW = 2786,
  ID_TOOL_SLICE = 2950,
  IDC_START = 2787,
  ID_EXIT = 2722,
  ID_SHOW_MARKS = 3005,
  ID_SETTINGS = 2790,
  ID_AXIAL = 2738,
  ID_CORONAL = 2734,
  ID_SAGITTAL = 2744,
  ID_IMAGE_INFO = 3003,
  ID_IMAGE_DIRECTION = 3004,
  ID_TOOLBAR_TIPS = 3016,
  ID_STATISTICS = 2999,
  IDI_SEGMENT = 3014,
};

const afxui::DialogTemplateRegistration registerMainWindow({
    .id = CDlgSegmentMainWnd01::IDD,
    .caption = "Full Screen Segmentation",
    .cx = 469,
    .cy = 362,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    .controls =
        {
            {IDC_VOLUME, Control::DropDownList, "", 2, 2, 120, 100},
            {IDC_REFRESH, Control::PushButton, "Refresh", 126, 2, 40, 14},
            {ID_UNDO, Control::PushButton, "Undo", 168, 2, 40, 14},
            {ID_CLEAN_MARKS, Control::PushButton, "CleanMk", 210, 2, 40, 14},
            {ID_TOOL_POINT, Control::PushButton, "Point...", 252, 2, 40, 14},
            {ID_TOOL_VIEW, Control::PushButton, "View...", 294, 2, 40, 14},
            {IDC_START, Control::PushButton, "Start", 336, 2, 40, 14},
            {IDC_CANVAS, Control::Text, "", 2, 19, 462, 322},
            {IDC_SLICE_SCROLL, Control::ScrollBar, "", 55, 347, 365, 10, SBS_HORZ},
            {IDC_LOW_LABEL, Control::CenteredText, "Anterior", 2, 350, 50, 8},
            {IDC_HIGH_LABEL, Control::CenteredText, "Posterior", 423, 350, 44, 8},
        },
    .menu = CDlgSegmentMainWnd01::kMenu,
});

// An item with id 0 and no text. Objects at namespace scope in one file are initialised from top
// to bottom, so this must stay above the two menus that use it.
const afxui::MenuItem separator{0, "", {}};
// The bare numbers under "Toolbar" are command ids that must match the ON_COMMAND_RANGE entries of
// CDlgSegmentMainWndqv. OnToolbar passes them on unchanged, so a new toolbar item needs an entry
// there too.
const afxui::MenuTemplateRegistration registerMainMenu({
    .id = CDlgSegmentMainWnd01::kMenu,
    .items =
        {
            {0, "&File", {{ID_EXIT, "Exit", {}}}},
            {0, "&Edit", {{ID_UNDO, "Undo", {}}, {ID_CLEAN_MARKS, "Clean Marks", {}}, separator, {ID_SHOW_MARKS, "Show Marks", {}}}},
            {0,
             "View",
             {{ID_TOOL_POINT, "Point ...", {}},
              {ID_TOOL_VIEW, "View...", {}},
              {ID_TOOL_SLICE, "Slice...", {}},
              separator,
              {ID_SETTINGS, "Settings...", {}},
              separator,
              {ID_AXIAL, "Axial", {}},
              {ID_CORONAL, "Coronal", {}},
              {ID_SAGITTAL, "Sagittal", {}},
              separator,
              {ID_IMAGE_INFO, "Image Info...", {}},
              {ID_IMAGE_DIRECTION, "Image Dire...", {}},
              separator,
              {ID_TOOLBAR_TIPS, "Show Toolbar Tips", {}}}},
            {0,
             "Toolbar",
             {{2957, "Core-Around", {}},
              {2962, "Area-Cluster", {}},
              separator,
              {2868, "Wizard  ", {}},
              {2872, "Select ", {}},
              {2876, "Trace ", {}},
              separator,
              {2880, "Mark Cut-Crop", {}},
              {2886, "Mark Erase", {}},
              {2400, "Fill Low  ", {}},
              separator,
              {2952, "Visibility", {}},
              {3018, "Gradient", {}},
              {2980, "Mark Surface Layers", {}},
              separator,
              {2799, "Surface Cut 2D", {}},
              {3020, "Surface Cut 3D", {}},
              separator,
              {ID_STATISTICS, "Statistics", {}}}},
        },
});

// The single outer item is a holder: OnContextMenu takes submenu 0 and pops that up. The ids are
// those of the main menu, so the same handlers run.
const afxui::MenuTemplateRegistration registerContextMenu({
    .id = CDlgSegmentMainWnd01::kContextMenu,
    .items = {{0,
               "&Segment",
               {{ID_UNDO, "Undo", {}},
                {ID_CLEAN_MARKS, "Clean Marks", {}},
                separator,
                {ID_TOOL_POINT, "Point ...", {}},
                {ID_TOOL_VIEW, "View...", {}},
                {ID_TOOL_SLICE, "Slice...", {}},
                separator,
                {ID_SETTINGS, "Settings...", {}},
                separator,
                {ID_AXIAL, "Axial", {}},
                {ID_CORONAL, "Coronal", {}},
                {ID_SAGITTAL, "Sagittal", {}},
                separator,
                {2957, "Toolbar Core-Around", {}},
                {2962, "Toolbar Area-Cluster", {}},
                {2868, "Toolbar Wizard ", {}},
                {2872, "Toolbar Select ", {}},
                {2876, "Toolbar Trace ", {}},
                {2880, "Toolbar Mark Cut-Crop", {}},
                {2886, "Toolbar Mark Erase", {}},
                {2400, "Toolbar Fill Low ", {}},
                {2799, "Toolbar Surface 2D ", {}},
                {2952, "Toolbar Visibility", {}},
                {3018, "Toolbar Gradient", {}},
                separator,
                {ID_EXIT, "Exit", {}}}}},
});

// The cursor of each tool code.
struct ToolCursor {
  // Compared with g_nSegmentTool in OnSetCursor.
  int tool;
  UINT cursor;
};
// A tool appears at most once, but tools may share a cursor: 91 and 170 both use 2867. Tools
// without a row, such as 1 and 3, get the cursor the base class chooses.
constexpr ToolCursor kToolCursors[] = {
    {2, 2837},   {10, 2524},  {11, 2869},  {12, 2871},  {13, 2873},  {14, 2875},  {15, 2877},  {20, 2897},
    {21, 2900},  {22, 2903},  {23, 2914},  {24, 2916},  {25, 2918},  {30, 2879},  {31, 2882},  {32, 2885},
    {33, 2924},  {34, 2922},  {35, 2920},  {40, 2772},  {41, 2888},  {42, 2891},  {43, 2930},  {44, 2928},
    {45, 2926},  {60, 2835},  {61, 2829},  {62, 2832},  {63, 2844},  {64, 2840},  {65, 2841},  {70, 2859},
    {71, 2849},  {72, 2860},  {73, 2853},  {74, 2855},  {75, 2851},  {80, 2934},  {81, 2932},  {82, 2942},
    {83, 2936},  {84, 2938},  {85, 2940},  {90, 2912},  {91, 2867},  {170, 2867}, {92, 2862},  {171, 2862},
    {93, 2864},  {172, 2864}, {101, 2765}, {120, 2771}, {121, 2768}, {122, 2894}, {140, 2522}, {141, 2774},
    {142, 2773}, {143, 2906}, {160, 2816}, {161, 2822}, {162, 2824}, {163, 2909},
};

// Every tool cursor is drawn here as a cross with a small box in its lower right quarter.
const bool cursorsRegistered = [] {
  // The picture is 15 by 15 and the hot spot (7, 7) is its centre, where the cross leaves one
  // pixel open so that the voxel pointed at stays visible.
  const afxui::CursorPicture cross{{"       X       ", "       X       ", "       X       ", "       X       ",
                                    "       X       ", "       X       ", "       X       ", "XXXXXXX XXXXXXX",
                                    "       X       ", "       X  XXXX ", "       X  XooX ", "       X  XooX ",
                                    "       X  XXXX ", "       X       ", "       X       "},
                                   CPoint(7, 7)};
  for (const ToolCursor& c : kToolCursors) afxui::registerCursorResource(c.cursor, cross);
  // The value has no meaning of its own; initialising the constant is what makes the loop run at
  // start-up, before a window asks for a cursor.
  return true;
}();

// The tools whose anchor OnMouseMove moves along with the pointer. 120 and 121 belong here but not
// to isDragTool, so the press and release handlers name them separately.
bool isRectOrEllipseTool(int t) {
  return (t >= 20 && t <= 25) || (t >= 30 && t <= 35) || t == 120 || t == 121;
}
// Tools that need just a start and an end point while the button is held. View (2) and slice (3)
// are included because they need the mouse capture too, but they act during the move and are
// excluded again at the release.
bool isDragTool(int t) {
  return t == 2 || t == 3 || (t >= 20 && t <= 25) || (t >= 30 && t <= 35) || t == 60 || t == 61 || t == 63 ||
         t == 64 || t == 70 || t == 71 || t == 73 || t == 74 || t == 80 || t == 81 || t == 83 || t == 84 ||
         t == 91 || t == 92 || t == 170 || t == 171;
}
// Tools that collect points along the way. 122 collects points as well but is not listed, so
// callers that mean it add it by hand.
bool isPolygonTool(int t) {
  return (t >= 40 && t <= 45) || t == 62 || t == 65 || t == 72 || t == 75 || t == 82 || t == 85 || t == 93 ||
         t == 172;
}
bool isTraceTool(int t) { return (t >= 140 && t <= 143) || (t >= 160 && t <= 163); }
// The tools whose toolbar operation runs at the button up.
bool runsAtButtonUp(int t) {
  // Covers every drag and polygon tool except 2 and 3. Among the shape tools that leaves 120, 121
  // and 122, which only redraw at the release.
  return (t >= 20 && t <= 25) || (t >= 30 && t <= 35) || (t >= 40 && t <= 45) || (t >= 60 && t <= 65) ||
         (t >= 70 && t <= 75) || (t >= 80 && t <= 85) || (t >= 91 && t <= 93) || (t >= 170 && t <= 172);
}

}  // namespace

// CDlgSegmentMainWnd01

IMPLEMENT_DYNAMIC(CDlgSegmentMainWnd01, CDialog)

BEGIN_MESSAGE_MAP(CDlgSegmentMainWnd01, CDialog)
  ON_BN_CLICKED(IDC_REFRESH, &CDlgSegmentMainWnd01::OnRefresh)
  ON_CBN_SELCHANGE(IDC_VOLUME, &CDlgSegmentMainWnd01::OnSelchangeVolume)
  ON_COMMAND(ID_IMAGE_INFO, &CDlgSegmentMainWnd01::OnImageInfo)
  ON_COMMAND(ID_IMAGE_DIRECTION, &CDlgSegmentMainWnd01::OnImageDirection)
  ON_COMMAND(ID_SHOW_MARKS, &CDlgSegmentMainWnd01::OnShowMarks)
  ON_COMMAND(ID_TOOLBAR_TIPS, &CDlgSegmentMainWnd01::OnShowToolbarTips)
  ON_COMMAND(ID_STATISTICS, &CDlgSegmentMainWnd01::OnStatistics)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_MESSAGE(WM_LBUTTONDBLCLK, &CDlgSegmentMainWnd01::OnLButtonDblClk)
  ON_WM_MOUSEWHEEL()
  ON_WM_HSCROLL()
  ON_WM_SETCURSOR()
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_SHOWWINDOW()
  ON_WM_CONTEXTMENU()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgSegmentMainWnd01::CDlgSegmentMainWnd01() : CDialog(IDD, nullptr) {}

// OnDestroy does the same when the window goes first; this covers an object that ends without it.
// The link is given the pointer pair that setEditCanvas2Toolbars hands over, because both pointers
// end with this object.
CDlgSegmentMainWnd01::~CDlgSegmentMainWnd01() {
  if (m_nTimerId && GetSafeHwnd()) KillTimer(kCineTimer);
  m_nTimerId = 0;
  CSegmentToolbarLink::forget(&m_canvas, this);
}

// The two labels are attached twice over: as controls so that OnSize can move them, and as text so
// that initPlaneScroll can change their wording through m_strLow and m_strHigh. Until the first
// exchange the members have no window, hence the GetSafeHwnd tests in the methods below.
void CDlgSegmentMainWnd01::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CANVAS, m_canvas);
  DDX_Control(pDX, IDC_SLICE_SCROLL, m_scrollSlice);
  DDX_Control(pDX, IDC_LOW_LABEL, m_staticLow);
  DDX_Text(pDX, IDC_LOW_LABEL, m_strLow);
  DDX_Control(pDX, IDC_HIGH_LABEL, m_staticHigh);
  DDX_Text(pDX, IDC_HIGH_LABEL, m_strHigh);
  DDX_Control(pDX, IDC_VOLUME, m_comboVolume);
  DDX_Control(pDX, IDC_START, m_btnStart);
}

// Brings the window in line with the shared data: facade to point set, then renderer and polygon,
// volume list, slice and scroll bar, and last the toolbars. It runs again after nearly every
// action and on focus, so it must stay repeatable. It returns 0 as soon as the facade, the point
// set or the volume list is missing.
int CDlgSegmentMainWnd01::attachSegmentData() {
  if (!m_canvas.m_pFacade) return 0;
  C3DPtBqv* points = m_canvas.m_pFacade->get3DPtBqv();
  // Stored before the test, so that a facade without a point set clears the old pointer and the
  // mouse handlers, which test it, do nothing.
  m_canvas.m_pPtSet = points;
  if (!points) return 0;
  // The canvas gets the address of the global tool code rather than a copy, so a later setTool
  // reaches it without another call.
  m_canvas.m_pTool = &g_nSegmentTool;
  CAtmDta2DRndqv* renderer = points->getAnaDataRnd(true);
  // The polygon is a member of the renderer, so its address has to be taken again whenever the
  // renderer may have changed. It is null without a renderer.
  m_canvas.m_pPolygon = renderer ? &renderer->polygon : nullptr;
  if (!fillVolumeCombo(points->m_pFaceAna)) return 0;
  // Asked for after fillVolumeCombo, which may have put the volume item back to 0.
  CAnaDataqv* volume = m_canvas.getCanvasAnaData();
  if (GetSafeHwnd()) {
    CString title("Segmentation");
    if (volume) title.Format("%s--Segmentation", volume->name);
    SetWindowText(title);
  }
  initPlaneScroll();
  // The link's function pointers may be unset, so they are tested before each use in this file.
  if (CSegmentToolbarLink::toolbarCommand) CSegmentToolbarLink::toolbarCommand(CSegmentToolbarLink::kWireToolbars, m_canvas, this);
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

// Returns 1 when there is a volume list and 0 when there is none, whether or not the combo box
// exists yet. The box is emptied first because attachSegmentData calls this again and again and
// the rows would pile up.
int CDlgSegmentMainWnd01::fillVolumeCombo(CFaceAnaDataqv* volumes) {
  if (!m_comboVolume.GetSafeHwnd()) return volumes ? 1 : 0;
  m_comboVolume.ResetContent();
  if (!volumes) {
    m_comboVolume.AddString("No MRI/CT");
    m_comboVolume.SetCurSel(0);
    return 0;
  }
  const int count = volumes->getTotalVolumeItem();
  if (count < 2) {
    const CAnaDataqv* current = volumes->getAnaData(-1);
    m_comboVolume.AddString(current ? current->name : CString("No MRI/CT"));
    m_comboVolume.SetCurSel(0);
    // The box now has a single row, so the item number goes to 0 to match it.
    m_canvas.m_volumeItem = 0;
    return 1;
  }
  // An item that yields no volume still gets a row. Row number and item number therefore stay
  // equal, which OnSelchangeVolume relies on when it stores the selected row as m_volumeItem.
  for (int i = 0; i < count; ++i) {
    const CAnaDataqv* item = volumes->getAnaData(i);
    m_comboVolume.AddString(item ? item->name : CString("No MRI/CT"));
  }
  // An item that is gone falls back to the first.
  if (m_canvas.m_volumeItem < 0 || m_canvas.m_volumeItem >= count) m_canvas.m_volumeItem = 0;
  m_comboVolume.SetCurSel(m_canvas.m_volumeItem);
  return 1;
}

// Returns the address of the slice number inside the volume, so writing through it moves the slice
// for whatever else reads that volume. Coronal runs along Z, sagittal along X and axial along Y:
// with dimensions 256 x 200 x 180 the extents are 180, 256 and 200. The result is null, with
// *extent untouched, when there is no volume, no voxel data or the plane is unknown.
INT64* CDlgSegmentMainWnd01::planeSlice(INT64* extent) {
  C3DPtBqv* points = m_canvas.m_pPtSet;
  CAnaDataqv* v = points ? points->m_pAnaData : nullptr;
  if (!v || !v->get3DPtData()) return nullptr;
  switch (m_canvas.m_plane) {
    case kPlaneCoronal:
      if (extent) *extent = v->dimZ;
      return &v->planeZ;
    case kPlaneSagittal:
      if (extent) *extent = v->dimX;
      return &v->planeX;
    case kPlaneAxial:
      if (extent) *extent = v->dimY;
      return &v->planeY;
    default:
      return nullptr;
  }
}

// Applies the chosen volume and plane: selects the volume, limits its slice, has the renderer
// prepare it and sets the scroll bar and end labels. Without a slice the number shown is 0 and the
// labels keep their text. The result is 1 in either case.
int CDlgSegmentMainWnd01::initPlaneScroll() {
  C3DPtBqv* points = m_canvas.m_pPtSet;
  if (points && points->m_pFaceAna) {
    // When the item yields no volume, the point set keeps the one it had.
    if (CAnaDataqv* item = points->m_pFaceAna->getAnaData(m_canvas.m_volumeItem)) points->m_pAnaData = item;
  }
  INT64 extent = 0;
  INT64* slice = planeSlice(&extent);
  int shown = 0;
  if (slice) {
    // The slice is kept inside its axis here, where it is read.
    *slice = std::clamp<INT64>(*slice, 0, std::max<INT64>(extent - 1, 0));
    // On an axis of 180 slices a stored 200 has become 179 here. For an extent of 0 the inner max
    // keeps the upper limit at 0, because std::clamp needs a lower limit that is not above the
    // upper one.
    shown = static_cast<int>(*slice);
    const int plane = m_canvas.m_plane;
    if (CAtmDta2DRndqv* r = points->getAnaDataRnd(true)) {
      // The renderer must be given the volume before it prepares the slice, or it would work on
      // the one selected earlier.
      r->anaData = points->m_pAnaData;
      r->prepare2Display(shown, plane);
    }
    if (m_scrollSlice.GetSafeHwnd()) {
      // The range 0 to extent - 1 makes the scroll position equal to the slice number, which
      // OnHScroll depends on for the thumb.
      m_scrollSlice.SetScrollRange(0, static_cast<int>(extent - 1));
      m_scrollSlice.SetScrollPos(shown);
    }
    m_strLow = plane == kPlaneCoronal ? "Anterior" : plane == kPlaneSagittal ? "Right" : "Inferior";
    m_strHigh = plane == kPlaneCoronal ? "Posterior" : plane == kPlaneSagittal ? "Left" : "Superior";
  }
  m_canvas.m_slice = shown;
  m_canvas.m_strSlice.Format("%d", shown);
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

// Mouse points arrive in client coordinates of the window, while the canvas counts from its own
// corner. With the canvas at (3, 30) a press at (103, 80) becomes (100, 50). Both points are
// converted on each call, so m_ptDown and m_ptMove have to be set first. Without windows the
// origin is (0, 0) and the points pass unchanged.
int CDlgSegmentMainWnd01::mapPointsToCanvas() {
  CPoint origin(0, 0);
  if (m_canvas.GetSafeHwnd() && GetSafeHwnd()) {
    CRect r;
    m_canvas.GetWindowRect(&r);
    ScreenToClient(&r);
    origin = r.TopLeft();
  }
  m_canvas.m_ptStart = CPoint(m_ptDown.x - origin.x, m_ptDown.y - origin.y);
  m_canvas.m_ptEnd = CPoint(m_ptMove.x - origin.x, m_ptMove.y - origin.y);
  return 1;
}

// Makes this window's canvas the one the toolbars work on. Press and release both call it before
// they run a gesture, since another window may have registered its canvas in between.
void CDlgSegmentMainWnd01::setEditCanvas2Toolbars() {
  CSegmentToolbarLink::setEditCanvas(&m_canvas, this);
  // The facade pointer may refer to an object without 2D toolbars, or be null; the cast then gives
  // null and this step is skipped.
  if (auto* facade = dynamic_cast<C3DSurfaceMaker9CmnTb2D*>(m_canvas.m_pFacade)) facade->setEditCanvas2Toolbars(&m_canvas);
  if (CSegmentToolbarLink::toolbarCommand) CSegmentToolbarLink::toolbarCommand(CSegmentToolbarLink::kEditCanvas, m_canvas, this);
}

// Moves the slice of the current plane and returns its new number, or -1 when there is none to
// move. It writes the number into the volume, has the renderer prepare that slice and updates the
// scroll bar; the redraw is left to the caller, because some redraw all viewers and others just
// the canvas.
int CDlgSegmentMainWnd01::stepSlice(int step, bool wrap) {
  INT64 extent = 0;
  INT64* slice = planeSlice(&extent);
  if (!slice || extent < 1) return -1;
  INT64 s = *slice + step;
  // Passing an end jumps to the opposite end and drops the surplus: with 180 slices 179 + 1 gives
  // 0 and 0 - 1 gives 179, but 178 + 5 also gives 0. Without wrapping, 175 + 10 stops at 179.
  if (wrap) s = s >= extent ? 0 : s < 0 ? extent - 1 : s;
  else s = std::clamp<INT64>(s, 0, extent - 1);
  *slice = s;
  // m_pPtSet needs no test here, because planeSlice would have returned null without it.
  if (CAtmDta2DRndqv* r = m_canvas.m_pPtSet->getAnaDataRnd(true)) {
    r->anaData = m_canvas.m_pPtSet->m_pAnaData;
    r->prepare2Display(static_cast<int>(s), m_canvas.m_plane);
    r->_clean3PlaneColor();
  }
  m_canvas.m_slice = static_cast<int>(s);
  m_canvas.m_strSlice.Format("%d", static_cast<int>(s));
  if (m_scrollSlice.GetSafeHwnd()) m_scrollSlice.SetScrollPos(static_cast<int>(s));
  return static_cast<int>(s);
}

// The link's function is preferred and the canvas's own callback is the fallback. This window's
// canvas is invalidated in both cases, so it repaints even when neither is set.
void CDlgSegmentMainWnd01::invalidateViewers(bool erase) {
  if (CSegmentToolbarLink::invalidateViewers) CSegmentToolbarLink::invalidateViewers(erase);
  else if (m_canvas.m_pRefresh) m_canvas.m_pRefresh(erase);
  if (m_canvas.GetSafeHwnd()) m_canvas.Invalidate(erase ? TRUE : FALSE);
}

// Takes a point in client coordinates of the window. PtInRect leaves out the right and bottom
// edges, and the answer is false until the canvas has a window.
bool CDlgSegmentMainWnd01::onCanvas(CPoint point) const {
  if (!m_canvas.GetSafeHwnd()) return false;
  CRect r;
  m_canvas.GetWindowRect(&r);
  ScreenToClient(&r);
  return r.PtInRect(point) != FALSE;
}

void CDlgSegmentMainWnd01::OnRefresh() {
  UpdateData(TRUE);
  // Runs before the renderer is asked for below, since it may replace m_pPtSet.
  attachSegmentData();
  if (m_canvas.m_pPtSet)
    if (CAtmDta2DRndqv* r = m_canvas.m_pPtSet->getAnaDataRnd(false)) r->_clean3PlaneColor();
  m_canvas.Invalidate(TRUE);
}

void CDlgSegmentMainWnd01::OnSelchangeVolume() {
  CWaitCursor wait;
  // GetCurSel gives -1 when nothing is selected; that becomes item 0, so the stored number is not
  // negative.
  m_canvas.m_volumeItem = std::max(m_comboVolume.GetCurSel(), 0);
  m_canvas.getCanvasAnaData();
  if (m_canvas.m_pPtSet)
    if (CAtmDta2DRndqv* r = m_canvas.m_pPtSet->getAnaDataRnd(false)) r->_cleanAllDisplayData();
  m_canvas.Invalidate(TRUE);
}

void CDlgSegmentMainWnd01::OnImageInfo() {
  if (!m_canvas.m_pPtSet) return;
  if (CAtmDta2DRndqv* r = m_canvas.m_pPtSet->getAnaDataRnd(false)) r->toggleShowSubjectInfo();
  m_canvas.refreshCanvas();
}

void CDlgSegmentMainWnd01::OnImageDirection() {
  if (!m_canvas.m_pPtSet) return;
  if (CAtmDta2DRndqv* r = m_canvas.m_pPtSet->getAnaDataRnd(false)) r->toggleShowImgOrnt();
  m_canvas.refreshCanvas();
}

void CDlgSegmentMainWnd01::OnShowMarks() {
  if (!m_canvas.m_pPtSet) return;
  if (CAtmDta2DRndqv* r = m_canvas.m_pPtSet->getAnaDataRnd(false))
    r->setShowColorCodeMarks(r->getShowColorCodeMarks() ? 0 : 1);
  m_canvas.refreshCanvas();
}

void CDlgSegmentMainWnd01::OnShowToolbarTips() {
  // Flipped before the call, so that the toolbars read the new state when the command reaches
  // them.
  g_bShowToolbarTips = !g_bShowToolbarTips;
  if (CSegmentToolbarLink::toolbarCommand) CSegmentToolbarLink::toolbarCommand(ID_TOOLBAR_TIPS, m_canvas, this);
}

void CDlgSegmentMainWnd01::OnStatistics() {}

// The tool code decides what a press starts. Drag, polygon and most tracing tools take the mouse
// capture, and OnMouseMove and OnLButtonUp go by that capture, so a tool that does not take it,
// such as 10 to 14 or 90, does its work right here. A press outside the canvas goes to the base
// class.
void CDlgSegmentMainWnd01::OnLButtonDown(UINT flags, CPoint point) {
  m_ptDown = point;
  if (!onCanvas(point)) {
    CDialog::OnLButtonDown(flags, point);
    return;
  }
  m_canvas.SetFocus();
  if (!m_canvas.m_pFacade || !m_canvas.m_pPtSet) return;
  if (auto* facade = dynamic_cast<C3DSurfaceMaker9CmnTb2D*>(m_canvas.m_pFacade)) facade->selectSgmntStatic(false);
  setEditCanvas2Toolbars();
  // The end starts at the press, so that a tool acting at once sees no stale point.
  m_ptMove = point;
  mapPointsToCanvas();
  m_canvas.m_bShowSelection = 1;
  // A reference, not a copy: the tracing branch below switches the global tool back to 1 when no
  // toolbar handles the move.
  int& tool = g_nSegmentTool;
  if (isDragTool(tool) || tool == 120 || tool == 121 || (tool >= 160 && tool <= 163)) {
    SetCapture();
  } else if (isPolygonTool(tool) || tool == 122) {
    SetCapture();
    // The press passes true and the later points of the same stroke pass false. The points must
    // have been mapped to the canvas before this.
    m_canvas.addPolygonPt(true);
  } else if ((tool >= 10 && tool <= 15) || tool == 90) {
    if (onCanvas(point)) CSegmentToolbarLink::runGesture(tool, CSegmentToolbarLink::kDown);
  } else if (tool == 101) {
    SetCapture();
    m_ptUp = point;
    CSegmentToolbarLink::runGesture(tool, CSegmentToolbarLink::kDown);
  } else if (tool >= 140 && tool <= 143) {
    // Without the Trace toolbar there is nothing to draw with.
    if (CSegmentToolbarLink::hasGesture(tool, CSegmentToolbarLink::kMove)) SetCapture();
    else tool = 1;
  }
  // The tool is read again after the branches, so a tracing tool that was just switched to 1 also
  // redraws here.
  if (tool == 1 || isPolygonTool(tool) || tool == 122) m_canvas.Invalidate(FALSE);
  // A gesture run at the press may have changed the data, so the window is brought in line with it
  // again.
  attachSegmentData();
}

void CDlgSegmentMainWnd01::OnMouseMove(UINT flags, CPoint point) {
  if (!m_canvas.m_pFacade || !m_canvas.m_pPtSet) {
    CDialog::OnMouseMove(flags, point);
    return;
  }
  // Moves count only between a press that took the capture and its release; passing over the
  // window without a drag changes nothing.
  const bool captured = GetCapture() == this;
  if (!captured) return;
  const int tool = g_nSegmentTool;
  m_ptMove = point;
  mapPointsToCanvas();
  m_canvas.m_bShowSelection = 1;
  CAtmDta2DRndqv* r = m_canvas.m_pPtSet->getAnaDataRnd(false);
  if (tool == 2) {
    // Window and level: up raises the level, right widens the window, both kept within the data
    // range by the renderer.
    if (r && r->anaData) {
      // Screen y grows downwards, so the subtraction is turned round: a move from (100, 100) to
      // (104, 90) passes 10 for the level and 4 for the width.
      r->increaseDisplayPointer(m_ptDown.y - point.y);
      r->increaseDisplayRange(point.x - m_ptDown.x);
      r->prepare2DisplayAll();
    }
    invalidateViewers(false);
    // The next move is measured from this point. Otherwise each event would add the whole distance
    // since the press once more.
    m_ptDown = point;
    return;
  }
  if (tool == 3) {
    // Integer division makes a movement of one pixel 0. The return below then leaves m_ptDown
    // alone, so slow movements add up until they reach two pixels. Beyond that only the sign
    // matters: five pixels up give 2, yet the slice moves by one.
    const int step = (m_ptDown.y - point.y) / 2;
    if (step == 0) return;
    // The renderer's view point moves by one and wraps at the ends of the axis.
    stepSlice(step > 0 ? 1 : -1, true);
    invalidateViewers(false);
    m_ptDown = point;
    return;
  }
  if (isRectOrEllipseTool(tool)) {
    // The anchor follows the pointer while it is left of or above it.
    if (!(point.x >= m_ptDown.x + 1 && point.y >= m_ptDown.y + 1)) m_ptDown = point;
    // Mapped a second time because the anchor may just have moved, and the canvas would otherwise
    // draw from the old start point.
    mapPointsToCanvas();
  } else if (tool == 15 || isDragTool(tool)) {
    mapPointsToCanvas();
  } else if (isPolygonTool(tool) || tool == 122) {
    mapPointsToCanvas();
    // Each move adds a point, so the outline follows the pointer between press and release.
    m_canvas.addPolygonPt(false);
  } else if (tool == 101 || isTraceTool(tool)) {
    mapPointsToCanvas();
    // These tools work while the pointer moves, so their operation runs at each step and not at
    // the release.
    CSegmentToolbarLink::runGesture(tool, CSegmentToolbarLink::kMove);
  } else {
    return;
  }
  invalidateViewers(false);
}

// Completes what the press began: final points, closed polygon, operation, then the capture is
// given up. Without the capture there was no drag to complete, and just the point tool redraws.
void CDlgSegmentMainWnd01::OnLButtonUp(UINT flags, CPoint point) {
  if (!m_canvas.m_pPtSet || !m_canvas.m_pFacade) return;
  setEditCanvas2Toolbars();
  // Read before any branch releases the capture, and used for all the decisions below.
  const bool captured = GetCapture() == this;
  const int tool = g_nSegmentTool;
  if (captured) {
    m_canvas.m_bShowSelection = 1;
    m_ptUp = point;
  }
  // Tools that end with a shape. Tools 2 and 3 pass as drag tools but are taken out in the test
  // below, since their work was done during the move.
  const bool shapeTool = isDragTool(tool) || isPolygonTool(tool) || (tool >= 120 && tool <= 122);
  if (captured && shapeTool && tool != 2 && tool != 3) {
    // A drag that does not reach at least one pixel right and down acts on the release point.
    if (!(point.x >= m_ptDown.x + 1 && point.y >= m_ptDown.y + 1)) m_ptDown = point;
    m_ptMove = point;
    mapPointsToCanvas();
    // Tool 93 gets no last point and is not closed here, although its operation still runs below.
    // 122 is named because isPolygonTool leaves it out.
    if ((isPolygonTool(tool) && tool != 93) || tool == 122) {
      m_canvas.addPolygonPt(false);
      if (m_canvas.m_pPolygon) m_canvas.m_pPolygon->closePolygon();
    }
    // The operation must follow the mapping and the closing above, so that it finds the final
    // shape. The other branch is reached by 120, 121 and 122.
    if (runsAtButtonUp(tool)) CSegmentToolbarLink::runGesture(tool, CSegmentToolbarLink::kUp);
    else invalidateViewers(false);
    ReleaseCapture();
  } else if (captured) {
    // Tools 2 and 3, 101 and the tracing tools have acted already and just give the mouse back.
    ReleaseCapture();
  } else if (tool == 1) {
    invalidateViewers(false);
  }
  CDialog::OnLButtonUp(flags, point);
}

// Switches between maximised and normal size. ShowWindow sends the size message before it returns,
// so OnSize has laid out the controls by the time the data is attached and the viewers are
// redrawn.
LRESULT CDlgSegmentMainWnd01::OnLButtonDblClk(WPARAM, LPARAM) {
  CWaitCursor wait;
  ShowWindow(IsZoomed() ? SW_RESTORE : SW_MAXIMIZE);
  attachSegmentData();
  invalidateViewers(true);
  return 0;
}

// Only the sign of delta counts, so a fast turn that reports 240 moves one slice just as 120 does.
// FALSE tells the caller that the wheel was not used, which happens without a point set or a slice
// to move.
BOOL CDlgSegmentMainWnd01::OnMouseWheel(UINT, short delta, CPoint) {
  if (!m_canvas.m_pPtSet) return FALSE;
  // The renderer's view point moves by one and wraps at the ends of the axis.
  if (stepSlice(delta < 1 ? -1 : 1, true) < 0) return FALSE;
  m_canvas.m_bShowSelection = 1;
  m_canvas.Invalidate(FALSE);
  return TRUE;
}

// Turns the scroll codes into steps for stepSlice, without wrapping, so the bar stops at its ends.
// Codes not listed, such as the end of scrolling, go to the base class alone.
void CDlgSegmentMainWnd01::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  INT64 extent = 0;
  INT64* slice = m_canvas.m_pPtSet ? planeSlice(&extent) : nullptr;
  int step = 0;
  switch (code) {
    case SB_LINELEFT: step = -1; break;
    case SB_LINERIGHT: step = 1; break;
    case SB_PAGELEFT: step = -10; break;
    case SB_PAGERIGHT: step = 10; break;
    // The thumb reports a position but stepSlice wants a difference: at slice 40 a thumb at 55
    // gives a step of 15 and lands on 55.
    case SB_THUMBTRACK: step = slice ? static_cast<int>(static_cast<int>(pos) - *slice) : 0; break;
    default:
      CDialog::OnHScroll(code, pos, bar);
      return;
  }
  if (!slice) {
    CDialog::OnHScroll(code, pos, bar);
    return;
  }
  stepSlice(step, false);
  m_canvas.Invalidate(FALSE);
  CDialog::OnHScroll(code, pos, bar);
}

BOOL CDlgSegmentMainWnd01::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  for (const ToolCursor& c : kToolCursors)
    if (c.tool == g_nSegmentTool) {
      // If the cursor cannot be loaded, the loop ends and the base class chooses one, as for a
      // tool that has no row.
      if (HCURSOR cursor = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(c.cursor))) {
        SetCursor(cursor);
        return TRUE;
      }
      break;
    }
  return CDialog::OnSetCursor(window, hitTest, message);
}

void CDlgSegmentMainWnd01::OnTimer(UINT_PTR id) {
  if (id != kCineTimer) {
    CDialog::OnTimer(id);
    return;
  }
  // While the window is hidden the slice stands still but the timer keeps running, so play goes on
  // when the window is shown again.
  if (!IsWindowVisible()) return;
  // With no volume left there is nothing to play, so the timer is stopped and the play state
  // cleared; the next Start then begins afresh.
  if (!m_canvas.getCanvasAnaData()) {
    KillTimer(kCineTimer);
    m_nTimerId = 0;
    m_bPlaying = 0;
    return;
  }
  // Wrapping makes play start over at slice 0 after the last one.
  stepSlice(1, true);
  invalidateViewers(false);
  m_btnStart.SetWindowText(m_bPlaying ? "Stop" : "Start");
}

void CDlgSegmentMainWnd01::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // A size message can arrive while the dialog is being created, before the exchange has attached
  // the controls; there is nothing to lay out then.
  if (!m_canvas.GetSafeHwnd() || !m_staticLow.GetSafeHwnd() || !m_staticHigh.GetSafeHwnd() ||
      !m_scrollSlice.GetSafeHwnd())
    return;
  const auto place = [this](CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    ScreenToClient(&r);
    return r;
  };
  // All four rectangles are taken before anything moves, so that the sums below work from one
  // consistent layout. The labels and the bar keep their height, and the labels their width.
  CRect low = place(m_staticLow), high = place(m_staticHigh), canvas = place(m_canvas), bar = place(m_scrollSlice);
  const int rowBottom = cy - 10, rowTop = rowBottom - low.Height();
  m_staticLow.MoveWindow(low.left, rowTop, low.Width(), low.Height());
  m_staticHigh.MoveWindow(cx - 10 - high.Width(), rowBottom - high.Height(), high.Width(), high.Height());
  // The bar fills the space between the labels with 3 pixels on either side. With cx = 800 and
  // labels 70 and 60 wide it runs from 73 to 727. In a narrow window the difference turns
  // negative, and the max below makes the width 0.
  const int barLeft = low.Width() + 3, barRight = cx - 10 - high.Width() - 3;
  m_scrollSlice.MoveWindow(barLeft, rowBottom - bar.Height(), std::max(barRight - barLeft, 0), bar.Height());
  // The canvas ends 3 pixels above the taller of label and bar. With cy = 600, a label 16 high and
  // a bar 20 high the tops are 574 and 570, so it ends at 567. Its left and top stay where they
  // were.
  const int canvasBottom = std::min(rowTop, rowBottom - bar.Height()) - 3;
  m_canvas.MoveWindow(canvas.left, canvas.top, std::max(cx - 10 - canvas.left, 0),
                      std::max(canvasBottom - canvas.top, 0));
  m_canvas.Invalidate(TRUE);
}

void CDlgSegmentMainWnd01::OnSetFocus(CWnd* oldWindow) {
  CDialog::OnSetFocus(oldWindow);
  // The volume, point set or tool may have changed while another window had the focus, so the
  // window catches up when it gets the focus back.
  attachSegmentData();
}

void CDlgSegmentMainWnd01::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  // Only hiding is reported; showing needs no word to the toolbars here.
  if (!show && CSegmentToolbarLink::toolbarCommand)
    CSegmentToolbarLink::toolbarCommand(CSegmentToolbarLink::kWindowHidden, m_canvas, this);
}

void CDlgSegmentMainWnd01::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(kContextMenu)) return;
  // The point is in screen coordinates, which TrackPopupMenu expects, so it is not converted.
  // Passing this window as owner sends the chosen command through its message map.
  if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  menu.DestroyMenu();
}

// The timer is stopped while the window still exists. The canvas is then withdrawn from the link
// and the facade, and the toolbars are told last, before the base class finishes.
void CDlgSegmentMainWnd01::OnDestroy() {
  if (m_nTimerId) KillTimer(kCineTimer);
  m_nTimerId = 0;
  m_bPlaying = 0;
  CSegmentToolbarLink::forget(&m_canvas, this);
  C3DSurfaceMaker9CmnTb2D::forgetCanvas(&m_canvas);
  // With the facade cleared, attachSegmentData and the mouse handlers return early, so a message
  // that still arrives during teardown touches no shared data.
  m_canvas.m_pFacade = nullptr;
  if (CSegmentToolbarLink::toolbarCommand) CSegmentToolbarLink::toolbarCommand(CSegmentToolbarLink::kCanvasGone, m_canvas, this);
  CDialog::OnDestroy();
}

// CDlgSegmentMainWndqv

IMPLEMENT_DYNAMIC(CDlgSegmentMainWndqv, CDlgSegmentMainWnd01)

BEGIN_MESSAGE_MAP(CDlgSegmentMainWndqv, CDlgSegmentMainWnd01)
  ON_COMMAND(ID_EXIT, &CDlgSegmentMainWndqv::OnExit)
  ON_COMMAND(ID_UNDO, &CDlgSegmentMainWndqv::OnUndo)
  ON_COMMAND(ID_CLEAN_MARKS, &CDlgSegmentMainWndqv::OnCleanMarks)
  ON_COMMAND(ID_SETTINGS, &CDlgSegmentMainWndqv::OnSettings)
  ON_COMMAND(ID_AXIAL, &CDlgSegmentMainWndqv::OnAxial)
  ON_COMMAND(ID_CORONAL, &CDlgSegmentMainWndqv::OnCoronal)
  ON_COMMAND(ID_SAGITTAL, &CDlgSegmentMainWndqv::OnSagittal)
  ON_COMMAND(ID_TOOL_POINT, &CDlgSegmentMainWndqv::OnToolPoint)
  ON_COMMAND(ID_TOOL_VIEW, &CDlgSegmentMainWndqv::OnToolView)
  ON_COMMAND(ID_TOOL_SLICE, &CDlgSegmentMainWndqv::OnToolSlice)
  ON_COMMAND(IDC_START, &CDlgSegmentMainWndqv::OnStart)
  ON_COMMAND_RANGE(2957, 2957, &CDlgSegmentMainWndqv::OnToolbar)
  ON_COMMAND_RANGE(2962, 2962, &CDlgSegmentMainWndqv::OnToolbar)
  ON_COMMAND_RANGE(2868, 2868, &CDlgSegmentMainWndqv::OnToolbar)
  ON_COMMAND_RANGE(2872, 2872, &CDlgSegmentMainWndqv::OnToolbar)
  ON_COMMAND_RANGE(2876, 2876, &CDlgSegmentMainWndqv::OnToolbar)
  ON_COMMAND_RANGE(2880, 2880, &CDlgSegmentMainWndqv::OnToolbar)
  ON_COMMAND_RANGE(2886, 2886, &CDlgSegmentMainWndqv::OnToolbar)
  ON_COMMAND_RANGE(2400, 2400, &CDlgSegmentMainWndqv::OnToolbar)
  ON_COMMAND_RANGE(2952, 2952, &CDlgSegmentMainWndqv::OnToolbar)
  ON_COMMAND_RANGE(3018, 3018, &CDlgSegmentMainWndqv::OnToolbar)
  ON_COMMAND_RANGE(2980, 2980, &CDlgSegmentMainWndqv::OnToolbar)
  ON_COMMAND_RANGE(2799, 2799, &CDlgSegmentMainWndqv::OnToolbar)
  ON_COMMAND_RANGE(3020, 3020, &CDlgSegmentMainWndqv::OnToolbar)
END_MESSAGE_MAP()

BOOL CDlgSegmentMainWndqv::createWindow() { return Create(IDD, nullptr); }

void CDlgSegmentMainWndqv::DoDataExchange(CDataExchange* pDX) { CDlgSegmentMainWnd01::DoDataExchange(pDX); }

// The base call attaches the controls that attachSegmentData fills. If no facade has been set by
// now, that call returns 0 and a later focus or refresh does the attaching.
BOOL CDlgSegmentMainWndqv::OnInitDialog() {
  CDlgSegmentMainWnd01::OnInitDialog();
  SetIcon(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_SEGMENT)), TRUE);
  afxui::routeMouseMessages(this, false);
  attachSegmentData();
  return TRUE;
}

// The canvas gets each command first. One that it handles does not reach the handlers of this
// window.
BOOL CDlgSegmentMainWndqv::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (m_canvas.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CDlgSegmentMainWnd01::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDlgSegmentMainWndqv::OnExit() { OnCancel(); }

void CDlgSegmentMainWndqv::OnUndo() {
  C3DPtBqv* points = m_canvas.m_pPtSet;
  if (!points || !points->m_pAnaData) return;
  points->m_pAnaData->_11getUdAnaDataLast();
  // The point set is fetched again, so that the steps below do not use a pointer from before the
  // undo.
  if (m_canvas.m_pFacade) m_canvas.m_pPtSet = m_canvas.m_pFacade->get3DPtBqv();
  attachSegmentData();
  m_canvas.refreshCanvas();
}

void CDlgSegmentMainWndqv::OnCleanMarks() {
  CWaitCursor wait;
  C3DPtBqv* points = m_canvas.m_pPtSet;
  if (!points) return;
  UpdateData(TRUE);
  // The conditions below depend on their order: the undo copy is tried only for a volume that has
  // voxel data, and the marks are cleaned only after the copy succeeded.
  CAnaDataqv* v = points->m_pAnaData;
  // The marks go only when the undo copy could be kept: otherwise Undo would restore an older copy.
  if (v && v->get3DPtData() && v->_11keepUdAnaData()) points->cleanAllMks_3D();
  m_canvas.refreshCanvas();
  attachSegmentData();
}

void CDlgSegmentMainWndqv::OnSettings() {
  C3DPtBqv* points = m_canvas.m_pPtSet;
  CAtmDta2DRndqv* r = points ? points->getAnaDataRnd(false) : nullptr;
  if (r) r->showAnaData2DRndSetDlg(&m_canvas);
  else AfxMessageBox("No data for processing");
  attachSegmentData();
}

// The plane must be stored before attachSegmentData, which reaches planeSlice and picks the axis
// from it. Each plane has its own slice number in the volume, so going from axial to coronal and
// back returns to the same axial slice.
void CDlgSegmentMainWndqv::setPlane(int plane) {
  m_canvas.m_plane = plane;
  attachSegmentData();
  m_canvas.Invalidate(FALSE);
}

void CDlgSegmentMainWndqv::OnAxial() { setPlane(kPlaneAxial); }
void CDlgSegmentMainWndqv::OnCoronal() { setPlane(kPlaneCoronal); }
void CDlgSegmentMainWndqv::OnSagittal() { setPlane(kPlaneSagittal); }

// The tool code is global, so the choice applies to all segmentation windows and not just to this
// one.
void CDlgSegmentMainWndqv::setTool(int tool) {
  g_nSegmentTool = tool;
  attachSegmentData();
}

void CDlgSegmentMainWndqv::OnToolPoint() { setTool(1); }
void CDlgSegmentMainWndqv::OnToolView() { setTool(2); }
void CDlgSegmentMainWndqv::OnToolSlice() { setTool(3); }

// One button for both directions. Each branch goes by the state before the click, so the flag is
// turned over after them and the button text is taken from the new value.
void CDlgSegmentMainWndqv::OnStart() {
  UpdateData(TRUE);
  if (m_bPlaying) {
    KillTimer(kCineTimer);
    m_nTimerId = 0;
  } else {
    // The interval is at least 1 ms. The max also keeps a negative value from becoming a huge
    // number in the cast to UINT.
    m_nTimerId = SetTimer(kCineTimer, static_cast<UINT>(std::max(m_nPlayIntervalMs, 1)));
  }
  m_bPlaying = !m_bPlaying;
  m_btnStart.SetWindowText(m_bPlaying ? "Stop" : "Start");
  UpdateData(FALSE);
}

// All toolbar items end here. They are mapped as ranges of one id because a range handler receives
// the id, and the link needs it to tell which toolbar is meant.
void CDlgSegmentMainWndqv::OnToolbar(UINT id) {
  if (!m_canvas.m_pFacade) return;
  if (CSegmentToolbarLink::toolbarCommand) CSegmentToolbarLink::toolbarCommand(id, m_canvas, this);
}
