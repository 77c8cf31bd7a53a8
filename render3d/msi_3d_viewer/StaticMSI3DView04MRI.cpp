// The MSI 3D view's structural and source image layers: drawing, pointer modes, picking and
// their commands.
#include "render3d/msi_3d_viewer/StaticMSI3DView04MRI.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"
#include "dataset/trial/MDTrialqv.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_pick/D3DPick.h"
#include "render3d/mri_render_3d_surface_d3d/SfcRndqv.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <vector>

namespace {

// +1 for a wheel turn away from the user, -1 towards.
int wheelStep(short delta) { return delta > 0 ? 1 : -1; }

}  // namespace

// Draws the structural surfaces, the source images, their selector boxes and the structural
// fiducials in the 3D view, and turns menu commands and pointer input into changes of that
// display. A command stores a number in m_iMouseMode, which both layers share, and the move and
// wheel handlers act on it until another command replaces it. Handlers change the volume list,
// volume or source facade, and a redraw then shows the result. Volume and facade pointers are
// fetched again before most uses, because the current volume or trial can change between calls.
BEGIN_MESSAGE_MAP(CStaticMSI3DView04MRI, CStaticMSI3DView03MEG)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_VIEW_RESET, &CStaticMSI3DView04MRI::OnViewReset)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_SHOW_IMAGE, &CStaticMSI3DView04MRI::OnShowImage)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_VIEW_SHOWIMAGESELECTOR, &CStaticMSI3DView04MRI::OnShowImageSelector)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_SET_IMAGEFIDUCIALSIZE, &CStaticMSI3DView04MRI::OnSetImageFiducialSize)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_SET_IMAGERANGE, &CStaticMSI3DView04MRI::OnSetImageRange)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_SET_IMAGECONTRAST, &CStaticMSI3DView04MRI::OnSetImageContrast)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_MOVE_IMAGESELECTOR, &CStaticMSI3DView04MRI::OnMoveImageSelector)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_ZOOM_IMAGESELECTOR, &CStaticMSI3DView04MRI::OnZoomImageSelector)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_SETUP_IMAGESELECTOR, &CStaticMSI3DView04MRI::OnSetupImageSelector)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_SELECT_ALL, &CStaticMSI3DView04MRI::OnSelectAll)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_SELECT_OUT, &CStaticMSI3DView04MRI::OnSelectOut)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_SELECT_IN, &CStaticMSI3DView04MRI::OnSelectIn)
END_MESSAGE_MAP()

int CStaticMSI3DView04MRI::rendMri3D() {
  if (!m_iShowStructural || !m_pFaceAnaData || !m_pM3D) return 0;
  CFaceAnaDataqv& list = *m_pFaceAnaData;
  // The pointer handlers move only the list's own selector, so it has to reach the volumes here
  // before their surfaces are drawn.
  list.setSelector2AnaData(nullptr, true);
  list.viewer3DAdd(this);
  // The surfaces may take their colours from the current trial's source images.
  updateSrcFace();
  // With all volumes shown, this branch returns without touching m_pAnaData or
  // m_iCurrentStructuralItem. The renderer is still pointed at the list's current volume, even
  // after a failed draw.
  if (CFaceMsiRnd8Show3D::showAllSwitch(list)) {
    const int ok = m_faceMsiRnd.showFacAnaAllVisible(&list, m_pFaceSam, m_pM3D, 1);
    m_faceMsiRnd.setMsiRnd(list.getCurrentAnaDataID());
    return ok ? 1 : 0;
  }
  if (!updateAnaData()) return 0;
  m_iCurrentStructuralItem = list.getCurrentAnaDataID();
  return m_faceMsiRnd.showAnaDataSelect(m_pAnaData, m_iCurrentStructuralItem, m_pFaceSam, m_pM3D, 0) ? 1 : 0;
}

