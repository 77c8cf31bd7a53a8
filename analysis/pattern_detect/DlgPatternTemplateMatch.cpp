// The template-match settings dialog: its template and menu, settings to and from the
// controller, capture, check, the worker run and the ".ptm" file commands.
#include "analysis/pattern_detect/DlgPatternTemplateMatch.h"

#include "analysis/data_edit/MEGDataEditFace.h"
#include "ui/SettingsDialogParts.h"
#include "analysis/pattern_detect/PatternTemplateMatchCrl.h"
#include "core/markers/MarkerData.h"

#include "afx/MessageBox.h"
#include "afxui/Menu.h"

#include <algorithm>
#include <new>

namespace {

using afxui::Control;
using D = CDlgPatternTemplateMatch;

// The scan window follows from the captured template's length and sample rate, so its two fields
// are display only and storeToSettings does not write them back.
constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY;
const char* const kFilter = "Pattern-Template file (*.ptm)|*.ptm|All Files(*.*)|*.*||";

const afxui::MenuTemplateRegistration registerPatternMenu(
    {.id = D::IDR_MENU,
     .items = {{0,
                "File",
                {{D::ID_OPEN_PTM, "Open Pattern-Template", {}},
                 {D::ID_SAVE_PTM, "Save Pattern-Template", {}},
                 {0, "", {}},
                 {D::ID_EXIT_MENU, "Exit", {}}}}}});

// Stop starts disabled, which matches the idle state that enableInputs(true) restores. The button
// captioned "Exit" carries IDOK and so arrives in OnOK, which hides the window and keeps the
// dialog object.
const afxui::DialogTemplateRegistration registerPatternTemplateMatch({
    .id = D::IDD,
    .caption = "Settings for Pattern-Template Match",
    .cx = 300,
    .cy = 196,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::Text, "Channel Type", 8, 10, 60, 8},
        {D::IDC_CHANNEL_KIND, Control::DropDownList, "", 72, 8, 80, 60, WS_VSCROLL},
        {IDC_STATIC, Control::Text, "Trials", 160, 10, 30, 8},
        {D::IDC_TRIAL_RANGE, Control::DropDownList, "", 194, 8, 96, 60, WS_VSCROLL},
        {D::IDC_ABSOLUTE, Control::CheckBox, "Using Absolute R", 8, 28, 90, 10},
        {D::IDC_WOODY, Control::CheckBox, "Using Woody Filter", 104, 28, 90, 10},
        {D::IDC_ACTIVE_ONLY, Control::CheckBox, "Active Channel Only", 200, 28, 90, 10},
        {D::IDC_VISIBLE, Control::CheckBox, "Visible Channel Only", 8, 42, 90, 10},
        {D::IDC_GROUP, Control::CheckBox, "Group Channel Match", 104, 42, 90, 10},
        {IDC_STATIC, Control::Text, "Correlation Threshold", 8, 60, 80, 8},
        {D::IDC_THRESHOLD, Control::Edit, "", 92, 58, 50, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Max Pattern Number", 152, 60, 80, 8},
        {D::IDC_MAX_PATTERNS, Control::Edit, "", 236, 58, 54, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Scan Window (ms)", 8, 80, 80, 8},
        {D::IDC_SCAN_MS, Control::Edit, "", 92, 78, 50, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Scan Window (Points)", 152, 80, 80, 8},
        {D::IDC_SCAN_POINTS, Control::Edit, "", 236, 78, 54, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Name for Patterns", 8, 100, 80, 8},
        {D::IDC_NAME, Control::Edit, "", 92, 98, 198, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "MEG Weight", 8, 120, 80, 8},
        {D::IDC_MEG_WEIGHT, Control::Edit, "", 92, 118, 50, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "EEG Weight", 152, 120, 80, 8},
        {D::IDC_EEG_WEIGHT, Control::Edit, "", 236, 118, 54, 14, ES_AUTOHSCROLL},
        {D::IDC_GET_SELECT, Control::PushButton, "Get Select Value", 8, 144, 70, 14},
        {D::IDC_CHECK, Control::PushButton, "Check...", 84, 144, 50, 14},
        {D::IDC_RESULTS, Control::PushButton, "Results...", 140, 144, 50, 14},
        {D::IDC_START, Control::PushButton, "Start", 8, 172, 50, 14},
        {D::IDC_STOP, Control::PushButton, "Stop", 64, 172, 50, 14, WS_DISABLED},
        {IDOK, Control::DefPushButton, "Exit", 240, 172, 50, 14},
    },
    .menu = D::IDR_MENU});

// The position of a name is the value kept in m_channelKind: choosing "EEG Channels" stores 1.
// Reordering the names would change what a stored setting means; kRanges is tied to m_trialRange
// in the same way.
const char* const kKinds[3] = {"MEG Channels", "EEG Channels", "Other Channels"};
const char* const kRanges[2] = {"All Trials", "Current Trial"};

}  // namespace

// Most edits go through OnSettingChanged, which stores all the fields at once. The two lists and
// the name have handlers of their own, and the maximum pattern number has no entry, so it travels
// with the next storeToSettings.
IMPLEMENT_DYNAMIC(CDlgPatternTemplateMatch, CDialog)

BEGIN_MESSAGE_MAP(CDlgPatternTemplateMatch, CDialog)
  ON_CBN_SELCHANGE(D::IDC_CHANNEL_KIND, &D::OnChannelKind)
  ON_CBN_SELCHANGE(D::IDC_TRIAL_RANGE, &D::OnTrialRange)
  ON_BN_CLICKED(D::IDC_ACTIVE_ONLY, &D::OnSettingChanged)
  ON_BN_CLICKED(D::IDC_ABSOLUTE, &D::OnSettingChanged)
  ON_BN_CLICKED(D::IDC_GROUP, &D::OnSettingChanged)
  ON_BN_CLICKED(D::IDC_VISIBLE, &D::OnSettingChanged)
  ON_BN_CLICKED(D::IDC_WOODY, &D::OnSettingChanged)
  ON_EN_CHANGE(D::IDC_EEG_WEIGHT, &D::OnSettingChanged)
  ON_EN_CHANGE(D::IDC_THRESHOLD, &D::OnSettingChanged)
  ON_EN_CHANGE(D::IDC_MEG_WEIGHT, &D::OnSettingChanged)
  ON_EN_CHANGE(D::IDC_NAME, &D::OnNameChanged)
  ON_BN_CLICKED(D::IDC_GET_SELECT, &D::OnGetSelect)
  ON_BN_CLICKED(D::IDC_CHECK, &D::OnCheck)
  ON_BN_CLICKED(D::IDC_START, &D::OnStart)
  ON_BN_CLICKED(D::IDC_STOP, &D::OnStop)
  ON_BN_CLICKED(D::IDC_RESULTS, &D::OnResults)
  ON_COMMAND(D::ID_OPEN_PTM, &D::OnOpenPtm)
  ON_COMMAND(D::ID_SAVE_PTM, &D::OnSavePtm)
  ON_MESSAGE(D::WM_PTM_IGNORED, &D::OnIgnored)
  ON_MESSAGE(D::WM_PTM_DONE, &D::OnDone)
END_MESSAGE_MAP()

CDlgPatternTemplateMatch::CDlgPatternTemplateMatch(CWnd* parent)
    : CDialog(IDD, parent), m_pCrl(new (std::nothrow) CPatternTemplateMatchCrlqv) {}

CDlgPatternTemplateMatch::~CDlgPatternTemplateMatch() {
  // The search must have ended before its controller goes.
  if (m_pCrl) m_pCrl->m_stop.store(1);
  // Raising the stop flag is only a request. Until the worker returns it still uses the controller
  // and writes m_found and m_runMessage, so neither the delete below nor the destruction of the
  // members may come before this wait.
  m_worker.wait();
  delete m_pCrl;
}

void CDlgPatternTemplateMatch::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CHANNEL_KIND, m_comboChannelKind);
  DDX_Control(pDX, IDC_TRIAL_RANGE, m_comboTrialRange);
  DDX_Control(pDX, IDC_START, m_btnStart);
  DDX_Control(pDX, IDC_STOP, m_btnStop);
  DDX_Check(pDX, IDC_ABSOLUTE, m_nAbsolute);
  DDX_Check(pDX, IDC_WOODY, m_nWoody);
  DDX_Check(pDX, IDC_ACTIVE_ONLY, m_nActiveOnly);
  DDX_Check(pDX, IDC_VISIBLE, m_nVisibleOnly);
  DDX_Check(pDX, IDC_GROUP, m_nGroupMatch);
  DDX_Text(pDX, IDC_THRESHOLD, m_dThreshold);
  DDX_Text(pDX, IDC_SCAN_MS, m_dScanMs);
  DDX_Text(pDX, IDC_MEG_WEIGHT, m_dMegWeight);
  DDX_Text(pDX, IDC_EEG_WEIGHT, m_dEegWeight);
  // The local is filled before the call and copied back after it, so the same three lines serve
  // both directions of the exchange.
  long long points = m_nScanPoints;
  DDX_Text(pDX, IDC_SCAN_POINTS, points);
  m_nScanPoints = points;
  DDX_Text(pDX, IDC_NAME, m_strName);
  DDX_Text(pDX, IDC_MAX_PATTERNS, m_nMaxPatterns);
}

