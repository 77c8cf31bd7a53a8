/*
 * Registers three dialog templates and a menu, then runs a settings window and two modal dialogs
 * opened from its menu. Hooks handed to the command handler create, show and delete the window.
 * Each show copies the handler's values into members and from there into the controls; the OK and
 * start buttons copy them back, and OK also has the port save them. The start and stop commands go
 * to the handler and keep a tracking flag, which the window's destruction uses to stop tracking
 * before it closes the ports.
 */
#include "DlgDigitrackSettings.h"

#include "DigTrkCommandHandl.h"
#include "DlgPortShared.h"
#include "SerialPortqv7ReadNDI.h"
#include "afxui/Accelerator.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Keyboard.h"
#include "afxui/Menu.h"

#include <algorithm>
#include <iterator>

namespace {

using S = CDlgDigitrackSettings;
using R = CDlgROMFile;
using F = CDlgSystemFeatures;
using afxui::Control;

constexpr DWORD kDialogStyle = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;

afxui::DialogTemplate settingsTemplate() {
  afxui::DialogTemplate t{.id = S::IDD, .caption = "Digital Tracking Settings", .cx = 460, .cy = 250,
                          .style = kDialogStyle, .controls = {}, .menu = S::kMenu};
  // Order matters for the radio buttons: WS_GROUP on the TX button opens their group and WS_GROUP
  // on the out-of-volume box ends it. TX and BX therefore exclude each other, and DDX_Radio counts
  // just these two. A control placed between them must not carry WS_GROUP.
  t.controls = {
      {IDC_STATIC, Control::Text, "COM Port", 7, 9, 40, 8},
      {S::kIdPortNames, Control::DropDownList, "", 50, 7, 60, 120, WS_VSCROLL | WS_TABSTOP},
      {IDC_STATIC, Control::Text, "Baud Rate", 116, 9, 40, 8},
      {S::kIdSecondValues, Control::DropDownList, "", 160, 7, 60, 120, WS_VSCROLL | WS_TABSTOP},
      {IDC_STATIC, Control::Text, "Port Handle", 226, 9, 44, 8},
      {S::kIdPortHandles, Control::DropDownList, "", 272, 7, 60, 120, WS_VSCROLL | WS_TABSTOP},
      {S::kIdTrackingList, Control::ListView, "", 7, 26, 446, 100, LVS_REPORT | WS_BORDER | WS_TABSTOP},
      {IDC_STATIC, Control::Text, "Tool Type", 7, 132, 50, 8},
      {S::kIdToolType, Control::Text, "", 60, 132, 80, 8},
      {IDC_STATIC, Control::Text, "Manufacturer's ID", 7, 144, 50, 8},
      {S::kIdManufacturer, Control::Text, "", 60, 144, 80, 8},
      {IDC_STATIC, Control::Text, "Tool Revision", 7, 156, 50, 8},
      {S::kIdToolRevision, Control::Text, "", 60, 156, 80, 8},
      {IDC_STATIC, Control::Text, "Serial Number", 7, 168, 50, 8},
      {S::kIdSerialNumber, Control::Text, "", 60, 168, 80, 8},
      {IDC_STATIC, Control::Text, "Physical Port", 7, 180, 50, 8},
      {S::kIdPhysicalPort, Control::Text, "", 60, 180, 80, 8},
      {IDC_STATIC, Control::Text, "Current System Mode", 150, 132, 70, 8},
      {S::kIdSystemMode, Control::Text, "", 224, 132, 80, 8},
      {S::kIdPortInitialised, Control::CheckBox, "Port Initialized", 150, 146, 70, 10, WS_TABSTOP},
      {S::kIdPortEnabled, Control::CheckBox, "Port Enabled", 150, 158, 70, 10, WS_TABSTOP},
      {S::kIdPortUnoccupied, Control::CheckBox, "Port Unoccupied", 150, 170, 70, 10, WS_TABSTOP},
      {IDC_STATIC, Control::Text, "Frame Number", 150, 184, 50, 8},
      {S::kIdFrameNumber, Control::Edit, "", 204, 182, 60, 14, ES_AUTOHSCROLL | ES_READONLY},
      {S::kIdTrackingModeTx, Control::RadioButton, "TX Mode (ASCII return for allocated port handles)", 270, 132,
       180, 10, WS_GROUP | WS_TABSTOP},
      {S::kIdTrackingModeBx, Control::RadioButton, "BX Mode (Binary return for allocated port handles)", 270, 144,
       180, 10},
      {S::kIdReportOutOfVolume, Control::CheckBox, "Report \"out of volume\" transformations", 270, 158, 180, 10,
       WS_GROUP | WS_TABSTOP},
      {S::kIdResetSystem, Control::PushButton, "&Reset System", 7, 208, 60, 14, WS_TABSTOP},
      {S::kIdInitSystem, Control::PushButton, "&Initialize System", 71, 208, 60, 14, WS_TABSTOP},
      {S::kIdActivatePorts, Control::PushButton, "&Activate Ports", 135, 208, 60, 14, WS_TABSTOP},
      {S::kIdStartButton, Control::PushButton, "&Start Tracking", 199, 208, 60, 14, WS_TABSTOP},
      {S::kIdOk, Control::DefPushButton, "OK", 330, 228, 60, 14, WS_TABSTOP},
      {S::kIdCancel, Control::PushButton, "CANCEL", 393, 228, 60, 14, WS_TABSTOP},
  };
  return t;
}

afxui::DialogTemplate romTemplate() {
  afxui::DialogTemplate t{.id = R::IDD, .caption = "SROM Image Files", .cx = 300, .cy = 180,
                          .style = kDialogStyle, .controls = {}, .menu = 0};
  // LVS_SHOWSELALWAYS keeps the chosen row marked when the focus moves on to a button. The path
  // box starts read-only, matching the browse mode that showEditing(false) sets.
  t.controls = {
      {R::kIdFileList, Control::ListView, "", 7, 7, 286, 90, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
      {IDC_STATIC, Control::Text, "Port", 7, 104, 40, 8},
      {R::kIdPort, Control::Text, "", 50, 104, 60, 8},
      {R::kIdRomFileLabel, Control::Text, "SROM File", 7, 120, 40, 8},
      {R::kIdRomFile, Control::Edit, "", 50, 118, 200, 14, ES_AUTOHSCROLL | ES_READONLY},
      {R::kIdBrowse, Control::PushButton, "...", 254, 118, 20, 14, WS_TABSTOP},
      {R::kIdTestTool, Control::CheckBox, "Use Test Tool Configuration", 7, 138, 120, 10, WS_TABSTOP},
      {R::kIdEdit, Control::PushButton, "&Edit", 7, 158, 50, 14, WS_TABSTOP},
      {R::kIdSaveChange, Control::PushButton, "&Save Change", 61, 158, 56, 14, WS_TABSTOP},
      {R::kIdCancelChange, Control::PushButton, "&Cancel Change", 121, 158, 56, 14, WS_TABSTOP},
      {R::kIdClose, Control::PushButton, "C&lose", 243, 158, 50, 14, WS_TABSTOP},
  };
  return t;
}

afxui::DialogTemplate featuresTemplate() {
  afxui::DialogTemplate t{.id = F::IDD, .caption = "System Features", .cx = 240, .cy = 170,
                          .style = kDialogStyle, .controls = {}, .menu = 0};
  t.controls = {
      {F::kIdVersion, Control::Edit, "", 7, 7, 226, 70, ES_MULTILINE | ES_READONLY | WS_VSCROLL},
      {IDC_STATIC, Control::Text, "Number of Active Ports", 7, 86, 150, 8},
      {F::kIdActivePorts, Control::Text, "", 160, 86, 40, 8},
      {IDC_STATIC, Control::Text, "Number of Wireless Ports", 7, 100, 150, 8},
      {F::kIdWirelessPorts, Control::Text, "", 160, 100, 40, 8},
      {F::kIdActiveWirelessLabel, Control::Text, "Number of Active Wireless Ports", 7, 114, 150, 8, 0, true},
      {F::kIdActiveWirelessPorts, Control::Text, "", 160, 114, 40, 8, 0, true},
      {IDC_STATIC, Control::Text, "Ports supporting Tool-In-Port Detection", 7, 128, 150, 8},
      {F::kIdTipDetectionPorts, Control::Text, "", 160, 128, 40, 8},
      {IDOK, Control::DefPushButton, "OK", 95, 148, 50, 14},
  };
  return t;
}

// These objects are constructed during static initialisation, for the effect of their
// constructors; no other code here uses their names. Each template's id is the IDD that its class
// passes to CDialog, so the two must stay equal.
const afxui::DialogTemplateRegistration registerSettings(settingsTemplate());
const afxui::DialogTemplateRegistration registerRom(romTemplate());
const afxui::DialogTemplateRegistration registerFeatures(featuresTemplate());
// The key names after the tab are label text only. F2 to F8 reach their commands through the
// accelerator table that OnInitDialog tries to load, so a changed label needs a matching change in
// that table.
const afxui::MenuTemplateRegistration registerSettingsMenu(
    {.id = S::kMenu,
     .items = {{0,
                "&File",
                {{S::kIdComSettings, "&COM Port Settings\tF6", {}},
                 {S::kIdRomFiles, "&SROM Image File Settings\tF7", {}},
                 {S::kIdProgramOptions, "&Program Options", {}},
                 {0, "", {}},
                 {S::kIdExit, "E&xit\tAlt-F4", {}}}},
               {0,
                "&System",
                {{S::kIdMenuInitSystem, "&Initialize System\tF2", {}},
                 {S::kIdMenuActivatePorts, "&Activate Ports\tF3", {}},
                 {S::kIdStartTracking, "&Start Tracking\tF4", {}},
                 {S::kIdStopTracking, "S&top Tracking\tF5", {}},
                 {S::kIdIlluminatorRate, "&Illuminator Activation Rate", {}},
                 {S::kIdSystemProperties, "System &Properties\tF8", {}}}},
               {0, "&Help", {{S::kIdAbout, "&About NDI CombinedAPI Sample", {}}}}}});

// The position in this array is the column index given to InsertColumn: Handle is 0, Tx is 2 and
// Status is 10. An entry added in the middle shifts every column after it.
constexpr struct {
  const char* heading;
  int width;
} kTrackingColumns[] = {{"Handle", 49}, {"Port", 34}, {"Tx", 65}, {"Ty", 60}, {"Tz", 60},   {"Qo", 60},
                        {"Qx", 60},     {"Qy", 60},   {"Qz", 60}, {"Error", 56}, {"Status", 42}};
// The size is fixed by kSecondEntries. Too many strings fail to compile, but too few would leave
// null pointers that OnInitDialog then assigns to a CString.
constexpr const char* kSecondValues[S::kSecondEntries] = {"9600", "19200", "57600", "115200"};

// A multi-line edit control breaks lines at CR LF, not at a bare newline. The input is expected to
// hold bare newlines: "a\nb" becomes "a\r\nb", while an existing CR LF would gain a second CR.
CString withCrLf(const char* text) {
  CString s(text);
  s.Replace(CString("\n"), CString("\r\n"));
  return s;
}

}  // namespace

// --- system summary ---

IMPLEMENT_DYNAMIC(CDlgSystemFeatures, CDialog)

void CDlgSystemFeatures::fillFromHandler(const CDigTrkCommandHandl1NDI& h) {
  m_nSystemType = h.m_systemType;
  m_strVersion = withCrLf(h.m_versionText);
  // Types 3 and 5 read one set of counters and all other types read the second set, which has no
  // tool-in-port count, hence the 0 there.
  if (m_nSystemType == 3 || m_nSystemType == 5) {
    // A count of exactly 4 or 12 is shown one lower, as 3 or 11; other counts pass unchanged, so 9
    // stays 9.
    m_nActivePorts = h.m_activePorts - ((h.m_activePorts == 4 || h.m_activePorts == 12) ? 1 : 0);
    m_nWirelessPorts = h.m_wirelessPorts;
    m_nActiveWirelessPorts = h.m_activeWirelessPorts;
    m_nTipDetectionPorts = h.m_tipDetectionPorts;
  } else {
    m_nActivePorts = h.m_otherActivePorts;
    m_nWirelessPorts = h.m_otherWirelessPorts;
    m_nActiveWirelessPorts = h.m_otherActiveWirelessPorts;
    m_nTipDetectionPorts = 0;
  }
}

void CDlgSystemFeatures::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kIdVersion, m_strVersion);
  DDX_Text(pDX, kIdActivePorts, m_nActivePorts);
  DDX_Text(pDX, kIdWirelessPorts, m_nWirelessPorts);
  DDX_Text(pDX, kIdActiveWirelessPorts, m_nActiveWirelessPorts);
  DDX_Text(pDX, kIdTipDetectionPorts, m_nTipDetectionPorts);
}

