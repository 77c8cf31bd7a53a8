// The dialog template and menu the spectral-magnitude CxC dialog and its EEG twin share.
#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeMagCxcResource.h"

#include "source/volumetric_localize_frame/VolumScanTimeRows.h"

namespace magcxc {

using afxui::Control;

// Builds the dialog template and Setup menu for two dialogs, with electrode choosing between their
// variants. The vlscan helpers append the row groups, and the remaining controls are added by id,
// caption and position. The ids are the contract with the dialog class, whose message map, data
// exchange and lock list address controls by number, so an id changed here must change there too.
// Some numbers mean different controls in the two forms, so an id is read together with electrode.
afxui::DialogTemplate dialogTemplate(UINT id, const char* caption, bool electrode) {
  afxui::DialogTemplate t{
      .id = id, .caption = caption, .cx = 361, .cy = 356, .style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
      .menu = 3162};
  auto& c = t.controls;
  vlscan::addTrialRows(c, "Good Channel");
  vlscan::addWindowRows(c, 1159);
  // This check box and the normalisation one after it share the row at y 124, outside the helpers'
  // rows.
  c.push_back({1186, Control::CheckBox, "Fix Trigger  Shift", 140, 124, 75, 10});
  // 1183 is this check box in the electrode form but the "Spectral..." push button in the other,
  // so code for one form can't reuse the other's handler for it.
  if (electrode)
    c.push_back({1183, Control::CheckBox, "Global Channel Normalization", 220, 124, 120, 10});
  else
    c.push_back({1196, Control::CheckBox, "Normalize...", 220, 124, 60, 10});
  vlscan::addMultiTrialRows(c);
  // WS_GROUP on 1180 opens the radio group and WS_GROUP on the push button closes it, so 1180 and
  // 1181 exclude each other and nothing else. The button is 1185 in the spectral form because 1173
  // is the accumulation segment's edit there.
  c.insert(c.end(), {
      {IDC_STATIC, Control::GroupBox, "Filter", 183, 140, 170, 32},
      {1180, Control::RadioButton, "No More", 190, 154, 50, 10, WS_GROUP},
      {1181, Control::RadioButton, "Current", 245, 154, 45, 10},
      {electrode ? 1173 : 1185, Control::PushButton, "Filter Setup", 295, 152, 52, 13, WS_GROUP},
  });
  vlscan::addRegionRows(c, "Minimum");
  c.insert(c.end(), {
      {IDC_STATIC, Control::Text, "Source Slice", 230, 198, 50, 8},
      {1165, Control::Edit, "", 290, 196, 55, 12, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Voxels", 230, 212, 50, 8},
      {1169, Control::Edit, "", 290, 210, 55, 12, ES_AUTOHSCROLL | ES_READONLY},
  });
  // These controls exist in the spectral form alone, and the electrode dialog must not exchange
  // data with 1182 or 1198.
  if (!electrode)
    c.insert(c.end(), {
        {IDC_STATIC, Control::Text, "Acum Segment", 230, 226, 55, 8},
        {1173, Control::Edit, "", 290, 224, 55, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::GroupBox, "Time-Frequency", 7, 258, 170, 30},
        {1182, Control::DropDownList, "", 12, 270, 60, 60, WS_VSCROLL},
        {1183, Control::PushButton, "Spectral...", 78, 269, 45, 13},
        {1198, Control::PushButton, "Check Spectrum", 127, 269, 47, 13},
    });
  // 1160 and 1161 form a radio pair that ends at 1163, which carries WS_GROUP. 1158 and Stop
  // (1174) start disabled; Stop is enabled while there is a job to stop.
  c.insert(c.end(), {
      {IDC_STATIC, Control::GroupBox, "Scan Algorithm", 183, 258, 170, 30},
      {1160, Control::RadioButton, "Real-time", 190, 272, 60, 10, WS_GROUP},
      {1161, Control::RadioButton, "Accumulation", 260, 272, 70, 10},
      {1163, Control::DropDownList, "", 7, 294, 70, 60, WS_VSCROLL | WS_GROUP},
      {1164, Control::DropDownList, "", 82, 294, 70, 80, WS_VSCROLL},
      {1158, Control::PushButton, "Setup", 158, 293, 40, 14, WS_DISABLED},
      {IDC_STATIC, Control::Text, "Window", 204, 296, 30, 8},
      {1162, Control::Edit, "", 236, 294, 35, 12, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Window Step", 276, 296, 44, 8},
      {1172, Control::Edit, "", 320, 294, 33, 12, ES_AUTOHSCROLL | ES_READONLY},
      {1142, Control::PushButton, electrode ? "Check Kernel" : "Check Source...", 7, 334, 60, 14},
      {1141, Control::DefPushButton, "Start...", 72, 334, 50, 14},
      {1174, Control::PushButton, "Stop", 127, 334, 50, 14, WS_DISABLED},
      {IDOK, Control::PushButton, "Exit", 303, 334, 50, 14},
  });
  return t;
}

afxui::MenuTemplate setupMenu() {
  // The id must equal the .menu value in dialogTemplate, which is how the template refers to this
  // menu. Picked items reach the dialog's OnCommand with lParam 0.
  return {.id = 3162,
          .items = {
              {0, "File", {{1188, "Exit"}}},
              {0, "Setup",
               {{1192, "Forward Settings"},
                {1194, "Inverse Settings"},
                {32781, "Source Match Amp"},
                {kCmdSourceMatchCxc, "Source Match Cxc"},
                {32779, "Moment Mode"},
                {32780, "Voxel Acum Mode"},
                {0, ""},
                {1189, "Matrix Operation"},
                {1191, "SVD Operation"},
                {1190, "Covariance Operation"},
                {0, ""},
                {1193, "Source Modeling"}}},
          }};
}

}  // namespace magcxc
