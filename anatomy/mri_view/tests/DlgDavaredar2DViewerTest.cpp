// The MRI viewer window and the view and analysis toolbar driven offscreen: menu commands, the
// wheel, the context menu, resizing and the animation.
#include "anatomy/mri_view/DlgDavaredar2DViewer.h"

#include "afxui/Cursor.h"
#include "afxui/FrameInput.h"
#include "afxui/MessageMap.h"
#include "afxui/MouseInput.h"
#include "anatomy/mri_view/DlgMIToolbar.h"
#include "anatomy/mri_view/MriViewResources.h"
#include "anatomy/mri_view/tests/MriViewFixture.h"
#include "anatomy/analysis_data_analyze/AnaDatAnalyzeqv.h"
#include "anatomy/analysis_data_analyze/DlgSgmntSPMAnalyze.h"
#include "display/slice_renderer/DlgImgInfoShowCntrl.h"
#include "records/medimage_note/DavaredarNoteFace.h"
#include "records/medimage_note/DlgDavaredarNoteEditor.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

using namespace mriviewtest;
using namespace mriview;

namespace {

struct WindowScene : Scene {
  WindowScene() {
    window = std::make_unique<CDlgDavaredar2DViewerqv>();
    EXPECT_TRUE(window->Create(CDlgDavaredar2DViewerqv::IDD, nullptr));
    window->ShowWindow(SW_SHOW);
    view().renderer = &renderer;
    view().processor = &processor;
    view().volumeList = list.get();
    view().setAnaData(volume());
  }
  CStateMriAnalysisqv& view() { return window->view; }
  void command(UINT id) { window->SendMessage(WM_COMMAND, id, 0); }
  std::unique_ptr<CDlgDavaredar2DViewerqv> window;
};

// The three floating toolbars, made hidden as the facade makes them.
struct Toolbars {
  Toolbars() {
    EXPECT_TRUE(strip.Create(CDlgMIToolbar::IDD, nullptr));
    EXPECT_TRUE(tools.Create(CDlgMIToolbarViewAnalyze::IDD, nullptr));
    EXPECT_TRUE(editor.Create(CDlgMIToobarEditor::IDD, nullptr));
  }
  CDlgMIToolbar strip;
  CDlgMIToolbarViewAnalyze tools;
  CDlgMIToobarEditor editor;
};

}  // namespace

TEST(DlgDavaredar2DViewer, TemplateCaptionAndTheViewControl) {
  WindowScene s;
  CString caption;
  s.window->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Medical Imaging 2D Viewer"));
  EXPECT_NE(s.view().GetSafeHwnd(), nullptr);
  EXPECT_EQ(s.view().ownerViewer, s.window.get());
  // The window keeps a report that never opens its own window ("Report" does nothing): a report
  // without window counts its two pages.
  EXPECT_TRUE(s.window->runCommand(ID_REPORT));
  EXPECT_EQ(s.window->report.getTotalPage(), 2);
}

TEST(DlgDavaredar2DViewer, ZoomCommandsSetTheirFactors) {
  const std::pair<UINT, float> cases[] = {
      {ID_ZOOM_4_1, 0.25f}, {ID_ZOOM_2_1, 0.5f}, {ID_ZOOM_1_1, 1.0f}, {ID_ZOOM_1_2, 2.0f}, {ID_ZOOM_1_4, 4.0f}};
  WindowScene s;
  for (const auto& [id, factor] : cases) {
    s.command(id);
    EXPECT_FLOAT_EQ(s.renderer.getViewPlaneZoom(10), factor) << id;
  }
  // In the montage the montage zoom takes the factor.
  s.renderer.fullScreenOn = 1;
  s.command(ID_ZOOM_1_2);
  EXPECT_FLOAT_EQ(s.renderer.getFullScreenZoom(), 2.0f);
}

