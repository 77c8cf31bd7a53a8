// A whole copy of a GL material. The material's own assignment keeps the target's current
// colour, blending and colour-material settings; the renderers here copy and load every member.
#pragma once

#include "render3d/gl/GLmaterialqv.h"

inline void copyWholeMaterial(CGLmaterialqv1Face& to, const CGLmaterialqv1Face& from) {
  to = from;
  to.currentColor = from.currentColor;
  to.blending = from.blending;
  to.colorMaterialOn = from.colorMaterialOn;
  to.colorMaterialMode = from.colorMaterialMode;
}
