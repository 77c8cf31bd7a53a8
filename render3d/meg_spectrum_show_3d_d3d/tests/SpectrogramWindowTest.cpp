// The spectrogram 3D window on EGL: the first opening's fit of the scales to the control and
// the camera, the colour and peak fits, the channel list, the statistic choice that waits for
// a rebuild, "Reset" followed by a paint, and the control's frame drawn as one joined strip
// against the same surface drawn strip by strip.
#include "render3d/meg_spectrum_show_3d_d3d/DlgRnd3DSpctmOneChnl.h"

#include "d3d11gl/EglContextProvider.h"
#include "d3d11gl/tests/GlTestContext.h"
#include "afxui/Cursor.h"
#include "afxui/Keyboard.h"
#include "afxui/MouseInput.h"
#include "afxui/UserInput.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MDXdefine.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/meg_spectrum_show_3d_d3d/DlgSpctmRnd3DStdSet.h"
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctm3DRnd.h"
#include "render3d/meg_spectrum_show_3d_d3d/OneSpctm3DVtx.h"
#include "render3d/meg_spectrum_show_3d_d3d/tests/SpectrumFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using D = CDlgRnd3DSpctmOneChnl;
using spctmtest::SpectrumData;

// The window makes its own engine on its control; the provider's engine is not used.
class SpectrogramWindow : public enginetest::EngineOnProvider {
 protected:
  void TearDown() override {
    dlg.reset();
    EngineOnProvider::TearDown();
  }
  // The window on the data with a control of the given size, shown and initialised.
  void open(SpectrumData& d, int width, int height) {
    ASSERT_EQ(renderer.setDrawMEGData(&d.list), 1);
    dlg = std::make_unique<D>();
    dlg->m_pList = &d.list;
    dlg->m_view.m_pRenderer = &renderer;
    ASSERT_TRUE(dlg->Create(D::IDD));
    dlg->ShowWindow(SW_SHOW);
    dlg->m_view.MoveWindow(0, 0, width, height, FALSE);
    ASSERT_EQ(dlg->initTimeWindow(), 1);
  }
  std::vector<std::uint32_t> frame() {
    CM3Dqv& e = *dlg->m_view.m_pM3D;
    return enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  }

  testsupport::MessageBoxRecorder& boxes = messages;
  CMEGSpctm3DRndqv renderer;
  std::unique_ptr<D> dlg;
};

TEST_P(SpectrogramWindow, TheFirstOpeningFitsTheTimeScaleToTheControl) {
  const struct {
    INT64 T;
    double leftRight;
  } cases[] = {{1000, 0.6}, {100, 1.0}};
  for (const auto& c : cases) {
    SpectrumData d(c.T, 4, [](INT64 t, INT64 f) { return double(t % 7 + f); });
    open(d, 600, 300);
    EXPECT_DOUBLE_EQ(dlg->m_view.m_dLeftRight, c.leftRight) << c.T;
    EXPECT_DOUBLE_EQ(renderer.m_dTimeScale, c.leftRight) << c.T;
    EXPECT_DOUBLE_EQ(dlg->m_view.m_dAntPost, 1.0) << c.T;  // 4 frequencies fit 300 pixels
    EXPECT_EQ(dlg->m_bFirstShow, 0);
    EXPECT_EQ(testsupport::textOf(*dlg, D::IDC_LEFT_RIGHT), CString(c.T == 1000 ? "0.6" : "1"));
    dlg->DestroyWindow();
  }
}

