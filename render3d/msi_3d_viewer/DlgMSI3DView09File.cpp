// The MSI 3D viewer window's "View" commands and check marks, its record and "File" commands,
// and the refresh of its lists from the data.
#include "render3d/msi_3d_viewer/DlgMSI3DViewqv.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "core/geometry/Fiducial.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/mri_render_3d_surface_d3d/FaceMsiRnd.h"
#include "render3d/source_coherence_show_3d_d3d/SrcNet3Drender.h"
#include "source/source_coherence/SrcCohFace.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

// Handles the top three layers of the MSI 3D viewer dialog: view commands with menu check marks,
// saving and loading of the window's record with the export commands, and the Update button. The
// handlers share the state held in m_view, and its pointers to volumes, dataset and trial can go
// stale. Handlers that depend on them therefore mostly call a refresh step (updateAnaData,
// updateMEGData, refreshSourceFace or synchSrcWaveNetData) before use. View commands change a
// field or the renderer and then invalidate the window where the picture depends on it.
BEGIN_MESSAGE_MAP(CDlgMSI3DView08Show, CDlgMSI3DView07Integration)
  ON_WM_INITMENUPOPUP()
  ON_COMMAND(CDlgMSI3DView08Show::ID_REFRESH, &CDlgMSI3DView08Show::OnRefresh)
  ON_COMMAND(CDlgMSI3DView08Show::ID_AUTOFIT, &CDlgMSI3DView08Show::OnAutofit)
  ON_COMMAND(CDlgMSI3DView08Show::ID_ROTATE, &CDlgMSI3DView08Show::OnRotate)
  ON_COMMAND(CDlgMSI3DView08Show::ID_ZOOM, &CDlgMSI3DView08Show::OnZoom)
  ON_COMMAND(CDlgMSI3DView08Show::ID_MOVE, &CDlgMSI3DView08Show::OnMove)
  ON_COMMAND(CDlgMSI3DView08Show::ID_SHOW_INFORMATION, &CDlgMSI3DView08Show::OnShowInformation)
  ON_COMMAND(CDlgMSI3DView08Show::ID_BACKGROUND_COLOR, &CDlgMSI3DView08Show::OnBackgroundColor)
  ON_COMMAND(CDlgMSI3DView08Show::ID_RENDER_STATES, &CDlgMSI3DView08Show::OnRenderStates)
  ON_COMMAND(CDlgMSI3DView08Show::ID_RENDER_CURSOR, &CDlgMSI3DView08Show::OnRenderCursor)
  ON_COMMAND(CDlgMSI3DView08Show::ID_TOOL_TIPS, &CDlgMSI3DView08Show::OnToolTips)
  ON_COMMAND(CDlgMSI3DView08Show::ID_EXIT, &CDlgMSI3DView08Show::OnExit)
END_MESSAGE_MAP()

void CDlgMSI3DView08Show::OnRefresh() {
  // Shows the hourglass until the handler returns, since rebuilding the 3D scene can take a while.
  CWaitCursor wait;
  // The old renderer is released before a new one is built. Initialisation needs a real window
  // handle, and m_iInitialized is set only when it reports 1.
  m_view.releaseM3D();
  if (m_view.GetSafeHwnd() && m_view.snsSrc3Dinit(this) == 1) m_view.m_iInitialized = 1;
  m_view.autofitColor2MeasureData(nullptr);
  // Set before the redraw so that the flag is already in place when the view is next painted.
  m_view.m_iSourceRefresh = 1;
  redraw(TRUE);
}

void CDlgMSI3DView08Show::OnAutofit() {
  CWaitCursor wait;
  m_view.OnViewAutofit();
}

// The three modes share one field, so choosing one replaces the last: Zoom after Rotate turns 301
// into 302. Nothing is redrawn, because only the mouse mode changes.
void CDlgMSI3DView08Show::OnRotate() { m_view.m_iMouseMode = 301; }
void CDlgMSI3DView08Show::OnZoom() { m_view.m_iMouseMode = 302; }
void CDlgMSI3DView08Show::OnMove() { m_view.m_iMouseMode = 303; }

void CDlgMSI3DView08Show::OnShowInformation() {
  // Any non-zero value counts as on, so 0 becomes 1 and both 1 and 2 become 0.
  m_view.m_iShowInfo = m_view.m_iShowInfo ? 0 : 1;
  redraw(FALSE);
}

