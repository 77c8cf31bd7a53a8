// The workspace's slice views: paint, context menu and commands.
#include "render3d/meg_source_scan/StaticMEGSrcScn2D.h"

#include "afxui/DC.h"
#include "afxui/Menu.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

namespace {

using namespace megsrcscn;

// Offers a slice view's context menu and turns the choices into mouse modes, flag changes,
// fiducial points or dialogs. showContextMenu keeps the clicked point in m_ptLast, refreshes the
// bindings, greys and ticks the items, and tracks the popup with the view as owner, so a choice
// comes back through the message maps. Size, visibility, flip and sphere commands only write a
// mode through m_piMouseMode. The fiducial and point-measure commands work on m_ptLast, which must
// therefore hold the clicked point before they run. Overlap and ellipse commands flip a flag on
// shared data and then call _updateAllViewers.
const afxui::MenuTemplateRegistration registerSliceMenu({
    .id = kMenuSlice,
    .items =
        {
            {0,
             "Slice View",
             {{kCmdDefaultView, "Default View", {}},
              {0,
               "Sensors",
               {{kCmdSensorSize, "Sensor Size", {}},
                {kCmdSensorFiducialSize, "Sensor Fiducial Size", {}},
                {kCmdShowAsEllipse, "Show as Ellipse...", {}},
                {kCmdSensorOverlap, "Sensor Overlap", {}},
                {kCmdSensorFiducialOverlap, "Sensor Fiducial  Overlap", {}}}},
              {0,
               "Sources",
               {{kCmdSourceFiducialSize, "Source Fiducial Size", {}},
                {kCmdSourceManager, "Source Manager...", {}},
                {kCmdSourceSetting, "Source Setting....", {}},
                {kCmdSourcePointMeasure, "Soure Point Measure...", {}}}},
              {0,
               "Structural Image",
               {{kCmdImageVisibility, "Image Visibility", {}},
                {kCmdImageFiducialSize, "Image Fiducial Size", {}},
                {kCmdImageSliceFlip, "Image Slice Flip", {}},
                {kCmdMoveSphere, "Move Sphere", {}},
                {kCmdSphereSize, "Sphere Size", {}},
                {0,
                 "Set Image Fiduciary Points",
                 {{kCmdNasion, "Nasion", {}},
                  {kCmdLeftEar, "Left ear", {}},
                  {kCmdRightEar, "Right ear", {}},
                  {kCmdInion, "Inion", {}},
                  {kCmdTop, "Top", {}},
                  {kCmdBottom, "Bottom", {}}}},
                {kCmdImageFiducialOverlap, "Image Fiducial Overlap", {}},
                {k2DViewSettings, "2D View Settings", {}}}}}},
        },
});

// MF_BYCOMMAND makes the menu calls look an item up by its id, in nested submenus too, so the
// callers can use the outer popup for all items. enabledIf(true) is 0 and enabledIf(false) is
// MF_GRAYED.
UINT enabledIf(bool on) { return MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED); }
UINT checkedIf(bool on) { return MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED); }

}  // namespace

// The base named in each line must match the class declaration, since IsKindOf and
// DYNAMIC_DOWNCAST walk this chain.
IMPLEMENT_DYNAMIC(CStaticMEGSrcScn, CStaticMSI2DView09File)
IMPLEMENT_DYNAMIC(CStaticMEGSrcScn2D, CStaticMEGSrcScn)
IMPLEMENT_DYNAMIC(CStaticMEGSrcScn2D02operator, CStaticMEGSrcScn2D)
IMPLEMENT_DYNAMIC(CStaticMEGSrcScn2Dqv, CStaticMEGSrcScn2D02operator)

// ---- source manager, renderer settings and point measure ----

BEGIN_MESSAGE_MAP(CStaticMEGSrcScn2D02operator, CStaticMEGSrcScn2D)
  ON_COMMAND(kCmdSourceManager, &CStaticMEGSrcScn2D02operator::OnSourceManager)
  ON_COMMAND(kCmdSourceSetting, &CStaticMEGSrcScn2D02operator::OnSourceManager)
  ON_COMMAND(k2DViewSettings, &CStaticMEGSrcScn2D02operator::On2DViewSettings)
  ON_COMMAND(kCmdSourcePointMeasure, &CStaticMEGSrcScn2D02operator::OnSourcePointMeasure)
END_MESSAGE_MAP()

