// The operator key dialog: its template, the 141-row key table and the choice of the keys.
#include "stimulus/sequencer/DlgStimWndCtlKey.h"

#include "stimulus/sequencer/AVSStimQueue.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Lets the operator pick a start and a stop key and hands the choice back to a CStimWndCtlKeyqv.
// setupStimWndCtlKeys copies its settings into the dialog, runs it modally and takes them back
// only on OK. Inside, the two combo boxes list the rows of one fixed table, so a combo index
// doubles as a table row. Picking a row overwrites the code and name members, and UpdateData
// carries these to and from the edit fields.
const afxui::DialogTemplateRegistration registerCtlKey({
    .id = IDD_DLG_STIM_WND_CTL_KEY,
    .caption = "Operator Settings",
    .cx = 247,
    .cy = 124,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {0, afxui::Control::Text, "Start Key (number)", 7, 10, 70, 8},
        {IDC_EDIT_CTLKEY_START_CODE, afxui::Control::Edit, "", 80, 8, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_EDIT_CTLKEY_START_NAME, afxui::Control::Edit, "", 125, 8, 55, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_COMBO_CTLKEY_START, afxui::Control::DropDownList, "", 185, 8, 55, 120, WS_VSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Stop Key (number)", 7, 32, 70, 8},
        {IDC_EDIT_CTLKEY_STOP_CODE, afxui::Control::Edit, "", 80, 30, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_EDIT_CTLKEY_STOP_NAME, afxui::Control::Edit, "", 125, 30, 55, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_COMBO_CTLKEY_STOP, afxui::Control::DropDownList, "", 185, 30, 55, 120, WS_VSCROLL | WS_TABSTOP},
        {IDC_CHECK_CTLKEY_SHOW_CODE, afxui::Control::CheckBox, "Show Control Key Code", 7, 56, 110, 10, WS_TABSTOP},
        {IDC_BUTTON_CTLKEY_CHECK, afxui::Control::PushButton, "Check", 185, 54, 55, 14, WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 60, 100, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 135, 100, 50, 14, WS_TABSTOP},
    }});

// Built on the first call and shared by reference afterwards. Row order matters: OnInitDialog
// falls back to rows 3 and 9 by number, and kKeyRows must equal the row count (30 + 10 + 26 + 26 +
// 4 + 10 + 1 + 24 + 4 + 6 = 141). With a larger kKeyRows, the combos would end in repeats of row
// 0.
const std::vector<std::pair<std::string, int>>& keyTable() {
  static const std::vector<std::pair<std::string, int>> table = [] {
    std::vector<std::pair<std::string, int>> t = {
        {"VK_BACK", 8},     {"VK_TAB", 9},        {"VK_CLEAR", 12},      {"VK_RETURN", 13},   {"VK_SHIFT", 16},
        {"VK_CONTROL", 17}, {"VK_MENU", 18},      {"VK_PAUSE", 19},      {"VK_CAPITAL", 20},  {"VK_ESCAPE", 27},
        {"VK_CONVERT", 28}, {"VK_NONCONVERT", 29}, {"VK_ACCEPT", 30},    {"VK_MODECHANGE", 31}, {"VK_SPACE", 32},
        {"VK_PRIOR", 33},   {"VK_NEXT", 34},      {"VK_END", 35},        {"VK_HOME", 36},     {"VK_LEFT", 37},
        {"VK_UP", 38},      {"VK_RIGHT", 39},     {"VK_DOWN", 40},       {"VK_SELECT", 41},   {"VK_PRINT", 42},
        {"VK_EXECUTE", 43}, {"VK_SNAPSHOT", 44},  {"VK_INSERT", 45},     {"VK_DELETE", 46},   {"VK_HELP", 47}};
    for (int d = 0; d < 10; ++d) t.push_back({std::to_string(d) + " key", 48 + d});
    for (int c = 0; c < 26; ++c) t.push_back({std::string(1, char('A' + c)) + " key", 65 + c});
    // Codes 97 to 122 come up again below for the number pad, VK_MULTIPLY and F1 to F11, so a code
    // does not identify one row: 112 belongs to "p key" (row 81) and to VK_F1 (row 107).
    for (int c = 0; c < 26; ++c) t.push_back({std::string(1, char('a' + c)) + " key", 97 + c});
    t.push_back({"VK_LWIN", 91});
    t.push_back({"VK_RWIN", 92});
    t.push_back({"VK_APPS", 93});
    t.push_back({"VK_SLEEP", 95});
    for (int d = 0; d < 10; ++d) t.push_back({"VK_NUMPAD" + std::to_string(d), 96 + d});
    t.push_back({"VK_MULTIPLY", 106});
    for (int f = 1; f <= 24; ++f) t.push_back({"VK_F" + std::to_string(f), 111 + f});
    // The pair is entered twice and fills rows 131 to 134; both rounds count towards kKeyRows.
    for (int k = 0; k < 2; ++k) {
      t.push_back({"VK_NUMLOCK", 144});
      t.push_back({"VK_SCROLL", 145});
    }
    const char* last[] = {"VK_LSHIFT", "VK_RSHIFT", "VK_LCONTROL", "VK_RCONTROL", "VK_LMENU", "VK_RMENU"};
    for (int k = 0; k < 6; ++k) t.push_back({last[k], 160 + k});
    return t;
  }();
  return table;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgStimWndCtlKey, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgStimWndCtlKey, CDialogEx)
  ON_CBN_SELCHANGE(IDC_COMBO_CTLKEY_START, &CDlgStimWndCtlKey::OnSelchangeStart)
  ON_CBN_SELCHANGE(IDC_COMBO_CTLKEY_STOP, &CDlgStimWndCtlKey::OnSelchangeStop)
  ON_BN_CLICKED(IDC_BUTTON_CTLKEY_CHECK, &CDlgStimWndCtlKey::OnCheck)
