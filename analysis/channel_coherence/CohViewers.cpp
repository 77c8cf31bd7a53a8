// The viewer list of coherence packages and groups.
#include "analysis/channel_coherence/CohViewers.h"

#include "afxui/Wnd.h"

#include <algorithm>

// Gives the new count, or 0 for a null or already listed window. The pointers are not owned, so a
// window must be removed before it is deleted.
int CCohViewers::viewerAdd(CWnd* window) {
  if (!window || std::find(m_viewers.begin(), m_viewers.end(), window) != m_viewers.end()) return 0;
  m_viewers.push_back(window);
  return static_cast<int>(m_viewers.size());
}

int CCohViewers::viewerRemove(CWnd* window, bool all) {
  if (all) {
    m_viewers.clear();
    return 0;
  }
  const auto it = window ? std::find(m_viewers.begin(), m_viewers.end(), window) : m_viewers.end();
  // -1 means not listed, whereas 0 means the last viewer has gone.
  if (it == m_viewers.end()) return -1;
  m_viewers.erase(it);
  return static_cast<int>(m_viewers.size());
}

int CCohViewers::viewerInvalidate(bool erase, CWnd* window, bool all) {
  // A window not yet listed is added as a side effect, even when only that window is redrawn.
  if (window && std::find(m_viewers.begin(), m_viewers.end(), window) == m_viewers.end()) m_viewers.push_back(window);
  if (all) {
    for (CWnd* w : m_viewers)
      if (w && w->GetSafeHwnd() && w->IsWindowVisible()) w->Invalidate(erase ? TRUE : FALSE);
    // Counts hidden viewers too, though they were skipped above.
    return static_cast<int>(m_viewers.size());
  }
  if (!window) return 0;
  window->Invalidate(erase ? TRUE : FALSE);
  return 1;
}
