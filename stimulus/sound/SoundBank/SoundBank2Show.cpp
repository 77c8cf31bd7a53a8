// Waveform drawing, pixel-block mapping, scrolling, zooming and selecting of the sound object.
#include "stimulus/sound/SoundBank/SoundBank.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "stimulus/sound/SoundBank/DlgSndDataPtSet.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Pixel and block values computed from floats are truncated toward zero, and held to the range
// of int so that an extreme zoom cannot overflow. The zoom factors are floats standing for
// decimal values: a result within float rounding of a whole number counts as that number, so
// that one pixel at zoom X 0.1 is 10 blocks and block 10 at zoom X 0.7 lies at pixel 7.
int truncated(double v) {
  if (std::isnan(v)) return 0;
  const double whole = std::round(v);
  if (std::fabs(v - whole) <= 4 * FLT_EPSILON * std::max(1.0, std::fabs(whole))) v = whole;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

int clampToInt(int64_t v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Coordinates handed to the device are held within a million pixels of the origin: far beyond
// any view, so nothing visible changes, and no device arithmetic can overflow. The label column
// and the base lines and selection drawn from the settings are horizontal or axis-aligned, so
// holding their ends keeps every pixel they cover on a real view.
constexpr int64_t kFar = 1 << 20;
int onDevice(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -kFar, kFar)); }

int64_t blockCount(const CSoundBank2Show& s) { return static_cast<int64_t>(s.getDataSizeBlocks()); }

bool usableZoom(float zoom) { return std::isfinite(zoom) && zoom != 0.0f; }

// The block under x; the first shown block when zoom X cannot divide.
int blockUnder(const CSoundBank2Show& s, int x) {
  if (!usableZoom(s.m_zoomX)) return s.m_firstShownBlock;
  return truncated((static_cast<double>(x) - s.m_baseLineX) / s.m_zoomX + s.m_firstShownBlock);
}

int blockToX(const CSoundBank2Show& s, int64_t block) {
  return truncated(static_cast<double>(block - s.m_firstShownBlock) * s.m_zoomX + s.m_baseLineX);
}

int64_t clampBlock(int64_t block, int64_t blocks) {
  if (block > blocks - 1) block = blocks - 1;
  if (block < 0) block = 0;
  return block;
}

// Channel c of block b. 8-bit samples are unsigned with 128 as zero, 16-bit ones signed
// little-endian; the format has been checked, so the block holds the sample.
int sampleAt(const CSoundBank2Show& s, const WAVEFORMATEX& wfx, uint32_t block, int channel) {
  const char* p = s.getDataPointer() + static_cast<size_t>(block) * wfx.nBlockAlign;
  if (wfx.wBitsPerSample == 8) return static_cast<unsigned char>(p[channel]) - 128;
  int16_t v;
  std::memcpy(&v, p + 2 * channel, 2);
  return v;
}

void drawLabels(CSoundBank2Show& s, CDC* dc, const CRect& rect, int channels) {
  dc->FillSolidRect(CRect(0, 0, onDevice(s.m_baseLineX), onDevice(rect.bottom)), 0xFFFFFF - s.m_labelColor);
  CPen pen(PS_SOLID, 1, s.m_labelColor);
  CPen* old = dc->SelectObject(&pen);
  dc->SetTextColor(s.m_labelColor);
  CString scale;
  scale.Format(CString("Scale(X%.4f;Y%.4f)"), static_cast<double>(s.m_zoomX), static_cast<double>(s.m_zoomY));
  dc->TextOut(onDevice(rect.left), onDevice(rect.top), scale);
  auto label = [&](const char* text, int baseY) {
    const CString t(text);
    dc->TextOut(0, onDevice(static_cast<int64_t>(baseY) - dc->GetTextExtent(t).cy / 2), t);
    dc->MoveTo(onDevice(s.m_baseLineX), onDevice(baseY));
    dc->LineTo(onDevice(rect.right), onDevice(baseY));
  };
  if (channels == 1) {
    label("Mono", s.m_baseLineYL);
  } else if (channels == 2) {
    label("Left", s.m_baseLineYL);
    label("Right", s.m_baseLineYR);
  }
  dc->SelectObject(old);
}

