// The windows that show a facade's images (2D segment and analysis viewers, 3D viewers, image
// settings dialogs) and the program's refresh callbacks.
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include "afxui/Dialog.h"
#include "afxui/Wnd.h"

#include <algorithm>

// A window is used only while its handle still names it: the handle seen last must still be a
// window whose object is this one. A window object deleted without removing itself has lost
// its handle with it, so it is never touched. An entry seen without a handle (registered
// before its window was made) is asked for its handle, as its owner promises it exists.
CWnd* CSrcImageWindowList::live(Entry& e) {
  if (e.handle) {
    return CWnd::FromHandlePermanent(e.handle) == e.window ? e.window : nullptr;
  }
  e.handle = e.window->GetSafeHwnd();
  return e.handle && ::IsWindow(e.handle) ? e.window : nullptr;
}

int CSrcImageWindowList::add(CWnd* w) {
  if (!w) return 0;
  for (Entry& e : entries) {
    if (e.window == w) {
      e.handle = w->GetSafeHwnd();  // the caller vouches for w: its handle now
      return 0;
    }
  }
  entries.push_back({w, w->GetSafeHwnd()});
  return size();
}

int CSrcImageWindowList::remove(CWnd* w, bool all) {
  if (all) {
    entries.clear();
    return 0;
  }
  auto it = std::find_if(entries.begin(), entries.end(), [w](const Entry& e) { return e.window == w; });
  if (it == entries.end()) return -1;
  entries.erase(it);
  return size();
}

int CSrcImageWindowList::invalidate(int erase, CWnd* w, bool all) {
  if (all) {
    for (Entry& e : entries) {
      CWnd* window = live(e);
      if (window && window->IsWindowVisible()) window->InvalidateRect(nullptr, erase ? TRUE : FALSE);
    }
    return size();
  }
  for (Entry& e : entries) {
    if (e.window != w) continue;
    e.handle = w->GetSafeHwnd();
    if (e.handle) w->InvalidateRect(nullptr, erase ? TRUE : FALSE);
    return 1;
  }
  return 0;
}

int CSrcImageWindowList::sendMsg(UINT msg, CWnd* except) {
  // A handler may register or remove windows: the windows are taken first, then each is checked
  // again right before its message.
  std::vector<Entry> targets = entries;
  for (Entry& e : targets) {
    if (e.window == except) continue;
    const bool stillRegistered =
        std::any_of(entries.begin(), entries.end(), [&](const Entry& r) { return r.window == e.window; });
    CWnd* window = stillRegistered ? live(e) : nullptr;
    if (window && window->IsWindowVisible()) window->SendMessage(msg, 0, 0);
  }
  return size();
}

CFaceVolumSourceImage08Show::CFaceVolumSourceImage08Show() { showIn3D = 1; }

int CFaceVolumSourceImage08Show::dlgImgSettingAdd(CDialog* d) { return imgSettingDlgs.add(d); }

int CFaceVolumSourceImage08Show::dlgImgSettingRemove(CDialog* d, bool all) { return imgSettingDlgs.remove(d, all); }

int CFaceVolumSourceImage08Show::dlgImgSettingSendMsg(UINT msg, CDialog* except) {
  return imgSettingDlgs.sendMsg(msg, except);
}

int CFaceVolumSourceImage08Show::invalidateAllDataViewer(bool erase) {
  viewers3D.invalidate(erase, nullptr, true);
  analyz2DViewers.invalidate(erase, nullptr, true);
  sgmnt2DViewers.invalidate(erase, nullptr, true);
  return 1;
}

int CFaceVolumSourceImage08Show::cbfRefresh3DSgmntView(int flag) {
  if (cbfRefresh3DSgmnt) cbfRefresh3DSgmnt(flag != 0);
  return 1;
}

int CFaceVolumSourceImage08Show::cbfRefreshViewers(int) {
  if (!cbfUpdateViewers) return 0;
  cbfUpdateViewers(false);
  return 1;
}