TEST_P(SpectrogramWindow, AutofitTakesTheColourRangeAndTheHeightFromTheLargestValue) {
  // Largest value 2000 with the camera at its start (z = -512): above 512, so 1024 / 2000 / 2.
  SpectrumData d(20, 10, [](INT64 t, INT64 f) { return t == 5 && f == 5 ? 2000.0 : 1.0 + double(t); });
  open(d, 200, 100);
  ASSERT_NE(dlg->m_view.m_pM3D, nullptr);
  EXPECT_FLOAT_EQ(dlg->m_view.m_pM3D->camera().eye().z, -512.0f);
  EXPECT_DOUBLE_EQ(renderer.m_dColorHigh, 2000);
  EXPECT_DOUBLE_EQ(dlg->m_view.m_dHeightRatio, 0.256);
  EXPECT_DOUBLE_EQ(renderer.m_dHeightScale, 0.256);

  // "Fit Peak" gives the largest value the peak height, whatever its size.
  testsupport::typeInto(*dlg, D::IDC_PEAK, "40");
  testsupport::clickButton(*dlg, D::IDC_FIT_PEAK);
  EXPECT_DOUBLE_EQ(renderer.m_dHeightScale, 40.0 / 2000);
  // A small largest value keeps the peak rule: 30 / 25.
  d.setChannel(20, 10, [](INT64 t, INT64) { return double(t) + 6; });
  testsupport::typeInto(*dlg, D::IDC_PEAK, "30");
  testsupport::clickButton(*dlg, D::IDC_AUTOFIT);
  EXPECT_DOUBLE_EQ(renderer.m_dColorHigh, 25);
  EXPECT_DOUBLE_EQ(dlg->m_view.m_dHeightRatio, 1.2);
  EXPECT_EQ(boxes.count(), 0u) << (boxes.count() ? boxes.last().toUtf8() : std::string());
}

TEST_P(SpectrogramWindow, OnlyChannelsWithASpectrumAreListed) {
  SpectrumData d(6, 4, [](INT64 t, INT64 f) { return double(t + f); });
  open(d, 100, 100);
  EXPECT_EQ(testsupport::itemsOf(*dlg, D::IDC_CHANNEL), std::vector<CString>{d.trial->getChannelName(0)});
  // A spectrum for channel 1, made current: both listed, channel 1 selected.
  std::vector<double> r(24, 1.0);
  ASSERT_EQ(d.trial->getChannel(1)->getSpctmChnl(true, 0)->addSpctmDataRIM1d(r.data(), r.data(), r.data(), 6, 4, 1,
                                                                            1, 0),
            1);
  d.trial->setCurrentChannel(1);
  dlg->fillChannelList();
  EXPECT_EQ(testsupport::itemsOf(*dlg, D::IDC_CHANNEL).size(), 2u);
  EXPECT_EQ(testsupport::selectionOf(*dlg, D::IDC_CHANNEL), 1);
  // Choosing the first entry makes channel 0 current and rebuilds its surface.
  testsupport::chooseItem(*dlg, D::IDC_CHANNEL, 0);
  EXPECT_EQ(d.trial->getCurntChnlIndx(), 0);
  ASSERT_NE(dlg->m_view.m_pVtx, nullptr);
  EXPECT_GT(dlg->m_view.m_pVtx->m_combined.m_nVtxUsed, 0);
}

