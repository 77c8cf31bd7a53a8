/*
 * Lets the user set up the electrodes of an OpenBCI board through a modeless dialog that sends its
 * commands to a shared controller. Button handlers pass the dialog's stored choices to the
 * controller, while selection and field handlers keep those choices in step with the controls.
 * Channel settings are both sent and written to the board's channel records, which the list shows.
 * A timer refreshes the window while it is visible, fetching the latest response and the rows
 * during monitoring. The controller does not create the dialog directly: start-up code at the end
 * fills a table of operations through which it creates, shows and destroys it. OK and Cancel only
 * hide the window, so the choices last until it is destroyed.
 */
#include "acquisition/me_acquisition_control_open_bci/DlgSetupElectrodeWifi.h"

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/me_acquisition_control_open_bci/FaceBoardShimqv.h"
#include "acquisition/me_acquisition_control_open_bci/MeBoardqvWifiOB.h"
#include "afxui/ModelessDialog.h"
#include "acquisition/openbci_board_core/OpenBciParamV1.h"
#include "acquisition/openbci_board_core/OpenBciSetupFields.h"
#include "acquisition/ports/serial_port/DlgPortShared.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Menu.h"

#include <algorithm>
#include <new>

namespace {

using D = CDlgSetupElectrodeWifi;
using namespace wifielectrode;
using namespace openbci_setup;

// Describes the window in dialog units, which scale with the font. The ids given here must match
// those in the message map and the data exchange, or a control would be drawn but do nothing.
afxui::DialogTemplate electrodeTemplate() {
  using afxui::Control;
  afxui::DialogTemplate t{.id = D::IDD,
                          .caption = "Setup Electrodes through WiFi",
                          .cx = 352,
                          .cy = 281,
                          .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                          .controls = {},
                          .menu = D::kMenu};
  // Shared by the combo boxes. CBS_DROPDOWNLIST allows no typed text, so a choice is always an
  // index into the list, which the handlers rely on.
  const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  t.controls = {
      {IDC_STATIC, Control::GroupBox, "Channel Settings", 7, 7, 236, 107},
      {D::kIdGetDefaultInfo, Control::PushButton, "Get Default Info", 11, 18, 65, 14, WS_TABSTOP},
      {D::kIdTurnAllOn, Control::PushButton, "Turn All On", 85, 18, 50, 14, WS_TABSTOP},
      {D::kIdTurnAllOff, Control::PushButton, "Turn All Off", 161, 18, 50, 14, WS_TABSTOP},
      {D::kIdChannel, Control::DropDownList, "", 12, 38, 66, 132, list},
      {D::kIdTurnOn, Control::PushButton, "Turn On", 86, 38, 50, 14, WS_TABSTOP},
      {D::kIdTurnOff, Control::PushButton, "Turn Off", 161, 38, 50, 14, WS_TABSTOP},
      {D::kIdSetChnlSelect, Control::PushButton, "Set Chnl Select", 12, 56, 65, 14, WS_TABSTOP},
      {D::kIdPowerDown, Control::CheckBox, "Power Down", 85, 58, 57, 10, WS_TABSTOP},
      {D::kIdGain, Control::DropDownList, "", 161, 58, 60, 99, list},
      {D::kIdSetAllChnls, Control::PushButton, "Set All Chnls", 12, 73, 65, 14, WS_TABSTOP},
      {D::kIdInputType, Control::DropDownList, "", 85, 74, 56, 113, list},
      {D::kIdWithinBias, Control::CheckBox, "Within BIAS", 161, 76, 70, 10, WS_TABSTOP},
      {D::kIdAllChnlDefault, Control::PushButton, "All Chnl Default", 12, 91, 65, 14, WS_TABSTOP},
      {D::kIdInputSrb2, Control::CheckBox, "Input to SRB2", 85, 95, 61, 10, WS_TABSTOP},
      {D::kIdAllNSrb1, Control::CheckBox, "All N input to SRB1", 161, 95, 77, 10, WS_TABSTOP},
      {IDC_STATIC, Control::GroupBox, "Electrode Impedance Measurements (31.5 Hz)", 7, 118, 236, 55},
      {D::kIdStartImp, Control::PushButton, "Start Imp Mea", 14, 132, 65, 14, WS_TABSTOP},
      {D::kIdPin, Control::DropDownList, "", 92, 133, 56, 113, list},
      {IDC_STATIC, Control::CenteredText, "Duration (ms)", 170, 135, 60, 8},
      {D::kIdStopImp, Control::PushButton, "Stop Imp Mea", 14, 151, 65, 14, WS_TABSTOP},
      {D::kIdAllElectrodes, Control::PushButton, "All Electrodes", 89, 151, 65, 14, WS_TABSTOP},
      {D::kIdDuration, Control::Edit, "", 168, 151, 64, 14, ES_AUTOHSCROLL | ES_NUMBER},
      {D::kIdTestSignal, Control::PushButton, "Test Signal", 252, 12, 40, 14, WS_TABSTOP},
      {D::kIdTestSignalBox, Control::DropDownList, "", 295, 13, 50, 114, list},
      {IDC_STATIC, Control::Text, "Test Modalities", 252, 32, 56, 8},
      {D::kIdWorkModality, Control::DropDownList, "", 295, 30, 50, 132, list},
      {D::kIdQuerySettings, Control::PushButton, "Query Settings", 252, 50, 93, 14, WS_TABSTOP},
      {D::kIdReset, Control::PushButton, "Reset", 252, 68, 93, 14, WS_TABSTOP},
      {D::kIdAttachDaisy, Control::PushButton, "Attach Daisy", 252, 86, 93, 14, WS_TABSTOP},
      {D::kIdRemoveDaisy, Control::PushButton, "Remove Daisy", 252, 104, 93, 14, WS_TABSTOP},
      {D::kIdMonitor, Control::PushButton, "Monitor", 252, 122, 93, 14, WS_TABSTOP},
      {IDOK, Control::DefPushButton, "OK", 252, 140, 45, 14, WS_TABSTOP},
      {IDCANCEL, Control::PushButton, "Cancel", 300, 140, 45, 14, WS_TABSTOP},
      {D::kIdList, Control::ListView, "", 7, 178, 338, 96, LVS_REPORT | LVS_ALIGNLEFT | WS_BORDER | WS_TABSTOP},
  };
  return t;
}

// Namespace-scope constants, so the template and the menu are registered during start-up, before a
// dialog asks for them by id.
const afxui::DialogTemplateRegistration registerElectrode(electrodeTemplate());
const afxui::MenuTemplateRegistration registerElectrodeMenu(
    {.id = D::kMenu,
     .items = {{D::kIdFile, "File", {}},
               {0, "Option", {{D::kIdRecordResponses, "Record Command Responses", {}}}}}});

// The EEG channels of a board: 8 on the Cyton, 16 with the Daisy module, 0 for other links.
int eegChannels(const CMeBoardqvWifiOBqv* board) {
  if (!board) return 0;
  return board->m_nLinkType == CFaceBoardShim::kTypeCyton ? 8 : board->m_nLinkType == CFaceBoardShim::kTypeDaisy ? 16 : 0;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSetupElectrodeWifi, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSetupElectrodeWifi, CDialogEx)
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_INITMENUPOPUP()
  ON_NOTIFY(LVN_ITEMCHANGED, kIdList, &CDlgSetupElectrodeWifi::onChannelRowSelected)
  ON_BN_CLICKED(kIdTurnOn, &CDlgSetupElectrodeWifi::OnTurnOn)
  ON_BN_CLICKED(kIdTurnOff, &CDlgSetupElectrodeWifi::OnTurnOff)
  ON_BN_CLICKED(kIdTurnAllOn, &CDlgSetupElectrodeWifi::OnTurnAllOn)
  ON_BN_CLICKED(kIdTurnAllOff, &CDlgSetupElectrodeWifi::OnTurnAllOff)
  ON_BN_CLICKED(kIdTestSignal, &CDlgSetupElectrodeWifi::OnTestSignal)
  ON_BN_CLICKED(kIdSetChnlSelect, &CDlgSetupElectrodeWifi::OnSetChnlSelect)
  ON_BN_CLICKED(kIdSetAllChnls, &CDlgSetupElectrodeWifi::OnSetAllChnls)
  ON_BN_CLICKED(kIdAllChnlDefault, &CDlgSetupElectrodeWifi::OnAllChnlDefault)
  ON_BN_CLICKED(kIdGetDefaultInfo, &CDlgSetupElectrodeWifi::OnGetDefaultInfo)
  ON_BN_CLICKED(kIdQuerySettings, &CDlgSetupElectrodeWifi::OnQuerySettings)
  ON_BN_CLICKED(kIdReset, &CDlgSetupElectrodeWifi::OnReset)
  ON_BN_CLICKED(kIdAttachDaisy, &CDlgSetupElectrodeWifi::OnAttachDaisy)
  ON_BN_CLICKED(kIdRemoveDaisy, &CDlgSetupElectrodeWifi::OnRemoveDaisy)
  ON_BN_CLICKED(kIdStartImp, &CDlgSetupElectrodeWifi::OnStartImp)
  ON_BN_CLICKED(kIdStopImp, &CDlgSetupElectrodeWifi::OnStopImp)
  ON_BN_CLICKED(kIdAllElectrodes, &CDlgSetupElectrodeWifi::OnAllElectrodes)
  ON_BN_CLICKED(kIdMonitor, &CDlgSetupElectrodeWifi::OnMonitor)
  ON_COMMAND(kIdRecordResponses, &CDlgSetupElectrodeWifi::OnRecordResponses)
  ON_CBN_SELCHANGE(kIdChannel, &CDlgSetupElectrodeWifi::OnSelChannel)
  ON_CBN_SELCHANGE(kIdGain, &CDlgSetupElectrodeWifi::OnSelGain)
  ON_CBN_SELCHANGE(kIdInputType, &CDlgSetupElectrodeWifi::OnSelInputType)
  ON_CBN_SELCHANGE(kIdTestSignalBox, &CDlgSetupElectrodeWifi::OnSelTestSignal)
  ON_CBN_SELCHANGE(kIdPin, &CDlgSetupElectrodeWifi::OnSelPin)
  ON_CBN_SELCHANGE(kIdWorkModality, &CDlgSetupElectrodeWifi::onModalityChange)
  ON_BN_CLICKED(kIdPowerDown, &CDlgSetupElectrodeWifi::OnFieldChanged)
  ON_BN_CLICKED(kIdWithinBias, &CDlgSetupElectrodeWifi::OnFieldChanged)
  ON_BN_CLICKED(kIdInputSrb2, &CDlgSetupElectrodeWifi::OnFieldChanged)
  ON_BN_CLICKED(kIdAllNSrb1, &CDlgSetupElectrodeWifi::OnFieldChanged)
  ON_EN_CHANGE(kIdDuration, &CDlgSetupElectrodeWifi::OnFieldChanged)
END_MESSAGE_MAP()

CDlgSetupElectrodeWifi::CDlgSetupElectrodeWifi(CWnd* parent) : CDialogEx(IDD, parent) {}

CDlgSetupElectrodeWifi::~CDlgSetupElectrodeWifi() = default;

// The qualified name is needed because this member hides the free function of the same name. The
// command handlers treat a non-null result as proof that m_pController can be used, and do not
// test it again.
CMeBoardqvWifiOBqv* CDlgSetupElectrodeWifi::selectedBoard() const { return wifielectrode::selectedBoard(m_pController); }

void CDlgSetupElectrodeWifi::DoDataExchange(CDataExchange* pDX) {
  // Writing the fields changes the duration edit; that change is not the user's.
  const wifielectrode::FlagWhile writing(m_bWritingFields, !pDX->m_bSaveAndValidate);
  CDialogEx::DoDataExchange(pDX);
  // The pin box is not part of the shared set of controls, so it is attached separately below.
  exchangeShared(pDX, {m_listElectrode, m_cmbTestSignal, m_cmbChannel, m_cmbGain, m_cmbInputType, m_cmbModality,
                       m_btnMonitor, m_bPowerDown, m_bBias, m_bSrb2, m_bSrb1, m_nDurationMs});
  DDX_Control(pDX, kIdPin, m_cmbPin);
}

BOOL CDlgSetupElectrodeWifi::OnInitDialog() {
  // The base call runs the first data exchange, which attaches the control members to their
  // windows. The list and the boxes can be used only after it.
  CDialogEx::OnInitDialog();
  SetIcon(AfxGetApp() ? AfxGetApp()->LoadIcon(kIcon) : nullptr, TRUE);

  m_listElectrode.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
  m_listElectrode.initImageLists();
  m_listElectrode.insertColumns();
  m_listElectrode.SetExtendedStyle(m_listElectrode.GetExtendedStyle() | LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP |
                                   LVS_EX_FULLROWSELECT);

  // The modality box needs its entries and selection before onModalityChange runs further down,
  // because that call reads the choice back from the box.
  fillBox(m_cmbModality, kModalities, kModalityCount);
  m_cmbModality.SetCurSel(m_nModality);
  if (m_pController) m_pController->getDevice(1);
  fillBox(m_cmbPin, kPinInputs, kPinInputCount);
  m_cmbPin.SetCurSel(m_nPin);

  fillChannelList();
  fillChannelBoxes(m_cmbTestSignal, m_nTestSignal, m_cmbGain, m_nGain, m_cmbInputType, 0);

  // Called directly, as setting a selection in code sends no CBN_SELCHANGE; this way the initial
  // modality goes through the same path as one the user picks.
  onModalityChange();
  m_nTimerId = SetTimer(kTimerId, UINT(m_nTimerMs));
  syncChoices();
  startStatusTexts();
  return TRUE;
}

// Puts the stored choices back into the boxes and fields. It runs at creation and again whenever
// the controller shows the hidden window. Without a controller the three boxes are left alone, but
// the other fields are still written.
int CDlgSetupElectrodeWifi::syncChoices() {
  if (m_pController) {
    m_cmbChannel.SetCurSel(m_nChannel);
    m_cmbTestSignal.SetCurSel(m_nTestSignal);
    m_cmbGain.SetCurSel(m_nGain);
  }
  UpdateData(FALSE);
  return 1;
}

// Refills the channel box from the board's geometry. If there is no board, no geometry or an
// unsupported link type, the box gets one line giving the reason and the result is 0.
int CDlgSetupElectrodeWifi::fillChannelList() {
  m_cmbChannel.ResetContent();
  CMeBoardqvWifiOBqv* board = selectedBoard();
  const int count = eegChannels(board);
  const char* missing = !board                ? "No OpenBCI Device"
                        : !board->m_pChnlGeom ? "No Channel Geometry"
                        : count == 0          ? "Device type error"
                                              : nullptr;
  if (missing) {
    m_nChannel = 0;
    m_cmbChannel.SetCurSel(m_cmbChannel.AddString(CString(missing)));
    return 0;
  }
  // Limited by both the link's channel count and the geometry size: a Cyton with 32 geometry
  // entries lists 8 channels. An entry that is null or has no name is shown by position, so index
  // 0 becomes "EEG 1".
  for (int i = 0; i < count && uint32_t(i) < board->m_pChnlGeom->Size(); ++i) {
    const CAcqChnlGeomqv* geom = (*board->m_pChnlGeom)[uint32_t(i)];
    const CString name = geom ? geom->getGeom2ChnlName() : CString();
    m_cmbChannel.AddString(name.IsEmpty() ? CString::Formatted(CString("EEG %d"), i + 1) : name);
  }
  // Keeps the earlier choice where it still exists: index 12 from a 16-channel list becomes 7 when
  // only 8 remain. The inner max covers an empty box, where GetCount() - 1 is -1 and std::clamp
  // would get an upper bound below its lower one.
  m_nChannel = std::clamp(m_nChannel, 0, std::max(0, m_cmbChannel.GetCount() - 1));
  m_cmbChannel.SetCurSel(m_nChannel);
  return 1;
}

// Channel commands go out only when the configured board exists.
void CDlgSetupElectrodeWifi::OnTurnOn() {
  if (selectedBoard()) m_pController->turnOnOffChnl(unsigned(m_nChannel), 1, m_bRecordResponses);
}

void CDlgSetupElectrodeWifi::OnTurnOff() {
  if (selectedBoard()) m_pController->turnOnOffChnl(unsigned(m_nChannel), 0, m_bRecordResponses);
}

// Sends one command per entry of the channel box, so its reach follows what fillChannelList last
// put there.
void CDlgSetupElectrodeWifi::turnAll(int on) {
  if (!selectedBoard()) return;
  for (int i = 0; i < m_cmbChannel.GetCount(); ++i) m_pController->turnOnOffChnl(unsigned(i), on, m_bRecordResponses);
}

void CDlgSetupElectrodeWifi::OnTurnAllOn() { turnAll(1); }
void CDlgSetupElectrodeWifi::OnTurnAllOff() { turnAll(0); }

void CDlgSetupElectrodeWifi::OnTestSignal() {
  if (selectedBoard()) m_pController->testSignalCtrlCmd(m_nTestSignal, m_bRecordResponses);
}

// Sends the dialog's settings to one channel, then stores them in that channel's record. A channel
// without geometry gives false before anything is sent. True means the command was issued; it does
// not tell whether the record was written too.
bool CDlgSetupElectrodeWifi::sendStoreChannel(int index) {
  CMeBoardqvWifiOBqv* board = selectedBoard();
  if (!geometryOf(board, index)) return false;
  // The gain list's index is the gain code the command carries; the record keeps the gain value.
  m_pController->sendChannelCommands(unsigned(index), m_bPowerDown, unsigned(m_nGain), unsigned(m_nInputType),
                                     m_bBias != 0, m_bSrb2 != 0, m_bSrb1 != 0, m_bRecordResponses);
  OPENBCIPARAMV1 record;
  // The record is read, altered and written back as a whole. If it cannot be read, nothing is
  // written, though the command has already gone out.
  if (readRecord(board, index, record)) {
    applyFields(record, {m_bPowerDown, m_nGain, m_nInputType, m_bBias, m_bSrb2, m_bSrb1});
    writeRecord(board, index, record);
  }
  return true;
}

void CDlgSetupElectrodeWifi::OnSetChnlSelect() {
  // UpdateData(TRUE) brings the check boxes into the members first; if the exchange fails, nothing
  // is sent.
  if (!UpdateData(TRUE) || !selectedBoard()) return;
  sendStoreChannel(m_nChannel);
}

// Gives every listed channel the same settings and stops at the first one without geometry;
// channels handled before that keep their new settings.
void CDlgSetupElectrodeWifi::OnSetAllChnls() {
  if (!UpdateData(TRUE)) return;
  const int count = eegChannels(selectedBoard());
  // The bound on count matters when the box holds only the line with a reason: it then has one
  // entry, but count is 0 and nothing is sent.
  for (int i = 0; i < m_cmbChannel.GetCount() && i < count; ++i)
    if (!sendStoreChannel(i)) break;
}

void CDlgSetupElectrodeWifi::OnAllChnlDefault() {
  if (selectedBoard()) m_pController->resetAllChnl2default(m_bRecordResponses);
}
void CDlgSetupElectrodeWifi::OnGetDefaultInfo() {
  if (selectedBoard()) m_pController->getAllChnlSetReport(m_bRecordResponses);
}
void CDlgSetupElectrodeWifi::OnQuerySettings() {
  if (selectedBoard()) m_pController->queryDeviceSettings(m_bRecordResponses);
}
void CDlgSetupElectrodeWifi::OnReset() {
  if (selectedBoard()) m_pController->resetBoard(m_bRecordResponses);
}
void CDlgSetupElectrodeWifi::OnAttachDaisy() {
  if (selectedBoard()) m_pController->daisyModuleAttach(m_bRecordResponses);
}
void CDlgSetupElectrodeWifi::OnRemoveDaisy() {
  if (selectedBoard()) m_pController->daisyModuleRemove(m_bRecordResponses);
}
void CDlgSetupElectrodeWifi::OnStartImp() {
  if (selectedBoard()) m_pController->impedanceMeasureStart(m_nChannel, m_nPin, m_bRecordResponses);
}
void CDlgSetupElectrodeWifi::OnStopImp() {
  if (selectedBoard()) m_pController->impedanceMeasureStop(m_nChannel, m_bRecordResponses);
}
// The duration is taken from the member without reading the edit here. It is current because
// OnFieldChanged copies each edit as it is typed.
void CDlgSetupElectrodeWifi::OnAllElectrodes() {
  if (selectedBoard()) m_pController->impedanceMeasureAllChnl(m_nDurationMs, m_nPin, m_bRecordResponses);
}

// Raises the stop flag only while the link state is kLinkMonitoring; in other states it just
// exchanges the fields. The caption is not changed here but by the timer, once the state itself
// has changed.
void CDlgSetupElectrodeWifi::OnMonitor() {
  CWaitCursor wait;
  UpdateData(TRUE);
  if (m_pController && m_pController->m_nLinkState.load() == kLinkMonitoring) m_pController->m_nSnsStop.store(1);
  UpdateData(FALSE);
}

// Only flips the flag. The check mark needs no update here, since OnInitMenuPopup sets it each
// time a menu opens.
void CDlgSetupElectrodeWifi::OnRecordResponses() { m_bRecordResponses = m_bRecordResponses ? 0 : 1; }

// Runs for each popup that opens, including those without this item; CheckMenuItem then finds no
// such command and changes nothing.
void CDlgSetupElectrodeWifi::OnInitMenuPopup(CMenu* popup, UINT, BOOL) {
  if (popup) popup->CheckMenuItem(kIdRecordResponses, MF_BYCOMMAND | (m_bRecordResponses ? MF_CHECKED : MF_UNCHECKED));
}

// As in the four handlers below, a negative result means there is no usable selection, and the
// earlier choice is kept, so the stored index does not become -1.
void CDlgSetupElectrodeWifi::OnSelChannel() {
  if (const int sel = selectionOf(m_cmbChannel, 2); sel >= 0) m_nChannel = sel;
}
void CDlgSetupElectrodeWifi::OnSelGain() {
  if (const int sel = selectionOf(m_cmbGain, 2); sel >= 0) m_nGain = sel;
}
void CDlgSetupElectrodeWifi::OnSelInputType() {
  if (const int sel = selectionOf(m_cmbInputType, 2); sel >= 0) m_nInputType = sel;
}
void CDlgSetupElectrodeWifi::OnSelPin() {
  if (const int sel = selectionOf(m_cmbPin, 2); sel >= 0) m_nPin = sel;
}
void CDlgSetupElectrodeWifi::OnSelTestSignal() {
  if (const int sel = selectionOf(m_cmbTestSignal, 1); sel >= 0) m_nTestSignal = sel;
}

// Remembers the chosen modality in the dialog in any case, but writes it to the board only if
// announceModality accepts it and a board is selected.
void CDlgSetupElectrodeWifi::onModalityChange() {
  UpdateData(TRUE);
  if (const int sel = selectionOf(m_cmbModality, 2); sel >= 0) {
    m_nModality = sel;
    if (announceModality(sel))
      if (CMeBoardqvWifiOBqv* board = selectedBoard()) workModality(*board) = sel;
  }
  UpdateData(FALSE);
}

// Writing the duration edit raises EN_CHANGE in the middle of an UpdateData(FALSE). Reading back
// at that moment could replace members with the contents of controls not yet written, so the flag
// set in DoDataExchange blocks it.
void CDlgSetupElectrodeWifi::OnFieldChanged() {
  if (!m_bWritingFields) UpdateData(TRUE);
}

// Makes the clicked row's channel the board's current geometry. The board comes from the list's
// own controller, the one its rows are drawn from.
void CDlgSetupElectrodeWifi::onChannelRowSelected(NMHDR* notify, LRESULT* result) {
  if (result) *result = 0;
  CMeBoardqvWifiOBqv* board = wifielectrode::selectedBoard(m_listElectrode.m_pController);
  if (!board || !board->m_pChnlGeom) return;
  const int item = reinterpret_cast<NMLISTVIEW*>(notify)->iItem;
  for (uint32_t i = 0; i < board->m_pChnlGeom->Size(); ++i) {
    OPENBCIPARAMV1 record;
    // The row number is looked up in the records because it need not equal the channel index: if
    // the record at index 5 has m_nListRow 2, clicking row 2 sets m_nCurGeom to 5.
    if (readRecord(board, int(i), record) && record.m_nListRow == item) {
      board->m_nCurGeom = int32_t(i);
      return;
    }
  }
  // Reached only when no record claims the row; m_nCurGeom then keeps its value.
  m_listElectrode.SetExtendedStyle(kListExStyle);
}

// Does not call the base class, whose OnOK would end the dialog. The window is only hidden, ready
// for showElectrode, and it stays open if the fields cannot be read.
void CDlgSetupElectrodeWifi::OnOK() {
  if (UpdateData(TRUE)) ShowWindow(SW_HIDE);
}

// Hides without undoing anything: commands already sent and records already stored remain in
// force.
void CDlgSetupElectrodeWifi::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgSetupElectrodeWifi::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // WM_SIZE can arrive while the window is being created, before the list is attached; the handle
  // test skips those early calls.
  if (m_listElectrode.GetSafeHwnd()) {
    port_dialogs::stretchToClient(*this, m_listElectrode, cx, cy, kMargin);
    m_listElectrode.Invalidate(FALSE);
  }
}

