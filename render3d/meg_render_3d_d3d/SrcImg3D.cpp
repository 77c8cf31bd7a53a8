// The renderer's state and housekeeping, its normals, its colours and the filling of the grid
// nodes from the image's voxels.
#include "render3d/meg_render_3d_d3d/SrcImg3D.h"

#include "afx/MessageBox.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MDXdefine.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {
const char* const kNoGrid = "There is no SAM grid data for  surface rendering !";
const char* const kNoMemory = "Memory is not enough!";

// The node count of a grid of voxel counts plus the border, 0 when it does not fit in memory.
int64_t nodeCount(int64_t nx, int64_t ny, int64_t nz) {
  // The limit is in nodes, and each product is tested by division before it is formed, so the
  // multiplication cannot overflow. An image of 64 x 64 x 32 voxels gives 66 * 66 * 34 = 148104
  // nodes.
  const int64_t limit = int64_t(std::numeric_limits<size_t>::max() / sizeof(M3DSRP));
  const int64_t a = nx + 2, b = ny + 2, c = nz + 2;
  if (a > limit / b) return 0;
  if (a * b > limit / c) return 0;
  return a * b * c;
}

bool hasVoxels(const CVolumSourcImagqv* image) {
  return image->dimX > 0 && image->dimY > 0 && image->dimZ > 0;
}
}  // namespace

// The buffer starts in the format with colours, matching the default colour mode 3;
// checkInitMvb4Sam changes it when an image needs the other one.
CSrcImg3D::CSrcImg3D() {
  m_rndGrid.dIso = 1.0;
  m_material.initMaterialDAS(1.0f, 0.5f, 0.5f);
  m_mvb.m_nVtxType = 1;
}

CSrcImg3D::~CSrcImg3D() {
  _bVtxBufRelease();
  cleanRndGrid();
}

int CSrcImg3D::checkInitRndGrid4Sam(CVolumSourcImagqv* image) {
  if (!image) return 0;
  if (!hasVoxels(image)) {
    AfxMessageBox(kNoGrid);
    return 0;
  }
  // The extra two are one border node on each side. Border nodes keep the value 0, which is what
  // closes the surface around voxels at the edge of the image.
  const int64_t nx = image->dimX + 2, ny = image->dimY + 2, nz = image->dimZ + 2;
  const int64_t count = nodeCount(image->dimX, image->dimY, image->dimZ);
  if (count == 0) {
    AfxMessageBox(kNoMemory);
    return 0;
  }
  // All three counts must match, not just their product, because node addressing depends on each
  // of them. A kept array still holds its old nodes until resetNodes runs.
  if (m_rndGrid.pData && (m_rndGrid.nx != nx || m_rndGrid.ny != ny || m_rndGrid.nz != nz)) cleanRndGrid();
  if (!m_rndGrid.pData) {
    m_rndGrid.pData = new (std::nothrow) M3DSRP[size_t(count)];
    if (!m_rndGrid.pData) {
      AfxMessageBox(kNoMemory);
      return 0;
    }
    // View modes 1 and 2 and the overlay keep the colours of nodes they do not show, and the
    // polygoniser blends those into the surface: a new array starts opaque black, not undefined.
    M3DSRP blank{};
    blank.color = {0, 0, 0, 1};
    std::fill(m_rndGrid.pData, m_rndGrid.pData + count, blank);
  }
  m_nGridState = 1;
  m_rndGrid.nType = 1;
  m_rndGrid.dReserved[0] = m_rndGrid.dReserved[1] = 1.0;
  m_rndGrid.nx = nx;
  m_rndGrid.ny = ny;
  m_rndGrid.nz = nz;
  for (int& s : m_rndGrid.nStep) s = 1;
  for (double& d : m_rndGrid.dVoxel) d = image->getSAMstep();
  // The cuts are recorded twice, in the polygoniser's record and in m_dCutAlloc, as they were when
  // the grid was set up.
  m_rndGrid.dLow = m_dCutAlloc[0] = image->cutNeg[0];
  m_rndGrid.dHigh = m_dCutAlloc[1] = image->cutPos[0];
  m_headSphere = image->originSphere;
  // Stored only after the array is there, so a failed call leaves the previous image in place.
  m_pSam = image;
  m_nGridState = 0;
  return 1;
}

