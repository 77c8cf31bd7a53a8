// Collecting the surface points of a grey grid and drawing them.
#include "render3d/mri_render_3d_volume_gl/VolumeRender.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "ui/Progress.h"

#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Grows the array to n doubles keeping its first `count`; false when the allocation fails.
bool grow(double*& array, unsigned int count, unsigned int& capacity, unsigned long n) {
  // n is a total, not an increment. A capacity of 30 serves n = 29 as it is, while n = 30 already
  // moves to a new block, so a new block is at least as large as the old one and the kept values
  // fit.
  if (n + 1 <= capacity) return true;
  double* bigger = new (std::nothrow) double[n];
  if (!bigger) return false;
  // On the first growth the array is still null, and memcpy must not be given a null pointer.
  if (count) std::memcpy(bigger, array, count * sizeof(double));
  delete[] array;
  array = bigger;
  capacity = static_cast<unsigned int>(n);
  return true;
}

// The copy gets the full capacity, not just the used part, so that the capacity copied along with
// it stays true.
double* copyOf(const double* array, unsigned int capacity, unsigned int count) {
  if (!array) return nullptr;
  double* copy = new double[capacity];
  std::memcpy(copy, array, count * sizeof(double));
  return copy;
}

// The largest voxel count whose points (three doubles each, plus one growth step) still count
// in 32 bits.
constexpr unsigned long long kMaxVoxels = (UINT_MAX - 3003ULL) / 3;

}  // namespace

CVolumeRender::CVolumeRender(const CVolumeRender& other) { copyFrom(other); }

CVolumeRender& CVolumeRender::operator=(const CVolumeRender& other) {
  // Without the self test, cleanData would free the very arrays that copyFrom is about to read.
  if (this != &other) {
    cleanData();
    copyFrom(other);
  }
  return *this;
}

CVolumeRender::~CVolumeRender() { cleanData(); }

// Overwrites the pointers without freeing them, so it may run only on an object that owns no
// arrays: one under construction or one just passed through cleanData.
void CVolumeRender::copyFrom(const CVolumeRender& o) {
  m_nX = o.m_nX, m_nY = o.m_nY, m_nZ = o.m_nZ;
  m_dSx = o.m_dSx, m_dSy = o.m_dSy, m_dSz = o.m_dSz;
  m_dHx = o.m_dHx, m_dHy = o.m_dHy, m_dHz = o.m_dHz;
  m_nLow = o.m_nLow, m_nHigh = o.m_nHigh;
  m_pVertices = copyOf(o.m_pVertices, o.m_nVertexCapacity, o.m_nVertexCount);
  m_pNormals = copyOf(o.m_pNormals, o.m_nNormalCapacity, o.m_nNormalCount);
  m_nVoxelCount = o.m_nVoxelCount;
  m_nNormalCount = o.m_nNormalCount, m_nVertexCount = o.m_nVertexCount;
  m_nNormalCapacity = o.m_nNormalCapacity, m_nVertexCapacity = o.m_nVertexCapacity;
}

int CVolumeRender::cleanData() {
  delete[] m_pVertices;
  delete[] m_pNormals;
  // Null pointers and zero counts make the object reusable, and a second cleanData, such as the
  // destructor's, harmless.
  m_pVertices = m_pNormals = nullptr;
  m_nVoxelCount = 0;
  m_nNormalCount = m_nVertexCount = 0;
  m_nNormalCapacity = m_nVertexCapacity = 0;
  return 1;
}

int CVolumeRender::resizeVertexNormal(unsigned long n) {
  // The limit keeps n + 1 in grow from wrapping where unsigned long has 32 bits, and lets n fit
  // the unsigned int capacity.
  if (n > UINT_MAX - 1UL || !grow(m_pVertices, m_nVertexCount, m_nVertexCapacity, n) ||
      !grow(m_pNormals, m_nNormalCount, m_nNormalCapacity, n)) {
    AfxMessageBox("Cannot allocate memory");
    return 0;
  }
  return 1;
}

int CVolumeRender::addNewVertexNormal(double* position, double* normal) {
  // Counts are in doubles, so a growth step of 3000 is room for 1000 points. The test is >=, so
  // the point that would exactly fill the array grows it too: with room for 10 points (30
  // doubles), the tenth, at count 27, asks for 3027.
  if (m_nVertexCount + 3 >= m_nVertexCapacity && !resizeVertexNormal(m_nVertexCount + 3000UL)) return 0;
  std::copy(position, position + 3, m_pVertices + m_nVertexCount);
  std::copy(normal, normal + 3, m_pNormals + m_nNormalCount);
  m_nVertexCount += 3;
  m_nNormalCount += 3;
  return 1;
}

