// The reference data of ZeroPhaseGoldens.h.
#include "dsp/filters/tests/ZeroPhaseGoldens.h"

#include <iterator>
#include <map>
#include <utility>

namespace goldens {

#include "dsp/filters/tests/data/ZeroPhaseGoldens.inc"

// Defines the counts next to the included tables, since the header declares the arrays without a
// bound and std::size needs one, and keeps the generated records in a cache.
const size_t kGoldenCaseCount = std::size(kGoldenCases);
const size_t kGoldenShortCaseCount = std::size(kGoldenShortCases);
const size_t kGoldenDesignCount = std::size(kGoldenDesigns);
const size_t kGoldenPolynomialCount = std::size(kGoldenPolynomials);
const size_t kGoldenRecordCheckCount = std::size(kGoldenRecordChecks);

const std::vector<double>& record(double fs, double seconds) {
  static std::map<std::pair<double, double>, std::vector<double>> made;
  // A map never moves its elements, so references handed out earlier survive later insertions.
  auto [at, fresh] = made.try_emplace({fs, seconds});
  if (fresh) at->second = makeRecord(fs, seconds);
  return at->second;
}

}  // namespace goldens