int CSrcImg3D::cleanRndGrid() {
  // The counts go to zero with the array, so the record never describes nodes that were freed.
  delete[] m_rndGrid.pData;
  m_rndGrid.pData = nullptr;
  m_rndGrid.nx = m_rndGrid.ny = m_rndGrid.nz = 0;
  return 1;
}

int CSrcImg3D::checkInitMvb4Sam(CVolumSourcImagqv* image) {
  if (!m_pM3D || !m_pM3D->m_pd3dDevice) return 0;
  if (!image) image = m_pSam;
  if (!image) return 0;
  // Any non-zero colour mode shares format 1. The buffer is released before the type changes
  // because its vertices were laid out for the old format.
  if (image->colorMode != 0 && m_mvb.m_nVtxType == 0) {
    m_mvb.releaseMVB();
    m_mvb.m_nVtxType = 1;
  } else if (image->colorMode == 0 && m_mvb.m_nVtxType != 0) {
    m_mvb.releaseMVB();
    m_mvb.m_nVtxType = 0;
  }
  m_mvb.m_pM3D = m_pM3D;
  // The format and engine are set even without a node array; the result then reports that there is
  // nothing to polygonise.
  return m_rndGrid.pData ? 1 : 0;
}

int CSrcImg3D::_bVtxBufRelease() {
  m_mvb.releaseMVB();
  m_shapes.releaseAll();
  return 1;
}

int CSrcImg3D::set3DSelect4Rend() {
  if (!m_pSam) return 0;
  // Without a box, or with a box that covers no voxel, no region can be kept or left out.
  if (!m_pSam->select3D || !m_pSam->getSelectedRegion(m_nRegion[0], m_nRegion[1], m_nRegion[2], m_nRegion[3],
                                                      m_nRegion[4], m_nRegion[5]))
    m_pSam->hideSelectRegion = 0;
  // Copied after the possible reset above, as regionKeeps works from this remembered mode during
  // the node filling.
  m_nRegionMode = m_pSam->hideSelectRegion;
  if (m_pSam->select3D) m_select = *m_pSam->select3D;
  return m_pSam->select3D ? 1 : 0;
}

// Follows the image's mode as it is now, while regionKeeps uses the one remembered by
// set3DSelect4Rend. The bounds are the remembered ones in both and are inclusive, so a region from
// 3 to 5 covers three voxels.
int CSrcImg3D::selectSrcXYZ(int64_t x, int64_t y, int64_t z) {
  if (!m_pSam) return 0;
  const bool inside = x >= m_nRegion[0] && x <= m_nRegion[1] && y >= m_nRegion[2] && y <= m_nRegion[3] &&
                      z >= m_nRegion[4] && z <= m_nRegion[5];
  switch (m_pSam->hideSelectRegion) {
    case 0: return 1;
    case 1: return inside ? 1 : 0;
    case 2: return inside ? 0 : 1;
    default: return 0;
  }
}

// ---- normals ----

int CSrcImg3D1SetNormal::computeNmlDataGrd() {
  if (m_rndGrid.pData) {
    m_nml.computeNmlDataGrd(&m_rndGrid);
    m_nGridState = 3;
  }
  return 0;
}

int CSrcImg3D1SetNormal::computeNmlTriVtx() { return m_nml.computeNmlTriVtx(&m_mvb); }

int CSrcImg3D1SetNormal::averageNormal() {
  // Set even when there are no vertices yet, so that the flag is already on for a surface made
  // later.
  m_bSmooth = 1;
  if (m_mvb.m_nVtxUsed > 0) return m_nml.nmlAvg7Cubes(&m_mvb, &m_smoothData);
  return 0;
}

// ---- colours ----