int CVolumeRender::Interpolate(unsigned short* data, int x, int y, int z, int testOnly) {
  // The differences read both neighbours on every axis: faces and outside voxels have none.
  if (!data || x < 1 || y < 1 || z < 1 || x > m_nX - 2 || y > m_nY - 2 || z > m_nZ - 2) return 0;
  const auto v = [&](int i, int j, int k) {
    return static_cast<double>(data[(static_cast<size_t>(i) * m_nY + j) * m_nZ + k]);
  };
  // Central differences taken lower side minus upper side, so the vector points from bright to
  // dark.
  const double gx = 0.5 * (v(x - 1, y, z) - v(x + 1, y, z));
  const double gy = 0.5 * (v(x, y - 1, z) - v(x, y + 1, z));
  const double gz = 0.5 * (v(x, y, z - 1) - v(x, y, z + 1));
  // The threshold is a sixth of the grey window in integer division: a window of 100 ... 700 needs
  // absolute differences adding up to at least 100. A window narrower than 6 gives 0, and then
  // even a voxel in a flat region counts.
  const int t = (static_cast<int>(m_nHigh) - static_cast<int>(m_nLow)) / 6;
  if (t > std::abs(gx) + std::abs(gy) + std::abs(gz)) return 0;
  if (testOnly) return 1;

  // Each component adds the differences along its axis at four neighbouring positions, which
  // smooths the direction. The result is not of unit length: grey falling by 10 a voxel along x
  // gives gx = 10 and a normal x of 10 + 0.5 * 80 = 50.
  double normal[3] = {
      gx + 0.5 * (v(x - 1, y - 1, z) - v(x + 1, y - 1, z) + v(x - 1, y + 1, z) - v(x + 1, y + 1, z) +
                  v(x - 1, y, z + 1) - v(x + 1, y, z + 1) + v(x - 1, y, z - 1) - v(x + 1, y, z - 1)),
      gy + 0.5 * (v(x - 1, y - 1, z) - v(x - 1, y + 1, z) + v(x + 1, y - 1, z) - v(x + 1, y + 1, z) +
                  v(x, y - 1, z + 1) - v(x, y + 1, z + 1) + v(x, y - 1, z - 1) - v(x, y + 1, z - 1)),
      gz + 0.5 * (v(x, y + 1, z - 1) - v(x, y + 1, z + 1) + v(x, y - 1, z - 1) - v(x, y - 1, z + 1) +
                  v(x + 1, y, z - 1) - v(x + 1, y, z + 1) + v(x - 1, y, z - 1) - v(x - 1, y, z + 1)),
  };
  double position[3] = {x * m_dSx - m_dHx, y * m_dSy - m_dHy, z * m_dSz - m_dHz};
  return addNewVertexNormal(position, normal);
}

int CVolumeRender::volumeRender(unsigned short* data, unsigned short low, unsigned short high, int nx, int ny,
                                int nz, double sx, double sy, double sz) {
  // Null data returns before cleanData, so an earlier point set survives this case only.
  if (!data) return 0;
  cleanData();
  if (nx < 0 || ny < 0 || nz < 0 ||
      static_cast<unsigned long long>(nx) * static_cast<unsigned long long>(ny) * static_cast<unsigned long long>(nz) >
          kMaxVoxels)
    return 0;
  m_nVoxelCount = static_cast<unsigned int>(nx) * static_cast<unsigned int>(ny) * static_cast<unsigned int>(nz);
  m_nX = nx, m_nY = ny, m_nZ = nz;
  m_dSx = sx, m_dSy = sy, m_dSz = sz;
  // Half the extent of each axis, subtracted from the positions to bring the volume around the
  // origin: with nx = 4 and sx = 2 it is 4, so voxel x = 2 lies at 0.
  m_dHx = nx * sx * 0.5, m_dHy = ny * sy * 0.5, m_dHz = nz * sz * 0.5;
  m_nLow = low, m_nHigh = high;

  CProgressqv progress;
  progress.showProgress("Volume rendering...");
  progress.setRange(0, nx);
  // One pass counts, the other fills arrays sized in advance; testOnly selects which.
  const auto traverse = [&](int testOnly) {
    unsigned long points = 0;
    for (int x = 1; x < nx - 1; ++x) {
      progress.setPosition(x);
      for (int y = 1; y < ny - 1; ++y)
        for (int z = 1; z < nz - 1; ++z) {
          const unsigned short value = data[(static_cast<size_t>(x) * ny + y) * nz + z];
          // Both ends of the window belong to it.
          if (value < low || value > high) continue;
          // A 0 from the filling pass can mean no surface point or a failed append, so the voxel
          // is asked again with testOnly set to tell the two apart.
          if (Interpolate(data, x, y, z, testOnly)) {
            ++points;
          } else if (!testOnly && Interpolate(data, x, y, z, 1)) {
            return -1L;  // a surface point that could not be appended
          }
        }
    }
    return static_cast<long>(points);
  };
  const long count = traverse(1);
  // Three doubles for each counted point. A grid without surface points passes through here with a
  // count of 0 and returns 1 with an empty set. A failure part way discards the points already
  // appended.
  if (!resizeVertexNormal(static_cast<unsigned long>(count) * 3) || traverse(0) < 0) {
    cleanData();
    return 0;
  }
  return 1;
}

