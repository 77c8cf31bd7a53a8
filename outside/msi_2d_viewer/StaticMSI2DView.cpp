// The slice view of the source imaging viewers: bindings, layers, double buffer and archive.
#include "outside/msi_2d_viewer/StaticMSI2DView.h"

#include "afx/Archive.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <cmath>
#include <cstdlib>

// Draws one slice plane of the current volume into a static control and layers source images,
// networks, sensors and probes over it. Bindings are borrowed pointers that get re-read from the
// dataset and volume lists; the renderer may serve several views, so the drawing steps hand it
// this view's volume again before they use it. A paint first follows the volume list, then draws
// the layers in a fixed order into an owned memory bitmap and copies that to the window. Mouse
// operations change the volume's slice indices or the renderer's sphere. The archive part stores
// and restores only the display settings, not the bindings.
IMPLEMENT_DYNAMIC(CStaticMSI2DView, CStatic)
IMPLEMENT_DYNAMIC(CStaticMSI2DView01Basic, CStaticMSI2DView)
IMPLEMENT_DYNAMIC(CStaticMSI2DView09File, CStaticMSI2DView01Basic)
IMPLEMENT_DYNAMIC(CStaticMSI2DViewqv, CStaticMSI2DView09File)

const CMSI2DViewSwitches CStaticMSI2DView::kDefaultSwitches{};

const CMSI2DViewSwitches& CStaticMSI2DView::switches() const { return m_pSwitches ? *m_pSwitches : kDefaultSwitches; }

// ---- bindings ----

CStaticMSI2DView01Basic::~CStaticMSI2DView01Basic() {
  // The volume keeps a pointer to this view, so the view leaves its list before it is gone. The
  // call reaches into the volume, which therefore has to be alive here.
  forgetVolume(m_pRegisteredVolume);
  _cleanMemoDraw();
}

int CStaticMSI2DView01Basic::registerWithVolume() {
  if (!m_pAnaData) return 0;
  // Leaving the former volume comes first because the next lines overwrite the only pointer that
  // remembers it; otherwise that volume would go on calling this view.
  if (m_pRegisteredVolume != m_pAnaData) forgetVolume(m_pRegisteredVolume);
  m_pAnaData->viewerAnalyz2DAdd(this);
  m_pRegisteredVolume = m_pAnaData;
  return 1;
}

int CStaticMSI2DView01Basic::forgetVolume(CAnaDataqv* volume) {
  // Null, or a volume this view is not registered with, is ignored and still answers 1, so callers
  // need not check first.
  if (volume && volume == m_pRegisteredVolume) {
    m_pRegisteredVolume->viewerAnalyz2DRemove(this, false);
    m_pRegisteredVolume = nullptr;
  }
  return 1;
}

// With a dataset list bound, the two updates below fetch the list's current dataset again, and
// that one replaces the pointer passed in.
int CStaticMSI2DView01Basic::setMegData(CMEGDataqv* data) {
  m_pMEGData = data;
  updateSrcFace();
  updateNetwkFace();
  return 1;
}

int CStaticMSI2DView01Basic::updateMEGData() {
  if (m_pArrMEGData) m_pMEGData = m_pArrMEGData->getSessionData(-1);
  // A dataset without a current trial gives 0, yet m_pMEGData stays set; callers that need the
  // trial must test the result and not the pointer.
  return m_pMEGData && m_pMEGData->getTrialqv(-1) ? 1 : 0;
}

int CStaticMSI2DView01Basic::updateSrcFace() {
  // Both pointers are cleared before any early return, so a failed update cannot leave an image of
  // an earlier trial behind. When the trial has a source face without images, m_pSrcFace stays set
  // while m_pSrcImg is null.
  m_pSrcFace = nullptr;
  m_pSrcImg = nullptr;
  if (!updateMEGData()) return 0;
  m_pSrcFace = m_pMEGData->getTrialqv(-1)->getVolumeSrcFaceqv(false);
  if (!m_pSrcFace || m_pSrcFace->getTotalSamFiles() <= 0) return 0;
  m_pSrcImg = m_pSrcFace->getCurrentSam3Dqv();
  return m_pSrcImg ? 1 : 0;
}

