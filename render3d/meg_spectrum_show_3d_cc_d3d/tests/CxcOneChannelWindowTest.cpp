// The cross-channel one-channel window on EGL: the surface of the current pair and of the trial
// mean, minimum and maximum at the NumPy values, the caption and the disabled time-window box,
// the control's size, the first refresh's "Autofit", "Refresh", "Reset" followed by a paint, a
// vertex set left without strips, the mouse modes with the height drag, and "setting".
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgRnd3DSpctmCxCOneChnl.h"

#include "afxui/Cursor.h"
#include "afxui/MouseInput.h"
#include "render3d/d3d_11/MDXdefine.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgSpctmCxCRnd3DStdSet.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/OneSpctmCxC3DVtx.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/tests/CxcOneChannelData.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using D = CDlgRnd3DSpctmCxCOneChnl;
using namespace cxc3dtest;

class CxcOneChannelWindow : public enginetest::EngineOnProvider {
 protected:
  void TearDown() override {
    dlg.reset();
    EngineOnProvider::TearDown();
  }
  // The window bound as the facade binds it, with a control of the given size, refreshed.
  void open(CxcData& d, int width, int height, int window = 0) {
    ASSERT_EQ(renderer.setDrawMEGData(&d.list), 1);
    dlg = std::make_unique<D>();
    dlg->control().renderer = &renderer;
    dlg->control().setCbfGetMEGData(&d.list);
    dlg->setTimeWindow(window);
    dlg->setDataList(&d.list);
    dlg->refreshData();
    ASSERT_TRUE(dlg->Create(D::IDD));
    dlg->ShowWindow(SW_SHOW);
    dlg->control().MoveWindow(0, 0, width, height, FALSE);
    ASSERT_EQ(dlg->refreshFromControl(), 1);
  }
  std::string lastBox() { return messages.count() ? messages.last().toUtf8() : std::string(); }

  CMEGSpctmCxC3DRndqv renderer;
  std::unique_ptr<D> dlg;
};

// The strips of the two-sided view against a T x F grid times the height scale: strip f holds
// (t, f) then (t, f + 1) for t up to T - 2.
void expectSurface(const COneSpctmCxC3DVtx* vtx, const double* grid, double height, const std::string& what) {
  ASSERT_NE(vtx, nullptr) << what;
  ASSERT_EQ(vtx->m_stripCount, kOneF - 1) << what;
  for (int f = 0; f + 1 < kOneF; ++f) {
    const CMVBqv& strip = vtx->m_pStrips[f];
    ASSERT_EQ(strip.m_nVtxUsed, 2 * (kOneT - 1)) << what << " strip " << f;
    const auto* v = static_cast<const D3DVTX_PNCd*>(strip.m_pBuf);
    for (int t = 0; t + 1 < kOneT; ++t) {
      EXPECT_FLOAT_EQ(v[2 * t].position.y, float(grid[t * kOneF + f] * height)) << what << " t " << t << " f " << f;
      EXPECT_FLOAT_EQ(v[2 * t + 1].position.y, float(grid[t * kOneF + f + 1] * height))
          << what << " t " << t << " f " << f + 1;
    }
  }
}

TEST_P(CxcOneChannelWindow, TheSurfaceShowsThePairOrTheTrialStatisticOfThePart) {
  OneChannelData d;
  open(d, 64, 48);
  renderer.m_nPolarity = 1;
  // "Update" recomputes the summaries over all pairs; the fixture's flat summaries go.
  testsupport::clickButton(*dlg, D::IDC_UPDATE);
  const char* names[] = {"MEG Sensor", "Trial Mean", "Trial Min", "Trial Max"};
  for (const OneShown& s : kOneShown) {
    const std::string what = std::string(names[s.statistic]) + " of part " + std::to_string(s.part);
    testsupport::chooseItem(*dlg, D::IDC_PART, s.part);
    testsupport::chooseItem(*dlg, D::IDC_STATISTIC, s.statistic);
    EXPECT_EQ(dlg->control().dataPart, s.part);
    EXPECT_EQ(renderer.m_nStatistic, s.statistic);
    ASSERT_EQ(dlg->control().paintFrame(), 1) << what;
    expectSurface(dlg->control().vertexSet, s.grid, renderer.m_dHeightScale, what);
  }
  EXPECT_EQ(messages.count(), 0u) << lastBox();
}

