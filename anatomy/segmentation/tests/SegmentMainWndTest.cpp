// The segmentation main window driven offscreen: planes and their labels, the slice kept inside
// its axis by the scroll bar and the wheel, the volume item, the cine timer, mouse gestures
// reaching the toolbar table with the voxel box under them, two windows, the marks commands,
// the layout, and the toolbar references forgotten with the window.
#include "anatomy/segmentation/DlgSegmentMainWnd.h"

#include "anatomy/segmentation/tests/StaticCanvasFixture.h"

#include "anatomy/segmentation/3DSurfaceMakerToolbars.h"

#include "afxui/Cursor.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "afxui/ScrollBar.h"
#include "afxui/UserInput.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

using canvastest::Segmentation;

namespace {

constexpr int kCanvas = 2470, kScroll = 2220, kLow = 2218, kHigh = 2219, kVolume = 2003, kStart = 2787;

CString windowTitle(CWnd& w) {
  CString t;
  w.GetWindowText(t);
  return t;
}

struct ToolGuard {
  explicit ToolGuard(int tool) : previous(g_nSegmentTool) { g_nSegmentTool = tool; }
  ~ToolGuard() { g_nSegmentTool = previous; }
  int previous;
};

// A shown main window on the facade of a segmentation.
struct Window {
  explicit Window(Segmentation& s) {
    w.m_canvas.m_pFacade = &s.facade;
    EXPECT_TRUE(w.createWindow());
    w.ShowWindow(SW_SHOW);
  }
  ~Window() {
    if (w.GetSafeHwnd()) w.DestroyWindow();
  }
  // Where a canvas point lies in the window's client area.
  CPoint onWindow(CPoint canvasPoint) {
    CRect r;
    w.m_canvas.GetWindowRect(&r);
    w.ScreenToClient(&r);
    return CPoint(r.left + canvasPoint.x, r.top + canvasPoint.y);
  }
  void drag(std::vector<CPoint> canvasPoints) {
    afxui::input::mouseDown(w, onWindow(canvasPoints.front()));
    for (size_t i = 1; i < canvasPoints.size(); ++i) afxui::input::mouseMove(w, onWindow(canvasPoints[i]));
    afxui::input::mouseUp(w, onWindow(canvasPoints.back()));
  }
  CDlgSegmentMainWndqv w;
};

// A toolbar of the facade's registry, made from its own template under the Wizard's id while
// a test runs.
class CRegistryToolbar : public CDialog, public CSegmentToolbarLinks {
 public:
  CRegistryToolbar() : CDialog(afxui::DialogTemplate{.id = 2800, .caption = "Toolbar", .cx = 40, .cy = 30}) {}
};

struct RegistryWizard {
  RegistryWizard()
      : saved(SegmentToolbarMaker::replace(2800, [] { return static_cast<CDialog*>(new CRegistryToolbar); })) {}
  ~RegistryWizard() {
    SegmentToolbarMaker::replace(2800, saved);
    CDialog*& entry = C3DSurfaceMaker9CmnTb2D::m_pDlg3DPtSegmntToolbarWizard;
    if (entry && entry->GetSafeHwnd()) entry->DestroyWindow();
    delete entry;
    entry = nullptr;
  }
  static CRegistryToolbar* toolbar() {
    return dynamic_cast<CRegistryToolbar*>(C3DSurfaceMaker9CmnTb2D::m_pDlg3DPtSegmntToolbarWizard);
  }
  SegmentToolbarMakeFn saved;
};

}  // namespace

