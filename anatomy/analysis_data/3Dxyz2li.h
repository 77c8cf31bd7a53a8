// C3Dxyz2li to C3Dxyz2liqv: the voxel-to-surface index that a volume keeps for its volume
// renderer: the head-coordinate position of every voxel row, column and slice, tables from
// voxel indices to the place in the voxel block, and a zeroed array of three doubles a voxel
// in which the renderer keeps the surface normals it computes. Built for one cube size.
#pragma once

#include "afx/Types.h"

class CAnaData;
class CSphereqv;

class C3Dxyz2li {
 public:
  C3Dxyz2li() = default;
  C3Dxyz2li(const C3Dxyz2li&) = delete;
  C3Dxyz2li& operator=(const C3Dxyz2li&) = delete;
  ~C3Dxyz2li();

  // 1 when the index table exists for exactly these sizes.
  int checkSize(INT64 nx, INT64 ny, INT64 nz) const;
  // The row table (xyBase[x][y] = x*nY*nZ + y*nZ) with the three coordinate arrays. When it is
  // missing or was built for other sizes: with build it is rebuilt for these sizes and
  // spacing, without build the result is null.
  INT64** getXYZ2XY(INT64 nx, INT64 ny, INT64 nz, double dx, double dy, double dz, CSphereqv* origin, double** px,
                    double** py, double** pz, bool build);
  // xyzIndex for the stored sizes; 1, or 0 when an allocation fails.
  int initialDataPPPI();
  // xyBase and the coordinates for the stored sizes and spacing; null when an allocation fails.
  INT64** initialDataPPXY(CSphereqv* origin);
  int cleanDataPPPI();
  // xyBase and the coordinate arrays released.
  int cleanDataPPPxy();

  BYTE plStatus = 0;  // 1 while the three coordinate arrays exist
  INT64** xyBase = nullptr;
  double* ptX = nullptr;
  double* ptY = nullptr;
  double* ptZ = nullptr;
  INT64 nX = 0, nY = 0, nZ = 0;
  double dX = 0, dY = 0, dZ = 0;
  double* normals = nullptr;  // 3 * nX * nY * nZ doubles
  BYTE nmlInit = 0;
  INT64 nmlCount = 0;
  INT64*** xyzIndex = nullptr;  // xyzIndex[x][y][z] = x*nY*nZ + y*nZ + z

 protected:
  INT64*** getXYZ2I(INT64 nx, INT64 ny, INT64 nz, bool build);
  // Stores new sizes, first releasing the tables built for the old ones.
  void resize(INT64 nx, INT64 ny, INT64 nz);
  // The three coordinate arrays from the stored sizes, spacing and origin; 0 when one fails.
  int buildCoordinates(const CSphereqv* origin);
  // The three coordinate arrays released. 1.
  int cleanPLXYZ();
};

class C3Dxyz2li1Normal : public C3Dxyz2li {
 public:
  C3Dxyz2li1Normal() = default;
  ~C3Dxyz2li1Normal();

  int initPLxyz(CAnaData* v, CSphereqv* origin);
  int initPLxyz6(INT64 nx, INT64 ny, INT64 nz, double dx, double dy, double dz, CSphereqv* origin);
  // Empties everything, builds the coordinates and a zeroed normal array; the array or null.
  double* initPLxyzAllocateNmlSpace(CAnaData* v, CSphereqv* origin);
  double* initPLxyzAllocateNmlSpace6(INT64 nx, INT64 ny, INT64 nz, double dx, double dy, double dz,
                                     CSphereqv* origin);
  int getPLxyz(double** x, double** y, double** z) const;
  int getPLxyzStatus() const { return plStatus; }
  // 0 when v is null, a coordinate array is missing or the sizes are not v's; else the
  // normal count, with the arrays written.
  INT64 getVlmRndNmlPLxyz(const CAnaData* v, double** nml, double** x, double** y, double** z) const;
  INT64 getVlmRndAllocateStatus() const { return nmlCount; }
  bool getVlmRndNmlInitStatus() const { return nmlInit != 0; }
  bool setVlmRndNmlInitStatus(bool b) {
    nmlInit = b ? 1 : 0;
    return b;
  }
  int cleanAllData();

 protected:
  int cleanNml();
};

class C3Dxyz2liqv : public C3Dxyz2li1Normal {
 public:
  C3Dxyz2liqv() = default;
  ~C3Dxyz2liqv() = default;
};
