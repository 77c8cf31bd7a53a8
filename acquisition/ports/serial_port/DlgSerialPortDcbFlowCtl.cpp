/*
 * Moves the DCB settings of a serial port into member fields, from there into the dialog's
 * controls, and back again. Two port families are served, chosen by m_bMegSP: one is edited
 * through the pointer its getDCB returns, the other through the copy in m_spDcb, which goes back
 * with setDCB. showDcb loads and applyDcb stores. showControls overwrites the controls with the
 * fields, so a method that needs the user's input calls UpdateData(TRUE) first. Set m_bMegSP and
 * the matching port pointer before the dialog opens, because OnInitDialog already reads the DCB.
 */
#include "acquisition/ports/serial_port/DlgSerialPortDcbFlowCtl.h"

#include "acquisition/ports/serial_port/DlgCommPropt.h"
#include "afx/MessageBox.h"

namespace {

using C = afxui::Control;

// Registered during static initialisation, ahead of any dialog created from running program code.
// The ids stand here as plain numbers and must agree with the kId constants of the class, through
// which DoDataExchange and the message map find the controls.
const afxui::DialogTemplateRegistration registerDcbFlowCtl({
    .id = CDlgSerialPortDcbFlowCtl::IDD,
    .caption = "DCB and Serial port flow control",
    .cx = 420, .cy = 300, .fontName = "MS Shell Dlg", .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, C::Text, "Baud", 7, 9, 60, 8},
        {3598, C::DropDownList, "", 70, 7, 80, 100, WS_VSCROLL},
        {IDC_STATIC, C::Text, "Parity", 7, 25, 60, 8},
        {3594, C::DropDownList, "", 70, 23, 80, 100, WS_VSCROLL},
        {IDC_STATIC, C::Text, "Data bits (ByteSize)", 7, 41, 60, 8},
        {3597, C::DropDownList, "", 70, 39, 80, 100, WS_VSCROLL},
        {IDC_STATIC, C::Text, "Stop bits", 7, 57, 60, 8},
        {3592, C::DropDownList, "", 70, 55, 80, 100, WS_VSCROLL},
        {3593, C::DropDownList, "", 70, 71, 80, 100, WS_VSCROLL},
        {3649, C::CheckBox, "Enable Parity", 160, 7, 80, 10},
        {3650, C::CheckBox, "Binary (No EOF check)", 160, 19, 100, 10},
        {3628, C::CheckBox, "Discard NULL byte", 160, 31, 100, 10},
        {3629, C::CheckBox, "Abort On Error (Error->Stop ReadWrite until ClearCommError)", 160, 43, 250, 10},
        {3630, C::CheckBox, "Enable Error Replacement", 160, 55, 100, 10},
        {IDC_STATIC, C::Text, "Char to replace parity error", 160, 69, 100, 8},
        {3579, C::Edit, "", 265, 67, 40, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, C::Text, "Character signal the end of data", 160, 85, 100, 8},
        {3580, C::Edit, "", 265, 83, 40, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, C::Text, "Character signal an event", 160, 101, 100, 8},
        {3581, C::Edit, "", 265, 99, 40, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, C::GroupBox, "Hardware  flow control", 7, 118, 200, 110},
        {3627, C::CheckBox, "CTS Out Monit (Off->stop)", 12, 130, 190, 10},
        {3626, C::CheckBox, "DSR Output Monit (Off->stop)", 12, 142, 190, 10},
        {3625, C::CheckBox, "DSR Sense (High-Receive; Low-Ignore)", 12, 154, 190, 10},
        {IDC_STATIC, C::Text, "RTS control", 12, 170, 50, 8},
        {3595, C::DropDownList, "", 65, 168, 135, 100, WS_VSCROLL},
        {IDC_STATIC, C::Text, "DTR control", 12, 186, 50, 8},
        {3596, C::DropDownList, "", 65, 184, 135, 100, WS_VSCROLL},
        {IDC_STATIC, C::Text, "Both transmission and reception", 12, 202, 190, 8},
        {3642, C::PushButton, "RTS-CTS", 12, 212, 50, 14},
        {3648, C::PushButton, "DTR-DSR", 66, 212, 50, 14},
        {IDC_STATIC, C::GroupBox, "Software flow control", 212, 118, 200, 140},
        {3619, C::CheckBox, "Output Xon/off(Receive Xon-send; Xoff->Stop)", 217, 130, 190, 10},
        {3620, C::CheckBox, "Input Xon/off (XoffLim full-send Xoff; XonLim Empty-send Xon)", 217, 142, 190, 10},
        {3621, C::CheckBox, "Continue flow on XOFF (True-No Stop; False-Stop until Xon)", 217, 154, 190, 10},
        {IDC_STATIC, C::Text, "XON limit", 217, 168, 40, 8},
        {3575, C::Edit, "", 260, 166, 40, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, C::Text, "XON char", 305, 168, 40, 8},
        {3576, C::Edit, "", 350, 166, 40, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, C::Text, "XOFF limit", 217, 184, 40, 8},
        {3577, C::Edit, "", 260, 182, 40, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, C::Text, "XOFF char", 305, 184, 40, 8},
        {3578, C::Edit, "", 350, 182, 40, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, C::Text, "Xon limit(Use byte in InBuff-InXon/off RtsCtrl DtrCtl)", 217, 198, 190, 8},
        {IDC_STATIC, C::Text, "Xoff limit(Free byte in InBuff-InXon/off RtsCtrl DtrCtl, > 0)", 217, 208, 190, 8},
        {IDC_STATIC, C::Text, "Both transmission and reception", 217, 218, 190, 8},
        {3635, C::PushButton, "Xon/Xoff", 217, 238, 50, 14},
        {3644, C::PushButton, "None", 271, 238, 50, 14},
        {3582, C::Edit, "", 7, 262, 300, 12, ES_AUTOHSCROLL | ES_READONLY},
        {3645, C::PushButton, "Get Buf Info", 312, 261, 50, 14},
        {3651, C::PushButton, "CommPropt", 366, 261, 50, 14},
        {3646, C::PushButton, "Get OpenCom...", 7, 280, 60, 14},
        {3647, C::PushButton, "Set OpenCom ", 71, 280, 60, 14},
        {IDOK, C::DefPushButton, "Ok", 310, 280, 50, 14},
        {IDCANCEL, C::PushButton, "Cancel", 364, 280, 50, 14},
    }});

