// The MRI viewer window: its template and menus, the commands, the wheel, the context menu and
// the window messages.
#include "anatomy/mri_view/DlgDavaredar2DViewer.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "afxui/StringTable.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_analyze/AnaDatAnalyzeqv.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "anatomy/mri_view/DlgMIToolbar.h"
#include "anatomy/mri_view/MriViewResources.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "ui/DlgPenSetup.h"
#include "ui/window_manage/WndManageFace.h"

#include <algorithm>

using namespace mriview;
using afxui::Control;

namespace {

// Registered during static initialisation, so the template can be found by its ID before a viewer
// is created. The size of the image control here is only a start: OnSize fits it to the window.
const afxui::DialogTemplateRegistration registerViewer({
    .id = IDD_VIEWER,
    .caption = "Medical Imaging 2D Viewer",
    .cx = 286,
    .cy = 286,
    .fontName = "MS Sans Serif",
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_CENTER |
             kStyleCenterMouse,
    .controls = {{IDC_IMAGE_VIEW, Control::Text, "", 4, 4, 273, 276}},
    .menu = IDM_VIEWER});

// Must stay above the menu registrations: objects in one file are initialised in order, and both
// menus copy this one.
const afxui::MenuItem separator{0, "", {}};

// An entry with ID 0 and children opens a submenu. A command may stand in several places with the
// same ID, as ID_CONTROL does under View Control and Tools, and runs the same case in runCommand.
// A new ID must also fall within one of the ranges of the message map, or choosing it does
// nothing.
const afxui::MenuTemplateRegistration registerViewerMenu({
    .id = IDM_VIEWER,
    .items = {
        {0, "File", {{ID_EXIT, "Exit", {}}}},
        {0,
         "Edit",
         {{ID_UNDO, "Undo", {}},
          {ID_SHOW_MARKS, "Show Marks", {}},
          {ID_CLEAN_MARKS, "Clean Marks", {}},
          separator,
          {ID_ADD_SLICE, "Add Slice", {}},
          {ID_CLEAN_SLICE, "Clean Slice", {}},
          {ID_DELETE_SLICE, "Delete Slice", {}},
          {ID_EXCHANGE_SLICE, "Exchange Slice", {}},
          {ID_MOVE_SLICE, "Move Slice", {}},
          separator,
          {ID_ANIMATION_SETTINGS, "Animation Settings", {}}}},
        {0,
         "View",
         {{0, "View Plane", {{ID_AXIAL, "Axial", {}}, {ID_CORONAL, "Coronal", {}}, {ID_SAGITTAL, "Sagittal", {}}}},
          {0,
           "View Control",
           {{ID_CONTROL, "Control", {}},
            {ID_AUTOFOCUS, "Autofocus", {}},
            {ID_POINTER, "Pointer", {}},
            {ID_RANGE, "Range", {}},
            {ID_BRIGHTNESS, "Brightness", {}},
            {ID_CONTRAST, "Contrast", {}},
            {ID_DEFAULT_DISPLAY, "Default", {}}}},
          {0, "View Position", {{ID_MOVING, "Moving", {}}, {ID_DEFAULT_POSITION, "Default ", {}}}},
          {0,
           "Image Zoom",
           {{ID_ZOOM_4_1, "4 :: 1", {}},
            {ID_ZOOM_2_1, "2 :: 1", {}},
            {ID_ZOOM_1_1, "1 :: 1", {}},
            {ID_ZOOM_1_2, "1 :: 2", {}},
            {ID_ZOOM_1_4, "1 :: 4", {}}}},
          {0,
           "Image Transform",
           {{ID_FLIP_X2Y, "Flip X to Y", {}},
            {ID_FLIP_X2Z, "Flip X to Z", {}},
            {ID_FLIP_Y2Z, "Flip Y to Z", {}},
            {ID_REVERSE_X, "Reverse X", {}},
            {ID_REVERSE_Y, "Reverse Y", {}},
            {ID_REVERSE_Z, "Reverse Z", {}}}},
          {0, "Image Dimension", {{ID_DIM_256, "256", {}}, {ID_DIM_128, "128", {}}, {ID_DIM_64, "64", {}}}},
          {0,
           "Image Codes",
           {{ID_CODES_1024, "1024", {}}, {ID_CODES_768, "768", {}}, {ID_CODES_512, "512", {}}, {ID_CODES_256, "256", {}}}},
          separator,
          {ID_REFRESH, "Refresh", {}},
          {ID_POPUP_ZOOM, "Popup Zoom", {}},
          {ID_IMAGE_INFO, "Image Info...", {}},
          {ID_IMAGE_DIRECTION, "Image Dire...", {}},
          {ID_IMAGE_SETTING, "Image Setting...", {}},
          {ID_TEXT_SETTING, "Text Setting...", {}},
          {ID_TEXT_FONT, "Text Font", {}},
          {ID_BACKGROUND, "Background", {}},
          {ID_FULL_SCREEN, "Full Screen", {}}}},
        {0,
         "Analyses",
         {{ID_LINE, "Line", {}},
          {ID_ANGLE, "Angle", {}},
          {ID_RECTANGLE, "Rectangle", {}},
          {ID_ELLIPSE, "Ellipse", {}},
          {ID_POLYGON, "Polygon", {}},
          separator,
          {ID_HISTOGRAM, "Histogram", {}},
          separator,
          {ID_AUTO_PLACE_MEASURE, "Auto Place Measurement Dialog", {}},
          {ID_SETUP_PEN, "Setup Analysis Pen", {}}}},
        {0,
         "Tools",
         {{ID_CONTROL, "Basic", {}},
          {ID_PIXEL, "Pixel", {}},
          {ID_STATISTICS, "Statistics", {}},
          {ID_REPORT, "Report", {}},
          {ID_NOTES, "Notes", {}},
          separator,
          {ID_AUTO_PLACE_TOOLBARS, "Auto Place Toolbars", {}}}},
        {0,
         "Function",
         {{ID_DIPOLE_SHOW, "Dipole Show ", {}},
          {ID_DIPOLE_MANAGEMENT, "Dipole Management", {}},
          separator,
          {ID_SOURCES_SHOW, "Volumetric Sources Show", {}},
          {ID_SOURCES_MANAGER, "Volumetric Sources Manager", {}},
          {ID_SOURCES_SETTINGS, "Volumetric Sources Settings", {}},
          separator,
          {0,
           "Fiduciary...",
           {{ID_FIDUCIAL_LEFT, "Left", {}},
            {ID_FIDUCIAL_RIGHT, "Right", {}},
            {ID_FIDUCIAL_FRONT, "Front", {}},
            {ID_FIDUCIAL_BACK, "Back", {}},
            {ID_FIDUCIAL_TOP, "Top", {}},
            {ID_FIDUCIAL_BOTTOM, "Bottom", {}}}}}},
        {0, "Window", {{ID_WINDOW_MANAGER, "Window Manager", {}}}},
    }});

// The single top-level entry is a shell: OnContextMenu shows its submenu 0. Entries are removed
// there by their distance from the end, so adding or moving entries near the end changes which
// ones disappear.
const afxui::MenuTemplateRegistration registerContextMenu({
    .id = IDM_CONTEXT,
    .items = {{0,
               "MedImagAna",
               {{ID_VIEW_MODE, "View Mode", {}},
                {ID_REFRESH, "Refresh", {}},
                separator,
                {ID_CONTEXT_UNDO, "Undo", {}},
                {ID_CLEAN_MARKS, "Clean Marks", {}},
                separator,
                {ID_POPUP_ZOOM, "Popup Zoom", {}},
                {ID_IMAGE_INFO, "Image Info...", {}},
                {ID_IMAGE_DIRECTION, "Image Dire...", {}},
                {ID_AUTOFOCUS, "Autofocus", {}},
                {ID_CENTER_IMAGE, "Center image", {}},
                {ID_ZOOM_1_1, "True size", {}},
                separator,
                {ID_LINE, "Line", {}},
                {ID_ANGLE, "Angle", {}},
                {ID_RECTANGLE, "Rectangle", {}},
                {ID_ELLIPSE, "Ellipse", {}},
                {ID_POLYGON, "Polygon", {}},
                separator,
                {ID_EXIT, "Exit", {}}}}}});

// By the MFC convention the text before the line break is the status bar prompt and the text after
// it is the tooltip.
const afxui::StringTableRegistration registerStrings({{IDS_CENTER_IMAGE, "Center the image\nCentral the Image"}});

}  // namespace

