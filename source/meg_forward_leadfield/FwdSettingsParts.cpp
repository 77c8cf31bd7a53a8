// The template of the MEG forward settings dialogs.
#include "source/meg_forward_leadfield/FwdSettingsParts.h"

#include "source/meg_forward_leadfield/DlgForwardSettings.h"

namespace fwdsettings {

// Builds the dialog template as one ordered list of control rows, with the optional rows spliced
// in where the variant asks for them. The order of the rows matters as much as their coordinates,
// because Windows takes both the tab order and the extent of each radio group from it. The variant
// also supplies the dialog id, the text and width of the boundary-element button and the height of
// the sphere box. The result is returned by value, and the settings dialog registers it under its
// own id.
afxui::DialogTemplate makeTemplate(const TemplateVariant& v) {
  using D = CDlgForwardSettings;
  using afxui::Control;
  constexpr DWORD kTab = WS_TABSTOP;
  // WS_GROUP opens a new group that runs until the next control with the same style. It belongs on
  // the first radio button of a set and on the first control after the set; on a button in the
  // middle it would split the set in two, and each half could then hold its own selection.
  constexpr DWORD kGroup = WS_GROUP | WS_TABSTOP;
  // Positions and sizes are in dialog units, which scale with the font, so changing the font
  // resizes the whole layout. The group boxes keep a margin of 7 on both sides: the right-hand
  // ones start at 188, are 178 wide and so end at 366 of 373.
  afxui::DialogTemplate t{
      .id = v.id,
      .caption = "Leading Field  Parameters",
      .cx = 373,
      .cy = 433,
      .fontName = "MS Shell Dlg",
      .fontSize = 8,
      .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
      .controls = {
          {D::IDC_TANGENTIAL, Control::CheckBox, "Tangential Lead Fields", 10, 8, 100, 10, kGroup},
          {D::IDC_CENTRALIZED, Control::CheckBox, "Centralized Leadfield", 130, 8, 100, 10, kGroup},
          {D::IDC_CONSTRAINED, Control::CheckBox, "Spatially Constrained Leadfield", 240, 8, 125, 10, kGroup},

          {IDC_STATIC, Control::GroupBox, "Sphere Model", 7, 24, 175, v.sphereGroupHeight},
          {D::IDC_SPHERE_DEFAULT, Control::RadioButton, "Default", 14, 36, 80, 10, kGroup},
          {D::IDC_SPHERE_SINGLE, Control::RadioButton, "Single", 14, 48, 80, 10},
          {D::IDC_SPHERE_MULTIPLE, Control::RadioButton, "Multiple", 14, 60, 80, 10},
          {D::IDC_SPHERE_BEM, Control::RadioButton, v.boundaryText, 14, 72, v.boundaryWidth, 10},
      }};
  // Appends at the end, so the order of the calls below is the order of the controls. The list is
  // broken off and resumed at each optional row.
  auto add = [&t](std::initializer_list<afxui::DialogControl> rows) {
    t.controls.insert(t.controls.end(), rows.begin(), rows.end());
  };
  // These rows must follow the BEM button directly, before the next WS_GROUP row, so that FEM
  // joins the same radio group. The note ends at 96 + 8 = 104 and the box starts at 24, so a
  // variant with these rows needs a sphereGroupHeight of at least 80; the box below starts at 112,
  // which leaves room for 88.
  if (v.femAndNotes) {
    add({
        {D::IDC_SPHERE_FEM, Control::RadioButton, "Finite Element (FEM)", 14, 84, 110, 10},
        {D::IDC_SPHERE_NOTE, Control::Text, "BEM and FEM compute the spherical model.", 14, 96, 165, 8},
    });
  }
  // The X edit carries WS_GROUP and thereby closes the sphere radio group. The other edits of the
  // box are plain tab stops.
  add({
      {IDC_STATIC, Control::GroupBox, "User Defined Sphere (mm)", 188, 24, 178, 84},
      {IDC_STATIC, Control::Text, "X", 196, 38, 30, 8},
      {D::IDC_USER_X, Control::Edit, "", 240, 36, 60, 12, ES_AUTOHSCROLL | kGroup},
      {IDC_STATIC, Control::Text, "Y", 196, 54, 30, 8},
      {D::IDC_USER_Y, Control::Edit, "", 240, 52, 60, 12, ES_AUTOHSCROLL | kTab},
      {IDC_STATIC, Control::Text, "Z", 196, 70, 30, 8},
      {D::IDC_USER_Z, Control::Edit, "", 240, 68, 60, 12, ES_AUTOHSCROLL | kTab},
      {IDC_STATIC, Control::Text, "Radius", 196, 86, 40, 8},
      {D::IDC_USER_RADIUS, Control::Edit, "", 240, 84, 60, 12, ES_AUTOHSCROLL | kTab},
  });
  // Starts empty and fills the strip between the radius edit, which ends at 96, and the bottom of
  // the box at 108. In a variant without notes the control does not exist, so a lookup of its id
  // finds nothing.
  if (v.femAndNotes) add({{D::IDC_HEAD_SHAPE_NOTE, Control::Text, "", 196, 98, 165, 8}});
  // Three radio sets lie in this block: coordinates, coil model and sensor model. Each opens with
  // a kGroup row and is closed by the next one, for example the coordinates by the Restore Coord
  // button. The eight coil models stand in two columns, at x 14 and 95, but form a single set, so
  // the second column must not get a kGroup of its own.
  add({
      {IDC_STATIC, Control::GroupBox, "Spatial Contraints (mm)", 7, 112, 175, 58},
      {IDC_STATIC, Control::Text, "Coil-sphere Dist...", 14, 126, 70, 8},
      {D::IDC_COIL_SPHERE_DIST, Control::Edit, "", 100, 124, 70, 12, ES_AUTOHSCROLL | kGroup},
      {IDC_STATIC, Control::Text, "Coil-source Dist...", 14, 140, 70, 8},
      {D::IDC_COIL_SOURCE_DIST, Control::Edit, "", 100, 138, 70, 12, ES_AUTOHSCROLL | kTab},
      {IDC_STATIC, Control::Text, "Source-sphere Dist...", 14, 154, 80, 8},
      {D::IDC_SOURCE_SPHERE_DIST, Control::Edit, "", 100, 152, 70, 12, ES_AUTOHSCROLL | kTab},

      {IDC_STATIC, Control::GroupBox, "Coordinates", 188, 112, 178, 58},
      {D::IDC_COORD_OPENGL, Control::RadioButton, "OpenGL", 196, 124, 50, 10, kGroup},
      {D::IDC_COORD_MATLAB, Control::RadioButton, "Matlab", 250, 124, 50, 10},
      {D::IDC_COORD_DIRECT3D, Control::RadioButton, "Direct3D", 304, 124, 55, 10},
      {D::IDC_RESTORE_COORD_NOW, Control::PushButton, "Restore Coord", 196, 140, 70, 14, kGroup},

      {D::IDC_TO_METRE, Control::CheckBox, "Change Spatial Unit (meter)", 10, 178, 120, 10, kGroup},
      {D::IDC_UNIT_FACTOR, Control::Edit, "", 135, 176, 50, 12, ES_AUTOHSCROLL | kTab},
      {D::IDC_UNIT_LABEL, Control::Text, "Spatial Unit (1.0 mm)", 190, 178, 100, 8},
      {D::IDC_RESTORE_UNIT_NOW, Control::PushButton, "Restore Unit", 296, 174, 70, 14, kGroup},

      {D::IDC_MAGNETIC_SOURCES, Control::CheckBox, "Magnetic Sources", 10, 196, 90, 10, kGroup},
      {D::IDC_FORWARD_EXPRESS, Control::CheckBox, "Forward Express", 130, 196, 90, 10, kGroup},
      {D::IDC_USE_REFERENCES, Control::CheckBox, "Use Reference Sensors", 240, 196, 110, 10, kGroup},

      {IDC_STATIC, Control::GroupBox, "Coil Forward Model", 7, 212, 175, 66},
      {D::IDC_COIL_ST01, Control::RadioButton, "ST01", 14, 224, 75, 10, kGroup},
      {D::IDC_COIL_SX02, Control::RadioButton, "SX02", 14, 236, 75, 10},
      {D::IDC_COIL_SV_CF03, Control::RadioButton, "SV_CF03", 14, 248, 75, 10},
      {D::IDC_COIL_SV_NT04, Control::RadioButton, "SV_NT04", 14, 260, 75, 10},
      {D::IDC_COIL_SV_CFT05, Control::RadioButton, "SV_CFT05", 95, 224, 80, 10},
      {D::IDC_COIL_BIOT_SAVART06, Control::RadioButton, "BiotSavart06", 95, 236, 80, 10},
      {D::IDC_COIL_GS07, Control::RadioButton, "GS07", 95, 248, 80, 10},
      {D::IDC_COIL_DX, Control::RadioButton, "DX", 95, 260, 80, 10},

      {IDC_STATIC, Control::GroupBox, "Sensor Forward Model", 188, 212, 178, 66},
      {D::IDC_SENSOR_STANDARD, Control::RadioButton, "Standard", 196, 224, 70, 10, kGroup},
      {D::IDC_SENSOR_CTF, Control::RadioButton, "CTF ", 196, 236, 70, 10},
      {D::IDC_SENSOR_NEUROMAG, Control::RadioButton, "Neuromag", 196, 248, 70, 10},
      {D::IDC_SENSOR_BTI, Control::RadioButton, "BTI", 280, 224, 70, 10},
      {D::IDC_SENSOR_YOKOGAWA, Control::RadioButton, "Yokogawa", 280, 236, 70, 10},

      {IDC_STATIC, Control::GroupBox, "Sensor-dewar Geometry", 7, 282, 359, 44},
      {IDC_STATIC, Control::Text, "Integration Order", 14, 296, 70, 8},
      {D::IDC_INTEGRATION_ORDER, Control::Edit, "", 90, 294, 40, 12, ES_AUTOHSCROLL | kGroup},
  });
  // Sits inside the sensor-dewar box and comes between the order and the ratio edits in the tab
  // order. CDlgForwardSettings exchanges this check box unconditionally, so the variant it uses
  // has to include it.
  if (v.anatomicalScan)
    add({{D::IDC_ANATOMICAL_SCAN, Control::CheckBox, "Anatomical Based Scan", 150, 296, 100, 10, kGroup}});
  // The buttons of the bottom row are 60 wide and start 75 apart, from 40 to 265. OK is the
  // default button, so Enter normally ends in OnOK and stores the settings.
  add({
      {IDC_STATIC, Control::Text, "Mu4PI ratio", 14, 312, 70, 8},
      {D::IDC_MU4PI_RATIO, Control::Edit, "", 90, 310, 70, 12, ES_AUTOHSCROLL | kGroup},

      {IDC_STATIC, Control::GroupBox, "Post-forward Processing", 7, 330, 359, 62},
      {D::IDC_POST_RESTORE_COORD, Control::CheckBox, "Restore Coord...", 14, 344, 80, 10, kGroup},
      {D::IDC_POST_RESTORE_UNIT, Control::CheckBox, "Restore Spatial Unit", 100, 344, 90, 10, kGroup},
      // Shown but disabled: the sensor copies carry the samples' sign, so a sign from this switch
      // would turn the channels of negative gain against their samples.
      {D::IDC_POST_SENSOR_GAINS, Control::CheckBox, "Sensor Gains", 200, 344, 70, 10, kGroup | WS_DISABLED},
      {D::IDC_POST_UNIT_LEADFIELD, Control::CheckBox, "Unit Leadfield", 280, 344, 70, 10, kGroup},
      {D::IDC_STENCIL_LEADFIELD, Control::PushButton, "Stencil Leafield", 14, 364, 80, 14, kGroup},

      {D::IDC_UPDATE, Control::PushButton, "Update", 40, 408, 60, 14, kGroup},
      {D::IDC_APPLY, Control::PushButton, "Apply", 115, 408, 60, 14, kGroup},
      {D::IDC_COMPUTE, Control::PushButton, "Compute ...", 190, 408, 60, 14, kGroup},
      {IDOK, Control::DefPushButton, "OK", 265, 408, 60, 14, kGroup},
  });
  return t;
}

}  // namespace fwdsettings
