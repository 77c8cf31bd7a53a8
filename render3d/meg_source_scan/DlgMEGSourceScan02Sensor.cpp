// The workspace's electrode, sensor and structural-image commands.
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"

#include "afx/MessageBox.h"
#include "afxui/Menu.h"
#include "afxui/MessageMap.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "core/geometry/Fiducial.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "render3d/mri_render_3d_surface_d3d/FaceMsiRnd.h"
#include "render3d/multi_modal_integration/MultiModalUtility.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include <initializer_list>

using namespace megsrcscn;

namespace {

// Commands of the "Electrode", "Sensor", "Structure" and "Integration" popups.
enum : UINT {
  // The menu tables and the message maps both use these ids, so a command needs an id here, a row
  // in sensorLayerMenu and an ON_COMMAND entry before choosing it does anything.
  ID_SHOW_ELECTRODE = 2385, ID_SHOW_ELECTRODE_ACTIVE = 2386, ID_ELECTRODE_FIDUCIALS = 2387,
  ID_ELECTRODE_FIDUCIAL_SIZE = 2388, ID_ELECTRODE_TORUS = 2390, ID_ELECTRODE_BALL = 2391, ID_ELECTRODE_CUBE = 2392,
  ID_ELECTRODE_ELLIPSE = 2394, ID_ELECTRODE_ARC = 2395, ID_SHOW_SEEG_PROBE = 2406, ID_SHOW_SEEG_PROBE_ACTIVE = 2407,
  ID_SEEG_MANAGER = 2408, ID_SHOW_SEEG_CONTACT = 2411, ID_SEEG_CONTACT_OVERLAP = 2412, ID_SEEG_PROBE_OVERLAP = 2413,

  // initMenuSensor repeats many of these ids as plain numbers, for example 2123 for
  // ID_SHOW_SENSORS and 2215 for ID_SETUP_DEWAR_ROI. Renumbering one here without changing it
  // there would leave that menu item with a stale enabled state.
  ID_SHOW_SENSORS = 2123, ID_SHOW_SENSOR_ACTIVE = 2124, ID_SHOW_SENSOR_FIDUCIALS = 2126,
  ID_SHOW_SENSOR_ORIENTATION = 2154, ID_SHOW_DEWAR_ROI = 2159, ID_ORIENTATION_LENGTH = 2200,
  ID_ORIENTATION_SIZE = 2199, ID_VIRTUAL_SENSOR_ONLY = 2198, ID_MEG_EEG_COORDINATES = 2205,
  ID_SOURCE_COORDINATES = 2209, ID_STANDARD_COORDINATE = 2206, ID_DEWAR_COORDINATE = 2207,
  ID_HEAD_COORDINATE = 2208, ID_SETUP_DEWAR_ROI = 2215, ID_DEWAR_RECTANGLE = 2217, ID_DEWAR_SPHERE = 2218,
  ID_DEWAR_ROI_2D_FRAME = 2216, ID_SHOW_SENSOR_ARC = 2221,

  // initMenuStructure also lists these by number: 2136 is ID_SHOW_IMAGES, 2210 is
  // ID_CHECK_FIDUCIALS. Both places have to change together.
  ID_SHOW_IMAGES = 2136, ID_SHOW_IMAGE_FIDUCIALS = 2137, ID_2D_VIEW_SETTINGS = 2143, ID_2D_FIDUCIAL_OVERLAP = 2197,
  ID_2D_FIDUCIAL_SIZE = 2138, ID_2D_DEFAULT_VIEW = 2139, ID_2D_VIEW_VISIBILITY = 2141, ID_MRI_COORDINATES = 2203,
  ID_CHECK_FIDUCIALS = 2210, ID_3D_VIEW_SETTINGS = 2142, ID_COORDINATE_TRANSFORM = 2231, ID_SPACE_TRANSFORM = 2232,
  ID_SPACE_3D_FORMAT = 2396, ID_STRUCTURAL_MANAGER = 2237, ID_SETUP_MSI_3D_RENDER = 2239, ID_ALL_VOXELS = 2244,
  ID_ALL_MARKS = 2247, ID_SHOW_IMAGE_CURRENT = 2254, ID_SYNCHRONIZE_VIEWS = 2402, ID_SHOW_3D_SELECTOR = 2147,
  ID_MOVE_3D_SELECTOR = 2148, ID_ZOOM_3D_SELECTOR = 2238, ID_SETUP_3D_SELECTOR = 2220, ID_RENDER_RANGE = 2144,
  ID_RENDER_CONTRAST = 2145, ID_IMAGE_FIDUCIAL_SIZE_3D = 2152, ID_VIEW_SELECT_ALL = 2150, ID_VIEW_SELECT_OUT = 2151,
  ID_VIEW_SELECT_IN = 2219,
};

// The 3D view's voxel sources and pointer operations.
constexpr int kVoxelSourceAll = 100, kVoxelSourceMarks = 101;
// setBothModes writes these two to the window's mouse mode as well as the 3D view's, unlike the
// 7xx operations below, which operation3D gives to the 3D view alone.
constexpr int kOpOrientationLength = 408, kOpOrientationSize = 409;
constexpr int kOpRenderRange = 710, kOpRenderContrast = 711, kOpMoveSelector = 717, kOpZoomSelector = 718,
              kOpImageFiducialSize = 719;

// Both tables are indexed by a truth value, 0 for off and 1 for on. The switches they show are
// ints, so compare them with 0 first: a raw switch value of 2 would read past the end.
constexpr UINT kCheck[2] = {MF_BYCOMMAND | MF_UNCHECKED, MF_BYCOMMAND | MF_CHECKED};
constexpr UINT kEnable[2] = {MF_BYCOMMAND | MF_GRAYED, MF_BYCOMMAND | MF_ENABLED};

// Enabling as well as checking matters because the same item may have been greyed on an earlier
// opening, when there was no dataset or volume. Passing a bool keeps the table index within 0 and
// 1.
void enableAndCheck(CMenu* menu, UINT id, bool checked) {
  menu->EnableMenuItem(id, kEnable[1]);
  menu->CheckMenuItem(id, kCheck[checked]);
}

// The 3D view's dataset, re-read; null without one.
CMEGDataqv* dataset3D(CStaticMEGSrcScn3DMSqv& view) { return view.updateMEGData() ? view.m_pMEGData : nullptr; }

// The dataset's display options the commands flip.
int& showSensors(CDatasetDisplay& d) { return d.sensors.showSensors; }
// These accessors share one signature so that flipDisplay can take any of them as a function
// pointer. The reference points into the settings object passed in, so the dataset sees a change
// only once that object is stored back.
int& showSensorActivity(CDatasetDisplay& d) { return d.sensors.showActiveSensors; }
// The second of the switches the dataset keeps after its sensor switches: the one the 3D
// sensor drawing reads as its direction switch.
int& showOrientation(CDatasetDisplay& d) { return d.kept.afterSensorSwitches[1]; }
int& showElectrodes(CDatasetDisplay& d) { return d.electrodes.showElectrodes; }
int& showElectrodeActivity(CDatasetDisplay& d) { return d.electrodes.showActiveElectrodes; }
int& showSeegProbes(CDatasetDisplay& d) { return d.electrodes.showSeegProbes; }
// The activity switch for SEEG probes is kept in the field named seegFlag. initMenuSensor does not
// show it as a check mark.
int& showSeegActivity(CDatasetDisplay& d) { return d.electrodes.seegFlag; }
int& showSeegContacts(CDatasetDisplay& d) { return d.electrodes.showSeegContacts; }
// Contacts, then probes drawn on every slice.
int& seegContactOverlap(CDatasetDisplay& d) { return d.electrodes.seegValues[0]; }
// Contacts use slot 0 and probes slot 1 of the same array, so swapping the indices would exchange
// the two overlap commands and their check marks.
int& seegProbeOverlap(CDatasetDisplay& d) { return d.electrodes.seegValues[1]; }

// Flips one of them; false without a dataset.
bool flipDisplay(CMEGDataqv* data, int& (*option)(CDatasetDisplay&)) {
  // Testing for null here lets callers pass the result of dataset3D straight in, and the false
  // result tells them there is nothing to redraw.
  if (!data) return false;
  // The whole settings block is copied, one field changed and the block stored back, so the other
  // display options keep their values. Leaving out the final store would lose the flip.
  CDatasetDisplay d = data->getDisplaySettings();
  int& value = option(d);
  // Any non-zero value counts as on: 0 becomes 1, while 1 or 2 becomes 0. After a flip the field
  // holds just 0 or 1.
  value = value ? 0 : 1;
  data->setDisplaySettings(d);
  return true;
}

// Flips in place, for switches reached through a live object such as a fiducial set. When the int
// belongs to a local copy, as with the dewar region, the caller must still store the copy back.
void flipSwitch(int& value) { value = value ? 0 : 1; }

}  // namespace