// ---- CDlgDavaredar2DViewer00 ----

CDlgDavaredar2DViewer00::CDlgDavaredar2DViewer00() : CDialog(IDD) {}

// Ties view to the control of the template. Until this has run, view has no window, which is why
// other methods test view.GetSafeHwnd() first.
void CDlgDavaredar2DViewer00::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_IMAGE_VIEW, view);
}

void CDlgDavaredar2DViewer00::onAnimationSettings() {
  if (!view.renderer) return;
  CDlgAnimationSettings dlg(this);
  // A negative interval is shown as 0; converted directly to UINT, -1 would appear as 4294967295.
  dlg.animationTime = static_cast<UINT>(std::max<INT32>(0, view.renderer->animationInterval));
  // The renderer is changed only on OK, so cancelling keeps the old interval, even a negative one.
  if (dlg.DoModal() == IDOK) view.renderer->animationInterval = static_cast<INT32>(dlg.animationTime);
}

// ---- CDlgDavaredar2DViewer01 ----

void CDlgDavaredar2DViewer01::enterMontage() {
  if (!view.renderer) return;
  // The montage images are prepared when they are first needed, and not again until something sets
  // montagePending. Switching the mode on without this step would show unprepared images.
  if (view.montagePending) {
    view.renderer->prepare2DisplayFS(view.plane);
    view.montagePending = false;
  }
  view.renderer->fullScreenOn = 1;
}

