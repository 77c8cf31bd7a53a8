// The OpenGL drawer of a volume's 3D selection box, CShow3DSelect and CShow3DSelectqv: the
// box's frame as four line loops, and the materials with which the caller draws the selected,
// the unselected and the cut-edge parts of the volume.
#pragma once

#include "afx/Types.h"
#include "render3d/gl/GLmaterialqv.h"

class C3DSelectqv;

class CShow3DSelect {
 public:
  CShow3DSelect() = default;
  // Both copy every member: the materials whole and the box's address.
  CShow3DSelect(const CShow3DSelect&) = default;
  CShow3DSelect& operator=(const CShow3DSelect& other);
  virtual ~CShow3DSelect() = default;

  // Stores the box; 0 for a null or hidden one. Otherwise the frame material, reset, takes the
  // box's frame colour as current and ambient colour, and the frame is drawn with lines of
  // width 6 between the box's bounds (location -/+ range / 2 in whole voxels, times the
  // resolution): the loops at z high and z low, then those at y high and y low. 1.
  int drawSelect(C3DSelectqv* box);
  // The select or non-select material made current, then in the stored box's select or
  // non-select colour when a box is stored. The material's result.
  int setSelectMtl();
  int setNonSelectMtl();
  // The cut-edge material's colours from a byte by the stored box's cut mode: 1 (v, 0, 0);
  // 2 or 3 (0, v, 0); any other mode, or no box, (v, v, v). 1.
  int setCutEdgeMtl(BYTE v);
  // The same from a value in -1..1, as given: 1 (x, 0, 0); 2 (0, x, 0); 3 (0, 0, x); other
  // (x, x, x). 1.
  int setCutEdgeMtl_N1_P1(float x);
  // The cut-edge, the non-select and the select material back to their defaults. 1.
  int initSelectMtl();

  C3DSelectqv* box = nullptr;  // the box of the last drawSelect; not owned
  CGLmaterialqv1Face selectMaterial;
  CGLmaterialqv1Face nonSelectMaterial;
  CGLmaterialqv1Face cutEdgeMaterial;
  CGLmaterialqv1Face frameMaterial;

 private:
  int cutMode() const;
};

class CShow3DSelectqv : public CShow3DSelect {};