void CDlgSetupElectrodeWifi::OnTimer(UINT_PTR id) {
  if (id != kTimerId) {
    CDialogEx::OnTimer(id);
    return;
  }
  // The timer keeps running while the window is hidden, but the ticks do no work until it is shown
  // again.
  if (!IsWindowVisible() || !m_pController) return;
  CMeBoardqvWifiOBqv* board = selectedBoard();
  if (m_pController->m_nLinkState.load() == kLinkMonitoring) {
    OPENBCIPARAMV1 record;
    // The response is taken only after the selected channel's record could be read, so it is not
    // fetched without a place to put it. It is stored as that record's notes and appears with the
    // row update below.
    if (readRecord(board, m_nChannel, record)) {
      record.m_sNotes = CString(m_pController->m_sLastResponse.take());
      writeRecord(board, m_nChannel, record);
    }
    m_listElectrode.SetExtendedStyle(m_listElectrode.GetExtendedStyle() | LVS_EX_DOUBLEBUFFER);
    // The rows follow the list's controller, while the notes above went to the dialog's board.
    // Channels without a readable record are passed over, and record serves here only as scratch
    // space.
    CMeBoardqvWifiOBqv* listBoard = wifielectrode::selectedBoard(m_listElectrode.m_pController);
    if (listBoard && listBoard->m_pChnlGeom)
      for (uint32_t i = 0; i < listBoard->m_pChnlGeom->Size(); ++i)
        if (readRecord(listBoard, int(i), record)) m_listElectrode.updateChannelRow(int(i));
    // The caption is set from the link state on each visible tick, so it also follows changes that
    // did not start with this button.
    m_btnMonitor.SetWindowText(CString("Stop"));
  } else {
    m_btnMonitor.SetWindowText(CString("Monitor"));
  }
  // Applies whether or not monitoring is on, and repeats on each visible tick for as long as the
  // board's geometry is null or empty.
  if (board && (!board->m_pChnlGeom || board->m_pChnlGeom->Size() == 0)) m_pController->m_nAcqStep.store(3);
  // Writes the members over the controls on each tick. A new field must therefore have a handler
  // that copies user input into its member at once, or the next tick would wipe what was entered.
  UpdateData(FALSE);
}

