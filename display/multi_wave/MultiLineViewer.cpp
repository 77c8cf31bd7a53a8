// The dialog and menu templates both multi-line viewers lay out, and their move cursor.
#include "display/multi_wave/MultiLineViewer.h"

#include "afxui/Cursor.h"
#include "core/colour/CursorPictures.h"

namespace {

using V = CMultiLineViewerIds;

// Four arrows, black with a white rim: the waves are moved along both axes.
const afxui::CursorResourceRegistration registerMoveCursor(
    V::kMoveCursor,
    cursorpictures::fourArrows());

}  // namespace

namespace multi_line_viewer {

// Both viewers get the same control ids from here, and the viewer's DoDataExchange and message map
// look the controls up by those ids, so a control added, dropped or renumbered here needs the same
// change there. The labels share id 0 because no code looks them up. The spin controls are tied to
// no edit field here: their handlers in the viewer change the value and write it back.
afxui::DialogTemplate dialogTemplate(const Layout& layout) {
  using afxui::Control;
  // Two rows of controls stand above the display, and the lower one ends at 22 + 14 = 36, so a
  // displayTop under 36 would overlap it. The display runs from 7 to 7 + 681 = 688, which leaves
  // the same margin of 7 at the right of the 695 width. displayTop + displayHeight has to stay
  // within the height of 259. The thick frame lets the user resize the window; OnSize then
  // stretches the display alone.
  return {
      .id = layout.id,
      .caption = layout.caption,
      .cx = 695,
      .cy = 259,
      .fontName = "MS Shell Dlg",
      .fontSize = 8,
      .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
      .controls =
          {
              {IDOK, Control::DefPushButton, layout.okText, 7, 4, 36, 14, WS_TABSTOP},
              {V::IDC_ADD_WAVE, Control::PushButton, layout.addText, 46, 4, 44, 14},
              {V::IDC_WAVE_LIST, Control::DropDown, "", 93, 4, 80, 120},
              {V::IDC_SELECT_PEN, Control::PushButton, "Select Pen", 176, 4, 44, 14},
              {V::IDC_DELETE, Control::PushButton, "Delete", 223, 4, 36, 14},
              {V::IDC_SHOW_SELECT, Control::CheckBox, "Select Line", 262, 6, 50, 10},
              {V::IDC_SHOW_SCALE_BAR, Control::CheckBox, "Scale Bar", 314, 6, 46, 10},
              {V::IDC_SHOW_BASELINE, Control::CheckBox, "Base Line", 362, 6, 46, 10},
              {V::IDC_SHOW_AXIS, Control::CheckBox, "Axis", 410, 6, 30, 10},
              {V::IDC_SHOW_LINE_NOTE, Control::CheckBox, "Line Note", 442, 6, 46, 10},
              {V::IDC_FORWARD, Control::PushButton, "Forward", 492, 4, 40, 14},
              {V::IDC_BACKWARD, Control::PushButton, "Backward", 535, 4, 40, 14},
              {V::IDC_REFRESH, Control::PushButton, "Refresh", 578, 4, 36, 14},
              {V::IDC_AUTOFIT, Control::PushButton, "Autofit", 617, 4, 36, 14},
              {0, Control::Text, "Wave X", 7, 25, 26, 8},
              {V::IDC_WAVE_X, Control::Edit, "", 34, 23, 30, 12, ES_AUTOHSCROLL},
              {0, Control::Text, "Wave Y", 68, 25, 26, 8},
              {V::IDC_WAVE_Y, Control::Edit, "", 95, 23, 30, 12, ES_AUTOHSCROLL},
              {0, Control::Text, "Wave Width", 129, 25, 40, 8},
              {V::IDC_WAVE_WIDTH, Control::Edit, "", 170, 23, 30, 12, ES_AUTOHSCROLL},
              {0, Control::Text, "Note X", 204, 25, 24, 8},
              {V::IDC_NOTE_X, Control::Edit, "", 229, 23, 30, 12, ES_AUTOHSCROLL},
              {0, Control::Text, "Axis Y", 263, 25, 24, 8},
              {V::IDC_AXIS_Y, Control::Edit, "", 288, 23, 30, 12, ES_AUTOHSCROLL},
              {0, Control::Text, "Line Size", 322, 25, 32, 8},
              {V::IDC_LINE_SIZE, Control::Edit, "", 355, 23, 30, 12, ES_AUTOHSCROLL},
              {0, Control::Text, "Bgn ID", 389, 25, 24, 8},
              {V::IDC_BGN_ID, Control::Edit, "", 414, 23, 40, 12, ES_AUTOHSCROLL},
              {V::IDC_BGN_SPIN, Control::Spin, "", 455, 23, 10, 12},
              {0, Control::Text, "Time Scale", 469, 25, 36, 8},
              {V::IDC_TIME_SCALE, Control::Edit, "", 506, 23, 40, 12, ES_AUTOHSCROLL},
              {V::IDC_TIME_SPIN, Control::Spin, "", 547, 23, 10, 12},
              {0, Control::Text, "Amp Scale", 561, 25, 34, 8},
              {V::IDC_AMP_SCALE, Control::Edit, "", 596, 23, 40, 12, ES_AUTOHSCROLL},
              {V::IDC_AMP_SPIN, Control::Spin, "", 637, 23, 10, 12},
              {V::IDC_VIEW, Control::PushButton, "View", 651, 22, 20, 14},
              {V::IDC_MOVE_DRAW, Control::PushButton, "Move Draw", 672, 22, 20, 14},
              {V::IDC_DISPLAY, Control::Text, "", 7, layout.displayTop, 681, layout.displayHeight},
          },
      .menu = V::IDM_MENU,
  };
}

// The six ids are plain UINTs in a row, so two swapped arguments still compile and merely put the
// wrong command behind a text. The shared message map has no entries for them: a viewer has to
// handle the ids it passes.
afxui::MenuTemplate menuTemplate(UINT moveForward, UINT moveBackward, UINT stopMoving, UINT addChannel,
                                 UINT makeVirtual, UINT addVirtualSensor, std::vector<afxui::MenuItem> moreView) {
  // Built apart from the nested braces below because its length depends on the caller.
  std::vector<afxui::MenuItem> view = {{V::ID_VIEW_MODE, "View Mode", {}},
                                       {V::ID_MOVE_MODE, "Move Mode", {}},
                                       {moveForward, "Move Forward", {}},
                                       {moveBackward, "Move Backward", {}},
                                       {stopMoving, "Stop Moving", {}}};
  // The extra items keep their order after the five fixed ones, so two extras make a menu of
  // seven; an empty vector adds nothing. Moving is fine as moreView is this function's own copy.
  for (afxui::MenuItem& item : moreView) view.push_back(std::move(item));
  // The three headings carry id 0 since they only open a submenu; the commands sit in their
  // children. `view` is moved from here and must not be read afterwards.
  return {.id = V::IDM_MENU,
          .items = {{0,
                     "File",
                     {{V::ID_FILE_OPEN, "Open", {}}, {V::ID_FILE_SAVE, "Save", {}}, {V::ID_FILE_EXIT, "Exit", {}}}},
                    {0,
                     "Edit",
                     {{V::ID_WAVEFORM_SETTINGS, "Waveform Settings", {}},
                      {addChannel, "Add Channel", {}},
                      {makeVirtual, "Make Virtual Channel", {}},
                      {addVirtualSensor, "Add Virtual Sensor", {}}}},
                    {0, "View", std::move(view)}}};
}

}  // namespace multi_line_viewer
