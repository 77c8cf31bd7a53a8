// The trigger setup dialog: scan settings and the name and comments of a marker class.
#include "core/markers/DlgTrigSetup.h"

#include "core/markers/MarkerData.h"
#include "core/markers/TrigResources.h"

namespace {

// Fills a modal dialog from two objects the caller owns, a marker class and a set of scan
// parameters, and writes the edits back to them. Both pointers are read in OnInitDialog, so they
// must be set before the dialog opens; either may be null, and its fields then show defaults. The
// texts travel through the members by UpdateData and reach the objects in OnOK, while the two
// drop-downs write to the scan parameters as soon as the selection changes.
const afxui::DialogTemplateRegistration registerTrigSetup({
    .id = IDD_TRIG_SETUP,
    .caption = "Scan Triggers from  Channels...",
    .cx = 164,
    .cy = 177,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDOK, afxui::Control::DefPushButton, "OK", 7, 156, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 85, 156, 50, 14},
        {IDC_SETUP_VALUE, afxui::Control::Edit, "", 75, 62, 82, 14, ES_READONLY},
        {IDC_STATIC, afxui::Control::Text, "Value", 7, 63, 64, 15},
        {IDC_SETUP_NAME, afxui::Control::Edit, "", 75, 82, 82, 14},
        {IDC_STATIC, afxui::Control::Text, "Name", 7, 83, 64, 15},
        {IDC_STATIC, afxui::Control::Text, "Comments", 7, 107, 64, 15},
        {IDC_SETUP_COMMENTS, afxui::Control::RichEdit, "", 73, 106, 84, 33, ES_MULTILINE | ES_AUTOVSCROLL},
        {IDC_SETUP_BASE_NAME, afxui::Control::Edit, "", 75, 42, 82, 14},
        {IDC_STATIC, afxui::Control::Text, "Name Basic", 7, 44, 64, 15},
        {IDC_SETUP_SCAN_METHOD, afxui::Control::DropDown, "", 11, 3, 67, 30, CBS_SORT},
        {IDC_SETUP_PULSE_POINT, afxui::Control::DropDown, "", 88, 3, 67, 30, CBS_SORT},
        {IDC_SETUP_THRESHOLD, afxui::Control::Edit, "", 75, 22, 82, 14},
        {IDC_STATIC, afxui::Control::Text, "Threshold", 7, 25, 64, 15},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgTrigSetup, CDialog)

BEGIN_MESSAGE_MAP(CDlgTrigSetup, CDialog)
  ON_CBN_SELCHANGE(IDC_SETUP_SCAN_METHOD, &CDlgTrigSetup::OnSelchangeScanMethod)
  ON_CBN_SELCHANGE(IDC_SETUP_PULSE_POINT, &CDlgTrigSetup::OnSelchangePulsePoint)
END_MESSAGE_MAP()

CDlgTrigSetup::CDlgTrigSetup(CWnd* parent)
    : CDialog(IDD, parent), m_strBaseName("ScanTrig"), m_strName("ScnTrg"), m_strComments("Non") {}

void CDlgTrigSetup::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SETUP_SCAN_METHOD, m_comboScanMethod);
  DDX_Control(pDX, IDC_SETUP_PULSE_POINT, m_comboPulsePoint);
  DDX_Text(pDX, IDC_SETUP_THRESHOLD, m_dThreshold);
  DDX_Text(pDX, IDC_SETUP_BASE_NAME, m_strBaseName);
  DDX_Text(pDX, IDC_SETUP_NAME, m_strName);
  DDX_Text(pDX, IDC_SETUP_VALUE, m_nValue);
  DDX_Text(pDX, IDC_SETUP_COMMENTS, m_strComments);
}

BOOL CDlgTrigSetup::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches the combo members to their controls;
  // AddString and SetCurSel below depend on it.
  CDialog::OnInitDialog();
  // Both boxes sort their entries: every position is one in the sorted order.
  for (const char* method : {"Basic", "DC Off", "Abs Mini", "Abs Mean"}) m_comboScanMethod.AddString(method);
  // Sorted, the entries are Abs Mean 0, Abs Mini 1, Basic 2, DC Off 3, so the default here is Abs
  // Mini. Renaming an entry can shift the positions that nScanMethod stores.
  m_comboScanMethod.SetCurSel(1);
  for (const char* pulse : {"Pulse Begin", "Pulse Peak", "Pulse End"}) m_comboPulsePoint.AddString(pulse);
  // Sorted order is Pulse Begin 0, Pulse End 1, Pulse Peak 2, unlike the order of insertion.
  m_comboPulsePoint.SetCurSel(0);
  if (m_pScanParam) {
    m_comboScanMethod.SetCurSel(m_pScanParam->nScanMethod);
    m_comboPulsePoint.SetCurSel(m_pScanParam->nPulsePoint);
    m_dThreshold = m_pScanParam->dThreshold;
    m_strBaseName = m_pScanParam->strBaseName;
  }
  if (m_pMarker) {
    m_nValue = m_pMarker->getTrigV();
    m_strComments = m_pMarker->m_strComments;
    m_strName = m_pMarker->m_strName;
  }
  // The base class has already shown the constructor's defaults; this second transfer shows the
  // values just loaded.
  UpdateData(FALSE);
  return TRUE;
}

void CDlgTrigSetup::OnSelchangeScanMethod() {
  const int sel = m_comboScanMethod.GetCurSel();
  // A negative position means no selection and leaves the stored method unchanged.
  if (sel >= 0 && m_pScanParam) m_pScanParam->nScanMethod = sel;
}

void CDlgTrigSetup::OnSelchangePulsePoint() {
  const int sel = m_comboPulsePoint.GetCurSel();
  if (sel >= 0 && m_pScanParam) m_pScanParam->nPulsePoint = sel;
}

void CDlgTrigSetup::OnOK() {
  // When a field fails to convert, such as a threshold that is no number, the dialog stays open
  // and neither object is changed.
  if (!UpdateData(TRUE)) return;
  if (m_pScanParam) {
    m_pScanParam->dThreshold = m_dThreshold;
    m_pScanParam->strBaseName = m_strBaseName;
  }
  if (m_pMarker) {
    m_pMarker->m_strComments = m_strComments;
    m_pMarker->m_strName = m_strName;
  }
  EndDialog(IDOK);
}
