// The voxel-to-surface index of a volume.
#include "anatomy/analysis_data/3Dxyz2li.h"

#include "anatomy/analysis_data/AnaData.h"

#include <algorithm>
#include <cstdint>
#include <new>

C3Dxyz2li::~C3Dxyz2li() {
  // The normals are not released here although the pointer is a member of this class; the derived
  // destructor does that through cleanNml.
  cleanDataPPPI();
  cleanDataPPPxy();
}

int C3Dxyz2li::checkSize(INT64 nx, INT64 ny, INT64 nz) const {
  return xyzIndex && nX == nx && nY == ny && nZ == nz ? 1 : 0;
}

INT64*** C3Dxyz2li::getXYZ2I(INT64 nx, INT64 ny, INT64 nz, bool build) {
  // A table for the same sizes is handed out as it is. Otherwise resize also drops the row table
  // and coordinates if the sizes differ, so pointers obtained earlier become invalid.
  if (checkSize(nx, ny, nz)) return xyzIndex;
  if (!build) return nullptr;
  cleanDataPPPI();
  resize(nx, ny, nz);
  return initialDataPPPI() ? xyzIndex : nullptr;
}

INT64** C3Dxyz2li::getXYZ2XY(INT64 nx, INT64 ny, INT64 nz, double dx, double dy, double dz, CSphereqv* origin,
                             double** px, double** py, double** pz, bool build) {
  // Only the sizes decide whether the table is reused. The spacing and origin passed in take
  // effect when it is rebuilt and are ignored when it is reused.
  if (!(xyBase && nX == nx && nY == ny && nZ == nz)) {
    if (!build) return nullptr;
    // resize does nothing when the sizes are unchanged, so the old row table and coordinates are
    // released explicitly.
    cleanDataPPPxy();
    resize(nx, ny, nz);
    dX = dx;
    dY = dy;
    dZ = dz;
    if (!initialDataPPXY(origin)) return nullptr;
  }
  // Any of the three outputs may be null. The arrays stay owned by this object and last until the
  // next rebuild or clean.
  if (px) *px = ptX;
  if (py) *py = ptY;
  if (pz) *pz = ptZ;
  return xyBase;
}

int C3Dxyz2li::initialDataPPPI() {
  cleanDataPPPI();
  // voxelCount gives -1 when the product would overflow, so past this line the offsets computed
  // below fit in INT64.
  if (nX < 1 || nY < 1 || nZ < 1 || CAnaData::voxelCount(nX, nY, nZ) < 0) return 0;
  // The trailing parentheses fill the table with nulls. cleanDataPPPI relies on this to find the
  // end of a table whose building stopped halfway.
  xyzIndex = new (std::nothrow) INT64**[static_cast<size_t>(nX)]();
  if (!xyzIndex) return 0;
  for (INT64 x = 0; x < nX; ++x) {
    INT64** rows = new (std::nothrow) INT64*[static_cast<size_t>(nY)]();
    if (!rows) return 0;
    // The row array is hooked in before its lines are allocated, so a failure further down leaves
    // it reachable for cleaning.
    xyzIndex[x] = rows;
    for (INT64 y = 0; y < nY; ++y) {
      INT64* line = new (std::nothrow) INT64[static_cast<size_t>(nZ)];
      if (!line) return 0;
      rows[y] = line;
      // With nY = 3 and nZ = 5, x = 2 and y = 1 give 2*3*5 + 1*5 = 35, and z = 3 is then voxel 38.
      const INT64 base = x * nY * nZ + y * nZ;
      for (INT64 z = 0; z < nZ; ++z) line[z] = base + z;
    }
  }
  return 1;
}

void C3Dxyz2li::resize(INT64 nx, INT64 ny, INT64 nz) {
  if (nx == nX && ny == nY && nz == nZ) return;
  // Both tables are walked with the stored sizes, so neither may outlive a change of them.
  cleanDataPPPI();
  cleanDataPPPxy();
  nX = nx;
  nY = ny;
  nZ = nz;
}

int C3Dxyz2li::buildCoordinates(const CSphereqv* origin) {
  delete[] ptX;
  delete[] ptY;
  delete[] ptZ;
  // Without an origin the first voxel lies at 0 on all axes.
  const double ox = origin ? origin->centreX : 0, oy = origin ? origin->centreY : 0,
               oz = origin ? origin->centreZ : 0;
  // All three are requested before the check, so after a failure each pointer is either a new
  // array or null and none still refers to the memory freed above. The caller must have made sure
  // that the sizes are at least 1.
  ptX = new (std::nothrow) double[static_cast<size_t>(nX)];
  ptY = new (std::nothrow) double[static_cast<size_t>(nY)];
  ptZ = new (std::nothrow) double[static_cast<size_t>(nZ)];
  if (!ptX || !ptY || !ptZ) return 0;
  // With a spacing of 2 and an origin of -10, index 3 lies at 3*2 - 10 = -4.
  for (INT64 i = 0; i < nX; ++i) ptX[i] = static_cast<double>(i) * dX + ox;
  for (INT64 i = 0; i < nY; ++i) ptY[i] = static_cast<double>(i) * dY + oy;
  for (INT64 i = 0; i < nZ; ++i) ptZ[i] = static_cast<double>(i) * dZ + oz;
  return 1;
}