TEST(SegmentMainWnd, EachPlaneShowsItsSliceRangeAndLabels) {
  Segmentation s;  // 11 x 8 x 9
  Window win(s);
  CDlgSegmentMainWndqv& w = win.w;
  EXPECT_EQ(windowTitle(w), CString("Item0--Segmentation"));
  struct Row {
    UINT command;
    int plane;
    const char *low, *high;
    int last, slice;
  };
  s.volume().planeX = 3, s.volume().planeY = 5, s.volume().planeZ = 7;
  for (const Row& r : {Row{2738, 12, "Inferior", "Superior", 7, 5}, Row{2744, 11, "Right", "Left", 10, 3},
                       Row{2734, 10, "Anterior", "Posterior", 8, 7}}) {
    ASSERT_TRUE(afxui::input::chooseMenuCommand(w, r.command)) << r.command;
    EXPECT_EQ(w.m_canvas.m_plane, r.plane);
    EXPECT_EQ(afxui::input::text(w, kLow), CString(r.low));
    EXPECT_EQ(afxui::input::text(w, kHigh), CString(r.high));
    int lo = -1, hi = -1;
    w.m_scrollSlice.GetScrollRange(&lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, r.last) << r.plane;
    EXPECT_EQ(w.m_scrollSlice.GetScrollPos(), r.slice);
    EXPECT_EQ(w.m_canvas.m_slice, r.slice);
    EXPECT_EQ(w.m_canvas.m_strSlice, CString(std::to_string(r.slice).c_str()));
  }
  // A slice index beyond its axis is brought back to the last slice where it is read.
  s.volume().planeZ = 40;
  ASSERT_TRUE(afxui::input::click(w, 2190));  // Refresh
  EXPECT_EQ(s.volume().planeZ, 8);
  EXPECT_EQ(w.m_canvas.m_slice, 8);
  // The view tools of the menu.
  ToolGuard keep(0);
  for (auto [command, tool] : {std::pair<UINT, int>{2929, 1}, {2786, 2}, {2950, 3}}) {
    ASSERT_TRUE(afxui::input::chooseMenuCommand(w, command));
    EXPECT_EQ(g_nSegmentTool, tool);
  }
}

TEST(SegmentMainWnd, TheScrollBarAndTheWheelKeepTheSliceInsideItsAxis) {
  Segmentation s;
  Window win(s);
  CDlgSegmentMainWndqv& w = win.w;
  CAnaDataqv& v = s.volume();
  struct Step {
    UINT code;
    int pos;
    INT64 before, after;
  };
  // Coronal: slices 0 .. 8 along Z.
  for (const Step& st : {Step{SB_PAGERIGHT, 0, 4, 8}, Step{SB_PAGERIGHT, 0, 8, 8}, Step{SB_LINERIGHT, 0, 8, 8},
                         Step{SB_LINELEFT, 0, 8, 7}, Step{SB_PAGELEFT, 0, 7, 0}, Step{SB_LINELEFT, 0, 0, 0},
                         Step{SB_LINERIGHT, 0, 0, 1}, Step{SB_THUMBTRACK, 6, 1, 6}}) {
    v.planeZ = st.before;
    ASSERT_TRUE(afxui::input::scroll(w, kScroll, st.code, st.pos)) << st.code;
    EXPECT_EQ(v.planeZ, st.after) << "code " << st.code << " from " << st.before;
    EXPECT_EQ(w.m_canvas.m_strSlice, CString(std::to_string(st.after).c_str()));
    EXPECT_EQ(afxui::input::scrollThumb(w, kScroll), st.after);
  }
  // The wheel moves the renderer's view point by one, wrapping at the ends of the axis.
  struct Turn {
    int delta;
    INT64 before, after;
  };
  for (const Turn& t : {Turn{WHEEL_DELTA, 8, 0}, Turn{-WHEEL_DELTA, 8, 7}, Turn{-WHEEL_DELTA, 0, 8},
                        Turn{WHEEL_DELTA, 0, 1}}) {
    v.planeZ = t.before;
    ASSERT_TRUE(afxui::input::mouseWheel(w, win.onWindow(CPoint(20, 20)), t.delta));
    EXPECT_EQ(v.planeZ, t.after) << t.delta << " from " << t.before;
    EXPECT_EQ(w.m_canvas.m_bShowSelection, 1);
  }
}

