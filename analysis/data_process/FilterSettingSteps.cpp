// The filter settings' shared steps.
#include "analysis/data_process/FilterSettingSteps.h"

#include "afx/MessageBox.h"
#include "core/settings/FilterDcLtSetting.h"
#include "dsp/filters/DigitFiltCoefMak00MovAvrg.h"
#include "dsp/filters/RemovOffsetTrend.h"

namespace filtersteps {

// Carries the offset options from the settings to the remover, and resets the settings to
// moving-average defaults. Both steps work on objects the caller passes in and hold no state of
// their own, so the two callers' filters can share them.
void takeOffsetSettings(CRemovOffsetTrendqv& remover, const CFilterDcLtSettingqv& s) {
  remover.dcOffAfter = s.dcOffsetAfter;
  remover.dcOffBefore = s.dcOffsetBefore;
  remover.trendOffAfter = s.trendOffAfter;
  remover.trendOffBefore = s.trendOffBefore;
  remover.offsetBase = s.offsetBaseRange;
  remover.rangeStart = s.rangeStartSample;
  remover.rangeEnd = s.rangeEndSample;
}

int initMoveAvrg(CFilterDcLtSettingqv& s, CDigitFiltCoefMak00MovAvrg& movAvrg) {
  // Written as a negated comparison so that a NaN rate is refused too; a test for rate <= 0 would
  // let it through.
  if (!(s.sampleRateHz > 0) || s.totalSamples <= 0) {
    AfxMessageBox("Please setup the filter parameters first!");
    return 0;
  }
  movAvrg.initFiltRange4DataSizeSampleRate(s.totalSamples, s.sampleRateHz);
  // The upper edge becomes the low-pass limit and the lower edge the high-pass limit: a range of 1
  // to 70 gives lowPassHz 70 and highPassHz 1.
  s.lowPassHz = s.bandPassHighHz = movAvrg.freqMax;
  s.highPassHz = s.bandPassLowHz = movAvrg.freqMin;
  s.lowPassOn = s.highPassOn = 1;
  s.bandPassOn = s.notchOn = s.powerNoiseOn = s.powerLineChoice = 0;
  s.notchLowHz = 55;
  s.notchHighHz = 65;
  s.powerLineHz = 60;
  s.powerLineWidthHz = 6;
  s.powerHarmonics = 3;
  s.filterOrder = 1;
  s.movAvgRepeat = 2;
  return 1;
}

}  // namespace filtersteps
