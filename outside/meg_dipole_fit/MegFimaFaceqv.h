// CMegFimaFaceqv: the facade of the MEG dipole fit. It owns the forward/inverse package (the
// fit sphere and settings), the seed dipole set that receives the fitted dipoles, and the
// time scan, frequency scan and lead-field dialogs. Callers hold the facade and share the
// package and the seed set; neither is owned by them.
#pragma once

#include <memory>

class CDipoleFaceqv;
class CMEGDataqv;
class CMEGFwdInvDataqv;
class CPtrArray;
class CWnd;
class CDlgMegFitTime;
class CDlgMegFitFrequency;
class CDlgMegFitLeadfield;

// The caller's data getter: called with null, it returns the current dataset (or null).
using MegFitDataGetter = CMEGDataqv* (*)(CPtrArray**);

class CMegFimaFaceqv {
 public:
  CMegFimaFaceqv();
  CMegFimaFaceqv(const CMegFimaFaceqv&) = delete;
  CMegFimaFaceqv& operator=(const CMegFimaFaceqv&) = delete;
  virtual ~CMegFimaFaceqv();

  // Opens the time-domain source scan dialog (modeless) on the getter's dataset; 1 when open,
  // 0 without a getter.
  int showFIMAtimeDlg(MegFitDataGetter getter);
  // Opens the frequency-domain source scan dialog; the same return values.
  int showFIMAfrequencyDlg(MegFitDataGetter getter);
  // Opens the lead-field dialog for the dataset; 0 for a null dataset.
  int showDipoleLeadfieldDlg(CMEGDataqv* dataset, bool show);
  // The seed dipole set, to which the fits add their dipoles; created on first use when
  // create is true, else null until then. Owned by the facade.
  CDipoleFaceqv* getDipoleFaceqvSeed(bool create);
  // The forward/inverse package (fit sphere and settings); the same ownership and creation.
  CMEGFwdInvDataqv* getMagFwdInvsPkgqv(bool create);

  void setParentWnd(CWnd* parent) { parentWnd = parent; }

 private:
  CWnd* parentWnd = nullptr;
  std::unique_ptr<CDipoleFaceqv> seed;
  std::unique_ptr<CMEGFwdInvDataqv> package;
  std::unique_ptr<CDlgMegFitTime> timeDlg;
  std::unique_ptr<CDlgMegFitFrequency> frequencyDlg;
  std::unique_ptr<CDlgMegFitLeadfield> leadfieldDlg;
};
