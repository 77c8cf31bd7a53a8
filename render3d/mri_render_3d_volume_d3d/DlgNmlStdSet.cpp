// The normal settings dialog: its template, loading from and applying to the volume's record,
// and the arrows that step a normal component by ten.
#include "render3d/mri_render_3d_volume_d3d/DlgNmlStdSet.h"

#include "afxui/DataExchange.h"
#include "anatomy/analysis_data/AnaData9File.h"

using afxui::Control;

namespace {

using D = CDlgNmlStdSet;

// Constructed during static initialisation, so the template is registered before a dialog can ask
// for IDD. The arrows have no style that ties them to an edit, so the text changes only through
// the UDN_DELTAPOS handlers.
const afxui::DialogTemplateRegistration registerNmlStdSet({
    .id = D::IDD,
    .caption = "Normal Settings",
    .cx = 276,
    .cy = 113,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .controls = {
        {IDC_STATIC, Control::Text, "X", 10, 12, 10, 8},
        {D::IDC_NML_X, Control::Edit, "", 22, 10, 50, 14, WS_TABSTOP},
        {D::IDC_SPIN_X, Control::Spin, "Spin1", 72, 10, 11, 14, UDS_ARROWKEYS},
        {IDC_STATIC, Control::Text, "Y", 96, 12, 10, 8},
        {D::IDC_NML_Y, Control::Edit, "", 108, 10, 50, 14, WS_TABSTOP},
        {D::IDC_SPIN_Y, Control::Spin, "Spin1", 158, 10, 11, 14, UDS_ARROWKEYS},
        {IDC_STATIC, Control::Text, "Z", 182, 12, 10, 8},
        {D::IDC_NML_Z, Control::Edit, "", 194, 10, 50, 14, WS_TABSTOP},
        {D::IDC_SPIN_Z, Control::Spin, "Spin1", 244, 10, 11, 14, UDS_ARROWKEYS},
        {D::IDC_AUTOFIT, Control::CheckBox, "Autofit", 10, 40, 60, 10, WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Normal Ratio", 96, 41, 50, 8},
        {D::IDC_NML_RATIO, Control::Edit, "", 150, 38, 60, 14, WS_TABSTOP},
        {D::IDC_APPLY, Control::PushButton, "Apply", 150, 88, 50, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 212, 88, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgNmlStdSet, CDialog)

BEGIN_MESSAGE_MAP(CDlgNmlStdSet, CDialog)
  ON_BN_CLICKED(CDlgNmlStdSet::IDC_APPLY, &CDlgNmlStdSet::OnApply)
  ON_NOTIFY(UDN_DELTAPOS, CDlgNmlStdSet::IDC_SPIN_X, &CDlgNmlStdSet::OnDeltaposSpinX)
  ON_NOTIFY(UDN_DELTAPOS, CDlgNmlStdSet::IDC_SPIN_Y, &CDlgNmlStdSet::OnDeltaposSpinY)
  ON_NOTIFY(UDN_DELTAPOS, CDlgNmlStdSet::IDC_SPIN_Z, &CDlgNmlStdSet::OnDeltaposSpinZ)
END_MESSAGE_MAP()

CDlgNmlStdSet::CDlgNmlStdSet(CWnd* parent) : CDialog(IDD, parent) {}

CDlgNmlStdSet::~CDlgNmlStdSet() = default;

void CDlgNmlStdSet::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_NML_X, m_X);
  DDX_Text(pDX, IDC_NML_Y, m_Y);
  DDX_Text(pDX, IDC_NML_Z, m_Z);
  DDX_Check(pDX, IDC_AUTOFIT, m_autofit);
  DDX_Text(pDX, IDC_NML_RATIO, m_normalRatio);
}

int CDlgNmlStdSet::loadFromVolume() {
  if (!m_pAnaData) return 1;
  // The record is used without a null check: a volume that is set must also return one.
  const CRawVtxNmls& r = *m_pAnaData->getRawVtxNmls();
  m_X = r.rawNormal[0];
  m_Y = r.rawNormal[1];
  m_Z = r.rawNormal[2];
  m_autofit = r.autoFit ? 1 : 0;
  m_normalRatio = r.normalScale;
  return 1;
}

BOOL CDlgNmlStdSet::OnInitDialog() {
  CDialog::OnInitDialog();
  // Runs after the base class has set up the controls, and UpdateData(FALSE) then shows the loaded
  // values. m_pAnaData has to be set before the dialog is created, or the defaults appear.
  loadFromVolume();
  UpdateData(FALSE);
  return TRUE;
}

int CDlgNmlStdSet::applySettings() {
  // Without a window the members are applied as they stand, so the method also works on a dialog
  // that was never created.
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  if (m_pAnaData) {
    CRawVtxNmls& r = *m_pAnaData->getRawVtxNmls();
    r.rawNormal[0] = m_X;
    r.rawNormal[1] = m_Y;
    r.rawNormal[2] = m_Z;
    r.autoFit = m_autofit != 0;
    r.normalScale = m_normalRatio;
  }
  // Repaints even when no volume is set.
  if (m_pViewWnd) m_pViewWnd->InvalidateRect(nullptr, TRUE);
  return 1;
}

void CDlgNmlStdSet::OnApply() { applySettings(); }

void CDlgNmlStdSet::OnOK() {
  // Input that does not read keeps the dialog open.
  if (applySettings()) CDialog::OnOK();
}

// The controls are read first, so that a value typed but not yet applied in another edit is
// not overwritten when the stepped value is shown.
void CDlgNmlStdSet::step(double& value, NMHDR* header, LRESULT* result) {
  *result = 0;
  if (!UpdateData(TRUE)) return;
  // Only the direction is used: -1 turns 1.0 into 11.0, +1 turns it into -9.0, and another delta
  // leaves the value unchanged.
  const int delta = reinterpret_cast<NMUPDOWN*>(header)->iDelta;
  if (delta == -1) value += 10.0;
  else if (delta == 1) value -= 10.0;
  // Must precede applySettings, which reads the controls again; with the old text still showing,
  // the step would be lost.
  UpdateData(FALSE);
  applySettings();
}

// m_X is passed by reference because step first refreshes the member through UpdateData(TRUE) and
// then changes that same member through `value`.
void CDlgNmlStdSet::OnDeltaposSpinX(NMHDR* header, LRESULT* result) { step(m_X, header, result); }
void CDlgNmlStdSet::OnDeltaposSpinY(NMHDR* header, LRESULT* result) { step(m_Y, header, result); }
void CDlgNmlStdSet::OnDeltaposSpinZ(NMHDR* header, LRESULT* result) { step(m_Z, header, result); }