// The position in this table is the list index of the rate, so the baud list has to keep the same
// order. baudToIndex and indexToBaud repeat the length as 15; change them together with the table.
constexpr DWORD kBauds[15] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400,
                              19200, 38400, 56000, 57600, 115200, 128000, 256000};
// The position of a text equals the fDtrControl value it stands for: 0 disable, 1 enable, 2
// handshake. Inserting a text in the middle would make applyDcb write a different mode from the
// one chosen.
const char* const kDtrNames[3] = {"Disable (Open->off)", "Enable(Open->on)", "Handshake (No Esc Adjust)"};
// The same rule holds for fRtsControl, which has a fourth value, 3, for toggle.
const char* const kRtsNames[4] = {"Disable (Open->off)", "Enable(Open->on)", "Handshake (Empty-on; No Esc Adjust)",
                                  "Toggle (High-data2send; Off-no data)"};

// N is taken from the array, so a longer table needs no change here. ResetContent keeps a second
// call from doubling the entries, and a null box is skipped.
template <size_t N>
void fill(CComboBox* box, const char* const (&names)[N]) {
  if (!box) return;
  box->ResetContent();
  for (const char* name : names) box->AddString(CString(name));
}

// A choice within [0, n) or none.
int choice(int value, int n) { return value >= 0 && value < n ? value : -1; }

}  // namespace

// The hardware and software flow check boxes and the four XON/XOFF edits write to the DCB as soon
// as they change. Data bits, stop bits and the RTS and DTR lists have no handler and wait for the
// next apply. Since applyDcb stores the whole dialog, ticking one flow box also sends a data bits
// choice made earlier.
IMPLEMENT_DYNAMIC(CDlgSerialPortDcbFlowCtl, CDialog)

