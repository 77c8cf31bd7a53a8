// The MSI 3D viewer window's electrode, sensor and structural-image commands.
#include "render3d/msi_3d_viewer/DlgMSI3DViewqv.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "afxui/MessageMap.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"
#include "dataset/megdata/MEGDataqv.h"
#include "render3d/mri_render_3d_surface_d3d/FaceMsiRnd.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

namespace {

using MEG = CDlgMSI3DView02MEG;
using MRI = CDlgMSI3DView03MRI;

// Pairs a menu command's id with the number that OnViewMode stores in the view's m_iMouseMode.
struct ModeOf {
  UINT id;
  int mode;
};
// The pointer-mode commands of the sensor and structural menus.
constexpr ModeOf kModes[] = {
    {MEG::ID_SET_ORIENTATION_LENGTH, 408},
    {MEG::ID_SET_ORIENTATION_SIZE, 409},
    {MEG::ID_SET_SENSOR_SIZE, 407},
    {MEG::ID_SET_SENSOR_FIDUCIAL_SIZE, 406},
    {MEG::ID_DEWAR_MOVE, 404},
    {MEG::ID_DEWAR_ROTATE, 405},
    {MRI::ID_MOVE_SELECTOR, 717},
    {MRI::ID_ZOOM_SELECTOR, 718},
    {MRI::ID_SEGMENT_MODE, 800},
    {MRI::ID_PICK_MODE, 801},
};

// Searches the table from the top and returns the matching row's mode, so ID_DEWAR_MOVE gives 404.
// A result of 0 means the id has no row. OnViewMode relies on that, so a real mode must not be
// numbered 0.
int modeOf(UINT id) {
  for (const ModeOf& m : kModes)
    if (m.id == id) return m.mode;
  return 0;
}

}  // namespace

// --- electrodes and the steps shared by the data layers

BEGIN_MESSAGE_MAP(CDlgMSI3DView02EEG, CDlgMSI3DView01Basic)
  ON_WM_DESTROY()
  ON_BN_CLICKED(CDlgMSI3DView01Basic::IDC_SHOW_ELCT, &CDlgMSI3DView02EEG::OnShowElct)
  ON_COMMAND(CDlgMSI3DView02EEG::ID_SHOW_ELECTRODE, &CDlgMSI3DView02EEG::OnShowElectrode)
  ON_COMMAND(CDlgMSI3DView02EEG::ID_SHOW_ELECTRODE_ACTIVE, &CDlgMSI3DView02EEG::OnShowElectrodeActive)
  ON_COMMAND(CDlgMSI3DView02EEG::ID_ELECTRODE_FIDUCIALS, &CDlgMSI3DView02EEG::OnElectrodeFiducials)
  ON_COMMAND(CDlgMSI3DView02EEG::ID_ELECTRODE_FIDUCIAL_SIZE, &CDlgMSI3DView02EEG::OnElectrodeFiducialSize)
  ON_COMMAND(CDlgMSI3DView02EEG::ID_SHOW_SEEG_PROBE, &CDlgMSI3DView02EEG::OnShowSeegProbe)
  ON_COMMAND(CDlgMSI3DView02EEG::ID_SHOW_SEEG_PROBE_ACTIVE, &CDlgMSI3DView02EEG::OnShowSeegProbeActive)
  ON_COMMAND(CDlgMSI3DView02EEG::ID_SHOW_SEEG_CONTACTS, &CDlgMSI3DView02EEG::OnShowSeegContacts)
  ON_COMMAND(CDlgMSI3DView02EEG::ID_SEEG_PROBE_MANAGER, &CDlgMSI3DView02EEG::OnSeegProbeManager)
  ON_COMMAND_RANGE(CDlgMSI3DView02EEG::ID_ELECTRODE_TORUS, CDlgMSI3DView02EEG::ID_ELECTRODE_CUBE,
                   &CDlgMSI3DView02EEG::OnNoActionRange)
END_MESSAGE_MAP()

// The "Elct" box is bound to no switch: choosing it reads and shows the boxes and redraws.
void CDlgMSI3DView02EEG::DoDataExchange(CDataExchange* pDX) { CDlgMSI3DView01Basic::DoDataExchange(pDX); }

// The view takes itself off its viewer lists before the base class does its own teardown. The
// handle test skips this when the view has no window.
void CDlgMSI3DView02EEG::OnDestroy() {
  if (m_view.GetSafeHwnd()) m_view.unregisterViewers();
  CDlgMSI3DView01Basic::OnDestroy();
}

