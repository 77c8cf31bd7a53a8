// The normal rules and the marching-cubes kernels of the mesh maker.
#include "render3d/mri_render_3d_surface_gl/MeshMaker4Fit4Pt.h"

#include "core/geometry/Sphere.h"
#include "render3d/d3d_grid_polygon/SRBasic.h"
#include "source/dipole/DipoleFace.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

// The five-point cross perpendicular to an axis, as offsets on the other two axes.
constexpr int kCross[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, -1}, {0, 1}};

// Grid point p with the offsets (a, b) on the two axes other than `axis`.
inline void crossPoint(const INT64* p, int axis, int a, int b, INT64* q) {
  q[0] = p[0];
  q[1] = p[1];
  q[2] = p[2];
  // The offset a goes to the lower-numbered of the two other axes and b to the higher: y and z for
  // axis 0, x and z for axis 1, x and y for axis 2.
  q[axis == 0 ? 1 : 0] += a;
  q[axis == 2 ? 1 : 2] += b;
}

// The rule on values from `v(x, y, z)`; with `border`, a point on the first or last plane of an
// axis takes -/+ half its cross sum for that component.
template <class Value>
XYZf crossNormal(const INT64* p, const INT64* size, bool border, Value&& v) {
  // Where values rise by 10 per step along x, each of the five differences is lo - hi = -20, the
  // sum is -100 and the component -50, so the normal points towards lower values. Its length grows
  // with the contrast.
  float out[3] = {0, 0, 0};
  for (int axis = 0; axis < 3; ++axis) {
    // Without border neither flag is set, so the point before and the point after p are both read
    // and the caller must keep p off the outer planes.
    const bool first = border && p[axis] == 0, last = border && p[axis] == size[axis] - 1;
    double sum = 0;
    for (const auto& c : kCross) {
      INT64 q[3];
      crossPoint(p, axis, c[0], c[1], q);
      if (first || last) {
        sum += v(q[0], q[1], q[2]);
      } else {
        INT64 lo[3] = {q[0], q[1], q[2]}, hi[3] = {q[0], q[1], q[2]};
        --lo[axis];
        ++hi[axis];
        sum += v(lo[0], lo[1], lo[2]) - v(hi[0], hi[1], hi[2]);
      }
    }
    // On a border plane with 100 at all five points the sum is 500, giving -250 on the first plane
    // and +250 on the last. On an axis of size 1 both flags hold and the first plane's sign wins.
    out[axis] = float(first ? -0.5 * sum : 0.5 * sum);
  }
  return {out[0], out[1], out[2]};
}

}  // namespace

int CMeshMaker3Fit8Pt1::getNmlStd4Sfc(XYZf& n, INT64 x, INT64 y, INT64 z) const {
  return getNmlStd4SfcNml(m_pGrid, n, x, y, z);
}

int CMeshMaker3Fit8Pt1::getNmlStd4SfcNml(const unsigned short* grid, XYZf& n, INT64 x, INT64 y, INT64 z) const {
  const INT64 p[3] = {x, y, z}, size[3] = {m_nGridX, m_nGridY, m_nGridZ};
  const INT64 plane = m_nGridPlane, row = m_nGridZ;
  // The lambda does no range check, and any grid passed in is read with this object's strides: x
  // is slowest (m_nGridPlane), then y (m_nGridZ), then z.
  n = crossNormal(p, size, false, [=](INT64 a, INT64 b, INT64 c) { return double(grid[a * plane + b * row + c]); });
  return 1;
}

int CMeshMaker3Fit8Pt1::getNmlStd4SfcBorder(XYZf& n, INT64 x, INT64 y, INT64 z) const {
  const INT64 p[3] = {x, y, z}, size[3] = {m_nGridX, m_nGridY, m_nGridZ};
  n = crossNormal(p, size, true, [this](INT64 a, INT64 b, INT64 c) {
    // The border flags only stop steps along the axis being summed. The cross still steps sideways
    // on the other two axes, so at an edge or corner of the grid it can leave the grid, and this
    // test keeps those reads out of the array.
    if (a < 0 || b < 0 || c < 0 || a >= m_nGridX || b >= m_nGridY || c >= m_nGridZ) return 0.0;
    return double(gridAt(a, b, c));
  });
  return 1;
}

int CMeshMaker3Fit8Pt1::getGradienNormal(XYZf& n, INT64, INT64, INT64) const {
  n = XYZf();
  return 0;
}

int CMeshMaker3Fit8Pt1::getNormalPro(XYZf& n, INT64, INT64, INT64) const {
  n = XYZf();
  return 1;
}