int CStaticMSI2DView01Basic::updateAnaDataRnd() {
  // A bound volume list decides even when it has no current volume: m_pAnaData then becomes null,
  // and so does the renderer's volume. Without a list the present volume is kept.
  if (m_pFaceAnaData) m_pAnaData = m_pFaceAnaData->getAnaData(-1);
  if (m_pRnd) m_pRnd->anaData = m_pAnaData;
  return m_pAnaData && m_pRnd ? 1 : 0;
}

int CStaticMSI2DView01Basic::updateNetwkFace() {
  m_pNetImg = nullptr;
  if (!updateMEGData()) return 0;
  CFaceVolumSourceCoherenceImageqv* face = m_pMEGData->getTrialqv(-1)->getFaceVolumSourceCoherenceImageqv(0);
  if (!face || face->getTotalSamFiles() <= 0) return 0;
  m_pNetImg = face->getCurrentSam3Dqv();
  return m_pNetImg ? 1 : 0;
}

int CStaticMSI2DView01Basic::followVolumeList() {
  // The old pointer is kept for comparison because updateAnaDataRnd overwrites it. Fitting only on
  // a change preserves the user's zoom during ordinary repaints. The registration as a 2D viewer
  // is not moved here; that is left to registerWithVolume.
  CAnaDataqv* shown = m_pAnaData;
  updateAnaDataRnd();
  if (m_pAnaData == shown) return 0;
  if (m_iAutofitPlace) autoFit2DShow();
  return 1;
}

CAtmDta2DRndqv* CStaticMSI2DView01Basic::rendererWithVolume() {
  if (!m_pRnd || !m_pAnaData) return nullptr;
  // Another view may have pointed the same renderer at a different volume since the last call, so
  // it is set again on each use.
  m_pRnd->anaData = m_pAnaData;
  return m_pRnd;
}

CRect CStaticMSI2DView01Basic::clientRect() {
  CRect client(0, 0, 0, 0);
  // Without a window the rectangle stays empty, which lets the layers be drawn into a caller's
  // device context with no control created.
  if (GetSafeHwnd()) GetClientRect(&client);
  return client;
}

// ---- view operations ----

int CStaticMSI2DView01Basic::mouseDnPtSync3Views() {
  CAtmDta2DRndqv* r = rendererWithVolume();
  if (!r) return 0;
  INT64 i = 0, j = 0, k = 0;
  // The indices are written to the volume only after the point was found inside the image, so a
  // click beside it changes no slice and causes no redraw.
  if (!r->mousePt2ImgVxlFidCnt(m_ptLast, m_iPlane, i, j, k)) return 0;
  // The plane's own slice stays; the other two follow the point.
  m_pAnaData->planeX = i;
  m_pAnaData->planeY = j;
  m_pAnaData->planeZ = k;
  _updateAllViewers();
  return 1;
}

int CStaticMSI2DView01Basic::autoFit2DShow() {
  CAtmDta2DRndqv* r = rendererWithVolume();
  if (!r) return 0;
  // The renderer's autofit-size option decides whether the zoom is fitted or kept.
  return r->autoFit2DShowRectCnt(clientRect(), -1, m_iPlane);
}

int CStaticMSI2DView01Basic::_updateAllViewers() {
  // The owner's callback replaces the fallback below entirely; this view is then redrawn only if
  // the callback includes it.
  if (m_redrawAll) {
    m_redrawAll();
    return 1;
  }
  if (GetSafeHwnd()) Invalidate(FALSE);
  if (m_pAnaData) m_pAnaData->viewerAnalyz2DInvalidate(FALSE, this, true);
  return 1;
}