// Turns the view's update result into a yes or no. The sensor commands below use m_pMEGData
// straight after a true result, so true has to mean that the pointer is set.
bool CDlgMSI3DView02EEG::refreshTrial() { return m_view.updateMEGData() != 0; }

// Reads the controls first, so the slice number and the source settings are passed on after the
// window's current values are in. Returns null when there is no source facade. A facade without a
// current image is still registered and returned, just without a slice being set.
CFaceVolumSourceImageqv* CDlgMSI3DView02EEG::applySlice() {
  readControls();
  CFaceVolumSourceImageqv* face = refreshSourceFace();
  if (!face) return nullptr;
  if (CVolumSourcImagqv* image = face->getCurrentSam3Dqv()) image->setTimeSliceData(m_nTimeSlice);
  registerSourceSettings(face);
  return face;
}

// Marks the view for repainting, and does nothing when it has no window. Invalidate queues the
// paint rather than drawing at once, so state set later in the same handler still shows in that
// paint.
void CDlgMSI3DView02EEG::redrawView(BOOL erase) {
  if (m_view.GetSafeHwnd()) m_view.Invalidate(erase);
}

// The shared frame of the electrode commands: read the controls, refresh the dataset, apply the
// change, write the controls back, redraw. The change is skipped when the refresh fails or leaves
// no dataset, but the controls and the view are still brought up to date. The reference given to
// the change is therefore valid for the length of the call.
void CDlgMSI3DView02EEG::changeAfterRefresh(const std::function<void(CMEGDataqv&)>& change) {
  readControls();
  if (refreshTrial() && m_view.m_pMEGData) change(*m_view.m_pMEGData);
  showValues();
  redraw(TRUE);
}

// The pointer to member picks which field of CElectrodeDisplay to flip, so one body serves the
// electrode, active electrode, SEEG probe, SEEG activity and SEEG contact commands.
void CDlgMSI3DView02EEG::toggleDisplay(int CElectrodeDisplay::*electrodeSwitch) {
  changeAfterRefresh([electrodeSwitch](CMEGDataqv& data) {
    // This is a local copy of the settings. The flipped switch reaches the dataset through
    // setDisplaySettings below, and without that call the change would be lost.
    CDatasetDisplay display = data.getDisplaySettings();
    int& on = display.electrodes.*electrodeSwitch;
    // A nonzero value counts as on, so a stored 5 turns to 0 and the next choice gives 1.
    on = on ? 0 : 1;
    data.setDisplaySettings(display);
  });
}

// Flips nothing itself. Unlike changeAfterRefresh, it stops without showing values or redrawing
// when the dataset can't be refreshed.
void CDlgMSI3DView02EEG::OnShowElct() {
  readControls();
  if (!refreshTrial()) return;
  showValues();
  redraw(TRUE);
}

void CDlgMSI3DView02EEG::OnShowElectrode() { toggleDisplay(&CElectrodeDisplay::showElectrodes); }

void CDlgMSI3DView02EEG::OnShowElectrodeActive() { toggleDisplay(&CElectrodeDisplay::showActiveElectrodes); }

void CDlgMSI3DView02EEG::OnElectrodeFiducials() {
  changeAfterRefresh([](CMEGDataqv& data) {
    // The flag is changed through the dataset's own fiducial object, so nothing has to be stored
    // back as with the display settings. A dataset without electrode fiducials is left as it is.
    if (CFiducialqv* fiducials = data.getFidWorkEeg()) fiducials->showFids = fiducials->showFids ? 0 : 1;
  });
}

void CDlgMSI3DView02EEG::OnElectrodeFiducialSize() {
  changeAfterRefresh([](CMEGDataqv& data) {
    if (CFiducialqv* fiducials = data.getFidWorkEeg()) fiducials->setUpFiducialPoint(0);
  });
}

void CDlgMSI3DView02EEG::OnShowSeegProbe() { toggleDisplay(&CElectrodeDisplay::showSeegProbes); }
// The dataset keeps the SEEG probes' activity switch as its SEEG flag.
void CDlgMSI3DView02EEG::OnShowSeegProbeActive() { toggleDisplay(&CElectrodeDisplay::seegFlag); }
void CDlgMSI3DView02EEG::OnShowSeegContacts() { toggleDisplay(&CElectrodeDisplay::showSeegContacts); }

