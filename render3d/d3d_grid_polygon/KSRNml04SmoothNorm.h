// CKSRNml04SmoothNorm, the smoothing layer of the normals object: vertex normals averaged over a
// vertex's grid cube and its six face neighbours through the smoothing data, welds of vertices
// at one position, and polygon areas.
#pragma once

#include "render3d/d3d_grid_polygon/KSRNml02Triang.h"

#include <cstdint>

class CSmoothDataqv;

class CKSRNml04SmoothNorm : public CKSRNml03UnitGrdTrg {
 public:
  CKSRNml04SmoothNorm();
  // Copies hold their own weld index.
  CKSRNml04SmoothNorm(const CKSRNml04SmoothNorm& other);
  CKSRNml04SmoothNorm& operator=(const CKSRNml04SmoothNorm& other);
  ~CKSRNml04SmoothNorm();

  // Every vertex gets the unit sum of its normal and the normals of the vertices within
  // m_dMergeTol voxels per axis (the voxel sizes of sd) in its own cube, outside its own
  // triangle, and in the six face-neighbour cubes; a vertex with no such vertex keeps its normal.
  // All sums read the normals as they were before the call, so the result does not depend on
  // the visiting order. 0 (nothing changed) when sd was not made for vb as it is now, or vb is
  // empty or of a vertex type outside 0..3.
  int nmlAvg7Cubes(CMVBqv* vb, CSmoothDataqv* sd);
  // The same for vertex type 0, types 1 and 2, type 3; 0 for any other type.
  int nmlAvg7CubesPN(CMVBqv* vb, CSmoothDataqv* sd);
  int nmlAvg7CubesPNC(CMVBqv* vb, CSmoothDataqv* sd);
  int nmlAvg7CubesPNCC(CMVBqv* vb, CSmoothDataqv* sd);

  // Unit normal of the closed polygon of n points in x, y, z (arrays of n + 2) into nx, ny, nz;
  // returns the length before normalising ((0, 0, 0) and 0 for a polygon of no area).
  double _03findNormal3D(int32_t n, double* x, double* y, double* z, double& nx, double& ny, double& nz);

  int64_t* m_pWeldIdx;  // one entry per vertex for the welds, owned
  int64_t m_nWeldIdx;
  double m_dMergeTol;   // largest distance per axis, in voxels, at which two positions merge
  // Sets m_dMergeTol from a distance in mm on a grid of the given voxel sizes: the distance
  // counted in voxels of the coarsest axis (0 when the grid has no positive voxel size).
  void setMergeTolMm(double mm, const double voxel[3]);

 protected:
  // Makes m_pWeldIdx hold n entries (released when n changes). 0 when the allocation fails.
  int initNmlAreaProjBuff(int64_t n);
  // Vertices at exactly the same position get the unit sum of their normals. 0 for an empty
  // buffer, another vertex type or a failed allocation.
  int nmlAreaProject(CMVBqv* vb);
  int nmlAreaProject01(CMVBqv* vb);
  // The same within m_dMergeTol voxels per axis (voxel: the grid's voxel sizes in mm, 1 mm each
  // when not given), candidates from the next triangle on; a candidate whose x differs by more
  // than xTolerance skips its triangle.
  int nmlAreaProject02(CMVBqv* vb, double xTolerance, const double voxel[3] = nullptr);
  // Signed area of the closed polygon (x[i], y[i]), i < n; writes x[n], y[n], x[n+1], y[n+1].
  // Positive counter-clockwise.
  double _01findArea(int32_t n, double* x, double* y);
  // The same without writing (n >= 2).
  double _01findAreax(int32_t n, const double* x, const double* y);
  // Area of a planar polygon with normal (nx, ny, nz) (arrays of n + 2).
  double _02findArea3D(int32_t n, double* x, double* y, double* z, double nx, double ny, double nz);

 private:
  int averageCubes(CMVBqv* vb, CSmoothDataqv* sd);
};