// Takes the first look at each command. True means the command is dealt with, even if it did
// nothing for lack of a volume or renderer; false passes it on to runCommand. A case added here
// therefore hides one with the same ID there.
bool CDlgDavaredar2DViewer01::runCommand01(UINT id) {
  CAtmDta2DRndqv* r = view.renderer;
  const bool hasVolume = view.volume && r;
  switch (id) {
    case ID_SHOW_MARKS:
      if (!hasVolume) return true;
      r->setShowColorCodeMarks(!r->getShowColorCodeMarks());
      view.activateView(false);
      return true;
    case ID_ADD_SLICE: {
      CWaitCursor wait;
      if (!hasVolume) return true;
      // Slices are padded only when the montage is already showing. From a single plane the first
      // choice of the command just opens the montage, and a second one pads.
      if (view.inMontage()) {
        if (view.processor) view.processor->pad3DMarkedData();
      } else {
        enterMontage();
      }
      view.activateView(false);
      return true;
    }
    case ID_MOVE_SLICE: {
      CWaitCursor wait;
      if (!hasVolume) return true;
      // Slices are moved within the montage, so it is opened before the tool is selected.
      if (!view.inMontage()) enterMontage();
      view.tool = kToolMoveSlice;
      view.activateView(true);
      return true;
    }
    case ID_IMAGE_DIRECTION:
      if (!r) return true;
      r->toggleShowImgOrnt();
      view.activateView(false);
      return true;
    case ID_AUTO_PLACE_MEASURE: {
      // Taken by reference, since the switch belongs to the analyzer that the other commands also
      // reach through sharedAnalyzer(); a copy would lose the change.
      CAnaDatAnalyzeqv& a = sharedAnalyzer();
      a.placeBesideViewer = a.placeBesideViewer ? 0 : 1;
      return true;
    }
    case ID_SETUP_PEN: {
      CPenSetupqv setup;
      setup.setupPen(&view.measurePen, &view);
      return true;
    }
    case ID_AUTO_PLACE_TOOLBARS: view.autoPlaceToolbars = view.autoPlaceToolbars ? 0 : 1; return true;
    case ID_VIEW_MODE: view.tool = kToolView; return true;
    case ID_CENTER_IMAGE:
      // The montage and the single plane keep separate positions, so only the one on display is
      // reset.
      if (r) {
        if (view.inMontage()) r->getDefaultLocationFS(view.viewClient(), true, true, -1);
        else r->getDefaultLocationPlane(view.viewClient(), true, true, -1);
      }
      // FALSE leaves the background unerased, which avoids a flash before the new picture is
      // painted.
      if (GetSafeHwnd()) Invalidate(FALSE);
      if (view.GetSafeHwnd()) view.Invalidate(FALSE);
      return true;
    case ID_SOURCES_SETTINGS: return true;
    case ID_ANIMATION_SETTINGS: onAnimationSettings(); return true;
    default: return false;
  }
}

// ---- CDlgDavaredar2DViewerqv ----

BEGIN_MESSAGE_MAP(CDlgDavaredar2DViewerqv, CDialog)
  ON_COMMAND_RANGE(ID_REPORT, ID_WINDOW_MANAGER, &CDlgDavaredar2DViewerqv::OnMenuCommand)
  ON_COMMAND_RANGE(ID_FIDUCIAL_BOTTOM, ID_SETUP_PEN, &CDlgDavaredar2DViewerqv::OnMenuCommand)
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_CLOSE()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(kWmMouseWheel, &CDlgDavaredar2DViewerqv::OnMouseWheelMessage)
  ON_WM_INITMENUPOPUP()
  ON_UPDATE_COMMAND_UI(ID_AXIAL, &CDlgDavaredar2DViewerqv::OnUpdatePlane)
  ON_UPDATE_COMMAND_UI(ID_CORONAL, &CDlgDavaredar2DViewerqv::OnUpdatePlane)
  ON_UPDATE_COMMAND_UI(ID_SAGITTAL, &CDlgDavaredar2DViewerqv::OnUpdatePlane)
  ON_UPDATE_COMMAND_UI(ID_CONTROL, &CDlgDavaredar2DViewerqv::OnUpdateControl)