// Corner values, edge points, normals and greys go into member arrays that the next cube
// overwrites, and emit reads them from there. One object can therefore run only one kernel at a
// time.
template <class Emit>
int CMeshMaker4Fit4Pt::trianglate(const unsigned short* grid, const XYZf* normals, Normal normal, INT64 i, INT64 j,
                                  INT64 k, Emit&& emit) {
  const INT64 plane = m_nGridPlane, row = m_nGridZ;
  const unsigned short level = m_nIsoLow;
  int cube = 0;
  for (int c = 0; c < 8; ++c) {
    const int32_t* d = CSRBasic::mc8PtID[c];
    m_nCornerVal[c] = grid[(i + d[0]) * plane + (j + d[1]) * row + (k + d[2])];
    // A value equal to the level sets the bit, so an edge whose ends differ in their bits has
    // different end values. The test must agree with the one in CMeshMaker6Picking::crossed, or
    // picking would name other cubes than those that emit triangles.
    if (m_nCornerVal[c] <= level) cube |= 1 << c;
  }
  const int edges = CSRBasic::mc256EdgTab[cube];
  if (!edges) return 0;
  for (int e = 0; e < 12; ++e) {
    if (!(edges & (1 << e))) continue;
    const int a = CSRBasic::mc12EdgID[e][0], b = CSRBasic::mc12EdgID[e][1];
    const float va = m_nCornerVal[a], vb = m_nCornerVal[b];
    // With level 100, va = 90 and vb = 130, t is 10 / 40 = 0.25, a quarter of the way from corner
    // a to corner b. Equal ends take the midpoint, which avoids a division by zero.
    const float t = va == vb ? 0.5f : (float(level) - va) / (vb - va);
    const int32_t* d = CSRBasic::mc8PtID[a];
    for (int axis = 0; axis < 3; ++axis)
      m_fEdgeVtx[e][axis] = float((axis == 0 ? i : axis == 1 ? j : k) + d[axis]) + t * CSRBasic::mc12EdgDir[e][axis];
    // The grey is that of the brighter end, not the interpolated value, which would be the level
    // itself at every cut: ends of 90 and 130 give 130.
    m_fEdgeGray[e] = std::max(va, vb);
    // Normals are taken at the grid point the edge point truncates to.
    const INT64 gx = INT64(m_fEdgeVtx[e][0]), gy = INT64(m_fEdgeVtx[e][1]), gz = INT64(m_fEdgeVtx[e][2]);
    // Starts as zero and stays so for Normal::None, whose kernels send a normal of their own or
    // none.
    XYZf n;
    // The truncated point can be any corner of the cube, so the gradient reads from i - 1 to i + 2
    // on each axis. Walks that start at 1 and stop below the size minus 2 leave exactly that
    // margin.
    if (normal == Normal::Gradient) getNmlStd4SfcNml(grid, n, gx, gy, gz);
    else if (normal == Normal::NormalGrid) n = normals[gx * plane + gy * row + gz];
    m_fEdgeNml[e][0] = n.x;
    m_fEdgeNml[e][1] = n.y;
    m_fEdgeNml[e][2] = n.z;
  }
  const double ox = m_pOrigin ? m_pOrigin->centreX : 0, oy = m_pOrigin ? m_pOrigin->centreY : 0,
               oz = m_pOrigin ? m_pOrigin->centreZ : 0;
  const int32_t* tri = CSRBasic::mc256T16Tri[cube];
  // The row lists edge numbers, three per triangle, ended by a negative entry or by the limit of
  // five triangles.
  for (int t = 0; t < 15 && tri[t] >= 0; ++t) {
    const int e = tri[t];
    // Grid units become mm here: 10.25 with a cell of 0.5 and an origin of 3 gives 8.125. Both
    // forms must be set before emit, since the colour lookups use the doubles and some kernels
    // draw the floats.
    m_dVtxMm[0] = double(m_fEdgeVtx[e][0]) * m_dCellX + ox;
    m_dVtxMm[1] = double(m_fEdgeVtx[e][1]) * m_dCellY + oy;
    m_dVtxMm[2] = double(m_fEdgeVtx[e][2]) * m_dCellZ + oz;
    for (int c = 0; c < 3; ++c) m_fVtxMm[c] = float(m_dVtxMm[c]);
    emit(e);
  }
  return 1;
}

float CMeshMaker4Fit4Pt::edgeGray(int e) const {
  // With contrast 0.001 and brightness 0.1, a value of 500 gives 0.6, while 2000 gives 2.1 and is
  // clamped to 1.
  const double g = double(m_fEdgeGray[e]) * m_dGrayContrast + m_dGrayBright;
  return float(std::clamp(g, 0.0, 1.0));
}

