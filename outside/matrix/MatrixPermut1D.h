// Row permutations of 64-bit indices (CMMatrixPermut1D, CMMatrixPermut1Dqv), owned or adopted.
#pragma once

#include <cstdint>

class CMMatrixPermut1D {
 public:
  CMMatrixPermut1D() = default;
  CMMatrixPermut1D(const CMMatrixPermut1D& other);  // deep copy
  CMMatrixPermut1D& operator=(const CMMatrixPermut1D& other);
  ~CMMatrixPermut1D();

  int64_t getSize() const { return m_nSize; }
  int64_t* getData() const { return m_pData; }
  // n entries, reusing storage of that size; the identity when identity is true. 0 for n < 1
  // or a failed allocation.
  int checkInit(int64_t n, bool identity = true);
  int cleanData();
  // The identity permutation.
  int reset();
  // Exchanges entries i and j; 0 outside the permutation.
  int swap(int64_t i, int64_t j);
  // Uses the caller's array of n entries from now on (never freed here); 0 for null or n < 1.
  int setData(int64_t* data, int64_t n);
  // Lets go of the caller's array.
  int deRefData();
  int64_t& operator[](int64_t i) { return m_pData[i]; }
  const int64_t& operator[](int64_t i) const { return m_pData[i]; }

 protected:
  int64_t* m_pData = nullptr;
  int64_t m_nSize = 0;
  bool m_bOwned = false;
};

class CMMatrixPermut1Dqv : public CMMatrixPermut1D {
 public:
  CMMatrixPermut1Dqv() = default;
  explicit CMMatrixPermut1Dqv(int64_t n) { checkInit(n, true); }
};
