// The MEG source localisation window: template, menu, shared state and handlers.
#include "source/meg_source_process/DlgMEGSourceLocalization.h"

IMPLEMENT_DYNAMIC(CDlgMEGSourceLocalization00, CDialog)
IMPLEMENT_DYNAMIC(CDlgMEGSourceLocalizationqv, CDlgMEGSourceLocalization00)

CDlgMEGSourceLocalization00::CDlgMEGSourceLocalization00(CWnd* parent) : CDialog(IDD, parent) {}
CDlgMEGSourceLocalization00::~CDlgMEGSourceLocalization00() = default;
int CDlgMEGSourceLocalization00::refreshData(MEGDataGetter) { return 1; }
int CDlgMEGSourceLocalization00::setSurfaceMaker(C3DSurfaceMakerqv*) { return 0; }
int CDlgMEGSourceLocalization00::setParentWnd(CWnd*) { return 1; }
int CDlgMEGSourceLocalization00::set3DSelect(C3DSelectqv*) { return 1; }
int CDlgMEGSourceLocalization00::updateViewSettings() { return 1; }
int CDlgMEGSourceLocalization00::updateSensorScale() { return 0; }
int CDlgMEGSourceLocalization00::refreshControls() { return 1; }
int CDlgMEGSourceLocalization00::invalidateViews(bool) { return 1; }
int CDlgMEGSourceLocalization00::fetchSeedDipoles() { return 0; }
CDlgMEGSourceLocalization00* CDlgMEGSourceLocalization00::current() { return nullptr; }
void CDlgMEGSourceLocalization00::setFitFace(CMegFimaFaceqv*) {}
void CDlgMEGSourceLocalization00::setVolumetricFace(CMEGVolumetricLocalizeFaceqv*) {}
void CDlgMEGSourceLocalization00::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }
int redrawViewsCallback(bool) { return 0; }
bool isWindowOpenCallback() { return false; }

CDlgMEGSourceLocalizationqv::CDlgMEGSourceLocalizationqv(CWnd* parent) : CDlgMEGSourceLocalization00(parent) {}
CDlgMEGSourceLocalizationqv::~CDlgMEGSourceLocalizationqv() = default;
CDlgMEGSourceLocalizationqv* CDlgMEGSourceLocalizationqv::current() { return nullptr; }
CWnd* CDlgMEGSourceLocalizationqv::viewAt(CPoint) { return nullptr; }
void CDlgMEGSourceLocalizationqv::DoDataExchange(CDataExchange* pDX) { CDlgMEGSourceLocalization00::DoDataExchange(pDX); }
BOOL CDlgMEGSourceLocalizationqv::OnInitDialog() { return CDialog::OnInitDialog(); }
BEGIN_MESSAGE_MAP(CDlgMEGSourceLocalizationqv, CDlgMEGSourceLocalization00)
END_MESSAGE_MAP()
