// The viewer's three floating toolbars and the animation time dialog: templates, icons, the
// drag by the icon, the tool buttons and the animation timer.
#include "anatomy/mri_view/DlgMIToolbar.h"

#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Keyboard.h"
#include "afxui/MouseInput.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data_analyze/AnaDatAnalyzeqv.h"
#include "anatomy/mri_view/DlgDavaredar2DViewer.h"
#include "anatomy/mri_view/MriViewResources.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include <algorithm>
#include <set>

using namespace mriview;
using afxui::Control;

namespace {

// Runs the viewer's tool windows, whose templates are registered by static objects during program
// initialization. The small toolbar brings up the other two, and the view tools turn a command
// into a tool code or a renderer call on the target's view. The animation timer steps slices
// through that same view. Mouse messages pass the drag filter in PreTranslateMessage before the
// dialog handles them. Targets are plain pointers, so toolbars enter a live set when constructed
// and forgetViewer must clear a viewer from them before it is freed.
const afxui::DialogTemplateRegistration registerToolbar({
    .id = IDD_MI_TOOLBAR,
    .caption = "",
    .cx = 105,
    .cy = 18,
    .fontName = "MS Sans Serif",
    .style = WS_POPUP | WS_SYSMENU | kStyleSysModal | kStyleSetForeground,
    .controls = {
        {IDC_SHOW_VIEW_TOOLS, Control::PushButton, "PSP", 26, 0, 23, 20, BS_ICON},
        {IDC_TOOLBAR_HANDLE, Control::Icon, "10070", 0, 0, 20, 20},
        {IDC_SHOW_EDITOR, Control::PushButton, "PSP", 54, 0, 23, 20, BS_ICON},
        {IDOK, Control::PushButton, "Exit", 81, 0, 24, 17, BS_ICON},
    }});

// Positions are in dialog units, not pixels. The BS_ICON buttons show the icons set in
// OnInitDialog, so the captions here do not appear on them. The ids must match kViewToolIds plus
// ID_NOTES, since DoDataExchange binds a control object to every one of these buttons.
const afxui::DialogTemplateRegistration registerViewTools({
    .id = IDD_MI_VIEW_TOOLS,
    .caption = "",
    .cx = 26,
    .cy = 379,
    .fontName = "MS Sans Serif",
    .style = WS_POPUP | kStyleSysModal | kStyleSetForeground,
    .controls = {
        {IDC_VIEW_TOOLS_HANDLE, Control::Icon, "10070", 0, 0, 20, 20},
        {ID_VIEW_MODE_BUTTON, Control::PushButton, "ViewMode", 0, 19, 25, 15, BS_ICON},
        {ID_DEFAULT_POSITION, Control::PushButton, "Autofit", 0, 40, 25, 14, BS_ICON},
        {ID_MOVING, Control::PushButton, "Move", 0, 60, 25, 14, BS_ICON},
        {ID_AUTOFOCUS, Control::PushButton, "Autofocus", 0, 80, 25, 14, BS_ICON},
        {ID_CONTROL, Control::PushButton, "ViewCtl", 0, 100, 25, 14, BS_ICON},
        {ID_ZOOM_IN, Control::PushButton, "Zoom In", 0, 120, 25, 14, BS_ICON},
        {ID_ZOOM_OUT, Control::PushButton, "ZoomOut", 0, 140, 25, 14, BS_ICON},
        {ID_CONTRAST, Control::PushButton, "Contrast", 0, 160, 25, 14, BS_ICON},
        {ID_NOTES, Control::PushButton, "Brightness", 0, 180, 25, 14, BS_ICON},
        {ID_LINE, Control::PushButton, "Line", 0, 200, 25, 14, BS_ICON},
        {ID_ANGLE, Control::PushButton, "Angle", 0, 220, 25, 14, BS_ICON},
        {ID_RECTANGLE, Control::PushButton, "Rect", 0, 240, 25, 14, BS_ICON},
        {ID_ELLIPSE, Control::PushButton, "Ellipse", 0, 260, 25, 15, BS_ICON},
        {ID_POLYGON, Control::PushButton, "Polygon", 0, 281, 25, 14, BS_ICON},
        {ID_PATIENT_RECORDS, Control::PushButton, "PatientRecords", 0, 301, 25, 14, BS_ICON},
        {ID_IMAGE_INFO, Control::PushButton, "PatientInfo", 0, 321, 25, 14, BS_ICON},
        {ID_ANIMATION, Control::PushButton, "Animation", 0, 341, 25, 14, BS_ICON},
        {IDOK, Control::PushButton, "x", 4, 361, 21, 13, BS_ICON},
    }});

// IDOK is the default button, so Enter triggers it as well as a click. The other three buttons
// reach OnNothing through the message map.
const afxui::DialogTemplateRegistration registerEditor({
    .id = IDD_MI_EDITOR,
    .caption = "",
    .cx = 129,
    .cy = 20,
    .fontName = "MS Shell Dlg",
    .style = WS_POPUP | DS_CENTER | kStyleSysModal | kStyleSetForeground,
    .controls = {
        {IDOK, Control::DefPushButton, "OK", 104, 0, 21, 18, BS_ICON},
        {ID_EXCHANGE_SLICE, Control::PushButton, "Relocate", 27, 0, 22, 18, BS_ICON},
        {ID_DELETE_SLICE, Control::PushButton, "Cut", 54, 0, 22, 18, BS_ICON},
        {IDC_EDITOR_HANDLE, Control::Icon, "10070", 0, 0, 20, 20},
        {ID_CLEAN_SLICE, Control::PushButton, "Clean", 78, 0, 22, 18, BS_ICON},
    }});

// The label has id 0xFFFF, the usual id of a static text that code never looks up.
const afxui::DialogTemplateRegistration registerAnimation({
    .id = IDD_ANIMATION_SETTINGS,
    .caption = "Animation Setting",
    .cx = 73,
    .cy = 89,
    .fontName = "MS Shell Dlg",
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    .controls = {
        {IDOK, Control::DefPushButton, "OK", 7, 50, 50, 14},
        {IDCANCEL, Control::PushButton, "Cancel", 7, 68, 50, 14},
        {IDC_ANIMATION_TIME, Control::Edit, "", 14, 31, 40, 14, ES_AUTOHSCROLL},
        {0xFFFF, Control::Text, "Time (ms)", 19, 14, 32, 8},
    }});

// The view and analysis toolbars and editor toolbars alive now.
std::set<CDlgMIToolbarViewAnalyze*>& liveViewTools() {
  // A local static exists from its first use, so a toolbar can register whatever the order of
  // static initialization. The constructor inserts and the destructor erases, so the set holds no
  // deleted toolbar.
  static std::set<CDlgMIToolbarViewAnalyze*> s;
  return s;
}
std::set<CDlgMIToobarEditor*>& liveEditors() {
  // Works like the set of the view tools, but for editors, so that forgetViewer reaches them too.
  static std::set<CDlgMIToobarEditor*> s;
  return s;
}

// The position in this table is the index into buttons: entry 0 must stay the view mode button,
// because runCommand passes buttons[0] to the view mode dialog. The size 17 is repeated in the
// loops below and in the header. ID_NOTES is not in the table; its button is the separate
// notesButton.
const int kViewToolIds[17] = {ID_VIEW_MODE_BUTTON, ID_DEFAULT_POSITION, ID_MOVING, ID_AUTOFOCUS, ID_CONTROL,
                              ID_ZOOM_IN, ID_ZOOM_OUT, ID_CONTRAST, ID_LINE, ID_ANGLE, ID_RECTANGLE,
                              ID_ELLIPSE, ID_POLYGON, ID_PATIENT_RECORDS, ID_IMAGE_INFO, ID_ANIMATION, IDOK};

}  // namespace

