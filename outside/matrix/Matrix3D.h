// Three-dimensional arrays of doubles (CMMatrix3D, CMMatrix3Dqv): x by y by z values reached
// through [x][y] row pointers, each row of z contiguous values.
#pragma once

#include <cstdint>
#include <vector>

class CMMatrix3D {
 public:
  CMMatrix3D() = default;
  CMMatrix3D(const CMMatrix3D& other);  // deep copy
  CMMatrix3D& operator=(const CMMatrix3D& other);
  ~CMMatrix3D() = default;

  // Keeps the storage when the sizes are unchanged (zeroing it when asked), else makes an x by
  // y by z array; the [x][y] row pointers, null for a size below 1 or a failed allocation (the
  // array is then empty).
  double*** checkInitMatrix3D(int64_t x, int64_t y, int64_t z, bool zero = true);
  // Frees the storage; 1.
  int cleanMatrix3D();
  double*** getDataP() { return m_planes.empty() ? nullptr : m_planes.data(); }
  int64_t getWx() const { return m_nX; }
  int64_t getHy() const { return m_nY; }
  int64_t getDz() const { return m_nZ; }

 private:
  void link();

  std::vector<double> m_values;
  std::vector<double*> m_rows;    // x * y rows of z values
  std::vector<double**> m_planes;  // x planes of y rows
  int64_t m_nX = 0, m_nY = 0, m_nZ = 0;
};

class CMMatrix3Dqv : public CMMatrix3D {};