BEGIN_MESSAGE_MAP(CDlgSerialPortDcbFlowCtl, CDialog)
  ON_BN_CLICKED(kIdSetOpenCom, &CDlgSerialPortDcbFlowCtl::OnSetOpenCom)
  ON_BN_CLICKED(kIdGetOpenCom, &CDlgSerialPortDcbFlowCtl::OnGetOpenCom)
  ON_BN_CLICKED(kIdGetBufInfo, &CDlgSerialPortDcbFlowCtl::OnGetBufInfo)
  ON_BN_CLICKED(kIdCommPropt, &CDlgSerialPortDcbFlowCtl::OnCommPropt)
  ON_BN_CLICKED(kIdXonXoff, &CDlgSerialPortDcbFlowCtl::OnXonXoff)
  ON_BN_CLICKED(kIdDtrDsr, &CDlgSerialPortDcbFlowCtl::OnDtrDsr)
  ON_BN_CLICKED(kIdNone, &CDlgSerialPortDcbFlowCtl::OnNone)
  ON_BN_CLICKED(kIdRtsCts, &CDlgSerialPortDcbFlowCtl::OnRtsCts)
  ON_BN_CLICKED(kIdCtsOut, &CDlgSerialPortDcbFlowCtl::OnApplyWhenDcb)
  ON_BN_CLICKED(kIdDsrOut, &CDlgSerialPortDcbFlowCtl::OnApplyWhenDcb)
  ON_BN_CLICKED(kIdDsrSense, &CDlgSerialPortDcbFlowCtl::OnApplyWhenDcb)
  ON_BN_CLICKED(kIdOutX, &CDlgSerialPortDcbFlowCtl::OnApplyWhenDcb)
  ON_BN_CLICKED(kIdInX, &CDlgSerialPortDcbFlowCtl::OnApplyWhenDcb)
  ON_BN_CLICKED(kIdContinueOnXoff, &CDlgSerialPortDcbFlowCtl::OnApplyWhenDcb)
  ON_EN_CHANGE(kIdXonLim, &CDlgSerialPortDcbFlowCtl::OnApplyWhenDcb)
  ON_EN_CHANGE(kIdXonChar, &CDlgSerialPortDcbFlowCtl::OnApplyWhenDcb)
  ON_EN_CHANGE(kIdXoffLim, &CDlgSerialPortDcbFlowCtl::OnApplyWhenDcb)
  ON_EN_CHANGE(kIdXoffChar, &CDlgSerialPortDcbFlowCtl::OnApplyWhenDcb)
  ON_CBN_SELCHANGE(kIdSpare, &CDlgSerialPortDcbFlowCtl::OnApplyWhenDcb)
  ON_CBN_SELCHANGE(kIdBaud, &CDlgSerialPortDcbFlowCtl::OnBaudChange)
  ON_CBN_SELCHANGE(kIdParity, &CDlgSerialPortDcbFlowCtl::OnParityChange)
  ON_BN_CLICKED(kIdParityCheck, &CDlgSerialPortDcbFlowCtl::OnParityChange)
END_MESSAGE_MAP()

CDlgSerialPortDcbFlowCtl::CDlgSerialPortDcbFlowCtl(CWnd* parent) : CDialog(IDD, parent) {}

// Covers the case where the object dies without its DestroyWindow having run; after that call the
// pointer is already null and nothing is left to do. The explicit delete relies on the properties
// dialog not deleting itself when its window goes.
CDlgSerialPortDcbFlowCtl::~CDlgSerialPortDcbFlowCtl() {
  if (m_pDlgCommProp) {
    if (m_pDlgCommProp->GetSafeHwnd()) m_pDlgCommProp->DestroyWindow();
    delete m_pDlgCommProp;
    m_pDlgCommProp = nullptr;
  }
}

// The properties dialog was created with this window as parent, so it is taken down while the
// parent still exists. Clearing the pointer keeps the destructor from deleting it a second time.
BOOL CDlgSerialPortDcbFlowCtl::DestroyWindow() {
  if (m_pDlgCommProp) {
    if (m_pDlgCommProp->GetSafeHwnd()) m_pDlgCommProp->DestroyWindow();
    delete m_pDlgCommProp;
    m_pDlgCommProp = nullptr;
  }
  return CDialog::DestroyWindow();
}

