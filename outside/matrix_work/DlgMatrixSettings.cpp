// The matrix work object's settings dialog and CSFFMatriqv::setupMatrix.
#include "outside/matrix_work/DlgMatrixSettings.h"

#include "outside/matrix_work/SFFMatri.h"

namespace {

afxui::DialogTemplate matrixSettingsTemplate() {
  afxui::DialogTemplate t{
      .id = CDlgMatrixSettings::IDD,
      .caption = "Matrix Inverse Settings",
      .cx = 300,
      .cy = 112,
      .fontName = "MS Shell Dlg",
      .fontSize = 8,
      .style = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
      .controls = {{IDC_STATIC, afxui::Control::GroupBox, "Matrix Inverse Type", 7, 7, 286, 52}}};
  static const char* const names[] = {"Type I",  "Type II",  "Type III", "Type IV",
                                      "Type V",  "Type VI",  "Type VII", "Type VIII"};
  // Two rows of four with consecutive ids: button 5 sits at x = 17 + 68 = 85, y = 21 + 18 = 39.
  // Only the first carries WS_GROUP, which makes the eight one radio group.
  for (int i = 0; i < 8; ++i) {
    t.controls.push_back({CDlgMatrixSettings::IDC_MTX_TYPE_I + i, afxui::Control::RadioButton, names[i],
                          17 + (i % 4) * 68, 21 + (i / 4) * 18, 60, 10, i == 0 ? WS_GROUP | WS_TABSTOP : 0});
  }
  // WS_GROUP here ends the radio group before the edit field.
  t.controls.push_back({CDlgMatrixSettings::IDC_MTX_RELCUT, afxui::Control::Edit, "", 17, 67, 62, 14,
                        ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP});
  t.controls.push_back({IDC_STATIC, afxui::Control::Text, "Relative cut of singular values", 84, 70, 120, 8});
  t.controls.push_back({IDOK, afxui::Control::DefPushButton, "OK", 173, 91, 50, 14, WS_TABSTOP});
  t.controls.push_back({IDCANCEL, afxui::Control::PushButton, "Cancel", 235, 91, 50, 14, WS_TABSTOP});
  return t;
}

// Built during static initialisation, so the template is registered before a dialog is opened by
// its IDD.
const afxui::DialogTemplateRegistration registerMatrixSettings(matrixSettingsTemplate());

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMatrixSettings, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMatrixSettings, CDialogEx)
END_MESSAGE_MAP()

CDlgMatrixSettings::CDlgMatrixSettings(CWnd* parent) : CDialogEx(IDD, parent) {}

void CDlgMatrixSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // The exchange starts at the first button of the group and uses a zero-based index, with -1 for
  // no selection; this relies on the consecutive ids.
  DDX_Radio(pDX, IDC_MTX_TYPE_I, m_nRadio);
  DDX_Text(pDX, IDC_MTX_RELCUT, m_relCut);
}

void CDlgMatrixSettings::OnOK() {
  // Text that does not parse as a number keeps the dialog open and the owner unchanged.
  if (!UpdateData(TRUE)) return;
  if (m_pOwner != nullptr) {
    m_pOwner->m_nInvMethod = m_nRadio >= 0 && m_nRadio < CSFFMatrix::kMethods ? m_nRadio : CSFFMatrix::kPartialPivLu;
    // A cut outside 0 <= cut < 1, or NaN, is not stored: the owner keeps its old value while the
    // dialog still closes with OK.
    if (m_relCut >= 0.0 && m_relCut < 1.0) m_pOwner->m_dRelCut = m_relCut;
  }
  EndDialog(IDOK);
}

int CSFFMatriqv::setupMatrix() {
  CDlgMatrixSettings dialog(nullptr);
  // The owner is written to only in OnOK, so cancelling leaves both settings as they were. The
  // dialog is modal and local, so the pointer cannot outlive this object.
  dialog.m_pOwner = this;
  dialog.m_nRadio = m_nInvMethod >= 0 && m_nInvMethod < kMethods ? m_nInvMethod : kPartialPivLu;
  dialog.m_relCut = m_dRelCut;
  return dialog.DoModal() == IDOK ? 1 : 0;
}