int CStaticMSI2DView01Basic::_upDataFiducialPt() {
  if (!m_pAnaData) return 0;
  // The set that is edited keeps the shapes and sizes of the one shown.
  CFiducialqv* shown =
      switches().voxelFiducialMode ? m_pAnaData->getFiducialPtsVoxel() : m_pAnaData->getFiducialPtsMm();
  shown->getTotalFiduciaryPts(true);
  if (GetSafeHwnd()) Invalidate(FALSE);
  return 1;
}

namespace {
// The in-plane pixel distance of a point to a sphere's centre on the plane, and the radius of
// the sphere's cut with the slice (negative when the slice misses the sphere).
bool sphereOnPlane(CAtmDta2DRndqv& r, int plane, CPoint pt, double& distance, double& cutRadius) {
  // The renderer's sphere is in head-frame millimetres while the mouse is in pixels, so both
  // results are brought to pixels. False means that there is no sphere, no volume or no
  // projection, and the outputs must not be used.
  const CSphereqv* s = r.megSphere;
  if (!s || !r.anaData) return false;
  int px = 0, py = 0, slice = 0;
  if (!r.fidCntPtMm2ImgPixelZoom(plane, s->centreX, s->centreY, s->centreZ, px, py, slice)) return false;
  distance = std::hypot(double(pt.x - px), double(pt.y - py));
  double x = 0, y = 0, z = 0;
  r.imgVoxel2fidCntPtMm(r.anaData->planeX, r.anaData->planeY, r.anaData->planeZ, x, y, z);
  // This is the distance in millimetres from the slice to the centre, along the one axis that is
  // constant on the plane: z for coronal, x for sagittal, y for axial. _moveSphereCenter relies on
  // the same assignment.
  const double off = plane == msi2d::kPlaneCoronal ? z - s->centreZ
                     : plane == msi2d::kPlaneSagittal ? x - s->centreX
                                                      : y - s->centreY;
  // Pythagoras gives the radius of the cut. A sphere of radius 90 mm cut 54 mm off its centre
  // leaves 8100 - 2916 = 5184, so 72 mm; at zoom 2 and 1 mm voxels that is 144 pixels. Beyond the
  // radius the value is negative and has no square root, hence the -1.
  const double inPlane = s->radius * s->radius - off * off;
  cutRadius = inPlane < 0 ? -1 : std::sqrt(inPlane) * r.planeZoom(plane) /
                                     (plane == msi2d::kPlaneSagittal ? r.anaData->spaceZ : r.anaData->spaceX);
  return true;
}
constexpr double kNearPixels = 3;
}  // namespace

int CStaticMSI2DView01Basic::_isOverSphereCenter(CPoint pt) {
  CAtmDta2DRndqv* r = rendererWithVolume();
  double d = 0, cut = 0;
  return r && sphereOnPlane(*r, m_iPlane, pt, d, cut) && d <= kNearPixels ? 1 : 0;
}

int CStaticMSI2DView01Basic::_isOverSphereBorder(CPoint pt) {
  CAtmDta2DRndqv* r = rendererWithVolume();
  double d = 0, cut = 0;
  // The test for cut >= 0 is needed because -1 marks a missed sphere: a pointer 1 pixel from the
  // centre would otherwise give |1 - (-1)| = 2 and count as a hit.
  return r && sphereOnPlane(*r, m_iPlane, pt, d, cut) && cut >= 0 && std::fabs(d - cut) <= kNearPixels ? 1 : 0;
}

int CStaticMSI2DView01Basic::_moveSphereCenter(CPoint pt) {
  CAtmDta2DRndqv* r = rendererWithVolume();
  if (!r || !r->megSphere) return 0;
  INT64 i = 0, j = 0, k = 0;
  // The point passes through whole voxel indices, so the centre moves in voxel steps: with 1.5 mm
  // voxels, in steps of 1.5 mm.
  r->mousePt2ImgVxlFidCnt(pt, m_iPlane, i, j, k);
  double x = 0, y = 0, z = 0;
  r->imgVoxel2fidCntPtMm(i, j, k, x, y, z);
  CSphereqv& s = *r->megSphere;
  // A point on the plane says nothing about depth, so the coordinate across the plane keeps its
  // value.
  if (m_iPlane != msi2d::kPlaneSagittal) s.centreX = x;
  if (m_iPlane != msi2d::kPlaneAxial) s.centreY = y;
  if (m_iPlane != msi2d::kPlaneCoronal) s.centreZ = z;
  return 1;
}

