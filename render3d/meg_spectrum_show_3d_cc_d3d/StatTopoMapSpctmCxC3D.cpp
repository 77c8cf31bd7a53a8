// The cross-channel topography control: patches or links of the reference row's pairs.
#include "render3d/meg_spectrum_show_3d_cc_d3d/StatTopoMapSpctmCxC3D.h"

#include "afxui/DC.h"
#include "analysis/spectrum_cc/SpctmChnChnData.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_11/ShapeMaterial.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmKeyStep.h"
#include "render3d/meg_spectrum_show_3d_d3d/StatContourMapSpctm3D.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

// The block of a record clipped into its grid; false when nothing of it is inside.
struct ClippedBlock {
  // Row table of the record, one row pointer per time index and one value per frequency in a row;
  // it belongs to the record.
  double* const* grid = nullptr;
  // Both ends are inclusive, so the start values 0 and -1 describe an empty block.
  int64_t ta = 0, tb = -1, fa = 0, fb = -1;
};

// Cuts the window to the grid's own size. With T = 100, times -5 to 120 become 0 to 99, while
// times 100 to 110 become 100 to 99, which is empty and gives false. The bounds in out may be read
// after true; a false return can leave them unset or reversed.
bool clipBlock(const CSpctmChnChnDataqv& rec, int part, int64_t t0, int64_t t1, int64_t f0, int64_t f1,
               ClippedBlock& out) {
  INT64 T = 0, F = 0;
  out.grid = rec.getSpctmDataPtr(part, &T, &F);
  if (!out.grid || T <= 0 || F <= 0) return false;
  out.ta = std::max<int64_t>(t0, 0), out.tb = std::min<int64_t>(t1, T - 1);
  out.fa = std::max<int64_t>(f0, 0), out.fb = std::min<int64_t>(f1, F - 1);
  return out.tb >= out.ta && out.fb >= out.fa;
}

// Expects a block that clipBlock accepted. A null row adds nothing, so it counts as a row of zeros
// in the mean that the caller forms.
double blockSum(const ClippedBlock& c) {
  // Four running sums: the adds of one row do not wait on each other.
  double sum = 0;
  for (int64_t t = c.ta; t <= c.tb; ++t) {
    const double* v = c.grid[t];
    if (!v) continue;
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int64_t f = c.fa;
    // For fa = 2 and fb = 11 this takes 2 to 5 and 6 to 9, and the loop below adds 10 and 11. The
    // grouping can change the last bits of the sum compared with adding in order.
    for (; f + 3 <= c.fb; f += 4) s0 += v[f], s1 += v[f + 1], s2 += v[f + 2], s3 += v[f + 3];
    for (; f <= c.fb; ++f) s0 += v[f];
    sum += (s0 + s1) + (s2 + s3);
  }
  return sum;
}

// Cache hints for the records ahead in a row: they are separate allocations, so the hardware
// does not fetch the next one by itself. Far ahead the row table, nearer the block's rows.
constexpr int64_t kTableAhead = 8, kBlockAhead = 4;

// Touches just the start of the row table. prefetchBlock has to read that table to find the rows,
// which is why this hint goes out four records earlier.
void prefetchTable(const CSpctmChnChnDataqv& rec, int part) {
  if (double** g = rec.buffer(part)) __builtin_prefetch(g);
}

// Clips exactly as the later sum does, so no address outside the rows is formed. It changes no
// result and may be dropped without harm to the links found.
void prefetchBlock(const CSpctmChnChnDataqv& rec, int part, int64_t t0, int64_t t1, int64_t f0, int64_t f1) {
  ClippedBlock c;
  if (!clipBlock(rec, part, t0, t1, f0, f1, c)) return;
  for (int64_t t = c.ta; t <= c.tb; ++t)
    if (const double* v = c.grid[t]) {
      // Eight doubles are 64 bytes, the usual cache line, so one hint per step is enough.
      for (int64_t f = c.fa; f <= c.fb; f += 8) __builtin_prefetch(v + f);
      // The rows need not start on a cache line, so the steps can miss the last one. On an aligned
      // row with fa = 6 and fb = 16 the hints go to 6 and 14, but 16 lies in the next line.
      __builtin_prefetch(v + c.fb);
    }
}

}  // namespace

