// Helpers shared by the dialogs of the image facade.
#include "source/volume_source_image/SrcImagDlgCommon.h"

#include "ui/RichInfo.h"

#include "afxui/Wnd.h"

void srcimgdlg::fitToClient(CWnd& dialog, CWnd& control, int cx, int cy) {
  if (!control.GetSafeHwnd()) return;
  CRect r;
  control.GetWindowRect(&r);
  dialog.ScreenToClient(&r);
  r.right = cx - 10;
  r.bottom = cy - 10;
  control.MoveWindow(&r);
}

CRichInfoqv& srcimgdlg::resultInfo() {
  // Kept to the end of the program: its window may outlive every facade.
  static CRichInfoqv* info = new CRichInfoqv;
  return *info;
}
