// Vectors of doubles (CMMatrix1D, CMMatrix1D9File, CMMatrix1Dqv) with owned storage and deep
// copies, or a view on the caller's memory (setData ... deRefData), and an archive form.
#pragma once

#include <cstdint>

class CArchive;

class CMMatrix1D {
 public:
  CMMatrix1D() = default;
  explicit CMMatrix1D(int64_t n);  // n zeros; empty when n < 1 or memory runs out
  CMMatrix1D(const CMMatrix1D& other);
  CMMatrix1D& operator=(const CMMatrix1D& other);
  ~CMMatrix1D();

  int64_t getSize() const { return m_nSize; }
  double* getData() const { return m_pData; }
  // Keeps the storage when n equals the held size (zeroing it when asked), else reallocates;
  // null for n < 1 or a failed allocation (the vector is then empty).
  double* checkInitData(int64_t n, bool zero = true);
  // Frees own storage, lets go of a view.
  int cleanData();
  // Views n doubles of the caller from now on (never freed here; sizing to another n leaves
  // the view and makes own storage, the same n writes into the caller's memory). 0 for null or n < 1.
  int setData(double* p, int64_t n);
  // Lets go of a view (own storage is freed); the vector is empty afterwards.
  int deRefData();
  bool isView() const { return m_bView; }
  // The largest value; 0.0 when empty.
  double getValueMax() const;
  // Every element divided by the square root of the sum of the squares (unit Euclidean
  // length); an empty or all-zero vector stays as it is. 1.
  int normSumSqrt();
  // Sizes to n and copies n values from src; 0 when src is null or sizing fails.
  int copy2Mtx(const double* src, int64_t n);
  double& operator[](int64_t i) { return m_pData[i]; }
  const double& operator[](int64_t i) const { return m_pData[i]; }

 protected:
  double* m_pData = nullptr;
  int64_t m_nSize = 0;
  bool m_bView = false;
};

// The archive form of a vector is the channel-pair record form "MMATRIX1DX" (version
// 20120222) with no pair of channels and no backup: tag, version, current index 0, row and
// column channel 0, combination code 1, the count, a presence flag and the values, then a
// backup count 0 and a backup flag 0. Reading takes the values and skips a stored backup, so
// records written by the channel-pair class read as vectors too.
class CMMatrix1D9File : public CMMatrix1D {
 public:
  CMMatrix1D9File() = default;
  explicit CMMatrix1D9File(int64_t n) : CMMatrix1D(n) {}

  // 1 after storing; loading gives 1, or 0 after a message for a wrong tag or version, a count
  // the archive cannot hold or a lack of memory (the vector is then empty).
  int serialize(CArchive& ar);
};

class CMMatrix1Dqv : public CMMatrix1D9File {
 public:
  CMMatrix1Dqv() = default;
  explicit CMMatrix1Dqv(int64_t n) : CMMatrix1D9File(n) {}
  CMMatrix1Dqv(const CMMatrix1Dqv& other) = default;
  CMMatrix1Dqv& operator=(const CMMatrix1Dqv& other) = default;
  // A deep copy of src; 0 when src is null or sizing fails (an empty src empties this one).
  int copyx(const CMMatrix1Dqv* src);
};
