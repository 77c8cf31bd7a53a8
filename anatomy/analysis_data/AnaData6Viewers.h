// CAnaData6Viewers: the windows that show a volume (2D segmentation, 2D analysis and 3D views),
// so that a change of the volume repaints them all, and the segmentation tool's two refresh
// callbacks.
#pragma once

#include "afx/Collections.h"
#include "anatomy/analysis_data/AnaData.h"

class CWnd;

class CAnaData6Viewers : public CAnaData4Coordinates {
 public:
  CAnaData6Viewers() = default;
  ~CAnaData6Viewers() override = default;

  // Add: 0 when the window is listed already, else the new number of entries. Invalidate with
  // all: every listed visible window, returning the number of entries; without all: only w,
  // 1 when listed. Remove with all empties the list (0); without: -1 when w is not listed,
  // else the number of entries left.
  int viewerSgmnt2DAdd(CWnd* w) { return add(sgmnt2DViewers, w); }
  int viewerSgmnt2DInvalidate(int erase, CWnd* w, bool all) { return invalidate(sgmnt2DViewers, erase, w, all); }
  int viewerSgmnt2DRemove(CWnd* w, bool all) { return remove(sgmnt2DViewers, w, all); }
  int viewerAnalyz2DAdd(CWnd* w) { return add(analyz2DViewers, w); }
  int viewerAnalyz2DInvalidate(int erase, CWnd* w, bool all) { return invalidate(analyz2DViewers, erase, w, all); }
  int viewerAnalyz2DRemove(CWnd* w, bool all) { return remove(analyz2DViewers, w, all); }
  int viewer3DAdd(CWnd* w) { return add(viewers3D, w); }
  int viewer3DInvalidate(int erase, CWnd* w, bool all) { return invalidate(viewers3D, erase, w, all); }
  int viewer3DRemove(CWnd* w, bool all) { return remove(viewers3D, w, all); }
  // 3D, then analysis, then segmentation views; 1.
  int invalidateAllDataViewer(bool erase);
  int cbfRefreshViewers(int);
  int cbfRefresh3DSgmntView(int v);

  CPtrArray sgmnt2DViewers;
  CPtrArray analyz2DViewers;
  CPtrArray viewers3D;
  int (*refreshViewersCallback)(bool) = nullptr;
  int (*refresh3DSgmntCallback)(bool) = nullptr;

 private:
  static int add(CPtrArray& list, CWnd* w);
  static int invalidate(CPtrArray& list, int erase, CWnd* w, bool all);
  static int remove(CPtrArray& list, CWnd* w, bool all);
};
