// The dialog templates 11132 (spectral scan) and 1061 (advanced settings) and the menu 1059 the
// spectral, source-wave and spectral cross-channel scan dialogs share.
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"
#include "source/meg_volumetric_localize_spectrum/SpctmScanDialogRows.h"

namespace {

using afxui::Control;

// The ids are the link to the dialog classes, whose message maps, data exchange and lock list use
// the same numbers. The order of the rows is also the tab order.
afxui::DialogTemplate scanDialog() {
  afxui::DialogTemplate t = spctmscan::scanTemplate(11132, "Sensor spectral-beamforming---volumetric scan", 380, 330);
  auto& c = t.controls;
  spctmscan::addTrialRows(c, 1102, 1103);
  c.push_back({IDC_STATIC, Control::Text, "Data Type", 218, 8, 36, 8});
  c.push_back({1087, Control::DropDownList, "", 256, 6, 60, 80, WS_VSCROLL});
  spctmscan::addSwitchRows(c, {1076, 1085, 1086, 1077}, false, "Reference ");
  spctmscan::addSpectralFigureRows(c, 1055);
  // This line is read-only because OnGetSpectral composes its text: the sensor, time and frequency
  // counts.
  c.push_back({16012, Control::Edit, "", 7, 52, 350, 12, ES_AUTOHSCROLL | ES_READONLY});
  spctmscan::addSpectralActiveRows(c);
  // Control window: read-only, beside the active one's rows.
  c.push_back({1084, Control::GroupBox, "Control Window", 193, 68, 180, 64});
  // Each pair is one row, left and right. The edit in row 1, column 1 is 1054 and lands at x 231 +
  // 65 = 296, y 88 + 14 = 102. DoDataExchange lists the same ids column by column, so both places
  // change together.
  const int controlIds[3][2] = {{1016, 1053}, {1026, 1054}, {1028, 1029}};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 2; ++column)
      c.push_back({controlIds[row][column], Control::Edit, "", 231 + 65 * column, 88 + 14 * row, 55, 12,
                   ES_AUTOHSCROLL | ES_READONLY});
  // Match Act-Ctl starts disabled; its handler copies the window only when both spectrograms
  // exist.
  c.insert(c.end(), {
      {1044, Control::PushButton, "Select All...", 7, 136, 55, 14},
      {1043, Control::PushButton, "Get Active...", 65, 136, 55, 14},
      {1047, Control::PushButton, "Get Control...", 123, 136, 55, 14},
      {16011, Control::PushButton, "Check", 181, 136, 40, 14},
      {1045, Control::PushButton, "Match Act-Ctl", 224, 136, 55, 14, WS_DISABLED},
      {1079, Control::CheckBox, "Compute Control", 7, 154, 70, 10},
      {1093, Control::CheckBox, "Compute Act-Ctl Mix", 80, 154, 85, 10},
  });
  spctmscan::addSpectralLowerRows(c, true);
  return t;
}

// Constructing this object at namespace scope registers the template during start-up, with no call
// from the dialog code.
const afxui::DialogTemplateRegistration registerScanDialog(scanDialog());

// Id 16011 is also the Check button of the scan dialog. The two don't clash, as control ids only
// have to be unique within one window. The style has no WS_VISIBLE, so OnAdvancedSet shows the
// window itself.
const afxui::DialogTemplateRegistration registerAdvancedDialog({
    .id = 1061,
    .caption = "Advanced Settings",
    .cx = 180,
    .cy = 80,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {16010, Control::CheckBox, "Source Phase Match", 10, 10, 90, 10},
        {16011, Control::CheckBox, "Keep Source Moment", 10, 24, 90, 10},
        {IDC_STATIC, Control::Text, "Factor", 10, 42, 30, 8},
        {1048, Control::Edit, "", 45, 40, 50, 12, ES_AUTOHSCROLL},
        {IDOK, Control::DefPushButton, "OK", 120, 10, 50, 14},
        {IDCANCEL, Control::PushButton, "Cancel", 120, 28, 50, 14},
    }});

// The spectral dialog's OnCommand handles 1116 and 1120 itself and passes the other ids to its
// base class.
const afxui::MenuTemplateRegistration registerMenu({
    .id = 1059,
    .items = {
        {0, "File", {{1112, "Exit", {}}}},
        {0, "Setup",
         {{1118, "Source Modeling", {}},
          {1116, "Forward Settings", {}},
          {1120, "Inverse Settings", {}},
          {1115, "SVD Operation", {}},
          {1114, "Cross-channel Operation", {}},
          {1113, "Matrix Operation", {}},
          {0, "", {}},
          {1117, "Show Coefficients (Real)...", {}},
          {1119, "Show Coefficients (Imaginary...)", {}}}},
    }});

}  // namespace