TEST(DlgDavaredar2DViewer, WheelMovesTheSliceInsideThePlaneAndNeedsAVolume) {
  WindowScene s;
  CAnaDataqv* v = s.volume();
  s.view().plane = 12;
  v->planeY = 1;
  EXPECT_EQ(s.window->SendMessage(kWmMouseWheel, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), 1);
  EXPECT_EQ(v->planeY, 0);
  s.window->SendMessage(kWmMouseWheel, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_EQ(v->planeY, 0) << "no step below the first slice";
  v->planeY = golden::kDimY - 1;
  s.window->SendMessage(kWmMouseWheel, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(v->planeY, golden::kDimY - 1) << "no step past the last slice";
  s.window->SendMessage(kWmMouseWheel, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_EQ(v->planeY, golden::kDimY - 2);
  // A window without volume answers 0 and moves nothing.
  s.view().volumeList = nullptr;
  s.view().volume = nullptr;
  EXPECT_EQ(s.window->SendMessage(kWmMouseWheel, MAKEWPARAM(0, 120), 0), 0);
  EXPECT_EQ(v->planeY, golden::kDimY - 2);
}

TEST(DlgDavaredar2DViewer, ContextMenuDropsExitWithoutVolumeAndTheSecondLastInTheMontage) {
  WindowScene s;
  const std::vector<UINT> full = s.window->contextMenuItems();
  ASSERT_EQ(full.size(), 20u);
  EXPECT_EQ(full.front(), UINT(ID_VIEW_MODE));
  EXPECT_EQ(full.back(), UINT(ID_EXIT));
  s.renderer.fullScreenOn = 1;
  const std::vector<UINT> montage = s.window->contextMenuItems();
  ASSERT_EQ(montage.size(), 19u);
  EXPECT_EQ(montage.back(), UINT(ID_EXIT));
  EXPECT_EQ(montage[montage.size() - 2], UINT(ID_POLYGON));  // the separator went
  s.view().volume = nullptr;
  // Without volume "Exit" goes first, then in the montage the item now second from the end.
  const std::vector<UINT> bareMontage = s.window->contextMenuItems();
  ASSERT_EQ(bareMontage.size(), 18u);
  EXPECT_EQ(bareMontage[bareMontage.size() - 2], UINT(ID_ELLIPSE));
  EXPECT_EQ(bareMontage.back(), 0u);
  s.renderer.fullScreenOn = 0;
  const std::vector<UINT> bare = s.window->contextMenuItems();
  ASSERT_EQ(bare.size(), 19u);
  EXPECT_EQ(bare[bare.size() - 2], UINT(ID_POLYGON));
  EXPECT_EQ(bare.back(), 0u);
}

TEST(DlgDavaredar2DViewer, MoveSlicePreparesTheMontageOnceThenShowsIt) {
  WindowScene s;
  ASSERT_EQ(s.renderer.fullScreenOn, 0);
  ASSERT_TRUE(s.view().montagePending);
  s.command(ID_MOVE_SLICE);
  EXPECT_EQ(s.renderer.fullScreenOn, 1);
  EXPECT_FALSE(s.view().montagePending);
  EXPECT_EQ(s.view().tool, kToolMoveSlice);
  s.command(ID_EXCHANGE_SLICE);
  EXPECT_EQ(s.view().tool, kToolExchangeSlices);
}

TEST(DlgDavaredar2DViewer, ReverseZNeedsAThreeDimensionalImage) {
  WindowScene s;
  Messages messages;
  const WORD first = s.volume()->voxels[0], lastZ = s.volume()->voxels[golden::kDimZ - 1];
  ASSERT_NE(first, lastZ);
  s.command(ID_REVERSE_Z);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], CString("Only 3D image can reverse Z"));
  EXPECT_EQ(s.volume()->voxels[0], first);
  s.view().threeDimensional = 1;
  s.command(ID_REVERSE_Z);
  EXPECT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(s.volume()->voxels[0], lastZ);
}

TEST(DlgDavaredar2DViewer, ToolCommandsAndToggles) {
  WindowScene s;
  const std::pair<UINT, int> tools[] = {{ID_POINTER, kToolPointer},   {ID_RANGE, kToolRange},
                                        {ID_BRIGHTNESS, kToolBrightness}, {ID_CONTRAST, kToolContrast},
                                        {ID_MOVING, kToolMove},       {ID_POPUP_ZOOM, kToolPopupZoom},
                                        {ID_VIEW_MODE, kToolView}};
  for (const auto& [id, tool] : tools) {
    s.command(id);
    EXPECT_EQ(s.view().tool, tool) << id;
  }
  const INT32 autoPlace = s.view().autoPlaceToolbars;
  s.command(ID_AUTO_PLACE_TOOLBARS);
  EXPECT_NE(s.view().autoPlaceToolbars, autoPlace);
  const bool full = s.view().fullScreenOption;
  s.command(ID_FULL_SCREEN);
  EXPECT_NE(s.view().fullScreenOption, full);
  const int marks = s.renderer.getShowColorCodeMarks();
  s.command(ID_SHOW_MARKS);
  EXPECT_NE(s.renderer.getShowColorCodeMarks(), marks);
  // "Clean Marks" keeps a backup and clears the mark bits only.
  s.volume()->voxels[3] = 0x2000 | 123;
  s.command(ID_CLEAN_MARKS);
  EXPECT_EQ(s.volume()->voxels[3], 123);
  // "Exit" hides the window.
  s.command(ID_EXIT);
  EXPECT_FALSE(s.window->IsWindowVisible());
}

TEST(DlgDavaredar2DViewer, ResizingKeepsTheViewTwelvePixelsInside) {
  WindowScene s;
  s.window->SendMessage(WM_SIZE, 0, MAKELPARAM(500, 400));
  CRect r;
  s.view().GetWindowRect(&r);
  s.window->ScreenToClient(&r);
  EXPECT_EQ(r.right, 500 - 12);
  EXPECT_EQ(r.bottom, 400 - 12);
}

TEST(DlgDavaredar2DViewer, AnimationRunsOnTheTimerAndRestoresItsToolOnTheNextTick) {
  WindowScene s;
  CDlgMIToolbarViewAnalyze tools;
  ASSERT_TRUE(tools.Create(CDlgMIToolbarViewAnalyze::IDD, nullptr));
  tools.target = s.window.get();
  s.view().tool = kToolView;
  CAnaDataqv* v = s.volume();
  v->planeZ = golden::kDimZ - 1;
  tools.runCommand(ID_ANIMATION);
  EXPECT_EQ(s.view().tool, kToolAnimation);
  EXPECT_EQ(afxui::iconResourceId(tools.buttons[15].GetIcon()), UINT(IDI_ANIMATION_RUNNING));
  tools.SendMessage(WM_TIMER, kAnimationTimer, 0);
  EXPECT_EQ(v->planeZ, 0) << "the animation wraps to the first slice";
  // Another tool chosen meanwhile: the next tick only restores the animation tool.
  s.view().tool = kToolMove;
  tools.SendMessage(WM_TIMER, kAnimationTimer, 0);
  EXPECT_EQ(s.view().tool, kToolAnimation);
  EXPECT_EQ(v->planeZ, 0);
  tools.SendMessage(WM_TIMER, kAnimationTimer, 0);
  EXPECT_EQ(v->planeZ, 1);
  // Pressed again: stopped, the view tool back, the icon back.
  tools.runCommand(ID_ANIMATION);
  EXPECT_EQ(s.view().tool, kToolView);
  EXPECT_FALSE(tools.animationRunning);
  EXPECT_EQ(afxui::iconResourceId(tools.buttons[15].GetIcon()), UINT(IDI_ANIMATION));
  // Ticks of a hidden viewer move nothing.
  tools.runCommand(ID_ANIMATION);
  s.window->ShowWindow(SW_HIDE);
  tools.SendMessage(WM_TIMER, kAnimationTimer, 0);
  EXPECT_EQ(v->planeZ, 1);
}

TEST(DlgDavaredar2DViewer, ToolbarToolButtonsSelectTheirTools) {
  WindowScene s;
  CDlgMIToolbarViewAnalyze tools;
  ASSERT_TRUE(tools.Create(CDlgMIToolbarViewAnalyze::IDD, nullptr));
  tools.target = s.window.get();
  const std::pair<UINT, int> cases[] = {{ID_MOVING, kToolMove},         {ID_ZOOM_IN, kToolZoom},
                                        {ID_ZOOM_OUT, kToolView},       {ID_CONTRAST, kToolContrastBrightness},
                                        {ID_BRIGHTNESS, kToolBrightness}, {ID_LINE, kToolDistance},
                                        {ID_ANGLE, kToolAngle},         {ID_RECTANGLE, kToolRectArea},
                                        {ID_ELLIPSE, kToolEllipseArea}, {ID_POLYGON, kToolPolygonArea}};
  for (const auto& [id, tool] : cases) {
    tools.SendMessage(WM_COMMAND, id, 0);
    EXPECT_EQ(s.view().tool, tool) << id;
  }
  // The view mode icon follows the renderer's mode.
  s.renderer.fullScreenOn = 1;
  EXPECT_EQ(tools.toggleViewMode(), 1);
  EXPECT_EQ(afxui::iconResourceId(tools.buttons[0].GetIcon()), UINT(IDI_VIEW_MONTAGE));
  EXPECT_EQ(s.renderer.fullScreenActive, 1);
  EXPECT_EQ(s.volume()->planeDisplay, 0);
  s.renderer.fullScreenOn = 0;
  tools.toggleViewMode();
  EXPECT_EQ(afxui::iconResourceId(tools.buttons[0].GetIcon()), UINT(IDI_VIEW_PLANE));
  EXPECT_EQ(s.renderer.fullScreenActive, 0);
  EXPECT_EQ(s.volume()->planeDisplay, 1);
}

TEST(DlgDavaredar2DViewer, ToolbarDisplayCommandsActOnTheTargetOnly) {
  WindowScene s;
  CDlgMIToolbarViewAnalyze tools;
  ASSERT_TRUE(tools.Create(CDlgMIToolbarViewAnalyze::IDD, nullptr));
  tools.ShowWindow(SW_SHOW);
  // Without a target nothing changes.
  s.view().tool = kToolMove;
  s.renderer.setShowFocusScale(3);
  const UINT32 info = s.renderer.showSubjectInfo;
  const bool orientation = s.renderer.showOrientation;
  for (UINT id : {ID_DEFAULT_POSITION, ID_AUTOFOCUS, ID_IMAGE_INFO, ID_ZOOM_OUT}) tools.SendMessage(WM_COMMAND, id, 0);
  EXPECT_EQ(s.view().tool, kToolMove);
  EXPECT_EQ(s.renderer.getShowFocusScale(), 3u);
  EXPECT_EQ(s.renderer.showSubjectInfo, info);
  // "Autofit" places the image and takes the view tool; "Autofocus" drops the focus scale;
  // "PatientInfo" switches the subject information and the orientation letters together.
  tools.target = s.window.get();
  tools.SendMessage(WM_COMMAND, ID_DEFAULT_POSITION, 0);
  EXPECT_EQ(s.view().tool, kToolView);
  tools.SendMessage(WM_COMMAND, ID_AUTOFOCUS, 0);
  EXPECT_EQ(s.renderer.getShowFocusScale(), 0u);
  tools.SendMessage(WM_COMMAND, ID_IMAGE_INFO, 0);
  EXPECT_NE(s.renderer.showSubjectInfo, info);
  EXPECT_NE(s.renderer.showOrientation, orientation);
  // "PatientRecords" does nothing; "x" hides the toolbar.
  s.view().tool = kToolMove;
  tools.SendMessage(WM_COMMAND, ID_PATIENT_RECORDS, 0);
  EXPECT_EQ(s.view().tool, kToolMove);
  testsupport::clickButton(tools, IDOK);
  EXPECT_FALSE(tools.IsWindowVisible());
  // The cursor over the toolbar brings the ViewMode icon back to the renderer's mode.
  s.renderer.fullScreenOn = 1;
  tools.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(tools.GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(afxui::iconResourceId(tools.buttons[0].GetIcon()), UINT(IDI_VIEW_MONTAGE));
}

TEST(DlgDavaredar2DViewer, ToolbarsShowTheirIconsAndTheStripBringsUpTheOthers) {
  Toolbars t;
  CDlgMIToolbar& strip = t.strip;
  CDlgMIToolbarViewAnalyze& tools = t.tools;
  CDlgMIToobarEditor& editor = t.editor;
  CDlgAnimationSettings animation;
  ASSERT_TRUE(animation.Create(CDlgAnimationSettings::IDD, nullptr));
  auto icon = [](CButton& b) { return afxui::iconResourceId(b.GetIcon()); };
  for (CDialog* d : std::initializer_list<CDialog*>{&strip, &tools, &editor, &animation})
    EXPECT_EQ(afxui::iconResourceId(d->GetIcon(TRUE)), 10072u);
  EXPECT_EQ(icon(strip.showViewToolsButton), 10068u);
  EXPECT_EQ(icon(strip.showEditorButton), 10064u);
  EXPECT_EQ(icon(strip.exitButton), 10069u);
  // The view and analysis strip, in the order of its buttons (ViewMode first, "x" last).
  const UINT viewIcons[17] = {10060, 10074, 10079, 10078, 10077, 10080, 10081, 10076, 10056,
                              10054, 10058, 10055, 10057, 10072, 10071, 10061, 10069};
  for (int i = 0; i < 17; ++i) EXPECT_EQ(icon(tools.buttons[i]), viewIcons[i]) << i;
  EXPECT_EQ(icon(tools.notesButton), 10153u);
  EXPECT_EQ(icon(editor.cleanButton), 10065u);
  EXPECT_EQ(icon(editor.cutButton), 10066u);
  EXPECT_EQ(icon(editor.relocateButton), 10067u);
  EXPECT_EQ(icon(editor.okButton), 10069u);
  // 10040 brings up the editor strip, 10041 the view and analysis strip; without them nothing.
  testsupport::clickButton(strip, IDC_SHOW_EDITOR);
  testsupport::clickButton(strip, IDC_SHOW_VIEW_TOOLS);
  EXPECT_FALSE(editor.IsWindowVisible());
  EXPECT_FALSE(tools.IsWindowVisible());
  strip.editorToolbar = &editor;
  strip.viewToolsToolbar = &tools;
  testsupport::clickButton(strip, IDC_SHOW_EDITOR);
  EXPECT_TRUE(editor.IsWindowVisible());
  EXPECT_FALSE(tools.IsWindowVisible());
  testsupport::clickButton(strip, IDC_SHOW_VIEW_TOOLS);
  EXPECT_TRUE(tools.IsWindowVisible());
  animation.DestroyWindow();
}

TEST(DlgDavaredar2DViewer, ThePlaneMenuChecksThePlaneShown) {
  WindowScene s;
  // View (third on the bar) > View Plane (its first pop-up): Axial, Coronal, Sagittal.
  auto checks = [&] {
    std::vector<bool> out;
    for (const auto& e : afxui::input::openMenuPath(*s.window, {2, 0})) out.push_back(e.checked);
    return out;
  };
  const std::pair<UINT, std::vector<bool>> cases[] = {{ID_SAGITTAL, {false, false, true}},
                                                      {ID_AXIAL, {true, false, false}},
                                                      {ID_CORONAL, {false, true, false}}};
  for (const auto& [id, expected] : cases) {
    s.command(id);
    EXPECT_EQ(checks(), expected) << id;
  }
  // Without a volume "Sagittal" is not checked even while the renderer keeps the plane.
  s.command(ID_SAGITTAL);
  s.window->view.volume = nullptr;
  EXPECT_EQ(checks(), (std::vector<bool>{false, false, false}));
  // "Control" stays enabled.
  const auto control = afxui::input::openMenuPath(*s.window, {2, 1});
  ASSERT_FALSE(control.empty());
  EXPECT_EQ(control[0].id, static_cast<UINT>(ID_CONTROL));
  EXPECT_TRUE(control[0].enabled);
}

// The viewer windows share one renderer, whose current plane is the one painted last. The note
// editor opened from a window, by its menu or by the toolbar beside it, shows and names the list
// of that window's plane and slice; and lets go of the window's tool when the window goes.
TEST(DlgDavaredar2DViewer, NotesOpenTheListOfTheWindowsOwnPlaneAndForgetTheWindowWhenItGoes) {
  auto editor = [] { return dynamic_cast<CDlgDavaredarNoteEditor*>(CDavaredarNoteFaceqv::getNoteEditDlg()); };
  auto caption = [&] {
    CString text;
    editor()->GetWindowText(text);
    return text;
  };
  WindowScene s;
  s.command(ID_AXIAL);
  ASSERT_EQ(s.view().plane, 12);
  CAnaDataqv* v = s.volume();
  const WORD slice = static_cast<WORD>(v->planeY);
  const CString expected = CString::Formatted("Axial:%d", static_cast<int>(v->planeY));

  CDlgMIToolbarViewAnalyze tools;
  ASSERT_TRUE(tools.Create(CDlgMIToolbarViewAnalyze::IDD, nullptr));
  tools.target = s.window.get();
  const std::function<void()> opens[] = {[&] { s.command(ID_NOTES); }, [&] { tools.runCommand(ID_NOTES); }};
  for (const auto& open : opens) {
    // The coronal window painted last.
    s.renderer.setCurrentViewPlane(10);
    s.view().noteFace = nullptr;
    open();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(caption(), expected);
    EXPECT_EQ(s.view().noteFace, s.renderer.axialNotes[slice].get());
    EXPECT_EQ(editor()->m_pnNoteType, reinterpret_cast<UINT*>(&s.view().tool));
    // The editor's shape buttons choose the window's tool.
    testsupport::clickButton(*editor(), IDC_BTN_NOTE_ELLIPSE);
    EXPECT_EQ(s.view().tool, kToolNoteEllipse);
  }
  EXPECT_TRUE(s.renderer.coronalNotes.empty());

  // The window closes for good: a shape button afterwards writes nowhere.
  tools.target = nullptr;
  s.window.reset();
  EXPECT_EQ(editor()->m_pnNoteType, nullptr);
  testsupport::clickButton(*editor(), IDC_BTN_NOTE_LINE);
  editor()->ShowWindow(SW_HIDE);
}

namespace {

// Sends one mouse message at a screen point through the toolbar's message filter.
void mouseAt(CDialog& toolbar, UINT message, CPoint screen) {
  MSG msg{};
  msg.hwnd = toolbar.GetSafeHwnd();
  msg.message = message;
  msg.pt = {screen.x, screen.y};
  toolbar.PreTranslateMessage(&msg);
}

// Drags from an offset inside the handle (or beside it) by (dx, dy); the toolbar's window rect after.
CRect dragFrom(CDialog& toolbar, int handleId, CPoint offsetInHandle, CPoint by) {
  CRect handle;
  toolbar.GetDlgItem(handleId)->GetWindowRect(&handle);
  const CPoint start(handle.left + offsetInHandle.x, handle.top + offsetInHandle.y);
  mouseAt(toolbar, WM_LBUTTONDOWN, start);
  mouseAt(toolbar, WM_MOUSEMOVE, CPoint(start.x + by.x / 2, start.y + by.y / 2));
  mouseAt(toolbar, WM_MOUSEMOVE, CPoint(start.x + by.x, start.y + by.y));
  mouseAt(toolbar, WM_LBUTTONUP, CPoint(start.x + by.x, start.y + by.y));
  CRect after;
  toolbar.GetWindowRect(&after);
  return after;
}

}  // namespace

TEST(DlgDavaredar2DViewer, ToolbarsAreDraggedByTheirIconOnly) {
  Toolbars t;
  CDlgMIToolbar& strip = t.strip;
  CDlgMIToolbarViewAnalyze& tools = t.tools;
  CDlgMIToobarEditor& editor = t.editor;
  struct Case {
    const char* name;
    CDialog* toolbar;
    int handle;
  } cases[] = {{"strip", &strip, IDC_TOOLBAR_HANDLE},
               {"view and analysis", &tools, IDC_VIEW_TOOLS_HANDLE},
               {"editor", &editor, IDC_EDITOR_HANDLE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.toolbar->ShowWindow(SW_SHOW);
    CRect before;
    c.toolbar->GetWindowRect(&before);
    c.toolbar->MoveWindow(100, 120, before.Width(), before.Height());
    c.toolbar->GetWindowRect(&before);
    // A press on the icon moves the toolbar with the cursor, its size kept; the capture ends
    // with the release.
    const CRect moved = dragFrom(*c.toolbar, c.handle, CPoint(3, 4), CPoint(37, -15));
    EXPECT_EQ(moved.TopLeft(), CPoint(before.left + 37, before.top - 15));
    EXPECT_EQ(moved.Size(), before.Size());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // A press beside the icon, and a move after the release, leave it where it is.
    CRect handle;
    c.toolbar->GetDlgItem(c.handle)->GetWindowRect(&handle);
    const CRect stayed = dragFrom(*c.toolbar, c.handle, CPoint(handle.Width() + 2, 2), CPoint(25, 25));
    EXPECT_EQ(stayed, moved);
    mouseAt(*c.toolbar, WM_MOUSEMOVE, CPoint(500, 500));
    CRect last;
    c.toolbar->GetWindowRect(&last);
    EXPECT_EQ(last, moved);
  }
}

// The drag through the mouse's own events: the press on the icon static, the moves and the
// release in the toolbar that holds the capture, as the message loop offers them.
TEST(DlgDavaredar2DViewer, ToolbarsAreDraggedByTheMouseOnTheirIcon) {
  Toolbars t;
  struct Case {
    const char* name;
    CDialog* toolbar;
    int handle;
  } cases[] = {{"strip", &t.strip, IDC_TOOLBAR_HANDLE},
               {"view and analysis", &t.tools, IDC_VIEW_TOOLS_HANDLE},
               {"editor", &t.editor, IDC_EDITOR_HANDLE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.toolbar->ShowWindow(SW_SHOW);
    CRect before;
    c.toolbar->GetWindowRect(&before);
    c.toolbar->MoveWindow(100, 120, before.Width(), before.Height());
    c.toolbar->GetWindowRect(&before);
    CWnd* icon = c.toolbar->GetDlgItem(c.handle);
    ASSERT_NE(icon, nullptr);
    CRect iconRect;
    icon->GetWindowRect(&iconRect);
    const CPoint start(iconRect.left + 3, iconRect.top + 4);
    ASSERT_TRUE(afxui::input::mouseDown(*icon, CPoint(3, 4)));
    EXPECT_EQ(CWnd::GetCapture(), c.toolbar);
    for (const CPoint to : {CPoint(start.x + 20, start.y - 5), CPoint(start.x + 37, start.y - 15)}) {
      CPoint client = to;
      c.toolbar->ScreenToClient(&client);
      afxui::input::mouseMove(*c.toolbar, client);
    }
    CRect moved;
    c.toolbar->GetWindowRect(&moved);
    EXPECT_EQ(moved.TopLeft(), CPoint(before.left + 37, before.top - 15));
    EXPECT_EQ(moved.Size(), before.Size());
    CPoint end(start.x + 37, start.y - 15);
    c.toolbar->ScreenToClient(&end);
    afxui::input::mouseUp(*c.toolbar, end);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // A press on the toolbar beside its icon leaves it where it is.
    CRect client;
    c.toolbar->GetClientRect(&client);
    CPoint beside(client.right - 2, client.bottom - 2);
    CPoint besideOnScreen = beside;
    c.toolbar->ClientToScreen(&besideOnScreen);
    icon->GetWindowRect(&iconRect);
    ASSERT_FALSE(iconRect.PtInRect(besideOnScreen));
    ASSERT_TRUE(afxui::input::mouseDown(*c.toolbar, beside));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    afxui::input::mouseMove(*c.toolbar, CPoint(beside.x - 20, beside.y - 20));
    afxui::input::mouseUp(*c.toolbar, CPoint(beside.x - 20, beside.y - 20));
    CRect stayed;
    c.toolbar->GetWindowRect(&stayed);
    EXPECT_EQ(stayed, moved);
  }
}

TEST(DlgDavaredar2DViewer, PlacingTheViewToolbarKeepsItsSize) {
  WindowScene s;
  CDlgMIToolbarViewAnalyze tools;
  ASSERT_TRUE(tools.Create(CDlgMIToolbarViewAnalyze::IDD, nullptr));
  tools.ShowWindow(SW_SHOW);
  CDialog* const previous = CStateMriAnalysis::m_pActiveViewTools;
  CStateMriAnalysis::m_pActiveViewTools = &tools;
  CRect made;
  tools.GetWindowRect(&made);
  auto clientOrigin = [&] {
    CPoint p(0, 0);
    tools.ClientToScreen(&p);
    return p;
  };

  // "Control" puts it 10 pixels below the view's top-left corner, its width clamped to 20..40
  // and its height kept, however often it is asked.
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    s.command(ID_CONTROL);
    CRect placed;
    tools.GetWindowRect(&placed);
    EXPECT_EQ(placed.Width(), std::clamp<int>(made.Width(), 20, 40));
    EXPECT_EQ(placed.Height(), made.Height());
    CPoint corner(0, 10);
    s.view().ClientToScreen(&corner);
    EXPECT_EQ(clientOrigin(), corner);
  }
  CRect beside;
  tools.GetWindowRect(&beside);

  // A double click in the plane display moves it to the view's corner with its size kept.
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    s.window->doubleClick(CPoint(5, 5));
    CRect moved, viewRect;
    tools.GetWindowRect(&moved);
    s.view().GetWindowRect(&viewRect);
    EXPECT_EQ(moved.Size(), beside.Size());
    EXPECT_EQ(clientOrigin(), viewRect.TopLeft());
  }
  CStateMriAnalysis::m_pActiveViewTools = previous;
}

TEST(DlgDavaredar2DViewer, DisplayCommandsSetTheRenderersGreyModeAndOverlays) {
  WindowScene s;
  // The grey-scale mode of each "Image Codes" item, "256" of "Image Dimension" and "Autofocus".
  const std::pair<UINT, unsigned> modes[] = {{ID_CODES_1024, 3}, {ID_CODES_768, 2}, {ID_CODES_512, 1},
                                             {ID_CODES_256, 0},  {ID_DIM_256, 0},   {ID_AUTOFOCUS, 0}};
  for (const auto& [id, mode] : modes) {
    s.renderer.setShowFocusScale(4);
    s.command(id);
    EXPECT_EQ(s.renderer.getShowFocusScale(), mode) << id;
  }
  // "Image Info...", "Image Dire...", "Volumetric Sources Show" and "Auto Place Measurement
  // Dialog" switch their flag each time.
  const struct {
    UINT id;
    std::function<int()> flag;
  } toggles[] = {
      {ID_IMAGE_INFO, [&] { return static_cast<int>(s.renderer.showSubjectInfo != 0); }},
      {ID_IMAGE_DIRECTION, [&] { return static_cast<int>(s.renderer.showOrientation); }},
      {ID_SOURCES_SHOW, [&] { return s.renderer.getShowSam2D(); }},
      {ID_AUTO_PLACE_MEASURE, [] { return sharedAnalyzer().placeBesideViewer; }},
  };
  for (const auto& t : toggles) {
    const int before = t.flag();
    s.command(t.id);
    EXPECT_NE(t.flag(), before) << t.id;
    s.command(t.id);
    EXPECT_EQ(t.flag(), before) << t.id;
  }
  // "Default": the default grey window of the data range.
  CAnaDataqv* v = s.volume();
  v->showMin2D = v->grayMin + 3, v->showMax2D = v->grayMin + 5;
  s.command(ID_DEFAULT_DISPLAY);
  EXPECT_EQ(v->showMax2D, v->grayMax - 1);
  EXPECT_EQ(v->showMin2D, v->grayMin + 1 + (v->grayMax - v->grayMin) / 256);
}

TEST(DlgDavaredar2DViewer, MenuMeasurementsPositionAndBackgroundChooseTheirTools) {
  WindowScene s;
  const std::pair<UINT, int> tools[] = {{ID_LINE, kToolDistance},        {ID_ANGLE, kToolAngle},
                                        {ID_RECTANGLE, kToolRectArea},   {ID_ELLIPSE, kToolEllipseArea},
                                        {ID_POLYGON, kToolPolygonArea}, {ID_DEFAULT_POSITION, kToolView}};
  for (const auto& [id, tool] : tools) {
    s.view().tool = kToolMove;
    s.command(id);
    EXPECT_EQ(s.view().tool, tool) << id;
  }
  testsupport::ColorDialogScript colours;
  colours.choose(RGB(10, 20, 30));
  colours.cancel();
  s.command(ID_BACKGROUND);
  EXPECT_EQ(s.view().backgroundColour, RGB(10, 20, 30));
  s.command(ID_BACKGROUND);
  EXPECT_EQ(s.view().backgroundColour, RGB(10, 20, 30)) << "a cancelled chooser keeps the colour";
}

TEST(DlgDavaredar2DViewer, SliceCommandsEnterTheMontageThenEditTheShownSlice) {
  WindowScene s;
  CAnaDataqv* v = s.volume();
  v->planeZ = 3;
  // In the plane display "Clean Slice" only switches to the montage (prepared once) and its tool.
  s.command(ID_CLEAN_SLICE);
  EXPECT_EQ(s.renderer.fullScreenOn, 1);
  EXPECT_EQ(s.view().tool, kToolCleanSlice);
  auto sliceEmpty = [&](INT64 z) {
    for (INT64 x = 0; x < v->dimX; ++x)
      for (INT64 y = 0; y < v->dimY; ++y)
        if (v->voxels[(x * v->dimY + y) * v->dimZ + z] != 0) return false;
    return true;
  };
  ASSERT_FALSE(sliceEmpty(3));
  // In the montage it clears the current coronal slice; "Delete Slice" then removes one.
  s.command(ID_CLEAN_SLICE);
  EXPECT_TRUE(sliceEmpty(3));
  const INT64 depth = v->dimZ;
  s.command(ID_DELETE_SLICE);
  EXPECT_EQ(v->dimZ, depth - 1);
  EXPECT_EQ(s.view().tool, kToolCleanSlice);
  // "Add Slice" in the montage pads the marked data by two voxels on every side.
  const INT64 width = v->dimX;
  s.command(ID_ADD_SLICE);
  EXPECT_EQ(v->dimX, width + 4);
}

TEST(DlgDavaredar2DViewer, UndoBringsBackWhatCleanMarksRemoved) {
  WindowScene s;
  s.volume()->voxels[7] = 0x1000 | 321;
  s.command(ID_CLEAN_MARKS);
  ASSERT_EQ(s.volume()->voxels[7], 321);
  s.command(ID_UNDO);
  EXPECT_EQ(s.volume()->voxels[7], 0x1000 | 321);
}

TEST(DlgDavaredar2DViewer, TransformCommandsReverseTheVolumeAlongTheirAxis) {
  WindowScene s;
  CAnaDataqv* v = s.volume();
  const INT64 nx = v->dimX, ny = v->dimY, nz = v->dimZ;
  auto at = [&](INT64 x, INT64 y, INT64 z) { return v->voxels[(x * ny + y) * nz + z]; };
  const WORD corner = at(0, 0, 0);
  ASSERT_NE(corner, at(nx - 1, 0, 0));
  s.command(ID_REVERSE_X);
  EXPECT_EQ(at(nx - 1, 0, 0), corner);
  s.command(ID_REVERSE_X);
  s.command(ID_REVERSE_Y);
  EXPECT_EQ(at(0, ny - 1, 0), corner);
  s.command(ID_REVERSE_Y);
  // The flips exchange two axes: the sizes follow.
  s.command(ID_FLIP_X2Y);
  EXPECT_EQ(v->dimX, ny);
  EXPECT_EQ(v->dimY, nx);
  s.command(ID_FLIP_X2Y);
  s.command(ID_FLIP_Y2Z);
  EXPECT_EQ(v->dimY, nz);
  EXPECT_EQ(v->dimZ, ny);
}

// The view's own commands reach it as messages of its own window: the context menu's table.
TEST(DlgDavaredar2DViewer, TheViewsOwnCommandsRunWhenSentToTheView) {
  WindowScene s;
  auto send = [&](UINT id) { s.view().SendMessage(WM_COMMAND, id, 0); };
  const std::pair<UINT, int> tools[] = {{ID_POPUP_ZOOM, kToolPopupZoom}, {ID_LINE, kToolLineAngle},
                                        {ID_ANGLE, kToolLineAngle},       {ID_RECTANGLE, kToolRectArea},
                                        {ID_ELLIPSE, kToolEllipseArea},   {ID_POLYGON, kToolPolygonArea},
                                        {ID_CENTER_IMAGE, kToolView}};
  for (const auto& [id, tool] : tools) {
    s.view().tool = kToolMove;
    send(id);
    EXPECT_EQ(s.view().tool, tool) << id;
  }
  const UINT32 info = s.renderer.showSubjectInfo;
  send(ID_IMAGE_INFO);
  EXPECT_NE(s.renderer.showSubjectInfo, info);
  const bool orientation = s.renderer.showOrientation;
  send(ID_IMAGE_DIRECTION);
  EXPECT_NE(s.renderer.showOrientation, orientation);
  s.renderer.setViewPlaneZoom(3.0f, s.view().plane);
  send(ID_ZOOM_1_1);
  EXPECT_FLOAT_EQ(s.renderer.getViewPlaneZoom(s.view().plane), 1.0f);
  s.renderer.setShowFocusScale(3);
  send(ID_AUTOFOCUS);
  EXPECT_EQ(s.renderer.getShowFocusScale(), 0u);
  s.volume()->voxels[5] = 0x2000 | 77;
  send(ID_CLEAN_MARKS);
  EXPECT_EQ(s.volume()->voxels[5], 77);
  send(ID_CONTEXT_UNDO);
  EXPECT_EQ(s.volume()->voxels[5], 0x2000 | 77);
  send(ID_EXIT);
  EXPECT_FALSE(s.window->IsWindowVisible());
}

// The commands that open dialogs: each opens its own window on the renderer or the view and
// keeps what was confirmed there.
TEST(DlgDavaredar2DViewer, DialogCommandsOpenTheirWindowsAndKeepWhatWasConfirmed) {
  WindowScene s;
  testsupport::DialogScript script;
  // "Animation Settings": the renderer's animation interval (100 ms at first), stored on OK;
  // the display parameters' animation time is another value.
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::textOf(d, IDC_ANIMATION_TIME), CString("100"));
    testsupport::typeInto(d, IDC_ANIMATION_TIME, "250");
    testsupport::clickButton(d, IDOK);
  });
  // "Image Setting...": the renderer's image border, stored on OK.
  script.then([](CDialog& d) {
    testsupport::typeInto(d, 1039, "7");
    testsupport::clickButton(d, IDOK);
  });
  // "Histogram": the renderer's histogram window, modal; "Setup Analysis Pen": the pen dialog on
  // the view's measurement pen.
  script.then([](CDialog& d) { d.EndDialog(IDOK); });
  script.then([](CDialog& d) { d.EndDialog(IDCANCEL); });
  s.command(ID_ANIMATION_SETTINGS);
  EXPECT_EQ(s.renderer.animationInterval, 250);
  EXPECT_EQ(s.renderer.animationTime, 60u);
  s.command(ID_IMAGE_SETTING);
  EXPECT_EQ(s.renderer.imageBorder, 7);
  s.command(ID_HISTOGRAM);
  s.command(ID_SETUP_PEN);
  EXPECT_EQ(script.captions(), (std::vector<CString>{CString("Animation Setting"), CString("Display Parameters"),
                                                     CString("Histogram"), CString("Waveform Drawing Pen")}));
  EXPECT_EQ(script.unfinished(), 0);
  // "Text Font": the font chooser on the renderer's information text; "Text Setting..." the
  // modeless layout window; "Statistics" the analyzer's segmentation statistics toolbar.
  testsupport::FontDialogScript fonts;
  fonts.cancel();
  s.command(ID_TEXT_FONT);
  EXPECT_EQ(fonts.initialColors().size(), 1u);
  s.command(ID_TEXT_SETTING);
  ASSERT_NE(s.renderer.imageInfoLayout(), nullptr);
  EXPECT_TRUE(s.renderer.imageInfoLayout()->IsWindowVisible());
  s.renderer.imageInfoLayout()->ShowWindow(SW_HIDE);
  s.command(ID_STATISTICS);
  ASSERT_NE(sharedAnalyzer().getSgmntSPMToolbar(), nullptr);
  EXPECT_EQ(sharedAnalyzer().renderer, &s.renderer);
  sharedAnalyzer().getSgmntSPMToolbar()->ShowWindow(SW_HIDE);
}
