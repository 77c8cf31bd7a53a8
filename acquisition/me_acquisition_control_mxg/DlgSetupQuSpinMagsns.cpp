// The QuSpin setup dialog: its template and menu, the sensor list's fill and timed refresh, and
// the command buttons and menu items.
#include "acquisition/me_acquisition_control_mxg/DlgSetupQuSpinMagsns.h"

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/me_acquisition_control_mxg/QuSpinDevice.h"
#include "acquisition/me_acquisition_control_mxg/QuSpinDriverqv.h"
#include "acquisition/me_acquisition_data/DlgAcqChannelLists.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Menu.h"

namespace {

using D = CDlgSetupQuSpinMagsns;
using afxui::Control;

constexpr DWORD kButton = WS_TABSTOP;
constexpr DWORD kEdit = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP;
// The heights of 60 given to the drop-down lists below include the opened list, not just the
// closed box.
constexpr DWORD kDropList = WS_VSCROLL | WS_TABSTOP;

// Registered during static initialisation, before a dialog can be built. The control ids tie this
// table to the message map and to DoDataExchange, so an id changed here must still match both.
// Positions and sizes are in dialog units, which scale with the font.
const afxui::DialogTemplateRegistration registerDialog({
    .id = D::IDD,
    .caption = "Setup QuSpin Magnetic Sensors",
    .cx = 706, .cy = 180, .fontName = "MS Shell Dlg", .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {IDOK, Control::DefPushButton, "Exit", 649, 7, 50, 14, kButton},
        {D::kIdMonitor, Control::PushButton, "Monitor", 7, 7, 50, 14, kButton},
        {D::kIdAutoStart, Control::PushButton, "Auto-Start", 61, 7, 50, 14, kButton},
        {D::kIdFieldZeroOn, Control::PushButton, "FieldZero ON", 115, 7, 54, 14, kButton},
        {D::kIdFieldZeroOff, Control::PushButton, "FieldZero Off", 173, 7, 54, 14, kButton},
        {D::kIdCalibrate, Control::PushButton, "Calibrate", 231, 7, 46, 14, kButton},
        {D::kIdQuickCalibrate, Control::PushButton, "QuickClibr", 281, 7, 46, 14, kButton},
        {D::kIdZeroXyz, Control::PushButton, "X, Y, Z", 331, 7, 36, 14, kButton},
        {D::kIdZeroYz, Control::PushButton, "Y, Z", 371, 7, 30, 14, kButton},
        {D::kIdFieldReset, Control::PushButton, "Field Reset", 405, 7, 46, 14, kButton},
        {D::kIdAxisZ, Control::PushButton, "Z Axis", 455, 7, 34, 14, kButton},
        {D::kIdAxisY, Control::PushButton, "Y Axis", 493, 7, 34, 14, kButton},
        {D::kIdAxisYz, Control::PushButton, "Dual Axis", 531, 7, 40, 14, kButton},
        {D::kIdGain, Control::DropDownList, "", 575, 7, 40, 60, kDropList},
        {D::kIdReboot, Control::PushButton, "Reboot", 619, 7, 26, 14, kButton},
        {D::kIdRescan, Control::PushButton, "Rescan", 7, 25, 50, 14, kButton},
        {D::kIdStreamStart, Control::PushButton, "Start Stream", 61, 25, 54, 14, kButton},
        {D::kIdStreamStop, Control::PushButton, "Stop Stream", 119, 25, 54, 14, kButton},
        {D::kIdClosePorts, Control::PushButton, "Close Ports", 177, 25, 50, 14, kButton},
        {D::kIdUpdate, Control::PushButton, "Update", 231, 25, 46, 14, kButton},
        {D::kIdSelected, Control::Edit, "", 281, 25, 70, 14, kEdit},
        {D::kIdEdit1, Control::Edit, "", 355, 25, 50, 14, kEdit},
        {D::kIdSetAllChnl, Control::PushButton, "Set All Chnl", 409, 25, 50, 14, kButton},
        {D::kIdEdit2, Control::Edit, "", 463, 25, 50, 14, kEdit},
        {D::kIdSetActChnl, Control::PushButton, "Set Act Chnl", 517, 25, 50, 14, kButton},
        {D::kIdCombo2, Control::DropDownList, "", 571, 25, 74, 60, kDropList},
        {D::kIdList, Control::ListView, "", 7, 43, 692, 130,
         LVS_REPORT | LVS_ALIGNLEFT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
    },
    .menu = D::IDR_MENU});

// The dialog template refers to this menu by IDR_MENU. The top entries carry id 0 because they
// merely open a submenu; the entries inside them send the commands handled in the message map.
const afxui::MenuTemplateRegistration registerMenu(
    {.id = D::IDR_MENU,
     .items = {{0, "File", {{D::kIdOpenSetting, "Open Setting", {}}, {D::kIdSaveSetting, "Save Setting", {}}}},
               {0, "Edit", {{D::kIdGeomManager, "Channel-Geometry Manager", {}}}},
               {0,
                "Options",
                {{D::kIdRecordResponses, "Record Command Responses..", {}},
                 {D::kIdRecordReadSpeed, "Record Stream Read Speed", {}}}},
               {0,
                "Commands",
                {{D::kIdConfigMaster, "Configure as Master...", {}},
                 {D::kIdConfigSlave, "Configure as Slave...", {}},
                 {D::kIdFirmware, "Firmware Information", {}},
                 {D::kIdSerialNumber, "Query Serial Number", {}}}}}});

// Indexed by the selection in the gain list, so the order must match the strings added in
// OnInitDialog: entry 2, "3.00x", gives 3.0.
constexpr double kGainFactors[] = {0.33, 1.0, 3.0};

}  // namespace