void CStaticMEGSrcScn2D02operator::OnSourceManager() {
  // The binding is refreshed first and the pointer tested afterwards, so the command does nothing
  // when no source face is bound.
  updateSrcFace();
  if (m_pSrcFace) m_pSrcFace->showSamManagerDlg(nullptr, m_p3DSelect, m_pfnRedraw, nullptr);
}

void CStaticMEGSrcScn2D02operator::On2DViewSettings() {
  // The result is not used; the two pointers tested next decide. The view is registered with the
  // volume before the settings dialog opens.
  updateAnaDataRnd();
  if (!m_pAnaData || !m_pRnd) return;
  registerWithVolume();
  m_pRnd->showAnaData2DRndSetDlg(nullptr);
}

void CStaticMEGSrcScn2D02operator::OnSourcePointMeasure() {
  updateSrcFace();
  if (!m_pSrcFace || !m_pSrcImg) return;
  CAtmDta2DRndqv* r = rendererWithVolume();
  if (!r) return;
  INT64 i = 0, j = 0, k = 0;
  // The clicked point goes through three forms: view pixels with the plane give voxel i, j, k; the
  // renderer turns these into millimetres in the fiducial frame; the image then supplies its text
  // for that point.
  r->mousePt2ImgVxlFidCnt(m_ptLast, m_iPlane, i, j, k);
  double point[3] = {0, 0, 0};
  r->imgVoxel2fidCntPtMm(i, j, k, point[0], point[1], point[2]);
  CFaceVolumSourceImageqv::sendAnalyzeResults(m_pSrcImg->getPointItmMMMRx(point), m_pSrcFace, m_pSrcImg);
}

// ---- paint, context menu and the other commands ----

BEGIN_MESSAGE_MAP(CStaticMEGSrcScn2Dqv, CStaticMEGSrcScn2D02operator)
  ON_WM_PAINT()
  ON_COMMAND(kCmdDefaultView, &CStaticMEGSrcScn2Dqv::OnDefaultView)
  ON_COMMAND(kCmdSensorSize, &CStaticMEGSrcScn2Dqv::OnSensorSize)
  ON_COMMAND(kCmdSensorFiducialSize, &CStaticMEGSrcScn2Dqv::OnSensorFiducialSize)
  ON_COMMAND(kCmdShowAsEllipse, &CStaticMEGSrcScn2Dqv::OnShowAsEllipse)
  ON_COMMAND(kCmdSensorOverlap, &CStaticMEGSrcScn2Dqv::OnSensorOverlap)
  ON_COMMAND(kCmdSensorFiducialOverlap, &CStaticMEGSrcScn2Dqv::OnSensorFiducialOverlap)
  ON_COMMAND(kCmdSourceFiducialSize, &CStaticMEGSrcScn2Dqv::OnSourceFiducialSize)
  ON_COMMAND(kCmdImageVisibility, &CStaticMEGSrcScn2Dqv::OnImageVisibility)
  ON_COMMAND(kCmdImageFiducialSize, &CStaticMEGSrcScn2Dqv::OnImageFiducialSize)
  ON_COMMAND(kCmdImageSliceFlip, &CStaticMEGSrcScn2Dqv::OnImageSliceFlip)
  ON_COMMAND(kCmdMoveSphere, &CStaticMEGSrcScn2Dqv::OnMoveSphere)
  ON_COMMAND(kCmdSphereSize, &CStaticMEGSrcScn2Dqv::OnSphereSize)
  ON_COMMAND(kCmdNasion, &CStaticMEGSrcScn2Dqv::OnNasion)
  ON_COMMAND(kCmdLeftEar, &CStaticMEGSrcScn2Dqv::OnLeftEar)
  ON_COMMAND(kCmdRightEar, &CStaticMEGSrcScn2Dqv::OnRightEar)
  ON_COMMAND(kCmdInion, &CStaticMEGSrcScn2Dqv::OnInion)
  ON_COMMAND(kCmdTop, &CStaticMEGSrcScn2Dqv::OnTop)
  ON_COMMAND(kCmdBottom, &CStaticMEGSrcScn2Dqv::OnBottom)
  ON_COMMAND(kCmdImageFiducialOverlap, &CStaticMEGSrcScn2Dqv::OnImageFiducialOverlap)
  ON_UPDATE_COMMAND_UI(kCmdNasion, &CStaticMEGSrcScn2Dqv::OnUpdateNothing)
  ON_UPDATE_COMMAND_UI(kCmdLeftEar, &CStaticMEGSrcScn2Dqv::OnUpdateNothing)
  ON_UPDATE_COMMAND_UI(kCmdRightEar, &CStaticMEGSrcScn2Dqv::OnUpdateNothing)
