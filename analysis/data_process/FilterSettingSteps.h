// The steps of the filter settings that the dataset filter and the spectral filter both take.
#pragma once

class CDigitFiltCoefMak00MovAvrg;
class CFilterDcLtSettingqv;
class CRemovOffsetTrendqv;

namespace filtersteps {

// The settings' DC offset and trend removal (before and after filtering), base and range into
// the remover.
void takeOffsetSettings(CRemovOffsetTrendqv& remover, const CFilterDcLtSettingqv& s);

// The moving-average filter fitted to the settings' samples and rate, and the settings made
// its defaults: its edges as the low- and high-pass (and band) edges, low and high pass on, the
// band, notch and power line off, the notch at 55-65 Hz, the power line at 60 Hz, 6 Hz wide with
// 3 harmonics, order 1 and 2 repetitions. 0 after "Please setup the filter parameters first!",
// the settings unchanged, when the rate is not a positive number or there are no samples.
int initMoveAvrg(CFilterDcLtSettingqv& s, CDigitFiltCoefMak00MovAvrg& movAvrg);

}  // namespace filtersteps
