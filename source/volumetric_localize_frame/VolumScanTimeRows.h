// The control rows the dialog templates of the time-domain volumetric front ends share, each
// appended to a template's controls; positions and ids that differ between the templates are
// parameters (the defaults are those of the waveform template).
#pragma once

#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"

#include <initializer_list>
#include <vector>

namespace vlscan {

using DialogRows = std::vector<afxui::DialogControl>;

// An empty scan dialog template (361 units wide, the system font, caption and system menu)
// with its menu; the rows below are appended to its controls.
afxui::DialogTemplate scanDialogTemplate(UINT id, const char* caption, int cy, UINT menu);

// "Modality", "Trial Trigger" (1177), the four data switches (1170 and 1167 named by the
// member) and "Select Trial" (1178).
void addTrialRows(DialogRows& rows, const char* goodChannel = "Good Channel",
                  const char* referenceSensor = "Reference Sensor");
// The "Active Window" and "Control Window" groups ("Get Control..." as getControlId), "Check
// Select..." and "Match Act-Ctl".
void addWindowRows(DialogRows& rows, int getControlId = 1159);
// "Fix Trigger  Shift" and "Global Channel Normalization" below the windows.
void addTriggerShiftRows(DialogRows& rows);
// "Multi-trial Sum" with its storing-trial list (1179).
void addMultiTrialRows(DialogRows& rows);
// The "Filter" group: "No More" (1180) and "Current" (1181).
void addFilterRows(DialogRows& rows);
// The "Region of Interest" group at top, height high, with its axes, dimensions and step
// ("Step Size" stepOffset below the top; minimum heads the first column). The member adds its
// column at x 230.
void addRegionRows(DialogRows& rows, const char* minimum = "Minimum", int top = 176, int height = 80,
                   int stepOffset = 64);
// One entry of the column at x 230 beside the axes: its label (labelWidth wide) and edit.
struct ColumnRow {
  const char* label;
  int labelWidth;
  int id;
  DWORD style = ES_AUTOHSCROLL;
};
// The column at x 230, its rows 14 units apart, the first label at y.
void addRegionColumn(DialogRows& rows, std::initializer_list<ColumnRow> column, int y = 198);
// "Source Slice" (1165), "Voxels" (1169), both read-only, and "SdSkewKurt Size" (1182).
void addSliceColumn(DialogRows& rows);
// The "Scan Algorithm" group at y 276 with "Real-time" (1160), "Accumulation" (1161) and, when
// sequenceId is not 0, "Sequence".
void addAlgorithmRows(DialogRows& rows, int sequenceId = 1162);
// The two method lists (1163, 1164) and "Setup" (1158) below the algorithm group.
void addMethodRow(DialogRows& rows);
// "Check" (1142, named checkCaption), "Start..." (1141), "Stop" (1174, disabled) and "Exit".
void addScanButtons(DialogRows& rows, int y = 330, const char* checkCaption = "Check");

// The menu of the waveform front ends: File, the full Setup menu and Option.
afxui::MenuTemplate waveformScanMenu(UINT id);

}  // namespace vlscan
