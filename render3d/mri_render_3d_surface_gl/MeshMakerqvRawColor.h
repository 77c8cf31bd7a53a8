// CMeshMakerqvRawColor: the mesh maker with the fixed normal and grey colours from the volume.
#pragma once

#include "render3d/mri_render_3d_surface_gl/MeshMaker7Render2RawColor.h"

class CMeshMaker7ShowRawColor : public CMeshMaker7Render2RawColor {
 public:
  // Draws into the current GL frame; 0 when nothing could be drawn.
  int showRawColorMesh(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles,
                       CVolumRenderFaceqv* face);
  int showMeshRawColor();
  int showMeshRawColorMergeDpl();
  int showMeshRawColorMergeSam();
};

class CMeshMaker8FileRawColor : public CMeshMaker7ShowRawColor {};

class CMeshMakerqvRawColor : public CMeshMaker8FileRawColor {
 public:
  // Frees the grid and forgets the bindings. 1.
  int releaseResource();
};
