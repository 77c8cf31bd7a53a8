// The voxel store's settings dialog and CVoxelProduceStoreqv::showDlgSetVoxelMakeStor.
#include "source/cai_engines/source_scan_basic_process/DlgVoxelMakeStore.h"

#include "afx/MessageBox.h"
#include "source/cai_engines/source_scan_basic_process/VoxelProduceStore.h"

#include <new>

namespace {

using C = CDlgVoxelMakeStore;

// Lays out and runs a modeless dialog that edits a voxel store's accumulation type and its source
// statistics. showDlgSetVoxelMakeStor creates the window once and calls loadFrom, which copies the
// store's values into the dialog's members and controls; the change handlers and OnOK gather the
// edits, and OnOK alone writes them back. Cancel merely hides the window, and the next loadFrom
// overwrites what was left in it. The store's destructor destroys the dialog.
const afxui::DialogTemplateRegistration registerVoxelMakeStore({
    .id = C::IDD,
    .caption = "Settings for Voxel Making and Storing",
    .cx = 121,
    .cy = 210,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, afxui::Control::Text, "Acumulation Type", 10, 8, 100, 8},
        {C::IDC_ACUM_TYPE, afxui::Control::DropDownList, "", 10, 20, 100, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, afxui::Control::Text, "Statistic Type", 10, 42, 100, 8},
        {C::IDC_STAT_TYPE, afxui::Control::DropDownList, "", 10, 54, 100, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
        {C::IDC_STATS_ON, afxui::Control::CheckBox, "Compute Source Statics", 10, 78, 100, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
        {IDC_STATIC, afxui::Control::Text, "Source ID for Statistic (0~7)", 10, 96, 100, 8},
        {C::IDC_SRC_ID, afxui::Control::Edit, "", 10, 108, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, afxui::Control::Text, "Number of sample for  statistic", 10, 128, 100, 8},
        {C::IDC_STAT_SIZE, afxui::Control::Edit, "", 10, 140, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 7, 186, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 64, 186, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgVoxelMakeStore, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgVoxelMakeStore, CDialogEx)
  ON_CBN_SELCHANGE(CDlgVoxelMakeStore::IDC_ACUM_TYPE, &CDlgVoxelMakeStore::OnAcumChanged)
  ON_CBN_SELCHANGE(CDlgVoxelMakeStore::IDC_STAT_TYPE, &CDlgVoxelMakeStore::OnStatChanged)
END_MESSAGE_MAP()

CDlgVoxelMakeStore::CDlgVoxelMakeStore(CWnd* parent) : CDialogEx(IDD, parent) {}

// The two lists are only attached here, not read: their selections reach m_nAcumType and
// m_nStatType through the change handlers. The check box and the two edit fields do move with
// UpdateData, in the direction it is called with.
void CDlgVoxelMakeStore::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ACUM_TYPE, m_acumList);
  DDX_Control(pDX, IDC_STAT_TYPE, m_statList);
  DDX_Check(pDX, IDC_STATS_ON, m_bStatsOn);
  DDX_Text(pDX, IDC_SRC_ID, m_nSrcID);
  DDX_Text(pDX, IDC_STAT_SIZE, m_nStatSize);
}

BOOL CDlgVoxelMakeStore::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_acumList.ResetContent();
  for (const char* name : {"Acum Raw", "Acum Abs"}) m_acumList.AddString(CString(name));
  m_statList.ResetContent();
  // List positions are the stored values, here 0 Kurtosis, 1 Skewness, 2 Standard Deviation, so
  // reordering the names would change what a stored m_nStatType shows.
  for (const char* name : {"Kurtosis", "Skewness", "Standard Deviation"}) m_statList.AddString(CString(name));
  m_acumList.SetCurSel(m_nAcumType);
  m_statList.SetCurSel(m_nStatType);
  return TRUE;
}

void CDlgVoxelMakeStore::loadFrom(CVoxelProduceStoreqv* store, CVoxelSdSkewKurtqv* stats) {
  m_pOwner = store;
  m_pStats = stats;
  if (store != nullptr) {
    m_nAcumType = store->m_nAcumType;
    // The switch is a static member of the store class, so the box shows a setting shared by all
    // stores, not one of this store's own.
    m_bStatsOn = CVoxelProduceStore::m_bCmpSrcSdSkewKurt.load() != 0 ? TRUE : FALSE;
  }
  if (stats != nullptr) {
    m_nSrcID = stats->m_nSrcID;
    m_nStatSize = stats->m_nStatSize;
    m_nStatType = stats->m_nStatType;
  }
  // DoDataExchange does not set the list selections, so they are set apart from UpdateData, which
  // fills the other controls.
  m_acumList.SetCurSel(m_nAcumType);
  m_statList.SetCurSel(m_nStatType);
  UpdateData(FALSE);
}

void CDlgVoxelMakeStore::OnAcumChanged() {
  const int i = m_acumList.GetCurSel();
  if (i >= 0 && m_acumList.GetCount() > 1) m_nAcumType = i;
}

void CDlgVoxelMakeStore::OnStatChanged() {
  const int i = m_statList.GetCurSel();
  if (i >= 0 && m_statList.GetCount() > 1) m_nStatType = i;
}

void CDlgVoxelMakeStore::OnOK() {
  // Text that is no number makes UpdateData fail, and the dialog stays open with the store and its
  // statistics unchanged.
  if (!UpdateData(TRUE)) return;
  // The statistics read values[source + i] and need at least one value each: refuse what
  // would read before the values or never complete.
  if (m_nSrcID < 0 || m_nStatSize < 1) {
    ::AfxMessageBox(CString("The source ID must be 0 or more and the number of samples 1 or more."), MB_OK);
    return;
  }
  if (m_pOwner != nullptr) {
    // The type goes into the store before accumulateSelect, which takes no argument and so cannot
    // be told the new choice in the call.
    m_pOwner->m_nAcumType = m_nAcumType;
    CVoxelProduceStore::m_bCmpSrcSdSkewKurt = m_bStatsOn ? 1 : 0;
    m_pOwner->accumulateSelect();
  }
  if (m_pStats != nullptr) {
    m_pStats->m_nSrcID = m_nSrcID;
    m_pStats->m_nStatSize = m_nStatSize;
    m_pStats->m_nStatType = m_nStatType;
  }
  ShowWindow(SW_HIDE);
}

void CDlgVoxelMakeStore::OnCancel() { ShowWindow(SW_HIDE); }

// m_pDlgSet is not taken from other: the destructor deletes the dialog, so two stores holding the
// same one would delete it twice.
CVoxelProduceStoreqv::CVoxelProduceStoreqv(const CVoxelProduceStoreqv& other)
    : CVoxelProduceStore(other), m_pfnStorBestAcm(other.m_pfnStorBestAcm) {}

CVoxelProduceStoreqv& CVoxelProduceStoreqv::operator=(const CVoxelProduceStoreqv& other) {
  if (this != &other) {
    CVoxelProduceStore::operator=(other);
    m_pfnStorBestAcm = other.m_pfnStorBestAcm;  // the dialog stays with its own store
  }
  return *this;
}

CVoxelProduceStoreqv::~CVoxelProduceStoreqv() {
  if (m_pDlgSet != nullptr) {
    m_pDlgSet->m_pOwner = nullptr;
    m_pDlgSet->m_pStats = nullptr;
    m_pDlgSet->DestroyWindow();
    delete m_pDlgSet;
  }
}

int CVoxelProduceStoreqv::showDlgSetVoxelMakeStor() {
  if (m_pDlgSet == nullptr) {
    m_pDlgSet = new (std::nothrow) CDlgVoxelMakeStore(nullptr);
    if (m_pDlgSet == nullptr) return 0;
    // The window must exist before loadFrom, whose list and UpdateData calls act on its controls.
    // After a failure the pointer is null again, so the next call makes a new attempt.
    if (!m_pDlgSet->Create(CDlgVoxelMakeStore::IDD, nullptr)) {
      delete m_pDlgSet;
      m_pDlgSet = nullptr;
      return 0;
    }
  }
  m_pDlgSet->ShowWindow(SW_SHOWNORMAL);
  m_pDlgSet->SetForegroundWindow();
  m_pDlgSet->loadFrom(this, &m_sdSkewKurt);
  return 1;
}
