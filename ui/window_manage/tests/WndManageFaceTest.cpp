// Window layouts over fixed test monitors: toolbar tiling, dealing viewers to monitors, the
// fixed main-and-companion layouts, and the viewer registry.
#include "ui/window_manage/WndManageFace.h"

#include "afxui/MouseInput.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// Rectangles read as x, y, width, height in failures.
void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.Width() << " x " << r.Height() << ")";
}

namespace {

// A plain top-level window standing in for a viewer.
class Viewer : public CDialog {
 public:
  // The window is created here and not on first use, because the tests move and query viewers at
  // once. The style has no WS_VISIBLE, so a viewer starts hidden until a layout or a test shows
  // it.
  Viewer() : CDialog(afxui::DialogTemplate{.id = 64001, .caption = "Viewer", .cx = 100, .cy = 80, .style = WS_POPUP, .controls = {}}) {
    Create(64001, nullptr);
  }
  // Where MoveWindow put the window (the window system may add a frame around a shown one).
  CRect rect() const { return placedWindowRect(*this); }
};

// CRect takes the right and bottom edges, not a size: xywh(1920, 0, 1000, 580) becomes CRect(1920,
// 0, 2920, 580).
CRect xywh(int x, int y, int w, int h) { return CRect(x, y, x + w, y + h); }

// Each test makes its own face as a local in the test body, over the monitors and viewers this
// fixture sets up.
class WndManage : public ::testing::Test {
 protected:
  // The two work areas differ in size, so a tile computed from the wrong monitor shows up in the
  // numbers: a quarter is 960 x 520 on the first (1920 x 1040) and 1000 x 580 on the second (2000
  // x 1160).
  void SetUp() override {
    // Two side-by-side monitors; their task bars take 40 pixels at the bottom.
    afxui::setTestMonitors({{CRect(0, 0, 1920, 1080), CRect(0, 0, 1920, 1040), "DISPLAY1"},
                            {CRect(1920, 0, 3920, 1200), CRect(1920, 0, 3920, 1160), "DISPLAY2"}});
    for (int i = 0; i < 7; ++i) viewers.push_back(std::make_unique<Viewer>());
  }
  // The test monitors are set through a free function and would outlast the fixture, so they are
  // cleared here. The viewers still exist at this point, since members are destroyed after
  // TearDown.
  void TearDown() override { afxui::clearTestMonitors(); }
  // The same rectangle serves as monitor and as work area, so there is no task bar to subtract and
  // the expected tiles follow directly from the given size.
  void oneMonitor(CRect work) { afxui::setTestMonitors({{work, work, "DISPLAY1"}}); }

  // The fixture owns the viewers while the face keeps bare pointers to them. As fixture members
  // they outlive the face that is local to a test.
  std::vector<std::unique_ptr<Viewer>> viewers;
};

}  // namespace

TEST_F(WndManage, MonitorsAreRecordedWithTheirWorkAreasAndGetOneToolbarEach) {
  CWndManageFaceqv face;
  EXPECT_EQ(face.findMonitors(), 2);
  ASSERT_NE(face.toolbar(0), nullptr);
  ASSERT_NE(face.toolbar(1), nullptr);
  EXPECT_EQ(face.toolbar(2), nullptr);
  EXPECT_FALSE(face.toolbar(0)->IsWindowVisible());
  CDlgWndDesignToolbar* first = face.toolbar(0);
  EXPECT_EQ(face.findMonitors(), 2);
  EXPECT_EQ(face.toolbar(0), first) << "a second enumeration keeps the toolbars";

  std::vector<afxui::MonitorDescription> many;
  // Eight monitors are two more than the face has room for. The count must stop at kMaxMonitors,
  // as the monitor and toolbar arrays have just that many slots.
  for (int i = 0; i < 8; ++i) many.push_back({xywh(1000 * i, 0, 1000, 800), xywh(1000 * i, 0, 1000, 800), "D"});
  afxui::setTestMonitors(many);
  EXPECT_EQ(face.findMonitors(), CWndManageFace::kMaxMonitors);
}

