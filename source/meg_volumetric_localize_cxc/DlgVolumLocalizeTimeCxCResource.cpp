// The dialog template 1284 and the menus 4162 and 15000 of the waveform CxC volumetric localisation.
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"

namespace {

using afxui::Control;

const afxui::DialogTemplateRegistration registerDialog({
    .id = 1284,
    .caption = "Volumetric Localization - Wave Cxc Data",
    .cx = 361,
    .cy = 356,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        // Top row.
        {IDC_STATIC, Control::Text, "Modality", 7, 8, 30, 8},
        {1187, Control::DropDownList, "", 38, 6, 50, 60, WS_DISABLED},
        {IDC_STATIC, Control::Text, "Trial Trigger", 94, 8, 42, 8},
        {1177, Control::DropDownList, "", 138, 6, 70, 100, WS_VSCROLL},
        {1168, Control::CheckBox, "Good Trials", 214, 4, 60, 10},
        {1170, Control::CheckBox, "Good Sensor", 214, 15, 60, 10},
        {1171, Control::CheckBox, "Recorded Trials", 278, 4, 70, 10},
        {1167, Control::CheckBox, "Reference Sensor", 278, 15, 70, 10},
        {IDC_STATIC, Control::Text, "Select Trial", 7, 24, 40, 8},
        {1178, Control::Edit, "", 50, 22, 40, 12, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "CxC Type", 96, 24, 35, 8},
        {15000, Control::Edit, "", 132, 22, 120, 12, ES_AUTOHSCROLL | ES_READONLY},
        {1159, Control::PushButton, "Compute CxC...", 256, 21, 55, 13},
        {1172, Control::CheckBox, "Sort-Operate Cxc", 314, 24, 45, 10},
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
        {1162, Control::PushButton, "Get Control...", 270, 100, 60, 13},
        // Below the windows.
        {3074, Control::PushButton, "Check Select...", 7, 122, 60, 13},
        {1175, Control::PushButton, "Match Act-Ctl", 72, 122, 60, 13},
        {1180, Control::CheckBox, "Compute Act-Ctl", 140, 124, 70, 10},
        {1183, Control::CheckBox, "Global Channel Normalization", 215, 124, 115, 10},
        // Multi-trial scan and filter.
        {IDC_STATIC, Control::GroupBox, "Multi-trial Scan", 7, 140, 170, 32},
        {1176, Control::CheckBox, "Multi-trial Sum", 12, 154, 65, 10},
        {1179, Control::DropDownList, "", 80, 152, 90, 100, WS_VSCROLL},
        {1185, Control::CheckBox, "Check Cxc Opertor...", 190, 154, 90, 10},
        // Region of interest.
        {IDC_STATIC, Control::GroupBox, "Region of Interest", 7, 176, 346, 96},
        {IDC_STATIC, Control::Text, "Minimim", 70, 186, 40, 8},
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
        {IDC_STATIC, Control::Text, "Source Slice", 230, 198, 50, 8},
        {1165, Control::Edit, "", 290, 196, 55, 12, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "Voxels", 230, 212, 50, 8},
        {1169, Control::Edit, "", 290, 210, 55, 12, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "SdSkewKurt Size", 230, 226, 58, 8},
        {1182, Control::Edit, "", 290, 224, 55, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::GroupBox, "Scan Algorithm", 7, 276, 346, 48},
        {1160, Control::RadioButton, "Real-time", 15, 286, 60, 10, WS_GROUP},
        {1161, Control::RadioButton, "Accumulation", 110, 286, 70, 10},
        {1181, Control::RadioButton, "Sequence", 210, 286, 60, 10},
        {1163, Control::DropDownList, "", 15, 302, 70, 60, WS_VSCROLL | WS_GROUP},
        {1164, Control::DropDownList, "", 90, 302, 70, 80, WS_VSCROLL},
        {1158, Control::PushButton, "Setup", 166, 301, 40, 14},
        {1173, Control::PushButton, "Option", 210, 301, 40, 14},
        {IDC_STATIC, Control::Text, "Acum Slice", 256, 298, 40, 8},
        {1186, Control::Edit, "", 298, 296, 40, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Acum Num", 256, 312, 40, 8},
        {1188, Control::Edit, "", 298, 310, 40, 12, ES_AUTOHSCROLL},
        {1142, Control::PushButton, "Check", 7, 334, 50, 14},
        {1141, Control::DefPushButton, "Start...", 62, 334, 50, 14},
        {1174, Control::PushButton, "Stop", 117, 334, 50, 14, WS_DISABLED},
        {IDOK, Control::PushButton, "Exit", 303, 334, 50, 14},
    },
    .menu = 4162});

const afxui::MenuTemplateRegistration registerMenu({
    .id = 4162,
    .items = {
        {0, "File", {{1188, "Exit"}}},
        {0, "Setup",
         {{1192, "Forward Settings"},
          {1194, "Inverse Settings"},
          {32774, "Source Match"},
          {32775, "Moment Mode"},
          {32776, "Voxel Acum Mode"},
          {0, ""},
          {1189, "Matrix Operation"},
          {1191, "SVD Operation"},
          {0, ""},
          {1193, "Source Modeling"}}},
    }});

// Attached to nothing; its one command has no action.
const afxui::MenuTemplateRegistration registerTempMenu({.id = 15000, .items = {{0, "TEMP", {{1190, "Covariance Operation"}}}}});

}  // namespace
