// Presents timed on the virtual vertical blank: each flip is reported on a tick of the 60 Hz
// grid, a present between ticks waits for the next one, and successive presents take
// successive ticks without drift.
#include "stimulus/d3d/StimFlipClock.h"

#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/d3d/StimOutput.h"

#include "afx/Clock.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(VirtualVBlank, TicksLieOnTheWholeMicrosecondGridOfTheRate) {
  const CVirtualVBlank v60(60);
  EXPECT_EQ(v60.tickUs(0), 0u);
  EXPECT_EQ(v60.tickUs(1), 16666u);
  EXPECT_EQ(v60.tickUs(3), 50000u);
  EXPECT_EQ(v60.tickUs(60), 1'000'000u);
  EXPECT_EQ(v60.tickUs(60 * 3600), 3'600'000'000u);  // an hour later, still on the grid
  EXPECT_EQ(v60.nextTickAfter(0), 1u);
  EXPECT_EQ(v60.nextTickAfter(16665), 1u);
  EXPECT_EQ(v60.nextTickAfter(16666), 2u);
  EXPECT_EQ(CVirtualVBlank(0).rate(), 60u);
}

// Runs `work` on its own thread while this one plays the display: whenever that thread sleeps,
// the virtual clock moves to the next 60 Hz tick, and this one waits until the work counts one
// more flip (a sleeper whose deadline is later stays asleep, and gets the tick after).
void runOnVirtualTime(afx::VirtualClock& clock, std::atomic<int>& flips, const std::function<void()>& work) {
  const CVirtualVBlank grid(60);
  std::atomic<bool> done{false};
  std::thread t([&] {
    work();
    done = true;
  });
  while (!done) {
    if (!clock.waitForSleepers(1, 20)) continue;
    const int before = flips.load();
    clock.setUs(grid.tickUs(grid.nextTickAfter(clock.nowUs())));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!done && flips.load() == before && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  t.join();
}

TEST(VirtualVBlank, FlipWaitsForTheNextTickAndKeepsOneFramePerTick) {
  afx::VirtualClock clock(1'000'000 + 5000);  // 5 ms after tick 60
  afx::ScopedClock use(clock);
  CVirtualVBlank vblank(60);
  std::vector<uint64_t> flips, returned;
  std::atomic<int> count{0};
  runOnVirtualTime(clock, count, [&] {
    for (unsigned interval : {1u, 1u, 2u, 0u, 1u}) {
      flips.push_back(vblank.waitFlip(interval));
      returned.push_back(clock.nowUs());
      ++count;
    }
  });
  ASSERT_EQ(flips.size(), 5u);
  EXPECT_EQ(flips[0], vblank.tickUs(61));
  EXPECT_EQ(flips[1], vblank.tickUs(62));
  EXPECT_EQ(flips[2], vblank.tickUs(64));  // interval 2: two blanks after the last flip
  EXPECT_EQ(flips[3], returned[3]);         // interval 0: no wait
  EXPECT_EQ(flips[4], vblank.tickUs(65));
  for (size_t i = 0; i < flips.size(); ++i) EXPECT_GE(returned[i], flips[i]) << "returned before its flip, " << i;
}

TEST(PresenterTiming, ThreeHundredPresentsFlipOnThreeHundredConsecutiveTicks) {
  afx::VirtualClock clock(2'000'000 + 7000);
  afx::ScopedClock use(clock);
  std::string reason;
  bool skipped = false;
  std::vector<uint64_t> flips, returned;
  HRESULT initResult = E_FAIL;
  int failures = 0;
  std::atomic<int> count{0};
  // The window belongs to this (the UI) thread; the presenter only reads its size.
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), CString("stimulus").GetString(), WS_POPUP, 0, 0, 320, 240,
                              nullptr, 0));
  // The GL context is current on the thread that makes it: the presenter runs there.
  runOnVirtualTime(clock, count, [&] {
    auto output = CStimHeadlessOutput::create(320, 240, &reason);
    if (!output) {
      skipped = true;
      return;
    }
    d3d11gl::setCurrentProvider(output.get());
    {
      CD3Dstimqv presenter;
      initResult = presenter.initStimStandard(nullptr, &window, true);
      if (initResult == S_OK) {
        for (int i = 0; i < 300; ++i) {
          presenter.fillDDBacksurface(RGB(i & 0xFF, 0, 0), nullptr);
          if (presenter._06present() != S_OK) ++failures;
          flips.push_back(presenter.getLastFlipTimeUs());
          returned.push_back(clock.nowUs());
          ++count;
        }
      }
    }
    d3d11gl::setCurrentProvider(nullptr);
  });
  if (skipped) GTEST_SKIP() << "no OpenGL context: " << reason;
  ASSERT_EQ(initResult, S_OK);
  EXPECT_EQ(failures, 0);
  ASSERT_EQ(flips.size(), 300u);
  const CVirtualVBlank grid(60);
  // The first present (7 ms after tick 120) flips at tick 121, the rest one tick each.
  const uint64_t first = grid.nextTickAfter(2'007'000);
  EXPECT_EQ(first, 121u);
  int off = 0;
  for (size_t i = 0; i < flips.size(); ++i) {
    if (flips[i] != grid.tickUs(first + i) && ++off <= 3)
      ADD_FAILURE() << "present " << i << " flipped at " << flips[i] << ", not " << grid.tickUs(first + i);
    if (returned[i] < flips[i] && ++off <= 3) ADD_FAILURE() << "present " << i << " returned before its flip";
  }
  EXPECT_EQ(off, 0);
  // 300 frames at 60 Hz: exactly five seconds from the first flip to the 301st tick.
  EXPECT_EQ(grid.tickUs(first + 300) - flips.front(), 5'000'000u);
}

}  // namespace