// In the map below, both calibration buttons lead to OnCalibrate and both edit fields to
// OnChangeEdit.
IMPLEMENT_DYNAMIC(CDlgSetupQuSpinMagsns, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSetupQuSpinMagsns, CDialogEx)
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_BN_CLICKED(kIdAutoStart, &CDlgSetupQuSpinMagsns::OnAutoStart)
  ON_BN_CLICKED(kIdFieldZeroOn, &CDlgSetupQuSpinMagsns::OnFieldZeroOn)
  ON_BN_CLICKED(kIdFieldZeroOff, &CDlgSetupQuSpinMagsns::OnFieldZeroOff)
  ON_BN_CLICKED(kIdCalibrate, &CDlgSetupQuSpinMagsns::OnCalibrate)
  ON_BN_CLICKED(kIdQuickCalibrate, &CDlgSetupQuSpinMagsns::OnCalibrate)
  ON_BN_CLICKED(kIdZeroXyz, &CDlgSetupQuSpinMagsns::OnZeroXyz)
  ON_BN_CLICKED(kIdZeroYz, &CDlgSetupQuSpinMagsns::OnZeroYz)
  ON_BN_CLICKED(kIdFieldReset, &CDlgSetupQuSpinMagsns::OnFieldReset)
  ON_BN_CLICKED(kIdAxisZ, &CDlgSetupQuSpinMagsns::OnAxisZ)
  ON_BN_CLICKED(kIdAxisY, &CDlgSetupQuSpinMagsns::OnAxisY)
  ON_BN_CLICKED(kIdAxisYz, &CDlgSetupQuSpinMagsns::OnAxisYz)
  ON_CBN_SELCHANGE(kIdGain, &CDlgSetupQuSpinMagsns::OnSelchangeGain)
  ON_BN_CLICKED(kIdReboot, &CDlgSetupQuSpinMagsns::OnReboot)
  ON_BN_CLICKED(kIdRescan, &CDlgSetupQuSpinMagsns::OnRescan)
  ON_BN_CLICKED(kIdMonitor, &CDlgSetupQuSpinMagsns::OnMonitor)
  ON_BN_CLICKED(kIdStreamStart, &CDlgSetupQuSpinMagsns::OnStreamStart)
  ON_BN_CLICKED(kIdStreamStop, &CDlgSetupQuSpinMagsns::OnStreamStop)
  ON_BN_CLICKED(kIdClosePorts, &CDlgSetupQuSpinMagsns::OnClosePorts)
  ON_BN_CLICKED(kIdUpdate, &CDlgSetupQuSpinMagsns::OnUpdateList)
  ON_EN_CHANGE(kIdEdit1, &CDlgSetupQuSpinMagsns::OnChangeEdit)
  ON_EN_CHANGE(kIdEdit2, &CDlgSetupQuSpinMagsns::OnChangeEdit)
  ON_COMMAND(kIdOpenSetting, &CDlgSetupQuSpinMagsns::OnOpenSetting)
  ON_COMMAND(kIdSaveSetting, &CDlgSetupQuSpinMagsns::OnSaveSetting)
  ON_COMMAND(kIdGeomManager, &CDlgSetupQuSpinMagsns::OnGeomManager)
  ON_COMMAND(kIdRecordResponses, &CDlgSetupQuSpinMagsns::OnRecordResponses)
  ON_COMMAND(kIdRecordReadSpeed, &CDlgSetupQuSpinMagsns::OnRecordReadSpeed)
  ON_COMMAND(kIdConfigMaster, &CDlgSetupQuSpinMagsns::OnConfigMaster)
  ON_COMMAND(kIdConfigSlave, &CDlgSetupQuSpinMagsns::OnConfigSlave)
  ON_COMMAND(kIdFirmware, &CDlgSetupQuSpinMagsns::OnFirmware)
  ON_COMMAND(kIdSerialNumber, &CDlgSetupQuSpinMagsns::OnSerialNumber)
  ON_NOTIFY(LVN_ITEMCHANGED, kIdList, &CDlgSetupQuSpinMagsns::OnItemchangedList)
