// CMeshMakerqvNmlVtx: the mesh maker with the vertex position as normal.
#pragma once

#include "render3d/mri_render_3d_surface_gl/MeshMaker7Render2NmlVtx.h"

class CMeshMaker7ShowNmlVtx : public CMeshMaker7Render2NmlVtx {
 public:
  // Draws into the current GL frame; 0 when nothing could be drawn.
  int showNmlVtxMesh(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles,
                     CVolumRenderFaceqv* face);
  int showMeshNmlVtx();
  int showMeshNmlVtxMergeDpl();
  int showMeshNmlVtxMergeSam();
};

class CMeshMaker8FileNmlVtx : public CMeshMaker7ShowNmlVtx {
 public:
  // Frees the grid and forgets the bindings. 1.
  int releaseResource();
};

class CMeshMakerqvNmlVtx : public CMeshMaker8FileNmlVtx {};