// ---- Menu items of the layers

std::vector<afxui::MenuItem> megsrcscn::sensorLayerMenu(std::string_view popup) {
  // The popup is chosen by exact, case-sensitive title, so renaming a popup where it is created
  // means changing the string here too. Rows with id 0 and empty text divide the groups.
  if (popup == "Electrode")
    return {{ID_SHOW_ELECTRODE, "Show Electrode", {}},
            {ID_SHOW_ELECTRODE_ACTIVE, "Show Electrode Active", {}},
            {ID_ELECTRODE_FIDUCIALS, "Electrode Fiducial Points", {}},
            {ID_ELECTRODE_FIDUCIAL_SIZE, "Electrode Fiducial Size", {}},
            {ID_ELECTRODE_TORUS, "Torus", {}},
            {ID_ELECTRODE_BALL, "Ball", {}},
            {ID_ELECTRODE_CUBE, "Cube", {}},
            {ID_ELECTRODE_ELLIPSE, "Ellipse", {}},
            {ID_ELECTRODE_ARC, "Arc", {}},
            {0, "", {}},
            {ID_SHOW_SEEG_PROBE, "Show SEEG Probe", {}},
            {ID_SHOW_SEEG_PROBE_ACTIVE, "Show SEEG Probe Active", {}},
            {ID_SEEG_MANAGER, "SEEG Manager", {}},
            {ID_SHOW_SEEG_CONTACT, "Show SEEG Probe Contact", {}},
            {ID_SEEG_CONTACT_OVERLAP, "Show SEEG Probe Contact Overlap", {}},
            {ID_SEEG_PROBE_OVERLAP, "Show SEEG Probe Overlap", {}}};
  // This table mixes ids from the enum above with kCmd ids that are declared outside this unit.
  if (popup == "Sensor")
    return {{ID_SHOW_SENSORS, "Show Sensors", {}},
            {ID_SHOW_SENSOR_ACTIVE, "Show Sensor Active", {}},
            {ID_SHOW_SENSOR_FIDUCIALS, "Show Sensor Fiducial Points", {}},
            {ID_SHOW_SENSOR_ORIENTATION, "Show Sensor Orientation", {}},
            {ID_SHOW_DEWAR_ROI, "Show Dewar ROI", {}},
            {ID_VIRTUAL_SENSOR_ONLY, "Show Virtual Sensor only", {}},
            // Items the slice views handle from their own menu; chosen here they do nothing.
            {kCmdSensorFiducialSize, "Sensor Fiducial Size", {}},
            {kCmdShowAsEllipse, "Show as Ellipse...", {}},
            {kCmdSensorOverlap, "Sensor Overlap", {}},
            {kCmdSensorFiducialOverlap, "Sensor Fiducial  Overlap", {}},
            {ID_SHOW_SENSOR_ARC, "Show Sensor Arc", {}},
            {0, "", {}},
            {ID_ORIENTATION_LENGTH, "Set Orientation Length", {}},
            {ID_ORIENTATION_SIZE, "Set Orientation Size", {}},
            {0, "", {}},
            {ID_STANDARD_COORDINATE, "Set Standard Coordinate...", {}},
            {ID_DEWAR_COORDINATE, "Set Dewar Coordinate...", {}},
            {ID_HEAD_COORDINATE, "Set Head Coordinate...", {}},
            {0, "", {}},
            {ID_SETUP_DEWAR_ROI, "Setup Dewar ROI", {}},
            {ID_DEWAR_RECTANGLE, "Rectangle", {}},
            {ID_DEWAR_SPHERE, "Sphere", {}},
            {ID_DEWAR_ROI_2D_FRAME, "Set Dewar ROI to 2D Frame", {}}};
  // The 2D and 3D commands share one popup. Their enabled and checked states are worked out by
  // initMenuStructure, whose lists need a matching entry when a state-dependent row is added.
  if (popup == "Structure")
    return {{ID_SHOW_IMAGES, "Show Images..", {}},
            {ID_SHOW_IMAGE_FIDUCIALS, "Show Image Fiducial Points...", {}},
            {ID_SHOW_IMAGE_CURRENT, "Show Image Current...", {}},
            {ID_STRUCTURAL_MANAGER, "Structural Manager", {}},
            {ID_CHECK_FIDUCIALS, "Check Fiducial Points", {}},
            {0, "", {}},
            {ID_2D_VIEW_SETTINGS, "2D View Settings", {}},
            {ID_2D_FIDUCIAL_OVERLAP, "Show 2D Fiducial Overlap", {}},
            {ID_2D_FIDUCIAL_SIZE, "Set 2D Fiducial Point Size", {}},
            {ID_2D_DEFAULT_VIEW, "2D Default View", {}},
            {ID_2D_VIEW_VISIBILITY, "2D View Visibility", {}},
            {ID_SYNCHRONIZE_VIEWS, "Synchronize Views to Mouse Point", {}},
            {0, "", {}},
            {ID_3D_VIEW_SETTINGS, "3D View Settings", {}},
            {ID_SETUP_MSI_3D_RENDER, "Setup MSI 3D Render", {}},
            {ID_ALL_VOXELS, "All Voxels", {}},
            {ID_ALL_MARKS, "All Marks", {}},
            {ID_SHOW_3D_SELECTOR, "Show 3D Selector", {}},
            {ID_MOVE_3D_SELECTOR, "Move 3D Selector", {}},
            {ID_ZOOM_3D_SELECTOR, "Zoom 3D Selector", {}},
            {ID_SETUP_3D_SELECTOR, "Setup 3D Selector", {}},
            {ID_RENDER_RANGE, "Set 3D Render Range", {}},
            {ID_RENDER_CONTRAST, "Set 3D Render Contrast", {}},
            {ID_IMAGE_FIDUCIAL_SIZE_3D, "Set 3D Image Fiduciary  Size", {}},
            {ID_VIEW_SELECT_ALL, "View Select-All", {}},
            {ID_VIEW_SELECT_OUT, "View Select-Out", {}},
            {ID_VIEW_SELECT_IN, "View Select-In", {}},
            {0, "", {}},
            {ID_COORDINATE_TRANSFORM, "Coordinate Transform", {}},
            {ID_SPACE_TRANSFORM, "Space Transform", {}},
            {ID_SPACE_3D_FORMAT, "Space 3D Format", {}}};
  // The handlers of these three rows sit in two classes: the MRI/CT one in CDlgMEGSourceScan03MRI,
  // the other two in its base CDlgMEGSourceScan02MEG. The chained message maps let one window
  // answer all of them.
  if (popup == "Integration")
    return {{ID_MRI_COORDINATES, "MRI/CT Coordinates...", {}},
            {ID_MEG_EEG_COORDINATES, "MEG/EEG Coordinates...", {}},
            {ID_SOURCE_COORDINATES, "Source Coordinates...", {}}};
  // An unknown title gives an empty list rather than an error.
  return {};
}

