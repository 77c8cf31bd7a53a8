// The EEG spectral electrode weights: the shared real and imaginary arrays over electrode holders.
#include "source/solver_core/eeg_spectrum/EDataSrcSnsWtsRI.h"

template class CSrcSnsWtsRIArrays<CFISrcElectrodeLf>;
