// The smoothing threshold dialog.
#include "render3d/d3d_grid_polygon/DlgNmlGradientThreshold.h"

#include "afxui/DataExchange.h"

using afxui::Control;
using D = CDlgNmlGradientThreshold;

namespace {

// Registers the layout of the smoothing dialog and carries values between its controls and its
// members. Button, check box and radio clicks all arrive in refresh, which reads the controls,
// marks the view for repainting and writes the members back. DoDataExchange serves both directions
// and checks the ranges of the threshold and the ratio. The results stay in the public members;
// nothing here passes them on through m_pOwner.
const afxui::DialogTemplateRegistration registerNmlGradientThreshold({
    .id = IDD_DLG_NML_GRADIENT_THRESHOLD,
    .caption = "Smooth Settings",
    .cx = 224,
    .cy = 93,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .controls = {
        {D::IDC_RATIO, Control::Edit, "", 7, 53, 40, 14, ES_CENTER | ES_AUTOHSCROLL},
        {D::IDC_THRESHOLD, Control::Edit, "", 55, 53, 40, 14, ES_AUTOHSCROLL},
        {D::IDC_SLOPE, Control::Edit, "", 102, 25, 40, 14, ES_AUTOHSCROLL},
        {D::IDC_BOTTOM, Control::Edit, "", 153, 25, 40, 14, ES_AUTOHSCROLL},
        {D::IDC_POINT, Control::CheckBox, "Point", 102, 42, 28, 10, WS_TABSTOP},
        {D::IDC_FILTER, Control::CheckBox, "Filter", 131, 42, 28, 10, WS_TABSTOP},
        {D::IDC_LOW, Control::RadioButton, "Low", 100, 57, 28, 10, WS_GROUP | WS_TABSTOP},
        {D::IDC_HEIGH, Control::RadioButton, "Heigh", 130, 57, 34, 10},
        {D::IDC_NON, Control::RadioButton, "Non", 166, 57, 29, 10},
        {D::IDC_CALCULATE, Control::PushButton, "Calculate", 7, 72, 36, 14, WS_GROUP},
        {D::IDC_APPLY, Control::PushButton, "Apply", 59, 72, 36, 14},
        {IDOK, Control::DefPushButton, "OK", 137, 72, 30, 14},
        {IDCANCEL, Control::PushButton, "Cancel", 187, 72, 30, 14},
        {D::IDC_MINIMUM, Control::Edit, "", 7, 25, 40, 14, ES_READONLY | ES_CENTER | ES_AUTOHSCROLL},
        {D::IDC_MAXIMUM, Control::Edit, "", 55, 25, 40, 14, ES_READONLY | ES_CENTER | ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Minimum", 15, 16, 28, 8},
        {IDC_STATIC, Control::Text, "Maximum", 59, 16, 30, 8},
        {IDC_STATIC, Control::Text, "Ratio", 15, 41, 18, 8},
        {IDC_STATIC, Control::Text, "Threshold", 57, 41, 32, 8},
        {IDC_STATIC, Control::GroupBox, "Gradient value", 7, 7, 92, 79},
        {IDC_STATIC, Control::Text, "Slope", 114, 14, 19, 8},
        {IDC_STATIC, Control::CenteredText, "Bottom", 163, 14, 22, 8},
        {IDC_STATIC, Control::GroupBox, "Slope", 100, 7, 117, 62},
        {D::IDC_BRIGHT, Control::CheckBox, "Bright", 165, 42, 44, 10, WS_TABSTOP},
        {D::IDC_SPACE, Control::CheckBox, "Space", 102, 76, 33, 10, WS_TABSTOP},
    }});

}  // namespace

// The edit fields have no entry, so a typed number is taken with the next click. Calculate and
// Apply have the same effect.
BEGIN_MESSAGE_MAP(CDlgNmlGradientThreshold, CDialog)
  ON_BN_CLICKED(D::IDC_CALCULATE, &D::refresh)
  ON_BN_CLICKED(D::IDC_APPLY, &D::refresh)
  ON_BN_CLICKED(D::IDC_POINT, &D::refresh)
  ON_BN_CLICKED(D::IDC_FILTER, &D::refresh)
  ON_BN_CLICKED(D::IDC_LOW, &D::refresh)
  ON_BN_CLICKED(D::IDC_HEIGH, &D::refresh)
  ON_BN_CLICKED(D::IDC_NON, &D::refresh)
  ON_BN_CLICKED(D::IDC_BRIGHT, &D::refresh)
  ON_BN_CLICKED(D::IDC_SPACE, &D::refresh)
END_MESSAGE_MAP()

CDlgNmlGradientThreshold::CDlgNmlGradientThreshold(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgNmlGradientThreshold::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_MAXIMUM, m_nMaximum);
  DDX_Text(pDX, IDC_MINIMUM, m_nMinimum);
  DDX_Text(pDX, IDC_THRESHOLD, m_nThreshold);
  // m_nThreshold already holds the typed number when its range is tested. Its default 0 is below
  // 1, so with untouched defaults refresh stops at the exchange until the threshold and the ratio
  // are filled in.
  DDV_MinMaxInt(pDX, m_nThreshold, 1, 10000);
  DDX_Check(pDX, IDC_POINT, m_bPoint);
  DDX_Text(pDX, IDC_SLOPE, m_dSlope);
  DDX_Text(pDX, IDC_RATIO, m_nRatio);
  DDV_MinMaxInt(pDX, m_nRatio, 1, 1000);
  DDX_Text(pDX, IDC_BOTTOM, m_nBottom);
  DDX_Check(pDX, IDC_FILTER, m_bFilter);
  // The radio group starts at IDC_LOW, which has WS_GROUP, and ends before Calculate, which has
  // the next one. The index follows the template order, so "Non" gives 2; a button inserted
  // between them would renumber the sides.
  DDX_Radio(pDX, IDC_LOW, m_nSide);
  DDX_Check(pDX, IDC_BRIGHT, m_bBright);
  DDX_Check(pDX, IDC_SPACE, m_bSpace);
}

BOOL CDlgNmlGradientThreshold::OnInitDialog() {
  CDialog::OnInitDialog();
  UpdateData(FALSE);
  return TRUE;
}

void CDlgNmlGradientThreshold::refresh() {
  if (!UpdateData(TRUE)) return;
  // This only queues a paint; the members already hold the new values when it runs. FALSE leaves
  // the background unerased.
  if (m_pParent) m_pParent->InvalidateRect(nullptr, FALSE);
  UpdateData(FALSE);
}

// No exchange runs here, so the members keep what the last refresh read.
void CDlgNmlGradientThreshold::OnOK() { EndDialog(IDOK); }
