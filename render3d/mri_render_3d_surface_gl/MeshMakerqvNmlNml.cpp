// The show entry of the normal-grid mesh maker, its settings check and rebuild, and what each
// point set draws.
#include "render3d/mri_render_3d_surface_gl/MeshMakerqvNmlNml.h"

#include "anatomy/analysis_data/AnaData9File.h"

int CMeshMaker7ShowNmlNml::checkUpdateNmlNmlRndData(CAnaDataqv* volume, CVolumRenderFaceqv* face) {
  // The normals follow the grid: whatever frees the grid frees them too. Point set 31 rebuilds
  // on every frame here as well: a grid kept from an older selection location holds its
  // unmarked voxels on the old planes only, so the cross-section vanished once the location moved.
  const int ok = checkUpdateStepRndData(volume, face);
  if (!m_pGrid) cleanSfcRndNmlData();
  return ok;
}

int CMeshMaker7ShowNmlNml::showNmlNmlMesh(CAnaDataqv* volume, CFaceVolumSourceImageqv* source,
                                          CDipoleFaceqv* dipoles, CVolumRenderFaceqv* face) {
  if (!m_bShow || !volume) return 0;
  const unsigned merge = volume->get3DRendMergeModality();
  if ((merge == 1 && !source) || (merge == 2 && !dipoles)) return 0;
  m_pAnaData = volume;
  m_pSrcImage = source;
  m_pDipoles = dipoles;
  if (!checkUpdateNmlNmlRndData(volume, face)) return 0;
  if (!m_pGrid) {
    // A new grid needs new normals.
    cleanSfcRndNmlData();
    if (!initData4SfcRnd(volume, face)) return 0;
  }
  if (!m_pNmlGrid && !initNml4SfcRnd()) return 0;
  m_nMergeModality = merge;
  if (merge == 1) return showMeshNmlNmlMergeSam();
  if (merge == 2) return showMeshNmlNmlMergeDpl();
  return showMeshNmlNml();
}

int CMeshMaker7ShowNmlNml::showMeshNmlNml() {
  if (m_nMeshMakePt == 21) return rendNmlCubeEdgeGrayScale();
  if (m_nMeshMakePt == 31) return rendNmlCubeCrossEdgeGrayScale();
  if (isBoxSet(m_nMeshMakePt)) {
    // The hidden-part pass first, then the edges over it.
    const int hidden = rendNmlCubeHideMore();
    return hidden & rendNmlCubeEdgeGrayScale();
  }
  return 0;
}

int CMeshMaker7ShowNmlNml::showMeshNmlNmlMergeDpl() {
  if (m_nMeshMakePt == 21) return rendNmlCubeEdgeGrayScaleDplMerge();
  if (m_nMeshMakePt == 31) return rendNmlCubeCrossEdgeGrayScale();
  if (isBoxSet(m_nMeshMakePt)) {
    // The hidden-part pass first, then the edges over it.
    const int hidden = rendNmlCubeHideMoreDplMerge();
    return hidden & rendNmlCubeEdgeGrayScaleDplMerge();
  }
  return 0;
}

int CMeshMaker7ShowNmlNml::showMeshNmlNmlMergeSam() {
  if (m_nMeshMakePt == 21) return rendNmlCubeEdgeGrayScaleSamMerge();
  if (m_nMeshMakePt == 31) return rendNmlCubeCrossEdgeGrayScale();
  if (isBoxSet(m_nMeshMakePt)) return rendNmlAllSamMerge();
  return 0;
}

int CMeshMaker8FileNmlNml::refreshRender(int, CAnaDataqv* volume, CFaceVolumSourceImageqv*, CDipoleFaceqv*,
                                         CVolumRenderFaceqv* face) {
  cleanSfcRndData();
  cleanSfcRndNmlData();
  cleanVolumeInfo();
  initData4SfcRnd(volume, face);
  initNml4SfcRnd();
  set3DRendData(volume, face);
  return 1;
}

int CMeshMakerqvNmlNml::releaseResource() {
  cleanSfcRndData();
  cleanSfcRndNmlData();
  return cleanVolumeInfo();
}