BOOL CDlgSystemFeatures::OnInitDialog() {
  CDialog::OnInitDialog();
  UpdateData(FALSE);
  return TRUE;
}

// --- SROM image file list ---

IMPLEMENT_DYNAMIC(CDlgROMFile, CDialog)

BEGIN_MESSAGE_MAP(CDlgROMFile, CDialog)
  ON_BN_CLICKED(kIdBrowse, &CDlgROMFile::OnBrowse)
  ON_BN_CLICKED(kIdEdit, &CDlgROMFile::OnEdit)
  ON_BN_CLICKED(kIdSaveChange, &CDlgROMFile::OnSaveChange)
  ON_BN_CLICKED(kIdCancelChange, &CDlgROMFile::OnCancelChange)
  ON_BN_CLICKED(kIdTestTool, &CDlgROMFile::OnTestTool)
  ON_BN_CLICKED(kIdClose, &CDlgROMFile::OnCloseButton)
END_MESSAGE_MAP()

int CDlgROMFile::rowForKey(int row, UINT vk, int rows, int perPage) {
  // Expects at least one row and a row index within 0 to last; with no rows last would be -1 and
  // the results would not be usable. onFileListKey ensures both before it calls.
  const int last = rows - 1;
  switch (vk) {
    case VK_PRIOR:
      // A page step is perPage - 1, so one row of the old page stays in view. With 10 rows a page,
      // row 15 goes to 6, and row 3 gives -6, which is raised to 0.
      return std::max(row - perPage + 1, 0);
    case VK_NEXT:
      // The same step downwards, capped at the last row: in a list of 20 rows, row 5 goes to 14,
      // and row 15 gives 24, cut to 19.
      return std::min(row + perPage - 1, last);
    case VK_END:
      return last;
    case VK_HOME:
      return 0;
    case VK_UP:
      return row > 0 ? row - 1 : row;
    case VK_DOWN:
      return row != last ? row + 1 : row;
    default:
      return row;
  }
}

