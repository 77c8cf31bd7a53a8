// The strips of one cross-channel spectrum surface: sizing, vertex access and normals.
#include "render3d/meg_spectrum_show_3d_cc_d3d/OneSpctmCxC3DVtx.h"

#include "render3d/d3d_11/MDXdefine.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmStripGrid.h"

#include <algorithm>
#include <new>
#include <vector>

using DirectX::XMVECTOR;

namespace {

// Null when the strip has no buffer yet. The strip keeps ownership, so the pointer is good only
// until its buffer is made anew or deleted.
D3DVTX_PNCd* vertexArray(const CMVBqv& strip) { return static_cast<D3DVTX_PNCd*>(strip.m_pBuf); }

}  // namespace

// Only the strips are owned; m_pM3D is merely let go.
COneSpctmCxC3DVtx::~COneSpctmCxC3DVtx() {
  deleteStrips();
  m_pM3D = nullptr;
}

// The reset must follow the delete, or m_pStrips would still point to freed strips. Calling it
// without strips is harmless.
int COneSpctmCxC3DVtx::deleteStrips() {
  delete[] m_pStrips;
  return reset();
}

int COneSpctmCxC3DVtx::clean() { return deleteStrips(); }

// Forgets the strips without freeing them, so it belongs after a delete; deleteStrips is the call
// that releases memory.
int COneSpctmCxC3DVtx::reset() {
  m_pStrips = nullptr;
  m_timePt = m_freqPt = m_stripCount = 0;
  return 1;
}

// Keeps one strip per pair of neighbouring frequencies, each with two vertices per time point: a
// 100 by 50 grid gives 49 strips of 200 vertices. A call with unchanged sizes returns the same
// strips with their contents.
CMVBqv* COneSpctmCxC3DVtx::checkInitVtxBuf(int64_t timePt, int64_t freqPt) {
  // Comes before the size check, so a request for a grid too small to draw also frees the old
  // strips.
  if (timePt != m_timePt || freqPt != m_freqPt) deleteStrips();
  if (timePt <= 1 || freqPt <= 1) return nullptr;
  if (!m_pStrips) {
    m_pStrips = new (std::nothrow) CMVBqv[size_t(freqPt - 1)];
    if (!m_pStrips) return nullptr;
  }
  m_stripCount = freqPt - 1;
  m_timePt = timePt;
  m_freqPt = freqPt;
  for (int64_t f = 0; f < m_stripCount; ++f) {
    CMVBqv& strip = m_pStrips[f];
    // Buffers of the right length are kept, so only new or mismatched strips allocate.
    if (strip.m_nVtxCount != 2 * timePt || !strip.m_pBuf) {
      strip.m_nVtxType = 1;
      if (!strip.initBuf4triangVtx(2 * timePt)) {
        // All or nothing: one failed buffer drops every strip, and the zeroed sizes make the next
        // call start afresh.
        deleteStrips();
        return nullptr;
      }
    }
    // Renewed on each call, also for kept strips, so they follow a change of m_pM3D.
    strip.m_pM3D = m_pM3D;
  }
  return m_pStrips;
}

int COneSpctmCxC3DVtx::_01LockAll() {
  return spctmgrid::stripsReady(m_timePt, m_freqPt, m_pStrips, m_stripCount);
}

// Nothing is released here; the answer only says whether a grid size is set.
int COneSpctmCxC3DVtx::_02UnLockAll() { return m_timePt > 0 && m_freqPt > 0 ? 1 : 0; }

// The limit is the whole buffer, 2 * m_timePt, so vertices beyond the filled part are accepted;
// posTimFrq stops at m_nVtxUsed.
bool COneSpctmCxC3DVtx::getPosTF(int64_t k, int64_t f, XMVECTOR* out) const {
  if (!out || !m_pStrips || f < 0 || f >= m_stripCount || k < 0 || k >= 2 * m_timePt) return false;
  const D3DVTX_PNCd* v = vertexArray(m_pStrips[f]);
  if (!v) return false;
  *out = DirectX::XMLoadFloat4(&v[k].position);
  return true;
}

// Outside the filled vertices the origin is returned, which cannot be told from a real vertex
// there; getPosTF reports failure instead.
XMVECTOR COneSpctmCxC3DVtx::posTimFrq(int64_t k, int64_t f) const {
  if (!m_pStrips || f < 0 || f >= m_stripCount || k < 0 || k >= m_pStrips[f].m_nVtxUsed || !m_pStrips[f].m_pBuf)
    return DirectX::XMVectorSet(0, 0, 0, 1);
  return DirectX::XMLoadFloat4(&vertexArray(m_pStrips[f])[k].position);
}

