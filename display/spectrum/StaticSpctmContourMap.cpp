// The spectral map control's data layers: binding, frame, sensor layout, patches and grid.
#include "display/spectrum/StaticSpctmContourMap.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/contourmap/MapPixels.h"
#include "display/spectrum/SpctmDrawTools.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using contourmap::truncInt;

// Prepares what a map interpolated from sensor values needs: the sensors' flat positions, a
// regular grid over their bounds, and for each grid point the normalised weights of the sensors
// near it. The classes build on one another and share m_grid. getSensorLocations fills in the
// sensors and bounds, initGrid then places the points, and initPatch finally computes the weights,
// with a radius taken from the sensor spacing, or lends out the kept ones if nothing changed.
// framePixel and flagBox separately turn layout positions into window pixels.
double getPatchRadius(const SnsrLocIndx* sensors, int n, bool fromMean) {
  if (!sensors || n < 2) return 0;
  // Holds a squared distance, like nearest, so the start value of 10000 stands for a spacing of
  // 100 and caps the second radius at 30.
  double sum = 0, smallest = 10000;
  for (int i = 0; i < n; ++i) {
    double nearest = std::numeric_limits<double>::infinity();
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      const double dx = sensors[i].x - sensors[j].x, dy = sensors[i].y - sensors[j].y;
      nearest = std::min(nearest, dx * dx + dy * dy);
    }
    sum += std::sqrt(nearest);
    smallest = std::min(smallest, nearest);
  }
  // Sensors at x = 0, 3 and 7 on one line have nearest distances 3, 3 and 4: the mean rule gives
  // 1.6 * 10 / 3 = 5.33, the other 0.3 * 3 = 0.9. Two sensors at one place make the second rule
  // return 0.
  return fromMean ? 1.6 * sum / n : 0.3 * std::sqrt(smallest);
}

IMPLEMENT_DYNAMIC(CStaticSpctmContourMap, CStatic)
BEGIN_MESSAGE_MAP(CStaticSpctmContourMap, CStatic)
END_MESSAGE_MAP()

CStaticSpctmContourMap::CStaticSpctmContourMap() {
  m_nameLogFont = LOGFONTW();
  m_nameLogFont.lfWeight = 0;
  m_nameLogFont.lfCharSet = 0;
  m_nameLogFont.lfHeight = 12;
  const char16_t face[] = u"Arial";
  // The loop bound counts the terminating zero, so the face name is closed by the copy itself.
  for (size_t i = 0; i < sizeof(face) / sizeof(face[0]); ++i) m_nameLogFont.lfFaceName[i] = face[i];
  m_nameFont = new CFont();
  m_nameFont->CreateFontIndirect(&m_nameLogFont);
}

CStaticSpctmContourMap::~CStaticSpctmContourMap() {
  releaseMemoryDC();
  delete m_nameFont;
}

void CStaticSpctmContourMap::releaseMemoryDC() { spctmdraw::releaseMemoryPicture(m_bitmap, m_memDC); }

IMPLEMENT_DYNAMIC(CStaticSpctmContourMap01Process, CStaticSpctmContourMap)
BEGIN_MESSAGE_MAP(CStaticSpctmContourMap01Process, CStaticSpctmContourMap)
END_MESSAGE_MAP()

int CStaticSpctmContourMap01Process::checkCurrentTrial() {
  // Both pointers are replaced on each call and the trial is null whenever the dataset is, so the
  // other methods may test the members alone.
  m_crntData = m_dataSets ? m_dataSets->getSessionData(-1) : nullptr;
  m_crntTrial = m_crntData ? m_crntData->getTrialqv(-1) : nullptr;
  return m_crntTrial ? 1 : 0;
}

void CStaticSpctmContourMap01Process::paintMessage(const CString& text) {
  // While painting, a text equal to the last one is dropped: closing a message box can cause
  // another paint, which would raise the same box again without end. Outside painting each call
  // shows its box.
  if (m_inPaint && text == m_lastPaintMessage) return;
  // Recorded before the box opens, because its message loop can deliver a further paint while it
  // is still up.
  if (m_inPaint) m_lastPaintMessage = text;
  AfxMessageBox(text);
}

