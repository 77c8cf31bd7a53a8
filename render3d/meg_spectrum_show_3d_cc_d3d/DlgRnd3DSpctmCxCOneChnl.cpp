// The cross-channel one-channel window.
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgRnd3DSpctmCxCOneChnl.h"

BEGIN_MESSAGE_MAP(CDlgRnd3DSpctmCxCOneChnl, CDialogEx)
END_MESSAGE_MAP()

CDlgRnd3DSpctmCxCOneChnl::CDlgRnd3DSpctmCxCOneChnl(CWnd* parent) : CDialogEx(IDD, parent) {}
CDlgRnd3DSpctmCxCOneChnl::~CDlgRnd3DSpctmCxCOneChnl() = default;
int CDlgRnd3DSpctmCxCOneChnl::refreshFromControl() { return 0; }
void CDlgRnd3DSpctmCxCOneChnl::setTimeWindow(int window) { timeWindow = m_view.timeWindow = window; }
int CDlgRnd3DSpctmCxCOneChnl::setDataPart(int part) { return 0; }
int CDlgRnd3DSpctmCxCOneChnl::refreshData() { return 0; }
int CDlgRnd3DSpctmCxCOneChnl::autofit() { return 0; }
int CDlgRnd3DSpctmCxCOneChnl::refreshFields() { return 0; }
int CDlgRnd3DSpctmCxCOneChnl::updateSummaries() { return 0; }
int CDlgRnd3DSpctmCxCOneChnl::openSettings() { return 0; }
const char* CDlgRnd3DSpctmCxCOneChnl::captionOf(int) { return ""; }
void CDlgRnd3DSpctmCxCOneChnl::DoDataExchange(CDataExchange* pDX) { CDialogEx::DoDataExchange(pDX); }
BOOL CDlgRnd3DSpctmCxCOneChnl::OnInitDialog() { return CDialogEx::OnInitDialog(); }
BOOL CDlgRnd3DSpctmCxCOneChnl::PreTranslateMessage(MSG* msg) { return CDialogEx::PreTranslateMessage(msg); }
