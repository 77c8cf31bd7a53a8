// The dialog template 6162 and the menu 3162 of the volumetric localisation around marks.
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"

namespace {

using afxui::Control;

const afxui::DialogTemplateRegistration registerDialog({
    .id = 6162,
    .caption = "Volumetric Localization --Data with Trigger, classifier and Markers",
    .cx = 361,
    .cy = 351,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        // Marker kind, marker, trials and the marks.
        {IDC_STATIC, Control::Text, "Type", 7, 8, 40, 8},
        {1187, Control::DropDownList, "", 50, 6, 120, 100, WS_VSCROLL},
        {IDC_STATIC, Control::Text, "Sub-Type", 7, 24, 40, 8},
        {1177, Control::DropDownList, "", 50, 22, 120, 100, WS_VSCROLL},
        {IDC_STATIC, Control::Text, "Trials", 7, 40, 40, 8},
        {1188, Control::DropDownList, "", 50, 38, 120, 60, WS_VSCROLL},
        {14000, Control::ListBox, "", 7, 56, 163, 110, LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL},
        // Data options and the points around each mark.
        {1168, Control::CheckBox, "Good Trials", 183, 6, 70, 10},
        {1170, Control::CheckBox, "Good Channel", 183, 18, 70, 10},
        {1171, Control::CheckBox, "Recorded Trials", 260, 6, 90, 10},
        {1167, Control::CheckBox, "Reference Sensor", 260, 18, 90, 10},
        {IDC_STATIC, Control::Text, "Select Trial", 183, 34, 45, 8},
        {1178, Control::Edit, "", 232, 32, 60, 12, ES_AUTOHSCROLL | ES_READONLY},
        {1185, Control::RadioButton, "Use Selected Data Points", 183, 50, 160, 10, WS_GROUP},
        {1186, Control::RadioButton, "Use Pre- and Post-Synchronized Points", 183, 62, 170, 10},
        {IDC_STATIC, Control::Text, "PreSync Points", 183, 80, 60, 8},
        {1157, Control::Edit, "", 260, 78, 60, 12, ES_AUTOHSCROLL | WS_GROUP},
        {IDC_STATIC, Control::Text, "PostSync Points", 183, 96, 60, 8},
        {1159, Control::Edit, "", 260, 94, 60, 12, ES_AUTOHSCROLL},
        {14001, Control::PushButton, "Correct Select", 183, 112, 70, 14},
        {1183, Control::CheckBox, "Global Channel Normalization", 183, 130, 150, 10},
        {IDC_STATIC, Control::GroupBox, "Filter", 183, 142, 170, 24},
        {1180, Control::RadioButton, "No More", 190, 152, 50, 10, WS_GROUP},
        {1181, Control::RadioButton, "Current", 250, 152, 50, 10},
        // Region of interest.
        {IDC_STATIC, Control::GroupBox, "Region of Interest", 7, 172, 346, 100},
        {IDC_STATIC, Control::Text, "Minimum", 70, 182, 40, 8},
        {IDC_STATIC, Control::Text, "Maximum", 125, 182, 40, 8},
        {IDC_STATIC, Control::Text, "Dimension", 180, 182, 40, 8},
        {IDC_STATIC, Control::Text, "X(Sagittal)", 12, 194, 50, 8},
        {1147, Control::Edit, "", 70, 192, 50, 12, ES_AUTOHSCROLL | WS_GROUP},
        {1148, Control::Edit, "", 125, 192, 50, 12, ES_AUTOHSCROLL},
        {1154, Control::Edit, "", 180, 192, 40, 12, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "Y(Axial)", 12, 208, 50, 8},
        {1149, Control::Edit, "", 70, 206, 50, 12, ES_AUTOHSCROLL},
        {1150, Control::Edit, "", 125, 206, 50, 12, ES_AUTOHSCROLL},
        {1155, Control::Edit, "", 180, 206, 40, 12, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "Z(Coronal)", 12, 222, 50, 8},
        {1151, Control::Edit, "", 70, 220, 50, 12, ES_AUTOHSCROLL},
        {1152, Control::Edit, "", 125, 220, 50, 12, ES_AUTOHSCROLL},
        {1156, Control::Edit, "", 180, 220, 40, 12, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "Step Size", 12, 238, 50, 8},
        {1153, Control::Edit, "", 70, 236, 50, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Data Points", 230, 194, 55, 8},
        {1165, Control::Edit, "", 290, 192, 55, 12, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "Voxels", 230, 208, 55, 8},
        {1169, Control::Edit, "", 290, 206, 55, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "SdSkewKurt Size", 230, 222, 58, 8},
        {1182, Control::Edit, "", 290, 220, 55, 12, ES_AUTOHSCROLL},
        {1184, Control::CheckBox, "All Events to One Source", 12, 256, 110, 10},
        {IDC_STATIC, Control::Text, "Source Slice", 230, 256, 55, 8},
        {1172, Control::Edit, "", 290, 254, 55, 12, ES_AUTOHSCROLL},
        // Scan algorithm.
        {IDC_STATIC, Control::GroupBox, "Scan Algorithm", 7, 276, 346, 28},
        {1163, Control::DropDownList, "", 15, 286, 80, 60, WS_VSCROLL | WS_GROUP},
        {1164, Control::DropDownList, "", 100, 286, 90, 80, WS_VSCROLL},
        {1158, Control::PushButton, "Setup", 196, 285, 40, 14},
        // Bottom row.
        {1142, Control::PushButton, "Check", 7, 330, 50, 14},
        {1141, Control::DefPushButton, "Start...", 62, 330, 50, 14},
        {1174, Control::PushButton, "Stop", 117, 330, 50, 14, WS_DISABLED},
        {IDOK, Control::PushButton, "Exit", 303, 330, 50, 14},
    },
    .menu = 3162});

const afxui::MenuTemplateRegistration registerMenu({
    .id = 3162,
    .items = {
        {0, "File", {{1188, "Exit"}}},
        {0, "Setup",
         {{1192, "Forward Settings"},
          {1194, "Inverse Settings"},
          {32781, "Source Match"},
          {32779, "Moment Mode"},
          {32780, "Voxel Acum Mode"},
          {0, ""},
          {1189, "Matrix Operation"},
          {1191, "SVD Operation"},
          {1190, "Covariance Operation"},
          {0, ""},
          {1193, "Source Modeling"}}},
        {0, "Option",
         {{32782, "Anatomical Based Scan (MRI CT...)"},
          {32783, "Set Active Anatomical Data (MRI/CT) for Source Scan"}}},
    }});

}  // namespace
