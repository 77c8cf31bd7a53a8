// CFaceWavePatternDetect and CFaceWavePatternDetectqv: the facade of the wave pattern
// detection. It shows the threshold-detector and template-match dialogs (each made once, then
// shown again) and hands them the host callback that shows a trial and sample.
#pragma once

#include "afx/Types.h"

class CArrayMEDataSetqv;
class CDlgPatternTemplateMatch;
class CDlgThresholdDetector;
class CMEGDataEditFaceqv;
class CMEGFilterqv;
class CWnd;

class CFaceWavePatternDetect {
 public:
  CFaceWavePatternDetect() = default;
  CFaceWavePatternDetect(const CFaceWavePatternDetect&) = delete;
  CFaceWavePatternDetect& operator=(const CFaceWavePatternDetect&) = delete;
  virtual ~CFaceWavePatternDetect() = default;
};

class CFaceWavePatternDetectqv : public CFaceWavePatternDetect {
 public:
  CFaceWavePatternDetectqv() = default;
  ~CFaceWavePatternDetectqv() override;

  // Makes the dialog on first use, gives its detector the links, shows and refreshes it and
  // estimates the amplitude thresholds from the current selection; 1.
  int showDlgThresholdDetect(CArrayMEDataSetqv* list, CMEGDataEditFaceqv* edit, CMEGFilterqv* filter, CWnd* parent);
  // Makes the dialog on first use, gives its controller the links, shows and refreshes it; 1.
  int showDlgPatternTemplateMatch(CArrayMEDataSetqv* list, CMEGDataEditFaceqv* edit, CMEGFilterqv* filter,
                                  CWnd* parent);
  // Stores the callback and hands it to the dialogs that exist; 1.
  int setCbfDatasetTrialSample(int (*callback)(int, int, INT64, bool));

  int (*cbfDatasetTrialSample)(int, int, INT64, bool) = nullptr;
  CDlgThresholdDetector* m_pDlgThreshold = nullptr;
  CDlgPatternTemplateMatch* m_pDlgPatternMatch = nullptr;
};
