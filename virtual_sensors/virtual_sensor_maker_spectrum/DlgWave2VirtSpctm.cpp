// The dialog of the wave-to-virtual-spectrum maker: its template and position menu, the settings
// to and from the maker's pipeline, the window and trial choices, the position edits, and the run
// and the time-frequency test on a worker thread whose progress and end come back as messages.
#include "virtual_sensors/virtual_sensor_maker_spectrum/DlgWave2VirtSpctm.h"
#include "afxui/Ui.h"

#include "afx/MessageBox.h"
#include "afxui/DialogTemplate.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/dialogs/TrialTriggerList.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"
#include "source/volumetric_localize_frame/VolumScanTrialSelect.h"
#include "ui/SettingsDialogParts.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/MEGCellAsmWave2VirtSpctm.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/MEGMakerVirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/VirtSnsPositions.h"

#include <algorithm>
#include <functional>

// Besides the layout, the order and the WS_GROUP bits matter: DDX_Radio counts the buttons from
// the one with WS_GROUP up to the next control that has it. "No More" and "Current" are therefore
// 0 and 1, closed by the group bit of Filter Setup, and "Real-time" and "Accumulation" are 0 and
// 1, closed by the store kind box. A radio button inserted between them would shift the stored
// modes.
const std::vector<afxui::DialogControl>& wave2VirtSpctmControls() {
  using D = CDlgWave2VirtSpctm;
  using afxui::Control;
  constexpr DWORD kEdit = ES_AUTOHSCROLL;
  // For boxes that show results: length and latencies follow from the first and last sample in
  // windowChanged, and the voxel ID comes from the facade.
  constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY;
  // Static because the function returns a reference; it is built on the first call.
  static const std::vector<afxui::DialogControl> controls = {
      {IDC_STATIC, Control::Text, "Trial Trigger", 7, 9, 46, 8},
      {D::IDC_TRIAL_TRIGGER, Control::DropDownList, "", 55, 7, 90, 100, WS_VSCROLL},
      {D::IDC_GOOD_TRIALS, Control::CheckBox, "Good Trials", 7, 24, 60, 10},
      {D::IDC_GOOD_CHANNEL, Control::CheckBox, "Good Channel", 70, 24, 62, 10},
      {D::IDC_RECORDED_TRIALS, Control::CheckBox, "Recorded Trials", 135, 24, 68, 10},
      {D::IDC_REFERENCE_SENSOR, Control::CheckBox, "Reference Sensor", 206, 24, 74, 10},
      {IDC_STATIC, Control::GroupBox, "Active Window", 7, 38, 359, 62},
      {IDC_STATIC, Control::Text, "Start", 60, 47, 40, 8},
      {IDC_STATIC, Control::Text, "End", 106, 47, 40, 8},
      {IDC_STATIC, Control::Text, "Length", 152, 47, 40, 8},
      {IDC_STATIC, Control::Text, "Points", 14, 59, 40, 8},
      {D::IDC_FIRST, Control::Edit, "", 60, 57, 42, 14, kEdit},
      {D::IDC_LAST, Control::Edit, "", 106, 57, 42, 14, kEdit},
      {D::IDC_LENGTH, Control::Edit, "", 152, 57, 42, 14, kReadOnly},
      {IDC_STATIC, Control::Text, "Latency(ms)", 14, 78, 44, 8},
      {D::IDC_FIRST_MS, Control::Edit, "", 60, 76, 42, 14, kReadOnly},
      {D::IDC_LAST_MS, Control::Edit, "", 106, 76, 42, 14, kReadOnly},
      {D::IDC_LENGTH_MS, Control::Edit, "", 152, 76, 42, 14, kReadOnly},
      {D::IDC_SELECT_ALL, Control::PushButton, "Select All...", 202, 48, 52, 14},
      {D::IDC_GET_ACTIVE, Control::PushButton, "Get Active...", 258, 48, 52, 14},
      {D::IDC_CHECK_SELECT, Control::PushButton, "Check Select...", 202, 66, 52, 14},
      {D::IDC_FIX_TRIGGER_SHIFT, Control::CheckBox, "Fix Trigger  Shift", 258, 68, 100, 10},
      {IDC_STATIC, Control::GroupBox, "Filter", 7, 104, 176, 30},
      {D::IDC_FILTER_NONE, Control::RadioButton, "No More", 14, 116, 44, 10, WS_GROUP},
      {D::IDC_FILTER_CURRENT, Control::RadioButton, "Current", 62, 116, 44, 10},
      {D::IDC_FILTER_SETUP, Control::PushButton, "Filter Setup", 118, 114, 58, 14, WS_GROUP},
      {IDC_STATIC, Control::GroupBox, "Multi-trial Scan", 190, 104, 176, 30},
      {D::IDC_MULTI_TRIAL_SUM, Control::CheckBox, "Multi-trial Sum", 197, 116, 64, 10},
      {D::IDC_RESULT_TRIAL, Control::DropDownList, "", 264, 114, 96, 100, WS_VSCROLL},
      {IDC_STATIC, Control::GroupBox, "Time-Frequency Computing", 7, 138, 359, 30},
      {D::IDC_TRANSFORM, Control::DropDownList, "", 14, 150, 60, 100, WS_VSCROLL},
      {D::IDC_TRANSFORM_SETTINGS, Control::PushButton, "Spectral...", 80, 149, 52, 14},
      {D::IDC_NORMALIZE, Control::CheckBox, "Normalize...", 140, 151, 60, 10},
      {D::IDC_REAL_TIME, Control::RadioButton, "Real-time", 7, 176, 50, 10, WS_GROUP},
      {D::IDC_ACCUMULATION, Control::RadioButton, "Accumulation", 60, 176, 60, 10},
      {D::IDC_STORE_KIND, Control::DropDownList, "", 124, 174, 70, 100, WS_VSCROLL | WS_GROUP},
      {D::IDC_IMAGE_TYPE, Control::DropDownList, "", 198, 174, 60, 100, WS_VSCROLL},
      {IDC_STATIC, Control::Text, "Time Slice", 264, 176, 38, 8},
      {D::IDC_TIME_SLICE, Control::Edit, "", 304, 174, 62, 14, kEdit},
      {IDC_STATIC, Control::Text, "Voxel ID", 264, 194, 38, 8},
      {D::IDC_VOXEL_ID, Control::Edit, "", 304, 192, 62, 14, kReadOnly},
      {IDC_STATIC, Control::Text, "Source Name", 7, 194, 46, 8},
      {D::IDC_SOURCE_NAME, Control::Edit, "", 55, 192, 100, 14, kEdit},
      {IDC_STATIC, Control::GroupBox, "Grid", 7, 210, 232, 70},
      {IDC_STATIC, Control::Text, "Step Size", 126, 220, 50, 8},
      {IDC_STATIC, Control::Text, "X (Sagittal)", 14, 232, 48, 8},
      {D::IDC_GRID_X_START, Control::Edit, "", 64, 230, 42, 14, kEdit},
      {D::IDC_GRID_X_END, Control::Edit, "", 110, 230, 42, 14, kEdit},
      {D::IDC_GRID_STEP, Control::Edit, "", 156, 230, 42, 14, kEdit},
      {IDC_STATIC, Control::Text, "Y (Axial)", 14, 248, 48, 8},
      {D::IDC_GRID_Y_START, Control::Edit, "", 64, 246, 42, 14, kEdit},
      {D::IDC_GRID_Y_END, Control::Edit, "", 110, 246, 42, 14, kEdit},
      {IDC_STATIC, Control::Text, "Z (Coronal)", 14, 264, 48, 8},
      {D::IDC_GRID_Z_START, Control::Edit, "", 64, 262, 42, 14, kEdit},
      {D::IDC_GRID_Z_END, Control::Edit, "", 110, 262, 42, 14, kEdit},
      {D::IDC_GRID_ADD, Control::PushButton, "Add", 202, 246, 32, 14},
      {D::IDC_GRID_SELECT, Control::PushButton, "Select", 202, 262, 32, 14},
      {IDC_STATIC, Control::GroupBox, "Point", 244, 210, 122, 70},
      {D::IDC_POINT_X, Control::Edit, "", 250, 230, 34, 14, kEdit},
      {D::IDC_POINT_Y, Control::Edit, "", 288, 230, 34, 14, kEdit},
      {D::IDC_POINT_Z, Control::Edit, "", 326, 230, 34, 14, kEdit},
      {D::IDC_POINT_ADD, Control::PushButton, "Add", 250, 250, 50, 14},
      {D::IDC_MSI_POINT, Control::PushButton, "Get MSI Point", 304, 250, 56, 14},
      {D::IDC_POSITIONS, Control::ListView, "", 7, 284, 359, 52,
       LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER},
      {D::IDC_TF_TEST, Control::PushButton, "Spectral...", 7, 341, 50, 14},
      {D::IDC_CHECK_SETTINGS, Control::PushButton, "Virt...", 61, 341, 50, 14},
      {D::IDC_START, Control::DefPushButton, "Start", 212, 341, 48, 14},
      {D::IDC_STOP, Control::PushButton, "Stop", 264, 341, 48, 14, WS_DISABLED},
      {IDOK, Control::PushButton, "Exit", 316, 341, 50, 14},
  };
  return controls;
}

