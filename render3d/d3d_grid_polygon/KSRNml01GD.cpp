// The gradient normals of a grid.
#include "render3d/d3d_grid_polygon/KSRNml01GD.h"

#include "render3d/d3d_grid_polygon/GridPolygonPass.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__) && defined(__GNUC__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

using namespace DirectX;

namespace {

struct Pair {
  int axis;
  int minus[3], plus[3];
};

// The five pairs per axis of the standard and clamped stencils, (minus side, plus side).
const Pair kPairs[15] = {
    {0, {-1, 0, 0}, {1, 0, 0}},   {0, {-1, 1, 0}, {1, 1, 0}},   {0, {-1, -1, 0}, {1, -1, 0}},
    {0, {-1, 0, -1}, {1, 0, -1}}, {0, {-1, 0, 1}, {1, 0, 1}},   {1, {0, -1, 0}, {0, 1, 0}},
    {1, {-1, -1, 0}, {-1, 1, 0}}, {1, {1, -1, 0}, {1, 1, 0}},   {1, {0, -1, -1}, {0, 1, -1}},
    {1, {0, -1, 1}, {0, 1, 1}},   {2, {0, 0, -1}, {0, 0, 1}},   {2, {-1, 0, -1}, {-1, 0, 1}},
    {2, {1, 0, -1}, {1, 0, 1}},   {2, {0, -1, -1}, {0, -1, 1}}, {2, {0, 1, -1}, {0, 1, 1}}};

int64_t offsetOf(const int d[3], int64_t strideX, int64_t strideY) { return d[0] * strideX + d[1] * strideY + d[2]; }

// (g / L, 1) with L the float length of g, the divisions in double; (0, 0, 0, 1) when L is 0.
// 1, or 0 for a zero gradient.
int writeStd(const float g[3], XMFLOAT4& out) {
  const float l = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
  if (l == 0.0f) {
    out = {0.0f, 0.0f, 0.0f, 1.0f};
    return 0;
  }
  out = {float(double(g[0]) / l), float(double(g[1]) / l), float(double(g[2]) / l), 1.0f};
  return 1;
}

// float(double(g) + wd), rounded to float here: without the barrier the compiler may keep a run
// of these sums in double, which gives other bits than the record stencils' step-by-step sums.
inline float addRounded(float g, double wd) {
  float r = float(double(g) + wd);
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  asm("" : "+x"(r));
#endif
  return r;
}

// writeStd with the divisions in float: a double quotient of two floats rounded to float is the
// float quotient (53 >= 2 * 24 + 2 bits), so the bits are those of writeStd.
inline void writeStdFloat(float g0, float g1, float g2, XMFLOAT4& out) {
  const float l = std::sqrt(g0 * g0 + g1 * g1 + g2 * g2);
  if (l == 0.0f)
    out = {0.0f, 0.0f, 0.0f, 1.0f};
  else
    out = {g0 / l, g1 / l, g2 / l, 1.0f};
}

#if defined(__SSE2__) && defined(__GNUC__)
// One axis of the standard stencil at four consecutive z: sum = float(double(sum) + w * d) per
// pair in order, each step rounded to float as addRounded rounds it.
struct AxisSum4 {
  __m128 g;
  __m128d w;
  bool first = true;
  explicit AxisSum4(double weight) : g(_mm_setzero_ps()), w(_mm_set1_pd(weight)) {}
  void add(const float* minus, const float* plus) {
    const __m128 d = _mm_sub_ps(_mm_loadu_ps(minus), _mm_loadu_ps(plus));
    const __m128d lo = _mm_mul_pd(w, _mm_cvtps_pd(d));
    const __m128d hi = _mm_mul_pd(w, _mm_cvtps_pd(_mm_movehl_ps(d, d)));
    const __m128d s = first ? _mm_setzero_pd() : _mm_cvtps_pd(g);
    const __m128d t = first ? _mm_setzero_pd() : _mm_cvtps_pd(_mm_movehl_ps(g, g));
    first = false;
    g = _mm_movelh_ps(_mm_cvtpd_ps(_mm_add_pd(s, lo)), _mm_cvtpd_ps(_mm_add_pd(t, hi)));
    asm("" : "+x"(g));
  }
};

// writeStdFloat at four records.
inline void writeStd4(__m128 g0, __m128 g1, __m128 g2, M3DSRP* rec) {
  const __m128 l = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(g0, g0), _mm_mul_ps(g1, g1)), _mm_mul_ps(g2, g2)));
  const __m128 zero = _mm_cmpeq_ps(l, _mm_setzero_ps());
  __m128 x = _mm_andnot_ps(zero, _mm_div_ps(g0, l));
  __m128 y = _mm_andnot_ps(zero, _mm_div_ps(g1, l));
  __m128 z = _mm_andnot_ps(zero, _mm_div_ps(g2, l));
  __m128 w = _mm_set1_ps(1.0f);
  _MM_TRANSPOSE4_PS(x, y, z, w);
  _mm_storeu_ps(&rec[0].normal.x, x);
  _mm_storeu_ps(&rec[1].normal.x, y);
  _mm_storeu_ps(&rec[2].normal.x, z);
  _mm_storeu_ps(&rec[3].normal.x, w);
}
#endif