int CStaticSpctmContourMap01Process::sensorDrawError() {
  paintMessage(CString("Draw sensor error !"));
  return 0;
}

// Projects the sensors to the plane unless that is already done. Only a wrong channel type gives
// 0; a 1 also comes back without a trial or when the projection yields nothing, so it is no proof
// that positions exist.
int CStaticSpctmContourMap01Process::checkSensorPlane(int channelType) {
  if (channelType != 0 && channelType != 1) {
    paintMessage(CString("Contourmap Channel Type Error!?"));
    return 0;
  }
  if (!m_crntTrial || !m_crntData) return 1;
  const bool meg = channelType == 0;
  if (meg ? m_crntTrial->isMegSnsr2dPlaneDone() : m_crntTrial->isEegElectrod2dPlaneDone()) return 1;
  if (m_stdProjection) {
    if (meg) m_crntTrial->projectMegMeasureSns3Dto2Dstd(m_projectionScale, true);
    else m_crntTrial->projectEegMeasureElectrode3Dto2Dstd(m_projectionScale, true);
    return 1;
  }
  if (meg) m_crntTrial->getMeasureMegCoilADimension();
  else m_crntTrial->getMeasureEegElctDimension();
  const int n = m_crntTrial->getTotalChannel();
  // At least one element, so that data() has something to point to even for a trial without
  // channels.
  std::vector<int> good(static_cast<size_t>(std::max(n, 1)));
  for (int i = 0; i < n; ++i) good[static_cast<size_t>(i)] = m_crntData->isGoodChnl4Alltrials(i) ? 1 : 0;
  const int projected = meg ? m_crntTrial->projectMegMeasureSns3Dto2Dpro(n, good.data())
                            : m_crntTrial->projectEegMeasureSns3Dto2Dpro(n, good.data());
  // The layout size is scanned only after a successful projection, and otherwise keeps its former
  // value.
  if (projected) {
    if (meg) m_crntTrial->scanMegMeasureSns2Dsz(m_layoutSize);
    else m_crntTrial->scanEegMeasureSns2Dsz(m_layoutSize);
  }
  return 1;
}

bool CStaticSpctmContourMap01Process::isMeasureChannel(const CMDChannelqv* channel, int channelType) {
  if (!channel) return false;
  return channelType == 0 ? channel->isMEGMeasureChannel() != 0 : channel->isEEGMeasureChannel() != 0;
}

// x and y are overwritten even when the result is false. Infinite and NaN positions are refused
// because they would spoil the bounds and distances computed from them.
bool CStaticSpctmContourMap01Process::layoutPosition(const CMDChannelqv* channel, int channelType, double& x,
                                                     double& y) const {
  if (!channel) return false;
  x = channelType == 0 ? channel->meg2DX : channel->eeg2DX;
  y = channelType == 0 ? channel->meg2DY : channel->eeg2DY;
  return std::isfinite(x) && std::isfinite(y);
}

// Layout to pixel, with half the margin left free at the sides. With width 400, margin 40, scale 2
// and x = 50, the pixel is 100 + 20 = 120, or 400 - 20 - 100 = 280 when radiology mirrors left and
// right.
CPoint CStaticSpctmContourMap01Process::framePixel(double x, double y, bool radiology) const {
  const double half = static_cast<double>(m_margin / 2);
  const double w = static_cast<double>(m_width), h = static_cast<double>(m_height);
  int px = radiology ? truncInt(w - half - x * m_scaleX) : truncInt(x * m_scaleX + half);
  const double y0 = h - half - y * m_scaleY;
  // Layout y grows upwards and pixels downwards. With height 300, margin 40, scale 2 and y = 50,
  // y0 is 180; m_noseUp turns the picture over, giving 300 - 6.67 - 180, cut to 113.
  int py = m_noseUp ? truncInt(h - m_margin / 6.0 - std::trunc(y0)) : truncInt(y0);
  px = std::clamp(px, 0, std::max(truncInt(w) - 1, 0));
  py = std::clamp(py, 0, std::max(truncInt(h) - 1, 0));
  return CPoint(px, py);
}