namespace {

using afxui::Control;
using D = CDlgWave2VirtSpctm;

// Both numbers lie in the range from 0x8000 (WM_APP) that Windows leaves to applications. They
// must differ from each other and from kVirtSpctmRunOnUiMessage, since one message map handles all
// three.
constexpr UINT kProgressMessage = 0x8000 + 9;
constexpr UINT kDoneMessage = 0x8000 + 10;

// The two commands sit in a submenu because OnContextMenu opens submenu 0 as the popup. Their ids
// come back as commands to OnEditPositions and OnDeletePosition.
const afxui::MenuTemplateRegistration registerMenu(
    {.id = D::IDR_POSITIONS_MENU,
     .items = {{0, "VirtSpctm", {{D::IDM_EDIT, "Edit", {}}, {D::IDM_DELETE, "Delete", {}}}}}});

const afxui::DialogTemplateRegistration registerDialog({
    .id = D::IDD,
    .caption = "Compute Virtual Spectrum with Waveforms",
    .cx = 373,
    .cy = 362,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = kWave2VirtSpctmStyle,
    .controls = wave2VirtSpctmControls()});

// The image type entries of each store kind.
const std::vector<const char*>& imageTypesOf(int kind) {
  // An image type is an index into the row of its store kind, so the same number means different
  // things: 1 is "Add" in the second row and "AmpSubtim" in the third. The clamp below keeps a
  // kind outside 0 to 2 within the array.
  static const std::vector<const char*> kinds[3] = {
      {"Mag"}, {"Sub", "Add", "Tim", "Cov"}, {"AmpSubAdd", "AmpSubtim"}};
  return kinds[std::clamp(kind, 0, 2)];
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgWave2VirtSpctm, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgWave2VirtSpctm, CDialogEx)
  ON_CBN_SELCHANGE(D::IDC_TRIAL_TRIGGER, &D::OnTrialTrigger)
  ON_BN_CLICKED(D::IDC_SELECT_ALL, &D::OnSelectAll)
  ON_BN_CLICKED(D::IDC_GET_ACTIVE, &D::OnGetActive)
  ON_BN_CLICKED(D::IDC_CHECK_SELECT, &D::OnCheckSelect)
  ON_BN_CLICKED(D::IDC_FILTER_SETUP, &D::OnFilterSetup)
  ON_BN_CLICKED(D::IDC_TRANSFORM_SETTINGS, &D::OnTransformSettings)
  ON_CBN_SELCHANGE(D::IDC_TRANSFORM, &D::OnTransform)
  ON_BN_CLICKED(D::IDC_REAL_TIME, &D::OnRunMode)
  ON_BN_CLICKED(D::IDC_ACCUMULATION, &D::OnRunMode)
  ON_CBN_SELCHANGE(D::IDC_STORE_KIND, &D::OnStoreKind)
  ON_CBN_SELCHANGE(D::IDC_IMAGE_TYPE, &D::OnImageType)
  ON_CBN_SELCHANGE(D::IDC_RESULT_TRIAL, &D::OnResultTrial)
  ON_BN_CLICKED(D::IDC_GRID_ADD, &D::OnGridAdd)
  ON_BN_CLICKED(D::IDC_GRID_SELECT, &D::OnGridSelect)
  ON_BN_CLICKED(D::IDC_POINT_ADD, &D::OnPointAdd)
  ON_BN_CLICKED(D::IDC_MSI_POINT, &D::OnMsiPoint)
  ON_BN_CLICKED(D::IDC_TF_TEST, &D::OnTimeFreqTest)
  ON_BN_CLICKED(D::IDC_CHECK_SETTINGS, &D::OnCheckSettings)
  ON_BN_CLICKED(D::IDC_START, &D::OnStart)
  ON_BN_CLICKED(D::IDC_STOP, &D::OnStop)
  ON_COMMAND(D::IDM_EDIT, &D::OnEditPositions)
  ON_COMMAND(D::IDM_DELETE, &D::OnDeletePosition)
  ON_WM_CONTEXTMENU()
  ON_WM_SIZE()
  ON_MESSAGE(kProgressMessage, &D::OnProgress)
  ON_MESSAGE(kDoneMessage, &D::OnJobDone)
  ON_MESSAGE(kVirtSpctmRunOnUiMessage, &D::OnRunOnUi)
END_MESSAGE_MAP()

CDlgWave2VirtSpctm::CDlgWave2VirtSpctm() : CDialogEx(IDD, nullptr) {}

// With the closing mark set, OnJobDone returns early and no longer gives the dataset back, so it
// is done here. It comes after the wait because the worker may read the dataset until it ends.
CDlgWave2VirtSpctm::~CDlgWave2VirtSpctm() {
  m_closing = true;
  m_stopRequest.store(1);
  m_worker.wait();
  // The worker's last posted texts own their memory until this window takes them: take them
  // now, while it still exists.
  afxui::processEvents();
  releaseDataset();
}

// Can be called at any time and more than once, as clearing the pointer turns the next call into a
// no-op. It acts on the dataset that was claimed and not on the dataset member, which
// updateMEGData may have pointed elsewhere meanwhile.
void CDlgWave2VirtSpctm::releaseDataset() {
  if (m_claimed) m_claimed->setProcessing(0);
  m_claimed = nullptr;
}

// The base call attaches the combo boxes through DoDataExchange, so it has to come before they are
// filled.
BOOL CDlgWave2VirtSpctm::OnInitDialog() {
  CDialogEx::OnInitDialog();
  positions.SubclassDlgItem(IDC_POSITIONS, this);
  positions.SetExtendedStyle(LVS_EX_TWOCLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_GRIDLINES);
  positions.initVirtChnlListCtlIcon();
  positions.fillColumnVirtChnl();
  m_storeKindBox.ResetContent();
  for (const char* k : {"Spectral Mag", "Spectral Cxc", "Spectral Mix"}) m_storeKindBox.AddString(k);
  // Clamped in the member itself and before fillImageTypes, which chooses its entries by this
  // value.
  storeKind = std::clamp(storeKind, 0, 2);
  m_storeKindBox.SetCurSel(storeKind);
  fillImageTypes();
  m_transformBox.ResetContent();
  m_transformBox.AddString("CWT");
  m_transformBox.AddString("Gabor");
  // Entry 0 is CWT and 1 is Gabor, the same numbers as the pipeline's timeFreqMode. Without a
  // pipeline CWT is shown.
  m_transformBox.SetCurSel(pipeline ? std::clamp(pipeline->timeFreqMode, 0, 1) : 0);
  m_initialised = true;
  return TRUE;
}

// Moves values both ways, depending on the direction in pDX. The combo boxes are attached but
// their selections are not exchanged: the handlers of the boxes read them. The radio groups give
// the index of the chosen button, counted from the id named here.
void CDlgWave2VirtSpctm::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TRIAL_TRIGGER, m_trialTriggerBox);
  DDX_Control(pDX, IDC_RESULT_TRIAL, m_resultTrialBox);
  DDX_Control(pDX, IDC_TRANSFORM, m_transformBox);
  DDX_Control(pDX, IDC_STORE_KIND, m_storeKindBox);
  DDX_Control(pDX, IDC_IMAGE_TYPE, m_imageTypeBox);
  DDX_Control(pDX, IDC_TIME_SLICE, m_timeSliceEdit);
  DDX_Control(pDX, IDC_START, m_start);
  DDX_Control(pDX, IDC_STOP, m_stop);
  DDX_Check(pDX, IDC_GOOD_TRIALS, goodTrials);
  DDX_Check(pDX, IDC_GOOD_CHANNEL, goodChannel);
  DDX_Check(pDX, IDC_RECORDED_TRIALS, recordedTrials);
  DDX_Check(pDX, IDC_REFERENCE_SENSOR, referenceSensor);
  DDX_Text(pDX, IDC_FIRST, firstSample);
  DDX_Text(pDX, IDC_LAST, lastSample);
  DDX_Text(pDX, IDC_LENGTH, length);
  DDX_Text(pDX, IDC_FIRST_MS, firstMs);
  DDX_Text(pDX, IDC_LAST_MS, lastMs);
  DDX_Text(pDX, IDC_LENGTH_MS, lengthMs);
  DDX_Check(pDX, IDC_FIX_TRIGGER_SHIFT, fixTriggerShift);
  DDX_Radio(pDX, IDC_FILTER_NONE, filterMode);
  DDX_Check(pDX, IDC_MULTI_TRIAL_SUM, multiTrialSum);
  DDX_Check(pDX, IDC_NORMALIZE, normalise);
  DDX_Radio(pDX, IDC_REAL_TIME, runMode);
  DDX_Text(pDX, IDC_TIME_SLICE, timeSlice);
  DDX_Text(pDX, IDC_VOXEL_ID, measureColumn);
  DDX_Text(pDX, IDC_SOURCE_NAME, sourceName);
  DDX_Text(pDX, IDC_GRID_X_START, gridXStart);
  DDX_Text(pDX, IDC_GRID_X_END, gridXEnd);
  DDX_Text(pDX, IDC_GRID_STEP, gridStep);
  DDX_Text(pDX, IDC_GRID_Y_START, gridYStart);
  DDX_Text(pDX, IDC_GRID_Y_END, gridYEnd);
  DDX_Text(pDX, IDC_GRID_Z_START, gridZStart);
  DDX_Text(pDX, IDC_GRID_Z_END, gridZEnd);
  DDX_Text(pDX, IDC_POINT_X, pointX);
  DDX_Text(pDX, IDC_POINT_Y, pointY);
  DDX_Text(pDX, IDC_POINT_Z, pointZ);
}