// Works in three steps: a press on the icon records the grip and takes the capture, moves place
// the window relative to the cursor, and the release ends the drag. Without a message or a window
// nothing happens.
void MriToolbarDrag::filter(CDialog& toolbar, int handleId, MSG* msg) {
  if (!msg || !toolbar.GetSafeHwnd()) return;
  if (msg->message == WM_LBUTTONDOWN) {
    CWnd* icon = toolbar.GetDlgItem(handleId);
    if (!icon) return;
    CRect iconRect;
    icon->GetWindowRect(&iconRect);
    // The point in MSG is in screen coordinates, whichever child window the message is for, so it
    // can be tested directly against the icon's window rectangle.
    const CPoint screen(msg->pt.x, msg->pt.y);
    if (!iconRect.PtInRect(screen)) return;
    toolbar.GetWindowRect(&windowRect);
    // The grip is the cursor's offset from the client origin and stays fixed during the drag. With
    // the client origin at the window corner 300,200, a press at 310,205 gives the grip 10,5; a
    // move to 350,240 then puts the window at 340,235.
    grip = screen;
    toolbar.ScreenToClient(&grip);
    dragging = true;
    // The capture keeps the moves coming to the toolbar when the cursor runs ahead of this small
    // window.
    toolbar.SetCapture();
  } else if (msg->message == WM_MOUSEMOVE) {
    // If another window has taken the capture, the drag stands still instead of following moves
    // that belong to that window.
    if (!dragging || CWnd::GetCapture() != &toolbar) return;
    // Moved only: the window rectangle includes the frame, so sizing from it would grow the
    // toolbar by its frame on every move.
    toolbar.SetWindowPos(nullptr, msg->pt.x - grip.x, msg->pt.y - grip.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  } else if (msg->message == WM_LBUTTONUP) {
    // Only the toolbar's own capture is released; a button being clicked may hold the capture
    // itself and needs it to complete its click.
    if (CWnd::GetCapture() == &toolbar) ReleaseCapture();
    dragging = false;
  }
}

// ---- CDlgMIToolbar ----

BEGIN_MESSAGE_MAP(CDlgMIToolbar, CDialog)
  ON_BN_CLICKED(IDC_SHOW_EDITOR, &CDlgMIToolbar::OnShowEditor)
  ON_BN_CLICKED(IDC_SHOW_VIEW_TOOLS, &CDlgMIToolbar::OnShowViewTools)
END_MESSAGE_MAP()

CDlgMIToolbar::CDlgMIToolbar() : CDialog(IDD) {}

// Binds the members to the template's controls. This first happens inside CDialog::OnInitDialog,
// so the buttons cannot take an icon before that call.
void CDlgMIToolbar::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SHOW_VIEW_TOOLS, showViewToolsButton);
  DDX_Control(pDX, IDC_SHOW_EDITOR, showEditorButton);
  DDX_Control(pDX, IDOK, exitButton);
  DDX_Control(pDX, IDC_TOOLBAR_HANDLE, handle);
}