// Starts from the same anchor as framePixel, before its clamping, so the two formulas must be
// changed together. The flag hangs below the anchor with m_noseUp and stands above it otherwise.
CRect CStaticSpctmContourMap01Process::flagBox(double x, double y, bool radiology) const {
  const double half = static_cast<double>(m_margin / 2);
  const double w = static_cast<double>(m_width), h = static_cast<double>(m_height);
  const int fw = truncInt(static_cast<double>(m_flagWidth)), fh = truncInt(static_cast<double>(m_flagHeight));
  const int left = radiology ? truncInt(w - half - x * m_scaleX) : truncInt(x * m_scaleX + half);
  const double ye = h - half - y * m_scaleY;
  int top, bottom;
  if (m_noseUp) {
    top = truncInt(h - m_margin / 6.0 - std::trunc(ye));
    bottom = top + fh;
  } else {
    bottom = truncInt(ye);
    top = bottom - fh;
  }
  CRect box(left, top, left + fw, bottom);
  // An empty frame would give std::clamp an upper limit below the lower one, which is undefined.
  // Each edge is clamped by itself, so a flag wholly outside shrinks to no width or height at the
  // border.
  if (m_width > 0 && m_height > 0) {
    const int wi = truncInt(w) - 1, hi = truncInt(h) - 1;
    box.left = std::clamp<int>(box.left, 0, wi);
    box.right = std::clamp<int>(box.right, 0, wi);
    box.top = std::clamp<int>(box.top, 0, hi);
    box.bottom = std::clamp<int>(box.bottom, 0, hi);
  }
  return box;
}

IMPLEMENT_DYNAMIC(CStaticSpctmContourMap02Basic, CStaticSpctmContourMap01Process)
BEGIN_MESSAGE_MAP(CStaticSpctmContourMap02Basic, CStaticSpctmContourMap01Process)
END_MESSAGE_MAP()

