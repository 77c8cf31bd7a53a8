// The accumulation entry points.
#include "analysis/data_process/Accumulate.h"

// The accumulate calls ignore their arguments: the two that return a dataset pointer give null,
// which a caller has to test for, and the four integer ones give 1.
CAccumulate::~CAccumulate() = default;
CAccumulateqv::~CAccumulateqv() = default;

CMEGDataqv* CAccumulate::accumulateAllX(CArrayMEDataSetqv*, bool) { return nullptr; }
CMEGDataqv* CAccumulate::accumulateFreqncyX(CArrayMEDataSetqv*, bool) { return nullptr; }
int CAccumulate::accumulateData2(CMEGDataqv*, CMEGDataqv*, int) { return 1; }
int CAccumulate::accumulateData2Amp(CMEGDataqv*, CMEGDataqv*, int) { return 1; }
int CAccumulate::accumulateData2Freq(CMEGDataqv*, CMEGDataqv*, int) { return 1; }
int CAccumulate::accumulateData2Spctm(CMEGDataqv*, CMEGDataqv*, int) { return 1; }