// Walks the grid row by row and returns the first maxLinks pairs whose absolute block mean reaches
// the threshold, in grid order and not by strength. Each unordered pair is judged once, by the
// first record that holds it.
std::vector<CxcTopoLink> findCxcTopoLinks(const CSpctmTrlCCDataqv& data, int part, int64_t t0, int64_t t1,
                                          int64_t f0, int64_t f1, double threshold, int64_t maxLinks) {
  std::vector<CxcTopoLink> links;
  if (maxLinks <= 0 || t1 < t0 || f1 < f0 || !data.spctmCC) return links;
  const int64_t rows = data.actSnsCount, cols = data.cxcSnsCount;
  // Unordered channel pairs already met, at b (b + 1) / 2 + a for channels a < b: the key does
  // not depend on the size, so the table grows as larger channels come.
  std::vector<bool> seen;
  // The key of a record's pair; -1 for a channel with itself or without channels.
  const auto pairKey = [](const CSpctmChnChnDataqv& rec) -> int64_t {
    // Channels (2, 5) and (5, 2) both give 5 * 6 / 2 + 2 = 17. The keys for b = 5 run from 15 to
    // 19 and those for b = 6 start at 21, so two different pairs cannot share a key.
    const INT64 a = std::min(rec.firstChannel, rec.secondChannel), b = std::max(rec.firstChannel, rec.secondChannel);
    return a < 0 || a == b ? -1 : int64_t(b * (b + 1) / 2 + a);
  };
  // A key of -1 counts as met, which lets one test skip both the repeated pairs and the records
  // without a usable pair. A key past the end of the table has not been seen yet.
  const auto met = [&seen](int64_t key) { return key < 0 || (size_t(key) < seen.size() && seen[size_t(key)]); };
  for (int64_t r = 0; r < rows; ++r) {
    const CSpctmChnChnDataqv* row = data.spctmCC[r];
    if (!row) continue;
    for (int64_t c = 0; c < cols; ++c) {
      // Only records of pairs not met before are fetched ahead.
      if (c + kTableAhead < cols && !met(pairKey(row[c + kTableAhead]))) prefetchTable(row[c + kTableAhead], part);
      // The distance is shorter than for the table hint, so the row pointers have had time to
      // arrive before they are read here.
      if (c + kBlockAhead < cols && !met(pairKey(row[c + kBlockAhead])))
        prefetchBlock(row[c + kBlockAhead], part, t0, t1, f0, f1);
      const CSpctmChnChnDataqv& rec = row[c];
      const int64_t key = pairKey(rec);
      if (met(key)) continue;
      // Half again as much room is added, so that a slowly rising key does not resize the table at
      // every record: key 17 gives 17 + 8 + 1 = 26 entries.
      if (size_t(key) >= seen.size()) seen.resize(size_t(key) + size_t(key) / 2 + 1);
      // Marked before the block is looked at, so a pair that fails the clip or the threshold is
      // not tried again through its mirrored record.
      seen[size_t(key)] = true;
      ClippedBlock block;
      if (!clipBlock(rec, part, t0, t1, f0, f1, block)) continue;
      // The divisor is the size of the clipped block, not of the window asked for: times 0 to 3 by
      // frequencies 10 to 14 are 4 * 5 = 20 cells.
      const double mean = blockSum(block) / double((block.tb - block.ta + 1) * (block.fb - block.fa + 1));
      // A mean that is not a number is no link.
      if (!(std::fabs(mean) >= threshold)) continue;
      // The mean keeps its sign although the threshold used its absolute value; drawCxcLinks picks
      // the link colour from the sign.
      links.push_back({r, c, rec.firstChannel, rec.secondChannel, mean});
      if (int64_t(links.size()) >= maxLinks) return links;
    }
  }
  return links;
}

