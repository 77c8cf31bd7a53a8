// CMeshMaker7Render1Std: the mesh maker's grid built from the volume, the checks that decide
// before every frame whether the grid still fits the volume's 3D display settings, and the
// refill of the grid after the selection box moved.
#pragma once

#include "render3d/mri_render_3d_surface_gl/MeshMaker6Picking.h"

class CMeshMaker7Render1Std : public CMeshMaker6Picking {
 public:
  // 0 when the volume asks for source images or dipoles that are not given; the grid is freed
  // when the volume's point set changed. Stores the bindings; 1.
  int checkMergeModalities(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles);
  // Before every frame: 0 (with a message where the volume has no data) when nothing can be
  // drawn; frees the grid when it no longer fits (or always for point set 31); then the
  // material, parameter record, grey-scale control and merge modality. 1.
  int checkUpdateStepRndData(CAnaDataqv* volume, CVolumRenderFaceqv* face);
  // Builds (or refills) the grid from the volume, then set3DRendData. 0 on failure.
  int initData4SfcRnd(CAnaDataqv* volume, CVolumRenderFaceqv* face);
  // Frees the grid. 1.
  int cleanSfcRndData();
  // The point set (the volume's, when one is given) and its mesh colour into m_rgbMesh; 0 for
  // a value without a mesh colour.
  int set3DRendMkCompnentsColor(unsigned value, CAnaDataqv* volume);
  // Refills only the grid region the old and the new selection box cover, dropping the points
  // strictly inside the new box; 1 when done or unchanged, 0 when the grid does not fit.
  int updateSelectRngData(CAnaDataqv* volume);

 protected:
  // Steps 1 to 3 of a show: nothing while m_bShow is 0, the binding and settings checks, the
  // grid built when missing. 1 when the variant may draw, else 0.
  int prepareShow(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles,
                  CVolumRenderFaceqv* face);
  // Grid sizes of the volume at its render steps; false (no message) when a size or step is
  // not positive.
  static bool gridSizes(const CAnaDataqv& volume, INT64* size, INT64* step);
};
