// CAiaMexOneWave and CAiaMexOneWaveqv: the AI analysis of one wave against the wave-disease
// knowledge base. It keeps the host callback that shows a trial and sample; the comparisons
// and the analysis windows are not built yet: opening them answers 0.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

class CArrayMEDataSetqv;
class CManageOneWaveDiseaseqv;
class CWnd;

class CAiaMexOneWave {
 public:
  CAiaMexOneWave() = default;
  CAiaMexOneWave(const CAiaMexOneWave&) = delete;
  CAiaMexOneWave& operator=(const CAiaMexOneWave&) = delete;
  virtual ~CAiaMexOneWave() = default;
};

class CAiaMexOneWaveqv : public CAiaMexOneWave {
 public:
  CAiaMexOneWaveqv() = default;
  ~CAiaMexOneWaveqv() override = default;

  int showDlgAiAnalyzeW2D(CWnd* parent, CString title, CManageOneWaveDiseaseqv* manager, CArrayMEDataSetqv* list);
  int showDlgAiMarkDiagnosis(CArrayMEDataSetqv* list, CWnd* parent);
  // Stores the callback for the diagnosis window; 1.
  int setCbfDatasetTrialSample(int (*callback)(int, int, INT64, bool)) {
    cbfDatasetTrialSample = callback;
    return 1;
  }

  int (*cbfDatasetTrialSample)(int, int, INT64, bool) = nullptr;
};