namespace {

// Vertex k starts at float 12 k, its normal at 12 k + 4 and its colour at 12 k + 8. The fan
// building, the recolouring and the triangle list all count on this layout.
constexpr int kVtxFloats = 12;  // position, normal, colour: four floats each

const CBscMagSnsqv* firstCoil(const CMEGSensorqv* sensor) { return sensor ? sensor->getCoil(0) : nullptr; }

// Takes the first coil as the place of the whole sensor; p stays as it was when this returns
// false.
bool coilPosition(const CMEGSensorqv* sensor, double p[3]) {
  const CBscMagSnsqv* coil = firstCoil(sensor);
  if (!coil) return false;
  coil->getCoilPositionD(p[0], p[1], p[2]);
  return true;
}

// The normal is the direction from the origin to the point, so (0, 3, 4) gives (0, 0.6, 0.8). A
// point at the origin has no direction and gets (0, 0, 1), which avoids a division by zero.
void writeFanVertex(float* v, const double p[3], const float colour[4]) {
  const double len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
  for (int c = 0; c < 3; ++c) v[c] = float(p[c]), v[4 + c] = len > 0 ? float(p[c] / len) : (c == 2 ? 1.0f : 0.0f);
  // The fourth component is 1 for a position and 0 for a normal, so that a translation moves
  // points but not directions.
  v[3] = 1.0f;
  v[7] = 0.0f;
  std::copy(colour, colour + 4, v + 8);
}

// Handles exactly two or eight values; another count gives an empty text. The format must ask for
// as many 64-bit integers as the list holds.
CString int64Format(const char* format, std::initializer_list<long long> values) {
  CString text;
  const long long* v = values.begin();
  switch (values.size()) {
    case 2: text.Format(format, v[0], v[1]); break;
    case 8: text.Format(format, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]); break;
    default: break;
  }
  return text;
}

}  // namespace

CStatTopoMapSpctmCxC3D::CStatTopoMapSpctmCxC3D() {
  sensorColorMaterial.initMaterialDAS(0.5f, 0.5f, 0.5f);
  plainLinkMaterial.initMaterialDAS(0.5f, 0.5f, 0.5f);
  positiveLinkMaterial.initMaterialDAS(0.9f, 0.0f, 0.0f);
  negativeLinkMaterial.initMaterialDAS(0.0f, 0.0f, 0.9f);
}

// The patch buffer is owned and deleted here; the renderer pointer is merely dropped.
CStatTopoMapSpctmCxC3D::~CStatTopoMapSpctmCxC3D() {
  delete m_pPatchList;
  renderer = nullptr;
}

// The common gate of the drawing and text methods: a non-null result has a row table with at least
// one row and one column, so referenceRow then gives a valid row. It can bring the data up to
// date, so callers ask for it again instead of keeping the pointer.
CSpctmTrlCCDataqv* CStatTopoMapSpctmCxC3D::windowData() {
  updateMEGData();
  if (!renderer || !renderer->updateMEGData()) return nullptr;
  CSpctmTrlCCDataqv* d = renderer->getSpctmTrlCCData(timeWindow);
  return d && d->spctmCC && d->actSnsCount > 0 && d->cxcSnsCount > 0 ? d : nullptr;
}

// Pulls a stored sensor index that no longer fits into the grid: with 200 rows, 250 becomes 199
// and -3 becomes 0. The result is -1 when there is no grid.
int64_t CStatTopoMapSpctmCxC3D::referenceRow(const CSpctmTrlCCDataqv* data) const {
  if (!data || !data->spctmCC || data->actSnsCount <= 0) return -1;
  return std::clamp<int64_t>(data->actSns, 0, data->actSnsCount - 1);
}

// The outputs come in the order t0, f0, t1, f1, unlike selectedBlock, which uses t0, t1, f0, f1. A
// selected time of 40 with a width of 5 gives 40 and 45; nothing is clipped to the grid here.
void CStatTopoMapSpctmCxC3D::animationWindow(int64_t& t0, int64_t& f0, int64_t& t1, int64_t& f1) const {
  t0 = renderer ? renderer->m_nSelectTime : 0;
  f0 = renderer ? renderer->m_nSelectFreq : 0;
  t1 = t0 + patchTimeWidth;
  f1 = f0 + patchFreqHeight;
}

// Writes colour just on success, so the callers can put their own fallback there after false.
// Alpha is set to 1 whatever the renderer gave.
bool CStatTopoMapSpctmCxC3D::pairColour(CSpctmChnChnDataqv* pair, float colour[4]) {
  if (!renderer || !pair || !renderer->updateMEGData()) return false;
  int64_t t0, f0, t1, f1;
  animationWindow(t0, f0, t1, f1);
  DirectX::XMFLOAT4 c{};
  if (renderer->drawSpctmContourmapStd(t0, f0, t1, f1, pair, timeWindow, dataPart, nullptr, &c) != 1) return false;
  colour[0] = c.x, colour[1] = c.y, colour[2] = c.z, colour[3] = 1.0f;
  return true;
}

// The range is tested on the 64-bit value before the cast to int, so a large channel number cannot
// wrap to a valid one.
CMEGSensorqv* CStatTopoMapSpctmCxC3D::channelSensor(int64_t channel) const {
  if (!m_pTrial || channel < 0 || channel >= m_pTrial->getTotalChannel()) return nullptr;
  CMDChannelqv* c = m_pTrial->getChannel(int(channel));
  return c ? c->getMEGSensorqv() : nullptr;
}

