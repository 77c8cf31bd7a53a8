// Window messages, control notifications and MFC-style message maps (BEGIN_MESSAGE_MAP ...).
#pragma once

#include "afx/Types.h"

#include <functional>
#include <initializer_list>
#include <vector>

class CCmdTarget;
class CCmdUI;
class CWnd;
struct tagCREATESTRUCT;
struct HDROP__;
typedef HDROP__* HDROP;

struct HWND__;
typedef HWND__* HWND;

#ifndef afx_msg
#define afx_msg
#endif

#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))

// Window messages the layer delivers.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_MEASUREITEM = 0x002C;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_DROPFILES = 0x0233;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;
// A control's own notifications come back to the control's object first as
// WM_REFLECT_BASE + WM_NOTIFY (ON_NOTIFY_REFLECT); one it handles does not reach the parent.
inline constexpr UINT WM_REFLECT_BASE = 0xBC00;

// WM_ACTIVATE states (low word of wParam).
inline constexpr UINT WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2;

// WM_SIZE kinds.
inline constexpr UINT SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;

// Notification codes carried by WM_COMMAND (high word of wParam).
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT BN_DOUBLECLICKED = 5;
inline constexpr UINT EN_SETFOCUS = 0x0100;
inline constexpr UINT EN_KILLFOCUS = 0x0200;
inline constexpr UINT EN_CHANGE = 0x0300;
inline constexpr UINT EN_UPDATE = 0x0400;
inline constexpr UINT CBN_SELCHANGE = 1;
inline constexpr UINT CBN_DBLCLK = 2;
inline constexpr UINT CBN_SETFOCUS = 3;
inline constexpr UINT CBN_KILLFOCUS = 4;
inline constexpr UINT CBN_EDITCHANGE = 5;
inline constexpr UINT CBN_EDITUPDATE = 6;
inline constexpr UINT CBN_DROPDOWN = 7;
inline constexpr UINT CBN_CLOSEUP = 8;
inline constexpr UINT CBN_SELENDOK = 9;
inline constexpr UINT CBN_SELENDCANCEL = 10;
inline constexpr UINT LBN_SELCHANGE = 1;
inline constexpr UINT LBN_DBLCLK = 2;
inline constexpr UINT LBN_SETFOCUS = 4;
inline constexpr UINT LBN_KILLFOCUS = 5;

// Notification codes carried by WM_NOTIFY (NMHDR::code).
inline constexpr UINT NM_FIRST = 0U;
inline constexpr UINT NM_CLICK = NM_FIRST - 2U;
inline constexpr UINT NM_DBLCLK = NM_FIRST - 3U;
inline constexpr UINT NM_RCLICK = NM_FIRST - 5U;
inline constexpr UINT LVN_FIRST = 0U - 100U;
inline constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0U;
inline constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1U;
inline constexpr UINT LVN_INSERTITEM = LVN_FIRST - 2U;
inline constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3U;
inline constexpr UINT LVN_DELETEALLITEMS = LVN_FIRST - 4U;
inline constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8U;
inline constexpr UINT UDN_FIRST = 0U - 721U;
inline constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1U;

// The header of every WM_NOTIFY payload.
struct NMHDR {
  HWND hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  UINT code = 0;
};
typedef NMHDR* LPNMHDR;

