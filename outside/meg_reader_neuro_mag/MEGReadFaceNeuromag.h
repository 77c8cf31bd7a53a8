// CMEGReadFaceNeuromagqv: the reader of FIF recordings into datasets and of FIF anatomical volumes.
// It is not built yet: every read answers 0 and appends nothing.
#pragma once

#include "afx/String.h"

class CAnaDatProcessqv;
class CDocument;
class CFaceAnaDataqv;
class CMarkerDataqv;
class CPtrArray;

class CMEGReadFaceNeuromagqv {
 public:
  CMEGReadFaceNeuromagqv() = default;
  CMEGReadFaceNeuromagqv(const CMEGReadFaceNeuromagqv&) = delete;
  CMEGReadFaceNeuromagqv& operator=(const CMEGReadFaceNeuromagqv&) = delete;
  virtual ~CMEGReadFaceNeuromagqv() = default;

  int readNeuromagMEGData2HdPa(CString path, CPtrArray* datasets, CDocument* document, CMarkerDataqv* markers);
  int importNeuromagMEGData2PA(CPtrArray* datasets, CDocument* document, CMarkerDataqv* markers);
  int importNeuromagMri(CFaceAnaDataqv* volumes, CAnaDatProcessqv* processing);
};
