// The random-pixel kind: noise images, preparation, the two send paths and the archive.
#include "stimulus/visual/visual_stimulus/RandomPixel.h"

#include "stimulus/d3d/D3Dstim.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/MultimediaTimer.h"
#include "afx/String.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/WndClass.h"
#include "stimulus/items/stimulus_general/StimArchive.h"

#include <algorithm>
#include <vector>

// Fills a rectangle with random colour or grey pixels. Mode 2 draws up to nine frames on presenter
// surfaces ahead of time and the Fast path shows them in turn; the Safe path makes new noise on
// the back buffer at each stimulus. Both go through drawNoise, which takes its numbers from one
// generator per item, so each image continues the sequence where the last one stopped. noiseRect
// settles the clipping for drawing and for giving a surface's context back. Cleaning, which a new
// preparation and a load also do, returns the frames and zeroes their count.
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvRdmPixel, CStimParaqvVisualqv)
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvRdmPixel09File, CStimParaqvVisualqvRdmPixel)
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvRdmPixelqv, CStimParaqvVisualqvRdmPixel09File)

CStimParaqvVisualqvRdmPixel::CStimParaqvVisualqvRdmPixel()
    : m_nLeft(static_cast<int>((GetSystemMetrics(SM_CXSCREEN) - 400) * 0.5)),
      m_nTop(static_cast<int>((GetSystemMetrics(SM_CYSCREEN) - 400) * 0.5)) {}

// The same seed, area and channel settings repeat the same noise. A separate flag marks the
// seeding because 0 is a valid state; without a call here, the first nextRand seeds from the
// clock.
void CStimParaqvVisualqvRdmPixel::seedNoise(unsigned int seed) {
  m_nRandState = seed;
  m_bSeeded = true;
}

// The Windows runtime's sequence, kept per item so that frames made within one millisecond or
// on another thread still differ.
int CStimParaqvVisualqvRdmPixel::nextRand() {
  if (!m_bSeeded) seedNoise(timeGetTime());
  // Unsigned arithmetic wraps at 32 bits, which the sequence relies on. From seed 1 the state
  // becomes 2745024, and its upper half gives 41.
  m_nRandState = m_nRandState * 214013u + 2531011u;
  return static_cast<int>((m_nRandState >> 16) & 0x7FFF);
}

RECT CStimParaqvVisualqvRdmPixel::noiseRect(CDC* dc) const {
  RECT r{0, 0, 0, 0};
  if (!dc) return r;
  // Only the part of the area the context shows is made: a stored area of any size costs no
  // more than the screen.
  int64_t x0 = m_nLeft, y0 = m_nTop;
  // The far edges are taken from the unclipped corner, before it is moved to 0: left -50 with
  // width 400 ends at 350, leaving 350 visible columns rather than 400. 64-bit sums keep a large
  // stored corner plus size from overflowing, and a negative side counts as 0.
  int64_t x1 = x0 + std::max(m_nAreaWidth, 0), y1 = y0 + std::max(m_nAreaHeight, 0);
  const int dw = dc->GetDeviceCaps(HORZRES), dh = dc->GetDeviceCaps(VERTRES);
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  if (dw > 0) x1 = std::min<int64_t>(x1, dw);
  if (dh > 0) y1 = std::min<int64_t>(y1, dh);
  // A context that reports no size gives nothing to clip to, so each side is capped at 8192 to
  // bound the pixel buffer.
  if (dw <= 0 || dh <= 0) {
    x1 = std::min<int64_t>(x1, x0 + 8192);
    y1 = std::min<int64_t>(y1, y0 + 8192);
  }
  // An area wholly outside the context yields the empty rectangle, which drawNoise takes as
  // nothing to draw.
  if (x1 <= x0 || y1 <= y0) return r;
  r = {LONG(x0), LONG(y0), LONG(x1), LONG(y1)};
  return r;
}