// Sets the shared colour range from the selected pairs of the reference row. Values of -4, 1 and
// 2.5 give low 1, high 4 and a threshold of 4 / 20 = 0.2. It does nothing until fans for the
// current column count exist.
int CStatTopoMapSpctmCxC3D::autofitColour() {
  CSpctmTrlCCDataqv* data = windowData();
  if (!data || !m_pTriMegSnsVtx || m_nTriMegSnsVtx != data->cxcSnsCount) return 0;
  const int64_t n = referenceRow(data);
  int64_t t0, f0, t1, f1;
  animationWindow(t0, f0, t1, f1);
  double low = std::numeric_limits<double>::infinity(), high = 0;
  bool any = false;
  for (int64_t i = 0; i < data->cxcSnsCount; ++i) {
    CSpctmChnChnDataqv* pair = data->getSnsActCC(n, i);
    if (!pair || !pair->selected) continue;
    if (renderer->autoFitStdViewRng4CrntShowStd(pair, dataPart, t0, f0, t1, f1) != 1) continue;
    // The renderer hands its result back in this shared member, so it is read before the call for
    // the next pair.
    const double mean = std::fabs(renderer->m_dAutoFitLow);
    if (!std::isfinite(mean)) continue;
    low = std::min(low, mean);
    high = std::max(high, mean);
    any = true;
  }
  // Without a usable pair low is still infinite; the flag turns the range into 0 to 0 instead.
  renderer->m_dColorLow = any ? low : 0.0;
  renderer->m_dColorHigh = any ? high : 0.0;
  renderer->m_dFibThreshold = renderer->m_dColorHigh / 20;
  return 1;
}

// Draws the second channel of each selected pair in the reference row, then the mark at the row's
// first channel. The coil and direction shapes must be made before the loop, which changes just
// their material.
int CStatTopoMapSpctmCxC3D::drawCxcSensors() {
  CSpctmTrlCCDataqv* data = windowData();
  if (!data || !m_pMEGData || !m_pM3D) return 0;
  const CSnsShow3DSettings s = getSnsShow3DSettings(m_pMEGData);
  if (!makeCoilShape(float(s.coilSize)) || !makeDirShape(float(s.dirLineSize), float(s.dirLineLength))) return 0;
  CShapeT* coilMesh = m_iCoilShape == 0   ? static_cast<CShapeT*>(&m_basicShape.m_shapeCube)
                      : m_iCoilShape == 1 ? static_cast<CShapeT*>(&m_basicShape.m_shapeSphere)
                                          : static_cast<CShapeT*>(&m_basicShape.m_shapeTorus);
  CShapeT* dirMesh = m_iDirShape == 1 ? static_cast<CShapeT*>(&m_basicShape.m_shapeArrow)
                                      : static_cast<CShapeT*>(&m_basicShape.m_shapeCylinder);
  const int64_t n = referenceRow(data);
  for (int64_t i = 0; i < data->cxcSnsCount; ++i) {
    CSpctmChnChnDataqv* pair = data->getSnsActCC(n, i);
    if (!pair || !pair->selected) continue;
    const CMMaterialqv* material = &m_matMeg;
    float c[4];
    if (sensorColor && pairColour(pair, c)) {
      // One material object serves all sensors and is refilled for each, so a sensor has to be
      // drawn before the next colour is set.
      sensorColorMaterial.initMaterialDAS(c[0], c[1], c[2]);
      material = &sensorColorMaterial;
    }
    m_pM3D->setMaterial(const_cast<CMMaterialqv*>(material));
    setShapeMaterial(coilMesh, *material);
    setShapeMaterial(dirMesh, *material);
    // A failed draw ends the sensors, but the reference mark below is still tried.
    if (!drawSnsCoils(channelSensor(pair->secondChannel), s.showDirection)) break;
  }
  // The reference sensor: the row channel of the reference row.
  double at[3];
  CSpctmChnChnDataqv* first = data->getSnsActCC(n, 0);
  if (m_iShowMegSelMark && first && coilPosition(channelSensor(first->firstChannel), at)) {
    makeMarkShape(float(s.dirLineSize), float(s.coilSize) * 6);
    rendMark(float(at[0]), float(at[1]), float(at[2]));
  }
  return 1;
}

