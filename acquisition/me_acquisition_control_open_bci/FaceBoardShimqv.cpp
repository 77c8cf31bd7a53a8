#include "acquisition/me_acquisition_control_open_bci/FaceBoardShimqv.h"

const CFaceBoardShimqv::RateEntry CFaceBoardShimqv::kRates[5] = {{"500 Hz", 500.0, "~5"},
                                                                 {"1000 Hz", 1000.0, "~4"},
                                                                 {"2000 Hz", 2000.0, "~3"},
                                                                 {"4000 Hz", 4000.0, "~2"},
                                                                 {"8000 Hz", 8000.0, "~1"}};
FaceBoardShimDialogOps CFaceBoardShimqv::s_dialogOps;

CFaceBoardShimqv::~CFaceBoardShimqv() = default;
int CFaceBoardShimqv::setCombSamplingRate(CComboBox&) { return 0; }
double CFaceBoardShimqv::getSampleRate(CComboBox*) { return 500.0; }
int CFaceBoardShimqv::showDlgOpenBciSetting(CHdwrConfigqv*, CMeAcqDataqv*) { return 0; }
int CFaceBoardShimqv::showDlgSetupElectrodeWif(CHdwrConfigqv*, CMeAcqDataqv*) { return 0; }
void CFaceBoardShimqv::hideShieldDialog() {}
bool CFaceBoardShimqv::checkInitWifi() { return false; }
void CFaceBoardShimqv::takeConfigData(CHdwrConfigqv*, CMeAcqDataqv*) {}