END_MESSAGE_MAP()

void CStaticMEGSrcScn2Dqv::OnPaint() {
  // CPaintDC must be constructed even if nothing is drawn: it validates the update region, without
  // which Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  paintBuffered(dc);
}

void CStaticMEGSrcScn2Dqv::showContextMenu(CPoint screenPoint, CPoint viewPoint) {
  // Stored before tracking because the chosen command runs later and takes no point of its own; it
  // must act where the menu was opened, not where the item was clicked.
  m_ptLast = viewPoint;
  CMenu menu;
  // The menu is loaded anew on each call, so ticks and greying from an earlier popup never carry
  // over, and a branch that sets no tick leaves the item as the template has it.
  if (!menu.LoadMenu(kMenuSlice)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  popup->EnableMenuItem(kCmdDefaultView, enabledIf(true));

  updateMEGData();
  if (m_pMEGData) {
    // Size and overlap of the sensors depend on the sensors being shown; the two sensor fiducial
    // items need only a dataset.
    const bool sensors = m_pMEGData->getShowMEGSensor() != 0;
    popup->EnableMenuItem(kCmdSensorSize, enabledIf(sensors));
    popup->EnableMenuItem(kCmdSensorOverlap, enabledIf(sensors));
    if (sensors) popup->CheckMenuItem(kCmdSensorOverlap, checkedIf(m_pMEGData->getShowSensor2DOverlap() != 0));
    popup->EnableMenuItem(kCmdSensorFiducialSize, enabledIf(true));
    popup->EnableMenuItem(kCmdSensorFiducialOverlap, enabledIf(true));
    const CFiducialqv* fids = m_pMEGData->getFidWorkMeg();
    if (fids && fids->showFids) popup->CheckMenuItem(kCmdSensorFiducialOverlap, checkedIf(fids->overlap2D != 0));
  } else {
    for (UINT id : {kCmdSensorSize, kCmdSensorOverlap, kCmdSensorFiducialSize, kCmdSensorFiducialOverlap})
      popup->EnableMenuItem(id, enabledIf(false));
  }

  popup->EnableMenuItem(kCmdShowAsEllipse, enabledIf(true));
  popup->CheckMenuItem(kCmdShowAsEllipse, checkedIf(m_pSwitches && m_pSwitches->sensorActivity));

  const bool sources = updateSrcFace() != 0;
  for (UINT id : {kCmdSourceFiducialSize, kCmdSourceManager, kCmdSourceSetting})
    popup->EnableMenuItem(id, enabledIf(sources));

  // The short circuit matters: m_pAnaData is read only after updateAnaDataRnd has succeeded. A
  // volume without voxel data counts as absent here.
  const bool voxels = updateAnaDataRnd() && m_pAnaData->get3DPtData();
  for (UINT id : {kCmdImageVisibility, kCmdImageFiducialSize, kCmdNasion, kCmdLeftEar, kCmdRightEar, kCmdInion, kCmdTop,
                  kCmdBottom, k2DViewSettings, kCmdImageFiducialOverlap})
    popup->EnableMenuItem(id, enabledIf(voxels));
  if (voxels) {
    // The volume keeps two fiducial sets, in voxels and in millimetres; the tick reflects the one
    // selected by voxelFiducialMode.
    CFiducialqv* fids =
        switches().voxelFiducialMode ? m_pAnaData->getFiducialPtsVoxel() : m_pAnaData->getFiducialPtsMm();
    popup->CheckMenuItem(kCmdImageFiducialOverlap, checkedIf(fids->overlap2D != 0));
  }

  // Without TPM_RETURNCMD the choice arrives as a WM_COMMAND message to this view, so nothing is
  // evaluated here after tracking.
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, this);
  menu.DestroyMenu();
}

// The mode variable lies outside the view and is reached by address; with no address bound the
// command is ignored. Nothing is redrawn by the change itself.
void CStaticMEGSrcScn2Dqv::setMode(int mode) {
  if (m_piMouseMode) *m_piMouseMode = mode;
}