END_MESSAGE_MAP()

CDlgSetupQuSpinMagsns::CDlgSetupQuSpinMagsns(CWnd* parent) : CDialogEx(IDD, parent) {}

// The timer belongs to the window, so it is stopped only when that window still exists and
// SetTimer gave a non-zero id.
CDlgSetupQuSpinMagsns::~CDlgSetupQuSpinMagsns() {
  if (GetSafeHwnd() && m_nTimer) KillTimer(kIdTimer);
}

// Ties the member objects to their controls and carries one value, m_sSelected. UpdateData(FALSE)
// therefore shows the current selection text and UpdateData(TRUE) reads it back.
void CDlgSetupQuSpinMagsns::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, kIdList, m_listMagsns);
  DDX_Control(pDX, kIdGain, m_comboGain);
  DDX_Control(pDX, kIdMonitor, m_btnMonitor);
  DDX_Control(pDX, kIdAutoStart, m_btnAutoStart);
  DDX_Control(pDX, kIdFieldZeroOn, m_btnFieldZeroOn);
  DDX_Control(pDX, kIdFieldZeroOff, m_btnFieldZeroOff);
  DDX_Control(pDX, kIdCalibrate, m_btnCalibrate);
  DDX_Control(pDX, kIdStreamStart, m_btnStreamStart);
  DDX_Control(pDX, kIdStreamStop, m_btnStreamStop);
  DDX_Control(pDX, kIdRescan, m_btnRescan);
  DDX_Text(pDX, kIdSelected, m_sSelected);
}

BOOL CDlgSetupQuSpinMagsns::OnInitDialog() {
  // The base call comes first because it runs DoDataExchange, which attaches m_listMagsns and
  // m_comboGain to their windows; the calls below need those.
  CDialogEx::OnInitDialog();
  m_hIcon = afxui::loadIcon(kIdIcon);
  SetIcon(m_hIcon, TRUE);
  // Clears the old view type bits before setting report view, since the list types share one field
  // and cannot simply be combined.
  m_listMagsns.ModifyStyle(LVS_TYPEMASK, LVS_REPORT | LVS_ALIGNLEFT);
  m_listMagsns.initList();
  m_listMagsns.SetExtendedStyle(m_listMagsns.GetExtendedStyle() | LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP |
                                LVS_EX_FULLROWSELECT);
  m_comboGain.ResetContent();
  for (const char* gain : {"0.33x", "1.00x", "3.00x"}) m_comboGain.AddString(CString(gain));
  // Starts from the stored index, so the list shows the member's value rather than an empty box.
  m_comboGain.SetCurSel(m_nGainIndex);
  m_nTimer = SetTimer(kIdTimer, static_cast<UINT>(m_nRefreshMs));
  UpdateData(FALSE);
  return TRUE;
}

