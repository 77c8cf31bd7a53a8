// The "MEG Beamformer Settings" dialog: template, data exchange, storing and loading.
#include "source/meg_beamformer/DlgMEGBeamformerSetup.h"

#include "source/meg_beamformer/BeamFormer00.h"
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"

namespace {

using C = CDlgMEGBeamformerSetup00;
using K = afxui::Control;

// DDX_Radio numbers the buttons of a group by their order here, from the one with WS_GROUP up to
// the next control with WS_GROUP, and that index is what gets stored: "Std" is 0, "Z" 1, "T" 2.
// Moving or inserting a radio button therefore changes the meaning of stored values, and dropping
// a WS_GROUP joins two groups.
const afxui::DialogTemplateRegistration registerBeamformerSetup({
    .id = C::IDD,
    .caption = "MEG Beamformer Settings",
    .cx = 267,
    .cy = 300,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, K::GroupBox, "Covariance Type", 7, 7, 253, 28},
        {C::IDC_COV_TYPE1, K::RadioButton, "Type I", 14, 19, 40, 10, WS_GROUP | WS_TABSTOP},
        {C::IDC_COV_TYPE2, K::RadioButton, "Type II", 56, 19, 40, 10},
        {C::IDC_COV_TYPE3, K::RadioButton, "Type III", 98, 19, 40, 10},
        {IDC_STATIC, K::Text, "Kernel Size", 150, 20, 40, 8},
        {C::IDC_KERNEL_SIZE, K::Edit, "", 195, 17, 55, 13, ES_AUTOHSCROLL | WS_GROUP | WS_TABSTOP},
        {IDC_STATIC, K::GroupBox, "Matrix Inverse Type", 7, 38, 253, 40},
        {C::IDC_INV_TYPE1, K::RadioButton, "Type I", 14, 50, 55, 10, WS_GROUP | WS_TABSTOP},
        {C::IDC_INV_TYPE2, K::RadioButton, "Type II", 74, 50, 55, 10},
        {C::IDC_INV_TYPE3, K::RadioButton, "Type III", 134, 50, 55, 10},
        {C::IDC_INV_TYPE4, K::RadioButton, "Type IV", 194, 50, 55, 10},
        {C::IDC_INV_TYPE5, K::RadioButton, "Type V", 14, 63, 55, 10},
        {C::IDC_INV_TYPE6, K::RadioButton, "Type VI", 74, 63, 55, 10},
        {C::IDC_INV_TYPE7, K::RadioButton, "Type VII", 134, 63, 55, 10},
        {C::IDC_INV_TYPE8, K::RadioButton, "Type VIII", 194, 63, 55, 10},
        {IDC_STATIC, K::GroupBox, "Beamformer Type", 7, 81, 253, 60},
        {C::IDC_BF_STD, K::RadioButton, "Std", 14, 93, 55, 10, WS_GROUP | WS_TABSTOP},
        {C::IDC_BF_Z, K::RadioButton, "Z", 74, 93, 55, 10},
        {C::IDC_BF_T, K::RadioButton, "T", 134, 93, 55, 10},
        {C::IDC_BF_TYPE4, K::RadioButton, "Type IV", 194, 93, 55, 10},
        {C::IDC_BF_TYPE5, K::RadioButton, "Type V", 14, 106, 55, 10},
        {C::IDC_BF_TYPE6, K::RadioButton, "Type VI", 74, 106, 55, 10},
        {C::IDC_BF_TYPE7, K::RadioButton, "Type VII", 134, 106, 55, 10},
        {C::IDC_BF_TYPE8, K::RadioButton, "Type VIII", 194, 106, 55, 10},
        {C::IDC_BF_TYPE9, K::RadioButton, "Type VIII", 14, 119, 55, 10},
        {C::IDC_LF_NORMALIZE, K::CheckBox, "LF normalize", 74, 119, 60, 10, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP},
        {IDC_STATIC, K::Text, "LF factor", 140, 120, 35, 8},
        {C::IDC_LF_FACTOR, K::Edit, "", 180, 117, 60, 13, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, K::GroupBox, "Neural Activation Pattern ", 7, 144, 253, 28},
        {C::IDC_PATTERN1, K::RadioButton, "Type I", 14, 156, 55, 10, WS_GROUP | WS_TABSTOP},
        {C::IDC_PATTERN2, K::RadioButton, "Type II", 74, 156, 55, 10},
        {C::IDC_PATTERN3, K::RadioButton, "Type III", 134, 156, 55, 10},
        {C::IDC_PATTERN4, K::RadioButton, "Type IV", 194, 156, 55, 10},
        {IDC_STATIC, K::GroupBox, "Virtual Sensor", 7, 175, 253, 28},
        {C::IDC_VS_TYPE1, K::RadioButton, "Type I", 14, 187, 45, 10, WS_GROUP | WS_TABSTOP},
        {C::IDC_VS_TYPE2, K::RadioButton, "Type II", 60, 187, 45, 10},
        {C::IDC_VS_MEAN, K::CheckBox, "Mean", 110, 187, 40, 10, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP},
        {C::IDC_VS_NORMALIZE, K::CheckBox, "Normalize", 152, 187, 50, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
        {C::IDC_VS_SQUARE, K::CheckBox, "Square", 204, 187, 45, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
        {C::IDC_NORMALIZE_LF, K::CheckBox, "Normalize Leadfield", 14, 210, 90, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
        {C::IDC_NORMALIZE_WEIGHT, K::CheckBox, "Normalize Weight", 110, 210, 90, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
        {C::IDC_Z_CHOICE, K::DropDown, "", 14, 228, 100, 60, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP},
        {C::IDC_STATISTIC, K::DropDown, "", 130, 228, 100, 60, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP},
        {C::IDC_TEST, K::PushButton, "Test", 14, 276, 50, 14, WS_TABSTOP},
        {C::IDC_UPDATE, K::PushButton, "Update", 74, 276, 50, 14, WS_TABSTOP},
        {C::IDC_APPLY, K::DefPushButton, "Apply", 134, 276, 50, 14, WS_TABSTOP},
        {C::IDC_EXIT, K::PushButton, "Exit", 194, 276, 50, 14, WS_TABSTOP},
    }});

}  // namespace

// Clicks and edits store at once, so Apply and Test only repeat the same store. The ranges follow
// numeric control ids, not template positions: any id that falls between two ends is routed to
// store() as well.
IMPLEMENT_DYNAMIC(CDlgMEGBeamformerSetup00, CDialog)

BEGIN_MESSAGE_MAP(CDlgMEGBeamformerSetup00, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, CDlgMEGBeamformerSetup00::IDC_COV_TYPE1, CDlgMEGBeamformerSetup00::IDC_NORMALIZE_WEIGHT,
                   &CDlgMEGBeamformerSetup00::OnStoreRange)
  ON_CONTROL_RANGE(BN_CLICKED, CDlgMEGBeamformerSetup00::IDC_VS_TYPE1, CDlgMEGBeamformerSetup00::IDC_INV_TYPE8,
                   &CDlgMEGBeamformerSetup00::OnStoreRange)
  ON_CONTROL_RANGE(BN_CLICKED, CDlgMEGBeamformerSetup00::IDC_LF_NORMALIZE, CDlgMEGBeamformerSetup00::IDC_BF_TYPE9,
                   &CDlgMEGBeamformerSetup00::OnStoreRange)
  ON_BN_CLICKED(CDlgMEGBeamformerSetup00::IDC_APPLY, &CDlgMEGBeamformerSetup00::OnStore)
  ON_BN_CLICKED(CDlgMEGBeamformerSetup00::IDC_TEST, &CDlgMEGBeamformerSetup00::OnStore)
  ON_EN_CHANGE(CDlgMEGBeamformerSetup00::IDC_KERNEL_SIZE, &CDlgMEGBeamformerSetup00::OnStore)
  ON_EN_CHANGE(CDlgMEGBeamformerSetup00::IDC_LF_FACTOR, &CDlgMEGBeamformerSetup00::OnStore)
  ON_BN_CLICKED(CDlgMEGBeamformerSetup00::IDC_UPDATE, &CDlgMEGBeamformerSetup00::OnUpdate)
  ON_CBN_SELCHANGE(CDlgMEGBeamformerSetup00::IDC_Z_CHOICE, &CDlgMEGBeamformerSetup00::OnZChoice)
  ON_CBN_SELCHANGE(CDlgMEGBeamformerSetup00::IDC_STATISTIC, &CDlgMEGBeamformerSetup00::OnStatistic)
END_MESSAGE_MAP()

CDlgMEGBeamformerSetup00::CDlgMEGBeamformerSetup00(CWnd* parent) : CDialog(IDD, parent) {}

// Runs in both directions, straight between the controls and the bound beamformer and its host,
// with no copy kept in the dialog. When storing, text that is not a number ends the exchange at
// that field: fields above it are already stored, those below keep their old values.
void CDlgMEGBeamformerSetup00::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Both combo boxes are attached before the early return, because OnInitDialog fills them even
  // when no beamformer is bound yet.
  DDX_Control(pDX, IDC_Z_CHOICE, m_zChoice);
  DDX_Control(pDX, IDC_STATISTIC, m_statistic);
  CBeamFormer00* bf = m_pBeamformer;
  if (bf == nullptr || bf->host == nullptr) return;
  // DDX_Text works on this local. When loading, the assignment after it only puts back the value
  // just read.
  long long kernel = bf->kernelSize;
  DDX_Text(pDX, IDC_KERNEL_SIZE, kernel);
  bf->kernelSize = kernel;
  // The inverse method belongs to the host, not to the beamformer, hence the host test above.
  // "Type V" is stored as 4.
  DDX_Radio(pDX, IDC_INV_TYPE1, bf->host->m_nInvMethod);
  DDX_Radio(pDX, IDC_BF_STD, bf->beamformerType);
  DDX_Text(pDX, IDC_LF_FACTOR, bf->lfFactor);
  // "Type I" stores 0 and the others 1 to 3. As getActivityIndex4SrcNoiseLC is described, 0 gives
  // the ratio of traces and any other value the sum of ratios: diagonals S = (4, 6) and N = (1, 3)
  // give 10/4 = 2.5 against 4 + 2 = 6.
  DDX_Radio(pDX, IDC_PATTERN1, bf->activationPatternType);
  DDX_Radio(pDX, IDC_VS_TYPE1, bf->virtualSensorType);
  DDX_Check(pDX, IDC_VS_MEAN, bf->vsMean);
  DDX_Check(pDX, IDC_VS_NORMALIZE, bf->vsNormalize);
  DDX_Check(pDX, IDC_VS_SQUARE, bf->vsSquare);
}

// Keeps the pointer without owning it, so the beamformer must outlive the binding. The dialog
// window must already exist, since UpdateData works on its controls. The two combo boxes are not
// reloaded.
void CDlgMEGBeamformerSetup00::bind(CBeamFormer00* beamformer) {
  m_pBeamformer = beamformer;
  UpdateData(FALSE);
}

// Settings must not change under a running scan, and most controls stay enabled then. A change
// made during the scan stays visible but unstored; the next store() afterwards takes it along, as
// it reads the whole dialog.
void CDlgMEGBeamformerSetup00::store() {
  if (m_bScanRunning) return;
  UpdateData(TRUE);
}

void CDlgMEGBeamformerSetup00::OnStore() { store(); }
void CDlgMEGBeamformerSetup00::OnStoreRange(UINT) { store(); }

// Rebinding the same beamformer reloads the controls from it, replacing what they show. This is
// allowed during a scan because loading leaves the settings as they are.
void CDlgMEGBeamformerSetup00::OnUpdate() { bind(m_pBeamformer); }

// GetCurSel gives -1 when no list item is selected, which can happen here because CBS_DROPDOWN
// also accepts typed text. In that case, during a scan, or with fewer than two items, member keeps
// its value.
void CDlgMEGBeamformerSetup00::selectionInto(CComboBox& box, int& member) {
  const int selected = box.GetCurSel();
  if (m_bScanRunning || selected < 0 || box.GetCount() < 2) return;
  member = selected;
}

void CDlgMEGBeamformerSetup00::OnZChoice() {
  if (m_pBeamformer != nullptr) selectionInto(m_zChoice, m_pBeamformer->zChoice);
}

// The combo boxes bypass DoDataExchange, so only a new selection reaches the beamformer; "F value"
// stores 3.
void CDlgMEGBeamformerSetup00::OnStatistic() {
  if (m_pBeamformer != nullptr) selectionInto(m_statistic, m_pBeamformer->statisticChoice);
}

// Replaces the base handler, which would end the dialog. Hiding keeps the window, its control
// states and the bound beamformer for the next showing.
void CDlgMEGBeamformerSetup00::OnCancel() { ShowWindow(SW_HIDE); }

// The flag does the real blocking, in store() and selectionInto(); disabling the two buttons only
// makes it visible.
void CDlgMEGBeamformerSetup00::setScanRunning(bool running) {
  m_bScanRunning = running;
  for (int id : {IDC_APPLY, IDC_TEST}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(running ? FALSE : TRUE);
  }
}

// The base call must come first: its UpdateData(FALSE) attaches the combo boxes used below.
BOOL CDlgMEGBeamformerSetupqv::OnInitDialog() {
  CDialog::OnInitDialog();
  m_zChoice.ResetContent();
  for (const char* name : {"Basic", "Z value"}) m_zChoice.AddString(CString(name));
  // The index counts from 0, so this shows "Z value", and 2 below shows "T value". SetCurSel sends
  // no CBN_SELCHANGE, so neither preselection is written to the beamformer.
  m_zChoice.SetCurSel(1);
  m_statistic.ResetContent();
  for (const char* name : {"Basic", "Z value", "T value", "F value"}) m_statistic.AddString(CString(name));
  m_statistic.SetCurSel(2);
  return TRUE;
}