int CStimParaqvVisualqvRdmPixel::drawNoise(CDC* dc, bool grey) {
  const RECT area = noiseRect(dc);
  // Nothing visible still counts as success.
  if (area.right <= area.left || area.bottom <= area.top) return 1;
  const int x0 = int(area.left), y0 = int(area.top);
  const int w = int(area.right - area.left), h = int(area.bottom - area.top);
  std::vector<uint32_t> pixels(size_t(w) * size_t(h));
  for (uint32_t& p : pixels) {
    uint32_t r = 0, g = 0, b = 0;
    if (grey) {
      // nextRand gives 15 bits and the shift keeps the top 8: 32767 becomes 255 and 18467 becomes
      // 144.
      r = g = b = uint32_t(nextRand()) >> 7;  // 0 ... 255
    } else {
      // A channel that is off stays 0 and draws no number, so switching one off also changes the
      // values the others receive from the same seed.
      if (m_bRed) r = uint32_t(nextRand()) >> 7;
      if (m_bGreen) g = uint32_t(nextRand()) >> 7;
      if (m_bBlue) b = uint32_t(nextRand()) >> 7;
    }
    p = 0xFF000000u | (r << 16) | (g << 8) | b;  // BGRA in memory
  }
  BITMAPINFO info{};
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // top-down
  // Rows of 32-bit pixels need no padding, so the vector can be handed over as it is.
  info.bmiHeader.biBitCount = 32;
  dc->SetDIBitsToDevice(x0, y0, DWORD(w), DWORD(h), 0, 0, 0, UINT(h), pixels.data(), &info, DIB_RGB_COLORS);
  return 1;
}

int CStimParaqvVisualqvRdmPixel::drawColorNoise(CDC* dc) { return drawNoise(dc, false); }
int CStimParaqvVisualqvRdmPixel::drawGreyNoise(CDC* dc) { return drawNoise(dc, true); }

// ---- archive ----

int CStimParaqvVisualqvRdmPixel09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion20060428;
    if (!serializeStimParaqvVisualqv(ar)) return 0;
    // The two flags are stored as single bytes between the four-byte integers; the loader below
    // reads the same widths in the same order.
    ar << m_bBlue << m_bGreen << m_bRed << m_bGrey << BYTE(m_bCenter ? 1 : 0) << BYTE(m_bFullScreen ? 1 : 0);
    ar << m_nAreaWidth << m_nAreaHeight << m_nLeft << m_nTop << m_nFrameIndex << m_nFrameCount;
    return 1;
  }
  int version = 0;
  if (!readStimArchiveTagOrZero(ar, kTag, version)) return 0;
  if (version != kVersion20060428) {
    AfxMessageBox(CString("CStimParaqvVisualqvRdmPixel09File:: wrong file format!"));
    return 0;
  }
  // Taken before the common part is read, because that read changes the item directly. A refused
  // common part and an archive exception both end in the restore below.
  const Snapshot before(*this);
  try {
    if (serializeStimParaqvVisualqv(ar)) {
      int v[4], a[6];
      BYTE centre = 0, full = 0;
      for (int& x : v) ar >> x;
      ar >> centre >> full;
      for (int& x : a) ar >> x;
      m_bBlue = v[0];
      m_bGreen = v[1];
      m_bRed = v[2];
      m_bGrey = v[3];
      m_bCenter = centre != 0;
      m_bFullScreen = full != 0;
      m_nAreaWidth = a[0];
      m_nAreaHeight = a[1];
      m_nLeft = a[2];
      m_nTop = a[3];
      m_nFrameIndex = a[4];
      // The count is kept as stored, but no frame comes back with a load: the frames held are
      // given back, so the fast path finds no surface until the next preparation.
      stimClean();
      // Set after stimClean, which may zero the count.
      m_nFrameCount = a[5];
      return 1;
    }
  } catch (const CArchiveException&) {
  }
  before.restore(*this);
  return 0;
}

// ---- preparation and sending ----

CStimParaqvVisualqvRdmPixelqv::~CStimParaqvVisualqvRdmPixelqv() { stimClean(); }

