// The MEG dipole fit facade: the package, the seed set and the three dialogs it opens.
#include "outside/meg_dipole_fit/MegFimaFaceqv.h"

#include "outside/meg_dipole_fit/DlgMegFit.h"
#include "outside/meg_dipole_fit/MEGFwdInvDataqv.h"
#include "source/dipole/DipoleFace.h"

namespace {

// Create runs only while the dialog has no window, so a repeated call shows the existing one
// again. When creation fails the result is 0 and the dialog object stays with its owner, ready for
// another try.
template <class Dialog>
int showModeless(Dialog& dialog, UINT id, CWnd* parent) {
  if (!dialog.GetSafeHwnd() && !dialog.Create(id, parent)) return 0;
  dialog.ShowWindow(SW_SHOWNORMAL);
  return 1;
}

}  // namespace

CMegFimaFaceqv::CMegFimaFaceqv() = default;

CMegFimaFaceqv::~CMegFimaFaceqv() {
  // The dialogs point at the package and the seed set: they go first.
  leadfieldDlg.reset();
  frequencyDlg.reset();
  timeDlg.reset();
}

// The dialog object is built on the first call and kept, while the getter is replaced on each
// call. It is stored before the window is created, so creation can already use it.
int CMegFimaFaceqv::showFIMAtimeDlg(MegFitDataGetter getter) {
  if (getter == nullptr) return 0;
  if (!timeDlg) timeDlg = std::make_unique<CDlgMegFitTime>(getMagFwdInvsPkgqv(true), getDipoleFaceqvSeed(true), parentWnd);
  timeDlg->getter = getter;
  return showModeless(*timeDlg, CDlgMegFitTime::IDD, parentWnd);
}

int CMegFimaFaceqv::showFIMAfrequencyDlg(MegFitDataGetter getter) {
  if (getter == nullptr) return 0;
  if (!frequencyDlg)
    frequencyDlg = std::make_unique<CDlgMegFitFrequency>(getMagFwdInvsPkgqv(true), getDipoleFaceqvSeed(true), parentWnd);
  frequencyDlg->getter = getter;
  return showModeless(*frequencyDlg, CDlgMegFitFrequency::IDD, parentWnd);
}

int CMegFimaFaceqv::showDipoleLeadfieldDlg(CMEGDataqv* dataset, bool show) {
  if (dataset == nullptr) return 0;
  if (!leadfieldDlg) leadfieldDlg = std::make_unique<CDlgMegFitLeadfield>(getMagFwdInvsPkgqv(true), parentWnd);
  leadfieldDlg->dataset = dataset;
  // With show false only the dataset is handed over: the dialog object exists, but no window is
  // created or raised.
  if (!show) return 1;
  // Read before showModeless, since afterwards a handle exists in both cases. A window that was
  // already open still shows the former values, so the lead field is computed again and
  // UpdateData(FALSE) copies the members into the controls.
  const bool open = leadfieldDlg->GetSafeHwnd() != nullptr;
  if (!showModeless(*leadfieldDlg, CDlgMegFitLeadfield::IDD, parentWnd)) return 0;
  if (open) {
    leadfieldDlg->computeLeadfield();
    leadfieldDlg->UpdateData(FALSE);
  }
  return 1;
}

CDipoleFaceqv* CMegFimaFaceqv::getDipoleFaceqvSeed(bool create) {
  if (!seed && create) seed = std::make_unique<CDipoleFaceqv>();
  return seed.get();
}

CMEGFwdInvDataqv* CMegFimaFaceqv::getMagFwdInvsPkgqv(bool create) {
  if (!package && create) package = std::make_unique<CMEGFwdInvDataqv>();
  return package.get();
}
