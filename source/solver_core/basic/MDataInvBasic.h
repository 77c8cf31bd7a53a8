// The bases of the inverse data stores: CMDataInvBasic (source grid, one SVD shared by a
// scan, sort records and the inverse parameter block) and CMDataSrcSnsWts (the base of the
// source-sensor weight stores).
#pragma once

#include "outside/matrix/Vector.h"
#include "source/solver_core/basic/SrcSnsBcm.h"

#include <cstdint>

class CDataParameters;
class CDataSvdqv;
class CGrid3D;
class CSortDataqv;

// The sorted-data array both bases own. A copy holds its own records with the other's values
// (none when memory runs out).
class CSortDataArray {
 public:
  CSortDataArray() = default;
  CSortDataArray(const CSortDataArray& other) { *this = other; }
  CSortDataArray& operator=(const CSortDataArray& other);
  ~CSortDataArray() { clean(); }
  // n records: the same n keeps them; another n replaces them. 0 for n <= 0 (after freeing)
  // or when a record cannot be made (nothing is then held).
  int checkInit(int64_t n);
  int clean();
  CSortDataqv** data = nullptr;
  int64_t count = 0;
};

class CMDataInvBasic {
 public:
  CMDataInvBasic() = default;
  // Deep copies: the copy owns its own grid, shared SVD and sort records (each absent when the
  // other has none or memory runs out); nothing owned is ever shared.
  CMDataInvBasic(const CMDataInvBasic& other) { *this = other; }
  CMDataInvBasic& operator=(const CMDataInvBasic& other);
  ~CMDataInvBasic();

  // 0 for null; otherwise the owned copy (made on first use) takes *grid.
  int setGrid3D(const CGrid3D* grid);
  CGrid3D* getGrid3D() const { return m_pGrid; }
  // The shared SVD (made on first use) sized for a rows and b x c columns (c 1 to 3,
  // a >= b c); null when it cannot be made or sized.
  CDataSvdqv* initShareSvd(int64_t a, int64_t b, int64_t c);
  CDataSvdqv* getShareSvd() const { return m_pShareSvd; }
  int checkInitSortData(int64_t n) { return m_sortData.checkInit(n); }
  CSortDataqv** getSortDataqv() const { return m_sortData.data; }
  int64_t getSortDataCount() const { return m_sortData.count; }
  int cleanSortData() { return m_sortData.clean(); }
  int cleanShareSVD();
  int cleanSrcGrid();
  // Statistics of n values (see CDataParameters); 0 (count 0) for n < 2 or null values.
  static int computBparam(int64_t n, const double* values, CDataParameters* out);

  CVectorqv m_vector;
  int32_t m_nGridMatches = 0;
  // The parameter block (the inverse settings dialog edits it).
  int32_t m_nBeamMode = 2;  // 0 All, 1 LF Normal, 2 LF Norm Vec, 3 LF Vector, 4 LF SvdW, 5 Prox
  int32_t m_nTotalSns = 90;
  int32_t m_nNormalSns = 90;
  int32_t m_nVectorSns = 0;
  int64_t m_nKeySns = 60;
  int32_t m_nReservedIdx = -1;

 protected:
  CGrid3D* m_pGrid = nullptr;          // owned
  CDataSvdqv* m_pShareSvd = nullptr;   // owned
  CSortDataArray m_sortData;
};

class CMDataSrcSnsWts {
 public:
  CMDataSrcSnsWts() = default;
  // Copies the parameters and counts and the embedded record (deep); each store keeps its
  // own sort records.
  CMDataSrcSnsWts(const CMDataSrcSnsWts& other) { *this = other; }
  CMDataSrcSnsWts& operator=(const CMDataSrcSnsWts& other);
  ~CMDataSrcSnsWts() = default;

  int checkInitSortData(int64_t n) { return m_sortData.checkInit(n); }
  CSortDataqv** getSortDataqv() const { return m_sortData.data; }
  int cleanSortData() { return m_sortData.clean(); }

  CVectorqv m_vector;
  int64_t m_nCountParam = 30;
  int32_t m_nIndexParam = -1;
  int32_t m_nModeParam = 0;
  int64_t m_nSns = 0;
  int64_t m_nLfMnt = 0;
  int64_t m_nFurtherParam = 0;
  CFISrcSnsBcm m_srcSnsBcm;

 protected:
  CSortDataArray m_sortData;
};
