// Display monitors in the Win32 form (EnumDisplayMonitors, GetMonitorInfo, MonitorFromWindow),
// read from the screens of the window system; tests replace the screens with a fixed list.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afxui/DC.h"
#include "afxui/Wnd.h"

#include <vector>

struct HMONITOR__;
typedef HMONITOR__* HMONITOR;

inline constexpr DWORD MONITOR_DEFAULTTONULL = 0;
inline constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
inline constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
inline constexpr DWORD MONITORINFOF_PRIMARY = 1;

// The monitor record: whole rectangle, work area (without task bars), flags and device name.
struct MONITORINFOEXW {
  DWORD cbSize = sizeof(MONITORINFOEXW);
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags = 0;
  WCHAR szDevice[32] = {};
};
static_assert(sizeof(MONITORINFOEXW) == 104);

typedef BOOL (*MONITORENUMPROC)(HMONITOR monitor, HDC dc, LPRECT rect, LPARAM data);

// Calls proc for every monitor in order (the device context and clip rectangle are not used
// here: always null); stops when proc returns FALSE.
BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC proc, LPARAM data);
// FALSE for an unknown handle or a record whose size field is not 104.
BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFOEXW* info);
// The monitor that holds most of the window (MONITOR_DEFAULTTONEAREST: else the closest one;
// MONITOR_DEFAULTTOPRIMARY: else the first); null for a window that does not exist.
HMONITOR MonitorFromWindow(HWND hWnd, DWORD flags);
HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags);

namespace afxui {
struct MonitorDescription {
  CRect monitor;
  CRect work;
  CString device;
  int frequency = 0;  // refresh rate in whole hertz; 0 when the window system does not say
};
// The refresh rate of a monitor in whole hertz (DEVMODE's dmDisplayFrequency); 0 for an unknown
// handle or a screen whose rate is not known.
int monitorFrequency(HMONITOR monitor);
// Replaces the window system's screens with `monitors` (the first is the primary one) until
// clearTestMonitors is called.
void setTestMonitors(std::vector<MonitorDescription> monitors);
void clearTestMonitors();
}  // namespace afxui