// ---- Electrodes and SEEG probes

BEGIN_MESSAGE_MAP(CDlgMEGSourceScan02EEG, CDlgMEGSourceScan01)
  ON_COMMAND(ID_SHOW_ELECTRODE, &CDlgMEGSourceScan02EEG::OnShowElectrode)
  ON_COMMAND(ID_SHOW_ELECTRODE_ACTIVE, &CDlgMEGSourceScan02EEG::OnShowElectrodeActive)
  ON_COMMAND(ID_ELECTRODE_FIDUCIALS, &CDlgMEGSourceScan02EEG::OnElectrodeFiducials)
  ON_BN_CLICKED(IDC_SHOW_EEG, &CDlgMEGSourceScan02EEG::OnShowEeg)
  ON_COMMAND(ID_SHOW_SEEG_PROBE, &CDlgMEGSourceScan02EEG::OnShowSeegProbe)
  ON_COMMAND(ID_SHOW_SEEG_PROBE_ACTIVE, &CDlgMEGSourceScan02EEG::OnShowSeegProbeActive)
  ON_COMMAND(ID_SEEG_MANAGER, &CDlgMEGSourceScan02EEG::OnSeegManager)
  ON_COMMAND(ID_SHOW_SEEG_CONTACT, &CDlgMEGSourceScan02EEG::OnShowSeegContact)
  ON_COMMAND(ID_SEEG_CONTACT_OVERLAP, &CDlgMEGSourceScan02EEG::OnSeegContactOverlap)
  ON_COMMAND(ID_SEEG_PROBE_OVERLAP, &CDlgMEGSourceScan02EEG::OnSeegProbeOverlap)
  ON_COMMAND(ID_ELECTRODE_FIDUCIAL_SIZE, &CDlgMEGSourceScan02EEG::OnElectrodeNothing)
  ON_COMMAND(ID_ELECTRODE_TORUS, &CDlgMEGSourceScan02EEG::OnElectrodeNothing)
  ON_COMMAND(ID_ELECTRODE_BALL, &CDlgMEGSourceScan02EEG::OnElectrodeNothing)
  ON_COMMAND(ID_ELECTRODE_CUBE, &CDlgMEGSourceScan02EEG::OnElectrodeNothing)
  ON_COMMAND(ID_ELECTRODE_ELLIPSE, &CDlgMEGSourceScan02EEG::OnElectrodeNothing)
  ON_COMMAND(ID_ELECTRODE_ARC, &CDlgMEGSourceScan02EEG::OnElectrodeNothing)
END_MESSAGE_MAP()

void CDlgMEGSourceScan02EEG::OnShowElectrode() {
  if (!UpdateData(TRUE)) return;  // a field that does not parse stops the command
  // The result is ignored on purpose of flow: without a dataset nothing is flipped, yet the
  // controls are still written back and the views invalidated.
  flipDisplay(dataset3D(m_view3D), showElectrodes);
  UpdateData(FALSE);
  invalidateViews(FALSE);
}

// Same steps as OnShowElectrode, applied to the activity switch. UpdateData(TRUE) must come first,
// because the UpdateData(FALSE) at the end overwrites the controls with the member values.
void CDlgMEGSourceScan02EEG::OnShowElectrodeActive() {
  if (!UpdateData(TRUE)) return;  // a field that does not parse stops the command
  flipDisplay(dataset3D(m_view3D), showElectrodeActivity);
  UpdateData(FALSE);
  invalidateViews(FALSE);
}

void CDlgMEGSourceScan02EEG::OnElectrodeFiducials() {
  if (!UpdateData(TRUE)) return;  // a field that does not parse stops the command
  CMEGDataqv* data = dataset3D(m_view3D);
  // The switch belongs to the fiducial set itself, not to the copied display settings, so it is
  // flipped directly and needs no store. A missing dataset or missing EEG set leaves everything
  // unchanged.
  if (CFiducialqv* fids = data ? data->getFidWorkEeg() : nullptr) flipSwitch(fids->showFids);
  UpdateData(FALSE);
}

// The button flips the same switch as the Show Electrode menu item, so the two undo each other. It
// does not read the fields first, so a field that does not parse cannot stop it, and
// UpdateData(FALSE) then resets the fields to the member values.
void CDlgMEGSourceScan02EEG::OnShowEeg() {
  flipDisplay(dataset3D(m_view3D), showElectrodes);
  UpdateData(FALSE);
  invalidateViews(TRUE);
}

// The SEEG toggles differ from the electrode ones: they skip the field exchange and call
// refreshViews, and they do so only when a dataset was there to change.
void CDlgMEGSourceScan02EEG::OnShowSeegProbe() {
  if (flipDisplay(dataset3D(m_view3D), showSeegProbes)) refreshViews(true);
}

void CDlgMEGSourceScan02EEG::OnShowSeegProbeActive() {
  if (flipDisplay(dataset3D(m_view3D), showSeegActivity)) refreshViews(true);
}

