#include "acquisition/me_acquisition_control_open_bci/DlgSetupOpenBciWifiShield.h"

#include "acquisition/me_acquisition_control_open_bci/FaceBoardShimqv.h"
#include "acquisition/me_acquisition_control_open_bci/MCMfcListElectrodeWifi.h"
#include "acquisition/me_acquisition_control_open_bci/MeBoardqvWifiOB.h"
#include "acquisition/me_acquisition_control_open_bci/WinsockNames.h"
#include "afxui/ModelessDialog.h"
#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "afxui/RichEdit.h"
#include "outside/wifi/WifiUtilityqv.h"

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

namespace {

using D = CDlgSetupOpenBciWifiShield;

// The rows of the four hint lists.
constexpr int kFlagRows = int(kAddrInfoFlagRows);
constexpr int kFamilyRows = int(kAddrFamilyListed);
constexpr int kSocketRows = int(kSocketTypeRows);
constexpr int kProtocolRows = int(kIpProtocolListed);

const char* const kShieldNetworkPrefix = "OpenBCI";
const char* const kAddressHeaders[CWifiUtilityqv::kAddressListCount] = {
    "--UnicastIpV4--",   "--UnicastIpV6--",   "--AnycastIpV4--",   "--AnycastIpV6--", "--MulticastIpV4--",
    "--MulticastIpV6--", "--DnsServerIpV4--", "--DnsServerIpV6--", "--PrefixIpV4--",  "--PrefixIpV6--"};

afxui::DialogTemplate shieldTemplate() {
  using afxui::Control;
  afxui::DialogTemplate t{.id = D::IDD,
                          .caption = "Setup Wifi Shield for Wireless EEG",
                          .cx = 552,
                          .cy = 230,
                          .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                          .controls = {}};
  const DWORD combo = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
  const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  const DWORD edit = ES_AUTOHSCROLL | WS_TABSTOP;
  t.controls = {
      {D::kIdFindWifi, Control::PushButton, "Find Wifi", 11, 8, 72, 14, WS_TABSTOP},
      {D::kIdAdaptor, Control::DropDown, "", 11, 27, 129, 61, combo},
      {D::kIdNetwork, Control::DropDown, "", 11, 46, 126, 66, combo},
      {D::kIdLocalIp, Control::PushButton, "Local IP", 11, 63, 67, 14, WS_TABSTOP},
      {D::kIdResetInfo, Control::PushButton, "Reset Info", 11, 82, 67, 14, WS_TABSTOP},
      {D::kIdSetupElectrodes, Control::PushButton, "Setup Electrodes", 11, 102, 67, 14, WS_TABSTOP},
      {D::kIdFindAll, Control::PushButton, "Find Address All", 229, 8, 72, 14, WS_TABSTOP},
      {IDC_STATIC, Control::RightText, "Node (Host)", 145, 28, 80, 8},
      {D::kIdNode, Control::Edit, "", 229, 25, 72, 14, edit},
      {IDC_STATIC, Control::RightText, "Service (Port)", 145, 47, 80, 8},
      {D::kIdService, Control::Edit, "", 229, 44, 72, 14, edit},
      {IDC_STATIC, Control::RightText, "Address Hint Flag", 145, 67, 80, 8},
      {D::kIdHintFlag, Control::DropDown, "", 229, 65, 72, 61, combo},
      {IDC_STATIC, Control::RightText, "Address Hint Family", 145, 86, 80, 8},
      {D::kIdHintFamily, Control::DropDown, "", 229, 84, 72, 61, combo},
      {IDC_STATIC, Control::RightText, "Address Hint Socket Type", 140, 103, 85, 8},
      {D::kIdHintSocketType, Control::DropDown, "", 229, 101, 72, 61, combo},
      {IDC_STATIC, Control::RightText, "Address Hint Protocol", 145, 122, 80, 8},
      {D::kIdHintProtocol, Control::DropDown, "", 229, 120, 72, 61, combo},
      {D::kIdFindUdp, Control::PushButton, "Find Address UDP", 307, 8, 72, 14, WS_TABSTOP},
      {D::kIdUdpList, Control::DropDown, "", 309, 27, 72, 61, combo},
      {D::kIdFindTcp, Control::PushButton, "Find Address TCP", 310, 44, 72, 14, WS_TABSTOP},
      {D::kIdTcpList, Control::DropDown, "", 310, 65, 72, 61, combo},
      {D::kIdListIp, Control::PushButton, "List IP Addresses", 309, 82, 74, 14, WS_TABSTOP},
      {D::kIdAddressList, Control::DropDownList, "", 310, 101, 72, 61, list},
      {D::kIdFindShield, Control::PushButton, "Find Wifi Shield...", 390, 8, 72, 14, WS_TABSTOP},
      {D::kIdPrepare, Control::PushButton, "Prepare Session..", 390, 25, 72, 14, WS_TABSTOP},
      {D::kIdStartStream, Control::PushButton, "Start Stream..", 390, 44, 72, 14, WS_TABSTOP | WS_DISABLED},
      {D::kIdStopStream, Control::PushButton, "Stop Stream..", 390, 63, 72, 14, WS_TABSTOP | WS_DISABLED},
      {D::kIdRelease, Control::PushButton, "Release Session..", 390, 82, 72, 14, WS_TABSTOP | WS_DISABLED},
      {D::kIdBox1, Control::DropDown, "", 483, 10, 62, 61, combo | WS_DISABLED},
      {D::kIdBox2, Control::DropDown, "", 482, 27, 62, 61, combo | WS_DISABLED},
      {IDC_STATIC, Control::Text, "Acq Buffer Size", 475, 52, 70, 8},
      {D::kIdBufferSize, Control::Edit, "", 475, 63, 70, 14, edit},
      {IDC_STATIC, Control::Text, "Command", 475, 88, 70, 8},
      {D::kIdCommand, Control::Edit, "", 475, 99, 70, 14, edit},
      {D::kIdSendConfig, Control::PushButton, "Send Config..", 473, 118, 72, 14, WS_TABSTOP},
      {D::kIdInfo, Control::RichEdit, "", 7, 139, 538, 84, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER},
      {IDOK, Control::DefPushButton, "OK", 310, 120, 50, 14, WS_TABSTOP},
      {IDCANCEL, Control::PushButton, "Cancel", 363, 120, 50, 14, WS_TABSTOP},
  };
  return t;
}

const afxui::DialogTemplateRegistration registerShield(shieldTemplate());

void fillBox(CComboBox& box, const std::vector<CString>& texts) {
  box.ResetContent();
  for (const CString& text : texts) box.AddString(text);
}

// A valid selection of a box; -1 otherwise.
int selectionBelow(const CComboBox& box, int rows) {
  const int sel = box.GetCurSel();
  return sel >= 0 && sel < rows && box.GetCount() > 0 ? sel : -1;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSetupOpenBciWifiShield, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSetupOpenBciWifiShield, CDialogEx)
  ON_WM_TIMER()
  ON_BN_CLICKED(kIdFindWifi, &CDlgSetupOpenBciWifiShield::OnFindWifi)
  ON_CBN_SELCHANGE(kIdAdaptor, &CDlgSetupOpenBciWifiShield::OnSelAdaptor)
  ON_CBN_SELCHANGE(kIdNetwork, &CDlgSetupOpenBciWifiShield::OnSelNetwork)
  ON_BN_CLICKED(kIdFindTcp, &CDlgSetupOpenBciWifiShield::OnFindTcp)
  ON_BN_CLICKED(kIdFindUdp, &CDlgSetupOpenBciWifiShield::OnFindUdp)
  ON_BN_CLICKED(kIdFindAll, &CDlgSetupOpenBciWifiShield::OnFindAll)
  ON_CBN_SELCHANGE(kIdHintFlag, &CDlgSetupOpenBciWifiShield::OnSelHint)
  ON_CBN_SELCHANGE(kIdHintFamily, &CDlgSetupOpenBciWifiShield::OnSelHint)
  ON_CBN_SELCHANGE(kIdHintSocketType, &CDlgSetupOpenBciWifiShield::OnSelHint)
  ON_CBN_SELCHANGE(kIdHintProtocol, &CDlgSetupOpenBciWifiShield::OnSelHint)
  ON_CBN_SELCHANGE(kIdAddressList, &CDlgSetupOpenBciWifiShield::OnSelAddress)
  ON_BN_CLICKED(kIdListIp, &CDlgSetupOpenBciWifiShield::OnListIp)
  ON_BN_CLICKED(kIdResetInfo, &CDlgSetupOpenBciWifiShield::OnResetInfo)
  ON_BN_CLICKED(kIdLocalIp, &CDlgSetupOpenBciWifiShield::OnLocalIp)
  ON_CBN_SELCHANGE(kIdBox1, &CDlgSetupOpenBciWifiShield::OnFieldChanged)
  ON_CBN_SELCHANGE(kIdBox2, &CDlgSetupOpenBciWifiShield::OnFieldChanged)
  ON_EN_CHANGE(kIdInfo, &CDlgSetupOpenBciWifiShield::OnFieldChanged)
  ON_BN_CLICKED(kIdFindShield, &CDlgSetupOpenBciWifiShield::OnFindShield)
  ON_BN_CLICKED(kIdPrepare, &CDlgSetupOpenBciWifiShield::OnPrepare)
  ON_BN_CLICKED(kIdStartStream, &CDlgSetupOpenBciWifiShield::OnStartStream)
  ON_BN_CLICKED(kIdStopStream, &CDlgSetupOpenBciWifiShield::OnStopStream)
  ON_BN_CLICKED(kIdRelease, &CDlgSetupOpenBciWifiShield::OnRelease)
  ON_BN_CLICKED(kIdSetupElectrodes, &CDlgSetupOpenBciWifiShield::OnSetupElectrodes)
END_MESSAGE_MAP()

CDlgSetupOpenBciWifiShield::CDlgSetupOpenBciWifiShield(CFaceBoardShimqv* facade, CWifiUtilityqv* utility,
                                                       CWnd* parent)
    : CDialogEx(IDD, parent), m_pFacade(facade), m_pUtility(utility) {
  AfxInitRichEdit2();
  // The node starts at the address the shield has on its own network.
  CMeBoardqvWifiOB defaults;
  m_strNode = CString(defaults.m_strShieldDefaultIp.c_str());
}

CDlgSetupOpenBciWifiShield::~CDlgSetupOpenBciWifiShield() = default;

CMeBoardqvWifiOBqv* CDlgSetupOpenBciWifiShield::board() const { return wifielectrode::selectedBoard(m_pFacade); }

void CDlgSetupOpenBciWifiShield::DoDataExchange(CDataExchange* pDX) {
  // Writing the fields changes the information text; that change is not the user's.
  const wifielectrode::FlagWhile writing(m_bWritingFields, !pDX->m_bSaveAndValidate);
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, kIdAdaptor, m_cmbAdaptor);
  DDX_Control(pDX, kIdNetwork, m_cmbNetwork);
  DDX_Control(pDX, kIdTcpList, m_cmbTcp);
  DDX_Control(pDX, kIdUdpList, m_cmbUdp);
  DDX_Control(pDX, kIdHintFlag, m_cmbHintFlag);
  DDX_Control(pDX, kIdHintFamily, m_cmbHintFamily);
  DDX_Control(pDX, kIdAddressList, m_cmbAddress);
  DDX_Control(pDX, kIdHintSocketType, m_cmbHintSocketType);
  DDX_Control(pDX, kIdHintProtocol, m_cmbHintProtocol);
  DDX_Control(pDX, kIdBox1, m_cmbBox1);
  DDX_Control(pDX, kIdBox2, m_cmbBox2);
  DDX_Text(pDX, kIdNode, m_strNode);
  DDX_Text(pDX, kIdService, m_strService);
  DDX_Text(pDX, kIdInfo, m_strInfo);
  long long bufferSize = m_llBufferSize;
  DDX_Text(pDX, kIdBufferSize, bufferSize);
  m_llBufferSize = bufferSize;
}