// TRUE reads the controls into the members, FALSE writes the members to the controls.
// m_bExchanging goes along because the change handlers return early while it is set.
BOOL CDlgPatternTemplateMatch::exchange(BOOL save) { return settingsparts::exchange(*this, m_bExchanging, save); }

// The flag stays up while the controls are filled; without it a change notification could make
// OnSettingChanged read back fields that are not filled yet. The base call comes before the lists
// are used, since its data exchange attaches the combo members.
BOOL CDlgPatternTemplateMatch::OnInitDialog() {
  m_bExchanging = true;
  CDialog::OnInitDialog();
  m_comboChannelKind.ResetContent();
  for (const char* k : kKinds) m_comboChannelKind.AddString(CString(k));
  // The clamp keeps the selection inside the three entries: a stored 7 shows as "Other Channels",
  // a stored -1 as "MEG Channels". The controller's own value is left as it is.
  m_comboChannelKind.SetCurSel(m_pCrl ? std::clamp(m_pCrl->m_channelKind, 0, 2) : 0);
  m_comboTrialRange.ResetContent();
  for (const char* r : kRanges) m_comboTrialRange.AddString(CString(r));
  // With a controller, every value other than 1 shows as "All Trials"; without one the list starts
  // on "Current Trial".
  m_comboTrialRange.SetCurSel(m_pCrl ? (m_pCrl->m_trialRange == 1 ? 1 : 0) : 1);
  m_bExchanging = false;
  return TRUE;
}