TEST_F(WndManage, ToolbarLayoutsTileTheMonitorWorkArea) {
  struct Case {
    const char* name;
    int button;
    int width;
    // The number of rectangles is also the number of windows the layout uses; the remaining
    // viewers of the four are expected to be hidden. Sizes are cut to whole pixels: a width of
    // 1000 gives three tiles of 1000 / 3 = 333 starting at 0, 333 and 666, so the last pixel
    // column stays uncovered, and 1921 / 2 gives 960 in the same way.
    std::vector<CRect> expected;
  } cases[] = {
      {"One", IDC_WND_DESIGN_ONE, 1920, {xywh(0, 0, 1920, 1000)}},
      {"Two", IDC_WND_DESIGN_TWO, 1920, {xywh(0, 0, 960, 1000), xywh(960, 0, 960, 1000)}},
      {"Two stacked", IDC_WND_DESIGN_TWO_STACKED, 1920, {xywh(0, 0, 1920, 500), xywh(0, 500, 1920, 500)}},
      {"Three", IDC_WND_DESIGN_THREE, 1920, {xywh(0, 0, 640, 1000), xywh(640, 0, 640, 1000), xywh(1280, 0, 640, 1000)}},
      {"Three, odd width", IDC_WND_DESIGN_THREE, 1000,
       {xywh(0, 0, 333, 1000), xywh(333, 0, 333, 1000), xywh(666, 0, 333, 1000)}},
      {"Four", IDC_WND_DESIGN_FOUR, 1921,
       {xywh(0, 0, 960, 500), xywh(960, 0, 960, 500), xywh(0, 500, 960, 500), xywh(960, 500, 960, 500)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The monitor must be in place before the face records it. A new face per case also starts
    // with an empty registry, so the four viewers are dealt in the same order each time.
    oneMonitor(xywh(0, 0, c.width, 1000));
    CWndManageFaceqv face;
    for (int i = 0; i < 4; ++i) face.viewerAdd(viewers[i].get());
    ASSERT_EQ(face.showMultipleMonitorWndCtrl(nullptr, nullptr, false), 1);
    CDlgWndDesignToolbar* t = face.toolbar(0);
    ASSERT_TRUE(t->IsWindowVisible());
    // This viewer is made visible on purpose: the layouts of fewer than four windows have to hide
    // it, and a viewer that was hidden from the start would prove nothing.
    viewers[3]->ShowWindow(SW_SHOW);
    testsupport::clickButton(*t, c.button);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(viewers[i]->rect(), c.expected[i]) << "window " << i;
      EXPECT_TRUE(viewers[i]->IsWindowVisible()) << "window " << i;
    }
    for (size_t i = c.expected.size(); i < 4; ++i) EXPECT_FALSE(viewers[i]->IsWindowVisible()) << "window " << i;
    EXPECT_FALSE(t->IsWindowVisible()) << "the toolbar ends after a layout";
    // A layout ends the toolbar with IDOK, while its exit button ends it with IDCANCEL, so the two
    // ways out can be told apart.
    EXPECT_EQ(t->modalResult(), IDOK);
  }
}

TEST_F(WndManage, ViewersAreDealtFourPerMonitorAndButtonsFollowTheCount) {
  CWndManageFaceqv face;
  // Five viewers are one more than a monitor takes: indexes 0 to 3 go to the first monitor and
  // index 4 to the second.
  for (int i = 0; i < 5; ++i) face.viewerAdd(viewers[i].get());
  ASSERT_EQ(face.showMultipleMonitorWndCtrl(nullptr, nullptr, false), 1);
  CDlgWndDesignToolbar* t0 = face.toolbar(0);
  CDlgWndDesignToolbar* t1 = face.toolbar(1);
  ASSERT_EQ(t0->m_wndList.GetSize(), 4);
  ASSERT_EQ(t1->m_wndList.GetSize(), 1);
  EXPECT_EQ(t1->m_wndList[0], viewers[4].get());
  // The handle text carries the monitor's index and the number of windows dealt to it.
  EXPECT_EQ(testsupport::textOf(*t0, IDC_WND_DESIGN_HANDLE), "M0\n(W4)");
  EXPECT_EQ(testsupport::textOf(*t1, IDC_WND_DESIGN_HANDLE), "M1\n(W1)");
  const int ids[] = {IDC_WND_DESIGN_ONE, IDC_WND_DESIGN_TWO, IDC_WND_DESIGN_TWO_STACKED, IDC_WND_DESIGN_THREE,
                     IDC_WND_DESIGN_FOUR};
  // A button is usable when the toolbar holds enough windows for its layout. Four windows allow
  // each of the five layouts, one window allows just the single one.
  for (int id : ids) EXPECT_TRUE(afxui::input::isEnabled(*t0, id)) << id;
  EXPECT_TRUE(afxui::input::isEnabled(*t1, IDC_WND_DESIGN_ONE));
  for (int id : ids) {
    if (id != IDC_WND_DESIGN_ONE) {
      EXPECT_FALSE(afxui::input::isEnabled(*t1, id)) << id;
    }
  }
  // The toolbars stand in a row.
  const CRect r0 = placedWindowRect(*t0), r1 = placedWindowRect(*t1);
  EXPECT_EQ(r1.left, r0.left + r0.Width());

  // The second monitor's toolbar tiles on its own work area.
  testsupport::clickButton(*t1, IDC_WND_DESIGN_ONE);
  // The tile starts at x = 1920, where the second monitor begins, and takes its work height of
  // 1160, not the full 1200.
  EXPECT_EQ(viewers[4]->rect(), xywh(1920, 0, 2000, 1160));
}

TEST_F(WndManage, TheToolbarsStandInARowUnderTheAnchorButton) {
  CDialog host(afxui::DialogTemplate{.id = 64002, .caption = "Host", .cx = 200, .cy = 100, .style = WS_POPUP,
                                     .controls = {{4100, afxui::Control::PushButton, "Windows", 10, 10, 50, 14}}});
  ASSERT_TRUE(host.Create(64002, nullptr));
  // The host is moved away from the origin so that the anchor has a position of its own on the
  // screen and a toolbar placed at 0, 0 would be noticed.
  host.MoveWindow(300, 200, 400, 300);
  CButton anchor;
  ASSERT_TRUE(anchor.SubclassDlgItem(4100, &host));
  CRect a;
  anchor.GetWindowRect(&a);

  CWndManageFaceqv face;
  for (int i = 0; i < 5; ++i) face.viewerAdd(viewers[i].get());
  // The toolbars have to exist before the row is shown, because their positions are set by hand
  // below and then compared.
  face.findMonitors();
  // Where the window system puts a toolbar on its first show is its own affair: settle it.
  for (int i = 0; i < 2; ++i) {
    face.toolbar(i)->ShowWindow(SW_SHOW);
    // The tops differ, 20 and 25, to show that each toolbar adds its own former top to the
    // anchor's bottom and not that of its neighbour.
    face.toolbar(i)->MoveWindow(0, 20 + 5 * i, 42, 269);
    face.toolbar(i)->ShowWindow(SW_HIDE);
  }
  const CRect before0 = placedWindowRect(*face.toolbar(0)), before1 = placedWindowRect(*face.toolbar(1));
  ASSERT_EQ(face.showMultipleMonitorWndCtrl(&host, &anchor, false), 1);
  const CRect r0 = placedWindowRect(*face.toolbar(0)), r1 = placedWindowRect(*face.toolbar(1));
  // y is the anchor's bottom plus the toolbar's own top before the move.
  EXPECT_EQ(r0, CRect(CPoint(a.left, a.bottom + before0.top), before0.Size()));
  // The second toolbar is shifted by the width of the first, which makes the row gapless.
  EXPECT_EQ(r1, CRect(CPoint(a.left + before0.Width(), a.bottom + before1.top), before1.Size()));
}

TEST_F(WndManage, ArrangeTilesEveryMonitorAtOnce) {
  CWndManageFaceqv face;
  // Six viewers are dealt as four and two, so one monitor can be tiled in quarters and the other
  // cannot.
  for (int i = 0; i < 6; ++i) face.viewerAdd(viewers[i].get());
  ASSERT_EQ(face.showMultipleMonitorWndCtrl(nullptr, nullptr, true), 1);
  EXPECT_EQ(viewers[0]->rect(), xywh(0, 0, 960, 520));
  EXPECT_EQ(viewers[3]->rect(), xywh(960, 520, 960, 520));
  // The second monitor has only two windows: Four stops after hiding them.
  EXPECT_FALSE(viewers[4]->IsWindowVisible());
  EXPECT_FALSE(viewers[5]->IsWindowVisible());
  EXPECT_FALSE(face.toolbar(0)->IsWindowVisible());
}

TEST_F(WndManage, ALayoutWithAMissingWindowOnlyHides) {
  oneMonitor(xywh(0, 0, 1000, 800));
  CWndManageFaceqv face;
  face.viewerAdd(viewers[0].get());
  face.viewerAdd(viewers[1].get());
  viewers[0]->MoveWindow(5, 6, 70, 80);
  viewers[0]->ShowWindow(SW_SHOW);
  ASSERT_EQ(face.showMultipleMonitorWndCtrl(nullptr, nullptr, false), 1);
  CDlgWndDesignToolbar* t = face.toolbar(0);
  // The layout is called directly and not through its button, because the buttons follow the
  // number of windows and only two are registered here.
  t->layoutThree();
  EXPECT_FALSE(viewers[0]->IsWindowVisible());
  // The window is hidden but keeps its place: nothing is moved unless the layout has its full
  // number of windows.
  EXPECT_EQ(viewers[0]->rect(), xywh(5, 6, 70, 80));
  EXPECT_TRUE(t->IsWindowVisible()) << "the toolbar stays";

  testsupport::clickButton(*t, IDC_WND_DESIGN_EXIT);
  EXPECT_FALSE(t->IsWindowVisible());
  EXPECT_EQ(t->modalResult(), IDCANCEL);
  EXPECT_NE(t->GetSafeHwnd(), nullptr) << "ending only hides the toolbar";
}

TEST_F(WndManage, NothingToDealGivesZero) {
  CWndManageFaceqv face;
  EXPECT_EQ(face.showMultipleMonitorWndCtrl(nullptr, nullptr, false), 0);
  // The window passed in is valid, but the registry is empty, and that alone gives 0.
  EXPECT_EQ(face.showMyWndManagerToobar(viewers[0].get()), 0);
  // The toolbar is dereferenced here, so the toolbars must exist even though both calls returned
  // 0.
  EXPECT_FALSE(face.toolbar(0)->IsWindowVisible());
  face.viewerAdd(viewers[0].get());
  EXPECT_EQ(face.showMyWndManagerToobar(nullptr), 0);
  // Now a viewer is registered and the monitors are gone, which is the other way to get 0.
  afxui::setTestMonitors({});
  EXPECT_EQ(face.showMultipleMonitorWndCtrl(nullptr, nullptr, false), 0);
}

TEST_F(WndManage, TheManagerToolbarIsCentredOnTheWindowOfItsMonitor) {
  CWndManageFaceqv face;
  face.viewerAdd(viewers[0].get());
  face.showMultipleMonitorWndCtrl(nullptr, nullptr, true);
  // This window was never registered. Its toolbar is chosen by where it stands, and x = 2000 lies
  // on the second monitor.
  viewers[1]->MoveWindow(2000, 100, 800, 600);
  ASSERT_EQ(face.showMyWndManagerToobar(viewers[1].get()), 1);
  CDlgWndDesignToolbar* t = face.toolbar(1);
  ASSERT_TRUE(t->IsWindowVisible());
  EXPECT_FALSE(face.toolbar(0)->IsWindowVisible());
  const CRect r = placedWindowRect(*t);
  // The sum is cut to a whole number only at the end. A toolbar 43 wide would give 2000 + 378.5 =
  // 2378.5 and so 2378.
  EXPECT_EQ(r.left, static_cast<int>(2000 + (800 - r.Width()) * 0.5));
  EXPECT_EQ(r.top, static_cast<int>(100 + (600 - r.Height()) * 0.5));
}

TEST_F(WndManage, TheToolbarIsDraggedByItsGripOffset) {
  CWndManageFaceqv face;
  face.findMonitors();
  CDlgWndDesignToolbar* t = face.toolbar(0);
  t->MoveWindow(100, 200, 40, 300);
  // The press is 10 right of and 5 below the toolbar's corner at (100, 200). That offset is kept,
  // so dragging to (510, 605) puts the corner at (500, 600).
  t->beginDrag(CPoint(110, 205));
  t->dragTo(CPoint(510, 605));
  t->endDrag();
  // After endDrag a further move must have no effect; otherwise the toolbar would leave (500,
  // 600).
  t->dragTo(CPoint(0, 0));
  EXPECT_EQ(placedWindowRect(*t), xywh(500, 600, 40, 300));
  EXPECT_FALSE(CDlgWndDesignToolbar::isDragging());
}

// The mouse at a screen point, given to the toolbar as its client point of the moment.
enum class Mouse { Down, Move, Up };
// The client point is worked out anew for each event, because the toolbar moves under the mouse
// and an older client point would then mean another place on the screen. A failing ASSERT returns
// from this helper only; the calling test goes on with the failure recorded.
void mouseAt(CDlgWndDesignToolbar& toolbar, Mouse what, CPoint screen) {
  CPoint client = screen;
  toolbar.ScreenToClient(&client);
  switch (what) {
    case Mouse::Down: ASSERT_TRUE(afxui::input::mouseDown(toolbar, client)); break;
    case Mouse::Move: ASSERT_TRUE(afxui::input::mouseMove(toolbar, client)); break;
    case Mouse::Up: ASSERT_TRUE(afxui::input::mouseUp(toolbar, client)); break;
  }
}

// A press on the handle drags the toolbar with the mouse until the release; a press beside
// the handle moves nothing.
TEST_F(WndManage, TheMouseDragsTheToolbarByItsHandle) {
  CWndManageFaceqv face;
  face.findMonitors();
  CDlgWndDesignToolbar* t = face.toolbar(0);
  t->ShowWindow(SW_SHOW);
  t->MoveWindow(100, 200, 40, 300);
  CRect handle;
  t->m_staticHandle.GetWindowRect(&handle);
  const CPoint grip(handle.left + 3, handle.top + 4);
  // The press lands on the handle itself, which passes it on to the toolbar.
  ASSERT_TRUE(afxui::input::mouseDown(t->m_staticHandle, CPoint(3, 4)));
  // The toolbar holds the capture during the drag, so moves that land outside its own area still
  // reach it.
  EXPECT_EQ(CWnd::GetCapture(), t);
  mouseAt(*t, Mouse::Move, grip + CSize(200, 50));
  // Offsets count from the grip and do not add up: after moves by 200 and 400 the toolbar has
  // travelled 400, from x = 100 to x = 500.
  mouseAt(*t, Mouse::Move, grip + CSize(400, 100));
  mouseAt(*t, Mouse::Up, grip + CSize(400, 100));
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  EXPECT_FALSE(CDlgWndDesignToolbar::isDragging());
  EXPECT_EQ(placedWindowRect(*t), xywh(500, 300, 40, 300));
  mouseAt(*t, Mouse::Move, CPoint(510, 310));
  EXPECT_EQ(placedWindowRect(*t), xywh(500, 300, 40, 300));

  // Beside the handle (the toolbar's own two columns left of it) a press starts no drag.
  t->m_staticHandle.GetWindowRect(&handle);
  // The handle's rectangle was read again because the drag has moved it along with the toolbar.
  const CPoint beside(handle.left - 1, handle.top + 4);
  mouseAt(*t, Mouse::Down, beside);
  mouseAt(*t, Mouse::Move, beside + CSize(50, 50));
  mouseAt(*t, Mouse::Up, beside + CSize(50, 50));
  EXPECT_EQ(placedWindowRect(*t), xywh(500, 300, 40, 300));
}

// The layout buttons and the hide button carry their icons in place of their texts.
TEST_F(WndManage, TheButtonsCarryTheirIcons) {
  CWndManageFaceqv face;
  face.findMonitors();
  CDlgWndDesignToolbar* t = face.toolbar(0);
  const struct {
    CButton* button;
    UINT icon;
  } cases[] = {{&t->m_btnOne, 130}, {&t->m_btnTwo, 131}, {&t->m_btnTwoStacked, 132},
               {&t->m_btnThree, 133}, {&t->m_btnFour, 134}, {&t->m_btnHide, 5001}};
  for (const auto& c : cases) {
    EXPECT_EQ(afxui::iconResourceId(c.button->GetIcon()), c.icon);
    // The style is checked as well as the icon, since BS_ICON is what makes a button show its
    // image without the text.
    EXPECT_TRUE(c.button->GetStyle() & BS_ICON) << c.icon;
  }
}

TEST_F(WndManage, TheStartWindowIsKeptClearOfTheDialog) {
  CWndManageFaceqv face;
  Viewer dialog;
  dialog.MoveWindow(100, 100, 200, 50);
  // Right of and below the dialog's top: left alone.
  viewers[0]->MoveWindow(300, 120, 400, 300);
  // The window's left 300 and top 120 are not less than the dialog's 100 and 100, so the call
  // succeeds without a move.
  EXPECT_EQ(face.checkStartToolbar(&dialog, viewers[0].get(), CPoint()), 1);
  EXPECT_FALSE(face.movedByStartToolbar());
  EXPECT_EQ(viewers[0]->rect(), xywh(300, 120, 400, 300));
  // Overlapping: pushed down below the dialog.
  viewers[0]->MoveWindow(150, 90, 400, 300);
  EXPECT_EQ(face.checkStartToolbar(&dialog, viewers[0].get(), CPoint()), 1);
  EXPECT_TRUE(face.movedByStartToolbar());
  // The saved rectangle is the one from before the move. The window's top 90 is above the dialog's
  // 100, so it goes to the dialog's bottom, 100 + 50 = 150, and keeps its x and size.
  EXPECT_EQ(face.savedRect(), xywh(150, 90, 400, 300));
  EXPECT_EQ(viewers[0]->rect(), xywh(150, 150, 400, 300));
  // On another monitor: nothing.
  viewers[1]->MoveWindow(2500, 100, 300, 300);
  EXPECT_EQ(face.checkStartToolbar(&dialog, viewers[1].get(), CPoint()), 0);
  EXPECT_EQ(viewers[1]->rect(), xywh(2500, 100, 300, 300));
}

TEST_F(WndManage, OneMonitorPutsMainAndCompanionsInQuarters) {
  oneMonitor(xywh(0, 0, 1600, 900));
  CWndManageFaceqv face;
  CWnd* companions[3] = {viewers[1].get(), viewers[2].get(), viewers[3].get()};
  // With one monitor the main window is moved too: it takes the top left quarter and the
  // companions follow from left to right, then down. The tools may be null.
  ASSERT_EQ(face.showZQWTrack_4Wnd(viewers[0].get(), companions, nullptr), 1);
  EXPECT_EQ(viewers[0]->rect(), xywh(0, 0, 800, 450));
  EXPECT_EQ(viewers[1]->rect(), xywh(800, 0, 800, 450));
  EXPECT_EQ(viewers[2]->rect(), xywh(0, 450, 800, 450));
  EXPECT_EQ(viewers[3]->rect(), xywh(800, 450, 800, 450));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(viewers[i]->IsWindowVisible());

  CWnd* withNull[3] = {viewers[1].get(), nullptr, viewers[3].get()};
  // One null companion is enough to refuse the whole layout, as is a null main window or a null
  // array below.
  EXPECT_EQ(face.show4Wnd1Monitor(viewers[0].get(), withNull), 0);
  EXPECT_EQ(face.showZQWTrack_4Wnd(nullptr, companions, nullptr), 0);
  EXPECT_EQ(face.showZQWTrack_4Wnd(viewers[0].get(), nullptr, nullptr), 0);
}

TEST_F(WndManage, TwoMonitorsPutCompanionsAndToolsOnTheOtherMonitor) {
  CWndManageFaceqv face;
  CWnd* companions[3] = {viewers[1].get(), viewers[2].get(), viewers[3].get()};
  viewers[0]->MoveWindow(10, 10, 300, 200);
  viewers[4]->MoveWindow(0, 0, 100, 50);
  viewers[5]->MoveWindow(0, 0, 120, 60);
  // The null in the middle is skipped and leaves no gap: the second tool starts at 1920 + 100 =
  // 2020, directly after the first.
  CWnd* tools[3] = {viewers[4].get(), nullptr, viewers[5].get()};
  ASSERT_EQ(face.showZQWTrack_4Wnd(viewers[0].get(), companions, tools), 1);
  EXPECT_EQ(viewers[0]->rect(), xywh(10, 10, 300, 200)) << "the main window stays";
  // The companions take three quarters of the other monitor and leave its top left one to the
  // tools, which keep their own sizes. The right column starts at 1920 + 1000 = 2920 and the lower
  // row at 1160 / 2 = 580.
  EXPECT_EQ(viewers[1]->rect(), xywh(2920, 0, 1000, 580));
  EXPECT_EQ(viewers[2]->rect(), xywh(1920, 580, 1000, 580));
  EXPECT_EQ(viewers[3]->rect(), xywh(2920, 580, 1000, 580));
  EXPECT_EQ(viewers[4]->rect(), xywh(1920, 0, 100, 50));
  EXPECT_EQ(viewers[5]->rect(), xywh(2020, 0, 120, 60));

  // A main window on the second monitor sends the companions to the first.
  viewers[0]->MoveWindow(2500, 10, 300, 200);
  ASSERT_EQ(face.showZQWTrack_4Wnd(viewers[0].get(), companions, nullptr), 1);
  EXPECT_EQ(viewers[1]->rect(), xywh(960, 0, 960, 520));
}

TEST_F(WndManage, ThreeViewsAndToolsShareTheQuartersOfOneMonitor) {
  CWndManageFaceqv face;
  // The monitors are recorded first here, which the tests of showZQWTrack_4Wnd do not do.
  face.findMonitors();
  CWnd* views[3] = {viewers[1].get(), viewers[2].get(), viewers[3].get()};
  viewers[0]->MoveWindow(10, 10, 300, 200);  // on monitor 0: the views go to monitor 1
  // The result is 0 here although the windows are placed, as the rectangles below show.
  EXPECT_EQ(face.showZQW_3AWnd2Tools(viewers[0].get(), views, viewers[4].get(), viewers[5].get()), 0);
  EXPECT_EQ(viewers[1]->rect(), xywh(1920, 0, 1000, 580));
  EXPECT_EQ(viewers[2]->rect(), xywh(2920, 0, 1000, 580));
  EXPECT_EQ(viewers[3]->rect(), xywh(1920, 580, 1000, 580));
  // Two tools share the fourth quarter by halves, and the last argument gets the left one: 2920 to
  // 3420, with the other tool from 3420 on.
  EXPECT_EQ(viewers[5]->rect(), xywh(2920, 580, 500, 580));
  EXPECT_EQ(viewers[4]->rect(), xywh(3420, 580, 500, 580));

  viewers[0]->MoveWindow(2500, 10, 300, 200);  // on monitor 1: monitor 0
  face.showZQW_3AWnd2Tools(viewers[0].get(), views, nullptr, viewers[5].get());
  // With one tool null, the other takes the full quarter.
  EXPECT_EQ(viewers[5]->rect(), xywh(960, 520, 960, 520));
}

TEST_F(WndManage, ViewerRegistry) {
  CWndManageFaceqv face;
  EXPECT_EQ(face.viewerAdd(viewers[0].get()), 1);
  // A second add of the same window gives 0 and leaves the count alone, as the next add giving 2
  // shows.
  EXPECT_EQ(face.viewerAdd(viewers[0].get()), 0);
  EXPECT_EQ(face.viewerAdd(viewers[1].get()), 2);
  // An unknown window gives -1. It cannot be 0, because 0 is the count left after the last viewer
  // has gone.
  EXPECT_EQ(face.viewerRemove(viewers[2].get(), false), -1);
  EXPECT_EQ(face.viewerInvalidate(1, viewers[2].get(), false), 0);
  // Asked for by name, a registered viewer is counted even while hidden; the sweep over the
  // registry below counts visible ones.
  EXPECT_EQ(face.viewerInvalidate(1, viewers[1].get(), false), 1);
  viewers[1]->ShowWindow(SW_SHOW);
  EXPECT_EQ(face.viewerInvalidate(0, nullptr, true), 1) << "only the visible window";
  EXPECT_EQ(face.viewerRemove(viewers[0].get(), false), 1);
  EXPECT_EQ(face.viewerRemove(viewers[1].get(), true), 0);
  EXPECT_EQ(face.viewerCount(), 0);
}