// Hides the window instead of calling the base method, which would end the dialog, so the entries
// are still there when it is shown again.
void CDlgWave2VirtSpctm::OnOK() {
  // The dialog is the job's progress window: it stays while the worker goes on.
  if (isRunning()) return;
  ShowWindow(SW_HIDE);
}

void CDlgWave2VirtSpctm::OnCancel() { OnOK(); }

// Returns 1 only with a trial, and a trial implies a dataset, so after a 1 both can be used
// without a test. After a 0 the dataset may still be set.
int CDlgWave2VirtSpctm::updateMEGData() {
  dataset = dataSets ? dataSets->getSessionData(-1) : nullptr;
  trial = dataset ? dataset->getTrialqv(-1) : nullptr;
  return trial ? 1 : 0;
}

// Refreshes the data links first, so each call gives the spectrum list of the dataset that is
// current now, or null without a dataset. This is a different list from the one for waves.
CVirtSnsPOXlistqv* CDlgWave2VirtSpctm::sensorList() {
  updateMEGData();
  return dataset ? dataset->getVirtSnsPOXlist4Spctm(1) : nullptr;
}

void CDlgWave2VirtSpctm::refreshPositions() {
  if (!GetSafeHwnd()) return;
  CVirtSnsPOXlistqv* list = sensorList();
  positions.dataSetList = dataSets;
  positions.updateMEGData();
  positions.updataSrcLocatList(list);
}