END_MESSAGE_MAP()

void CDlgDavaredar2DViewerqv::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
  // Runs the OnUpdate handlers just before a popup opens, so its check marks match the current
  // state. The system menu holds no commands of this window and is left out.
  if (!sysMenu) afxui::updateMenuCommands(popup, this, FALSE);
}

void CDlgDavaredar2DViewerqv::OnUpdatePlane(CCmdUI* ui) {
  // Plane codes are 10 for coronal, 11 for sagittal and 12 for axial, as in runCommand. Without a
  // renderer, -1 matches none of them and no entry is checked.
  const int plane = view.renderer ? view.renderer->getCurrentViewPlane() : -1;
  switch (ui->m_nID) {
    case ID_AXIAL: ui->SetCheck(plane == 12); break;
    case ID_CORONAL: ui->SetCheck(plane == 10); break;
    default: ui->SetCheck(view.volume && plane == 11); break;
  }
}

void CDlgDavaredar2DViewerqv::OnUpdateControl(CCmdUI* ui) { ui->Enable(TRUE); }

// Gives the view its way back to this window; set in the constructor, it is there before either
// has a window handle.
CDlgDavaredar2DViewerqv::CDlgDavaredar2DViewerqv() { view.ownerViewer = this; }

CDlgDavaredar2DViewerqv::~CDlgDavaredar2DViewerqv() {
  // Nothing that outlives the window may keep pointing at it.
  CDlgMIToolbarViewAnalyze::forgetViewer(this);
  CDlgMIToobarEditor::forgetViewer(this);
  // Also called by closeWindow and PostNcDestroy, so it has to bear repeated calls on the same
  // view.
  view.releaseBackBuffer();
  // The window is destroyed here, while view and this class's handlers still exist. Left to the
  // base destructor, the last messages would no longer reach this class's PostNcDestroy.
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CDlgDavaredar2DViewerqv::OnInitDialog() {
  // Must come first: the data exchange inside it attaches view to its control, and the mouse
  // routing below needs that window.
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_VIEWER), TRUE);
  afxui::routeMouseMessages(&view, false);
  return TRUE;
}

void CDlgDavaredar2DViewerqv::PostNcDestroy() {
  view.releaseBackBuffer();
  CDialog::PostNcDestroy();
}

// The Exit command ends here too. Unlike OnCancel and OnClose it goes through CDialog::OnOK and
// doesn't detach the tool windows.
void CDlgDavaredar2DViewerqv::OnOK() {
  CWaitCursor wait;
  CDialog::OnOK();
}

// The base OnCancel is deliberately not called, so the dialog isn't ended: the window is only
// hidden and can be shown again.
void CDlgDavaredar2DViewerqv::OnCancel() { closeWindow(); }

// Detaches the floating tool windows from this viewer, drops the back buffer and hides the window
// without destroying it.
void CDlgDavaredar2DViewerqv::closeWindow() {
  // The cast gives null both when no tool window is active and when the active one is of another
  // class, so a single test covers both.
  auto* tools = dynamic_cast<CDlgMIToolbarViewAnalyze*>(CStateMriAnalysis::m_pActiveViewTools);
  // The tool windows can serve another viewer. They are released and hidden only if they point at
  // this one.
  if (tools && tools->target == this) {
    tools->target = nullptr;
    if (tools->GetSafeHwnd() && tools->IsWindowVisible()) tools->ShowWindow(SW_HIDE);
  }
  auto* editor = dynamic_cast<CDlgMIToobarEditor*>(CStateMriAnalysis::m_pActiveEditor);
  if (editor && editor->target == this) {
    editor->target = nullptr;
    if (editor->GetSafeHwnd() && editor->IsWindowVisible()) editor->ShowWindow(SW_HIDE);
  }
  view.releaseBackBuffer();
  if (GetSafeHwnd()) ShowWindow(SW_HIDE);
}

void CDlgDavaredar2DViewerqv::OnClose() { closeWindow(); }

