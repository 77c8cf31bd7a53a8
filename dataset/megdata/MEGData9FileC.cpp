// The electrode, SEEG and dialog file layer of the dataset chain.
#include "dataset/megdata/MEGData9FileC.h"

CMEGData9FileC::~CMEGData9FileC() = default;