void CDlgMSI3DView08Show::OnBackgroundColor() {
  // Without a renderer there is no colour to set up, and the command only redraws.
  if (m_view.m_pM3D) m_view.m_pM3D->setupColorBkPro();
  redraw(TRUE);
}

void CDlgMSI3DView08Show::OnRenderStates() {
  if (m_view.m_pM3D) m_view.m_pM3D->showDlgM3DRendStates(this);
}

void CDlgMSI3DView08Show::OnRenderCursor() { m_view.m_iWaitCursor = m_view.m_iWaitCursor ? 0 : 1; }

void CDlgMSI3DView08Show::OnToolTips() { m_iToolTips = m_iToolTips ? 0 : 1; }

void CDlgMSI3DView08Show::OnExit() { OnOK(); }

void CDlgMSI3DView08Show::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
  // Marks are recomputed each time a popup is about to open, so commands that change a switch need
  // not touch the menu. The system menu is left out because it holds none of these commands.
  if (popup && !sysMenu) updateMenuChecks(*popup);
}

int CDlgMSI3DView08Show::updateMenuChecks(CMenu& menu) {
  // Lookup is by command id, and an id missing from the given popup is ignored. The whole list can
  // therefore run against whichever popup is opening.
  auto check = [&menu](UINT id, bool on) { menu.CheckMenuItem(id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); };
  CFaceAnaDataqv* list = m_view.m_pFaceAnaData;
  // Must run before m_pAnaData is read below, so that the marks describe the volume that is
  // current now.
  m_view.updateAnaData();
  CAnaDataqv* volume = list ? m_view.m_pAnaData : nullptr;
  check(2617, m_view.m_iShowStructural != 0);
  check(2619, volume && volume->getFiducialPtsMm() && volume->getFiducialPtsMm()->showFids);
  check(2621, list && list->selector.m_bShown);
  // Inverted: the item is checked when the show-all switch is off, and unchecked without a volume
  // list.
  check(2718, list && !CFaceMsiRnd8Show3D::showAllSwitch(*list));
  // This call also refreshes the dataset, so m_pMEGData must be read after it, as is done below.
  CFaceVolumSourceImageqv* face = refreshSourceFace();
  check(2626, m_view.m_iShowSources != 0);
  check(2645, face && face->selectBox.m_bShown);
  check(2635, false);
  check(2720, face && face->selectBox.m_bShown);
  // The item stays selectable even without source data; only its check mark depends on the facade.
  menu.EnableMenuItem(2720, MF_BYCOMMAND | MF_ENABLED);
  CMEGDataqv* data = m_view.m_pMEGData;
  // Points into the dataset's own settings, so it is valid only while the dataset lives. Without a
  // dataset it is null and the marks that test it are cleared.
  const CDatasetDisplay* display = data ? &data->getDisplaySettings() : nullptr;
  check(2608, display && display->sensors.showSensors);
  check(2611, display && display->sensors.showActiveSensors);
  check(2343, display && display->electrodes.showElectrodes);
  check(2344, display && display->electrodes.showActiveElectrodes);
  CFiducialqv* fiducials = data ? data->getFidWorkMeg() : nullptr;
  check(2615, fiducials && fiducials->showFids);
  check(2356, display && display->electrodes.showSeegProbes);
  check(2357, display && display->electrodes.seegFlag);
  check(2361, display && display->electrodes.showSeegContacts);
  return 1;
}

BEGIN_MESSAGE_MAP(CDlgMSI3DView09File, CDlgMSI3DView08Show)
  ON_COMMAND(CDlgMSI3DView09File::ID_EXPORT_MRI, &CDlgMSI3DView09File::OnExportMri)
  ON_COMMAND(CDlgMSI3DView09File::ID_EXPORT_SOURCE, &CDlgMSI3DView09File::OnExportSource)
  ON_COMMAND(CDlgMSI3DView09File::ID_EXPORT_NETWORK, &CDlgMSI3DView09File::OnExportNetwork)
  ON_COMMAND(CDlgMSI3DView09File::ID_EXPORT_WAVE_NETWORK, &CDlgMSI3DView09File::OnExportWaveNetwork)