// Both selections must report a positive result and run forwards. Times and frequencies are
// inclusive indices; a reversed range gives false although the outputs are already written.
bool CStatTopoMapSpctmCxC3D::selectedBlock(CSpctmTrlCCDataqv* data, int64_t& t0, int64_t& t1, int64_t& f0,
                                           int64_t& f1) {
  INT64 a = 0, b = 0, c = 0, d = 0;
  if (!data || data->getTrialSpctmSelectTime(a, b) <= 0 || data->getTrialSpctmSelectFreq(c, d) <= 0) return false;
  t0 = a, t1 = b, f0 = c, f1 = d;
  return t1 >= t0 && f1 >= f0;
}

// The count and the list are emptied first, so an early return leaves no links of the previous
// frame. The list is filled even without an engine, in which case nothing is drawn.
int CStatTopoMapSpctmCxC3D::drawCxcLinks(bool coloured) {
  linkCount = 0;
  m_lastLinks.clear();
  if (!showLinks) return 0;
  CSpctmTrlCCDataqv* data = windowData();
  int64_t t0, t1, f0, f1;
  if (!data || !m_pTrial || !selectedBlock(data, t0, t1, f0, f1)) return 0;
  const std::vector<CxcTopoLink> links =
      findCxcTopoLinks(*data, dataPart, t0, t1, f0, f1, linkThreshold, maxLinks);
  CShapeT& line = m_basicShape.m_shape2PtLine;
  if (m_pM3D) m_basicShape.m_pEngine = m_pM3D;
  for (const CxcTopoLink& link : links) {
    double p[3], q[3];
    // A link with no coil position at one end stops the whole call; the links before it stay drawn
    // and listed.
    if (!coilPosition(channelSensor(link.firstChannel), p) || !coilPosition(channelSensor(link.secondChannel), q))
      return 0;
    // A mean of exactly 0, which passes when the threshold is 0 or less, takes the negative
    // material.
    CMMaterialqv& material = !coloured ? plainLinkMaterial : link.mean > 0 ? positiveLinkMaterial : negativeLinkMaterial;
    if (m_pM3D) {
      m_pM3D->setMaterial(&material);
      setShapeMaterial(&line, material);
      // The two-point line draws at its own diameter: the link width becomes it.
      m_basicShape.m_shape2PtLine.fLineDiameter = float(linkWidth);
      m_basicShape._b00drawLinePts(float(p[0]), float(p[1]), float(p[2]), float(q[0]), float(q[1]), float(q[2]),
                                   float(linkWidth));
    }
    m_lastLinks.push_back(link);
    ++linkCount;
  }
  return 1;
}

CSnsFanPlainRec* CStatTopoMapSpctmCxC3D::fanRecord(int64_t i) const {
  return m_pTriMegSnsVtx && i >= 0 && i < m_nTriMegSnsVtx ? &m_pTriMegSnsVtx[i] : nullptr;
}

// Works in two passes, because a fan needs the positions and colours of columns that come after
// its own. A fan's index is its column index in the reference row, and the neighbour lists hold
// column indices too.
int CStatTopoMapSpctmCxC3D::buildCxcPatches() {
  CSpctmTrlCCDataqv* data = windowData();
  if (!data || data->cxcSnsCount > std::numeric_limits<int>::max()) return 0;
  const int c = int(data->cxcSnsCount);
  if (initTriMegSnsVtx(c, false) != 1) return 0;
  const int64_t n = referenceRow(data);
  // The positions and colours of the active columns with a first coil.
  std::vector<char> usable(size_t(c), 0);
  // Column i has its position at 3 i and its colour at 4 i in these packed arrays.
  std::vector<double> xyz(size_t(3 * c));
  std::vector<float> rgba(size_t(4 * c));
  for (int i = 0; i < c; ++i) {
    CSpctmChnChnDataqv* pair = data->getSnsActCC(n, i);
    if (!pair || !pair->selected || !coilPosition(channelSensor(pair->secondChannel), &xyz[size_t(3 * i)])) continue;
    usable[size_t(i)] = 1;
    float* colour = &rgba[size_t(4 * i)];
    if (!m_iColorSurface || !pairColour(pair, colour)) std::copy(m_fColorSurface, m_fColorSurface + 4, colour);
  }
  const double radius = m_dMaxMegFanDist;
  for (int i = 0; i < c; ++i) {
    CSnsFanPlainRec& fan = m_pTriMegSnsVtx[i];
    // Both counts are cleared before the tests below, so a column that is no longer usable does
    // not keep its old triangles.
    fan.used = 0;
    if (fan.pVtxBuf) fan.pVtxBuf->m_nVtxUsed = 0;
    if (!usable[size_t(i)] || !fan.pVtxBuf || !fan.pNeighbor || !fan.pVtxBuf->getBufPtr()) continue;
    auto* v = static_cast<float*>(fan.pVtxBuf->getBufPtr());
    // Vertex k and neighbour k are written together and belong to the same column;
    // recolourCxcPatches finds the colour for a vertex through this match.
    auto append = [&](int j) {
      writeFanVertex(v + kVtxFloats * fan.used, &xyz[size_t(3 * j)], &rgba[size_t(4 * j)]);
      fan.pNeighbor[fan.used++] = j;
    };
    // The centre has to be vertex 0, since drawCxcPatches starts every triangle there.
    append(i);
    const double* p = &xyz[size_t(3 * i)];
    // When more columns lie within the radius than the fan can hold, those with the lower column
    // numbers are kept, not the nearest ones.
    for (int j = 0; j < c && fan.used < fan.capacity; ++j) {
      if (j == i || !usable[size_t(j)]) continue;
      const double* q = &xyz[size_t(3 * j)];
      const double d = std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                 (p[2] - q[2]) * (p[2] - q[2]));
      // The limit is inclusive: points (0, 0, 0) and (1, 2, 2) are 3 apart and are joined at a
      // radius of 3.
      if (d <= radius) append(j);
    }
    fan.pVtxBuf->m_nVtxUsed = fan.used;
  }
  patchesBuilt = 1;
  return triMegSnsFan02SortTriVtx();
}