void CDlgMEGSourceScan02EEG::OnSeegManager() {
  CMEGDataqv* data = dataset3D(m_view3D);
  if (!data) return;
  // The dialog works on the dataset and is given the 3D view. The refresh that follows does not
  // depend on what was done in it, so changes to the probes show up in the views.
  data->showDlgSeegProbeManager(&m_view3D, -1);
  refreshViews(true);
}

void CDlgMEGSourceScan02EEG::OnShowSeegContact() {
  if (flipDisplay(dataset3D(m_view3D), showSeegContacts)) refreshViews(true);
}

// Flips slot 0 of the SEEG value pair. OnSeegProbeOverlap does the same with slot 1, so the two
// overlaps can be on independently.
void CDlgMEGSourceScan02EEG::OnSeegContactOverlap() {
  if (flipDisplay(dataset3D(m_view3D), seegContactOverlap)) refreshViews(true);
}

void CDlgMEGSourceScan02EEG::OnSeegProbeOverlap() {
  if (flipDisplay(dataset3D(m_view3D), seegProbeOverlap)) refreshViews(true);
}

// ---- MEG sensors, the dewar and the head frames

BEGIN_MESSAGE_MAP(CDlgMEGSourceScan02MEG, CDlgMEGSourceScan02EEG)
  ON_COMMAND(ID_SHOW_SENSORS, &CDlgMEGSourceScan02MEG::OnShowSensors)
  ON_COMMAND(ID_SHOW_SENSOR_ACTIVE, &CDlgMEGSourceScan02MEG::OnShowSensorActive)
  ON_COMMAND(ID_SHOW_SENSOR_FIDUCIALS, &CDlgMEGSourceScan02MEG::OnShowSensorFiducials)
  ON_COMMAND(ID_SHOW_SENSOR_ORIENTATION, &CDlgMEGSourceScan02MEG::OnShowSensorOrientation)
  ON_COMMAND(ID_SHOW_DEWAR_ROI, &CDlgMEGSourceScan02MEG::OnShowDewarRoi)
  ON_COMMAND(ID_ORIENTATION_LENGTH, &CDlgMEGSourceScan02MEG::OnOrientationLength)
  ON_COMMAND(ID_ORIENTATION_SIZE, &CDlgMEGSourceScan02MEG::OnOrientationSize)
  ON_COMMAND(ID_VIRTUAL_SENSOR_ONLY, &CDlgMEGSourceScan02MEG::OnVirtualSensorOnly)
  ON_COMMAND(ID_MEG_EEG_COORDINATES, &CDlgMEGSourceScan02MEG::OnMegEegCoordinates)
  ON_COMMAND(ID_SOURCE_COORDINATES, &CDlgMEGSourceScan02MEG::OnSourceCoordinates)
  ON_COMMAND(ID_STANDARD_COORDINATE, &CDlgMEGSourceScan02MEG::OnStandardCoordinate)
  ON_COMMAND(ID_DEWAR_COORDINATE, &CDlgMEGSourceScan02MEG::OnDewarCoordinate)
  ON_COMMAND(ID_HEAD_COORDINATE, &CDlgMEGSourceScan02MEG::OnHeadCoordinate)
  ON_COMMAND(ID_SETUP_DEWAR_ROI, &CDlgMEGSourceScan02MEG::OnSetupDewarRoi)
  ON_COMMAND(ID_DEWAR_RECTANGLE, &CDlgMEGSourceScan02MEG::OnDewarRoiRectangle)
  ON_COMMAND(ID_DEWAR_SPHERE, &CDlgMEGSourceScan02MEG::OnDewarRoiSphere)
  ON_COMMAND(ID_DEWAR_ROI_2D_FRAME, &CDlgMEGSourceScan02MEG::OnDewarRoiTo2DFrame)
END_MESSAGE_MAP()

void CDlgMEGSourceScan02MEG::initMenuSensor(CMenu* menu) {
  // Meant to run before the popup is shown: it brings the dataset pointer up to date and then
  // derives the item states from it, storing nothing in the dataset.
  if (!menu) return;
  updateDatasetAndTrial();
  if (!m_pMEGData) {
    // Without a dataset these items are greyed and their check marks are left as they were. An id
    // added here also has to be enabled again further down, or it would stay grey once a dataset
    // is present.
    for (UINT id : {2123u, 2124u, 2126u, 2127u, 2134u, 2135u, 2154u, 2159u, 2163u, 2199u, 2200u, 2206u, 2207u, 2208u,
                    2215u, 2216u, 2217u, 2218u, 2221u})
      menu->EnableMenuItem(id, kEnable[0]);
    // Everything below dereferences m_pMEGData, so the function has to leave here.
    return;
  }
  // One copy of the settings serves all the checks below, so they describe the same moment.
  CDatasetDisplay d = m_pMEGData->getDisplaySettings();
  enableAndCheck(menu, ID_SHOW_ELECTRODE, showElectrodes(d) != 0);
  enableAndCheck(menu, ID_SHOW_ELECTRODE_ACTIVE, showElectrodeActivity(d) != 0);
  enableAndCheck(menu, ID_SHOW_SENSORS, showSensors(d) != 0);
  enableAndCheck(menu, ID_SHOW_SENSOR_ACTIVE, showSensorActivity(d) != 0);
  // Sensor overlap comes from the dataset's own getter, not from the settings copy d.
  enableAndCheck(menu, kCmdSensorOverlap, m_pMEGData->getShowSensor2DOverlap() != 0);
  enableAndCheck(menu, ID_SHOW_SENSOR_ORIENTATION, showOrientation(d) != 0);
  // Overlap makes sense only while the fiducials are shown. With showFids 1 and overlap2D 0 the
  // overlap item is enabled and unchecked; with showFids 0 it is greyed whatever overlap2D holds.
  // A dataset with no MEG set greys both items.
  if (CFiducialqv* fids = m_pMEGData->getFidWorkMeg()) {
    enableAndCheck(menu, ID_SHOW_SENSOR_FIDUCIALS, fids->showFids != 0);
    if (fids->showFids)
      enableAndCheck(menu, kCmdSensorFiducialOverlap, fids->overlap2D != 0);
    else
      menu->EnableMenuItem(kCmdSensorFiducialOverlap, kEnable[0]);
  } else {
    menu->EnableMenuItem(ID_SHOW_SENSOR_FIDUCIALS, kEnable[0]);
    menu->EnableMenuItem(kCmdSensorFiducialOverlap, kEnable[0]);
  }
  enableAndCheck(menu, ID_SHOW_DEWAR_ROI, m_pMEGData->getDewarRegion().shown != 0);
  // These items carry no check mark from here and just need to be usable again after a
  // dataset-less opening greyed them.
  for (UINT id : {2163u, 2221u, 2200u, 2199u, 2127u, 2208u, 2207u, 2206u, 2217u, 2218u, 2216u, 2215u})
    menu->EnableMenuItem(id, kEnable[1]);
  // For the SEEG items only the check mark is set; their enabled state is not touched here.
  menu->CheckMenuItem(ID_SHOW_SEEG_PROBE, kCheck[showSeegProbes(d) != 0]);
  menu->CheckMenuItem(ID_SEEG_PROBE_OVERLAP, kCheck[seegProbeOverlap(d) != 0]);
  menu->CheckMenuItem(ID_SHOW_SEEG_CONTACT, kCheck[showSeegContacts(d) != 0]);
  menu->CheckMenuItem(ID_SEEG_CONTACT_OVERLAP, kCheck[seegContactOverlap(d) != 0]);
}