TEST(SegmentMainWnd, TheVolumeItemComesFromTheSelector) {
  Segmentation s(2);
  Window win(s);
  CDlgSegmentMainWndqv& w = win.w;
  EXPECT_EQ(afxui::input::items(w, kVolume), (std::vector<CString>{CString("Item0"), CString("Item1")}));
  // The selection binds and repaints; the slice bar stays until the window is set up again.
  s.volume(1).planeZ = 2;
  const int shown = w.m_scrollSlice.GetScrollPos();
  ASSERT_NE(shown, 2);
  ASSERT_TRUE(afxui::input::chooseItem(w, kVolume, 1));
  EXPECT_EQ(w.m_scrollSlice.GetScrollPos(), shown);
  EXPECT_EQ(w.m_canvas.m_volumeItem, 1);
  EXPECT_EQ(s.points->m_pAnaData, &s.volume(1));
  EXPECT_EQ(s.renderer().anaData, &s.volume(1));
  EXPECT_EQ(s.list.getCurrentAnaDataID(), 1);
  ASSERT_TRUE(afxui::input::click(w, 2190));
  EXPECT_EQ(windowTitle(w), CString("Item1--Segmentation"));
  EXPECT_EQ(afxui::input::selectedIndex(w, kVolume), 1);
  // Without a volume list: "No MRI/CT", and the title stays.
  s.points->m_pFaceAna = nullptr;
  EXPECT_EQ(w.attachSegmentData(), 0);
  EXPECT_EQ(afxui::input::items(w, kVolume), std::vector<CString>{CString("No MRI/CT")});
  EXPECT_EQ(windowTitle(w), CString("Item1--Segmentation"));
  // Without a point set nothing is bound.
  s.points->m_pFaceAna = &s.list;
  w.m_canvas.m_pFacade = nullptr;
  EXPECT_EQ(w.attachSegmentData(), 0);
}

TEST(SegmentMainWnd, TheCineStepsOnItsTimerAndStopsWithoutAVolume) {
  Segmentation s;
  Window win(s);
  CDlgSegmentMainWndqv& w = win.w;
  CAnaDataqv& v = s.volume();
  EXPECT_EQ(afxui::input::text(w, kStart), CString("Start"));
  ASSERT_TRUE(afxui::input::click(w, kStart));
  EXPECT_EQ(w.m_bPlaying, 1);
  EXPECT_EQ(w.m_nTimerId, CDlgSegmentMainWnd01::kCineTimer);
  EXPECT_EQ(afxui::input::text(w, kStart), CString("Stop"));
  v.planeZ = 7;
  w.SendMessage(WM_TIMER, CDlgSegmentMainWnd01::kCineTimer);
  EXPECT_EQ(v.planeZ, 8);
  w.SendMessage(WM_TIMER, CDlgSegmentMainWnd01::kCineTimer);
  EXPECT_EQ(v.planeZ, 0);  // the cine goes round
  EXPECT_EQ(w.m_canvas.m_strSlice, CString("0"));
  // The volume list goes away: the next tick stops the cine; the button keeps its text.
  s.points->m_pFaceAna = nullptr;
  w.SendMessage(WM_TIMER, CDlgSegmentMainWnd01::kCineTimer);
  EXPECT_EQ(w.m_bPlaying, 0);
  EXPECT_EQ(w.m_nTimerId, 0u);
  EXPECT_EQ(afxui::input::text(w, kStart), CString("Stop"));
  s.points->m_pFaceAna = &s.list;
  // Start and stop again.
  ASSERT_TRUE(afxui::input::click(w, kStart));
  EXPECT_EQ(afxui::input::text(w, kStart), CString("Stop"));
  ASSERT_TRUE(afxui::input::click(w, kStart));
  EXPECT_EQ(w.m_bPlaying, 0);
  EXPECT_EQ(afxui::input::text(w, kStart), CString("Start"));
}

