// The measurement layer of the dataset chain.
#include "dataset/megdata/MEGData7Measure.h"

CMEGData7Measure::~CMEGData7Measure() = default;