namespace {

// The controller reaches this dialog through its dialog operations.
const bool registerElectrodeOps = [] {
  // The lambda runs during start-up as the initialiser of a constant; the value true serves only
  // to give that constant something to hold.
  FaceBoardShimDialogOps& ops = CFaceBoardShimqv::s_dialogOps;
  // Dialog and list each get the same controller, because both look up the board through their own
  // pointer. These are plain pointers, so the controller must outlive the dialog.
  ops.createElectrode = [](CFaceBoardShimqv* owner, CWifiUtilityqv*) {
    return afxui::makeModeless<CDlgSetupElectrodeWifi>([owner](CDlgSetupElectrodeWifi& dlg) {
      dlg.m_pController = owner;
      dlg.m_listElectrode.m_pController = owner;
    });
  };
  // The choices are synchronised after showing, so a window that was hidden comes back with the
  // stored values. This operation and the three below use dlg without a null test: the caller must
  // pass a live dialog.
  ops.showElectrode = [](CDlgSetupElectrodeWifi* dlg) {
    dlg->ShowWindow(SW_SHOW);
    return dlg->syncChoices();
  };
  ops.cleanElectrodeRows = [](CDlgSetupElectrodeWifi* dlg) { return dlg->m_listElectrode.DeleteAllItems() ? 1 : 0; };
  ops.addElectrodeRow = [](CDlgSetupElectrodeWifi* dlg, int index) { return dlg->m_listElectrode.insertChannelRow(index); };
  ops.setElectrodeListStyle = [](CDlgSetupElectrodeWifi* dlg) {
    dlg->m_listElectrode.SetExtendedStyle(kListExStyle);
    return 1;
  };
  ops.destroyElectrode = afxui::endModeless<CDlgSetupElectrodeWifi>;
  return true;
}();

}  // namespace
