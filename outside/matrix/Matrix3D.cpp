// Three-dimensional arrays of doubles.
#include "outside/matrix/Matrix3D.h"

#include <algorithm>
#include <cstdint>
#include <new>

// Stores x by y by z doubles in one contiguous block and reaches them through two pointer tables
// laid over it. m_rows points into m_values and m_planes into m_rows, so whatever replaces the
// values has to end in link(); that is why copying takes the values and sizes but rebuilds the
// tables. checkInitMatrix3D allocates or reuses the block, and cleanMatrix3D is its way back to
// the empty state.
CMMatrix3D::CMMatrix3D(const CMMatrix3D& other)
    : m_values(other.m_values), m_nX(other.m_nX), m_nY(other.m_nY), m_nZ(other.m_nZ) {
  link();
}

CMMatrix3D& CMMatrix3D::operator=(const CMMatrix3D& other) {
  if (this == &other) return *this;
  m_values = other.m_values;
  m_nX = other.m_nX;
  m_nY = other.m_nY;
  m_nZ = other.m_nZ;
  link();
  return *this;
}

void CMMatrix3D::link() {
  // m_rows gets its final size before its addresses are taken, since a resize may move it. For
  // sizes 2, 3, 4, row 5 (x 1, y 2) starts at value 20 and plane 1 at row 3.
  m_rows.resize(static_cast<size_t>(m_nX * m_nY));
  m_planes.resize(static_cast<size_t>(m_nX));
  for (size_t r = 0; r < m_rows.size(); ++r) m_rows[r] = m_values.data() + r * static_cast<size_t>(m_nZ);
  for (size_t p = 0; p < m_planes.size(); ++p) m_planes[p] = m_rows.data() + p * static_cast<size_t>(m_nY);
}

double*** CMMatrix3D::checkInitMatrix3D(int64_t x, int64_t y, int64_t z, bool zero) {
  if (x < 1 || y < 1 || z < 1) {
    cleanMatrix3D();
    return nullptr;
  }
  if (x != m_nX || y != m_nY || z != m_nZ) {
    cleanMatrix3D();
    // The sizes must multiply without overflow before anything is allocated.
    const uint64_t rows = static_cast<uint64_t>(x) * static_cast<uint64_t>(y);
    // Dividing back exposes a wrapped product: x = y = 2^32 gives rows 0, and 0 / 2^32 is not x.
    if (rows / static_cast<uint64_t>(y) != static_cast<uint64_t>(x) ||
        rows > SIZE_MAX / sizeof(double) / static_cast<uint64_t>(z))
      return nullptr;
    try {
      m_values.assign(static_cast<size_t>(rows * static_cast<uint64_t>(z)), 0.0);
      m_nX = x;
      m_nY = y;
      m_nZ = z;
      link();
    } catch (const std::bad_alloc&) {
      cleanMatrix3D();
      return nullptr;
    }
  } else if (zero) {
    std::fill(m_values.begin(), m_values.end(), 0.0);
  }
  return getDataP();
}

int CMMatrix3D::cleanMatrix3D() {
  // Swapping with a temporary gives the memory back, where clear() would keep the capacity.
  std::vector<double>().swap(m_values);
  std::vector<double*>().swap(m_rows);
  std::vector<double**>().swap(m_planes);
  m_nX = m_nY = m_nZ = 0;
  return 1;
}