namespace afxui {

// One row of a message map: which message (and, for commands and notifications, which code
// and control ids) it answers, and the call into the handler with the message's arguments.
struct MessageMapEntry {
  UINT message = 0;
  UINT code = 0;
  UINT firstId = 0;
  UINT lastId = 0;
  std::function<LRESULT(CCmdTarget* target, WPARAM wParam, LPARAM lParam)> call;
  // ON_COMMAND_EX: a handler that returns FALSE lets the command go on to the next handler.
  bool mayDecline = false;
};

// The notification code of update handlers (ON_UPDATE_COMMAND_UI) in a WM_COMMAND entry; real
// WM_COMMAND codes are 16-bit, so it never matches one.
inline constexpr UINT kUpdateCommandCode = 0xFFFFFFFFu;

// A class's own entries and the map of its base class, searched most-derived first.
struct MessageMap {
  MessageMap(const MessageMap* baseMap, std::initializer_list<MessageMapEntry> list) : base(baseMap), entries(list) {}
  const MessageMap* base;
  std::vector<MessageMapEntry> entries;
};

// Factories behind the ON_... macros: each binds a member function of T's class chain.
namespace mm {

template <class T, class C>
MessageMapEntry command(UINT code, UINT id, void (C::*fn)()) {
  return {WM_COMMAND, code, id, id, [fn](CCmdTarget* t, WPARAM, LPARAM) -> LRESULT {
            (static_cast<T*>(t)->*fn)();
            return 0;
          }};
}

template <class T, class C>
MessageMapEntry commandRange(UINT code, UINT first, UINT last, void (C::*fn)(UINT)) {
  return {WM_COMMAND, code, first, last, [fn](CCmdTarget* t, WPARAM w, LPARAM) -> LRESULT {
            (static_cast<T*>(t)->*fn)(LOWORD(w));
            return 0;
          }};
}

template <class T, class C>
MessageMapEntry commandEx(UINT first, UINT last, BOOL (C::*fn)(UINT)) {
  MessageMapEntry e{WM_COMMAND, 0, first, last, [fn](CCmdTarget* t, WPARAM w, LPARAM) -> LRESULT {
                      return (static_cast<T*>(t)->*fn)(LOWORD(w));
                    }};
  e.mayDecline = true;
  return e;
}

template <class T, class C>
MessageMapEntry updateCommand(UINT first, UINT last, void (C::*fn)(CCmdUI*)) {
  return {WM_COMMAND, kUpdateCommandCode, first, last, [fn](CCmdTarget* t, WPARAM, LPARAM l) -> LRESULT {
            (static_cast<T*>(t)->*fn)(reinterpret_cast<CCmdUI*>(l));
            return 0;
          }};
}

template <class T, class C>
MessageMapEntry updateCommandRange(UINT first, UINT last, void (C::*fn)(CCmdUI*)) {
  return updateCommand<T>(first, last, fn);
}

template <class T, class C>
MessageMapEntry create(int (C::*fn)(tagCREATESTRUCT*)) {
  return {WM_CREATE, 0, 0, 0, [fn](CCmdTarget* t, WPARAM, LPARAM l) -> LRESULT {
            return (static_cast<T*>(t)->*fn)(reinterpret_cast<tagCREATESTRUCT*>(l));
          }};
}

template <class T, class C>
MessageMapEntry dropFiles(void (C::*fn)(HDROP)) {
  return {WM_DROPFILES, 0, 0, 0, [fn](CCmdTarget* t, WPARAM w, LPARAM) -> LRESULT {
            (static_cast<T*>(t)->*fn)(reinterpret_cast<HDROP>(w));
            return 0;
          }};
}

template <class T, class C>
MessageMapEntry notify(UINT code, UINT id, void (C::*fn)(NMHDR*, LRESULT*)) {
  return {WM_NOTIFY, code, id, id, [fn](CCmdTarget* t, WPARAM, LPARAM l) -> LRESULT {
            LRESULT result = 0;
            (static_cast<T*>(t)->*fn)(reinterpret_cast<NMHDR*>(l), &result);
            return result;
          }};
}

template <class T, class C>
MessageMapEntry notifyReflect(UINT code, void (C::*fn)(NMHDR*, LRESULT*)) {
  return {WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0xFFFFFFFFu, [fn](CCmdTarget* t, WPARAM, LPARAM l) -> LRESULT {
            LRESULT result = 0;
            (static_cast<T*>(t)->*fn)(reinterpret_cast<NMHDR*>(l), &result);
            return result;
          }};
}

template <class T, class C>
MessageMapEntry message(UINT msg, LRESULT (C::*fn)(WPARAM, LPARAM)) {
  return {msg, 0, 0, 0, [fn](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT { return (static_cast<T*>(t)->*fn)(w, l); }};
}

template <class T, class C>
MessageMapEntry size(void (C::*fn)(UINT, int, int)) {
  return {WM_SIZE, 0, 0, 0, [fn](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {
            (static_cast<T*>(t)->*fn)(static_cast<UINT>(w), static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
            return 0;
          }};
}

template <class T, class C>
MessageMapEntry noArgs(UINT msg, void (C::*fn)()) {
  return {msg, 0, 0, 0, [fn](CCmdTarget* t, WPARAM, LPARAM) -> LRESULT {
            (static_cast<T*>(t)->*fn)();
            return 0;
          }};
}

template <class T, class C>
MessageMapEntry timer(void (C::*fn)(UINT_PTR)) {
  return {WM_TIMER, 0, 0, 0, [fn](CCmdTarget* t, WPARAM w, LPARAM) -> LRESULT {
            (static_cast<T*>(t)->*fn)(static_cast<UINT_PTR>(w));
            return 0;
          }};
}

template <class T, class C>
MessageMapEntry showWindow(void (C::*fn)(BOOL, UINT)) {
  return {WM_SHOWWINDOW, 0, 0, 0, [fn](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {
            (static_cast<T*>(t)->*fn)(static_cast<BOOL>(w), static_cast<UINT>(l));
            return 0;
          }};
}

// The window of a handle in wParam or lParam; T is the window class, named so that CWnd need
// not be complete here.
template <class T, class C>
MessageMapEntry focus(UINT msg, void (C::*fn)(CWnd*)) {
  return {msg, 0, 0, 0, [fn](CCmdTarget* t, WPARAM w, LPARAM) -> LRESULT {
            (static_cast<T*>(t)->*fn)(T::FromHandle(reinterpret_cast<HWND>(w)));
            return 0;
          }};
}

// WM_DRAWITEM / WM_MEASUREITEM: the control's id and the owner-draw payload.
template <class T, class C, class S>
MessageMapEntry ownerDraw(UINT msg, void (C::*fn)(int, S*)) {
  return {msg, 0, 0, 0, [fn](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {
            (static_cast<T*>(t)->*fn)(static_cast<int>(w), reinterpret_cast<S*>(l));
            return TRUE;
          }};
}

template <class T, class C>
MessageMapEntry activate(void (C::*fn)(UINT, CWnd*, BOOL)) {
  return {WM_ACTIVATE, 0, 0, 0, [fn](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {
            (static_cast<T*>(t)->*fn)(LOWORD(w), T::FromHandle(reinterpret_cast<HWND>(l)), HIWORD(w) != 0);
            return 0;
          }};
}

}  // namespace mm
}  // namespace afxui

// In the class declaration.
#define DECLARE_MESSAGE_MAP()                          \
 protected:                                            \
  static const ::afxui::MessageMap* GetThisMessageMap(); \
  const ::afxui::MessageMap* GetMessageMap() const override;

// In the .cpp: BEGIN_MESSAGE_MAP(CMyDlg, CDialogEx) ON_BN_CLICKED(IDC_X, &CMyDlg::OnX) END_MESSAGE_MAP()
// Handlers are named as member pointers (&Class::Member), as MFC's wizard writes them.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                  \
  const ::afxui::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }  \
  const ::afxui::MessageMap* theClass::GetThisMessageMap() {                                   \
    using ThisClass [[maybe_unused]] = theClass;                                               \
    static const ::afxui::MessageMap messageMap(baseClass::GetThisMessageMap(), {
#define END_MESSAGE_MAP() \
  });                     \
  return &messageMap;     \
  }

#define ON_COMMAND(id, memfn) ::afxui::mm::command<ThisClass>(BN_CLICKED, static_cast<UINT>(id), memfn),
#define ON_CONTROL(code, id, memfn) ::afxui::mm::command<ThisClass>(code, static_cast<UINT>(id), memfn),
#define ON_COMMAND_RANGE(first, last, memfn) \
  ::afxui::mm::commandRange<ThisClass>(BN_CLICKED, static_cast<UINT>(first), static_cast<UINT>(last), memfn),
// BOOL memfn(UINT id): FALSE passes the command on to the next handler in the routing.
#define ON_COMMAND_EX(id, memfn) ::afxui::mm::commandEx<ThisClass>(static_cast<UINT>(id), static_cast<UINT>(id), memfn),
#define ON_COMMAND_EX_RANGE(first, last, memfn) \
  ::afxui::mm::commandEx<ThisClass>(static_cast<UINT>(first), static_cast<UINT>(last), memfn),
// void memfn(CCmdUI*): sets the state of the menu item, button or pane of a command (CmdUI.h).
#define ON_UPDATE_COMMAND_UI(id, memfn) \
  ::afxui::mm::updateCommand<ThisClass>(static_cast<UINT>(id), static_cast<UINT>(id), memfn),
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, memfn) \
  ::afxui::mm::updateCommandRange<ThisClass>(static_cast<UINT>(first), static_cast<UINT>(last), memfn),
#define ON_CONTROL_RANGE(code, first, last, memfn) \
  ::afxui::mm::commandRange<ThisClass>(code, static_cast<UINT>(first), static_cast<UINT>(last), memfn),
#define ON_BN_CLICKED(id, memfn) ON_CONTROL(BN_CLICKED, id, memfn)
#define ON_BN_DOUBLECLICKED(id, memfn) ON_CONTROL(BN_DOUBLECLICKED, id, memfn)
#define ON_EN_CHANGE(id, memfn) ON_CONTROL(EN_CHANGE, id, memfn)
#define ON_EN_KILLFOCUS(id, memfn) ON_CONTROL(EN_KILLFOCUS, id, memfn)
#define ON_EN_SETFOCUS(id, memfn) ON_CONTROL(EN_SETFOCUS, id, memfn)
#define ON_CBN_SELCHANGE(id, memfn) ON_CONTROL(CBN_SELCHANGE, id, memfn)
#define ON_CBN_EDITCHANGE(id, memfn) ON_CONTROL(CBN_EDITCHANGE, id, memfn)
#define ON_CBN_DBLCLK(id, memfn) ON_CONTROL(CBN_DBLCLK, id, memfn)
#define ON_LBN_SELCHANGE(id, memfn) ON_CONTROL(LBN_SELCHANGE, id, memfn)
#define ON_LBN_DBLCLK(id, memfn) ON_CONTROL(LBN_DBLCLK, id, memfn)
#define ON_LBN_SETFOCUS(id, memfn) ON_CONTROL(LBN_SETFOCUS, id, memfn)
#define ON_LBN_KILLFOCUS(id, memfn) ON_CONTROL(LBN_KILLFOCUS, id, memfn)
#define ON_NOTIFY(code, id, memfn) ::afxui::mm::notify<ThisClass>(code, static_cast<UINT>(id), memfn),
// In a control's own class: void memfn(NMHDR*, LRESULT*), run instead of the parent's handler.
#define ON_NOTIFY_REFLECT(code, memfn) ::afxui::mm::notifyReflect<ThisClass>(code, memfn),
#define ON_MESSAGE(msg, memfn) ::afxui::mm::message<ThisClass>(msg, memfn),
#define ON_WM_SIZE() ::afxui::mm::size<ThisClass>(&ThisClass::OnSize),
#define ON_WM_CLOSE() ::afxui::mm::noArgs<ThisClass>(WM_CLOSE, &ThisClass::OnClose),
#define ON_WM_DESTROY() ::afxui::mm::noArgs<ThisClass>(WM_DESTROY, &ThisClass::OnDestroy),
#define ON_WM_TIMER() ::afxui::mm::timer<ThisClass>(&ThisClass::OnTimer),
#define ON_WM_PAINT() ::afxui::mm::noArgs<ThisClass>(WM_PAINT, &ThisClass::OnPaint),
// int OnCreate(LPCREATESTRUCT): -1 makes the window's creation fail.
#define ON_WM_CREATE() ::afxui::mm::create<ThisClass>(&ThisClass::OnCreate),
// void OnDropFiles(HDROP): files and folders dropped on a window that accepts them (Drop.h).
#define ON_WM_DROPFILES() ::afxui::mm::dropFiles<ThisClass>(&ThisClass::OnDropFiles),
#define ON_WM_SHOWWINDOW() ::afxui::mm::showWindow<ThisClass>(&ThisClass::OnShowWindow),
// void OnSetFocus(CWnd* oldWindow), void OnKillFocus(CWnd* newWindow): either may be null.
#define ON_WM_SETFOCUS() ::afxui::mm::focus<ThisClass>(WM_SETFOCUS, &ThisClass::OnSetFocus),
#define ON_WM_KILLFOCUS() ::afxui::mm::focus<ThisClass>(WM_KILLFOCUS, &ThisClass::OnKillFocus),
// void OnActivate(UINT state, CWnd* other, BOOL minimized): WA_INACTIVE, WA_ACTIVE or
// WA_CLICKACTIVE. Windows send it to top-level windows only.
#define ON_WM_ACTIVATE() ::afxui::mm::activate<ThisClass>(&ThisClass::OnActivate),
#define ON_WM_DRAWITEM() ::afxui::mm::ownerDraw<ThisClass>(WM_DRAWITEM, &ThisClass::OnDrawItem),
#define ON_WM_MEASUREITEM() ::afxui::mm::ownerDraw<ThisClass>(WM_MEASUREITEM, &ThisClass::OnMeasureItem),
