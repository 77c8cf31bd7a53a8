// CSRBasic, the holder of the polygonisers' tables: for marching cubes the corner offsets, edges,
// edge directions, the case edge table and the case triangle table; for marching tetrahedra the
// cell splits, the tetrahedron's edges and its case tables.
#pragma once

#include <cstdint>

class CSRBasic {
 public:
  CSRBasic() = default;
  ~CSRBasic() = default;
  CSRBasic(const CSRBasic&) = default;
  CSRBasic& operator=(const CSRBasic&) = default;

  // Offset (dx, dy, dz) of cube corner i; corners 0-3 are the face dz = 0 in boundary order and
  // corner i + 4 lies one step along z above corner i.
  static const int32_t mc8PtID[8][3];
  // Start A and end B of cube edge k.
  static const int32_t mc12EdgID[12][2];
  // Unit direction of each edge, from A to B.
  static const float mc12EdgDir[12][3];
  // Per case, bit k set when edge k is cut; nCubEdgTabN is an identical copy.
  static const int32_t mc256EdgTab[256];
  static const int32_t nCubEdgTabN[256];
  // Per case up to five triangles as edge triples, ended by -1; entry 15 is always -1.
  static const int32_t mc256T16Tri[256][16];
  // The corner order with y and z exchanged, and the order of the extended pass (z downwards).
  static const int32_t mcg8PtID[8][3];
  static const int32_t mcx8PtID[8][3];
  // The six face neighbours of a cube, -x, +x, -y, +y, -z, +z: the order of the normal smoothing.
  static const int32_t smooth6Pt[6][3];

  // Six tetrahedra sharing the diagonal 0-6, corners in mc8PtID numbering.
  static const int32_t mt6Tet4VtxTavrent[6][4];
  // Six tetrahedra around the diagonal 0-6.
  static const int32_t mt6Tet4Vtx[6][4];
  // Five tetrahedra per cell: row 0 for even cells, row 1 for odd ones (i + j + k odd), so that
  // neighbouring cells split their shared face along the same diagonal.
  static const int32_t mt2Orn5Tet4Vtx[2][5][4];
  // The six edges of a tetrahedron as corner pairs.
  static const int32_t mt6Edg2GC[6][2];
  // Per case (bit n set when corner n lies below the level), bit e set when edge e is cut.
  static const int32_t mt16EdgTab[16];
  // Per case up to two triangles as edge triples, ended by -1.
  static const int32_t mt16Edg7TriP[16][7];

  // Vertices (three per triangle) the triangle table gives case c.
  static int caseVertexCount(int c);
};
