#include "afxui/Dialog.h"
#include "render3d/multi_modal_integration/MultiModalUtility.h"

// The dialogs point at the utility, so none may outlive it.
CMultiModalUtilityqv::~CMultiModalUtilityqv() {
  for (CDialog** dlg : {&dlgFI, &dlgAI, &dlgSI, &dlgNet}) {
    if (*dlg) (*dlg)->DestroyWindow();
    delete *dlg;
    *dlg = nullptr;
  }
}
