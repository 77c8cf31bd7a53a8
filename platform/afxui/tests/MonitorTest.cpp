// Monitors: the window system's screens, a test list, and which monitor a window is on.
#include "afxui/Monitor.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the monitor calls first against the window system's own screens, then against a made-up
// pair. collect is the callback EnumDisplayMonitors runs for each monitor; it appends handle and
// rectangle to the vector whose address travels in the LPARAM, and monitors() returns that vector
// for the tests to index. The made-up list is set through a free function, so the first test
// clears it before reading and the second clears it when done.
BOOL collect(HMONITOR monitor, HDC, LPRECT rect, LPARAM data) {
  auto* list = reinterpret_cast<std::vector<std::pair<HMONITOR, CRect>>*>(data);
  list->push_back({monitor, *rect});
  return TRUE;
}

std::vector<std::pair<HMONITOR, CRect>> monitors() {
  std::vector<std::pair<HMONITOR, CRect>> list;
  EnumDisplayMonitors(nullptr, nullptr, collect, reinterpret_cast<LPARAM>(&list));
  return list;
}

}  // namespace

TEST(Monitor, TheScreensOfTheWindowSystemAreListed) {
  afxui::clearTestMonitors();
  auto list = monitors();
  ASSERT_FALSE(list.empty());
  MONITORINFOEXW info;
  ASSERT_TRUE(GetMonitorInfoW(list[0].first, &info));
  EXPECT_EQ(CRect(info.rcMonitor), list[0].second);
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
}

TEST(Monitor, TestMonitorsAndTheMonitorOfARectangle) {
  afxui::setTestMonitors({{CRect(0, 0, 1920, 1080), CRect(0, 0, 1920, 1040), "LEFT"},
                          {CRect(1920, 0, 3840, 1080), CRect(1920, 30, 3840, 1080), "RIGHT"}});
  auto list = monitors();
  ASSERT_EQ(list.size(), 2u);
  MONITORINFOEXW info;
  ASSERT_TRUE(GetMonitorInfoW(list[1].first, &info));
  EXPECT_EQ(CRect(info.rcWork), CRect(1920, 30, 3840, 1080));
  EXPECT_EQ(CString(info.szDevice), "RIGHT");
  EXPECT_EQ(info.dwFlags, 0u);
  // The calls above passed with the size the declaration left in cbSize. A different size must be
  // refused, and so must a null handle.
  info.cbSize = 40;
  EXPECT_FALSE(GetMonitorInfoW(list[1].first, &info));
  EXPECT_FALSE(GetMonitorInfoW(nullptr, &info));

  // The flags matter only when the rectangle touches no monitor. From 1800 to 2200, 120 pixels lie
  // on the left monitor and 280 on the right, so index 1 is expected.
  struct Case {
    CRect rect;
    DWORD flags;
    int monitor;  // -1: none
  } cases[] = {
      {CRect(100, 100, 500, 500), MONITOR_DEFAULTTONULL, 0},
      {CRect(1800, 100, 2200, 500), MONITOR_DEFAULTTONULL, 1},   // more on the right one
      {CRect(5000, 100, 5200, 500), MONITOR_DEFAULTTONULL, -1},
      {CRect(5000, 100, 5200, 500), MONITOR_DEFAULTTONEAREST, 1},
      {CRect(-900, 100, -700, 500), MONITOR_DEFAULTTONEAREST, 0},
      {CRect(5000, 100, 5200, 500), MONITOR_DEFAULTTOPRIMARY, 0},
  };
  for (const Case& c : cases) {
    HMONITOR expected = c.monitor < 0 ? nullptr : list[static_cast<size_t>(c.monitor)].first;
    EXPECT_EQ(MonitorFromRect(&c.rect, c.flags), expected) << c.rect.left << "," << c.flags;
  }
  afxui::clearTestMonitors();
}
