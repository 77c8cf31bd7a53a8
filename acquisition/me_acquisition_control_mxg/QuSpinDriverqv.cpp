// The QuSpin driver as the facade holds it, with its setup dialog.
#include "acquisition/me_acquisition_control_mxg/QuSpinDriverqv.h"

CQuSpinDriverqv::CQuSpinDriverqv() = default;
CQuSpinDriverqv::~CQuSpinDriverqv() = default;
int CQuSpinDriverqv::setCombSamplingRate(CComboBox&) { return 1; }
int CQuSpinDriverqv::showDlgQuspinSetting(CHdwrConfigqv*, CMeAcqDataqv*) { return 0; }