namespace {
constexpr double kEntries[3] = {256, 512, 768};  // colour modes 2, 3, 4

int clampByte(double v) {
  // The negated test also sends NaN to 0, which a plain v <= 0 would let through to the integer
  // conversion.
  if (!(v > 0)) return 0;
  return v >= 255 ? 255 : int(v);
}

// The factor n / |end - cut| of a ramp, 0 for an empty or unusable range.
double rampFactor(double n, double cut, double end) {
  const double d = std::fabs(end - cut);
  return d > 0 && std::isfinite(d) ? n / d : 0.0;
}

// The entry of a distance from the cut: n - 1 for an empty range (factor 0), else held within
// 0..n-1.
int entryOf(double distance, double factor, int n) {
  // Factor 0 is the mark rampFactor leaves for a range without extent; such values get the last
  // colour.
  if (!(factor > 0)) return n - 1;
  const double t = std::fabs(distance) * factor;
  // Negated so that NaN and infinity also end at n - 1 instead of being converted to int.
  if (!(t < n)) return n - 1;
  return t > 0 ? int(t) : 0;
}
}  // namespace

// With cut 2, end 10 and 256 entries the factor is 256 / 8 = 32, so at scale 1 the value 4 gives
// entry 64 and the value 20 is held at 255. A scale of zero or less gives entry 0.
int CSrcImg3D2Color::rampIndex(double v, double cut, double end, double n, double scale) {
  const double factor = rampFactor(n, cut, end);
  if (!(factor > 0)) return int(n) - 1;
  if (!(scale > 0)) return 0;
  return entryOf(v - cut, factor * scale, int(n));
}

int CSrcImg3D2Color::autoFitColor4SrcImg() {
  if (!m_pSam) return 0;
  const CVolumSourcImagqv& s = *m_pSam;
  switch (s.colorMode) {
    case 0: m_clrBasic = uint32_t(CMDXdefine::colorref2D3DColor(COLORREF(s.colorOne))); break;
    case 1:
      m_clrActive = uint32_t(CMDXdefine::colorref2D3DColor(COLORREF(s.colorActive)));
      m_clrSuppressive = uint32_t(CMDXdefine::colorref2D3DColor(COLORREF(s.colorSuppressive)));
      break;
    case 2:
    case 3:
    case 4: {
      // Each mode owns a pair of factors, positive first: mode 3 gives m = 1 and fills elements 2
      // and 3. getD3DColorPt4V reads them by the same rule, so this has to run after the cuts or
      // the range change.
      const int m = s.colorMode - 2;
      m_dColorFactor[2 * m] = rampFactor(kEntries[m], s.cutPos[0], s.compMax[0]);
      m_dColorFactor[2 * m + 1] = rampFactor(kEntries[m], s.cutNeg[0], s.compMin[0]);
      break;
    }
    default: break;
  }
  return 1;
}

int CSrcImg3D2Color::set3DColor4SrcImg(CVolumSourcImagqv* image) {
  if (!image) return 0;
  m_clrBasic = uint32_t(CMDXdefine::colorref2D3DColor(COLORREF(image->colorOne)));
  m_clrActive = uint32_t(CMDXdefine::colorref2D3DColor(COLORREF(image->colorActive)));
  m_clrSuppressive = uint32_t(CMDXdefine::colorref2D3DColor(COLORREF(image->colorSuppressive)));
  return 1;
}

