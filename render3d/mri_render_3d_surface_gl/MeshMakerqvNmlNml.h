// CMeshMakerqvNmlNml: the mesh maker with a normal grid. Its show entry keeps the normal grid
// in step with the grid: every condition that rebuilds the grid rebuilds the normals too.
#pragma once

#include "render3d/mri_render_3d_surface_gl/MeshMaker7Render2NmlNml.h"

class CMeshMaker7ShowNmlNml : public CMeshMaker7Render2NmlNml {
 public:
  // Draws into the current GL frame; 0 when nothing could be drawn.
  int showNmlNmlMesh(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles,
                     CVolumRenderFaceqv* face);
  int showMeshNmlNml();
  int showMeshNmlNmlMergeDpl();
  int showMeshNmlNmlMergeSam();

 protected:
  // The settings check, freeing the normal grid with the grid. 0 when nothing can be drawn.
  int checkUpdateNmlNmlRndData(CAnaDataqv* volume, CVolumRenderFaceqv* face);
};

class CMeshMaker8FileNmlNml : public CMeshMaker7ShowNmlNml {
 public:
  // Rebuilds the grid, the normal grid and the settings from the volume. 1.
  int refreshRender(int flag, CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles,
                    CVolumRenderFaceqv* face);
};

class CMeshMakerqvNmlNml : public CMeshMaker8FileNmlNml {
 public:
  // Frees the grid and the normal grid and forgets the bindings. 1.
  int releaseResource();
};