// The message map needs a void handler, so the result that tells whether the ID was known is
// dropped here.
void CDlgDavaredar2DViewerqv::OnMenuCommand(UINT id) { runCommand(id); }

// Puts the image back to its default place in whichever mode is showing, montage or single plane;
// it does nothing without a renderer.
void CDlgDavaredar2DViewerqv::defaultLocation(bool zoomed, bool fit) {
  CAtmDta2DRndqv* r = view.renderer;
  if (!r) return;
  if (view.inMontage()) r->getDefaultLocationFS(view.viewClient(), zoomed, fit, -1);
  else r->getDefaultLocationPlane(view.viewClient(), zoomed, fit, -1);
}

// The renderer is used without a test, so each caller must have checked it, as the zoom commands
// do.
void CDlgDavaredar2DViewerqv::zoomTo(float factor) {
  CAtmDta2DRndqv* r = view.renderer;
  if (view.inMontage()) r->zoomFullScreen(factor, true);
  else r->setViewPlaneZoom(factor, view.plane);
  // Must follow the new factor, because the position is computed for the zoomed size.
  defaultLocation(true, false);
  view.activateView(false);
}

// Runs one command by its ID, from the menus or called directly. It returns false only for an ID
// that neither this switch nor runCommand01 knows; a known command that lacks its volume or
// renderer returns true and does nothing.
bool CDlgDavaredar2DViewerqv::runCommand(UINT id) {
  if (runCommand01(id)) return true;
  CAtmDta2DRndqv* r = view.renderer;
  CAnaDataqv* v = view.volume;
  const bool hasVolume = v && r;
  // A copy taken before the switch: choosePlane changes view.plane but not this value.
  const int plane = view.plane;
  // Starts a measurement: the result window is attached to this viewer before the tool is
  // selected.
  auto measure = [&](int code) {
    sharedAnalyzer().showAnalyzeResult(this);
    view.tool = code;
  };
  // The processor works on the view's volume and renderer.
  auto bindProcessor = [&]() {
    // Bound anew before each operation, because OnSetFocus and ID_SOURCES_SHOW can give the view
    // another volume. With an old binding the processor would change the wrong data.
    if (!view.processor) return false;
    view.processor->anaData = v;
    view.processor->renderer = r;
    return true;
  };
  // The axis command is called directly: called through a pointer to a member of the
  // processor's axis-command base, the sanitizer build reported a null access here.
  auto transform = [&](auto op, bool setPlane) {
    CWaitCursor wait;
    if (!hasVolume || !bindProcessor()) return;
    if (setPlane) r->setCurrentViewPlane(plane);
    op(*view.processor);
    // Has to follow the operation, since images prepared before it would still show the old data.
    r->prepare2DisplayFS(plane);
    view.activateView(false);
  };
  auto focusScale = [&](unsigned mode) {
    CWaitCursor wait;
    if (!hasVolume) return;
    r->setShowFocusScale(mode);
    view.activateView(true);
  };
  auto choosePlane = [&](int code) {
    CWaitCursor wait;
    if (!hasVolume) return;
    r->setCurrentViewPlane(code);
    // The view keeps its own plane beside the renderer's, because the renderer is shared and
    // another viewer can select a different one.
    view.plane = code;
    // The coronal plane has its own preparation: the stored images are cleared first, separately
    // for the montage and the single plane, and then built again.
    if (code == 10) {
      r->_clean3BMhdr();
      // The comma keeps both calls under the condition, so clearing and preparing stay together
      // without braces.
      if (view.inMontage()) r->_cleanFullScreenColor(), r->prepare2DisplayFSColonal();
      else r->_clean3PlaneColor(), r->prepare2DisplayCoronal(-1);
    } else {
      // The renderer prepares only the planes it is asked for: unprepared, the chosen plane
      // would paint no image.
      r->prepare2Display(-1, code);
    }
    view.activateView(true);
  };
  switch (id) {
    case ID_EXIT: {
      CWaitCursor wait;
      OnOK();
      return true;
    }
    case ID_UNDO:
      // The comma puts the repaint under the same test, so nothing is repainted without a volume
      // list.
      if (view.volumeList) view.volumeList->_redoCurrentAnaData(), view.activateView(true);
      return true;
    case ID_CLEAN_MARKS: {
      CWaitCursor wait;
      if (!view.volumeList) return true;
      // The backup must come before the markers are removed, or Undo would have nothing to
      // restore.
      view.volumeList->_backupCurrentAnaData(true);
      // The current volume is taken from the list and not from view.volume, as the backup is also
      // made of the list's current one. It may be null.
      if (CAnaDataqv* current = view.volumeList->getAnaData(-1)) current->cleanMarkers();
      view.activateView(true);
      return true;
    }
    case ID_CLEAN_SLICE: case ID_DELETE_SLICE: {
      CWaitCursor wait;
      if (!hasVolume) return true;
      // As with Add Slice, the first choice from a single plane only opens the montage; the slice
      // is cleaned or cut when the command is chosen there.
      if (view.inMontage()) {
        if (bindProcessor()) {
          if (id == ID_CLEAN_SLICE) view.processor->cleanSlice(-1, static_cast<unsigned>(plane));
          else view.processor->cutSlice(-1, static_cast<unsigned>(plane));
        }
      } else {
        enterMontage();
      }
      // Both commands leave the same tool active.
      view.tool = kToolCleanSlice;
      view.activateView(id == ID_DELETE_SLICE);
      return true;
    }
    case ID_EXCHANGE_SLICE: {
      if (!hasVolume) return true;
      CWaitCursor wait;
      if (!view.inMontage()) enterMontage();
      view.tool = kToolExchangeSlices;
      view.activateView(true);
      return true;
    }
    case ID_AXIAL: choosePlane(12); return true;
    case ID_CORONAL: choosePlane(10); return true;
    case ID_SAGITTAL: choosePlane(11); return true;
    case ID_CONTROL: view.showToolWindowBeside(); return true;
    case ID_AUTOFOCUS: {
      CWaitCursor wait;
      if (!hasVolume) return true;
      r->setShowFocusScale(0);
      // Only the images of the mode on display are prepared again after the change of scale.
      if (view.inMontage()) r->prepare2DisplayFS(-1);
      else r->prepare2Display(-1, -1);
      view.activateView(true);
      return true;
    }
    case ID_POINTER: view.tool = kToolPointer; return true;
    case ID_RANGE: view.tool = kToolRange; return true;
    case ID_BRIGHTNESS: view.tool = kToolBrightness; return true;
    case ID_CONTRAST: view.tool = kToolContrast; return true;
    case ID_DEFAULT_DISPLAY:
      if (!r) return true;
      // The focus is computed before the images are prepared, so they already use it.
      r->autoFocusView();
      r->prepare2DisplayFS(plane);
      view.activateView(false);
      return true;
    case ID_MOVING: view.tool = kToolMove; return true;
    case ID_DEFAULT_POSITION:
      if (!hasVolume) return true;
      defaultLocation(true, true);
      view.tool = kToolView;
      view.activateView(false);
      return true;
    // The factor is the inverse of the caption: "4 :: 1" passes 0.25 and "1 :: 4" passes 4.
    case ID_ZOOM_4_1: if (r) zoomTo(0.25f); return true;
    case ID_ZOOM_2_1: if (r) zoomTo(0.5f); return true;
    case ID_ZOOM_1_1: if (r) zoomTo(1.0f); return true;
    case ID_ZOOM_1_2: if (hasVolume) zoomTo(2.0f); return true;
    case ID_ZOOM_1_4: if (hasVolume) zoomTo(4.0f); return true;
    // The only transform that leaves the renderer's current plane alone; the others select this
    // view's plane first.
    case ID_FLIP_X2Y: transform([](CAnaDatProcessqv& p) { p.flipX2Y(); }, false); return true;
    case ID_FLIP_X2Z: transform([](CAnaDatProcessqv& p) { p.flipX2Z(); }, true); return true;
    case ID_FLIP_Y2Z: transform([](CAnaDatProcessqv& p) { p.flipY2Z(); }, true); return true;
    case ID_REVERSE_X: transform([](CAnaDatProcessqv& p) { p.reverseX(); }, true); return true;
    case ID_REVERSE_Y: transform([](CAnaDatProcessqv& p) { p.reverseY(); }, true); return true;
    case ID_REVERSE_Z:
      // Tested before the volume, so the message also appears when no volume is loaded and the
      // flag is off. This check is why the command doesn't go through transform.
      if (!view.threeDimensional) {
        AfxMessageBox(CString("Only 3D image can reverse Z"), MB_OK);
        return true;
      }
      if (!hasVolume || !bindProcessor()) return true;
      r->setCurrentViewPlane(plane);
      view.processor->reverseZ();
      r->prepare2DisplayFS(plane);
      view.activateView(false);
      return true;
    case ID_DIM_256: focusScale(0); return true;
    case ID_DIM_128: case ID_DIM_64: {
      CWaitCursor wait;
      if (!hasVolume || !bindProcessor()) return true;
      if (id == ID_DIM_128) view.processor->scaleDimensionTo128();
      else view.processor->scaleDimensionTo64();
      r->prepare2DisplayFS(plane);
      // The volume has new dimensions, so a position computed for the old size no longer fits and
      // is set afresh after preparation.
      defaultLocation(true, true);
      view.activateView(false);
      return true;
    }
    // The four code entries map to display modes 3, 2, 1 and 0 in descending order. They change
    // only how values are shown, not the volume.
    case ID_CODES_1024: focusScale(3); return true;
    case ID_CODES_768: focusScale(2); return true;
    case ID_CODES_512: focusScale(1); return true;
    case ID_CODES_256: focusScale(0); return true;
    case ID_REFRESH: view.activateView(true); return true;
    case ID_POPUP_ZOOM: view.tool = kToolPopupZoom; return true;
    case ID_IMAGE_INFO:
      if (!r) return true;
      r->toggleShowSubjectInfo();
      view.activateView(false);
      return true;
    case ID_IMAGE_SETTING: if (r) r->showShowParameterDlg(this); return true;
    case ID_TEXT_SETTING: if (r) r->showImgInfoShowCtl(this); return true;
    case ID_TEXT_FONT:
      if (!hasVolume) return true;
      r->setupTextFont();
      view.activateView(false);
      return true;
    case ID_BACKGROUND: {
      CColorDialog dlg;
      // Cancel keeps the old colour; the repaint that follows is then without effect.
      if (dlg.DoModal() == IDOK) view.backgroundColour = dlg.GetColor();
      view.activateView(false);
      return true;
    }
    case ID_FULL_SCREEN: view.fullScreenOption = !view.fullScreenOption; return true;
    case ID_LINE: measure(kToolDistance); return true;
    case ID_ANGLE: measure(kToolAngle); return true;
    case ID_RECTANGLE: measure(kToolRectArea); return true;
    case ID_ELLIPSE: measure(kToolEllipseArea); return true;
    case ID_POLYGON: measure(kToolPolygonArea); return true;
    case ID_HISTOGRAM: if (r) r->showMIHistogramDlg(this, true); return true;
    case ID_PIXEL: case ID_REPORT: case ID_DIPOLE_SHOW: case ID_DIPOLE_MANAGEMENT: case ID_SOURCES_MANAGER:
      return true;
    case ID_STATISTICS:
      if (hasVolume) sharedAnalyzer().showSgmntSPMToolbar(this, r);
      return true;
    case ID_NOTES:
      if (!r) return true;
      // The renderer is shared by the viewer windows: the editor's title names this plane.
      r->setCurrentViewPlane(plane);
      // The editor receives the address of the view's tool, not its value, so it can change the
      // tool from its own window.
      view.noteFace = r->showNoteDialogPlane(reinterpret_cast<unsigned*>(&view.tool), plane, -1, this);
      return true;
    case ID_SOURCES_SHOW:
      if (!view.volumeList) return true;
      // Takes over the list's current volume before the repaint, in case another one was selected
      // since this window last had the focus.
      view.volume = view.volumeList->getAnaData(-1);
      if (r) r->setShowSam2D(!r->getShowSam2D());
      view.activateView(false);
      return true;
    case ID_FIDUCIAL_LEFT: case ID_FIDUCIAL_RIGHT: case ID_FIDUCIAL_FRONT: case ID_FIDUCIAL_BACK:
    case ID_FIDUCIAL_TOP: case ID_FIDUCIAL_BOTTOM:
      if (view.volumeList) view.activateView(false);
      return true;
    case ID_WINDOW_MANAGER:
      if (view.wndManager) view.wndManager->showMyWndManagerToobar(this);
      return true;
    default: return false;
  }
}

