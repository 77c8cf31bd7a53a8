// The facade's drawing of one facade's images.
#include "render3d/meg_render_3d_gl/FaceSrc3DImg.h"

#include "source/volume_source_image/FaceVolumSourceImage.h"

#include <algorithm>

// Draws images of a volume facade with the single renderer m_rend, after storing the facade
// pointer even when it is null.
int CFaceSrc3DImg3Rend::showNextSam(CFaceVolumSourceImageqv* faces) {
  m_pFaceSam = faces;
  if (!faces) return 0;
  CVolumSourcImagqv* image = faces->getNextSam3Dqv();
  return image ? m_rend.drawSam3D(image) : 0;
}

int CFaceSrc3DImg3Rend::showSamFace(CFaceVolumSourceImageqv* faces) {
  m_pFaceSam = faces;
  if (!faces || !faces->getShowSamFace3D() || faces->getTotalSamFiles() <= 0) return 0;
  // Keeps the slot index below kMaxImages whatever file count the facade reports.
  const int count = std::min(faces->getTotalSamFiles(), CFaceVolumSourceImageqv::kMaxImages);
  for (int i = 0; i < count; ++i)
    if (faces->samFiles[i]) m_rend.drawSam3D(faces->samFiles[i]);
  // The renderer's results are dropped, so 1 does not prove that anything was drawn.
  return 1;
}