void writeUnit(float x, float y, float z, float w, XMFLOAT4& out) {
  XMStoreFloat4(&out, XMVector3Normalize(XMVectorSet(x, y, z, w)));
}

}  // namespace

CKSRNml01GD::CKSRNml01GD()
    : m_bGrdNml(1),
      m_nTriNmlMode(0),
      m_nGrdNmlMode(1),
      m_nCutMode(0),
      m_nRatioType(0),
      m_dRatioX(0.5),
      m_dRatioY(0.5),
      m_dRatioZ(0.5),
      m_dRatio(0.5) {}

int CKSRNml01GD::setNormRatioXYZ(int32_t, RNDATA4AD* grid) {
  if (m_nRatioType == 0 && grid) {
    m_dRatioX = 1.0 / grid->dVoxel[0];
    m_dRatioY = 1.0 / grid->dVoxel[1];
    m_dRatioZ = 1.0 / grid->dVoxel[2];
  } else if (m_nRatioType == 1) {
    m_dRatioX = m_dRatioY = m_dRatioZ = m_dRatio;
  }
  return 1;
}

// The interior runs along z through rolling planes of the records' values (clamped first for
// the clamped stencil, which clamps every value it reads), so that the stencil reads contiguous
// floats instead of one 64-byte record per neighbour; the arithmetic is that of getNmlBsc,
// getNmlStd and getNmlPro, step for step.
int CKSRNml01GD::computeNmlDataGrd(RNDATA4AD* grid) {
  setNormRatioXYZ(0, grid);
  if (!grid || !grid->pData || grid->nx < 1 || grid->ny < 1 || grid->nz < 1) return 1;
  const RNDATA4AD& g = *grid;
  const int64_t nx = g.nx, ny = g.ny, nz = g.nz, sx = ny * nz;
  const float low = float(g.dLow), high = float(g.dHigh);
  for (int64_t x = 0; x < nx; ++x)
    for (int64_t y = 0; y < ny; ++y) {
      const bool faceXY = x == 0 || y == 0 || x == nx - 1 || y == ny - 1;
      for (int64_t z = 0; z < nz; z += faceXY || z + 1 == nz ? 1 : nz - 1) getNmlFace(g, x, y, z, low, high);
    }
  if (nx < 3 || ny < 3 || nz < 3) return 1;

  const int mode = m_nGrdNmlMode;
  const auto valueOf = [&](float v) {
    if (mode != 2) return v;
    switch (m_nCutMode) {
      case 0: return std::max(low, v);
      case 1: return std::min(high, v);
      case 2: return v < low ? low : std::min(high, v);
      default: return v;
    }
  };
  // The interior goes in bands of rows across all planes, a band's records small enough to stay
  // in the cache between reading their values and writing their normals a plane later.
  const int64_t band = std::max<int64_t>(1, 4096 / nz);
  const int64_t rows = band + 2;  // the band and a row either side
  std::vector<float> planes(size_t(3 * rows * nz));
  const double wx = m_dRatioX, wy = m_dRatioY, wz = m_dRatioZ;
  for (int64_t y0 = 1; y0 + 1 < ny; y0 += band) {
    const int64_t y1 = std::min(ny - 1, y0 + band);  // rows y0 .. y1 - 1 of the band
    const int64_t n = (y1 - y0 + 2) * nz;
    // Rows y0 - 1 .. y1 of plane x, at slot x % 3.
    const auto load = [&](int64_t x) {
      float* dst = planes.data() + size_t((x % 3) * rows * nz);
      const M3DSRP* src = g.pData + x * sx + (y0 - 1) * nz;
      for (int64_t i = 0; i < n; ++i) dst[i] = valueOf(src[i].value);
    };
    load(0);
    load(1);
    for (int64_t x = 1; x + 1 < nx; ++x) {
      load(x + 1);
      const float* pm = planes.data() + size_t(((x - 1) % 3) * rows * nz);
      const float* p0 = planes.data() + size_t((x % 3) * rows * nz);
      const float* pp = planes.data() + size_t(((x + 1) % 3) * rows * nz);
      for (int64_t y = y0; y < y1; ++y) {
        // Rows (x + dx, y + dy) of the values, indexed by z.
        const int64_t r = (y - y0 + 1) * nz;
        const float *m0 = pm + r, *mN = pm + r - nz, *mP = pm + r + nz;
        const float *c0 = p0 + r, *cN = p0 + r - nz, *cP = p0 + r + nz;
        const float *q0 = pp + r, *qN = pp + r - nz, *qP = pp + r + nz;
        M3DSRP* rec = g.pData + x * sx + y * nz;
        if (mode != 1 && mode != 2) {
          for (int64_t z = 1; z + 1 < nz; ++z) {
            const float gx = float(wx * (m0[z] - q0[z]));
            const float gy = float(wy * (cN[z] - cP[z]));
            const float gz = float(wz * (c0[z - 1] - c0[z + 1]));
            writeUnit(gx, gy, gz, 1.0f, rec[z].normal);
          }
          continue;
        }
        int64_t z = 1;
#if defined(__SSE2__) && defined(__GNUC__)
        for (; z + 4 < nz; z += 4) {
          AxisSum4 a(wx), b(wy), c(wz);
          a.add(m0 + z, q0 + z);
          a.add(mP + z, qP + z);
          a.add(mN + z, qN + z);
          a.add(m0 + z - 1, q0 + z - 1);
          a.add(m0 + z + 1, q0 + z + 1);
          b.add(cN + z, cP + z);
          b.add(mN + z, mP + z);
          b.add(qN + z, qP + z);
          b.add(cN + z - 1, cP + z - 1);
          b.add(cN + z + 1, cP + z + 1);
          c.add(c0 + z - 1, c0 + z + 1);
          c.add(m0 + z - 1, m0 + z + 1);
          c.add(q0 + z - 1, q0 + z + 1);
          c.add(cN + z - 1, cN + z + 1);
          c.add(cP + z - 1, cP + z + 1);
          writeStd4(a.g, b.g, c.g, rec + z);
        }
#endif
        for (; z + 1 < nz; ++z) {
          // The pairs of kPairs, in its order per axis, each sum starting from 0 as there (so a
          // first difference of -0 gives +0).
          float g0 = addRounded(0.0f, wx * (m0[z] - q0[z]));
          g0 = addRounded(g0, wx * (mP[z] - qP[z]));
          g0 = addRounded(g0, wx * (mN[z] - qN[z]));
          g0 = addRounded(g0, wx * (m0[z - 1] - q0[z - 1]));
          g0 = addRounded(g0, wx * (m0[z + 1] - q0[z + 1]));
          float g1 = addRounded(0.0f, wy * (cN[z] - cP[z]));
          g1 = addRounded(g1, wy * (mN[z] - mP[z]));
          g1 = addRounded(g1, wy * (qN[z] - qP[z]));
          g1 = addRounded(g1, wy * (cN[z - 1] - cP[z - 1]));
          g1 = addRounded(g1, wy * (cN[z + 1] - cP[z + 1]));
          float g2 = addRounded(0.0f, wz * (c0[z - 1] - c0[z + 1]));
          g2 = addRounded(g2, wz * (m0[z - 1] - m0[z + 1]));
          g2 = addRounded(g2, wz * (q0[z - 1] - q0[z + 1]));
          g2 = addRounded(g2, wz * (cN[z - 1] - cN[z + 1]));
          g2 = addRounded(g2, wz * (cP[z - 1] - cP[z + 1]));
          writeStdFloat(g0, g1, g2, rec[z].normal);
        }
      }
    }
  }
  return 1;
}

