// The complete MSI 3D view: paint order, information overlay, pointer dispatch and menu 2609.
#include "render3d/msi_3d_viewer/StaticMSI3DViewqv.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "afxui/Menu.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/HeadLocalization.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/volume_source_coherence_show_3d_d3d/VICS3Drender.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <memory>

namespace {

using Item = afxui::MenuItem;
using View = CStaticMSI3DView01Basic;

// Registered during static initialisation, so LoadMenu(IDM_ZQW3D) in _showPopupMenu finds the
// template by its id. The single outer entry stands for the bar, and its children are what
// GetSubMenu(0) returns. An entry with id 0 opens a submenu and sends no command.
const afxui::MenuTemplateRegistration registerZqw3dMenu(
    {.id = View::IDM_ZQW3D,
     .items = {{0,
                "ZQW3D",
                {{View::ID_VIEW_ROTATE, "Rotation", {}},
                 {View::ID_OPTION_ZOOM, "Zoom", {}},
                 {View::ID_VIEW_RESET, "Reset", {}},
                 {View::ID_VIEW_SHOWSENSORS, "Show Sensors", {}},
                 {View::ID_ZQW3D_SENSORSIZE, "Set Sensor Size", {}},
                 {View::ID_ZQW3D_SENSORFIDUCIALSIZE, "Set Sensor Fiduciary Point Size", {}},
                 {0,
                  "Sensor",
                  {{View::ID_SENSOR_ALLMEGCOILS, "Show All Coils for Sensors", {}},
                   {View::ID_SENSOR_ALLMEGSENSOR, "Show Reference Sensors", {}}}},
                 {View::ID_SHOW_SOURCES, "Show Sources", {}},
                 {View::ID_SHOW_SOURCESELECTOR, "Show Source 3D Selector (Red)", {}},
                 {View::ID_MOVE_SOURCESELECTOR, "Move Source Selector", {}},
                 {View::ID_ZOOM_SOURCESELECTOR, "Zoom Source Selector", {}},
                 {View::ID_SET_SOURCEFIDUCIALSIZE, "Set Source Fiduciary Size", {}},
                 {View::ID_SOURCE_REGIONMEASURE, "Soure Region Measure...", {}},
                 {View::ID_SHOW_IMAGE, "Show Image (MRI/CT)", {}},
                 {View::ID_SET_IMAGEFIDUCIALSIZE, "Set Image Fiduciary  Size", {}},
                 {View::ID_SET_IMAGERANGE, "Set Image Range", {}},
                 {View::ID_SET_IMAGECONTRAST, "Set Image Contrast", {}},
                 {View::ID_VIEW_SHOWIMAGESELECTOR, "Show Image 3D Selector (Blue)", {}},
                 {View::ID_MOVE_IMAGESELECTOR, "Move Image 3D Selector", {}},
                 {View::ID_ZOOM_IMAGESELECTOR, "Zoom Image Selector", {}},
                 {0,
                  "Set Image 3D Select View",
                  {{View::ID_SELECT_ALL, "Select-All", {}},
                   {View::ID_SELECT_OUT, "Select-Out", {}},
                   {View::ID_SELECT_IN, "Select-In", {}}}},
                 {View::ID_SETUP_IMAGESELECTOR, "Setup Image 3D Selector", {}},
                 {View::ID_NEURONET_LINKS, "Show Neural Network Links", {}},
                 {View::ID_NEURONET_SOURCES, "Show Neural Network Sources", {}},
                 {View::ID_NEURONET_FIDUCIALS, "Show Neural Network Fiducial Points", {}},
                 {View::ID_NEURONET_AXES, "Show Neural Network Axes", {}}}}}});

// Both tables are indexed by a bool, 0 for off and 1 for on, so integer switches are compared with
// 0 first: a switch holding 2 would otherwise read past the end. MF_BYCOMMAND finds an item by id
// in nested submenus too, which the two coil and reference items under "Sensor" need.
constexpr UINT kCheck[2] = {MF_BYCOMMAND | MF_UNCHECKED, MF_BYCOMMAND | MF_CHECKED};
constexpr UINT kEnable[2] = {MF_BYCOMMAND | MF_GRAYED, MF_BYCOMMAND | MF_ENABLED};

}  // namespace

