// The gradient normals of a grid.
#include "render3d/d3d_grid_polygon/KSRNml01GD.h"

#include <algorithm>
#include <cmath>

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

int CKSRNml01GD::computeNmlDataGrd(RNDATA4AD* grid) {
  setNormRatioXYZ(0, grid);
  if (!grid || !grid->pData || grid->nx < 1 || grid->ny < 1 || grid->nz < 1) return 1;
  const RNDATA4AD& g = *grid;
  const int64_t sx = g.ny * g.nz, sy = g.nz;
  const float low = float(g.dLow), high = float(g.dHigh);
  for (int64_t x = 0; x < g.nx; ++x)
    for (int64_t y = 0; y < g.ny; ++y) {
      const bool faceXY = x == 0 || y == 0 || x == g.nx - 1 || y == g.ny - 1;
      for (int64_t z = 0; z < g.nz; ++z) {
        if (faceXY || z == 0 || z == g.nz - 1) {
          getNmlFace(g, x, y, z, low, high);
          continue;
        }
        switch (m_nGrdNmlMode) {
          case 1: getNmlStd(g.pData, x, y, z, sx, sy); break;
          case 2: getNmlPro(g.pData, x, y, z, sx, sy, low, high); break;
          default: getNmlBsc(g.pData, x, y, z, sx, sy); break;
        }
      }
    }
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