int CDlgPatternTemplateMatch::loadFromSettings() {
  if (!m_pCrl) return 0;
  m_nAbsolute = m_pCrl->m_useAbsolute;
  m_nWoody = m_pCrl->m_useWoody;
  m_nActiveOnly = m_pCrl->m_activeOnly;
  m_nVisibleOnly = m_pCrl->m_visibleOnly;
  m_nGroupMatch = m_pCrl->m_groupMatch;
  m_dThreshold = m_pCrl->m_threshold;
  m_dMegWeight = m_pCrl->m_megWeight;
  m_dEegWeight = m_pCrl->m_eegWeight;
  m_nMaxPatterns = m_pCrl->m_maxPatterns;
  // Without a template the name and the scan window keep their last values. With one, 50 points at
  // 1000 per second give 50 / 1000 * 1000 = 50 ms; a rate of 0 or less shows 0 for both instead of
  // dividing by it.
  if (const COnePatternTemplateDataqv* t = m_pCrl->m_template) {
    m_strName = t->m_name;
    m_nScanPoints = t->m_sampleRate > 0 ? t->m_n : 0;
    m_dScanMs = t->m_sampleRate > 0 ? static_cast<double>(t->m_n) / t->m_sampleRate * 1000.0 : 0.0;
  }
  // The members are loaded even before the window exists. The lists are not part of
  // DoDataExchange, which only attaches them, so their selections are set separately here.
  if (GetSafeHwnd()) {
    exchange(FALSE);
    m_bExchanging = true;
    m_comboChannelKind.SetCurSel(std::clamp(m_pCrl->m_channelKind, 0, 2));
    m_comboTrialRange.SetCurSel(m_pCrl->m_trialRange == 1 ? 1 : 0);
    m_bExchanging = false;
  }
  return 1;
}

