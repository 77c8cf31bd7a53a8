// The outputs' refusals: a headless output of an impossible size, and the stimulus window on a
// Qt platform without OpenGL window surfaces (the tests' offscreen platform).
#include "stimulus/d3d/StimOutput.h"

#include "stimulus/d3d/D3Dstim.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <string>

namespace {

TEST(StimOutput, HeadlessOutputRefusesSizesOutOfRange) {
  for (const auto& [w, h] : {std::pair{0, 100}, std::pair{100, -1}, std::pair{16385, 10}}) {
    std::string reason;
    EXPECT_EQ(CStimHeadlessOutput::create(w, h, &reason), nullptr) << w << " x " << h;
    EXPECT_EQ(reason, "the output size is out of range");
  }
}

TEST(StimOutput, StimulusWindowNeedsAPlatformWithOpenGLWindows) {
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) GTEST_SKIP() << "not on the offscreen platform";
  std::string reason;
  EXPECT_EQ(CStimWindowOutput::create(0, &reason), nullptr);
  EXPECT_EQ(reason, "the Qt platform has no window surfaces for OpenGL");
}

}  // namespace

namespace {

// Under an X server (run with QT_QPA_PLATFORM=xcb, e.g. in xvfb-run): the full-screen window
// carries the presenter, and Xvfb's unthrottled swaps are recognised.
TEST(StimOutput, StimulusWindowCarriesThePresenterUnderX) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server (xcb)";
  std::string reason;
  auto window = CStimWindowOutput::create(0, &reason);
  if (!window) GTEST_SKIP() << "no OpenGL window: " << reason;
  EXPECT_GT(window->width(), 0);
  EXPECT_GT(window->height(), 0);
  d3d11gl::setCurrentProvider(window.get());
  {
    CD3Dstimqv presenter;
    ASSERT_EQ(presenter.initStimStandard(nullptr, nullptr, true), S_OK);
    int w = 0, h = 0;
    ASSERT_EQ(presenter.getPresntSize(&w, &h), 1);
    EXPECT_EQ(presenter.fillDDBacksurface(RGB(255, 0, 0), nullptr), 1);
    CSwapFlipClock swap;
    presenter.setFlipClock(window->swapIsThrottled() ? static_cast<CStimFlipClock*>(&swap) : nullptr);
    EXPECT_EQ(presenter._06present(), S_OK);
    EXPECT_EQ(presenter._06present(), S_OK);
  }
  d3d11gl::setCurrentProvider(nullptr);
}

}  // namespace