int CStaticMSI2DView01Basic::_cleanMemoDraw() {
  // The bitmap is selected into the memory context, and GDI does not delete a selected bitmap; the
  // context must go first. Nulling both pointers makes a repeated call harmless and tells
  // paintBuffered to build anew.
  if (m_pMemoDC) {
    m_pMemoDC->DeleteDC();
    delete m_pMemoDC;
    m_pMemoDC = nullptr;
  }
  delete m_pMemoBitmap;
  m_pMemoBitmap = nullptr;
  return 1;
}

// ---- layers ----

int CStaticMSI2DView01Basic::drawFiducialSet(CDC* dc, CFiducialqv* fids) {
  CAtmDta2DRndqv* r = rendererWithVolume();
  return r && dc && fids ? r->showSnsSrcFids2FidCnt(dc, fids, m_iPlane) : 0;
}

int CStaticMSI2DView01Basic::_p2D06MergeMriSam(CDC* dc) {
  CAtmDta2DRndqv* r = rendererWithVolume();
  if (!r || !dc || !r->mergeMriSam || !switches().showSources) return 0;
  // Starting at -1 makes the result 0 when neither branch draws, and drawAllLayers then falls back
  // to separate slice and source layers.
  int slice = -1;
  if (switches().multipleItems && m_pSrcFace)
    slice = r->showSam_MergeMriMltVlmItm(dc, m_pSrcFace, m_pAnaData, m_iPlane);
  else if (m_pSrcImg && r->setSamFile(m_pSrcImg))  // the merge builds from the renderer's current image
    slice = r->showMergeMriSam(dc, m_pSrcImg, m_pAnaData, m_iPlane);
  // The draw answers the slice index, and 0 also when nothing could be built: slice 0 counts
  // only with a merged bitmap in place.
  return slice > 0 || (slice == 0 && r->planeSlice(m_iPlane) == 0 && r->mergedPixels(m_iPlane)) ? 1 : 0;
}

int CStaticMSI2DView01Basic::_p2D03StructureImag(CDC* dc) {
  CAtmDta2DRndqv* r = rendererWithVolume();
  if (!r || !dc) return 0;
  return r->showStrImg2FidCnt(dc, m_iPlane) >= 0 && m_pAnaData->get3DPtData() && m_pAnaData->switchPts ? 1 : 0;
}

int CStaticMSI2DView01Basic::_p2D02FunctionImag(CDC* dc) {
  CAtmDta2DRndqv* r = rendererWithVolume();
  if (!r || !dc || !switches().showSources) return 0;
  if (switches().multipleItems && m_pSrcFace)
    return r->showSam_OverMriMltVlmItm(dc, m_pSrcFace, m_pAnaData, m_iPlane);
  return m_pSrcImg ? r->showSam_OverMri(dc, m_pSrcImg, m_iPlane) : 0;
}

int CStaticMSI2DView01Basic::_p2D02FunctionImagFiducialPts(CDC* dc) {
  if (!m_pSrcImg || !switches().showSources || !switches().showSourceFiducials) return 0;
  return drawFiducialSet(dc, m_pSrcImg->getFiducialSamWk());
}

int CStaticMSI2DView01Basic::_p2D03StructureImagFiducialPts(CDC* dc) {
  CAtmDta2DRndqv* r = rendererWithVolume();
  if (!r || !dc) return 0;
  return r->showAnaVoxelFids2FidCnt(dc, m_pAnaData, m_iPlane);
}