// A message or command without an entry here is looked up next in the map of
// CStaticMSI3DView09File.
BEGIN_MESSAGE_MAP(CStaticMSI3DViewqv, CStaticMSI3DView09File)
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_COMMAND(CStaticMSI3DView01Basic::ID_VIEW_ROTATE, &CStaticMSI3DViewqv::OnViewRotate)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_OPTION_ZOOM, &CStaticMSI3DViewqv::OnOptionZoom)
END_MESSAGE_MAP()

BOOL CStaticMSI3DViewqv::PreTranslateMessage(MSG* message) {
  return preTranslateMessage(message) ? TRUE : CStaticMSI3DView09File::PreTranslateMessage(message);
}

void CStaticMSI3DViewqv::OnPaint() {
  // Constructing CPaintDC validates the update region even when paintMSI returns early. Without it
  // Windows would keep sending WM_PAINT. The drawing itself goes through m_pM3D, not through this
  // dc.
  CPaintDC dc(this);
  paintMSI();
}

void CStaticMSI3DViewqv::OnDestroy() {
  // The view takes itself off the viewer lists before the base class handles the destruction.
  unregisterViewers();
  CStaticMSI3DView09File::OnDestroy();
}

int CStaticMSI3DViewqv::unregisterViewers() {
  forgetVolumeViewers();
  forgetSourceViewers();
  // m_pFaceSam is used only after updateSrcFace has returned nonzero, as in sourceText and
  // _showPopupMenu.
  if (updateSrcFace()) m_pFaceSam->viewer3DRemove(this, false);
  return 1;
}

void CStaticMSI3DViewqv::OnViewRotate() {
  // The command only selects the mode and repaints; the view itself is not turned here.
  m_iMouseMode = 301;
  redraw(TRUE);
}

void CStaticMSI3DViewqv::OnOptionZoom() {
  m_iMouseMode = 302;
  redraw(TRUE);
}

// Draws one whole frame and returns 1 once it was shown. Returns 0 when the window is missing or
// hidden, when the device cannot be set up, or when the frame cannot be begun.
int CStaticMSI3DViewqv::paintMSI() {
  if (!GetSafeHwnd() || !IsWindowVisible()) return 0;
  // The device is set up at the first visible paint. The flag is set only after success, so a
  // failed setup is tried again at the next paint.
  if (!m_iInitialized || !m_pM3D) {
    CWnd* parent = m_pWndOwner ? m_pWndOwner : GetParent();
    if (snsSrc3Dinit(parent ? parent : this) != 1) return 0;
    m_iInitialized = 1;
  }
  // Held by pointer so that the cursor exists only when the switch is on, yet lasts until the
  // function returns by whichever path.
  std::unique_ptr<CWaitCursor> wait;
  if (m_iWaitCursor) wait = std::make_unique<CWaitCursor>();
  // Here 0 means success, unlike snsSrc3Dinit above, which reports it with 1. From this point
  // there is no early return, so rendE is reached for each frame begun.
  if (m_pM3D->rendB() != 0) return 0;
  m_pM3D->setLight(nullptr);
  m_pM3D->setMaterial(nullptr);
  m_pM3D->setVPCamera(nullptr);
  m_pM3D->setWorldTRS(nullptr);

  // The dataset is looked up in the list again: one that left the list is not drawn.
  checkGetNewMEGData();
  if (m_pMEGData) {
    const CDatasetDisplay& display = m_pMEGData->getDisplaySettings();
    if (display.sensors.showSensors) {
      rendSensor3D();
      rendSnsFidPts();
      rendSnsROIselector();
    }
    // The dataset is looked up again right before m_pMEGData is handed on; && skips that lookup
    // when the switch is off.
    if (display.electrodes.showElectrodes && checkGetNewMEGData()) drawArayElt(m_pMEGData);
    if (display.electrodes.showSeegProbes && checkGetNewMEGData()) drawAraySeegProbes(m_pMEGData);
    if (display.electrodes.showSeegContacts && checkGetNewMEGData()) drawAraySeegContact(m_pMEGData);
  }
  if (m_iShowSources) {
    rendSam3D();
    rendSrcSelector();
  }
  if (m_iShowStructural) {
    rendMri3D();
    rendMriFidPts();
    rendMriSelector();
  }
  if (m_iShowNeuronet && m_pVICS3Drender) {
    // The form is chosen anew at each paint, so switching a seed or result region on or off takes
    // effect with the next frame. The results are ignored here and below: a part that cannot be
    // drawn does not stop the others.
    hasSeedResultRegions() ? rendNeuronetLinkSRR() : rendNeuronetLink();
    rendNeuronetFiducialPts();
    rendNeuronetAxes();
  }
  if (m_iShowSrcWaveNet) rendSrcWaveLink();
  // The text comes after the shapes and still before rendE, as it belongs to the same frame.
  if (m_iShowInfo) _drawD3DInfo();
  m_pM3D->rendE();
  m_pM3D->show(-1, nullptr);
  m_pM3D->releaseTargetSCB(0);
  return 1;
}

