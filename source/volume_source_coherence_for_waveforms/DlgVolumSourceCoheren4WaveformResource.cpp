// The dialog template 6797 and the menu 6796 of the coherent-sources imaging dialog.
#include "source/volume_source_coherence_for_waveforms/DlgVolumSourceCoheren4Waveform.h"

#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"

namespace {

using afxui::Control;
// Both edit styles scroll sideways, so a number wider than its box can still be typed or shown in
// full; without ES_AUTOHSCROLL, typing would stop at the right edge.
constexpr DWORD kEdit = ES_AUTOHSCROLL;
// For boxes that display a value the user may not type, such as window lengths, grid dimensions
// and the Mm and ms twins of unit fields. ES_READONLY blocks typing only: the program can still
// set the text, and the user can still select and copy it, which a disabled box would not allow.
constexpr DWORD kShown = ES_AUTOHSCROLL | ES_READONLY;

// Builds the whole layout as data, with no window created here. Code reaches a control through its
// number, so a changed number must be changed wherever the dialog class uses it, while captions
// and positions can move freely. Labels and group boxes all share IDC_STATIC and so cannot be told
// apart by ID.
afxui::DialogTemplate dialogTemplate() {
  afxui::DialogTemplate t;
  // Taken from the class's enum, so the number the class goes by and the number the template is
  // registered under cannot drift apart.
  t.id = CDlgVolumSourceCoheren4Waveform::IDD;
  t.caption = "Volumetric Imaging--Coherent Sources";
  // Sizes are in dialog units, which scale with the font. The group boxes end at x = 353 (7 + 346,
  // or 183 + 170 for the right-hand window box), leaving 8 units of margin. The button row ends at
  // y = 418 (404 + 14), leaving 12. A new row needs a larger cy and a shift of everything below
  // it.
  t.cx = 361;
  t.cy = 430;
  // There is no sizing border, which suits a layout of fixed positions. WS_VISIBLE is absent too,
  // so the style alone does not put the window on screen.
  t.style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  // The menu is tied to the dialog by number alone, so this value has to equal the ID that
  // menuTemplate() returns.
  t.menu = CDlgVolumSourceCoheren4Waveform::IDR_MENU;
  // The order of entries matters: by Win32 rules it sets the tab order, and a radio group runs
  // from one WS_GROUP control to just before the next. "None" and "Current" are closed off by
  // WS_GROUP on "Filter Setup", "Real-time" and "Accumulation" by WS_GROUP on the "Grid Unit"
  // label. Keep those flags when inserting or moving controls, or the pairs stop excluding each
  // other. The height of a drop-down list includes its opened part, hence 60 or 100 beside 12-unit
  // edits. "Start..." is the default button, so Enter goes to it and not to "Exit", although
  // "Exit" carries IDOK.
  t.controls = {
      // Trials.
      {IDC_STATIC, Control::Text, "Modality", 7, 8, 30, 8},
      {6787, Control::DropDownList, "", 38, 6, 50, 60, WS_DISABLED},
      {IDC_STATIC, Control::Text, "Trial Trigger", 94, 8, 42, 8},
      {6777, Control::DropDownList, "", 138, 6, 70, 100, WS_VSCROLL},
      {6768, Control::CheckBox, "Good Trials", 214, 4, 60, 10},
      {6770, Control::CheckBox, "Good Channel", 214, 15, 60, 10},
      {6771, Control::CheckBox, "Recorded Trials", 278, 4, 70, 10},
      {6767, Control::CheckBox, "Reference Sensor", 278, 15, 70, 10},
      {IDC_STATIC, Control::Text, "Select Trial", 7, 24, 40, 8},
      {6778, Control::Edit, "", 50, 22, 40, 12, kShown},
      // Windows.
      {IDC_STATIC, Control::GroupBox, "Active Window", 7, 38, 170, 80},
      {IDC_STATIC, Control::Text, "Points", 45, 48, 40, 8},
      {IDC_STATIC, Control::Text, "Latency(ms)", 100, 48, 50, 8},
      {IDC_STATIC, Control::Text, "Start", 12, 60, 30, 8},
      {6733, Control::Edit, "", 45, 58, 50, 12, kEdit},
      {6735, Control::Edit, "", 100, 58, 60, 12, kEdit},
      {IDC_STATIC, Control::Text, "End", 12, 74, 30, 8},
      {6736, Control::Edit, "", 45, 72, 50, 12, kEdit},
      {6737, Control::Edit, "", 100, 72, 60, 12, kEdit},
      {IDC_STATIC, Control::Text, "Length", 12, 88, 30, 8},
      {6738, Control::Edit, "", 45, 86, 50, 12, kShown},
      {6740, Control::Edit, "", 100, 86, 60, 12, kShown},
      {6784, Control::PushButton, "Select All...", 45, 100, 55, 13},
      {6757, Control::PushButton, "Get Active...", 105, 100, 55, 13},
      {IDC_STATIC, Control::GroupBox, "Control Window", 183, 38, 170, 80},
      {IDC_STATIC, Control::Text, "Points", 190, 48, 40, 8},
      {IDC_STATIC, Control::Text, "Latency(ms)", 250, 48, 50, 8},
      {6734, Control::Edit, "", 190, 58, 50, 12, kEdit},
      {6739, Control::Edit, "", 250, 58, 60, 12, kShown},
      {6743, Control::Edit, "", 190, 72, 50, 12, kEdit},
      {6744, Control::Edit, "", 250, 72, 60, 12, kShown},
      {6745, Control::Edit, "", 190, 86, 50, 12, kShown},
      {6746, Control::Edit, "", 250, 86, 60, 12, kShown},
      {6766, Control::CheckBox, "Compute Control", 190, 102, 70, 10},
      {6759, Control::PushButton, "Get Control...", 270, 100, 60, 13},
      {6795, Control::PushButton, "Check Select...", 7, 122, 60, 13},
      {6775, Control::PushButton, "Match Act-Ctl", 72, 122, 60, 13},
      {6786, Control::CheckBox, "Fix Trigger  Shift", 140, 124, 70, 10},
      {6783, Control::CheckBox, "Global Channel Normalization", 215, 124, 120, 10},
      // Multi-trial scan and filter.
      {IDC_STATIC, Control::GroupBox, "Multi-trial Scan", 7, 138, 200, 32},
      {6776, Control::CheckBox, "Multi-Source Sum", 12, 148, 75, 10},
      {6785, Control::CheckBox, "Multi-Coheren Sum", 12, 158, 75, 10},
      {6779, Control::DropDownList, "", 90, 150, 110, 100, WS_VSCROLL},
      {IDC_STATIC, Control::GroupBox, "Filter", 212, 138, 141, 32},
      {6780, Control::RadioButton, "None", 218, 152, 35, 10, WS_GROUP},
      {6781, Control::RadioButton, "Current", 256, 152, 40, 10},
      {6773, Control::PushButton, "Filter Setup", 298, 150, 50, 13, WS_GROUP},
      // Source grid.
      {IDC_STATIC, Control::GroupBox, "Source Grid", 7, 174, 346, 76},
      {IDC_STATIC, Control::Text, "Minimim", 60, 184, 40, 8},
      {IDC_STATIC, Control::Text, "Maximum", 110, 184, 40, 8},
      {IDC_STATIC, Control::Text, "Dimension", 160, 184, 40, 8},
      {IDC_STATIC, Control::Text, "X(Sagittal)", 12, 196, 45, 8},
      {6747, Control::Edit, "", 60, 194, 45, 12, kEdit},
      {6748, Control::Edit, "", 110, 194, 45, 12, kEdit},
      {6754, Control::Edit, "", 160, 194, 40, 12, kShown},
      {IDC_STATIC, Control::Text, "Y(Axial)", 12, 210, 45, 8},
      {6749, Control::Edit, "", 60, 208, 45, 12, kEdit},
      {6750, Control::Edit, "", 110, 208, 45, 12, kEdit},
      {6755, Control::Edit, "", 160, 208, 40, 12, kShown},
      {IDC_STATIC, Control::Text, "Z(Coronal)", 12, 224, 45, 8},
      {6751, Control::Edit, "", 60, 222, 45, 12, kEdit},
      {6752, Control::Edit, "", 110, 222, 45, 12, kEdit},
      {6756, Control::Edit, "", 160, 222, 40, 12, kShown},
      {IDC_STATIC, Control::Text, "Step Size", 12, 238, 45, 8},
      {6753, Control::Edit, "", 60, 236, 45, 12, kEdit},
      {IDC_STATIC, Control::Text, "Sampl Rate", 210, 184, 50, 8},
      {6802, Control::Edit, "", 270, 182, 60, 12, kShown},
      {IDC_STATIC, Control::Text, "Total Voxels", 210, 198, 50, 8},
      {6769, Control::Edit, "", 270, 196, 60, 12, kEdit},
      {IDC_STATIC, Control::Text, "Source Slices", 210, 212, 50, 8},
      {6765, Control::Edit, "", 270, 210, 60, 12, kEdit},
      {IDC_STATIC, Control::Text, "NtWk Vxl  ID", 210, 226, 50, 8},
      {6803, Control::Edit, "", 270, 224, 60, 12, kEdit},
      // Source scan algorithm.
      {IDC_STATIC, Control::GroupBox, "Source Scan Algorithm", 7, 254, 346, 30},
      {6763, Control::DropDownList, "", 12, 266, 60, 60, WS_VSCROLL},
      {6764, Control::DropDownList, "", 76, 266, 60, 60, WS_VSCROLL},
      {IDC_STATIC, Control::Text, "CxC Wnd", 142, 268, 32, 8},
      {6762, Control::Edit, "", 176, 266, 30, 12, kEdit},
      {IDC_STATIC, Control::Text, "CxC Step", 212, 268, 32, 8},
      {6772, Control::Edit, "", 246, 266, 30, 12, kShown},
      {6758, Control::PushButton, "Setup", 296, 265, 50, 13, WS_DISABLED},
      // Source network.
      {IDC_STATIC, Control::GroupBox, "Source Network (Graph Threory)  Algorithm", 7, 288, 346, 104},
      {6782, Control::DropDownList, "", 12, 300, 60, 60, WS_VSCROLL},
      {6808, Control::DropDownList, "", 76, 300, 60, 60, WS_VSCROLL},
      {6760, Control::RadioButton, "Real-time", 150, 302, 50, 10, WS_GROUP},
      {6761, Control::RadioButton, "Accumulation", 205, 302, 60, 10},
      {IDC_STATIC, Control::Text, "Grid Unit", 60, 316, 40, 8, WS_GROUP},
      {IDC_STATIC, Control::Text, "Grid Mm", 105, 316, 40, 8},
      {IDC_STATIC, Control::Text, "Dilut Step", 12, 328, 45, 8},
      {6804, Control::Edit, "", 60, 326, 40, 12, kEdit},
      {6806, Control::Edit, "", 105, 326, 40, 12, kShown},
      {IDC_STATIC, Control::Text, "Mini Dist", 12, 342, 45, 8},
      {6805, Control::Edit, "", 60, 340, 40, 12, kEdit},
      {6807, Control::Edit, "", 105, 340, 40, 12, kShown},
      {IDC_STATIC, Control::Text, "Data Point", 200, 316, 40, 8},
      {IDC_STATIC, Control::Text, "Time (ms)", 245, 316, 40, 8},
      {IDC_STATIC, Control::Text, "GC Delay", 152, 328, 45, 8},
      {6799, Control::Edit, "", 200, 326, 40, 12, kEdit},
      {6798, Control::Edit, "", 245, 326, 40, 12, kShown},
      {IDC_STATIC, Control::Text, "NtWk Wnd", 152, 342, 45, 8},
      {6801, Control::Edit, "", 200, 340, 40, 12, kEdit},
      {6800, Control::Edit, "", 245, 340, 40, 12, kShown},
      {IDC_STATIC, Control::Text, "Network Slices", 12, 358, 50, 8},
      {6811, Control::Edit, "", 65, 356, 35, 12, kShown},
      {IDC_STATIC, Control::Text, "NtWk Step", 105, 358, 40, 8},
      {6812, Control::Edit, "", 145, 356, 30, 12, kShown},
      {IDC_STATIC, Control::Text, "Acumulated Slice", 180, 358, 60, 8},
      {6810, Control::Edit, "", 242, 356, 30, 12, kEdit},
      {IDC_STATIC, Control::Text, "Acum Num", 278, 358, 35, 8},
      {6809, Control::Edit, "", 315, 356, 30, 12, kShown},
      {23000, Control::CheckBox, "Compute All Voxel Items for Connections", 12, 374, 150, 10},
      {23001, Control::CheckBox, "Adjust 3D coordinate", 170, 374, 90, 10},
      // Scan.
      {6742, Control::PushButton, "Check Kernel", 7, 404, 60, 14},
      {6741, Control::DefPushButton, "Start...", 110, 404, 60, 14},
      {6774, Control::PushButton, "Stop", 190, 404, 60, 14},
      {IDOK, Control::PushButton, "Exit", 293, 404, 60, 14},
  };
  return t;
}

// Describes the menu as nested entries of ID, text and children. "File" and "Setup" have ID 0
// because they only open a submenu; an entry with an empty child list is a command that reports
// its own ID.
afxui::MenuTemplate menuTemplate() {
  // IDs 6809 to 6812 are used twice: here for commands and in the dialog for edit boxes, e.g. 6812
  // is both "Source Match Amp" and the "NtWk Step" box. Both arrive as WM_COMMAND, so the ID alone
  // does not identify the sender. In Win32 a menu command has a zero lParam and a control's
  // notification carries its window handle there; a handler for these numbers must check that
  // first.
  return {CDlgVolumSourceCoheren4Waveform::IDR_MENU,
          {{0, "File", {{6788, "Exit", {}}}},
           {0,
            "Setup",
            {{6792, "Forward Settings", {}},
             {6794, "Inverse Settings", {}},
             {6812, "Source Match Amp", {}},
             {6809, "Source Match Cxc", {}},
             {6810, "Moment Mode", {}},
             {6811, "Voxel Acum Mode", {}},
             {6789, "Matrix Operation", {}},
             {6791, "SVD Operation", {}},
             {6790, "Covariance Operation", {}},
             {6793, "Source Modeling", {}}}}}};
}

// Registration happens as a side effect of constructing this object during static initialisation,
// so no function has to be called. Nothing outside can name it, as it sits in an unnamed
// namespace. If this code goes into a static library, a linker may drop the object file as
// unreferenced, and the dialog would then have no template.
const afxui::DialogTemplateRegistration registerDialog(dialogTemplate());
// Constructed after registerDialog, since objects in one source file are initialised in order of
// definition. The dialog template is therefore registered while its menu number has no menu
// registered by this file yet.
const afxui::MenuTemplateRegistration registerMenu(menuTemplate());

}  // namespace
