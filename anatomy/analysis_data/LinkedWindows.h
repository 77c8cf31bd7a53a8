// CLinkedWnds and CWeakWnd: the windows a tool dialog of the volume list redraws after a change,
// remembered by handle as well, so that a window destroyed meanwhile is skipped, never touched.
#pragma once

#include "afx/Types.h"

#include <vector>

class CWnd;
struct HWND__;

// One remembered window; get() gives it only while its handle still names it.
class CWeakWnd {
 public:
  void set(CWnd* window);
  CWnd* get() const;
  // Repaints the window when it still exists and is visible (with now, before returning); true
  // when it was repainted.
  bool redraw(bool erase, bool now = false) const;

 private:
  CWnd* m_window = nullptr;
  mutable HWND__* m_handle = nullptr;
};

// At most `capacity` windows, never removed.
class CLinkedWnds {
 public:
  explicit CLinkedWnds(int capacity) : m_capacity(capacity) {}
  // 0 for null or a window already linked; 0 with "Maximum link windows is 2" when the list
  // is full; else 1.
  int add(CWnd* window);
  int count() const { return static_cast<int>(m_windows.size()); }
  bool contains(const CWnd* window) const;
  // Repaints every linked window that still exists and is visible; how many were repainted.
  int redraw(bool erase, bool now = false) const;

 private:
  int m_capacity;
  std::vector<CWeakWnd> m_windows;
};