int CStaticMSI3DView04MRI::rendMriSelector() {
  // updateAnaData has to come first: it refreshes m_pAnaData, which the last test dereferences,
  // and its success also proves that m_pFaceAnaData is not null.
  if (!updateAnaData() || !m_pM3D || !m_pAnaData->get3DPtData()) return 0;
  C3DSelectqv& selector = m_pFaceAnaData->selector;
  if (!selector.m_bShown) return 0;
  m_drawImageSelector.initMaterialColorRef(selector.m_clrSelect);
  // drawSelect reports success as 0, so its result is turned round to match the other drawing
  // methods.
  return m_drawImageSelector.drawSelect(&selector, m_pM3D) == 0 ? 1 : 0;
}

int CStaticMSI3DView04MRI::rendMriFidPts() {
  if (!updateAnaData() || !m_pM3D || !m_pAnaData->get3DPtData()) return 0;
  CFiducialqv* points = m_pAnaData->getFiducialPtsMm();
  if (!points->showFids) return 0;
  points->setAllFiducialPtShap(1);
  return m_fidRender.rendFiducial(points, m_pM3D);
}

int CStaticMSI3DView04MRI::updateAnaData() {
  // The index -1 asks for the current volume. Without a list m_pAnaData becomes null, so no
  // pointer into a former list survives.
  m_pAnaData = m_pFaceAnaData ? m_pFaceAnaData->getAnaData(-1) : nullptr;
  return m_pAnaData ? 1 : 0;
}

int CStaticMSI3DView04MRI::setFaceAna(CFaceAnaDataqv* list) {
  // This must run before the assignment below, since forgetVolumeViewers walks the list still held
  // in m_pFaceAnaData. Binding the same list again keeps the registrations.
  if (list != m_pFaceAnaData) forgetVolumeViewers();
  m_pFaceAnaData = list;
  m_pAnaData = list ? list->getAnaData(-1) : nullptr;
  return 1;
}

int CStaticMSI3DView04MRI::forgetVolumeViewers() {
  if (!m_pFaceAnaData) return 1;
  for (int i = 0; i < m_pFaceAnaData->getTotalVolumeItem(); ++i)
    if (CAnaDataqv* volume = m_pFaceAnaData->getAnaData(i)) volume->viewer3DRemove(this, false);
  return 1;
}

int CStaticMSI3DView04MRI::updateSrcFace() {
  // The result is ignored because m_pTrial alone decides what follows. Without a trial m_pFaceSam
  // is set to null rather than left on the facade of an earlier trial.
  updateMEGData();
  m_pFaceSam = m_pTrial ? m_pTrial->getVolumeSrcFaceqv(false) : nullptr;
  return m_pFaceSam ? 1 : 0;
}

int CStaticMSI3DView04MRI::setupMsi3Drender() {
  if (!m_pFaceAnaData) return 0;
  // The item number -1 opens the setup for all visible volumes; otherwise the current volume's
  // number is passed.
  if (CFaceMsiRnd8Show3D::showAllSwitch(*m_pFaceAnaData)) return m_faceMsiRnd.showDlgMSI3Dsetup(this, -1);
  if (!updateAnaData()) return 0;
  return m_faceMsiRnd.showDlgMSI3Dsetup(this, m_pFaceAnaData->getCurrentAnaDataID());
}