bool CStaticMSI3DViewqv::worldText(CMSI3DOverlayText& out) {
  float r[3] = {}, t[3] = {};
  m_pM3D->arcBall().getRotateWorld(r[0], r[1], r[2]);
  m_pM3D->arcBall().getTransltWorld(t[0], t[1], t[2]);
  // Rotation comes before the semicolon and translation after it: rotation (10, 0, 0) with
  // translation (1.5, 0, -2) gives "Wrt(10.0,0.0,0.0;1.5,0.0,-2.0) ".
  out.text.Format("Wrt(%.1f,%.1f,%.1f;%.1f,%.1f,%.1f) ", r[0], r[1], r[2], t[0], t[1], t[2]);
  out.placement = DT_LEFT | DT_TOP;
  out.colour = m_crOverlayText;
  return true;
}

bool CStaticMSI3DViewqv::neuronetText(CMSI3DOverlayText& out) {
  // The renderer must exist; _drawD3DInfo calls this only after testing m_pVICS3Drender.
  const CVICS3Drenderqv& net = *m_pVICS3Drender;
  out.placement = DT_LEFT | DT_TOP;
  if (net.showConnect) {
    out.text.Format("%I64d->%I64d", (long long)net.drawnCount, (long long)net.connectMax);
    // The comparison is strict, so reaching the maximum already changes the colour: 120 links of
    // 500 read "120->500" in textColor, 500 of 500 use limitTextColor. The second colour therefore
    // says that further links may have been left out.
    out.colour = net.drawnCount < net.connectMax ? net.textColor : net.limitTextColor;
    return true;
  }
  CFaceVolumSourceCoherenceImageqv* face = m_pVICS3Drender->getFaceVolumSourceCoherenceImage();
  CVolumSourcCoherencImagqv* image = face ? face->getSam3Dqv(-1) : nullptr;
  // On false the top left corner stays empty; worldText does not step in for a shown network
  // without an image.
  if (!image) return false;
  out.text.Format("Sz:%I64dx%I64dx%I64d Rs%0.3f %0.3f %0.3f", (long long)image->sizeW, (long long)image->sizeH,
                  (long long)image->sizeD, image->samStep[0], image->samStep[1], image->samStep[2]);
  out.colour = net.textColor;
  return true;
}

bool CStaticMSI3DViewqv::volumeText(CMSI3DOverlayText& out) {
  // updateAnaData comes last, so it runs only for a shown volume, and its success is required
  // before m_pAnaData is used below.
  if (!m_pFaceAnaData || !m_iShowStructural || !updateAnaData()) return false;
  INT64 lo = 0, hi = 0;
  m_pAnaData->getVisibleRange3D(&lo, &hi);
  out.text.Format("%s:%d (%I64d->%I64d)", m_pAnaData->name.GetString(), m_faceMsiRnd.getRendItems(), (long long)lo,
                  (long long)hi);
  out.placement = DT_RIGHT | DT_TOP;
  out.colour = m_crOverlayText;
  return true;
}

