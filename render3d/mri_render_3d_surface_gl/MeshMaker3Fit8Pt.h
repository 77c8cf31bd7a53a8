// CMeshMaker3Fit8Pt: the whole grid polygonised into one indexed triangle mesh whose vertices
// are shared between neighbouring cubes, with smooth per-vertex normals.
#pragma once

#include "render3d/mri_render_3d_surface_gl/MeshMaker.h"

#include <vector>

// A mesh vertex: its id (the slot it is stored in) and its position in mm.
struct POINT3DID {
  UINT64 id;
  float x, y, z;
};

// A mesh triangle as three vertex ids.
struct TRIANGLE {
  UINT64 pointID[3];
};

class CMeshMaker3Fit8Pt : public CMeshMaker2process {
 public:
  CMeshMaker3Fit8Pt() = default;
  // Copies the mesh with the rest; nothing is shared.
  CMeshMaker3Fit8Pt(const CMeshMaker3Fit8Pt& other);
  CMeshMaker3Fit8Pt& operator=(const CMeshMaker3Fit8Pt& other);
  ~CMeshMaker3Fit8Pt() override;

  // The mesh of the whole grid at m_nIsoLow (a corner at or below the level is inside). The
  // triangles are counted cube by cube first and the array is sized to that count, so no
  // surface is ever cut short. 0 (with no mesh) when the grid is missing or too large for
  // 32-bit counts or the arrays cannot be had, else 1.
  int makeMeshCubeSmooth();
  // Frees the mesh and zeroes its counts and capacities. 1.
  int cleanCube2();

  // The first of the three slots of grid point (x, y, z): 3 (x + nx (y + ny z)); the slot of
  // the grid edge leaving it along x, y or z is that plus 0, 1 or 2.
  UINT64 getVertexID(INT64 x, INT64 y, INT64 z) const;
  // The slot of edge 0 .. 11 of the cube with lower corner (x, y, z); -1 for another edge.
  INT64 getEdgeID(INT64 x, INT64 y, INT64 z, int edge) const;
  // The point where the level cuts that edge, stored with the edge's id.
  POINT3DID calculateIntersection(INT64 x, INT64 y, INT64 z, int edge) const;
  // The point at the level between (x1, y1, z1) with value v1 and (x2, y2, z2) with value v2.
  POINT3DID interpolate(double x1, double y1, double z1, double x2, double y2, double z2, unsigned short v1,
                        unsigned short v2) const;
  // Stores the point in its slot; 0 when the slot lies outside the vertex slots.
  int addPoint3DID(const POINT3DID& point);
  // 0 once the triangle array is full.
  int addTriangleID(UINT64 a, UINT64 b, UINT64 c);
  // Area-weighted vertex normals: each triangle (a, b, c) adds (Pc - Pa) x (Pb - Pa) to its three
  // vertices, which are then made unit length (zero normals stay zero). 0 without memory.
  int calculateNormals();

  UINT64 m_nNmlCount = 0;
  float (*m_pVtxNml)[3] = nullptr;
  UINT32 m_nPtCount = 0, m_nPtCapacity = 0;
  POINT3DID* m_pPoints = nullptr;  // indexed by vertex id; only the slots of added points are set
  UINT32 m_nTriCount = 0, m_nTriCapacity = 0;
  TRIANGLE* m_pTriangles = nullptr;

 private:
  void copyMesh(const CMeshMaker3Fit8Pt& other);
  // Corner c (the mesh's numbering) of the cube with lower corner (x, y, z).
  static void corner(int c, INT64 x, INT64 y, INT64 z, INT64* p);

  // The normal sums of the triangles from slab `first` of the x range up to slab `end`, the
  // vertices on plane `first` (the one shared with the range before) left out or, with
  // `boundaryOnly`, alone.
  void addNormals(INT64 first, INT64 end, bool boundaryOnly);

  std::vector<UINT64> m_addedIds;  // the slots that hold a point, in the order added
  // The index of the first triangle of each slab z of cubes (and the count at the end), as
  // makeMeshCubeSmooth lays them out; empty when the triangles are not known to be in slabs.
  std::vector<UINT64> m_slabTriangles;
};
