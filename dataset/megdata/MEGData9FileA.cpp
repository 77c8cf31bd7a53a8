// The trial space and import layers of the dataset chain.
#include "dataset/megdata/MEGData9FileA.h"

CMEGData9FileA00Basic::~CMEGData9FileA00Basic() = default;
CMEGData9FileA00Maker::~CMEGData9FileA00Maker() = default;
CMEGData9FileA01CtfMISL::~CMEGData9FileA01CtfMISL() = default;
CMEGData9FileA02Neuromag::~CMEGData9FileA02Neuromag() = default;
