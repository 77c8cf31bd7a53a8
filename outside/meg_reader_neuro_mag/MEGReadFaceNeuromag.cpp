// The operations of CMEGReadFaceNeuromagqv, answered as the header says.
#include "outside/meg_reader_neuro_mag/MEGReadFaceNeuromag.h"

int CMEGReadFaceNeuromagqv::readNeuromagMEGData2HdPa(CString path, CPtrArray* datasets, CDocument* document,
                                                     CMarkerDataqv* markers) {
  return 0;
}
int CMEGReadFaceNeuromagqv::importNeuromagMEGData2PA(CPtrArray* datasets, CDocument* document, CMarkerDataqv* markers) {
  return 0;
}
int CMEGReadFaceNeuromagqv::importNeuromagMri(CFaceAnaDataqv* volumes, CAnaDatProcessqv* processing) { return 0; }
