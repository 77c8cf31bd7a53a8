// C3DPtB4Mark3D: the directional layer marks. Every scan line of a side is walked from its
// face inwards and the first voxels met are marked or cleaned.
#include "anatomy/segmentation/3DPtB4Mark3D.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/SegmentGrid.h"
#include "ui/Progress.h"

#include <algorithm>

namespace {

using segword::grey;

// The six sides: the axis a scan line runs along and whether it starts at index 0.
enum class Side { Left, Right, Back, Front, Bottom, Top };

struct Walk {
  int axis;      // 0 x, 1 y, 2 z
  bool upwards;  // from index 0 towards N-1
};

Walk walkOf(Side s) {
  switch (s) {
    case Side::Left: return {0, true};
    case Side::Right: return {0, false};
    case Side::Back: return {2, true};
    case Side::Front: return {2, false};
    case Side::Bottom: return {1, true};
    case Side::Top: return {1, false};
  }
  return {0, true};
}

// Walks every scan line of the side; line(first word, step, length) handles one line. The
// progress bar follows the outer axis (y for lines along x or z, z for lines along y).
template <class Line>
void walkSide(const seggrid::Grid& g, Side side, CProgressqv& progress, Line line) {
  const Walk w = walkOf(side);
  const INT64 n[3] = {g.nx, g.ny, g.nz};
  const INT64 step[3] = {g.ny * g.nz, g.nz, 1};
  const int a = w.axis;
  // The outer axis and the inner one of the two axes across the lines.
  const int outer = a == 1 ? 2 : 1;
  const int inner = a == 0 ? 2 : 0;
  const INT64 length = n[a];
  const INT64 along = w.upwards ? step[a] : -step[a];
  progress.setRange(0, static_cast<int>(n[outer] - 1));
  for (INT64 o = 0; o < n[outer]; ++o) {
    progress.setPosition(static_cast<int>(o));
    for (INT64 i = 0; i < n[inner]; ++i) {
      INT64 first = o * step[outer] + i * step[inner];
      if (!w.upwards) first += (length - 1) * step[a];
      line(g.words + first, along, length);
    }
  }
}

// Marks the first limit qualifying words of a line with code (limit < 1: no limit); a word
// qualifies when it is not 0 and, if visible, its grey lies in [low, high].
struct MarkLine {
  WORD code;
  INT64 limit;
  bool visible;
  int low, high;
  void operator()(WORD* p, INT64 step, INT64 length) const {
    INT64 count = 0;
    for (INT64 k = 0; k < length; ++k, p += step) {
      const WORD w = *p;
      if (w == 0) continue;
      if (visible && (grey(w) < low || grey(w) > high)) continue;
      *p = segword::marked(w, code);
      if (++count == limit) return;
    }
  }
};

// Unmarks words darker than low; the words at or above low that pass counts (and are
// unmarked when clean carries their mark) end the walk after limit of them.
struct CleanLine {
  WORD clean;  // 0: words at or above low are left as they are
  INT64 limit;
  int low;
  void operator()(WORD* p, INT64 step, INT64 length) const {
    INT64 count = 0;
    for (INT64 k = 0; k < length; ++k, p += step) {
      const WORD w = *p;
      if (grey(w) < low) {
        *p = segword::unmarkedWord(w);
        continue;
      }
      if (clean != 0) {
        if (segword::mark(w) != clean) continue;
        *p = segword::unmarkedWord(w);
      }
      if (++count >= limit) return;
    }
  }
};

// The order in which the six-side passes run.
constexpr Side kAllSides[] = {Side::Back, Side::Bottom, Side::Front, Side::Left, Side::Right, Side::Top};

}  // namespace

namespace {

// One Mk1 layer pass of a side with the point set's settings.
int markLayerMk1(CAnaDataqv* volume, Side side, const char* text, UINT32 layers, bool all, bool visible) {
  const seggrid::Grid g = seggrid::gridOf(volume);
  if (!g.valid()) return 1;
  int low = 0, high = 0;
  volume->getVisibleRange(&low, &high);
  CProgressqv progress;
  progress.showProgress(CString(text));
  const INT64 limit = all ? 0 : std::max<INT64>(layers, 1);
  walkSide(g, side, progress, MarkLine{segword::kMk1, limit, visible, low, high});
  return 1;
}

}  // namespace