// Moves one slice per message. Only the sign of delta counts: 120 and 360 both give one step
// forward, and 0 counts as backward. Returns 1 if the wheel was used, 0 without a volume or
// renderer.
int CDlgDavaredar2DViewerqv::mouseWheel(short delta) {
  CAtmDta2DRndqv* r = view.renderer;
  if (!view.volume || !r) return 0;
  const int step = delta > 0 ? 1 : -1;
  if (view.inMontage()) {
    // The images are prepared again only if the viewpoint really moved.
    if (r->moveFSViewPt(step, view.plane)) r->prepare2DisplayFS(view.plane);
  } else {
    view.stepPlaneSlice(step);
  }
  if (view.GetSafeHwnd()) view.Invalidate(FALSE);
  return 1;
}

LRESULT CDlgDavaredar2DViewerqv::OnMouseWheelMessage(WPARAM wParam, LPARAM) {
  // HIWORD is unsigned, so the cast restores the sign: 0xFF88 is 65416 before it and -120 after.
  return mouseWheel(static_cast<short>(HIWORD(wParam)));
}

void CDlgDavaredar2DViewerqv::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Size messages already arrive while the dialog is being created, before view has a window.
  if (!view.GetSafeHwnd()) return;
  CRect r;
  view.GetWindowRect(&r);
  // GetWindowRect gives screen coordinates, but MoveWindow places a child in its parent's client
  // coordinates.
  ScreenToClient(&r);
  // The top left corner stays, and 12 pixels remain free at the right and bottom. With cx = 400
  // and r.left = 6 the width is 382; for a minimised window with cx = 0 it would be -18, and max
  // makes it 1.
  view.MoveWindow(r.left, r.top, std::max(1, cx - 12 - r.left), std::max(1, cy - 12 - r.top));
}

