// Registered accelerator tables and key matching.
#include "afxui/Accelerator.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace {

// Keeps accelerator tables by id for the life of the process and turns key messages into
// WM_COMMAND. A registered table is looked up to get a handle, which is the table's own address;
// matching then walks its entries without the lock. That works because a table is not changed,
// replaced or removed once it is in the map.
struct AccelRegistry {
  std::mutex mutex;
  std::map<UINT, std::unique_ptr<afxui::AcceleratorTable>> tables;
};

AccelRegistry& registry() {
  static AccelRegistry r;
  return r;
}

// The high bit of GetKeyState means held down; the low bit is only the toggle state.
bool down(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

}  // namespace

namespace afxui {

bool registerAcceleratorTable(AcceleratorTable table) {
  AccelRegistry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  if (r.tables.count(table.id)) {
    std::fprintf(stderr, "[afxui] accelerator table %u is registered twice; the first stays\n", table.id);
    return false;
  }
  // Read before the move below empties the table.
  const UINT id = table.id;
  r.tables.emplace(id, std::make_unique<AcceleratorTable>(std::move(table)));
  return true;
}

AcceleratorTableRegistration::AcceleratorTableRegistration(AcceleratorTable table) {
  registerAcceleratorTable(std::move(table));
}

HACCEL loadAccelerators(UINT id) {
  AccelRegistry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.tables.find(id);
  return it == r.tables.end() ? nullptr : reinterpret_cast<HACCEL>(it->second.get());
}

WORD acceleratorCommand(HACCEL table, const MSG& msg) {
  if (!table) return 0;
  const auto* t = reinterpret_cast<const AcceleratorTable*>(table);
  const bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  const bool character = msg.message == WM_CHAR;
  if (!keyDown && !character) return 0;
  const bool ctrl = down(VK_CONTROL), shift = down(VK_SHIFT);
  // A character message carries the Alt state in bit 29 of lParam.
  const bool alt = keyDown ? down(VK_MENU) : (msg.lParam & (1 << 29)) != 0;
  for (const ACCEL& a : t->entries) {
    if (a.fVirt & FVIRTKEY) {
      if (!keyDown || a.key != msg.wParam) continue;
      // Modifiers must match exactly: Ctrl+Shift+O does not fire an entry for Ctrl+O. Character
      // entries skip this test, as the character already reflects Ctrl and Shift.
      if (((a.fVirt & FCONTROL) != 0) != ctrl || ((a.fVirt & FSHIFT) != 0) != shift) continue;
    } else if (!character || a.key != msg.wParam) {
      continue;
    }
    if (((a.fVirt & FALT) != 0) != alt) continue;
    return a.cmd;
  }
  return 0;
}

}  // namespace afxui

HACCEL LoadAccelerators(HINSTANCE, LPCTSTR resource) {
  const auto value = reinterpret_cast<uintptr_t>(resource);
  // Only values 1 to 0xFFFF are ids; a larger one is a pointer to a name.
  if (value == 0 || value > 0xFFFF) return nullptr;
  return afxui::loadAccelerators(static_cast<UINT>(value));
}

int TranslateAccelerator(HWND hWnd, HACCEL table, LPMSG msg) {
  if (!msg || !IsWindow(hWnd)) return 0;
  const WORD cmd = afxui::acceleratorCommand(table, *msg);
  if (!cmd) return 0;
  ::SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(cmd, 1), 0);
  return 1;
}

// Frees nothing: the registry owns the table, and other holders of the handle may still use it.
BOOL DestroyAcceleratorTable(HACCEL table) { return table ? TRUE : FALSE; }