TEST(SegmentMainWnd, ARectangleGestureHandsItsToolbarTheVoxelBoxUnderIt) {
  Segmentation s;
  Window win(s);
  CDlgSegmentMainWndqv& w = win.w;
  CStaticCanvas& c = w.m_canvas;
  ASSERT_EQ(c.drawCanvasBuffer(), 1);
  ASSERT_GT(c.m_zoom, 1.0f);
  struct Seen {
    int tool;
    std::array<int, 6> box;
  };
  std::vector<Seen> seen;
  CSegmentToolbarLink::setGesture(20, CSegmentToolbarLink::kUp,
                                  [&seen](CStaticCanvas& canvas, int tool, CSegmentToolbarLink::Phase) {
                                    Seen s{tool, {}};
                                    auto& b = s.box;
                                    canvas.getSelectBox(b[0], b[1], b[2], b[3], b[4], b[5]);
                                    seen.push_back(s);
                                    return 1;
                                  });
  // The voxel under a canvas point by the renderer's own inverse.
  CAtmDta2DRndqv& r = s.renderer();
  const auto voxel = [&r](CPoint p) {
    std::array<int, 3> v{};
    r.getVoxel4PtPlaneX(v[0], v[1], v[2], p, 10, false);
    return v;
  };
  ToolGuard tool(20);
  const CPoint image(c.m_imageLeft, c.m_imageTop);
  struct Drag {
    std::vector<CPoint> points;
    CPoint from, to;  // the corners of the selection, canvas points
  };
  const auto at = [image](int x, int y) { return CPoint(image.x + x, image.y + y); };
  const Drag drags[] = {
      {{at(5, 7), at(40, 30), at(61, 44)}, at(5, 7), at(61, 44)},
      // Up and left of the anchor, the anchor follows; then down and right of it.
      {{at(60, 60), at(20, 25), at(45, 52)}, at(20, 25), at(45, 52)},
      // A click on one pixel.
      {{at(33, 21), at(33, 21)}, at(33, 21), at(33, 21)},
      // Released above the press: one point, the release.
      {{at(50, 50), at(50, 50), at(70, 10)}, at(70, 10), at(70, 10)},
  };
  for (const Drag& d : drags) {
    seen.clear();
    win.drag(d.points);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].tool, 20);
    const auto a = voxel(d.from), b = voxel(d.to);
    EXPECT_EQ(seen[0].box, (std::array<int, 6>{a[0], b[0], b[1], a[1], a[2], a[2]}))
        << d.from.x << "," << d.from.y << " " << d.to.x << "," << d.to.y;
    EXPECT_EQ(c.m_bShowSelection, 1);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
  }
  // Pressed, moved and released on the canvas control itself: the window takes the gesture.
  seen.clear();
  afxui::input::mouseDown(c, at(5, 7));
  afxui::input::dragMove(c, c, at(40, 30));
  afxui::input::dragRelease(c, c, at(40, 30));
  ASSERT_EQ(seen.size(), 1u);
  const auto a = voxel(at(5, 7)), b = voxel(at(40, 30));
  EXPECT_EQ(seen[0].box, (std::array<int, 6>{a[0], b[0], b[1], a[1], a[2], a[2]}));
  // A code without a toolbar entry does nothing but show the selection; a press off the canvas
  // does nothing.
  g_nSegmentTool = 21;
  seen.clear();
  win.drag({at(5, 5), at(20, 20)});
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  g_nSegmentTool = 20;
  afxui::input::mouseDown(w, CPoint(1, 1));
  afxui::input::mouseUp(w, CPoint(1, 1));
  EXPECT_TRUE(seen.empty());
}

TEST(SegmentMainWnd, APolygonGestureClosesTheRenderersPolygon) {
  Segmentation s;
  Window win(s);
  CDlgSegmentMainWndqv& w = win.w;
  ASSERT_EQ(w.m_canvas.drawCanvasBuffer(), 1);
  int runs = 0;
  CSegmentToolbarLink::setGesture(62, CSegmentToolbarLink::kUp, [&runs](CStaticCanvas& canvas, int, CSegmentToolbarLink::Phase) {
    ++runs;
    return canvas.prepareSelectPolygon();
  });
  ToolGuard tool(62);
  win.drag({CPoint(30, 30), CPoint(80, 35), CPoint(70, 90)});
  EXPECT_EQ(runs, 1);
  const CPolyGonqv& polygon = s.renderer().polygon;
  EXPECT_TRUE(polygon.closed);
  // The press, the move and the release (the release twice: the last move is the release).
  ASSERT_EQ(polygon.vertices.size(), 4u);
  EXPECT_EQ(polygon.vertices[0].x, 30);
  EXPECT_EQ(polygon.vertices[1].x, 80);
  EXPECT_EQ(polygon.vertices[3].y, 90);
  EXPECT_TRUE(polygon.hasWork);
}

