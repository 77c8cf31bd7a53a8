// The processing layer of the dataset chain.
#include "dataset/megdata/MEGData2Process.h"

CMEGData2Process::~CMEGData2Process() = default;
