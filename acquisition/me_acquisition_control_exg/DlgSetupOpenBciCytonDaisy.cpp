/*
 * Builds the setup window for an OpenBCI board and turns its buttons, lists and edits into calls
 * on the driver it is given. Control values reach the members through DoDataExchange() or the
 * selection handlers, and a board command then goes out, usually through paused(), which holds
 * back the sensor reading meanwhile. Searching, connecting and the impedance sweep run on a worker
 * with m_bWorking set, so that other handlers leave the device records alone. A timer brings link
 * state, notes and button colours from the driver back to the screen. The exgsetupdlg functions
 * let code that knows just a CDialog create and refresh the window; the driver pointers must be
 * set before the window is initialised.
 */
#include "acquisition/me_acquisition_control_exg/DlgSetupOpenBciCytonDaisy.h"

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_exg/ExgDevice.h"
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpenqv.h"
#include "afxui/ModelessDialog.h"
#include "acquisition/openbci_board_core/OpenBciSetupFields.h"
#include "acquisition/ports/serial_port/DlgPortShared.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FaceFtdiCdm.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc7SerialPort.h"
#include "afx/MessageBox.h"
#include "afxui/Menu.h"

#include <algorithm>

namespace {

using D = CDlgSetupOpenBciCytonDaisy;
using namespace openbci_setup;

// The row number is the stored value: m_nReadStreamModeIdx and m_nDriverReadStreamMode hold 0 or 1
// as an index into this list, so reordering the texts changes the meaning of a stored mode.
const char* const kReadStreamModes[] = {"RSM2 Standard", "RSM3 Professional"};
// Row 0 stands for kTypeCyton and row 1 for kTypeDaisy in OnSelBoardType(), and OnInitDialog()
// selects by the same order, so the rows cannot be swapped on their own.
const char* const kBoardTypes[] = {"Cyton (8 Chnl)", "Daisy (16 Chnl)"};

// The four numbers after a caption are x, y, width and height in dialog units. For the drop-down
// lists the height covers the opened list as well, which is why they are given about 100 to 132
// while the closed box is one line high.
afxui::DialogTemplate setupTemplate() {
  using afxui::Control;
  afxui::DialogTemplate t{.id = D::IDD,
                          .caption = "Setup Electrodes through BLE (Low Engergy Blue Tooth)",
                          .cx = 502,
                          .cy = 280,
                          .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                          .controls = {},
                          .menu = D::kMenu};
  // CBS_DROPDOWNLIST allows no typed text, so a box's selection is either one of the rows filled
  // in by code or none at all.
  const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  t.controls = {
      {D::kIdFindDevice, Control::PushButton, "Find Device", 10, 10, 56, 14, WS_TABSTOP},
      {D::kIdPort, Control::DropDownList, "", 80, 11, 66, 132, list},
      {D::kIdSynch, Control::CheckBox, "Synch....", 154, 12, 45, 10, WS_TABSTOP},
      {D::kIdReadAttempts, Control::Edit, "", 204, 10, 40, 14, ES_AUTOHSCROLL},
      {D::kIdOpenConnect, Control::PushButton, "Open connect...", 254, 10, 56, 14, WS_TABSTOP},
      {D::kIdBoardType, Control::DropDownList, "", 315, 10, 60, 132, list},
      {D::kIdClose, Control::PushButton, "Close", 378, 10, 37, 14, WS_TABSTOP},
      {D::kIdMonitor, Control::PushButton, "Monitor", 419, 10, 66, 12, WS_TABSTOP},
      {IDC_STATIC, Control::GroupBox, "Channel Settings", 7, 26, 236, 107},
      {D::kIdGetDefaultInfo, Control::PushButton, "Get Default Info", 11, 37, 65, 14, WS_TABSTOP},
      {D::kIdTurnAllOn, Control::PushButton, "Turn All On", 85, 36, 50, 14, WS_TABSTOP},
      {D::kIdTurnAllOff, Control::PushButton, "Turn All Off", 162, 37, 50, 14, WS_TABSTOP},
      {D::kIdChannel, Control::DropDownList, "", 12, 57, 66, 132, list},
      {D::kIdTurnOn, Control::PushButton, "Turn On", 86, 57, 50, 14, WS_TABSTOP},
      {D::kIdTurnOff, Control::PushButton, "Turn Off", 161, 57, 50, 14, WS_TABSTOP},
      {D::kIdSetChnlSelect, Control::PushButton, "Set Chnl Select", 12, 75, 65, 14, WS_TABSTOP},
      {D::kIdPowerDown, Control::CheckBox, "Power Down", 85, 77, 57, 10, WS_TABSTOP},
      {D::kIdGain, Control::DropDownList, "", 161, 77, 60, 99, list},
      {D::kIdSetAllChnls, Control::PushButton, "Set All Chnls", 12, 92, 65, 14, WS_TABSTOP},
      {D::kIdInputType, Control::DropDownList, "", 85, 93, 56, 113, list},
      {D::kIdWithinBias, Control::CheckBox, "Within BIAS", 161, 95, 70, 10, WS_TABSTOP},
      {D::kIdAllChnlDefault, Control::PushButton, "All Chnl Default", 12, 110, 65, 14, WS_TABSTOP},
      {D::kIdInputSrb2, Control::CheckBox, "Input to SRB2", 85, 114, 61, 10, WS_TABSTOP},
      {D::kIdAllNSrb1, Control::CheckBox, "All N input to SRB1", 161, 114, 77, 10, WS_TABSTOP},
      {D::kIdTestSignal, Control::PushButton, "Test Signal", 269, 30, 59, 14, WS_TABSTOP},
      {D::kIdTestSignalBox, Control::DropDownList, "", 332, 31, 66, 114, list},
      {IDC_STATIC, Control::Text, "Read Stream Mode", 419, 29, 64, 8},
      {D::kIdReadStreamMode, Control::DropDownList, "", 417, 41, 66, 118, list},
      {D::kIdQuerySettings, Control::PushButton, "Query Settings", 269, 49, 59, 14, WS_TABSTOP},
      {D::kIdReset, Control::PushButton, "Reset", 340, 49, 59, 14, WS_TABSTOP},
      {IDC_STATIC, Control::Text, "Test Modalities", 421, 58, 56, 8},
      {D::kIdWorkModality, Control::DropDownList, "", 417, 68, 66, 132, list},
      {D::kIdAttachDaisy, Control::PushButton, "Attach Daisy", 269, 68, 59, 14, WS_TABSTOP},
      {D::kIdRemoveDaisy, Control::PushButton, "Remove Daisy", 340, 68, 59, 14, WS_TABSTOP},
      {IDC_STATIC, Control::GroupBox, "OpenBCI Radio Settings", 245, 87, 158, 92},
      {D::kIdGetRadioChnl, Control::PushButton, "Get Radio Chnl", 269, 102, 59, 14, WS_TABSTOP},
      {IDC_STATIC, Control::CenteredText, "Channel(1-25)", 342, 105, 48, 8},
      {D::kIdSetRadioChnl, Control::PushButton, "Set Radio Chnl", 269, 121, 59, 14, WS_TABSTOP},
      {D::kIdRadioChnl, Control::Edit, "", 340, 121, 55, 14, ES_AUTOHSCROLL},
      {D::kIdGetPollTime, Control::PushButton, "Get Poll Time", 269, 140, 59, 14, WS_TABSTOP},
      {IDC_STATIC, Control::CenteredText, "Poll Time(0-255)", 335, 143, 64, 8},
      {D::kIdSetPollTime, Control::PushButton, "Set Poll Time", 269, 159, 59, 14, WS_TABSTOP},
      {D::kIdPollTime, Control::Edit, "", 340, 159, 55, 14, ES_AUTOHSCROLL},
      {D::kIdDongleDevice, Control::PushButton, "Dongle-Device ", 247, 180, 59, 14, WS_TABSTOP},
      {D::kIdPin, Control::Edit, "", 317, 180, 87, 14, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::GroupBox, "Electrode Impedance Measurements (31.5 Hz)", 7, 139, 234, 55},
      {D::kIdStartImp, Control::PushButton, "Start Imp Mea", 14, 154, 65, 14, WS_TABSTOP},
      {D::kIdImpedanceInput, Control::DropDownList, "", 92, 155, 56, 113, list},
      {IDC_STATIC, Control::CenteredText, "Duration (ms)", 170, 157, 60, 8},
      {D::kIdStopImp, Control::PushButton, "Stop Imp Mea", 14, 173, 65, 14, WS_TABSTOP},
      {D::kIdAllElectrodes, Control::PushButton, "All Electrodes", 89, 173, 65, 14, WS_TABSTOP},
      {D::kIdDuration, Control::Edit, "", 168, 173, 64, 14, ES_AUTOHSCROLL},
      {IDOK, Control::DefPushButton, "OK", 426, 140, 50, 14, WS_TABSTOP},
      {IDCANCEL, Control::PushButton, "Cancel", 426, 160, 50, 14, WS_TABSTOP},
      {D::kIdList, Control::ListView, "", 7, 199, 488, 74, LVS_REPORT | LVS_ALIGNLEFT | WS_BORDER | WS_TABSTOP},
  };
  return t;
}

// Both registrations are namespace-scope objects, so their constructors run during static
// initialisation. The constructor of the dialog passes just IDD, and the template names its menu
// by D::kMenu, so both must be registered under these ids before a window is made.
const afxui::DialogTemplateRegistration registerSetup(setupTemplate());
const afxui::MenuTemplateRegistration registerSetupMenu(
    {.id = D::kMenu,
     .items = {{D::kIdFile, "File", {}},
               {0,
                "Ports",
                {{D::kIdOpenAllPorts, "Open All Serial Ports", {}},
                 {D::kIdCloseAllPorts, "Close All Serial Ports", {}},
                 {0, "", {}}}},
               {0, "Option", {{D::kIdRecordResponses, "Record Command Responses", {}}}}}});

}  // namespace