int C3DPtB4Mark3D::markLeftLayerMk1() {
  return markLayerMk1(m_pAnaData, Side::Left, "Left side layer", m_nMarkLayerMk1, m_bMarkLayerAll != 0,
                      m_bMarkVisiblePtMk1 != 0);
}

int C3DPtB4Mark3D::markRightLayerMk1() {
  return markLayerMk1(m_pAnaData, Side::Right, "Mark front layer", m_nMarkLayerMk1, m_bMarkLayerAll != 0,
                      m_bMarkVisiblePtMk1 != 0);
}

int C3DPtB4Mark3D::markFrontLayerMk1() {
  return markLayerMk1(m_pAnaData, Side::Front, "Front layer", m_nMarkLayerMk1, m_bMarkLayerAll != 0,
                      m_bMarkVisiblePtMk1 != 0);
}

int C3DPtB4Mark3D::markBackLayerMk1() {
  return markLayerMk1(m_pAnaData, Side::Back, "Back layer", m_nMarkLayerMk1, m_bMarkLayerAll != 0,
                      m_bMarkVisiblePtMk1 != 0);
}

int C3DPtB4Mark3D::markTopLayerMk1() {
  return markLayerMk1(m_pAnaData, Side::Top, "Top layer", m_nMarkLayerMk1, m_bMarkLayerAll != 0,
                      m_bMarkVisiblePtMk1 != 0);
}

int C3DPtB4Mark3D::markBottomLayerMk1() {
  return markLayerMk1(m_pAnaData, Side::Bottom, "Top layer", m_nMarkLayerMk1, m_bMarkLayerAll != 0,
                      m_bMarkVisiblePtMk1 != 0);
}

int C3DPtB4Mark3D::markAllDirectionLayerMk1() {
  markLeftLayerMk1();
  markRightLayerMk1();
  markFrontLayerMk1();
  markBackLayerMk1();
  markTopLayerMk1();
  markBottomLayerMk1();
  return 1;
}

int C3DPtB4Mark3D::markAllDirectionLayerMk2(int count, bool visibleOnly) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 1;
  int low = 0, high = 0;
  m_pAnaData->getVisibleRange(&low, &high);
  CProgressqv progress;
  progress.showProgress(CString("All layer mark2..."));
  const INT64 limit = count < 0 ? 0 : std::max(count, 1);
  for (Side s : kAllSides) walkSide(g, s, progress, MarkLine{segword::kMk2, limit, visibleOnly, low, high});
  return 1;
}

int C3DPtB4Mark3D::cleanAllDirectionLayerMk1(int count, bool) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 1;
  int low = 0, high = 0;
  m_pAnaData->getVisibleRange(&low, &high);
  CProgressqv progress;
  progress.showProgress(CString("Clean layer mark1..."));
  for (Side s : kAllSides) walkSide(g, s, progress, CleanLine{segword::kMk1, std::max(count, 1), low});
  return 1;
}

int C3DPtB4Mark3D::cleanAllDirectionLayerMk2(int count, bool) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 1;
  int low = 0, high = 0;
  m_pAnaData->getVisibleRange(&low, &high);
  CProgressqv progress;
  progress.showProgress(CString("Clean layer mark2..."));
  for (Side s : kAllSides) walkSide(g, s, progress, CleanLine{0, std::max(count, 1), low});
  return 1;
}

int C3DPtB4Mark3D::setMarkLayerMk1(unsigned int layers) {
  m_nMarkLayerMk1 = layers;
  return 1;
}

int C3DPtB4Mark3D::setMarkVisiblePtMk1(int visibleOnly) {
  m_bMarkVisiblePtMk1 = visibleOnly;
  return 1;
}