void CDlgMEGSourceScan02MEG::OnShowSensors() {
  // The flip needs an up-to-date dataset, but the field write-back and the redraw happen in either
  // case.
  if (updateDatasetAndTrial()) flipDisplay(m_pMEGData, showSensors);
  UpdateData(FALSE);
  invalidateViews(FALSE);
}

void CDlgMEGSourceScan02MEG::OnShowSensorActive() {
  // The order of the two tests matters: m_pMEGData is used only after the update has succeeded.
  // The new value is then read back from the dataset into the window's own switch, so a flip from
  // 0 to 1 leaves both at 1.
  if (updateDatasetAndTrial() && flipDisplay(m_pMEGData, showSensorActivity))
    m_switches.sensorActivity = m_pMEGData->getDisplaySettings().sensors.showActiveSensors;
  invalidateViews(FALSE);
}

void CDlgMEGSourceScan02MEG::OnShowSensorFiducials() {
  if (!updateDatasetAndTrial()) return;
  // A dataset may have no MEG fiducial set; the views are still invalidated then, with nothing
  // changed.
  if (CFiducialqv* fids = m_pMEGData->getFidWorkMeg()) flipSwitch(fids->showFids);
  invalidateViews(FALSE);
}

void CDlgMEGSourceScan02MEG::OnShowSensorOrientation() {
  updateDatasetAndTrial();
  // The update's result can be ignored because flipDisplay tests the pointer itself and returns
  // false for null, which also skips the redraw.
  if (flipDisplay(m_pMEGData, showOrientation)) invalidateViews(FALSE);
}

void CDlgMEGSourceScan02MEG::OnShowDewarRoi() {
  updateDatasetAndTrial();
  if (!m_pMEGData) return;
  // The region is handled as a copy: read it, flip shown, store it back. Its shape and other
  // fields survive because the whole region is read first.
  CDewarRegion region = m_pMEGData->getDewarRegion();
  flipSwitch(region.shown);
  m_pMEGData->setDewarRegion(region);
  invalidateViews(FALSE);
}

// The window and the 3D view each keep a mouse mode. Setting both puts them in the same operation;
// setting one alone would leave the other in its previous mode.
void CDlgMEGSourceScan02MEG::setBothModes(int mode) {
  m_iMouseMode = mode;
  m_view3D.m_iMouseMode = mode;
}

// Choosing the item changes no length itself. It only selects the pointer operation, and no redraw
// is requested.
void CDlgMEGSourceScan02MEG::OnOrientationLength() { setBothModes(kOpOrientationLength); }
void CDlgMEGSourceScan02MEG::OnOrientationSize() { setBothModes(kOpOrientationSize); }

// The coordinate dialogs keep this window's own redraw callback, so that they redraw this
// window and never a later one.
void CDlgMEGSourceScan02MEG::OnMegEegCoordinates() {
  updateDatasetAndTrial();
  // Both the dataset and the multi-modal object are needed; if either is missing the command does
  // nothing.
  if (m_pMEGData && m_pMultiModal) m_pMultiModal->showDlgRotateTranslateFI(m_pMEGData, nullptr, m_pfnRedraw);
}

void CDlgMEGSourceScan02MEG::OnSourceCoordinates() {
  // The update must succeed before m_pTrial is used below, so this test has to stay ahead of the
  // image lookup.
  if (!updateDatasetAndTrial() || !m_pMultiModal) return;
  CFaceVolumSourceImageqv* images = m_pTrial->getVolumeSrcFaceqv(false);
  // A trial can hold an image list with no files in it. The dialog opens from one file upwards;
  // with 0 files the command ends quietly.
  if (images && images->getTotalSamFiles() > 0) m_pMultiModal->showDlgRotateTranslateSI(images, nullptr, m_pfnRedraw);
}

// The standard, dewar and head commands follow one pattern: update the dataset pointer, stop on
// null, call the setter for that frame, invalidate the views. They differ only in the setter, so a
// change to the pattern belongs in all three.
void CDlgMEGSourceScan02MEG::OnStandardCoordinate() {
  updateDatasetAndTrial();
  if (!m_pMEGData) return;
  m_pMEGData->setFidDewarStandard2work();
  invalidateViews(FALSE);
}

void CDlgMEGSourceScan02MEG::OnDewarCoordinate() {
  updateDatasetAndTrial();
  if (!m_pMEGData) return;
  m_pMEGData->setSnsFidDewar2work(-1, true);
  invalidateViews(FALSE);
}

void CDlgMEGSourceScan02MEG::OnHeadCoordinate() {
  updateDatasetAndTrial();
  if (!m_pMEGData) return;
  m_pMEGData->setSnsFidHead2work(-1, true);
  invalidateViews(FALSE);
}

void CDlgMEGSourceScan02MEG::OnSetupDewarRoi() {
  // The dialog receives this window itself, whereas the coordinate dialogs above receive the
  // redraw callback.
  if (updateDatasetAndTrial()) m_pMEGData->showDlgSetupROIDewar(this);
}

// Common path of the rectangle and sphere commands. Reading the region before changing its shape
// keeps the shown switch, so choosing a shape does not by itself show a hidden region.
void CDlgMEGSourceScan02MEG::setDewarShape(int shape) {
  if (!updateDatasetAndTrial()) return;
  CDewarRegion region = m_pMEGData->getDewarRegion();
  region.shape = shape;
  m_pMEGData->setDewarRegion(region);
  refreshViews(true);
}

// The region's shape is coded 0 for the rectangle and 1 for the sphere. These values are stored in
// the dataset's region, so they cannot be renumbered here alone.
void CDlgMEGSourceScan02MEG::OnDewarRoiRectangle() { setDewarShape(0); }
void CDlgMEGSourceScan02MEG::OnDewarRoiSphere() { setDewarShape(1); }

