// The dialog template 6132 and the menu 3162 of the time-domain volumetric localisation.
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"
#include "source/volumetric_localize_frame/VolumScanTimeRows.h"

namespace {

using afxui::Control;

afxui::DialogTemplate timeTemplate() {
  // The number 3162 ties the dialog to the menu registered below, so the two must change together.
  afxui::DialogTemplate t = vlscan::scanDialogTemplate(6132, "Volumetric Localization -- Waveform Data", 351, 3162);
  // A reference into t, so the rows land in the returned template. Their order is also the tab
  // order.
  auto& c = t.controls;
  vlscan::addTrialRows(c);
  vlscan::addWindowRows(c);
  vlscan::addTriggerShiftRows(c);
  vlscan::addMultiTrialRows(c);
  vlscan::addFilterRows(c);
  vlscan::addRegionRows(c, "Minimum", 176, 96, 66);
  vlscan::addSliceColumn(c);
  vlscan::addAlgorithmRows(c);
  vlscan::addMethodRow(c);
  // Each label ends at 254 (214 plus 40), two units before its edit at 256.
  c.insert(c.end(), {
      {IDC_STATIC, Control::Text, "Acum Slice", 214, 308, 40, 8},
      {1172, Control::Edit, "", 256, 306, 40, 12, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Acum Num", 214, 322, 40, 8},
      {1173, Control::Edit, "", 256, 320, 40, 12, ES_AUTOHSCROLL},
  });
  vlscan::addScanButtons(c);
  return t;
}

// Registered during static initialisation, without a call from the dialog class.
const afxui::DialogTemplateRegistration registerDialog(timeTemplate());

const afxui::MenuTemplateRegistration registerMenu(vlscan::waveformScanMenu(3162));

}  // namespace
