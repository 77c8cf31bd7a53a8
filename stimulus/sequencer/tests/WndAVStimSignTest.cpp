// The operator's sign drawn through the presenter on a headless output: the screen black
// around the sign, and the sign's two colours swapping between two draws (the blink).
#include "stimulus/sequencer/WndAVStim.h"

#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/d3d/StimFlipClock.h"
#include "stimulus/d3d/StimOutput.h"
#include "stimulus/sequencer/AVSStimQueue.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Counts {
  int red = 0, blue = 0, black = 0;
};

Counts countColours(const std::vector<uint8_t>& screen) {
  Counts c;
  for (size_t i = 0; i + 3 < screen.size(); i += 4) {
    const uint8_t b = screen[i], g = screen[i + 1], r = screen[i + 2];
    if (r == 255 && g == 0 && b == 0) ++c.red;
    else if (r == 0 && g == 0 && b == 255) ++c.blue;
    else if (r == 0 && g == 0 && b == 0) ++c.black;
  }
  return c;
}

}  // namespace

TEST(WndAVStimSign, TheSignBlinksBetweenItsTwoColours) {
  CWndAVStimqv wnd;
  ASSERT_TRUE(wnd.initStimModeWnd(nullptr));
  CRect client;
  wnd.GetClientRect(&client);
  std::string reason;
  auto output = CStimHeadlessOutput::create(client.Width(), client.Height(), &reason);
  if (!output) GTEST_SKIP() << "no OpenGL context: " << reason;
  d3d11gl::setCurrentProvider(output.get());
  CSwapFlipClock immediate;
  CD3Dstimqv presenter;
  presenter.setFlipClock(&immediate);
  ASSERT_EQ(presenter.initStimStandard(nullptr, &wnd, true), S_OK);
  CStimInfoDataqvx info;
  wnd.m_pStimInfoData = &info;
  ASSERT_EQ(wnd.startStimModeWnd(&presenter, nullptr), 1);

  ASSERT_EQ(wnd.showUsage(), 1);
  const std::vector<uint8_t> first = output->screenPixels();
  ASSERT_EQ(wnd.showUsage(), 1);
  const std::vector<uint8_t> second = output->screenPixels();
  const Counts a = countColours(first), b = countColours(second);
  // Red text on blue, then blue text on red; the rest of the screen black.
  EXPECT_GT(a.blue, a.red);
  EXPECT_GT(a.red, 0);
  EXPECT_GT(b.red, b.blue);
  EXPECT_GT(b.blue, 0);
  EXPECT_EQ(a.red, b.blue);
  EXPECT_EQ(a.blue, b.red);
  EXPECT_GT(a.black, client.Width() * client.Height() / 2);
  EXPECT_EQ(first[0], 0);
  EXPECT_EQ(info.m_pCtlKeys, nullptr);  // the window's keys (none) were given to the sign

  // While a run is going the sign is not drawn.
  wnd.m_nRunState = 3;
  EXPECT_EQ(wnd.showUsage(), 1);
  EXPECT_EQ(output->screenPixels(), second);
  wnd.m_nRunState = 1;
  presenter.cleanStimStandard();
  d3d11gl::setCurrentProvider(nullptr);
}
