// CMegSourceProcesFaceqv: the facade of the MEG source localisation library, held by the
// document. It owns the "MEG Source Localization" window, makes it on first use, shows and
// refreshes it and hands it the outside objects it works with; it also fits one dipole at a
// dataset's current sample and reports it.
#pragma once

#include "source/meg_source_process/DlgMEGSourceLocalization.h"

class C3DRendDlgFaceqv;
class C3DSelectqv;
class C3DSurfaceMakerqv;
class CDialog;
class CMEGDataqv;
class CMEGVolumetricLocalizeFaceqv;
class CMegFimaFaceqv;
class CWnd;

class CMegSourceProcesFace {
 public:
  CMegSourceProcesFace() = default;
  CMegSourceProcesFace(const CMegSourceProcesFace&) = delete;
  CMegSourceProcesFace& operator=(const CMegSourceProcesFace&) = delete;
  virtual ~CMegSourceProcesFace();

  // Makes the window if needed, hands it the fit facade, the getter, the segmentation object,
  // the parent and the selector, shows and refreshes it. The window; null when it can't be made.
  CDialog* magenticSourceLocalization(MEGDataGetter getter, C3DSurfaceMakerqv* maker, C3DSelectqv* selector,
                                      CWnd* parent);
  // Keeps the fit facade and hands it to the window (made hidden if needed). 1; 0 without window.
  int setMEGDipoleFitFaceqv(CMegFimaFaceqv* fit);
  // The same with the volumetric localisation facade.
  int setMEGVolumetricLocalizeFaceqv(CMEGVolumetricLocalizeFaceqv* volumetric);
  // Refreshes a shown window's dataset and repaints its views. 1; 0 when there is no window or
  // it is hidden.
  int updateDipoleFitView(MEGDataGetter getter, C3DSurfaceMakerqv* maker, CWnd* parent);
  // Fits one dipole at the dataset's current sample (the first selected one) in the fit
  // package's sphere and reports its location (m) and moment (nAm). 1; 0 on a data error or
  // when the fit fails, both reported.
  int getCurntTrialCurntSampleDipole(CMEGDataqv* data, double* unused1, double* unused2);

  CDialog* window() const { return m_pWindow; }

 protected:
  // The window, made hidden on first use; null when it can't be made.
  CDlgMEGSourceLocalizationqv* makeWindow();

  CDlgMEGSourceLocalizationqv* m_pWindow = nullptr;  // owned
  CMegFimaFaceqv* m_pFitFace = nullptr;
  CMEGVolumetricLocalizeFaceqv* m_pVolumetricFace = nullptr;
};

class CMegSourceProcesFaceqv : public CMegSourceProcesFace {
 public:
  CMegSourceProcesFaceqv() = default;
  ~CMegSourceProcesFaceqv() override = default;

  // Makes the window if needed, keeps the rendering facade, shows and refreshes it. 1; 0 when
  // the window can't be made.
  int showModelingWindow(C3DRendDlgFaceqv* rendering);
};
