// CFaceWavePatternDetect and CFaceWavePatternDetectqv: the facade of the wave pattern
// detection. It shows the template-match dialog (made once, then shown again) and keeps the
// host callback that shows a trial and sample. The threshold detector (ThresholdDetector.h) is
// built; its dialog is not yet, so opening it answers 0.
#pragma once

#include "afx/Types.h"

class CArrayMEDataSetqv;
class CDlgPatternTemplateMatch;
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

  int showDlgThresholdDetect(CArrayMEDataSetqv* list, CMEGDataEditFaceqv* edit, CMEGFilterqv* filter, CWnd* parent);
  // Makes the dialog on first use, gives its controller the links, shows and refreshes it; 1.
  int showDlgPatternTemplateMatch(CArrayMEDataSetqv* list, CMEGDataEditFaceqv* edit, CMEGFilterqv* filter,
                                  CWnd* parent);
  // Stores the callback and hands it to the dialogs that exist; 1.
  int setCbfDatasetTrialSample(int (*callback)(int, int, INT64, bool));

  int (*cbfDatasetTrialSample)(int, int, INT64, bool) = nullptr;
  CDlgPatternTemplateMatch* m_pDlgPatternMatch = nullptr;
};
