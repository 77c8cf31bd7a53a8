// The records of the outside analysis-data library that anatomical volumes and their list hold:
// the pick slice of the 3D windows, the light material and the vertex-normal settings of 3D
// rendering. Each writes its own small tagged record where its owner's archive places it.
#pragma once

#include "afx/Types.h"

class CArchive;
class CWnd;

// The pick slice shared by the 3D windows: slice indices, sizes and spacing of the volume.
class C3DPickqv {
 public:
  static constexpr int kVersion = 20240601;

  C3DPickqv() = default;
  C3DPickqv(const C3DPickqv&) = default;
  C3DPickqv& operator=(const C3DPickqv&) = default;
  virtual ~C3DPickqv() = default;

  // Record "3DPICKQV": version, the three slice indices, the three sizes (int32 each) and the
  // three spacings (double each). Loading: 1 when read; 0 for another tag or version, with
  // the pick left as it was.
  int serialize(CArchive& ar);

  INT32 sliceX = 0, sliceY = 0, sliceZ = 0;
  INT32 sizeX = 0, sizeY = 0, sizeZ = 0;
  double spaceX = 1.0, spaceY = 1.0, spaceZ = 1.0;
};

// The light material of a volume's 3D rendering: the window its dialogs are owned by and the
// transparency switch. The material dialogs come with the 3D renderers.
class CAMaterial {
 public:
  CAMaterial() = default;
  CAMaterial(const CAMaterial&) = default;
  CAMaterial& operator=(const CAMaterial&) = default;
  virtual ~CAMaterial() = default;

  CWnd* ownerWindow = nullptr;  // not owned, not stored
  INT32 transparency = 0;
};

class CAMaterial9File : public CAMaterial {
 public:
  static constexpr int kVersion = 20240601;

  // Record "AMATERIAL": version and the transparency switch; 0 for another tag or version.
  int serialize(CArchive& ar);
};

class CAMaterialqv : public CAMaterial9File {};

// The vertex-normal settings of a volume's 3D rendering. It holds nothing yet beyond its
// record, which keeps its place in the volume archive.
class CRawVtxNmls {
 public:
  static constexpr int kVersion = 20240601;

  CRawVtxNmls() = default;
  CRawVtxNmls(const CRawVtxNmls&) = default;
  CRawVtxNmls& operator=(const CRawVtxNmls&) = default;
  virtual ~CRawVtxNmls() = default;

  int setDefault() { return 1; }
  // Record "RAWVTXNMLS": the version only; 0 for another tag or version.
  int serialize(CArchive& ar);
};

// The point bag a volume carries; nothing of it is used beyond its life with the volume.
class C3DPtBagIqv {
 public:
  C3DPtBagIqv() = default;
  C3DPtBagIqv(const C3DPtBagIqv&) = delete;
  C3DPtBagIqv& operator=(const C3DPtBagIqv&) = delete;
  virtual ~C3DPtBagIqv() = default;
};
