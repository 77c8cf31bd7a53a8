// The dialog template 7132 and the menu 5162 of the multipolar (radiator) source scan.
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"

namespace {

using afxui::Control;

const afxui::DialogTemplateRegistration registerDialog({
    .id = 7132,
    .caption = "Volumetric Localization of Multipolar Source for Waveforms",
    .cx = 361,
    .cy = 351,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::Text, "Modality", 7, 8, 30, 8},
        {1187, Control::DropDownList, "", 38, 6, 50, 60, WS_DISABLED},
        {IDC_STATIC, Control::Text, "Trial Trigger", 94, 8, 42, 8},
        {1177, Control::DropDownList, "", 138, 6, 70, 100, WS_VSCROLL},
        {1168, Control::CheckBox, "Good Trials", 214, 4, 60, 10},
        {1170, Control::CheckBox, "Good Channel", 214, 15, 60, 10},
        {1171, Control::CheckBox, "Recorded Trials", 278, 4, 70, 10},
        {1167, Control::CheckBox, "Visible Channel", 278, 15, 70, 10},
        {IDC_STATIC, Control::Text, "Select Trial", 7, 24, 40, 8},
        {1178, Control::Edit, "", 50, 22, 40, 12, ES_AUTOHSCROLL | ES_READONLY},
        {1172, Control::CheckBox, "MEG Sensor", 214, 26, 60, 10},
        // Active window.
        {IDC_STATIC, Control::GroupBox, "Active Window", 7, 38, 170, 80},
        {IDC_STATIC, Control::Text, "Points", 45, 48, 40, 8},
        {IDC_STATIC, Control::Text, "Latency(ms)", 100, 48, 50, 8},
        {IDC_STATIC, Control::Text, "Start", 12, 60, 30, 8},
        {1133, Control::Edit, "", 45, 58, 50, 12, ES_AUTOHSCROLL},
        {1135, Control::Edit, "", 100, 58, 60, 12, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "End", 12, 74, 30, 8},
        {1136, Control::Edit, "", 45, 72, 50, 12, ES_AUTOHSCROLL},
        {1137, Control::Edit, "", 100, 72, 60, 12, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "Length", 12, 88, 30, 8},
        {1138, Control::Edit, "", 45, 86, 50, 12, ES_AUTOHSCROLL | ES_READONLY},
        {1140, Control::Edit, "", 100, 86, 60, 12, ES_AUTOHSCROLL | ES_READONLY},
        {1184, Control::PushButton, "Select All...", 45, 100, 55, 13},
        {1157, Control::PushButton, "Get Active...", 105, 100, 55, 13},
        // Control window.
        {IDC_STATIC, Control::GroupBox, "Control Window", 183, 38, 170, 80},
        {IDC_STATIC, Control::Text, "Points", 190, 48, 40, 8},
        {IDC_STATIC, Control::Text, "Latency(ms)", 250, 48, 50, 8},
        {1134, Control::Edit, "", 190, 58, 50, 12, ES_AUTOHSCROLL},
        {1139, Control::Edit, "", 250, 58, 60, 12, ES_AUTOHSCROLL | ES_READONLY},
        {1143, Control::Edit, "", 190, 72, 50, 12, ES_AUTOHSCROLL},
        {1144, Control::Edit, "", 250, 72, 60, 12, ES_AUTOHSCROLL | ES_READONLY},
        {1145, Control::Edit, "", 190, 86, 50, 12, ES_AUTOHSCROLL | ES_READONLY},
        {1146, Control::Edit, "", 250, 86, 60, 12, ES_AUTOHSCROLL | ES_READONLY},
        {1166, Control::CheckBox, "Compute Control", 190, 102, 70, 10},
        {1159, Control::PushButton, "Get Control...", 270, 100, 60, 13},
        // Below the windows.
        {3074, Control::PushButton, "Check Select...", 7, 122, 60, 13},
        {1175, Control::PushButton, "Match Act-Ctl", 72, 122, 60, 13},
        {1186, Control::CheckBox, "Fix Trigger  Shift", 140, 124, 75, 10},
        {1183, Control::CheckBox, "Global Channel Normalization", 220, 124, 120, 10},
        // Multi-trial scan and filter.
        {IDC_STATIC, Control::GroupBox, "Multi-trial Scan", 7, 140, 170, 32},
        {1176, Control::CheckBox, "Multi-trial Sum", 12, 154, 65, 10},
        {1179, Control::DropDownList, "", 80, 152, 90, 100, WS_VSCROLL},
        {IDC_STATIC, Control::GroupBox, "Filter", 183, 140, 170, 32},
        {1180, Control::RadioButton, "No More", 190, 154, 50, 10, WS_GROUP},
        {1181, Control::RadioButton, "Current", 250, 154, 50, 10},
        // Region of interest.
        {IDC_STATIC, Control::GroupBox, "Region of Interest", 7, 176, 346, 96},
        {IDC_STATIC, Control::Text, "Minimum", 70, 186, 40, 8},
        {IDC_STATIC, Control::Text, "Maximum", 125, 186, 40, 8},
        {IDC_STATIC, Control::Text, "Dimension", 180, 186, 40, 8},
        {IDC_STATIC, Control::Text, "X(Sagittal)", 12, 198, 50, 8},
        {1147, Control::Edit, "", 70, 196, 50, 12, ES_AUTOHSCROLL | WS_GROUP},
        {1148, Control::Edit, "", 125, 196, 50, 12, ES_AUTOHSCROLL},
        {1154, Control::Edit, "", 180, 196, 40, 12, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "Y(Axial)", 12, 212, 50, 8},
        {1149, Control::Edit, "", 70, 210, 50, 12, ES_AUTOHSCROLL},
        {1150, Control::Edit, "", 125, 210, 50, 12, ES_AUTOHSCROLL},
        {1155, Control::Edit, "", 180, 210, 40, 12, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "Z(Coronal)", 12, 226, 50, 8},
        {1151, Control::Edit, "", 70, 224, 50, 12, ES_AUTOHSCROLL},
        {1152, Control::Edit, "", 125, 224, 50, 12, ES_AUTOHSCROLL},
        {1156, Control::Edit, "", 180, 224, 40, 12, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "Step Size", 12, 242, 50, 8},
        {1153, Control::Edit, "", 70, 240, 50, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Source Slices", 230, 198, 50, 8},
        {1165, Control::Edit, "", 290, 196, 55, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Polar Number", 230, 212, 50, 8},
        {1169, Control::Edit, "", 290, 210, 55, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Sensor Beam", 230, 226, 58, 8},
        {1173, Control::Edit, "", 290, 224, 55, 12, ES_AUTOHSCROLL},
        // Scan algorithm.
        {IDC_STATIC, Control::GroupBox, "Scan Algorithm", 7, 276, 346, 24},
        {1160, Control::RadioButton, "Real-time", 15, 286, 60, 10, WS_GROUP},
        {1161, Control::RadioButton, "Accumulation", 110, 286, 70, 10},
        // Bottom row.
        {1163, Control::DropDownList, "", 7, 306, 70, 60, WS_VSCROLL | WS_GROUP},
        {1164, Control::DropDownList, "", 82, 306, 80, 80, WS_VSCROLL},
        {1158, Control::PushButton, "Setup", 168, 305, 40, 14},
        {1142, Control::PushButton, "Check Kernel", 7, 330, 50, 14},
        {1141, Control::DefPushButton, "Start...", 62, 330, 50, 14},
        {1174, Control::PushButton, "Stop", 117, 330, 50, 14, WS_DISABLED},
        {IDOK, Control::PushButton, "Exit", 303, 330, 50, 14},
    },
    .menu = 5162});

const afxui::MenuTemplateRegistration registerMenu({
    .id = 5162,
    .items = {
        {0, "File", {{1188, "Exit"}}},
        {0, "Setup",
         {{1192, "Forward Settings"},
          {1194, "Inverse Settings"},
          {32771, "Source Match"},
          {32779, "Moment Mode"},
          {32780, "Voxel Acum Mode"},
          {0, ""},
          {1193, "Source Modeling"}}},
    }});

}  // namespace
