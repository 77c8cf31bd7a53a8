/*
 * Builds, for every visible MEG sensor (kind 0) or EEG electrode (kind 1), a fan made of that
 * sensor and its near neighbours, and prepares the surface material. The plain path gives each
 * channel its own record and chains the neighbours by distance. The ordered path packs the fans
 * into one shared vertex buffer and can turn the neighbours by angle. Both paths resolve the
 * dataset, take the fitted sphere, collect positions and fill; they then bind the dataset and
 * trial, which the update checks read, so a fill has to come before them.
 */
#include "render3d/meg_sensor_source_3d_d3d/StatD3DM03SnsOptimize.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MVB.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

namespace {

// Vertex of shader index 1: position, normal and colour quadruples.
constexpr int kVtxFloats = 12;

double distance3(const double* a, const double* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

void writePosition(float* v, const double* p) {
  v[0] = float(p[0]);
  v[1] = float(p[1]);
  v[2] = float(p[2]);
  v[3] = 1.0f;
}

// The normal slot: (x, y, z, 1) of the position divided by the length of (x, y, z); zero for a
// position at the origin.
void writeRadialNormal(float* v) {
  const double len = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
  // The fourth value is 1 divided by the same length: position (3, 0, 4) has length 5 and gives
  // (0.6, 0, 0.8, 0.2). The position must already be written, as it is read back from the same
  // vertex.
  for (int c = 0; c < 4; ++c) v[4 + c] = len > 0 ? float((c < 3 ? v[c] : 1.0) / len) : 0.0f;
}

bool selectionValid(CMEGDataqv* dataset) {
  INT64 start = 0, end = 0;
  dataset->getSelect(start, end);
  // Start equal to end passes; only a start beyond the end fails.
  return start <= end;
}

}  // namespace

// ---- shared helpers ----------------------------------------------------------------------------

bool CStatD3DM03SnsOptimize::sensorPosition(CMDChannelqv* channel, int kind, double p[3], int eegMeasuringOnly) {
  // Kind 0 takes coil 0 of the channel and any other kind its electrode, so eegMeasuringOnly has
  // no effect on MEG. A missing channel, coil, electrode or position gives false, and p must then
  // not be used.
  if (!channel) return false;
  if (kind == 0) {
    CBscMagSnsqv* coil = channel->getMEGCoilqv(0);
    return coil && coil->getCoilPositionD(p[0], p[1], p[2]) != 0;
  }
  CEEGelectrodeqv* electrode = channel->getEegElectrode(eegMeasuringOnly);
  return electrode && electrode->getElectrodePositionD(p[0], p[1], p[2]) != 0;
}

int CStatD3DM03SnsOptimize::kindPositions(CMEGDataqv* dataset, int kind, std::vector<int>& channels,
                                         std::vector<double>& xyz, int eegMeasuringOnly) {
  // Both lists are emptied before the trial is looked up, so a failed call leaves no stale
  // sensors. Afterwards entry i of channels belongs to xyz[3 * i] to xyz[3 * i + 2], in ascending
  // channel order.
  channels.clear();
  xyz.clear();
  CMDTrialqv* trial = dataset ? dataset->getTrialqv(-1) : nullptr;
  if (!trial) return 0;
  CMEGDataqv* const bound = m_pMEGData;
  m_pMEGData = dataset;  // the visibility rule reads the dataset's bad-channel marks
  const int count = trial->getTotalChannel();
  for (int i = 0; i < count; ++i) {
    CMDChannelqv* channel = trial->getChannel(i);
    double p[3];
    if (!checkMegEegSensorVisibility(channel, i, kind) || !sensorPosition(channel, kind, p, eegMeasuringOnly))
      continue;
    channels.push_back(i);
    xyz.insert(xyz.end(), p, p + 3);
  }
  // The earlier binding comes back here, since the swap serves only the visibility test. A return
  // added inside the loop would leave the wrong dataset bound.
  m_pMEGData = bound;
  return int(channels.size());
}

bool CStatD3DM03SnsOptimize::surfaceSphere(CMEGDataqv* dataset, int kind, double centre[3], double& radius) {
  // The fit stores its result in the member sphere of the kind, which is copied out whatever the
  // fit returned; the return value tells whether it succeeded.
  const int fitted = kind == 0 ? findMegSnsSphere(dataset) : findEegEltSphere(dataset);
  const float* sphere = kind == 0 ? m_fMegSphere : m_fEegSphere;
  for (int c = 0; c < 3; ++c) centre[c] = sphere[c];
  radius = sphere[4];  // the smallest extent
  return fitted == 1;
}

CMDTrialqv* CStatD3DM03SnsOptimize::surfaceTrial(CMEGDataqv*& dataset) {
  if (!m_iShowSurface) return nullptr;
  // The pointer is taken by reference, so a null argument is replaced by the bound dataset in the
  // caller too, and the caller goes on to use and bind that one.
  if (!dataset) dataset = m_pMEGData;
  return dataset ? dataset->getTrialqv(-1) : nullptr;
}

void CStatD3DM03SnsOptimize::applySurfaceMaterial(bool vertexColours) {
  if (vertexColours)
    m_outputMerg.setVertexColor1SrcMode(m_iVtxColorMode, 0);
  else
    m_outputMerg.setMat2disableVtxColor(0);
  // The control's own state is set before this test, so it changes even without an engine; the
  // engine's state and material need one.
  if (!m_pM3D) return;
  if (vertexColours)
    m_pM3D->m_outputMerg.setVertexColor1SrcMode(m_iVtxColorMode, 1);
  else
    m_pM3D->m_outputMerg.setMat2disableVtxColor(1);
  m_pM3D->setMaterial(&m_matSurface);
  // An existing constant buffer is refreshed in place; it is made only the first time.
  if (m_pM3D->m_material.m_pConstBuf)
    m_pM3D->materialShadeUpdate(0, 1);
  else
    m_pM3D->materialShadeMake(1);
}

// ---- normal calculator -------------------------------------------------------------------------

int CStatD3DM03SnsOptimize::initKsrNmlqv() {
  // Made on first use and kept for later calls. A failed allocation returns 0 and leaves the
  // pointer null, so the next call tries again.
  if (!m_pKsrNml) m_pKsrNml = new (std::nothrow) CKSRNmlqv;
  return m_pKsrNml ? 1 : 0;
}

int CStatD3DM03SnsOptimize::cleanKsrnml() {
  delete m_pKsrNml;
  // Cleared so that a second clean is harmless and the next init makes a new calculator.
  m_pKsrNml = nullptr;
  return 1;
}

// ---- plain fans --------------------------------------------------------------------------------

int CStatD3DM03SnsOptimize::initTriMegSnsVtx(int count, bool renew) { return initPlain(0, count, renew); }
int CStatD3DM03SnsOptimize::initTriEegEltVtx(int count, bool renew) { return initPlain(1, count, renew); }

int CStatD3DM03SnsOptimize::initPlain(int kind, int count, bool renew) {
  // References to the members of the kind, so that cleaning and allocating below change the
  // members themselves.
  CSnsFanPlainRec*& fans = kind == 0 ? m_pTriMegSnsVtx : m_pTriEegEltVtx;
  INT32& length = kind == 0 ? m_nTriMegSnsVtx : m_nTriEegEltVtx;
  // Fans are kept only while the channel count is the same: records for 60 channels are dropped
  // when 64 are asked for. This comes before the count test, so a renewal with count 0 just frees
  // them.
  if (renew || (fans && count != length)) cleanFans(fans, length);
  if (count <= 0) return 0;
  if (fans) return 1;
  fans = new (std::nothrow) CSnsFanPlainRec[count];
  if (!fans) return 0;
  length = count;
  for (int i = 0; i < count; ++i) {
    CSnsFanPlainRec& f = fans[i];
    f.pVtxBuf = new (std::nothrow) CMVBqv;
    // A fan can hold its centre and every other channel, hence count entries for each record. The
    // total grows with the square: 300 channels take 90,000 entries.
    f.pNeighbor = new (std::nothrow) INT32[count]();
    if (f.pVtxBuf) f.pVtxBuf->m_nVtxType = 1;
    if (!f.pVtxBuf || !f.pNeighbor || f.pVtxBuf->initBuf4triangVtx(count) != 1) {
      cleanFans(fans, length);
      return 0;
    }
    f.capacity = count;
    f.used = 0;
  }
  return 1;
}

int CStatD3DM03SnsOptimize::fan01init(CMEGDataqv* dataset, int kind) {
  CMDTrialqv* trial = surfaceTrial(dataset);
  if (!trial) return 0;
  double centre[3], radius;
  surfaceSphere(dataset, kind, centre, radius);
  const int count = trial->getTotalChannel();
  if (initPlain(kind, count, false) != 1) return 0;
  std::vector<int> channels;
  std::vector<double> xyz;
  kindPositions(dataset, kind, channels, xyz);
  const double maxDist = kind == 0 ? m_dMaxMegFanDist : m_dMaxEegFanDist;
  CSnsFanPlainRec* fans = kind == 0 ? m_pTriMegSnsVtx : m_pTriEegEltVtx;
  // Every fan is emptied first, so a channel that is now hidden or has no position keeps no
  // neighbours from an earlier fill.
  for (int i = 0; i < count; ++i) fans[i].used = 0, fans[i].pVtxBuf->m_nVtxUsed = 0;
  for (size_t a = 0; a < channels.size(); ++a) {
    // Records are indexed by channel number, while a and b index the packed list of visible
    // sensors; channels[] converts between them.
    CSnsFanPlainRec& f = fans[channels[a]];
    auto* v = static_cast<float*>(f.pVtxBuf->getBufPtr());
    // Vertex and neighbour entry share one slot number, and the centre goes in first, at slot 0.
    // Only floats 0 to 7 are written here; the colour quadruple is left alone.
    auto append = [&](size_t b) {
      float* w = v + kVtxFloats * f.used;
      writePosition(w, &xyz[3 * b]);
      writeRadialNormal(w);
      f.pNeighbor[f.used++] = channels[b];
    };
    append(a);
    for (size_t b = 0; b < channels.size(); ++b) {
      if (b == a) continue;
      const double* p = &xyz[3 * a];
      const double* q = &xyz[3 * b];
      const double mid[3] = {(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2};
      // A neighbour must lie within the fan distance, and the midpoint of the pair must not be
      // farther from the sphere centre than its radius.
      if (distance3(p, q) > maxDist || distance3(mid, centre) > radius) continue;
      append(b);
    }
    f.pVtxBuf->m_nVtxUsed = f.used;
  }
  m_pMEGData = dataset;
  m_pTrial = trial;
  return 1;
}

int CStatD3DM03SnsOptimize::fan02sort(int kind) {
  if (!m_iShowSurface) return 0;
  CSnsFanPlainRec* fans = kind == 0 ? m_pTriMegSnsVtx : m_pTriEegEltVtx;
  const INT32 length = kind == 0 ? m_nTriMegSnsVtx : m_nTriEegEltVtx;
  if (!fans || length <= 0) return 0;
  // Two neighbours that each lie within the fan distance of the centre are at most twice that
  // distance apart, which bounds the search.
  const double limit = 2 * (kind == 0 ? m_dMaxMegFanDist : m_dMaxEegFanDist);
  for (int i = 0; i < length; ++i) {
    CSnsFanPlainRec& f = fans[i];
    if (f.used <= 0 || !f.pVtxBuf) continue;
    auto* v = static_cast<float*>(f.pVtxBuf->getBufPtr());
    // Greedy chain: each slot takes the remaining vertex nearest to the one before it, and slot 0
    // stays the centre. With the centre at 0 and neighbours at 3, 1, 2 on a line, the first step
    // gives 1, 3, 2 and the second 1, 2, 3.
    for (int j = 1; j < f.used; ++j) {
      const float* prev = v + kVtxFloats * (j - 1);
      int nearest = -1;
      double best = limit;
      for (int m = j; m < f.used; ++m) {
        const float* w = v + kVtxFloats * m;
        const double d = std::sqrt(double(w[0] - prev[0]) * (w[0] - prev[0]) + double(w[1] - prev[1]) * (w[1] - prev[1]) +
                                   double(w[2] - prev[2]) * (w[2] - prev[2]));
        if (d < best) best = d, nearest = m;
      }
      // Nothing moves when the nearest is already in place or none was found (-1). Vertex and
      // channel number are swapped together, or the neighbour list would no longer match the
      // vertices.
      if (nearest > j) {
        std::swap_ranges(v + kVtxFloats * j, v + kVtxFloats * (j + 1), v + kVtxFloats * nearest);
        std::swap(f.pNeighbor[j], f.pNeighbor[nearest]);
      }
    }
  }
  return 1;
}

int CStatD3DM03SnsOptimize::triMegSnsFan01init(CMEGDataqv* d) { return fan01init(d, 0) == 1 ? fan02sort(0) : 0; }
int CStatD3DM03SnsOptimize::triEegEltFan01init(CMEGDataqv* d) { return fan01init(d, 1) == 1 ? fan02sort(1) : 0; }
int CStatD3DM03SnsOptimize::triMegSnsFan02SortTriVtx() { return fan02sort(0); }
int CStatD3DM03SnsOptimize::triEegEltFan02SortTriVtx() { return fan02sort(1); }

int CStatD3DM03SnsOptimize::fan02update(int kind) {
  const INT32 length = kind == 0 ? m_nTriMegSnsVtx : m_nTriEegEltVtx;
  // The fans must have been sized for the bound trial; a different channel count is refused rather
  // than indexed.
  if (!m_iShowSurface || !m_pMEGData || !m_pTrial || m_pTrial->getTotalChannel() != length) return 0;
  return selectionValid(m_pMEGData) ? 1 : 0;
}

int CStatD3DM03SnsOptimize::triMegSnsFan02UpdateSelect() { return fan02update(0); }
int CStatD3DM03SnsOptimize::triEegEltFan02UpdateSelect() { return fan02update(1); }

int CStatD3DM03SnsOptimize::triMegSnsFan03draw(CMEGDataqv* d) {
  if (!m_iShowSurface || fan01init(d, 0) != 1) return 0;
  applySurfaceMaterial(false);
  return 1;
}

int CStatD3DM03SnsOptimize::triEegEltFan03draw(CMEGDataqv* d) {
  if (!m_iShowSurface || fan01init(d, 1) != 1) return 0;
  applySurfaceMaterial(false);
  return 1;
}

// ---- ordered fans ------------------------------------------------------------------------------

int CStatD3DM03SnsOptimize::fan11init(CMEGDataqv* dataset, int kind, bool ordered) {
  CMDTrialqv* trial = surfaceTrial(dataset);
  if (!trial) return 0;
  double centre[3], radius;
  surfaceSphere(dataset, kind, centre, radius);
  CSnsFanData4ContourMapx& set = kind == 0 ? m_snsFanMeg : m_snsFanEeg;
  if (set.checkInitTriSnsVtx(kind, m_pM3D, trial->getTotalChannel(), false) != 1 || !set.m_pVtxBuf) return 0;
  CMVBqv& buf = *set.m_pVtxBuf;
  // Emptied before filling, so the set never counts fans of an earlier call.
  buf.m_nVtxUsed = 0;
  set.m_nFanFilled = 0;
  std::vector<int> channels;
  std::vector<double> xyz;
  kindPositions(dataset, kind, channels, xyz);
  size_t kept = 0;
  // Compacts both lists in place. kept never passes i, so no entry is overwritten before it is
  // read. A refused channel is neither a centre nor a neighbour.
  for (size_t i = 0; i < channels.size(); ++i) {
    if (!fanTakesChannel(channels[i])) continue;
    channels[kept] = channels[i];
    std::copy(xyz.begin() + 3 * i, xyz.begin() + 3 * i + 3, xyz.begin() + 3 * kept);
    ++kept;
  }
  channels.resize(kept);
  xyz.resize(3 * kept);

  const double maxDist = kind == 0 ? m_dMaxMegFanDist : m_dMaxEegFanDist;
  // The k nearest neighbours (ties: the lower channel), the centre never among them: replacing
  // the first larger key of a full fan, not the largest, made the neighbours depend on channel order.
  const int k = std::max(0, ordered ? set.maxFanVtx(kind) - 1 : set.maxFanVtx(kind));
  auto* vtx = static_cast<float*>(buf.getBufPtr());
  INT64 next = 0;
  std::vector<std::pair<double, size_t>> near;
  for (size_t a = 0; a < channels.size() && set.m_nFanFilled < set.m_nFanAlloc; ++a) {
    // Without room for even the centre vertex, the remaining sensors get no fan.
    if (next >= buf.m_nVtxCount) break;
    const double* p = &xyz[3 * a];
    near.clear();
    for (size_t b = 0; b < channels.size(); ++b) {
      if (b == a) continue;
      const double* q = &xyz[3 * b];
      const double d = distance3(p, q);
      if (d > maxDist) continue;
      // Only MEG pairs take the midpoint test here; for electrodes the distance alone decides.
      if (kind == 0) {
        const double mid[3] = {(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2};
        if (distance3(mid, centre) > radius) continue;
      }
      near.emplace_back(d, b);
    }
    // Candidates were added in ascending channel order, so the stable sort is what puts the lower
    // channel first at equal distances.
    std::stable_sort(near.begin(), near.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    // Never past the shared buffer, whatever the limit.
    const size_t room = size_t(buf.m_nVtxCount - next - 1);
    // The room leaves out the centre's own slot: with 100 vertices and next at 97, two neighbours
    // fit and the fan ends exactly at 100.
    near.resize(std::min({near.size(), size_t(k), room}));
    if (ordered && near.size() > 1) {
      // Angular order around the axis from the sphere centre through the centre sensor,
      // starting at the nearest neighbour.
      double axis[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
      double len = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
      // A sensor exactly at the sphere centre has no radial direction; the z axis stands in, and
      // the length of 1 avoids a division by zero.
      if (len == 0) axis[0] = axis[1] = 0, axis[2] = len = 1;
      for (double& c : axis) c /= len;
      // Removes the part along the axis, leaving the neighbour's offset in the plane across it.
      auto tangent = [&](size_t b, double t[3]) {
        const double* q = &xyz[3 * b];
        double r[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
        const double along = r[0] * axis[0] + r[1] * axis[1] + r[2] * axis[2];
        for (int c = 0; c < 3; ++c) t[c] = r[c] - along * axis[c];
      };
      double u[3], w[3];
      tangent(near[0].second, u);
      // The cross product of axis and u is perpendicular to u and equally long, so the common
      // length cancels in atan2 and u needs no normalising.
      w[0] = axis[1] * u[2] - axis[2] * u[1];
      w[1] = axis[2] * u[0] - axis[0] * u[2];
      w[2] = axis[0] * u[1] - axis[1] * u[0];
      std::vector<double> angle(near.size());
      for (size_t n = 0; n < near.size(); ++n) {
        double t[3];
        tangent(near[n].second, t);
        double phi = std::atan2(t[0] * w[0] + t[1] * w[1] + t[2] * w[2], t[0] * u[0] + t[1] * u[1] + t[2] * u[2]);
        // Angles run from 0 to a full turn: with axis z and u along x, an offset along -y gives
        // -90 degrees and becomes 270. The nearest is fixed at 0, since a rounding error just
        // below zero would send it to the end.
        angle[n] = n == 0 ? 0.0 : (phi < 0 ? phi + 2 * M_PI : phi);
      }
      std::vector<size_t> order(near.size());
      std::iota(order.begin(), order.end(), size_t(0));
      std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return angle[x] < angle[y]; });
      std::vector<std::pair<double, size_t>> sorted;
      for (size_t n : order) sorted.push_back(near[n]);
      near.swap(sorted);
    }
    auto* fan = static_cast<CSnsData1Fanx*>(set.m_fans[set.m_nFanFilled]);
    fan->m_iChannel = channels[a];
    // The fan owns the vertices from m_llFirstVtx up to, but not including, m_llEndVtx; the first
    // is the centre and the rest follow the order of m_neighbors.
    fan->m_llFirstVtx = next;
    fan->m_neighbors.RemoveAll();
    fan->m_nNeighbor = 0;
    writePosition(vtx + kVtxFloats * next++, p);
    for (const auto& [d, b] : near) {
      writePosition(vtx + kVtxFloats * next++, &xyz[3 * b]);
      fan->m_neighbors.Add(UINT(channels[b]));
      ++fan->m_nNeighbor;
    }
    fan->m_llEndVtx = next;
    ++set.m_nFanFilled;
  }
  buf.m_nVtxUsed = next;
  for (INT64 v = 0; v < next; ++v) writeRadialNormal(vtx + kVtxFloats * v);
  // Bound only after a complete fill; the early returns above leave the previous dataset and trial
  // in place.
  m_pMEGData = dataset;
  m_pTrial = trial;
  return 1;
}

// The x forms order the neighbours by angle and take one fewer than the set's limit; the b forms
// take up to the full limit and leave them by distance.
int CStatD3DM03SnsOptimize::triMegSnsFan11initx(CMEGDataqv* d) { return fan11init(d, 0, true); }
int CStatD3DM03SnsOptimize::triEegEltFan11initx(CMEGDataqv* d) { return fan11init(d, 1, true); }
int CStatD3DM03SnsOptimize::triMegSnsFan11initb(CMEGDataqv* d) { return fan11init(d, 0, false); }
int CStatD3DM03SnsOptimize::triEegEltFan11initb(CMEGDataqv* d) { return fan11init(d, 1, false); }

int CStatD3DM03SnsOptimize::fan12update(int kind) {
  const CSnsFanData4ContourMapx& set = kind == 0 ? m_snsFanMeg : m_snsFanEeg;
  const INT32 length = kind == 0 ? m_nTriMegSnsVtx : m_nTriEegEltVtx;
  if (!m_iShowSurface || set.m_fans.GetSize() < 1 || !m_pMEGData || !m_pTrial) return 0;
  if (m_pTrial->getTotalChannel() != length) return 0;
  if (set.m_pVtxBuf && set.m_pVtxBuf->m_nVtxUsed > 0) return 0;
  return selectionValid(m_pMEGData) ? 1 : 0;
}

int CStatD3DM03SnsOptimize::triMegSnsFan12UpdateSelect() { return fan12update(0); }
int CStatD3DM03SnsOptimize::triEegEltFan12UpdateSelect() { return fan12update(1); }

int CStatD3DM03SnsOptimize::fan13draw(CMEGDataqv* dataset, int kind) {
  if (!m_iShowSurface || fan11init(dataset, kind, true) != 1) return 0;
  applySurfaceMaterial(m_iColorSurface != 0);
  const CSnsFanData4ContourMapx& set = kind == 0 ? m_snsFanMeg : m_snsFanEeg;
  // The fill also returns 1 when no sensor passed the filters, so an empty set has to be caught
  // here.
  if (!set.m_pVtxBuf || set.m_pVtxBuf->m_nVtxUsed <= 0 || set.m_nFanFilled < 1) return 0;
  return 1;
}

int CStatD3DM03SnsOptimize::triMegSnsFan13draw(CMEGDataqv* d) { return fan13draw(d, 0); }
int CStatD3DM03SnsOptimize::triEegEltFan13draw(CMEGDataqv* d) { return fan13draw(d, 1); }
