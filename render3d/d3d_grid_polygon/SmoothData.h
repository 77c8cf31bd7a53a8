// The smoothing data CSmoothData ... CSmoothDataqv: for every grid cube of a polygonised surface,
// where its vertices start in a vertex buffer and how many there are, with the buffer and the
// vertices used it was made for.
#pragma once

#include <cstdint>

class CMVBqv;

class CSmoothData {
 public:
  CSmoothData() = default;
  // Copies hold their own cube arrays.
  CSmoothData(const CSmoothData& other);
  CSmoothData& operator=(const CSmoothData& other);
  ~CSmoothData();

  // 1 when vb is not null, is the buffer the data was made for and still has the vertices used
  // it had then; else 0.
  int checkSmoothDataSanity(const CMVBqv* vb) const;

  int64_t* m_pCubeStart = nullptr;  // buffer index of each cube's first vertex, owned
  int32_t* m_pCubeCount = nullptr;  // vertices of each cube, owned
  int64_t m_nCx = 0, m_nCy = 0, m_nCz = 0;  // cube (i, j, k) is entry (i * cy + j) * cz + k
  CMVBqv* m_pVB = nullptr;                 // not owned
  int64_t m_nVtxUsed = 0;
  // Voxel sizes of the grid along x, y and z, which scale the smoothing's merge tolerance;
  // the polygonising facade stores the grid's with the buffer.
  double m_dVoxel[3] = {1.0, 1.0, 1.0};

  // Prepares empty cube arrays for cx * cy * cz cubes (the old ones released first, the buffer
  // and vertices used reset). 0 for a count below 1 or an allocation that fails (then "Initialize
  // triangle smooth data error!" and the data stays empty).
  int checkInitPSBuf(int64_t cx, int64_t cy, int64_t cz);
  // Releases the cube arrays and zeroes the counts, the buffer and the vertices used. 1.
  int cleanPSBuf();
};

// One cube's triangle set.
struct SMOOTHTRISET {
  int64_t nVtx = 0;
  float* pData = nullptr;  // owned
};

class CSmoothData01Trisets : public CSmoothData {
 public:
  CSmoothData01Trisets() = default;
  // The triangle sets are not copied: a copy starts without them.
  CSmoothData01Trisets(const CSmoothData01Trisets& other) : CSmoothData(other) {}
  CSmoothData01Trisets& operator=(const CSmoothData01Trisets& other);
  ~CSmoothData01Trisets() { cleanTriSets(); }

  // Releases every set and the list; 0.
  int cleanTriSets();
  // Builds no sets; 0.
  int grid2tris02() { return 0; }

  SMOOTHTRISET** m_pTriSets = nullptr;  // malloc'd list
  int64_t m_nTriSets = 0;
};

class CSmoothDataqv : public CSmoothData01Trisets {};