TEST_P(CxcOneChannelWindow, TheCaptionFollowsTheTimeWindowOfTheDisabledBox) {
  OneChannelData d;
  open(d, 64, 48);
  EXPECT_FALSE(dlg->GetDlgItem(D::IDC_WINDOW)->IsWindowEnabled());
  const struct {
    int window;
    const char* caption;
  } cases[] = {{0, "Spectrogram 3D: Active  time window"},
               {1, "Spectrogram 3D: Control time window"},
               {2, "Spectrogram 3D: Mix of Active/Control time windows"},
               {3, "Spectrogram 3D: Unknown spectral class"}};
  for (const auto& c : cases) {
    dlg->setTimeWindow(c.window);
    EXPECT_EQ(dlg->control().timeWindow, c.window);
    ASSERT_EQ(dlg->refreshFromControl(), 1);
    CString text;
    dlg->GetWindowText(text);
    EXPECT_EQ(text, CString(c.caption)) << c.window;
    EXPECT_EQ(dlg->title, CString(c.caption));
    if (c.window < 3) EXPECT_EQ(testsupport::selectionOf(*dlg, D::IDC_WINDOW), c.window);
  }
}

TEST_P(CxcOneChannelWindow, ResizingKeepsTheControlTenPixelsInsideTheRightAndBottomEdges) {
  OneChannelData d;
  open(d, 64, 48);
  dlg->control().MoveWindow(5, 20, 64, 48, FALSE);
  const struct {
    int w, h;
  } sizes[] = {{300, 200}, {120, 90}};
  for (const auto& s : sizes) {
    testsupport::resizeClient(*dlg, s.w, s.h);
    CRect at;
    dlg->control().GetWindowRect(&at);
    dlg->ScreenToClient(&at);
    EXPECT_EQ(at, CRect(5, 20, s.w - 10, s.h - 10)) << s.w << " x " << s.h;
  }
}

TEST_P(CxcOneChannelWindow, TheFirstRefreshFitsColoursAndScalesOnce) {
  // Colours: the absolute range pulled in by a quarter at both ends. Scales: a control narrower
  // than the time points or lower than the frequencies shrinks them; a largest value above the
  // camera distance (512 at the start) gives 1024 / largest / 2. Otherwise the renderer's
  // scales (1, 0.1, 1) stay.
  const struct {
    INT64 T, F;
    int w, h;
    double peak, low, high, leftRight, antePoste, valueRatio;
  } cases[] = {{200, 100, 100, 50, 2000, 1 + 1999 / 4.0, 2000 - 1999 / 4.0, 0.5, 0.5, 0.256},
               {20, 10, 100, 50, 3, 1.5, 2.5, 1.0, 0.1, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.T);
    renderer.m_dTimeScale = 1.0;  // the renderer's own scales
    renderer.m_dFreqScale = 0.1;
    renderer.m_dHeightScale = 1.0;
    CxcData d(1, 1, c.T, c.F, [&](INT64, INT64, INT64 t, INT64 f) { return t == 2 && f == 1 ? c.peak : 1.0 + t % 3; });
    open(d, c.w, c.h);
    EXPECT_EQ(dlg->firstRefresh, 0);
    EXPECT_DOUBLE_EQ(renderer.m_dColorLow, c.low);
    EXPECT_DOUBLE_EQ(renderer.m_dColorHigh, c.high);
    EXPECT_DOUBLE_EQ(dlg->control().leftRight, c.leftRight);
    EXPECT_DOUBLE_EQ(dlg->control().antePoste, c.antePoste);
    EXPECT_DOUBLE_EQ(dlg->control().valueRatio, c.valueRatio);
    EXPECT_DOUBLE_EQ(renderer.m_dTimeScale, c.leftRight);
    EXPECT_DOUBLE_EQ(renderer.m_dFreqScale, c.antePoste);
    EXPECT_DOUBLE_EQ(renderer.m_dHeightScale, c.valueRatio);
    EXPECT_EQ(testsupport::textOf(*dlg, D::IDC_LEFT_RIGHT), CString(c.leftRight == 0.5 ? "0.5" : "1"));
    // A later refresh leaves the fit alone.
    renderer.m_dColorHigh = 7;
    ASSERT_EQ(dlg->refreshFromControl(), 1);
    EXPECT_DOUBLE_EQ(renderer.m_dColorHigh, 7);
    dlg->DestroyWindow();
  }
  EXPECT_EQ(messages.count(), 0u) << lastBox();

  // A flat surface is reported and fitted all the same.
  CxcData flat(1, 1, 6, 5, [](INT64, INT64, INT64, INT64) { return -2.0; });
  open(flat, 64, 48);
  ASSERT_EQ(messages.count(), 1u);
  EXPECT_EQ(messages.last(), CString("Spectral data range error!?"));
  EXPECT_DOUBLE_EQ(renderer.m_dColorLow, 2);
  EXPECT_DOUBLE_EQ(renderer.m_dColorHigh, 2);
}

