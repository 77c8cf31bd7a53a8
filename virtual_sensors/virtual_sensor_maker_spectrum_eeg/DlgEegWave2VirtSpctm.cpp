// The EEG virtual spectrum dialogs' templates and the facade that opens the one in use. The
// library also carries the templates of the EEG spectral maker (the controls of the MEG maker
// from sensor spectra) and of the position list's menu, which no code opens yet.
#include "virtual_sensors/virtual_sensor_maker_spectrum_eeg/DlgEegWave2VirtSpctm.h"

#include "ui/SettingsDialogParts.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/DlgSpctmVirtChnlSrc.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum_eeg/EEGCellAsmWave2VirtSpctm.h"

namespace {

using afxui::Control;
using D = CDlgEegWave2VirtSpctm;

constexpr DWORD kEdit = ES_AUTOHSCROLL;
constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY;

const afxui::DialogTemplateRegistration registerWaveDialog({
    .id = D::IDD,
    .caption = "EEG Virtual Spectrum Makers (from Waveform)",
    .cx = 373,
    .cy = 362,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {IDC_STATIC, Control::Text, "Trial Trigger", 7, 9, 46, 8},
        {1177, Control::DropDownList, "", 55, 7, 90, 100, WS_VSCROLL},
        {1168, Control::CheckBox, "Good Trials", 7, 24, 60, 10},
        {1170, Control::CheckBox, "Good Channel", 70, 24, 60, 10},
        {1171, Control::CheckBox, "Recorded Trials", 133, 24, 66, 10},
        {1167, Control::CheckBox, "Reference Sensor", 202, 24, 58, 10},
        {IDC_STATIC, Control::GroupBox, "Active Window", 7, 38, 250, 60},
        {IDC_STATIC, Control::Text, "Start", 60, 48, 40, 8},
        {IDC_STATIC, Control::Text, "End", 105, 48, 40, 8},
        {IDC_STATIC, Control::Text, "Length", 150, 48, 40, 8},
        {IDC_STATIC, Control::Text, "Points", 12, 61, 44, 8},
        {1133, Control::Edit, "", 60, 58, 42, 14, kEdit},
        {1136, Control::Edit, "", 105, 58, 42, 14, kEdit},
        {1138, Control::Edit, "", 150, 58, 42, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Latency(ms)", 12, 79, 44, 8},
        {1135, Control::Edit, "", 60, 76, 42, 14, kReadOnly},
        {1137, Control::Edit, "", 105, 76, 42, 14, kReadOnly},
        {1140, Control::Edit, "", 150, 76, 42, 14, kReadOnly},
        {1184, Control::PushButton, "Select All...", 198, 48, 54, 13},
        {1157, Control::PushButton, "Get Active...", 198, 63, 54, 13},
        {3074, Control::PushButton, "Check Select...", 198, 78, 54, 13},
        {1186, Control::CheckBox, "Fix Trigger  Shift", 263, 7, 100, 10},
        {IDC_STATIC, Control::GroupBox, "Filter", 263, 22, 103, 44},
        {1180, Control::RadioButton, "No More", 270, 33, 45, 10, WS_GROUP},
        {1181, Control::RadioButton, "Current", 318, 33, 45, 10},
        {1185, Control::PushButton, "Filter Setup", 270, 47, 60, 13},
        {IDC_STATIC, Control::GroupBox, "Multi-trial Scan", 263, 70, 103, 44},
        {1176, Control::CheckBox, "Multi-trial Sum", 270, 80, 80, 10},
        {1179, Control::DropDownList, "", 270, 94, 90, 100, WS_VSCROLL},
        {IDC_STATIC, Control::GroupBox, "Time-Frequency Computing", 7, 102, 250, 30},
        {1182, Control::DropDownList, "", 14, 113, 60, 100, WS_VSCROLL},
        {1183, Control::PushButton, "Spectral...", 80, 112, 50, 13},
        {1196, Control::CheckBox, "Normalize...", 136, 114, 60, 10},
        {1160, Control::RadioButton, "Real-time", 14, 143, 50, 10, WS_GROUP},
        {1161, Control::RadioButton, "Accumulation", 66, 143, 60, 10},
        {1163, Control::DropDownList, "", 130, 141, 60, 100, WS_VSCROLL},
        {1164, Control::DropDownList, "", 195, 141, 55, 100, WS_VSCROLL},
        {IDC_STATIC, Control::Text, "Time Slice", 263, 124, 40, 8},
        {1165, Control::Edit, "", 263, 141, 45, 14, kEdit},
        {IDC_STATIC, Control::Text, "Voxel ID", 314, 124, 40, 8},
        {1169, Control::Edit, "", 314, 141, 45, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Source Name", 7, 176, 46, 8},
        {4049, Control::Edit, "", 55, 174, 80, 14, kEdit},
        {1198, Control::PushButton, "Spectral...", 140, 174, 50, 13},
        {1199, Control::PushButton, "Virt...", 195, 174, 50, 13},
        {IDC_STATIC, Control::GroupBox, "Grid", 7, 192, 230, 66},
        {IDC_STATIC, Control::Text, "X", 14, 205, 10, 8},
        {4031, Control::Edit, "", 28, 202, 45, 14, kEdit},
        {4032, Control::Edit, "", 78, 202, 45, 14, kEdit},
        {IDC_STATIC, Control::Text, "Step Size", 130, 205, 40, 8},
        {4033, Control::Edit, "", 172, 202, 45, 14, kEdit},
        {IDC_STATIC, Control::Text, "Y", 14, 222, 10, 8},
        {4034, Control::Edit, "", 28, 219, 45, 14, kEdit},
        {4035, Control::Edit, "", 78, 219, 45, 14, kEdit},
        {IDC_STATIC, Control::Text, "Z", 14, 239, 10, 8},
        {4037, Control::Edit, "", 28, 236, 45, 14, kEdit},
        {4038, Control::Edit, "", 78, 236, 45, 14, kEdit},
        {4043, Control::PushButton, "Add", 130, 236, 40, 14},
        {4052, Control::PushButton, "Select", 177, 236, 40, 14},
        {IDC_STATIC, Control::GroupBox, "Point", 243, 192, 123, 66},
        {4040, Control::Edit, "", 250, 202, 35, 14, kEdit},
        {4041, Control::Edit, "", 289, 202, 35, 14, kEdit},
        {4042, Control::Edit, "", 328, 202, 35, 14, kEdit},
        {4044, Control::PushButton, "Add", 250, 236, 40, 14},
        {D::IDC_GET_MSI_POINT, Control::PushButton, "Get MSI Point", 296, 236, 64, 14},
        {4048, Control::ListView, "", 7, 262, 359, 74, LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER},
        {4047, Control::DefPushButton, "Start", 220, 342, 46, 14},
        {4051, Control::PushButton, "Stop", 270, 342, 46, 14},
        {IDOK, Control::PushButton, "Exit", 320, 342, 46, 14},
    }});

const afxui::DialogTemplateRegistration registerSpectralMaker({
    .id = D::IDD_SPECTRAL_MAKER,
    .caption = "EEG Virtual Spectral Maker",
    .cx = 443,
    .cy = 301,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = kVirtChnlSrcStyle,
    .controls = virtChnlSrcControls()});

const afxui::MenuTemplateRegistration registerMenu(
    {.id = D::IDR_MENU_VIRT_SPCTM, .items = {{0, "VirtSpctm", {{32771, "Edit", {}}, {32772, "Delete", {}}}}}});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgEegWave2VirtSpctm, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgEegWave2VirtSpctm, CDialogEx)
  ON_BN_CLICKED(D::IDC_GET_MSI_POINT, &D::OnGetMsiPoint)
END_MESSAGE_MAP()

CDlgEegWave2VirtSpctm::CDlgEegWave2VirtSpctm() : CDialogEx(IDD, nullptr) {}

CDlgEegWave2VirtSpctm::~CDlgEegWave2VirtSpctm() = default;

CEEGCellAsmWave2VirtSpctmqv::~CEEGCellAsmWave2VirtSpctmqv() { delete dialog; }

int CEEGCellAsmWave2VirtSpctmqv::showDlgCmpVirtSnsSpctm(CArrayMEDataSetqv*, C3DSelectqv*, CDialog*) {
  if (!settingsparts::modelessDialog(dialog, nullptr, false)) return 0;
  dialog->ShowWindow(SW_SHOWNORMAL);
  return 1;
}