int CStaticSpctmContourMap02Basic::getSensorLocations(int channelType) {
  // Packs the good channels of the wanted type that have a finite position to the front of the
  // sensor list, and keeps their bounds beside them.
  if (!checkCurrentTrial()) {
    paintMessage(CString("There is no MEG data!"));
    return 0;
  }
  if (channelType != 0 && channelType != 1) {
    paintMessage(CString("Contourmap Channel Type Error!?"));
    return 0;
  }
  // Must come before the positions are read, as it may be what computes them. Its result can be
  // ignored: it is 0 only for a type already refused above.
  checkSensorPlane(channelType);
  const int n = m_crntTrial->getTotalChannel();
  SnsrLocIndx* sensors = n > 0 ? m_grid.checkInitSnsrLoc2D(n) : nullptr;
  if (!sensors) return 0;
  int count = 0;
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (int i = 0; i < n; ++i) {
    const CMDChannelqv* channel = m_crntTrial->getChannel(i);
    double x = 0, y = 0;
    if (!channel || !m_crntData->isGoodChnl4Alltrials(i) || !isMeasureChannel(channel, channelType) ||
        !layoutPosition(channel, channelType, x, y))
      continue;
    sensors[count].x = x;
    sensors[count].y = y;
    // The list has gaps closed, so the trial's channel index is kept with each sensor; the patches
    // refer to channels by it.
    sensors[count].channel = i;
    // The first sensor sets the bounds. Starting from zero would stretch them to the origin:
    // positions 5 and 9 must give 5 to 9, not 0 to 9.
    if (count == 0) {
      x0 = x1 = x;
      y0 = y1 = y;
    } else {
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    ++count;
  }
  m_grid.sensorCount = count;
  m_grid.xMin = x0, m_grid.xMax = x1, m_grid.yMin = y0, m_grid.yMax = y1;
  m_grid.inverseScale = 1 / m_projectionScale;
  return count > 0 ? 1 : 0;
}

IMPLEMENT_DYNAMIC(CStaticSpctmContourMap03Patch, CStaticSpctmContourMap02Basic)
BEGIN_MESSAGE_MAP(CStaticSpctmContourMap03Patch, CStaticSpctmContourMap02Basic)
END_MESSAGE_MAP()

bool CStaticSpctmContourMap03Patch::samePatchInputs(bool fromMean) const {
  const CDataGridRect& g = m_grid;
  const Patches& k = m_patches;
  // The sizes are compared first, since the loops below index the kept arrays by the grid's
  // present counts.
  if (!k.made || k.fromMean != fromMean || k.columns != g.columns || k.rows != g.rows ||
      k.sensors.size() != static_cast<size_t>(g.sensorCount))
    return false;
  for (int i = 0; i < g.sensorCount; ++i) {
    const SnsrLocIndx &a = k.sensors[static_cast<size_t>(i)], &b = g.sensors[i];
    if (a.x != b.x || a.y != b.y || a.channel != b.channel) return false;
  }
  // The weights depend on the points themselves, so a change of margin or bounds shows here as
  // moved points. Kept points lie column by column, at i * rows + j.
  for (int i = 0; i < g.columns; ++i)
    for (int j = 0; j < g.rows; ++j) {
      const GridPoint2D &a = k.points[static_cast<size_t>(i) * static_cast<size_t>(g.rows) + static_cast<size_t>(j)],
                        &b = g.points[i][j];
      if (a.x != b.x || a.y != b.y) return false;
    }
  return true;
}

int CStaticSpctmContourMap03Patch::initPatch(bool fromMean) {
  CDataGridRect& g = m_grid;
  if (!g.points || !g.cellWeights || g.sensorCount <= 0) return 0;
  Patches& k = m_patches;
  if (samePatchInputs(fromMean))
    return g.lendCells(k.counts.data(), k.channels.data(), k.weights.data(), &k);
  // The cells let go of the kept patches before they are made anew.
  k.made = false;
  for (int i = 0; i < g.columns; ++i)
    for (int j = 0; j < g.rows; ++j) CDataGridRect::releaseCell(g.cellWeights[i][j]);
  const double radius = getPatchRadius(g.sensors, g.sensorCount, fromMean);
  // Written as a negation so that NaN is refused too. A single sensor ends here with radius 0; the
  // patches stay marked as not made, so the next call tries again.
  if (!(radius > 0) || !std::isfinite(radius)) return 0;
  // The sensors in square bins of the radius over their bounds: a sensor within the radius of a
  // point lies in the point's bin or one beside it.
  const double binSize = radius;
  // Bounds 10 wide and a radius of 4 give 2 + 1 = 3 bins. The cap of 1024 limits memory; sensors
  // beyond it gather in the last bin.
  const int bx = std::clamp(static_cast<int>((g.xMax - g.xMin) / binSize) + 1, 1, 1024);
  const int by = std::clamp(static_cast<int>((g.yMax - g.yMin) / binSize) + 1, 1, 1024);
  auto binOf = [&](double v, double lo, int n) {
    // Points in the margin lie outside the bounds and get bin -1 or n, whose neighbour is the
    // border bin: with radius 4, a point 3 left of xMin falls in -1 and still searches bin 0.
    // Clamping precedes the conversion, so a far point cannot overflow the int.
    const double b = std::floor((v - lo) / binSize);
    return static_cast<int>(std::clamp(b, -1.0, static_cast<double>(n)));
  };
  std::vector<std::vector<int>> bins(static_cast<size_t>(bx) * static_cast<size_t>(by));
  for (int s = 0; s < g.sensorCount; ++s) {
    const int ix = std::clamp(binOf(g.sensors[s].x, g.xMin, bx), 0, bx - 1);
    const int iy = std::clamp(binOf(g.sensors[s].y, g.yMin, by), 0, by - 1);
    bins[static_cast<size_t>(iy) * static_cast<size_t>(bx) + static_cast<size_t>(ix)].push_back(s);
  }
  const size_t cells = static_cast<size_t>(g.columns) * static_cast<size_t>(g.rows);
  // Channels and weights of all cells are packed one after another, so a cell's run is found only
  // by adding up the counts before it. Cells without a near sensor keep the 0.
  k.counts.assign(cells, 0);
  k.channels.clear();
  k.weights.clear();
  std::vector<int> near;
  for (int i = 0; i < g.columns; ++i)
    for (int j = 0; j < g.rows; ++j) {
      const GridPoint2D p = g.points[i][j];
      const int ix = binOf(p.x, g.xMin, bx), iy = binOf(p.y, g.yMin, by);
      near.clear();
      for (int y = std::max(iy - 1, 0); y <= std::min(iy + 1, by - 1); ++y)
        for (int x = std::max(ix - 1, 0); x <= std::min(ix + 1, bx - 1); ++x) {
          for (int s : bins[static_cast<size_t>(y) * static_cast<size_t>(bx) + static_cast<size_t>(x)]) {
            const double ex = p.x - g.sensors[s].x, ey = p.y - g.sensors[s].y;
            if (ex * ex + ey * ey < radius * radius) near.push_back(s);
          }
        }
      if (near.empty()) continue;
      // The contributors in the order of the sensor list.
      std::sort(near.begin(), near.end());
      const size_t first = k.weights.size();
      double sum = 0;
      for (int s : near) {
        const double d = std::hypot(p.x - g.sensors[s].x, p.y - g.sensors[s].y);
        // The 0.125 keeps even a sensor at the rim above zero, and so the sum too. With radius 4,
        // distances 1 and 3 give 0.875 and 0.375, which become 0.7 and 0.3 after division by 1.25.
        k.weights.push_back(1 - d / radius + 0.125);
        k.channels.push_back(g.sensors[s].channel);
        sum += k.weights.back();
      }
      for (size_t w = first; w < k.weights.size(); ++w) k.weights[w] /= sum;
      k.counts[static_cast<size_t>(i) * static_cast<size_t>(g.rows) + static_cast<size_t>(j)] =
          static_cast<int>(near.size());
    }
  // The inputs are copied, not pointed to, because the grid's arrays are rewritten in place and
  // samePatchInputs needs the old values.
  k.sensors.assign(g.sensors, g.sensors + g.sensorCount);
  k.points.resize(cells);
  for (int i = 0; i < g.columns; ++i)
    std::copy(g.points[i], g.points[i] + g.rows, k.points.begin() + static_cast<ptrdiff_t>(i) * g.rows);
  k.columns = g.columns;
  k.rows = g.rows;
  k.fromMean = fromMean;
  k.made = true;
  return g.lendCells(k.counts.data(), k.channels.data(), k.weights.data(), &k);
}

IMPLEMENT_DYNAMIC(CStaticSpctmContourMap04Grid, CStaticSpctmContourMap03Patch)
BEGIN_MESSAGE_MAP(CStaticSpctmContourMap04Grid, CStaticSpctmContourMap03Patch)
END_MESSAGE_MAP()

int CStaticSpctmContourMap04Grid::initGrid(int nx, int ny, int margin) {
  CDataGridRect& g = m_grid;
  // More than two margins are needed each way, or the step divisions below would divide by zero or
  // turn negative.
  if (margin < 0 || nx <= 2 * margin || ny <= 2 * margin) return 0;
  // Sensors already in the grid are used as they stand; after a change of trial or channel type,
  // getSensorLocations has to run first.
  if (g.sensorCount <= 0 && !getSensorLocations(m_chnlType)) return 0;
  if (!g.points || g.columns != nx || g.rows != ny) {
    if (!g.initDataGridRect(nx, ny)) return 0;
  }
  // The bounds span the cells between the margins. For 0 to 10 with nx = 24 and margin 2, dx is
  // 0.5: index 2 lies at 0, index 22 at 10, and the outermost points at -1 and 10.5.
  const double dx = (g.xMax - g.xMin) / (nx - 2 * margin), dy = (g.yMax - g.yMin) / (ny - 2 * margin);
  for (int i = 0; i < nx; ++i) {
    // Offsets count from xMin, so they are negative in the left margin, while the points carry
    // full layout coordinates.
    g.xOffsets[i] = (i - margin) * dx;
    for (int j = 0; j < ny; ++j) {
      g.points[i][j].x = (i - margin) * dx + g.xMin;
      g.points[i][j].y = (j - margin) * dy + g.yMin;
    }
  }
  for (int j = 0; j < ny; ++j) g.yOffsets[j] = (j - margin) * dy;
  g.dx = dx;
  g.dy = dy;
  g.margin = margin;
  return 1;
}
