// The checkerboard: settings, block drawing in two phases, the field mask, surfaces, archive.
#include "stimulus/visual/visual_stimulus/CheckBoard.h"

#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/items/stimulus_general/StimArchive.h"
#include "stimulus/visual/visual_stimulus/FixPoint.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/String.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"

#include <algorithm>
#include <cstdint>

// Keeps a board's sizes, colours and flags and paints it with GDI, either on an off-screen surface
// or straight on the back buffer. Both routes first store the target area in m_rcArea, then go
// through drawFrame, which layers the board, the field mask and the fixation mark in that order.
// The drawing helpers centre everything by m_rcArea, so a direct call to drawCheckBoard needs that
// area set beforehand. Settings, together with the area, pass through the archive as a tagged,
// versioned record. Resetting restores the settings but leaves area and surface alone.
int CCheckBoard::resetMember() {
  m_bSideEqual = m_bFullBlock = m_nField = m_bCircle = 0;
  m_crForeground = 0x00FFFFFF;
  m_crBackground = 0;
  m_nBlockWidth = m_nBlockHeight = 60;
  m_nBoardWidth = m_nBoardHeight = 600;
  return 1;
}

// Shrinks the longer side to the shorter one, so 800 x 600 becomes 600 x 600. Switching the flag
// off does not bring the old size back.
int CCheckBoard::setSideEqual(int on) {
  m_bSideEqual = on;
  if (on) m_nBoardWidth = m_nBoardHeight = std::min(m_nBoardWidth, m_nBoardHeight);
  return 1;
}

// Trims each side down to a multiple of its block: 600 with blocks of 70 becomes 560. A side
// shorter than one block becomes 0. Called after setSideEqual with unequal block sides, it can
// make the board oblong again.
int CCheckBoard::setFullBlock(int on) {
  m_bFullBlock = on;
  // A block size below one pixel has no whole blocks to trim to.
  if (on && m_nBlockWidth > 0) m_nBoardWidth -= m_nBoardWidth % m_nBlockWidth;
  if (on && m_nBlockHeight > 0) m_nBoardHeight -= m_nBoardHeight % m_nBlockHeight;
  return 1;
}

// Stores the size as given; the side-equal and full-block flags are not applied again, so their
// setters must follow if they are to hold for the new size.
int CCheckBoard::setSizeCheckboard(int width, int height) {
  m_nBoardWidth = width;
  m_nBoardHeight = height;
  return 1;
}

int CCheckBoard::setDrawCircle(int on) {
  m_bCircle = on;
  // Switching the circle on overwrites both colours with white on black; switching it off keeps
  // whatever colours are set.
  if (on) {
    m_crForeground = 0x00FFFFFF;
    m_crBackground = 0;
  }
  return 1;
}

// Goes field by field so that the target keeps its own m_rcArea and m_pSurface. A new setting has
// to be added here as well as in resetMember.
void CCheckBoard::copySettings(const CCheckBoard& o) {
  m_bSideEqual = o.m_bSideEqual;
  m_bFullBlock = o.m_bFullBlock;
  m_nField = o.m_nField;
  m_bCircle = o.m_bCircle;
  m_crForeground = o.m_crForeground;
  m_crBackground = o.m_crBackground;
  m_nBlockWidth = o.m_nBlockWidth;
  m_nBlockHeight = o.m_nBlockHeight;
  m_nBoardWidth = o.m_nBoardWidth;
  m_nBoardHeight = o.m_nBoardHeight;
}

// ---- drawing ----

// What a context shows: its bitmap's size, or the area where it has none.
int CCheckBoard1Draw::visibleWidth(CDC* dc) const {
  const int w = dc->GetDeviceCaps(HORZRES);
  return w > 0 ? std::min<int64_t>(w, int64_t(m_rcArea.right) - m_rcArea.left) : m_rcArea.right - m_rcArea.left;
}

int CCheckBoard1Draw::visibleHeight(CDC* dc) const {
  const int h = dc->GetDeviceCaps(VERTRES);
  return h > 0 ? std::min<int64_t>(h, int64_t(m_rcArea.bottom) - m_rcArea.top) : m_rcArea.bottom - m_rcArea.top;
}

