// CVlmPt2RndCell: the corner and face tables of a voxel cell and the gradient vectors at its
// eight corners and six faces, for callers that draw a voxel as more than one point.
#pragma once

#include "afx/Types.h"

class CAnaDataqv;
class CRawVtxNmls;

class CVlmPt2RndCell {
 public:
  CVlmPt2RndCell();
  CVlmPt2RndCell(const CVlmPt2RndCell&) = default;
  CVlmPt2RndCell& operator=(const CVlmPt2RndCell&) = default;
  ~CVlmPt2RndCell() = default;

  // Each fills one table. 1.
  int initVI8();
  int initVF8();
  int initVI6();
  int initVF6();
  int initNF6();
  // The eight corner (six face) vectors of voxel (x, y, z), slice = NY * NZ, from the centre
  // grey level c and the grey levels of its neighbours, times the normal scale, into out[0..7]
  // (out[0..5]), three floats each. 0 without volume, voxels or output, else 1.
  int getNml8Pt(INT64 x, INT64 y, INT64 z, INT64 slice, unsigned short c, float** out);
  int getNml6Pt(INT64 x, INT64 y, INT64 z, INT64 slice, unsigned short c, float** out);

  CAnaDataqv* anaData = nullptr;  // not set by the constructor's caller; not owned
  CRawVtxNmls* normalSettings = nullptr;  // its normal scale is used; null: scale 1
  int cornerI8[8][4];  // (x, y, z, 1), x changing fastest
  float cornerF8[8][4];  // the same at +-0.25, w 1
  int faceI6[6][4];
  float faceF6[6][4];  // the y and z pairs in the opposite order to faceI6
  float faceN6[6][4];  // outward face normals, w 1

 private:
  double scale() const;
  // The word of voxel (x, y, z); null without volume, voxels or output.
  const WORD* centreWord(INT64 x, INT64 y, INT64 z, INT64 slice, float** out) const;
};

class CVlmPt2RndCellqv : public CVlmPt2RndCell {
 public:
  CVlmPt2RndCellqv() = default;
};
