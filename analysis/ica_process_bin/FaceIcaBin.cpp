// The operations of CFaceIcaBin, CFaceIcaBinqv, answered as the header says.
#include "analysis/ica_process_bin/FaceIcaBin.h"

int CFaceIcaBinqv::computIcaBin(CArrayMEDataSetqv* list, CMEGFilterqv* filter) { return 0; }