// Both ends are inclusive: samples 100 to 299 make a length of 200. The latencies arrive in
// seconds and are shown in milliseconds. lengthMs is the distance from first to last sample, one
// interval less than the length: with samples 1 ms apart, 199 ms for those 200 points. Without a
// dataset the two latencies keep their old values.
void CDlgWave2VirtSpctm::windowChanged() {
  length = lastSample - firstSample + 1;
  if (dataset) {
    firstMs = dataset->getLatency4ptSecond(firstSample) * 1000.0;
    lastMs = dataset->getLatency4ptSecond(lastSample) * 1000.0;
  }
  lengthMs = lastMs - firstMs;
}

// In real-time mode the time slice is the whole window, so this has to follow windowChanged, which
// sets length. In accumulation mode the typed slice is kept, and its box is open for input unless
// a job runs.
void CDlgWave2VirtSpctm::runModeChanged() {
  if (!GetSafeHwnd()) return;
  const bool accumulation = runMode == 1;
  if (!accumulation) timeSlice = length;
  m_timeSliceEdit.EnableWindow(accumulation && !isRunning());
}

// Carries the dialog's state into the pipeline; updateControls goes the other way. It returns 0
// before touching the pipeline if an entry cannot be read or if the trial or pipeline is missing.
// checkSettings, the transform settings and the filter setup all rely on it to work with the
// current entries.
int CDlgWave2VirtSpctm::apply() {
  if (GetSafeHwnd() && !settingsparts::exchange(*this, m_exchanging, TRUE)) return 0;
  if (!updateMEGData() || !pipeline) return 0;
  // The length and latencies follow the edited first and last sample.
  windowChanged();
  runModeChanged();
  CMEGSpctmMagCxCSrcPrcsqv& p = *pipeline;
  // The pipeline gets the current dataset and trial each time, since either may have changed since
  // the last call.
  p.megData = dataset;
  p.mdTrial = trial;
  // New sensors go into the dataset's list for spectra; the run computes a copy of it.
  p.virtSnsList = dataset->getVirtSnsPOXlist4Spctm(1);
  p.trialSelectMode = trialMode;
  p.markerData = marker;
  p.goodTrialsOnly = goodTrials;
  p.recordedTrialsOnly = recordedTrials;
  p.goodSensorsOnly = goodChannel;
  p.referenceSensors = referenceSensor;
  p.multiTrialResults = resultFlag;
  p.resultTrialIndex = resultTrialIndex;
  p.useTriggerShift = fixTriggerShift;
  p.filterMode = filterMode;
  p.normaliseLeadFields = normalise;
  // Only the active window is computed.
  p.windows[0].active = 1;
  p.windows[1].active = 0;
  p.windows[2].active = 0;
  p.windows[0].begin = firstSample;
  p.windows[0].end = lastSample;
  p.windows[0].timeCount = p.windows[1].timeCount = timeSlice;
  p.storeMode = runMode;
  // An accumulation run computes the window in segments of the time slice.
  if (runMode == 1) p.accumulationPoints = timeSlice;
  // The store kind goes in together with the image type, whose index has a meaning only within its
  // kind.
  p.scanMode = storeKind;
  p.setCxcSrcScanImgType(imageType);
  p.checkSelectBE4ScanStor(1);
  // The worker writes its texts here, never into what the dialog shows.
  p.infText = &m_workerInfo;
  p.infDialog = this;
  // The facade keeps the address of this dialog's stop flag, which OnStop sets while the worker
  // runs. The destructor waits for the worker, so the flag outlives the job.
  if (facade) {
    facade->setStopFlag(&m_stopRequest);
    facade->measureColumn = measureColumn;
  }
  // Shows the length, latencies and time slice worked out above.
  if (GetSafeHwnd()) settingsparts::exchange(*this, m_exchanging, FALSE);
  return 1;
}