// The facade's own windows lose their selection; a window of another segmentation keeps it.
TEST(SegmentMainWnd, APressInOneWindowTurnsTheOthersSelectionOffAndTakesTheToolbars) {
  Segmentation s, other;
  Window one(s), two(s), elsewhere(other);
  s.facade.m_pDlgSegmentMainWnd[0] = &one.w;
  s.facade.m_pDlgSegmentMainWnd[1] = &two.w;
  struct Unlist {
    Segmentation& s;
    ~Unlist() { s.facade.m_pDlgSegmentMainWnd[0] = s.facade.m_pDlgSegmentMainWnd[1] = nullptr; }
  } unlist{s};
  ToolGuard tool(20);
  one.w.m_canvas.m_bShowSelection = 1;
  elsewhere.w.m_canvas.m_bShowSelection = 1;
  afxui::input::mouseDown(two.w, two.onWindow(CPoint(30, 30)));
  EXPECT_EQ(one.w.m_canvas.m_bShowSelection, 0);
  EXPECT_EQ(elsewhere.w.m_canvas.m_bShowSelection, 1);
  EXPECT_EQ(two.w.m_canvas.m_bShowSelection, 1);
  EXPECT_EQ(CSegmentToolbarLink::editCanvas(), &two.w.m_canvas);
  EXPECT_EQ(CSegmentToolbarLink::editWindow(), &two.w);
  afxui::input::mouseUp(two.w, two.onWindow(CPoint(40, 40)));
}

TEST(SegmentMainWnd, TheRegistrysToolbarsTakeTheCanvasPressedInAndForgetItWithItsWindow) {
  RegistryWizard wizard;
  Segmentation s;
  ToolGuard tool(20);
  auto one = std::make_unique<Window>(s);
  Window two(s);
  CDialog* made = s.facade._getDlg3DPtSegmntToolbarWizard(&two.w.m_canvas);
  ASSERT_NE(made, nullptr);
  made->ShowWindow(SW_SHOW);
  CRegistryToolbar* toolbar = RegistryWizard::toolbar();
  ASSERT_EQ(toolbar, made);
  afxui::input::mouseDown(one->w, one->onWindow(CPoint(30, 30)));
  afxui::input::mouseUp(one->w, one->onWindow(CPoint(40, 40)));
  EXPECT_EQ(toolbar->m_pCanvas, &one->w.m_canvas);
  EXPECT_EQ(toolbar->m_pPtSet, s.points);
  one->w.DestroyWindow();
  EXPECT_EQ(toolbar->m_pCanvas, nullptr);
  one.reset();
  // The other window still hands it its canvas.
  afxui::input::mouseDown(two.w, two.onWindow(CPoint(30, 30)));
  afxui::input::mouseUp(two.w, two.onWindow(CPoint(40, 40)));
  EXPECT_EQ(toolbar->m_pCanvas, &two.w.m_canvas);
}

TEST(SegmentMainWnd, ToolbarsForgetTheWindowWhenItIsDestroyed) {
  Segmentation s;
  int calls = 0, wired = 0;
  CSegmentToolbarLink::setGesture(20, CSegmentToolbarLink::kUp,
                                  [&calls](CStaticCanvas&, int, CSegmentToolbarLink::Phase) { return ++calls; });
  // A registry that keeps the canvas its toolbars work on, as the process-wide toolbars do.
  CStaticCanvas* kept = nullptr;
  CSegmentToolbarLink::toolbarCommand = [&wired, &kept](UINT command, CStaticCanvas& canvas, CWnd*) {
    wired += command == CSegmentToolbarLink::kWireToolbars;
    if (command == CSegmentToolbarLink::kEditCanvas) kept = &canvas;
    if (command == CSegmentToolbarLink::kCanvasGone && kept == &canvas) kept = nullptr;
    return 1;
  };
  ToolGuard tool(20);
  {
    auto win = std::make_unique<Window>(s);
    EXPECT_GT(wired, 0);  // every attach wires the toolbars
    win->drag({CPoint(30, 30), CPoint(50, 50)});
    ASSERT_EQ(calls, 1);
    ASSERT_EQ(CSegmentToolbarLink::editCanvas(), &win->w.m_canvas);
    ASSERT_EQ(kept, &win->w.m_canvas);
    win->w.DestroyWindow();
    EXPECT_EQ(kept, nullptr);
    EXPECT_EQ(CSegmentToolbarLink::editCanvas(), nullptr);
    EXPECT_EQ(CSegmentToolbarLink::editWindow(), nullptr);
  }
  EXPECT_EQ(CSegmentToolbarLink::runGesture(20, CSegmentToolbarLink::kUp), 0);
  EXPECT_EQ(calls, 1);
}

