// The operations of CFaceWavePatternDetect, CFaceWavePatternDetectqv, answered as the header says.
#include "analysis/pattern_detect/FaceWavePatternDetect.h"

int CFaceWavePatternDetectqv::showDlgThresholdDetect(CArrayMEDataSetqv* list, CMEGDataEditFaceqv* edit,
                                                     CMEGFilterqv* filter, CWnd* parent) {
  return 0;
}
int CFaceWavePatternDetectqv::showDlgPatternTemplateMatch(CArrayMEDataSetqv* list, CMEGDataEditFaceqv* edit,
                                                          CMEGFilterqv* filter, CWnd* parent) {
  return 0;
}