BOOL CDlgSetupOpenBciWifiShield::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_cmbHintFlag.ResetContent();
  for (int i = 0; i < kFlagRows; ++i) m_cmbHintFlag.AddString(CString(g_strAddrInfoFlags[i]));
  m_cmbHintFamily.ResetContent();
  for (int i = 0; i < kFamilyRows; ++i) m_cmbHintFamily.AddString(CString(g_strAddrFamilies[i]));
  m_cmbHintSocketType.ResetContent();
  for (int i = 0; i < kSocketRows; ++i) m_cmbHintSocketType.AddString(CString(g_strSocketTypes[i]));
  m_cmbHintProtocol.ResetContent();
  for (int i = 0; i < kProtocolRows; ++i) m_cmbHintProtocol.AddString(CString(g_strIpProtocols[i]));
  showHints();
  m_cmbBox1.ResetContent();
  m_cmbBox1.SetCurSel(0);
  m_cmbBox2.ResetContent();
  m_cmbBox2.SetCurSel(0);
  refresh();
  OnFindWifi();
  return TRUE;
}

int CDlgSetupOpenBciWifiShield::refresh() {
  if (board()) {
    m_cmbBox1.SetCurSel(0);
    m_cmbBox2.SetCurSel(0);
  }
  enableSessionButtons();
  UpdateData(FALSE);
  return 1;
}