int CStaticMSI3DView04MRI::pickNearestVolume(int x, int y, double hit[3]) {
  if (!m_pM3D || !m_pFaceAnaData) return -1;
  if (!m_pMsiPick) m_pMsiPick = new CD3DPickqv;
  // Volume i is drawn by renderer slot i, so the search stops at whichever runs out first. Volumes
  // beyond kSlots have no surface here to pick.
  const int count = std::min(m_pFaceAnaData->getTotalVolumeItem(), CFaceMsiRnd::kSlots);
  int nearest = -1;
  float nearestDistance = 0;
  for (int i = 0; i < count; ++i) {
    CAnaDataqv* volume = m_pFaceAnaData->getAnaData(i);
    CSfcRndqv* surface = m_faceMsiRnd.getMsiRnd(i);
    if (!volume || !volume->show3DWord || !surface) continue;
    CMVBqv* buffer = surface->getShowMvb4MriMsi();
    // A surface without used vertices has nothing for the ray to meet.
    if (!buffer || buffer->m_nVtxUsed <= 0) continue;
    DirectX::XMVECTOR point{};
    float distance = 0;
    if (!m_pMsiPick->pickClosePoint03(m_pM3D, buffer, CPoint(x, y), &point, &distance)) continue;
    // Only a strictly smaller distance replaces the hit held so far. With distances 40, 25 and 25
    // for volumes 0, 1 and 2 the answer is 1.
    if (nearest >= 0 && !(distance < nearestDistance)) continue;
    nearest = i;
    nearestDistance = distance;
    // The hit is written only when a surface takes the lead, so it belongs to the volume in
    // nearest, and the caller's array stays untouched when -1 is returned.
    hit[0] = DirectX::XMVectorGetX(point);
    hit[1] = DirectX::XMVectorGetY(point);
    hit[2] = DirectX::XMVectorGetZ(point);
  }
  return nearest;
}

int CStaticMSI3DView04MRI::pick3DPtLink2DViews(int x, int y) {
  double hit[3] = {};
  const int index = pickNearestVolume(x, y, hit);
  if (index < 0) return 0;
  // The picked volume becomes current in the list as well as in the view, otherwise the next
  // updateAnaData would switch m_pAnaData back.
  m_pFaceAnaData->setCurrentVolumeItem(index);
  m_pAnaData = m_pFaceAnaData->getAnaData(index);
  m_pAnaData->setDisplayPlanes4centerPt(float(hit[0]), float(hit[1]), float(hit[2]));
  m_pAnaData->viewerAnalyz2DInvalidate(1, nullptr, true);
  m_pAnaData->viewerSgmnt2DInvalidate(1, nullptr, true);
  return 1;
}

int CStaticMSI3DView04MRI::pickPtSgmnt3D(int x, int y) {
  double hit[3] = {};
  const int index = pickNearestVolume(x, y, hit);
  if (index < 0) return 0;
  CAnaDataqv* volume = m_pFaceAnaData->getAnaData(index);
  INT64 voxel[3] = {};
  // The conversion comes before any change of state, so a hit that yields no voxel leaves the
  // current volume as it was.
  if (!volume->centerLocation2Voxel(voxel[0], voxel[1], voxel[2], hit[0], hit[1], hit[2], true)) return 0;
  m_pFaceAnaData->setCurrentVolumeItem(index);
  m_pAnaData = volume;
  C3DSurfaceMakerqv* tool = getSegmentFace(true);
  // The tool gets the list, whose current volume was just set, before the voxel, because the voxel
  // indices are meaningful only in that volume.
  tool->setFaceAna(m_pFaceAnaData);
  tool->pick3DPt4Sgmnt3D(int(voxel[0]), int(voxel[1]), int(voxel[2]));
  return 1;
}

