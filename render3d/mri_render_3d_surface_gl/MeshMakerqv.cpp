// The show entry of the gradient-normal mesh maker and what each point set draws.
#include "render3d/mri_render_3d_surface_gl/MeshMakerqv.h"

int CMeshMaker7Show::show(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles,
                          CVolumRenderFaceqv* face) {
  if (!prepareShow(volume, source, dipoles, face)) return 0;
  if (m_nMergeModality == 1) return showMeshMergeSam();
  if (m_nMergeModality == 2) return showMeshMergeDpl();
  return showMesh();
}

int CMeshMaker7Show::showMesh() {
  const unsigned set = m_nMeshMakePt;
  if (set == 21) return rendCubeEdgeGrayScale();
  if (set == 106) return 0;
  if (isBoxSet(set) || set == 110) return rendAll();
  if (set == 102) return rendLightMks();
  return 0;
}

int CMeshMaker7Show::showMeshMergeDpl() {
  const unsigned set = m_nMeshMakePt;
  if (set == 21) return rendCubeEdgeGrayScaleDplMerge();
  if (set == 31) return rendCubeCrossEdgeGrayScaleDplMerge();
  if (isBoxSet(set)) {
    // The hidden-part pass first, then the edges over it.
    const int hidden = rendCubeHideMoreDplMerge();
    return hidden & rendCubeEdgeGrayScaleDplMerge();
  }
  return 0;
}

int CMeshMaker7Show::showMeshMergeSam() {
  const unsigned set = m_nMeshMakePt;
  if (set == 21) return rendCubeEdgeGrayScaleSamMerge();
  if (isBoxSet(set)) {
    // The hidden-part pass first, then the edges over it.
    const int hidden = rendCubeHideMoreSamMerge();
    return hidden & rendCubeEdgeGrayScaleSamMerge();
  }
  return 0;
}

int CMeshMaker8File::serialize(CArchive&) { return 1; }

int CMeshMakerqv::releaseResource() {
  cleanSfcRndData();
  return cleanVolumeInfo();
}
