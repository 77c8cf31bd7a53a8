// The strips of one spectrogram surface: sizing, joining, vertex access and normals.
#include "render3d/meg_spectrum_show_3d_d3d/OneSpctm3DVtx.h"

#include "render3d/d3d_11/MDXdefine.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmStripGrid.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

using DirectX::XMVECTOR;

namespace {

// Keeps a spectrogram surface as an array of vertex strips, one fewer than the frequency rows, and
// derives a joined strip and the normals from them. checkInitVtxBuf must size the strips first;
// they must then be filled and m_nVtxUsed set before combineVb4Spctm can join them. Both normal
// methods go through gridNormals, which checks the strips and passes positions and normals as flat
// arrays to a lambda. The stored sizes m_timePt, m_freqPt and m_stripCount bound the vertex
// access, so they are reset whenever the strips are dropped.
D3DVTX_PNCd* vertices(CMVBqv& strip) { return static_cast<D3DVTX_PNCd*>(strip.getBufPtr()); }
const D3DVTX_PNCd* vertices(const CMVBqv& strip) { return static_cast<const D3DVTX_PNCd*>(strip.m_pBuf); }

XMVECTOR load(const DirectX::XMFLOAT4& p) { return DirectX::XMLoadFloat4(&p); }

}  // namespace

COneSpctm3DVtx::~COneSpctm3DVtx() {
  deleteStrips();
  m_pM3D = nullptr;
}

// The sizes are cleared along with the array, so the next checkInitVtxBuf sees a different grid
// and allocates again. The joined buffer m_combined is not touched.
int COneSpctm3DVtx::deleteStrips() {
  delete[] m_pStrips;
  m_pStrips = nullptr;
  m_timePt = m_freqPt = m_stripCount = 0;
  return 1;
}

int COneSpctm3DVtx::clean() { return deleteStrips(); }

int COneSpctm3DVtx::reset() {
  m_pStrips = nullptr;
  m_timePt = m_freqPt = m_stripCount = 0;
  return 1;
}

CMVBqv* COneSpctm3DVtx::checkInitVtxBuf(int64_t timePt, int64_t freqPt) {
  // Any change of size drops all strips, even when the new size is then refused. A surface needs
  // at least 2 by 2 points, and 4 frequency rows give 3 strips.
  if (timePt != m_timePt || freqPt != m_freqPt) deleteStrips();
  if (timePt <= 1 || freqPt <= 1) return nullptr;
  m_stripCount = freqPt - 1;
  if (!m_pStrips) {
    m_pStrips = new (std::nothrow) CMVBqv[size_t(m_stripCount)];
    if (!m_pStrips) {
      m_stripCount = 0;
      return nullptr;
    }
  }
  for (int64_t f = 0; f < m_stripCount; ++f) {
    CMVBqv& strip = m_pStrips[f];
    // Strips that already have the right size keep their buffer, so a redraw of the same grid
    // allocates nothing here.
    if (strip.m_nVtxCount != 2 * timePt) {
      strip.m_nVtxType = 1;
      if (!strip.initBuf4triangVtx(2 * timePt)) return nullptr;
    }
    strip.m_pM3D = m_pM3D;
    m_timePt = timePt;
    m_freqPt = freqPt;
  }
  return m_pStrips;
}

int64_t COneSpctm3DVtx::combineVb4Spctm() {
  if (!m_pStrips || m_stripCount < 2) return 0;
  int64_t total = 0;
  const CMVBqv* first = nullptr;
  for (int64_t f = 0; f < m_stripCount; ++f) {
    const CMVBqv& s = m_pStrips[f];
    // Two vertices or fewer form no triangle. The copy loop below must skip the same strips, or
    // the total would no longer match.
    if (s.m_nVtxUsed <= 2) continue;
    if (!first) first = &s;
    // Two bridge vertices are reserved per strip, though the first strip needs none. Three strips
    // of 8 reserve 30 and write 8 + 10 + 10 = 28, which is why m_nVtxUsed is set to the written
    // count at the end.
    total += s.m_nVtxUsed + 2;
  }
  if (!first || total <= 2) return 0;
  m_combined.m_nVtxType = first->m_nVtxType;
  // A block of the same size is reused, so a redraw of the same grid allocates nothing.
  if (!m_combined.initBuf4triangVtx(total)) return 0;
  m_combined.m_pM3D = m_pM3D;
  D3DVTX_PNCd* out = vertices(m_combined);
  int64_t written = 0;
  const D3DVTX_PNCd* previous = nullptr;
  int64_t previousUsed = 0;
  for (int64_t f = 0; f < m_stripCount; ++f) {
    const CMVBqv& s = m_pStrips[f];
    if (s.m_nVtxUsed <= 2) continue;
    const D3DVTX_PNCd* in = vertices(s);
    if (previous) {
      // Two repeated vertices make degenerate triangles that bridge to the next strip.
      out[written++] = previous[previousUsed - 1];
      out[written++] = in[0];
    }
    // A strip with an even vertex count plus the two bridge vertices starts the next one at an
    // even index, for example 10 after 8, so its triangles keep their winding. An odd count would
    // flip them.
    std::memcpy(out + written, in, size_t(s.m_nVtxUsed) * sizeof(D3DVTX_PNCd));
    written += s.m_nVtxUsed;
    previous = in;
    previousUsed = s.m_nVtxUsed;
  }
  m_combined.m_nVtxUsed = written;
  return written;
}

