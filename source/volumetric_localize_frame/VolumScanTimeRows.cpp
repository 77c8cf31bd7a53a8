// The control rows the dialog templates of the time-domain volumetric front ends share.
#include "source/volumetric_localize_frame/VolumScanTimeRows.h"

namespace vlscan {

using afxui::Control;

// Sets only the frame of the dialog; the controls list stays empty until the row functions append
// to it. The fixed width of 361 fits the rows, whose rightmost groups and the "Exit" button end at
// x 353. The caller picks cy to reach past its lowest row: with the default y of 330, the scan
// buttons end at 344.
afxui::DialogTemplate scanDialogTemplate(UINT id, const char* caption, int cy, UINT menu) {
  afxui::DialogTemplate t;
  t.id = id;
  t.caption = caption;
  t.cx = 361;
  t.cy = cy;
  t.style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.menu = menu;
  return t;
}

// Fills the band from y 4 to 34, above the window groups that start at 38. The two caption
// parameters change only the text; ids 1170 and 1167 stay, so handlers bound to them work for each
// template. The modality list starts disabled and 1178 is read-only, so the dialog's code has to
// fill them.
void addTrialRows(DialogRows& rows, const char* goodChannel, const char* referenceSensor) {
  rows.insert(rows.end(), {
      {IDC_STATIC, Control::Text, "Modality", 7, 8, 30, 8},
      {1187, Control::DropDownList, "", 38, 6, 50, 60, WS_DISABLED},
      {IDC_STATIC, Control::Text, "Trial Trigger", 94, 8, 42, 8},
      {1177, Control::DropDownList, "", 138, 6, 70, 100, WS_VSCROLL},
      {1168, Control::CheckBox, "Good Trials", 214, 4, 60, 10},
      {1170, Control::CheckBox, goodChannel, 214, 15, 60, 10},
      {1171, Control::CheckBox, "Recorded Trials", 278, 4, 70, 10},
      {1167, Control::CheckBox, referenceSensor, 278, 15, 70, 10},
      {IDC_STATIC, Control::Text, "Select Trial", 7, 24, 40, 8},
      {1178, Control::Edit, "", 50, 22, 40, 12, ES_AUTOHSCROLL | ES_READONLY},
  });
}

// Builds two groups side by side, x 7 to 177 and 183 to 353, with edit rows at y 58, 72 and 86.
// The "Control Window" edits have no row labels of their own and rely on lining up with "Start",
// "End" and "Length" on the left. Start and end points can be typed, while length and latencies
// are read-only, in line with deriveWindow, which computes them: points 100 to 199 give length
// 100. The last two buttons sit at y 122, between these groups and those at 140.
void addWindowRows(DialogRows& rows, int getControlId) {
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

// Shares the band at y 122 with the last two buttons of addWindowRows: "Match Act-Ctl" ends at x
// 132 and the first check box starts at 140, so widening either one needs a look at the other.
void addTriggerShiftRows(DialogRows& rows) {
  rows.insert(rows.end(), {
      {1186, Control::CheckBox, "Fix Trigger  Shift", 140, 124, 75, 10},
      {1183, Control::CheckBox, "Global Channel Normalization", 220, 124, 120, 10},
  });
}

// Takes the left half of the band from y 140 to 172; addFilterRows takes the right half, and the
// default region group follows at 176.
void addMultiTrialRows(DialogRows& rows) {
  rows.insert(rows.end(), {
      {IDC_STATIC, Control::GroupBox, "Multi-trial Scan", 7, 140, 170, 32},
      {1176, Control::CheckBox, "Multi-trial Sum", 12, 154, 65, 10},
      {1179, Control::DropDownList, "", 80, 152, 90, 100, WS_VSCROLL},
  });
}

// WS_GROUP on 1180 opens the radio group that 1181 joins. The group runs on to the next control
// with WS_GROUP, such as 1147 in addRegionRows, so the order in which rows are appended matters as
// well as their positions.
void addFilterRows(DialogRows& rows) {
  rows.insert(rows.end(), {
      {IDC_STATIC, Control::GroupBox, "Filter", 183, 140, 170, 32},
      {1180, Control::RadioButton, "No More", 190, 154, 50, 10, WS_GROUP},
      {1181, Control::RadioButton, "Current", 250, 154, 50, 10},
  });
}

// Positions are relative to top, so the whole group moves with it. The Z edit ends at top + 60 and
// the step edit starts at top + stepOffset - 2, so stepOffset must be at least 62 to avoid an
// overlap, and height must exceed stepOffset + 10 to enclose the edit. The defaults give a group
// from y 176 to 256 with the step edit from 238 to 250. The dimension edits are read-only because
// updateGridDimension derives such values: -10 to 10 at step 0.5 gives 40.
void addRegionRows(DialogRows& rows, const char* minimum, int top, int height, int stepOffset) {
  const int y = top;
  rows.insert(rows.end(), {
      {IDC_STATIC, Control::GroupBox, "Region of Interest", 7, y, 346, height},
      {IDC_STATIC, Control::Text, minimum, 70, y + 10, 40, 8},
      {IDC_STATIC, Control::Text, "Maximum", 125, y + 10, 40, 8},
      {IDC_STATIC, Control::Text, "Dimension", 180, y + 10, 40, 8},
      {IDC_STATIC, Control::Text, "X(Sagittal)", 12, y + 22, 50, 8},
      {1147, Control::Edit, "", 70, y + 20, 50, 12, ES_AUTOHSCROLL | WS_GROUP},
      {1148, Control::Edit, "", 125, y + 20, 50, 12, ES_AUTOHSCROLL},
      {1154, Control::Edit, "", 180, y + 20, 40, 12, ES_AUTOHSCROLL | ES_READONLY},
      {IDC_STATIC, Control::Text, "Y(Axial)", 12, y + 36, 50, 8},
      {1149, Control::Edit, "", 70, y + 34, 50, 12, ES_AUTOHSCROLL},
      {1150, Control::Edit, "", 125, y + 34, 50, 12, ES_AUTOHSCROLL},
      {1155, Control::Edit, "", 180, y + 34, 40, 12, ES_AUTOHSCROLL | ES_READONLY},
      {IDC_STATIC, Control::Text, "Z(Coronal)", 12, y + 50, 50, 8},
      {1151, Control::Edit, "", 70, y + 48, 50, 12, ES_AUTOHSCROLL},
      {1152, Control::Edit, "", 125, y + 48, 50, 12, ES_AUTOHSCROLL},
      {1156, Control::Edit, "", 180, y + 48, 40, 12, ES_AUTOHSCROLL | ES_READONLY},
      {IDC_STATIC, Control::Text, "Step Size", 12, y + stepOffset, 50, 8},
      {1153, Control::Edit, "", 70, y + stepOffset - 2, 50, 12, ES_AUTOHSCROLL},
  });
}

// The default y of 198 matches the X label of a region group at top 176 (176 + 22); a caller that
// moves the group must pass its top + 22 here. Labels start at x 230 and edits at 290, so a
// labelWidth above 60 would run under the edit.
void addRegionColumn(DialogRows& rows, std::initializer_list<ColumnRow> column, int y) {
  for (const ColumnRow& row : column) {
    rows.push_back({IDC_STATIC, Control::Text, row.label, 230, y, row.labelWidth, 8});
    // The edit starts two units above its label so that the 8-unit text is centred on the 12-unit
    // field.
    rows.push_back({row.id, Control::Edit, "", 290, y - 2, 55, 12, row.style});
    // The same spacing as the axis rows: 198, 212 and 226 line up with X, Y and Z, and a fourth
    // row at 240 with the default "Step Size".
    y += 14;
  }
}

// "SdSkewKurt Size" takes the default style of ColumnRow and so stays editable, but a typed value
// lasts only until a slice helper such as slicesOnAcumSlice replaces it: an active length of 1000
// with "Acum Slice" 10 sets it to 100.
void addSliceColumn(DialogRows& rows) {
  addRegionColumn(rows, {{"Source Slice", 50, 1165, ES_AUTOHSCROLL | ES_READONLY},
                         {"Voxels", 50, 1169, ES_AUTOHSCROLL | ES_READONLY},
                         {"SdSkewKurt Size", 58, 1182}});
}

// The radios come in the order of kRealTime, kAccumulation and kSequence. The y positions are
// fixed, so a region group placed above must end by 276.
void addAlgorithmRows(DialogRows& rows, int sequenceId) {
  rows.insert(rows.end(), {
      {IDC_STATIC, Control::GroupBox, "Scan Algorithm", 7, 276, 346, 24},
      {1160, Control::RadioButton, "Real-time", 15, 286, 60, 10, WS_GROUP},
      {1161, Control::RadioButton, "Accumulation", 110, 286, 70, 10},
  });
  // Added right after the other two so that it falls in the radio group opened by 1160, before a
  // later WS_GROUP control closes it.
  if (sequenceId != 0) rows.push_back({sequenceId, Control::RadioButton, "Sequence", 210, 286, 60, 10});
}

// WS_GROUP on the first list ends the radio group of addAlgorithmRows when this row follows it.
void addMethodRow(DialogRows& rows) {
  rows.insert(rows.end(), {
      {1163, Control::DropDownList, "", 7, 306, 70, 60, WS_VSCROLL | WS_GROUP},
      {1164, Control::DropDownList, "", 82, 306, 80, 80, WS_VSCROLL},
      {1158, Control::PushButton, "Setup", 168, 305, 40, 14},
  });
}

// "Stop" starts disabled, as no scan runs when the dialog opens. "Start..." is the default button,
// so Enter starts a scan although "Exit" carries IDOK.
void addScanButtons(DialogRows& rows, int y, const char* checkCaption) {
  rows.insert(rows.end(), {
      {1142, Control::PushButton, checkCaption, 7, y, 50, 14},
      {1141, Control::DefPushButton, "Start...", 62, y, 50, 14},
      {1174, Control::PushButton, "Stop", 117, y, 50, 14, WS_DISABLED},
      {IDOK, Control::PushButton, "Exit", 303, y, 50, 14},
  });
}

// The numbers repeat the kCmd constants of VolumScanSetupMenu.h, which runSetupCommand switches
// on; change an id in both places or the command is no longer recognised. updateSetupMenu finds
// 32782 by its id to set the check mark.
afxui::MenuTemplate waveformScanMenu(UINT id) {
  return {.id = id,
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
          }};
}

}  // namespace vlscan
