// The sensor layer of the dataset chain.
#include "dataset/megdata/MEGData0SensorInfo.h"

CMEGData0SensorInfo::~CMEGData0SensorInfo() = default;