// Rewrites the colours in place and leaves positions, normals and neighbours alone, which spares
// the search over all column pairs when just the selection or the colour range has changed.
int CStatTopoMapSpctmCxC3D::recolourCxcPatches() {
  if (!m_iShowSurface || !m_pTriMegSnsVtx || m_nTriMegSnsVtx <= 0) return 0;
  CSpctmTrlCCDataqv* data = windowData();
  if (!data) return 0;
  const int64_t n = referenceRow(data);
  for (int64_t i = 0; i < std::min<int64_t>(data->cxcSnsCount, m_nTriMegSnsVtx); ++i) {
    CSpctmChnChnDataqv* pair = data->getSnsActCC(n, i);
    CSnsFanPlainRec& fan = m_pTriMegSnsVtx[i];
    if (!pair || !pair->selected || !fan.pVtxBuf || !fan.pNeighbor || !fan.pVtxBuf->getBufPtr()) continue;
    auto* v = static_cast<float*>(fan.pVtxBuf->getBufPtr());
    for (int k = 0; k < fan.used; ++k) {
      // The colour of vertex 2 starts at float 12 * 2 + 8 = 32.
      float* colour = v + kVtxFloats * k + 8;
      // Neighbour 0 is the centre itself, so this one lookup serves both the centre and the rim.
      if (!m_iColorSurface || !pairColour(data->getSnsActCC(n, fan.pNeighbor[k]), colour))
        std::copy(m_fColorSurface, m_fColorSurface + 4, colour);
    }
  }
  return 1;
}

// Joins all fans into one list so that a single draw call shows them. Shared corners are copied
// for each triangle.
int CStatTopoMapSpctmCxC3D::drawCxcPatches() {
  if (!m_pM3D || !m_pTriMegSnsVtx) return 0;
  // Each fan (centre, j, j + 1) as a triangle list.
  std::vector<float> list;
  for (int i = 0; i < m_nTriMegSnsVtx; ++i) {
    const CSnsFanPlainRec& fan = m_pTriMegSnsVtx[i];
    if (fan.used < 3 || !fan.pVtxBuf || !fan.pVtxBuf->getBufPtr()) continue;
    const auto* v = static_cast<const float*>(fan.pVtxBuf->getBufPtr());
    // A fan with 5 used vertices gives (0, 1, 2), (0, 2, 3) and (0, 3, 4): 9 vertices or 108
    // floats. The last rim vertex is not joined back to the first.
    for (int j = 1; j + 1 < fan.used; ++j)
      for (int k : {0, j, j + 1}) list.insert(list.end(), v + kVtxFloats * k, v + kVtxFloats * (k + 1));
  }
  if (list.empty()) return 0;
  // Made at the first draw and used again for later frames; the destructor deletes it.
  if (!m_pPatchList) m_pPatchList = new CMVBqv;
  CMVBqv& buf = *m_pPatchList;
  buf.m_nVtxType = 1;
  const int64_t count = int64_t(list.size() / kVtxFloats);
  if (buf.initBuf4triangVtx(count) != 1 || !buf.getBufPtr()) return 0;
  std::copy(list.begin(), list.end(), static_cast<float*>(buf.getBufPtr()));
  // The count and the vertices are in place before makeContent and rend use the buffer.
  buf.m_nVtxUsed = count;
  buf.m_pM3D = m_pM3D;
  applySurfaceMaterial(true);
  buf.makeContent();
  buf.rend();
  return 1;
}

