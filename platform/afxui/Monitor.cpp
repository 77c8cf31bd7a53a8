// Monitors from QGuiApplication's screens, or from the list a test set.

#include "afxui/Monitor.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>
#include <optional>

namespace {

// Guards g_testMonitors. currentMonitors holds it just long enough to copy the list and releases
// it before asking Qt, so callers work on their own snapshot.
std::mutex g_mutex;
// No value means Qt's screens are used; a value holding an empty vector means there are no
// monitors.
std::optional<std::vector<afxui::MonitorDescription>> g_testMonitors;

// Right and bottom are exclusive in CRect, while QRect::right() is left + width - 1, so they are
// computed: 1920 wide at 0 gives 1920, not 1919.
CRect toRect(const QRect& r) { return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }

std::vector<afxui::MonitorDescription> currentMonitors() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_testMonitors) return *g_testMonitors;
  }
  std::vector<afxui::MonitorDescription> list;
  if (!qGuiApp) return list;
  QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* primary = QGuiApplication::primaryScreen();
  // The primary screen comes first, as Windows enumerates it.
  if (primary) std::stable_partition(screens.begin(), screens.end(), [primary](QScreen* s) { return s == primary; });
  for (QScreen* s : screens) {
    const double rate = s->refreshRate();
    // Rounded, not truncated: 59.94 Hz is reported as 60.
    list.push_back({toRect(s->geometry()), toRect(s->availableGeometry()), CString(s->name().toStdU16String()),
                    rate > 0 ? static_cast<int>(std::lround(rate)) : 0});
  }
  return list;
}

// A handle is the list position plus one, so null never names a monitor. It must not be
// dereferenced, and it is looked up in a fresh list on each call, so it may name another monitor
// once the screens change.
HMONITOR handleOf(size_t index) { return reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(index + 1)); }

long long overlap(const CRect& a, const CRect& b) {
  long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
  long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  // Both sides are tested because two negative extents would multiply to a positive area.
  return w > 0 && h > 0 ? w * h : 0;
}

// Squared gap between the rectangles, enough for comparing: 30 across and 40 down give 2500. An
// axis on which they overlap adds 0.
long long distance(const CRect& a, const CRect& b) {
  long long dx = std::max<long long>({0, static_cast<long long>(b.left) - a.right, static_cast<long long>(a.left) - b.right});
  long long dy = std::max<long long>({0, static_cast<long long>(b.top) - a.bottom, static_cast<long long>(a.top) - b.bottom});
  return dx * dx + dy * dy;
}

}  // namespace

BOOL EnumDisplayMonitors(HDC, LPCRECT, MONITORENUMPROC proc, LPARAM data) {
  if (!proc) return FALSE;
  std::vector<afxui::MonitorDescription> list = currentMonitors();
  for (size_t i = 0; i < list.size(); ++i) {
    // A copy, so proc can change the rectangle without touching the list.
    CRect r = list[i].monitor;
    if (!proc(handleOf(i), nullptr, &r, data)) break;
  }
  return TRUE;
}

BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFOEXW* info) {
  if (!info || info->cbSize != sizeof(MONITORINFOEXW)) return FALSE;
  std::vector<afxui::MonitorDescription> list = currentMonitors();
  uintptr_t index = reinterpret_cast<uintptr_t>(monitor);
  if (index == 0 || index > list.size()) return FALSE;
  const afxui::MonitorDescription& d = list[index - 1];
  info->rcMonitor = d.monitor;
  info->rcWork = d.work;
  info->dwFlags = index == 1 ? MONITORINFOF_PRIMARY : 0;
  std::fill(std::begin(info->szDevice), std::end(info->szDevice), u'\0');
  const std::u16string& name = d.device.str();
  // At most 31 characters are copied, so the last of the 32 zeroed above stays as terminator.
  std::copy_n(name.begin(), std::min<size_t>(name.size(), 31), info->szDevice);
  return TRUE;
}

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags) {
  if (!rect) return nullptr;
  std::vector<afxui::MonitorDescription> list = currentMonitors();
  if (list.empty()) return nullptr;
  CRect r(*rect);
  size_t best = 0;
  long long bestArea = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    long long a = overlap(r, list[i].monitor);
    // Strictly greater, so equal areas keep the earlier monitor and a mere shared edge does not
    // count.
    if (a > bestArea) { bestArea = a; best = i; }
  }
  if (bestArea > 0) return handleOf(best);
  if (flags == MONITOR_DEFAULTTOPRIMARY) return handleOf(0);
  if (flags != MONITOR_DEFAULTTONEAREST) return nullptr;
  // Reached when nothing overlaps; the list is not empty here, so best is a valid index.
  long long bestDistance = LLONG_MAX;
  for (size_t i = 0; i < list.size(); ++i) {
    long long d = distance(r, list[i].monitor);
    if (d < bestDistance) { bestDistance = d; best = i; }
  }
  return handleOf(best);
}

HMONITOR MonitorFromWindow(HWND hWnd, DWORD flags) {
  CWnd* wnd = IsWindow(hWnd) ? CWnd::FromHandle(hWnd) : nullptr;
  if (!wnd) return nullptr;
  CRect r;
  wnd->GetWindowRect(&r);
  return MonitorFromRect(&r, flags);
}

namespace afxui {
int monitorFrequency(HMONITOR monitor) {
  const std::vector<MonitorDescription> list = currentMonitors();
  const uintptr_t index = reinterpret_cast<uintptr_t>(monitor);
  if (index == 0 || index > list.size()) return 0;
  return list[index - 1].frequency;
}

void setTestMonitors(std::vector<MonitorDescription> monitors) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_testMonitors = std::move(monitors);
}
void clearTestMonitors() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Drops the value instead of storing an empty list, which brings Qt's screens back.
  g_testMonitors.reset();
}
}  // namespace afxui
