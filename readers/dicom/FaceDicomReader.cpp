// The operations of CFaceDicomReaderqv, answered as the header says.
#include "readers/dicom/FaceDicomReader.h"

int CFaceDicomReaderqv::import3DDataStd(CFaceAnaDataqv* volumes, CAnaDatProcessqv* processing, BOOL flag) { return 0; }