END_MESSAGE_MAP()

CDlgStimWndCtlKey::CDlgStimWndCtlKey(CWnd* parent) : CDialogEx(IDD, parent) {}
CDlgStimWndCtlKey::~CDlgStimWndCtlKey() = default;

CString CDlgStimWndCtlKey::keyName(int row) {
  const auto& t = keyTable();
  return CString(t[row >= 0 && row < static_cast<int>(t.size()) ? row : 0].first.c_str());
}

// An out-of-range row yields 8 (VK_BACK), not an error, so callers test for a missing selection
// first.
int CDlgStimWndCtlKey::keyCode(int row) {
  const auto& t = keyTable();
  return t[row >= 0 && row < static_cast<int>(t.size()) ? row : 0].second;
}

// Searches from the end, which settles repeated codes in favour of the later row: 112 gives row
// 107, and 144 gives row 133, not 131.
int CDlgStimWndCtlKey::lastRowOf(int code) {
  const auto& t = keyTable();
  for (int r = static_cast<int>(t.size()) - 1; r >= 0; --r)
    if (t[r].second == code) return r;
  return -1;
}

void CDlgStimWndCtlKey::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_CTLKEY_START_CODE, m_nStartKey);
  DDX_Text(pDX, IDC_EDIT_CTLKEY_STOP_CODE, m_nStopKey);
  DDX_Text(pDX, IDC_EDIT_CTLKEY_START_NAME, m_strStartKey);
  DDX_Text(pDX, IDC_EDIT_CTLKEY_STOP_NAME, m_strStopKey);
  DDX_Check(pDX, IDC_CHECK_CTLKEY_SHOW_CODE, m_bShowKeyCode);
}

BOOL CDlgStimWndCtlKey::OnInitDialog() {
  CDialogEx::OnInitDialog();
  auto* start = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_CTLKEY_START));
  auto* stop = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_CTLKEY_STOP));
  // Rows are added in table order because the selection index is later passed straight to keyCode
  // and keyName.
  for (int r = 0; r < kKeyRows; ++r) {
    start->AddString(keyName(r));
    stop->AddString(keyName(r));
  }
  int row = lastRowOf(m_nStartKey);
  // A code that is not in the table, such as 200, makes the combo show VK_RETURN, while the code
  // and name passed in stay as they are. The stop key does the same with row 9, VK_ESCAPE.
  start->SetCurSel(row >= 0 ? row : 3);
  if (row >= 0) m_strStartKey = keyName(row);
  row = lastRowOf(m_nStopKey);
  stop->SetCurSel(row >= 0 ? row : 9);
  if (row >= 0) m_strStopKey = keyName(row);
  // The base class call ran before the names were looked up, so the fields need a second transfer.
  UpdateData(FALSE);
  return TRUE;
}

void CDlgStimWndCtlKey::OnSelchangeStart() {
  // Fetches what was typed in the other fields first; otherwise the closing UpdateData(FALSE)
  // would put older member values over it.
  UpdateData(TRUE);
  const int row = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_CTLKEY_START))->GetCurSel();
  // GetCurSel is negative when nothing is selected; the key then stays unchanged.
  if (row < 0) return;
  m_nStartKey = keyCode(row);
  m_strStartKey = keyName(row);
  UpdateData(FALSE);
}

void CDlgStimWndCtlKey::OnSelchangeStop() {
  UpdateData(TRUE);
  const int row = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_CTLKEY_STOP))->GetCurSel();
  if (row < 0) return;
  m_nStopKey = keyCode(row);
  m_strStopKey = keyName(row);
  UpdateData(FALSE);
}

// Compares the codes as they now stand in the edit fields, typed or picked. It only shows a
// message and changes neither key.
void CDlgStimWndCtlKey::OnCheck() {
  UpdateData(TRUE);
  if (m_nStartKey == m_nStopKey) AfxMessageBox(CString("The Start and Stop Keys are same. Shall they be different?!"));
}

// ---- CStimWndCtlKeyqv::setupStimWndCtlKeys ----

bool CStimWndCtlKeyqv::setupStimWndCtlKeys() {
  CDlgStimWndCtlKey dlg;
  dlg.m_nStartKey = m_nStartKey;
  dlg.m_nStopKey = m_nStopKey;
  dlg.m_strStartKey = m_strStartKey;
  dlg.m_strStopKey = m_strStopKey;
  dlg.m_bShowKeyCode = m_bShowKeyCode;
  // Any result other than OK leaves before the copies below, so the previous keys, names and check
  // box state survive a cancel.
  if (dlg.DoModal() != IDOK) return false;
  m_nStartKey = dlg.m_nStartKey;
  m_nStopKey = dlg.m_nStopKey;
  m_strStartKey = dlg.m_strStartKey;
  m_strStopKey = dlg.m_strStopKey;
  m_bShowKeyCode = dlg.m_bShowKeyCode;
  return true;
}