void CDlgSetupOpenBciWifiShield::OnFindWifi() {
  if (m_pFacade) {
    const int step = m_pFacade->m_nAcqStep.load();
    if ((step == kActMonitoring || step == kActRecording) &&
        AfxMessageBox(CString("Changing Wifi during data streaming is risky, Continue?!"), MB_YESNO) != IDYES)
      return;
  }
  if (!m_pUtility) return;
  std::vector<CString> names;
  const WifiAdapter* adapter = m_pUtility->findWifiAdaptor(names);
  fillBox(m_cmbAdaptor, names);
  m_cmbAdaptor.SetCurSel(m_pUtility->m_nCurAdaptor);
  if (m_pUtility->hasAdaptorList()) {
    names.clear();
    const WifiNetwork* network =
        m_pUtility->findWifiAdaptorNetwk(m_pUtility->m_arrAdaptors, CString(kShieldNetworkPrefix), names);
    fillBox(m_cmbNetwork, names);
    m_cmbNetwork.SetCurSel(m_pUtility->m_nCurNetwork);
    if (adapter && network) {
      if (network->m_bConnected) return;
      // A network is joined only when the user agrees, and the join stays tied to its name.
      const CString question = CString::Formatted(
          CString("Connect this computer to the wireless network \"%s\"?"), network->m_sSsid);
      if (AfxMessageBox(question, MB_YESNO) == IDYES) {
        m_pUtility->pinNetworkName(network->m_sSsid);
        if (m_pUtility->meConnect(*adapter, *network)) afx::clock().sleepForMs(1000);
      }
    }
  } else {
    m_cmbNetwork.ResetContent();
  }
  AfxMessageBox(CString("Is the WifiShield turned on and connected to computer?!"));
}

