// The show entry of the grey-colour mesh maker and what each point set draws.
#include "render3d/mri_render_3d_surface_gl/MeshMakerqvRawColor.h"

// A draw runs in two steps. prepareShow must succeed first, then m_nMergeModality picks one of the
// three routines below, which turn the point set m_nMeshMakePt into render passes. A point set
// that the chosen routine does not handle gives 0.
int CMeshMaker7ShowRawColor::showRawColorMesh(CAnaDataqv* volume, CFaceVolumSourceImageqv* source,
                                              CDipoleFaceqv* dipoles, CVolumRenderFaceqv* face) {
  if (!prepareShow(volume, source, dipoles, face)) return 0;
  if (m_nMergeModality == 1) return showMeshRawColorMergeSam();
  if (m_nMergeModality == 2) return showMeshRawColorMergeDpl();
  return showMeshRawColor();
}

int CMeshMaker7ShowRawColor::showMeshRawColor() {
  if (m_nMeshMakePt == 21) return rendRawColorCubeEdgeGrayScale();
  if (isBoxSet(m_nMeshMakePt)) return rendRawColorLightMks();
  return 0;
}

int CMeshMaker7ShowRawColor::showMeshRawColorMergeDpl() {
  if (m_nMeshMakePt == 21 || isBoxSet(m_nMeshMakePt)) return rendRawColorCubeEdgeGrayScaleDplMerge();
  return 0;
}

int CMeshMaker7ShowRawColor::showMeshRawColorMergeSam() {
  if (m_nMeshMakePt == 21) return rendRawColorCubeEdgeGrayScaleSamMerge();
  if (isBoxSet(m_nMeshMakePt)) {
    // The hidden-part pass first, then the edges over it.
    const int hidden = rendRawColorCubeHideMoreSamMerge();
    // The bitwise & joins two results that are already computed, so the edge pass runs even when
    // the hidden-part pass returned 0; && would skip it.
    return hidden & rendRawColorCubeEdgeGrayScaleSamMerge();
  }
  return 0;
}

int CMeshMakerqvRawColor::releaseResource() {
  cleanSfcRndData();
  return cleanVolumeInfo();
}