// Check boxes and numeric edits share OnFieldChanged(), so a change there is read into the members
// at once. The pin edit has no entry: its text is read when some other action runs
// UpdateData(TRUE).
IMPLEMENT_DYNAMIC(CDlgSetupOpenBciCytonDaisy, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSetupOpenBciCytonDaisy, CDialogEx)
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_INITMENUPOPUP()
  ON_NOTIFY(LVN_ITEMCHANGED, kIdList, &CDlgSetupOpenBciCytonDaisy::OnItemChangedList)
  ON_BN_CLICKED(kIdTurnOn, &CDlgSetupOpenBciCytonDaisy::OnTurnOn)
  ON_BN_CLICKED(kIdTurnOff, &CDlgSetupOpenBciCytonDaisy::OnTurnOff)
  ON_BN_CLICKED(kIdTurnAllOn, &CDlgSetupOpenBciCytonDaisy::OnTurnAllOn)
  ON_BN_CLICKED(kIdTurnAllOff, &CDlgSetupOpenBciCytonDaisy::OnTurnAllOff)
  ON_BN_CLICKED(kIdTestSignal, &CDlgSetupOpenBciCytonDaisy::OnTestSignal)
  ON_BN_CLICKED(kIdSetChnlSelect, &CDlgSetupOpenBciCytonDaisy::OnSetChnlSelect)
  ON_BN_CLICKED(kIdSetAllChnls, &CDlgSetupOpenBciCytonDaisy::OnSetAllChnls)
  ON_BN_CLICKED(kIdAllChnlDefault, &CDlgSetupOpenBciCytonDaisy::OnAllChnlDefault)
  ON_BN_CLICKED(kIdGetDefaultInfo, &CDlgSetupOpenBciCytonDaisy::OnGetDefaultInfo)
  ON_BN_CLICKED(kIdQuerySettings, &CDlgSetupOpenBciCytonDaisy::OnQuerySettings)
  ON_BN_CLICKED(kIdReset, &CDlgSetupOpenBciCytonDaisy::OnReset)
  ON_BN_CLICKED(kIdAttachDaisy, &CDlgSetupOpenBciCytonDaisy::OnAttachDaisy)
  ON_BN_CLICKED(kIdRemoveDaisy, &CDlgSetupOpenBciCytonDaisy::OnRemoveDaisy)
  ON_BN_CLICKED(kIdGetRadioChnl, &CDlgSetupOpenBciCytonDaisy::OnGetRadioChnl)
  ON_BN_CLICKED(kIdSetRadioChnl, &CDlgSetupOpenBciCytonDaisy::OnSetRadioChnl)
  ON_BN_CLICKED(kIdGetPollTime, &CDlgSetupOpenBciCytonDaisy::OnGetPollTime)
  ON_BN_CLICKED(kIdSetPollTime, &CDlgSetupOpenBciCytonDaisy::OnSetPollTime)
  ON_BN_CLICKED(kIdDongleDevice, &CDlgSetupOpenBciCytonDaisy::OnDongleDevice)
  ON_BN_CLICKED(kIdStartImp, &CDlgSetupOpenBciCytonDaisy::OnStartImp)
  ON_BN_CLICKED(kIdStopImp, &CDlgSetupOpenBciCytonDaisy::OnStopImp)
  ON_BN_CLICKED(kIdAllElectrodes, &CDlgSetupOpenBciCytonDaisy::OnAllElectrodes)
  ON_CBN_SELCHANGE(kIdChannel, &CDlgSetupOpenBciCytonDaisy::OnSelChannel)
  ON_CBN_SELCHANGE(kIdGain, &CDlgSetupOpenBciCytonDaisy::OnSelGain)
  ON_CBN_SELCHANGE(kIdInputType, &CDlgSetupOpenBciCytonDaisy::OnSelInputType)
  ON_CBN_SELCHANGE(kIdTestSignalBox, &CDlgSetupOpenBciCytonDaisy::OnSelTestSignal)
  ON_CBN_SELCHANGE(kIdImpedanceInput, &CDlgSetupOpenBciCytonDaisy::OnSelImpedanceInput)
  ON_CBN_SELCHANGE(kIdReadStreamMode, &CDlgSetupOpenBciCytonDaisy::OnSelReadStreamMode)
  ON_CBN_SELCHANGE(kIdBoardType, &CDlgSetupOpenBciCytonDaisy::OnSelBoardType)
  ON_CBN_SELCHANGE(kIdPort, &CDlgSetupOpenBciCytonDaisy::OnSelPort)
  ON_CBN_SELCHANGE(kIdWorkModality, &CDlgSetupOpenBciCytonDaisy::OnSelWorkModality)
  ON_BN_CLICKED(kIdPowerDown, &CDlgSetupOpenBciCytonDaisy::OnFieldChanged)
  ON_BN_CLICKED(kIdWithinBias, &CDlgSetupOpenBciCytonDaisy::OnFieldChanged)
  ON_BN_CLICKED(kIdInputSrb2, &CDlgSetupOpenBciCytonDaisy::OnFieldChanged)
  ON_BN_CLICKED(kIdAllNSrb1, &CDlgSetupOpenBciCytonDaisy::OnFieldChanged)
  ON_BN_CLICKED(kIdSynch, &CDlgSetupOpenBciCytonDaisy::OnFieldChanged)
  ON_EN_CHANGE(kIdDuration, &CDlgSetupOpenBciCytonDaisy::OnFieldChanged)
  ON_EN_CHANGE(kIdRadioChnl, &CDlgSetupOpenBciCytonDaisy::OnFieldChanged)
  ON_EN_CHANGE(kIdPollTime, &CDlgSetupOpenBciCytonDaisy::OnFieldChanged)
  ON_EN_CHANGE(kIdReadAttempts, &CDlgSetupOpenBciCytonDaisy::OnFieldChanged)
  ON_BN_CLICKED(kIdFindDevice, &CDlgSetupOpenBciCytonDaisy::OnFindDevice)
  ON_BN_CLICKED(kIdOpenConnect, &CDlgSetupOpenBciCytonDaisy::OnOpenConnect)
  ON_BN_CLICKED(kIdClose, &CDlgSetupOpenBciCytonDaisy::OnClosePort)
  ON_BN_CLICKED(kIdMonitor, &CDlgSetupOpenBciCytonDaisy::OnMonitor)
  ON_COMMAND(kIdOpenAllPorts, &CDlgSetupOpenBciCytonDaisy::OnOpenAllPorts)
  ON_COMMAND(kIdCloseAllPorts, &CDlgSetupOpenBciCytonDaisy::OnCloseAllPorts)
  ON_COMMAND(kIdRecordResponses, &CDlgSetupOpenBciCytonDaisy::OnRecordResponses)
