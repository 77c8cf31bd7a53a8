// The acquired-dataset reading layer of the dataset chain.
#include "dataset/megdata/MEGData9FileRecord.h"

CMEGData9FileRecord::~CMEGData9FileRecord() = default;
