// Viewer registry, monitor enumeration with toolbars, and the fixed one- and two-monitor layouts.
#include "ui/window_manage/WndManageFace.h"

namespace {

// The facade that the enumeration callback fills; enumeration is not re-entrant.
CWndManageFace* g_enumTarget = nullptr;

void showAt(CWnd* w, int x, int y, int cx, int cy) {
  w->ShowWindow(SW_SHOW);
  w->MoveWindow(x, y, cx, cy, TRUE);
}

// Gives null for a null window. A window lying outside all monitors still gets the nearest one.
HMONITOR monitorOf(const CWnd* w) { return w ? MonitorFromWindow(w->GetSafeHwnd(), MONITOR_DEFAULTTONEAREST) : nullptr; }

}  // namespace

CWndManageFace::CWndManageFace() = default;

CWndManageFace::~CWndManageFace() {
  // The facade owns the toolbars it created and deletes them here. The viewers are not owned:
  // clearing their list only drops the pointers.
  for (auto*& t : m_pToolbars) {
    delete t;
    t = nullptr;
  }
  for (auto& h : m_hMonitors) h = nullptr;
  m_viewers.RemoveAll();
}

BOOL CWndManageFace::enumMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM) {
  CWndManageFace* self = g_enumTarget;
  // Monitors past kMaxMonitors are ignored, which keeps the fixed arrays within bounds. Returning
  // TRUE lets the enumeration run on.
  if (!self || self->m_nMonitors >= kMaxMonitors) return TRUE;
  const int i = self->m_nMonitors;
  self->m_hMonitors[i] = monitor;
  self->m_monitorInfos[i] = MONITORINFOEXW{};
  GetMonitorInfoW(monitor, &self->m_monitorInfos[i]);
  ++self->m_nMonitors;
  return TRUE;
}

int CWndManageFace::findMonitors() {
  m_nMonitors = 0;
  // The static callback finds its object through this pointer, which is set only for the duration
  // of the enumeration.
  g_enumTarget = this;
  EnumDisplayMonitors(nullptr, nullptr, &CWndManageFace::enumMonitor, 0);
  g_enumTarget = nullptr;
  for (int i = 0; i < m_nMonitors; ++i) {
    // Toolbars are kept from call to call and made only for indexes that have none yet. If a
    // monitor disappears, its toolbar stays until the destructor, but the loops up to m_nMonitors
    // no longer reach it.
    if (m_pToolbars[i]) continue;
    m_pToolbars[i] = new CDlgWndDesignToolbar();
    m_pToolbars[i]->createToolbar();
  }
  return m_nMonitors;
}

int CWndManageFace::showMultipleMonitorWndCtrl(CDialog*, CButton* anchor, bool arrange) {
  findMonitors();
  if (m_nMonitors == 0 || m_viewers.IsEmpty()) return 0;
  CRect anchorRect;
  if (anchor) anchor->GetWindowRect(&anchorRect);
  int x = anchorRect.left;
  for (int i = 0; i < m_nMonitors; ++i) {
    CDlgWndDesignToolbar* t = m_pToolbars[i];
    t->m_hMonitor = m_hMonitors[i];
    t->m_monitorInfo = m_monitorInfos[i];
    t->m_wndList.RemoveAll();
    // Monitor i is given viewers 4i to 4i + 3. With six viewers, monitor 0 gets 0 to 3 and monitor
    // 1 gets 4 and 5. Null entries are left out, so the toolbar's list has no gaps.
    for (INT_PTR k = 4 * i; k < 4 * i + 4 && k < m_viewers.GetSize(); ++k) {
      if (m_viewers[k]) t->m_wndList.Add(m_viewers[k]);
    }
    if (arrange) {
      // Arranging tiles the windows directly without showing the toolbar. With fewer than four
      // windows in its list, layoutFour stops after hiding them.
      t->layoutFour();
      continue;
    }
    t->m_strText.Format("M%d\n(W%d)", i, static_cast<int>(t->m_wndList.GetSize()));
    // Pushes the new label, such as "M0" over "(W4)", from the member to the handle.
    t->UpdateData(FALSE);
    t->ShowWindow(SW_SHOW);
    t->enableButtonsByCount();
    const CRect r = placedWindowRect(*t);
    t->MoveWindow(x, anchorRect.bottom + r.top, r.Width(), r.Height(), TRUE);
    // The next monitor's toolbar goes directly to the right of this one.
    x += r.Width();
  }
  return 1;
}

