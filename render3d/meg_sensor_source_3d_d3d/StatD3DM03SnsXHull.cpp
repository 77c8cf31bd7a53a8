#include "render3d/meg_sensor_source_3d_d3d/StatD3DM03SnsXHull.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MVB.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>

namespace {

using V3 = std::array<double, 3>;

V3 sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double norm(const V3& a) { return std::sqrt(dot(a, a)); }
V3 of(const R3& p) { return {p.x, p.y, p.z}; }

// The median over the points of the distance to the nearest other point.
double medianNearest(const std::vector<V3>& p) {
  std::vector<double> nearest;
  for (size_t i = 0; i < p.size(); ++i) {
    double best = HUGE_VAL;
    for (size_t j = 0; j < p.size(); ++j)
      if (j != i) best = std::min(best, norm(sub(p[i], p[j])));
    if (std::isfinite(best)) nearest.push_back(best);
  }
  if (nearest.empty()) return 0;
  std::nth_element(nearest.begin(), nearest.begin() + nearest.size() / 2, nearest.end());
  return nearest[nearest.size() / 2];
}

// Keeps the triangles whose three edges are at most `limit` long.
void dropLongEdges(const std::vector<V3>& p, double limit, std::vector<Tri>& tris) {
  std::vector<Tri> kept;
  for (const Tri& t : tris) {
    if (norm(sub(p[t.a], p[t.b])) <= limit && norm(sub(p[t.b], p[t.c])) <= limit && norm(sub(p[t.c], p[t.a])) <= limit)
      kept.push_back(t);
  }
  for (size_t i = 0; i < kept.size(); ++i) kept[i].id = int32_t(i);
  tris.swap(kept);
}

// Delaunay triangulation (Bowyer-Watson) of 2D points; triangles counter-clockwise.
std::vector<std::array<int, 3>> delaunay2D(const std::vector<std::array<double, 2>>& q) {
  const int n = int(q.size());
  double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
  for (const auto& v : q)
    for (int c = 0; c < 2; ++c) lo[c] = std::min(lo[c], v[c]), hi[c] = std::max(hi[c], v[c]);
  const double span = std::max(hi[0] - lo[0], hi[1] - lo[1]) + 1.0;
  const double mx = (lo[0] + hi[0]) / 2, my = (lo[1] + hi[1]) / 2;
  std::vector<std::array<double, 2>> v(q);
  v.push_back({mx - 20 * span, my - 10 * span});
  v.push_back({mx + 20 * span, my - 10 * span});
  v.push_back({mx, my + 20 * span});
  auto orient = [&](int a, int b, int c) {
    return (v[b][0] - v[a][0]) * (v[c][1] - v[a][1]) - (v[b][1] - v[a][1]) * (v[c][0] - v[a][0]);
  };
  auto inCircle = [&](const std::array<int, 3>& t, int p) {
    double m[3][3];
    for (int k = 0; k < 3; ++k) {
      const double dx = v[t[k]][0] - v[p][0], dy = v[t[k]][1] - v[p][1];
      m[k][0] = dx, m[k][1] = dy, m[k][2] = dx * dx + dy * dy;
    }
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    return det > 0;
  };
  std::vector<std::array<int, 3>> tris = {{n, n + 1, n + 2}};
  for (int p = 0; p < n; ++p) {
    std::vector<std::array<int, 2>> edges;
    std::vector<std::array<int, 3>> keep;
    for (const auto& t : tris) {
      if (inCircle(t, p)) {
        for (int k = 0; k < 3; ++k) edges.push_back({t[k], t[(k + 1) % 3]});
      } else {
        keep.push_back(t);
      }
    }
    // The boundary of the cavity: edges met once.
    for (size_t e = 0; e < edges.size(); ++e) {
      bool shared = false;
      for (size_t f = 0; f < edges.size() && !shared; ++f)
        shared = f != e && edges[f][0] == edges[e][1] && edges[f][1] == edges[e][0];
      if (!shared && orient(edges[e][0], edges[e][1], p) > 0) keep.push_back({edges[e][0], edges[e][1], p});
    }
    tris.swap(keep);
  }
  std::vector<std::array<int, 3>> out;
  for (const auto& t : tris)
    if (t[0] < n && t[1] < n && t[2] < n) out.push_back(t);
  return out;
}

// A flat layout: the Delaunay triangles of the points in their plane, normals along the plane
// normal, its largest component positive.
void planarSurface(const std::vector<V3>& p, std::vector<Tri>& tris) {
  tris.clear();
  if (p.size() < 4) return;  // as for the hull: fewer than four sensors make no surface
  V3 mean{0, 0, 0};
  for (const V3& x : p)
    for (int c = 0; c < 3; ++c) mean[c] += x[c] / double(p.size());
  // The plane through the farthest point from the mean and the point farthest from that line.
  size_t far = 0;
  for (size_t i = 1; i < p.size(); ++i)
    if (norm(sub(p[i], mean)) > norm(sub(p[far], mean))) far = i;
  const V3 u0 = sub(p[far], mean);
  V3 normal{0, 0, 0};
  for (const V3& x : p) {
    const V3 c = cross(u0, sub(x, mean));
    if (norm(c) > norm(normal)) normal = c;
  }
  const double ln = norm(normal), lu = norm(u0);
  if (ln == 0 || lu == 0) return;  // collinear
  int big = 0;
  for (int c = 1; c < 3; ++c)
    if (std::fabs(normal[c]) > std::fabs(normal[big])) big = c;
  for (double& c : normal) c /= normal[big] < 0 ? -ln : ln;
  V3 u = u0;
  for (double& c : u) c /= lu;
  const V3 w = cross(normal, u);
  std::vector<std::array<double, 2>> q;
  for (const V3& x : p) q.push_back({dot(sub(x, mean), u), dot(sub(x, mean), w)});
  for (const auto& t : delaunay2D(q)) {
    Tri r;
    r.id = int32_t(tris.size());
    r.a = t[0], r.b = t[1], r.c = t[2];
    r.nx = float(normal[0]), r.ny = float(normal[1]), r.nz = float(normal[2]);
    tris.push_back(r);
  }
}

// The least-squares sphere |p - c|^2 = r^2 through the points (solved for c and r^2 - |c|^2);
// false when the points do not fix one (fewer than four, coplanar or cocircular).
bool fitSphere(const std::vector<V3>& p, V3& centre, double& radius) {
  if (p.size() < 4) return false;
  V3 mean{0, 0, 0};
  for (const V3& x : p)
    for (int c = 0; c < 3; ++c) mean[c] += x[c] / double(p.size());
  double scale = 0;
  for (const V3& x : p) scale = std::max(scale, norm(sub(x, mean)));
  if (scale == 0) return false;
  // Normal equations of rows (2x, 2y, 2z, 1 | x^2 + y^2 + z^2) in coordinates about the mean.
  double m[4][5] = {};
  for (const V3& x : p) {
    const V3 d = sub(x, mean);
    const double row[5] = {2 * d[0] / scale, 2 * d[1] / scale, 2 * d[2] / scale, 1, dot(d, d) / (scale * scale)};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 5; ++j) m[i][j] += row[i] * row[j];
  }
  const double tiny = 1e-10 * double(p.size());
  for (int col = 0; col < 4; ++col) {
    int piv = col;
    for (int i = col + 1; i < 4; ++i)
      if (std::fabs(m[i][col]) > std::fabs(m[piv][col])) piv = i;
    if (std::fabs(m[piv][col]) < tiny) return false;
    std::swap(m[piv], m[col]);
    for (int i = 0; i < 4; ++i) {
      if (i == col) continue;
      const double f = m[i][col] / m[col][col];
      for (int j = col; j < 5; ++j) m[i][j] -= f * m[col][j];
    }
  }
  const V3 c{m[0][4] / m[0][0], m[1][4] / m[1][1], m[2][4] / m[2][2]};
  const double r2 = m[3][4] / m[3][3] + dot(c, c);
  if (!(r2 > 0) || !std::isfinite(r2)) return false;
  for (int k = 0; k < 3; ++k) centre[k] = mean[k] + c[k] * scale;
  radius = std::sqrt(r2) * scale;
  // A nearly flat cap fits a sphere far larger than itself: triangulate it in its plane.
  return radius < 1e3 * scale;
}

}  // namespace