int CStaticMSI3DView04MRI::mouseMoveMRI(CPoint point) {
  // Client y grows downwards, hence the negated dy below. A drag from (100, 100) to (110, 90)
  // gives dx = 10 and dy = -10, and mode 710 then raises the display pointer by 10 and the range
  // by 10.
  const int dx = point.x - m_ptMouseLast.x, dy = point.y - m_ptMouseLast.y;
  switch (m_iMouseMode) {
    case 710:
      if (!updateAnaData()) return 0;
      m_pAnaData->increaseDisplayPointer3D(-dy);
      m_pAnaData->increaseDisplayRange3D(dx);
      break;
    case 711:
      if (!updateAnaData()) return 0;
      m_pAnaData->set3DRendBrightnessContrast(-dy, dx, true);
      break;
    case 717:
    case 718: {
      if (!m_pFaceAnaData) return 0;
      C3DSelectqv& selector = m_pFaceAnaData->selector;
      // A hidden selector does not move, yet the move still counts as handled and the last point
      // advances, so showing the box later causes no jump.
      if (selector.m_bShown && m_iMouseMode == 717) {
        selector.m_nLocX += dx;
        selector.m_nLocY -= dy;
      } else if (selector.m_bShown) {
        selector.zoomSize(-dy);
      }
      break;
    }
    case 719:
      // Twenty pixels upwards grow the size by one; every pixel counts, so that slow drags,
      // which arrive a few pixels at a time, still change it.
      if (!updateAnaData()) return 0;
      m_pAnaData->setFiducialDrawSize(m_pAnaData->getFiducialDrawSize() - dy / 20.0);
      break;
    // Leaving m_ptMouseLast alone lets the source layer's handler measure the same movement for
    // its own modes.
    default: return 0;
  }
  // The next move is measured from here; without this line the whole distance since the last
  // stored point would be applied again at each message.
  m_ptMouseLast = point;
  redraw(FALSE);
  return 1;
}

int CStaticMSI3DView04MRI::mouseWheelMRI(UINT, short delta) {
  switch (m_iMouseMode) {
    case 712:
    case 716: return 1;  // the wheel of other views' modes: used up here, nothing changes
    case 717: {
      if (!m_pFaceAnaData) return 0;
      C3DSelectqv& selector = m_pFaceAnaData->selector;
      // The drag covers the first two axes and the wheel the third. Only the sign of the turn
      // counts, so 120 and 360 both move the box by one.
      if (selector.m_bShown) selector.m_nLocZ += wheelStep(delta);
      break;
    }
    case 719:
      if (!updateAnaData()) return 0;
      // One wheel message changes the size by a whole unit, as much as a drag of twenty pixels.
      m_pAnaData->setFiducialDrawSize(m_pAnaData->getFiducialDrawSize() + wheelStep(delta));
      break;
    default: return 0;
  }
  redraw(FALSE);
  return 1;
}

void CStaticMSI3DView04MRI::OnViewReset() {
  if (m_pM3D) m_pM3D->resetWorldArchBall();
  redraw(TRUE);
}

void CStaticMSI3DView04MRI::setMouseMode(int mode, bool redrawNow) {
  // One number serves the structural and the source modes, so choosing a mode of one layer ends
  // that of the other.
  m_iMouseMode = mode;
  if (redrawNow) redraw(TRUE);
}

void CStaticMSI3DView04MRI::OnShowImage() {
  m_iShowStructural = m_iShowStructural ? 0 : 1;
  // UpdateData(FALSE) copies the owner's variables to its dialog controls, which needs an existing
  // window, hence the handle test.
  if (m_pWndOwner && m_pWndOwner->GetSafeHwnd()) m_pWndOwner->UpdateData(FALSE);
  redraw(FALSE);
}

void CStaticMSI3DView04MRI::OnShowImageSelector() {
  if (!m_pFaceAnaData) return;
  m_pFaceAnaData->selector.m_bShown = m_pFaceAnaData->selector.m_bShown ? 0 : 1;
  redraw(TRUE);
}

void CStaticMSI3DView04MRI::OnSetImageFiducialSize() { setMouseMode(719, true); }
void CStaticMSI3DView04MRI::OnSetImageRange() { setMouseMode(710, true); }
void CStaticMSI3DView04MRI::OnSetImageContrast() { setMouseMode(711, true); }
void CStaticMSI3DView04MRI::OnMoveImageSelector() { setMouseMode(717, true); }
void CStaticMSI3DView04MRI::OnZoomImageSelector() { setMouseMode(718, false); }

void CStaticMSI3DView04MRI::OnSetupImageSelector() {
  if (!m_pFaceAnaData) return;
  m_pFaceAnaData->show3DSelectDlg(this, nullptr);
  // The current volume is looked up again once the dialog call returns.
  updateAnaData();
}