// For example 9600 gives 6 and 115200 gives 12. The match is exact, so a custom rate such as
// 250000 gives -1 and the list shows no choice.
int CDlgSerialPortDcbFlowCtl::baudToIndex(DWORD baud) {
  for (int i = 0; i < 15; ++i)
    if (kBauds[i] == baud) return i;
  return -1;
}

// Position 6 gives 9600. Without a choice applyDcb still writes a rate, 115200, unlike the other
// lists, which leave their DCB member alone.
DWORD CDlgSerialPortDcbFlowCtl::indexToBaud(int index) { return index >= 0 && index < 15 ? kBauds[index] : 115200; }

// Serves both directions, depending on the UpdateData argument. Text that does not parse as a
// number makes UpdateData(TRUE) return FALSE, and showDcb and applyDcb then stop before they reach
// the port. The special characters are numeric fields, so XON is entered as 17, not as the
// character itself.
void CDlgSerialPortDcbFlowCtl::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_CBIndex(pDX, kIdBaud, m_baud);
  DDX_CBIndex(pDX, kIdParity, m_parity);
  DDX_CBIndex(pDX, kIdDataBits, m_dataBits);
  DDX_CBIndex(pDX, kIdStopBits, m_stopBits);
  DDX_CBIndex(pDX, kIdSpare, m_spare);
  DDX_CBIndex(pDX, kIdRtsControl, m_rts);
  DDX_CBIndex(pDX, kIdDtrControl, m_dtr);
  DDX_Check(pDX, kIdBinary, m_fBinary);
  DDX_Check(pDX, kIdCtsOut, m_fOutxCtsFlow);
  DDX_Check(pDX, kIdDsrOut, m_fOutxDsrFlow);
  DDX_Check(pDX, kIdContinueOnXoff, m_fTXContinueOnXoff);
  DDX_Check(pDX, kIdOutX, m_fOutX);
  DDX_Check(pDX, kIdNull, m_fNull);
  DDX_Check(pDX, kIdErrorReplace, m_fErrorChar);
  DDX_Check(pDX, kIdDsrSense, m_fDsrSensitivity);
  DDX_Check(pDX, kIdInX, m_fInX);
  DDX_Check(pDX, kIdParityCheck, m_fParity);
  DDX_Check(pDX, kIdAbortOnError, m_fAbortOnError);
  DDX_Text(pDX, kIdXonLim, m_xonLim);
  DDX_Text(pDX, kIdXoffLim, m_xoffLim);
  DDX_Text(pDX, kIdXonChar, m_xonChar);
  DDX_Text(pDX, kIdXoffChar, m_xoffChar);
  DDX_Text(pDX, kIdErrorChar, m_errorChar);
  DDX_Text(pDX, kIdEofChar, m_eofChar);
  DDX_Text(pDX, kIdEvtChar, m_evtChar);
  DDX_Text(pDX, kIdBufInfo, m_strBufInfo);
}

// Does nothing before the window exists, which lets the loading methods run on a dialog that has
// not been created. Input not yet fetched with UpdateData(TRUE) is replaced by the fields.
void CDlgSerialPortDcbFlowCtl::showControls() {
  if (!GetSafeHwnd()) return;
  UpdateData(FALSE);
}

// The pointer leads into the port object itself, so it is good only while that port lives. Use
// getPortDcb where the device's current settings matter.
const DCB* CDlgSerialPortDcbFlowCtl::heldDcb() const {
  if (m_bMegSP) return m_pMegSP ? &m_pMegSP->m_dcb : nullptr;
  return m_pSP ? &m_pSP->storedDCB() : nullptr;
}