// Three cases meet here. With a document volume, that one is refitted; with none but an existing
// placeholder, the placeholder is; with neither, the block is skipped and bindAnaData makes one.
// Binding follows in all three.
void CDlgMEGSourceScan02MEG::OnDewarRoiTo2DFrame() {
  if (!m_pRnd || !m_pFaceAnaData) return;
  CAnaDataqv* volume = m_pFaceAnaData->getAnaData(-1);
  if (volume || m_placeholder) {
    // An existing volume (the document's, or the placeholder made before) is fitted again.
    if (!volume) volume = m_placeholder.get();
    // The renderer must hold the volume before setMEG2AnaWHDFids is called on it, since the call
    // itself is given just the dataset. Without a dataset the refit is skipped and the volume is
    // still bound below.
    m_pRnd->anaData = volume;
    if (updateDatasetAndTrial()) m_pRnd->setMEG2AnaWHDFids(m_pMEGData);
  }
  // Binding makes and fits a new placeholder when there is no volume at all, then hands the
  // volume to the window, the renderer and the views.
  bindAnaData(m_pFaceAnaData);
}

// ---- Structural images

BEGIN_MESSAGE_MAP(CDlgMEGSourceScan03MRI, CDlgMEGSourceScan02MEG)
  ON_COMMAND(ID_SHOW_IMAGES, &CDlgMEGSourceScan03MRI::OnShowImages)
  ON_COMMAND(ID_SHOW_IMAGE_FIDUCIALS, &CDlgMEGSourceScan03MRI::OnShowImageFiducials)
  ON_COMMAND(ID_2D_VIEW_SETTINGS, &CDlgMEGSourceScan03MRI::On2DViewSettings)
  ON_COMMAND(ID_2D_FIDUCIAL_OVERLAP, &CDlgMEGSourceScan03MRI::On2DFiducialOverlap)
  ON_COMMAND(ID_2D_FIDUCIAL_SIZE, &CDlgMEGSourceScan03MRI::On2DFiducialSize)
  ON_COMMAND(ID_2D_DEFAULT_VIEW, &CDlgMEGSourceScan03MRI::On2DDefaultView)
  ON_COMMAND(ID_2D_VIEW_VISIBILITY, &CDlgMEGSourceScan03MRI::On2DViewVisibility)
  ON_COMMAND(ID_MRI_COORDINATES, &CDlgMEGSourceScan03MRI::OnMriCoordinates)
  ON_COMMAND(ID_CHECK_FIDUCIALS, &CDlgMEGSourceScan03MRI::OnCheckFiducials)
  ON_COMMAND(ID_3D_VIEW_SETTINGS, &CDlgMEGSourceScan03MRI::On3DViewSettings)
  ON_COMMAND(ID_COORDINATE_TRANSFORM, &CDlgMEGSourceScan03MRI::OnCoordinateTransform)
  ON_COMMAND(ID_SPACE_TRANSFORM, &CDlgMEGSourceScan03MRI::OnSpaceTransform)
  ON_COMMAND(ID_SPACE_3D_FORMAT, &CDlgMEGSourceScan03MRI::OnSpace3DFormat)
  ON_COMMAND(ID_STRUCTURAL_MANAGER, &CDlgMEGSourceScan03MRI::OnStructuralManager)
  ON_CBN_SELCHANGE(IDC_MRI_LIST, &CDlgMEGSourceScan03MRI::OnMriListChanged)
  ON_COMMAND(ID_SETUP_MSI_3D_RENDER, &CDlgMEGSourceScan03MRI::OnSetupMsi3DRender)
  ON_COMMAND(ID_ALL_VOXELS, &CDlgMEGSourceScan03MRI::OnAllVoxels)
  ON_COMMAND(ID_ALL_MARKS, &CDlgMEGSourceScan03MRI::OnAllMarks)
  ON_COMMAND(ID_SHOW_IMAGE_CURRENT, &CDlgMEGSourceScan03MRI::OnShowImageCurrent)
  ON_COMMAND(ID_SYNCHRONIZE_VIEWS, &CDlgMEGSourceScan03MRI::OnSynchronizeViews)
  ON_COMMAND(ID_SHOW_3D_SELECTOR, &CDlgMEGSourceScan03MRI::OnShow3DSelector)
  ON_COMMAND(ID_MOVE_3D_SELECTOR, &CDlgMEGSourceScan03MRI::OnMove3DSelector)
  ON_COMMAND(ID_ZOOM_3D_SELECTOR, &CDlgMEGSourceScan03MRI::OnZoom3DSelector)
  ON_COMMAND(ID_SETUP_3D_SELECTOR, &CDlgMEGSourceScan03MRI::OnSetup3DSelector)
  ON_COMMAND(ID_RENDER_RANGE, &CDlgMEGSourceScan03MRI::OnRenderRange)
  ON_COMMAND(ID_RENDER_CONTRAST, &CDlgMEGSourceScan03MRI::OnRenderContrast)
  ON_COMMAND(ID_IMAGE_FIDUCIAL_SIZE_3D, &CDlgMEGSourceScan03MRI::OnImageFiducialSize3D)
  ON_COMMAND(ID_VIEW_SELECT_ALL, &CDlgMEGSourceScan03MRI::OnViewSelectAll)
  ON_COMMAND(ID_VIEW_SELECT_OUT, &CDlgMEGSourceScan03MRI::OnViewSelectOut)
  ON_COMMAND(ID_VIEW_SELECT_IN, &CDlgMEGSourceScan03MRI::OnViewSelectIn)
END_MESSAGE_MAP()

CAnaDataqv* CDlgMEGSourceScan03MRI::documentVolume() {
  // The volume pointer is brought up to date first, because the comparison below is only
  // meaningful for the current one.
  updateCurrentVolume();
  // Returns null both for no volume and for the placeholder the window owns. Callers that hand the
  // volume to something outliving the window use this instead of m_pAnaData. With no placeholder
  // made, get() is null and any real volume passes.
  return m_pAnaData && m_pAnaData != m_placeholder.get() ? m_pAnaData : nullptr;
}

