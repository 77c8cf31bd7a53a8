// CShowM3Dpickqv: the volume's 3D pick drawn on the Direct3D engine (a box of line cylinders
// around the picked voxel and a sphere coloured by its grey level), and the archive of the two
// marker materials.
#pragma once

#include "render3d/d3d_11/MBasicShape.h"
#include "render3d/d3d_11/MMaterial.h"

class C3DPickqv;
class CArchive;
class CM3Dqv;

class CShowM3Dpickqv {
 public:
  static constexpr int kVersion = 20100528;

  CShowM3Dpickqv();
  ~CShowM3Dpickqv();

  // Keeps the record and draws the box one voxel size to each side of the picked voxel. 0 for a
  // null or hidden record (or without engine), else 1.
  int drawPick(C3DPickqv* pick);
  // The point material from an 8-bit value by the record's colour mode: 1 red, 2 and 3 green,
  // any other grey. 1.
  int setMK2Color(unsigned char value);
  // The pick material from the record's colour. 0 without record.
  int setMK1Color();
  // Tag "3DPICKQV", version 20100528, the pick material, then the point material. Loading
  // keeps both materials as they were unless the whole archive is read. 1 or 0.
  int serialize(CArchive& ar);
  // The two materials of version 20100528 (pick, then point); 1 when both are read or written.
  int serialize20100528(CArchive& ar);

  CM3Dqv* engine = nullptr;     // set by the owner; not owned
  C3DPickqv* pick = nullptr;    // the record of the last drawPick; not owned
  CMBasicShapeqv shapes;
  CMMaterialqv pointMaterial;   // the picked-point sphere
  CMMaterialqv pickMaterial;    // the pick's own colour

 protected:
  // The sphere at the picked voxel of the kept record, from its voxel words: the grey level
  // (word & 0x0FFF) becomes the record's value; a voxel outside the volume (value kept), a
  // hidden pick, grey 0 or a grey level outside [low, high] draws nothing (0). 1 when drawn.
  int drawPickPoint(const unsigned short* voxels, int low, int high);
  // A sphere of diameter `size` at (x, y, z) in the point material. 0 without engine.
  int drawSphere(double x, double y, double z, double size);
  // Both materials to the material defaults. 1.
  int initPickMaterial();

 private:
  // The box centre of the kept record's pick, in scene units.
  void pickCentre(double& x, double& y, double& z) const;
};