BOOL CDlgMIToolbar::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_TOOLBAR), TRUE);
  showViewToolsButton.SetIcon(afxui::loadIcon(IDI_VIEW_TOOLS));
  showEditorButton.SetIcon(afxui::loadIcon(IDI_EDITOR));
  exitButton.SetIcon(afxui::loadIcon(IDI_EXIT));
  return TRUE;
}

// Runs before the message is dispatched and also sees messages meant for child controls, so a
// press on the icon is noticed here.
BOOL CDlgMIToolbar::PreTranslateMessage(MSG* pMsg) {
  drag.filter(*this, IDC_TOOLBAR_HANDLE, pMsg);
  return CDialog::PreTranslateMessage(pMsg);
}

// The editor toolbar is not owned and may be absent or have no window; the click then does
// nothing.
void CDlgMIToolbar::OnShowEditor() {
  if (!editorToolbar || !editorToolbar->GetSafeHwnd()) return;
  editorToolbar->ShowWindow(SW_SHOW);
  editorToolbar->SetForegroundWindow();
}

void CDlgMIToolbar::OnShowViewTools() {
  if (!viewToolsToolbar || !viewToolsToolbar->GetSafeHwnd()) return;
  viewToolsToolbar->ShowWindow(SW_SHOW);
  viewToolsToolbar->SetForegroundWindow();
}