void CDlgMEGSourceScan03MRI::initMenuStructure(CMenu* menu) {
  if (!menu) return;
  // The items that need a volume. In the branch with a volume they are switched on again in
  // several places: by the id loop, by enableAndCheck, and by the fiducial and selector tests.
  const UINT volumeItems[] = {2136, 2137, 2210, 2143, 2141, 2139, 2197, 2138, 2142, 2152, 2144, 2145, 2147, 2148};
  // A placeholder can count as the current volume too, since the test is on m_pAnaData and not on
  // documentVolume.
  if (!updateCurrentVolume()) {
    for (UINT id : volumeItems) menu->EnableMenuItem(id, kEnable[0]);
  } else {
    CAnaDataqv& v = *m_pAnaData;
    enableAndCheck(menu, ID_SHOW_IMAGES, v.show3DWord != 0);
    menu->CheckMenuItem(ID_SYNCHRONIZE_VIEWS, kCheck[m_pRnd && m_pRnd->syncViews != 0]);
    // A volume has two fiducial sets, one in voxels and one in millimetres, and the check mark
    // follows the one selected by voxelFiducialMode. OnShowImageFiducials flips both, so the mark
    // is meaningful in either mode.
    CFiducialqv* fids = m_switches.voxelFiducialMode ? v.getFiducialPtsVoxel() : v.getFiducialPtsMm();
    if (fids)
      enableAndCheck(menu, ID_SHOW_IMAGE_FIDUCIALS, fids->showFids != 0);
    else
      menu->EnableMenuItem(ID_SHOW_IMAGE_FIDUCIALS, kEnable[0]);
    // The mark is the inverse of the switch: showAllSwitch 0 means only the current image is
    // shown, so the item is checked; with 1 it is unchecked.
    if (m_pFaceAnaData)
      enableAndCheck(menu, ID_SHOW_IMAGE_CURRENT, CFaceMsiRnd8Show3D::showAllSwitch(*m_pFaceAnaData) == 0);
    for (UINT id : {2210u, 2143u, 2141u, 2139u, 2197u, 2138u, 2142u, 2152u, 2144u, 2145u})
      menu->EnableMenuItem(id, kEnable[1]);
    // Show depends on the volume having a selector, and Move also on that selector being visible.
    // With m_bShown 0, Show is enabled and unchecked while Move is grey.
    if (C3DSelectqv* selector = v.get3DSelectqv()) {
      enableAndCheck(menu, ID_SHOW_3D_SELECTOR, selector->m_bShown != 0);
      menu->EnableMenuItem(ID_MOVE_3D_SELECTOR, kEnable[selector->m_bShown != 0]);
    } else {
      menu->EnableMenuItem(ID_SHOW_3D_SELECTOR, kEnable[0]);
    }
  }
  // Placed after both branches so that these four items are set with or without a volume. They are
  // the selector setup and the three select views, and follow m_pAnaData directly.
  for (UINT id : {2220u, 2150u, 2151u, 2219u}) menu->EnableMenuItem(id, kEnable[m_pAnaData != nullptr]);
}

void CDlgMEGSourceScan03MRI::redraw3D(BOOL erase) {
  // The handle test makes this callable before the 3D view's window exists or after it is gone;
  // the request is then dropped.
  if (m_view3D.GetSafeHwnd()) m_view3D.Invalidate(erase);
}

void CDlgMEGSourceScan03MRI::OnShowImages() {
  // Works on the volume the 3D view is showing rather than on the window's own pointer.
  if (CAnaDataqv* volume = m_view3D.m_pAnaData) {
    flipSwitch(volume->show3DWord);
    // The view keeps its own copy of the switch, which has to follow the volume's. If the volume's
    // goes from 1 to 0, the view's becomes 0 as well.
    m_view3D.m_iShowStructural = volume->show3DWord;
    invalidateViews(FALSE);
  }
  UpdateData(FALSE);
}

void CDlgMEGSourceScan03MRI::OnShowImageFiducials() {
  if (!updateCurrentVolume()) return;
  // Millimetre and voxel sets each flip from their own value, so they stay in step as long as they
  // start equal. Flipping one alone would make the result depend on the fiducial mode.
  flipSwitch(m_pAnaData->getFiducialPtsMm()->showFids);
  flipSwitch(m_pAnaData->getFiducialPtsVoxel()->showFids);
  invalidateViews(FALSE);
}

void CDlgMEGSourceScan03MRI::On2DViewSettings() {
  // The settings dialog belongs to the renderer, so both a volume and a renderer are required. It
  // also opens for a placeholder; just the registration above it is skipped then.
  if (!updateCurrentVolume() || !m_pRnd) return;
  // The views register with the document's volume only: the placeholder goes with the window
  // and must never hold views on its viewer list.
  if (documentVolume())
    for (CStaticMEGSrcScn2Dqv* v : {&m_viewCoronal, &m_viewSagittal, &m_viewAxial}) v->registerWithVolume();
  m_pRnd->showAnaData2DRndSetDlg(nullptr);
}

void CDlgMEGSourceScan03MRI::On2DFiducialOverlap() {
  if (!updateCurrentVolume()) return;
  // Each set's new overlap is worked out from its own overlap2D and applied through
  // setAllFiducial2DOverlap, so 1 in the set becomes a call with 0.
  for (CFiducialqv* fids : {m_pAnaData->getFiducialPtsMm(), m_pAnaData->getFiducialPtsVoxel()})
    fids->setAllFiducial2DOverlap(fids->overlap2D ? 0 : 1);
  refreshViews(true);
}

// These three commands only choose what the mouse does next in the window's own mode. The 3D
// view's mode is left alone and nothing is redrawn.
void CDlgMEGSourceScan03MRI::On2DFiducialSize() { m_iMouseMode = msi2d::kModeImageFiducialSize; }
void CDlgMEGSourceScan03MRI::On2DDefaultView() { m_iMouseMode = msi2d::kModeDefault; }
void CDlgMEGSourceScan03MRI::On2DViewVisibility() { m_iMouseMode = msi2d::kModeImageVisibility; }

// The coordinate dialog keeps the volume it moves: only a volume of the document, which
// outlives the window, is handed to it.
void CDlgMEGSourceScan03MRI::OnMriCoordinates() {
  // documentVolume gives null for the placeholder, so the command does nothing while the window
  // shows one.
  CAnaDataqv* volume = documentVolume();
  if (volume && m_pMultiModal) m_pMultiModal->showDlgRotateTranslateAI(volume, nullptr, m_pfnRedraw);
}

void CDlgMEGSourceScan03MRI::OnCheckFiducials() {
  if (!updateCurrentVolume()) return;
  // The fiducials are checked before setXYZoMm2Best runs, and the renderer is reset only after
  // both, so it starts again from the updated volume.
  m_pAnaData->checkFiducialPts(true);
  m_pAnaData->setXYZoMm2Best();
  if (m_pRnd) {
    // The old display data goes first, then the volume is assigned, and the default parameters
    // come last, when the renderer already holds the volume they are for.
    m_pRnd->_cleanAllDisplayData();
    m_pRnd->anaData = m_pAnaData;
    m_pRnd->setDefaultDisplayPmt();
  }
  refreshViews(true);
}

void CDlgMEGSourceScan03MRI::On3DViewSettings() {
  if (!m_pFaceAnaData) return;
  m_pFaceAnaData->showDlg3DViewCtl(&m_view3D);
  // The dialog is given the volume list and may leave a different volume current, so the window's
  // pointer is read again after it.
  updateCurrentVolume();
}

// Gives the document's processor the current volume and renderer, or returns null if there is no
// processor or no document volume. The transform commands go through it rather than using
// m_pAnaDatProcess directly.
CAnaDatProcessqv* CDlgMEGSourceScan03MRI::boundProcessor() {
  if (!m_pAnaDatProcess) return nullptr;
  // The processor is the document's and keeps what it is given: never the placeholder.
  CAnaDataqv* volume = documentVolume();
  if (!volume) return nullptr;
  // Bound again on each command because the current volume can have changed since the last one,
  // and the processor would otherwise still work on the earlier volume. The renderer is passed on
  // even when it is null.
  m_pAnaDatProcess->anaData = volume;
  m_pAnaDatProcess->renderer = m_pRnd;
  return m_pAnaDatProcess;
}