void CStaticMSI3DView04MRI::setSelectViewMode(int mode) {
  if (!updateAnaData()) return;
  // The mode is kept in the volume, not in the view, so it applies to the volume that is current
  // now and stays with it when another becomes current.
  m_pAnaData->selectorViewMode = mode;
  redraw(TRUE);
}

void CStaticMSI3DView04MRI::OnSelectAll() { setSelectViewMode(0); }
void CStaticMSI3DView04MRI::OnSelectOut() { setSelectViewMode(2); }
void CStaticMSI3DView04MRI::OnSelectIn() { setSelectViewMode(1); }

// --- source images

BEGIN_MESSAGE_MAP(CStaticMSI3DView06SrcImg, CStaticMSI3DView04MRI)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_SHOW_SOURCES, &CStaticMSI3DView06SrcImg::OnShowSources)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_SHOW_SOURCESELECTOR, &CStaticMSI3DView06SrcImg::OnShowSourceSelector)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_SET_SOURCEFIDUCIALSIZE, &CStaticMSI3DView06SrcImg::OnSetSourceFiducialSize)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_MOVE_SOURCESELECTOR, &CStaticMSI3DView06SrcImg::OnMoveSourceSelector)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_ZOOM_SOURCESELECTOR, &CStaticMSI3DView06SrcImg::OnZoomSourceSelector)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_SOURCE_REGIONMEASURE, &CStaticMSI3DView06SrcImg::OnSourceRegionMeasure)
END_MESSAGE_MAP()

int CStaticMSI3DView06SrcImg::rendSam3D() {
  // The switch is tested first, so a hidden layer costs no dataset refresh. updateSrcFace must
  // succeed before m_pFaceSam is dereferenced below.
  if (!m_iShowSources || !updateSrcFace() || !m_pM3D) return 0;
  CFaceVolumSourceImageqv& face = *m_pFaceSam;
  if (face.viewer3DAdd(this)) {
    // Entries of ended facades are dropped whenever a new one joins, which keeps the list from
    // growing as trials come and go. It also removes a stale entry if a new facade has the address
    // of an old one.
    std::erase_if(m_sourceViewerOf, [](const auto& joined) { return joined.second.expired(); });
    m_sourceViewerOf.emplace_back(&face, face.lifeNotice());
  }
  if (!m_iShowAllSources) {
    CVolumSourcImagqv* image = face.getCurrentSam3Dqv();
    if (!image) return 1;
    // A drawn image keeps the refresh request; a failed draw drops it.
    if (m_faceSrcImg3D.showSam(image, m_pM3D, m_iSourceRefresh)) return 1;
    m_iSourceRefresh = 0;
    m_iCurrentSourceItem = face.getCurrentSamFileID();
    return 0;
  }
  if (m_faceSrcImg3D.showSamFace(&face, m_pM3D, m_iSourceRefresh)) return 1;
  // After a failed draw the renderer's current image becomes the facade's current one.
  m_iCurrentSourceItem = m_faceSrcImg3D.getCurrentRendID();
  // The facade and its file manager are left alone when the item is already the current one.
  if (m_iCurrentSourceItem != face.getCurrentSamFileID()) {
    face.setCurrentSamFile(m_iCurrentSourceItem);
    face.updateSameFileManager();
  }
  m_iSourceRefresh = 0;
  return 0;
}

int CStaticMSI3DView06SrcImg::rendSrcSelector() {
  // The facade is not fetched again here; the box belongs to whichever facade the last
  // updateSrcFace stored.
  if (!m_pFaceSam || !m_pM3D || !m_pFaceSam->selectBox.m_bShown) return 0;
  C3DSelectqv& selector = m_pFaceSam->selectBox;
  // As a COLORREF, 255 has only its red byte set. The value is written into the shared selector
  // and replaces any colour it held, whereas the image selector is drawn in its own colour.
  selector.m_clrSelect = 255;
  m_drawSourceSelector.initMaterialColorRef(selector.m_clrSelect);
  return m_drawSourceSelector.drawSelect(&selector, m_pM3D) == 0 ? 1 : 0;
}

