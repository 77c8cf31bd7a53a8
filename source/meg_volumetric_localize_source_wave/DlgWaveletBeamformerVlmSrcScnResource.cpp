// The dialog template 1058 of the wavelet-beamformer scan (its menu 1059 is the spectral
// front end's).
#include "afxui/DialogTemplate.h"
#include "source/meg_volumetric_localize_spectrum/SpctmScanDialogRows.h"

namespace {

using afxui::Control;

// Builds the template row by row, taking the rows common to the scan dialogs from the spctmscan
// helpers and adding its own between them. The ids must agree with those in the dialog's
// constructor, DoDataExchange and message maps, since nothing else ties them together.
afxui::DialogTemplate scanDialog() {
  afxui::DialogTemplate t = spctmscan::scanTemplate(1058, "Wavelet-Beamformer Source Scan...Volumetrically", 370, 300);
  auto& c = t.controls;
  spctmscan::addTrialRows(c, 1101, 1094);
  spctmscan::addSwitchRows(c, {1072, 1085, 1075, 1071}, true, "Reference");
  // Active window in sample points.
  c.push_back({IDC_STATIC, Control::GroupBox, "Active Window", 7, 36, 180, 64});
  c.push_back({IDC_STATIC, Control::Text, "Points", 45, 46, 40, 8});
  c.push_back({IDC_STATIC, Control::Text, "Latency(ms)", 110, 46, 50, 8});
  // Each pair is the edit in points and the edit in milliseconds, in the order start, end, length.
  spctmscan::addWindowRows(c, 56, {{1107, 1017}, {1108, 1019}, {1109, 1110}}, 60, true);
  // The order matters for the filter buttons: WS_GROUP on 1097 opens their group and WS_GROUP on
  // 1067 closes it, which DDX_Radio needs to number them 0 and 1.
  c.insert(c.end(), {
      {1044, Control::PushButton, "Select All...", 193, 40, 55, 14},
      {1043, Control::PushButton, "Get Active...", 193, 58, 55, 14},
      {IDC_STATIC, Control::GroupBox, "Multi-trial Scan", 7, 104, 180, 48},
      {1100, Control::CheckBox, "Fix Trigger  Shift", 12, 114, 75, 10},
      {1092, Control::CheckBox, "Multi-trial Sum", 90, 114, 65, 10},
      {1099, Control::CheckBox, "Trial Data Normalization", 12, 126, 100, 10},
      {1096, Control::DropDownList, "", 12, 136, 120, 100, WS_VSCROLL},
      {IDC_STATIC, Control::GroupBox, "Filter", 193, 104, 90, 28},
      {1097, Control::RadioButton, "No More", 198, 116, 40, 10, WS_GROUP},
      {1098, Control::RadioButton, "Current", 240, 116, 40, 10},
      {1067, Control::DropDownList, "", 193, 138, 45, 60, WS_VSCROLL | WS_GROUP},
      {1105, Control::PushButton, "Setup Wave", 242, 137, 50, 14},
      {1106, Control::PushButton, "Check Wave", 296, 137, 50, 14},
  });
  spctmscan::addRegionRows(c, {.y = 156, .width = 356, .columnHeads = false, .sourceSlice = 1065, .voxelItems = 1073,
                               .voxelItemsReadOnly = true});
  spctmscan::addAlgorithmRows(c, {.y = 236, .realTime = 1055, .accumulation = 1056, .pick = 1062, .imageType = 1063,
                                  .listHeight = 60});
  // Stop starts disabled because no scan runs yet. Exit carries IDOK, which the dialog maps to
  // OnExit.
  c.insert(c.end(), {
      {1025, Control::PushButton, "Check Kernel", 7, 270, 60, 14},
      {1024, Control::DefPushButton, "Start...", 72, 270, 55, 14},
      {1089, Control::PushButton, "Stop", 132, 270, 50, 14, WS_DISABLED},
      {IDOK, Control::PushButton, "Exit", 313, 270, 50, 14},
  });
  return t;
}

// Constructed during static initialisation, so the template is registered before a dialog asks for
// it.
const afxui::DialogTemplateRegistration registerDialog(scanDialog());

}  // namespace