bool CStaticMSI3DViewqv::sourceText(CMSI3DOverlayText& out) {
  if (!m_iShowSources || !updateSrcFace()) return false;
  CVolumSourcImagqv* image = m_pFaceSam->getSam3Dqv(-1);
  if (!image) return false;
  double upper = 0.0, lower = 0.0;
  // The upper limit is the first output but the lower one is printed first: limits 2 and 8.5
  // appear as "(2.00 8.50)".
  image->getShowMaxLimits(image->showDataID, upper, lower);
  out.text.Format("%s:%d::%d (%0.2f %0.2f)", image->getSamName().GetString(), m_faceSrcImg3D.getTotalRendItems(),
                  image->showDataID, lower, upper);
  out.placement = DT_LEFT | DT_BOTTOM;
  out.colour = m_crOverlayText;
  return true;
}

bool CStaticMSI3DViewqv::sensorText(CMSI3DOverlayText& out) {
  if (!m_pMEGData || !m_pMEGData->getDisplaySettings().sensors.showSensors) return false;
  out.placement = DT_RIGHT | DT_BOTTOM;
  out.colour = m_crOverlayText;
  // Without the selection mark this corner describes the head localisation; with it, the current
  // channel.
  if (!m_iShowMegSelMark) {
    double p[3] = {}, r[3] = {};
    CHeadLocalizationqv* local = m_pMEGData->getHeadLocationDataset();
    local->getSensorLocation(p[0], p[1], p[2]);
    local->getSensorRotation(r[0], r[1], r[2]);
    out.text.Format("Dewar(%.0f,%.0f,%.0f;%.0f,%.0f,%.0f)", p[0], p[1], p[2], r[0], r[1], r[2]);
    return true;
  }
  if (!m_pTrial) return false;
  const int index = m_pTrial->getCurntChnlIndx();
  CMDChannelqv* channel = m_pTrial->getChannel(index);
  // A channel that is not both good and shown across all trials leaves the corner empty.
  if (!channel || !m_pMEGData->isGoodChnl4Alltrials(index) || !m_pMEGData->isShowChnl4Alltrials(index)) return false;
  if (channel->getChannelType() != 100 || !m_pTrial->getChannMEGData(index)) return false;
  CMEGSensorqv* sensor = channel->getMEGSensorqv();
  CBscMagSnsqv* coil = sensor ? sensor->getCoil(0) : nullptr;
  if (!coil) return false;
  double p[3] = {};
  // The position printed is that of the sensor's coil 0, even if the sensor has more coils.
  coil->getCoilPositionD(p[0], p[1], p[2]);
  out.text.Format("%s:(%0.4f;%0.4f;%0.4f)", m_pTrial->getChannelName(index).GetString(), p[0], p[1], p[2]);
  return true;
}

int CStaticMSI3DViewqv::_drawD3DInfo() {
  // Emptied before the test, so that a call with the information switched off leaves no texts of
  // an earlier frame behind.
  m_lastOverlay.clear();
  if (!m_iShowInfo || !m_pM3D) return 0;
  // Must precede the text functions, which copy this colour. It is derived from m_iWhiteText at
  // each drawing, so a colour loaded from a record lasts only until the next overlay.
  m_crOverlayText = m_iWhiteText ? 0xFFFFFFFF : 0xFFFFFF00;
  // One object is reused for the four corners, so each text function must set text, placement and
  // colour before it returns true. After false its content is ignored.
  CMSI3DOverlayText corner;
  const bool networkShown = m_iShowNeuronet && m_pVICS3Drender;
  // The network and world texts share the top left corner, so only one of them is tried.
  if (networkShown ? neuronetText(corner) : worldText(corner)) m_lastOverlay.push_back(corner);
  if (volumeText(corner)) m_lastOverlay.push_back(corner);
  if (sourceText(corner)) m_lastOverlay.push_back(corner);
  if (sensorText(corner)) m_lastOverlay.push_back(corner);
  CRect client;
  GetClientRect(&client);
  for (const CMSI3DOverlayText& t : m_lastOverlay) m_pM3D->drawTextx(t.text, client, t.placement, t.colour);
  return int(m_lastOverlay.size());
}