TEST_P(CxcOneChannelWindow, RefreshTakesTheFieldsIntoTheRendererAndTheControl) {
  OneChannelData d;
  open(d, 64, 48);
  testsupport::typeInto(*dlg, D::IDC_LEFT_RIGHT, "2.5");
  testsupport::typeInto(*dlg, D::IDC_ANT_POST, "0.4");
  testsupport::typeInto(*dlg, D::IDC_RATIO, "3");
  testsupport::setChecked(*dlg, D::IDC_INFO, 1);
  testsupport::setChecked(*dlg, D::IDC_BAR, 0);
  EXPECT_DOUBLE_EQ(renderer.m_dTimeScale, 1.0);  // the edits wait for "Refresh"
  testsupport::clickButton(*dlg, D::IDC_REFRESH);
  EXPECT_DOUBLE_EQ(renderer.m_dTimeScale, 2.5);
  EXPECT_DOUBLE_EQ(renderer.m_dFreqScale, 0.4);
  EXPECT_DOUBLE_EQ(renderer.m_dHeightScale, 3);
  EXPECT_EQ(renderer.m_bInfoShown, 1);
  EXPECT_EQ(dlg->control().showBar, 0);
  // The surface is drawn with the new scales at the next paint.
  ASSERT_EQ(dlg->control().paintFrame(), 1);
  expectSurface(dlg->control().vertexSet, kOneShown[0].grid, 3, "pair after Refresh");
}

TEST_P(CxcOneChannelWindow, ResetThenPaintSetsTheSceneUpAgainAndRebuilds) {
  OneChannelData d;
  open(d, 64, 48);
  ASSERT_EQ(dlg->control().paintFrame(), 1);
  ASSERT_NE(dlg->control().vertexSet, nullptr);
  testsupport::clickButton(*dlg, D::IDC_RESET);
  EXPECT_EQ(dlg->control().vertexSet, nullptr);
  EXPECT_EQ(dlg->control().m_iInitialized, 0);
  ASSERT_EQ(dlg->control().paintFrame(), 1);
  EXPECT_EQ(dlg->control().m_iInitialized, 1);
  expectSurface(dlg->control().vertexSet, kOneShown[0].grid, renderer.m_dHeightScale, "after Reset");
}

TEST_P(CxcOneChannelWindow, AVertexSetLeftWithoutStripsStaysEmptyUntilReset) {
  OneChannelData d;  // data of the active time window only
  open(d, 64, 48, 1);
  ASSERT_EQ(dlg->control().paintFrame(), 1);
  ASSERT_NE(dlg->control().vertexSet, nullptr);
  EXPECT_EQ(dlg->control().vertexSet->m_stripCount, 0);
  dlg->setTimeWindow(0);
  ASSERT_EQ(dlg->control().paintFrame(), 1);
  EXPECT_EQ(dlg->control().vertexSet->m_stripCount, 0);
  testsupport::clickButton(*dlg, D::IDC_RESET);
  ASSERT_EQ(dlg->control().paintFrame(), 1);
  expectSurface(dlg->control().vertexSet, kOneShown[0].grid, renderer.m_dHeightScale, "after Reset");
}

TEST_P(CxcOneChannelWindow, MouseModesAndTheHeightDragOfMoveWave) {
  OneChannelData d;
  open(d, 64, 48);
  const struct {
    int button, mode;
  } modes[] = {{D::IDC_NORMAL, 300}, {D::IDC_MOVE, 303}, {D::IDC_ZOOM, 302}, {D::IDC_ROTATE, 301},
               {D::IDC_MOVE_WAVE, 901}};
  for (const auto& m : modes) {
    testsupport::clickButton(*dlg, m.button);
    EXPECT_EQ(dlg->control().m_iMouseMode, m.mode) << m.button;
  }
  const double start = dlg->control().valueRatio;
  dlg->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
  EXPECT_EQ(dlg->control().m_ptAnchor, CPoint(30, 30));
  const struct {
    int y;
    double ratio;
  } moves[] = {{20, start * 1.5}, {21, start * 1.5}, {31, start}, {40, start / 1.5}};
  for (const auto& m : moves) {
    dlg->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, m.y));
    EXPECT_DOUBLE_EQ(dlg->control().valueRatio, m.ratio) << m.y;
    EXPECT_DOUBLE_EQ(renderer.m_dHeightScale, m.ratio) << m.y;
  }
  dlg->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(30, 40));
  dlg->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(30, 10));  // released: no drag
  EXPECT_DOUBLE_EQ(dlg->control().valueRatio, start / 1.5);
}

