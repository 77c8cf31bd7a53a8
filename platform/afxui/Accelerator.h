// Accelerator tables (what a .rc ACCELERATORS resource holds): keys that send a command.
// A frame loads the table of its resource id and translates the keys pressed in its windows.
//
//   static const afxui::AcceleratorTableRegistration registerKeys({
//       .id = 108, .entries = {{FVIRTKEY | FCONTROL, 'O', 57601}, {FVIRTKEY | FCONTROL, 'S', 57603}}});
#pragma once

#include "afxui/Keyboard.h"
#include "afxui/Wnd.h"

#include <vector>

// ACCEL flags. Without FVIRTKEY the key is a character (WM_CHAR), e.g. 0x0F for Ctrl+O.
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

struct ACCEL {
  BYTE fVirt = 0;
  WORD key = 0;
  WORD cmd = 0;
};
typedef ACCEL* LPACCEL;

struct HACCEL__;
typedef HACCEL__* HACCEL;

namespace afxui {

struct AcceleratorTable {
  UINT id = 0;
  std::vector<ACCEL> entries;
};

class AcceleratorTableRegistration {
 public:
  explicit AcceleratorTableRegistration(AcceleratorTable table);
};
bool registerAcceleratorTable(AcceleratorTable table);  // false when the id is taken
HACCEL loadAccelerators(UINT id);                       // null when not registered
// The command of a key message under a table, 0 when none matches.
WORD acceleratorCommand(HACCEL table, const MSG& msg);

}  // namespace afxui

// A MAKEINTRESOURCE id; null when no table has it.
HACCEL LoadAccelerators(HINSTANCE instance, LPCTSTR resource);
// A key press (WM_KEYDOWN/WM_SYSKEYDOWN, or WM_CHAR for a character entry) whose key and
// Ctrl, Shift and Alt state match an entry sends WM_COMMAND with the entry's command and
// code 1 to the window; nonzero then.
int TranslateAccelerator(HWND hWnd, HACCEL table, LPMSG msg);
BOOL DestroyAcceleratorTable(HACCEL table);