// Walks the board row by row and fills every second block. With the default 600 board and 60
// blocks in a 1920 x 1080 area, x0 is 660 and y0 is 240; phase 0 fills x = 660, 780 and so on in
// the first row and starts the next at 720. Phase 1 fills the complementary blocks.
void CCheckBoard1Draw::fillBlocks(CDC* dc, int phase, COLORREF colour, int w, int h) {
  // Blocks below one pixel would never advance; a board larger than the context is walked only
  // where it can be seen, so a huge stored board cannot stall a frame.
  if (m_nBlockWidth < 1 || m_nBlockHeight < 1) return;
  const int64_t aw = int64_t(m_rcArea.right) - m_rcArea.left;
  const int64_t ah = int64_t(m_rcArea.bottom) - m_rcArea.top;
  const int64_t x0 = (aw - m_nBoardWidth) / 2;
  const int64_t y0 = (ah - m_nBoardHeight) / 2;
  // The end bounds limit where a block may start, not where it stops: a last block that does not
  // fit is still drawn at full size.
  const int64_t xEnd = std::min<int64_t>(x0 + m_nBoardWidth, w);
  const int64_t yEnd = std::min<int64_t>(y0 + m_nBoardHeight, h);
  int rowPhase = phase;
  for (int64_t y = y0; y < yEnd; y += m_nBlockHeight) {
    for (int64_t x = x0 + (rowPhase ? m_nBlockWidth : 0); x < xEnd; x += 2 * int64_t(m_nBlockWidth))
      if (y + m_nBlockHeight > 0 && x + m_nBlockWidth > 0)
        dc->FillSolidRect(int(x), int(y), m_nBlockWidth, m_nBlockHeight, colour);
    rowPhase = !rowPhase;
  }
}

int CCheckBoard1Draw::drawCheckBoardRect(CDC* dc, int phase) {
  dc->FillSolidRect(&m_rcArea, m_crBackground);
  fillBlocks(dc, phase, m_crForeground, visibleWidth(dc), visibleHeight(dc));
  return 1;
}

// Paints the whole ellipse in the foreground, then covers the phase's blocks with the background,
// so blocks outside the ellipse blend into the surroundings. The same phase therefore lights the
// opposite blocks to drawCheckBoardRect: in phase 0 the top left block is background here.
int CCheckBoard1Draw::drawCheckBoardCircle(CDC* dc, int phase) {
  dc->FillSolidRect(&m_rcArea, m_crBackground);
  if (m_crBackground == m_crForeground) m_crBackground = m_crForeground | 0xFFFFFF;
  const int aw = m_rcArea.right - m_rcArea.left;
  const int ah = m_rcArea.bottom - m_rcArea.top;
  const int x0 = (aw - m_nBoardWidth) / 2;
  const int y0 = (ah - m_nBoardHeight) / 2;
  CBrush brush(m_crForeground);
  CBrush* old = dc->SelectObject(&brush);
  dc->Ellipse(x0, y0, x0 + m_nBoardWidth, y0 + m_nBoardHeight);
  // The old brush goes back before the local one is destroyed, because a GDI brush must not be
  // deleted while it is selected.
  dc->SelectObject(old);
  fillBlocks(dc, phase, m_crBackground, visibleWidth(dc), visibleHeight(dc));
  return 1;
}

// Hides part of the finished board by painting background over it, so it has to run after the
// blocks. For odd sizes the right and lower parts take the extra pixel: a width of 801 splits into
// 400 and 401. Values outside 1 to 6 leave the board whole.
int CCheckBoard1Draw::drawField(CDC* dc) {
  const int aw = m_rcArea.right - m_rcArea.left;
  const int ah = m_rcArea.bottom - m_rcArea.top;
  const int hw = aw / 2;
  const int hh = ah / 2;
  const COLORREF bg = m_crBackground;
  switch (m_nField) {
    case 1: dc->FillSolidRect(0, 0, hw, ah, bg); break;
    case 2: dc->FillSolidRect(hw, 0, aw - hw, ah, bg); break;
    // Covering the left half and the lower right quarter leaves only the upper right quarter
    // visible; the next three cases work the same way.
    case 3:
      dc->FillSolidRect(0, 0, hw, ah, bg);
      dc->FillSolidRect(hw, hh, aw - hw, ah - hh, bg);
      break;
    case 4:
      dc->FillSolidRect(0, 0, hw, ah, bg);
      dc->FillSolidRect(hw, 0, aw - hw, hh, bg);
      break;
    case 5:
      dc->FillSolidRect(hw, 0, aw - hw, ah, bg);
      dc->FillSolidRect(0, hh, hw, ah - hh, bg);
      break;
    case 6:
      dc->FillSolidRect(hw, 0, aw - hw, ah, bg);
      dc->FillSolidRect(0, 0, hw, hh, bg);
      break;
    default: break;
  }
  return 1;
}

int CCheckBoard1Draw::drawCheckBoard(CDC* dc, int phase) {
  if (!dc) return 1;
  if (m_bCircle) drawCheckBoardCircle(dc, phase);
  else drawCheckBoardRect(dc, phase);
  drawField(dc);
  return 1;
}

