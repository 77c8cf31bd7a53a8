#include "DlgPortShared.h"

namespace port_dialogs {

namespace {
// The current name is part of the port's protected record.
struct PortNameAccess : CSerialPortqv {
  static void set(CSerialPortqv& port, const CString& name) { port.*(&PortNameAccess::m_currentPortName) = name; }
};
}  // namespace

void setCurrentPortName(CSerialPortqv& port, const CString& name) { PortNameAccess::set(port, name); }

void setTwoIconImages(CListCtrl& list, CImageList*& large, CImageList*& small, UINT closedIcon, UINT openIcon) {
  if (!large) {
    large = new CImageList();
    large->Create(32, 32, ILC_COLOR16, 0, 1);
  }
  if (!small) {
    small = new CImageList();
    small->Create(16, 16, ILC_COLOR16, 0, 1);
  }
  for (CImageList* images : {large, small}) {
    if (images->GetImageCount() != 0) continue;
    images->Add(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(closedIcon)));
    images->Add(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(openIcon)));
  }
  list.SetImageList(large, LVSIL_NORMAL);
  list.SetImageList(small, LVSIL_SMALL);
}

void stretchToClient(CWnd& dialog, CWnd& control, int cx, int cy, int margin) {
  if (!control.GetSafeHwnd()) return;
  CRect r;
  control.GetWindowRect(&r);
  dialog.ScreenToClient(&r);
  control.MoveWindow(r.left, r.top, cx - margin - r.left, cy - margin - r.top);
}

}  // namespace port_dialogs