void CDlgSetupOpenBciWifiShield::OnSelAdaptor() {
  const int sel = m_cmbAdaptor.GetCurSel();
  if (sel < 0 || !m_pUtility || sel >= int(m_pUtility->m_arrAdaptors.size())) return;
  m_pUtility->m_nCurAdaptor = sel;
  std::vector<CString> names;
  m_pUtility->findWifiAdaptorNetwk(m_pUtility->m_arrAdaptors, CString("OpenBci"), names);
  fillBox(m_cmbNetwork, names);
  m_cmbNetwork.SetCurSel(m_pUtility->m_nCurNetwork);
}

void CDlgSetupOpenBciWifiShield::OnSelNetwork() {
  const int sel = m_cmbNetwork.GetCurSel();
  if (sel >= 0 && m_pUtility && sel < int(m_pUtility->m_arrNetworks.size())) m_pUtility->m_nCurNetwork = sel;
}

void CDlgSetupOpenBciWifiShield::OnFindTcp() {
  if (!m_pUtility) return;
  UpdateData(TRUE);
  std::vector<CString> found;
  m_pUtility->findWifiAddressTcp(m_strNode, m_strService, found);
  fillBox(m_cmbTcp, found);
  m_cmbTcp.SetCurSel(0);
}

void CDlgSetupOpenBciWifiShield::OnFindUdp() {
  if (!m_pUtility) return;
  UpdateData(TRUE);
  std::vector<CString> found;
  m_pUtility->findWifiAddressUdp(m_strNode, m_strService, found);
  fillBox(m_cmbUdp, found);
  m_cmbUdp.SetCurSel(0);
}

