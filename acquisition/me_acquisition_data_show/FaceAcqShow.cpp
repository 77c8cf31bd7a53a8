// The trace display's facade.
#include "acquisition/me_acquisition_data_show/FaceAcqShow.h"

#include <new>

#include "afxui/ModelessDialog.h"
#include "acquisition/me_acquisition_data_show/DlgAcqShowSetting.h"

CFaceAcqShowqv::~CFaceAcqShowqv() {
  // The window may already be gone while the object remains, hence the handle check.
  if (showSettingDlg && showSettingDlg->GetSafeHwnd()) showSettingDlg->DestroyWindow();
  delete showSettingDlg;
}

int CFaceAcqShowqv::showDlgAcqShowSetting(CMeAcqDataqv* data, CAcqDrawqv* draw, CWnd* owner) {
  if (!showSettingDlg) {
    auto* dlg = afxui::makeModeless<CDlgAcqShowSetting>([](CDlgAcqShowSetting&) {});
    if (!dlg) return 0;
    showSettingDlg = dlg;
  }
  // Replaced on each call, so one dialog serves the latest targets; they must be set before
  // refreshFromTargets reads through them.
  showSettingDlg->acqDraw = draw;
  showSettingDlg->acqData = data;
  showSettingDlg->ownerWnd = owner;
  showSettingDlg->ShowWindow(SW_SHOWNORMAL);
  showSettingDlg->refreshFromTargets();
  return 1;
}