// Loads the members from their sources and then shows them: the window from the dataset's
// selection, the settings from the pipeline, the trial choice from the boxes filled here. Entries
// typed but not yet applied are replaced.
int CDlgWave2VirtSpctm::updateControls() {
  if (!GetSafeHwnd()) return 0;
  SetWindowText(infoText);
  const int haveTrial = updateMEGData();
  if (haveTrial) {
    dataset->getSelect(firstSample, lastSample);
    windowChanged();
  }
  if (pipeline) {
    const CMEGSpctmMagCxCSrcPrcsqv& p = *pipeline;
    recordedTrials = p.recordedTrialsOnly;
    resultFlag = p.multiTrialResults;
    resultTrialIndex = p.resultTrialIndex;
    fixTriggerShift = p.useTriggerShift;
    // There are just two buttons, so a larger mode is shown as "Current": 3 becomes 1.
    filterMode = std::clamp<int>(p.filterMode, 0, 1);
    normalise = p.normaliseLeadFields;
    storeKind = std::clamp<int>(p.scanMode, 0, 2);
    imageType = p.cxcSubMode;
    timeSlice = p.windows[0].timeCount;
  }
  if (facade) measureColumn = facade->measureColumn;
  // Comes after the slice was loaded from the pipeline, because in real-time mode the window
  // length replaces it.
  runModeChanged();
  // -1 stands for no trial to store in. The box is then emptied, so no entry of an earlier dataset
  // can be chosen.
  const int current = haveTrial ? vlscan::fillStoringTrialCombo(m_resultTrialBox, dataset) : -1;
  if (current >= 0) {
    resultTrialIndex = current;
  } else {
    m_resultTrialBox.ResetContent();
    AfxMessageBox("No data for storing!?");
  }
  // The result box has to be filled by now, because chooseTrigger works with it. It also replaces
  // the result flag and result trial loaded above with those that fit the trigger.
  fillTrialTrigger();
  if (pipeline) m_transformBox.SetCurSel(std::clamp(pipeline->timeFreqMode, 0, 1));
  m_storeKindBox.SetCurSel(storeKind);
  fillImageTypes();
  enableRunButtons(!idle);
  // Needs the trial mode that chooseTrigger has just set. The shift is kept only for the trials of
  // a marker, not for the current trial (0) or all trials (1).
  if (trialMode == 0 || trialMode == 1) fixTriggerShift = 0;
  settingsparts::exchange(*this, m_exchanging, FALSE);
  return haveTrial;
}

// Uses the trial of the last updateMEGData, so that has to run first.
int CDlgWave2VirtSpctm::fillTrialTrigger() {
  if (!trial) {
    AfxMessageBox("No data for average!?");
    return 0;
  }
  vlscan::fillTriggerCombo(m_trialTriggerBox, dataset, trialTrigger);
  chooseTrigger();
  return 1;
}

// Turns the trigger index into everything that depends on it: trial mode, marker, number of
// trials, and whether and where a multi-trial result is stored. These belong together, so they are
// all taken from the same selection.
void CDlgWave2VirtSpctm::chooseTrigger() {
  if (!dataset) return;
  trialtrigger::Selection s;
  trialtrigger::Rules rules;
  rules.makeClassCurrent = false;
  trialtrigger::select(*dataset, trialTrigger, s, rules, m_resultTrialBox, trial);
  trialMode = s.mode;
  marker = s.triggerClass;
  trialsOfMode = s.trialsSelected;
  resultFlag = s.multiTrial;
  resultTrialIndex = s.resultTrial;
  // Brings the box in line with trialTrigger when the two differ.
  if (m_trialTriggerBox.GetCurSel() != trialTrigger) m_trialTriggerBox.SetCurSel(trialTrigger);
}

// Refills the box for the current store kind and keeps the index as far as it fits. Going from
// "Cov" (3) to the third kind, which has two entries, gives 1, "AmpSubtim"; going to the first
// kind gives 0.
void CDlgWave2VirtSpctm::fillImageTypes() {
  if (!GetSafeHwnd()) return;
  const std::vector<const char*>& types = imageTypesOf(storeKind);
  m_imageTypeBox.ResetContent();
  for (const char* t : types) m_imageTypeBox.AddString(t);
  imageType = std::clamp(imageType, 0, static_cast<int>(types.size()) - 1);
  m_imageTypeBox.SetCurSel(imageType);
}

// The time slice box is left out of the general switch because the run mode decides about it too.
// runModeChanged asks isRunning, so callers set their job state before they call this.
void CDlgWave2VirtSpctm::enableRunButtons(bool running) {
  if (!GetSafeHwnd()) return;
  settingsparts::enableInputs(*this, !running, m_stop, {IDC_TIME_SLICE});
  runModeChanged();
}