int CStimParaqvVisualqvRdmPixelqv::stimClean() {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  for (CD3DSurfaceStimqv*& f : m_pFrames) {
    if (presenter && f) presenter->releaseOffScreenSurface(f);
    // Cleared even without a presenter, so a repeated call finds nothing left to release.
    f = nullptr;
  }
  m_nFrameCount = 0;
  return 1;
}

int CStimParaqvVisualqvRdmPixelqv::stimPreparation(int mode) {
  if (mode != -1) m_nReserved2 = mode;
  // Also resets the count to 0, which the loop below uses as the next free slot.
  stimClean();
  if (m_nReserved2 == 1 || m_nReserved2 == 3) return 1;
  if (m_nReserved2 != 2) return 0;
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  int result = 0;
  // The first failure ends the loop, but frames already made stay usable. Without a presenter it
  // never runs and the result stays 0.
  for (int i = 0; presenter && i < kMaxFrames; ++i) {
    CD3DSurfaceStimqv* surface = presenter->getOffScreenSurface(0, 0);
    if (!surface) break;
    CDC* dc = surface->getDC(1, 1);
    if (!dc) {
      // This surface is not yet in m_pFrames, so stimClean could not find it; it has to go back
      // here.
      presenter->releaseOffScreenSurface(surface);
      break;
    }
    drawNoise(dc, m_bGrey != 0);
    const RECT drawn = noiseRect(dc);
    result = surface->releaseDC(&drawn);
    m_pFrames[m_nFrameCount++] = surface;
  }
  return result;
}

int CStimParaqvVisualqvRdmPixelqv::sendStim(DWORD& onset) {
  return sendForMode(
      onset, false, [this](DWORD& t) { return sendStim_Fast(t); }, [this](DWORD& t) { return sendStim_Safe(t); });
}

int CStimParaqvVisualqvRdmPixelqv::sendStim_Fast(DWORD& onset) {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  if (!presenter) return 0;
  ++m_nFrameIndex;
  if (m_nFrameCount <= 0) return 0;
  // After frame 8 of nine comes 9, which wraps to 0. The test for a negative index covers a value
  // loaded from an archive.
  if (m_nFrameIndex >= m_nFrameCount || m_nFrameIndex < 0) m_nFrameIndex = 0;
  // A loaded count can pass the frames there can be: past them there is no surface.
  CD3DSurfaceStimqv* surface = m_nFrameIndex < kMaxFrames ? m_pFrames[m_nFrameIndex] : nullptr;
  // A failed copy is not presented: it would show the previous frame and trigger as if this one were up.
  if (!surface || !presenter->blitOffScrnSurfce2DDVS(surface)) return 0;
  return presentStimOnset(presenter, onset);
}

int CStimParaqvVisualqvRdmPixelqv::sendStim_Safe(DWORD& onset) {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  if (!presenter) return 0;
  CDC* dc = presenter->getDCback(1);
  if (!dc) return 0;
  // The 10 x 10 fallback affects the background fill and an image-centred fixation point; the
  // noise takes its extent from the context.
  int w = 10, h = 10;
  if (!presenter->getPresntSize(&w, &h)) w = h = 10;
  dc->FillSolidRect(0, 0, w, h, m_crStimBkgrnd);
  drawNoise(dc, m_bGrey != 0);
  if (m_pFixPoint) {
    switch (m_pFixPoint->m_nPlacement) {
      case CFixPoint::kUserDefined: m_pFixPoint->drawFixPointUserDefined(dc); break;
      case CFixPoint::kScreenCenter: m_pFixPoint->drawFixPointScreenCenter(dc); break;
      case CFixPoint::kImageCenter: m_pFixPoint->drawFixPointImageCenter(dc, w, h); break;
      default: break;
    }
  }
  // The context goes back before the buffer is presented.
  presenter->releaseDCback();
  return presentStimOnset(presenter, onset);
}
