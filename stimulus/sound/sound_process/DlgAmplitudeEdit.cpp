// The "Amplitude edit" dialog's template, its two exclusive check buttons and the amount.
#include "stimulus/sound/sound_process/DlgAmplitudeEdit.h"

namespace {

const afxui::DialogTemplateRegistration registerAmplitudeEdit({
    .id = IDD_DLG_AMPLITUDE_EDIT,
    .caption = "Amplitude edit",
    .cx = 180,
    .cy = 80,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {0, afxui::Control::Text, "Modify valume", 7, 9, 60, 8},
        {IDC_EDIT_AMPLITUDE_AMOUNT, afxui::Control::Edit, "", 70, 7, 60, 14, ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP},
        {IDC_CHECK_AMPLITUDE_INCREASE, afxui::Control::CheckBox, "Increase", 7, 30, 60, 10, WS_TABSTOP},
        {IDC_CHECK_AMPLITUDE_DECREASE, afxui::Control::CheckBox, "Decrease", 80, 30, 60, 10, WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 30, 58, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 100, 58, 50, 14},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgAmplitudeEdit, CDialog)

BEGIN_MESSAGE_MAP(CDlgAmplitudeEdit, CDialog)
  ON_BN_CLICKED(IDC_CHECK_AMPLITUDE_INCREASE, &CDlgAmplitudeEdit::OnIncrease)
  ON_BN_CLICKED(IDC_CHECK_AMPLITUDE_DECREASE, &CDlgAmplitudeEdit::OnDecrease)
  ON_EN_CHANGE(IDC_EDIT_AMPLITUDE_AMOUNT, &CDlgAmplitudeEdit::OnChangeAmount)
END_MESSAGE_MAP()

CDlgAmplitudeEdit::CDlgAmplitudeEdit(CWnd* parent) : CDialog(IDD, parent) {}

CDlgAmplitudeEdit::~CDlgAmplitudeEdit() = default;

void CDlgAmplitudeEdit::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_AMPLITUDE_AMOUNT, m_amount);
}

BOOL CDlgAmplitudeEdit::OnInitDialog() {
  m_amount = 10;
  m_raise = 1;
  CDialog::OnInitDialog();
  CheckDlgButton(IDC_CHECK_AMPLITUDE_INCREASE, BST_CHECKED);
  GetDlgItem(IDC_CHECK_AMPLITUDE_DECREASE)->EnableWindow(FALSE);
  return TRUE;
}

// Only one direction can be checked: the other is enabled only while this one is unchecked.
void CDlgAmplitudeEdit::OnIncrease() {
  GetDlgItem(IDC_CHECK_AMPLITUDE_DECREASE)->EnableWindow(IsDlgButtonChecked(IDC_CHECK_AMPLITUDE_INCREASE) ? FALSE : TRUE);
}

void CDlgAmplitudeEdit::OnDecrease() {
  GetDlgItem(IDC_CHECK_AMPLITUDE_INCREASE)->EnableWindow(IsDlgButtonChecked(IDC_CHECK_AMPLITUDE_DECREASE) ? FALSE : TRUE);
}

void CDlgAmplitudeEdit::OnChangeAmount() { m_amount = static_cast<int>(GetDlgItemInt(IDC_EDIT_AMPLITUDE_AMOUNT, nullptr, FALSE)); }

void CDlgAmplitudeEdit::OnOK() {
  if (IsDlgButtonChecked(IDC_CHECK_AMPLITUDE_INCREASE)) m_raise = 1;
  else if (IsDlgButtonChecked(IDC_CHECK_AMPLITUDE_DECREASE)) m_raise = 0;
  CDialog::OnOK();
}