// The refresh result is not used here: the dataset pointer decides whether the manager opens, and
// the view is redrawn in either case.
void CDlgMSI3DView02EEG::OnSeegProbeManager() {
  refreshTrial();
  if (CMEGDataqv* data = m_view.m_pMEGData) data->showDlgSeegProbeManager(this, -1);
  redraw(TRUE);
}

// --- sensors

BEGIN_MESSAGE_MAP(CDlgMSI3DView02MEG, CDlgMSI3DView02EEG)
  ON_COMMAND(CDlgMSI3DView02MEG::ID_SHOW_SENSORS, &CDlgMSI3DView02MEG::OnShowSensors)
  ON_COMMAND(CDlgMSI3DView02MEG::ID_SHOW_SENSOR_FIDUCIALS, &CDlgMSI3DView02MEG::OnShowSensorFiducials)
  ON_COMMAND(CDlgMSI3DView02MEG::ID_SHOW_SENSOR_ACTIVE, &CDlgMSI3DView02MEG::OnShowSensorActive)
  ON_COMMAND(CDlgMSI3DView02MEG::ID_SHOW_SENSOR_ORIENTATION, &CDlgMSI3DView02MEG::OnShowSensorOrientation)
  ON_COMMAND_RANGE(CDlgMSI3DView02MEG::ID_SET_ORIENTATION_LENGTH, CDlgMSI3DView02MEG::ID_SET_ORIENTATION_LENGTH,
                   &CDlgMSI3DView02MEG::OnViewMode)
  ON_COMMAND_RANGE(CDlgMSI3DView02MEG::ID_SET_ORIENTATION_SIZE, CDlgMSI3DView02MEG::ID_SET_ORIENTATION_SIZE,
                   &CDlgMSI3DView02MEG::OnViewMode)
  ON_COMMAND_RANGE(CDlgMSI3DView02MEG::ID_SET_SENSOR_SIZE, CDlgMSI3DView02MEG::ID_SET_SENSOR_SIZE,
                   &CDlgMSI3DView02MEG::OnViewMode)
  ON_COMMAND_RANGE(CDlgMSI3DView02MEG::ID_SET_SENSOR_FIDUCIAL_SIZE, CDlgMSI3DView02MEG::ID_SET_SENSOR_FIDUCIAL_SIZE,
                   &CDlgMSI3DView02MEG::OnViewMode)
  ON_COMMAND_RANGE(CDlgMSI3DView02MEG::ID_DEWAR_MOVE, CDlgMSI3DView02MEG::ID_DEWAR_MOVE,
                   &CDlgMSI3DView02MEG::OnViewMode)
  ON_COMMAND_RANGE(CDlgMSI3DView02MEG::ID_DEWAR_ROTATE, CDlgMSI3DView02MEG::ID_DEWAR_ROTATE,
                   &CDlgMSI3DView02MEG::OnViewMode)
  ON_COMMAND(CDlgMSI3DView02MEG::ID_SHOW_REFERENCE_SENSORS, &CDlgMSI3DView02MEG::OnShowReferenceSensors)
  ON_COMMAND(CDlgMSI3DView02MEG::ID_SHOW_ALL_COILS, &CDlgMSI3DView02MEG::OnShowAllCoils)
  ON_COMMAND(CDlgMSI3DView02MEG::ID_DEWAR_RESTORE, &CDlgMSI3DView02MEG::OnNoAction)
  ON_BN_CLICKED(CDlgMSI3DView01Basic::IDC_SHOW_SNS, &CDlgMSI3DView02MEG::OnShowSns)
  ON_BN_CLICKED(CDlgMSI3DView01Basic::IDC_SENSORS, &CDlgMSI3DView02MEG::OnSensorsSetup)
END_MESSAGE_MAP()

void CDlgMSI3DView02MEG::OnShowSensors() {
  // As the "Elct" box: the boxes are read (the "Sns" box writes the dataset's show-sensors
  // switch), the dataset refreshed, the boxes shown again and the view redrawn.
  readControls();
  // On failure the values just read from the boxes stay in force, but nothing is written back or
  // redrawn.
  if (!refreshTrial()) return;
  showValues();
  redraw(TRUE);
}

