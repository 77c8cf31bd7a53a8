// The visual-angle calculator: its template and its five conversions.
#include "stimulus/visual/visual_stimulus/DlgVisualAngleCalculate.h"

#include "afx/MessageBox.h"

#include <cmath>

namespace {

using afxui::Control;

const afxui::DialogTemplateRegistration registerVisualAngle({
    .id = IDD_DLG_VISUAL_ANGLE_CALCULATE,
    .caption = "Visual Angle Calculator",
    .cx = 300,
    .cy = 170,
    .controls = {
        {0, Control::Text, "Size (x, mm)", 7, 9, 80, 8},
        {IDC_EDIT_VA_SIZE, Control::Edit, "", 90, 7, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_BUTTON_VA_SIZE, Control::PushButton, "Calculate Size", 160, 7, 70, 14, WS_TABSTOP},
        {0, Control::Text, "Distance (d,mm)", 7, 27, 80, 8},
        {IDC_EDIT_VA_DISTANCE, Control::Edit, "", 90, 25, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_BUTTON_VA_DISTANCE, Control::PushButton, "Calculate Distance", 160, 25, 70, 14, WS_TABSTOP},
        {0, Control::Text, "Angle (Theta,degree)", 7, 45, 80, 8},
        {IDC_EDIT_VA_ANGLE, Control::Edit, "", 90, 43, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_BUTTON_VA_ANGLE, Control::PushButton, "Calculate Angle", 160, 43, 70, 14, WS_TABSTOP},
        {0, Control::Text, " Screen Size (mm)", 7, 71, 80, 8},
        {IDC_EDIT_VA_SCREEN_SIZE, Control::Edit, "", 90, 69, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, " Screen Pixels", 7, 89, 80, 8},
        {IDC_EDIT_VA_SCREEN_PIXELS, Control::Edit, "", 90, 87, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Ratio (Pixel/Size)", 7, 107, 80, 8},
        {IDC_EDIT_VA_RATIO, Control::Edit, "", 90, 105, 60, 14, ES_AUTOHSCROLL | ES_READONLY},
        {0, Control::Text, "Number of Pixels", 7, 125, 80, 8},
        {IDC_EDIT_VA_PIXELS, Control::Edit, "", 90, 123, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_BUTTON_VA_PIXELS, Control::PushButton, "Calculate Pixels", 160, 105, 70, 14, WS_TABSTOP},
        {IDC_BUTTON_VA_SIZE_FROM_PIXELS, Control::PushButton, "Calculate Size", 160, 123, 70, 14, WS_TABSTOP},
        {0, Control::Text,
         "Size can be width or height in millimeter (mm). Screen pixels can be obtained from screen resolution.", 7,
         143, 220, 20},
        {IDOK, Control::DefPushButton, "OK", 243, 7, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 243, 25, 50, 14, WS_TABSTOP},
    }});

const char* const kAngleTooLarge = "Angle in degree must be smaller than 360 !?";
const char* const kScreenSizeZero = "Screen Size must be large than 0 millimeter (mm) !?";

}  // namespace

IMPLEMENT_DYNAMIC(CDlgVisualAngleCalculate, CDialog)

BEGIN_MESSAGE_MAP(CDlgVisualAngleCalculate, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_VA_ANGLE, &CDlgVisualAngleCalculate::OnCalculateAngle)
  ON_BN_CLICKED(IDC_BUTTON_VA_SIZE, &CDlgVisualAngleCalculate::OnCalculateSize)
  ON_BN_CLICKED(IDC_BUTTON_VA_DISTANCE, &CDlgVisualAngleCalculate::OnCalculateDistance)
  ON_BN_CLICKED(IDC_BUTTON_VA_PIXELS, &CDlgVisualAngleCalculate::OnCalculatePixels)
  ON_BN_CLICKED(IDC_BUTTON_VA_SIZE_FROM_PIXELS, &CDlgVisualAngleCalculate::OnCalculateSizeFromPixels)
END_MESSAGE_MAP()

CDlgVisualAngleCalculate::CDlgVisualAngleCalculate(CWnd* parent) : CDialog(IDD, parent) {}

CDlgVisualAngleCalculate::~CDlgVisualAngleCalculate() = default;

void CDlgVisualAngleCalculate::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_VA_SIZE, m_dSize);
  DDX_Text(pDX, IDC_EDIT_VA_DISTANCE, m_dDistance);
  DDX_Text(pDX, IDC_EDIT_VA_ANGLE, m_dAngle);
  DDX_Text(pDX, IDC_EDIT_VA_SCREEN_SIZE, m_dScreenSize);
  DDX_Text(pDX, IDC_EDIT_VA_SCREEN_PIXELS, m_dScreenPixels);
  DDX_Text(pDX, IDC_EDIT_VA_RATIO, m_dRatio);
  DDX_Text(pDX, IDC_EDIT_VA_PIXELS, m_dPixels);
}

void CDlgVisualAngleCalculate::OnCalculateAngle() {
  if (!UpdateData(TRUE)) return;
  m_dAngle = std::atan2(0.5 * m_dSize, m_dDistance) * 114.59156;
  UpdateData(FALSE);
}

void CDlgVisualAngleCalculate::OnCalculateSize() {
  if (!UpdateData(TRUE)) return;
  if (m_dAngle > 360) {
    AfxMessageBox(CString(kAngleTooLarge));
    return;
  }
  m_dSize = 2 * m_dDistance * std::tan(m_dAngle * 0.01745329 * 0.5);
  UpdateData(FALSE);
}

void CDlgVisualAngleCalculate::OnCalculateDistance() {
  if (!UpdateData(TRUE)) return;
  if (m_dAngle > 360) {
    AfxMessageBox(CString(kAngleTooLarge));
    return;
  }
  const double t = 2 * std::tan(m_dAngle * 0.01745329 * 0.5);
  m_dDistance = t == 0 ? 0 : m_dSize / t;
  UpdateData(FALSE);
}

void CDlgVisualAngleCalculate::OnCalculatePixels() {
  if (!UpdateData(TRUE)) return;
  if (m_dScreenSize <= 0) {
    AfxMessageBox(CString(kScreenSizeZero));
    return;
  }
  m_dRatio = m_dScreenPixels / m_dScreenSize;
  m_dPixels = m_dRatio * m_dSize;
  UpdateData(FALSE);
}

void CDlgVisualAngleCalculate::OnCalculateSizeFromPixels() {
  if (!UpdateData(TRUE)) return;
  if (m_dScreenSize <= 0) {
    AfxMessageBox(CString(kScreenSizeZero));
    return;
  }
  m_dRatio = m_dScreenPixels / m_dScreenSize;
  if (m_dRatio <= 0) {
    AfxMessageBox(CString("The number of screen pixels must be large than 0 !?"));
    UpdateData(FALSE);
    return;
  }
  m_dSize = m_dPixels / m_dRatio;
  UpdateData(FALSE);
}