END_MESSAGE_MAP()

CDlgSetupOpenBciCytonDaisy::CDlgSetupOpenBciCytonDaisy(CWnd* parent) : CDialogEx(IDD, parent) {
  // CreatePointFont() counts in tenths of a point, so 80 is 8 point. blinkRescan() selects this
  // font on each call, so it is made once here and lives as long as the dialog.
  m_fontButton.CreatePointFont(80, CString("Arial"));
}

CDlgSetupOpenBciCytonDaisy::~CDlgSetupOpenBciCytonDaisy() = default;

// Runs in both directions: UpdateData(TRUE) copies controls to members, UpdateData(FALSE) copies
// members to controls. When a save meets a value it must refuse, the exchange is abandoned there,
// so the fields further down keep their earlier member values.
void CDlgSetupOpenBciCytonDaisy::DoDataExchange(CDataExchange* pDX) {
  // Writing the fields changes the edits; those changes are not the user's and are not read back.
  struct Writing {
    // A reference to the dialog's own flag, so that the destructor can reset it on whichever way
    // the exchange ends.
    bool& flag;
    bool before;
    // Puts back the earlier value rather than false: if one exchange runs inside another, the
    // inner one must not clear the flag while the outer is still writing.
    ~Writing() { flag = before; }
  } writing{m_bWritingFields, m_bWritingFields};
  // Set for writing only. While saving, OnFieldChanged() may go on reacting to the user.
  if (!pDX->m_bSaveAndValidate) m_bWritingFields = true;
  CDialogEx::DoDataExchange(pDX);
  exchangeShared(pDX, {m_listElct, m_cmbTestSignal, m_cmbChannel, m_cmbGain, m_cmbInputType, m_cmbWorkModality,
                       m_btnMonitor, m_nPowerDown, m_nWithinBias, m_nInput2Srb2, m_nAllNInput2Srb1, m_nAllElctDurationMs});
  // DDX_Control ties a member to its window on the first exchange, which CDialogEx::OnInitDialog()
  // triggers. Using these members before that call would act on controls without a window.
  DDX_Control(pDX, kIdReadStreamMode, m_cmbReadStreamMode);
  DDX_Control(pDX, kIdPort, m_cmbPort);
  DDX_Control(pDX, kIdBoardType, m_cmbBoardType);
  DDX_Control(pDX, kIdImpedanceInput, m_cmbImpedanceInput);
  DDX_Control(pDX, kIdClose, m_btnClose);
  DDX_Control(pDX, kIdOpenConnect, m_btnOpenConnect);
  DDX_Control(pDX, kIdFindDevice, m_btnFindDevice);
  DDX_Check(pDX, kIdSynch, m_nSynch);
  DDX_Text(pDX, kIdRadioChnl, m_ucRadioChnl);
  // Has to follow the DDX_Text of the same field directly, because a refused value puts the focus
  // on the control exchanged last.
  DDV_MinMaxByte(pDX, m_ucRadioChnl, 1, 25);
  DDX_Text(pDX, kIdPollTime, m_ucPollTime);
  DDV_MinMaxByte(pDX, m_ucPollTime, 0, 255);
  DDX_Text(pDX, kIdPin, m_strPin);
  DDX_Text(pDX, kIdReadAttempts, m_nReadAttempts);
}