void CDlgSetupOpenBciWifiShield::OnFindAll() {
  UpdateData(TRUE);
  if (m_pUtility) {
    m_nHintFlag = std::clamp(m_nHintFlag, 0, kFlagRows - 1);
    m_nHintFamily = std::clamp(m_nHintFamily, 0, kFamilyRows - 1);
    m_nHintSocketType = std::clamp(m_nHintSocketType, 0, kSocketRows - 1);
    m_nHintProtocol = std::clamp(m_nHintProtocol, 0, kProtocolRows - 1);
    showHints();
    // The lists name the constants; their values here come from this system's headers.
    const std::optional<int> flag = addrInfoFlagValueAt(m_nHintFlag);
    const std::optional<int> family = addrFamilyValueAt(m_nHintFamily);
    const std::optional<int> socketType = socketTypeValueAt(m_nHintSocketType);
    const std::optional<int> protocol = ipProtocolValueAt(m_nHintProtocol);
    CString missing;
    if (!flag) missing = CString(g_strAddrInfoFlags[m_nHintFlag]);
    else if (!family) missing = CString(g_strAddrFamilies[m_nHintFamily]);
    else if (!socketType) missing = CString(g_strSocketTypes[m_nHintSocketType]);
    else if (!protocol) missing = CString(g_strIpProtocols[m_nHintProtocol]);
    std::vector<CString> found;
    if (!missing.IsEmpty()) {
      m_strInfo += CString::Formatted(CString("\n%s is not available on this computer"), missing);
    } else {
      addrinfo hint{};
      hint.ai_flags = *flag;
      hint.ai_family = *family;
      hint.ai_socktype = *socketType;
      hint.ai_protocol = *protocol;
      m_pUtility->findWifiAddressAllp(m_strNode, m_strService, hint, found, m_strInfo);
    }
    fillBox(m_cmbAddress, found);
    widenAddressList();
  }
  UpdateData(FALSE);
}

void CDlgSetupOpenBciWifiShield::OnLocalIp() {
  UpdateData(TRUE);
  if (m_pUtility) {
    m_nHintFlag = std::clamp(m_nHintFlag, 0, kFlagRows - 1);
    m_nHintFamily = std::clamp(m_nHintFamily, 0, kFamilyRows - 1);
    showHints();
    std::vector<CString> found;
    m_pUtility->findWifiAddressAllx(CWifiUtilityqv::localHostName(), CString("80"), 0, AF_INET, SOCK_STREAM, found,
                                    m_strInfo);
    fillBox(m_cmbAddress, found);
    widenAddressList();
  }
  UpdateData(FALSE);
}

void CDlgSetupOpenBciWifiShield::showHints() {
  m_cmbHintFlag.SetCurSel(m_nHintFlag);
  m_cmbHintFamily.SetCurSel(m_nHintFamily);
  m_cmbHintSocketType.SetCurSel(m_nHintSocketType);
  m_cmbHintProtocol.SetCurSel(m_nHintProtocol);
}

void CDlgSetupOpenBciWifiShield::widenAddressList() {
  CClientDC dc(&m_cmbAddress);
  CFont* old = dc.SelectObject(m_cmbAddress.GetFont());
  int widest = 0;
  for (int i = 0; i < m_cmbAddress.GetCount(); ++i) {
    CString text;
    m_cmbAddress.GetLBText(i, text);
    widest = std::max(widest, int(dc.GetTextExtent(text).cx));
  }
  dc.SelectObject(old);
  if (int(m_cmbAddress.GetHorizontalExtent()) < widest) {
    m_cmbAddress.SetHorizontalExtent(UINT(widest));
    m_cmbAddress.SetDroppedWidth(UINT(widest));
  }
  m_cmbAddress.SetCurSel(0);
}

void CDlgSetupOpenBciWifiShield::OnListIp() {
  if (!m_pUtility) return;
  m_pUtility->listNtwkAdaptorInfox();
  m_cmbAddress.ResetContent();
  for (int list = 0; list < CWifiUtilityqv::kAddressListCount; ++list) {
    m_cmbAddress.AddString(CString(kAddressHeaders[list]));
    for (const CString& address : m_pUtility->m_arrAddress[list]) m_cmbAddress.AddString(address);
  }
  m_cmbAddress.SetCurSel(1);
}

void CDlgSetupOpenBciWifiShield::OnSelHint() {
  UpdateData(TRUE);
  if (const int sel = selectionBelow(m_cmbHintFlag, kFlagRows); sel >= 0) m_nHintFlag = sel;
  if (const int sel = selectionBelow(m_cmbHintFamily, kFamilyRows); sel >= 0) m_nHintFamily = sel;
  if (const int sel = selectionBelow(m_cmbHintSocketType, kSocketRows); sel >= 0) m_nHintSocketType = sel;
  if (const int sel = selectionBelow(m_cmbHintProtocol, kProtocolRows); sel >= 0) m_nHintProtocol = sel;
}

void CDlgSetupOpenBciWifiShield::OnSelAddress() {
  UpdateData(TRUE);
  const int sel = m_cmbAddress.GetCurSel();
  if (sel >= 0) {
    CString text;
    m_cmbAddress.GetLBText(sel, text);
    m_strInfo += CString("\n") + text;
  }
  UpdateData(FALSE);
}