void CKSRNml01GD::nmlAtPoint(const RNDATA4AD& g, int64_t x, int64_t y, int64_t z, float low, float high) {
  const int64_t nx = g.nx, ny = g.ny, nz = g.nz;
  if (x == 0 || y == 0 || z == 0 || x == nx - 1 || y == ny - 1 || z == nz - 1) {
    getNmlFace(g, x, y, z, low, high);
    return;
  }
  const int mode = m_nGrdNmlMode;
  const int64_t sx = ny * nz, c = x * sx + y * nz + z;
  const M3DSRP* r = g.pData;
  const auto v = [&](int64_t dx, int64_t dy, int64_t dz) {
    const float value = r[c + dx * sx + dy * nz + dz].value;
    if (mode != 2) return value;
    switch (m_nCutMode) {
      case 0: return std::max(low, value);
      case 1: return std::min(high, value);
      case 2: return value < low ? low : std::min(high, value);
      default: return value;
    }
  };
  const double wx = m_dRatioX, wy = m_dRatioY, wz = m_dRatioZ;
  M3DSRP& rec = g.pData[c];
  if (mode != 1 && mode != 2) {
    const float gx = float(wx * (v(-1, 0, 0) - v(1, 0, 0)));
    const float gy = float(wy * (v(0, -1, 0) - v(0, 1, 0)));
    const float gz = float(wz * (v(0, 0, -1) - v(0, 0, 1)));
    writeUnit(gx, gy, gz, 1.0f, rec.normal);
    return;
  }
  // The pairs and sums of the interior run of computeNmlDataGrd, in its order.
  float g0 = addRounded(0.0f, wx * (v(-1, 0, 0) - v(1, 0, 0)));
  g0 = addRounded(g0, wx * (v(-1, 1, 0) - v(1, 1, 0)));
  g0 = addRounded(g0, wx * (v(-1, -1, 0) - v(1, -1, 0)));
  g0 = addRounded(g0, wx * (v(-1, 0, -1) - v(1, 0, -1)));
  g0 = addRounded(g0, wx * (v(-1, 0, 1) - v(1, 0, 1)));
  float g1 = addRounded(0.0f, wy * (v(0, -1, 0) - v(0, 1, 0)));
  g1 = addRounded(g1, wy * (v(-1, -1, 0) - v(-1, 1, 0)));
  g1 = addRounded(g1, wy * (v(1, -1, 0) - v(1, 1, 0)));
  g1 = addRounded(g1, wy * (v(0, -1, -1) - v(0, 1, -1)));
  g1 = addRounded(g1, wy * (v(0, -1, 1) - v(0, 1, 1)));
  float g2 = addRounded(0.0f, wz * (v(0, 0, -1) - v(0, 0, 1)));
  g2 = addRounded(g2, wz * (v(-1, 0, -1) - v(-1, 0, 1)));
  g2 = addRounded(g2, wz * (v(1, 0, -1) - v(1, 0, 1)));
  g2 = addRounded(g2, wz * (v(0, -1, -1) - v(0, -1, 1)));
  g2 = addRounded(g2, wz * (v(0, 1, -1) - v(0, 1, 1)));
  writeStdFloat(g0, g1, g2, rec.normal);
}