// The sensor counterpart of OnElectrodeFiducials. It works on the MEG fiducials, leaves the
// controls alone, and skips the redraw when the refresh fails.
void CDlgMSI3DView02MEG::OnShowSensorFiducials() {
  if (!refreshTrial()) return;
  if (CFiducialqv* fiducials = m_view.m_pMEGData->getFidWorkMeg()) fiducials->showFids = fiducials->showFids ? 0 : 1;
  redraw(TRUE);
}

void CDlgMSI3DView02MEG::OnShowSensorActive() {
  if (!refreshTrial()) return;
  // Copy, change and store back, as in toggleDisplay: the flip counts once setDisplaySettings has
  // taken the copy.
  CDatasetDisplay display = m_view.m_pMEGData->getDisplaySettings();
  display.sensors.showActiveSensors = display.sensors.showActiveSensors ? 0 : 1;
  m_view.m_pMEGData->setDisplaySettings(display);
  redraw(TRUE);
}

void CDlgMSI3DView02MEG::OnShowSensorOrientation() {
  // The dataset keeps the orientation switch after its sensor switches; the 3D sensor drawing
  // reads it as its direction switch.
  if (refreshTrial()) {
    CDatasetDisplay display = m_view.m_pMEGData->getDisplaySettings();
    // Picks the second of the kept values by position, so a change to the order of that array in
    // the dataset's settings must be matched here.
    int& on = display.kept.afterSensorSwitches[1];
    on = on ? 0 : 1;
    m_view.m_pMEGData->setDisplaySettings(display);
  }
  // Stands outside the test, so the view is repainted even when no dataset could be refreshed.
  // OnShowSensorActive returns before its redraw in that case.
  redraw(TRUE);
}

// The message maps route ten commands here through ranges that hold a single id, because a range
// handler is passed the id that a plain command handler is not. A new pointer mode needs both a
// map entry and a row in kModes. Without the row modeOf returns 0 and the current mode stays. For
// example, ID_PICK_MODE sets 801.
void CDlgMSI3DView02MEG::OnViewMode(UINT id) {
  if (const int mode = modeOf(id)) m_view.m_iMouseMode = mode;
}

// The switch belongs to the view and not to the dataset, so it can be flipped with no dataset
// loaded and needs no refresh.
void CDlgMSI3DView02MEG::OnShowReferenceSensors() {
  m_view.m_iAllMegChnl = m_view.m_iAllMegChnl ? 0 : 1;
  redraw(TRUE);
}

void CDlgMSI3DView02MEG::OnShowAllCoils() {
  m_view.m_iShowAllCoils = m_view.m_iShowAllCoils ? 0 : 1;
  redraw(TRUE);
}

// Tests the dataset pointer the view already holds, without refreshing it. The box's new state has
// been read by then, so it is kept even when the message appears instead of a redraw.
void CDlgMSI3DView02MEG::OnShowSns() {
  readControls();
  if (m_view.m_pMEGData)
    redraw(FALSE);
  else
    AfxMessageBox("No MEG data!?");
}

void CDlgMSI3DView02MEG::OnSensorsSetup() { m_view.setupMegSnsCoils3D(nullptr); }

// --- structural images