// The order matters: the base call attaches the controls, then the boxes are filled, then
// selections are made from the driver, and the timer starts once there is something for it to
// update.
BOOL CDlgSetupOpenBciCytonDaisy::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(AfxGetApp() ? AfxGetApp()->LoadIcon(kIcon) : nullptr, TRUE);

  // Clears the view type bits before setting report view. The type is a number within these bits,
  // so adding LVS_REPORT over another type could give a third one.
  m_listElct.ModifyStyle(LVS_TYPEMASK | LVS_SMALLICON, LVS_REPORT | LVS_ALIGNLEFT);
  port_dialogs::setTwoIconImages(m_listElct, m_listElct.m_pImageNormal, m_listElct.m_pImageSmall, kIcon, kIcon);
  m_listElct.SetExtendedStyle(kListExStyle);
  m_listElct.insertElectrodeColumns();
  // SetExtendedStyle() replaces the whole set, so the current styles are read and the new ones
  // added to them.
  m_listElct.SetExtendedStyle(m_listElct.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP |
                              LVS_EX_DOUBLEBUFFER);

  fillBox(m_cmbWorkModality, kModalities, kModalityCount);
  m_cmbWorkModality.SetCurSel(m_nWorkModalityIdx);
  fillBox(m_cmbReadStreamMode, kReadStreamModes, 2);
  // With a driver present its mode wins over the index the dialog was constructed with, so a
  // reopened window shows the mode last applied.
  if (m_pDriver) m_nReadStreamModeIdx = m_nDriverReadStreamMode;
  m_cmbReadStreamMode.SetCurSel(m_nReadStreamModeIdx);
  fillBox(m_cmbBoardType, kBoardTypes, 2);
  // Row 0 is the starting choice when there is no driver or device. A device of type 3 moves it to
  // row 1, the Daisy entry; other types stay on row 0.
  m_cmbBoardType.SetCurSel(0);
  if (m_pDriver)
    if (CExgDeviceBci* device = m_pDriver->getDevice(0)) m_cmbBoardType.SetCurSel(device->GetType() == 3 ? 1 : 0);
  fillBox(m_cmbImpedanceInput, kPinInputs, kPinInputCount);
  fillChannelCombo();
  fillChannelBoxes(m_cmbTestSignal, m_nTestSignalIdx, m_cmbGain, m_nGainIdx, m_cmbInputType, m_nInputTypeSelInit);

  fillPortCombo();
  // Setting the selection by code sends no CBN_SELCHANGE, so the handler is called directly to
  // apply the initial modality.
  OnSelWorkModality();
  m_uTimer = SetTimer(kTimerId, UINT(m_nTimerPeriodMs));
  refreshFromDriver();
  startStatusTexts();
  return TRUE;
}

// Copies the driver's settings into the members and controls. The selections refer to rows, so
// fillChannelCombo() and fillPortCombo() must have run first, as they do in OnInitDialog() and in
// exgsetupdlg::refresh(). Without a driver nothing changes, and the result is 1 either way.
int CDlgSetupOpenBciCytonDaisy::refreshFromDriver() {
  if (m_pDriver) {
    m_nReadStreamModeIdx = m_nDriverReadStreamMode;
    m_nReadAttempts = m_pDriver->m_nReadAttempts;
    m_cmbReadStreamMode.SetCurSel(m_nReadStreamModeIdx);
    m_cmbChannel.SetCurSel(m_nChnlIdx);
    m_cmbTestSignal.SetCurSel(m_nTestSignalIdx);
    m_cmbGain.SetCurSel(m_nGainIdx);
    if (m_pDriver->m_pFtdi) m_cmbPort.SetCurSel(m_pDriver->m_pFtdi->getPortIdCurrent());
    // Writes the remaining members, among them m_nReadAttempts just taken from the driver, into
    // their controls.
    UpdateData(FALSE);
  }
  return 1;
}

// Lists the channels of device 0 and returns 0 when there is no device or no channel geometry. An
// unknown device type still returns 1, with an error text as the one row.
int CDlgSetupOpenBciCytonDaisy::fillChannelCombo() {
  m_cmbChannel.ResetContent();
  CExgDeviceBci* device = m_pDriver ? m_pDriver->getDevice(0) : nullptr;
  const char* missing = !device ? "No OpenBCI Device" : !device->m_pChnlGeom ? "No Channel Geometry" : nullptr;
  if (missing) {
    // AddString() returns the row it used, so the placeholder is selected whatever its position.
    // m_nChnlIdx is left alone here and can serve again once a device is present.
    m_cmbChannel.SetCurSel(m_cmbChannel.AddString(CString(missing)));
    return 0;
  }
  const unsigned type = device->GetType();
  // The number of rows comes from the device type, not from the geometry's size, so code that
  // walks the rows has to check each index against the geometry.
  const int count = type == CExgDriver::kTypeCyton ? 8 : type == CExgDriver::kTypeDaisy ? 16 : 0;
  if (count == 0) m_cmbChannel.SetCurSel(m_cmbChannel.AddString(CString("Device type error")));
  // Texts count from 1 but rows and m_nChnlIdx count from 0: "EEG 1" is row 0, and on a Daisy "EEG
  // 16" is row 15.
  for (int i = 1; i <= count; ++i) m_cmbChannel.AddString(CString::Formatted(CString("EEG %d"), i));
  // Keeps the selection valid when the list gets shorter. With index 12 chosen on a 16 channel
  // board, a refill with 8 rows gives clamp(12, 0, 7) = 7, which is "EEG 8". The inner max keeps
  // the upper bound from going below 0 for an empty box.
  m_nChnlIdx = std::clamp(m_nChnlIdx, 0, std::max(0, m_cmbChannel.GetCount() - 1));
  m_cmbChannel.SetCurSel(m_nChnlIdx);
  return 1;
}

// Refills the port box so that row i is port i of m_pFtdi; other handlers pass the row straight to
// getUsbCom(), holdUsbCom() and setCurrentPortID(). Returns 0 if there is no port to list.
int CDlgSetupOpenBciCytonDaisy::fillPortCombo() {
  m_cmbPort.ResetContent();
  CFaceFtdiCdmqv* ftdi = m_pDriver ? m_pDriver->m_pFtdi : nullptr;
  if (!ftdi || ftdi->size() < 1) {
    m_cmbPort.SetCurSel(m_cmbPort.AddString(CString("No Port Opened")));
    return 0;
  }
  for (int i = 0; i < ftdi->size(); ++i) {
    CUsbComBscqv* port = ftdi->getUsbCom(i);
    CString text;
    // A null entry still gets a row, since skipping it would shift the rows after it away from
    // their port numbers. For a real port isOpenSyn() is asked first, so isOpen() decides just
    // between "O A" and "Closed?".
    if (!port)
      text = CString::Formatted(CString("Empty %d ?"), i);
    else
      text = CString::Formatted(CString(port->isOpenSyn() ? "%s-> O S" : port->isOpen() ? "%s-> O A" : "%s->Closed?"),
                                port->m_strComPort);
    m_cmbPort.AddString(text);
  }
  m_cmbPort.SetCurSel(ftdi->getPortIdCurrent());
  return 1;
}

