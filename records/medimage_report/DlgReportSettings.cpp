#include "records/medimage_report/DlgReportSettings.h"

#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"

#include <algorithm>

namespace {

using afxui::Control;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP;

const afxui::DialogTemplateRegistration registerReportSettings({
    .id = IDD_DLG_REPORT_SETTINGS,
    .caption = "Report Settings",
    .cx = 200,
    .cy = 118,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .controls = {
        {IDC_STATIC, Control::GroupBox, "Page Border (inch)", 7, 5, 186, 46},
        {IDC_STATIC, Control::Text, "Top", 14, 19, 25, 8},
        {CDlgReportSettings::IDC_BORDER_TOP, Control::Edit, "", 42, 17, 45, 13, kEdit},
        {IDC_STATIC, Control::Text, "Bottom", 100, 19, 28, 8},
        {CDlgReportSettings::IDC_BORDER_BOTTOM, Control::Edit, "", 132, 17, 45, 13, kEdit},
        {IDC_STATIC, Control::Text, "Left", 14, 35, 25, 8},
        {CDlgReportSettings::IDC_BORDER_LEFT, Control::Edit, "", 42, 33, 45, 13, kEdit},
        {IDC_STATIC, Control::Text, "Right", 100, 35, 28, 8},
        {CDlgReportSettings::IDC_BORDER_RIGHT, Control::Edit, "", 132, 33, 45, 13, kEdit},
        {IDC_STATIC, Control::GroupBox, "Page Size (inch)", 7, 55, 186, 30},
        {IDC_STATIC, Control::Text, "Height", 14, 69, 25, 8},
        {CDlgReportSettings::IDC_SIZE_HEIGHT, Control::Edit, "", 42, 67, 45, 13, kEdit},
        {IDC_STATIC, Control::Text, "Width", 100, 69, 28, 8},
        {CDlgReportSettings::IDC_SIZE_WIDTH, Control::Edit, "", 132, 67, 45, 13, kEdit},
        {IDOK, Control::DefPushButton, "OK", 86, 97, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 143, 97, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgReportSettings, CDialog)

void CDlgReportSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_SIZE_HEIGHT, m_fHeight);
  DDV_MinMaxDouble(pDX, m_fHeight, 1.0, 50.0);
  DDX_Text(pDX, IDC_SIZE_WIDTH, m_fWidth);
  DDV_MinMaxDouble(pDX, m_fWidth, 1.0, 50.0);
  // Each border is checked against the room the other border of its pair leaves.
  DDX_Text(pDX, IDC_BORDER_TOP, m_fTop);
  DDV_MinMaxDouble(pDX, m_fTop, 0.0, std::max(0.0, m_fHeight - 1.0));
  DDX_Text(pDX, IDC_BORDER_BOTTOM, m_fBottom);
  DDV_MinMaxDouble(pDX, m_fBottom, 0.0, std::max(0.0, m_fHeight - 1.0 - m_fTop));
  DDX_Text(pDX, IDC_BORDER_LEFT, m_fLeft);
  DDV_MinMaxDouble(pDX, m_fLeft, 0.0, std::max(0.0, m_fWidth - 1.0));
  DDX_Text(pDX, IDC_BORDER_RIGHT, m_fRight);
  DDV_MinMaxDouble(pDX, m_fRight, 0.0, std::max(0.0, m_fWidth - 1.0 - m_fLeft));
}
