// Frame placements in the profile.
#include "afxui/FramePlacement.h"

#include "afx/ProfileSettings.h"
#include "afxui/WinApp.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// The entries in the order they are read: status, top, left, bottom, right.
constexpr const char* kSuffixes[5] = {"_STATUS", "_TOP", "_LFT", "_BTM", "_RGT"};
// The icon size of the desktop, which keeps a restored window's corner on the screen.
constexpr int kIconSize = 32;

CString entryOf(const CString& section, int i) { return section + CString(kSuffixes[i]); }

}  // namespace

bool afxui::restoreFramePlacement(const CString& section, CREATESTRUCT& cs) {
  int values[5];
  for (int i = 0; i < 5; ++i) {
    values[i] = afx::profile::getInt(section, entryOf(section, i), -1);
    if (values[i] == -1) return false;
  }
  const int show = values[0], top = values[1], left = values[2], bottom = values[3], right = values[4];
  if (CWinApp* app = AfxGetApp()) app->m_nCmdShow = show;
  cs.cx = right - left;
  cs.cy = bottom - top;
  QRect work(0, 0, 0, 0), screen(0, 0, 0, 0);
  auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (QScreen* s = gui ? QGuiApplication::primaryScreen() : nullptr) {
    work = s->availableGeometry();
    screen = s->geometry();
  }
  cs.x = std::min(left + work.left(), screen.width() - kIconSize);
  cs.y = std::min(top + work.top(), screen.height() - kIconSize);
  return true;
}

bool afxui::saveFramePlacement(const CString& section, const CWnd& window) {
  WINDOWPLACEMENT placement;
  if (!window.GetWindowPlacement(&placement)) return false;
  // A hidden window's placement names its normal state, as a placement of the original
  // platform never reports SW_HIDE; a minimised one is kept.
  const int show = placement.showCmd == SW_HIDE ? SW_SHOWNORMAL : static_cast<int>(placement.showCmd);
  const int values[5] = {show, placement.rcNormalPosition.top,
                         placement.rcNormalPosition.left, placement.rcNormalPosition.bottom,
                         placement.rcNormalPosition.right};
  for (int i = 0; i < 5; ++i) {
    CString text;
    text.Format("%d", values[i]);
    afx::profile::setString(section, entryOf(section, i), text);
  }
  return true;
}