// Runs from the cheap checks of the entries to those of the pipeline and returns 1 only if all
// pass. It may change entries on the way, such as the time slice and run mode. It does not test
// for a running job itself; its callers do.
int CDlgWave2VirtSpctm::checkSettings() {
  // The facade must still hold the same pipeline this dialog edits; otherwise the checks would
  // cover settings the job does not use.
  if (!pipeline || !facade || facade->getMEGSpctmMagCxCSrcPrcsqv(0) != pipeline) return 0;
  if (GetSafeHwnd() && !settingsparts::exchange(*this, m_exchanging, TRUE)) return 0;
  updateMEGData();
  windowChanged();
  runModeChanged();
  if (dataset && dataset->getProcessing()) {
    AfxMessageBox("Data Processing in progress...?!");
    return 0;
  }
  if (length < 3) {
    AfxMessageBox("Please select at least 3 data points for active time-windows");
    return 0;
  }
  // Yes cuts the slice to kMaxSlice and switches to accumulation. The mode has to change before
  // runModeChanged, which in real-time mode would put the slice back to the whole window. With No
  // the checks go on with the wide slice.
  if (timeSlice > kMaxSlice) {
    CString q;
    q.Format("Active source time window is too wide, would you like to limit to %d?", static_cast<int>(kMaxSlice));
    if (AfxMessageBox(q, MB_YESNO) == IDYES) {
      timeSlice = kMaxSlice;
      runMode = 1;
      runModeChanged();
    }
  }
  const int trialsOk =
      vlscan::checkTrialSelection(dataset, trialMode, fixTriggerShift, true, [] {});
  // apply() reads the controls again: they must show what the checks changed.
  if (GetSafeHwnd()) settingsparts::exchange(*this, m_exchanging, FALSE);
  if (!trialsOk) return 0;
  // DDX_Radio gives -1 when no button of the group is chosen.
  if (runMode != 0 && runMode != 1) return 0;
  // The pipeline's own checks below read its settings, so the entries are handed over first.
  if (!apply()) return 0;
  if (!pipeline->checkSelectBE4ScanStor(1)) return 0;
  return pipeline->checkTimeFreqSettings() ? 1 : 0;
}

// Shared by the run and the test. The state is set up before the worker starts, and m_job tells
// OnJobDone which of the two has ended. On false all of it is undone here, while the caption and a
// claimed dataset are left to the caller.
bool CDlgWave2VirtSpctm::startJob(Job job) {
  m_stopRequest.store(0);
  m_result.store(0);
  // Emptied so that OnJobDone cannot show a text left by the previous job.
  m_workerInfo.Empty();
  idle = 0;
  m_job = job;
  enableRunButtons(true);
  // No question may be asked from the worker: the pipeline takes its defaults meanwhile and
  // keeps its last message, which is shown here when the job has ended.
  pipeline->autoConfirm = 1;
  pipeline->lastMessage.Empty();
  // The worker gets its own copy of the pointer instead of reading the dialog's member.
  CMEGCellAsmWave2VirtSpctmqv* maker = facade;
  const bool started = m_worker.start(GetSafeHwnd(), kDoneMessage, [this, maker, job] {
    // Both calls report success as 1, the value OnJobDone compares with; 0 from above remains if
    // nothing is stored.
    m_result.store(job == Job::Run ? maker->wave2virtSpctmStart() : maker->runTimeFreqTest());
  });
  if (!started) {
    pipeline->autoConfirm = 0;
    m_job = Job::None;
    idle = 1;
    enableRunButtons(false);
  }
  return started;
}

// A run leaves m_claimed null, so the release in OnJobDone has nothing to do after it.
// checkSettings applies the entries once more, because its checks may have changed them after the
// first apply.
void CDlgWave2VirtSpctm::OnStart() {
  if (isRunning()) return;
  CWaitCursor wait;
  if (!settingsparts::exchange(*this, m_exchanging, TRUE)) return;
  if (!updateMEGData()) {
    AfxMessageBox("No MEG data for CWT!?");
    return;
  }
  if (!pipeline || !facade || !apply() || !checkSettings()) return;
  SetWindowText("Preparing for imaging functional activity, please wait...");
  if (!startJob(Job::Run)) SetWindowText(infoText);
}

void CDlgWave2VirtSpctm::OnTimeFreqTest() {
  if (isRunning()) return;
  CWaitCursor wait;
  if (!settingsparts::exchange(*this, m_exchanging, TRUE)) return;
  if (!updateMEGData()) {
    AfxMessageBox("No MEG data for CWT!?");
    return;
  }
  // apply comes before the pipeline's check, which would otherwise judge the previous entries.
  if (!pipeline || !facade || !apply() || !pipeline->checkTimeFreqSettings()) return;
  // The lead fields and, on the worker, the test read the dataset: it is busy meanwhile.
  if (!dataset->claimProcessing()) {
    AfxMessageBox("Data Processing in progress...?!");
    return;
  }
  // Remembers which dataset has to be given back. From here on each way out must release it: the
  // two failures below do so themselves, and after a started job it is OnJobDone or the
  // destructor.
  m_claimed = dataset;
  // The lead fields at the virtual positions are made here: a test that cannot have them is
  // not started.
  if (!facade->prepareTimeFreqTest()) {
    releaseDataset();
    return;
  }
  SetWindowText("Preparing for time-frequency analyses, please wait...");
  if (!startJob(Job::Test)) {
    releaseDataset();
    SetWindowText(infoText);
  }
}

// Only sets the flag. The dialog stays in its running state until the worker has ended and
// OnJobDone arrives.
void CDlgWave2VirtSpctm::OnStop() { m_stopRequest.store(1); }

