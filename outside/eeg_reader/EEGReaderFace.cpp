// The operations of CEEGReaderFaceqv, answered as the header says.
#include "outside/eeg_reader/EEGReaderFace.h"

int CEEGReaderFaceqv::readData2PA(CString path, CPtrArray* datasets, CDocument* document, CMarkerDataqv* markers) {
  return 0;
}
int CEEGReaderFaceqv::openReadData2PA(CPtrArray* datasets, CDocument* document, CMarkerDataqv* markers) { return 0; }
