// The viewer lists and the box and grey edits of a bio-image.
#include "anatomy/bio_analysis_data/BioAnaDataViewer.h"

#include "afx/MessageBox.h"
#include "afxui/Wnd.h"
#include "core/geometry/VoxelGridSteps.h"
#include "ui/3DSelect.h"

#include <algorithm>

// Keeps the windows that show a bio-image in three lists and edits the image's word grid. Entries
// are matched by window pointer, but a repaint goes through live(), which checks the stored handle
// before the window is touched. The box edits and the grey stretch neither repaint nor rescan the
// data range, so a caller follows them with checkDataRange and an invalidate.
CBioViewerEntry::CBioViewerEntry(CWnd* w) : m_window(w), m_handle(w ? w->GetSafeHwnd() : nullptr) {}

// A window listed before it had a handle is asked for it once, as the caller that listed it
// vouched for the object; from then on the handle decides.
CWnd* CBioViewerEntry::live() const {
  if (!m_window) return nullptr;
  // A handle can be reused after its window is gone, so the object found for it must be the
  // remembered one. FromHandlePermanent makes no temporary wrapper for a handle it does not know.
  if (m_handle) return CWnd::FromHandlePermanent(m_handle) == m_window ? m_window : nullptr;
  m_handle = m_window->GetSafeHwnd();
  return m_handle ? m_window : nullptr;
}

namespace {
// Compares pointers without touching the window, so an entry whose window is already destroyed can
// still be found and removed.
std::vector<CBioViewerEntry>::iterator find(std::vector<CBioViewerEntry>& list, CWnd* w) {
  return std::find_if(list.begin(), list.end(), [w](const CBioViewerEntry& e) { return e.window() == w; });
}

void repaint(const CBioViewerEntry& e, int erase) {
  CWnd* w = e.live();
  if (w && w->IsWindowVisible()) w->InvalidateRect(nullptr, erase ? TRUE : FALSE);
}
}  // namespace

int CBioAnaData06Viewer::add(std::vector<CBioViewerEntry>& list, CWnd* w) {
  if (find(list, w) != list.end()) return 0;
  list.emplace_back(w);
  return static_cast<int>(list.size());
}

int CBioAnaData06Viewer::remove(std::vector<CBioViewerEntry>& list, CWnd* w, bool all) {
  if (all) {
    list.clear();
    return 0;
  }
  auto it = find(list, w);
  if (it == list.end()) return -1;
  list.erase(it);
  return static_cast<int>(list.size());
}

int CBioAnaData06Viewer::invalidate(std::vector<CBioViewerEntry>& list, int erase, CWnd* w, bool all) {
  if (all) {
    for (const CBioViewerEntry& e : list) repaint(e, erase);
    // Counts the entries, including those skipped as hidden or gone.
    return static_cast<int>(list.size());
  }
  auto it = find(list, w);
  if (it == list.end()) return 0;
  // A single window is invalidated even while hidden, and 1 means it is listed, not that it was
  // repainted.
  if (CWnd* live = it->live()) live->InvalidateRect(nullptr, erase ? TRUE : FALSE);
  return 1;
}

int CBioAnaData06Viewer::invalidateAllDataViewer(bool erase) {
  for (auto* list : {&viewers3D, &analyz2DViewers, &sgmnt2DViewers})
    for (const CBioViewerEntry& e : *list) repaint(e, erase);
  return 1;
}

int CBioAnaData06Viewer::cbfRefreshViewers(int v) {
  if (!refreshViewers) return 0;
  refreshViewers(nullptr, v);
  return 1;
}

// Returns 1 even with no callback set, whereas cbfRefreshViewers returns 0 then. v goes out both
// as a flag and as the value.
int CBioAnaData06Viewer::cbfRefresh3DSgmntView(int v) {
  if (refresh3DSgmnt) refresh3DSgmnt(v != 0, v);
  return 1;
}

