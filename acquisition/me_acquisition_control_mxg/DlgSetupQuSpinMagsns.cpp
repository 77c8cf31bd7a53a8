// The QuSpin setup dialog.
#include "acquisition/me_acquisition_control_mxg/DlgSetupQuSpinMagsns.h"

IMPLEMENT_DYNAMIC(CDlgSetupQuSpinMagsns, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSetupQuSpinMagsns, CDialogEx)
END_MESSAGE_MAP()

CDlgSetupQuSpinMagsns::CDlgSetupQuSpinMagsns(CWnd* parent) : CDialogEx(IDD, parent) {}
CDlgSetupQuSpinMagsns::~CDlgSetupQuSpinMagsns() = default;
BOOL CDlgSetupQuSpinMagsns::OnInitDialog() { return CDialogEx::OnInitDialog(); }
void CDlgSetupQuSpinMagsns::setDriver(CQuSpinDriverqv* driver) { m_pDriver = driver; }
int CDlgSetupQuSpinMagsns::fillList() { return 0; }
void CDlgSetupQuSpinMagsns::refreshOnTimer() {}
void CDlgSetupQuSpinMagsns::DoDataExchange(CDataExchange* pDX) { CDialogEx::DoDataExchange(pDX); }
