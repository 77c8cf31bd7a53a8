#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim07Impedance.h"

CStringA CFaceBoardShim07Impedance::impedanceMeasureStart(int, int, int) { return CStringA(); }
CStringA CFaceBoardShim07Impedance::impedanceMeasureStop(int, int) { return CStringA(); }
CStringA CFaceBoardShim07Impedance::impedanceMeasureAllChnl(int, int, int) { return CStringA(); }
int CFaceBoardShim07Impedance::impedanceCheckToggle(int) { return 0; }