int CBioAnaData07Process::isolateCube(INT64 x0, INT64 x1, INT64 y0, INT64 y1, INT64 z0, INT64 z1) {
  voxelgrid::isolateBox(hasAnaData() != 0, words.get(), dimX, dimY, dimZ, x0, x1, y0, y1, z0, z1);
  return 0;
}

// Half the width goes to each side of the centre and both ends count: centre 50 with width 10 or
// 11 gives 45..55, eleven voxels.
int CBioAnaData07Process::cropCube(INT64 cx, INT64 cy, INT64 cz, INT64 wx, INT64 wy, INT64 wz) {
  return isolateCube(cx - wx / 2, cx + wx / 2, cy - wy / 2, cy + wy / 2, cz - wz / 2, cz + wz / 2);
}

int CBioAnaData07Process::clearCube(INT64 x0, INT64 x1, INT64 y0, INT64 y1, INT64 z0, INT64 z1) {
  return voxelgrid::clearBox(hasAnaData() != 0, words.get(), dimX, dimY, dimZ, x0, x1, y0, y1, z0, z1);
}

int CBioAnaData07Process::delete3DRect(INT64 cx, INT64 cy, INT64 cz, INT64 wx, INT64 wy, INT64 wz) {
  return clearCube(cx - wx / 2, cx + wx / 2, cy - wy / 2, cy + wy / 2, cz - wz / 2, cz + wz / 2);
}

int CBioAnaData07Process::scaleUnmarkGray0x0FFF() {
  const INT64 n = currentCount();
  if (!words || n < 1) return 0;
  UINT32* p = words.get();
  UINT32 lo = kBioValueMask, hi = 0;
  for (INT64 i = 0; i < n; ++i) {
    const UINT32 v = p[i] & kBioValueMask;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  const INT64 range = static_cast<INT64>(hi) - static_cast<INT64>(lo);
  // Leaving here keeps the grid and grayScaleFactor unchanged and avoids dividing by zero.
  if (range < 1) {
    CString text;
    text.Format("Data range (%d) is too small!", static_cast<int>(range));
    AfxMessageBox(text);
    return 0;
  }
  // With values 100..1100 the factor is 16777215 / 1000 = 16777.215, so 600 becomes 8388607 after
  // truncation.
  const double factor = static_cast<double>(kBioValueMask) / static_cast<double>(range);
  grayScaleFactor = factor;
  for (INT64 i = 0; i < n; ++i) {
    const double v = static_cast<double>((p[i] & kBioValueMask) - lo) * factor;
    // The whole word is replaced, which is what drops the marks; the clamp keeps rounding from
    // spilling into the mark bits.
    p[i] = static_cast<UINT32>(std::clamp(v, 0.0, static_cast<double>(kBioValueMask)));
  }
  return 1;
}

int CBioAnaData07Process::setProcessedData(INT64 x, INT64 y, INT64 z, double sx, double sy, double sz,
                                           UINT32* block) {
  setWords(block, x, y, z);
  voxelgrid::takeSpacing(spaceX, spaceY, spaceZ, sx, sy, sz, selector, x, y, z);
  return 1;
}

// Maps grey a through a window of centre b and width c. With data 0..1000, display 1..999, b 500
// and c 401, m is 499.5 and h 200: 299 gives 1, 700 gives 999, and 500 gives 1000 * (0.5 / 400 +
// 0.5) + 1, truncated to 502. The ends come from the display window, the slope from the data
// range.
int CBioAnaData07Process::getWinCW4Show(INT64 a, INT64 b, INT64 c) const {
  // The slope divides by c - 1, so a width of 1 or less has no mapping.
  if (c <= 1) return 0;
  const INT64 h = (c - 1) / 2;
  const double m = static_cast<double>(b) - 0.5;
  if (static_cast<double>(a) <= m - static_cast<double>(h)) return static_cast<int>(displayMin);
  if (static_cast<double>(a) > m + static_cast<double>(h)) return static_cast<int>(displayMax);
  return static_cast<int>(static_cast<double>(dataMax - dataMin) *
                              ((static_cast<double>(a) - m) / static_cast<double>(c - 1) + 0.5) +
                          static_cast<double>(displayMin));
}
