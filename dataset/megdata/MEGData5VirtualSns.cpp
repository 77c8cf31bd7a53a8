// The virtual-sensor layer of the dataset chain.
#include "dataset/megdata/MEGData5VirtualSns.h"

CMEGData5VirtualSns::~CMEGData5VirtualSns() = default;
