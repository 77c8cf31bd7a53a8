// The random-dot kind: position generation, frame drawing, preparation, the Fast and Safe send
// paths and its archive.
#include "stimulus/visual/visual_stimulus/RandomDot.h"

#include "stimulus/d3d/D3DSurfaceStim.h"
#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/items/stimulus_general/StimArchive.h"
#include "stimulus/visual/visual_stimulus/FixPoint.h"
#include "stimulus/visual/visual_stimulus/VisualSteps.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/MultimediaTimer.h"
#include "afx/Random.h"
#include "afx/String.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"

#include <algorithm>

// Shows one of three stored dot scatterings at each stimulus, going round them in order. Positions
// are generated on request and kept in the item; drawing only reads them, so prepared surfaces and
// frames drawn at send time show the same dots. The Fast path copies a surface filled during
// preparation, while the Safe path draws the frame on the back buffer. Both step the shared frame
// index first and end in presentStimOnset. A change to dots, shape or colours reaches the Fast
// path only after another preparation.
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvRdmDot, CStimParaqvVisualqv)
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvRdmDot09File, CStimParaqvVisualqvRdmDot)
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvRdmDotqv, CStimParaqvVisualqvRdmDot09File)

namespace {
constexpr int kDefaultFrameSide = 480;
}  // namespace

// Black, so that the dots in their default white stand out.
CStimParaqvVisualqvRdmDot::CStimParaqvVisualqvRdmDot() { m_crStimBkgrnd = 0; }

CStimParaqvVisualqvRdmDot::~CStimParaqvVisualqvRdmDot() {
  // The presenter may still hold surfaces this item asked for; give them back.
  stimClean();
}

// m_ptDots has room for kMaxDots per frame, while the count is a public field that is also loaded
// from archives, so generating and drawing both pass it through here: 700 becomes 600 and -5
// becomes 0.
int CStimParaqvVisualqvRdmDot::clampDotCount(int count) { return std::clamp(count, 0, kMaxDots); }

int CStimParaqvVisualqvRdmDot::generatePositions() {
  // The clock is the seed, so two calls that read the same millisecond value give the same
  // scattering.
  afx::srand(timeGetTime());
  // The sides are the ranges of the remainders: an empty area puts every dot at its corner.
  const int w = std::max(m_nAreaWidth, 1);
  const int h = std::max(m_nAreaHeight, 1);
  const int count = clampDotCount(m_nDotCount);
  for (auto& frame : m_ptDots)
    for (int i = 0; i < count; ++i) {
      // The point is a dot's top-left corner. With location 100 and width 400, x runs from 100 to
      // 499, so a dot 10 wide can reach past the area's right edge. Entries beyond the count keep
      // their former values.
      frame[i].x = visualsteps::addInt(m_nLocationX, afx::rand() % w);
      frame[i].y = visualsteps::addInt(m_nLocationY, afx::rand() % h);
    }
  return 1;
}

// The built-in dot icon: a white disc with a black centre, 32 x 32, top-left corner at (x, y).
void CStimParaqvVisualqvRdmDot::drawIcon(CDC* dc, int x, int y) const {
  CBrush white(RGB(255, 255, 255));
  // A null pen leaves the disc without an outline.
  CPen none(PS_NULL, 0, RGB(0, 0, 0));
  CBrush* oldBrush = dc->SelectObject(&white);
  CPen* oldPen = dc->SelectObject(&none);
  const visualsteps::Box b = visualsteps::box(x, y, kIconSize, kIconSize);
  dc->Ellipse(b.left, b.top, b.right, b.bottom);
  // The old pen and brush go back before the local ones are destroyed, since a GDI object must not
  // be deleted while a context still has it selected.
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
  // 12 + 8 + 12 = 32 puts the black square in the middle of the icon. The sum is made in double
  // because x + 12 could overflow an int for a loaded position.
  const visualsteps::Box c = visualsteps::box(double(x) + 12, double(y) + 12, 8, 8);
  dc->FillSolidRect(c.left, c.top, c.right - c.left, c.bottom - c.top, RGB(0, 0, 0));
}

int CStimParaqvVisualqvRdmDot::drawFrame(CDC* dc, int frame, int width, int height) {
  if (!dc || frame < 0 || frame >= kFrameCount) return 0;
  // Wipes whatever the target held before, such as the dots of an earlier frame.
  dc->FillSolidRect(0, 0, width, height, m_crStimBkgrnd);
  const int count = clampDotCount(m_nDotCount);
  const POINT* dots = m_ptDots[frame];
  if (m_nDotShape == kShapeRect) {
    for (int i = 0; i < count; ++i) {
      const visualsteps::Box b = visualsteps::box(dots[i].x, dots[i].y, m_nDotWidth, m_nDotHeight);
      dc->FillSolidRect(b.left, b.top, b.right - b.left, b.bottom - b.top, m_crDot);
    }
  } else if (m_nDotShape == kShapeEllipse) {
    CBrush brush(m_crDot);
    CBrush* old = dc->SelectObject(&brush);
    for (int i = 0; i < count; ++i)
    {
      const visualsteps::Box b = visualsteps::box(dots[i].x, dots[i].y, m_nDotWidth, m_nDotHeight);
      dc->Ellipse(b.left, b.top, b.right, b.bottom);
    }
    dc->SelectObject(old);
  } else {
    // The icon has a fixed size and colours: dot width, height and colour play no part here.
    for (int i = 0; i < count; ++i) drawIcon(dc, dots[i].x, dots[i].y);
  }
  // Drawn last so that no dot covers it.
  if (m_pFixPoint) m_pFixPoint->drawFixPoint(dc, width, height);
  return 1;
}

