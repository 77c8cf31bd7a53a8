#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim02FindHdwr.h"

int CFaceBoardShim02FindHdwr::detectDevices() { return 0; }
int CFaceBoardShim02FindHdwr::link_wifi_shield(const char*, int) { return 0; }
