// CMeshMakerqv: the mesh maker with gradient normals computed while drawing. Its show entry
// checks the bindings and settings, builds the grid when missing and draws what the merge
// modality and the point set ask for.
#pragma once

#include "render3d/mri_render_3d_surface_gl/MeshMaker7Render2Pro.h"

class CArchive;

class CMeshMaker7Show : public CMeshMaker7Render2Pro {
 public:
  // Draws into the current GL frame; 0 when nothing could be drawn.
  int show(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles, CVolumRenderFaceqv* face);
  // The plain, dipole and source-image drawings of each point set; 0 for a point set that
  // draws nothing.
  int showMesh();
  int showMeshMergeDpl();
  int showMeshMergeSam();
};

class CMeshMaker8File : public CMeshMaker7Show {
 public:
  // The mesh maker keeps nothing in archives. 1.
  int serialize(CArchive& ar);
};

class CMeshMakerqv : public CMeshMaker8File {
 public:
  // Frees the grid and forgets the bindings. 1.
  int releaseResource();
};