// The result points at m_clrWord, which the next call overwrites, so the caller must use it before
// asking for another value.
const uint32_t* CSrcImg3D2Color::getD3DColorPt4V(double v, double ref, double& nodeValue) {
  nodeValue = 0;
  if (!m_pSam) return nullptr;
  const CVolumSourcImagqv& s = *m_pSam;
  const bool above = v > s.cutPos[0], below = v < s.cutNeg[0];
  // A value exactly on a cut is not shown, and neither is NaN, since both comparisons are then
  // false.
  if (!above && !below) return nullptr;
  switch (m_nColorMode) {
    case 0: m_clrWord = m_clrBasic; break;
    case 1: m_clrWord = above ? m_clrActive : m_clrSuppressive; break;
    case 2:
    case 3:
    case 4: {
      const int m = m_nColorMode - 2;
      const int n = int(kEntries[m]);
      const CD3DIndex2Color::Entry* table = nullptr;
      if (m == 0) table = m_colors.ramp256(above ? 4 : 5);
      if (m == 1) table = m_colors.ramp512(above ? 0 : 1);
      if (m == 2) table = m_colors.ramp768(above ? 0 : 1);
      int entry;
      if (above)
        entry = v > s.showHigh[0] ? n - 1 : entryOf(v - s.cutPos[0], m_dColorFactor[2 * m], n);
      else
        entry = v < s.showLow[0] ? n - 1 : entryOf(v - s.cutNeg[0], m_dColorFactor[2 * m + 1], n);
      m_clrWord = table[entry].c;
      break;
    }
    default: return nullptr;
  }
  // Both signs are folded upwards from ref, which resetNodes also makes the iso level. With cuts 3
  // and -2 ref is 3, so 5 becomes 5 - 3 + 3 = 5 and -4 becomes -2 + 4 + 3 = 5. One iso level thus
  // encloses positive and negative voxels alike.
  nodeValue = above ? v - s.cutPos[0] + ref : s.cutNeg[0] - v + ref;
  return &m_clrWord;
}

uint32_t CSrcImg3D2Color::getD3DColor4dRGB(double r, double g, double b) {
  return 0xFF000000u | (uint32_t(clampByte(r)) << 16) | (uint32_t(clampByte(g)) << 8) | uint32_t(clampByte(b));
}

uint32_t CSrcImg3D2Color::getD3DColor4iRGB256(int r, int g, int b) { return getD3DColor4dRGB(r, g, b); }

uint32_t CSrcImg3D2Color::getD3DColor4pdV3(const double rgb[3]) { return getD3DColor4dRGB(rgb[0], rgb[1], rgb[2]); }

// ---- node filling ----

void CSrcImg3D2SetVertexs::setNodeColor(M3DSRP& node, uint32_t argb) {
  node.color = {float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f,
                float((argb >> 24) & 0xFF) / 255.0f};
}

bool CSrcImg3D2SetVertexs::regionKeeps(int64_t x, int64_t y, int64_t z) const {
  // Mode 0 returns before the bounds are looked at, as they may be left over from an earlier
  // image.
  if (m_nRegionMode == 0) return true;
  const bool inside = x >= m_nRegion[0] && x <= m_nRegion[1] && y >= m_nRegion[2] && y <= m_nRegion[3] &&
                      z >= m_nRegion[4] && z <= m_nRegion[5];
  if (m_nRegionMode == 1) return inside;
  if (m_nRegionMode == 2) return !inside;
  return false;
}

const double* CSrcImg3D2SetVertexs::resetNodes(bool resetColor, double& ref) {
  if (!m_pSam || !m_rndGrid.pData) return nullptr;
  const CVolumSourcImagqv& s = *m_pSam;
  // The larger magnitude serves both signs, so that one level fits the whole grid; nodes not
  // filled later stay at 0.
  ref = std::max(std::fabs(s.cutPos[0]), std::fabs(s.cutNeg[0]));
  m_rndGrid.dIso = ref;
  const double x0 = s.originSphere.centreX, y0 = s.originSphere.centreY, z0 = s.originSphere.centreZ;
  for (int64_t i = 0; i < m_rndGrid.nx; ++i)
    for (int64_t j = 0; j < m_rndGrid.ny; ++j)
      for (int64_t k = 0; k < m_rndGrid.nz; ++k) {
        M3DSRP& n = *m_rndGrid.at(i, j, k);
        // The index less one undoes the border shift: node 1 is voxel 0 and lies at the origin,
        // while node 0 is one step before it.
        n.position = {float((i - 1) * s.stepX + x0), float((j - 1) * s.stepY + y0), float((k - 1) * s.stepZ + z0),
                      1.0f};
        n.normal = {0.5f, 0.5f, 0.5f, 1.0f};
        n.value = 0;
        // With colours kept, a node that is not shown still has the colour of an earlier parse,
        // which can blend into the surface next to it.
        if (resetColor) n.color = {0, 0, 0, 1};
      }
  return s.sliceData;
}

