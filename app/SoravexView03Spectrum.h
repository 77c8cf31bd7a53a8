// The spectrum layer of the view: the Fourier analysis of the current trial and the trial
// spectrum of its channels' spectra.
#pragma once

#include "app/SoravexView02Filter.h"

class CSoravexView03Spectrum : public CSoravexView02Filter {
  DECLARE_DYNAMIC(CSoravexView03Spectrum)
 public:
  ~CSoravexView03Spectrum() override;

 protected:
  CSoravexView03Spectrum();
  afx_msg void onComputeFourier();
  afx_msg void onUpdateComputeFourier(CCmdUI* ui);
  afx_msg void onComputeTrialSpectrum();
  afx_msg void onUpdateComputeTrialSpectrum(CCmdUI* ui);
  afx_msg void onMultiTrial();
  CMDTrialqv* fourierTrial(int kind);
  afx_msg void onShowFourierActive();
  afx_msg void onShowFourierControl();
  afx_msg void onShowFourierActControl();
  afx_msg void onSelectChannelView();
  afx_msg void onUpdateFourier0(CCmdUI* ui);
  afx_msg void onUpdateFourier1(CCmdUI* ui);
  afx_msg void onUpdateFourier2(CCmdUI* ui);
  afx_msg void onUpdateFourier01(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()
};
