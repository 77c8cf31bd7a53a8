// The pattern-match settings dialog and the amplitude matcher's set-up, copy and destruction,
// which own it.
#include "source/pattern_match/source_sensor_pattern_match/DlgPatternMatchSettings.h"

#include "afx/MessageBox.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"

#include <new>

namespace {

using C = CDlgPatternMatchSettings;

// Shows and edits the settings of one CSrcSnsAmpMatchqv through a dialog and runs that matcher's
// set-up calls. The dialog keeps its own copy of the flags and counts: loadSettings copies them
// from the matcher to the controls, and OnOK copies them back. The two lists bypass that copy and
// write to the matcher as soon as a selection changes. setupPatternMatch keeps one modeless dialog
// in m_pDlg and reuses it, while setupPatternMatchx runs a modal one on the stack. In both,
// m_pMatch must be set before the window is made, because OnInitDialog reads it.
const afxui::DialogTemplateRegistration registerPatternMatchSettings({
    .id = C::IDD,
    .caption = "Setup  Parameters for CAI",
    .cx = 183,
    .cy = 234,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {C::IDC_MEASURE_SET, afxui::Control::DropDown, "", 12, 12, 159, 90, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP},
        {C::IDC_PAIR_TYPE, afxui::Control::DropDown, "", 12, 32, 159, 90, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP},
        {C::IDC_REMOVE_MEAN, afxui::Control::CheckBox, "Remove Mean for SA", 12, 54, 159, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
        {C::IDC_REMOVE_NEGATIVE, afxui::Control::CheckBox, "Remove Negative  for SA", 12, 70, 159, 10,
         BS_AUTOCHECKBOX | WS_TABSTOP},
        {C::IDC_KEY_SENSORS, afxui::Control::CheckBox, "Key Sensors for PM", 12, 86, 159, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
        {-1, afxui::Control::Text, "Total Beam Sensor", 12, 106, 90, 8, 0},
        {C::IDC_SENSORS, afxui::Control::Edit, "", 110, 104, 61, 14, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP},
        {-1, afxui::Control::Text, "Key Sensor for PM", 12, 126, 90, 8, 0},
        {C::IDC_KEY_COUNT, afxui::Control::Edit, "", 110, 124, 61, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {-1, afxui::Control::Text, "Total Sensor Select", 12, 146, 90, 8, 0},
        {C::IDC_TOTAL_SELECT, afxui::Control::Edit, "", 110, 144, 61, 14, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP},
        {-1, afxui::Control::Text, "Key Sensor Select", 12, 166, 90, 8, 0},
        {C::IDC_KEY_SELECT, afxui::Control::Edit, "", 110, 164, 61, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {C::IDC_UPDATE, afxui::Control::PushButton, "Update", 12, 188, 50, 14, WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 66, 212, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 121, 212, 50, 14, WS_TABSTOP},
    }});

// The position of an entry is the value stored in m_nMeasureSet, and likewise for kPairEntries and
// m_nPairType. The list styles above leave out CBS_SORT, so AddString keeps this order; sorting
// the lists or moving an entry would change what a selection means.
const char* const kMeasureEntries[] = {"PM Default", "PM Type 1", "PM Type 2", "PM Type 3", "PM Type 4",
                                       "PM Type 5",  "PM Type 6", "PM Type 7", "PM Type 8", "PM Type 9"};
const char* const kPairEntries[] = {"Default",  "Sub_Add_Cov", "Add_sub0D", "Add_sub2D", "All Sub0D",
                                    "All Sub2D", "Tri Sub",     "Tri Add",   "Tri Cov",   "Tri All"};

}  // namespace

IMPLEMENT_DYNAMIC(CDlgPatternMatchSettings, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgPatternMatchSettings, CDialogEx)
  ON_CBN_SELCHANGE(CDlgPatternMatchSettings::IDC_MEASURE_SET, &CDlgPatternMatchSettings::OnMeasureChanged)
  ON_CBN_SELCHANGE(CDlgPatternMatchSettings::IDC_PAIR_TYPE, &CDlgPatternMatchSettings::OnPairChanged)
  ON_BN_CLICKED(CDlgPatternMatchSettings::IDC_KEY_SENSORS, &CDlgPatternMatchSettings::OnChecksClicked)
  ON_BN_CLICKED(CDlgPatternMatchSettings::IDC_REMOVE_MEAN, &CDlgPatternMatchSettings::OnChecksClicked)
  ON_BN_CLICKED(CDlgPatternMatchSettings::IDC_UPDATE, &CDlgPatternMatchSettings::OnUpdate)
END_MESSAGE_MAP()

CDlgPatternMatchSettings::CDlgPatternMatchSettings(CWnd* parent) : CDialogEx(IDD, parent) {}

// Runs in both directions: UpdateData(FALSE) fills the controls from the members, UpdateData(TRUE)
// reads them back. The first pass also attaches the two list objects to their windows, so they
// can't be used before it.
void CDlgPatternMatchSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MEASURE_SET, m_measureList);
  DDX_Control(pDX, IDC_PAIR_TYPE, m_pairList);
  DDX_Check(pDX, IDC_REMOVE_MEAN, m_bRemoveMean);
  DDX_Check(pDX, IDC_REMOVE_NEGATIVE, m_bRemoveNegative);
  DDX_Check(pDX, IDC_KEY_SENSORS, m_bPickSns);
  DDX_Text(pDX, IDC_SENSORS, m_nSns);
  DDX_Text(pDX, IDC_KEY_COUNT, m_nKeySns);
  DDX_Text(pDX, IDC_TOTAL_SELECT, m_nTotalSelect);
  DDX_Text(pDX, IDC_KEY_SELECT, m_nKeySelect);
}

BOOL CDlgPatternMatchSettings::OnInitDialog() {
  // The base call has to come first, since it runs the data exchange that attaches m_measureList
  // and m_pairList.
  CDialogEx::OnInitDialog();
  m_measureList.ResetContent();
  for (const char* name : kMeasureEntries) m_measureList.AddString(CString(name));
  m_pairList.ResetContent();
  for (const char* name : kPairEntries) m_pairList.AddString(CString(name));
  // Entry 0 is the selection when no matcher is set. SetCurSel sends no selection-change message,
  // so filling the lists writes nothing to the matcher.
  m_measureList.SetCurSel(0);
  m_pairList.SetCurSel(0);
  if (m_pMatch != nullptr) {
    m_measureList.SetCurSel(m_pMatch->m_nMeasureSet);
    m_pairList.SetCurSel(m_pMatch->m_nPairType);
  }
  loadSettings();
  return TRUE;
}

int CDlgPatternMatchSettings::loadSettings() {
  if (m_pMatch != nullptr) {
    m_bRemoveNegative = m_pMatch->m_bRemoveNegative;
    m_bRemoveMean = m_pMatch->m_bRemoveMean;
    m_bPickSns = m_pMatch->m_bPickSns;
    m_nSns = m_pMatch->m_nSns;
    m_nKeySns = m_pMatch->m_nKeySns;
    m_nTotalSelect = m_pMatch->m_nTotalSelect;
    m_nKeySelect = m_pMatch->m_nKeySelect;
    m_measureList.SetCurSel(m_pMatch->m_nMeasureSet);
    m_pairList.SetCurSel(m_pMatch->m_nPairType);
  }
  // Without a matcher this still shows the dialog's own members.
  UpdateData(FALSE);
  return 1;
}

// The measure set and the pair type reach the matcher at once (Cancel keeps them).
void CDlgPatternMatchSettings::OnMeasureChanged() {
  // GetCurSel gives -1 when nothing is selected, which must not reach the matcher. The index goes
  // through ccgCmpSelect rather than into m_nMeasureSet directly, so that its range check applies
  // and the names text follows the set.
  const int i = m_measureList.GetCurSel();
  if (i >= 0 && m_measureList.GetCount() >= 2 && m_pMatch != nullptr) m_pMatch->ccgCmpSelect(i);
}

void CDlgPatternMatchSettings::OnPairChanged() {
  const int i = m_pairList.GetCurSel();
  if (i >= 0 && m_pairList.GetCount() >= 2 && m_pMatch != nullptr) m_pMatch->m_nPairType = i;
}

// Reads every control into the dialog's members, but the matcher sees none of it until OnOK.
void CDlgPatternMatchSettings::OnChecksClicked() { UpdateData(TRUE); }

// Fetches the matcher's current values again, so edits not yet confirmed with OK are dropped.
void CDlgPatternMatchSettings::OnUpdate() { loadSettings(); }

void CDlgPatternMatchSettings::OnOK() {
  // Text that doesn't convert to a number makes UpdateData fail; the dialog then stays open and
  // the matcher keeps all its values.
  if (!UpdateData(TRUE)) return;
  if (m_pMatch != nullptr) {
    m_pMatch->m_bPickSns = m_bPickSns ? 1 : 0;
    m_pMatch->m_bRemoveMean = m_bRemoveMean ? 1 : 0;
    m_pMatch->m_bRemoveNegative = m_bRemoveNegative ? 1 : 0;
    m_pMatch->m_nSns = m_nSns;
    m_pMatch->m_nKeySns = m_nKeySns;
    m_pMatch->m_nTotalSelect = m_nTotalSelect;
    m_pMatch->m_nKeySelect = m_nKeySelect;
  }
  EndDialog(IDOK);
}

void CDlgPatternMatchSettings::OnCancel() { EndDialog(IDCANCEL); }

// Only the base part is handed on. A dialog pointer copied from other would be deleted by both
// destructors.
CSrcSnsAmpMatchqv::CSrcSnsAmpMatchqv(const CSrcSnsAmpMatchqv& other) : CSrcSnsAmpMatch08VirtualSns(other) {}

CSrcSnsAmpMatchqv::~CSrcSnsAmpMatchqv() {
  if (m_pDlg != nullptr) {
    // Cleared before the window goes, so that a handler run during DestroyWindow finds no matcher
    // instead of one half destroyed.
    m_pDlg->m_pMatch = nullptr;
    m_pDlg->DestroyWindow();
    delete m_pDlg;
  }
}

// Each count is judged alone, and a refused one keeps its earlier value: 3 and 10 leave m_nSns as
// it was, set m_nKeySns to 10 and show one message. The two are not compared with each other.
void CSrcSnsAmpMatchqv::takeCounts(int64_t sensors, int64_t keySensors) {
  if (sensors >= 4)
    m_nSns = sensors;
  else
    AfxMessageBox("Number of sensor for pattern match must be larger than 3?!");
  if (keySensors >= 4)
    m_nKeySns = keySensors;
  else
    AfxMessageBox("Number of sensor for pattern match must be larger than 3?!");
}

int CSrcSnsAmpMatchqv::setupPatternMatch(int64_t sensors, int64_t keySensors, CWnd*) {
  if (m_pDlg == nullptr) {
    m_pDlg = new (std::nothrow) CDlgPatternMatchSettings(nullptr);
    if (m_pDlg != nullptr) {
      m_pDlg->m_pMatch = this;
      // Create runs OnInitDialog, hence the matcher set just above. After a failure the pointer
      // goes back to null, so the next call tries again.
      if (!m_pDlg->Create(CDlgPatternMatchSettings::IDD, nullptr)) {
        delete m_pDlg;
        m_pDlg = nullptr;
      }
    }
  }
  // Taken even when there is no dialog, and ahead of loadSettings below, which shows the new
  // counts in a dialog that may be left from an earlier call.
  takeCounts(sensors, keySensors);
  if (m_pDlg != nullptr) {
    m_pDlg->m_pMatch = this;
    m_pDlg->ShowWindow(SW_SHOWNORMAL);
    m_pDlg->loadSettings();
    m_pDlg->SetForegroundWindow();
  }
  return 1;
}

int CSrcSnsAmpMatchqv::setupPatternMatchx(int64_t sensors, int64_t keySensors, CWnd* parent) {
  // The counts come first because DoModal loads them into the controls. They are already in the
  // matcher by then, so Cancel does not undo them.
  takeCounts(sensors, keySensors);
  CDlgPatternMatchSettings dlg(parent);
  dlg.m_pMatch = this;
  dlg.DoModal();
  return 1;
}