int COneSpctm3DVtx::_01LockAll() { return spctmgrid::stripsReady(m_timePt, m_freqPt, m_pStrips, m_stripCount); }

int COneSpctm3DVtx::_02UnLockAll() { return m_timePt > 0 && m_freqPt > 0 ? 1 : 0; }

// On failure the output is left unchanged. Valid rows end at m_stripCount - 1, one short of the
// last frequency row.
bool COneSpctm3DVtx::getPosTF(int64_t k, int64_t f, XMVECTOR* out) const {
  if (!out || k < 0 || k >= m_timePt || f < 0 || f >= m_freqPt || f >= m_stripCount || !m_pStrips) return false;
  const D3DVTX_PNCd* v = vertices(m_pStrips[f]);
  if (!v) return false;
  *out = load(v[k].position);
  return true;
}

// Out-of-range or unfilled points give the zero vector, which cannot be told from a vertex at the
// origin; getPosTF reports failure separately.
XMVECTOR COneSpctm3DVtx::posTimFrq(int64_t k, int64_t f) const {
  if (!m_pStrips || k < 0 || k >= m_timePt || f < 0 || f >= m_freqPt || f >= m_stripCount ||
      k >= m_pStrips[f].m_nVtxUsed || !m_pStrips[f].m_pBuf)
    return DirectX::XMVectorZero();
  return load(vertices(m_pStrips[f])[k].position);
}

int COneSpctm3DVtx::setNml4TimFrq(int64_t k, int64_t f, const XMVECTOR& normal) {
  if (!m_pStrips || k < 0 || k >= m_timePt || f < 0 || f >= m_freqPt || f >= m_stripCount ||
      k >= m_pStrips[f].m_nVtxUsed || !m_pStrips[f].m_pBuf)
    return 0;
  DirectX::XMStoreFloat4(&vertices(m_pStrips[f])[k].normal, normal);
  return 1;
}

XMVECTOR COneSpctm3DVtx::cross(const XMVECTOR& a, const XMVECTOR& b) {
  return DirectX::XMVectorSetW(DirectX::XMVector3Cross(a, b), 0.0f);
}

// The callable receives positions, normals, the row length K and the number of rows, with point k
// of row r at index r * K + k.
template <class CellNormal>
int COneSpctm3DVtx::gridNormals(CellNormal&& normalAt) {
  if (!_01LockAll()) return 0;
  spctmgrid::gridNormals(m_pStrips, m_stripCount, normalAt);
  return _02UnLockAll() ? 1 : 0;
}

int COneSpctm3DVtx::normalOptim() {
  return gridNormals([](const std::vector<XMVECTOR>& pos, std::vector<XMVECTOR>& nml, int64_t K, int64_t rows) {
    using namespace DirectX;
    for (int64_t r = 0; r < rows; ++r)
      for (int64_t k = 0; k < K; ++k) {
        const XMVECTOR P = pos[size_t(r * K + k)];
        // At the border the index is clamped to the point itself, so the edge vector is zero and
        // its cross products vanish. A corner keeps just one of the four terms.
        const XMVECTOR R = pos[size_t(r * K + std::min(k + 1, K - 1))] - P;
        const XMVECTOR L = pos[size_t(r * K + std::max<int64_t>(k - 1, 0))] - P;
        const XMVECTOR N = pos[size_t(std::min(r + 1, rows - 1) * K + k)] - P;
        const XMVECTOR V = pos[size_t(std::max<int64_t>(r - 1, 0) * K + k)] - P;
        // The operands are ordered so that the four quadrants of a flat grid give normals in the
        // same direction; swapping one pair would make them cancel.
        nml[size_t(r * K + k)] = (cross(R, V) + cross(N, R) + cross(V, L) + cross(L, N)) * 0.25f;
      }
  });
}

int COneSpctm3DVtx::normalAll() {
  return gridNormals([](const std::vector<XMVECTOR>& pos, std::vector<XMVECTOR>& nml, int64_t K, int64_t rows) {
    using namespace DirectX;
    // Each cell is split as the strip splits it: (P00, P01, P10) and (P01, P10, P11), with P01
    // one row up; both normals face +y for a surface that rises with y.
    for (int64_t r = 0; r + 1 < rows; ++r)
      for (int64_t k = 0; k + 1 < K; ++k) {
        // With K = 4, r = 1 and k = 2 the corners are 6, 7, 10 and 11.
        const size_t i00 = size_t(r * K + k), i10 = i00 + 1, i01 = i00 + size_t(K), i11 = i01 + 1;
        const XMVECTOR a = cross(pos[i01] - pos[i00], pos[i10] - pos[i00]);
        const XMVECTOR b = cross(pos[i01] - pos[i10], pos[i11] - pos[i10]);
        // The cross products are added at full length, so larger triangles weigh more. P01 and P10
        // lie on the shared diagonal and take both normals. The sums need an array that starts at
        // zero.
        nml[i00] += a;
        nml[i01] += a + b;
        nml[i10] += a + b;
        nml[i11] += b;
      }
  });
}
