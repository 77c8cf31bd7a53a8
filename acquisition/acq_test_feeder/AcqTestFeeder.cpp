// The test feeder: the driver protocol against a modelled hardware buffer.
#include "acquisition/acq_test_feeder/AcqTestFeeder.h"

#include "acquisition/me_acquisition_data/MeAcqDataqv.h"

namespace acqfeed {

CAcqTestFeeder::CAcqTestFeeder(CMeAcqDataqv& data, const FeederConfig& config) : data_(data), config_(config) {}
int CAcqTestFeeder::prepare() { return 0; }
FeederResult CAcqTestFeeder::run() { return {}; }
INT64 residentBytes() { return 0; }
INT64 peakResidentBytes() { return 0; }

}  // namespace acqfeed