// Reads the controls first, so the members are current even when there is no controller and 0 is
// returned. The channel kind and trial range are absent because their own handlers write them
// straight to the controller.
int CDlgPatternTemplateMatch::storeToSettings() {
  if (GetSafeHwnd()) exchange(TRUE);
  if (!m_pCrl) return 0;
  m_pCrl->m_useAbsolute = m_nAbsolute;
  m_pCrl->m_useWoody = m_nWoody;
  m_pCrl->m_activeOnly = m_nActiveOnly;
  m_pCrl->m_visibleOnly = m_nVisibleOnly;
  m_pCrl->m_groupMatch = m_nGroupMatch;
  m_pCrl->m_threshold = m_dThreshold;
  m_pCrl->m_megWeight = m_dMegWeight;
  m_pCrl->m_eegWeight = m_dEegWeight;
  m_pCrl->m_name = m_strName;
  m_pCrl->m_maxPatterns = m_nMaxPatterns;
  // The template carries its own copy of the name, and loadFromSettings takes the name from there,
  // so both copies have to be updated together.
  if (m_pCrl->m_template) m_pCrl->m_template->m_name = m_strName;
  return 1;
}

// Hides the window instead of ending the dialog, so the window handle stays valid for the worker's
// done message. During a run the settings are not stored, because the search is working with that
// same controller.
void CDlgPatternTemplateMatch::OnOK() {
  if (!isRunning()) storeToSettings();
  ShowWindow(SW_HIDE);
}

void CDlgPatternTemplateMatch::OnCancel() { ShowWindow(SW_HIDE); }

// Writes the choice straight to the controller. GetCurSel gives a negative value when nothing is
// selected, and the old setting then stays.
void CDlgPatternTemplateMatch::OnChannelKind() {
  if (m_bExchanging || !m_pCrl || isRunning()) return;
  const int sel = m_comboChannelKind.GetCurSel();
  if (sel >= 0) m_pCrl->m_channelKind = sel;
}

void CDlgPatternTemplateMatch::OnTrialRange() {
  if (m_bExchanging || !m_pCrl || isRunning()) return;
  const int sel = m_comboTrialRange.GetCurSel();
  if (sel >= 0) m_pCrl->m_trialRange = sel;
}

void CDlgPatternTemplateMatch::OnSettingChanged() {
  if (m_bExchanging || isRunning()) return;
  storeToSettings();
}

// Runs on each change of the name and updates just the template's copy; the controller's own
// m_name follows with the next storeToSettings.
void CDlgPatternTemplateMatch::OnNameChanged() {
  if (m_bExchanging || isRunning()) return;
  exchange(TRUE);
  if (m_pCrl && m_pCrl->m_template) m_pCrl->m_template->m_name = m_strName;
}

// Both builds are tried even if the first fails, and each reports its own failure. The reload then
// shows what the controller holds after them.
void CDlgPatternTemplateMatch::OnGetSelect() {
  if (isRunning()) return;
  if (!m_pCrl) {
    AfxMessageBox(CString("Pattern-Template Matching class has not been initialized!"));
    return;
  }
  if (!m_pCrl->select2OnePTM()) AfxMessageBox(CString("Building one Pattern error!"));
  if (!m_pCrl->select2AryPTM()) AfxMessageBox(CString("Building Pattern Array error!"));
  loadFromSettings();
}

// Stores first so that check4run sees what is on the screen. Its result is not used here, whereas
// in OnStart a 0 prevents the run.
void CDlgPatternTemplateMatch::OnCheck() {
  if (isRunning()) return;
  storeToSettings();
  if (!m_pCrl) {
    AfxMessageBox(CString("Match class must be initialized!"));
    return;
  }
  m_pCrl->check4run();
}

// Stop always gets the opposite state of the inputs. IDOK is not in the list, so the dialog can be
// hidden while a search runs.
void CDlgPatternTemplateMatch::enableInputs(bool enable) {
  static const int kInputs[] = {IDC_CHANNEL_KIND, IDC_TRIAL_RANGE, IDC_ABSOLUTE, IDC_WOODY,  IDC_ACTIVE_ONLY,
                                IDC_VISIBLE,      IDC_GROUP,       IDC_THRESHOLD, IDC_NAME,  IDC_MEG_WEIGHT,
                                IDC_EEG_WEIGHT,   IDC_MAX_PATTERNS, IDC_GET_SELECT, IDC_CHECK, IDC_RESULTS,
                                IDC_START};
  for (int id : kInputs)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable ? TRUE : FALSE);
  m_btnStop.EnableWindow(enable ? FALSE : TRUE);
}