void CDlgROMFile::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Ties m_fileList to the list control, so the member can't be used for list calls before the
  // first data exchange.
  DDX_Control(pDX, kIdFileList, m_fileList);
  DDX_Text(pDX, kIdRomFile, m_strRomFile);
  DDX_Text(pDX, kIdPort, m_strPort);
  DDX_Check(pDX, kIdTestTool, m_nTestTool);
}

BOOL CDlgROMFile::OnInitDialog() {
  // The base call comes first because it runs the data exchange that attaches m_fileList; the
  // columns need that window to exist.
  CDialog::OnInitDialog();
  m_fileList.InsertColumn(0, "Port", LVCFMT_LEFT, 60);
  m_fileList.InsertColumn(1, "SROM Image File", LVCFMT_LEFT, 300);
  m_fileList.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  showEditing(false);
  // Editing needs a row to work on, so the button stays disabled until onFileListKey has loaded
  // one.
  if (CWnd* edit = GetDlgItem(kIdEdit)) edit->EnableWindow(FALSE);
  return TRUE;
}

BOOL CDlgROMFile::PreTranslateMessage(MSG* pMsg) {
  // Only key presses aimed at the list are taken. Returning TRUE ends the message here; otherwise
  // the list control would also move its own selection for the same key.
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_fileList.GetSafeHwnd()) {
    onFileListKey(static_cast<UINT>(pMsg->wParam));
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CDlgROMFile::onFileListKey(UINT vk) {
  const int rows = m_fileList.GetItemCount();
  // An empty list must leave here: std::clamp with an upper bound of -1 below its lower bound of 0
  // is undefined behaviour.
  if (rows <= 0) return;
  // The selection mark is -1 while nothing has been selected. Clamping turns that into row 0, so a
  // first VK_DOWN in a list of several rows lands on row 1.
  const int row = rowForKey(std::clamp(m_fileList.GetSelectionMark(), 0, rows - 1), vk, rows, m_nRowsPerPage);
  // The mark is what the next key press starts from, so it has to move along with the visible
  // selection.
  m_fileList.SetSelectionMark(row);
  m_fileList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // This also runs for keys that leave the row unchanged, so any key in a filled list loads the
  // current row's port and path and enables the edit button.
  m_strPort = m_fileList.GetItemText(row, 0);
  m_strRomFile = m_fileList.GetItemText(row, 1);
  UpdateData(FALSE);
  if (CWnd* edit = GetDlgItem(kIdEdit)) edit->EnableWindow(TRUE);
}

void CDlgROMFile::showEditing(bool editing) {
  // The edit button and the save and cancel pair replace each other, so only the buttons of the
  // current mode are visible. Each control is looked up and checked for null, so a control absent
  // from the template is skipped.
  if (CWnd* w = GetDlgItem(kIdEdit)) w->ShowWindow(editing ? SW_HIDE : SW_SHOW);
  for (int id : {static_cast<int>(kIdSaveChange), static_cast<int>(kIdCancelChange)})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(editing ? SW_SHOW : SW_HIDE);
  for (int id : {static_cast<int>(kIdTestTool), static_cast<int>(kIdBrowse)})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(editing);
  // The list is locked while editing; a key press there would overwrite the path being edited with
  // that of another row.
  m_fileList.EnableWindow(!editing);
  if (CEdit* file = static_cast<CEdit*>(GetDlgItem(kIdRomFile))) file->SetReadOnly(!editing);
}

void CDlgROMFile::OnEdit() {
  showEditing(true);
  m_nSelectionMark = m_fileList.GetSelectionMark();
}

void CDlgROMFile::OnCancelChange() {
  showEditing(false);
  // The path is emptied, not restored from the row. The list is enabled again by now, and the next
  // key press in it fills the port and path.
  m_strRomFile.Empty();
  UpdateData(FALSE);
}

void CDlgROMFile::OnBrowse() {
  // Reads the controls first, since the closing UpdateData(FALSE) writes every exchanged member
  // back and would otherwise undo a typed path when the file dialog is cancelled.
  UpdateData(TRUE);
  CFileDialog dialog(TRUE, CString(), CString("*.rom"));
  if (dialog.DoModal() == IDOK) m_strRomFile = dialog.GetPathName();
  UpdateData(FALSE);
}

void CDlgROMFile::OnTestTool() {
  // The new state of the check box has to be read before m_nTestTool is tested below.
  UpdateData(TRUE);
  const int show = m_nTestTool ? SW_HIDE : SW_SHOW;
  for (int id : {static_cast<int>(kIdRomFile), static_cast<int>(kIdRomFileLabel), static_cast<int>(kIdBrowse)})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(show);
  // With the box checked, the fixed word TTCFG takes the place of a file path and the path
  // controls are hidden. Unchecking shows them again with an empty path, not the earlier one.
  m_strRomFile = m_nTestTool ? CString("TTCFG") : CString();
  UpdateData(FALSE);
}

// --- settings window ---

IMPLEMENT_DYNAMIC(CDlgDigitrackSettings, CDialog)

BEGIN_MESSAGE_MAP(CDlgDigitrackSettings, CDialog)
  ON_BN_CLICKED(kIdOk, &CDlgDigitrackSettings::OnOkButton)
  ON_BN_CLICKED(kIdStartButton, &CDlgDigitrackSettings::OnStartButton)
  ON_COMMAND(kIdStartTracking, &CDlgDigitrackSettings::OnStartTracking)
  ON_COMMAND(kIdStopTracking, &CDlgDigitrackSettings::OnStopTracking)
  ON_COMMAND(kIdRomFiles, &CDlgDigitrackSettings::OnRomFiles)
  ON_COMMAND(kIdSystemProperties, &CDlgDigitrackSettings::OnSystemProperties)
  ON_COMMAND(kIdExit, &CDlgDigitrackSettings::OnExit)
  ON_CBN_SELCHANGE(kIdPortHandles, &CDlgDigitrackSettings::OnPortHandleChange)
  ON_CBN_SELCHANGE(kIdPortNames, &CDlgDigitrackSettings::OnPortNameChange)
  ON_CBN_SELCHANGE(kIdSecondValues, &CDlgDigitrackSettings::OnSecondValueChange)
  ON_COMMAND(kIdComSettings, &CDlgDigitrackSettings::OnNothing)
  ON_COMMAND(kIdMenuInitSystem, &CDlgDigitrackSettings::OnNothing)
  ON_COMMAND(kIdMenuActivatePorts, &CDlgDigitrackSettings::OnNothing)
  ON_COMMAND(kIdIlluminatorRate, &CDlgDigitrackSettings::OnNothing)
  ON_COMMAND(kIdProgramOptions, &CDlgDigitrackSettings::OnNothing)
END_MESSAGE_MAP()

void CDlgDigitrackSettings::installAsSettingsWindow() {
  CDigTrkCommandHandlqv::SettingsWindowHooks hooks;
  hooks.show = [](CDigTrkCommandHandlqv& handler, CDlgDigitrackSettings*& window) {
    // The window pointer is a reference to the handler's own, so the window is made on the first
    // show and reused on later ones.
    if (!window) {
      auto* made = new CDlgDigitrackSettings();
      made->m_pHandler = &handler;
      // The pointer is stored only after creation succeeds. On failure the object is deleted and
      // the pointer stays null, so the next show tries again.
      if (!made->Create(IDD)) {
        delete made;
        return;
      }
      window = made;
    }
    // Set on every show, because a reused window must work on the handler that is showing it now.
    window->m_pHandler = &handler;
    window->ShowWindow(SW_SHOW);
    // Must follow creation: OnInitDialog zeroes several of these members, and this call then puts
    // the handler's values in their place.
    window->loadSettingsFromHandler();
  };
  hooks.destroy = [](CDlgDigitrackSettings* window) {
    if (!window) return;
    // DestroyWindow still calls the handler to stop tracking and close ports, so the handler must
    // be alive when this hook runs. The object is deleted only afterwards.
    window->DestroyWindow();
    delete window;
  };
  CDigTrkCommandHandlqv::setSettingsWindowHooks(std::move(hooks));
}

// The port, speed and handle lists are not exchanged here. Their selections travel through the
// change handlers and loadSettingsFromHandler, so UpdateData neither reads nor resets them.
void CDlgDigitrackSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kIdToolType, m_strToolType);
  DDX_Text(pDX, kIdManufacturer, m_strManufacturer);
  DDX_Text(pDX, kIdToolRevision, m_strToolRevision);
  DDX_Text(pDX, kIdSystemMode, m_strSystemMode);
  DDX_Text(pDX, kIdSerialNumber, m_strSerialNumber);
  DDX_Text(pDX, kIdPhysicalPort, m_strPhysicalPort);
  DDX_Check(pDX, kIdPortInitialised, m_nPortInitialised);
  DDX_Check(pDX, kIdPortEnabled, m_nPortEnabled);
  // The id is that of the first button in the group, which makes m_nTrackingMode 0 for TX and 1
  // for BX.
  DDX_Radio(pDX, kIdTrackingModeTx, m_nTrackingMode);
  DDX_Check(pDX, kIdReportOutOfVolume, m_nReportOutOfVolume);
  DDX_Text(pDX, kIdFrameNumber, m_strFrameNumber);
  DDX_Check(pDX, kIdPortUnoccupied, m_nPortUnoccupied);
}

