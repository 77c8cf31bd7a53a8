// CAnaDatProcess, CAnaDatProcess2Rotate and CAnaDatProcessqv: the volume processor, which changes
// one bound anatomical volume in place. It holds its bindings and, for now, the neighbour
// smoothing that the document runs after moving volumes into head coordinates; the other
// processing layers and the dialogs come with the MRI viewer.
#pragma once

#include "afx/Types.h"

class CAnaDataqv;
class CAtmDta2DRndqv;
class CFaceAnaDataqv;

class CAnaDatProcess {
 public:
  CAnaDatProcess() = default;
  CAnaDatProcess(const CAnaDatProcess&) = default;
  CAnaDatProcess& operator=(const CAnaDatProcess&) = default;
  virtual ~CAnaDatProcess() = default;

  CAnaDataqv* anaData = nullptr;          // the volume worked on; not owned
  CAtmDta2DRndqv* renderer = nullptr;     // the renderer that shows it; not owned
  int operationCode = 1;                  // two-volume operation: 0 subtract, 1 add, 2 times
  CFaceAnaDataqv* volumeListA = nullptr;  // not owned
  CFaceAnaDataqv* volumeListB = nullptr;  // not owned
};

class CAnaDatProcess2Rotate : public CAnaDatProcess {
 public:
  CAnaDatProcess2Rotate() = default;
  ~CAnaDatProcess2Rotate() override = default;

  // Every voxel becomes the mean grey of itself and the cube of half width n around it (the
  // centre counted twice, neighbours outside the volume skipped), without marks. 0 without
  // voxels, or (with "Not enough memory?") when the output cannot be allocated.
  int lowpassNeighborAverageX(INT64 n);
};

class CAnaDatProcessqv : public CAnaDatProcess2Rotate {
 public:
  CAnaDatProcessqv() = default;
  CAnaDatProcessqv(const CAnaDatProcessqv&) = delete;
  CAnaDatProcessqv& operator=(const CAnaDatProcessqv&) = delete;
  ~CAnaDatProcessqv() override = default;
};
