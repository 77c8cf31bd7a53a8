// The region-of-interest overlays of an engine's scene, CShowD3DSelect ... CShowD3DSelectqv: a
// box of twelve edge cylinders, or a sphere, from a volume's 3D selection (centre and size in
// voxels times the resolution) or from six bounds.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "render3d/d3d_11/ShapeT.h"
#include "render3d/d3d_11/ShapeTqvSelector3D.h"

#include <memory>

class C3DSelectqv;
class CM3Dqv;

class CShowD3DSelect : public CShapeTqvSelector3D {
 public:
  // The selector's material (0.6, 0.6, 0.6) with power 90, until its content is loaded.
  CShowD3DSelect();
  ~CShowD3DSelect() override;

  // The box colour and the material from it: ambient, diffuse and specular, power 20.
  int initMaterialColorRef(COLORREF colour);
  // The same from a packed 0xAARRGGBB colour.
  int initMaterialColorD3D(DWORD argb);
  // Rotation, translation and scale back to the identity. 1.
  int releaseAll();

  std::unique_ptr<CShapeTqv> m_pSphere;  // the selection sphere, for the owner to draw
  double m_dSizeValue = 2.0;             // nothing here reads it
  CM3Dqv* m_pM3Dqv = nullptr;            // the engine last given; not owned
  C3DSelectqv* m_p3DSelect = nullptr;    // the selection last given; not owned

 protected:
  // A given selection and engine are stored (null keeps the stored ones); false without a
  // selection, for a selection not shown, or without an engine.
  bool takeSelection(C3DSelectqv* select, CM3Dqv* engine);
  // A given engine is stored; false for a null array, a count below 6 or no engine.
  bool takeBounds(int count, const double* bounds, CM3Dqv* engine);
  // The selection's box in scene units: x min, x max, y min, y max, z min, z max.
  void selectionBounds(double out[6]) const;
  // The selector drawn with the stored engine, its light set and camera.
  void bindSelector();
};

class CShowD3DSelect01Rect : public CShowD3DSelect {
 public:
  // The box of the selection (centre -/+ size / 2, times the resolution, in double) made and
  // drawn; the selector's draw result (0 drawn, E_FAIL not drawn), or 0 when no selection or
  // engine is known or the selection is not shown.
  int drawSelect(C3DSelectqv* select, CM3Dqv* engine);
  // The box from x min, x max, y min, y max, z min, z max made and loaded but not drawn; the
  // load's result, or 0 for a null array, a count below 6 or no engine.
  int drawSelectROI(int count, double* bounds, CM3Dqv* engine);

 protected:
  int makeBox(const double bounds[6]);
};

class CShowD3DSelect01Sphere : public CShowD3DSelect01Rect {
 public:
  // The selection sphere about the box's centre, its diameter the sum of the three extents / 6,
  // placed by its own translation (the engine's world stays); left for the owner to draw. It is
  // made again only when its diameter, engine or device changes. 1; 0 as for drawSelect.
  int drawSelectSphere(C3DSelectqv* select, CM3Dqv* engine);
  // The same from six bounds; 1, or 0 as for drawSelectROI.
  int drawSelectROISphere(int count, double* bounds, CM3Dqv* engine);

 protected:
  int makeSphere(const double bounds[6]);

 private:
  float m_sphereDiameter = -1;  // the diameter of m_pSphere's mesh
};

class CShowD3DSelectqv : public CShowD3DSelect01Sphere {};
