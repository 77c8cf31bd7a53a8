#include "acquisition/me_acquisition_control_exg/DlgSetupOpenBciCytonDaisy.h"

#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpenqv.h"

IMPLEMENT_DYNAMIC(CDlgSetupOpenBciCytonDaisy, CDialogEx)
BEGIN_MESSAGE_MAP(CDlgSetupOpenBciCytonDaisy, CDialogEx)
END_MESSAGE_MAP()

CDlgSetupOpenBciCytonDaisy::CDlgSetupOpenBciCytonDaisy(CWnd* parent) : CDialogEx(IDD, parent) {}
CDlgSetupOpenBciCytonDaisy::~CDlgSetupOpenBciCytonDaisy() = default;
int CDlgSetupOpenBciCytonDaisy::refreshFromDriver() { return 0; }
int CDlgSetupOpenBciCytonDaisy::fillChannelCombo() { return 0; }
int CDlgSetupOpenBciCytonDaisy::fillPortCombo() { return 0; }
int CDlgSetupOpenBciCytonDaisy::blinkRescan(CWnd*, CString) { return 0; }
void CDlgSetupOpenBciCytonDaisy::DoDataExchange(CDataExchange* pDX) { CDialogEx::DoDataExchange(pDX); }
BOOL CDlgSetupOpenBciCytonDaisy::OnInitDialog() { return CDialogEx::OnInitDialog(); }
void CDlgSetupOpenBciCytonDaisy::OnOK() { CDialogEx::OnOK(); }
void CDlgSetupOpenBciCytonDaisy::OnCancel() { CDialogEx::OnCancel(); }
void CDlgSetupOpenBciCytonDaisy::OnTimer(UINT_PTR) {}
void CDlgSetupOpenBciCytonDaisy::OnSize(UINT, int, int) {}
void CDlgSetupOpenBciCytonDaisy::OnInitMenuPopup(CMenu*, UINT, BOOL) {}
void CDlgSetupOpenBciCytonDaisy::OnItemChangedList(NMHDR*, LRESULT*) {}
void CDlgSetupOpenBciCytonDaisy::OnTurnOn() {}
void CDlgSetupOpenBciCytonDaisy::OnTurnOff() {}
void CDlgSetupOpenBciCytonDaisy::OnTurnAllOn() {}
void CDlgSetupOpenBciCytonDaisy::OnTurnAllOff() {}
void CDlgSetupOpenBciCytonDaisy::OnTestSignal() {}
void CDlgSetupOpenBciCytonDaisy::OnSetChnlSelect() {}
void CDlgSetupOpenBciCytonDaisy::OnSetAllChnls() {}
void CDlgSetupOpenBciCytonDaisy::OnAllChnlDefault() {}
void CDlgSetupOpenBciCytonDaisy::OnGetDefaultInfo() {}
void CDlgSetupOpenBciCytonDaisy::OnQuerySettings() {}
void CDlgSetupOpenBciCytonDaisy::OnReset() {}
void CDlgSetupOpenBciCytonDaisy::OnAttachDaisy() {}
void CDlgSetupOpenBciCytonDaisy::OnRemoveDaisy() {}
void CDlgSetupOpenBciCytonDaisy::OnGetRadioChnl() {}
void CDlgSetupOpenBciCytonDaisy::OnSetRadioChnl() {}
void CDlgSetupOpenBciCytonDaisy::OnGetPollTime() {}
void CDlgSetupOpenBciCytonDaisy::OnSetPollTime() {}
void CDlgSetupOpenBciCytonDaisy::OnDongleDevice() {}
void CDlgSetupOpenBciCytonDaisy::OnStartImp() {}
void CDlgSetupOpenBciCytonDaisy::OnStopImp() {}
void CDlgSetupOpenBciCytonDaisy::OnAllElectrodes() {}
void CDlgSetupOpenBciCytonDaisy::OnSelChannel() {}
void CDlgSetupOpenBciCytonDaisy::OnSelGain() {}
void CDlgSetupOpenBciCytonDaisy::OnSelInputType() {}
void CDlgSetupOpenBciCytonDaisy::OnSelTestSignal() {}
void CDlgSetupOpenBciCytonDaisy::OnSelImpedanceInput() {}
void CDlgSetupOpenBciCytonDaisy::OnSelReadStreamMode() {}
void CDlgSetupOpenBciCytonDaisy::OnSelBoardType() {}
void CDlgSetupOpenBciCytonDaisy::OnSelPort() {}
void CDlgSetupOpenBciCytonDaisy::OnSelWorkModality() {}
void CDlgSetupOpenBciCytonDaisy::OnFieldChanged() {}
void CDlgSetupOpenBciCytonDaisy::OnFindDevice() {}
void CDlgSetupOpenBciCytonDaisy::OnOpenConnect() {}
void CDlgSetupOpenBciCytonDaisy::OnClosePort() {}
void CDlgSetupOpenBciCytonDaisy::OnMonitor() {}
void CDlgSetupOpenBciCytonDaisy::OnOpenAllPorts() {}
void CDlgSetupOpenBciCytonDaisy::OnCloseAllPorts() {}
void CDlgSetupOpenBciCytonDaisy::OnRecordResponses() {}
CExgDeviceBci* CDlgSetupOpenBciCytonDaisy::pickDevice() { return nullptr; }
bool CDlgSetupOpenBciCytonDaisy::sendStoreChannel(CExgDeviceBci*, int) { return false; }

namespace exgsetupdlg {
CDialog* create(CExgDriverBciOpenqv*) { return nullptr; }
int refresh(CDialog*) { return 0; }
int cleanList(CDialog*) { return 0; }
int addRow(CDialog*, int) { return 0; }
int setListStyles(CDialog*) { return 0; }
}  // namespace exgsetupdlg