// ---- CDlgMIToolbarViewAnalyze ----

BEGIN_MESSAGE_MAP(CDlgMIToolbarViewAnalyze, CDialog)
  ON_COMMAND_RANGE(ID_NOTES, ID_NOTES, &CDlgMIToolbarViewAnalyze::OnToolCommand)
  ON_COMMAND_RANGE(ID_ANGLE, ID_ANIMATION, &CDlgMIToolbarViewAnalyze::OnToolCommand)
  ON_COMMAND_RANGE(ID_VIEW_MODE_BUTTON, ID_VIEW_MODE_BUTTON, &CDlgMIToolbarViewAnalyze::OnToolCommand)
  ON_WM_TIMER()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CDlgMIToolbarViewAnalyze::CDlgMIToolbarViewAnalyze() : CDialog(IDD) { liveViewTools().insert(this); }

// The active pointer shared by the views is cleared only if it names this toolbar, so another
// active toolbar stays in place.
CDlgMIToolbarViewAnalyze::~CDlgMIToolbarViewAnalyze() {
  liveViewTools().erase(this);
  if (CStateMriAnalysis::m_pActiveViewTools == this) CStateMriAnalysis::m_pActiveViewTools = nullptr;
}

// Toolbars with another target are left alone. The animation is stopped before the target is
// cleared, so no later tick works on the departing viewer.
void CDlgMIToolbarViewAnalyze::forgetViewer(const CDlgDavaredar2DViewerqv* viewer) {
  for (CDlgMIToolbarViewAnalyze* t : liveViewTools()) {
    if (t->target != viewer) continue;
    // The animation drove this viewer: it stops with it.
    t->stopAnimation();
    t->target = nullptr;
  }
}

void CDlgMIToolbarViewAnalyze::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (int i = 0; i < 17; ++i) DDX_Control(pDX, kViewToolIds[i], buttons[i]);
  DDX_Control(pDX, IDC_VIEW_TOOLS_HANDLE, handle);
  DDX_Control(pDX, ID_NOTES, notesButton);
}

// Does nothing without a window, which lets runCommand and stopAnimation work on a toolbar that
// was never created. An id that is not in the table and is not ID_NOTES is ignored.
void CDlgMIToolbarViewAnalyze::setButtonIcon(int id, UINT icon) {
  if (!GetSafeHwnd()) return;
  if (id == ID_NOTES) {
    notesButton.SetIcon(afxui::loadIcon(icon));
    return;
  }
  for (int i = 0; i < 17; ++i)
    if (kViewToolIds[i] == id) buttons[i].SetIcon(afxui::loadIcon(icon));
}

// The base call comes first because it binds the button objects; setButtonIcon then needs both the
// window and those bindings.
BOOL CDlgMIToolbarViewAnalyze::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_TOOLBAR), TRUE);
  const std::pair<int, UINT> icons[] = {
      {ID_DEFAULT_POSITION, IDI_AUTOFIT}, {ID_MOVING, IDI_MOVE},         {ID_AUTOFOCUS, IDI_AUTOFOCUS},
      {ID_CONTROL, IDI_VIEW_CTL},         {ID_ZOOM_IN, IDI_ZOOM_IN},     {ID_ZOOM_OUT, IDI_ZOOM_OUT},
      {ID_CONTRAST, IDI_CONTRAST},        {ID_LINE, IDI_LINE},           {ID_ANGLE, IDI_ANGLE},
      {ID_RECTANGLE, IDI_RECT},           {ID_ELLIPSE, IDI_ELLIPSE},     {ID_POLYGON, IDI_POLYGON},
      {ID_PATIENT_RECORDS, IDI_TOOLBAR},  {ID_IMAGE_INFO, IDI_PATIENT_INFO}, {ID_VIEW_MODE_BUTTON, IDI_VIEW_PLANE},
      {ID_ANIMATION, IDI_ANIMATION},      {IDOK, IDI_EXIT},              {ID_NOTES, IDI_NOTES}};
  for (const auto& [id, icon] : icons) setButtonIcon(id, icon);
  return TRUE;
}