int CStaticMSI2DView01Basic::_p2D04NetGtSwImag(CDC* dc) {
  CAtmDta2DRndqv* r = rendererWithVolume();
  if (!r || !dc) return 0;
  int drawn = 0;
  // The two network kinds are independent and may both be drawn; the result is non-zero when
  // either one drew.
  if (m_pNetImg && switches().showNetwork) drawn |= r->showVntOverMri(dc, m_pNetImg, m_iPlane);
  if (m_pSrcWaveNet) drawn |= r->showSwntOverMri(dc, m_pSrcWaveNet, m_iPlane);
  return drawn;
}

int CStaticMSI2DView01Basic::_p2D04NetGtSwImagFiducialPts(CDC* dc) {
  if (!m_pNetImg || !switches().showNetwork || !switches().showNetworkFiducials) return 0;
  return drawFiducialSet(dc, m_pNetImg->getFiducialSamWk());
}

int CStaticMSI2DView01Basic::_p2D01Sensor(CDC* dc) {
  CAtmDta2DRndqv* r = rendererWithVolume();
  if (!r || !dc || !m_pMEGData || !m_pMEGData->getShowMEGSensor()) return 0;
  return r->showMEGSensor(m_pMEGData, dc, clientRect(), switches().sensorActivity, m_iPlane);
}

int CStaticMSI2DView01Basic::_p2D01SensorFiducialPts(CDC* dc) {
  CFiducialqv* fids = m_pMEGData ? m_pMEGData->getFidWorkMeg() : nullptr;
  return fids && fids->showFids ? drawFiducialSet(dc, fids) : 0;
}

int CStaticMSI2DView01Basic::_p2D01SensorDewarROI(CDC* dc) {
  CAtmDta2DRndqv* r = rendererWithVolume();
  // The region is drawn only while the dataset shows it.
  if (!r || !dc || !m_pMEGData || !m_pMEGData->getDewarRegion().shown) return 0;
  double box[6];
  // The six box values are meaningful only when the call succeeds, so a dataset without a region
  // ends here.
  if (!m_pMEGData->getROIDewar(box[0], box[1], box[2], box[3], box[4], box[5])) return 0;
  return r->showSnsDewarROI(dc, clientRect(), box, m_iPlane);
}

int CStaticMSI2DView01Basic::_p2D01Electrode(CDC* dc) {
  CAtmDta2DRndqv* r = rendererWithVolume();
  if (!r || !dc || !m_pMEGData || !m_pMEGData->getDisplaySettings().electrodes.showElectrodes) return 0;
  return r->showElectrode(m_pMEGData, dc, clientRect(), switches().sensorActivity, m_iPlane);
}

int CStaticMSI2DView01Basic::_p2D01ElectrodeFiducialPts(CDC* dc) {
  CFiducialqv* fids = m_pMEGData ? m_pMEGData->getFidWorkEeg() : nullptr;
  return fids && fids->showFids ? drawFiducialSet(dc, fids) : 0;
}

int CStaticMSI2DView01Basic::_p2D01SeegProbe(CDC* dc) {
  CAtmDta2DRndqv* r = rendererWithVolume();
  if (!r || !dc || !m_pMEGData) return 0;
  return r->showSeegProbe(m_pMEGData, dc, clientRect(), m_iPlane);
}

int CStaticMSI2DView01Basic::_p2D01SeegProbeContact(CDC* dc) {
  CAtmDta2DRndqv* r = rendererWithVolume();
  if (!r || !dc || !m_pMEGData) return 0;
  return r->showSeegContact(m_pMEGData, dc, clientRect(), m_iPlane);
}

int CStaticMSI2DView01Basic::voxelCentrePixel(INT64 i, INT64 j, INT64 k, int& px, int& py) {
  CAtmDta2DRndqv* r = rendererWithVolume();
  if (!r) return 0;
  double x = 0, y = 0, z = 0;
  r->imgVoxel2fidCntPtMm(i, j, k, x, y, z);
  const CAnaDataqv& v = *m_pAnaData;
  int slice = 0;
  // The conversion yields the voxel's lower corner, and half a voxel is added on each axis to
  // reach its middle. With 1.5 mm spacing a voxel that starts at x = -8 has its centre at -7.25.
  return r->fidCntPtMm2ImgPixelZoom(m_iPlane, x + v.spaceX / 2, y + v.spaceY / 2, z + v.spaceZ / 2, px, py, slice);
}

