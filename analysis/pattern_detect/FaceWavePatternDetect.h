// CFaceWavePatternDetect and CFaceWavePatternDetectqv: the facade of the wave pattern
// detection. It keeps the host callback that shows a trial and sample. The threshold detector
// (ThresholdDetector.h) and the template matcher (PatternTemplateMatchCrl.h) are built; their
// settings dialogs are not yet, so opening them answers 0.
#pragma once

#include "afx/Types.h"

class CArrayMEDataSetqv;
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
  ~CFaceWavePatternDetectqv() override = default;

  int showDlgThresholdDetect(CArrayMEDataSetqv* list, CMEGDataEditFaceqv* edit, CMEGFilterqv* filter, CWnd* parent);
  int showDlgPatternTemplateMatch(CArrayMEDataSetqv* list, CMEGDataEditFaceqv* edit, CMEGFilterqv* filter,
                                  CWnd* parent);
  // Stores the callback the dialogs hand on; 1.
  int setCbfDatasetTrialSample(int (*callback)(int, int, INT64, bool)) {
    cbfDatasetTrialSample = callback;
    return 1;
  }

  int (*cbfDatasetTrialSample)(int, int, INT64, bool) = nullptr;
};