// The first driver given stays for the life of the dialog. Later calls with another driver, or
// with null, are ignored, and the list receives the same pointer so the two cannot differ.
void CDlgSetupQuSpinMagsns::setDriver(CQuSpinDriverqv* driver) {
  if (m_pDriver && m_pDriver != driver) return;  // the driver attached never changes
  m_pDriver = driver;
  m_listMagsns.m_pDriver = driver;
}

// Rebuilds the rows from the driver's sensor records and links each record to its row. Returns 0
// when the list has no window or when a row or cell could not be written, and 1 otherwise; without
// a driver the list is just emptied.
int CDlgSetupQuSpinMagsns::fillList() {
  if (!m_listMagsns.GetSafeHwnd()) return 0;
  if (!m_listMagsns.DeleteAllItems()) AfxMessageBox("Clean all items error");
  if (!m_pDriver) return 1;
  int ok = 1;
  for (int i = 0; i < m_pDriver->getMagsnsTotal() && ok; ++i) {
    QZFM4DTParamV1* sns = m_pDriver->m_arrSnsParam[static_cast<uint32_t>(i)];
    // Empty slots get no row, so row numbers can fall behind sensor indexes. With slots 0 and 2
    // filled and slot 1 empty, sensor 2 lands in row 1.
    if (!sns) continue;
    // Held while the status is turned into text and the row number is stored; refreshOnTimer takes
    // the same lock before it reads either.
    std::lock_guard<std::mutex> lock(sns->m_mtxStatus);
    const std::vector<CString> texts = magsnslist::rowTexts(*sns, i, false);
    const int row = m_listMagsns.InsertItem(m_listMagsns.GetItemCount(), texts[0], sns->m_status.m_nStarted ? 1 : 0);
    if (row < 0) {
      ok = 0;
      break;
    }
    // The sole link from a record to its row. The timed refresh and the selection handler both go
    // through it instead of assuming that row and index are equal.
    sns->m_nListItem = row;
    for (int c = 1; c < magsnslist::kColumns; ++c)
      if (!m_listMagsns.SetItemText(row, c, texts[static_cast<size_t>(c)])) {
        // The break leaves just the column loop; clearing ok is what ends the sensor loop as well.
        ok = 0;
        break;
      }
  }
  // Sets the complete group of extended styles rather than adding to it, so double buffering is
  // off after a fill until refreshOnTimer adds it again.
  m_listMagsns.SetExtendedStyle(LVS_EX_ONECLICKACTIVATE | LVS_EX_TRACKSELECT);
  return ok;
}

