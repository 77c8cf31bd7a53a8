// The template of the inverse settings dialogs.
#include "source/solver_core/meg/InverseSettingsParts.h"

#include "source/solver_core/meg/InverseSettingsIds.h"

namespace invsettings {

// Lays out in code the one dialog that the inverse settings dialogs share. The id, the caption,
// two labels and the read-only state of two edits come from the variant; all else is fixed. The
// control ids are those that exchange() ties to Fields, so an id changed or dropped here breaks
// the data exchange of each dialog built on it.
afxui::DialogTemplate makeTemplate(const TemplateVariant& v) {
  // Goes only to the Sensor Vector and Leadfield Act ID edits. Total Sensor and Leadfields are
  // read-only in any variant, Sensor Normal and the key-sensor edit in none.
  const DWORD readOnly = v.readOnlyVectorAndActive ? ES_READONLY : 0;
  // The order of the radio buttons is part of the data: DDX_Radio numbers them by their place in
  // the group, not by id. LF Vector (2060) is therefore 3 and LF SvdW (2059) is 4, and the default
  // beam mode 2 selects LF Norm Vec. WS_GROUP on "All" opens the group and WS_GROUP on the Total
  // Sensor edit closes it. The style has no WS_VISIBLE, so the window appears when showDialog
  // calls ShowWindow.
  return {
      .id = v.id,
      .caption = v.caption,
      .cx = 328,
      .cy = 235,
      .fontName = "MS Shell Dlg",
      .fontSize = 8,
      .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
      .controls = {
          {IDC_STATIC, afxui::Control::GroupBox, "Forward to Inverse Sourc-Sensor-Beam", 7, 7, 314, 112},
          {IDC_BEAM_ALL, afxui::Control::RadioButton, "All", 17, 21, 40, 10, WS_GROUP | WS_TABSTOP},
          {IDC_BEAM_LF_NORMAL, afxui::Control::RadioButton, "LF Normal", 62, 21, 50, 10},
          {IDC_BEAM_LF_NORM_VEC, afxui::Control::RadioButton, "LF Norm Vec", 117, 21, 55, 10},
          {IDC_BEAM_LF_VECTOR, afxui::Control::RadioButton, "LF Vector", 177, 21, 48, 10},
          {IDC_BEAM_LF_SVDW, afxui::Control::RadioButton, "LF SvdW", 230, 21, 45, 10},
          {IDC_BEAM_PROX, afxui::Control::RadioButton, "Prox", 280, 21, 35, 10},
          {IDC_STATIC, afxui::Control::Text, "Total Sensor ", 17, 43, 50, 8},
          {IDC_TOTAL_SNS, afxui::Control::Edit, "", 70, 40, 40, 14, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP | WS_GROUP},
          {IDC_STATIC, afxui::Control::Text, "Sensor Normal", 120, 43, 50, 8},
          {IDC_NORMAL_SNS, afxui::Control::Edit, "", 172, 40, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
          {IDC_STATIC, afxui::Control::Text, "Sensor Vector", 222, 43, 50, 8},
          {IDC_VECTOR_SNS, afxui::Control::Edit, "", 274, 40, 40, 14, ES_AUTOHSCROLL | readOnly | WS_TABSTOP},
          {IDC_STATIC, afxui::Control::Text, "Leadfields", 17, 67, 50, 8},
          {IDC_LEADFIELDS, afxui::Control::Edit, "", 70, 64, 40, 14, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP},
          {IDC_STATIC, afxui::Control::Text, "Leadfield Act ID", 120, 67, 55, 8},
          {IDC_ACTIVE_LF, afxui::Control::Edit, "", 172, 64, 40, 14, ES_AUTOHSCROLL | readOnly | WS_TABSTOP},
          {IDC_STATIC, afxui::Control::Text, v.keyLabel, 120, 91, 75, 8},
          {IDC_KEY_SNS, afxui::Control::Edit, "", 200, 88, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
          {IDC_STATIC, afxui::Control::GroupBox, "Inverse  Model", 7, 124, 314, 44},
          {IDC_INVERSE_TYPE, afxui::Control::DropDownList, "", 17, 140, 80, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
          {IDC_MATRIX_INVERSE, afxui::Control::PushButton, "Matrix Inverse", 120, 139, 70, 14, WS_TABSTOP},
          {IDC_SVD_SELECT, afxui::Control::PushButton, "SVD Select", 200, 139, 70, 14, WS_TABSTOP},
          {IDC_NORMALIZE, afxui::Control::CheckBox, v.normalizeLabel, 17, 178, 200, 10,
           BS_AUTOCHECKBOX | WS_TABSTOP},
          {IDC_UPDATE, afxui::Control::PushButton, "Update", 17, 210, 55, 14, WS_TABSTOP},
          {IDC_APPLY, afxui::Control::PushButton, "Apply", 90, 210, 55, 14, WS_TABSTOP},
          {IDC_TRANSFER, afxui::Control::PushButton, "Transfer...", 163, 210, 55, 14, WS_TABSTOP},
          {IDOK, afxui::Control::DefPushButton, "OK", 260, 210, 55, 14, WS_TABSTOP},
      }};
}

}  // namespace invsettings
