// CShow3DSelect and CShow3DSelectqv: the small OpenGL drawer of a volume's selection box that
// every OpenGL volume renderer holds: the box's twelve edges and the material of the region
// outside the box.
#pragma once

#include "render3d/gl/GLmaterialqv.h"

class C3DSelectqv;

class CShow3DSelect {
 public:
  CShow3DSelect();
  CShow3DSelect(const CShow3DSelect&) = default;
  CShow3DSelect& operator=(const CShow3DSelect&) = default;
  virtual ~CShow3DSelect() = default;

  // The twelve edges of the record's box (its bounds times its resolution) as unlit lines in
  // the record's first colour, into the current context; the lighting switch is restored.
  // 0 for a null record or one whose draw flag is 0, else 1.
  int drawSelect(C3DSelectqv* selection);
  // Makes `nonSelectMaterial` the current OpenGL material. 1.
  int setNonSelectMtl();

  float lineWidth = 1.0f;
  CGLmaterialqv1Face nonSelectMaterial;  // a mid grey after construction
};

class CShow3DSelectqv : public CShow3DSelect {
 public:
  CShow3DSelectqv() = default;
  CShow3DSelectqv(const CShow3DSelectqv&) = default;
  CShow3DSelectqv& operator=(const CShow3DSelectqv&) = default;
  ~CShow3DSelectqv() override = default;
};
