#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpenqv.h"

int CExgDriverBciOpenqv::showDlgOpenBciSetting(CHdwrConfigqv*, CFaceFtdiCdmqv*, CMeAcqDataqv*) { return 0; }
int CExgDriverBciOpenqv::setCombSamplingRate(CComboBox&) { return 0; }
int CExgDriverBciOpenqv::getSampleRate(CComboBox*) { return 0; }