// The driver is dereferenced as soon as idle() is true, here and in paused(), so idle() must stay
// false while m_pDriver is null. Callers have to handle a null result, which also covers the busy
// state.
CExgDeviceBci* CDlgSetupOpenBciCytonDaisy::pickDevice() { return idle() ? m_pDriver->getDevice(0) : nullptr; }

// Runs one command on the calling thread while m_nSnsDelay holds kPausedSnsDelay, and does nothing
// when the dialog is not idle. A return inside the command leaves just the lambda, so the delay is
// still reset. The reset is to 0, not to the earlier value, so a command must not call paused()
// itself: the inner call would end the pause too early.
template <class Command>
void CDlgSetupOpenBciCytonDaisy::paused(Command command) {
  if (!idle()) return;
  m_pDriver->m_nSnsDelay.store(kPausedSnsDelay);
  command(*m_pDriver);
  m_pDriver->m_nSnsDelay.store(0);
}

// The third argument, m_nReport, is the "Record Command Responses" switch from the menu and goes
// along with the board commands below.
void CDlgSetupOpenBciCytonDaisy::OnTurnOn() { paused([this](auto& d) { d.turnOnOffChnl(unsigned(m_nChnlIdx), 1, m_nReport); }); }
void CDlgSetupOpenBciCytonDaisy::OnTurnOff() { paused([this](auto& d) { d.turnOnOffChnl(unsigned(m_nChnlIdx), 0, m_nReport); }); }

// Walks the rows of the channel box, 8 for a Cyton and 16 for a Daisy, within a single pause, so
// the delay is not dropped and raised again between channels.
void CDlgSetupOpenBciCytonDaisy::turnAll(int on) {
  paused([this, on](auto& d) {
    pickDevice();
    for (int i = 0; i < m_cmbChannel.GetCount(); ++i) d.turnOnOffChnl(unsigned(i), on, m_nReport);
  });
}

void CDlgSetupOpenBciCytonDaisy::OnTurnAllOn() { turnAll(1); }
void CDlgSetupOpenBciCytonDaisy::OnTurnAllOff() { turnAll(0); }
void CDlgSetupOpenBciCytonDaisy::OnTestSignal() { paused([this](auto& d) { d.testSignalCtrlCmd(m_nTestSignalIdx, m_nReport); }); }

// Sends the settings now in the members to one channel, then records them. The caller must have
// run UpdateData(TRUE) and must pass a non-null device. False means the geometry has no such
// channel; that is tested after sending, so the caller checks the index first if nothing may go
// out. A channel without a record still returns true.
bool CDlgSetupOpenBciCytonDaisy::sendStoreChannel(CExgDeviceBci* device, int index) {
  // Check box values other than 0 are brought to 1 for the last three switches; m_nPowerDown is
  // passed as it stands.
  m_pDriver->sendChannelCommands(unsigned(index), m_nPowerDown, unsigned(m_nGainIdx), unsigned(m_nInputTypeIdx),
                                 m_nWithinBias ? 1 : 0, m_nInput2Srb2 ? 1 : 0, m_nAllNInput2Srb1 ? 1 : 0, m_nReport);
  if (!device->m_pChnlGeom || index < 0 || uint32_t(index) >= device->m_pChnlGeom->Size() ||
      !(*device->m_pChnlGeom)[uint32_t(index)])
    return false;
  // The record gets the same values that were sent, and storeChnlParam() follows the change, as it
  // also does in OnTimer(). Leaving out the second step would leave the edit unreported to the
  // driver.
  if (OPENBCIPARAMV1* record = m_pDriver->getChnlParam(index)) {
    applyFields(*record, {m_nPowerDown, m_nGainIdx, m_nInputTypeIdx, m_nWithinBias, m_nInput2Srb2, m_nAllNInput2Srb1});
    m_pDriver->storeChnlParam(index);
  }
  return true;
}

void CDlgSetupOpenBciCytonDaisy::OnSetChnlSelect() {
  if (!idle()) return;
  UpdateData(TRUE);
  CExgDeviceBci* device = pickDevice();
  // Checks the index before sendStoreChannel(), so an index beyond the geometry sends nothing.
  // With 8 channels, 7 passes and 8 is refused.
  if (!device || !device->m_pChnlGeom || m_nChnlIdx < 0 || uint32_t(m_nChnlIdx) >= device->m_pChnlGeom->Size()) return;
  sendStoreChannel(device, m_nChnlIdx);
}

void CDlgSetupOpenBciCytonDaisy::OnSetAllChnls() {
  // The members are read once, so all channels get the same settings. The device is fetched inside
  // the command, when idle() has already been tested.
  paused([this](auto&) {
    UpdateData(TRUE);
    CExgDeviceBci* device = pickDevice();
    if (!device) return;
    // The first channel the geometry does not hold ends the loop, since the rows come from the
    // device type and may outnumber the geometry's entries.
    for (int i = 0; i < m_cmbChannel.GetCount(); ++i)
      if (!sendStoreChannel(device, i)) break;
  });
}

void CDlgSetupOpenBciCytonDaisy::OnAllChnlDefault() { paused([this](auto& d) { d.resetAllChnl2default(m_nReport); }); }
void CDlgSetupOpenBciCytonDaisy::OnGetDefaultInfo() { paused([this](auto& d) { d.getAllChnlSetReport(m_nReport); }); }
void CDlgSetupOpenBciCytonDaisy::OnQuerySettings() { paused([this](auto& d) { d.queryDeviceSettings(m_nReport); }); }
void CDlgSetupOpenBciCytonDaisy::OnReset() { paused([this](auto& d) { d.resetBoard(m_nReport); }); }
void CDlgSetupOpenBciCytonDaisy::OnAttachDaisy() { paused([this](auto& d) { d.daisyModuleAttach(m_nReport); }); }
void CDlgSetupOpenBciCytonDaisy::OnRemoveDaisy() { paused([this](auto& d) { d.daisyModuleRemove(m_nReport); }); }
void CDlgSetupOpenBciCytonDaisy::OnGetRadioChnl() { paused([this](auto& d) { d.getRadioChnnelNumber(m_nReport); }); }