// Either branch asks the port for a fresh DCB first, so edits made to a held copy but not handed
// over do not survive this call in the second family.
DCB* CDlgSerialPortDcbFlowCtl::getPortDcb() {
  if (m_bMegSP) return m_pMegSP ? m_pMegSP->getDCB(nullptr) : nullptr;
  if (!m_pSP || !m_pSP->getDCB(nullptr)) return nullptr;
  // Copied because storedDCB is not edited in place here. The returned pointer aims at m_spDcb, so
  // the next call overwrites what an earlier caller received.
  m_spDcb = m_pSP->storedDCB();
  return &m_spDcb;
}

BOOL CDlgSerialPortDcbFlowCtl::OnInitDialog() {
  CDialog::OnInitDialog();
  // The lists need their entries before a position can be selected: choosing index 4 in an empty
  // list selects nothing. That is why filling comes ahead of showDcb and showControls.
  fillSerialDcbLists(*static_cast<CComboBox*>(GetDlgItem(kIdBaud)), *static_cast<CComboBox*>(GetDlgItem(kIdParity)),
                     *static_cast<CComboBox*>(GetDlgItem(kIdDataBits)),
                     *static_cast<CComboBox*>(GetDlgItem(kIdStopBits)));
  fill(static_cast<CComboBox*>(GetDlgItem(kIdDtrControl)), kDtrNames);
  fill(static_cast<CComboBox*>(GetDlgItem(kIdRtsControl)), kRtsNames);
  const SerialDialogPort port{m_pSP, m_pMegSP, m_bMegSP};
  if (const DCB* dcb = port.open() ? heldDcb() : nullptr) {
    m_baud = baudToIndex(dcb->BaudRate);
    m_parity = choice(dcb->Parity, 5);
    m_dataBits = choice(dcb->ByteSize - 4, 5);
    m_stopBits = choice(dcb->StopBits, 3);
    m_dtr = choice(static_cast<int>(dcb->fDtrControl), 3);
    m_rts = choice(static_cast<int>(dcb->fRtsControl), 4);
  }
  showDcb();
  showControls();
  return TRUE;
}

// Returns 1 when the fields were loaded, 0 on unparsable input or when no DCB can be had. Fetching
// the controls first preserves values that have no DCB member, such as m_spare and the buffer
// text, through the redraw at the end.
int CDlgSerialPortDcbFlowCtl::showDcb() {
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  const DCB* dcb = getPortDcb();
  if (!dcb) {
    AfxMessageBox(CString("Can't find Opened Com?"));
    return 0;
  }
  m_baud = baudToIndex(dcb->BaudRate);
  m_fBinary = dcb->fBinary;
  m_fParity = dcb->fParity;
  m_fOutxCtsFlow = dcb->fOutxCtsFlow;
  m_fOutxDsrFlow = dcb->fOutxDsrFlow;
  m_dtr = choice(static_cast<int>(dcb->fDtrControl), 3);
  m_fDsrSensitivity = dcb->fDsrSensitivity;
  m_fTXContinueOnXoff = dcb->fTXContinueOnXoff;
  m_fOutX = dcb->fOutX;
  m_fInX = dcb->fInX;
  m_fErrorChar = dcb->fErrorChar;
  m_fNull = dcb->fNull;
  m_rts = choice(static_cast<int>(dcb->fRtsControl), 4);
  m_fAbortOnError = dcb->fAbortOnError;
  m_xonLim = dcb->XonLim;
  m_xoffLim = dcb->XoffLim;
  // ByteSize 4 to 8 maps to positions 0 to 4, so 8 data bits gives 4. The subtraction is done in
  // int: a ByteSize of 0 yields -4, which choice turns into -1 instead of a huge position.
  m_dataBits = choice(dcb->ByteSize - 4, 5);
  m_parity = choice(dcb->Parity, 5);
  m_stopBits = choice(dcb->StopBits, 3);
  m_xoffChar = static_cast<BYTE>(dcb->XoffChar);
  m_xonChar = static_cast<BYTE>(dcb->XonChar);
  // DCB characters are plain char and may be negative. Without the cast to BYTE, 0x91 would be
  // sign-extended in the UINT field and shown as 4294967185 instead of 145.
  m_errorChar = static_cast<BYTE>(dcb->ErrorChar);
  m_eofChar = static_cast<BYTE>(dcb->EofChar);
  m_evtChar = static_cast<BYTE>(dcb->EvtChar);
  showControls();
  return 1;
}

