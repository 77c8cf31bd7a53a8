// CShapeTqvLighters, the markers of the engine's lights: a cone for each directional or spot
// light that is on and a sphere for each point light that is on.
#pragma once

#include "render3d/d3d_11/ShapeT.h"

class CMLightqv;

class CShapeTqvLighters : public CShapeTqv {
 public:
  CShapeTqvLighters() = default;
  ~CShapeTqvLighters() override = default;

  // Remakes the shape's GPU objects (LoadContent(0, -1)), then draws a marker for each of the
  // eight lights of `lights` that is on: meshCone for types 0 and 2, meshSphere for type 1
  // (made beforehand with mkCone and mkSphere; an empty slot draws nothing), none for other
  // types. A marker sits at its light's position with its +Y axis turned along the light's
  // direction, in the engine's world, drawn with the shape's own pipeline and its material with
  // red emission (the shape's material itself is not changed); nothing is drawn when the
  // resources could not be made. Only mWorld, mInvTrnsWorldviewProj and mWorldViewProj of the
  // b0 record are written. hrLast; E_FAIL, doing nothing, without an engine with device and
  // context.
  int makeLighter8(CMLightqv& lights);
};
