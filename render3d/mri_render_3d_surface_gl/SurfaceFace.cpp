// The OpenGL surface facade: binding the volume's settings, the memory question, routing draws
// and picks to the mesh maker of the volume's render module, and the point-layer calls.
#include "render3d/mri_render_3d_surface_gl/SurfaceFace.h"

#include <GL/gl.h>

#include <limits>

#include "afx/MessageBox.h"
#include "afx/String.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "render3d/gl/GLShapes.h"
#include "render3d/mri_render_3d_volume_gl/VolumRenderFace.h"

namespace {

constexpr ULONGLONG kMegabyte = 1048576;
constexpr ULONGLONG kMax = std::numeric_limits<ULONGLONG>::max();

// The quotient is compared before multiplying, because an unsigned product would wrap silently to
// a small figure. b is tested for 0 first, as it is the divisor. With b = 2, an a above kMax / 2
// gives kMax.
ULONGLONG saturatingMul(ULONGLONG a, ULONGLONG b) { return b != 0 && a > kMax / b ? kMax : a * b; }
ULONGLONG saturatingAdd(ULONGLONG a, ULONGLONG b) { return a > kMax - b ? kMax : a + b; }

// The volume's 3D selection, or a default box standing for "none".
C3DSelectqv selectionOf(const CAnaDataqv& volume) {
  const C3DSelectqv* s = volume.get3DSelectqv();
  return s ? *s : C3DSelectqv();
}

}  // namespace

ULONGLONG CSurfaceFace::memoryNeeded(INT64 nX, INT64 nY, INT64 nZ, INT64 stepX, INT64 stepY, INT64 stepZ,
                                     int module) {
  // Negative sizes must stop here: the casts below would turn them into huge unsigned figures.
  if (nX <= 0 || nY <= 0 || nZ <= 0) return 0;
  ULONGLONG full = 1, reduced = 1;
  const INT64 sizes[3] = {nX, nY, nZ}, steps[3] = {stepX, stepY, stepZ};
  for (int a = 0; a < 3; ++a) {
    full = saturatingMul(full, static_cast<ULONGLONG>(sizes[a]));
    // The division rounds down on each axis: size 10 at step 3 counts 3 points, at step 20 none,
    // which makes the whole reduced grid 0.
    reduced = saturatingMul(reduced, static_cast<ULONGLONG>(sizes[a] / (steps[a] < 1 ? 1 : steps[a])));
  }
  // For 256 x 256 x 256 voxels at steps of 2, full is 16777216 and reduced 2097152. Module 0 gives
  // 16777216 + 7 * 2097152 = 31457280 points, so 60 MB; the other modules give 18874368 points, so
  // 36 MB.
  const ULONGLONG points = saturatingAdd(full, saturatingMul(reduced, module == 0 ? 7 : 1));
  return saturatingMul(points, 2);
}

ULONGLONG CSurfaceFace::memoryNeeded(const CAnaDataqv& volume) {
  INT64 nX = 0, nY = 0, nZ = 0, sX = 1, sY = 1, sZ = 1;
  volume.getDimensionXYZ(&nX, &nY, &nZ);
  volume.get3DRendSteps(sX, sY, sZ);
  return memoryNeeded(nX, nY, nZ, sX, sY, sZ, volume.renderModule);
}

bool CSurfaceFace::fitsInMemory(const CAnaDataqv& volume, ULONGLONG& needed, ULONGLONG& available) {
  needed = memoryNeeded(volume);
  available = 0;
  // Without a figure for the free memory there is nothing to warn about.
  return !CVolumRenderFace::availableMemoryProbe()(available) || needed < available;
}

bool CSurfaceFace::memoryRefused(const CAnaDataqv& volume) {
  ULONGLONG needed = 0, available = 0;
  // The question is not asked again: settings (or free memory) that now fit lift the refusal.
  if (m_bMemRefused && fitsInMemory(volume, needed, available)) m_bMemRefused = false;
  return m_bMemRefused;
}

int CSurfaceFace::set3DRendData(CAnaDataqv* volume) {
  if (!volume) return 0;
  m_pAnaData = volume;
  m_nRendModule = volume->renderModule;
  m_nMkComponents = volume->mkComponents;
  m_nMergeModality = volume->mergeModality;
  INT64 x = 1, y = 1, z = 1;
  volume->get3DRendSteps(x, y, z);
  m_nStepX = static_cast<INT32>(x);
  m_nStepY = static_cast<INT32>(y);
  m_nStepZ = static_cast<INT32>(z);
  // This is a copy, so isRenderOld can tell a later change of the volume's selection from the one
  // bound here.
  m_select = selectionOf(*volume);
  return 1;
}