void CDlgSetupOpenBciCytonDaisy::OnSetRadioChnl() {
  // A value outside 1 .. 25 is refused by the data exchange and nothing is sent.
  if (!idle() || !UpdateData(TRUE)) return;
  // idle() is asked first above, so the fields are not read while work is running; paused() then
  // tests it again before sending.
  paused([this](auto& d) { d.setRadioSystemChnlNumber(m_ucRadioChnl, m_nReport); });
}

void CDlgSetupOpenBciCytonDaisy::OnGetPollTime() { paused([this](auto& d) { d.getRadioPulltime(m_nReport); }); }

void CDlgSetupOpenBciCytonDaisy::OnSetPollTime() {
  // A refused field anywhere in the exchange stops the command, so an invalid radio channel also
  // keeps the poll time from being sent.
  if (!idle() || !UpdateData(TRUE)) return;
  paused([this](auto& d) { d.setRadioPulltime(m_ucPollTime, m_nReport); });
}

void CDlgSetupOpenBciCytonDaisy::OnDongleDevice() { paused([this](auto& d) { d.getRFDuinoDevice2Dongle(m_nReport); }); }

void CDlgSetupOpenBciCytonDaisy::OnStartImp() {
  // Uses the indices kept by OnSelChannel() and OnSelImpedanceInput(), not the boxes themselves.
  // OnStopImp() takes the channel index again, so the channel selected at that moment is the one
  // it stops.
  paused([this](auto& d) { d.impedanceMeasureStart(m_nChnlIdx, m_nImpedanceInputIdx, m_nReport); });
}

void CDlgSetupOpenBciCytonDaisy::OnStopImp() { paused([this](auto& d) { d.impedanceMeasureStop(m_nChnlIdx, m_nReport); }); }

void CDlgSetupOpenBciCytonDaisy::OnAllElectrodes() {
  if (!idle()) return;
  // The sweep dwells on every channel for a second or more: it runs on a worker while this
  // window keeps handling its events.
  m_bWorking = true;
  // The call must come back only when the sweep is done: m_bWorking is cleared right after it, and
  // clearing it earlier would let other handlers in during the sweep.
  m_pDriver->runOnWorker([this] {
    m_pDriver->impedanceMeasureAllChnl(m_nAllElctDurationMs, m_nImpedanceInputIdx, m_nReport);
    return 1;
  });
  m_bWorking = false;
}

// As in the selection handlers below, a negative result means no usable selection and the member
// keeps its last index.
void CDlgSetupOpenBciCytonDaisy::OnSelChannel() {
  if (const int sel = selectionOf(m_cmbChannel, 2); sel >= 0) m_nChnlIdx = sel;
}
void CDlgSetupOpenBciCytonDaisy::OnSelGain() {
  if (const int sel = selectionOf(m_cmbGain, 2); sel >= 0) m_nGainIdx = sel;
}
void CDlgSetupOpenBciCytonDaisy::OnSelInputType() {
  if (const int sel = selectionOf(m_cmbInputType, 2); sel >= 0) m_nInputTypeIdx = sel;
}
void CDlgSetupOpenBciCytonDaisy::OnSelTestSignal() {
  if (const int sel = selectionOf(m_cmbTestSignal, 1); sel >= 0) m_nTestSignalIdx = sel;
}
void CDlgSetupOpenBciCytonDaisy::OnSelImpedanceInput() {
  if (const int sel = selectionOf(m_cmbImpedanceInput, 2); sel >= 0) m_nImpedanceInputIdx = sel;
}

void CDlgSetupOpenBciCytonDaisy::OnSelReadStreamMode() {
  if (const int sel = selectionOf(m_cmbReadStreamMode, 2); sel >= 0) {
    m_nReadStreamModeIdx = sel;
    // The driver's copy is set along with the dialog's. refreshFromDriver() reads that copy back,
    // so without this line the next refresh would undo the choice.
    m_nDriverReadStreamMode = sel;
  }
}

// Changes the type in the device and in the user configuration together, so that the two agree. It
// sends nothing to the board and does not refill the channel box; fillChannelCombo() does that
// when it next runs.
void CDlgSetupOpenBciCytonDaisy::OnSelBoardType() {
  const int sel = selectionOf(m_cmbBoardType, 1);
  if (!idle() || sel < 0 || !m_pDriver->m_pConfigUser) return;
  CExgDeviceBci* device = pickDevice();
  if (!device || sel > 1) return;
  const int type = sel == 0 ? int(CExgDriver::kTypeCyton) : int(CExgDriver::kTypeDaisy);
  device->m_nLinkType = type;
  m_pDriver->m_pConfigUser->m_nHardwareType = type;
}

void CDlgSetupOpenBciCytonDaisy::OnSelPort() {
  const int sel = selectionOf(m_cmbPort, 2);
  // Tells m_pFtdi as well, because fillPortCombo() and refreshFromDriver() take the selection from
  // getPortIdCurrent().
  if (m_pDriver && m_pDriver->m_pFtdi && sel >= 0) m_pDriver->m_pFtdi->setCurrentPortID(sel);
}

void CDlgSetupOpenBciCytonDaisy::OnSelWorkModality() {
  // Reads the fields first so that the UpdateData(FALSE) at the end writes back what the user has
  // typed rather than older member values.
  UpdateData(TRUE);
  if (const int sel = selectionOf(m_cmbWorkModality, 2); sel >= 0) {
    m_nWorkModalityIdx = sel;
    // The device takes the modality only if announceModality() returns true and pickDevice() finds
    // a device; the dialog's own index is kept in either case.
    if (announceModality(sel))
      if (CExgDeviceBci* device = pickDevice()) device->m_nBoardWord = sel;
  }
  UpdateData(FALSE);
}

void CDlgSetupOpenBciCytonDaisy::OnFieldChanged() {
  if (!m_bWritingFields) UpdateData(TRUE);
}

// Finds the channel that belongs to the changed list row, makes it current in the device and shows
// its name in the pin field.
void CDlgSetupOpenBciCytonDaisy::OnItemChangedList(NMHDR* notify, LRESULT* result) {
  if (result) *result = 0;
  // Goes by the list's own driver pointer and tests m_bWorking directly, because the worker may be
  // replacing the device records while this window still receives notifications.
  CExgDeviceBci* device = m_listElct.m_pDriver && !m_bWorking ? m_listElct.m_pDriver->getDevice(0) : nullptr;
  if (!device || !device->m_pChnlGeom) return;
  const int item = reinterpret_cast<NMLISTVIEW*>(notify)->iItem;
  for (uint32_t i = 0; i < device->m_pChnlGeom->Size(); ++i) {
    const OPENBCIPARAMV1* record = m_listElct.m_pDriver->getChnlParam(int(i));
    // List rows and channel indices need not agree, so the row stored in each record is compared.
    // If channel 5 is shown in row 2, a change in row 2 gives i = 5 and the text "Pin #5".
    if (!record || record->m_nListRow != item) continue;
    device->m_nCurGeom = int32_t(i);
    m_strPin = CMfcListOpenBciElctSns::channelName(*record, CString::Formatted(CString("Pin #%d"), int(i)));
    UpdateData(FALSE);
    return;
  }
  m_listElct.SetExtendedStyle(kListExStyle);
  // Reached when no record has this row; "Pin #-1" then marks that no channel is matched.
  m_strPin = CString::Formatted(CString("Pin #%d"), -1);
  UpdateData(FALSE);
}