// The points of one pixel column, reduced to the first, the lowest, the highest and the last:
// a width-1 line through them covers the same pixels as the line through every point, so a
// sound with many blocks per pixel draws no more than four points a column.
class ColumnPath {
 public:
  void add(int x, int y) {
    if (m_open && x != m_x) flush();
    if (!m_open) {
      m_open = true;
      m_x = x;
      m_first = m_low = m_high = m_last = y;
      return;
    }
    m_low = std::min(m_low, y);
    m_high = std::max(m_high, y);
    m_last = y;
  }
  void flush() {
    if (!m_open) return;
    for (int y : {m_first, m_low, m_high, m_last}) {
      if (!m_points.empty() && m_points.back().x == m_x && m_points.back().y == y) continue;
      m_points.push_back(POINT{m_x, y});
    }
    m_open = false;
  }
  const std::vector<POINT>& points() const { return m_points; }

 private:
  std::vector<POINT> m_points;
  bool m_open = false;
  int m_x = 0, m_first = 0, m_low = 0, m_high = 0, m_last = 0;
};

void drawChannel(CSoundBank2Show& s, CDC* dc, const CRect& rect, const WAVEFORMATEX& wfx, int channel, CPen* pen,
                 int baseY) {
  const int64_t blocks = blockCount(s);
  const int64_t start = clampBlock(s.m_firstShownBlock, blocks);
  ColumnPath path;
  for (int64_t k = 0, block = start; block < blocks; ++k, ++block) {
    const int x = truncated(static_cast<double>(k) * s.m_zoomX + s.m_baseLineX);
    if (x < rect.left) continue;
    if (x > rect.right) break;
    int y = truncated(static_cast<double>(sampleAt(s, wfx, static_cast<uint32_t>(block), channel)) * s.m_zoomY + baseY);
    if (y < rect.top) y = rect.top;
    if (y > rect.bottom) y = rect.bottom;
    path.add(x, y);
  }
  path.flush();
  const std::vector<POINT>& points = path.points();
  if (points.empty()) return;
  CPen* old = pen ? dc->SelectObject(pen) : nullptr;
  // The first point is a move, every later one a line.
  dc->MoveTo(points.front().x, points.front().y);
  if (points.size() > 1) dc->PolylineTo(points.data() + 1, static_cast<int>(points.size() - 1));
  if (pen) dc->SelectObject(old);
}

}  // namespace

int CSoundBank2Show::drawSndData(CDC* dc, CRect rect) {
  CSoundBank2Show& s = *this;
 
  s.m_drawRect = rect;
  if (!dc) return 1;
  const WAVEFORMATEX wfx = s.getAudioWaveDataWfx();
  drawLabels(s, dc, rect, wfx.nChannels);
  // Only the formats the sound classes handle are drawn, at any zoom X; one that is not a number
  // would make every position undefined.
  if (s.hasAudioWaveData() && isSupportedSoundFormat(wfx) && std::isfinite(s.m_zoomX)) {
    drawChannel(s, dc, rect, wfx, 0, s.m_pPenLeft, s.m_baseLineYL);
    if (wfx.nChannels == 2) drawChannel(s, dc, rect, wfx, 1, s.m_pPenRight, s.m_baseLineYR);
  }
  const int64_t x1 = blockToX(s, s.m_selBegin);
  const int64_t x2 = s.m_selBegin == s.m_selEnd ? x1 : blockToX(s, s.m_selEnd);
  const int64_t left = s.m_selBegin == s.m_selEnd ? x1 - 1 : x1;
  const CRect selection(onDevice(left), onDevice(rect.top), onDevice(x2), onDevice(rect.bottom));
  dc->InvertRect(&selection);
  return 1;
}

int CSoundBank2Show::initDrawParameters() {
  CSoundBank2Show& s = *this;
 
  delete s.m_pPenLeft;
  delete s.m_pPenRight;
  s.m_pPenLeft = new CPen(PS_SOLID, 1, 0x0000FF);
  s.m_pPenRight = new CPen(PS_SOLID, 1, 0xFF0000);
  s.m_baseLineYL = 128;
  s.m_baseLineYR = 256;
  s.m_maxYL = 128;
  s.m_maxYR = 256;
  s.m_labelColor = 0x0000FF;
  s.m_drawRect = RECT{0, 0, 0, 0};
  s.m_baseLineX = 40;
  s.m_maxX = 40;
  s.m_firstShownBlock = 0;
  s.m_autofitY = 1;
  s.m_zoomY = 0.001f;
  s.m_zoomX = 0.1f;
  return 1;
}