// One timer tick on the dialog's thread. It rewrites the cells while monitoring runs, then derives
// the hardware stage from the sensors, then updates the title. The last two steps happen whether
// or not monitoring runs.
void CDlgSetupQuSpinMagsns::refreshOnTimer() {
  if (!m_pDriver) return;
  CQuSpinDriverqv& drv = *m_pDriver;
  const int n = drv.getMagsnsTotal();
  // State 3 is the same value OnMonitor takes to mean that reading is under way, so the button
  // caption and the button's action agree.
  if (drv.m_nReadState.load() == 3) {
    m_listMagsns.SetExtendedStyle(m_listMagsns.GetExtendedStyle() | LVS_EX_DOUBLEBUFFER);
    const int rows = m_listMagsns.GetItemCount();
    for (int i = 0; i < n; ++i) {
      QZFM4DTParamV1* sns = drv.m_arrSnsParam[static_cast<uint32_t>(i)];
      if (!sns) continue;
      // The status reader appends to the histories while they are read and shortened here.
      std::lock_guard<std::mutex> lock(sns->m_mtxStatus);
      // Skips a record whose row number is negative or beyond the present rows, so a record not
      // yet linked by fillList cannot write outside the list.
      if (sns->m_nListItem < 0 || sns->m_nListItem >= rows) continue;
      const std::vector<CString> texts = magsnslist::rowTexts(*sns, i, true);
      // Starts at column 1: the first column is written when the row is inserted and stays as it
      // is.
      for (int c = 1; c < magsnslist::kColumns; ++c)
        m_listMagsns.SetItemText(sns->m_nListItem, c, texts[static_cast<size_t>(c)]);
      // Must follow rowTexts and stay under the same lock, as it shortens the histories that the
      // texts were just made from.
      magsnslist::stepHistories(*sns);
    }
    m_btnMonitor.SetWindowText(CString("StopMoni.."));
  } else {
    m_btnMonitor.SetWindowText(CString("StartMonit.."));
  }

  // Without sensors the stage is 3. Otherwise missing laser or temperature conditions give 5, and
  // a missing field zero gives 10. When nothing is missing, the stage is left as it was.
  if (n == 0) {
    drv.m_nHwStage.store(3);
  } else {
    // Collected over all sensors before deciding, since a start-up gap outranks a field zero gap.
    // If one sensor lacks its laser lock and another just its field zero, the stage becomes 5, not
    // 10.
    bool startUpMissing = false, fieldZeroMissing = false;
    for (int i = 0; i < n; ++i) {
      QZFM4DTParamV1* sns = drv.m_arrSnsParam[static_cast<uint32_t>(i)];
      if (!sns) continue;
      std::lock_guard<std::mutex> lock(sns->m_mtxStatus);
      if (sns->m_nLaserOn == 0 || sns->m_nTempLock == 0 || sns->m_nLaserLock == 0) startUpMissing = true;
      if (sns->m_nFieldZero == 0) fieldZeroMissing = true;
    }
    if (startUpMissing)
      drv.m_nHwStage.store(5);
    else if (fieldZeroMissing)
      drv.m_nHwStage.store(10);
  }

  // The number in the title advances only while a status thread exists, so a moving count shows
  // that it is there.
  if (drv.m_pThreadStatus.load()) {
    CString title;
    title.Format("Managnetic Sensor Manager: read %d", m_nTitleCount);
    SetWindowText(title);
    // Runs 0, 1, 2, 3 and then 0 again.
    m_nTitleCount = (m_nTitleCount + 1) % 4;
  } else {
    SetWindowText(CString("Managnetic Sensor Manager"));
  }
}

void CDlgSetupQuSpinMagsns::OnTimer(UINT_PTR id) {
  if (id != kIdTimer) {
    CDialogEx::OnTimer(id);
    return;
  }
  // A hidden dialog skips the whole refresh, which means that the hardware stage is not updated
  // from here either.
  if (IsWindowVisible() && m_pDriver) refreshOnTimer();
}

// Runs a command on the calling thread with the status reader held off, so the dialog waits until
// the command returns. Do not nest these calls: the inner one would set the pause back to 0 while
// the outer command is still using the ports.
template <class F>
void CDlgSetupQuSpinMagsns::sendPaused(F&& command) {
  if (!m_pDriver) return;
  // The status reader keeps off the ports while the command writes and reads its answers.
  m_pDriver->m_nPauseMs.store(100);
  command(*m_pDriver);
  m_pDriver->m_nPauseMs.store(0);
}

// Serves the driver commands that share one signature. The response recording option is read when
// the command is sent, so a change in the menu applies from the next click.
void CDlgSetupQuSpinMagsns::sendToAll(CommandToAll command) {
  sendPaused([this, command](CQuSpinDriverqv& d) { (d.*command)(-1, 1, m_nRecordResponses); });
}

