// CEEGReaderFaceqv: the reader of EDF and BDF recordings into datasets. It is not built yet:
// every read answers 0 and appends nothing.
#pragma once

#include "afx/String.h"

class CDocument;
class CMarkerDataqv;
class CPtrArray;

class CEEGReaderFaceqv {
 public:
  CEEGReaderFaceqv() = default;
  CEEGReaderFaceqv(const CEEGReaderFaceqv&) = delete;
  CEEGReaderFaceqv& operator=(const CEEGReaderFaceqv&) = delete;
  virtual ~CEEGReaderFaceqv() = default;

  int readData2PA(CString path, CPtrArray* datasets, CDocument* document, CMarkerDataqv* markers);
  int openReadData2PA(CPtrArray* datasets, CDocument* document, CMarkerDataqv* markers);
};
