// The dialog template 6162 and the menu 3162 of the volumetric localisation around marks.
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"
#include "source/volumetric_localize_frame/VolumScanTimeRows.h"

namespace {

using afxui::Control;

// Builds the layout in three stages on one control list: the shared frame, this dialog's own rows
// mixed with the shared region rows, and the shared buttons. The order of the entries is also the
// tab order and decides where radio groups begin and end, so moving an entry changes more than its
// place.
afxui::DialogTemplate markerTemplate() {
  afxui::DialogTemplate t = vlscan::scanDialogTemplate(6162, "Volumetric Localization --Data with Trigger, classifier and Markers", 351, 3162);
  // A reference, so the rows added here and by the helpers land in the template that is returned.
  auto& c = t.controls;
  // LBS_OWNERDRAWFIXED makes the list ask CListBoxTrgClsMkx to measure and draw its entries, and
  // LBS_HASSTRINGS lets DrawItem get the text back with GetText. WS_GROUP on 1185 opens the pair
  // 1185 and 1186, and WS_GROUP on the edit 1157 closes it, so the pair excludes each other
  // without touching the filter buttons.
  c.insert(c.end(), {
      // Marker kind, marker, trials and the marks.
      {IDC_STATIC, Control::Text, "Type", 7, 8, 40, 8},
      {1187, Control::DropDownList, "", 50, 6, 120, 100, WS_VSCROLL},
      {IDC_STATIC, Control::Text, "Sub-Type", 7, 24, 40, 8},
      {1177, Control::DropDownList, "", 50, 22, 120, 100, WS_VSCROLL},
      {IDC_STATIC, Control::Text, "Trials", 7, 40, 40, 8},
      {1188, Control::DropDownList, "", 50, 38, 120, 60, WS_VSCROLL},
      {14000, Control::ListBox, "", 7, 56, 163, 110, LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL},
      // Data options and the points around each mark.
      {1168, Control::CheckBox, "Good Trials", 183, 6, 70, 10},
      {1170, Control::CheckBox, "Good Channel", 183, 18, 70, 10},
      {1171, Control::CheckBox, "Recorded Trials", 260, 6, 90, 10},
      {1167, Control::CheckBox, "Reference Sensor", 260, 18, 90, 10},
      {IDC_STATIC, Control::Text, "Select Trial", 183, 34, 45, 8},
      {1178, Control::Edit, "", 232, 32, 60, 12, ES_AUTOHSCROLL | ES_READONLY},
      {1185, Control::RadioButton, "Use Selected Data Points", 183, 50, 160, 10, WS_GROUP},
      {1186, Control::RadioButton, "Use Pre- and Post-Synchronized Points", 183, 62, 170, 10},
      {IDC_STATIC, Control::Text, "PreSync Points", 183, 80, 60, 8},
      {1157, Control::Edit, "", 260, 78, 60, 12, ES_AUTOHSCROLL | WS_GROUP},
      {IDC_STATIC, Control::Text, "PostSync Points", 183, 96, 60, 8},
      {1159, Control::Edit, "", 260, 94, 60, 12, ES_AUTOHSCROLL},
      {14001, Control::PushButton, "Correct Select", 183, 112, 70, 14},
      {1183, Control::CheckBox, "Global Channel Normalization", 183, 130, 150, 10},
      {IDC_STATIC, Control::GroupBox, "Filter", 183, 142, 170, 24},
      {1180, Control::RadioButton, "No More", 190, 152, 50, 10, WS_GROUP},
      {1181, Control::RadioButton, "Current", 250, 152, 50, 10},
  });
  vlscan::addRegionRows(c, "Minimum", 172, 100, 66);
  // Data Points is read-only because the dialog counts it: two marks with 2 points before and 3
  // after give 2 * (2 + 3 + 1) = 12.
  vlscan::addRegionColumn(c,
                          {{"Data Points", 55, 1165, ES_AUTOHSCROLL | ES_READONLY},
                           {"Voxels", 55, 1169},
                           {"SdSkewKurt Size", 58, 1182}},
                          194);
  // The heights 60 and 80 of the drop-down lists include the opened list, not just the closed
  // field.
  c.insert(c.end(), {
      {1184, Control::CheckBox, "All Events to One Source", 12, 256, 110, 10},
      {IDC_STATIC, Control::Text, "Source Slice", 230, 256, 55, 8},
      {1172, Control::Edit, "", 290, 254, 55, 12, ES_AUTOHSCROLL},
      // Scan algorithm.
      {IDC_STATIC, Control::GroupBox, "Scan Algorithm", 7, 276, 346, 28},
      {1163, Control::DropDownList, "", 15, 286, 80, 60, WS_VSCROLL | WS_GROUP},
      {1164, Control::DropDownList, "", 100, 286, 90, 80, WS_VSCROLL},
      {1158, Control::PushButton, "Setup", 196, 285, 40, 14},
  });
  vlscan::addScanButtons(c);
  return t;
}

// Registered during static initialisation; the number must stay equal to the dialog class's IDD,
// which Create looks up.
const afxui::DialogTemplateRegistration registerDialog(markerTemplate());

// The number must match the last argument of scanDialogTemplate above.
const afxui::MenuTemplateRegistration registerMenu(vlscan::waveformScanMenu(3162));

}  // namespace
