// The inverse data of the radiator scans: per voxel, one sensor beam per radiator (a candidate
// source orientation), each beam the strongest sensors of the lead field projected onto that
// orientation; the source grid, a work beam over all sensors and the pick of the strongest.
//
// The radiators of a voxel are the distinct unit directions of a lattice of n values per axis
// from -1 to 1, one of each pair d and -d (a dipole and its reverse give the same beam up to
// sign) and without the zero vector: 13 for n = 3, 49 for n = 5 (not n^3). The direction table
// is kept here, so the scans walk the same list. The store refuses a size beyond the memory
// available before allocating anything.
#pragma once

#include "dsp/algebra/SortItm.h"
#include "outside/matrix/Vector.h"

#include <array>
#include <cstdint>
#include <vector>

class CFISrcSnsLf;
class CGrid3D;

class COSnsBeam {
 public:
  int32_t snsID = -1;
  int32_t chnlID = -1;
  double lfB = 0.0;
};
class COSnsBeamqv : public COSnsBeam {};

class CRadSnsBeam {
 public:
  CRadSnsBeam() = default;
  CRadSnsBeam(const CRadSnsBeam& other) { *this = other; }
  // Deep: the target gets its own entries.
  CRadSnsBeam& operator=(const CRadSnsBeam& other);
  ~CRadSnsBeam() { cleanSnsBeam(); }

  int initSnsBeam(int64_t entries);
  int cleanSnsBeam();
  int computSnsBeamRms();
  double getSnsLfB(int64_t index) const;
  int setLfB(int64_t index, double value);
  int applyGain2LfB(double gain);

  int64_t count = 0;
  COSnsBeamqv* entries = nullptr;  // owned
  double rms = 0.0;
};
class CRadSnsBeamqv : public CRadSnsBeam {};

class CSrcRadSnsBeam {
 public:
  CSrcRadSnsBeam() = default;
  CSrcRadSnsBeam(const CSrcRadSnsBeam& other) { *this = other; }
  CSrcRadSnsBeam& operator=(const CSrcRadSnsBeam& other);
  ~CSrcRadSnsBeam() { cleanRadSns(); }

  int initRadSns(int64_t radiators, int64_t entries);
  int cleanRadSns();

  int64_t inUse = 1;
  int64_t count = 0;
  CRadSnsBeamqv* beams = nullptr;  // owned

 protected:
  int copyBeams(const CSrcRadSnsBeam& other);
};

class CSrcRadSnsBeamqv : public CSrcRadSnsBeam {
 public:
  CSrcRadSnsBeamqv() = default;
  CSrcRadSnsBeamqv(const CSrcRadSnsBeamqv& other) : CSrcRadSnsBeam() { *this = other; }
  // The beams; the target keeps its in-use flag.
  CSrcRadSnsBeamqv& operator=(const CSrcRadSnsBeamqv& other);
  int copySrcSnsLf(const CFISrcSnsLf* leadField);
};

class CMDataInvRadiator {
 public:
  CMDataInvRadiator() = default;
  CMDataInvRadiator(const CMDataInvRadiator& other) { *this = other; }
  // Deep copies of the grid, the voxels and the work beam; the pick buffers are not copied.
  CMDataInvRadiator& operator=(const CMDataInvRadiator& other);
  ~CMDataInvRadiator();

  // The distinct hemisphere unit directions of an n-value lattice (see the file comment).
  static std::vector<std::array<double, 3>> radiatorDirections(int64_t n);
  // Their number, from a closed form (no table is made); 0 for n outside 2 .. 1000.
  static int64_t radiatorCount(int64_t n);
  // Bytes that making the table of n needs.
  static double directionBytes(int64_t n);
  // Bytes of the beams of `voxels` voxels with `radiators` directions of m entries each.
  static double beamBytes(int64_t voxels, int64_t radiators, int64_t m);

  // voxels x radiators(n) beams of m entries; 0 for a non-positive value, when the memory
  // needed is beyond what is available ("Not enough memory for the radiator beams: ...") or
  // an allocation fails.
  int initSrcRadSnsLfB(int64_t voxels, int64_t n, int64_t m);
  // The same with the table radiatorDirections(n) the caller has made already.
  int initSrcRadSnsLfB(int64_t voxels, int64_t n, int64_t m, std::vector<std::array<double, 3>> directions);
  int cleanSrcRadSnsLfB();
  // 1 when `bytes` more fit into the available memory; else "Not enough memory for the radiator
  // beams: ..." and 0.
  static int enoughMemory(double bytes);
  CSrcRadSnsBeamqv* getVxlSnsLf4VxlID(int64_t voxel) const;
  CSrcRadSnsBeamqv* getVxlSnsLfPt() const { return m_voxels; }
  int64_t nextVoxID(int forward);
  int setGrid3D(const CGrid3D* grid);
  CGrid3D* getGrid3D() const { return m_grid; }
  int cleanSrcGrid();
  int64_t getFwdSns() const { return m_nFwdSns; }
  // Direction i of the radiators of every voxel; null outside them.
  const double* getRadDirection(int64_t i) const;

  CVectorqv m_vector;
  int64_t m_nValue = 0;
  int64_t m_nFwdSns = 0;
  int32_t m_bGridValid = 0;
  CMPickQuickqv m_pick;
  CRadSnsBeamqv m_workBeam;
  int32_t m_nValue32 = -1;
  int64_t m_nVoxels = 0;
  int64_t m_nCurrent = -1;
  int64_t m_nDivisions = 0;  // n
  int64_t m_nRadiators = 0;  // directions per voxel
  int64_t m_nBeamSns = 0;    // m

 protected:
  CGrid3D* m_grid = nullptr;              // owned
  CSrcRadSnsBeamqv* m_voxels = nullptr;  // owned, m_nVoxels records
  std::vector<std::array<double, 3>> m_directions;
};

class CMDataInvRadiator02Prcs : public CMDataInvRadiator {
 public:
  // 1 when 0 < m < forward sensors and the pick buffers are ready for m of them.
  int checkInitPickBuff();
};

class CMDataInvRadiatorqv : public CMDataInvRadiator02Prcs {};