int COneSpctmCxC3DVtx::setNml4TimFrq(int64_t k, int64_t f, const XMVECTOR& normal) {
  if (!m_pStrips || f < 0 || f >= m_stripCount || k < 0 || k >= m_pStrips[f].m_nVtxUsed || !m_pStrips[f].m_pBuf)
    return 0;
  DirectX::XMStoreFloat4(&vertexArray(m_pStrips[f])[k].normal, normal);
  return 1;
}

// Clearing w keeps the sums of triangle normals in normalAll free of a fourth component.
XMVECTOR COneSpctmCxC3DVtx::cross(const XMVECTOR& a, const XMVECTOR& b) {
  return DirectX::XMVectorSetW(DirectX::XMVector3Cross(a, b), 0.0f);
}

// 0 also when no strip is filled.
template <class GridNormals>
int COneSpctmCxC3DVtx::forEachGrid(GridNormals&& normals) {
  // The callback gets positions and normals as flat arrays of rows times K, with k along a strip
  // and r across the strips.
  if (!_01LockAll()) return 0;
  const bool done = spctmgrid::gridNormals(m_pStrips, m_stripCount, normals);
  return done && _02UnLockAll() ? 1 : 0;
}

int COneSpctmCxC3DVtx::normalOptim() {
  return forEachGrid([](const std::vector<XMVECTOR>& pos, std::vector<XMVECTOR>& nml, int64_t K, int64_t rows) {
    using namespace DirectX;
    // The surface is y(x, z): its normal is (-dy/dx, 1, -dy/dz), with central differences
    // inside and one-sided ones at the border.
    auto at = [&](int64_t r, int64_t k) { return pos[size_t(r * K + k)]; };
    // Rise over run along one axis: heights 2 and 6 at x = 1 and x = 3 give 2, hence a normal of
    // (-2, 1, ...). Points that coincide on the axis count as flat, which avoids a division by
    // zero.
    auto slope = [](XMVECTOR a, XMVECTOR b, int axis) {
      const float d = axis == 0 ? XMVectorGetX(b) - XMVectorGetX(a) : XMVectorGetZ(b) - XMVectorGetZ(a);
      return d != 0 ? (XMVectorGetY(b) - XMVectorGetY(a)) / d : 0.0f;
    };
    for (int64_t r = 0; r < rows; ++r)
      for (int64_t k = 0; k < K; ++k) {
        // Clamping the neighbours to the grid makes the border differences one-sided; a single
        // column has no neighbour and counts as flat.
        const float dx = K > 1 ? slope(at(r, std::max<int64_t>(k - 1, 0)), at(r, std::min(k + 1, K - 1)), 0) : 0.0f;
        const float dz =
            rows > 1 ? slope(at(std::max<int64_t>(r - 1, 0), k), at(std::min(r + 1, rows - 1), k), 2) : 0.0f;
        // Not of unit length at this point: only the direction is set.
        nml[size_t(r * K + k)] = XMVectorSet(-dx, 1.0f, -dz, 0.0f);
      }
  });
}

int COneSpctmCxC3DVtx::normalAll() {
  return forEachGrid([](const std::vector<XMVECTOR>& pos, std::vector<XMVECTOR>& nml, int64_t K, int64_t rows) {
    using namespace DirectX;
    // Each cell is cut along the strip's diagonal; each triangle's normal, oriented to +y,
    // adds to its three corners (weighted by its area through the cross product's length).
    auto up = [](XMVECTOR n) { return XMVectorGetY(n) < 0 ? XMVectorNegate(n) : n; };
    // A cell needs a next row and a next column, so a grid with one row or one column adds no
    // normals.
    for (int64_t r = 0; r + 1 < rows; ++r)
      for (int64_t k = 0; k + 1 < K; ++k) {
        // Corners of the cell: a and b on row r, c and d on the next. With K = 4, r = 1 and k = 2
        // they are 6, 7, 10 and 11.
        const size_t a = size_t(r * K + k), b = a + 1, c = a + size_t(K), d = c + 1;
        const XMVECTOR n1 = up(cross(pos[c] - pos[a], pos[b] - pos[a]));
        const XMVECTOR n2 = up(cross(pos[c] - pos[b], pos[d] - pos[b]));
        // b and c lie on the shared diagonal and take both triangles, a and d one each. These are
        // sums, so the result relies on nml starting at zero.
        nml[a] += n1;
        nml[b] += n1 + n2;
        nml[c] += n1 + n2;
        nml[d] += n2;
      }
  });
}