void CDlgPatternTemplateMatch::OnStart() {
  if (isRunning()) return;
  CWaitCursor wait;
  storeToSettings();
  bool ok = m_pCrl != nullptr;
  if (!ok) AfxMessageBox(CString("Match class must be initialized!"));
  if (ok) ok = m_pCrl->check4run() != 0;
  if (!ok) {
    exchange(FALSE);
    AfxMessageBox(CString("Please check the parameters and try again!"));
    return;
  }
  // An earlier stop leaves the flag at 1, so it is cleared before the worker starts. Clearing it
  // afterwards could wipe out a new stop request.
  m_pCrl->m_stop.store(0);
  m_found.reset();
  m_runMessage.Empty();
  m_runResult = 0;
  enableInputs(false);
  SetWindowText(CString("Finding pattern-template match...!"));
  CPatternTemplateMatchCrlqv* crl = m_pCrl;
  // From here until the done message, m_found, m_runMessage and m_runResult belong to the worker.
  // If the start fails, OnDone is not there to restore the inputs, so that happens here.
  if (!m_worker.start(GetSafeHwnd(), WM_PTM_DONE, [this, crl] { patternTemplateMatchThread(crl); })) {
    enableInputs(true);
    SetWindowText(CString("Matching pattern-template met error!"));
  }
}

// Runs on the worker thread and touches no controls; its results wait in members until OnDone
// picks them up.
void CDlgPatternTemplateMatch::patternTemplateMatchThread(CPatternTemplateMatchCrlqv* crl) {
  m_runResult = crl->patternTemplateMatchCompute(m_found, m_runMessage);
}

// Returns at once without waiting. The inputs come back in OnDone, after the search has noticed
// the flag and returned.
void CDlgPatternTemplateMatch::OnStop() {
  if (m_pCrl) m_pCrl->m_stop.store(1);
}

LRESULT CDlgPatternTemplateMatch::OnIgnored(WPARAM, LPARAM) { return 1; }

LRESULT CDlgPatternTemplateMatch::OnDone(WPARAM, LPARAM) {
  // The marks of the search join the dataset here, on the user-interface thread: a failed
  // search files those it found until then, a stopped one has none. A failure shows in the
  // title; only a message of the search itself comes in a box.
  const bool filed = m_found && m_pCrl && m_pCrl->fileMarkerClass(std::move(m_found));
  m_found.reset();
  // Success needs both a nonzero search result and filed marks. A stopped search has no marks, so
  // it ends with the error title, and with a box only if it left a message.
  const bool ok = m_runResult && filed;
  SetWindowText(CString(ok ? "Matching pattern-template has been done successfully!"
                           : "Matching pattern-template met error!"));
  enableInputs(true);
  if (!ok && !m_runMessage.IsEmpty()) AfxMessageBox(m_runMessage);
  loadFromSettings();
  OnResults();
  return 1;
}

// Also called by OnDone, so the results window opens after each finished run, failed ones
// included. The callback is passed on as the owner set it, which may be null.
void CDlgPatternTemplateMatch::OnResults() {
  if (!m_pCrl) {
    AfxMessageBox(CString("Match class must be initialized!"));
    return;
  }
  if (!m_pCrl->m_edit) return;
  m_pCrl->m_edit->showDlgPatternMatchMk(m_pCrl->m_list, m_pCrl->m_parent);
  m_pCrl->m_edit->setCbfDatasetTrialSample(cbfDatasetTrialSample);
}

void CDlgPatternTemplateMatch::OnOpenPtm() {
  if (!m_pCrl || isRunning()) return;
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT, CString(kFilter));
  if (dialog.DoModal() != IDOK) return;
  if (m_pCrl->openTemplateFile(dialog.GetPathName())) loadFromSettings();
}

void CDlgPatternTemplateMatch::OnSavePtm() {
  if (!m_pCrl || !m_pCrl->m_template || isRunning()) return;
  CFileDialog dialog(FALSE, CString(), m_strName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, CString(kFilter));
  if (dialog.DoModal() != IDOK) return;
  CString path = dialog.GetPathName();
  // A name typed as "spikes" is saved as "spikes.ptm", while "spikes.txt" keeps its ending.
  if (path.Find(CString(".ptm")) < 0 && path.Find(CString(".txt")) < 0) path += ".ptm";
  if (!m_pCrl->saveTemplateFile(path)) AfxMessageBox(CString("The pattern-template could not be saved."));
}
