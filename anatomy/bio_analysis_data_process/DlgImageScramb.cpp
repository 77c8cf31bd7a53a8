// The "Image Scramble" dialog.
#include "anatomy/bio_analysis_data_process/DlgImageScramb.h"

namespace {

using afxui::Control;

// The template and DoDataExchange share these ids, so each edit box must keep the same id in both.
enum : int {
  IDC_START_X = 2063,
  IDC_END_X = 2064,
  IDC_START_Y = 2065,
  IDC_END_Y = 2066,
  IDC_STEP_X = 2067,
  IDC_STEP_Y = 2068,
  IDC_RANGE_X = 2069,
  IDC_RANGE_Y = 2070,
};

// A namespace-scope object, so the template is registered during static initialisation, before a
// dialog with this IDD is opened. Rows are 18 units apart: row k has its label at 9 + 18k and its
// box at 7 + 18k, so Range Y with k = 7 lands on 135 and 133.
const afxui::DialogTemplateRegistration registerScramble({
    .id = CDlgImageScramb::IDD,
    .caption = "Image Scramble",
    .cx = 131,
    .cy = 170,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .controls =
        {
            {IDC_STATIC, Control::Text, "Start X", 7, 9, 50, 8},
            {IDC_START_X, Control::Edit, "", 62, 7, 60, 12, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "End X", 7, 27, 50, 8},
            {IDC_END_X, Control::Edit, "", 62, 25, 60, 12, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "Start Y", 7, 45, 50, 8},
            {IDC_START_Y, Control::Edit, "", 62, 43, 60, 12, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "End Y", 7, 63, 50, 8},
            {IDC_END_Y, Control::Edit, "", 62, 61, 60, 12, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "Step X", 7, 81, 50, 8},
            {IDC_STEP_X, Control::Edit, "", 62, 79, 60, 12, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "Step Y", 7, 99, 50, 8},
            {IDC_STEP_Y, Control::Edit, "", 62, 97, 60, 12, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "Range X", 7, 117, 50, 8},
            {IDC_RANGE_X, Control::Edit, "", 62, 115, 60, 12, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "Range Y", 7, 135, 50, 8},
            {IDC_RANGE_Y, Control::Edit, "", 62, 133, 60, 12, ES_AUTOHSCROLL},
            {IDOK, Control::DefPushButton, "OK", 7, 151, 50, 14},
            {IDCANCEL, Control::PushButton, "Cancel", 72, 151, 50, 14},
        },
});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgImageScramb, CDialogEx)

void CDlgImageScramb::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // DDX_Text works in both directions: it fills the boxes when the dialog opens and reads them
  // back into the members on OK. Only the conversion to int happens here. Swapped ends or a step
  // of 0 reach the caller as typed.
  DDX_Text(pDX, IDC_START_X, m_nStartX);
  DDX_Text(pDX, IDC_END_X, m_nEndX);
  DDX_Text(pDX, IDC_START_Y, m_nStartY);
  DDX_Text(pDX, IDC_END_Y, m_nEndY);
  DDX_Text(pDX, IDC_STEP_X, m_nStepX);
  DDX_Text(pDX, IDC_STEP_Y, m_nStepY);
  DDX_Text(pDX, IDC_RANGE_X, m_nRangeX);
  DDX_Text(pDX, IDC_RANGE_Y, m_nRangeY);
}

BOOL CDlgImageScramb::OnInitDialog() {
  // The base initialisation writes the eight values into the edit boxes.
  CDialogEx::OnInitDialog();
  // TRUE leaves the initial focus to the dialog manager; FALSE would mean that the focus was set
  // here.
  return TRUE;
}
