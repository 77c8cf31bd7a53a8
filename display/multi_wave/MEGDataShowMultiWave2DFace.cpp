// The operations of CMEGDataShowMultiWave2DFace, CMEGDataShowMultiWave2DFace09File, CMEGDataShowMultiWave2DFaceqv,
// answered as the header says.
#include "display/multi_wave/MEGDataShowMultiWave2DFace.h"

int CMEGDataShowMultiWave2DFace::showDlgMultiWaves(CMEGDataqv* (*currentDataset)()) { return 0; }