void CDlgDavaredar2DViewerqv::OnSetFocus(CWnd* old) {
  // The list's current volume may have changed while another window had the focus. It is fetched
  // first, so that this viewer is registered with the right volume on the next line.
  if (view.volumeList) view.volume = view.volumeList->getAnaData(-1);
  if (view.volume) view.volume->viewerAnalyz2DAdd(this);
  CDialog::OnSetFocus(old);
}

// Gives the IDs the context menu would hold now, without showing it; separators appear as 0. It
// repeats the steps of OnContextMenu, so a change to one must be made in the other. The list is
// empty if the menu can't be loaded.
std::vector<UINT> CDlgDavaredar2DViewerqv::contextMenuItems() const {
  CMenu menu;
  std::vector<UINT> ids;
  if (!menu.LoadMenu(IDM_CONTEXT)) return ids;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return ids;
  // Removal goes by position from the end, with the count read again each time, so the order of
  // these two lines matters when both apply.
  if (!view.volume) popup->RemoveMenu(popup->GetMenuItemCount() - 1, MF_BYPOSITION);
  if (view.inMontage()) popup->RemoveMenu(popup->GetMenuItemCount() - 2, MF_BYPOSITION);
  for (int i = 0; i < popup->GetMenuItemCount(); ++i) ids.push_back(popup->GetMenuItemID(i));
  return ids;
}

