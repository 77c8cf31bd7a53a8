// The analysis layer of the view: the Fourier and Hilbert analyses, wave statistics and entropy of the current trial, and the viewer of their results.
#pragma once

#include "app/SoravexView08AI.h"

class CSoravexView09Analysis : public CSoravexView08AI {
  DECLARE_DYNAMIC(CSoravexView09Analysis)
 public:
  ~CSoravexView09Analysis() override;

 protected:
  CSoravexView09Analysis();
  // The checks of an analysis window; the dataset when it may open.
  CMEGDataqv* analysable();
  afx_msg void onFourierTransform();
  afx_msg void onHilbertTransform();
  afx_msg void onEntropy();
  afx_msg void onKurtosisDeviation();
  afx_msg void onSkewnessVariance();
  afx_msg void onUpdateHasTrial(CCmdUI* ui);
  bool hasResults(int test);
  void showResults(int kind, int test);
  afx_msg void onShowFrequencyData();
  afx_msg void onUpdateShowFrequencyData(CCmdUI* ui);
  afx_msg void onShowHilbertData();
  afx_msg void onUpdateShowHilbertData(CCmdUI* ui);
  afx_msg void onShowEntropyData();
  afx_msg void onUpdateShowEntropyData(CCmdUI* ui);
  afx_msg void onShowKurtosisData();
  afx_msg void onUpdateShowKurtosisData(CCmdUI* ui);
  afx_msg void onShowSkewnessData();
  afx_msg void onUpdateShowSkewnessData(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()
};
