// The QuSpin driver chain's first layer.
#include "acquisition/me_acquisition_control_mxg/QuSpinDriver01CheckUsedHdwr.h"

CQuSpinDriver01CheckUsedHdwr::~CQuSpinDriver01CheckUsedHdwr() = default;