LRESULT CDlgWave2VirtSpctm::OnProgress(WPARAM, LPARAM text) {
  // The pipeline sends a copy of its text that lives until this returns.
  if (!text || m_closing) return 0;
  // The text is copied into the caption and not deleted, since it belongs to the sender.
  SetWindowText(*reinterpret_cast<const CString*>(text));
  return 0;
}

// Lets the worker have a function run on the window's thread. The function object stays the
// sender's and must live until the call returns.
LRESULT CDlgWave2VirtSpctm::OnRunOnUi(WPARAM, LPARAM call) {
  // A run ended by closing the dialog attaches nothing more to the trials.
  if (call && !m_closing) (*reinterpret_cast<std::function<void()>*>(call))();
  return 0;
}

// The wait comes first: after it the worker no longer touches the dataset, the result or
// m_workerInfo, so they can be released and read. A message that arrives when no job is noted is
// ignored.
LRESULT CDlgWave2VirtSpctm::OnJobDone(WPARAM, LPARAM) {
  if (m_job == Job::None || m_closing) return 0;
  m_worker.wait();
  releaseDataset();
  if (pipeline) pipeline->autoConfirm = 0;
  // Kept in a local because m_job is reset before the caption is chosen, so that the buttons are
  // set for the idle state.
  const Job job = m_job;
  m_job = Job::None;
  idle = 1;
  enableRunButtons(false);
  const bool ok = m_result.load() == 1;
  if (!m_workerInfo.IsEmpty()) infoText = m_workerInfo;
  if (job == Job::Run) {
    SetWindowText(ok ? "Spectral Mag Cxc source scan has been done successfully!"
                     : "Spectral Mag Cxc source scan failed or met errors!");
  } else {
    SetWindowText(ok ? "MEG time-frequency test has been done successfully!"
                     : "MEG time-frequency test failed or met error!\n");
  }
  // Done after a failure too, so the list shows whatever the job left in the sensor list.
  refreshPositions();
  // What the worker could not say itself ("Initializing scan error!" and the like).
  if (!ok && pipeline && !pipeline->lastMessage.IsEmpty()) {
    const CString text = pipeline->lastMessage;
    // Taken out before the box opens, because the box handles messages while it is shown and the
    // same text should not appear a second time.
    pipeline->lastMessage.Empty();
    AfxMessageBox(text);
  }
  return 0;
}

// Makes the checks without starting a job. The last exchange also shows changes made before a
// check failed.
void CDlgWave2VirtSpctm::OnCheckSettings() {
  if (isRunning()) return;
  checkSettings();
  settingsparts::exchange(*this, m_exchanging, FALSE);
}

// The controls are read first, so that showing the members at the end does not discard entries
// typed meanwhile. The result trial changes with the trigger, through chooseTrigger.
void CDlgWave2VirtSpctm::OnTrialTrigger() {
  if (isRunning()) return;
  CWaitCursor wait;
  if (!settingsparts::exchange(*this, m_exchanging, TRUE) || !updateMEGData()) return;
  const int selected = m_trialTriggerBox.GetCurSel();
  if (selected < 0) return;
  trialTrigger = selected;
  chooseTrigger();
  if (trialMode == 0 || trialMode == 1) fixTriggerShift = 0;
  settingsparts::exchange(*this, m_exchanging, FALSE);
}

// Changes the entries but not the dataset's own selection; OnCheckSelect writes that. A dataset of
// 5000 samples gives 0 to 4999.
void CDlgWave2VirtSpctm::OnSelectAll() {
  if (isRunning() || !settingsparts::exchange(*this, m_exchanging, TRUE) || !updateMEGData()) return;
  firstSample = 0;
  lastSample = dataset->getTotalSample() - 1;
  windowChanged();
  runModeChanged();
  settingsparts::exchange(*this, m_exchanging, FALSE);
}

void CDlgWave2VirtSpctm::OnGetActive() {
  if (isRunning() || !settingsparts::exchange(*this, m_exchanging, TRUE) || !updateMEGData()) return;
  dataset->getSelect(firstSample, lastSample);
  windowChanged();
  // In accumulation mode the slice is kept within 1 to the window length: 500 becomes 200 for a
  // window of 200 points, and 0 becomes 1. The inner max keeps the upper bound from falling below
  // 1, which std::clamp does not allow.
  if (runMode == 1)
    timeSlice = std::clamp<INT64>(timeSlice, 1, std::max<INT64>(length, 1));
  else
    timeSlice = length;
  settingsparts::exchange(*this, m_exchanging, FALSE);
}

// Writes the entries into the dataset as its selection and reads them back, so the boxes show what
// the dataset holds and not just what was typed.
void CDlgWave2VirtSpctm::OnCheckSelect() {
  if (isRunning() || !settingsparts::exchange(*this, m_exchanging, TRUE) || !updateMEGData()) return;
  dataset->setSelect(firstSample, lastSample);
  dataset->getSelect(firstSample, lastSample);
  windowChanged();
  runModeChanged();
  settingsparts::exchange(*this, m_exchanging, FALSE);
}

// apply runs first to refresh the dataset link and the pipeline's settings before the filter
// dialog opens on them.
void CDlgWave2VirtSpctm::OnFilterSetup() {
  if (isRunning()) return;
  if (!pipeline) {
    AfxMessageBox("The basic class for Spectral source scan bas not been initialized!?");
    return;
  }
  apply();
  if (pipeline->dataProcFace) pipeline->dataProcFace->doFilterBasic(dataset, dataSets, this);
}