TEST(SegmentMainWnd, CleanMarksKeepsAnUndoCopyAndUndoBringsTheMarksBack) {
  Segmentation s;
  Window win(s);
  CDlgSegmentMainWndqv& w = win.w;
  WORD* words = s.volume().get3DPtData();
  words[0] = static_cast<WORD>(0x1000 | 17);
  words[5] = static_cast<WORD>(0x4000 | 300);
  const std::vector<WORD> marked = s.words();
  ASSERT_TRUE(afxui::input::click(w, 2723));
  std::vector<WORD> clean = marked;
  for (WORD& word : clean) word &= 0x0FFF;
  EXPECT_EQ(s.words(), clean);
  ASSERT_TRUE(afxui::input::click(w, 2801));
  EXPECT_EQ(s.words(), marked);
  // "Settings..." without a point set says so.
  testsupport::MessageBoxRecorder boxes;
  s.facade.clean3DPts();
  w.m_canvas.m_pPtSet = nullptr;
  ASSERT_TRUE(afxui::input::chooseMenuCommand(w, 2790));
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("No data for processing")});
}

TEST(SegmentMainWnd, TheLayoutFollowsTheWindowSizeAndTheCursorTheTool) {
  Segmentation s;
  Window win(s);
  CDlgSegmentMainWndqv& w = win.w;
  ASSERT_TRUE(afxui::input::resize(w, 900, 640));
  const auto place = [&w](int id) {
    CRect r;
    w.GetDlgItem(id)->GetWindowRect(&r);
    w.ScreenToClient(&r);
    return r;
  };
  const CRect canvas = place(kCanvas), low = place(kLow), high = place(kHigh), bar = place(kScroll);
  EXPECT_EQ(canvas.right, 890);
  EXPECT_EQ(low.bottom, 630);
  EXPECT_EQ(high.bottom, 630);
  EXPECT_EQ(high.right, 890);
  EXPECT_EQ(bar.left, low.Width() + 3);  // from the label's width, not its right edge
  EXPECT_EQ(bar.right, high.left - 3);
  EXPECT_EQ(canvas.bottom, std::min(low.top, bar.top) - 3);
  // The tool's cursor over the canvas.
  for (auto [tool, cursor] : {std::pair<int, UINT>{20, 2897}, {172, 2864}, {143, 2906}}) {
    ToolGuard t(tool);
    w.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(w.GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(afxui::cursorId(GetCursor()), cursor) << tool;
  }
  // The context menu's plane commands.
  const auto previous = afxui::setPopupMenuHandler([](const afxui::PopupMenuRequest&) { return 2738u; });
  w.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w.GetSafeHwnd()), makePointLParam(100, 100));
  afxui::setPopupMenuHandler(previous);
  EXPECT_EQ(w.m_canvas.m_plane, 12);
}

// The window-and-level drag moves the display window through the renderer, which keeps it
// inside the data range however far the pointer goes.
TEST(SegmentMainWnd, WindowAndLevelDragStaysInsideTheDataRange) {
  Segmentation s;
  Window win(s);
  CAnaDataqv& v = s.volume();
  v.checkDataRange();
  ASSERT_LT(v.grayMin, v.grayMax);
  ToolGuard tool(2);
  // A small drag up by 2 raises the window by 2; wider by 4 to the right.
  v.showMin2D = v.grayMin + 6, v.showMax2D = v.grayMin + 12;
  win.drag({CPoint(30, 60), CPoint(34, 58)});
  EXPECT_EQ(v.showMin2D, v.grayMin + 6 + 2 - 2);
  EXPECT_EQ(v.showMax2D, v.grayMin + 12 + 2 + 2);
  // Far up and far left: the window ends at the data range, never beyond it.
  win.drag({CPoint(30, 200), CPoint(30, 100), CPoint(-400, -900)});
  EXPECT_GE(v.showMin2D, v.grayMin);
  EXPECT_LE(v.showMax2D, v.grayMax);
  EXPECT_LE(v.showMin2D, v.showMax2D);
  win.drag({CPoint(30, 20), CPoint(600, 900)});
  EXPECT_GE(v.showMin2D, v.grayMin);
  EXPECT_LE(v.showMax2D, v.grayMax);
}
