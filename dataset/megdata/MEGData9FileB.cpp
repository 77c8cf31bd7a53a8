// The dataset archive layer of the dataset chain.
#include "dataset/megdata/MEGData9FileB.h"

CMEGData9FileB::~CMEGData9FileB() = default;
