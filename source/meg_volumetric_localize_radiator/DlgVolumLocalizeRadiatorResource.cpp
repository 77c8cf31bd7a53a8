// The dialog template 7132 and the menu 5162 of the multipolar (radiator) source scan.
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"
#include "source/volumetric_localize_frame/VolumScanTimeRows.h"

namespace {

using afxui::Control;

// Builds the scan window's layout and registers it together with its menu. The shared vlscan
// helpers append their rows through c, a reference into t, so the returned template already holds
// them. Both registrations are namespace-scope constants, set up during static initialisation
// rather than by a call from the dialog.
afxui::DialogTemplate radiatorTemplate() {
  afxui::DialogTemplate t = vlscan::scanDialogTemplate(7132, "Volumetric Localization of Multipolar Source for Waveforms", 351, 5162);
  auto& c = t.controls;
  vlscan::addTrialRows(c, "Good Channel", "Visible Channel");
  c.push_back({1172, Control::CheckBox, "MEG Sensor", 214, 26, 60, 10});
  vlscan::addWindowRows(c);
  vlscan::addTriggerShiftRows(c);
  vlscan::addMultiTrialRows(c);
  vlscan::addFilterRows(c);
  vlscan::addRegionRows(c, "Minimum", 176, 96, 66);
  vlscan::addRegionColumn(c, {{"Source Slices", 50, 1165}, {"Polar Number", 50, 1169}, {"Sensor Beam", 58, 1173}});
  vlscan::addAlgorithmRows(c, 0);
  vlscan::addMethodRow(c);
  vlscan::addScanButtons(c, 330, "Check Kernel");
  return t;
}

const afxui::DialogTemplateRegistration registerDialog(radiatorTemplate());

// The id must equal the 5162 given to scanDialogTemplate above, since that number is the only link
// between dialog and menu here.
const afxui::MenuTemplateRegistration registerMenu({
    .id = 5162,
    .items = {
        {0, "File", {{1188, "Exit"}}},
        {0, "Setup",
         {{1192, "Forward Settings"},
          {1194, "Inverse Settings"},
          {32771, "Source Match"},
          {32779, "Moment Mode"},
          {32780, "Voxel Acum Mode"},
          {0, ""},
          {1193, "Source Modeling"}}},
    }});

}  // namespace