int CStimParaqvVisualqvRdmDot::stimPreparation(int mode) {
  // Surfaces of an earlier preparation go back first, so the presenter holds at most three.
  return prepareForMode(mode, false, [this] { return stimClean(); }, [this] { return prepareFrames(); });
}

// Works in two passes: all surfaces are obtained before any is drawn on, so a shortage is found
// early and those already taken are given back.
int CStimParaqvVisualqvRdmDot::prepareFrames() {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  for (int i = 0; i < kFrameCount; ++i) {
    CD3DSurfaceStimqv* surface = presenter ? presenter->getOffScreenSurface(0, 0) : nullptr;
    if (!surface) {
      stimClean();
      AfxMessageBox(CString("Making off screen surface error!"));
      return 0;
    }
    m_surfaces.push_back(surface);
  }
  for (int frame = 0; frame < kFrameCount; ++frame) {
    // The loop leaves the index at 2, so the first advanceFrame after a preparation wraps to 0 and
    // the sequence starts with frame 0.
    m_nFrameIndex = frame;
    CD3DSurfaceStimqv* surface = m_surfaces[size_t(frame)];
    CDC* dc = surface->getDC(1, 1);
    if (!dc) return 0;
    int w = 0, h = 0;
    if (!surface->getSurfaceSize(&w, &h) || w <= 0 || h <= 0) w = h = kDefaultFrameSide;
    drawFrame(dc, frame, w, h);
    if (!surface->releaseDC()) return 0;
  }
  return 1;
}

int CStimParaqvVisualqvRdmDot::sendStim(DWORD& onset) {
  return sendForMode(
      onset, false, [this](DWORD& t) { return sendStim_Fast(t); }, [this](DWORD& t) { return sendStim_Safe(t); });
}

int CStimParaqvVisualqvRdmDot::sendStim_Fast(DWORD& onset) {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  if (!presenter) return 0;
  advanceFrame();
  // After advanceFrame the index lies within 0 ... 2, so the cast never sees a negative value.
  // With nothing prepared the list is empty and the send ends here.
  if (size_t(m_nFrameIndex) >= m_surfaces.size()) return 0;
  if (!presenter->blitOffScrnSurfce2DDVS(m_surfaces[size_t(m_nFrameIndex)])) return 0;
  return presentStimOnset(presenter, onset);
}

int CStimParaqvVisualqvRdmDot::sendStim_Safe(DWORD& onset) {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  if (!presenter) return 0;
  advanceFrame();
  CDC* dc = presenter->getDCback(1);
  if (!dc) return 0;
  int w = 0, h = 0;
  if (!presenter->getPresntSize(&w, &h) || w <= 0 || h <= 0) w = h = kDefaultFrameSide;
  drawFrame(dc, m_nFrameIndex, w, h);
  // The drawing context is given back before presenting; if that fails, nothing is presented or
  // triggered.
  if (!presenter->releaseDCback()) return 0;
  return presentStimOnset(presenter, onset);
}

int CStimParaqvVisualqvRdmDot::stimClean() { return releaseSurfaces(m_surfaces); }

// ---- archive ----

int CStimParaqvVisualqvRdmDot09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion20060506;
    if (!serializeStimParaqvVisualqv_obsolete20060507(ar)) return 0;
    // The loader takes these 13 values back by position, height before width, so the order here
    // and the indices of v below must change together.
    ar << m_nFrameIndex << m_nLocationX << m_nLocationY << m_nDotShape << m_nDotHeight << m_nDotWidth << m_nBorderX
       << m_nBorderY << int(m_crDot) << m_nAreaHeight << m_nAreaWidth << m_nDotCount << m_bNoOverlap;
    // Every slot is written whatever the dot count, which keeps the record at a fixed length: 3
    // frames x 600 dots x 2 coordinates = 3600 integers.
    for (const auto& frame : m_ptDots)
      for (const POINT& p : frame) ar << int(p.x) << int(p.y);
    return 1;
  }
  if (!readStimArchiveTagWhole(ar, kTag, kVersion20060506, "CStimParaqvVisualqvRdmDot09File")) return 0;
  return loadKindRecord(ar, [this](CArchive& ar) {
    // Everything is read into locals before a field is set, so an archive that ends early throws
    // while these fields are still untouched.
    int v[13];
    for (int& x : v) ar >> x;
    std::vector<int> pos(size_t(kFrameCount) * kMaxDots * 2);
    for (int& x : pos) ar >> x;
    m_nFrameIndex = v[0];
    m_nLocationX = v[1];
    m_nLocationY = v[2];
    m_nDotShape = v[3];
    m_nDotHeight = v[4];
    m_nDotWidth = v[5];
    m_nBorderX = v[6];
    m_nBorderY = v[7];
    m_crDot = COLORREF(v[8]);
    m_nAreaHeight = v[9];
    m_nAreaWidth = v[10];
    // Taken as stored; clampDotCount limits it at each use.
    m_nDotCount = v[11];
    m_bNoOverlap = v[12];
    size_t k = 0;
    for (auto& frame : m_ptDots)
      for (POINT& p : frame) {
        p.x = pos[k++];
        p.y = pos[k++];
      }
    return true;
  });
}
