// The three-band busy indicator.
#include "ui/StaticWorkingFlag.h"

IMPLEMENT_DYNAMIC(CStaticWorkingFlag, CStatic)

BEGIN_MESSAGE_MAP(CStaticWorkingFlag, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CStaticWorkingFlag::CStaticWorkingFlag()
    : m_colors0{0x000000FF, 0x0000FF00, 0x00FF0000},
      m_colors1{0x00FF0000, 0x0000FF00, 0x000000FF},
      m_colors2{0x00000000, 0x00808080, 0x00FFFFFF} {}

CStaticWorkingFlag::~CStaticWorkingFlag() = default;

// Any orientation other than 1 or 2 follows the longer side of the client area; a square one gets
// its bands one above the other.
void CStaticWorkingFlag::OnPaint() {
  // Constructing the paint context also validates the window's update region; without it Windows
  // would keep sending WM_PAINT.
  CPaintDC dc(this);
  CRect rect;
  GetClientRect(&rect);
  if (m_nOrientation == 1) {
    drawWx(&dc, rect);
  } else if (m_nOrientation == 2) {
    drawHy(&dc, rect);
  } else if (rect.Width() > rect.Height()) {
    drawWx(&dc, rect);
  } else {
    drawHy(&dc, rect);
  }
}

// Any set number other than 0 and 1 falls back to the third set, so the result is never null.
const COLORREF* CStaticWorkingFlag::colorsInUse() const {
  if (m_nColorSet == 0) return m_colors0;
  if (m_nColorSet == 1) return m_colors1;
  return m_colors2;
}

int CStaticWorkingFlag::drawWx(CDC* dc, CRect rect) {
  const COLORREF* c = colorsInUse();
  return drawFlagWx(dc, rect, c[0], c[1], c[2]);
}

int CStaticWorkingFlag::drawHy(CDC* dc, CRect rect) {
  const COLORREF* c = colorsInUse();
  return drawFlagHy(dc, rect, c[0], c[1], c[2]);
}

// The phase advances twice per call, and the next call starts where this one stopped, which makes
// the bands move. From phase 0 the bands take colours 0, 1, 2, the next repaint 2, 0, 1, then 1,
// 2, 0, and then the cycle repeats.
void CStaticWorkingFlag::bandColors(const COLORREF in[3], COLORREF out[3]) {
  // m_nPhase is public, so a value set from outside is brought back into range before it indexes
  // the colours.
  if (m_nPhase < 0 || m_nPhase > 2) m_nPhase = 0;
  out[0] = in[m_nPhase];
  for (int band = 1; band < 3; ++band) {
    if (++m_nPhase > 2) m_nPhase = 0;
    out[band] = in[m_nPhase];
  }
}

int CStaticWorkingFlag::drawFlagWx(CDC* dc, CRect rect, COLORREF c0, COLORREF c1, COLORREF c2) {
  const COLORREF in[3] = {c0, c1, c2};
  COLORREF band[3];
  bandColors(in, band);
  const int w = rect.right;
  // The edges count from 0, as in a client rectangle. A width of 100 gives 0, 33, 66 and 100: the
  // last band takes the rounding remainder, so no gap stays at the right.
  const int edges[4] = {0, w / 3, 2 * w / 3, w};
  for (int i = 0; i < 3; ++i) {
    CBrush brush(band[i]);
    CRect r(edges[i], rect.top, edges[i + 1], rect.bottom);
    dc->FillRect(&r, &brush);
  }
  return 1;
}

int CStaticWorkingFlag::drawFlagHy(CDC* dc, CRect rect, COLORREF c0, COLORREF c1, COLORREF c2) {
  const COLORREF in[3] = {c0, c1, c2};
  COLORREF band[3];
  bandColors(in, band);
  const int h = rect.bottom;
  const int edges[4] = {0, h / 3, 2 * h / 3, h};
  for (int i = 0; i < 3; ++i) {
    CBrush brush(band[i]);
    CRect r(rect.left, edges[i], rect.right, edges[i + 1]);
    dc->FillRect(&r, &brush);
  }
  return 1;
}

// The colours are only stored; they show at the next repaint, and only if the set is the one in
// use.
int CStaticWorkingFlag::set3Colors(int set, COLORREF c0, COLORREF c1, COLORREF c2) {
  COLORREF* target = set == 0 ? m_colors0 : set == 1 ? m_colors1 : set == 2 ? m_colors2 : nullptr;
  if (target) {
    target[0] = c0;
    target[1] = c1;
    target[2] = c2;
  }
  return 0;
}
