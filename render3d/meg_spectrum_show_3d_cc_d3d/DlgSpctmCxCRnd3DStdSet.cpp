// The display-parameter dialog shared by the cross-channel 3D windows.
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgSpctmCxCRnd3DStdSet.h"

BEGIN_MESSAGE_MAP(CDlgSpctmCxCRnd3DStdSet, CDialogEx)
END_MESSAGE_MAP()

CDlgSpctmCxCRnd3DStdSet::CDlgSpctmCxCRnd3DStdSet(CWnd* parent) : CDialogEx(IDD, parent) {}
CDlgSpctmCxCRnd3DStdSet::~CDlgSpctmCxCRnd3DStdSet() = default;
int CDlgSpctmCxCRnd3DStdSet::addControlledWindow(CWnd*) { return 0; }
int CDlgSpctmCxCRnd3DStdSet::redrawControlledWindows() { return 0; }
int CDlgSpctmCxCRnd3DStdSet::checkDlgMEGData() { return 0; }
int CDlgSpctmCxCRnd3DStdSet::loadSettings() { return 0; }
int CDlgSpctmCxCRnd3DStdSet::applySettings() { return 0; }
int CDlgSpctmCxCRnd3DStdSet::setScrollPositions() { return 0; }
int CDlgSpctmCxCRnd3DStdSet::scaleOfChoice(int) { return 0; }
int CDlgSpctmCxCRnd3DStdSet::choiceOfScale(int) { return 0; }
void CDlgSpctmCxCRnd3DStdSet::DoDataExchange(CDataExchange* pDX) { CDialogEx::DoDataExchange(pDX); }
BOOL CDlgSpctmCxCRnd3DStdSet::OnInitDialog() { return CDialogEx::OnInitDialog(); }
