// The conversion settings dialog: its template, the fields from the datasets and the converter,
// the coupled fields, the lists, the checks before a run, and the worker's run with its messages.
#include "source/volume_source_coherence_process/DlgSetSrcImg2CohImg.h"

#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_coherence_process/VlmSrc2CohImgPrc.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "ui/SettingsDialogParts.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using afxui::Control;
using D = CDlgSetSrcImg2CohImg;

// For the fields that only show a value: they can be scrolled and copied from but not typed into.
constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY;

// Constructing this constant registers the template under the id that the constructor passes to
// CDialogEx, so it has to exist before the dialog is created. Stop starts disabled because no run
// is under way, and the Exit button carries IDOK, so it arrives in OnOK.
const afxui::DialogTemplateRegistration registerSetSrcImg2CohImg({
    .id = D::IDD,
    .caption = "Settings for Computing Connection Imaging with Source Data",
    .cx = 398,
    .cy = 195,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::Text, "Trial Trigger", 7, 10, 50, 8},
        {D::IDC_TRIAL_TRIGGER, Control::DropDownList, "", 60, 8, 100, 120, WS_VSCROLL},
        {IDC_STATIC, Control::Text, "Source Image", 168, 10, 48, 8},
        {D::IDC_SOURCE_IMAGE, Control::DropDownList, "", 218, 8, 100, 120, WS_VSCROLL},
        {D::IDC_INFO, Control::Edit, "", 322, 8, 69, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Coherence Mode", 7, 30, 52, 8},
        {D::IDC_COH_MODE, Control::DropDownList, "", 60, 28, 100, 80, WS_VSCROLL},
        {IDC_STATIC, Control::Text, "Local Mode", 168, 30, 48, 8},
        {D::IDC_LOCAL_MODE, Control::DropDownList, "", 218, 28, 100, 80, WS_VSCROLL},

        {IDC_STATIC, Control::GroupBox, "Time-Window for every two-sources", 7, 46, 190, 40},
        {IDC_STATIC, Control::Text, "Data Points", 14, 64, 40, 8},
        {D::IDC_WINDOW, Control::Edit, "", 56, 62, 44, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Time (millsec)", 104, 64, 46, 8},
        {D::IDC_WINDOW_MS, Control::Edit, "", 150, 62, 42, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::GroupBox, "Time-delay for every two-sources (Granger Causality)", 201, 46, 190, 40},
        {IDC_STATIC, Control::Text, "Data Points", 208, 64, 40, 8},
        {D::IDC_DELAY, Control::Edit, "", 250, 62, 44, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Time (millsec)", 298, 64, 46, 8},
        {D::IDC_DELAY_MS, Control::Edit, "", 344, 62, 42, 14, ES_AUTOHSCROLL},

        {IDC_STATIC, Control::Text, "Sampling Rate", 7, 96, 50, 8},
        {D::IDC_SAMPLE_RATE, Control::Edit, "", 60, 94, 50, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Spatial Resolution", 120, 96, 62, 8},
        {D::IDC_RESOLUTION, Control::Edit, "", 184, 94, 50, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Voxel Item ID", 7, 116, 50, 8},
        {D::IDC_VOXEL_ITEM, Control::Edit, "", 60, 114, 50, 14, ES_AUTOHSCROLL},
        {D::IDC_VOXEL_ITEMS, Control::Edit, "", 114, 114, 36, 14, kReadOnly},
        {D::IDC_ALL_ITEMS, Control::CheckBox, "Compute All Voxel Items for Connections", 160, 116, 160, 10},
        {IDC_STATIC, Control::Text, "Step (Dilution)", 7, 136, 50, 8},
        {D::IDC_STEP, Control::Edit, "", 60, 134, 50, 14, ES_AUTOHSCROLL},
        {D::IDC_STEP_MM, Control::Edit, "", 114, 134, 50, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Mini Distance", 184, 136, 46, 8},
        {D::IDC_MIN_DISTANCE, Control::Edit, "", 234, 134, 50, 14, ES_AUTOHSCROLL},
        {D::IDC_MIN_DISTANCE_MM, Control::Edit, "", 288, 134, 50, 14, kReadOnly},
        {D::IDC_ADJUST_3D, Control::CheckBox, "Adjust 3D coordinate", 7, 156, 100, 10},

        {D::IDC_CHECK, Control::PushButton, "Check", 7, 174, 50, 14},
        {D::IDC_START, Control::DefPushButton, "Start", 230, 174, 50, 14},
        {D::IDC_STOP, Control::PushButton, "Stop", 286, 174, 50, 14, WS_DISABLED},
        {IDOK, Control::PushButton, "Exit", 342, 174, 50, 14},
    }});

// What the worker sends for one trial: the images go to the trial on the user-interface thread.
struct HandOverRequest {
  // Both pointers are borrowed for the length of one SendMessage call. The count stays at -1
  // unless OnHandOver really passes the images on, which lets the converter tell a refusal from a
  // result.
  CMDTrialqv* trial = nullptr;
  std::vector<std::unique_ptr<CVolumSourcCoherencImagqv>>* images = nullptr;
  int taken = -1;
};

// A number typed into an edit, read in the C locale; false while the text is not one (the user
// may be in the middle of typing it).
template <class T>
bool parseField(CWnd& dialog, int id, T& value) {
  CString text;
  dialog.GetDlgItemText(id, text);
  std::string s = text.toUtf8();
  // For text of blanks only, the first erase removes everything; the second then finds npos, and
  // npos + 1 wraps to 0, which is a valid start for erasing an empty string.
  s.erase(0, s.find_first_not_of(" \t"));
  s.erase(s.find_last_not_of(" \t") + 1);
  if (s.empty()) return false;
  T v{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be used up: "12a" is refused, and so is "3.5" for an integer field. The
  // value is assigned only after this test, so a half-typed number leaves the caller's last good
  // one in place.
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  value = v;
  return true;
}

void showValue(CWnd& dialog, int id, INT64 value) {
  CString text;
  text.Format("%I64d", value);
  dialog.SetDlgItemText(id, text);
}

// Fifteen significant digits keep a typed decimal as it was and hide binary rounding, so 0.1 is
// shown as 0.1.
void showValue(CWnd& dialog, int id, double value) {
  CString text;
  text.Format("%.*g", 15, value);
  dialog.SetDlgItemText(id, text);
}

}  // namespace

// Set by a successful Create and again by OnStart, so with several dialogs it names the latest of
// these; the destructor clears it only if it still names the dialog being destroyed.
CDlgSetSrcImg2CohImg* CDlgSetSrcImg2CohImg::current = nullptr;

IMPLEMENT_DYNAMIC(CDlgSetSrcImg2CohImg, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSetSrcImg2CohImg, CDialogEx)
  ON_BN_CLICKED(D::IDC_CHECK, &D::OnCheck)
  ON_BN_CLICKED(D::IDC_START, &D::OnStart)
  ON_BN_CLICKED(D::IDC_STOP, &D::OnStop)
  ON_EN_CHANGE(D::IDC_DELAY, &D::OnChangeDelay)
  ON_EN_CHANGE(D::IDC_DELAY_MS, &D::OnChangeDelayMs)
  ON_EN_CHANGE(D::IDC_WINDOW, &D::OnChangeWindow)
  ON_EN_CHANGE(D::IDC_WINDOW_MS, &D::OnChangeWindowMs)
  ON_EN_CHANGE(D::IDC_VOXEL_ITEM, &D::OnChangeGrid)
  ON_EN_CHANGE(D::IDC_STEP, &D::OnChangeGrid)
  ON_EN_CHANGE(D::IDC_MIN_DISTANCE, &D::OnChangeGrid)
  ON_CBN_SELCHANGE(D::IDC_TRIAL_TRIGGER, &D::OnTrialTrigger)
  ON_CBN_SELCHANGE(D::IDC_SOURCE_IMAGE, &D::OnSourceImage)
  ON_CBN_SELCHANGE(D::IDC_COH_MODE, &D::OnCohMode)
  ON_CBN_SELCHANGE(D::IDC_LOCAL_MODE, &D::OnLocalMode)
  ON_MESSAGE(D::WM_PROGRESS, &D::OnProgress)
  ON_MESSAGE(D::WM_RUN_DONE, &D::OnRunDone)
  ON_MESSAGE(D::WM_HAND_OVER, &D::OnHandOver)
END_MESSAGE_MAP()

CDlgSetSrcImg2CohImg::CDlgSetSrcImg2CohImg() : CDialogEx(IDD, nullptr) {}

CDlgSetSrcImg2CohImg::~CDlgSetSrcImg2CohImg() {
  // The run is stopped and its end awaited; the window is going, so nothing is shown.
  if (m_pConverter) m_pConverter->stopFlag.store(1);
  // The wait must come before m_workerTrials is released and the converter's callbacks are
  // cleared, because the worker's function holds a plain pointer to the former and the converter
  // uses the latter during a run.
  m_worker.wait();
  m_running = false;
  m_workerTrials.reset();
  if (m_pConverter) {
    m_pConverter->progressWnd = nullptr;
    m_pConverter->progressText = nullptr;
    m_pConverter->deliver = nullptr;
  }
  if (current == this) current = nullptr;
}

// The dialog becomes current only once its window exists, so a failed creation leaves the earlier
// value alone.
BOOL CDlgSetSrcImg2CohImg::Create(UINT templateId, CWnd* parent) {
  if (!CDialogEx::Create(templateId, parent)) return FALSE;
  current = this;
  return TRUE;
}

// The end of the run is handled by a direct call, so the inputs, the trial and the converter are
// settled when this returns. The queued done message then finds m_running false and does nothing.
void CDlgSetSrcImg2CohImg::stopAndWait() {
  if (m_pConverter) m_pConverter->stopFlag.store(1);
  m_worker.wait();
  // The done message of a run that ended meanwhile is still queued: its end is handled here.
  if (m_running) OnRunDone(0, 0);
}

void CDlgSetSrcImg2CohImg::attach(CArrayMEDataSetqv* datasets, CVlmSrc2CohImgPrcqv* converter, CWnd* notify) {
  if (isRunning()) return;  // a run keeps what it was started with
  m_pDataSets = datasets;
  m_pConverter = converter;
  // The window is kept as a handle rather than a CWnd pointer, so the caller's wrapper object need
  // not outlive this call.
  m_hNotify = notify ? notify->GetSafeHwnd() : nullptr;
}

// Runs in both directions: members to fields, or fields to members when saving. The read-only
// fields take part as well, so their members are read back from the text shown.
void CDlgSetSrcImg2CohImg::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TRIAL_TRIGGER, m_listTrigger);
  DDX_Control(pDX, IDC_SOURCE_IMAGE, m_listSrcImage);
  DDX_Control(pDX, IDC_COH_MODE, m_listCohMode);
  DDX_Control(pDX, IDC_LOCAL_MODE, m_listLocalMode);
  DDX_Control(pDX, IDC_START, m_btnStart);
  DDX_Control(pDX, IDC_STOP, m_btnStop);
  DDX_Control(pDX, IDOK, m_btnExit);
  DDX_Text(pDX, IDC_DELAY, m_nDelay);
  DDX_Text(pDX, IDC_DELAY_MS, m_dDelayMs);
  DDX_Text(pDX, IDC_WINDOW, m_nWindow);
  DDX_Text(pDX, IDC_WINDOW_MS, m_dWindowMs);
  DDX_Text(pDX, IDC_SAMPLE_RATE, m_dSampleRate);
  DDX_Text(pDX, IDC_VOXEL_ITEM, m_nVoxelItem);
  DDX_Text(pDX, IDC_VOXEL_ITEMS, m_nVoxelItems);
  DDX_Text(pDX, IDC_STEP, m_nStep);
  DDX_Text(pDX, IDC_STEP_MM, m_dStepMm);
  DDX_Text(pDX, IDC_MIN_DISTANCE, m_nMinDistance);
  DDX_Text(pDX, IDC_MIN_DISTANCE_MM, m_dMinDistanceMm);
  DDX_Text(pDX, IDC_RESOLUTION, m_dResolution);
  DDX_Text(pDX, IDC_INFO, m_strInfo);
  DDX_Check(pDX, IDC_ALL_ITEMS, m_bAllItems);
  DDX_Check(pDX, IDC_ADJUST_3D, m_bAdjust3D);
}

BOOL CDlgSetSrcImg2CohImg::OnInitDialog() {
  // Filling the edits raises their change notifications. The flag keeps the handlers from
  // converting values while the fields are only partly filled; m_bInitialised, still false here,
  // holds them back too.
  m_bExchanging = true;
  CDialogEx::OnInitDialog();
  m_bExchanging = false;
  m_listSrcImage.ResetContent();
  m_listSrcImage.AddString("All");
  m_listSrcImage.SetCurSel(0);
  if (m_pConverter) {
    m_nLocalMode = m_pConverter->localMode;
    m_nCohMode = m_pConverter->cohMode;
  }
  // The position in the list is the mode number itself: Average is 0 and Best is 1, and the same
  // goes for Correlation and Covariance below. Reordering the strings would change what the
  // converter receives.
  m_listLocalMode.ResetContent();
  m_listLocalMode.AddString("Average");
  m_listLocalMode.AddString("Best");
  m_listLocalMode.SetCurSel(m_nLocalMode);
  m_listCohMode.ResetContent();
  m_listCohMode.AddString("Correlation");
  m_listCohMode.AddString("Covariance");
  m_listCohMode.SetCurSel(m_nCohMode);
  m_bInitialised = true;
  return TRUE;
}

// The dialog is modeless, so it is hidden instead of ended through the base class; its window and
// settings are there when it is shown again.
void CDlgSetSrcImg2CohImg::OnOK() { ShowWindow(SW_HIDE); }
void CDlgSetSrcImg2CohImg::OnCancel() {
  // Closing the window while a run goes on would leave it without its end: Exit is off then.
  if (!isRunning()) ShowWindow(SW_HIDE);
}

// The flag is handed along with the exchange so that the change handlers can tell fields written
// by the program from fields edited by the user.
BOOL CDlgSetSrcImg2CohImg::exchange(BOOL saveAndValidate) {
  return settingsparts::exchange(*this, m_bExchanging, saveAndValidate);
}

// Looked up anew on each call, so a change of current image is noticed. Null when there is no
// trial, the trial has no source image set, or the set has no current image.
CVolumSourcImagqv* CDlgSetSrcImg2CohImg::currentImage() const {
  CFaceVolumSourceImageqv* face = m_pTrial ? m_pTrial->getVolumeSrcFaceqv(false) : nullptr;
  return face ? face->getCurrentSam3Dqv() : nullptr;
}

// Step and minimum distance are counted in grid steps: with a resolution of 6 mm, a step of 4
// gives 24 mm and a distance of 6 gives 36 mm. Without a source image the earlier lengths stay.
void CDlgSetSrcImg2CohImg::updateLengths() {
  if (CVolumSourcImagqv* image = currentImage()) {
    m_nVoxelItems = image->getDataPts4Voxel();
    m_dResolution = image->getSAMstep();
    m_dStepMm = static_cast<double>(m_nStep) * m_dResolution;
    m_dMinDistanceMm = m_nMinDistance * m_dResolution;
  }
}

// The order matters: the sampling rate and the converter's slice counts must be in the members
// before the milliseconds are derived from them, and the fields are written last, when all members
// agree.
void CDlgSetSrcImg2CohImg::fillDialog() {
  m_pData = m_pDataSets ? m_pDataSets->getSessionData(-1) : nullptr;
  m_pTrial = m_pData ? m_pData->getCurrentTrialPt() : nullptr;
  if (m_pData) {
    m_dSampleRate = m_pData->getSampleRate();
    if (CVolumSourcImagqv* image = currentImage()) {
      updateLengths();
      m_strInfo.Format("Max Time Slices:%I64d", image->getTimeSliceTotal());
    }
  } else {
    // Without data a rate of 1 keeps the conversion below defined; one data point then reads as
    // 1000 ms.
    m_dSampleRate = 1;
  }
  if (m_pConverter) {
    m_nDelay = m_pConverter->timeDelay;
    m_nWindow = m_pConverter->timeWindow;
    m_bAdjust3D = m_pConverter->adjust3D;
  }
  // At 600 samples per second a delay of 30 points is 30 / 600 * 1000 = 50 ms. A rate of zero
  // would divide by zero, so the milliseconds then keep their earlier values.
  if (m_dSampleRate != 0) {
    m_dDelayMs = static_cast<double>(m_nDelay) / m_dSampleRate * 1000;
    m_dWindowMs = static_cast<double>(m_nWindow) / m_dSampleRate * 1000;
  }
  if (m_pData)
    fillTriggerList();
  else
    AfxMessageBox("No data for average!?");
  fillSourceList();
  exchange(FALSE);
}

// Needs m_pData, which fillDialog tests before the call. The two fixed entries put marker class i
// at position i + 2, the offset OnTrialTrigger takes off again.
void CDlgSetSrcImg2CohImg::fillTriggerList() {
  m_listTrigger.ResetContent();
  m_listTrigger.AddString("Current");
  m_listTrigger.AddString("All Trials");
  CMarkerManagerqv* manager = m_pData->getTrigManager();
  const int classes = manager ? manager->getTotalMarkqv() : 0;
  for (int i = 0; i < classes; ++i) {
    CMarkerDataqv* cls = manager->getMarker(i, false);
    // A class that cannot be had still gets an empty entry; leaving it out would shift every later
    // class against its marker index.
    m_listTrigger.AddString(cls ? cls->getName() : CString());
  }
  // The earlier selection may lie beyond the list when the dataset has fewer classes. The two
  // fixed entries keep the upper bound at 1 or more.
  m_nTrigSel = std::clamp(m_nTrigSel, 0, m_listTrigger.GetCount() - 1);
  m_listTrigger.SetCurSel(m_nTrigSel);
}

void CDlgSetSrcImg2CohImg::fillSourceList() {
  m_listSrcImage.ResetContent();
  CFaceVolumSourceImageqv* face = m_pTrial ? m_pTrial->getVolumeSrcFaceqv(false) : nullptr;
  const int count = face ? face->getTotalSamFiles() : 0;
  // With two or more images the first entry stands for all of them and image i is at position i +
  // 1; a single image is itself at position 0. The converter is given the list position, not the
  // image index.
  if (count > 1) m_listSrcImage.AddString("All Sources");
  for (int i = 0; i < count; ++i) {
    CVolumSourcImagqv* image = face->getSam3Dqv(i);
    m_listSrcImage.AddString(image ? image->getSamName() : CString());
  }
  // An empty list would give an upper bound of -1, and std::clamp needs its upper bound not to be
  // below the lower one, hence the inner maximum.
  m_nSrcImgSel = std::clamp(m_nSrcImgSel, 0, std::max(0, m_listSrcImage.GetCount() - 1));
  m_listSrcImage.SetCurSel(m_nSrcImgSel);
  m_listSrcImage.EnableWindow(count > 0 ? TRUE : FALSE);
}

// otherId names the field to be written, and the edited field is deduced from it as the other one
// of the delay or window pair. Text that is not a number, or a zero, ends the coupling with the
// other field as it was.
void CDlgSetSrcImg2CohImg::coupleTime(INT64& slices, double& ms, bool fromMs, int otherId) {
  if (fromMs) {
    if (!parseField(*this, otherId == IDC_DELAY ? IDC_DELAY_MS : IDC_WINDOW_MS, ms)) return;
    if (ms == 0 || m_dSampleRate == 0) return;
    // The cast drops the fraction: at 600 samples per second 25 ms gives 15 slices, and so does 26
    // ms (15.6).
    slices = static_cast<INT64>(m_dSampleRate * ms / 1000);
    // Writing the other field raises its change handler. Without the flag, 26 ms would become 15
    // slices, and those would be written back as 25 ms over what the user is typing.
    m_bExchanging = true;
    showValue(*this, otherId, slices);
    m_bExchanging = false;
  } else {
    if (!parseField(*this, otherId == IDC_DELAY_MS ? IDC_DELAY : IDC_WINDOW, slices)) return;
    if (slices == 0 || m_dSampleRate == 0) return;
    ms = static_cast<double>(slices) / m_dSampleRate * 1000;
    m_bExchanging = true;
    showValue(*this, otherId, ms);
    m_bExchanging = false;
  }
}

void CDlgSetSrcImg2CohImg::OnChangeDelay() {
  if (m_bInitialised && !m_bExchanging) coupleTime(m_nDelay, m_dDelayMs, false, IDC_DELAY_MS);
}
void CDlgSetSrcImg2CohImg::OnChangeDelayMs() {
  if (m_bInitialised && !m_bExchanging) coupleTime(m_nDelay, m_dDelayMs, true, IDC_DELAY);
}
void CDlgSetSrcImg2CohImg::OnChangeWindow() {
  if (m_bInitialised && !m_bExchanging) coupleTime(m_nWindow, m_dWindowMs, false, IDC_WINDOW_MS);
}
void CDlgSetSrcImg2CohImg::OnChangeWindowMs() {
  if (m_bInitialised && !m_bExchanging) coupleTime(m_nWindow, m_dWindowMs, true, IDC_WINDOW);
}

// Each field is parsed on its own, so one that is half typed keeps its last good value and does
// not hold up the others. The millimetre fields are refreshed only when there is a source image to
// give the resolution.
void CDlgSetSrcImg2CohImg::OnChangeGrid() {
  if (!m_bInitialised || m_bExchanging) return;
  parseField(*this, IDC_VOXEL_ITEM, m_nVoxelItem);
  parseField(*this, IDC_STEP, m_nStep);
  parseField(*this, IDC_MIN_DISTANCE, m_nMinDistance);
  if (!currentImage()) return;
  updateLengths();
  m_bExchanging = true;
  showValue(*this, IDC_RESOLUTION, m_dResolution);
  showValue(*this, IDC_STEP_MM, m_dStepMm);
  showValue(*this, IDC_MIN_DISTANCE_MM, m_dMinDistanceMm);
  m_bExchanging = false;
}

bool CDlgSetSrcImg2CohImg::takesListChoice() const {
  return m_pTrial && m_pTrial->getFaceVolumSourceCoherenceImageqv(0) != nullptr;
}

void CDlgSetSrcImg2CohImg::OnSourceImage() {
  const int selected = m_listSrcImage.GetCurSel();
  // GetCurSel gives -1 when nothing is selected; the earlier choice is then kept.
  if (selected >= 0) m_nSrcImgSel = selected;
}

// The member decides and the list follows: a choice that is not taken is undone by selecting the
// member's value again. SetCurSel sends no selection notification, so the handler is not entered a
// second time.
void CDlgSetSrcImg2CohImg::OnCohMode() {
  const int selected = m_listCohMode.GetCurSel();
  if (selected >= 0 && takesListChoice()) m_nCohMode = selected;
  m_listCohMode.SetCurSel(m_nCohMode);
}

void CDlgSetSrcImg2CohImg::OnLocalMode() {
  const int selected = m_listLocalMode.GetCurSel();
  if (selected >= 0 && takesListChoice()) m_nLocalMode = selected;
  m_listLocalMode.SetCurSel(m_nLocalMode);
}

void CDlgSetSrcImg2CohImg::OnTrialTrigger() {
  const int selected = m_listTrigger.GetCurSel();
  // A refused choice puts the list back and leaves the trial mode and class as they were, so the
  // three stay consistent.
  if (selected < 0 || !takesListChoice() || !m_pData) {
    m_listTrigger.SetCurSel(m_nTrigSel);
    return;
  }
  m_nTrigSel = selected;
  // With fewer than two trials, "All Trials" and the marker classes fall back to "Current".
  if (m_pData->getTotalTrial() < 2) m_nTrigSel = 0;
  m_pTrigClass = nullptr;
  // Positions 0 and 1 serve directly as trial mode; from 2 on the mode is 2 and the class goes
  // with it. Position 4, for instance, means marker 2. A class that cannot be had falls back to
  // mode 0 and "Current".
  if (m_nTrigSel < 2) {
    m_nTrialMode = m_nTrigSel;
  } else {
    CMarkerManagerqv* manager = m_pData->getTrigManager();
    m_pTrigClass = manager ? manager->getMarker(m_nTrigSel - 2, false) : nullptr;
    m_nTrialMode = m_pTrigClass ? 2 : 0;
    if (!m_pTrigClass) m_nTrigSel = 0;
  }
  m_listTrigger.SetCurSel(m_nTrigSel);
  if (!m_pTrigClass || m_pTrigClass->getTotalTrgMrkPts() < 1) return;
  // A virtual trial made from the class (by its trigger label); the trials themselves receive
  // the results, so the trial found is only looked for, as the user is asked.
  const CString name = m_pTrigClass->getName();
  const int n = m_pData->getTotalTrial();
  int recorded = 0, virtualTrials = 0;
  m_pData->getTrialRecordVirtual(recorded, virtualTrials, 0);
  bool found = false;
  // Walks back over the last virtualTrials entries: with 10 trials of which 3 are virtual, indices
  // 9, 8 and 7. The lower bound is held at 0 in case the count exceeds n.
  for (int i = n - 1; i >= std::max(0, n - virtualTrials) && !found; --i) {
    CMDTrialqv* t = m_pData->getMDTrial(i);
    found = t && t->getTrigMark().sourceName.CompareNoCase(name) == 0;
  }
  if (!found &&
      AfxMessageBox("Would you like to search all trials for a trial with same trigger for storing result?", MB_YESNO) ==
          IDYES) {
    for (int i = n - 1; i >= 0 && !found; --i) {
      CMDTrialqv* t = m_pData->getMDTrial(i);
      found = t && t->getTrialName() == name;
    }
  }
}

// The checks run from the source image to the single fields, and the converter is written only
// after the last one, so a refusal at any point leaves it untouched. Members and fields may have
// been corrected by then.
int CDlgSetSrcImg2CohImg::checkSettings() {
  if (!m_pConverter) return 0;
  // Dataset and trial are fetched again because the user may have moved to another trial since the
  // dialog was filled; the limits below must come from the trial that will be converted.
  m_pData = m_pDataSets ? m_pDataSets->getSessionData(-1) : nullptr;
  m_pTrial = m_pData ? m_pData->getCurrentTrialPt() : nullptr;
  CVolumSourcImagqv* image = currentImage();
  const INT64 T = image ? image->getTimeSliceTotal() : 0;
  // More than two slices are required, which also keeps the corrected window T - 2 below at 1 or
  // more.
  if (!image || T <= 2) {
    AfxMessageBox("Obtain source imaging error, please check and try again!");
    return 0;
  }
  // From here on the members hold what the fields show; a field that cannot be read ends the
  // check.
  if (!exchange(TRUE)) return 0;
  if (m_nWindow <= 1) {
    AfxMessageBox("Time-Window Data Points must larger than 1!");
    m_nWindow = 3;
  }
  if (m_nWindow >= T) {
    // With 100 slices a window of 120 is brought down to 98 and shown. The check still fails, so
    // the user sees the new value before a run uses it.
    m_nWindow = T - 2;
    AfxMessageBox("Time-Window Data Points should < Source Slices, please correct it!");
    exchange(FALSE);
    return 0;
  }
  // Settings with which no conversion can succeed are refused here rather than by the run.
  if (m_nDelay < 0 || vlmsrc2coh::windowStarts(T, m_nWindow, m_nDelay) < 1) {
    AfxMessageBox("Time-delay Data Points must be 0 or more, and Time-Window plus Time-delay should not exceed Source "
                  "Slices, please correct it!");
    // The window may have been raised to 3 above, so the fields are written again to show the
    // value now held.
    exchange(FALSE);
    return 0;
  }
  int64_t nx = 0, ny = 0, nz = 0;
  image->getSAMdimension(nx, ny, nz);
  // The step runs along all three axes, so the shortest one limits it: a grid of 26 x 16 x 20
  // allows 1 to 16.
  if (m_nStep < 1 || m_nStep > std::min({nx, ny, nz})) {
    CString text;
    text.Format("Step (Dilution) must lie between 1 and %I64d (the smallest grid size), please correct it!",
                static_cast<INT64>(std::min({nx, ny, nz})));
    AfxMessageBox(text);
    return 0;
  }
  // The id matters only when a single item is computed, so it is not checked with all items
  // chosen. Five items allow 0 to 4.
  if (!m_bAllItems && (m_nVoxelItem < 0 || m_nVoxelItem >= image->getDataPts4Voxel())) {
    CString text;
    text.Format("Voxel Item ID must lie between 0 and %I64d, please correct it!", image->getDataPts4Voxel() - 1);
    AfxMessageBox(text);
    return 0;
  }
  exchange(FALSE);
  CVlmSrc2CohImgPrcqv& p = *m_pConverter;
  p.timeDelay = m_nDelay;
  p.timeWindow = m_nWindow;
  p.srcImageSel = m_nSrcImgSel;
  p.voxelItemId = m_nVoxelItem;
  p.localMode = m_nLocalMode;
  p.stepDilution = m_nStep;
  p.minDistance = m_nMinDistance;
  p.cohMode = m_nCohMode;
  p.dataSets = m_pDataSets;
  p.megData = m_pData;
  p.trial = m_pTrial;
  p.trigComboIndex = m_nTrigSel;
  p.trialMode = m_nTrialMode;
  p.trigClass = m_pTrigClass;
  p.allVoxelItems = m_bAllItems;
  p.adjust3D = m_bAdjust3D;
  // These two point into this dialog, which is why the destructor clears them once the worker has
  // ended.
  p.progressWnd = this;
  p.progressText = &m_strProgress;
  return 1;
}

// Refused during a run, because checkSettings would overwrite the settings the worker is reading.
void CDlgSetSrcImg2CohImg::OnCheck() {
  if (!isRunning()) checkSettings();
}

void CDlgSetSrcImg2CohImg::OnStart() {
  if (isRunning() || !checkSettings()) return;
  CWaitCursor wait;
  if (m_pData && m_pData->getProcessing()) {
    AfxMessageBox("The dataset is being processed, please try again when that has finished!");
    return;
  }
  // Comes after checkSettings, which has just put the settings of this run into the converter.
  if (!m_pConverter->checkMemory4Run()) return;
  SetWindowText("Preparing for imaging funcitonal activity, please wait...");
  current = this;
  CVlmSrc2CohImgPrcqv* converter = m_pConverter;
  // A stop asked in an earlier run leaves the flag set, so it has to be cleared before the worker
  // starts.
  converter->stopFlag.store(0);
  const HWND window = GetSafeHwnd();
  // Each trial's images reach the trial on this thread, while the worker waits.
  converter->deliver = [window](CMDTrialqv* trial, std::vector<std::unique_ptr<CVolumSourcCoherencImagqv>>& images) {
    // The request can live on the worker's stack because SendMessage returns only after OnHandOver
    // has finished. If the message is not handled, taken is still -1.
    HandOverRequest request{trial, &images, -1};
    ::SendMessage(window, WM_HAND_OVER, 0, reinterpret_cast<LPARAM>(&request));
    return request.taken;
  };
  // Stays true until OnRunDone has dealt with the end. isRunning therefore also covers the time
  // between the worker finishing and its message being handled.
  m_running = true;
  idle = 0;
  settingsparts::enableInputs(*this, false, m_btnStop, {});
  std::atomic<int>* result = &m_result;
  // Cleared first, so that success of an earlier run cannot be reported for this one.
  result->store(0);
  if (m_pData) m_workerTrials = std::make_unique<CMEGData::CWorkerTrials>(*m_pData);
  CMEGData::CWorkerTrials* trials = m_workerTrials.get();
  if (!m_worker.start(window, WM_RUN_DONE, [converter, result, trials] {
        // The binding is made inside the worker's function, on the thread that reads the trials,
        // and lasts until the conversion has returned. The object it refers to stays with the
        // dialog until OnRunDone or the destructor releases it.
        std::optional<CMEGData::CWorkerTrials::CBinding> reading;
        if (trials) reading.emplace(*trials);
        result->store(converter->allTrlSrcImg2SrcHohImg());
      })) {
    // No done message will come when the worker did not start, so everything prepared above is
    // taken back here.
    m_workerTrials.reset();
    m_running = false;
    idle = 1;
    converter->deliver = nullptr;
    settingsparts::enableInputs(*this, true, m_btnStop, {});
    // Filled after the inputs are enabled, because it switches the source list off again when the
    // trial has no images.
    fillSourceList();
    SetWindowText("Computing coherence image met error!");
  }
}

// Only asks: the run ends when the converter next looks at the flag, and the inputs come back in
// OnRunDone.
void CDlgSetSrcImg2CohImg::OnStop() {
  idle = 1;
  if (m_pConverter) m_pConverter->stopFlag.store(1);
}

// The text is a heap CString that the receiver has to free; without a converter it is deleted
// unshown.
LRESULT CDlgSetSrcImg2CohImg::OnProgress(WPARAM, LPARAM text) {
  if (m_pConverter)
    settingsparts::showPostedCaption(*this, text);
  else
    delete reinterpret_cast<CString*>(text);
  return 0;
}

// Runs on the user-interface thread while the worker waits in SendMessage. The request and its
// images belong to the worker's call, so no pointer to them may be kept after returning.
LRESULT CDlgSetSrcImg2CohImg::OnHandOver(WPARAM, LPARAM lParam) {
  auto* request = reinterpret_cast<HandOverRequest*>(lParam);
  // A stop asked before the images arrived here ends the trial under way without them.
  if (!request || !request->images || (m_pConverter && m_pConverter->stopAsked())) return 0;
  request->taken = CVlmSrc2CohImgPrcqv::handOver(request->trial, *request->images);
  return 0;
}

LRESULT CDlgSetSrcImg2CohImg::OnRunDone(WPARAM, LPARAM) {
  // The end is handled once: after stopAndWait or the destructor has done it, a done message still
  // in the queue stops here.
  if (!m_running) return 0;
  m_running = false;
  // The run has returned: the trial it left current becomes the dataset's, here.
  if (m_workerTrials) m_workerTrials->finish();
  m_workerTrials.reset();
  const bool stopped = m_pConverter && m_pConverter->stopAsked();
  if (m_pConverter) m_pConverter->deliver = nullptr;
  settingsparts::enableInputs(*this, true, m_btnStop, {});
  idle = 1;
  // Comes after finish(), so the fields show the trial the run left current, and after the inputs
  // are enabled, so the source list can be switched off again if it is empty.
  fillDialog();
  // A stop is tested before the result, so a stopped run is reported as stopped whatever value the
  // conversion returned.
  if (stopped)
    SetWindowText("Computing coherence image stopped: the trial under way got no network image.");
  else if (m_result.load())
    SetWindowText("Computing coherence image has been done successfully!");
  else
    SetWindowText("Computing coherence image met error!");
  // Sent last, as the receiver runs before this call returns and should find the dialog settled
  // and ready for another run.
  if (m_hNotify) ::SendMessage(m_hNotify, WM_NOTIFY_VIEW, 0, 0);
  return 0;
}