BOOL CDlgMIToolbarViewAnalyze::PreTranslateMessage(MSG* pMsg) {
  drag.filter(*this, IDC_VIEW_TOOLS_HANDLE, pMsg);
  return CDialog::PreTranslateMessage(pMsg);
}

// Gives the address of the view embedded in the viewer, so the pointer is valid only as long as
// the viewer lives.
CStateMriAnalysisqv* CDlgMIToolbarViewAnalyze::targetView() const { return target ? &target->view : nullptr; }

// Does not flip the mode: it reads it from inMontage and brings the icon and the two flags into
// line. Montage gives planeDisplay 0 and fullScreenActive 1, the plane display 1 and 0, so the
// flags are set as opposites.
int CDlgMIToolbarViewAnalyze::toggleViewMode() {
  CStateMriAnalysisqv* view = targetView();
  if (!view) return 1;
  if (!view->volume || !view->renderer) return 0;
  if (view->inMontage()) {
    setButtonIcon(ID_VIEW_MODE_BUTTON, IDI_VIEW_MONTAGE);
    view->volume->planeDisplay = 0;
    view->renderer->fullScreenActive = 1;
  } else {
    setButtonIcon(ID_VIEW_MODE_BUTTON, IDI_VIEW_PLANE);
    view->renderer->fullScreenActive = 0;
    view->volume->planeDisplay = 1;
  }
  return 1;
}

// Leaves view->tool alone; a caller that ends the animation by command must change the tool
// itself. It can be called when no timer runs.
void CDlgMIToolbarViewAnalyze::stopAnimation() {
  if (GetSafeHwnd()) KillTimer(kAnimationTimer);
  animationRunning = false;
  setButtonIcon(ID_ANIMATION, IDI_ANIMATION);
}

void CDlgMIToolbarViewAnalyze::OnToolCommand(UINT id) { runCommand(id); }