END_MESSAGE_MAP()

int CDlgMSI3DView09File::serializeDlg(CArchive& ar) {
  if (ar.IsStoring()) {
    // Tag, version, interval and view record must be written in the order the loading branch reads
    // them. The INT32 casts fix the stored width.
    ar << CString("DlgMSI3DVIEW") << static_cast<INT32>(kVersion) << static_cast<INT32>(m_iPlayInterval);
    return m_view.serializeStaticMsi3Dview(ar);
  }
  CString tag;
  ar >> tag;
  if (tag != CString("DlgMSI3DVIEW")) {
    AfxMessageBox("DlgMSI3DViewFile File format error");
    return 0;
  }
  INT32 version = 0, interval = 0;
  ar >> version;
  // Checked before any later field is read, so a record with another layout is never interpreted.
  if (version != kVersion) return 0;
  ar >> interval;
  m_iPlayInterval = interval;
  // The view keeps its state when its record is refused.
  return m_view.serializeStaticMsi3Dview(ar) ? 1 : 0;
}

void CDlgMSI3DView09File::OnExportMri() {
  if (!m_view.m_pFaceAnaData) {
    AfxMessageBox("No MRI/CT or other structural data to export!?");
    return;
  }
  m_view.m_pFaceAnaData->saveFaceAnaData();
}

void CDlgMSI3DView09File::OnExportSource() {
  CFaceVolumSourceImageqv* face = refreshSourceFace();
  if (!face) {
    AfxMessageBox("No source data to export?!");
    return;
  }
  face->saveFaceVolumeSrcImgStd();
}

void CDlgMSI3DView09File::OnExportNetwork() {
  // Brings the view's trial up to date before it is tested. Unlike the other exports, this one
  // ends without a message when there is nothing to save.
  m_view.updateMEGData();
  if (!m_view.m_pTrial) return;
  if (CFaceVolumSourceCoherenceImageqv* face = m_view.m_pTrial->getFaceVolumSourceCoherenceImageqv(0))
    face->saveFaceVlmSrcNetwkStd();
}

void CDlgMSI3DView09File::OnExportWaveNetwork() {
  // Only a network found for the current trial now is saved: the view's pointer is left as it
  // was when there is no trial, and may then be that of a trial already gone.
  CSrcCohFaceqv* set = nullptr;
  if (m_view.synchSrcWaveNetData()) {
    // Assigns right to left, so the view and the local get the same set. A null set also reaches
    // the view and then leads to the message below.
    if (CSrcNet3Drenderqv* r = m_view.getSwNet3Drender(0)) m_view.m_pSrcCohFace = set = r->getSrcCohFace(m_view.m_pTrial);
  }
  if (!set) {
    AfxMessageBox("No source wave network to export?!");
    return;
  }
  set->saveFaceSrcWavNetwkStd();
}

BEGIN_MESSAGE_MAP(CDlgMSI3DViewqv, CDlgMSI3DView09File)
  ON_BN_CLICKED(CDlgMSI3DView01Basic::IDC_UPDATE, &CDlgMSI3DViewqv::OnUpdate)
END_MESSAGE_MAP()

void CDlgMSI3DViewqv::OnUpdate() {
  // Must come first: the update ends in showValues, which would otherwise overwrite what the user
  // has just entered.
  readControls();
  updateSourceAndMri();
}

// Works from data to controls: source facade, source list, current volume, structural lists, then
// the display. Missing data only switches the matching layer off; a switch the user has cleared is
// not turned on again.
int CDlgMSI3DViewqv::updateSourceAndMri() {
  CFaceVolumSourceImageqv* face = refreshSourceFace();
  if (face) {
    if (CVolumSourcImagqv* image = face->getCurrentSam3Dqv())
      m_nTimeSliceTotal = image->getTimeSliceTotal();
    else
      m_view.m_iShowSources = 0;
    // Done even when the facade has no current image, so the window still hears of one chosen
    // later.
    registerSourceSettings(face);
  } else {
    m_view.m_iShowSources = 0;
  }
  fillSourceList();
  if (!m_view.updateAnaData()) m_view.m_iShowStructural = 0;
  fillStructuralLists();
  // Comes last because the steps above may have changed the slice total and the show switches.
  showValues();
  return 1;
}
