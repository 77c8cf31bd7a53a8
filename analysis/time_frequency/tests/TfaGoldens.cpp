// The reference data of TfaGoldens.h.
#include "analysis/time_frequency/tests/TfaGoldens.h"

namespace goldens {

#include "analysis/time_frequency/tests/data/TfaGoldens.inc"

}  // namespace goldens