void CDlgSetupOpenBciWifiShield::OnResetInfo() {
  UpdateData(TRUE);
  m_strInfo.Empty();
  UpdateData(FALSE);
}

void CDlgSetupOpenBciWifiShield::OnFieldChanged() {
  if (!m_bWritingFields) UpdateData(TRUE);
}

void CDlgSetupOpenBciWifiShield::OnFindShield() {
  if (!m_pFacade) return;
  if (CMeBoardqvWifiOBqv* shieldBoard = m_pFacade->getDevice(1)) shieldBoard->find_wifi_shield();
  m_pFacade->detectDevices();
}

void CDlgSetupOpenBciWifiShield::OnPrepare() {
  if (CMeBoardqvWifiOBqv* b = board()) b->prepare_session();
  enableSessionButtons();
}

void CDlgSetupOpenBciWifiShield::enableSessionButtons() {
  // Start, stop and release have something to work on only in a prepared session.
  CMeBoardqvWifiOBqv* b = board();
  const BOOL prepared = b && b->isSessionPrepared();
  for (int id : {kIdStartStream, kIdStopStream, kIdRelease})
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(prepared);
}

void CDlgSetupOpenBciWifiShield::OnStartStream() {
  if (!m_pFacade) return;
  stopTimer();
  m_uTimer = SetTimer(kTimerId, UINT(m_nTimerMs));
  if (CMeBoardqvWifiOBqv* b = board()) b->start_streamAcq();
}

void CDlgSetupOpenBciWifiShield::OnStopStream() {
  if (CMeBoardqvWifiOBqv* b = board()) {
    b->stop_stream();
    m_strInfo.Empty();
    UpdateData(FALSE);
  }
  stopTimer();
}

void CDlgSetupOpenBciWifiShield::OnRelease() {
  if (CMeBoardqvWifiOBqv* b = board()) b->release_session();
  enableSessionButtons();
}

void CDlgSetupOpenBciWifiShield::OnSetupElectrodes() {
  if (m_pFacade) m_pFacade->showDlgSetupElectrodeWif(nullptr, nullptr);
}

void CDlgSetupOpenBciWifiShield::stopTimer() {
  if (m_uTimer) KillTimer(m_uTimer);
  m_uTimer = 0;
}

void CDlgSetupOpenBciWifiShield::OnTimer(UINT_PTR id) {
  if (id != kTimerId) {
    CDialogEx::OnTimer(id);
    return;
  }
  CMeBoardqvWifiOBqv* b = board();
  if (IsWindowVisible() && b && b->isStreaming()) UpdateData(FALSE);
}

namespace {

// The controller reaches this dialog and the network utility through its dialog operations.
const bool registerShieldOps = [] {
  FaceBoardShimDialogOps& ops = CFaceBoardShimqv::s_dialogOps;
  ops.createWifi = []() -> CWifiUtilityqv* { return new (std::nothrow) CWifiUtilityqv(); };
  ops.destroyWifi = [](CWifiUtilityqv* wifi) { delete wifi; };
  ops.createShield = [](CFaceBoardShimqv* owner, CWifiUtilityqv* wifi) {
    return afxui::makeModeless<CDlgSetupOpenBciWifiShield>([](CDlgSetupOpenBciWifiShield&) {}, owner, wifi);
  };
  ops.showShield = [](CDlgSetupOpenBciWifiShield* dlg) {
    dlg->ShowWindow(SW_SHOW);
    return dlg->refresh();
  };
  ops.isShieldVisible = [](CDlgSetupOpenBciWifiShield* dlg) { return dlg->IsWindowVisible() != FALSE; };
  ops.hideShield = [](CDlgSetupOpenBciWifiShield* dlg) { dlg->ShowWindow(SW_HIDE); };
  ops.autoConnectRequested = [](CDlgSetupOpenBciWifiShield* dlg) { return dlg->m_nAutoConnect != 0; };
  ops.clearAutoConnect = [](CDlgSetupOpenBciWifiShield* dlg) { dlg->m_nAutoConnect = 0; };
  ops.findWifi = [](CDlgSetupOpenBciWifiShield* dlg) { dlg->findWifi(); };
  ops.destroyShield = afxui::endModeless<CDlgSetupOpenBciWifiShield>;
  return true;
}();

}  // namespace