// Without an engine the text shows zeros.
CString CStatTopoMapSpctmCxC3D::rotationText() const {
  float r[3] = {}, t[3] = {};
  if (m_pM3D) m_pM3D->arcBall().getRotateWorld(r[0], r[1], r[2]), m_pM3D->arcBall().getTransltWorld(t[0], t[1], t[2]);
  CString text;
  text.Format("Wrt(%.1f,%.1f,%.1f;%.1f,%.1f,%.1f) ", r[0], r[1], r[2], t[0], t[1], t[2]);
  return text;
}

// The first number is the limit and the second the links drawn last: a limit of 50 with 12 links
// reads 50->12. It is therefore built after drawCxcLinks in a frame.
CString CStatTopoMapSpctmCxC3D::linkCountText(const CSpctmTrlCCDataqv* data) const {
  if (!data) return CString();
  CString text;
  text.Format("%s; Link:%I64d->%I64d", data->name, (long long)maxLinks, (long long)linkCount);
  return text;
}

// Gives the time range of the whole grid, indices 0 to T - 1 turned into milliseconds, and not
// that of the selected block.
CString CStatTopoMapSpctmCxC3D::linkSpanText(const CSpctmTrlCCDataqv* data) const {
  if (!data || !m_pMEGData) return CString();
  const int64_t T = data->trialSpctmTimePt, F = data->trialSpctmFreqPt;
  double ms0 = 0, ms1 = 0, hz0 = 0, hz1 = 0;
  m_pMEGData->getTrialSpctmGivenTime2LatencyMsec(0, T - 1, ms0, ms1, timeWindow, dataPart);
  data->getSpctmFreqRangeHz(hz0, hz1);
  CString text;
  text.Format("Sns:%I64dx%I64d Spctm:%I64dx%I64d Time:%0.1f~%0.1fms; Freq:%0.1f~%0.1fHz", (long long)data->actSnsCount,
              (long long)data->cxcSnsCount, (long long)T, (long long)F, ms0, ms1, hz0, hz1);
  return text;
}

// Shows the animation window as plain indices, as it stands before any clipping to the grid.
CString CStatTopoMapSpctmCxC3D::patchSpanText(const CSpctmTrlCCDataqv* data) const {
  if (!data) return CString();
  int64_t t0, f0, t1, f1;
  animationWindow(t0, f0, t1, f1);
  return int64Format("Sns:%I64dx%I64d Spctm:%I64dx%I64d Time:%I64d->%I64d; Freq:%I64d->%I64d",
                     {data->actSnsCount, data->cxcSnsCount, data->trialSpctmTimePt, data->trialSpctmFreqPt, t0, t1, f0,
                      f1});
}

int CStatTopoMapSpctmCxC3D::drawLinkInfo() {
  if (!showInfo || !m_pM3D || !m_pMEGData) return 0;
  CSpctmTrlCCDataqv* data = windowData();
  int64_t t0, t1, f0, f1;
  if (!data || !selectedBlock(data, t0, t1, f0, f1)) return 0;
  const CRect& r = m_rcClient;
  m_pM3D->drawTextx(rotationText(), r, DT_LEFT | DT_TOP, textColor);
  if (m_pMEGData->getDisplaySettings().sensors.showConnect3D)
    m_pM3D->drawTextx(linkCountText(data), r, DT_RIGHT | DT_TOP, linkTextColour());
  m_pM3D->drawTextx(linkSpanText(data), r, DT_LEFT | DT_BOTTOM, textColor);
  return 1;
}

// Needs a valid selected block to show anything, although the text itself reports the animation
// window.
int CStatTopoMapSpctmCxC3D::drawPatchInfo() {
  if (!showPatchInfo || !m_pM3D || !m_pMEGData) return 0;
  CSpctmTrlCCDataqv* data = windowData();
  int64_t t0, t1, f0, f1;
  if (!data || !selectedBlock(data, t0, t1, f0, f1)) return 0;
  m_pM3D->drawTextx(rotationText(), m_rcClient, DT_LEFT | DT_TOP, textColor);
  m_pM3D->drawTextx(patchSpanText(data), m_rcClient, DT_LEFT | DT_BOTTOM, textColor);
  return 1;
}

