// CEegSourceAnalyzeFace ... CEegSourceAnalyzeFaceqv: the entry point of the EEG dipole fit. It
// owns the "Electric Dipole Fit" dialog, made on the first request and kept for later ones, and
// one fit engine.
#pragma once

#include "source/eeg_source_process/DipoleFit.h"

class CAnaDatProcessqv;
class CDlgEegDipoleFit;
class CMEGDataqv;
class CWnd;

class CEegSourceAnalyzeFace {
 public:
  CEegSourceAnalyzeFace() = default;
  CEegSourceAnalyzeFace(const CEegSourceAnalyzeFace&) = delete;
  CEegSourceAnalyzeFace& operator=(const CEegSourceAnalyzeFace&) = delete;
  virtual ~CEegSourceAnalyzeFace();

  // Makes the dialog on first use, gives it the dataset, the anatomy and the host view, shows it
  // and prepares the dataset in it; 1.
  int doDipoleProf(CMEGDataqv* dataset, CAnaDatProcessqv* anatomy, CWnd* hostView);
  // Gives a shown dialog the three values; 0 when there is no dialog or it is hidden, else 1.
  int updateDipoleFitView(CMEGDataqv* dataset, CAnaDatProcessqv* anatomy, CWnd* hostView);
  // Writes nothing; 0.
  int getCurntTrialCurntSampleDipole(CMEGDataqv* dataset, float* position, float* moment);

  CDlgEegDipoleFit* dialog() const { return m_pDialog; }

 protected:
  CDlgEegDipoleFit* m_pDialog = nullptr;
  CDipoleFitqv m_fit;
};

class CEegSourceAnalyzeFaceqv : public CEegSourceAnalyzeFace {
 public:
  CEegSourceAnalyzeFaceqv() = default;
  ~CEegSourceAnalyzeFaceqv() override = default;
};
