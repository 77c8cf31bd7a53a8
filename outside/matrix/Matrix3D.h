// CMMatrix3Dqv: a three-index array of doubles, [i][j][k] with k fastest, held as the row
// pointers of CAryVctMtxBasic::newMatrix3D over one block, with its three counts.
#pragma once

#include <cstdint>

class CMMatrix3Dqv {
 public:
  CMMatrix3Dqv() = default;
  // ni x nj x nk, zero-filled; empty when a count is below 1 or memory runs out.
  CMMatrix3Dqv(int64_t ni, int64_t nj, int64_t nk);
  // Deep: the copy owns its own block with the other's shape and values.
  CMMatrix3Dqv(const CMMatrix3Dqv& other);
  CMMatrix3Dqv& operator=(const CMMatrix3Dqv& other);
  ~CMMatrix3Dqv() { cleanData(); }

  // Gives the array that shape, keeping the storage when it has it already (zero-filled when
  // asked); the pointers, or null for a count below 1 or a failed allocation (then empty).
  double*** checkInit(int64_t ni, int64_t nj, int64_t nk, bool zero = true);
  double*** getDataPPP() const { return m_pppData; }
  // 0.0 (and 0 for the setter) outside the array.
  double getValue(int64_t i, int64_t j, int64_t k) const;
  int setValue(int64_t i, int64_t j, int64_t k, double v);
  // Every value v; 0 when empty.
  int setAllValue(double v);
  // Frees the storage; the counts 0. Returns 1.
  int cleanData();
  double** operator[](int64_t i) const { return m_pppData[i]; }

  int64_t m_nI = 0;
  int64_t m_nJ = 0;
  int64_t m_nK = 0;

 private:
  bool inside(int64_t i, int64_t j, int64_t k) const {
    return m_pppData != nullptr && i >= 0 && i < m_nI && j >= 0 && j < m_nJ && k >= 0 && k < m_nK;
  }
  double*** m_pppData = nullptr;
};