int sensorSurfaceTriangles(const std::vector<R3>& points, std::vector<Tri>& tris) {
  tris.clear();
  std::vector<V3> p;
  for (const R3& r : points) p.push_back(of(r));
  V3 centre{0, 0, 0};
  double radius = 0;
  if (fitSphere(p, centre, radius)) {
    // On the sphere every sensor is a corner of the hull, also those the helmet's dent hides.
    std::vector<R3> projected(points);
    for (R3& r : projected) {
      const V3 d = sub(of(r), centre);
      const double len = norm(d);
      if (len == 0) continue;
      r.x = float(centre[0] + radius * d[0] / len);
      r.y = float(centre[1] + radius * d[1] / len);
      r.z = float(centre[2] + radius * d[2] / len);
    }
    NewtonApple_hull_3D(projected, tris);
  }
  if (tris.empty()) planarSurface(p, tris);
  // The lid over the helmet opening and the rims of a flat layout: faces far wider than the
  // sensors' spacing.
  dropLongEdges(p, 3 * medianNearest(p), tris);
  return int(tris.size());
}

int CStatD3DM03SnsXHull::hullInit(CMEGDataqv* dataset, int kind) {
  CMDTrialqv* trial = surfaceTrial(dataset);
  if (!trial) return 0;
  CSnsCnvxHull4Cntmp& hull = kind == 0 ? m_cnvxHullMeg : m_cnvxHullEeg;
  std::vector<int> channels;
  std::vector<double> xyz;
  // The EEG hull takes measuring electrodes only, unless every channel is asked for.
  kindPositions(dataset, kind, channels, xyz, kind == 1 && !m_iAllMegChnl ? 1 : 0);
  std::vector<R3> input;
  for (size_t n = 0; n < channels.size(); ++n)
    input.push_back({int32_t(n), float(xyz[3 * n]), float(xyz[3 * n + 1]), float(xyz[3 * n + 2]), channels[n]});
  auto* points = new (std::nothrow) std::vector<R3>;
  auto* tris = new (std::nothrow) std::vector<Tri>;
  if (!points || !tris) {
    delete points;
    delete tris;
    hull.clean();
    return 0;
  }
  std::vector<int> index;
  de_duplicateR3(input, index, *points);
  // The same points on the same engine make the same triangles: the hull and its buffer (with
  // its shaders) stay, and only the vertices are written anew, as the selection moves.
  const bool same = hull.m_pVtxBuf && hull.m_pPoints && hull.m_pTris && !hull.m_pTris->empty() &&
                    hull.m_pMEGData == dataset && hull.m_pVtxBuf->m_pM3D == m_pM3D &&
                    hull.m_pPoints->size() == points->size() &&
                    std::memcmp(hull.m_pPoints->data(), points->data(), points->size() * sizeof(R3)) == 0;
  if (same) {
    delete points;
    delete tris;
    points = hull.m_pPoints;
    tris = hull.m_pTris;
  } else {
    sensorSurfaceTriangles(*points, *tris);
    if (hull.checkInitTriVtx(points, tris, m_pM3D, true) != 1 || !hull.m_pVtxBuf) return 0;
  }
  CMVBqv& buf = *hull.m_pVtxBuf;
  buf.m_pM3D = m_pM3D;
  buf.m_nVtxUsed = 0;
  auto* v = static_cast<float*>(buf.getBufPtr());
  for (const Tri& t : *tris) {
    for (int corner : {t.a, t.b, t.c}) {
      const R3& p = (*points)[size_t(corner)];
      const float normal[4] = {t.nx, t.ny, t.nz, 1.0f};
      float colour[4] = {m_fColorSurface[0], m_fColorSurface[1], m_fColorSurface[2], m_fColorSurface[3]};
      if (m_iColorSurface) {
        DirectX::XMVECTOR value{};
        if (getD3DColor4ChnVStd(dataset, trial, p.lr, &value) != 1) {
          AfxMessageBox("Initialize Triangle error!");
          hull.clean();
          return 0;
        }
        DirectX::XMFLOAT4 rgba;
        DirectX::XMStoreFloat4(&rgba, value);
        colour[0] = rgba.x, colour[1] = rgba.y, colour[2] = rgba.z, colour[3] = rgba.w;
      }
      const float position[4] = {p.x, p.y, p.z, 1.0f};
      std::copy(position, position + 4, v);
      std::copy(normal, normal + 4, v + 4);
      std::copy(colour, colour + 4, v + 8);
      v += 12;
    }
  }
  buf.m_nVtxUsed = 3 * int64_t(tris->size());
  INT64 start = 0, end = 0;
  dataset->getSelect(start, end);
  hull.m_pMEGData = dataset;
  hull.m_llSelStart = start;
  hull.m_llSelEnd = -1;
  m_pMEGData = dataset;
  m_pTrial = trial;
  return 1;
}

