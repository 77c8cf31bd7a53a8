// The records of the outside analysis-data library that anatomical volumes, their list and the
// slice renderer hold: the pick slice of the 3D windows, the light material and the
// vertex-normal settings of 3D rendering, the point bag, the polygon and the pixel block. Each writes its own small tagged record where its owner's archive places it.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"

#include <vector>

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

class CDC;

// A closed polygon of integer (u, v) vertices in drawing order.
class CPolyGonqv {
 public:
  static constexpr int kVersion = 20240601;

  CPolyGonqv() = default;
  CPolyGonqv(const CPolyGonqv&) = default;
  CPolyGonqv& operator=(const CPolyGonqv&) = default;
  virtual ~CPolyGonqv() = default;

  // The outline, closed back to the first vertex, with the device context's current pen; 0
  // without a device context, 1 otherwise (nothing is drawn below two vertices).
  int drawPolygon(CDC* dc) const;
  // Non-zero when (u, v) lies inside (even-odd rule; points on the outline count as inside).
  int isInPolygon01(int u, int v) const;
  // Record "POLYGONQV": version, vertex count (int32), then u, v (int32 each) per vertex.
  // Loading: 0 for another tag or version, or a count that is negative or more than the
  // archive holds; the polygon is then left as it was.
  int serialize(CArchive& ar);

  std::vector<POINT> vertices;
};

// A block of 32-bit pixels with its width and height.
class CMBitmapx {
 public:
  CMBitmapx() = default;
  CMBitmapx(const CMBitmapx&) = delete;
  CMBitmapx& operator=(const CMBitmapx&) = delete;
  virtual ~CMBitmapx();

  // Makes the block width x height pixels (kept when it has that size already); non-zero on
  // success, 0 for a size below 1 or when it cannot be allocated.
  int checkInit(int width, int height);
  // Makes the block width x height and copies those pixels into it; non-zero on success.
  int setColor(const DWORD* source, int width, int height);
  void release();

  DWORD* pixels = nullptr;  // owned; width * height pixels
  int width = 0;
  int height = 0;
};