// Draws one frame, or writes a message through dc when the data is absent or being processed; that
// case returns before the engine is set up or touched. Links and patches exclude each other, and
// links win when both are switched on.
int CStatTopoMapSpctmCxC3D::paintFrame(CDC* dc) {
  if (!GetSafeHwnd() || !IsWindowVisible()) return 0;
  m_strPaintMessage.Empty();
  if (!updateMEGData()) {
    m_strPaintMessage = "No MEG data";
  } else if (m_pMEGData && m_pMEGData->getProcessing()) {
    m_strPaintMessage = "MEG data processing in progress...";
  }
  if (!m_strPaintMessage.IsEmpty()) {
    if (dc) dc->TextOut(10, 10, m_strPaintMessage);
    return 0;
  }
  if (!m_iInitialized || !m_pM3D) {
    // The engine is set up on the stored owner window, else on the parent, else on the control
    // itself.
    if (snsSrc3Dinit(m_pWndOwner ? m_pWndOwner : GetParent() ? GetParent() : this) != 1) return 0;
    m_iInitialized = 1;
  }
  // From here on no path returns early, so a begun frame reaches rendE.
  if (m_pM3D->rendB() != 0) return 0;
  m_pM3D->setLight(nullptr);
  m_pM3D->setMaterial(nullptr);
  m_pM3D->setVPCamera(nullptr);
  m_pM3D->setWorldTRS(nullptr);
  if (m_pMEGData || checkGetNewMEGData()) {
    if (showSensors) drawCxcSensors();
    if (showLinks) {
      drawCxcLinks(linkColor != 0);
    } else if (m_iShowSurface && updateMEGData()) {
      // Fans made for another column count (a new dataset or trial) are built anew.
      CSpctmTrlCCDataqv* data = windowData();
      // The column counts must match because recolouring pairs fan i with column i of the current
      // data.
      const bool ready = m_pTriMegSnsVtx && m_nTriMegSnsVtx > 0 && patchesBuilt == 1 && data &&
                         data->cxcSnsCount == m_nTriMegSnsVtx;
      if (ready) recolourCxcPatches();
      if (ready || buildCxcPatches() == 1) drawCxcPatches();
    }
  }
  // The text comes after the scene but before the frame ends, and the link text uses the count
  // that drawCxcLinks has just set.
  showLinks ? drawLinkInfo() : drawPatchInfo();
  m_pM3D->rendE();
  m_pM3D->show(-1, nullptr);
  m_pM3D->releaseTargetSCB(0);
  return 1;
}

// 1 means the key is used up, 0 that the normal window handling goes on.
int CStatTopoMapSpctmCxC3D::preTranslateTopoKey(const MSG* message) {
  if (!message || message->message != WM_KEYDOWN) return 0;
  if (m_iMouseMode != kSpctmMoveMouseMode) return preTranslateMessage(message);
  updateMEGData();
  if (!renderer || !renderer->updateMEGData()) return 1;
  // Without cross spectra in the time window the key is passed on (Escape, Enter, Tab).
  CSpctmTrlCCDataqv* data = windowData();
  if (!data || data->trialSpctmTimePt <= 0 || data->trialSpctmFreqPt <= 0) return 0;
  // A key that does not move the selection is still used up, but costs no repaint.
  if (!spctmkeys::stepSelection(static_cast<UINT>(message->wParam), renderer->m_nSelectTime, renderer->m_nSelectFreq,
                                 stepX, stepY, data->trialSpctmTimePt, data->trialSpctmFreqPt))
    return 1;
  // The step changed the renderer's selected time and frequency, where animationWindow starts, so
  // the next paint takes its colours from the new place.
  repaint(FALSE);
  return 1;
}

BEGIN_MESSAGE_MAP(CStatTopoMapSpctmCxC3Dqv, CStatD3DMqv)
  ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CStatTopoMapSpctmCxC3Dqv::PreTranslateMessage(MSG* message) {
  return preTranslateTopoKey(message) ? TRUE : CStatD3DMqv::PreTranslateMessage(message);
}

void CStatTopoMapSpctmCxC3Dqv::OnPaint() {
  // Constructing the paint context validates the window's update region even when paintFrame
  // returns early; without it Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  paintFrame(&dc);
}