int CWndManageFace::showMyWndManagerToobar(CWnd* wnd) {
  if (!wnd || findMonitors() == 0 || m_viewers.IsEmpty()) return 0;
  const HMONITOR monitor = monitorOf(wnd);
  for (int i = 0; i < m_nMonitors; ++i) {
    CDlgWndDesignToolbar* t = m_pToolbars[i];
    // The monitor handle is filled in by showMultipleMonitorWndCtrl. A toolbar that has not been
    // through it yet holds null and does not match.
    if (!t || t->m_hMonitor != monitor) continue;
    const CRect w = placedWindowRect(*wnd), r = placedWindowRect(*t);
    t->ShowWindow(SW_SHOW);
    // Centres the toolbar on the window: a window 800 wide at x = 100 and a toolbar 28 wide give
    // 100 + 386 = 486.
    t->MoveWindow(static_cast<int>(w.left + (w.Width() - r.Width()) * 0.5),
                  static_cast<int>(w.top + (w.Height() - r.Height()) * 0.5), r.Width(), r.Height(), TRUE);
    break;
  }
  return 1;
}

int CWndManageFace::checkStartToolbar(CDialog* dialog, CWnd* wnd, CPoint) {
  // Both pointers are stored before the checks, so they are replaced even when the call returns 0.
  m_pStartToolbarDlg = dialog;
  m_pStartToolbarWnd = wnd;
  if (!dialog || !wnd || monitorOf(dialog) != monitorOf(wnd)) return 0;
  const CRect w = placedWindowRect(*wnd), d = placedWindowRect(*dialog);
  // Saved before any move, so it holds where the window was, not where it ends up.
  m_rectSaved = w;
  // A window that starts at or right of the dialog's right edge, and not above its top, stays put.
  // Otherwise it goes directly below the dialog: with a dialog at (0, 0)-(300, 200), a window at
  // (100, 50) moves to (100, 200) and keeps its size.
  if (w.top >= d.top && w.left >= d.right) {
    m_bMoved = false;
  } else {
    wnd->MoveWindow(w.left, d.bottom, w.Width(), w.Height(), TRUE);
    m_bMoved = true;
  }
  return 1;
}

// Returns the new number of viewers, or 0 if the window was registered already. Since duplicates
// are refused, viewerRemove can stop at its first match.
int CWndManageFace::viewerAdd(CWnd* wnd) {
  for (void* p : m_viewers) {
    if (p == wnd) return 0;
  }
  m_viewers.Add(wnd);
  return static_cast<int>(m_viewers.GetSize());
}

// Returns how many viewers are left, or -1 if the window was not registered. A result of 0 is
// therefore a success, and with all set the window argument is ignored.
int CWndManageFace::viewerRemove(CWnd* wnd, bool all) {
  if (all) {
    m_viewers.RemoveAll();
    return 0;
  }
  for (INT_PTR i = 0; i < m_viewers.GetSize(); ++i) {
    if (m_viewers[i] == wnd) {
      m_viewers.RemoveAt(i);
      return static_cast<int>(m_viewers.GetSize());
    }
  }
  return -1;
}

int CWndManageFace::viewerInvalidate(int erase, CWnd* wnd, bool all) {
  if (all) {
    int count = 0;
    for (void* p : m_viewers) {
      CWnd* w = static_cast<CWnd*>(p);
      // Windows that are already destroyed or hidden are passed over and not counted.
      if (w && IsWindow(w->GetSafeHwnd()) && w->IsWindowVisible()) {
        w->Invalidate(erase != 0);
        ++count;
      }
    }
    return count;
  }
  for (void* p : m_viewers) {
    // A single window is repainted only if it is registered, and a null argument never matches,
    // even if the list holds a null entry.
    if (p == wnd && wnd) {
      wnd->Invalidate(erase != 0);
      return 1;
    }
  }
  return 0;
}

int CWndManageFace01ZQW::showZQWTrack_4Wnd(CWnd* main, CWnd** companions, CWnd** tools) {
  if (!main || !companions || findMonitors() == 0) return 0;
  // On one monitor the tools are left where they are, because the four windows take up all
  // quarters.
  if (m_nMonitors == 1) {
    show4Wnd1Monitor(main, companions);
  } else if (tools) {
    show6Wnds2Monitor(main, companions, tools);
  } else {
    show4Wnds2Monitor(main, companions);
  }
  return 1;
}

