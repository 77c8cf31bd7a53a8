// The dialog template 11133 of the spectral cross-channel scan (its menu 1059 is the spectral
// front end's).
#include "afxui/DialogTemplate.h"
#include "source/meg_volumetric_localize_spectrum/SpctmScanDialogRows.h"

namespace {

using afxui::Control;

// Builds the template of dialog 11133 and registers it during static initialisation, before a
// dialog with that id is created. The shared spctmscan helpers append the rows common to the
// spectral scans, and the entries between them add this dialog's own lists, edits and buttons.
// Everything goes into one control vector, so the order of the calls is the order of the controls
// in the template.
afxui::DialogTemplate scanDialog() {
  afxui::DialogTemplate t = spctmscan::scanTemplate(11133, "Sensor spectral-beamforming---volumetric scan", 380, 330);
  auto& c = t.controls;
  // The trial rows take 1102 and 1103 as ids; 1103 is among the controls a running scan disables.
  spctmscan::addTrialRows(c, 1102, 1103);
  c.push_back({1087, Control::DropDownList, "", 322, 6, 50, 80, WS_VSCROLL});
  spctmscan::addSwitchRows(c, {1076, 1085, 1086, 1077}, false, "Reference");
  c.insert(c.end(), {
      {IDC_STATIC, Control::Text, "CxC Type", 246, 24, 32, 8},
      {1105, Control::DropDownList, "", 280, 22, 70, 80, WS_VSCROLL},
      {IDC_STATIC, Control::Text, "Select Class", 218, 8, 40, 8},
      {1088, Control::DropDownList, "", 260, 6, 60, 60, WS_VSCROLL},
  });
  spctmscan::addSpectralFigureRows(c, 1053);
  c.push_back({IDC_STATIC, Control::Text, "Frequency", 7, 54, 36, 8});
  c.push_back({10000, Control::Edit, "", 45, 52, 312, 12, ES_AUTOHSCROLL | ES_READONLY});
  spctmscan::addSpectralActiveRows(c);
  // The row ends at 334 + 38 = 372, inside the 380 units of the dialog's width.
  c.insert(c.end(), {
      {1044, Control::PushButton, "Select All...", 7, 136, 55, 14},
      {1043, Control::PushButton, "Get Active...", 65, 136, 55, 14},
      {1045, Control::PushButton, "Check", 181, 136, 40, 14},
      {10001, Control::CheckBox, "Phase Match...", 224, 138, 60, 10},
      {IDC_STATIC, Control::Text, "Phase Factor", 288, 138, 44, 8},
      {10002, Control::Edit, "", 334, 136, 38, 12, ES_AUTOHSCROLL},
  });
  spctmscan::addSpectralLowerRows(c, false);
  return t;
}

const afxui::DialogTemplateRegistration registerDialog(scanDialog());

}  // namespace