int CSurfaceFace::checkRendModule(CAnaDataqv* volume) {
  if (!volume) return 0;
  // The modules must be compared before set3DRendData overwrites m_nRendModule; afterwards they
  // would be equal and the old grids would stay.
  if (volume->renderModule != m_nRendModule) freeResource();
  if (!m_bMemChecked) {
    checkMemory(volume);
    // Set whatever the answer was, so later calls skip the question. A refusal lives on in
    // m_bMemRefused.
    m_bMemChecked = true;
  }
  return set3DRendData(volume);
}

int CSurfaceFace::checkMemory(CAnaDataqv* volume) {
  ULONGLONG needed = 0, available = 0;
  if (!volume || fitsInMemory(*volume, needed, available)) return 1;
  CString text;
  text.Format("Surface Render needs at least %llu MB memory (%llu MB available!), Would you like to continue?\n",
              needed / kMegabyte, available / kMegabyte);
  if (AfxMessageBox(text, MB_YESNO) == IDNO) {
    // Going on would build grids the machine cannot hold; nothing is built until they fit.
    m_bMemRefused = true;
    // Grids that the mesh makers already hold go too, so a refusal also gives back memory.
    freeResource();
  }
  return 1;
}

int CSurfaceFace::freeResource() {
  m_meshPro.releaseResource();
  m_meshNmlNml.releaseResource();
  m_meshRawColor.releaseResource();
  m_meshNmlVtx.releaseResource();
  return 0;
}

int CSurfaceFace::isRenderOld(CAnaDataqv* volume, CFaceVolumSourceImageqv*, CDipoleFaceqv*, CVolumRenderFaceqv*) {
  if (!volume) return 1;
  if (volume->renderModule != m_nRendModule || volume->mkComponents != m_nMkComponents ||
      volume->mergeModality != m_nMergeModality) {
    return 1;
  }
  // With module 0 a change of steps alone leaves the answer at 0; with the others, going from
  // steps 2, 2, 2 to 3, 3, 3 gives 1.
  if (m_nRendModule != 0) {
    INT64 x = 1, y = 1, z = 1;
    volume->get3DRendSteps(x, y, z);
    if (x != m_nStepX || y != m_nStepY || z != m_nStepZ) return 1;
  }
  const C3DSelectqv current = selectionOf(*volume);
  return current.isSameSelection(&m_select) ? 0 : 1;
}

int CSurfaceFace::showAllSfRnds(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles,
                                CVolumRenderFaceqv* face) {
  // The refusal is tested again at each draw, so coarser steps on the volume bring the surface
  // back without another call to checkMemory.
  if (!volume || memoryRefused(*volume)) return 0;
  // The crossed cut edge is drawn by the gradient-normal mesh maker only.
  if (volume->mkComponents == 31) m_nRendModule = 0;
  switch (m_nRendModule) {
    case 0: m_meshPro.show(volume, source, dipoles, face); break;
    case 1: m_meshNmlNml.showNmlNmlMesh(volume, source, dipoles, face); break;
    case 2: m_meshNmlVtx.showNmlVtxMesh(volume, source, dipoles, face); break;
    case 3: m_meshRawColor.showRawColorMesh(volume, source, dipoles, face); break;
    default: break;
  }
  // The mesh makers' results are dropped: 1 means the call got past the checks, not that something
  // was drawn.
  return 1;
}

// Picking follows m_nRendModule as the last bind or draw left it. After a draw with mark-component
// setting 31 that is 0, so the pick goes to the mesh maker that drew.
int CSurfaceFace::pickMesh(CAnaDataqv* volume) {
  if (!volume) return 0;
  switch (m_nRendModule) {
    case 0: m_meshPro.picking(volume); break;
    case 1: m_meshNmlNml.picking(volume); break;
    case 2: m_meshNmlVtx.picking(volume); break;
    case 3: m_meshRawColor.picking(volume); break;
    default: break;
  }
  return 1;
}

int CSurfaceFace::refreshRender(int flag, CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles,
                                CVolumRenderFaceqv* face) {
  if (volume && memoryRefused(*volume)) return 0;
  return m_meshNmlNml.refreshRender(flag, volume, source, dipoles, face);
}

int CSurfaceFace::updateRender(CAnaDataqv*, CFaceVolumSourceImageqv*, CDipoleFaceqv*, CVolumRenderFaceqv*) {
  return 1;
}

int CSurfaceFaceqv::show3DPts_CntMoveRotate() {
  if (!m_pAnaData) return 0;
  double x = 0, y = 0, z = 0;
  m_pAnaData->get3DRendCntMoveA3(x, y, z);
  // The push and pop keep the move from adding to the caller's matrix at each call.
  glPushMatrix();
  glTranslated(x, y, z);
  glPopMatrix();
  return 1;
}

int CSurfaceFaceqv::picking3DPts_CntMoveRotate() {
  glPushMatrix();
  glPopMatrix();
  return 1;
}

int CSurfaceFaceqv::drawSphere(double x, double y, double z, double radius) {
  return glDrawSphere(x, y, z, radius);
}
