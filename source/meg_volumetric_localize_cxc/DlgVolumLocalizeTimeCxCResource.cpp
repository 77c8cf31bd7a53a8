// The dialog template 1284 and the menus 4162 and 15000 of the waveform CxC volumetric localisation.
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"
#include "source/volumetric_localize_frame/VolumScanTimeRows.h"

namespace {

using afxui::Control;

// Builds the template in layers: the shared scan frame first, then the shared rows, with this
// dialog's own controls placed between them by hand. 4162 is the id of the menu registered below.
// The control ids are a contract with the message maps and data exchange, so a changed id also has
// to change there.
afxui::DialogTemplate cxcTemplate() {
  afxui::DialogTemplate t = vlscan::scanDialogTemplate(1284, "Volumetric Localization - Wave Cxc Data", 356, 4162);
  auto& c = t.controls;
  vlscan::addTrialRows(c, "Good Sensor");
  // 1172 is a check box here and 1173, further down, a push button. The time-domain layer uses
  // both ids for slice edits, which is why CDlgVolumScanTrialLists overrides their change handlers
  // and enables them again.
  c.insert(c.end(), {
      {IDC_STATIC, Control::Text, "CxC Type", 96, 24, 35, 8},
      {15000, Control::Edit, "", 132, 22, 120, 12, ES_AUTOHSCROLL | ES_READONLY},
      {1159, Control::PushButton, "Compute CxC...", 256, 21, 55, 13},
      {1172, Control::CheckBox, "Sort-Operate Cxc", 314, 24, 45, 10},
  });
  vlscan::addWindowRows(c, 1162);
  c.insert(c.end(), {
      {1180, Control::CheckBox, "Compute Act-Ctl", 140, 124, 70, 10},
      {1183, Control::CheckBox, "Global Channel Normalization", 215, 124, 115, 10},
  });
  vlscan::addMultiTrialRows(c);
  c.push_back({1185, Control::CheckBox, "Check Cxc Opertor...", 190, 154, 90, 10});
  vlscan::addRegionRows(c, "Minimim");
  vlscan::addSliceColumn(c);
  // DDX_Radio on 1160 stores the position within the group, so the order of the three radio
  // buttons is the value: Real-time 0, Accumulation 1, Sequence 2. WS_GROUP on 1163 ends the
  // group; a radio button inserted between them would shift the values.
  c.insert(c.end(), {
      {IDC_STATIC, Control::GroupBox, "Scan Algorithm", 7, 260, 346, 64},
      {1160, Control::RadioButton, "Real-time", 15, 272, 60, 10, WS_GROUP},
      {1161, Control::RadioButton, "Accumulation", 110, 272, 70, 10},
      {1181, Control::RadioButton, "Sequence", 210, 272, 60, 10},
      {1163, Control::DropDownList, "", 15, 290, 70, 60, WS_VSCROLL | WS_GROUP},
      {1164, Control::DropDownList, "", 90, 290, 70, 80, WS_VSCROLL},
      {1158, Control::PushButton, "Setup", 166, 289, 40, 14},
      {1173, Control::PushButton, "Option", 210, 289, 40, 14},
      {IDC_STATIC, Control::Text, "Acum Slice", 256, 292, 40, 8},
      {1186, Control::Edit, "", 298, 290, 40, 12, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Acum Num", 256, 306, 40, 8},
      {1188, Control::Edit, "", 298, 304, 40, 12, ES_AUTOHSCROLL},
  });
  vlscan::addScanButtons(c, 334);
  return t;
}

// Registration happens during static initialisation, before any dialog is created.
const afxui::DialogTemplateRegistration registerDialog(cxcTemplate());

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