// These handlers need no driver check of their own, because sendPaused returns at once when no
// driver is attached.
void CDlgSetupQuSpinMagsns::OnAutoStart() { sendToAll(&CQuSpinDriver03Setup::autoStart); }
void CDlgSetupQuSpinMagsns::OnFieldZeroOn() { sendToAll(&CQuSpinDriver03Setup::FieldZeroON); }
void CDlgSetupQuSpinMagsns::OnFieldZeroOff() { sendToAll(&CQuSpinDriver03Setup::FieldZeroOff); }
void CDlgSetupQuSpinMagsns::OnCalibrate() { sendToAll(&CQuSpinDriver03Setup::calibrate); }
void CDlgSetupQuSpinMagsns::OnZeroXyz() { sendToAll(&CQuSpinDriver03Setup::fieldZeroXYZaxes); }
void CDlgSetupQuSpinMagsns::OnZeroYz() { sendToAll(&CQuSpinDriver03Setup::fieldZeroYZaxes); }
void CDlgSetupQuSpinMagsns::OnFieldReset() { sendToAll(&CQuSpinDriver03Setup::fieldReset); }
void CDlgSetupQuSpinMagsns::OnAxisZ() { sendToAll(&CQuSpinDriver03Setup::sensitiveAxisZ); }
void CDlgSetupQuSpinMagsns::OnAxisY() { sendToAll(&CQuSpinDriver03Setup::sensitiveAxisY); }
void CDlgSetupQuSpinMagsns::OnAxisYz() { sendToAll(&CQuSpinDriver03Setup::sensitiveAxisYZ); }
void CDlgSetupQuSpinMagsns::OnStreamStart() { sendToAll(&CQuSpinDriver03Setup::streamStart); }
void CDlgSetupQuSpinMagsns::OnStreamStop() { sendToAll(&CQuSpinDriver03Setup::streamStop); }
void CDlgSetupQuSpinMagsns::OnFirmware() { sendToAll(&CQuSpinDriver03Setup::getFirwareVersion); }
// Master and slave go through one driver call that takes four arguments, so they cannot use
// sendToAll. The first argument, 1 or 0, is what separates the two handlers.
void CDlgSetupQuSpinMagsns::OnConfigMaster() {
  sendPaused([this](CQuSpinDriverqv& d) { d.configMasterSlave(1, -1, 0, m_nRecordResponses); });
}
void CDlgSetupQuSpinMagsns::OnConfigSlave() {
  sendPaused([this](CQuSpinDriverqv& d) { d.configMasterSlave(0, -1, 0, m_nRecordResponses); });
}

void CDlgSetupQuSpinMagsns::OnReboot() {
  // Lives until the handler returns, so the wait cursor stays up for the whole blocking command.
  CWaitCursor wait;
  sendPaused([this](CQuSpinDriverqv& d) { d.reboot(-1, 1, m_nRecordResponses); });
}

void CDlgSetupQuSpinMagsns::OnRescan() {
  // A new search deletes the sensor records the stream reader is using: not while it runs.
  if (!m_pDriver || m_pDriver->m_pThreadStream.load()) return;
  CWaitCursor wait;
  sendPaused([](CQuSpinDriverqv& d) { d.detectDevices(); });
  // The rows stay until "Update"; the sensors they showed are gone.
}

// Stores the choice even without a driver, so the dialog keeps it; the driver part follows only
// when one is attached.
void CDlgSetupQuSpinMagsns::OnSelchangeGain() {
  const int sel = m_comboGain.GetCurSel();
  // A negative selection means that nothing is chosen, and it must not reach m_nGainIndex or the
  // factor table.
  if (sel < 0 || m_comboGain.GetCount() < 2) return;
  m_nGainIndex = sel;
  // Also keeps sel inside kGainFactors, which has the indexes 0 to 2.
  if (!m_pDriver || sel > 2) return;
  // The driver keeps the factor while the command takes the index: choosing "3.00x" stores 3.0 and
  // sends 2.
  m_pDriver->m_dOutGain = kGainFactors[sel];
  m_pDriver->setAnalogOutGain(sel, -1, 1, m_nRecordResponses);
}

// One button for both directions: in read state 3 it asks the status reader to stop, in any other
// state it starts one. The caption is not changed here; it follows on a later timer tick, once
// m_nReadState has changed.
void CDlgSetupQuSpinMagsns::OnMonitor() {
  if (!m_pDriver) return;
  CWaitCursor wait;
  UpdateData(TRUE);
  if (m_pDriver->m_nReadState.load() == 3)
    m_pDriver->requestStop(m_pDriver->m_nStopStatus);
  else
    m_pDriver->readQzfmStat();
  UpdateData(FALSE);
}

void CDlgSetupQuSpinMagsns::OnClosePorts() {
  // closeAllPorts waits for the status reader to end before the ports close; the stream
  // reader's ports stay open while it runs.
  if (m_pDriver && !m_pDriver->m_pThreadStream.load()) m_pDriver->closeAllPorts();
}

// Also the way to get rows for the new sensors after a rescan, as OnRescan does not touch the
// list.
void CDlgSetupQuSpinMagsns::OnUpdateList() {
  if (m_pDriver) fillList();
}

void CDlgSetupQuSpinMagsns::OnChangeEdit() { UpdateData(TRUE); }