// Reads the controls, then a fresh DCB, and lays the fields over it, so members the dialog does
// not cover keep what the port reported. Returns 1 on success, 0 on unparsable input, a missing
// DCB or a refused setDCB.
int CDlgSerialPortDcbFlowCtl::applyDcb() {
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  DCB* dcb = getPortDcb();
  if (!dcb) {
    AfxMessageBox(CString("Can't find Opened Com?"));
    return 0;
  }
  dcb->BaudRate = indexToBaud(m_baud);
  dcb->fBinary = m_fBinary ? 1 : 0;
  dcb->fParity = m_fParity ? 1 : 0;
  dcb->fOutxCtsFlow = m_fOutxCtsFlow ? 1 : 0;
  dcb->fOutxDsrFlow = m_fOutxDsrFlow ? 1 : 0;
  // A list without a choice keeps the member the device reported.
  if (m_dtr >= 0) dcb->fDtrControl = static_cast<DWORD>(m_dtr) & 3;
  dcb->fDsrSensitivity = m_fDsrSensitivity ? 1 : 0;
  dcb->fTXContinueOnXoff = m_fTXContinueOnXoff ? 1 : 0;
  dcb->fOutX = m_fOutX ? 1 : 0;
  dcb->fInX = m_fInX ? 1 : 0;
  dcb->fErrorChar = m_fErrorChar ? 1 : 0;
  dcb->fNull = m_fNull ? 1 : 0;
  if (m_rts >= 0) dcb->fRtsControl = static_cast<DWORD>(m_rts) & 3;
  dcb->fAbortOnError = m_fAbortOnError ? 1 : 0;
  // The limits are 16 bits wide in the DCB while the fields are UINT, so just the low 16 bits
  // arrive: 65537 would be stored as 1.
  dcb->XonLim = static_cast<WORD>(m_xonLim);
  dcb->XoffLim = static_cast<WORD>(m_xoffLim);
  // Reverses the offset used when loading: position 3 becomes 7 data bits, and -1 leaves ByteSize
  // as it was.
  if (m_dataBits >= 0) dcb->ByteSize = static_cast<BYTE>(m_dataBits + 4);
  if (m_parity >= 0) dcb->Parity = static_cast<BYTE>(m_parity);
  if (m_stopBits >= 0) dcb->StopBits = static_cast<BYTE>(m_stopBits);
  dcb->XoffChar = static_cast<char>(m_xoffChar);
  dcb->XonChar = static_cast<char>(m_xonChar);
  dcb->ErrorChar = static_cast<char>(m_errorChar & 0xFF);
  dcb->EofChar = static_cast<char>(m_eofChar);
  dcb->EvtChar = static_cast<char>(m_evtChar);
  // The second family keeps its DCB to itself: the edited copy is handed to the port (held
  // only, the port's next getDCB would reread the device over the edits and lose them).
  if (!m_bMegSP) return m_pSP->setDCB(dcb) ? 1 : 0;
  // No hand-over is needed for the first family: dcb is the pointer its getDCB returned, and the
  // assignments above went straight into that structure.
  return 1;
}

// Clears the result before asking, so a caller never sees leftovers after a failure.
bool CDlgSerialPortDcbFlowCtl::readProperties(COMMPROP& out) {
  const SerialDialogPort port{m_pSP, m_pMegSP, m_bMegSP};
  out = COMMPROP{};
  // The lambda is generic because the two port classes are unrelated types here; each has to offer
  // getCommProperties taking a COMMPROP pointer.
  if (!port.present() || !port.call([&](auto& p) { return p.getCommProperties(&out); })) {
    AfxMessageBox(CString("Get communicaiton properties error"));
    return false;
  }
  return true;
}

