// CKSRNml01GD, the first layer of the polygoniser's normals object: a unit normal for every
// record of a grid from the gradient of the records' values, pointing from higher to lower
// values.
#pragma once

#include "render3d/d3d_grid_polygon/KSR.h"

#include <cstdint>
#include <vector>

class CKSRNml01GD {
 public:
  CKSRNml01GD();
  CKSRNml01GD(const CKSRNml01GD&) = default;
  CKSRNml01GD& operator=(const CKSRNml01GD&) = default;
  ~CKSRNml01GD() = default;

  // The three axis weights by m_nRatioType: type 0 the inverse voxel sizes of the grid (left as
  // they are without one), type 1 the common weight, any other type unchanged. 1.
  int setNormRatioXYZ(int32_t unused, RNDATA4AD* grid);
  // Sets the weights, then writes the normal of every record of the grid by the stencil of
  // m_nGrdNmlMode. Interior records take the stencil; records on the faces take the same
  // differences one-sided along the axes they lie on the end of, so no record keeps a stale
  // normal. 1 (also without a grid).
  int computeNmlDataGrd(RNDATA4AD* grid);
  // The normals computeNmlDataGrd writes, bit for bit, at the corners of the cubes whose entry
  // of `cases` is not 0 (cube (x, y, z) at (x (ny-1) + y)(nz-1) + z); the other records keep
  // theirs. The grid's planes are split over the polygonising workers. Sets the weights. 1; 0
  // (nothing written) when `cases` does not hold one entry per cube.
  int computeNmlDataGrdAt(RNDATA4AD* grid, const std::vector<uint8_t>& cases);

  int32_t m_bGrdNml;      // 1 normals from the volume gradient, 0 flat triangle normals
  int32_t m_nTriNmlMode;  // triangle-normal rule 0..2
  int32_t m_nGrdNmlMode;  // stencil: 0 basic, 1 standard, 2 clamped
  int32_t m_nCutMode;     // clamp of the clamped stencil: 0 low, 1 high, 2 both
  int32_t m_nRatioType;   // 0 weights from the voxel sizes, 1 the common weight
  double m_dRatioX, m_dRatioY, m_dRatioZ;
  double m_dRatio;

 protected:
  // The stencils at interior point (x, y, z) of `records`, whose record (x, y, z) is element
  // x*strideX + y*strideY + z; they read the 26-neighbourhood without bounds checks.
  // Basic: central differences, all four components divided by the length of the first three
  // (so w = 1/length; a zero gradient gives (0, 0, 0, 0)). 1.
  int getNmlBsc(M3DSRP* records, int64_t x, int64_t y, int64_t z, int64_t strideX, int64_t strideY);
  // Standard: five differences per axis over the 18 face and edge neighbours, (g/L, 1); a zero
  // gradient gives (0, 0, 0, 1). 1.
  int getNmlStd(M3DSRP* records, int64_t x, int64_t y, int64_t z, int64_t strideX, int64_t strideY);
  // Clamped: the standard pairs through getGradienNormal. 1, or 0 (normal (0, 0, 0, 1)) for a
  // zero gradient.
  int getNmlPro(M3DSRP* records, int64_t x, int64_t y, int64_t z, int64_t strideX, int64_t strideY, float low,
                float high);
  // V(a) - V(b) with both values clamped by m_nCutMode.
  float getGradienNormal(int64_t a, int64_t b, float low, float high, const M3DSRP* records);
  // The normal of interior point (x, y, z) along the gradient (rising values), w = 0, into out
  // only. 1.
  int origin_cmpNmlXYZ_openGL(DirectX::XMFLOAT4& out, int64_t x, int64_t y, int64_t z, RNDATA4AD* grid);
  // A record on a face of the grid: per axis the central difference where both neighbours
  // exist, twice the one-sided difference at an end (the same scale), 0 along an axis of one
  // point; clamped as the stencil clamps; normalised as the stencil normalises. 1.
  int getNmlFace(const RNDATA4AD& grid, int64_t x, int64_t y, int64_t z, float low, float high);
  // The normal computeNmlDataGrd gives record (x, y, z), written there; the weights set.
  void nmlAtPoint(const RNDATA4AD& grid, int64_t x, int64_t y, int64_t z, float low, float high);
};
