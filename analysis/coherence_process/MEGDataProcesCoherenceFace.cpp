// The operations of CMEGDataProcesCoherenceFace, CMEGDataProcesCoherenceFaceqv, answered as the header says.
#include "analysis/coherence_process/MEGDataProcesCoherenceFace.h"

int CMEGDataProcesCoherenceFaceqv::computTimeDataCoh(CArrayMEDataSetqv* list, CMEGFilterqv* filter) { return 0; }