// The mark comes last so that neither blocks nor mask can cover it. An unknown placement draws no
// mark.
void CCheckBoard1Draw::drawFrame(CDC* dc, CFixPointqv* fix, int phase) {
  drawCheckBoard(dc, phase);
  if (!fix) return;
  switch (fix->m_nPlacement) {
    case CFixPoint::kUserDefined: fix->drawFixPointUserDefined(dc); break;
    case CFixPoint::kScreenCenter: fix->drawFixPointScreenCenter(dc); break;
    case CFixPoint::kImageCenter:
      fix->drawFixPointImageCenter(dc, m_rcArea.right - m_rcArea.left, m_rcArea.bottom - m_rcArea.top);
      break;
    default: break;
  }
}

int CCheckBoard1Draw::initCheckBoardSurface(CD3Dstimqv* presenter, CFixPointqv* fix, int phase) {
  if (!presenter) return 0;
  // Gives back the surface of an earlier call before m_pSurface is overwritten, so repeated
  // preparation does not pile up surfaces.
  cleanCheckBoardSurface(presenter);
  CD3DSurfaceStimqv* surface = presenter->getOffScreenSurface(0, 0);
  if (!surface) return 0;
  m_pSurface = surface;
  int sw = 0, sh = 0;
  surface->getSurfaceSize(&sw, &sh);
  // Taking the larger of surface and board keeps the centring offsets from going negative. A board
  // of 1000 on a surface of 800 gets an area of 1000 and starts at 0.
  m_rcArea = RECT{0, 0, std::max(sw, m_nBoardWidth), std::max(sh, m_nBoardHeight)};
  CDC* dc = surface->getDC(1, 1);
  if (!dc) return 0;
  drawFrame(dc, fix, phase);
  return surface->releaseDC();
}

int CCheckBoard1Draw::sendCheckBoardSafe(CD3Dstimqv* presenter, CFixPointqv* fix, int phase) {
  if (!presenter) return 0;
  int pw = 0, ph = 0;
  // Without a known presentation size the area shrinks to the board itself, which puts the board
  // at the origin.
  if (!presenter->getPresntSize(&pw, &ph)) {
    pw = m_nBoardWidth;
    ph = m_nBoardHeight;
  }
  m_rcArea = RECT{0, 0, std::max(pw, m_nBoardWidth), std::max(ph, m_nBoardHeight)};
  CDC* dc = presenter->getDCback(1);
  if (!dc) return 0;
  drawFrame(dc, fix, phase);
  return presenter->releaseDCback();
}

// The pointer is cleared in either case, so a second call releases nothing.
int CCheckBoard1Draw::cleanCheckBoardSurface(CD3Dstimqv* presenter) {
  if (presenter && m_pSurface) presenter->releaseOffScreenSurface(m_pSurface);
  m_pSurface = nullptr;
  return 1;
}

// ---- archive ----

int CCheckBoardqv::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion20030309;
    return serialize2003_03_09(ar);
  }
  int version = 0;
  if (!readStimArchiveTagOrZero(ar, kTag, version)) return 0;
  if (version != kVersion20030309) {
    AfxMessageBox(CString("CCheckBoardqv:: wrong file format!"));
    return 0;
  }
  return serialize2003_03_09(ar);
}

// Fourteen integers in a fixed order, the same for writing and reading; changing the order or
// count breaks existing records.
int CCheckBoardqv::serialize2003_03_09(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_bCircle << m_bFullBlock << m_bSideEqual << int(m_crBackground) << int(m_crForeground) << m_nField
       << m_nBlockWidth << m_nBlockHeight << m_nBoardWidth << m_nBoardHeight << int(m_rcArea.left)
       << int(m_rcArea.top) << int(m_rcArea.right) << int(m_rcArea.bottom);
    return 1;
  }
  // Values are read into a local array first, so a record that ends early returns 0 with no member
  // changed.
  int v[14];
  try {
    for (int& x : v) ar >> x;
  } catch (const CArchiveException&) {
    return 0;
  }
  m_bCircle = v[0];
  m_bFullBlock = v[1];
  m_bSideEqual = v[2];
  m_crBackground = COLORREF(v[3]);
  m_crForeground = COLORREF(v[4]);
  m_nField = v[5];
  m_nBlockWidth = v[6];
  m_nBlockHeight = v[7];
  m_nBoardWidth = v[8];
  m_nBoardHeight = v[9];
  m_rcArea = RECT{v[10], v[11], v[12], v[13]};
  return 1;
}