int CStaticMSI3DView06SrcImg::forgetSourceViewers() {
  // The stored facade pointers do not own anything, so the notice is checked before each is used;
  // an ended facade must not be touched.
  for (auto& [face, life] : m_sourceViewerOf)
    if (!life.expired()) face->viewer3DRemove(this, false);
  m_sourceViewerOf.clear();
  return 1;
}

int CStaticMSI3DView06SrcImg::mouseMoveSrc(CPoint point) {
  const int mode = m_iMouseMode;
  // Other modes leave before updateSrcFace, so ordinary pointer movement does not refresh the
  // dataset.
  if (mode != 612 && mode != 613 && mode != 619) return 0;
  if (!updateSrcFace()) return 0;
  const int dx = point.x - m_ptMouseLast.x, dy = point.y - m_ptMouseLast.y;
  C3DSelectqv& selector = m_pFaceSam->selectBox;
  if (mode == 612 && selector.m_bShown) {
    selector.m_nLocX += dx;
    selector.m_nLocY -= dy;
  } else if (mode == 613 && selector.m_bShown) {
    selector.zoomSize(-dy);
  } else if (mode == 619) {
    CVolumSourcImagqv* image = m_pFaceSam->getTotalSamFiles() > 0 ? m_pFaceSam->getCurrentSam3Dqv() : nullptr;
    if (!image) return 0;
    CFiducialqv* points = image->getFiducialSamWk();
    // Only the direction counts here: dy = -7 and dy = -1 both enlarge the points by one per
    // message. The size never goes below 1, so a downward move at 1.5 gives 1.
    const double step = dy > 0 ? -1 : (dy < 0 ? 1 : 0);
    points->setAllFiducialSize3D(std::max(1.0, points->size3D + step));
  }
  m_ptMouseLast = point;
  redraw(FALSE);
  return 1;
}

int CStaticMSI3DView06SrcImg::mouseWheelSrc(UINT, short delta, CPoint) {
  if (m_iMouseMode != 612 || !updateSrcFace()) return 0;
  C3DSelectqv& selector = m_pFaceSam->selectBox;
  // In mode 612 the wheel is used up even when the selector is hidden.
  if (selector.m_bShown) selector.m_nLocZ += wheelStep(delta);
  redraw(FALSE);
  return 1;
}

void CStaticMSI3DView06SrcImg::OnShowSources() {
  m_iShowSources = m_iShowSources ? 0 : 1;
  redraw(TRUE);
}

void CStaticMSI3DView06SrcImg::OnShowSourceSelector() {
  // The selector can be toggled only while the source images are shown.
  if (!m_iShowSources || !updateSrcFace()) return;
  m_pFaceSam->selectBox.m_bShown = m_pFaceSam->selectBox.m_bShown ? 0 : 1;
  redraw(TRUE);
}

void CStaticMSI3DView06SrcImg::OnSetSourceFiducialSize() { setMouseMode(619, true); }
void CStaticMSI3DView06SrcImg::OnMoveSourceSelector() { setMouseMode(612, false); }
void CStaticMSI3DView06SrcImg::OnZoomSourceSelector() { setMouseMode(613, false); }

void CStaticMSI3DView06SrcImg::OnSourceRegionMeasure() {
  if (!m_iShowSources || !updateSrcFace()) return;
  double b[6] = {};
  // The six bounds are filled in the same order in which getRegionItemMMMR takes them below, so
  // the two calls must stay in step.
  m_pFaceSam->selectBox.getSelect8Pts4Draw(b[0], b[1], b[2], b[3], b[4], b[5]);
  CVolumSourcImagqv* image = m_pFaceSam->getCurrentSam3Dqv();
  if (!image) return;
  const CString text = image->getRegionItemMMMR(b[0], b[1], b[2], b[3], b[4], b[5]);
  CFaceVolumSourceImageqv::sendAnalyzeResults(text, m_pFaceSam, image);
}