int CStaticMSI2DView01Basic::_drawSelectLine(CDC* dc) {
  if (!dc || !m_iSelectLines) return 0;
  int px = 0, py = 0;
  if (!m_pAnaData || !voxelCentrePixel(m_pAnaData->planeX, m_pAnaData->planeY, m_pAnaData->planeZ, px, py)) return 0;
  const CRect client = clientRect();
  CPen pen(PS_SOLID, 1, msi2d::kSelectLineColour);
  CPen* old = dc->SelectObject(&pen);
  dc->MoveTo(px, client.top);
  // LineTo leaves out its end point, so running to client.bottom still colours the last visible
  // row and nothing is lost at the edge.
  dc->LineTo(px, client.bottom);
  dc->MoveTo(client.left, py);
  dc->LineTo(client.right, py);
  // The pen is a local object: it has to be out of the context before it is destroyed at the end
  // of the function.
  dc->SelectObject(old);
  return 1;
}

CString CStaticMSI2DView01Basic::selectInfoText() {
  CString text;
  CAtmDta2DRndqv* r = rendererWithVolume();
  if (!r) return text;
  const CAnaDataqv& v = *m_pAnaData;
  double x = 0, y = 0, z = 0;
  r->imgVoxel2fidCntPtMm(v.planeX, v.planeY, v.planeZ, x, y, z);
  int grey = 0;
  m_pAnaData->getAnaDataPtVoxel(x, y, z, grey);
  // Caption "Coronal View", point (12, -3.5, 40) and grey value 90 give "Coronal View
  // X12.0,Y-3.5,Z40.0 mm: 90".
  text.Format("%s X%.1f,Y%.1f,Z%.1f mm: %d", m_strCaption.GetString(), x, y, z, grey);
  // The source value is read at the centre of the current voxel, where the cross-hair runs.
  const double centre[3] = {x + v.spaceX / 2, y + v.spaceY / 2, z + v.spaceZ / 2};
  double value = 0;
  if (m_pSrcImg && switches().showSources && m_pSrcImg->getSamPtVoxelD(centre, value)) {
    CString source;
    source.Format(" Src: %.4g", value);
    text += source;
  }
  return text;
}

int CStaticMSI2DView01Basic::_drawSelectInfo(CDC* dc) {
  if (!dc || !m_iSelectInfo || !rendererWithVolume()) return 0;
  const CString text = selectInfoText();
  // Text colour and background mode are put back after the text because the same context serves
  // later drawing.
  const COLORREF oldText = dc->SetTextColor(msi2d::kSelectInfoColour);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->TextOut(2, 2, text);
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldText);
  return 1;
}

int CStaticMSI2DView01Basic::drawAllLayers(CDC* dc, const CRect& client) {
  if (!dc) return 0;
  // The memory bitmap still holds the previous frame, so it is filled first; later layers cover
  // earlier ones, which puts the cross-hair and text on top. The merged bitmap already contains
  // slice and source together, so those two are drawn only when it was not.
  dc->FillSolidRect(&client, m_clrBackground);
  if (!_p2D06MergeMriSam(dc)) {
    _p2D03StructureImag(dc);
    _p2D02FunctionImag(dc);
  }
  _p2D02FunctionImagFiducialPts(dc);
  _p2D03StructureImagFiducialPts(dc);
  _p2D04NetGtSwImag(dc);
  _p2D04NetGtSwImagFiducialPts(dc);
  _p2D01Sensor(dc);
  _p2D01SensorFiducialPts(dc);
  _p2D01SensorDewarROI(dc);
  _p2D01Electrode(dc);
  _p2D01ElectrodeFiducialPts(dc);
  _p2D01SeegProbe(dc);
  _p2D01SeegProbeContact(dc);
  _drawSelectLine(dc);
  _drawSelectInfo(dc);
  return 1;
}

