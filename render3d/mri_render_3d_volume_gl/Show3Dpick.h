// CShow3Dpickqv: draws the current 3D pick of a volume renderer (a wire box around the picked
// voxel and a sphere on it) and keeps the two marker materials, which it stores in the pick
// file "3DPICKQV".
#pragma once

#include "afx/Types.h"
#include "render3d/gl/GLmaterialqv.h"

class C3DPickqv;
class CArchive;

class CShow3Dpickqv {
 public:
  static constexpr int kVersion = 20100528;

  CShow3Dpickqv() = default;
  CShow3Dpickqv(const CShow3Dpickqv&) = default;
  CShow3Dpickqv& operator=(const CShow3Dpickqv&) = default;

  // Keeps the record and draws the twelve edges of the box one voxel around the picked voxel,
  // placed relative to the volume centre, in yellow. 0 for a null or hidden record, else 1.
  int drawPick(C3DPickqv* record);
  // `pickMaterial` takes the record's colour; 0 without a record, else 1.
  int setMK1Color();
  // `pointMaterial` in the record's colour mode with the value: red for mode 1, green for 2
  // and 3, grey otherwise. 1.
  int setMK2Color(unsigned char value);
  // Tag, version, the pick material and the point material. Loading accepts the tag in any
  // case; a wrong tag or version says "Wrong pick file format or version " and gives 0. 1 when
  // every record succeeded.
  int serialize(CArchive& ar);
  int serialize20100528(CArchive& ar);

  C3DPickqv* pickRecord = nullptr;  // not owned
  CGLmaterialqv1Face pointMaterial;
  CGLmaterialqv1Face pickMaterial;

 protected:
  // A sphere on the voxel of the last drawn pick whose grey level (word & 0x0FFF, voxel inside
  // the record's sizes) lies in low .. high and is not 0; the record's value becomes that grey
  // level. 1 when the sphere is drawn, else 0.
  int drawPickPoint(const WORD* words, int low, int high);
  // A smooth filled sphere of radius r at (x, y, z). 1.
  int drawSphere(double x, double y, double z, double r);
  int initPickMaterial();

 private:
  // The picked voxel relative to the volume centre, in the record's spacing.
  void pickCentre(double c[3]) const;
};