int CStaticMSI3DViewqv::mouseMoveMSI(CPoint point) {
  // Sensors are asked first, then the MRI, then the sources; the first that takes the move ends
  // the dispatch.
  if (mouseMoveSns(point)) return 1;
  if (mouseMoveMRI(point)) return 1;
  return mouseMoveSrc(point) ? 1 : 0;
}

int CStaticMSI3DViewqv::mouseWheelMSI(UINT keys, short delta, CPoint point) {
  if (mouseWheelSns(keys, delta, point)) return 1;
  if (mouseWheelMRI(keys, delta)) return 1;
  // The sources get the wheel only in mode 612, and the message then counts as handled whatever
  // mouseWheelSrc returns.
  if (m_iMouseMode != 612) return 0;
  mouseWheelSrc(keys, delta, point);
  return 1;
}

int CStaticMSI3DViewqv::_showPopupMenu(CPoint screenPoint, CPoint clientPoint) {
  // The anchor is kept in client coordinates, whereas TrackPopupMenu below needs screen
  // coordinates.
  m_ptAnchor = clientPoint;
  CMenu menu;
  if (!menu.LoadMenu(IDM_ZQW3D)) return 1;
  // The popup belongs to menu, so menu must live until tracking has ended.
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return 1;

  checkGetNewMEGData();
  const bool data = m_pMEGData != nullptr;
  for (UINT id : {ID_VIEW_SHOWSENSORS, ID_SENSOR_ALLMEGSENSOR, ID_SENSOR_ALLMEGCOILS}) popup->EnableMenuItem(id, kEnable[data]);
  // Check marks are read from the dataset, so they are set only when there is one; otherwise the
  // items are just greyed.
  if (data) {
    popup->CheckMenuItem(ID_VIEW_SHOWSENSORS, kCheck[m_pMEGData->getDisplaySettings().sensors.showSensors != 0]);
    popup->CheckMenuItem(ID_SENSOR_ALLMEGSENSOR, kCheck[m_iAllMegChnl != 0]);
    popup->CheckMenuItem(ID_SENSOR_ALLMEGCOILS, kCheck[m_iShowAllCoils != 0]);
  }

  const bool sources = updateSrcFace() != 0;
  popup->EnableMenuItem(ID_SET_SOURCEFIDUCIALSIZE, kEnable[sources]);
  popup->EnableMenuItem(ID_SHOW_SOURCESELECTOR, kEnable[sources]);
  if (sources) {
    popup->CheckMenuItem(ID_SHOW_SOURCES, kCheck[m_iShowSources != 0]);
    popup->CheckMenuItem(ID_SHOW_SOURCESELECTOR, kCheck[m_pFaceSam->selectBox.m_bShown != 0]);
  }

  // False also without a volume facade, so the lines below need no test of their own.
  const bool selector = m_pFaceAnaData && m_pFaceAnaData->selector.m_bShown;
  popup->CheckMenuItem(ID_VIEW_SHOWIMAGESELECTOR, kCheck[selector]);
  for (UINT id : {ID_MOVE_IMAGESELECTOR, ID_SELECT_ALL, ID_SELECT_OUT}) popup->EnableMenuItem(id, kEnable[selector]);

  const bool volumes = m_pFaceAnaData != nullptr;
  popup->EnableMenuItem(ID_SET_IMAGERANGE, kEnable[volumes]);
  popup->EnableMenuItem(ID_SET_IMAGECONTRAST, kEnable[volumes]);
  if (volumes) popup->CheckMenuItem(ID_SHOW_IMAGE, kCheck[m_iShowStructural != 0]);

  // Without TPM_RETURNCMD the chosen item arrives at this window as WM_COMMAND and goes through
  // the message map.
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screenPoint.x, screenPoint.y, this);
  menu.DestroyMenu();
  return 1;
}