int CStatD3DM03SnsXHull::hullDraw(CMEGDataqv* dataset, int kind) {
  if (!m_iShowSurface) return 0;
  if (!dataset) dataset = m_pMEGData;
  if (!dataset) return 0;
  CSnsCnvxHull4Cntmp& hull = kind == 0 ? m_cnvxHullMeg : m_cnvxHullEeg;
  if (hull.check4update(dataset) != 1 && hullInit(dataset, kind) != 1) return 0;
  if (!hull.m_pVtxBuf || !m_pM3D) return 0;
  hull.m_pVtxBuf->m_pM3D = m_pM3D;
  applySurfaceMaterial(m_iColorSurface != 0);
  CMVBqv& buf = *hull.m_pVtxBuf;
  if (buf.m_nVtxUsed <= 0) return 0;
  // The vertices are uploaded at every draw; the shaders, the same code for a kept buffer, are
  // made when the buffer has none.
  if (buf.m_pVtxShader && buf.m_pInputLayout && buf.m_pPxlShader) {
    buf.makeCnstBuf4Wvp(1);
    buf.checkCreatSetVtxBuf(nullptr);
  } else {
    buf.makeContent();
  }
  buf.rend();
  return 1;
}

int CStatD3DM03SnsXHull::hullSelectUpdate(int kind) {
  if (!m_iShowSurface || !m_iColorSurface) return 0;
  CSnsCnvxHull4Cntmp& hull = kind == 0 ? m_cnvxHullMeg : m_cnvxHullEeg;
  if (!hull.m_pVtxBuf && hullInit(nullptr, kind) != 1) return 0;
  // A built hull passes: it holds its triangles and the vertices in use, and its colours are
  // taken anew at the next draw. Rebuilding only a missing hull keeps the answer 1 for a built
  // one, else the contour maps that repaint on this answer would never repaint.
  if (!hull.m_pVtxBuf || !hull.m_pPoints || !hull.m_pTris) return 0;
  if (!m_pMEGData || !m_pTrial || m_pTrial->getTotalChannel() <= 0) return 0;
  INT64 start = 0, end = 0;
  m_pMEGData->getSelect(start, end);
  return start <= end ? 1 : 0;
}

int CStatD3DM03SnsXHull::cnvxHullMegInit(CMEGDataqv* d) { return hullInit(d, 0); }
int CStatD3DM03SnsXHull::cnvxHullEegInit(CMEGDataqv* d) { return hullInit(d, 1); }
int CStatD3DM03SnsXHull::cnvxHullMegDraw(CMEGDataqv* d) { return hullDraw(d, 0); }
int CStatD3DM03SnsXHull::cnvxHullEegDraw(CMEGDataqv* d) { return hullDraw(d, 1); }
int CStatD3DM03SnsXHull::cnvxHullMegSelectUpdate() { return hullSelectUpdate(0); }
int CStatD3DM03SnsXHull::cnvxHullEegSelectUpdate() { return hullSelectUpdate(1); }