int CKSRNml01GD::computeNmlDataGrdAt(RNDATA4AD* grid, const std::vector<uint8_t>& cases) {
  setNormRatioXYZ(0, grid);
  if (!grid || !grid->pData || grid->nx < 2 || grid->ny < 2 || grid->nz < 2) return 0;
  const RNDATA4AD& g = *grid;
  const int64_t nx = g.nx, ny = g.ny, nz = g.nz, cy = ny - 1, cz = nz - 1;
  if (cases.size() != size_t((nx - 1) * cy * cz)) return 0;
  const float low = float(g.dLow), high = float(g.dHigh);
  const uint8_t* cut = cases.data();
  // A point is a corner of the up to eight cubes below and above it on each axis.
  gridpass::forRanges(nx, 8, [&](int64_t x0, int64_t x1) {
    std::vector<uint8_t> rowCut(static_cast<size_t>(cz));
    for (int64_t x = x0; x < x1; ++x)
      for (int64_t y = 0; y < ny; ++y) {
        bool any = false;
        std::fill(rowCut.begin(), rowCut.end(), uint8_t(0));
        for (int64_t cx = std::max<int64_t>(0, x - 1); cx <= std::min(x, nx - 2); ++cx)
          for (int64_t by = std::max<int64_t>(0, y - 1); by <= std::min(y, ny - 2); ++by) {
            const uint8_t* row = cut + (cx * cy + by) * cz;
            for (int64_t z = 0; z < cz; ++z) rowCut[size_t(z)] |= row[z];
          }
        for (int64_t z = 0; z < cz && !any; ++z) any = rowCut[size_t(z)] != 0;
        if (!any) continue;
        for (int64_t z = 0; z < nz; ++z)
          if ((z > 0 && rowCut[size_t(z - 1)]) || (z < cz && rowCut[size_t(z)])) nmlAtPoint(g, x, y, z, low, high);
      }
  });
  return 1;
}

