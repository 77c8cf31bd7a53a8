// The analysis layer of the view: the Fourier and Hilbert analyses of the current trial.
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
  afx_msg void onUpdateHasTrial(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()
};