int CWndManageFace01ZQW::show4Wnd1Monitor(CWnd* main, CWnd** companions) {
  // Everything is checked before the first move, so a missing window leaves the screen as it was.
  if (!main || !companions || !companions[0] || !companions[1] || !companions[2] || m_nMonitors < 1) return 0;
  const CRect a = workArea(0);
  const int e = static_cast<int>(a.Width() * 0.5), f = static_cast<int>(a.Height() * 0.5);
  showAt(main, a.left, a.top, e, f);
  showAt(companions[0], a.left + e, a.top, e, f);
  showAt(companions[1], a.left, a.top + f, e, f);
  showAt(companions[2], a.left + e, a.top + f, e, f);
  return 1;
}

int CWndManageFace01ZQW::companionMonitor(CWnd* main) const {
  // Picks the one of the first two monitors that main is not on. If main is null or on neither of
  // them, monitor 1 is taken.
  return monitorOf(main) == m_hMonitors[1] ? 0 : 1;
}

int CWndManageFace01ZQW::show4Wnds2Monitor(CWnd* main, CWnd** companions) {
  if (m_nMonitors < 2) return show4Wnd1Monitor(main, companions);
  if (!companions || !companions[0] || !companions[1] || !companions[2]) return 0;
  const CRect a = workArea(companionMonitor(main));
  const int e = static_cast<int>(a.Width() * 0.5), f = static_cast<int>(a.Height() * 0.5);
  // Main keeps its place on its own monitor. The top left quarter of the other one stays free, and
  // show6Wnds2Monitor starts its row of tools there.
  showAt(companions[0], a.left + e, a.top, e, f);
  showAt(companions[1], a.left, a.top + f, e, f);
  showAt(companions[2], a.left + e, a.top + f, e, f);
  return 1;
}

int CWndManageFace01ZQW::show6Wnds2Monitor(CWnd* main, CWnd** companions, CWnd** tools) {
  if (m_nMonitors < 2) return show4Wnd1Monitor(main, companions);
  const int result = show4Wnds2Monitor(main, companions);
  // The tools are placed only once the companions are in position.
  if (!result || !tools) return result;
  const CRect a = workArea(companionMonitor(main));
  int x = a.left;
  for (int i = 0; i < 3; ++i) {
    CWnd* t = tools[i];
    // A missing tool leaves no gap, since x advances only past those shown. The tools keep their
    // own size.
    if (!t) continue;
    const CRect r = placedWindowRect(*t);
    showAt(t, x, a.top, r.Width(), r.Height());
    x += r.Width();
  }
  return result;
}

int CWndManageFace01ZQW::showZQW_3AWnd2Tools(CWnd* main, CWnd** views, CWnd* tool2, CWnd* tool3) {
  // This method does not look for monitors itself, so findMonitors must have run before it.
  if (m_nMonitors < 1 || !views) return 0;
  // Uses monitor 1 only when main is on monitor 0; otherwise, and with a single monitor, monitor
  // 0.
  const int monitor = m_nMonitors >= 2 && monitorOf(main) == m_hMonitors[0] ? 1 : 0;
  const CRect a = workArea(monitor);
  const int e = static_cast<int>(a.Width() * 0.5), f = static_cast<int>(a.Height() * 0.5);
  const int quarters[3][2] = {{a.left, a.top}, {a.left + e, a.top}, {a.left, a.top + f}};
  for (int i = 0; i < 3; ++i) {
    // A missing view leaves its quarter empty; the others do not move up.
    if (views[i]) showAt(views[i], quarters[i][0], quarters[i][1], e, f);
  }
  if (tool2 && tool3) {
    // The two tools share the bottom right quarter, tool3 on the left half and tool2 on the right.
    // With e = 960 each is 480 wide. A tool on its own gets the whole quarter.
    showAt(tool3, a.left + e, a.top + f, e / 2, f);
    showAt(tool2, a.left + e + e / 2, a.top + f, e / 2, f);
  } else if (tool2 || tool3) {
    showAt(tool2 ? tool2 : tool3, a.left + e, a.top + f, e, f);
  }
  return 0;
}