void CDlgDavaredar2DViewerqv::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(IDM_CONTEXT)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  if (!view.volume) popup->RemoveMenu(popup->GetMenuItemCount() - 1, MF_BYPOSITION);
  if (view.inMontage()) popup->RemoveMenu(popup->GetMenuItemCount() - 2, MF_BYPOSITION);
  // The right button reaches the window only as this message: its point (in the window's
  // client coordinates) is the view's context point before a command of the menu runs.
  CPoint client = point;
  ScreenToClient(&client);
  view.contextPoint = client;
  // The popup is placed with the original screen point, which TrackPopupMenu expects, and its
  // commands are sent to this window.
  popup->TrackPopupMenu(TPM_LEFTBUTTON, point.x, point.y, this);
  // Not overwritten with the screen point after tracking: the chosen command would act at a
  // point off by the window's place on the screen.
  menu.DestroyMenu();
}

// Switches between maximised and normal size in any case, then acts on the picture if there is a
// volume and a renderer.
void CDlgDavaredar2DViewerqv::doubleClick(CPoint p) {
  if (GetSafeHwnd()) ShowWindow(IsZoomed() ? SW_RESTORE : SW_MAXIMIZE);
  if (!view.volume || !view.renderer) {
    view.moveOutOfAttachedDlg();
    return;
  }
  CAtmDta2DRndqv* r = view.renderer;
  if (view.inMontage()) {
    // The origin of the montage on the screen is needed to turn the clicked point into a slice
    // number; that slice is then prepared for the single-plane display.
    int ox = 0, oy = 0;
    r->getDrawOriginFullScreen(view.plane, ox, oy);
    const int slice = r->pt2slice(p, ox, oy, view.plane);
    r->prepare2Display(slice, view.plane);
  } else if (auto* tools = CStateMriAnalysis::m_pActiveViewTools; tools && tools->GetSafeHwnd()) {
    if (!tools->IsWindowVisible()) tools->ShowWindow(SW_SHOW);
    // Read after the change of size above, so the tool window goes to the view's new corner.
    CRect viewRect;
    view.GetWindowRect(&viewRect);
    // Moved only, its own size kept.
    tools->SetWindowPos(nullptr, viewRect.left, viewRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
}
