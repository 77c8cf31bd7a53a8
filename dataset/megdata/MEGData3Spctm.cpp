// The spectrum layers of the dataset chain.
#include "dataset/megdata/MEGData3Spctm.h"

CMEGData3Spctm::~CMEGData3Spctm() = default;
CMEGData4SpctmProcess::~CMEGData4SpctmProcess() = default;
