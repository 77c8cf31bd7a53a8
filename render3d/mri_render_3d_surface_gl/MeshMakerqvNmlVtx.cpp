// The show entry of the vertex-normal mesh maker and what each point set draws.
#include "render3d/mri_render_3d_surface_gl/MeshMakerqvNmlVtx.h"

int CMeshMaker7ShowNmlVtx::showNmlVtxMesh(CAnaDataqv* volume, CFaceVolumSourceImageqv* source,
                                          CDipoleFaceqv* dipoles, CVolumRenderFaceqv* face) {
  if (!prepareShow(volume, source, dipoles, face)) return 0;
  if (m_nMergeModality == 1) return showMeshNmlVtxMergeSam();
  if (m_nMergeModality == 2) return showMeshNmlVtxMergeDpl();
  return showMeshNmlVtx();
}

int CMeshMaker7ShowNmlVtx::showMeshNmlVtx() {
  if (m_nMeshMakePt == 21) return rendNmlVtxCubeEdgeGrayScale();
  if (isBoxSet(m_nMeshMakePt)) {
    // The hidden-part pass first, then the edges over it.
    const int hidden = rendNmlVtxCubeHideMore();
    return hidden & rendNmlVtxCubeEdgeGrayScale();
  }
  return 0;
}

int CMeshMaker7ShowNmlVtx::showMeshNmlVtxMergeDpl() {
  if (m_nMeshMakePt == 21) return rendNmlVtxCubeEdgeGrayScaleDplMerge();
  if (isBoxSet(m_nMeshMakePt)) {
    // The hidden-part pass first, then the edges over it.
    const int hidden = rendNmlVtxCubeHideMoreDplMerge();
    return hidden & rendNmlVtxCubeEdgeGrayScaleDplMerge();
  }
  return 0;
}

int CMeshMaker7ShowNmlVtx::showMeshNmlVtxMergeSam() {
  if (m_nMeshMakePt == 21) return rendNmlVtxCubeEdgeGrayScaleSamMerge();
  if (isBoxSet(m_nMeshMakePt)) {
    // The hidden-part pass first, then the edges over it.
    const int hidden = rendNmlVtxCubeHideMoreSamMerge();
    return hidden & rendNmlVtxCubeEdgeGrayScaleSamMerge();
  }
  return 0;
}

int CMeshMaker8FileNmlVtx::releaseResource() {
  cleanSfcRndData();
  return cleanVolumeInfo();
}
