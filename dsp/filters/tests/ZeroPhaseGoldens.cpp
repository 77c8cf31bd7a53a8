// The reference data of ZeroPhaseGoldens.h.
#include "dsp/filters/tests/ZeroPhaseGoldens.h"

#include <iterator>

namespace goldens {

#include "dsp/filters/tests/data/ZeroPhaseGoldens.inc"

const size_t kGoldenCaseCount = std::size(kGoldenCases);
const size_t kGoldenRecordCheckCount = std::size(kGoldenRecordChecks);

}  // namespace goldens