int CKSRNml01GD::getNmlBsc(M3DSRP* r, int64_t x, int64_t y, int64_t z, int64_t sx, int64_t sy) {
  const int64_t c = x * sx + y * sy + z;
  const float gx = float(m_dRatioX * (r[c - sx].value - r[c + sx].value));
  const float gy = float(m_dRatioY * (r[c - sy].value - r[c + sy].value));
  const float gz = float(m_dRatioZ * (r[c - 1].value - r[c + 1].value));
  writeUnit(gx, gy, gz, 1.0f, r[c].normal);
  return 1;
}

int CKSRNml01GD::getNmlStd(M3DSRP* r, int64_t x, int64_t y, int64_t z, int64_t sx, int64_t sy) {
  const int64_t c = x * sx + y * sy + z;
  const double w[3] = {m_dRatioX, m_dRatioY, m_dRatioZ};
  float g[3] = {0.0f, 0.0f, 0.0f};
  for (const Pair& p : kPairs) {
    const float d = r[c + offsetOf(p.minus, sx, sy)].value - r[c + offsetOf(p.plus, sx, sy)].value;
    g[p.axis] = float(double(g[p.axis]) + w[p.axis] * d);
  }
  writeStd(g, r[c].normal);
  return 1;
}

int CKSRNml01GD::getNmlPro(M3DSRP* r, int64_t x, int64_t y, int64_t z, int64_t sx, int64_t sy, float low,
                           float high) {
  const int64_t c = x * sx + y * sy + z;
  const double w[3] = {m_dRatioX, m_dRatioY, m_dRatioZ};
  float g[3] = {0.0f, 0.0f, 0.0f};
  for (const Pair& p : kPairs) {
    const float d = getGradienNormal(c + offsetOf(p.minus, sx, sy), c + offsetOf(p.plus, sx, sy), low, high, r);
    g[p.axis] = float(double(g[p.axis]) + w[p.axis] * d);
  }
  return writeStd(g, r[c].normal);
}

float CKSRNml01GD::getGradienNormal(int64_t a, int64_t b, float low, float high, const M3DSRP* r) {
  const float va = r[a].value, vb = r[b].value;
  switch (m_nCutMode) {
    case 0: return std::max(low, va) - std::max(low, vb);
    case 1: return std::min(high, va) - std::min(high, vb);
    case 2: {
      const auto clamp = [&](float v) { return v < low ? low : std::min(high, v); };
      return clamp(va) - clamp(vb);
    }
    default: return va - vb;
  }
}

int CKSRNml01GD::origin_cmpNmlXYZ_openGL(XMFLOAT4& out, int64_t x, int64_t y, int64_t z, RNDATA4AD* grid) {
  const M3DSRP* r = grid->pData;
  const int64_t sx = grid->ny * grid->nz, sy = grid->nz, c = x * sx + y * sy + z;
  const float gx = float(m_dRatioX * (r[c + sx].value - r[c - sx].value));
  const float gy = float(m_dRatioY * (r[c + sy].value - r[c - sy].value));
  const float gz = float(m_dRatioZ * (r[c + 1].value - r[c - 1].value));
  writeUnit(gx, gy, gz, 0.0f, out);
  return 1;
}

int CKSRNml01GD::getNmlFace(const RNDATA4AD& g, int64_t x, int64_t y, int64_t z, float low, float high) {
  const int64_t n[3] = {g.nx, g.ny, g.nz};
  const int64_t at[3] = {x, y, z};
  const int64_t stride[3] = {g.ny * g.nz, g.nz, 1};
  const double w[3] = {m_dRatioX, m_dRatioY, m_dRatioZ};
  const int64_t c = x * stride[0] + y * stride[1] + z;
  const auto diff = [&](int64_t a, int64_t b) {
    return m_nGrdNmlMode == 2 ? getGradienNormal(a, b, low, high, g.pData) : g.pData[a].value - g.pData[b].value;
  };
  float d[3];
  for (int k = 0; k < 3; ++k) {
    if (n[k] < 2)
      d[k] = 0.0f;
    else if (at[k] == 0)
      d[k] = 2.0f * diff(c, c + stride[k]);
    else if (at[k] == n[k] - 1)
      d[k] = 2.0f * diff(c - stride[k], c);
    else
      d[k] = diff(c - stride[k], c + stride[k]);
    d[k] = float(w[k] * d[k]);
  }
  M3DSRP& rec = g.pData[c];
  if (m_nGrdNmlMode == 1 || m_nGrdNmlMode == 2)
    writeStd(d, rec.normal);
  else
    writeUnit(d[0], d[1], d[2], 1.0f, rec.normal);
  return 1;
}
