// The range records are plain values; this unit holds the layout checks.
#include "dsp/math/oscillation_kurtosis/DataMinMeanMaxT.h"

static_assert(sizeof(CDataMinMeanMaxT) == 4 * 8, "four 64-bit values");
static_assert(sizeof(CDataNagPosAbsT) == 12 * 8, "twelve 64-bit values");