void CDlgMIToolbarViewAnalyze::runCommand(UINT id) {
  if (id == IDOK) {
    OnOK();
    return;
  }
  // IDOK is handled before this test, so the toolbar can be closed without a target; other
  // commands need one.
  CStateMriAnalysisqv* view = targetView();
  if (!view) return;
  CAtmDta2DRndqv* r = view->renderer;
  // True only with both a volume and a renderer. Cases that test it may use r without a further
  // check.
  const bool hasVolume = view->volume && r;
  // Measurement tools need no volume here. The result window is shown first, then the view gets
  // the tool code.
  auto measure = [&](int code) {
    sharedAnalyzer().showAnalyzeResult(this);
    view->tool = code;
  };
  auto invalidateView = [&](bool erase) {
    if (view->GetSafeHwnd()) view->Invalidate(erase ? TRUE : FALSE);
  };
  switch (id) {
    case ID_VIEW_MODE_BUTTON: {
      if (!r) return;
      // Without a toolbar window there is no button to hand over, so the dialog gets null.
      CButton* button = GetSafeHwnd() ? &buttons[0] : nullptr;
      if (r->showFSSettings(target, button, view->plane)) {
        // The view takes over the new mode before toggleViewMode reads it for the icon and flags;
        // in the reverse order they would be set from the mode before the change.
        view->applyViewModeChange();
        toggleViewMode();
      }
      return;
    }
    case ID_DEFAULT_POSITION:
      if (!hasVolume) return;
      if (view->inMontage()) r->getDefaultLocationFS(view->viewClient(), true, true, -1);
      else r->getDefaultLocationPlane(view->viewClient(), true, true, -1);
      view->tool = kToolView;
      invalidateView(false);
      return;
    case ID_MOVING:
      if (!hasVolume) return;
      view->tool = kToolMove;
      invalidateView(false);
      return;
    case ID_AUTOFOCUS: {
      // The wait cursor lasts until this block is left, including by the early return.
      CWaitCursor wait;
      if (!hasVolume) return;
      r->setShowFocusScale(0);
      // Montage and plane display have separate preparation calls, so the image is prepared for
      // the mode now shown before the repaint is requested.
      if (view->inMontage()) r->prepare2DisplayFS(view->plane);
      else r->prepare2Display(-1, view->plane);
      invalidateView(true);
      return;
    }
    case ID_CONTROL:
      if (r) r->showAnaData2DRndSetDlg(target);
      return;
    case ID_ZOOM_IN:
      if (hasVolume) view->tool = kToolZoom;
      return;
    case ID_ZOOM_OUT:
      if (!hasVolume) return;
      view->tool = kToolView;
      invalidateView(false);
      return;
    case ID_CONTRAST: view->tool = kToolContrastBrightness; return;
    case ID_BRIGHTNESS: view->tool = kToolBrightness; return;
    case ID_NOTES:
      if (!hasVolume) return;
      // The renderer is shared by the viewer windows: the editor's title names this plane.
      r->setCurrentViewPlane(view->plane);
      // The note dialog gets the address of the view's tool field and can therefore change the
      // tool directly.
      view->noteFace = r->showNoteDialogPlane(reinterpret_cast<unsigned*>(&view->tool), view->plane, -1, view);
      return;
    case ID_LINE: measure(kToolDistance); return;
    case ID_ANGLE: measure(kToolAngle); return;
    case ID_RECTANGLE: measure(kToolRectArea); return;
    case ID_ELLIPSE: measure(kToolEllipseArea); return;
    case ID_POLYGON: measure(kToolPolygonArea); return;
    case ID_PATIENT_RECORDS: return;
    case ID_IMAGE_INFO:
      if (!r) return;
      r->toggleShowSubjectInfo();
      r->toggleShowImgOrnt();
      invalidateView(false);
      return;
    case ID_ANIMATION:
      if (!hasVolume) return;
      // The view's tool, not animationRunning, decides between start and stop. The first press
      // finds another tool and starts the timer; the next finds kToolAnimation, stops it and
      // returns to kToolView.
      if (view->tool == kToolAnimation) {
        stopAnimation();
        view->tool = kToolView;
      } else {
        view->tool = kToolAnimation;
        setButtonIcon(ID_ANIMATION, IDI_ANIMATION_RUNNING);
        animationRunning = true;
        // The interval is raised to at least 1 before the cast: 0 becomes 1, and -5 also becomes 1
        // instead of wrapping to a huge unsigned value. It is read at the start, so a changed
        // interval applies from the next start.
        if (GetSafeHwnd()) SetTimer(kAnimationTimer, static_cast<UINT>(std::max<INT32>(1, r->animationInterval)));
      }
      return;
    default: return;
  }
}

// Moves the view point by one in the current mode, prepares the new image and then repaints;
// preparing must come between the move and the repaint. Without target, volume or renderer the
// tick does nothing.
void CDlgMIToolbarViewAnalyze::animationTick() {
  CStateMriAnalysisqv* view = targetView();
  if (!view || !view->volume || !view->renderer) return;
  // While the view is hidden the slices stand still but the timer goes on, so the animation
  // continues when the view is shown again. A view without a window is still advanced.
  if (view->GetSafeHwnd() && !view->IsWindowVisible()) return;
  // If another tool was set while the timer runs, this tick only puts the animation tool back; the
  // next one moves a slice.
  if (view->tool != kToolAnimation) {
    view->tool = kToolAnimation;
    return;
  }
  CAtmDta2DRndqv* r = view->renderer;
  if (view->inMontage()) {
    r->moveFSViewPt(1, view->plane);
    r->prepare2DisplayFS(view->plane);
  } else {
    r->movePlaneViewPt(1, view->plane);
    r->prepare2Display(-1, view->plane);
  }
  if (view->GetSafeHwnd()) view->Invalidate(FALSE);
}

