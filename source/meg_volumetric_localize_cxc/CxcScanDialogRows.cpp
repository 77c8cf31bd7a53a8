// The control rows the dialog templates of the CxC front ends share.
#include "source/meg_volumetric_localize_cxc/CxcScanDialogRows.h"

namespace cxcscan {

using afxui::Control;

// Appends fixed blocks of controls to a dialog template that the caller builds up. Each row gives
// an id, a kind, a caption, then x, y, width and height, with optional style bits last. The rows
// go to the end of the vector, so the order of the calls becomes the order of the controls, while
// the positions are absolute and do not depend on it. Captions that differ between dialogs, and
// one button id, come in as parameters.
void addTrialRows(std::vector<afxui::DialogControl>& rows, const char* goodChannel) {
  // 1187 is created disabled and 1178 read-only, so neither takes input as created. The labels
  // share IDC_STATIC and cannot be told apart by id.
  rows.insert(rows.end(), {
      {IDC_STATIC, Control::Text, "Modality", 7, 8, 30, 8},
      {1187, Control::DropDownList, "", 38, 6, 50, 60, WS_DISABLED},
      {IDC_STATIC, Control::Text, "Trial Trigger", 94, 8, 42, 8},
      {1177, Control::DropDownList, "", 138, 6, 70, 100, WS_VSCROLL},
      {1168, Control::CheckBox, "Good Trials", 214, 4, 60, 10},
      {1170, Control::CheckBox, goodChannel, 214, 15, 60, 10},
      {1171, Control::CheckBox, "Recorded Trials", 278, 4, 70, 10},
      {1167, Control::CheckBox, "Reference Sensor", 278, 15, 70, 10},
      {IDC_STATIC, Control::Text, "Select Trial", 7, 24, 40, 8},
      {1178, Control::Edit, "", 50, 22, 40, 12, ES_AUTOHSCROLL | ES_READONLY},
  });
}

// getControlId becomes the id of the Get Control button, so it must be one that the dialog's
// message map handles, as CDlgVolumLocalizeTimeCxC does with 1162.
void addWindowRows(std::vector<afxui::DialogControl>& rows, int getControlId) {
  // Only the start and end points (1133, 1136, 1134, 1143) can be typed; latencies and lengths are
  // read-only because the dialog derives them. The first box spans x 7 to 177 and the second 183
  // to 353, so a wider row would run into its neighbour.
  rows.insert(rows.end(), {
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
      {getControlId, Control::PushButton, "Get Control...", 270, 100, 60, 13},
      {3074, Control::PushButton, "Check Select...", 7, 122, 60, 13},
      {1175, Control::PushButton, "Match Act-Ctl", 72, 122, 60, 13},
  });
}

void addMultiTrialRows(std::vector<afxui::DialogControl>& rows) {
  // The list's height of 100 counts its opened part, as usual for a drop-down list, so it may
  // exceed the 32 units of the box around it.
  rows.insert(rows.end(), {
      {IDC_STATIC, Control::GroupBox, "Multi-trial Scan", 7, 140, 170, 32},
      {1176, Control::CheckBox, "Multi-trial Sum", 12, 154, 65, 10},
      {1179, Control::DropDownList, "", 80, 152, 90, 100, WS_VSCROLL},
  });
}

void addRegionRows(std::vector<afxui::DialogControl>& rows, const char* minimum) {
  // WS_GROUP on 1147 begins a new control group, so a radio group in earlier rows ends there. The
  // dimensions are read-only because they follow from the limits and the step: -30 to 30 with step
  // 10 shows 6 in the time-domain test.
  rows.insert(rows.end(), {
      {IDC_STATIC, Control::GroupBox, "Region of Interest", 7, 176, 346, 80},
      {IDC_STATIC, Control::Text, minimum, 70, 186, 40, 8},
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
      {IDC_STATIC, Control::Text, "Step Size", 12, 240, 50, 8},
      {1153, Control::Edit, "", 70, 238, 50, 12, ES_AUTOHSCROLL},
  });
}

}  // namespace cxcscan
