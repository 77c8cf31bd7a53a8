// Element colours with the classic Windows defaults, mapped onto the application palette, and
// the process-wide desktop parameters.
#include "afxui/SystemColors.h"

#include <QApplication>
#include <QPalette>

#include <array>
#include <mutex>

namespace {

// Keeps one table of element colours and four desktop settings behind a single mutex. A colour
// change goes into the table first, and a copy of the table then drives the Qt palette once the
// lock is released; the desktop settings are only stored and read back. An element number is the
// index into the table, so numbers from callers are checked against this count before they are
// used.
constexpr int kElements = 31;

// The classic scheme's colours, element by element.
constexpr std::array<COLORREF, kElements> kDefaults = {
    RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
    RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
    RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(51, 153, 255),
    RGB(240, 240, 240)};

struct State {
  std::array<COLORREF, kElements> colors = kDefaults;
  CString wallpaper;
  BOOL gradientCaptions = TRUE;
  BOOL interfaceEffects = TRUE;
  BOOL screenSaverActive = TRUE;
};

std::mutex g_mutex;
State g_state;

// A COLORREF holds red in its low byte, so the channels are taken apart: RGB(0, 120, 215) is
// 0x00D77800, which read as 0xRRGGBB would swap red and blue.
QColor qcolor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Recolours the program's widgets from the elements that have a palette role.
void applyPalette(const std::array<COLORREF, kElements>& colors) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  // Starting from the current palette keeps the roles that are not set below.
  QPalette p = QApplication::palette();
  p.setColor(QPalette::Base, qcolor(colors[COLOR_WINDOW]));
  p.setColor(QPalette::Text, qcolor(colors[COLOR_WINDOWTEXT]));
  p.setColor(QPalette::Window, qcolor(colors[COLOR_BTNFACE]));
  p.setColor(QPalette::Button, qcolor(colors[COLOR_BTNFACE]));
  p.setColor(QPalette::WindowText, qcolor(colors[COLOR_BTNTEXT]));
  p.setColor(QPalette::ButtonText, qcolor(colors[COLOR_BTNTEXT]));
  p.setColor(QPalette::Highlight, qcolor(colors[COLOR_MENUHILIGHT]));
  QApplication::setPalette(p);
}

template <class T>
bool get(T State::*member, T& value) {
  std::lock_guard<std::mutex> lock(g_mutex);
  value = g_state.*member;
  return true;
}

template <class T>
bool set(T State::*member, const T& value) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_state.*member = value;
  return true;
}

}  // namespace

DWORD GetSysColor(int element) {
  // 0 is also black, the default of COLOR_WINDOWTEXT, so a caller can't use it to detect an
  // unknown element.
  if (element < 0 || element >= kElements) return 0;
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_state.colors[static_cast<size_t>(element)];
}

BOOL SetSysColors(int count, const int* elements, const COLORREF* colors) {
  // A count of 0 passes even with null arrays; it changes no element but still reapplies the
  // palette.
  if (count < 0 || (count > 0 && (!elements || !colors))) return FALSE;
  BOOL ok = TRUE;
  // Filled under the lock but applied after it: setPalette sends change events to widgets, and a
  // handler that calls GetSysColor would block on the non-recursive mutex.
  std::array<COLORREF, kElements> now;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (int i = 0; i < count; ++i) {
      // Elements {5, 40, 8} set 5, stop at 40 and leave 8 as it was; the palette still takes the
      // new 5.
      if (elements[i] < 0 || elements[i] >= kElements) {
        ok = FALSE;
        break;
      }
      g_state.colors[static_cast<size_t>(elements[i])] = colors[i];
    }
    now = g_state.colors;
  }
  applyPalette(now);
  return ok;
}

namespace afxui::desktop {
bool wallpaper(CString& path) { return get(&State::wallpaper, path); }
bool setWallpaper(const CString& path) { return set(&State::wallpaper, path); }
bool gradientCaptions(BOOL& on) { return get(&State::gradientCaptions, on); }
bool setGradientCaptions(BOOL on) { return set(&State::gradientCaptions, on); }
bool interfaceEffects(BOOL& on) { return get(&State::interfaceEffects, on); }
bool setInterfaceEffects(BOOL on) { return set(&State::interfaceEffects, on); }
bool screenSaverActive(BOOL& active) { return get(&State::screenSaverActive, active); }
bool setScreenSaverActive(BOOL active) { return set(&State::screenSaverActive, active); }
void resetForTesting() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The colours now equal kDefaults, so the palette call below needs no copy.
    g_state = State();
  }
  applyPalette(kDefaults);
}
}  // namespace afxui::desktop
