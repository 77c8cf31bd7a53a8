// The windowless chain: a coded test movie opened into the graph, its length and size, its
// first frame painted by the window's own paint handler into the area placed by the show mode,
// the area cleared once the graph is released, and the refusals (no graph, no window, a
// renderer added twice, a missing movie), all without a message.
#include "stimulus/items/stimulus_video/StimParaVRM.h"

#include "../../stimulus_general/tests/ItemTestSupport.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/SystemColors.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "afxui/afxui.h"
#include "stimulus/items/stimulus_video/VideoMixingRenderer.h"
#include "stimulus/items/stimulus_video/VideoPipeline.h"
#include "testsupport/TestSupport.h"
#include "TestMovie.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>
#include <utility>

using itemtest::RunStateGuard;
using videotest::frameOfColour;

static_assert(std::is_abstract_v<CStimParaqvVRMqv>, "the chain leaves the stimulus and the archive open");

namespace {

// The chain completed as the caller's own item would complete it.
class CWindowlessVideo final : public CStimParaqvVRMqv {
 public:
  int sendStim(DWORD&) override { return 0; }
  int sendInterval(DWORD&) override { return 0; }
  int serialize(CArchive&) override { return 0; }
  CVideoMixingRenderer* control() const { return m_pVMRWindowlessControl; }
  CVideoPipeline* graph() const { return m_pGraphBuilder.get(); }
  const CRect* area() const { return m_pRectDest.get(); }
};

// A window of the caller that paints the movie's area in its own paint handler.
class CVideoArea : public CWnd {
 public:
  CStimParaqvVRM* para = nullptr;
  int painted = -1;  // what the last paint returned

