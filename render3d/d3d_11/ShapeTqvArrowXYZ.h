// CShapeTqvArrowXYZ, the coordinate cross of the engine's scene: three arrows along +X (green),
// +Y (red) and +Z (blue) through the origin of the engine's world frame or a given point of it.
#pragma once

#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/ShapeT.h"

#include <memory>

class CShapeTqvArrowXYZ : public CShapeTqv {
 public:
  CShapeTqvArrowXYZ() = default;
  // Deletes the six arrow meshes, the last pair's second mesh first.
  ~CShapeTqvArrowXYZ() override;

  using CShapeT::LoadContent;
  // Draws the three arrows at the origin in their fixed colours.
  void OnRender() override;
  // Makes the shape's GPU objects, its blue material and the three arrows from the four sizes.
  // True.
  virtual bool LoadContent();
  // Draws the three arrows at (tx, ty, tz) of the engine's world, all in `colour`.
  virtual void OnRenderT(float tx, float ty, float tz, const DirectX::XMVECTORF32& colour);

  // The three arrow pairs, each along +Y; returns 0.
  int make3DirAxes(float shaftDiameter, float shaftLength, float headDiameter, float headLength);

  std::unique_ptr<CMeshTqv> axisMesh[3][2];  // first and second arrow mesh of pairs 0, 1, 2
  float fShaftDiameter = 10.0f;
  float fShaftLength = 300.0f;
  float fHeadDiameter = 20.0f;
  float fHeadLength = 30.0f;

 protected:
  // The three blocks at (tx, ty, tz) of the engine's world: in their own colours when `colour`
  // is null, else all in it (with the own material on).
  void drawAxes(float tx, float ty, float tz, const DirectX::XMVECTORF32* colour);
};
