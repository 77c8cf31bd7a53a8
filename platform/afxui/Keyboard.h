// Keyboard messages as a window's PreTranslateMessage sees them: MSG, the key messages,
// virtual-key codes and the state of the modifier keys.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "afxui/MessageMap.h"

// A queued message. Key messages go to the window that has the focus (a dialog's control); the
// left button's mouse messages and moves (MouseInput.h) to the window under the mouse, or to the
// window holding the capture, with the client point in lParam.
struct tagMSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;  // key messages: the virtual-key code; WM_CHAR: the UTF-16 character
  LPARAM lParam = 0;  // key messages: repeat count (bits 0-15), previous state (30), release (31)
  DWORD time = 0;     // milliseconds, as the event's time stamp
  POINT pt;           // cursor position in screen coordinates when the message was made
};
typedef tagMSG MSG;
typedef tagMSG* PMSG;
typedef tagMSG* LPMSG;

// Key messages. With Alt held down a key press comes as WM_SYSKEYDOWN/WM_SYSKEYUP, as in Win32.
inline constexpr UINT WM_KEYFIRST = 0x0100;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_KEYLAST = 0x0109;

// Virtual-key codes. Letters and digits are their upper-case ASCII codes ('A', '7').
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;  // Alt
inline constexpr UINT VK_PAUSE = 0x13;
inline constexpr UINT VK_CAPITAL = 0x14;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;  // Page Up
inline constexpr UINT VK_NEXT = 0x22;   // Page Down
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
// The digits of the numeric keypad (a digit key with the keypad's own code).
inline constexpr UINT VK_NUMPAD0 = 0x60;
inline constexpr UINT VK_NUMPAD2 = 0x62;
inline constexpr UINT VK_NUMPAD4 = 0x64;
inline constexpr UINT VK_NUMPAD6 = 0x66;
inline constexpr UINT VK_NUMPAD8 = 0x68;
inline constexpr UINT VK_NUMPAD9 = 0x69;
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F2 = 0x71;
inline constexpr UINT VK_F3 = 0x72;
inline constexpr UINT VK_F4 = 0x73;
inline constexpr UINT VK_F5 = 0x74;
inline constexpr UINT VK_F6 = 0x75;
inline constexpr UINT VK_F7 = 0x76;
inline constexpr UINT VK_F8 = 0x77;
inline constexpr UINT VK_F9 = 0x78;
inline constexpr UINT VK_F10 = 0x79;
inline constexpr UINT VK_F11 = 0x7A;
inline constexpr UINT VK_F12 = 0x7B;

// The state of VK_SHIFT, VK_CONTROL or VK_MENU: negative (high bit set) while the key is down.
// GetKeyState gives the state that came with the key message being handled (outside one, the
// state after the last key or mouse event); GetAsyncKeyState asks the keyboard now (real input
// only). Other keys give 0.
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);

// ON_WM_KEYDOWN(), ON_WM_KEYUP(), ON_WM_CHAR(): afx_msg void OnKeyDown(UINT key, UINT
// repeatCount, UINT flags), the repeat count and flags being the low and high words of lParam.
namespace afxui::mm {
template <class T, class C>
MessageMapEntry key(UINT msg, void (C::*fn)(UINT, UINT, UINT)) {
  return {msg, 0, 0, 0, [fn](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {
            (static_cast<T*>(t)->*fn)(static_cast<UINT>(w), LOWORD(l), HIWORD(l));
            return 0;
          }};
}
}  // namespace afxui::mm
#define ON_WM_KEYDOWN() ::afxui::mm::key<ThisClass>(WM_KEYDOWN, &ThisClass::OnKeyDown),
#define ON_WM_KEYUP() ::afxui::mm::key<ThisClass>(WM_KEYUP, &ThisClass::OnKeyUp),
#define ON_WM_CHAR() ::afxui::mm::key<ThisClass>(WM_CHAR, &ThisClass::OnChar),

// For tests and drivers: a key pressed and released where the window system sends keys, to
// the active window (its focused control, else the window itself), without choosing a control
// first as afxui::input::pressKey does; so a key goes astray when the wrong window is active.
// False when no window of the program is active or the code has no key.
namespace afxui::input {
bool pressKeyInActiveWindow(UINT virtualKey);
}  // namespace afxui::input