int CVolumeRenderqv::setVolumeData(CAnaDataqv* volume) {
  if (!volume) return 0;
  int low = 0, high = 0;
  INT64 nx = 0, ny = 0, nz = 0;
  volume->getVisibleRange(&low, &high);
  volume->getDimensionXYZ(&nx, &ny, &nz);
  if (nx < 1 || ny < 1 || nz < 1) {
    AfxMessageBox("Volume surface rendering need volume data!");
    return 0;
  }
  double sx = 0, sy = 0, sz = 0;
  volume->getSpaceXYZ(&sx, &sy, &sz);
  const WORD* voxels = volume->get3DPtData();
  if (!voxels) {
    AfxMessageBox("No valume data for surface rendering");
    return 0;
  }
  // Sizes the point arrays cannot count are as much out of reach as memory.
  unsigned short* work = nullptr;
  if (nx <= INT_MAX && ny <= INT_MAX && nz <= INT_MAX &&
      static_cast<unsigned long long>(nx) * static_cast<unsigned long long>(ny) * static_cast<unsigned long long>(nz) <=
          kMaxVoxels)
    work = new (std::nothrow) unsigned short[static_cast<size_t>(nx * ny * nz)];
  if (!work) {
    AfxMessageBox("Not enough memory");
    return 0;
  }
  {
    // The inner block ends this progress object before volumeRender creates its own.
    CProgressqv progress;
    progress.showProgress("Preparing volume data...");
    progress.setRange(0, static_cast<int>(nx));
    const size_t plane = static_cast<size_t>(ny * nz);
    for (INT64 x = 0; x < nx; ++x) {
      progress.setPosition(static_cast<int>(x));
      // The grey level is the low 12 bits of a voxel word; the high 4 bits are its mark.
      for (size_t i = static_cast<size_t>(x) * plane; i < static_cast<size_t>(x + 1) * plane; ++i)
        work[i] = static_cast<unsigned short>(voxels[i] & 0x0FFF);
    }
  }
  const int built = volumeRender(work, static_cast<unsigned short>(low), static_cast<unsigned short>(high),
                                 static_cast<int>(nx), static_cast<int>(ny), static_cast<int>(nz), sx, sy, sz);
  // volumeRender stores computed points and no pointer to the grey values, so the buffer can go
  // whether or not it succeeded.
  delete[] work;
  return built;
}

int CVolumeRenderqv::showSurfaceGL() {
  if (m_nVertexCount == 0) return 0;
  // Point size and smoothing have to be set before glBegin, since OpenGL does not accept these
  // calls between glBegin and glEnd.
  glPointSize(4.0f);
  glEnable(GL_POINT_SMOOTH);
  glBegin(GL_POINTS);
  // The normal comes first because glVertex takes the normal current at that moment. One index
  // serves both arrays, as each append advances both counts by 3.
  for (unsigned int i = 0; i + 2 < m_nVertexCount; i += 3) {
    glNormal3dv(m_pNormals + i);
    glVertex3dv(m_pVertices + i);
  }
  glEnd();
  glDisable(GL_POINT_SMOOTH);
  return 1;
}
