// The MUSIC scan of EEG data.
#include "source/eeg_source_process/MultipleSignalClassificationScan.h"

int CMultipleSignalClassificationScan::musicScan(double**, const double*, const double*, double**,
                                                 double**, int, int, int, int, int,
                                                 CString*) const {
  return 0;
}
