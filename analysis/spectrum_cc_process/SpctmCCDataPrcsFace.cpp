// The operations of CSpctmCCDataPrcsFace, CSpctmCCDataPrcsFaceqv, answered as the header says.
#include "analysis/spectrum_cc_process/SpctmCCDataPrcsFace.h"

int CSpctmCCDataPrcsFaceqv::computSpctmDataCoh(CArrayMEDataSetqv* list) { return 0; }