void CDlgSetupOpenBciCytonDaisy::OnFindDevice() {
  if (!idle() || !m_pDriver->m_pFtdi) return;
  CWaitCursor wait;
  // Set before the worker starts, since the window goes on handling clicks and timer ticks during
  // the search. The connect button is disabled for the same time.
  m_bWorking = true;
  m_btnOpenConnect.EnableWindow(FALSE);
  // The search waits for the dongle for many seconds: it runs on a worker while this window
  // keeps handling its events.
  m_pDriver->runOnWorker([this] { return m_pDriver->findAllComDevices(); });
  // Refilled after the worker has returned, because the search can change the ports and the rows
  // must match their numbers again.
  fillPortCombo();
  m_btnOpenConnect.EnableWindow(TRUE);
  m_bWorking = false;
}

void CDlgSetupOpenBciCytonDaisy::OnOpenConnect() {
  if (!idle()) return;
  CWaitCursor wait;
  UpdateData(TRUE);
  if (!m_pDriver) return;
  // The driver gets the stream mode and the number of read attempts before the connection starts,
  // so that they are in place when the board is identified.
  m_nDriverReadStreamMode = m_nReadStreamModeIdx;
  m_pDriver->m_nReadAttempts = m_nReadAttempts;
  CFaceFtdiCdmqv* ftdi = m_pDriver->m_pFtdi;
  const int sel = m_cmbPort.GetCurSel();
  if (!ftdi || sel < 0 || m_cmbPort.GetCount() < 1) return;
  // An empty hold ends the handler here, before m_bWorking is set or a button is disabled, so
  // there is nothing to undo.
  UsbComRecord port = ftdi->holdUsbCom(sel);
  if (!port) return;
  m_bWorking = true;
  m_btnFindDevice.EnableWindow(FALSE);
  if (!port->isOpen()) port->openIdxSnDsLc();
  // The board is identified through the port chosen here (the driver keeps it); the
  // identification waits for the board, so it runs on a worker.
  CUsbComBscqv* chosen = port.get();
  // The worker gets a plain pointer. The local hold in port stays in scope until this call has
  // returned, so the port is held for as long as the worker uses it.
  const int connected = m_pDriver->runOnWorker([this, chosen] { return m_pDriver->_02connectCom2Device(nullptr, chosen, nullptr); });
  // The driver receives a lasting hold only if it connected and its m_pPort really is the chosen
  // port; otherwise the local hold simply ends with this method.
  if (connected && m_pDriver->m_pPort == chosen) m_pDriver->m_holdPort = port;
  m_btnFindDevice.EnableWindow(TRUE);
  m_bWorking = false;
}

void CDlgSetupOpenBciCytonDaisy::OnClosePort() {
  if (!idle() || !m_pDriver->m_pFtdi) return;
  const int sel = selectionOf(m_cmbPort, 2);
  if (sel < 0) return;
  if (CUsbComBscqv* port = m_pDriver->m_pFtdi->getUsbCom(sel)) port->closeDvc();
  // The row texts carry the open state, so they are rebuilt after closing.
  fillPortCombo();
}

void CDlgSetupOpenBciCytonDaisy::OnMonitor() {
  CWaitCursor wait;
  UpdateData(TRUE);
  if (idle()) {
    // Link state 3 means the status reading is running, and the button then acts as Stop. The stop
    // is just a request through m_nSnsStop; the caption changes in OnTimer() once the link state
    // has left 3.
    if (m_pDriver->m_nLinkState.load() == 3)
      m_pDriver->m_nSnsStop.store(1);
    else
      m_pDriver->readOpenBciStatus();
  }
  UpdateData(FALSE);
}

void CDlgSetupOpenBciCytonDaisy::OnOpenAllPorts() {
  UpdateData(TRUE);
  m_cmbPort.ResetContent();
  // The box was emptied above and is filled again only if openAllPorts() returns something other
  // than 0.
  if (idle() && m_pDriver->m_pFtdi && m_pDriver->m_pFtdi->openAllPorts() != 0) fillPortCombo();
}

void CDlgSetupOpenBciCytonDaisy::OnCloseAllPorts() {
  UpdateData(TRUE);
  if (!idle() || !m_pDriver->m_pFtdi) return;
  CFaceFtdiCdmqv& ftdi = *m_pDriver->m_pFtdi;
  // The facade answers 0 whatever happened: the ports themselves say whether they closed.
  bool allClosed = true;
  const int result = ftdi.closeAllPorts();
  // Null entries are passed over, and with no ports at all allClosed stays true, so the box is
  // cleared without a message.
  for (int i = 0; i < ftdi.size(); ++i)
    if (CUsbComBscqv* port = ftdi.getUsbCom(i); port && port->isOpen()) allClosed = false;
  if (result != 0 || allClosed)
    m_cmbPort.ResetContent();
  else
    AfxMessageBox("Close all port error!");
}

void CDlgSetupOpenBciCytonDaisy::OnRecordResponses() { m_nReport = m_nReport ? 0 : 1; }

void CDlgSetupOpenBciCytonDaisy::OnInitMenuPopup(CMenu* popup, UINT, BOOL) {
  // The check mark is worked out from m_nReport each time a menu opens, so the toggle itself need
  // not touch the menu. Popups without this command are unaffected.
  if (popup) popup->CheckMenuItem(kIdRecordResponses, MF_BYCOMMAND | (m_nReport == 1 ? MF_CHECKED : MF_UNCHECKED));
}

void CDlgSetupOpenBciCytonDaisy::OnOK() {
  // One exchange: a refused field is said once and keeps the window open.
  const BOOL valid = UpdateData(TRUE);
  // The driver gets these two values whether or not the exchange passed; just the closing depends
  // on valid.
  if (m_pDriver) {
    m_nDriverReadStreamMode = m_nReadStreamModeIdx;
    m_pDriver->m_nReadAttempts = m_nReadAttempts;
  }
  if (valid) EndDialog(IDOK);
}

void CDlgSetupOpenBciCytonDaisy::OnCancel() { CDialogEx::OnCancel(); }