 protected:
  afx_msg void OnPaint() {
    if (para) {
      painted = para->paintVideoAreaOnWnd(this);
    } else {
      CPaintDC dc(this);
    }
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CVideoArea, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

struct ShowModeGuard {
  ~ShowModeGuard() { CStimParaqvV00::s_nShowVideoMode = 2; }
};

bool makeArea(CVideoArea& area, int cx, int cy) {
  if (!area.CreateEx(0, AfxRegisterWndClass(0), CString("video area").GetString(), WS_POPUP, 0, 0, cx, cy, nullptr, 0))
    return false;
  area.ShowWindow(SW_SHOW);
  return true;
}

// What the window shows at a point: 'F' frame 0, 'W' the frame's white top band, 'B' the
// button face, '?' anything else.
char shownAt(const CBitmap& shot, int x, int y) {
  const COLORREF c = shot.pixel(x, y);
  const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  if (c == GetSysColor(COLOR_BTNFACE)) return 'B';
  if (r > 240 && g > 240 && b > 240) return 'W';
  if (frameOfColour(r, g) == 0 && std::abs(b - 60) <= 3) return 'F';
  return '?';
}

}  // namespace

TEST(StimParaVRM, OpensPlacesAndPaintsTheFirstFrameInTheCallersWindow) {
  RunStateGuard state;
  ShowModeGuard mode;
  testsupport::MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  std::string reason;
  videotest::MovieSpec spec;
  spec.name = "small.avi";
  spec.width = 80;
  spec.height = 60;
  spec.topBand = true;
  const std::string movie = videotest::makeMovie(dir.path(), spec, &reason);
  if (movie.empty()) GTEST_SKIP() << reason;

  CVideoArea area;
  ASSERT_TRUE(makeArea(area, 200, 150));
  CWindowlessVideo p;
  area.para = &p;
  p.m_strNote = CString(movie.c_str());
  ASSERT_EQ(p.initDirectShow(), 1);
  EXPECT_EQ(p.initWindowlessVMR(&area), 1);
  ASSERT_NE(p.control(), nullptr);
  EXPECT_EQ(p.control()->clippingWindow(), &area);
  EXPECT_EQ(p.control()->renderingMode(), VMRMode_Windowless);
  ASSERT_EQ(p.rendFileWindless(), 1);
  // The graph's video sink is the renderer, under its name.
  EXPECT_EQ(p.graph()->videoRendererName(), "Video Mixing Renderer");
  // 2 s: the stimulus time is the length in ms, the wait slice 10 ms more.
  EXPECT_FLOAT_EQ(p.getStimTime(), 2000.0f);
  EXPECT_EQ(p.m_nWaitSlice, 2010);
  EXPECT_TRUE(p.m_bFileReady);
  LONG w = 0, h = 0;
  ASSERT_EQ(p.control()->GetNativeVideoSize(&w, &h, nullptr, nullptr), S_OK);
  EXPECT_EQ(w, 80);
  EXPECT_EQ(h, 60);

  struct Case {
    int showMode;
    CRect area;
    struct Probe {
      int x, y;
      char shown;
    } probes[6];
  };
  const Case cases[] = {
      // "Center": the frame at its own size in the middle, the button face around it.
      {0, CRect(60, 45, 140, 105), {{100, 50, 'W'}, {100, 95, 'F'}, {30, 75, 'B'}, {170, 75, 'B'}, {100, 20, 'B'}, {100, 130, 'B'}}},
      // "Stretch" and "Full Screen": the frame over the whole client area.
      {1, CRect(0, 0, 200, 150), {{100, 10, 'W'}, {100, 140, 'F'}, {2, 75, 'F'}, {197, 75, 'F'}, {2, 2, 'W'}, {197, 147, 'F'}}},
      {2, CRect(0, 0, 200, 150), {{100, 10, 'W'}, {100, 140, 'F'}, {2, 75, 'F'}, {197, 75, 'F'}, {2, 2, 'W'}, {197, 147, 'F'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.showMode);
    CStimParaqvV00::s_nShowVideoMode = c.showMode;
    ASSERT_EQ(p.setVideoPositionOnWnd(&area), 1);
    ASSERT_NE(p.area(), nullptr);
    EXPECT_EQ(*p.area(), c.area);
    RECT source{}, destination{};
    ASSERT_EQ(p.control()->GetVideoPosition(&source, &destination), S_OK);
    EXPECT_EQ(CRect(source), CRect(0, 0, 80, 60));
    EXPECT_EQ(CRect(destination), c.area);
    area.painted = -1;
    CBitmap shot;
    ASSERT_TRUE(afxui::renderWindow(&area, shot));
    EXPECT_EQ(area.painted, 1);
    for (const auto& probe : c.probes) EXPECT_EQ(shownAt(shot, probe.x, probe.y), probe.shown) << probe.x << "," << probe.y;
  }

  // Released, the area the frame had is cleared to the button face by the next paint.
  CStimParaqvV00::s_nShowVideoMode = 0;
  ASSERT_EQ(p.setVideoPositionOnWnd(&area), 1);
  EXPECT_EQ(p.releaseDirectShow(), 1);
  EXPECT_EQ(p.control(), nullptr);
  EXPECT_EQ(p.graph(), nullptr);
  EXPECT_FALSE(p.m_bFileReady);
  ASSERT_NE(p.area(), nullptr);
  CBitmap shot;
  ASSERT_TRUE(afxui::renderWindow(&area, shot));
  EXPECT_EQ(area.painted, 1);
  for (const auto& [x, y] : {std::pair{100, 50}, {100, 95}, {61, 46}, {138, 103}}) EXPECT_EQ(shownAt(shot, x, y), 'B') << x << "," << y;
  // Nothing left to place.
  EXPECT_EQ(p.setVideoPositionOnWnd(&area), 0);
  EXPECT_EQ(p.area(), nullptr);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST(StimParaVRM, RefusesWithoutGraphWindowOrMovieAndSaysNothing) {
  RunStateGuard state;
  ShowModeGuard mode;
  testsupport::MessageBoxRecorder boxes;
  std::string reason;
  if (!CVideoPipeline::available(&reason)) GTEST_SKIP() << reason;
  CVideoArea area;
  ASSERT_TRUE(makeArea(area, 120, 90));
  CWindowlessVideo p;
  area.para = &p;
  p.m_strNote = CString("/no/such/movie.avi");
  const float stimTime = p.getStimTime();

  // No graph: nothing to add the renderer to.
  EXPECT_EQ(p.initWindowlessVMR(&area), E_POINTER);
  EXPECT_EQ(p.rendFileWindless(), 0);
  EXPECT_EQ(p.setVideoPositionOnWnd(&area), 0);
  EXPECT_EQ(p.paintVideoAreaOnWnd(nullptr), 0);

  // No window, or a window object that was never made: the renderer stays in the graph without
  // its windowless control, so nothing can be rendered, and a second renderer is refused.
  ASSERT_EQ(p.initDirectShow(), 1);
  EXPECT_EQ(p.initWindowlessVMR(nullptr), 0);
  EXPECT_EQ(p.control(), nullptr);
  EXPECT_EQ(p.rendFileWindless(), 0);
  EXPECT_EQ(p.initWindowlessVMR(&area), VFW_E_DUPLICATE_NAME);
  ASSERT_EQ(p.initDirectShow(), 1);
  CVideoArea unmade;
  EXPECT_EQ(p.initWindowlessVMR(&unmade), 0);

  // A missing movie: the renderer is there, the file is not.
  ASSERT_EQ(p.initDirectShow(), 1);
  ASSERT_EQ(p.initWindowlessVMR(&area), 1);
  EXPECT_EQ(p.initWindowlessVMR(&area), VFW_E_DUPLICATE_NAME);
  EXPECT_EQ(p.control()->clippingWindow(), &area);  // the first renderer stays
  EXPECT_EQ(p.rendFileWindless(), 0);
  EXPECT_FALSE(p.m_bFileReady);
  EXPECT_FLOAT_EQ(p.getStimTime(), stimTime);
  EXPECT_EQ(p.setVideoPositionOnWnd(&area), 0);  // no frame: no size to place
  // Without a placed area the whole window is the button face.
  CBitmap shot;
  ASSERT_TRUE(afxui::renderWindow(&area, shot));
  EXPECT_EQ(area.painted, 1);
  EXPECT_EQ(shownAt(shot, 60, 45), 'B');
  EXPECT_TRUE(boxes.texts().empty());
}

TEST(VideoMixingRenderer, RefusesWrongModesWindowsAndPositions) {
  std::unique_ptr<CVideoMixingRenderer> r;
  std::string reason;
  if (!CVideoPipeline::available(&reason)) GTEST_SKIP() << reason;
  ASSERT_EQ(CVideoMixingRenderer::create(&r), S_OK);
  CVideoArea area;
  ASSERT_TRUE(makeArea(area, 40, 30));
  // The clipping window belongs to the windowless mode.
  EXPECT_EQ(r->SetVideoClippingWindow(&area), VFW_E_WRONG_STATE);
  EXPECT_EQ(r->SetRenderingMode(VMRMode_Renderless), E_INVALIDARG);
  EXPECT_EQ(r->SetRenderingMode(VMRMode_Windowless), S_OK);
  EXPECT_EQ(r->SetVideoClippingWindow(nullptr), E_INVALIDARG);
  EXPECT_EQ(r->SetVideoClippingWindow(&area), S_OK);
  EXPECT_EQ(r->SetRenderingMode(VMRMode_Windowed), VFW_E_WRONG_STATE);
  // Without a graph there is no movie and so no size.
  LONG w = -1, h = -1;
  EXPECT_EQ(r->GetNativeVideoSize(&w, &h, nullptr, nullptr), VFW_E_NOT_CONNECTED);
  const RECT inverted{10, 10, 5, 20}, fine{0, 0, 40, 30}, negative{-1, 0, 10, 10};
  EXPECT_EQ(r->SetVideoPosition(nullptr, nullptr), E_POINTER);
  EXPECT_EQ(r->SetVideoPosition(nullptr, &inverted), E_INVALIDARG);
  EXPECT_EQ(r->SetVideoPosition(&negative, &fine), E_INVALIDARG);
  EXPECT_EQ(r->SetVideoPosition(nullptr, &fine), S_OK);
  EXPECT_EQ(r->RepaintVideo(&area, nullptr), E_POINTER);
  EXPECT_EQ(r->joinFilterGraph(nullptr, "Video Mixing Renderer"), E_POINTER);
}