BOOL CDlgDigitrackSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  // The library carries no accelerator table of its own; the program may register one.
  m_hAccel = LoadAccelerators(nullptr, MAKEINTRESOURCE(kAccelerators));
  // The window manager draws the minimised window with the window's icon.
  SetIcon(afxui::loadIcon(kIcon), TRUE);
  SetIcon(afxui::loadIcon(kIcon), FALSE);
  if (CListCtrl* list = static_cast<CListCtrl*>(GetDlgItem(kIdTrackingList))) {
    for (int i = 0; i < static_cast<int>(std::size(kTrackingColumns)); ++i)
      list->InsertColumn(i, kTrackingColumns[i].heading, LVCFMT_LEFT, kTrackingColumns[i].width);
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
  }
  // The two choice lists: the COM port names and the line speeds.
  for (int i = 0; i < kPortNameEntries; ++i) m_portNameEntries[i].Format(CString("COM%d"), i + 1);
  for (int i = 0; i < kSecondEntries; ++i) m_secondEntries[i] = kSecondValues[i];
  // The entries go in by array order because the change handlers use the list index to address
  // these arrays: COM1 is 0 and COM9 is 8. A sorting style on the lists would break that, putting
  // 115200 ahead of 9600.
  if (CComboBox* names = static_cast<CComboBox*>(GetDlgItem(kIdPortNames)))
    for (const CString& s : m_portNameEntries) names->AddString(s);
  if (CComboBox* second = static_cast<CComboBox*>(GetDlgItem(kIdSecondValues)))
    for (const CString& s : m_secondEntries) second->AddString(s);
  // Starting values for a window not yet loaded; the list and text members filled above don't
  // depend on them.
  m_strSystemMode = "Setup Mode";
  m_nTracking = 0;
  m_option = 0;
  m_nSystemInitialised = 0;
  m_nPortsActivated = 0;
  m_nCurrentPortIndex = 0;
  UpdateData(FALSE);
  return TRUE;
}