// The real mouse path: a press over the control reaches the window, which captures the mouse
// and drags the height in the move-wave mode until the release.
TEST_P(CxcOneChannelWindow, TheMouseOverTheControlReachesTheWindow) {
  OneChannelData d;
  open(d, 64, 48);
  testsupport::clickButton(*dlg, D::IDC_MOVE_WAVE);
  const double start = dlg->control().valueRatio;
  ASSERT_TRUE(afxui::input::mouseDown(*dlg, CPoint(30, 30)));
  EXPECT_EQ(CWnd::GetCapture(), dlg.get());
  EXPECT_EQ(dlg->control().m_ptAnchor, CPoint(30, 30));
  ASSERT_TRUE(afxui::input::mouseMove(*dlg, CPoint(30, 20)));
  EXPECT_DOUBLE_EQ(dlg->control().valueRatio, start * 1.5);
  ASSERT_TRUE(afxui::input::mouseUp(*dlg, CPoint(30, 20)));
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_P(CxcOneChannelWindow, TheWindowAndItsPictureButtonsCarryTheirIcons) {
  OneChannelData d;
  open(d, 64, 48);
  EXPECT_EQ(afxui::iconResourceId(dlg->GetIcon(TRUE)), 3915u);
  const struct {
    int button;
    UINT icon;
  } cases[] = {{D::IDC_3DMAP, 3982}, {D::IDC_SETTING, 3984}, {D::IDC_NORMAL, 3976},
               {D::IDC_MOVE, 3971},  {D::IDC_ZOOM, 3998},    {D::IDC_ROTATE, 4014},
               {D::IDC_3DREND, 4022}, {D::IDC_MOVE_WAVE, 4020}, {D::IDC_SOURCE, 4021}};
  for (const auto& c : cases) {
    auto* button = static_cast<CButton*>(dlg->GetDlgItem(c.button));
    ASSERT_NE(button, nullptr) << c.button;
    EXPECT_EQ(afxui::iconResourceId(button->GetIcon()), c.icon) << c.button;
  }
}

TEST_P(CxcOneChannelWindow, TheCursorIsTheControlsOfItsMouseMode) {
  OneChannelData d;
  open(d, 64, 48);
  const struct {
    int button;
    UINT cursor;  // 0: the window's default
  } cases[] = {{D::IDC_ROTATE, 186}, {D::IDC_ZOOM, 188}, {D::IDC_MOVE, 479}, {D::IDC_NORMAL, 0},
               {D::IDC_MOVE_WAVE, 0}};
  for (const auto& c : cases) {
    testsupport::clickButton(*dlg, c.button);
    ASSERT_TRUE(afxui::input::pointAt(*dlg, D::IDC_VIEW)) << c.button;
    EXPECT_EQ(afxui::cursorId(afxui::input::cursorOver(*dlg, D::IDC_VIEW)), c.cursor) << c.button;
  }
}

TEST_P(CxcOneChannelWindow, SettingRegistersTheControlOnceAndHandsTheDialogItsState) {
  OneChannelData d;
  open(d, 64, 48);
  CDlgSpctmCxCRnd3DStdSet set;
  ASSERT_TRUE(set.Create(CDlgSpctmCxCRnd3DStdSet::IDD));
  testsupport::clickButton(*dlg, D::IDC_SETTING);  // no dialog yet: nothing happens
  EXPECT_EQ(set.m_pWnds[0], nullptr);
  dlg->setDlgSet(&set);
  dlg->setDataPart(2);
  EXPECT_EQ(testsupport::selectionOf(*dlg, D::IDC_PART), 2);
  for (int i = 0; i < 2; ++i) testsupport::clickButton(*dlg, D::IDC_SETTING);
  EXPECT_EQ(set.m_pWnds[0], &dlg->control());
  EXPECT_EQ(set.m_pWnds[1], nullptr);
  EXPECT_EQ(set.m_pRenderer, &renderer);
  EXPECT_EQ(set.m_pList, &d.list);
  EXPECT_EQ(set.m_nDataPart, 2);
  EXPECT_EQ(testsupport::selectionOf(set, CDlgSpctmCxCRnd3DStdSet::IDC_PART), 2);
  EXPECT_TRUE(set.IsWindowVisible());
  EXPECT_EQ(set.m_bFirstLoad, 0);  // refreshed from the data
  EXPECT_DOUBLE_EQ(set.m_dTrialMax, kOneRowAbs[2][kOnePairRow][1]);
}

INSTANTIATE_TEST_SUITE_P(Profiles, CxcOneChannelWindow,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