// Puts proposals into the two limit fields and shows them; it does not call applyDcb itself.
// Returns 0 without an open port, a held DCB or readable properties.
int CDlgSerialPortDcbFlowCtl::suggestXonXoffLimits() {
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  const SerialDialogPort port{m_pSP, m_pMegSP, m_bMegSP};
  const DCB* dcb = port.open() ? heldDcb() : nullptr;
  if (!dcb) return 0;
  COMMPROP props{};
  if (!readProperties(props)) return 0;
  // The limits in this text are the ones the port holds now, so they can be compared with the
  // proposals placed in the edits below.
  m_strBufInfo.Format(u"InBuf Max:%d Use:%d XonLim:%d XoffLim:%d ", static_cast<int>(props.dwMaxRxQueue),
                      static_cast<int>(props.dwCurrentRxQueue), static_cast<int>(dcb->XonLim),
                      static_cast<int>(dcb->XoffLim));
  // With a queue of 4096 bytes this gives an XOFF limit of 2730 and an XON limit of 682. XoffLim
  // counts free bytes, so XOFF goes out at about 1366 bytes used, and XON once the queue has
  // drained to 682. The gap between 1366 and 682 keeps the two signals from alternating rapidly.
  m_xoffLim = static_cast<UINT>(2u * props.dwMaxRxQueue / 3u);
  m_xonLim = static_cast<UINT>(props.dwMaxRxQueue / 6u);
  showControls();
  return 1;
}

// The controls are fetched first so that the redraw does not throw away other input still waiting
// in the dialog.
void CDlgSerialPortDcbFlowCtl::onParitySelChange() {
  UpdateData(TRUE);
  m_fParity = 0;
  showControls();
}

void CDlgSerialPortDcbFlowCtl::OnOK() {
  applyDcb();
  EndDialog(IDOK);
}

void CDlgSerialPortDcbFlowCtl::OnSetOpenCom() { applyDcb(); }

// The order matters: showDcb loads the port's own limits, and the proposals then replace them in
// the edits. Swapped, the proposals would be lost.
void CDlgSerialPortDcbFlowCtl::OnGetOpenCom() {
  showDcb();
  suggestXonXoffLimits();
}

void CDlgSerialPortDcbFlowCtl::OnGetBufInfo() { suggestXonXoffLimits(); }

// The properties dialog is modeless and created once; later clicks reuse it and refresh its
// contents.
void CDlgSerialPortDcbFlowCtl::OnCommPropt() {
  if (!m_pDlgCommProp) {
    m_pDlgCommProp = new CDlgCommPropt(this);
    if (!m_pDlgCommProp->Create(CDlgCommPropt::IDD, this)) {
      // Resetting the pointer lets the next click try again instead of using a dialog without a
      // window.
      delete m_pDlgCommProp;
      m_pDlgCommProp = nullptr;
      AfxMessageBox(CString("Create CommProp Dialog failed!"));
      return;
    }
  }
  m_pDlgCommProp->m_pMegSP = m_bMegSP ? m_pMegSP : nullptr;
  if (m_bMegSP && m_pMegSP) {
    // The first family keeps its properties in the port object and these are copied as they are;
    // the second is queried now. If that query fails, the properties dialog keeps the values it
    // had.
    m_pDlgCommProp->m_commProp = m_pMegSP->m_commProp;
  } else {
    const SerialDialogPort port{m_pSP, m_pMegSP, m_bMegSP};
    COMMPROP props{};
    if (port.open() && m_pSP->getCommProperties(&props)) m_pDlgCommProp->m_commProp = props;
  }
  m_pDlgCommProp->ShowWindow(SW_SHOW);
  // The text has to be built from m_commProp before UpdateData(FALSE) can carry it to the
  // controls.
  m_pDlgCommProp->formatCommProp2Text();
  m_pDlgCommProp->UpdateData(FALSE);
  m_pDlgCommProp->BringWindowToTop();
}

// Shared opening of the Xon/Xoff and DTR-DSR presets. A port that is not open ends it without a
// message, while a failed read reports itself.
bool CDlgSerialPortDcbFlowCtl::presetStart(DCB& dcb, COMMPROP& props) {
  const SerialDialogPort port{m_pSP, m_pMegSP, m_bMegSP};
  if (!port.open()) return false;
  OnNone();
  if (!port.readDcb(dcb)) {
    AfxMessageBox(CString("Get port DCB error"));
    return false;
  }
  return readProperties(props);
}

