// CBioAnaData06Viewer and CBioAnaData07Process: the windows that show a bio-image, so that a
// change can repaint them all, and the simple edits of its word grid.
#pragma once

#include "anatomy/bio_analysis_data/BioAnaData.h"

#include <vector>

class CWnd;
struct HWND__;

// A window remembered with its handle: it is touched only while that handle still belongs to
// the same window object, so a window destroyed without being removed is skipped.
class CBioViewerEntry {
 public:
  explicit CBioViewerEntry(CWnd* w);
  CWnd* window() const { return m_window; }
  // The window while it still exists, else null.
  CWnd* live() const;

 private:
  CWnd* m_window;
  mutable HWND__* m_handle;
};

class CBioAnaData06Viewer : public CBioAnaData04Coordinates {
 public:
  using Callback = int (*)(void*, int);
  using Refresh3DCallback = int (*)(bool, int);

  CBioAnaData06Viewer() = default;

  // Add: 0 when listed already, else the new count. Remove with all: empties the list, 0;
  // else the count left, -1 when not listed. Invalidate with all: every listed window that
  // exists and is visible, returning the count; else only w, 1 when listed (0 when not).
  int viewerSgmnt2DAdd(CWnd* w) { return add(sgmnt2DViewers, w); }
  int viewerSgmnt2DRemove(CWnd* w, bool all) { return remove(sgmnt2DViewers, w, all); }
  int viewerSgmnt2DInvalidate(int erase, CWnd* w, bool all) { return invalidate(sgmnt2DViewers, erase, w, all); }
  int viewerAnalyz2DAdd(CWnd* w) { return add(analyz2DViewers, w); }
  int viewerAnalyz2DRemove(CWnd* w, bool all) { return remove(analyz2DViewers, w, all); }
  int viewerAnalyz2DInvalidate(int erase, CWnd* w, bool all) {
    return invalidate(analyz2DViewers, erase, w, all);
  }
  int viewer3DAdd(CWnd* w) { return add(viewers3D, w); }
  int viewer3DRemove(CWnd* w, bool all) { return remove(viewers3D, w, all); }
  int viewer3DInvalidate(int erase, CWnd* w, bool all) { return invalidate(viewers3D, erase, w, all); }
  int invalidateAllDataViewer(bool erase);
  int cbfRefreshViewers(int v);
  int cbfRefresh3DSgmntView(int v);

  std::vector<CBioViewerEntry> sgmnt2DViewers;
  std::vector<CBioViewerEntry> analyz2DViewers;
  std::vector<CBioViewerEntry> viewers3D;
  Callback refreshViewers = nullptr;
  Refresh3DCallback refresh3DSgmnt = nullptr;

 private:
  static int add(std::vector<CBioViewerEntry>& list, CWnd* w);
  static int remove(std::vector<CBioViewerEntry>& list, CWnd* w, bool all);
  static int invalidate(std::vector<CBioViewerEntry>& list, int erase, CWnd* w, bool all);
};

class CBioAnaData07Process : public CBioAnaData06Viewer {
 public:
  CBioAnaData07Process() = default;

  // Box bounds are inclusive voxel indices. isolateCube zeroes every word outside the box
  // (an upper bound of -1 is the last index) and returns 0, as cropCube does; clearCube zeroes
  // every word inside it and returns 1. Without words: "Clean empty cube" and 0.
  int isolateCube(INT64 x0, INT64 x1, INT64 y0, INT64 y1, INT64 z0, INT64 z1);
  int cropCube(INT64 cx, INT64 cy, INT64 cz, INT64 wx, INT64 wy, INT64 wz);
  int clearCube(INT64 x0, INT64 x1, INT64 y0, INT64 y1, INT64 z0, INT64 z1);
  int delete3DRect(INT64 cx, INT64 cy, INT64 cz, INT64 wx, INT64 wy, INT64 wz);
  // Stretches the 24-bit values of the grid to 0..0xFFFFFF: (v - min) * 0xFFFFFF / (max - min).
  // The marks are dropped. 0 without words; "Data range (%d) is too small!" and 0 when flat.
  int scaleUnmarkGray0x0FFF();
  // Takes over an array of X*Y*Z words allocated with new[]; the image owns it from now on.
  int setProcessedData(INT64 x, INT64 y, INT64 z, double sx, double sy, double sz, UINT32* block);
  int getWinCW4Show(INT64 a, INT64 b, INT64 c) const;
  int selectCenterDimension2VoxelRange(INT64, INT64, INT64, INT64, INT64, INT64, INT64&, INT64&, INT64&, INT64&,
                                       INT64&, INT64&) const {
    return 1;
  }
};
