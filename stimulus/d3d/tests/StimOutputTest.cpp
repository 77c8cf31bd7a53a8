// The outputs' refusals: a headless output of an impossible size, and the stimulus window on a
// Qt platform without OpenGL window surfaces (the tests' offscreen platform).
#include "stimulus/d3d/StimOutput.h"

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