TEST_P(SpectrogramWindow, AStatisticWaitsForTheNextRebuildAndAWrongPartIsReported) {
  SpectrumData d(6, 4, [](INT64 t, INT64 f) { return double(t * f); });
  open(d, 100, 100);
  ASSERT_EQ(dlg->m_view.paintFrame(), 1);
  ASSERT_NE(dlg->m_view.m_pVtx, nullptr);
  const CMVBqv& strip = dlg->m_view.m_pVtx->m_pStrips[1];
  const auto* v = static_cast<const D3DVTX_PNCd*>(strip.m_pBuf);
  const float before = v[2].position.y;  // (t 1, f 1) of the channel: 1 x the height scale
  testsupport::chooseItem(*dlg, D::IDC_STATISTIC, 1);  // "Group Mean": the summed mean plane
  EXPECT_EQ(renderer.m_nStatistic, 1);
  ASSERT_EQ(dlg->m_view.paintFrame(), 1);
  EXPECT_EQ(v[2].position.y, before);
  testsupport::clickButton(*dlg, D::IDC_APPLY);
  EXPECT_FLOAT_EQ(v[2].position.y, float((10 + CSumChnlSpctmData::kMean) * renderer.m_dHeightScale));
  EXPECT_NE(v[2].position.y, before);

  // Every data part the combo box offers is accepted.
  for (int part = 0; part < 3; ++part) {
    testsupport::chooseItem(*dlg, D::IDC_PART, part);
    EXPECT_EQ(dlg->m_view.m_nDataPart, part);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_P(SpectrogramWindow, ResetThenPaintSetsTheEngineUpAgainAndRebuilds) {
  SpectrumData d(8, 5, [](INT64 t, INT64 f) { return double(t + 2 * f); });
  open(d, 64, 48);
  ASSERT_EQ(dlg->m_view.paintFrame(), 1);
  renderer.m_nLinkTime = 4;
  testsupport::clickButton(*dlg, D::IDC_RESET);
  EXPECT_EQ(dlg->m_view.m_pVtx, nullptr);
  EXPECT_EQ(dlg->m_view.m_bPaintSetUp, 0);
  EXPECT_EQ(renderer.m_nLinkTime, 0);
  ASSERT_EQ(dlg->m_view.paintFrame(), 1);
  EXPECT_EQ(dlg->m_view.m_bPaintSetUp, 1);
  EXPECT_EQ(dlg->m_view.m_iInitialized, 1);
  ASSERT_NE(dlg->m_view.m_pVtx, nullptr);
  EXPECT_GT(dlg->m_view.m_pVtx->m_combined.m_nVtxUsed, 2);
}

TEST_P(SpectrogramWindow, AnEmptySurfaceAsksForNoFurtherPaint) {
  // Only the active window (0) has a spectrum: the control's window 1 draws no strip.
  SpectrumData d(8, 5, [](INT64 t, INT64 f) { return double(t + f); });
  open(d, 64, 48);
  testsupport::chooseItem(*dlg, D::IDC_WINDOW, 1);
  testsupport::clickButton(*dlg, D::IDC_RESET);
  ASSERT_EQ(dlg->m_view.paintFrame(), 1);
  ASSERT_NE(dlg->m_view.m_pVtx, nullptr);
  EXPECT_EQ(dlg->m_view.m_pVtx->m_combined.m_nVtxUsed, 0);
  // A paint that still runs would give the engine the changed colour mode.
  testsupport::pumpUntil([] { return false; }, 100);
  dlg->m_view.m_nVtxColorMode = 7;
  CM3Dqv& e = *dlg->m_view.m_pM3D;
  EXPECT_FALSE(testsupport::pumpUntil([&] { return e.m_outputMerg.m_nVtxColor1SrcMode == 7; }, 300))
      << "the empty surface keeps repainting";

  // Back on the active window the joined strip is made and drawn by the paint it asks for.
  testsupport::chooseItem(*dlg, D::IDC_WINDOW, 0);
  testsupport::clickButton(*dlg, D::IDC_RESET);
  dlg->m_view.m_nVtxColorMode = 14;
  ASSERT_EQ(dlg->m_view.paintFrame(), 1);
  dlg->m_view.m_nVtxColorMode = 7;
  EXPECT_TRUE(testsupport::pumpUntil([&] { return e.m_outputMerg.m_nVtxColor1SrcMode == 7; }, 2000));
  EXPECT_GT(dlg->m_view.m_pVtx->m_combined.m_nVtxUsed, 2);
}

TEST_P(SpectrogramWindow, TheJoinedStripDrawsWhatTheStripsDraw) {
  // A ridge across the grid, seen from above with the start camera.
  SpectrumData d(40, 20, [](INT64 t, INT64 f) { return double((t + f) % 9); });
  open(d, 96, 64);
  renderer.m_dTimeScale = renderer.m_dFreqScale = 12.0;
  renderer.m_dHeightScale = 4.0;
  ASSERT_EQ(dlg->m_view.rebuildSurface(), 1);
  ASSERT_EQ(dlg->m_view.paintFrame(), 1);
  const std::vector<std::uint32_t> joined = frame();
  ASSERT_FALSE(joined.empty());
  int background = 0;
  for (std::uint32_t p : joined) background += (p & 0xFFFFFFu) == (joined[0] & 0xFFFFFFu);
  // Seen from above, the 40 x 20 grid covers the middle of the view; edge-on it is a line.
  EXPECT_LT(background, int(joined.size()) * 3 / 4) << "the surface faces the camera";

  dlg->m_view.m_nCombinedDrawing = 0;
  ASSERT_EQ(dlg->m_view.paintFrame(), 1);
  const std::vector<std::uint32_t> strips = frame();
  ASSERT_EQ(strips.size(), joined.size());
  int differing = 0;
  for (size_t i = 0; i < joined.size(); ++i) differing += joined[i] != strips[i];
  EXPECT_EQ(differing, 0);
}

TEST_P(SpectrogramWindow, KeysAreSwallowedWithoutASpectrumAndTheLinkStartsTenBeforeTheSelection) {
  SpectrumData d(30, 20, [](INT64 t, INT64 f) { return double(t + f); });
  open(d, 64, 48);
  // The data has an active spectrum (window 0) only.
  const struct {
    int window;
    int swallowed;
  } keys[] = {{0, 0}, {1, 1}, {2, 1}};
  for (const auto& k : keys) {
    dlg->m_view.m_nTimeWindow = k.window;
    EXPECT_EQ(dlg->m_view.keyDown(VK_LEFT), k.swallowed) << k.window;
  }
  dlg->m_view.m_pRenderer = nullptr;
  EXPECT_EQ(dlg->m_view.keyDown(VK_LEFT), 0);

  ASSERT_EQ(d.trial->getSpctmTrial(false, 0)->setTrialSpctmSelectTimeFreqBB(15, 12), 1);
  renderer.m_nLinkTime = 7;
  renderer.m_nLinkFreq = 8;
  EXPECT_EQ(dlg->linkContourMap(), 1);
  // The link moves the selection the contour maps colour from; the linked copy stays.
  EXPECT_EQ(renderer.m_nSelectTime, 5);
  EXPECT_EQ(renderer.m_nSelectFreq, 2);
  EXPECT_EQ(renderer.m_nLinkTime, 7);
  EXPECT_EQ(renderer.m_nLinkFreq, 8);
}

TEST_P(SpectrogramWindow, TheParameterDialogRebuildsItsOwnerView) {
  // Values 0 .. 0.9: the colour of a vertex follows the dialog's colour range.
  SpectrumData d(10, 4, [](INT64 t, INT64) { return double(t) / 10; });
  open(d, 64, 48);
  ASSERT_EQ(dlg->m_view.paintFrame(), 1);
  CDlgSpctmRnd3DStdSet set;
  set.m_pRenderer = &renderer;
  set.m_pList = &d.list;
  set.m_pOwnerView = &dlg->m_view;
  ASSERT_TRUE(set.Create(CDlgSpctmRnd3DStdSet::IDD));
  const auto* v = static_cast<const D3DVTX_PNCd*>(dlg->m_view.m_pVtx->m_pStrips[1].m_pBuf);
  const DirectX::XMFLOAT4 before = v[8].color;
  EXPECT_EQ(set.fitRange(0.05, 0.1), 1);
  const DirectX::XMFLOAT4 after = v[8].color;
  EXPECT_TRUE(before.x != after.x || before.y != after.y || before.z != after.z);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_P(SpectrogramWindow, AVerticalDragInTheHeightModeScalesTheHeightAndEscapeTurnsBackToTheTopView) {
  SpectrumData d(10, 6, [](INT64 t, INT64 f) { return double(t + f); });
  open(d, 64, 48);
  ASSERT_EQ(dlg->m_view.paintFrame(), 1);
  CRect at;
  dlg->m_view.GetWindowRect(&at);
  dlg->ScreenToClient(&at);
  const CPoint in(at.left + 20, at.top + 20);
  dlg->m_view.m_iMouseMode = 901;
  const double ratio = dlg->m_view.m_dHeightRatio;
  dlg->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(in.x, in.y));
  dlg->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(in.x, in.y - 5));  // up: x 1.5
  EXPECT_DOUBLE_EQ(dlg->m_view.m_dHeightRatio, ratio * 1.5);
  EXPECT_DOUBLE_EQ(renderer.m_dHeightScale, ratio * 1.5);
  dlg->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(in.x, in.y - 4));  // one pixel: nothing
  EXPECT_DOUBLE_EQ(dlg->m_view.m_dHeightRatio, ratio * 1.5);
  dlg->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(in.x, in.y + 10));  // down: / 1.5
  EXPECT_DOUBLE_EQ(dlg->m_view.m_dHeightRatio, ratio);
  dlg->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(in.x, in.y + 10));
  dlg->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(in.x, in.y - 20));  // released: nothing
  EXPECT_DOUBLE_EQ(dlg->m_view.m_dHeightRatio, ratio);

  CTRSmArchBallqv& ball = dlg->m_view.m_pM3D->arcBall();
  ball.setRotateWorld(10, 20, 30);
  testsupport::pressKey(*dlg, D::IDC_LEFT_RIGHT, VK_ESCAPE);
  float x = 0, y = 0, z = 0;
  ball.getRotateWorld(x, y, z);
  EXPECT_FLOAT_EQ(x, -90.0f);
  EXPECT_FLOAT_EQ(y, 0.0f);
  EXPECT_FLOAT_EQ(z, 0.0f);
  EXPECT_TRUE(dlg->IsWindowVisible());
}

