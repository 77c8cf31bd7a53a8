// The classification layer of the dataset chain.
#include "dataset/megdata/MEGData6Classify.h"

CMEGData6Classify::~CMEGData6Classify() = default;