void CDlgSetupOpenBciCytonDaisy::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // WM_SIZE can arrive while the window is being created, before the first data exchange has
  // attached the list.
  if (m_listElct.GetSafeHwnd()) {
    port_dialogs::stretchToClient(*this, m_listElct, cx, cy, kMargin);
    m_listElct.Invalidate(FALSE);
  }
}

// Each tick shows the driver's present state. The link state picks the Monitor caption and the
// enabled buttons, and m_nAcqStep picks the button that blinks.
void CDlgSetupOpenBciCytonDaisy::OnTimer(UINT_PTR id) {
  if (id != kTimerId) {
    CDialogEx::OnTimer(id);
    return;
  }
  // While a search or connection runs the worker replaces the device records: nothing here
  // touches them until it is done.
  if (!IsWindowVisible() || !idle()) return;
  CExgDeviceBci* device = pickDevice();
  const int link = m_pDriver->m_nLinkState.load();
  if (link == 3) {
    // The text the sensor-status thread appended moves into the channel's record; the driver
    // hands it over under its lock, so no byte is appended to a text being emptied.
    if (device && device->m_pChnlGeom && m_nChnlIdx >= 0 && uint32_t(m_nChnlIdx) < device->m_pChnlGeom->Size())
      if (OPENBCIPARAMV1* record = m_pDriver->getChnlParam(m_nChnlIdx)) {
        // The notes are replaced, not extended: the record holds the text collected since the
        // previous tick. It is stored before the rows are redrawn below, so the list shows it in
        // the same tick.
        record->m_sNotes = CString(m_pDriver->takeSnsStatus());
        m_pDriver->storeChnlParam(m_nChnlIdx);
      }
    // Double buffering keeps the rows from flickering as they are rewritten on each tick. It is
    // added again here because other code sets the list back to plain kListExStyle.
    m_listElct.SetExtendedStyle(m_listElct.GetExtendedStyle() | LVS_EX_DOUBLEBUFFER);
    if (device && device->m_pChnlGeom)
      for (uint32_t i = 0; i < device->m_pChnlGeom->Size(); ++i)
        if (m_listElct.m_pDriver && m_listElct.m_pDriver->getChnlParam(int(i))) m_listElct.updateElectrodeRow(int(i));
    m_btnMonitor.SetWindowText(CString("Stop"));
  } else {
    m_btnMonitor.SetWindowText(CString("Monitor"));
  }
  // A geometry without channels sets step 3. The step is loaded further down, so the connect
  // button blinks in this same tick.
  if (device && device->m_pChnlGeom && device->m_pChnlGeom->Size() == 0) m_pDriver->m_nAcqStep.store(3);
  const BOOL enable = link != 4;
  m_btnFindDevice.EnableWindow(enable);
  m_btnOpenConnect.EnableWindow(enable);
  m_btnClose.EnableWindow(enable);
  // The counter is reset before drawing and raised after it, so drawing sees 0, 1, 2, 3 and then 0
  // again. blinkRescan() is green on red text at 2 and the reverse otherwise: one tick in four
  // differs.
  if (m_nBlinkCount > 3) m_nBlinkCount = 0;
  const int step = m_pDriver->m_nAcqStep.load();
  if (step == -1 || step == 0)
    blinkRescan(&m_btnFindDevice, CString("Rescan"));
  else if (step == 2 || step == 3)
    blinkRescan(&m_btnOpenConnect, CString("Rescan"));
  ++m_nBlinkCount;
  // Writes the members over the controls on each tick. Edits handled by OnFieldChanged() keep what
  // is being typed, because that text was already read into the members.
  UpdateData(FALSE);
}

// Paints straight onto the button's client area, so the colours last until the button next
// repaints itself. Returns 1 even if there is no window to paint.
int CDlgSetupOpenBciCytonDaisy::blinkRescan(CWnd* button, CString text) {
  if (!button || !button->GetSafeHwnd()) return 1;
  CClientDC dc(button);
  CRect rect;
  button->GetClientRect(&rect);
  const bool lit = m_nBlinkCount == 2;
  m_lastBlinkFill = lit ? kGreen : kRed;
  m_lastBlinkText = lit ? kRed : kGreen;
  CFont* old = dc.SelectObject(&m_fontButton);
  dc.FillSolidRect(&rect, m_lastBlinkFill);
  dc.SetTextColor(m_lastBlinkText);
  dc.SetBkMode(TRANSPARENT);
  dc.DrawText(text, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The old font goes back before dc is destroyed, so that m_fontButton is no longer selected in a
  // device context.
  dc.SelectObject(old);
  // When blinking moves to another button, the previous one is repainted to get its normal look
  // back.
  if (m_pBlinkLast && m_pBlinkLast != button && m_pBlinkLast->GetSafeHwnd()) m_pBlinkLast->Invalidate();
  m_pBlinkLast = button;
  return 1;
}

namespace exgsetupdlg {

// The dialog and its list each keep the driver pointer: handlers use the first, row lookups the
// second. OnInitDialog() already reads it, and owner must stay valid while the window uses it.
CDialog* create(CExgDriverBciOpenqv* owner) {
  return afxui::makeModeless<CDlgSetupOpenBciCytonDaisy>([owner](CDlgSetupOpenBciCytonDaisy& dialog) {
    dialog.m_pDriver = owner;
    dialog.m_listElct.m_pDriver = owner;
  });
}

// The boxes are refilled first because refreshFromDriver() selects rows in them. A null dialog or
// one of another class gives 0.
int refresh(CDialog* dialog) {
  auto* setup = dynamic_cast<CDlgSetupOpenBciCytonDaisy*>(dialog);
  if (!setup) return 0;
  setup->fillChannelCombo();
  setup->fillPortCombo();
  return setup->refreshFromDriver();
}

int cleanList(CDialog* dialog) {
  auto* setup = dynamic_cast<CDlgSetupOpenBciCytonDaisy*>(dialog);
  return setup && setup->m_listElct.DeleteAllItems() ? 1 : 0;
}

int addRow(CDialog* dialog, int index) {
  auto* setup = dynamic_cast<CDlgSetupOpenBciCytonDaisy*>(dialog);
  return setup ? setup->m_listElct.insertElectrodeRow(index) : 0;
}

// Sets exactly kListExStyle, which drops the styles OnInitDialog() added; OnTimer() puts double
// buffering back while the link state is 3.
int setListStyles(CDialog* dialog) {
  auto* setup = dynamic_cast<CDlgSetupOpenBciCytonDaisy*>(dialog);
  if (!setup) return 0;
  setup->m_listElct.SetExtendedStyle(kListExStyle);
  return 1;
}

}  // namespace exgsetupdlg