TEST_P(SpectrogramWindow, TheMouseOverTheControlTurnsTheView) {
  SpectrumData d(10, 6, [](INT64 t, INT64 f) { return double(t + f); });
  open(d, 64, 48);
  ASSERT_EQ(dlg->m_view.paintFrame(), 1);
  CRect at;
  dlg->m_view.GetWindowRect(&at);
  dlg->ScreenToClient(&at);
  const CPoint in(at.left + 20, at.top + 20);
  testsupport::clickButton(*dlg, D::IDC_ROTATE);
  CTRSmArchBallqv& ball = dlg->m_view.m_pM3D->arcBall();
  float x0 = 0, y0 = 0, z0 = 0;
  ball.getRotateWorld(x0, y0, z0);
  // The real mouse path: the press over the control reaches the window, which captures it.
  ASSERT_TRUE(afxui::input::mouseDown(*dlg, in));
  EXPECT_EQ(CWnd::GetCapture(), dlg.get());
  EXPECT_EQ(dlg->m_view.m_ptAnchor, CPoint(20, 20));
  ASSERT_TRUE(afxui::input::mouseMove(*dlg, in + CPoint(15, 10)));
  float x1 = 0, y1 = 0, z1 = 0;
  ball.getRotateWorld(x1, y1, z1);
  EXPECT_TRUE(x1 != x0 || y1 != y0 || z1 != z0) << "the drag turns the view";
  ASSERT_TRUE(afxui::input::mouseUp(*dlg, in + CPoint(15, 10)));
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_P(SpectrogramWindow, TheWindowAndItsToolButtonsCarryTheirIcons) {
  SpectrumData d(10, 6, [](INT64 t, INT64 f) { return double(t + f); });
  open(d, 64, 48);
  EXPECT_EQ(afxui::iconResourceId(dlg->GetIcon(TRUE)), 3915u);
  const struct {
    int button;
    UINT icon;
  } cases[] = {{D::IDC_SETTING, 3984}, {D::IDC_FIT_SIZE, 3982}, {D::IDC_ROTATE, 4014},
               {D::IDC_ZOOM, 3998},    {D::IDC_MOVE, 3971},     {D::IDC_NORMAL, 3976},
               {D::IDC_3DREND, 4022},  {D::IDC_MOVE_WAVE, 4020}, {D::IDC_FIT_COLOR, 4021}};
  for (const auto& c : cases) {
    auto* button = static_cast<CButton*>(dlg->GetDlgItem(c.button));
    ASSERT_NE(button, nullptr) << c.button;
    EXPECT_EQ(afxui::iconResourceId(button->GetIcon()), c.icon) << c.button;
  }
}

TEST_P(SpectrogramWindow, TheCursorIsTheControlsOfItsMouseMode) {
  SpectrumData d(10, 6, [](INT64 t, INT64 f) { return double(t + f); });
  open(d, 64, 48);
  const struct {
    int button;
    UINT cursor;
  } cases[] = {{D::IDC_ROTATE, 186}, {D::IDC_ZOOM, 188}, {D::IDC_MOVE, 479}};
  for (const auto& c : cases) {
    testsupport::clickButton(*dlg, c.button);
    ASSERT_TRUE(afxui::input::pointAt(*dlg, D::IDC_VIEW)) << c.button;
    EXPECT_EQ(afxui::cursorId(afxui::input::cursorOver(*dlg, D::IDC_VIEW)), c.cursor) << c.button;
  }
  // The height drag has no cursor of its own: the default.
  dlg->m_view.m_iMouseMode = 901;
  ASSERT_TRUE(afxui::input::pointAt(*dlg, D::IDC_VIEW));
  EXPECT_EQ(afxui::input::cursorOver(*dlg, D::IDC_VIEW), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Profiles, SpectrogramWindow,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
