// Giving a shape mesh a material: the shapes draw with their own material, not the engine's
// current one, so the next instance of the mesh drawn shows that colour.
#pragma once

#include "render3d/d3d_11/MMaterial.h"
#include "render3d/d3d_11/ShapeT.h"

// The mesh (none for null) takes the material, its colour the material's diffuse colour, opaque.
inline void setShapeMaterial(CShapeT* mesh, const CMMaterialqv& material) {
  if (!mesh) return;
  mesh->material.m_mat = material.m_mat;
  mesh->fColor[0] = material.m_mat.Diffuse.x;
  mesh->fColor[1] = material.m_mat.Diffuse.y;
  mesh->fColor[2] = material.m_mat.Diffuse.z;
  mesh->fColor[3] = 1.0f;
}
