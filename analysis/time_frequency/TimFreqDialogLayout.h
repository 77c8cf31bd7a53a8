// Short makers of the template rows of the time-frequency settings dialogs (dialog units), so
// that a template reads as its layout.
#pragma once

#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"

namespace tfa::layout {

// The menu bar of the time-frequency settings dialogs. "Exit" sends the Exit button's command;
// the Help commands are routed like any other and handled by no dialog. The single-window
// settings dialogs carry only the "Analysis" pop-up, under an id of their own: a dialog's menu is
// looked up by its class's library, which a program holding both classes cannot always tell.
constexpr UINT kMenuId = 1101, kAnalysisMenuId = 1100;
constexpr UINT kShowRealId = 32772, kShowImagId = 32774, kAboutId = 32776, kNewFeatureId = 32777,
               kSoftwareGuideId = 32778;
inline afxui::MenuTemplate menuTemplate(bool full) {
  afxui::MenuItem analysis{0, "Analysis", {{kShowRealId, "Show Real Coefficients", {}},
                                           {kShowImagId, "Show Imaginary  Coefficients", {}}}};
  if (!full) return {kAnalysisMenuId, {analysis}};
  return {kMenuId,
          {{0, "File", {{IDOK, "Exit", {}}}},
           analysis,
           {0, "Help", {{kAboutId, "About", {}}, {kNewFeatureId, "New Feature", {}}, {kSoftwareGuideId, "Software Guide", {}}}}}};
}

using afxui::Control;
using afxui::DialogControl;

inline DialogControl label(int x, int y, int w, const char* text, int id = IDC_STATIC) {
  return {id, Control::Text, text, x, y + 2, w, 8};
}
inline DialogControl edit(int id, int x, int y, int w, bool readOnly = false) {
  return {id, Control::Edit, "", x, y, w, 12, ES_AUTOHSCROLL | WS_TABSTOP | (readOnly ? ES_READONLY : 0u)};
}
inline DialogControl check(int id, int x, int y, int w, const char* text) {
  return {id, Control::CheckBox, text, x, y, w, 10, WS_TABSTOP};
}
inline DialogControl radio(int id, int x, int y, int w, const char* text, bool first = false) {
  return {id, Control::RadioButton, text, x, y, w, 10, WS_TABSTOP | (first ? WS_GROUP : 0u)};
}
inline DialogControl button(int id, int x, int y, int w, const char* text) {
  return {id, Control::PushButton, text, x, y, w, 14, WS_TABSTOP};
}
inline DialogControl defaultButton(int id, int x, int y, int w, const char* text) {
  return {id, Control::DefPushButton, text, x, y, w, 14, WS_TABSTOP};
}
inline DialogControl combo(int id, int x, int y, int w) {
  return {id, Control::DropDownList, "", x, y, w, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP};
}
inline DialogControl group(int x, int y, int w, int h, const char* text) {
  return {IDC_STATIC, Control::GroupBox, text, x, y, w, h};
}
// resourceId: the icon's resource id in decimal.
inline DialogControl icon(const char* resourceId, int x, int y) { return {IDC_STATIC, Control::Icon, resourceId, x, y, 21, 20}; }

}  // namespace tfa::layout
