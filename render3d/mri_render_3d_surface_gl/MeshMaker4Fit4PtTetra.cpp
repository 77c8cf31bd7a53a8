// The mesh maker's 4-point fit: a cube split into six tetrahedra, each polygonised on its own.
#include "render3d/mri_render_3d_surface_gl/MeshMaker4Fit4Pt.h"

#include "core/geometry/Sphere.h"
#include "render3d/d3d_grid_polygon/SRBasic.h"

int CMeshMaker4Fit4Pt::getNormalStd(XYZf& n, INT64 x, INT64 y, INT64 z) const {
  // check8PtCube accepts cubes that touch the faces of the grid, where the unchecked gradient rule
  // would read outside it.
  getNmlStd4SfcBorder(n, x, y, z);
  return 1;
}

int CMeshMaker4Fit4Pt::check8PtCube(INT64 x, INT64 y, INT64 z, const unsigned short* grid, unsigned, float* vertices,
                                    float* normals, INT64* count) {
  if (!grid || !vertices || !normals || !count) return 0;
  // The upper corner must exist as well: with 64 points on an axis the last cube starts at 62. The
  // test also keeps the unsigned conversions below from wrapping.
  if (x < 0 || y < 0 || z < 0 || x + 1 >= m_nGridX || y + 1 >= m_nGridY || z + 1 >= m_nGridZ) return 0;
  XYZu corners[8];
  unsigned short values[8];
  for (int c = 0; c < 8; ++c) {
    const int32_t* d = CSRBasic::mc8PtID[c];
    corners[c] = XYZu{unsigned(x + d[0]), unsigned(y + d[1]), unsigned(z + d[2])};
    values[c] = grid[INT64(corners[c].x) * m_nGridPlane + INT64(corners[c].y) * m_nGridZ + corners[c].z];
  }
  for (const auto& tet : CSRBasic::mt6Tet4Vtx) {
    XYZu p[4];
    unsigned short v[4];
    for (int k = 0; k < 4; ++k) {
      p[k] = corners[tet[k]];
      v[k] = values[tet[k]];
    }
    // The result can be ignored, because an uncut tetrahedron appends nothing and leaves *count
    // alone. The cube therefore returns 1 even when no triangle came out.
    check4PtTetrahedron(p, v, vertices, normals, count);
  }
  return 1;
}

int CMeshMaker4Fit4Pt::check4PtTetrahedron(const XYZu* corners, const unsigned short* values, float* vertices,
                                           float* normals, INT64* count) {
  const unsigned short level = m_nIsoLow;
  int tet = 0;
  for (int c = 0; c < 4; ++c)
    if (values[c] <= level) tet |= 1 << c;
  const int edges = CSRBasic::mt16EdgTab[tet];
  if (!edges) return 0;
  const double ox = m_pOrigin ? m_pOrigin->centreX : 0, oy = m_pOrigin ? m_pOrigin->centreY : 0,
               oz = m_pOrigin ? m_pOrigin->centreZ : 0;
  // Indexed by tetrahedron edge, so a point shared by two triangles is computed once and copied
  // for each use.
  float point[6][3] = {}, normal[6][3] = {};
  for (int e = 0; e < 6; ++e) {
    if (!(edges & (1 << e))) continue;
    const int a = CSRBasic::mt6Edg2GC[e][0], b = CSRBasic::mt6Edg2GC[e][1];
    const float va = values[a], vb = values[b];
    // Same rule as in the cube kernels: level 100 between 80 and 120 gives t = 0.5.
    const float t = va == vb ? 0.5f : (float(level) - va) / (vb - va);
    const XYZu &pa = corners[a], &pb = corners[b];
    point[e][0] = float(((1 - t) * float(pa.x) + t * float(pb.x)) * m_dCellX + ox);
    point[e][1] = float(((1 - t) * float(pa.y) + t * float(pb.y)) * m_dCellY + oy);
    point[e][2] = float(((1 - t) * float(pa.z) + t * float(pb.z)) * m_dCellZ + oz);
    XYZf n;
    getNormalStd(n, pa.x, pb.y, pa.z);
    normal[e][0] = n.x;
    normal[e][1] = n.y;
    normal[e][2] = n.z;
  }
  const int32_t* tri = CSRBasic::mt16Edg7TriP[tet];
  // At most two triangles, three edge numbers each; a negative entry ends the list sooner.
  for (int t = 0; t < 6 && tri[t] >= 0; ++t) {
    const int e = tri[t];
    for (int d = 0; d < 3; ++d) {
      // *count is a number of floats, not vertices, and serves both arrays: two triangles move it
      // from 0 to 18. No capacity is checked, so the caller must reserve kFit4PtFloatsPerCube
      // floats per cube in each array.
      vertices[*count + d] = point[e][d];
      normals[*count + d] = normal[e][d];
    }
    *count += 3;
  }
  return 1;
}