int CSoundBank2Show::setupDraw() {
  CSoundBank2Show& s = *this;
 
  CDlgSndDataPtSet dialog;
  dialog.m_baseLineX = s.m_baseLineX;
  dialog.m_baseLineYL = s.m_baseLineYL;
  dialog.m_baseLineYR = s.m_baseLineYR;
  dialog.m_zoomX = s.m_zoomX;
  dialog.m_zoomY = s.m_zoomY;
  dialog.m_autofitY = s.m_autofitY;
  dialog.m_colorLeft = 0x00FF00;
  dialog.m_colorRight = 0x0000FF;
  if (dialog.DoModal() != IDOK) return 0;
  s.m_baseLineX = dialog.m_baseLineX;
  s.m_baseLineYL = dialog.m_baseLineYL;
  s.m_baseLineYR = dialog.m_baseLineYR;
  s.m_zoomX = static_cast<float>(dialog.m_zoomX);
  s.m_zoomY = static_cast<float>(dialog.m_zoomY);
  s.m_autofitY = dialog.m_autofitY;
  if (s.m_pPenLeft) {
    delete s.m_pPenLeft;
    s.m_pPenLeft = new CPen(PS_SOLID, 2, dialog.m_colorLeft);
  }
  if (s.m_pPenRight) {
    delete s.m_pPenRight;
    s.m_pPenRight = new CPen(PS_SOLID, 2, dialog.m_colorRight);
  }
  return 1;
}

int CSoundBank2Show::zoomX(bool in) {
  CSoundBank2Show& s = *this;
 
  s.m_zoomX = in ? s.m_zoomX * 2.0f : s.m_zoomX / 2.0f;
  return 1;
}

int CSoundBank2Show::zoomY(bool in) {
  CSoundBank2Show& s = *this;
 
  s.m_zoomY = in ? s.m_zoomY * 2.0f : s.m_zoomY / 2.0f;
  return 1;
}

float CSoundBank2Show::getZoomX() const {
  const CSoundBank2Show& s = *this;
  return s.m_zoomX; }

int CSoundBank2Show::setBaseYleft(int y) {
  CSoundBank2Show& s = *this;
 
  s.m_baseLineYL = y;
  return 1;
}

int CSoundBank2Show::setBaseYright(int y) {
  CSoundBank2Show& s = *this;
 
  s.m_baseLineYR = y;
  return 1;
}

int CSoundBank2Show::setDrawXaxis(int baseLineX, int zoom) {
  CSoundBank2Show& s = *this;
 
  s.m_baseLineX = baseLineX;
  s.m_zoomX = static_cast<float>(zoom);
  return 1;
}

int CSoundBank2Show::setDrawYaxis(int baseLineYleft, int baseLineYright, int zoom) {
  CSoundBank2Show& s = *this;
 
  s.m_baseLineYL = baseLineYleft;
  s.m_baseLineYR = baseLineYright;
  s.m_zoomY = static_cast<float>(zoom);
  return 1;
}

int CSoundBank2Show::getX(int block) const {
  const CSoundBank2Show& s = *this;
 
  if (block <= s.m_firstShownBlock) return s.m_baseLineX;
  if (block >= blockCount(s)) return s.m_drawRect.right;
  return blockToX(s, block);
}

namespace {

int channelY(const CSoundBank2Show& s, int block, int channel, int baseY) {
  if (block < 0) return baseY;
  const WAVEFORMATEX wfx = s.getAudioWaveDataWfx();
  if (wfx.nChannels > 2) return -1;
  if (!s.hasAudioWaveData() || !isSupportedSoundFormat(wfx) || block >= blockCount(s)) return baseY;
  if (wfx.nChannels == 1) channel = 0;
  return truncated(static_cast<double>(sampleAt(s, wfx, static_cast<uint32_t>(block), channel)) * s.m_zoomY);
}

}  // namespace

int CSoundBank2Show::getYleft(int block) const {
  const CSoundBank2Show& s = *this;
  return channelY(s, block, 0, s.m_baseLineYL); }

int CSoundBank2Show::getYright(int block) const {
  const CSoundBank2Show& s = *this;
  return channelY(s, block, 1, s.m_baseLineYR); }