void CStaticMSI2DView01Basic::paintBuffered(CDC& dc) {
  // A volume read after the window opened shows at once.
  followVolumeList();
  const CRect client = clientRect();
  // Only the size is compared, so a repaint at the same size reuses the bitmap and avoids
  // allocating one per paint.
  if (!m_pMemoBitmap || !m_pMemoDC || client.Width() != m_rcMemo.Width() || client.Height() != m_rcMemo.Height()) {
    _cleanMemoDraw();
    m_rcMemo = client;
    m_pMemoBitmap = new CBitmap;
    // The bitmap is made compatible with the window's context; a fresh memory context holds a
    // monochrome bitmap and would yield a black and white buffer.
    m_pMemoBitmap->CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    m_pMemoDC = new CDC;
    m_pMemoDC->CreateCompatibleDC(&dc);
    m_pMemoDC->SelectObject(m_pMemoBitmap);
  }
  drawAllLayers(m_pMemoDC, client);
  dc.BitBlt(0, 0, client.Width(), client.Height(), m_pMemoDC, 0, 0, SRCCOPY);
}

// ---- archive ----

int CStaticMSI2DView09File::serializeStaticMsi2Dview(CArchive& ar) {
  static const CString kTag("STATICMSI2DVIEW");
  if (ar.IsStoring()) {
    // The casts fix the width of each number in the file. The order here must match the reading
    // line below, and a changed layout needs a new kVersion so that older records are told apart.
    ar << kTag << static_cast<INT32>(kVersion) << static_cast<INT32>(m_iPlane) << static_cast<UINT32>(m_clrBackground)
       << static_cast<INT32>(m_iAutofitPlace) << static_cast<INT32>(m_iSelectLines)
       << static_cast<INT32>(m_iSelectInfo) << m_strCaption;
    return 1;
  }
  // A record cut short ends the archive: its exception goes to the caller.
  CString tag;
  ar >> tag;
  if (tag != kTag) return 0;
  // Fields are read into locals and assigned only after the plane check, so neither an exception
  // halfway nor a refused plane such as 9 or 13 alters the view.
  INT32 version = 0, plane = 0, autofit = 0, lines = 0, info = 0;
  UINT32 background = 0;
  CString caption;
  ar >> version;
  // The version is tested before the other fields because their layout depends on it. A refusal
  // leaves the archive just behind the version, not at the end of the record.
  if (version != kVersion) return 0;
  ar >> plane >> background >> autofit >> lines >> info >> caption;
  if (plane != msi2d::kPlaneCoronal && plane != msi2d::kPlaneSagittal && plane != msi2d::kPlaneAxial) return 0;
  m_iPlane = plane;
  m_clrBackground = background;
  m_iAutofitPlace = autofit;
  m_iSelectLines = lines;
  m_iSelectInfo = info;
  m_strCaption = caption;
  return 1;
}

int CStaticMSI2DView09File::copySettingsFrom(const CStaticMSI2DView& other) {
  // These are the same six fields the archive holds, so a setting added there belongs here too.
  // Bindings, the last mouse point, the active flag and the double buffer remain the view's own.
  m_iPlane = other.m_iPlane;
  m_clrBackground = other.m_clrBackground;
  m_iAutofitPlace = other.m_iAutofitPlace;
  m_iSelectLines = other.m_iSelectLines;
  m_iSelectInfo = other.m_iSelectInfo;
  m_strCaption = other.m_strCaption;
  return 1;
}

// ---- the viewer windows' view ----

BEGIN_MESSAGE_MAP(CStaticMSI2DViewqv, CStaticMSI2DView09File)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CStaticMSI2DViewqv::OnPaint() {
  // CPaintDC validates the window's update region; without it Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  paintBuffered(dc);
}
