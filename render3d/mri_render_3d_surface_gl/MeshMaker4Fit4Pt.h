// The mesh maker's normal rules (CMeshMaker3Fit8Pt1) and its per-cube marching-cubes kernels
// (CMeshMaker4Fit4Pt): each kernel polygonises one grid cube and sends its triangles to an open
// glBegin(GL_TRIANGLES), differing only in the normal and the colour of each vertex. The 4-point
// fit splits a cube into tetrahedra and appends their triangles to float arrays instead.
#pragma once

#include "render3d/mri_render_3d_surface_gl/MeshMaker3Fit8Pt.h"

struct XYZf {
  float x = 0, y = 0, z = 0;
  XYZf() = default;
  XYZf(float a, float b, float c) : x(a), y(b), z(c) {}
  XYZf operator+(const XYZf& o) const { return {x + o.x, y + o.y, z + o.z}; }
  XYZf operator-(const XYZf& o) const { return {x - o.x, y - o.y, z - o.z}; }
  XYZf operator*(float s) const { return {x * s, y * s, z * s}; }
  XYZf operator/(float s) const { return {x / s, y / s, z / s}; }
};

struct XYZu {
  unsigned x = 0, y = 0, z = 0;
};

class CMeshMaker3Fit8Pt1 : public CMeshMaker3Fit8Pt {
 public:
  // Negative central differences summed over the five-point cross perpendicular to each axis,
  // halved, not normalised; the point must lie one point inside every face of the grid.
  int getNmlStd4Sfc(XYZf& n, INT64 x, INT64 y, INT64 z) const;
  int getNmlStd4SfcNml(const unsigned short* grid, XYZf& n, INT64 x, INT64 y, INT64 z) const;
  // The same anywhere in the grid: on the first plane of an axis that component is minus half
  // the cross sum at the point, on the last plus half; points outside the grid count as 0.
  int getNmlStd4SfcBorder(XYZf& n, INT64 x, INT64 y, INT64 z) const;
  int getGradienNormal(XYZf& n, INT64 x, INT64 y, INT64 z) const;
  int getNormalPro(XYZf& n, INT64 x, INT64 y, INT64 z) const;
};

class CMeshMaker4Fit4Pt : public CMeshMaker3Fit8Pt1 {
 public:
  // Each kernel polygonises cube (i, j, k) against the iso level m_nIsoLow; 0 when the surface
  // does not cross it (nothing emitted), else 1. The cube must lie inside the grid.
  int trianglateCubeRnd0(INT64 i, INT64 j, INT64 k);
  int trianglateCubeRnd0DplMerge(INT64 i, INT64 j, INT64 k);
  int trianglateCubeRnd0SamMerge(INT64 i, INT64 j, INT64 k);
  // The normal grid holds one normal per grid point, in the grid's order.
  int rndTrianglateCubeNml0(const unsigned short* grid, const XYZf* normals, INT64 i, INT64 j, INT64 k);
  int rndTrianglateCubeNmlDplMerge(const unsigned short* grid, const XYZf* normals, INT64 i, INT64 j, INT64 k);
  int rndTrianglateCubeNmlSamMerge(const unsigned short* grid, const XYZf* normals, INT64 i, INT64 j, INT64 k);
  int trianglateCubeRndVtx0(INT64 i, INT64 j, INT64 k);
  int trianglateCubeRndVtxDplMerge(INT64 i, INT64 j, INT64 k);
  int trianglateCubeRndVtxSamMerge(INT64 i, INT64 j, INT64 k);
  int rndTrgCubeRawColorNml0(const unsigned short* grid, INT64 i, INT64 j, INT64 k);
  int rndTrgCubeRawColorNmlDplMerge(const unsigned short* grid, INT64 i, INT64 j, INT64 k);
  int rndTrgCubeRawColorNmlSamMerge(const unsigned short* grid, INT64 i, INT64 j, INT64 k);
  int trianglateCubePicking(INT64 i, INT64 j, INT64 k);

  // m_fRgbMesh from the material: its emission colour with the emission flag, else its ambient.
  int reloadMeshColourFromMaterial();

  // Floats one cube's 4-point fit appends at most to each array: 6 tetrahedra, 2 triangles each.
  static constexpr int kFit4PtFloatsPerCube = 6 * 2 * 9;
  // The 4-point fit of the cube with lower corner (x, y, z) of `grid` (laid out as m_pGrid): six
  // tetrahedra around the diagonal from corner 0 to corner 6, each through check4PtTetrahedron.
  // `n` is not read. 0 (nothing appended) when the cube does not lie inside the grid, else 1.
  int check8PtCube(INT64 x, INT64 y, INT64 z, const unsigned short* grid, unsigned n, float* vertices, float* normals,
                   INT64* count);
  // The triangles of one tetrahedron (grid corners and their values) at m_nIsoLow: each vertex's
  // x, y, z in mm and its normal appended at index *count of the two arrays, *count advanced by 3.
  // 0 when the level does not cut the tetrahedron, else 1.
  int check4PtTetrahedron(const XYZu* corners, const unsigned short* values, float* vertices, float* normals,
                          INT64* count);
  // The border-aware gradient rule (getNmlStd4SfcBorder). 1.
  int getNormalStd(XYZf& n, INT64 x, INT64 y, INT64 z) const;

  unsigned short m_nCornerVal[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  float m_fEdgeVtx[12][3] = {};
  float m_fEdgeNml[12][3] = {};
  float m_fEdgeGray[12] = {};
  double m_dVtxMm[3] = {0, 0, 0};
  float m_fVtxMm[3] = {0, 0, 0};
  float m_fMergeRgb[3] = {0, 0, 0};

 protected:
  enum class Normal { Gradient, NormalGrid, None };
  // Steps 1 to 4 of every kernel on `grid` (normals of `normal` kind into m_fEdgeNml); the
  // emitted edges of each vertex, in order, go to `emit` after m_dVtxMm/m_fVtxMm are set.
  template <class Emit>
  int trianglate(const unsigned short* grid, const XYZf* normals, Normal normal, INT64 i, INT64 j, INT64 k,
                 Emit&& emit);
  // The grey of edge e under the grey-scale control, in 0 .. 1.
  float edgeGray(int e) const;
  // The dipole or source-image colour of the current vertex into m_fMergeRgb, else the mesh
  // colour; then to the ambient (or emission) material of both faces.
  void mergeColourDipole();
  void mergeColourSam();
  // (g, g, g) or `rgb` to the ambient, diffuse, emission and specular material and the colour.
  static void rawColour(const float* rgb);
};
