// The operations of CVirtWaveSrcCohMakerqv, CVirtSpctmCohMakerqv, answered as the header says.
#include "source/source_coherence_maker/VirtSrcCohMaker.h"

int CVirtWaveSrcCohMakerqv::showDlgVirtWaveCohSet(CArrayMEDataSetqv* list) { return 0; }
int CVirtSpctmCohMakerqv::showDlgVirtSpctmCohSet(CArrayMEDataSetqv* list) { return 0; }