void CStaticMEGSrcScn2Dqv::OnDefaultView() { setMode(msi2d::kModeDefault); }
void CStaticMEGSrcScn2Dqv::OnSensorSize() { setMode(msi2d::kModeSensorSize); }
void CStaticMEGSrcScn2Dqv::OnSensorFiducialSize() { setMode(msi2d::kModeSensorFiducialSize); }
void CStaticMEGSrcScn2Dqv::OnSourceFiducialSize() { setMode(msi2d::kModeSourceFiducialSize); }
void CStaticMEGSrcScn2Dqv::OnImageVisibility() { setMode(msi2d::kModeImageVisibility); }
void CStaticMEGSrcScn2Dqv::OnImageFiducialSize() { setMode(msi2d::kModeImageFiducialSize); }
void CStaticMEGSrcScn2Dqv::OnImageSliceFlip() { setMode(msi2d::kModeImageSliceFlip); }
void CStaticMEGSrcScn2Dqv::OnMoveSphere() { setMode(msi2d::kModeMoveSphere); }
void CStaticMEGSrcScn2Dqv::OnSphereSize() { setMode(msi2d::kModeSphereSize); }

void CStaticMEGSrcScn2Dqv::OnShowAsEllipse() {
  // Without bound switches nothing flips, yet the viewers are still updated.
  if (m_pSwitches) m_pSwitches->sensorActivity = m_pSwitches->sensorActivity ? 0 : 1;
  _updateAllViewers();
}

void CStaticMEGSrcScn2Dqv::OnSensorOverlap() {
  if (!updateMEGData()) return;
  m_pMEGData->setShowSensor2DOverlap(!m_pMEGData->getShowSensor2DOverlap());
  _updateAllViewers();
}

void CStaticMEGSrcScn2Dqv::OnSensorFiducialOverlap() {
  updateMEGData();
  CFiducialqv* fids = m_pMEGData ? m_pMEGData->getFidWorkMeg() : nullptr;
  if (!fids) return;
  // The new value comes from the set's overall flag and is applied to all its points, so points
  // that differed end up alike.
  fids->setAllFiducial2DOverlap(fids->overlap2D ? 0 : 1);
  _updateAllViewers();
}

int CStaticMEGSrcScn2Dqv::setFiducialFromLastPoint(unsigned n) {
  // Success here is what allows m_pRnd and m_pAnaData to be used below without further tests.
  if (!updateAnaDataRnd() || !m_bActive) return 0;
  INT64 i = 0, j = 0, k = 0;
  if (!m_pRnd->mousePt2ImgVxlFidCnt(m_ptLast, m_iPlane, i, j, k)) return 0;
  if (!m_pAnaData->setFiducial3DPt(static_cast<int>(i), static_cast<int>(j), static_cast<int>(k), n)) return 0;
  // These steps run only after the point was accepted, and in this order: the fiducials are
  // checked, then setXYZoMm2Best runs on the volume holding the new point, and the viewers are
  // updated last. An earlier return leaves them all out.
  m_pAnaData->checkFiducialPts(true);
  m_pAnaData->setXYZoMm2Best();
  _upDataFiducialPt();
  _updateAllViewers();
  return 1;
}

// The argument is the fiducial index, which cannot be computed from the command id: left ear is
// command 2190 but index 1, nasion is 2193 but index 0.
void CStaticMEGSrcScn2Dqv::OnNasion() { setFiducialFromLastPoint(0); }
void CStaticMEGSrcScn2Dqv::OnLeftEar() { setFiducialFromLastPoint(1); }
void CStaticMEGSrcScn2Dqv::OnRightEar() { setFiducialFromLastPoint(2); }
void CStaticMEGSrcScn2Dqv::OnInion() { setFiducialFromLastPoint(3); }
void CStaticMEGSrcScn2Dqv::OnTop() { setFiducialFromLastPoint(4); }
void CStaticMEGSrcScn2Dqv::OnBottom() { setFiducialFromLastPoint(5); }

void CStaticMEGSrcScn2Dqv::OnImageFiducialOverlap() {
  if (!updateAnaDataRnd()) return;
  // Each set flips from its own flag, so flags of 1 and 0 become 0 and 1.
  for (CFiducialqv* fids : {m_pAnaData->getFiducialPtsMm(), m_pAnaData->getFiducialPtsVoxel()}) {
    fids->setAllFiducial2DOverlap(fids->overlap2D ? 0 : 1);
    _updateAllViewers();
  }
}

// Deliberately empty: the item keeps the state that showContextMenu gave it.
void CStaticMEGSrcScn2Dqv::OnUpdateNothing(CCmdUI*) {}