void CMeshMaker4Fit4Pt::mergeColourDipole() {
  const float* c = m_fRgbMesh;
  // The mesh colour stands unless a dipole set is present and answers non-zero. The dipole colour
  // is used unscaled, unlike the source-image colour.
  if (m_pDipoles && m_pDipoles->getDipolePtColorF(m_dVtxMm, m_fMergeRgb)) c = m_fMergeRgb;
  const float rgba[4] = {c[0], c[1], c[2], 1.0f};
  // glMaterialfv is one of the few GL calls allowed between glBegin and glEnd, which lets the
  // colour change from vertex to vertex.
  glMaterialfv(GL_FRONT_AND_BACK, m_bMergeEmission ? GL_EMISSION : GL_AMBIENT, rgba);
}

void CMeshMaker4Fit4Pt::mergeColourSam() {
  float rgba[4] = {m_fRgbMesh[0], m_fRgbMesh[1], m_fRgbMesh[2], 1.0f};
  if (m_pSrcImage && m_pSrcImage->getSamPtColorF(m_dVtxMm, m_fMergeRgb))
    for (int c = 0; c < 3; ++c) rgba[c] = m_fMergeRgb[c] / 256.0f;  // the images answer 0 .. 255
  glMaterialfv(GL_FRONT_AND_BACK, m_bMergeEmission ? GL_EMISSION : GL_AMBIENT, rgba);
}

// The qualified name selects the CVlmRnd0Data function; an unqualified call would recurse without
// end.
void CMeshMaker4Fit4Pt::rawColour(const float* rgb) { CVlmRnd0Data::rawColour(rgb); }

int CMeshMaker4Fit4Pt::reloadMeshColourFromMaterial() {
  // Must run after the material is set up, as drawCubes does, because the merge kernels fall back
  // to the colour copied here.
  const CGrgba& c = m_bMergeEmission ? m_material.emission : m_material.ambient;
  m_fRgbMesh[0] = float(c.red);
  m_fRgbMesh[1] = float(c.green);
  m_fRgbMesh[2] = float(c.blue);
  return 1;
}

int CMeshMaker4Fit4Pt::trianglateCubeRnd0(INT64 i, INT64 j, INT64 k) {
  return trianglate(m_pGrid, nullptr, Normal::Gradient, i, j, k, [this](int e) {
    glNormal3f(m_fEdgeNml[e][0], m_fEdgeNml[e][1], m_fEdgeNml[e][2]);
    glVertex3f(m_fVtxMm[0], m_fVtxMm[1], m_fVtxMm[2]);
  });
}

int CMeshMaker4Fit4Pt::trianglateCubeRnd0DplMerge(INT64 i, INT64 j, INT64 k) {
  return trianglate(m_pGrid, nullptr, Normal::Gradient, i, j, k, [this](int e) {
    // The colour and the normal have to precede glVertex, which takes the current state for the
    // vertex it issues.
    mergeColourDipole();
    glNormal3f(m_fEdgeNml[e][0], m_fEdgeNml[e][1], m_fEdgeNml[e][2]);
    glVertex3dv(m_dVtxMm);
  });
}

int CMeshMaker4Fit4Pt::trianglateCubeRnd0SamMerge(INT64 i, INT64 j, INT64 k) {
  return trianglate(m_pGrid, nullptr, Normal::Gradient, i, j, k, [this](int e) {
    mergeColourSam();
    glNormal3f(m_fEdgeNml[e][0], m_fEdgeNml[e][1], m_fEdgeNml[e][2]);
    glVertex3dv(m_dVtxMm);
  });
}

int CMeshMaker4Fit4Pt::rndTrianglateCubeNml0(const unsigned short* grid, const XYZf* normals, INT64 i, INT64 j,
                                             INT64 k) {
  // The normal is looked up at the truncated grid point without interpolation, so normals must
  // cover the same points as grid, in the same order.
  return trianglate(grid, normals, Normal::NormalGrid, i, j, k, [this](int e) {
    glNormal3f(m_fEdgeNml[e][0], m_fEdgeNml[e][1], m_fEdgeNml[e][2]);
    glVertex3f(m_fVtxMm[0], m_fVtxMm[1], m_fVtxMm[2]);
  });
}

int CMeshMaker4Fit4Pt::rndTrianglateCubeNmlDplMerge(const unsigned short* grid, const XYZf* normals, INT64 i, INT64 j,
                                                    INT64 k) {
  return trianglate(grid, normals, Normal::NormalGrid, i, j, k, [this](int e) {
    mergeColourDipole();
    glNormal3f(m_fEdgeNml[e][0], m_fEdgeNml[e][1], m_fEdgeNml[e][2]);
    glVertex3dv(m_dVtxMm);
  });
}