int CSrcImg3D2SetVertexs::fillOneValue(bool resetColor) {
  double ref = 0;
  const double* data = resetNodes(resetColor, ref);
  if (!data) return 0;
  const CVolumSourcImagqv& s = *m_pSam;
  const int64_t p = s.ptsPerVoxel;
  for (int64_t x = 0; x < s.dimX; ++x)
    for (int64_t y = 0; y < s.dimY; ++y)
      for (int64_t z = 0; z < s.dimZ; ++z) {
        if (!regionKeeps(x, y, z)) continue;
        double value = 0;
        // z runs fastest, then y, then x, with p values per voxel. For dimY 4, dimZ 5 and p 2,
        // voxel (1, 2, 3) is number (1 * 4 + 2) * 5 + 3 = 33 and starts at 66.
        const uint32_t* word = getD3DColorPt4V(data[((x * s.dimY + y) * s.dimZ + z) * p + m_nComponent], ref, value);
        if (!word) continue;
        M3DSRP& n = *nodeOf(x, y, z);
        n.value = float(value);
        setNodeColor(n, *word);
      }
  return 1;
}

int CSrcImg3D2SetVertexs::samToRndGridV1D1() { return fillOneValue(true); }

int CSrcImg3D2SetVertexs::samToRndGridV1D1MltVlm() { return fillOneValue(false); }

// View modes 1 and 2: the first value decides which voxels are shown and gives the node value;
// every value gives one colour index against its own cuts and range.
int CSrcImg3D2SetVertexs::samToRndGridV1D2() {
  double ref = 0;
  const double* data = resetNodes(false, ref);
  if (!data) return 0;
  const CVolumSourcImagqv& s = *m_pSam;
  const int64_t p = s.ptsPerVoxel;
  const int vm = m_nViewMode;
  // Mode 1 combines two values at 256 levels each, mode 2 three values at 128 levels each, in step
  // with the table chosen below.
  const double n = vm == 1 ? 256 : 128;
  const CD3DIndex2Color::Entry* table = vm == 1 ? m_colors.colourSquare() : m_colors.colourCube();
  for (int64_t x = 0; x < s.dimX; ++x)
    for (int64_t y = 0; y < s.dimY; ++y)
      for (int64_t z = 0; z < s.dimZ; ++z) {
        // Values v[0] to v[vm] are read, so m_nComponent + vm must stay below ptsPerVoxel.
        const double* v = data + ((x * s.dimY + y) * s.dimZ + z) * p + m_nComponent;
        const double a = v[0];
        if (!(a > s.cutPos[0]) && !(a < s.cutNeg[0])) continue;
        if (!regionKeeps(x, y, z)) continue;
        // A value between its own cuts keeps index 0, so it adds nothing to the table position.
        int index[3] = {0, 0, 0};
        for (int c = 0; c <= vm; ++c) {
          if (v[c] > s.cutPos[c])
            index[c] = rampIndex(v[c], s.cutPos[c], s.compMax[c], n, s.colorScaleRatio[c]);
          else if (v[c] < s.cutNeg[c])
            index[c] = rampIndex(v[c], s.cutNeg[c], s.compMin[c], n, s.colorScaleRatio[c]);
        }
        // The first value is the most significant digit: indices 1 and 2 give 258 in mode 1, and
        // 1, 2 and 3 give (128 + 2) * 128 + 3 = 16643 in mode 2.
        const int64_t entry = vm == 1 ? index[0] * 256 + index[1] : (index[0] * 128 + index[1]) * 128 + index[2];
        M3DSRP& node = *nodeOf(x, y, z);
        node.value = float(a > s.cutPos[0] ? a - s.cutPos[0] + ref : s.cutNeg[0] - a + ref);
        setNodeColor(node, table[entry].c);
      }
  return 1;
}

// The shared routine picks two or three values from m_nViewMode, so that must be set before the
// call.
int CSrcImg3D2SetVertexs::samToRndGridV1D3() { return samToRndGridV1D2(); }
