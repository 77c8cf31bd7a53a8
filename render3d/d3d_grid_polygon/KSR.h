// The polygonisers' records (M3DSRP, RNDATA4AD), the base CKSR with the working storage of one
// grid cell, and CKSR1InterpolateEdgePtNmlColor, which gives a cut point its normal, colour and
// value.
#pragma once

#include "dxmath/DirectXMath.h"

#include <cstdint>

class CKSRNmlqv;

// One vertex record: grid points, cut points and output vertices alike.
struct alignas(16) M3DSRP {
  DirectX::XMFLOAT4 position;
  DirectX::XMFLOAT4 normal;
  DirectX::XMFLOAT4 color;
  float value;     // the scalar sampled at the point, compared with the iso level
  float extra[3];  // carried along unchanged
};
static_assert(sizeof(M3DSRP) == 64, "a vertex record is 64 bytes");

// The grid the renderers fill; they own the record array.
struct RNDATA4AD {
  int nType = 1;
  double dIso = 0.0;                  // the level of the surface
  double dReserved[2] = {1.0, 1.0};
  M3DSRP* pData = nullptr;            // point (x, y, z) is record (x * ny + y) * nz + z
  int64_t nx = 0, ny = 0, nz = 0;     // points per axis
  int nStep[3] = {1, 1, 1};
  double dVoxel[3] = {1.0, 1.0, 1.0};  // voxel sizes, for the gradient normals
  int64_t nLow = 0, nHigh = 0;        // the clamp levels as integers
  double dLow = 0.0, dHigh = 0.0;     // the clamp levels

  M3DSRP* at(int64_t x, int64_t y, int64_t z) const { return pData + (x * ny + y) * nz + z; }
};

// The level the whole-grid passes cut at: the grid's iso, or iso - 0.5 when the iso and every
// value are whole numbers, so that an integer volume is never cut on its grid points (which
// would give zero-area triangles).
double polygonLevel(const RNDATA4AD& grid);

class CKSR {
 public:
  CKSR();
  CKSR(const CKSR&) = default;
  CKSR& operator=(const CKSR&) = default;
  ~CKSR() = default;

  // Vertex records written for cell (i, j, k); the base writes none.
  virtual int gridXYZ2trianglesx(int64_t i, int64_t j, int64_t k, RNDATA4AD* grid, M3DSRP* out);
  int cleanCube2() { return 1; }

  RNDATA4AD* m_pGrid;
  int m_nNmlColorMode;
  int m_nEdgePtMode;
  int m_nTriangleMode;
  int m_nPolygonMode;
  int m_bInterpNormal;
  int m_bInterpColor;
  M3DSRP* m_pCorner[8];
  M3DSRP m_corner[8];
  M3DSRP m_edgePt[12];
  M3DSRP m_cubeTri[15];
  M3DSRP* m_pTetCorner[4];
  M3DSRP m_tetCorner[4];
  M3DSRP m_tetEdgePt[6];
  M3DSRP m_cellOut[36];
  CKSRNmlqv* m_pNml;
};

class CKSR1InterpolateEdgePtNmlColor : public CKSR {
 public:
  using CutPtNmlColorFn = int (CKSR1InterpolateEdgePtNmlColor::*)(const M3DSRP*, const M3DSRP*, double, double,
                                                                  M3DSRP*);
  CKSR1InterpolateEdgePtNmlColor();
  CKSR1InterpolateEdgePtNmlColor(const CKSR1InterpolateEdgePtNmlColor&) = default;
  CKSR1InterpolateEdgePtNmlColor& operator=(const CKSR1InterpolateEdgePtNmlColor&) = default;

  // Shared by every polygoniser; set by the polygonising dialog.
  static int m_bUserSetColor;
  static double m_dRcolor;
  static double m_dRcolor1;
  static double m_dRcolor2;

  CutPtNmlColorFn m_fnCutPtNmlColor;

 protected:
  // Normal, colour and value of the cut point `out` between a and b with the weights the edge
  // rule chose; the position of out is left alone. 1.
  int cmpCutPtNmlColor01(const M3DSRP* a, const M3DSRP* b, double wa, double wb, M3DSRP* out);
  int cmpCutPtNmlColor02(const M3DSRP* a, const M3DSRP* b, double wa, double wb, M3DSRP* out);
  // The same between grid records p and q of m_pGrid, with equal weights. 1.
  int cmpCutPtNmlColorID01(M3DSRP& out, int64_t p, int64_t q);
};