int CMeshMaker4Fit4Pt::rndTrianglateCubeNmlSamMerge(const unsigned short* grid, const XYZf* normals, INT64 i, INT64 j,
                                                    INT64 k) {
  return trianglate(grid, normals, Normal::NormalGrid, i, j, k, [this](int e) {
    mergeColourSam();
    glNormal3f(m_fEdgeNml[e][0], m_fEdgeNml[e][1], m_fEdgeNml[e][2]);
    glVertex3dv(m_dVtxMm);
  });
}

int CMeshMaker4Fit4Pt::trianglateCubeRndVtx0(INT64 i, INT64 j, INT64 k) {
  return trianglate(m_pGrid, nullptr, Normal::None, i, j, k, [this](int) {
    // The position in mm doubles as the normal, so it points away from the coordinate origin and
    // no gradient is read.
    glNormal3fv(m_fVtxMm);
    glVertex3fv(m_fVtxMm);
  });
}

int CMeshMaker4Fit4Pt::trianglateCubeRndVtxDplMerge(INT64 i, INT64 j, INT64 k) {
  return trianglate(m_pGrid, nullptr, Normal::None, i, j, k, [this](int) {
    mergeColourDipole();
    glNormal3dv(m_dVtxMm);
    glVertex3dv(m_dVtxMm);
  });
}

int CMeshMaker4Fit4Pt::trianglateCubeRndVtxSamMerge(INT64 i, INT64 j, INT64 k) {
  return trianglate(m_pGrid, nullptr, Normal::None, i, j, k, [this](int) {
    mergeColourSam();
    glNormal3dv(m_dVtxMm);
    glVertex3dv(m_dVtxMm);
  });
}

int CMeshMaker4Fit4Pt::rndTrgCubeRawColorNml0(const unsigned short* grid, INT64 i, INT64 j, INT64 k) {
  return trianglate(grid, nullptr, Normal::None, i, j, k, [this](int e) {
    // The colour carries the shading here: each vertex has its own grey, while the normal is the
    // same m_dFixedNml throughout.
    const float g = edgeGray(e), rgb[3] = {g, g, g};
    rawColour(rgb);
    glNormal3dv(m_dFixedNml);
    glVertex3fv(m_fVtxMm);
  });
}

int CMeshMaker4Fit4Pt::rndTrgCubeRawColorNmlDplMerge(const unsigned short* grid, INT64 i, INT64 j, INT64 k) {
  return trianglate(grid, nullptr, Normal::None, i, j, k, [this](int e) {
    const float g = edgeGray(e);
    float rgb[3] = {g, g, g};
    // A dipole answer replaces the grey completely; the two are not blended.
    if (m_pDipoles && m_pDipoles->getDipolePtColorF(m_dVtxMm, m_fMergeRgb)) std::copy(m_fMergeRgb, m_fMergeRgb + 3, rgb);
    rawColour(rgb);
    glNormal3dv(m_dFixedNml);
    glVertex3dv(m_dVtxMm);
  });
}

int CMeshMaker4Fit4Pt::rndTrgCubeRawColorNmlSamMerge(const unsigned short* grid, INT64 i, INT64 j, INT64 k) {
  return trianglate(grid, nullptr, Normal::None, i, j, k, [this](int e) {
    const float g = edgeGray(e);
    float rgb[3] = {g, g, g};
    // Cleared for each vertex, since a lookup that writes nothing would otherwise leave the
    // previous vertex's colour to pass the test below.
    m_fMergeRgb[0] = m_fMergeRgb[1] = m_fMergeRgb[2] = 0;
    // Only an answer on the 0 .. 255 scale counts: its return value is not reliable.
    if (m_pSrcImage) m_pSrcImage->getSamPtColorF(m_dVtxMm, m_fMergeRgb);
    // An answer with no component above 1 keeps the grey. (255, 128, 0) passes and becomes about
    // (0.996, 0.5, 0).
    if (m_fMergeRgb[0] > 1 || m_fMergeRgb[1] > 1 || m_fMergeRgb[2] > 1)
      for (int c = 0; c < 3; ++c) rgb[c] = m_fMergeRgb[c] / 256.0f;
    rawColour(rgb);
    glNormal3dv(m_dFixedNml);
    glVertex3dv(m_dVtxMm);
  });
}

int CMeshMaker4Fit4Pt::trianglateCubePicking(INT64 i, INT64 j, INT64 k) {
  // Selection needs only positions, so no normal or colour is sent. pickCubes pushes the cube's
  // names before its glBegin, as GL forbids name-stack calls inside one.
  return trianglate(m_pGrid, nullptr, Normal::None, i, j, k, [this](int) { glVertex3fv(m_fVtxMm); });
}
