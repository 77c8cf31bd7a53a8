// The operations of CFaceIcaProcess, CFaceIcaProcess09File, CFaceIcaProcessqv, answered as the header says.
#include "analysis/ica_process/FaceIcaProcess.h"

int CFaceIcaProcess::icaWithTrainedData(CArrayMEDataSetqv* list) { return 0; }
int CFaceIcaProcess::icaSrc2Sns(CArrayMEDataSetqv* list, CDocument* (*newDocument)(),
                                int (*addDatasets)(CPtrArray*, CDocument*)) {
  return 0;
}
int CFaceIcaProcessqv::computIca(CArrayMEDataSetqv* list, CMEGFilterqv* filter) { return 0; }