int CSoundBank2Show::isInSelection(int x) const {
  const CSoundBank2Show& s = *this;
 
  if (s.m_selBegin == s.m_selEnd) return 0;
  const int block = blockUnder(s, x);
  return block >= s.m_selBegin && block <= s.m_selEnd ? 1 : 0;
}

int CSoundBank2Show::setSelectBlock4ShowX(int x1, int x2) {
  CSoundBank2Show& s = *this;
 
  const int64_t blocks = blockCount(s);
  if (blocks == 0) return 0;
  const int begin = static_cast<int>(clampBlock(blockUnder(s, x1), blocks));
  const int end = static_cast<int>(clampBlock(blockUnder(s, x2), blocks));
  s.m_selBegin = begin;
  s.m_selEnd = end;
  if (begin <= end) return end - begin;
  s.m_selBegin = s.m_selEnd;
  return 0;
}

int CSoundBank2Show::moveSelection4ShowX(int dx) {
  CSoundBank2Show& s = *this;
 
  const int64_t blocks = blockCount(s);
  if (blocks == 0 || !usableZoom(s.m_zoomX)) return 0;
  int64_t d = truncated(static_cast<double>(dx) / s.m_zoomX);
  if (d == 0) return 0;
  if (s.m_selBegin + d < 0) d = -static_cast<int64_t>(s.m_selBegin);
  // The end stays on the last block at most.
  if (s.m_selEnd + d >= blocks - 1) d = blocks - s.m_selEnd - 1;
  s.m_selBegin = clampToInt(s.m_selBegin + d);
  s.m_selEnd = clampToInt(s.m_selEnd + d);
  return clampToInt(static_cast<int64_t>(s.m_selEnd) - s.m_selBegin);
}

namespace {

// Moves the first shown block by step in the direction and keeps it on the sound.
int scrollBy(CSoundBank2Show& s, int direction, int step) {
  if (direction == 0) return step;
  int64_t first = s.m_firstShownBlock;
  first += direction < 0 ? -static_cast<int64_t>(step) : static_cast<int64_t>(step);
  const int64_t blocks = blockCount(s);
  if (first > blocks) first = blocks - 1;
  if (first < 0) first = 0;
  s.m_firstShownBlock = static_cast<int>(first);
  return step;
}

int blocksIn(const CSoundBank2Show& s, int pixels) {
  if (!usableZoom(s.m_zoomX)) return 0;
  return truncated(static_cast<double>(pixels) / s.m_zoomX);
}

}  // namespace

int CSoundBank2Show::moveLine4Show(int direction) {
  CSoundBank2Show& s = *this;
  return scrollBy(s, direction, blocksIn(s, 1)); }

int CSoundBank2Show::movePage4Show(int direction) {
  CSoundBank2Show& s = *this;
  return scrollBy(s, direction, blocksIn(s, s.getShowSizeX())); }

int CSoundBank2Show::setSndBlockID4ShowBegin(int position) {
  CSoundBank2Show& s = *this;
 
  const int64_t blocks = blockCount(s);
  int64_t first = 0;
  if (position == -1) {
    first = blocks - 1;
  } else if (position != 0) {
    first = blocksIn(s, position);
    if (first < 0) first = 0;
  }
  if (first > blocks - 1) first = blocks - 1;
  if (first < 0) first = 0;
  s.m_firstShownBlock = static_cast<int>(first);
  return 1;
}

int CSoundBank2Show::getSndBlockSize4Show() const {
  const CSoundBank2Show& s = *this;
 
  if (s.m_zoomX == 0.0f) return 0;
  return truncated(static_cast<double>(blockCount(s)) * s.m_zoomX);
}

int CSoundBank2Show::getSndBlockID4ShowBegin() const {
  const CSoundBank2Show& s = *this;
 
  return truncated(static_cast<double>(s.m_firstShownBlock) * s.m_zoomX);
}

int CSoundBank2Show::getSndBlockID4ShowSelectB() const {
  const CSoundBank2Show& s = *this;
 
  return truncated(static_cast<double>(s.m_selBegin) * s.m_zoomX);
}

int CSoundBank2Show::getShowSizeX() const {
  const CSoundBank2Show& s = *this;
 
  return clampToInt(static_cast<int64_t>(s.m_drawRect.right) - s.m_baseLineX - s.m_drawRect.left);
}