void CDlgMEGSourceScan03MRI::OnCoordinateTransform() {
  if (CAnaDatProcessqv* p = boundProcessor()) p->showXYZTransformDlg(&m_view3D);
}

void CDlgMEGSourceScan03MRI::OnSpaceTransform() {
  if (CAnaDatProcessqv* p = boundProcessor()) p->showXYZSpaceDlg(&m_view3D);
}

void CDlgMEGSourceScan03MRI::OnSpace3DFormat() {
  CAnaDatProcessqv* p = boundProcessor();
  if (!p) return;
  // The transform dialog is shown before the 3D format is applied, and the views are refreshed
  // last so that they show the result of both.
  p->showXYZTransformDlg(&m_view3D);
  p->spatial3Dformat();
  refreshViews(true);
}

void CDlgMEGSourceScan03MRI::OnStructuralManager() {
  // Needs only the volume list, not a current volume, so it can be used while the list is still
  // empty.
  if (m_pFaceAnaData) m_pFaceAnaData->showVolumeManagerDlg(&m_view3D, m_pfnRedraw);
}

void CDlgMEGSourceScan03MRI::OnMriListChanged() {
  BeginWaitCursor();
  // A missing combo box and an empty selection both end up as -1, since GetCurSel reports no
  // selection as a negative value. One test below covers both.
  const int selected = m_comboMri.GetSafeHwnd() ? m_comboMri.GetCurSel() : -1;
  if (selected >= 0 && m_pFaceAnaData) {
    // The current volume is updated on both sides of the switch: here for the one being left, and
    // again after setCurrentVolumeItem so that m_pAnaData points to the newly chosen one.
    updateCurrentVolume();
    m_pFaceAnaData->setCurrentVolumeItem(selected);
    // Kept, so that the next full refresh selects the volume that is now current.
    m_iSelectedMri = selected;
    // Comes after the item has changed, so that the tool dialogs are updated for the new volume.
    m_pFaceAnaData->updateDlgTools();
    updateCurrentVolume();
  }
  // Reached for an invalid selection too. There is no early return above, so the wait cursor is
  // always ended.
  refreshViews(true);
  EndWaitCursor();
}

void CDlgMEGSourceScan03MRI::OnSetupMsi3DRender() { m_view3D.setupMsi3Drender(); }

void CDlgMEGSourceScan03MRI::setVoxelSource(int source) {
  CAnaDataqv* volume = m_view3D.m_pAnaData;
  // Unlike the commands that return quietly without a volume, this one tells the user, and it
  // leaves the view's switches unchanged.
  if (!volume) {
    AfxMessageBox("No MRI/CT data?!");
    return;
  }
  // The source, 100 for all voxels or 101 for the marks, is stored in the volume, so it stays with
  // that volume when another becomes current. The structural image is then switched on in the view
  // so the choice can be seen.
  volume->mkComponents = source;
  m_view3D.m_iShowStructural = 1;
  invalidateViews(FALSE);
}

void CDlgMEGSourceScan03MRI::OnAllVoxels() { setVoxelSource(kVoxelSourceAll); }
void CDlgMEGSourceScan03MRI::OnAllMarks() { setVoxelSource(kVoxelSourceMarks); }

void CDlgMEGSourceScan03MRI::OnShowImageCurrent() {
  if (!m_pFaceAnaData) return;
  // The switch means show all, the opposite of the menu text: flipping it from 1 to 0 limits the
  // view to the current image and gives the item its check mark. Only the 3D view is redrawn.
  flipSwitch(CFaceMsiRnd8Show3D::showAllSwitch(*m_pFaceAnaData));
  redraw3D(FALSE);
}

void CDlgMEGSourceScan03MRI::OnSynchronizeViews() {
  // The axial view is brought up to date with the renderer before the switch is flipped. Without a
  // renderer nothing flips, but the views are refreshed all the same.
  m_viewAxial.updateAnaDataRnd();
  if (m_pRnd) flipSwitch(m_pRnd->syncViews);
  refreshViews(true);
}

void CDlgMEGSourceScan03MRI::OnShow3DSelector() {
  if (!m_pFaceAnaData) return;
  // The selector flipped here is the one held by the volume list, so the command needs the list
  // but no current volume.
  flipSwitch(m_pFaceAnaData->selector.m_bShown);
  redraw3D(FALSE);
}

// Sets the mouse mode of the 3D view alone; the window's own mode keeps its value, in contrast to
// setBothModes. The redraw is optional because some operations change nothing on screen until the
// mouse moves.
void CDlgMEGSourceScan03MRI::operation3D(int mode, bool redraw) {
  m_view3D.m_iMouseMode = mode;
  if (redraw) redraw3D(TRUE);
}

void CDlgMEGSourceScan03MRI::OnMove3DSelector() { operation3D(kOpMoveSelector, true); }
// Zoom is the one of these five operations that passes false, so choosing it repaints nothing.
void CDlgMEGSourceScan03MRI::OnZoom3DSelector() { operation3D(kOpZoomSelector, false); }
void CDlgMEGSourceScan03MRI::OnRenderRange() { operation3D(kOpRenderRange, true); }
void CDlgMEGSourceScan03MRI::OnRenderContrast() { operation3D(kOpRenderContrast, true); }
void CDlgMEGSourceScan03MRI::OnImageFiducialSize3D() { operation3D(kOpImageFiducialSize, true); }

void CDlgMEGSourceScan03MRI::OnSetup3DSelector() {
  if (!m_pFaceAnaData) return;
  // Whatever was set in the dialog reaches the 3D view through the update below, which requires
  // the view to have its own volume list.
  m_pFaceAnaData->show3DSelectDlg(&m_view3D, nullptr);
  // While the window shows its placeholder the 3D view has no list to read a volume from.
  if (m_view3D.m_pFaceAnaData) m_view3D.updateAnaData();
}

// The mode is stored in the volume the 3D view shows, so it is kept per volume. Without one the
// command does nothing.
void CDlgMEGSourceScan03MRI::setSelectViewMode(int mode) {
  if (!m_view3D.m_pAnaData) return;
  m_view3D.m_pAnaData->selectorViewMode = mode;
  redraw3D(TRUE);
}

// The codes do not follow the menu order: all is 0, in is 1 and out is 2. Renumbering them by
// position in the menu would exchange the in and out views.
void CDlgMEGSourceScan03MRI::OnViewSelectAll() { setSelectViewMode(0); }
void CDlgMEGSourceScan03MRI::OnViewSelectOut() { setSelectViewMode(2); }
void CDlgMEGSourceScan03MRI::OnViewSelectIn() { setSelectViewMode(1); }