// apply brings length and timeSlice up to date before the block is filled from them, and the block
// is filled before the settings dialog opens.
void CDlgWave2VirtSpctm::OnTransformSettings() {
  if (isRunning() || !pipeline) return;
  apply();
  if (trial) {
    // The transform's block: the dataset's rate and the points one computation transforms.
    const INT64 points = runMode == 1 ? timeSlice : length;
    CMEGSpctmMagCxCSrcPrcsqv::TimeFreqBlock& block =
        pipeline->timeFreqMode == 1 ? pipeline->gaborBlock : pipeline->cwtBlock;
    block.sampleRate = dataset->getSampleRate();
    block.flag = 0;
    block.points = block.totalPoints = points;
    // Whole-number division: a slice of 500 points gives 250, and so does one of 501.
    block.halfPoints = points / 2;
  }
  pipeline->setupTimeFreqCompute();
}

// The choice is kept in the pipeline alone; updateControls reads it back from there.
void CDlgWave2VirtSpctm::OnTransform() {
  if (isRunning()) return;
  CWaitCursor wait;
  const int selected = m_transformBox.GetCurSel();
  if (!pipeline) {
    AfxMessageBox("The basic class for Spectral source scan bas not been initialized!?");
    return;
  }
  if (selected >= 0) pipeline->timeFreqMode = selected;
}

// Switching to real-time replaces the typed slice with the window length, and switching back does
// not restore it.
void CDlgWave2VirtSpctm::OnRunMode() {
  if (isRunning() || !settingsparts::exchange(*this, m_exchanging, TRUE)) return;
  runModeChanged();
  settingsparts::exchange(*this, m_exchanging, FALSE);
}

// Order matters here: fillImageTypes picks its entries by the new store kind and clamps imageType
// to them, and the pipeline then gets the clamped index.
void CDlgWave2VirtSpctm::OnStoreKind() {
  if (isRunning()) return;
  const int selected = m_storeKindBox.GetCurSel();
  if (selected < 0 || m_storeKindBox.GetCount() < 2) return;
  storeKind = selected;
  if (pipeline) pipeline->scanMode = storeKind;
  fillImageTypes();
  if (pipeline) pipeline->setCxcSrcScanImgType(imageType);
}

void CDlgWave2VirtSpctm::OnImageType() {
  if (isRunning()) return;
  const int selected = m_imageTypeBox.GetCurSel();
  // The first store kind offers a single image type, so there is nothing to change and the box is
  // ignored.
  if (selected < 0 || m_imageTypeBox.GetCount() < 2) return;
  imageType = selected;
  if (pipeline) pipeline->setCxcSrcScanImgType(imageType);
}

// Kept in the member until the next apply hands it to the pipeline.
void CDlgWave2VirtSpctm::OnResultTrial() {
  if (isRunning()) return;
  CWaitCursor wait;
  const int selected = m_resultTrialBox.GetCurSel();
  if (selected >= 0) resultTrialIndex = selected;
}

// Reads the entries before the helper uses them, and takes the sensor list from the current
// dataset at that moment. The rows are rebuilt only when something was added.
void CDlgWave2VirtSpctm::addEntered(bool grid) {
  if (isRunning() || !settingsparts::exchange(*this, m_exchanging, TRUE)) return;
  if (vspositions::addEntered(sensorList(), *this, grid)) refreshPositions();
}

void CDlgWave2VirtSpctm::OnGridAdd() { addEntered(true); }

void CDlgWave2VirtSpctm::OnPointAdd() { addEntered(false); }

// Fills the entry boxes from the selection; the sensors themselves are added with Add.
void CDlgWave2VirtSpctm::OnGridSelect() {
  if (isRunning() || !settingsparts::exchange(*this, m_exchanging, TRUE)) return;
  updateMEGData();
  positions.dataSetList = dataSets;
  if (vspositions::takeSelectionInto(*this, selection, selectionWindow))
    settingsparts::exchange(*this, m_exchanging, FALSE);
}

// Puts the selected point into the three point entries and shows it. It joins the list when Add is
// pressed.
void CDlgWave2VirtSpctm::OnMsiPoint() {
  if (isRunning() || !settingsparts::exchange(*this, m_exchanging, TRUE)) return;
  CMEGDataqv::getMsiSelect3DPts2Me(pointX, pointY, pointZ);
  settingsparts::exchange(*this, m_exchanging, FALSE);
}

// The position menu opens over the position list only.
void CDlgWave2VirtSpctm::OnContextMenu(CWnd* window, CPoint point) {
  // Clicks elsewhere in the dialog also send this message, so the window is compared with the
  // list.
  if (isRunning() || !window || window->GetSafeHwnd() != positions.GetSafeHwnd()) return;
  CMenu menu;
  if (!menu.LoadMenu(IDR_POSITIONS_MENU)) return;
  if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  // The menu is loaded anew for each click and can go once tracking has ended, as the chosen
  // command is sent to this window and does not need the menu.
  menu.DestroyMenu();
}

// Edit and delete come from the list's menu. A job may have started since it was opened, so both
// test again.
void CDlgWave2VirtSpctm::OnEditPositions() {
  if (isRunning()) return;
  if (vspositions::editPositions(this, sensorList())) refreshPositions();
}

void CDlgWave2VirtSpctm::OnDeletePosition() {
  if (isRunning()) return;
  if (vspositions::deleteCurrent(sensorList())) refreshPositions();
}

void CDlgWave2VirtSpctm::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  CWnd* list = GetDlgItem(IDC_POSITIONS);
  // Size messages arrive while the window is still being made; the list is left alone until
  // OnInitDialog has finished.
  if (!list || !m_initialised) return;
  // The list's right and bottom edges follow the client size, 10 pixels inside.
  CRect r;
  list->GetWindowRect(&r);
  ScreenToClient(&r);
  // The corner was converted from screen to client coordinates because MoveWindow expects those.
  // With the corner at 10, 450 and a client area of 600 x 560 the list becomes 580 x 100, and a
  // tiny window gives 0 instead of a negative size.
  list->MoveWindow(r.left, r.top, std::max(0, cx - 10 - r.left), std::max(0, cy - 10 - r.top));
}