BOOL CDlgDigitrackSettings::PreTranslateMessage(MSG* pMsg) {
  // A nonzero result means the key was already turned into a command for this window, so it must
  // not be processed a second time. Without a table, keys go straight to the base class.
  if (m_hAccel && pMsg && TranslateAccelerator(m_hWnd, m_hAccel, pMsg)) return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

void CDlgDigitrackSettings::loadSettingsFromHandler() {
  if (!m_pHandler) return;
  m_option = m_pHandler->m_option;
  m_nSystemInitialised = m_pHandler->m_systemInitialised;
  m_nPortsActivated = m_pHandler->m_portsActivated;
  m_nCurrentPortIndex = m_pHandler->m_currentPortIndex;
  m_nReportOutOfVolume = m_pHandler->m_reportOutOfVolume;
  m_nTrackingMode = m_pHandler->m_txMode;
  // With no serial port, the port name and digitiser type keep their earlier values.
  if (CSerialPortqvx* port = m_pHandler->m_serialPort) {
    m_strPortName = port->getComPortName();
    m_nDigitiserType = port->getDigitiserType();
    if (CComboBox* names = static_cast<CComboBox*>(GetDlgItem(kIdPortNames)))
      names->SetCurSel(names->FindStringExact(-1, m_strPortName));
  }
  UpdateData(FALSE);
}

void CDlgDigitrackSettings::applySettings2Handler() {
  // Nothing is written to the handler unless the controls could be read.
  if (!m_pHandler || !UpdateData(TRUE)) return;
  // This member and the next three have no control in the window and go back as last loaded.
  // loadSettingsFromHandler must therefore have run, or the zeros from OnInitDialog reach the
  // handler.
  m_pHandler->m_option = m_option;
  m_pHandler->m_systemInitialised = m_nSystemInitialised;
  m_pHandler->m_portsActivated = m_nPortsActivated;
  m_pHandler->m_currentPortIndex = m_nCurrentPortIndex;
  m_pHandler->m_reportOutOfVolume = m_nReportOutOfVolume;
  m_pHandler->m_txMode = m_nTrackingMode;
  if (CSerialPortqvx* port = m_pHandler->m_serialPort) {
    // An empty name means none was loaded or chosen, and the port then keeps the one it has.
    if (!m_strPortName.IsEmpty()) port_dialogs::setCurrentPortName(*port, m_strPortName);
    port->setDigitiserType(m_nDigitiserType);
  }
}

void CDlgDigitrackSettings::onStartTracking() {
  // The flag is set only after the handler reports success; a refused start leaves it as it was.
  if (!m_pHandler || !m_pHandler->startTracking()) return;
  m_nTracking = 1;
  UpdateData(FALSE);
}

void CDlgDigitrackSettings::onStopTracking() {
  if (!m_pHandler) return;
  m_pHandler->stopTracking();
  // Cleared whatever the handler did, so DestroyWindow won't ask for a second stop.
  m_nTracking = 0;
}

BOOL CDlgDigitrackSettings::DestroyWindow() {
  if (m_pHandler) {
    // The stop comes before closeComPorts so that the handler still has its ports open for it.
    // Only tracking started through this window sets the flag.
    if (m_nTracking) onStopTracking();
    m_pHandler->closeComPorts();
  }
  return CDialog::DestroyWindow();
}

void CDlgDigitrackSettings::OnOkButton() {
  // Applying comes first, because the port saves its own state and must already hold the new name
  // and type.
  applySettings2Handler();
  if (m_pHandler && m_pHandler->m_serialPort) m_pHandler->m_serialPort->saveDigiTrackSetting();
  EndDialog(IDOK);
}

void CDlgDigitrackSettings::OnRomFiles() {
  CDlgROMFile dialog(this);
  if (m_pHandler) {
    dialog.m_nHandedIn[0] = m_pHandler->m_option;
    dialog.m_nHandedIn[1] = m_pHandler->m_systemInitialised;
    dialog.m_nHandedIn[2] = m_pHandler->m_portsActivated;
    dialog.m_nHandedIn[3] = m_pHandler->m_currentPortIndex;
  }
  dialog.DoModal();
}

void CDlgDigitrackSettings::OnSystemProperties() {
  CDlgSystemFeatures dialog(this);
  if (m_pHandler) {
    // Has to run before fillFromHandler, which only copies the handler's stored values. Without a
    // handler the summary still opens, showing zeros.
    m_pHandler->getSystemInfo();
    dialog.fillFromHandler(*m_pHandler);
  }
  dialog.DoModal();
}

void CDlgDigitrackSettings::OnPortNameChange() {
  const CComboBox* names = static_cast<CComboBox*>(GetDlgItem(kIdPortNames));
  const int i = names ? names->GetCurSel() : -1;
  // An index of -1, for no selection or a missing list, keeps the old name. A new name stays in
  // the window until applySettings2Handler passes it on.
  if (i >= 0 && i < kPortNameEntries) m_strPortName = m_portNameEntries[i];
}

void CDlgDigitrackSettings::OnSecondValueChange() {
  const CComboBox* second = static_cast<CComboBox*>(GetDlgItem(kIdSecondValues));
  const int i = second ? second->GetCurSel() : -1;
  // The index works as for the port names: 0 gives 9600 and 3 gives 115200.
  if (i >= 0 && i < kSecondEntries) m_strSecondValue = m_secondEntries[i];
}
