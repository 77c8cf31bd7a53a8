// The control rows the spectral scan dialog templates share.
#include "source/meg_volumetric_localize_spectrum/SpctmScanDialogRows.h"

namespace spctmscan {

using afxui::Control;

// Builds the control lists of the scan dialogs as plain data: scanTemplate() gives a frame without
// controls, and the add functions append rows to a caller's list without reading what it already
// holds. The order of the calls therefore becomes the order of the controls in the template, which
// Windows uses for tabbing and for radio groups. Positions are dialog units, partly fixed and
// partly counted from a y the caller passes, so the caller keeps the blocks from overlapping.
// addSpectralActiveRows() and addSpectralLowerRows() combine the smaller blocks with the ids and
// positions of the spectral scans.
afxui::DialogTemplate scanTemplate(UINT id, const char* caption, int cx, int cy) {
  return {.id = id,
          .caption = caption,
          .cx = cx,
          .cy = cy,
          .style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
          .controls = {},
          .menu = 1059};
}

void addTrialRows(Rows& rows, int modality, int trialTrigger) {
  rows.insert(rows.end(), {
      {IDC_STATIC, Control::Text, "Modality", 7, 8, 30, 8},
      {modality, Control::DropDownList, "", 38, 6, 55, 80, WS_DISABLED | WS_VSCROLL},
      {IDC_STATIC, Control::Text, "Trial Trigger", 98, 8, 42, 8},
      {trialTrigger, Control::DropDownList, "", 142, 6, 70, 100, WS_VSCROLL},
  });
}

void addSwitchRows(Rows& rows, const SwitchIds& ids, bool channelFirst, const char* reference) {
  const afxui::DialogControl recorded{ids.recorded, Control::CheckBox, "Recorded Trials", 0, 22, 65, 10};
  const afxui::DialogControl channel{ids.goodChannel, Control::CheckBox, "Good Channel", 0, 22, 60, 10};
  afxui::DialogControl second = channelFirst ? channel : recorded;
  afxui::DialogControl third = channelFirst ? recorded : channel;
  second.x = 64;
  // The third box starts 2 units after the second: 64 + 65 + 2 = 131 when "Recorded Trials" is
  // second, 64 + 60 + 2 = 126 when "Good Channel" is. In both orders it ends at 191, just short of
  // the reference box at 193, so a wider box here means moving that one too.
  third.x = 64 + second.cx + 2;
  rows.push_back({ids.goodTrials, Control::CheckBox, "Good Trials", 7, 22, 55, 10});
  rows.push_back(second);
  rows.push_back(third);
  rows.push_back({ids.reference, Control::CheckBox, reference, 193, 22, 50, 10});
}

void addSpectralFigureRows(Rows& rows, int getSpectral) {
  rows.insert(rows.end(), {
      {IDC_STATIC, Control::Text, "Spectral Trials", 7, 38, 50, 8},
      {1041, Control::Edit, "", 58, 36, 30, 12, ES_AUTOHSCROLL | ES_READONLY},
      {IDC_STATIC, Control::Text, "Spectral Chnls", 94, 38, 50, 8},
      {1042, Control::Edit, "", 146, 36, 30, 12, ES_AUTOHSCROLL | ES_READONLY},
      {1049, Control::PushButton, "Compute CWT", 182, 35, 55, 14},
      {1051, Control::PushButton, "Compute Gabor", 240, 35, 55, 14},
      {getSpectral, Control::PushButton, "Get Spectral...", 298, 35, 60, 14},
  });
}

void addWindowRows(Rows& rows, int y, const int (&ids)[3][2], int secondWidth, bool secondReadOnly) {
  const char* const names[3] = {"Start", "End", "Length"};
  for (int row = 0; row < 3; ++row) {
    const int top = y + 14 * row;
    // Row 2 is the length, a figure derived from start and end, so its edits are read-only
    // whatever secondReadOnly says.
    const DWORD readOnly = row == 2 ? ES_READONLY : 0;
    rows.push_back({IDC_STATIC, Control::Text, names[row], 12, top + 2, 30, 8});
    rows.push_back({ids[row][0], Control::Edit, "", 45, top, 55, 12, ES_AUTOHSCROLL | readOnly});
    rows.push_back({ids[row][1], Control::Edit, "", 110, top, secondWidth, 12,
                    ES_AUTOHSCROLL | (secondReadOnly ? ES_READONLY : readOnly)});
  }
}

void addSpectralActiveRows(Rows& rows) {
  rows.push_back({1083, Control::GroupBox, "Active Window", 7, 68, 180, 64});
  rows.push_back({IDC_STATIC, Control::Text, "Time", 45, 78, 40, 8});
  rows.push_back({IDC_STATIC, Control::Text, "Frequency", 110, 78, 40, 8});
  // From y 88 the rows stand at 88, 102 and 116, and the last edit ends at 128, inside the group's
  // lower edge at 68 + 64 = 132.
  addWindowRows(rows, 88, {{1015, 1050}, {1018, 1052}, {1020, 1023}}, 55, false);
}

void addRegionRows(Rows& rows, const RegionLayout& layout) {
  const int y = layout.y;
  rows.push_back({IDC_STATIC, Control::GroupBox, "Region of Interest", 7, y, layout.width, 76});
  if (layout.columnHeads) {
    rows.push_back({IDC_STATIC, Control::Text, "Minimim", 70, y + 10, 40, 8});
    rows.push_back({IDC_STATIC, Control::Text, "Maximum", 125, y + 10, 40, 8});
  }
  // One row an axis: its name, minimum, maximum and the derived dimension.
  struct Axis {
    const char* name;
    int minimum, maximum, dimension;
  };
  const Axis axes[3] = {{"X (Sagittal)", 1030, 1031, 1038}, {"Y (Axial)", 1033, 1034, 1039}, {"Z (Coronal)", 1035, 1036, 1040}};
  for (int i = 0; i < 3; ++i) {
    // With y 168 the axis rows stand at 188, 202 and 216, below the column heads at 178; the last
    // edit ends at 228 and the group at 244.
    const int row = y + 20 + 14 * i;
    rows.push_back({IDC_STATIC, Control::Text, axes[i].name, 12, row + 2, 50, 8});
    rows.push_back({axes[i].minimum, Control::Edit, "", 70, row, 50, 12, ES_AUTOHSCROLL});
    rows.push_back({axes[i].maximum, Control::Edit, "", 125, row, 50, 12, ES_AUTOHSCROLL});
    rows.push_back({axes[i].dimension, Control::Edit, "", 180, row, 40, 12, ES_AUTOHSCROLL | ES_READONLY});
  }
  const DWORD voxelStyle = ES_AUTOHSCROLL | (layout.voxelItemsReadOnly ? ES_READONLY : 0);
  rows.insert(rows.end(), {
      {IDC_STATIC, Control::Text, "Step Size", 230, y + 22, 50, 8},
      {1037, Control::Edit, "", 290, y + 20, 55, 12, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Source Slice", 230, y + 36, 50, 8},
      {layout.sourceSlice, Control::Edit, "", 290, y + 34, 55, 12, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Voxel Items", 230, y + 50, 50, 8},
      {layout.voxelItems, Control::Edit, "", 290, y + 48, 55, 12, voxelStyle},
  });
}

void addAlgorithmRows(Rows& rows, const AlgorithmLayout& layout) {
  const int y = layout.y;
  // WS_GROUP on the first radio button opens the group and WS_GROUP on the pick list closes it, so
  // exactly the two buttons between them exclude each other. Rows inserted or reordered here
  // change that group.
  rows.insert(rows.end(), {
      {IDC_STATIC, Control::GroupBox, "Scan Algorithm", 7, y, 180, 24},
      {layout.realTime, Control::RadioButton, "Real-time", 15, y + 10, 60, 10, WS_GROUP},
      {layout.accumulation, Control::RadioButton, "Accumulation", 90, y + 10, 70, 10},
      {layout.pick, Control::DropDownList, "", 193, y + 6, 70, layout.listHeight, WS_VSCROLL | WS_GROUP},
      {layout.imageType, Control::DropDownList, "", 268, y + 6, 70, layout.listHeight, WS_VSCROLL},
  });
}

void addSpectralLowerRows(Rows& rows, bool advanced) {
  rows.push_back({1092, Control::CheckBox, "Multi-trial Sum", 168, 154, 65, 10});
  rows.push_back({1096, Control::DropDownList, "", 236, 152, 120, 100, WS_VSCROLL});
  addRegionRows(rows, {.y = 168, .width = 366, .columnHeads = true, .sourceSlice = 1068, .voxelItems = 1070,
                       .voxelItemsReadOnly = false});
  addAlgorithmRows(rows, {.y = 248, .realTime = 1080, .accumulation = 1057, .pick = 1064, .imageType = 1066,
                          .listHeight = 80});
  rows.push_back({1074, Control::PushButton, "Setup", 7, 280, 45, 14});
  // Without the advanced button its place from 56 to 116 stays empty; the buttons after it keep
  // their fixed positions.
  if (advanced) rows.push_back({1075, Control::PushButton, "Advanced Set", 56, 280, 60, 14});
  // Start is the default button, so the Enter key starts a scan, while IDOK is only the id of
  // "Exit". Stop begins disabled because no scan runs when the dialog opens.
  rows.insert(rows.end(), {
      {1090, Control::PushButton, "Check Kernel", 120, 280, 60, 14},
      {1082, Control::DefPushButton, "Start Scan...", 184, 280, 60, 14},
      {1081, Control::PushButton, "Stop Scan", 248, 280, 50, 14, WS_DISABLED},
      {IDOK, Control::PushButton, "Exit", 323, 280, 50, 14},
  });
}

}  // namespace spctmscan
