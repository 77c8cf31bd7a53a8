// Menus from registered menu templates (what a .rc MENU resource holds), pop-up menus tracked
// at a point with the chosen command sent as WM_COMMAND, the WM_CONTEXTMENU message, and the
// menu bar of a dialog whose template names a menu (CWnd::GetMenu).
//
//   static const afxui::MenuTemplateRegistration registerEditMenu({
//       .id = 23504, .items = {{0, "REdit", {{23505, "Cut", {}}, {23508, "Copy", {}}}}}});
//   CMenu menu;
//   menu.LoadMenu(23504);
//   menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, point.x, point.y, this);
//   menu.DestroyMenu();
//
// TrackPopupMenu asks a replaceable handler which command the user chose (a Qt menu in the
// program, a scripted answer in tests) and sends that command to the target window.
#pragma once

#include "afx/Geometry.h"
#include "afx/Object.h"
#include "afx/String.h"
#include "afxui/Wnd.h"

#include <functional>
#include <memory>
#include <vector>

inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;

// TrackPopupMenu flags.
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// Menu item flags.
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_POPUP = 0x0010;

namespace afxui {

// One item: a command (id, text), a separator (id 0, empty text, no items) or a pop-up (its items).
struct MenuItem {
  UINT id = 0;
  const char* text = "";
  std::vector<MenuItem> items;
};

struct MenuTemplate {
  UINT id = 0;
  std::vector<MenuItem> items;
};

// Registers a menu template for the life of the program (one static object per menu), as a
// resource of the library that holds the object.
class MenuTemplateRegistration {
 public:
  explicit MenuTemplateRegistration(MenuTemplate menuTemplate);
};
// As a resource of the calling library; false when that library has the id already.
bool registerMenuTemplate(MenuTemplate menuTemplate);
bool registerMenuTemplateIn(const void* module, MenuTemplate menuTemplate);
// The module `owner`'s template of the id first (afxui/ResourceModule.h), else the first
// registered with the id; null when there is none.
const MenuTemplate* findMenuTemplate(UINT id, const void* owner = nullptr);

// What a tracked pop-up menu shows: its items (with their state) and the screen point.
struct PopupMenuEntry {
  UINT id = 0;        // 0 for separators and sub-menus
  CString text;
  bool enabled = true;
  bool checked = false;
  bool separator = false;
  std::vector<PopupMenuEntry> children;  // a sub-menu's items, in order
};
struct PopupMenuRequest {
  std::vector<PopupMenuEntry> entries;
  CPoint point;
  UINT flags = 0;
};
// Returns the chosen command id, 0 when the menu was dismissed.
using PopupMenuHandler = std::function<UINT(const PopupMenuRequest& request)>;
// Returns the previous handler; an empty handler restores the Qt menu.
PopupMenuHandler setPopupMenuHandler(PopupMenuHandler handler);

}  // namespace afxui

class CMenu : public CObject {
 public:
  CMenu();
  ~CMenu() override;
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  // The menu of the calling library, else the first registered with the id.
  BOOL LoadMenu(UINT resourceId);
  // The menu of the module `owner` (afxui/ResourceModule.h) first.
  BOOL loadMenuOf(UINT resourceId, const void* owner);
  BOOL CreatePopupMenu();
  BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const CString& text = CString());
  BOOL DestroyMenu();
  BOOL IsValid() const { return m_node != nullptr; }
  // The sub-menu at a position (owned by this menu), null when the item is no pop-up.
  CMenu* GetSubMenu(int position) const;
  int GetMenuItemCount() const;  // -1 without a menu
  UINT GetMenuItemID(int position) const;  // 0 for separators, (UINT)-1 for pop-ups
  int GetMenuString(UINT item, CString& text, UINT flags) const;
  UINT EnableMenuItem(UINT item, UINT enable);  // previous state, (UINT)-1 when not found
  UINT CheckMenuItem(UINT item, UINT check);
  // MF_GRAYED, MF_CHECKED, MF_SEPARATOR and MF_POPUP bits of an item, (UINT)-1 when not found.
  UINT GetMenuState(UINT item, UINT flags) const;
  // Replaces an item's id and text (MF_SEPARATOR makes it a separator); its state comes from
  // the flags, as in Win32.
  BOOL ModifyMenu(UINT item, UINT flags, UINT_PTR id = 0, const CString& text = CString());
  // Inserts before the item (by position, or before the item of a command id); a position past
  // the end appends.
  BOOL InsertMenu(UINT item, UINT flags, UINT_PTR id = 0, const CString& text = CString());
  // Both remove the item; DeleteMenu also frees a sub-menu (the same here).
  BOOL RemoveMenu(UINT item, UINT flags);
  BOOL DeleteMenu(UINT item, UINT flags) { return RemoveMenu(item, flags); }
  // Shows the menu at a screen point; the chosen command goes to `target` as WM_COMMAND
  // (returned instead when TPM_RETURNCMD is set). FALSE/0 when nothing was chosen.
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* target, LPCRECT rect = nullptr);

  struct Node;

 private:
  std::shared_ptr<Node> m_node;
  mutable std::vector<std::unique_ptr<CMenu>> m_subMenus;
};

// ON_WM_CONTEXTMENU(): afx_msg void OnContextMenu(CWnd* window, CPoint point); the point is in
// screen coordinates, (-1, -1) when the menu was asked for from the keyboard.
namespace afxui::mm {
template <class T, class C>
MessageMapEntry contextMenu(void (C::*fn)(CWnd*, CPoint)) {
  return {WM_CONTEXTMENU, 0, 0, 0, [fn](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {
            (static_cast<T*>(t)->*fn)(CWnd::FromHandle(reinterpret_cast<HWND>(w)),
                                      CPoint(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))));
            return 0;
          }};
}
}  // namespace afxui::mm
#define ON_WM_CONTEXTMENU() ::afxui::mm::contextMenu<ThisClass>(&ThisClass::OnContextMenu),

// ON_WM_INITMENUPOPUP(): afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
// sent to a window other than a frame (a dialog with a menu bar) just before one of its menus
// opens, so that it can update the items (afxui::updateMenuCommands runs its update handlers).
// The message's wParam carries the CMenu's address in place of a menu handle.
namespace afxui::mm {
template <class T, class C>
MessageMapEntry initMenuPopup(void (C::*fn)(CMenu*, UINT, BOOL)) {
  return {WM_INITMENUPOPUP, 0, 0, 0, [fn](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {
            (static_cast<T*>(t)->*fn)(reinterpret_cast<CMenu*>(w), LOWORD(l), HIWORD(l) != 0);
            return 0;
          }};
}
}  // namespace afxui::mm
#define ON_WM_INITMENUPOPUP() ::afxui::mm::initMenuPopup<ThisClass>(&ThisClass::OnInitMenuPopup),
