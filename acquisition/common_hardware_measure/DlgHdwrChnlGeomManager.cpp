// The channel-geometry manager dialog.
#include "acquisition/common_hardware_measure/DlgHdwrChnlGeomManager.h"

IMPLEMENT_DYNAMIC(CDlgHdwrChnlGeomManager, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgHdwrChnlGeomManager, CDialogEx)
END_MESSAGE_MAP()

CDlgHdwrChnlGeomManager::CDlgHdwrChnlGeomManager(CWnd* parent) : CDialogEx(IDD, parent) {}
CDlgHdwrChnlGeomManager::~CDlgHdwrChnlGeomManager() = default;
BOOL CDlgHdwrChnlGeomManager::OnInitDialog() { return CDialogEx::OnInitDialog(); }
void CDlgHdwrChnlGeomManager::setHardware(CHardWareInfoqv* hardware) { m_listGeom.m_pHardware = hardware; }
void CDlgHdwrChnlGeomManager::refresh() {}
CAcqChnlGeomqv* CDlgHdwrChnlGeomManager::selectedGeom() { return nullptr; }
void CDlgHdwrChnlGeomManager::DoDataExchange(CDataExchange* pDX) { CDialogEx::DoDataExchange(pDX); }
void CDlgHdwrChnlGeomManager::OnOK() { EndDialog(IDOK); }
void CDlgHdwrChnlGeomManager::OnApply() {}
void CDlgHdwrChnlGeomManager::OnEditPosDir() {}
void CDlgHdwrChnlGeomManager::OnDigitPosDir() {}
void CDlgHdwrChnlGeomManager::OnAddMegSensor() {}
void CDlgHdwrChnlGeomManager::OnAddEegElectrode() {}
void CDlgHdwrChnlGeomManager::OnAddTrigger() {}
void CDlgHdwrChnlGeomManager::OnDelete() {}
void CDlgHdwrChnlGeomManager::OnMegModule() {}
void CDlgHdwrChnlGeomManager::OnEegModule() {}
void CDlgHdwrChnlGeomManager::OnHideAll() {}
void CDlgHdwrChnlGeomManager::OnShowAll() {}
void CDlgHdwrChnlGeomManager::OnRefresh() {}
void CDlgHdwrChnlGeomManager::OnItemchangedList(NMHDR*, LRESULT*) {}
void CDlgHdwrChnlGeomManager::OnSize(UINT, int, int) {}
void CDlgHdwrChnlGeomManager::addGeom(int) {}
void CDlgHdwrChnlGeomManager::setAllShown(int) {}
void CDlgHdwrChnlGeomManager::selectModule(int) {}
