// The small records of the inverse solvers: the statistics of a value array
// (CDataParameters), the computed field at one sensor (CFISnsBcm) and of one source at all
// sensors (CFISrcSnsBcm), and the six-matrix work space of the beamformers (CBFDatax).
#pragma once

#include "outside/matrix/Matrix2D.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"

#include <cstdint>

class CDataParameters {
 public:
  CDataParameters() = default;
  int traceInfo() const { return 1; }

  double minimum = 0.0;   // never above 0 (the search starts at 0)
  double maximum = 0.0;   // never below 0
  double absMaximum = 0.0;
  double positiveMean = 0.0;
  double nonPositiveMean = 0.0;
  double mean = 0.0;
  double sum = 0.0;
  double scale = 0.0;  // 510 / absMaximum (+-255 colour steps); 1 when there is no finite quotient
  int64_t count = 0;   // values evaluated; 0 after a failed evaluation
};

class CFISnsBcm {
 public:
  CFISnsBcm() = default;
  CFISnsBcm(const CFISnsBcm&) = default;
  CFISnsBcm& operator=(const CFISnsBcm&) = default;
  ~CFISnsBcm() = default;

  int64_t snsId = -1;
  int64_t snsIdx = -1;
  int64_t snsId2 = -1;   // second sensor of a derived pair
  int64_t snsIdx2 = -1;
  int32_t pairSign = -1;  // 1 sum, 0 difference, -1 not a pair
  int64_t reserved = 0;
  double bcmp = 0.0;
};

class CFISrcSnsBcm {
 public:
  CFISrcSnsBcm() = default;
  // Deep: the copy owns its own sensor array (none when memory runs out).
  CFISrcSnsBcm(const CFISrcSnsBcm& other);
  CFISrcSnsBcm& operator=(const CFISrcSnsBcm& other);
  ~CFISrcSnsBcm();

  // n elements (all ids -1, value 0); an array of n is reused with its contents. 0 for n <= 0
  // (an existing array of another size is freed first) or when memory runs out.
  int checkInitSnsBcm(int64_t n);
  int checkSnsBcm(int64_t n) const { return snsBcm != nullptr && numSns == n ? 1 : 0; }
  int resetAllSnsBcmp2V(double v);
  // Source record, in-volume flag and both tags; 0 for null. The sensor array is not touched.
  int copySrcInfo(const CFISrcSnsBcm* other);
  int isVoxOut() const { return inVolume == 0 ? 1 : 0; }
  int cleanSnsBcm();

  MAGFIELD source{};
  int64_t numSns = 0;
  CFISnsBcm* snsBcm = nullptr;  // owned, numSns elements
  int32_t inVolume = 1;
  int32_t srcTag1 = 0;
  int32_t srcTag2 = 0;
  bool flag = false;  // not copied
};

class CBFDatax {
 public:
  CBFDatax() = default;
  CBFDatax(const CBFDatax&) = default;
  CBFDatax& operator=(const CBFDatax&) = default;

  // Frees the six matrices, then (nSns > 0, nCmp 1 to 3) makes them zero-filled of the shapes
  // nCmp x nSns, nCmp x nCmp (three), nSns x nCmp, nCmp x nSns. 0 for other sizes.
  int initDataSpace(int64_t nSns, int64_t nCmp);
  int checkData(int64_t nSns, int64_t nCmp) { return initDataSpace(nSns, nCmp); }
  int cleanData();

  CMMatrix2Dqv m[6];
};