INT64** C3Dxyz2li::initialDataPPXY(CSphereqv* origin) {
  if (nX < 1 || nY < 1 || nZ < 1 || CAnaData::voxelCount(nX, nY, nZ) < 0) return nullptr;
  if (!buildCoordinates(origin)) return nullptr;
  // A direct call can find a table still present. It is walked with nX, which is valid because
  // resize releases the table before changing the sizes.
  if (xyBase) {
    for (INT64 x = 0; x < nX && xyBase[x]; ++x) delete[] xyBase[x];
    delete[] xyBase;
  }
  xyBase = new (std::nothrow) INT64*[static_cast<size_t>(nX)]();
  if (!xyBase) return nullptr;
  for (INT64 x = 0; x < nX; ++x) {
    INT64* row = new (std::nothrow) INT64[static_cast<size_t>(nY)];
    if (!row) return nullptr;
    xyBase[x] = row;
    // This is the offset of the first voxel in the line, so adding z gives the same value as
    // xyzIndex[x][y][z].
    for (INT64 y = 0; y < nY; ++y) row[y] = x * nY * nZ + y * nZ;
  }
  return xyBase;
}

int C3Dxyz2li::cleanDataPPPI() {
  if (!xyzIndex) return 1;
  // Rows are filled in order, so the first missing one ends what was built.
  for (INT64 x = 0; x < nX && xyzIndex[x]; ++x) {
    for (INT64 y = 0; y < nY && xyzIndex[x][y]; ++y) delete[] xyzIndex[x][y];
    delete[] xyzIndex[x];
  }
  delete[] xyzIndex;
  xyzIndex = nullptr;
  return 1;
}

int C3Dxyz2li::cleanDataPPPxy() {
  if (xyBase) {
    for (INT64 x = 0; x < nX && xyBase[x]; ++x) delete[] xyBase[x];
    delete[] xyBase;
    xyBase = nullptr;
  }
  // The coordinates are built together with the row table and are released with it, even when the
  // table itself is absent.
  return cleanPLXYZ();
}

int C3Dxyz2li::cleanPLXYZ() {
  delete[] ptX;
  delete[] ptY;
  delete[] ptZ;
  ptX = ptY = ptZ = nullptr;
  plStatus = 0;
  return 1;
}

C3Dxyz2li1Normal::~C3Dxyz2li1Normal() { cleanNml(); }

int C3Dxyz2li1Normal::initPLxyz(CAnaData* v, CSphereqv* origin) {
  if (!v) return 0;
  return initPLxyz6(v->dimX, v->dimY, v->dimZ, v->spaceX, v->spaceY, v->spaceZ, origin);
}

int C3Dxyz2li1Normal::initPLxyz6(INT64 nx, INT64 ny, INT64 nz, double dx, double dy, double dz,
                                 CSphereqv* origin) {
  // plStatus drops to 0 here and returns to 1 only after all three arrays exist.
  cleanPLXYZ();
  resize(nx, ny, nz);
  dX = dx;
  dY = dy;
  dZ = dz;
  // The sizes are already stored at this point, so a refused call leaves the object with the new
  // sizes and no coordinates.
  if (nx < 1 || ny < 1 || nz < 1) return 0;
  if (!buildCoordinates(origin)) return 0;
  plStatus = 1;
  return 1;
}

double* C3Dxyz2li1Normal::initPLxyzAllocateNmlSpace(CAnaData* v, CSphereqv* origin) {
  if (!v) return nullptr;
  return initPLxyzAllocateNmlSpace6(v->dimX, v->dimY, v->dimZ, v->spaceX, v->spaceY, v->spaceZ, origin);
}

double* C3Dxyz2li1Normal::initPLxyzAllocateNmlSpace6(INT64 nx, INT64 ny, INT64 nz, double dx, double dy, double dz,
                                                     CSphereqv* origin) {
  cleanAllData();
  if (!initPLxyz6(nx, ny, nz, dx, dy, dz, origin)) return nullptr;
  const INT64 voxels = CAnaData::voxelCount(nx, ny, nz);
  // Three doubles a voxel need a tighter limit than the one voxelCount applies, and its -1 for
  // overflow is caught by the first test. When this fails, the coordinates just built remain.
  if (voxels < 1 || voxels > INT64_MAX / 3 / static_cast<INT64>(sizeof(double))) return nullptr;
  const INT64 n = 3 * voxels;
  // A 2 by 3 by 4 volume has 24 voxels and gets 72 zeroed doubles.
  normals = new (std::nothrow) double[static_cast<size_t>(n)]();
  if (!normals) return nullptr;
  nmlCount = n;
  plStatus = 1;  // the coordinates are still there
  return normals;
}

int C3Dxyz2li1Normal::getPLxyz(double** x, double** y, double** z) const {
  if (!ptX || !ptY || !ptZ) return 0;
  if (x) *x = ptX;
  if (y) *y = ptY;
  if (z) *z = ptZ;
  return 1;
}

INT64 C3Dxyz2li1Normal::getVlmRndNmlPLxyz(const CAnaData* v, double** nml, double** x, double** y,
                                          double** z) const {
  if (!v || !ptX || !ptY || !ptZ) return 0;
  // Arrays built for another size would be indexed wrongly with this volume, so they are not
  // handed out and the outputs stay unwritten.
  if (nX != v->dimX || nY != v->dimY || nZ != v->dimZ) return 0;
  if (nml) *nml = normals;
  getPLxyz(x, y, z);
  // After initPLxyz alone on a fresh object this is 0 with a null normal array, although the
  // coordinates have been written.
  return nmlCount;
}

int C3Dxyz2li1Normal::cleanAllData() {
  cleanDataPPPI();
  cleanDataPPPxy();
  cleanNml();
  cleanPLXYZ();
  // The sizes may be zeroed only now: the cleaning above uses nX and nY to walk the tables, and
  // with zeros it would free just the outer arrays and lose the rows.
  nX = nY = nZ = 0;
  nmlCount = 0;
  nmlInit = 0;
  plStatus = 0;
  return 1;
}

int C3Dxyz2li1Normal::cleanNml() {
  delete[] normals;
  normals = nullptr;
  nmlCount = 0;
  // The coordinates stay; only the normal array goes.
  return 1;
}

