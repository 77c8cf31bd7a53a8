// The reference data of CwtGoldens.h.
#include "dsp/transforms/tests/CwtGoldens.h"

#include <iterator>

namespace goldens {

#include "dsp/transforms/tests/data/CwtGoldens.inc"

const size_t kMorletGoldenCount = std::size(kMorletGoldens);
const size_t kTfrGoldenCount = std::size(kTfrGoldens);

}  // namespace goldens
