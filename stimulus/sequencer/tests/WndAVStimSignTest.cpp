// The operator's sign drawn through the presenter on a headless output: the screen black
// around the sign, the sign's two colours swapping between two draws (the blink), the info font
// in use, and the drawing event reset while a drawing presents.
#include "stimulus/sequencer/WndAVStim.h"

#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/d3d/StimFlipClock.h"
#include "stimulus/d3d/StimOutput.h"
#include "stimulus/sequencer/AVSStimQueue.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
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

namespace {

// Notes, at every flip, whether the window's drawing event was set.
class EventProbeClock final : public CStimFlipClock {
 public:
  explicit EventProbeClock(CEvent& event) : m_event(event) {}
  uint64_t waitFlip(unsigned) override {
    seen.push_back(m_event.Lock(0) != FALSE);
    return 0;
  }
  std::vector<bool> seen;

 private:
  CEvent& m_event;
};

}  // namespace

// Every drawing holds the event reset while it presents and sets it again after; the progress
// text and the sign use the info font (a large font gives tall ink).
TEST(WndAVStimSign, DrawingsHoldTheEventResetAndUseTheInfoFont) {
  CWndAVStimqv wnd;
  ASSERT_TRUE(wnd.initStimModeWnd(nullptr));
  CRect client;
  wnd.GetClientRect(&client);
  std::string reason;
  auto output = CStimHeadlessOutput::create(client.Width(), client.Height(), &reason);
  if (!output) GTEST_SKIP() << "no OpenGL context: " << reason;
  d3d11gl::setCurrentProvider(output.get());
  EventProbeClock probe(wnd.m_hStimEvent);
  CD3Dstimqv presenter;
  presenter.setFlipClock(&probe);
  ASSERT_EQ(presenter.initStimStandard(nullptr, &wnd, true), S_OK);
  CStimInfoDataqvx info;
  info.m_lfFont.lfHeight = 90;
  ASSERT_EQ(info.remakeFont(), 1);
  wnd.m_pStimInfoData = &info;
  ASSERT_EQ(wnd.startStimModeWnd(&presenter, nullptr), 1);
  probe.seen.clear();

  ASSERT_EQ(wnd.showUsage(), 1);
  // The sign's red text in a 90-pixel font: far taller than the default font's ink.
  const std::vector<uint8_t> screen = output->screenPixels();
  int top = client.Height(), bottom = -1;
  for (int y = 0; y < client.Height(); ++y)
    for (int x = 0; x < client.Width(); ++x) {
      const size_t i = (size_t(y) * client.Width() + x) * 4;
      if (screen[i + 2] == 255 && screen[i + 1] == 0 && screen[i] == 0) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  EXPECT_GT(bottom - top, 40);

  wnd.m_nCurrentQueue = 2;
  wnd.m_nQueueCount = 5;
  EXPECT_EQ(wnd.showVisualProgressInfo(), 1);
  EXPECT_EQ(wnd.prepareVisualProgressInfo(), nullptr);
  EXPECT_EQ(wnd.endVisualProgressInfo(nullptr), 1);
  EXPECT_EQ(probe.seen, (std::vector<bool>{false, false, false, false}));
  EXPECT_TRUE(wnd.m_hStimEvent.Lock(0));

  presenter.setFlipClock(nullptr);
  presenter.cleanStimStandard();
  d3d11gl::setCurrentProvider(nullptr);
}
