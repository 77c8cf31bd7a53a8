// The frequency-domain cross-channel facade: its two settings dialogs.
#include "analysis/spectrum_cc_process/SpctmCCDataPrcsFace.h"

CSpctmCCDataPrcsFaceqv::~CSpctmCCDataPrcsFaceqv() = default;

int CSpctmCCDataPrcsFaceqv::computSpctmDataCoh(CArrayMEDataSetqv*) { return 0; }

int CSpctmCCDataPrcsFaceqv::showDlgCwtGbtCCDSet(CArrayMEDataSetqv*) { return 0; }
