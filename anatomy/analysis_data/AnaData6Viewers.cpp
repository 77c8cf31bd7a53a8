// The viewer registry of a volume.
#include "anatomy/analysis_data/AnaData6Viewers.h"

#include "afxui/Wnd.h"

namespace {
INT_PTR find(const CPtrArray& list, CWnd* w) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (list[i] == w) return i;
  return -1;
}
}  // namespace

int CAnaData6Viewers::add(CPtrArray& list, CWnd* w) {
  // Refusing a second entry lets remove take a window off the list by deleting one element.
  if (find(list, w) >= 0) return 0;
  list.Add(w);
  return static_cast<int>(list.GetSize());
}

int CAnaData6Viewers::invalidate(CPtrArray& list, int erase, CWnd* w, bool all) {
  if (all) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
      auto* v = static_cast<CWnd*>(list[i]);
      // The list holds bare pointers, so a window must be removed before it is destroyed. Null
      // entries and windows without a handle or not visible are passed over, yet they count in the
      // returned size.
      if (v && v->GetSafeHwnd() && v->IsWindowVisible()) v->InvalidateRect(nullptr, erase);
    }
    return static_cast<int>(list.GetSize());
  }
  if (find(list, w) < 0 || !w) return 0;
  w->InvalidateRect(nullptr, erase);
  return 1;
}

int CAnaData6Viewers::remove(CPtrArray& list, CWnd* w, bool all) {
  if (all) {
    list.RemoveAll();
    return 0;
  }
  const INT_PTR i = find(list, w);
  // The result is -1 because 0 already means that the last window was removed.
  if (i < 0) return -1;
  list.RemoveAt(i);
  return static_cast<int>(list.GetSize());
}

int CAnaData6Viewers::invalidateAllDataViewer(bool erase) {
  viewer3DInvalidate(erase, nullptr, true);
  viewerAnalyz2DInvalidate(erase, nullptr, true);
  viewerSgmnt2DInvalidate(erase, nullptr, true);
  return 1;
}

int CAnaData6Viewers::cbfRefreshViewers(int) {
  if (!refreshViewersCallback) return 0;
  refreshViewersCallback(false);
  return 1;
}

int CAnaData6Viewers::cbfRefresh3DSgmntView(int v) {
  // Without a callback the result is still 1, whereas cbfRefreshViewers returns 0.
  if (refresh3DSgmntCallback) refresh3DSgmntCallback(v != 0);
  return 1;
}