BEGIN_MESSAGE_MAP(CDlgMSI3DView03MRI, CDlgMSI3DView02MEG)
  ON_COMMAND(CDlgMSI3DView03MRI::ID_SETUP_MSI_RENDER, &CDlgMSI3DView03MRI::OnSetupMsiRender)
  ON_COMMAND(CDlgMSI3DView03MRI::ID_SHOW_IMAGE, &CDlgMSI3DView03MRI::OnShowImage)
  ON_BN_CLICKED(CDlgMSI3DView01Basic::IDC_SHOW_MRI, &CDlgMSI3DView03MRI::OnShowMri)
  ON_BN_CLICKED(CDlgMSI3DView01Basic::IDC_MRI_DATA, &CDlgMSI3DView03MRI::OnMriData)
  ON_COMMAND(CDlgMSI3DView03MRI::ID_IMAGE_MANAGER, &CDlgMSI3DView03MRI::OnImageManager)
  ON_COMMAND(CDlgMSI3DView03MRI::ID_3D_VIEW_SETTINGS, &CDlgMSI3DView03MRI::On3DViewSettings)
  ON_BN_CLICKED(CDlgMSI3DView01Basic::IDC_MRI_VIEW, &CDlgMSI3DView03MRI::On3DViewSettings)
  ON_COMMAND(CDlgMSI3DView03MRI::ID_SETUP_SELECTOR, &CDlgMSI3DView03MRI::OnSetupSelector)
  ON_COMMAND(CDlgMSI3DView03MRI::ID_SHOW_SELECTOR, &CDlgMSI3DView03MRI::OnShowSelector)
  ON_COMMAND_RANGE(CDlgMSI3DView03MRI::ID_MOVE_SELECTOR, CDlgMSI3DView03MRI::ID_MOVE_SELECTOR,
                   &CDlgMSI3DView03MRI::OnViewMode)
  ON_COMMAND_RANGE(CDlgMSI3DView03MRI::ID_ZOOM_SELECTOR, CDlgMSI3DView03MRI::ID_ZOOM_SELECTOR,
                   &CDlgMSI3DView03MRI::OnViewMode)
  ON_COMMAND(CDlgMSI3DView03MRI::ID_SHOW_IMAGE_FIDUCIAL, &CDlgMSI3DView03MRI::OnShowImageFiducial)
  ON_COMMAND(CDlgMSI3DView03MRI::ID_SHOW_MARK_OPTIONS, &CDlgMSI3DView03MRI::OnShowMarkOptions)
  ON_COMMAND(CDlgMSI3DView03MRI::ID_SEGMENT_STANDARD, &CDlgMSI3DView03MRI::OnSegmentStandard)
  ON_COMMAND(CDlgMSI3DView03MRI::ID_SEGMENT_PROFESSIONAL, &CDlgMSI3DView03MRI::OnSegmentProfessional)
  ON_COMMAND(CDlgMSI3DView03MRI::ID_SEGMENT_3D, &CDlgMSI3DView03MRI::OnSegment3D)
  ON_COMMAND(CDlgMSI3DView03MRI::ID_SETUP_3D_PICKER, &CDlgMSI3DView03MRI::OnSetup3DPicker)
  ON_COMMAND_RANGE(CDlgMSI3DView03MRI::ID_SEGMENT_MODE, CDlgMSI3DView03MRI::ID_SEGMENT_MODE,
                   &CDlgMSI3DView03MRI::OnViewMode)
  ON_COMMAND_RANGE(CDlgMSI3DView03MRI::ID_PICK_MODE, CDlgMSI3DView03MRI::ID_PICK_MODE, &CDlgMSI3DView03MRI::OnViewMode)
  ON_COMMAND(CDlgMSI3DView03MRI::ID_SELECT_ALL, &CDlgMSI3DView03MRI::OnSelectAll)
  ON_COMMAND(CDlgMSI3DView03MRI::ID_SELECT_OUT, &CDlgMSI3DView03MRI::OnSelectOut)
  ON_COMMAND(CDlgMSI3DView03MRI::ID_SELECT_IN, &CDlgMSI3DView03MRI::OnSelectIn)
  ON_CBN_SELCHANGE(CDlgMSI3DView01Basic::IDC_VOLUMES, &CDlgMSI3DView03MRI::OnVolumeListChange)
  ON_CBN_SELCHANGE(CDlgMSI3DView01Basic::IDC_MARK_FILTER, &CDlgMSI3DView03MRI::OnMarkFilterChange)
  ON_CBN_SELCHANGE(CDlgMSI3DView01Basic::IDC_SELECT_VIEW, &CDlgMSI3DView03MRI::OnSelectViewChange)
  ON_COMMAND(CDlgMSI3DView03MRI::ID_COORDINATE_TRANSFORM, &CDlgMSI3DView03MRI::OnCoordinateTransform)
  ON_COMMAND(CDlgMSI3DView03MRI::ID_SPACE_TRANSFORM, &CDlgMSI3DView03MRI::OnSpaceTransform)
  ON_COMMAND(CDlgMSI3DView03MRI::ID_SHOW_IMAGE_CURRENT, &CDlgMSI3DView03MRI::OnShowImageCurrent)
END_MESSAGE_MAP()

CAnaDataqv* CDlgMSI3DView03MRI::currentVolume() { return m_view.updateAnaData() ? m_view.m_pAnaData : nullptr; }

void CDlgMSI3DView03MRI::OnSetupMsiRender() { m_view.setupMsi3Drender(); }

// The menu command flips the switch itself. The controls are read before the flip, because reading
// them afterwards could put the box's old state back, and they are written after it so that the
// box agrees with the switch.
void CDlgMSI3DView03MRI::OnShowImage() {
  readControls();
  m_view.m_iShowStructural = m_view.m_iShowStructural ? 0 : 1;
  showValues();
  redraw(TRUE);
}

