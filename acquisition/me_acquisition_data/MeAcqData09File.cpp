// The data-set file (.mega): the post-recording save, the recorder's index writes and reading.
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"

int CMeAcqData09File::saveDataset4Record() { return 0; }
int CMeAcqData09File::saveDataset4RecordTrials(int) { return 0; }
int CMeAcqData09File::truncateRecordTrials(int) { return 0; }
CString CMeAcqData09File::recordDataSetPath() const { return CString(); }
int CMeAcqData09File::openDataSetFile(const CString&) { return 0; }
