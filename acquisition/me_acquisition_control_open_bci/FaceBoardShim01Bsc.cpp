#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim01Bsc.h"

int CFaceBoardShim01Bsc::getChannels() { return 0; }
int CFaceBoardShim01Bsc::stream2socket() { return 1; }