// Serves the check box, whose own click has already changed its state, so the switch is read and
// not flipped. The message needs the switch on and a volume that holds no data. With no current
// volume there is no message, and the view is redrawn in each of these cases.
void CDlgMSI3DView03MRI::OnShowMri() {
  readControls();
  if (CAnaDataqv* volume = currentVolume())
    if (m_view.m_iShowStructural && !volume->hasAnaData()) AfxMessageBox("No MRI or other structural image data!?");
  redraw(FALSE);
}

// Needs a current volume before it opens the manager, and takes a successful update to mean that
// the volume list is set too. OnImageManager needs just the list, and also hands over the refresh
// callback.
void CDlgMSI3DView03MRI::OnMriData() {
  if (currentVolume()) m_view.m_pFaceAnaData->showVolumeManagerDlg(this, nullptr);
}

void CDlgMSI3DView03MRI::OnImageManager() {
  if (CFaceAnaDataqv* list = m_view.m_pFaceAnaData) list->showVolumeManagerDlg(this, m_view.m_cbfRefresh);
}

// Serves both the menu command and the button. The second call updates the view's structural data
// after the dialog call returns, so that m_pAnaData does not lag behind the list.
void CDlgMSI3DView03MRI::On3DViewSettings() {
  if (CFaceAnaDataqv* list = m_view.m_pFaceAnaData) {
    list->showDlg3DViewCtl(this);
    m_view.updateAnaData();
  }
}

void CDlgMSI3DView03MRI::OnSetupSelector() {
  if (CFaceAnaDataqv* list = m_view.m_pFaceAnaData) {
    list->show3DSelectDlg(this, nullptr);
    m_view.updateAnaData();
  }
}

// The shown flag belongs to the volume list, so it holds whichever volume is current. The in, out
// or all mode set further down is kept by the volume instead.
void CDlgMSI3DView03MRI::OnShowSelector() {
  CFaceAnaDataqv* list = m_view.m_pFaceAnaData;
  if (!list) return;
  list->selector.m_bShown = list->selector.m_bShown ? 0 : 1;
  redraw(TRUE);
}

void CDlgMSI3DView03MRI::OnShowImageFiducial() {
  CAnaDataqv* volume = currentVolume();
  if (!volume) return;
  CFiducialqv* fiducials = volume->getFiducialPtsMm();
  fiducials->showFids = fiducials->showFids ? 0 : 1;
  redraw(FALSE);
}

void CDlgMSI3DView03MRI::OnShowMarkOptions() {
  if (CFaceAnaDataqv* list = m_view.m_pFaceAnaData) list->show3DDrawOptionDlg(this);
}

// Gives the segmentation and picker commands their tool. It returns null when there is no volume
// list, so a caller that gets a tool can pass m_pFaceAnaData on without testing it again.
C3DSurfaceMakerqv* CDlgMSI3DView03MRI::segmentTool() {
  return m_view.m_pFaceAnaData ? m_view.getSegmentFace(true) : nullptr;
}

void CDlgMSI3DView03MRI::OnSegmentStandard() {
  if (C3DSurfaceMakerqv* tool = segmentTool())
    tool->show3DPtSegmentStd(m_view.m_pFaceAnaData, this, m_view.m_cbfRefresh);
}

void CDlgMSI3DView03MRI::OnSegmentProfessional() {
  if (C3DSurfaceMakerqv* tool = segmentTool())
    tool->show3DPtSegmentProf(m_view.m_pFaceAnaData, this, m_view.m_cbfRefresh);
}

void CDlgMSI3DView03MRI::OnSegment3D() {
  // The view, not the window, joins the volumes' 3D viewers: it leaves their lists when it is
  // destroyed, so no volume keeps a pointer to a closed window.
  if (C3DSurfaceMakerqv* tool = segmentTool())
    tool->show3DPtSegment3D(m_view.m_pFaceAnaData, &m_view, m_view.m_cbfSegmentMode, m_view.m_cbfRefresh);
}

void CDlgMSI3DView03MRI::OnSetup3DPicker() {
  if (C3DSurfaceMakerqv* tool = segmentTool()) tool->show3DPickDlg(m_view.m_pFaceAnaData, this);
}

