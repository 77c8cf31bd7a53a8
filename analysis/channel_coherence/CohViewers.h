// The windows that show a coherence package or group and are repainted when its data change;
// the list holds them without owning them.
#pragma once

#include <vector>

class CWnd;

class CCohViewers {
 public:
  // 0 when the window is listed already, else the number of windows after appending it.
  int viewerAdd(CWnd* window);
  // all: empties the list and gives 0; else removes the window and gives the number left, or
  // -1 when it was not listed.
  int viewerRemove(CWnd* window, bool all);
  // A window not yet listed is appended first. all: every listed window that exists and is
  // visible is invalidated, and the result is the number listed; else only the given one (1,
  // or 0 for a null window).
  int viewerInvalidate(bool erase, CWnd* window, bool all);
  const std::vector<CWnd*>& viewers() const { return m_viewers; }

 private:
  std::vector<CWnd*> m_viewers;
};
