// The modelling facade and the callback the scans call.
#include "source/meg_basic_modeling/MEGBasicModelingFace.h"

#include "source/meg_basic_modeling/DlgMagneticModeling.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"

namespace {

// Connects plain C-style callbacks with a facade object: scans hold a function pointer, and the
// hook behind it looks up the current facade here. Constructing or copying a facade makes it the
// current one, and its destructor clears the pointer only if it still points to itself. Showing a
// scan creates the window when there is none yet and plants the callback in the scan, so a later
// call from the scan comes back by the same route.
CMEGBasicModelingFaceqv* currentModelingFace = nullptr;

}  // namespace

int showDlgSrcModelingHook(intptr_t, CMEGVolumLocalqvTimeqv* scan) {
  return currentModelingFace ? currentModelingFace->showDlgSrcModeling(scan) : 0;
}

CMEGBasicModelingFaceqv::CMEGBasicModelingFaceqv() : cbfShowDlgSrcModeling(&showDlgSrcModelingHook) {
  currentModelingFace = this;
}

CMEGBasicModelingFaceqv::CMEGBasicModelingFaceqv(const CMEGBasicModelingFaceqv& other)
    : CMEGBasicModelingFace(other), cbfShowDlgSrcModeling(other.cbfShowDlgSrcModeling), ownsDialog(false) {
  currentModelingFace = this;
}

CMEGBasicModelingFaceqv& CMEGBasicModelingFaceqv::operator=(const CMEGBasicModelingFaceqv& other) {
  if (this == &other) return *this;
  // Has to run before the base assignment overwrites the pointer. A window that both sides share
  // is kept, since it stays in use.
  if (ownsDialog && modelingDlg != other.modelingDlg) delete modelingDlg;
  CMEGBasicModelingFace::operator=(other);
  cbfShowDlgSrcModeling = other.cbfShowDlgSrcModeling;
  // The window stays the original's to delete.
  ownsDialog = false;
  return *this;
}

CMEGBasicModelingFaceqv::~CMEGBasicModelingFaceqv() {
  if (currentModelingFace == this) currentModelingFace = nullptr;
  if (ownsDialog && modelingDlg) {
    // The window goes first, while the dialog object can still handle its closing messages.
    if (modelingDlg->GetSafeHwnd()) modelingDlg->DestroyWindow();
    delete modelingDlg;
  }
  modelingDlg = nullptr;
}

CMEGBasicModelingFaceqv* CMEGBasicModelingFaceqv::current() { return currentModelingFace; }

int CMEGBasicModelingFaceqv::setCbfMEGData(CArrayMEDataSetqv*) { return 1; }

int CMEGBasicModelingFaceqv::showDlgSrcModeling(CMEGVolumLocalqvTimeqv* s) {
  if (!modelingDlg) {
    modelingDlg = new CDlgMagneticModelingqv;
    modelingDlg->mouseMode = 301;
    modelingDlg->Create(IDD_DLG_MAGNETIC_MODELING, nullptr);
    ownsDialog = true;
  }
  if (s) {
    s->srcModelingCallback = cbfShowDlgSrcModeling;
    s->hostContext = 0;
  }
  // The scan reaches the window and the views before they are shown, because a view without a scan
  // paints nothing.
  scan = s;
  modelingDlg->scan = s;
  for (CStaticModelDxQv* v : {&modelingDlg->measuredView, &modelingDlg->computedView, &modelingDlg->differenceView})
    v->scan = s;
  modelingDlg->ShowWindow(SW_SHOWNORMAL);
  modelingDlg->UpdateData(FALSE);
  modelingDlg->SetForegroundWindow();
  modelingDlg->redrawViews(TRUE);
  return 1;
}
