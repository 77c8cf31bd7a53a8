// The template and native viewer facade.
#include "display/temp_native/FaceAnaTempNativeShow2D.h"

#include "afx/MessageBox.h"
#include "display/temp_native/AnaTempNatv2D.h"
#include "display/temp_native/DlgTempNatvRegist.h"

#include <new>

// The dialog goes first because it and its views hold unowned pointers to the renderer.
CFaceAnaTempNativeShow2D::~CFaceAnaTempNativeShow2D() {
  if (dialog && dialog->GetSafeHwnd()) dialog->DestroyWindow();
  delete dialog;
  delete renderer;
}

int CFaceAnaTempNativeShow2Dqv::showDlgTempNative(CFaceAnaTempNatvDataqv* pairs) {
  if (!renderer) {
    renderer = new (std::nothrow) CAnaTempNatv2D09File;
    if (!renderer) {
      AfxMessageBox("Creating viewer failed!");
      return 0;
    }
  }
  if (!dialog) {
    dialog = new (std::nothrow) CDlgTempNatvRegistqv(nullptr);
    if (!dialog) {
      AfxMessageBox("Creating viewer failed!");
      return 0;
    }
  }
  // The dialog object can outlive its window, so a null handle leads to Create on the same object.
  // After a failure the object and renderer are kept, and the next call retries only this step.
  if (!dialog->GetSafeHwnd()) {
    dialog->created = 0;
    if (!dialog->Create(CDlgTempNatvRegist::IDD, nullptr)) {
      AfxMessageBox("Creating viewer failed!");
      return 0;
    }
    dialog->created = 1;
  }
  // link() does nothing without both renderer and pairs, so on the first show only the call after
  // pairs is stored can take effect.
  dialog->renderer = renderer;
  dialog->link();
  dialog->pairs = pairs;
  dialog->link();
  dialog->ShowWindow(SW_SHOW);
  dialog->SetForegroundWindow();
  return 1;
}