// Other timer ids are ignored.
void CDlgMIToolbarViewAnalyze::OnTimer(UINT_PTR id) {
  if (id == kAnimationTimer) animationTick();
}

// Cursor messages arrive as the mouse moves over the toolbar, so the icon and flags catch up with
// a mode changed elsewhere. The base class still chooses the cursor.
BOOL CDlgMIToolbarViewAnalyze::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  toggleViewMode();
  return CDialog::OnSetCursor(window, hitTest, message);
}

// ---- CDlgMIToobarEditor ----

BEGIN_MESSAGE_MAP(CDlgMIToobarEditor, CDialog)
  ON_BN_CLICKED(ID_CLEAN_SLICE, &CDlgMIToobarEditor::OnNothing)
  ON_BN_CLICKED(ID_DELETE_SLICE, &CDlgMIToobarEditor::OnNothing)
  ON_BN_CLICKED(ID_EXCHANGE_SLICE, &CDlgMIToobarEditor::OnNothing)
END_MESSAGE_MAP()

CDlgMIToobarEditor::CDlgMIToobarEditor() : CDialog(IDD) { liveEditors().insert(this); }

// Leaves the set first, so a later forgetViewer no longer visits this editor, and clears the
// shared active pointer if it names this one.
CDlgMIToobarEditor::~CDlgMIToobarEditor() {
  liveEditors().erase(this);
  if (CStateMriAnalysis::m_pActiveEditor == this) CStateMriAnalysis::m_pActiveEditor = nullptr;
}

// Editors run no timer, so dropping the pointer is enough.
void CDlgMIToobarEditor::forgetViewer(const CDlgDavaredar2DViewerqv* viewer) {
  for (CDlgMIToobarEditor* e : liveEditors())
    if (e->target == viewer) e->target = nullptr;
}

void CDlgMIToobarEditor::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, ID_EXCHANGE_SLICE, relocateButton);
  DDX_Control(pDX, ID_DELETE_SLICE, cutButton);
  DDX_Control(pDX, ID_CLEAN_SLICE, cleanButton);
  DDX_Control(pDX, IDOK, okButton);
  DDX_Control(pDX, IDC_EDITOR_HANDLE, handle);
}

// As in the other toolbars, the icons must follow the base call that binds the buttons.
BOOL CDlgMIToobarEditor::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_TOOLBAR), TRUE);
  cleanButton.SetIcon(afxui::loadIcon(IDI_CLEAN));
  cutButton.SetIcon(afxui::loadIcon(IDI_CUT));
  relocateButton.SetIcon(afxui::loadIcon(IDI_RELOCATE));
  okButton.SetIcon(afxui::loadIcon(IDI_EXIT));
  return TRUE;
}

BOOL CDlgMIToobarEditor::PreTranslateMessage(MSG* pMsg) {
  drag.filter(*this, IDC_EDITOR_HANDLE, pMsg);
  return CDialog::PreTranslateMessage(pMsg);
}

// ---- CDlgAnimationSettings ----

CDlgAnimationSettings::CDlgAnimationSettings(CWnd* parent) : CDialog(IDD, parent) {}

// Converts between the number and the edit text. The text is read back when the dialog is
// confirmed, so Cancel leaves animationTime unchanged. No range is checked here, so 0 is accepted.
void CDlgAnimationSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_ANIMATION_TIME, animationTime);
}

BOOL CDlgAnimationSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_TOOLBAR), TRUE);
  return TRUE;
}