void CDlgSetupQuSpinMagsns::OnOpenSetting() {
  if (m_pDriver) m_pDriver->openChnlDataStd();
}

void CDlgSetupQuSpinMagsns::OnSaveSetting() {
  if (m_pDriver) m_pDriver->saveChnlDataStd();
}

void CDlgSetupQuSpinMagsns::OnGeomManager() {
  if (!m_pDriver) return;
  // The manager opens only when getDevice returns a device; otherwise the menu item does nothing.
  if (CQuSpinDeviceqv* device = m_pDriver->getDevice(0)) device->showDlgSnsManager(nullptr, nullptr);
}

// Changes nothing but the tick in the menu. The option itself is kept by the caller, so a window
// without a menu still switches correctly.
void CDlgSetupQuSpinMagsns::toggleOption(UINT menuId, int on) {
  if (CMenu* menu = GetMenu()) menu->CheckMenuItem(menuId, on ? MF_CHECKED : MF_UNCHECKED);
}

// The option is the dialog's own: it toggles with or without a driver.
void CDlgSetupQuSpinMagsns::OnRecordResponses() {
  m_nRecordResponses = m_nRecordResponses ? 0 : 1;
  toggleOption(kIdRecordResponses, m_nRecordResponses);
}

void CDlgSetupQuSpinMagsns::OnRecordReadSpeed() {
  // This flag is kept in the driver, unlike the response option, so without a driver neither the
  // flag nor the tick changes.
  if (!m_pDriver) return;
  // Computed once and used for both the driver and the menu, so the tick shows exactly the value
  // that was stored.
  const int on = m_pDriver->m_nLogReadSpeed.load() ? 0 : 1;
  m_pDriver->m_nLogReadSpeed.store(on);
  toggleOption(kIdRecordReadSpeed, on);
}

void CDlgSetupQuSpinMagsns::OnSerialNumber() { AfxMessageBox("Could not find! Ask QuSpin?"); }

// Turns the selected row back into a sensor, makes it the driver's current one and shows its name.
void CDlgSetupQuSpinMagsns::OnItemchangedList(NMHDR* header, LRESULT* result) {
  *result = 0;
  // Windows also sends this notification when a row loses the selection or just the focus, so one
  // click can bring several. Those that selectedNow turns down must not alter the current sensor.
  if (!acqlists::selectedNow(header)) return;
  // The cast works because the notification header is the first member of NMLISTVIEW.
  const int row = reinterpret_cast<const NMLISTVIEW*>(header)->iItem;
  m_sSelected = "No Select";
  if (m_pDriver) {
    // Stays -1 when no record claims the row, for instance when the rows are older than the
    // records. The text is then "M#-1" and m_nCurSns keeps its former value.
    int index = -1;
    for (int i = 0; i < m_pDriver->getMagsnsTotal(); ++i) {
      QZFM4DTParamV1* sns = m_pDriver->m_arrSnsParam[static_cast<uint32_t>(i)];
      // Matches on the stored row number because empty slots shift the rows: in the case of filled
      // slots 0 and 2, row 1 must give index 2 and the text "M#2".
      if (sns && sns->m_nListItem == row) {
        index = i;
        break;
      }
    }
    m_sSelected.Format("M#%d", index);
    if (index >= 0) {
      m_pDriver->m_nCurSns = index;
      // The record needs no null check here, since the search accepts an index only for a record
      // that exists.
      const CAcqChnlGeomqv* g = m_pDriver->m_arrSnsParam[static_cast<uint32_t>(index)]->m_pSnsGeom;
      // The channel name replaces the "M#" text only when the linked geometry is a magnetic sensor
      // with its sensor set; otherwise the numbered text stays.
      if (g && g->m_nGeomType == CAcqChnlGeom::kindMagSensor && g->m_pSensor) m_sSelected = g->getGeom2ChnlName();
    }
  }
  // Writes m_sSelected to its edit field; setting the member alone would not show it.
  UpdateData(FALSE);
}

void CDlgSetupQuSpinMagsns::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // Size messages can arrive while the dialog is still being created, before DoDataExchange has
  // attached the list, hence the check for its window.
  if (m_listMagsns.GetSafeHwnd()) acqlists::followClient(*this, m_listMagsns, cx, cy);
}