// Stores the mode in the current volume: 0 for all, 1 for in and 2 for out, the same numbers as
// the entries of the view list handled in OnSelectViewChange. Redraws even if there is no volume
// to change.
void CDlgMSI3DView03MRI::setSelectViewMode(int mode) {
  if (CAnaDataqv* volume = currentVolume()) volume->selectorViewMode = mode;
  redraw(TRUE);
}

// Tests for a volume first, so without one there is no redraw. OnSelectOut leaves that test to
// setSelectViewMode, which redraws regardless.
void CDlgMSI3DView03MRI::OnSelectAll() {
  if (currentVolume()) setSelectViewMode(0);
}
void CDlgMSI3DView03MRI::OnSelectOut() { setSelectViewMode(2); }
void CDlgMSI3DView03MRI::OnSelectIn() {
  if (currentVolume()) setSelectViewMode(1);
}

void CDlgMSI3DView03MRI::OnVolumeListChange() {
  CWaitCursor wait;
  const int selection = listSelection(IDC_VOLUMES);
  // An empty list or a negative selection names no volume, so the handler leaves before the
  // selection is used as an index.
  if (listTexts(IDC_VOLUMES).empty() || selection < 0) return;
  CFaceAnaDataqv* list = m_view.m_pFaceAnaData;
  // While every visible volume is shown the list's one entry stands for all of them, not for
  // the first volume.
  if (list && !CFaceMsiRnd8Show3D::showAllSwitch(*list)) {
    // The list position is used directly as the volume number, so the entries must stand in the
    // same order as the volumes. The update that follows moves m_pAnaData on to the newly chosen
    // volume.
    list->setCurrentVolumeItem(selection);
    m_view.updateAnaData();
    list->showVolumeManagerDlg(nullptr, nullptr);
  }
  redraw(TRUE);
}

// Differs from currentVolume in telling the user when there is no volume, so its callers can
// return quietly on null.
CAnaDataqv* CDlgMSI3DView03MRI::listedVolume() {
  CAnaDataqv* volume = currentVolume();
  if (!volume) AfxMessageBox("No MRI/CT data?!");
  return volume;
}

void CDlgMSI3DView03MRI::OnMarkFilterChange() {
  CAnaDataqv* volume = listedVolume();
  if (!volume) return;
  // Filter values start at 100: the first entry stores 100 and the third 102. The test keeps out a
  // negative selection, which would otherwise store 99 for -1.
  if (const int selection = listSelection(IDC_MARK_FILTER); selection >= 0) volume->mkComponents = selection + 100;
  redraw(FALSE);
}

void CDlgMSI3DView03MRI::OnSelectViewChange() {
  CAnaDataqv* volume = listedVolume();
  if (!volume) return;
  // Just 0, 1 and 2 are modes, so another list position leaves the volume's mode unchanged.
  if (const int selection = listSelection(IDC_SELECT_VIEW); selection >= 0 && selection <= 2)
    volume->selectorViewMode = selection;
  redraw(FALSE);
}

void CDlgMSI3DView03MRI::OnCoordinateTransform() {
  if (CAnaDatProcessqv* processor = m_view.m_pAnaDatProcess) {
    // The processor keeps this pointer as a member, so it is set again before the dialog is
    // opened. Otherwise the dialog would work on the volume of an earlier command. It is null when
    // there is no current volume.
    processor->anaData = currentVolume();
    processor->showXYZTransformDlg(this);
  }
}

void CDlgMSI3DView03MRI::OnSpaceTransform() {
  if (CAnaDatProcessqv* processor = m_view.m_pAnaDatProcess) {
    processor->anaData = currentVolume();
    processor->showXYZSpaceDlg(this);
  }
}

// The result of applySlice is ignored, so the volume switch is flipped even when there is no
// source facade.
void CDlgMSI3DView03MRI::OnShowImageCurrent() {
  applySlice();
  if (CFaceAnaDataqv* list = m_view.m_pFaceAnaData) {
    // The reference is essential: a plain auto would copy the switch, and the flip would not reach
    // the volume list.
    auto& showAll = CFaceMsiRnd8Show3D::showAllSwitch(*list);
    showAll = showAll ? 0 : 1;
  }
  redrawView(TRUE);
  // The cast gives null when this object is not the full viewer window, and the combined update is
  // then skipped.
  if (auto* window = dynamic_cast<CDlgMSI3DViewqv*>(this)) window->updateSourceAndMri();
}