void CDlgSerialPortDcbFlowCtl::OnXonXoff() {
  DCB dcb{};
  COMMPROP props{};
  if (!presetStart(dcb, props)) return;
  // What the driver says it supports decides whether the XON/XOFF boxes can be used at all.
  const BOOL can = (props.dwProvCapabilities & PCF_XONXOFF) != 0;
  if (CWnd* box = GetDlgItem(kIdOutX)) box->EnableWindow(can);
  if (CWnd* box = GetDlgItem(kIdInX)) box->EnableWindow(can);
  // presetStart has just zeroed both characters in the fields; the port's own values are put back
  // here together with its limits.
  m_xonLim = dcb.XonLim;
  m_xoffLim = dcb.XoffLim;
  m_xonChar = static_cast<BYTE>(dcb.XonChar);
  m_xoffChar = static_cast<BYTE>(dcb.XoffChar);
  showControls();
}

void CDlgSerialPortDcbFlowCtl::OnDtrDsr() {
  DCB dcb{};
  COMMPROP props{};
  if (!presetStart(dcb, props)) return;
  auto* dtr = static_cast<CComboBox*>(GetDlgItem(kIdDtrControl));
  CWnd* dsrOut = GetDlgItem(kIdDsrOut);
  if (props.dwProvCapabilities & PCF_DTRDSR) {
    if (dsrOut) dsrOut->EnableWindow(TRUE);
    m_fOutxDsrFlow = 1;
    if (dtr) {
      dtr->EnableWindow(TRUE);
      // The list is rebuilt to offer handshake only where the driver lets it be set. The shorter
      // texts keep the order of kDtrNames, so a position still equals the fDtrControl value.
      dtr->ResetContent();
      dtr->AddString(CString("Disable"));
      dtr->AddString(CString("Enable"));
      const bool handshake = (props.dwSettableParams & SP_HANDSHAKING) != 0;
      if (handshake) dtr->AddString(CString("Handshake"));
      // Position 2 exists only if the handshake text was added; otherwise the choice falls back to
      // 0, disable.
      m_dtr = handshake ? 2 : 0;
    }
  } else {
    if (dsrOut) dsrOut->EnableWindow(FALSE);
    if (dtr) dtr->EnableWindow(FALSE);
  }
  showControls();
}

void CDlgSerialPortDcbFlowCtl::OnNone() {
  m_xonChar = 0;
  m_xoffChar = 0;
  showControls();
}

void CDlgSerialPortDcbFlowCtl::OnRtsCts() {
  const SerialDialogPort port{m_pSP, m_pMegSP, m_bMegSP};
  if (port.open()) showControls();
}

void CDlgSerialPortDcbFlowCtl::OnApplyWhenDcb() {
  // Texts the dialog itself puts into the edits are not the user's edits.
  const SerialDialogPort port{m_pSP, m_pMegSP, m_bMegSP};
  // Without an open port the change stays in the controls. Calling applyDcb regardless would raise
  // its message box on each keystroke in an edit.
  if (port.open()) applyDcb();
}

// Changes the rate alone, starting from the held DCB instead of a device read, so other choices
// still pending in the dialog are not sent along.
void CDlgSerialPortDcbFlowCtl::OnBaudChange() {
  const SerialDialogPort port{m_pSP, m_pMegSP, m_bMegSP};
  if (!port.open()) return;
  UpdateData(TRUE);
  const DWORD baud = indexToBaud(m_baud);
  if (m_bMegSP) {
    m_pMegSP->m_dcb.BaudRate = baud;
  } else {
    // Starts from the stored DCB so that setDCB receives complete settings with one member
    // changed, not whatever an earlier edit left in m_spDcb.
    m_spDcb = m_pSP->storedDCB();
    m_spDcb.BaudRate = baud;
    m_pSP->setDCB(&m_spDcb);
  }
}

void CDlgSerialPortDcbFlowCtl::OnParityChange() { onParitySelChange(); }
